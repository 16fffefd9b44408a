/*
 * Carries out a raster operation on a context's bitmap, from a brush pattern and an optional
 * source bitmap. Blit turns both rectangles into device pixels, cuts the destination to the clip
 * box, and then takes one of three paths: pattern alone, plain copy, or a mapped copy that
 * stretches or mirrors. Source pixels pass through a converter to the destination's format before
 * they are combined or reach the raster operation. Destination pixels whose source position lies
 * outside the source bitmap stay as they are.
 */
#include "platform/gdi/BlitCore.h"

#include "platform/gdi/Constants.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nomvex::gdi::raster {

namespace {

// Source pixels in the destination's format. Formats that match are not converted, whatever
// the contexts' colours. Dispatch hands f the conversion as a function of its own, so that
// the pixel loops carry no switch.
class Converter {
public:
    Converter(const Bitmap& src, const Bitmap& dst, const BlitSource& s) {
        if (src.IsMonochrome() == dst.IsMonochrome()) {
            m_kind = Kind::Same;
        } else if (dst.IsMonochrome()) {
            m_kind = Kind::ColorToMonochrome;
            // The key is a device value of the source's format, so it compares directly with
            // source pixels. Just an exact match becomes 1; a colour one step away becomes 0.
            m_key = src.ValueFor(s.bkColor);
        } else {
            m_kind = Kind::MonochromeToColor;
            m_zero = dst.ValueFor(s.zeroColor);
            m_one = dst.ValueFor(s.oneColor);
        }
    }

    template <class F>
    void Dispatch(F&& f) const {
        switch (m_kind) {
            case Kind::Same:
                f([](std::uint32_t v) { return v; });
                return;
            case Kind::ColorToMonochrome:
                f([key = m_key](std::uint32_t v) { return v == key ? 1u : 0u; });
                return;
            case Kind::MonochromeToColor:
                f([zero = m_zero, one = m_one](std::uint32_t v) { return v ? one : zero; });
                return;
        }
    }

private:
    enum class Kind { Same, ColorToMonochrome, MonochromeToColor };
    Kind m_kind = Kind::Same;
    std::uint32_t m_key = 0;
    std::uint32_t m_zero = 0;
    std::uint32_t m_one = 0;
};

// The source pixels, copied first when source and destination are one bitmap.
class SourcePixels {
public:
    SourcePixels(const Bitmap& src, const Bitmap& dst) : m_width(src.Width()) {
        // Within one bitmap the rectangles may overlap. Moving a row one pixel to the right, left
        // to right, would otherwise read pixels that the same transfer had just written.
        if (&src == &dst) {
            m_copy.resize(static_cast<std::size_t>(src.Width()) * src.Height());
            for (int y = 0; y < src.Height(); ++y) {
                std::memcpy(m_copy.data() + static_cast<std::size_t>(y) * m_width, src.Row(y),
                            sizeof(std::uint32_t) * m_width);
            }
            m_pixels = m_copy.data();
        } else {
            m_pixels = src.Row(0);
        }
    }
    const std::uint32_t* Row(int y) const {
        return m_pixels + static_cast<std::size_t>(y) * m_width;
    }

private:
    int m_width;
    // Points either at the source bitmap's rows or into m_copy, so the source bitmap must outlive
    // this object, and a copied object would still point at the first one's buffer.
    const std::uint32_t* m_pixels;
    std::vector<std::uint32_t> m_copy;
};

// One side of a rectangle in device pixels, covering [start, start + length). The length is not
// negative; mirrored records that the given extent was.
struct Extent {
    std::int64_t start;
    std::int64_t length;
    bool mirrored;
};

// A rectangle side given with a signed extent: a negative one covers [start + extent, start).
Extent Normalise(std::int64_t start, std::int64_t extent) {
    // Start 10 with extent -4 becomes start 6, length 4, mirrored: pixels 6 to 9.
    return extent < 0 ? Extent{start + extent, -extent, true} : Extent{start, extent, false};
}

// For destination index i of n along one axis, the source indexes it takes, [first, last):
// one index floor(i * m / n) when enlarging; when shrinking, the group of source indexes j
// with floor(j * n / m) == i, that is [ceil(i * m / n), ceil((i + 1) * m / n)).
void SourceRange(std::int64_t i, std::int64_t n, std::int64_t m, bool single, std::int64_t* first,
                 std::int64_t* last) {
    // Enlarging 2 to 4 gives the indexes 0, 0, 1, 1. Shrinking 5 to 2 gives [0, 3) and [3, 5): the
    // groups adjoin without gap or overlap, so each source pixel counts once. With single set,
    // those groups become just 0 and 3.
    if (n >= m) {
        *first = i * m / n;
        *last = *first + 1;
        return;
    }
    *first = (i * m + n - 1) / n;
    *last = single ? *first + 1 : ((i + 1) * m + n - 1) / n;
}

// Eliminated pixels combined in the destination's format, by the stretch mode.
class Combiner {
public:
    Combiner(int mode, bool monochrome) : m_mode(mode), m_monochrome(monochrome) {}

    void Reset() {
        m_count = 0;
        // The start value is neutral for the operation that follows: 0 for OR, all ones for AND.
        // The first pixel added therefore comes through unchanged.
        m_value = m_mode == WHITEONBLACK ? 0u : ~0u;
        m_sum[0] = m_sum[1] = m_sum[2] = 0;
    }
    void Add(std::uint32_t v) {
        ++m_count;
        switch (m_mode) {
            case WHITEONBLACK:
                m_value |= v;
                break;
            case HALFTONE:
                m_sum[0] += v & 0xFF;
                m_sum[1] += (v >> 8) & 0xFF;
                m_sum[2] += (v >> 16) & 0xFF;
                break;
            default:
                m_value &= v;
                break;
        }
    }
    bool Empty() const { return m_count == 0; }
    std::uint32_t Value() const {
        if (m_mode != HALFTONE) {
            return m_value;
        }
        auto avg = [this](std::uint64_t s) {
            // Adding half the count rounds to the nearest: a sum of 5 over 2 pixels gives 3. At
            // least one pixel must have been added, or this divides by zero.
            return static_cast<std::uint32_t>((s + m_count / 2) / m_count);
        };
        if (m_monochrome) {
            // Monochrome values are 0 or 1, so the rounded mean is white when at least half the
            // group is: 2 of 4 gives 1, 1 of 4 gives 0.
            return avg(m_sum[0]) ? 1u : 0u;
        }
        return avg(m_sum[0]) | (avg(m_sum[1]) << 8) | (avg(m_sum[2]) << 16);
    }

private:
    int m_mode;
    bool m_monochrome;
    std::uint64_t m_count = 0;
    std::uint32_t m_value = 0;
    // 64 bits, because one group can take in a whole bitmap: 16384 * 16384 pixels of 255 do not
    // fit in 32.
    std::uint64_t m_sum[3] = {0, 0, 0};
};

}  // namespace

// Draws nothing, and reports nothing, when the clip, either rectangle or their overlap is empty.
void Blit(DeviceContext& dc, const BlitTarget& t, const BlitSource& s) {
    Bitmap& dst = dc.Target();
    const Clip clip(dc);
    if (clip.IsEmpty() || t.width == 0 || t.height == 0) {
        return;
    }
    const BrushPattern kNone = BrushPattern::Hollow();
    const PatternPixels patternPixels(t.pattern ? *t.pattern : kNone, dst, dc.State().textColor,
                                      dc.State().bkColor, clip.Map());
    // Both rectangles in device pixels: from here on the transfer is between device pixels,
    // stretching where the two device extents differ.
    auto device = [](const DeviceAxis& axis, std::int64_t start, std::int64_t extent) {
        // Both edges are converted and then subtracted, rather than scaling the extent. Rectangles
        // that adjoin in logical units thus share a device edge, with no gap or overlap between
        // them.
        const std::int64_t a = axis.Edge(start);
        return Normalise(a, axis.Edge(start + extent) - a);
    };
    const Extent dx = device(clip.Map().X(), t.x, t.width);
    const Extent dy = device(clip.Map().Y(), t.y, t.height);
    if (dx.length == 0 || dy.length == 0) {
        return;
    }
    const RECT& box = clip.Box();
    const std::int64_t colBegin = std::max<std::int64_t>(dx.start, box.left);
    const std::int64_t colEnd = std::min<std::int64_t>(dx.start + dx.length, box.right);
    const std::int64_t rowBegin = std::max<std::int64_t>(dy.start, box.top);
    const std::int64_t rowEnd = std::min<std::int64_t>(dy.start + dy.length, box.bottom);
    if (colBegin >= colEnd || rowBegin >= rowEnd) {
        return;
    }

    // Without a source, the operation depends on the pattern and destination alone, so the source
    // rectangle is not looked at.
    if (!s.bitmap) {
        RopRect(clip, dst, colBegin, rowBegin, colEnd, rowEnd, t.op, patternPixels);
        return;
    }
    if (s.width == 0 || s.height == 0) {
        return;
    }

    const Bitmap& src = *s.bitmap;
    const Converter convert(src, dst, s);
    const SourcePixels pixels(src, dst);
    // The source is mapped by its own scale, not the destination's. Equal logical sizes can
    // therefore differ in device pixels, which makes even an unscaled copy take the stretching
    // path.
    const DeviceMap sourceMap(s.scale, LogicalExtent(src.Width(), s.scale),
                              LogicalExtent(src.Height(), s.scale));
    const Extent sx = device(sourceMap.X(), s.x, s.width);
    const Extent sy = device(sourceMap.Y(), s.y, s.height);
    // SourceRange would still hand out index 0 for an empty source side, so it has to be stopped
    // here.
    if (sx.length == 0 || sy.length == 0) {
        return;
    }
    // Two negative extents on one axis cancel out; the image is flipped only when exactly one side
    // is mirrored.
    const bool mirrorX = dx.mirrored != sx.mirrored;
    const bool mirrorY = dy.mirrored != sy.mirrored;
    const bool single = t.stretchMode == COLORONCOLOR;

    // Per destination column (and row) within the clip box, the source indexes it takes,
    // cut to the source bitmap; an empty range leaves the destination pixel alone.
    auto mapAxis = [&](std::int64_t begin, std::int64_t end, const Extent& d, const Extent& srcAxis,
                       bool mirror, int limit, std::vector<std::int64_t>& first,
                       std::vector<std::int64_t>& last) {
        first.resize(static_cast<std::size_t>(end - begin));
        last.resize(first.size());
        for (std::int64_t p = begin; p < end; ++p) {
            std::int64_t i = p - d.start;
            if (mirror) {
                // With a length of 4, offsets 0, 1, 2, 3 read as 3, 2, 1, 0. The offset counts
                // from the unclipped start, so clipping does not shift the image.
                i = d.length - 1 - i;
            }
            std::int64_t a = 0, b = 0;
            SourceRange(i, d.length, srcAxis.length, single, &a, &b);
            a = std::max<std::int64_t>(a + srcAxis.start, 0);
            b = std::min<std::int64_t>(b + srcAxis.start, limit);
            first[static_cast<std::size_t>(p - begin)] = a;
            // Keeps a range outside the bitmap empty instead of reversed: [-2, -1) is cut to a = 0
            // and b = -1, and is stored as [0, 0).
            last[static_cast<std::size_t>(p - begin)] = std::max(a, b);
        }
    };

    const bool oneToOne = dx.length == sx.length && dy.length == sy.length;
    if (oneToOne && !mirrorX && !mirrorY) {
        // A plain copy: destination (x, y) reads source (x + ox, y + oy).
        const std::int64_t ox = sx.start - dx.start;
        const std::int64_t oy = sy.start - dy.start;
        // Cuts the columns to those with a source pixel. If the source starts at -3 and the
        // destination at 0, ox is -3 and the copy begins at column 3.
        const std::int64_t c0 = std::max<std::int64_t>(colBegin, -ox);
        const std::int64_t c1 = std::min<std::int64_t>(colEnd, src.Width() - ox);
        const std::int64_t r0 = std::max<std::int64_t>(rowBegin, -oy);
        const std::int64_t r1 = std::min<std::int64_t>(rowEnd, src.Height() - oy);
        WithPattern(patternPixels, [&](const auto& pattern) {
            convert.Dispatch([&](auto conv) {
                for (std::int64_t y = r0; y < r1; ++y) {
                    const std::uint32_t* row = pixels.Row(static_cast<int>(y + oy));
                    clip.ForEachSpan(y, c0, c1, [&](int a, int b) {
                        RopSpan(dst, static_cast<int>(y), a, b, t.op, pattern,
                                [&](int x) { return conv(row[x + ox]); });
                    });
                }
            });
        });
        return;
    }

    // The ranges are worked out once per column and row, which keeps the divisions out of the
    // pixel loops.
    std::vector<std::int64_t> colFirst, colLast, rowFirst, rowLast;
    mapAxis(colBegin, colEnd, dx, sx, mirrorX, src.Width(), colFirst, colLast);
    mapAxis(rowBegin, rowEnd, dy, sy, mirrorY, src.Height(), rowFirst, rowLast);
    auto hasSource = [&](int x) {
        const std::size_t c = static_cast<std::size_t>(x - colBegin);
        return colFirst[c] < colLast[c];
    };

    Combiner combine(t.stretchMode, dst.IsMonochrome());
    const PatternPixels& pattern = patternPixels;
    convert.Dispatch([&](auto conv) {
        for (std::int64_t y = rowBegin; y < rowEnd; ++y) {
            const std::size_t ry = static_cast<std::size_t>(y - rowBegin);
            const std::int64_t r0 = rowFirst[ry], r1 = rowLast[ry];
            if (r0 >= r1) {
                continue;
            }
            const std::uint32_t* firstRow = pixels.Row(static_cast<int>(r0));
            clip.ForEachSpan(y, colBegin, colEnd, [&](int a, int b) {
                // Runs of columns with a source pixel; the others are left alone.
                int x = a;
                while (x < b) {
                    while (x < b && !hasSource(x)) {
                        ++x;
                    }
                    const int runStart = x;
                    while (x < b && hasSource(x)) {
                        ++x;
                    }
                    RopSpan(dst, static_cast<int>(y), runStart, x, t.op, pattern, [&](int px) {
                        const std::size_t c = static_cast<std::size_t>(px - colBegin);
                        // A lone source pixel needs no combining, as each mode would give it back
                        // unchanged.
                        if (r1 - r0 == 1 && colLast[c] - colFirst[c] == 1) {
                            return conv(firstRow[colFirst[c]]);
                        }
                        combine.Reset();
                        for (std::int64_t sy2 = r0; sy2 < r1; ++sy2) {
                            const std::uint32_t* row = pixels.Row(static_cast<int>(sy2));
                            for (std::int64_t sx2 = colFirst[c]; sx2 < colLast[c]; ++sx2) {
                                // Conversion comes before combining. When colour shrinks to
                                // monochrome under the default AND, the result is 1 only if the
                                // whole group matches the key.
                                combine.Add(conv(row[sx2]));
                            }
                        }
                        // The group has at least one pixel here, since rows and columns with empty
                        // ranges were skipped, so the mean has a count to divide by.
                        return combine.Value();
                    });
                }
            });
        }
    });
}

}  // namespace nomvex::gdi::raster
