#include "platform/forms/helpbook/HelpBookReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace nomvex::forms {
namespace {

std::string Slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a reader sees of a topic: its title and every run of its text.
std::string PlainText(const HelpTopic& topic) {
    std::string text = topic.title + "\n";
    for (const auto& block : topic.blocks) {
        for (const auto& span : block.spans) {
            text += span.text;
        }
        text += "\n";
    }
    return text;
}

class NomvexHelpBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto result = HelpBookReader::ReadFile(NOMVEX_SOURCE_HELP_BOOK);
        // Read whole and checked: every link, contents entry and the home name a topic.
        ASSERT_TRUE(result.Ok()) << result.error.ToString();
        book = std::move(*result.book);
        for (const auto& topic : book.topics) {
            all += PlainText(topic);
        }
    }
    HelpBook book;
    std::string all;
};

TEST_F(NomvexHelpBookTest, EveryTopicIsInTheContentsAndTheIndexAndTheProgramsNumbersResolve) {
    std::set<std::size_t> listed;
    for (const auto& entry : book.contents) {
        listed.insert(entry.topic);
    }
    for (std::size_t i = 0; i < book.topics.size(); ++i) {
        const auto& topic = book.topics[i];
        EXPECT_TRUE(listed.count(i)) << topic.id << " is not in the contents";
        EXPECT_FALSE(topic.keywords.empty()) << topic.id << " has no index keywords";
        EXPECT_FALSE(topic.blocks.empty()) << topic.id << " has no text";
    }
    // The topic that the program asks for by number, and the windows it names.
    ASSERT_TRUE(book.ContextIndex(64000));
    EXPECT_EQ(book.topics[*book.ContextIndex(64000)].id, "overview");
    for (const char* name : {"HlpWnd02", "HlpWnd03"}) {
        const auto* window = book.FindWindow(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_FALSE(window->caption.empty()) << name;
        EXPECT_TRUE(window->place) << name;
    }
}

TEST_F(NomvexHelpBookTest, ItNamesThePartsOfTheProgramAsTheProgramDoes) {
    const char* texts[] = {
        // windows, frames and the prompt
        "Nomvex Pro v1 By Tarnwick",
        " About Nomvex Pro",
        "Name:",
        "Harddrives and CD-drives",
        "File extention",
        "See a list of the renamed files?",
        "Open File",
        "Loading...",
        // menus and their keys
        "Exit The Program (Ctrl+E)",
        "Rename All Files In Selected Folder (Ctrl+R)",
        "Edit > Undo Last Rename, or Ctrl+Z",
        "Undo Last Rename (Ctrl+Z)",
        "Search (F1)",
        "Contents (F2)",
        "Tarnwick on the Web (F12)",
        "About Nomvex Pro (F4)",
        // toolbar tooltips
        "Rename all files in selected folder",
        "Open help file",
        "Exit program",
        // the link opener's message
        "ExecuteLink",
        "error Opening Link to",
        // the pattern box's list
        "*.Jpg, *.Bmp, *.Gif, *.Exe, *.Bat, *.com, *.Asp, *.Htm, *.Html, *.Mp3, *.Wav, *.Wma "
        "and *.*",
        // the change list's example, with its 34-character separator
        "IMG_0001.JPG    <<.. Changed From   To ..>>   holiday0.JPG\n"
        "IMG_0002.JPG    <<.. Changed From   To ..>>   holiday1.JPG",
    };
    for (const char* text : texts) {
        EXPECT_NE(all.find(text), std::string::npos) << "the book never says \"" << text << "\"";
    }

    // Each key of the program with what it does, in the keys topic.
    const auto keys = book.FindTopic("keys");
    ASSERT_NE(keys, nullptr);
    const std::string table = PlainText(*keys);
    for (const char* line :
         {"Ctrl+R   rename all listed files", "Ctrl+Z   undo the last rename",
          "Ctrl+E   exit the program", "F1       search the help index", "F2       help contents",
          "F12      the maker's web site", "F4       the About window"}) {
        EXPECT_NE(table.find(line), std::string::npos) << line;
    }
}

TEST_F(NomvexHelpBookTest, TheBuildPlacesItBesideTheProgram) {
    const std::string placed = Slurp(NOMVEX_PLACED_HELP_BOOK);
    ASSERT_FALSE(placed.empty()) << NOMVEX_PLACED_HELP_BOOK;
    EXPECT_EQ(placed, Slurp(NOMVEX_SOURCE_HELP_BOOK));
}

}  // namespace
}  // namespace nomvex::forms
