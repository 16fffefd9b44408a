// Xp_ProgressBar: the empty bar, the chunk fill and the moving block.
//
// The arithmetic keeps the bar's own number types: the sizes it captures are single
// precision, StepCount and the frame's heights are 16-bit integers, the rest doubles.
// Narrowing to 16 bits takes the nearest whole number, a half to the even one, and a value
// beyond the range gives the range's end, so no value, range or surface makes painting fail.
//
// Every offset of Value from Min that the fill keeps is Value - Min, the restart after a
// decrease included, so that a bar whose Min is not 0 restarts at its new value as one whose
// Min is 0 does.

#include "Xp_ProgressBar.h"

#include "base/WholeNumber.h"

namespace nomvex::controls {

namespace {

// The frame is 3 pixels thick; chunks start 1 pixel inside it and follow every 10 pixels, and
// the block's chunks every 5.
constexpr float kFrame = 3;
constexpr std::int32_t kFirstChunk = 4;
constexpr std::int32_t kChunkPitch = 10;
constexpr std::int32_t kBlockPitch = 5;
constexpr std::int32_t kBlockRestart = 2;

std::int16_t ToInt16(double value) {
    return base::WholeNumber<std::int16_t>(value);
}

float PixelsOf(const forms::PictureRef& picture, bool width) {
    if (!picture) {
        return 0;
    }
    return static_cast<float>(
        forms::HimetricToPixels(width ? picture->Width() : picture->Height()));
}

}  // namespace

void Xp_ProgressBar::StretchDraw(const forms::PictureRef& picture, float x, float y, float width,
                                 float height, float xSource, float ySource, float widthSource,
                                 float heightSource) {
    // A piece with no area (a surface under 6 pixels, a chunk before any look) would mirror
    // or draw nothing; it is left out.
    if (base::WholeNumber<int>(width) <= 0 || base::WholeNumber<int>(height) <= 0) {
        return;
    }
    m_surface.PaintPicture(picture, x, y, width, height, xSource, ySource, widthSource,
                           heightSource);
}

void Xp_ProgressBar::StretchDraw(const forms::PictureRef& picture, float x, float y, float width,
                                 float height) {
    StretchDraw(picture, x, y, width, height, 0, 0, m_paint.chunkWidth, m_paint.chunkHeight);
}

void Xp_ProgressBar::Resize() {
    m_surface.SetScaleMode(forms::ControlSurface::kPixels);
    m_surface.Cls();
    const auto w = static_cast<float>(m_surface.ScaleWidth());
    const auto h = static_cast<float>(m_surface.ScaleHeight());
    const float side = ToInt16(h - 6);
    const forms::PictureRef& img = m_pictures.Frame();
    // Corners, edges, inside: the 59 x 13 frame cut into nine and stretched to the surface.
    // The inside is taken from the white one pixel in from the frame on every side, rows 4 to
    // 8; seven rows from row 4 would reach the frame's inner bottom line at row 10 and stretch
    // it along the trough's last row, where the blank that erases the block leaves it notched.
    StretchDraw(img, 0, 0, 3, 3, 0, 0, 3, 3);
    StretchDraw(img, w - 3, 0, 3, 3, 56, 0, 3, 3);
    StretchDraw(img, w - 3, h - 3, 3, 3, 56, 10, 3, 3);
    StretchDraw(img, 0, h - 3, 3, 3, 0, 10, 3, 3);
    StretchDraw(img, 3, 0, w - 6, 3, 3, 0, 12, 3);
    StretchDraw(img, w - 3, 3, 3, side, 56, 3, 3, 3);
    StretchDraw(img, 3, h - 3, w - 6, 3, 3, 10, 1, 3);
    StretchDraw(img, 0, 3, 3, side, 0, 3, 3, 3);
    StretchDraw(img, 3, 3, w - 6, side, 4, 4, 51, 5);
    m_paint.blockX = kFirstChunk;
    ResetProgress();
}

void Xp_ProgressBar::ResetProgress() {
    m_paint.fillX = kFirstChunk;
    if (m_paint.restartPending == 1) {
        m_paint.threshold = m_paint.savedValue;
        m_paint.stepCount = ToInt16(m_paint.savedValue);
        m_paint.restartPending = 0;
    } else {
        const double offset = m_value - MinValue();
        m_paint.threshold = offset;
        m_paint.stepCount = ToInt16(offset);
        m_paint.lastValue = offset;
    }
    m_paint.barWidth = static_cast<float>(m_surface.ScaleWidth());
    m_paint.fillHeight = static_cast<float>(m_surface.ScaleHeight()) - 2 * kFrame;
    m_paint.chunkWidth = PixelsOf(m_current[0], true);
    m_paint.chunkHeight = PixelsOf(m_current[0], false);
    m_paint.barFull = 0;
}

void Xp_ProgressBar::PaintValue() {
    if (m_style == 0) {
        PaintFill();
    } else if (m_value == MaxValue()) {
        Resize();
    } else {
        PaintBlock();
    }
}

void Xp_ProgressBar::PaintFill() {
    if (m_paint.fillX == kFirstChunk) {
        Resize();
    }
    const double offset = m_value - MinValue();
    if (offset < m_paint.lastValue) {
        // Down: start again from the empty bar at the new value.
        m_paint.savedValue = offset;
        m_paint.restartPending = 1;
        Resize();
    } else {
        m_paint.lastValue = offset;
    }
    if (m_value <= MinValue()) {
        Resize();
    }
    const std::int16_t range = ToInt16(MaxValue() - MinValue());
    double step = range * 0.01;
    if (MaxValue() != 100 && m_value > 0) {
        step = 0;
    }
    if (m_value < m_paint.threshold + MinValue()) {
        return;
    }
    m_paint.threshold += step;
    // One value unit in pixels; an empty range has none, and the fill shows nothing.
    const double unit = range == 0 ? 0 : (100.0 / range) * (0.01 * m_paint.barWidth);
    while (m_paint.fillX < m_paint.stepCount * unit) {
        if (m_paint.fillX + kChunkPitch >= m_paint.barWidth) {
            PaintFillEnd();
        }
        if (m_paint.barFull != 0) {
            break;
        }
        StretchDraw(m_current[2], static_cast<float>(m_paint.fillX), kFrame, m_paint.chunkWidth,
                    m_paint.fillHeight);
        m_paint.fillX += kChunkPitch;
    }
    if (m_paint.stepCount < INT16_MAX) {
        ++m_paint.stepCount;
    }
}

void Xp_ProgressBar::PaintFillEnd() {
    const float rest = (m_paint.barWidth - kFrame) - static_cast<float>(m_paint.fillX);
    if (rest > 0) {
        // The last chunk ends where the trough's inside ends.
        StretchDraw(m_current[2], static_cast<float>(m_paint.fillX), kFrame, rest,
                    m_paint.fillHeight);
    }
    m_paint.barFull = 1;
}

void Xp_ProgressBar::PaintBlock() {
    const std::int32_t x = m_paint.blockX;
    const float width = m_paint.chunkWidth / 2;
    const float bar = m_paint.barWidth;
    if (x != kFirstChunk && x != kBlockRestart) {
        StretchDraw(m_pictures.Blank(), static_cast<float>(x - kBlockPitch), kFrame, width,
                    m_paint.fillHeight);
    }
    // Pale on the left, full colour on the right; near the right end the right chunk goes
    // first, then the middle one.
    if (x + 4 * kBlockPitch < bar) {
        StretchDraw(m_current[2], static_cast<float>(x + 2 * kBlockPitch), kFrame, width,
                    m_paint.fillHeight);
    }
    if (x + 2 * kBlockPitch < bar) {
        StretchDraw(m_current[1], static_cast<float>(x + kBlockPitch), kFrame, width,
                    m_paint.fillHeight);
    }
    if (x + kBlockPitch < bar) {
        StretchDraw(m_current[0], static_cast<float>(x), kFrame, width, m_paint.fillHeight);
    }
    if (x + kBlockPitch >= bar) {
        const std::int16_t rest = ToInt16((bar - kFrame) - static_cast<float>(x));
        if (rest > 0) {
            StretchDraw(m_pictures.Blank(), static_cast<float>(x), kFrame, rest,
                        m_paint.fillHeight);
        }
        m_paint.blockX = kBlockRestart;
        return;
    }
    m_paint.blockX = x + kBlockPitch;
}

}  // namespace nomvex::controls
