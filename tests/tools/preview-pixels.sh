#!/bin/sh
# Renders a broad set of control-preview pictures into a folder, so that two builds' sets can
# be compared byte for byte: preview-pixels.sh PREVIEW OUT [OTHER-OUT]
# With OTHER-OUT it compares OUT with a set rendered earlier and names every file that differs.
set -eu
preview=$1
out=$2
other=${3:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
n=0
render() {
  name=$1
  shift
  "$preview" "$out/$name.png" "$@" >/dev/null
  n=$((n + 1))
}
icon=$root/assets/icons/nomvex-16.png
big=$root/assets/icons/nomvex-32.png
for style in 0 1 2 3 4; do
  for size in 81x25 120x42 40x18; do
    for states in none hot hot,pressed focus hot,focus design disabled default; do
      set --
      case $states in
      none) ;;
      disabled) set -- enabled=False ;;
      default) set -- --default ;;
      *) set -- --state "$states" ;;
      esac
      render "b$style-$size-$states-text" XpBs "$size" buttonstyle=$style caption='Open &File' "$@"
      render "b$style-$size-$states-pic" XpBs "$size" buttonstyle=$style caption=Open \
        picture=@"$icon" picturesize=0 "$@"
      render "b$style-$size-$states-piconly" XpBs "$size" buttonstyle=$style caption= \
        picture=@"$big" "$@"
    done
    for pos in 0 2 3 7; do
      render "b$style-$size-pos$pos" XpBs "$size" buttonstyle=$style caption='Save && Exit' \
        picture=@"$icon" picturesize=0 pictureposition=$pos --state hot
    done
  done
  render "b$style-bevel" XpBs 90x30 buttonstyle=$style bevel=3 beveldepth=20 caption=Bevel \
    --state hot,pressed
  render "b$style-colours" XpBs 90x30 buttonstyle=$style xpdefaultcolors=False \
    xpcolor_hover=0x00ff00 xpcolor_pressed=0x0000ff xpshowborderalways=True backcolor=0x80ff80 \
    forecolor=0x800000 caption='Long caption that wraps' font='Tahoma,9,bold' --state hot
  render "b$style-transparent" XpBs 120x42 buttonstyle=$style caption=Open picture=@"$icon" \
    transparentbg=True --container "$root/assets/backgrounds/nomvex.jpg" --left 1613 --top 1688 \
    --state hot
  render "b$style-mask" XpBs 60x40 buttonstyle=$style caption= picture=@"$big" maskcolor=0xffffff \
    enabled=False
done
for look in 0 1 2 3 4 5 6 7 8; do
  for style in 0 1; do
    for values in 0 1 37 50 99 100 1..100 60,20; do
      render "p$look-$style-$values" Xp_ProgressBar 137x17 progresslook=$look style=$style \
        --values "$values"
    done
    render "p$look-$style-wide" Xp_ProgressBar 300x25 progresslook=$look style=$style min=10 \
      max=20 --values 15
  done
done
echo "rendered $n pictures into $out"
if [ -n "$other" ]; then
  differ=0
  for file in "$out"/*.png; do
    if ! cmp -s "$file" "$other/$(basename "$file")"; then
      echo "differs: $(basename "$file")"
      differ=$((differ + 1))
    fi
  done
  echo "compared $n pictures with $other: $differ differ"
  [ "$differ" -eq 0 ]
fi
