#pragma once

#include "platform/gdi/FontFace.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Types.h"

#include <memory>
#include <string>
#include <string_view>

namespace nomvex::gdi {

// A font as a form description gives it. weight 0 takes FW_BOLD or FW_NORMAL from bold;
// a non-zero weight wins over bold.
struct FontAttributes {
    std::string faceName;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 0;
    BYTE charset = 1;  // DEFAULT_CHARSET
};

// Points to pixels at dpi dots per inch, rounded half up: at 96 dpi 8 and 8.25 points are
// both 11 pixels.
int PointsToPixels(double points, int dpi = 96);

// The logical font of the attributes: lfHeight is minus the em height in pixels.
LOGFONTA LogFontFromAttributes(const FontAttributes& attributes, int dpi = 96);

// Adds the substitution rules of a fontconfig file (a Windows face name mapped to an installed
// face, say) to the configuration that fonts are matched with. Fonts made later follow them;
// a font that has matched already keeps its face. The file is read once. From then on
// fontconfig no longer makes its configuration anew when it finds the font folders changed:
// that would drop the rules while the program runs. False, with the rules as they were and
// why set where given, when the file is missing or is no valid fontconfig file.
bool AddFontRules(const std::string& file, std::string* why = nullptr);

// A logical font (HFONT). Its face is matched through fontconfig and opened with FreeType on
// first use, and kept from then on.
class Font final : public GdiObject {
public:
    explicit Font(const LOGFONTA& logFont, bool stock = false);

    const LOGFONTA& LogFont() const { return m_logFont; }
    // Null when no face can be found at all (no fonts installed); text then draws nothing.
    FontFace* Face() const;
    // The same face at its em height times scale, for glyphs drawn at a device scale; the
    // layout keeps Face()'s metrics. Face() itself at scale 1.
    FontFace* Face(double scale) const;
    // The file fontconfig matched, empty when none.
    std::string MatchedFile() const;

private:
    LOGFONTA m_logFont;
    mutable std::shared_ptr<FontFace> m_face;
    mutable std::shared_ptr<FontFace> m_scaledFace;  // the last scale asked for
    mutable double m_faceScale = 1.0;
    mutable bool m_matched = false;
};

}  // namespace nomvex::gdi
