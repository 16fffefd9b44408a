#pragma once

// What the tests of renames on real file systems write, read and compare: files whole, a
// folder's files with their contents, and the change list's lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace nomvex::rename::test_files {

// A line of the change list, as a run writes it.
inline std::string Line(const std::string& oldName, const std::string& newName) {
    return oldName + "    <<.. Changed From   To ..>>   " + newName + "\r\n";
}

inline void Write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry of the folder with its content.
inline std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        contents[name] = Read(folder + "/" + name);
    }
    return contents;
}

}  // namespace nomvex::rename::test_files

// Skips when the machine cannot mount the file system or start the server, saying what was
// missing; fails when the set-up script should have made it possible ("FAILED: ...").
#define MOUNT_OR_SKIP(fs)                                 \
    do {                                                  \
        if (!(fs).Missing().empty()) {                    \
            if ((fs).Missing().rfind("FAILED", 0) == 0) { \
                FAIL() << (fs).Missing();                 \
            }                                             \
            GTEST_SKIP() << (fs).Missing();               \
        }                                                 \
    } while (false)
