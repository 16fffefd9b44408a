// The maker's web address is one: the Help menu opens the address the program holds, and every
// window, the help book and the guides that name a web address name that one.

#include "app/WebAddress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every web address a text names, without the punctuation of the sentence around it.
std::vector<std::string> AddressesIn(const std::string& text) {
    static const std::regex address(R"((https?://|www\.)[^\s"'<>()\\]*[^\s"'<>()\\.,;:!?])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), address);
         it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

TEST(WebAddress, IsTheSameWhereverItIsNamed) {
    const std::filesystem::path root = NOMVEX_SOURCE_DIR;
    const std::string expected(nomvex::app::kWebAddress);
    ASSERT_THAT(AddressesIn("see " + expected + "."), ::testing::ElementsAre(expected));

    // Where it must stand: the two windows that show it and the help book.
    for (const char* file : {"app/frmSplash.form", "app/frmAbout.form", "assets/NOMVEX.HLP"}) {
        const std::string text = Read(root / file);
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_THAT(AddressesIn(text), ::testing::Contains(expected)) << file;
    }
    // And no other, anywhere in the program, its help or its guides.
    std::vector<std::filesystem::path> files = {root / "assets/NOMVEX.HLP", root / "README.md",
                                                root / "assets/nomvex.desktop.in"};
    for (const auto& folder : {"app", "docs", "help"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            files.push_back(entry.path());
        }
    }
    for (const auto& file : files) {
        for (const auto& found : AddressesIn(Read(file))) {
            EXPECT_EQ(found, expected) << file;
        }
    }
}

}  // namespace
