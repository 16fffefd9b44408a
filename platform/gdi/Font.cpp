/*
 * Turns a form's font attributes into a logical font and resolves that to a face on demand. The
 * font library does the matching and scaling; a Font keeps the results, so repeated text calls do
 * not search again. Scaled faces are derived from the matched one, so matching comes first.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/Constants.h"
#include "platform/gdi/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nomvex::gdi {

int PointsToPixels(double points, int dpi) {
    if (!std::isfinite(points)) {
        return 0;
    }
    // Clamping first keeps the cast within int at ordinary resolutions; 9 points at 96 dpi give
    // 12.
    const double pixels = std::floor(std::clamp(points, -1.0e6, 1.0e6) * dpi / 72.0 + 0.5);
    return static_cast<int>(pixels);
}

LOGFONTA LogFontFromAttributes(const FontAttributes& a, int dpi) {
    LOGFONTA lf;
    lf.lfHeight = -PointsToPixels(a.points, dpi);
    lf.lfWeight = a.weight != 0 ? a.weight : (a.bold ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = a.italic ? 1 : 0;
    lf.lfUnderline = a.underline ? 1 : 0;
    lf.lfStrikeOut = a.strikethrough ? 1 : 0;
    lf.lfCharSet = a.charset;
    const std::size_t n = std::min<std::size_t>(a.faceName.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, a.faceName.data(), n);
    lf.lfFaceName[n] = '\0';
    return lf;
}

bool AddFontRules(const std::string& file, std::string* why) {
    return FontLibrary::Instance()->AddRules(file, why);
}

Font::Font(const LOGFONTA& logFont, bool stock)
    : GdiObject(ObjectKind::Font, stock), m_logFont(logFont) {
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

FontFace* Font::Face() const {
    if (!m_matched) {
        // Set before the result is known, so a failed match is remembered as null and not retried.
        m_matched = true;
        m_face = FontLibrary::Instance()->Match(m_logFont);
    }
    return m_face.get();
}

FontFace* Font::Face(double scale) const {
    FontFace* face = Face();
    if (!face || scale == 1.0) {
        return face;
    }
    // One scale is kept: alternating between two scales asks the library each time, and a new
    // scale can release the face returned earlier.
    if (!m_scaledFace || m_faceScale != scale) {
        m_scaledFace = FontLibrary::Instance()->ScaledFace(*face, scale);
        m_faceScale = scale;
    }
    return m_scaledFace.get();
}

std::string Font::MatchedFile() const {
    const FontFace* face = Face();
    return face ? face->Key().file : std::string();
}

}  // namespace nomvex::gdi
