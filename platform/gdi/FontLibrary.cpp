#include "platform/gdi/FontLibrary.h"

#include "platform/gdi/Constants.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace nomvex::gdi {

namespace {

// The language fontconfig is told for a Windows character set, so that a face that covers
// the set's script wins the match.
const char* LanguageOf(BYTE charset) {
    switch (charset) {
        case SHIFTJIS_CHARSET:
            return "ja";
        case HANGUL_CHARSET:
            return "ko";
        case GB2312_CHARSET:
            return "zh-cn";
        case CHINESEBIG5_CHARSET:
            return "zh-tw";
        case GREEK_CHARSET:
            return "el";
        case TURKISH_CHARSET:
            return "tr";
        case VIETNAMESE_CHARSET:
            return "vi";
        case HEBREW_CHARSET:
            return "he";
        case ARABIC_CHARSET:
            return "ar";
        case BALTIC_CHARSET:
            return "lt";
        case RUSSIAN_CHARSET:
            return "ru";
        case THAI_CHARSET:
            return "th";
        case EASTEUROPE_CHARSET:
            return "pl";
        default:
            return nullptr;
    }
}

std::string FaceNameOf(const LOGFONTA& logFont) {
    return std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
}

// The faces opened last stay open for a while after their last font is gone: a control that
// changes its font attribute by attribute makes and drops several fonts in a row. The list
// is apart from the library, which each face keeps alive, so that nothing holds itself.
void KeepRecent(const std::shared_ptr<FontFace>& face) {
    static std::mutex mutex;
    static std::deque<std::shared_ptr<FontFace>> recent;
    std::lock_guard lock(mutex);
    recent.push_front(face);
    if (recent.size() > 8) {
        recent.pop_back();
    }
}

}  // namespace

int PpemForHeight(std::int32_t lfHeight) {
    if (lfHeight == 0) {
        return 11;
    }
    const std::int64_t h = lfHeight < 0 ? -static_cast<std::int64_t>(lfHeight) : lfHeight;
    return static_cast<int>(std::clamp<std::int64_t>(h, 1, 1024));
}

std::shared_ptr<FontLibrary> FontLibrary::Instance() {
    static std::mutex mutex;
    // Faces keep the library alive, so it outlasts stock fonts that are destroyed after this
    // reference at exit.
    static std::shared_ptr<FontLibrary> kept;
    std::lock_guard lock(mutex);
    if (!kept) {
        kept = std::shared_ptr<FontLibrary>(new FontLibrary());
    }
    return kept;
}

FontLibrary::FontLibrary() = default;

bool FontLibrary::Ready() {
    if (!m_readied) {
        m_readied = true;
        if (FT_Init_FreeType(&m_freetype) != 0) {
            m_freetype = nullptr;
        }
        // fontconfig's current configuration, the one Qt's font database reads: made from the
        // system's and the user's files by whichever of the two asks first, and parsed once.
        m_config = FcConfigReference(nullptr);
    }
    return m_freetype != nullptr && m_config != nullptr;
}

FontLibrary::~FontLibrary() {
    if (m_config) {
        FcConfigDestroy(m_config);
    }
    if (m_freetype) {
        FT_Done_FreeType(m_freetype);
    }
}

bool FontLibrary::AddRules(const std::string& file, std::string* why) {
    // Read here, once: fontconfig takes a missing file for an empty one, and a missing rule
    // file is an error here.
    std::ifstream in;
    if (!file.empty()) {
        in.open(file, std::ios::binary);
    }
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    if (!in || in.bad()) {
        if (why != nullptr) {
            *why = "the file " + file + " cannot be read";
        }
        return false;
    }
    if (!AddRulesText(text.str())) {
        if (why != nullptr) {
            *why = "the file " + file + " holds no valid fontconfig rules";
        }
        return false;
    }
    return true;
}

bool FontLibrary::AddRulesText(std::string_view text) {
    // fontconfig reads from a terminated string.
    const std::string terminated(text);
    const auto* rules = reinterpret_cast<const FcChar8*>(terminated.c_str());
    // A file that fails half way would leave the rules before its fault behind: it is read
    // into an empty configuration first, and into ours only when it reads whole.
    FcConfig* trial = FcConfigCreate();
    if (!trial) {
        return false;
    }
    const bool readable = FcConfigParseAndLoadFromMemory(trial, rules, FcTrue) == FcTrue;
    FcConfigDestroy(trial);
    // Before the first match the rules go to the current configuration, which the first
    // match then takes; it is the one Qt's font database reads.
    FcConfig* config = m_config ? m_config : FcConfigGetCurrent();
    if (!readable || !config || FcConfigParseAndLoadFromMemory(config, rules, FcTrue) != FcTrue) {
        return false;
    }
    // fontconfig makes its configuration anew from the user's files when it finds the font
    // folders changed, which would drop these rules while the program runs; fonts installed
    // meanwhile are found at the next start instead. Set on the configuration that took the
    // rules.
    FcConfigSetRescanInterval(config, 0);
    m_matches.clear();  // answers given under the old rules
    return true;
}

std::optional<FaceKey> FontLibrary::MatchFile(const LOGFONTA& logFont, int ppem) const {
    if (!m_config) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return std::nullopt;
    }
    const std::string face = FaceNameOf(logFont);
    FcPatternAddString(
        pattern, FC_FAMILY,
        reinterpret_cast<const FcChar8*>(face.empty() ? "sans-serif" : face.c_str()));
    const int weight = logFont.lfWeight == 0 ? FW_NORMAL : std::clamp(logFont.lfWeight, 1, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, logFont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, ppem);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* lang = LanguageOf(logFont.lfCharSet)) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    }
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    std::optional<FaceKey> key;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        key.emplace();
        key->file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            key->index = index;
        }
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
            key->embolden = embolden == FcTrue;
        }
        FcMatrix* matrix = nullptr;
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
            key->matrix[0] = matrix->xx;
            key->matrix[1] = matrix->xy;
            key->matrix[2] = matrix->yx;
            key->matrix[3] = matrix->yy;
        }
        key->ppem = ppem;
    }
    FcPatternDestroy(match);
    return key;
}

std::shared_ptr<FontFace> FontLibrary::Match(const LOGFONTA& logFont) {
    if (!Ready()) {
        return nullptr;
    }
    const Request request{FaceNameOf(logFont), logFont.lfHeight, logFont.lfWeight,
                          logFont.lfItalic != 0, logFont.lfCharSet};
    std::optional<FaceKey> key;
    auto known = std::find_if(m_matches.begin(), m_matches.end(),
                              [&](const auto& entry) { return entry.first == request; });
    if (known != m_matches.end()) {
        key = known->second;
    } else {
        key = MatchFile(logFont, PpemForHeight(logFont.lfHeight));
        if (key && logFont.lfHeight > 0) {
            key->ppem = FontFace::PpemForCellHeight(shared_from_this(), *key, logFont.lfHeight);
        }
        // A program asks for a handful of fonts; the bound only guards against a flood.
        if (m_matches.size() >= 256) {
            m_matches.clear();
        }
        m_matches.emplace_back(request, key);
    }
    if (!key) {
        return nullptr;
    }
    return Open(*key);
}

std::shared_ptr<FontFace> FontLibrary::Open(const FaceKey& key) {
    std::erase_if(m_faces, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [k, face] : m_faces) {
        if (k == key) {
            return face.lock();
        }
    }
    auto face = FontFace::Open(shared_from_this(), key);
    if (face) {
        m_faces.emplace_back(key, face);
        KeepRecent(face);
    }
    return face;
}

std::shared_ptr<FontFace> FontLibrary::ScaledFace(const FontFace& face, double scale) {
    FaceKey key = face.Key();
    key.ppem = static_cast<int>(
        std::clamp<long>(std::lround(static_cast<double>(key.ppem) * scale), 1, 1024));
    return Open(key);
}

}  // namespace nomvex::gdi
