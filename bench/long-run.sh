#!/usr/bin/env bash
# The long-run figures: on the tests' slow file system (tests/support/slowfs, 1 ms a rename),
# a run of FILES files through the main window against the same run by nomvex-rename, in
# alternating rounds, with the median time of each, their ratio and the spread; and, during
# each window run, the longest time the window took to paint again what another window
# uncovered (expose-probe: the pixels as the display has them), which is the interface
# thread's longest pause as a user sees it.
#
#   bench/long-run.sh [FILES] [ROUNDS]
#
# The ratio is the median of each round's own (window / tool), with its spread. Defaults: 5000
# files, 5 rounds. Needs root and /dev/fuse (the mount), Xvfb, openbox and
# xdotool, and the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-5000}
rounds=${2:-5}
release=$PWD/build/release
for program in app/nomvex tools/nomvex-rename bench/expose-probe tests/support/slowfs/slowfs; do
  [ -x "$release/$program" ] || { echo "build the release preset first ($program)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/nomvex-long-run-XXXXXX)
xvfb= wm= fs= app=
cleanup() {
  [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
  if [ -n "$fs" ]; then touch "$work/control/go"; umount -l "$work/mnt" 2>/dev/null; wait "$fs" 2>/dev/null; fi
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/under" "$work/mnt" "$work/control" "$work/home"
export HOME=$work/home XDG_STATE_HOME=$work/state
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
"$release/tests/support/slowfs/slowfs" --delay-ms 1 --control "$work/control" "$work/under" "$work/mnt" \
  >"$work/slowfs.log" 2>&1 &
fs=$!
for _ in $(seq 100); do grep -q " $work/mnt fuse.nomvex-slowfs " /proc/mounts && break; sleep 0.1; done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
fresh() {
  rm -rf "$work/under"/* "$work/state"
  (cd "$work/under" && seq 0 $((files - 1)) | awk '{ printf "IMG_%05d.jpg\n", $1 }' | xargs touch)
}
done_renaming() {  # the last file renamed and the list in place
  [ -e "$work/under/trip$((files - 1)).jpg" ] && [ -e "$work/under/files.txt" ]
}

# The program on a fresh folder, its base name typed and Ctrl+R pressed: the share's question
# waits for Return. Sets app, main and the main window's x, y and h.
start_window_run() {
  fresh
  (cd "$work/mnt" && exec "$release/app/nomvex") >/dev/null 2>"$work/app.err" &
  app=$!
  main=
  for _ in $(seq 200); do
    main=$(xdotool search --onlyvisible --name '^Nomvex Pro v1 By Tarnwick$' 2>/dev/null | head -n 1 || true)
    [ -n "$main" ] && break
    sleep 0.05
  done
  xdotool windowactivate --sync "$main"
  sleep 0.5
  read -r x y h < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $4 }
      /Absolute upper-left Y/ { y = $4 } /Height:/ { h = $2 } END { print x, y, h }')
  xdotool mousemove --sync $((x + 268)) $((y + h - 359 + 24)) click 1
  xdotool type --delay 10 trip
  xdotool key ctrl+r
  sleep 0.5  # the share's question
}

for ((r = 0; r < rounds; r++)); do
  fresh
  start=$(now_ms)
  "$release/tools/nomvex-rename" --unsafe-share "$work/mnt" '*.jpg' trip
  echo "tool $(($(now_ms) - start))" >>"$work/times"

  start_window_run
  start=$(now_ms)
  xdotool key Return
  until done_renaming; do sleep 0.005; done
  echo "window $(($(now_ms) - start))" >>"$work/times"
  kill -TERM "$app"; wait "$app" 2>/dev/null || true
  app=
done
# Once more with the probe, which the timed rounds go without, over a run's whole length, at a
# point of the toolbar's band, which the progress window leaves uncovered.
start_window_run
xdotool key Return
seconds=$(awk '$1 == "window" { s += $2; n++ } END { printf "%.1f", s / n / 1000 }' "$work/times")
pause=$("$release/bench/expose-probe" "$main" 20 $((h - 359 - 20)) "$seconds")
until done_renaming; do sleep 0.01; done
kill -TERM "$app"; wait "$app" 2>/dev/null || true
app=

awk -v files="$files" -v pause="$pause" '
  { t[$1, ++n[$1]] = $2 }
  function median(side,   m, i, j, v, tmp) {
    m = n[side]
    for (i = 1; i <= m; i++) v[i] = t[side, i]
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  function spread(side,   i, lo, hi) {
    lo = hi = t[side, 1]
    for (i = 2; i <= n[side]; i++) { if (t[side, i] < lo) lo = t[side, i]; if (t[side, i] > hi) hi = t[side, i] }
    return lo "-" hi
  }
  END {
    printf "%d files, 1 ms a rename, %d rounds\n", files, n["tool"]
    printf "nomvex-rename  median %d ms (%s)\n", median("tool"), spread("tool")
    printf "the window     median %d ms (%s)\n", median("window"), spread("window")
    for (i = 1; i <= n["window"]; i++) t["ratio", i] = t["window", i] / t["tool", i]
    n["ratio"] = n["window"]
    printf "ratio          %.3f, the median of each round'"'"'s own (%s); of the medians %.3f\n",
      median("ratio"), spread("ratio"), median("window") / median("tool")
    printf "repaints during a run: %s (ms)\n", pause
  }' "$work/times"
