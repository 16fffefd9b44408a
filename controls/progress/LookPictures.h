#pragma once

#include "platform/forms/objects/Picture.h"

#include <array>
#include <string_view>

namespace nomvex::controls {

// The pictures a progress bar carries with it: three chunks for each of its eight looks, the
// white blank and the frame of the empty bar. They are the PNG files of assets/progress, put
// into the program at build time (EmbeddedFiles.h) and each decoded once, when first used,
// with the raster layer's PNG reader; each set holds bitmaps of its own, which go with it.
// Each picture carries its larger bitmap, from the file with "@2x" before ".png", which a
// surface of more device pixels to the pixel draws from.
class LookPictures {
public:
    static constexpr int kLooks = 8;
    static constexpr int kElements = 3;

    LookPictures();

    // Element 0 is the palest chunk, 1 the fading one, 2 the full-colour one. Each is made
    // when first asked for, as a bar shows one look of the eight.
    const forms::PictureRef& Element(int look, int element) const;
    const forms::PictureRef& Blank() const { return m_blank; }
    const forms::PictureRef& Frame() const { return m_frame; }

    // The name of a look's holder, which names its files: master, blue, bluemet, goldmet,
    // grmet, greymet, orangemet, redmet.
    static std::string_view Holder(int look);

private:
    mutable std::array<std::array<forms::PictureRef, kElements>, kLooks> m_looks;
    forms::PictureRef m_blank;
    forms::PictureRef m_frame;
};

}  // namespace nomvex::controls
