#pragma once

// The process's FreeType library and fontconfig configuration, taken at the first match (the
// first text drawn or measured) and kept alive by every face opened through it. The
// configuration is fontconfig's current one, which Qt's labels and lists match with too.
// Not part of the public API.

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct _FcConfig;

namespace nomvex::gdi {

class FontLibrary : public std::enable_shared_from_this<FontLibrary> {
public:
    static std::shared_ptr<FontLibrary> Instance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FT_LibraryRec_* FreeType() const { return m_freetype; }

    // The face fontconfig's FcFontMatch picks for a logical font; null when no font at all is
    // installed. A face name that is not installed gets fontconfig's best match.
    std::shared_ptr<FontFace> Match(const LOGFONTA& logFont);

    // The same file as face at its em height times scale (rounded, kept within 1 to 1024
    // pixels), for text drawn at a device scale; null when FreeType cannot open it.
    std::shared_ptr<FontFace> ScaledFace(const FontFace& face, double scale);

    // Adds a fontconfig file's rules to the configuration; later matches follow them.
    // False, with why set where given, for a file that cannot be read or holds no valid
    // rules.
    bool AddRules(const std::string& file, std::string* why = nullptr);
    // The same from the file's text.
    bool AddRulesText(std::string_view text);

private:
    FontLibrary();
    // Takes the library and the configuration on first use; false when either is missing.
    bool Ready();
    std::optional<FaceKey> MatchFile(const LOGFONTA& logFont, int ppem) const;
    // An open face for the key, shared with earlier requests for it.
    std::shared_ptr<FontFace> Open(const FaceKey& key);

    FT_LibraryRec_* m_freetype = nullptr;
    _FcConfig* m_config = nullptr;
    bool m_readied = false;
    // Faces already open, so that fonts of the same file and size share one.
    std::vector<std::pair<FaceKey, std::weak_ptr<FontFace>>> m_faces;
    // fontconfig's answers by request: a match takes far longer than drawing a caption, and
    // the same request always gets the same answer from one configuration.
    struct Request {
        std::string face;
        std::int32_t height;
        std::int32_t weight;
        bool italic;
        BYTE charset;
        friend bool operator==(const Request&, const Request&) = default;
    };
    std::vector<std::pair<Request, std::optional<FaceKey>>> m_matches;
};

// The em height that a logical font's lfHeight asks for when it is not a cell height.
// 0 asks for the default, 11 pixels (8.25 points); sizes are kept within 1 to 1024 pixels.
int PpemForHeight(std::int32_t lfHeight);

}  // namespace nomvex::gdi
