/*
 * Checks the layer rules twice: on the project's own tree, and on small made-up inputs whose
 * findings are known in advance. The TheTree tests parse the real table and link graph afresh in
 * SetUp, then expect no findings from the include and target checks. They also expect certain
 * arrows, so that a check which read nothing cannot pass. The remaining tests build a temporary
 * tree or tables in strings and compare the findings, arrows and error texts exactly.
 */
#include "LayerCheck.h"
#include "LayerTable.h"
#include "TargetGraph.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace nomvex::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// A file that cannot be opened gives an empty string, which the table parser then refuses with "no
// table of layers".
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

// The tree this test was built from, its table and the link graph its configuring wrote.
class TheTree : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use table and
    // graph without checking them again.
    void SetUp() override {
        std::string error;
        auto parsed =
            LayerTable::Parse(ReadFile(std::string(NOMVEX_SOURCE_DIR) + "/docs/layers.md"), error);
        ASSERT_TRUE(parsed) << "docs/layers.md: " << error;
        table = std::move(*parsed);
        auto read = TargetGraph::Parse(ReadFile(NOMVEX_LAYER_TARGETS), error);
        ASSERT_TRUE(read) << NOMVEX_LAYER_TARGETS << ": " << error;
        graph = std::move(*read);
    }

    LayerTable table;
    TargetGraph graph;
};

TEST_F(TheTree, TheTableGoesOneWay) {
    EXPECT_EQ(table.Cycle(), "");
}

TEST_F(TheTree, EveryIncludeKeepsToTheTable) {
    const auto report = CheckIncludes(table, NOMVEX_SOURCE_DIR);
    // The findings are printed one to a line, since the matcher's own message would run them
    // together.
    EXPECT_THAT(report.findings, IsEmpty()) << Lines(report.findings);
    // Arrows that the tree is known to have: the check did read it.
    EXPECT_THAT(report.arrows, Contains(Pair("rename", "base")));
    EXPECT_THAT(report.arrows, Contains(Pair("rename", "starter")));
    EXPECT_THAT(report.arrows, Contains(Pair("platform/qt", "Qt")));
    EXPECT_THAT(report.arrows, Contains(Pair("controls/button", "platform/gdi")));
    EXPECT_THAT(report.arrows, Contains(Pair("tests/rename", "GoogleTest")));
}

TEST_F(TheTree, EveryTargetKeepsToTheTable) {
    const auto report = CheckTargets(table, graph, NOMVEX_SOURCE_DIR);
    EXPECT_THAT(report.findings, IsEmpty()) << Lines(report.findings);
    // An empty targets file parses without error into an empty graph, which has nothing to find
    // fault with; these expected arrows make that case fail.
    EXPECT_THAT(report.arrows, Contains(Pair("rename", "platform/forms/files")));
    EXPECT_THAT(report.arrows, Contains(Pair("platform/gdi", "FreeType")));
    EXPECT_THAT(report.arrows, Contains(Pair("tools", "rename")));
}

TEST_F(TheTree, OnlyTheQtHalfAndWhatDrivesItReachQt) {
    // The prefix also takes in layers such as "tests/rename".
    const auto mayReachQt = [](const std::string& layer) {
        return layer == "platform/qt" || layer == "app" || layer == "tools" || layer == "bench" ||
               layer.starts_with("tests");
    };
    for (const auto& layer : table.Layers()) {
        if (!mayReachQt(layer)) {
            // Reach follows chains, so a layer fails here even if it may use Qt only by way of
            // another layer.
            EXPECT_THAT(table.Reach(layer), Not(Contains("Qt"))) << layer;
        }
    }
}

TEST_F(TheTree, TheEngineItsTestsAndTheHarnessLinkNoToolkitAndNoRasterLibraries) {
    for (const std::string target : {"nomvex_rename", "rename_tests", "nomvex-rename"}) {
        // Reach gives an empty set for an unknown name, so without this assertion a renamed target
        // would pass the loop below unchecked.
        ASSERT_NE(graph.Find(target), nullptr) << target;
        for (const auto& library : graph.Reach(target)) {
            const std::string outside = table.LibraryOfTarget(library);
            // This looks at what is really linked, not at what the table would allow. A project
            // target or unknown library gives an empty name here and passes.
            EXPECT_TRUE(outside != "FreeType" && outside != "fontconfig" && outside != "libpng" &&
                        outside != "Qt")
                << target << " links " << library;
        }
    }
}

// A tree of two layers, low and high, that breaks every rule once.
TEST(LayerCheck, NamesEveryIncludeTheTableDoesNotAllow) {
    TempFolder tree;
    for (const char* folder : {"low", "low/sub", "high", "extra", "build", ".hidden"}) {
        tree.MakeFolder(folder);
    }
    // Three cases in one file: an arrow that low may not have, a header that belongs to no library
    // of the table and is passed over, and a name found beside the including file.
    tree.Write("low/A.h", "#include \"high/B.h\"\n#include <vector>\n#include \"A2.h\"\n");
    // Blanks around the '#' must not hide an include, while one that names a macro gives no
    // finding.
    tree.Write("low/A2.h", "  #  include <QWidget>\n#include FT_FREETYPE_H\n");
    // One include relative to the file's own folder, one relative to the root of the tree, and one
    // that leads to no file.
    tree.Write("low/sub/C.cpp",
               "#include \"../A.h\"\n#include \"extra/One.h\"\n#include \"Gone.h\"\n");
    // All three are allowed. "B.moc" exists nowhere in the tree, but the pattern `"*.moc"` assigns
    // it to Qt, so it is not reported as missing.
    tree.Write("high/B.h", "#include \"low/A.h\"\n#include <QString>\n#include \"B.moc\"\n");
    tree.Write("extra/One.h", "#include \"extra/Two.h\"\n");
    // Brings two findings: one for the include in extra/One.h and one for the file itself, as the
    // table holds only One.h of that folder.
    tree.Write("extra/Two.h");
    tree.Write("stray.cpp");
    tree.Write("notes.txt", "#include \"high/B.h\"\n");       // no source file
    tree.Write("build/made.cpp", "#include \"high/B.h\"\n");  // the build folder
    tree.Write(".hidden/x.cpp", "#include \"high/B.h\"\n");   // a hidden folder
    // The link leads back up to the root, so following it would go round without end.
    tree.MakeSymlink("low/loop", "..");                       // not followed

    std::string error;
    const auto table = LayerTable::Parse(
        "| layer | holds | may use |\n"
        "|---|---|---|\n"
        "| `low` | `low/` | |\n"
        "| `high` | `high/`, `extra/One.h` | `low`, `Qt` |\n"
        "\n"
        "| library | targets | headers |\n"
        "|---|---|---|\n"
        "| `Qt` | `Qt6::*` | `<Q*>`, `\"*.moc\"` |\n",
        error);
    ASSERT_TRUE(table) << error;

    const auto report = CheckIncludes(*table, tree.Path());
    // The matcher wants exactly these sentences in any order, so a finding for an allowed include
    // would fail the test as well.
    EXPECT_THAT(
        report.findings,
        UnorderedElementsAre("low/A.h includes high/B.h: layer low may not use high",
                             "low/A2.h includes <QWidget>: layer low may not use Qt",
                             "low/sub/C.cpp includes extra/One.h: layer low may not use high",
                             "low/sub/C.cpp includes \"Gone.h\", which names no file of "
                             "the tree",
                             "extra/One.h includes extra/Two.h, which belongs to no layer",
                             "extra/Two.h belongs to no layer", "stray.cpp belongs to no layer"));
    // Refused arrows are listed too, and so is low to itself, which comes from "A2.h" and
    // "../A.h". The include of extra/Two.h adds none, having no layer to point to.
    EXPECT_THAT(report.arrows,
                UnorderedElementsAre(Pair("low", "low"), Pair("low", "high"), Pair("low", "Qt"),
                                     Pair("high", "low"), Pair("high", "Qt")));
}

TEST(LayerCheck, NamesEveryLibraryTheTableDoesNotAllow) {
    // Only the path of this folder is used. No file is written to it, so the targets are judged by
    // their paths alone.
    TempFolder tree;
    std::string error;
    const auto table = LayerTable::Parse(
        "| layer | holds | may use |\n"
        "|---|---|---|\n"
        "| `low` | `low/` | |\n"
        "| `high` | `high/` | `low`, `Qt` |\n"
        "\n"
        "| library | targets | headers |\n"
        "|---|---|---|\n"
        "| `Qt` | `Qt6::*` | |\n",
        error);
    ASSERT_TRUE(table) << error;
    const std::string r = tree.Path();
    // Each line holds name, type, folder, sources and libraries. The target "outside" has its only
    // source outside the tree and "headers" has none, yet neither is reported, because their
    // folders lie in high and low. The sources of "mixed" lie in two layers, and the folder of
    // "nowhere" is in none.
    const auto graph = TargetGraph::Parse(
        "low_lib\tSTATIC_LIBRARY\t" + r + "/low\t" + r + "/low/A.cpp\thigh_lib;Qt6::Widgets\n" +
            "high_lib\tSTATIC_LIBRARY\t" + r + "/high\t" + r + "/high/B.cpp;" + r +
            "/high/B.h\tlow_lib;Qt6::Core;Foo::Bar\n" + "headers\tINTERFACE_LIBRARY\t" + r +
            "/low\t\t\n" + "outside\tEXECUTABLE\t" + r +
            "/high\t/usr/src/x.cpp\tlow_lib;headers\n" + "mixed\tEXECUTABLE\t" + r + "\t" + r +
            "/low/A.cpp;" + r + "/high/B.cpp\tlow_lib\n" + "nowhere\tEXECUTABLE\t" + r +
            "/stray\t\tlow_lib\n",
        error);
    ASSERT_TRUE(graph) << error;

    const auto report = CheckTargets(*table, *graph, tree.Path());
    EXPECT_THAT(report.findings,
                UnorderedElementsAre(
                    "target low_lib (layer low) links high_lib: layer low may not use high",
                    "target low_lib (layer low) links Qt6::Widgets: layer low may not use Qt",
                    "target high_lib links Foo::Bar, which no layer or library of the table holds",
                    "target mixed has its sources in the layers high, low",
                    "target nowhere belongs to no layer"));
    EXPECT_THAT(report.arrows, UnorderedElementsAre(Pair("low", "high"), Pair("low", "Qt"),
                                                    Pair("high", "low"), Pair("high", "Qt")));
    // low_lib and high_lib link each other, so this also shows that the walk ends on a cycle.
    // Names without a line of their own, such as Foo::Bar, still count as reached.
    EXPECT_THAT(graph->Reach("outside"),
                UnorderedElementsAre("low_lib", "headers", "high_lib", "Qt6::Widgets", "Qt6::Core",
                                     "Foo::Bar"));
}

TEST(LayerTable, RefusesTablesItCannotTrust) {
    struct Case {
        const char* markdown;
        const char* error;
    };
    // The first table fails only in the check after the last row, so its error names no line; the
    // row errors count lines from 1, the header included. The fourth has a row with no header
    // before it.
    const Case cases[] = {
        {"| layer | holds | may use |\n| `low` | `low/` | `lower` |\n",
         "layer low may use lower, which the tables do not name"},
        {"| layer | holds | may use |\n| `low` | `low/` | |\n| `low` | `other/` | |\n",
         "line 3: low named twice"},
        {"| layer | holds | may use |\n| `low` | `low/` |\n",
         "line 2: not a row of the layer tables"},
        {"text\n| `low` | `low/` | |\n", "line 2: not a row of the layer tables"},
        {"no tables at all\n", "no table of layers"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LayerTable::Parse(c.markdown, error)) << c.markdown;
        EXPECT_EQ(error, c.error) << c.markdown;
    }
}

TEST(LayerTable, FindsACycleAndWhatALayerReaches) {
    std::string error;
    // There are no separator rows and no blank line between the tables: the header row alone
    // switches from layers to libraries.
    const auto table = LayerTable::Parse(
        "| layer | holds | may use |\n"
        "| `a` | `a/` | `b` |\n"
        "| `b` | `b/` | `c` |\n"
        "| `c` | `c/` | `a`, `Qt` |\n"
        "| library | targets | headers |\n"
        "| `Qt` | `Qt6::*` | `<Q*>` |\n",
        error);
    ASSERT_TRUE(table) << error;
    // The walk starts at "a", the first name in the map, and so does the text of the cycle.
    EXPECT_EQ(table->Cycle(), "a -> b -> c -> a");
    EXPECT_THAT(table->Reach("a"), UnorderedElementsAre("b", "c", "Qt"));
    // The longest path holds a file, and a folder holds only what lies below it.
    EXPECT_EQ(table->LayerOfPath("a/x.h"), "a");
    EXPECT_EQ(table->LayerOfPath("ab/x.h"), "");
    EXPECT_EQ(table->LibraryOfHeader("<QWidget>"), "Qt");
    EXPECT_EQ(table->LibraryOfHeader("<vector>"), "");
    EXPECT_EQ(table->LibraryOfTarget("Qt6::Widgets"), "Qt");
    // The pattern's text before the star, "Qt6::", has to match exactly.
    EXPECT_EQ(table->LibraryOfTarget("Qt5::Widgets"), "");
}

}  // namespace
}  // namespace nomvex::test
