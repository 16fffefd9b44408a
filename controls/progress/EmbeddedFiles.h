#pragma once

#include <span>
#include <string_view>

namespace nomvex::controls {

// A file the build put into the program, by its name.
struct EmbeddedFile {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

// The progress bar's pictures, the PNG files of assets/progress, as they were when the
// control was built.
std::span<const EmbeddedFile> ProgressPictureFiles();

}  // namespace nomvex::controls
