#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace nomvex::qtui {

// Texts of descriptions and names of files are bytes. Where they are valid UTF-8 they are
// read as UTF-8; any byte that is not part of a valid UTF-8 sequence is read as the Windows
// ANSI code page (1252) reads it, so that a name written by an old Latin-1 or Windows
// program still shows as the name it was ("caf\xE9" as "café"), never as a row of
// replacement marks. Bytes that 1252 leaves undefined show as U+FFFD.
QString TextFromBytes(std::string_view bytes);

// The same for a file or folder name shown in a list: control characters, which a name may
// hold but a list cannot show, appear as their visible symbols (U+2400 to U+241F, U+2421).
QString ReadableName(std::string_view bytes);

// What the user typed, as UTF-8 bytes.
std::string BytesFromText(const QString& text);

}  // namespace nomvex::qtui
