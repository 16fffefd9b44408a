/*
 * Checks the reader of help books: a signature line, then bracketed sections for the book, its
 * windows, its contents and its topics. One small book with every part of the format is read and
 * compared field by field, and its index is searched. A table of faulty books then checks that
 * each is refused at the expected line with the expected reason, and the last test reads from
 * disk, where the file itself may be the trouble. A result holds either a book or an error, so
 * each test asserts Ok() one way or the other before it uses either.
 */
#include "platform/forms/helpbook/HelpBookReader.h"

#include "tests/support/OpenDescriptors.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nomvex::forms {
namespace {

using Kind = HelpSpan::Kind;

// This helper and the two after it build the spans a test expects: the kind, the text shown and
// the id of the target topic, which plain text leaves empty.
HelpSpan Text(std::string text) {
    return {Kind::Text, std::move(text), {}};
}
HelpSpan Jump(std::string text, std::string id) {
    return {Kind::Jump, std::move(text), std::move(id)};
}
HelpSpan Popup(std::string text, std::string id) {
    return {Kind::Popup, std::move(text), std::move(id)};
}

// A small book with every part of the format, written with CR LF and a byte-order mark as a
// Windows editor would leave it.
std::string SmallBook() {
    // The home line and the contents name topics whose sections come further down, so a name can
    // be looked up only once the whole text has been read. The comment on the first line shows
    // that the signature need not be the first line.
    const std::string lines[] = {
        "\xEF\xBB\xBF# A comment before the signature",
        "nomvex-help 1",
        "",
        "[book]",
        "title = Sample Help",
        "home = start",
        "",
        "[window HlpWnd02]",
        "caption = Sample: Keys",
        "place = 600, 80, 400, 1024",
        "maximized = true",
        "",
        "[contents]",
        "start",
        "  keys",
        "    term",
        "  other",
        "",
        "[topic start]",
        "context = 64000",
        "title = Welcome",
        "keywords = welcome; Start; overview",
        "keywords = getting started",
        "",
        "First line",
        "  joins the second.",
        "",
        "- An item with a {link|keys}",
        "  that goes on.",
        "- A {pop-up|popup:term}; \\{braces\\} and \\\\.",
        "| IMG_0001.JPG    <<.. Changed From   To ..>>   holiday0.JPG",
        "|   {kept} as written",
        "\\[not a section]",
        "",
        "[topic keys]",
        "context = 600",
        "title = Keys",
        "keywords = keys; start",
        "",
        "Ctrl+R renames.",
        "[topic term]",
        "context = 4294967295",
        "title = Term",
        "",
        "[topic other]",
        "context = 0",
        "title = Other",
    };
    std::string text;
    for (const auto& line : lines) {
        // Every line ends in CR LF, the last one too, so a carriage return left in place would
        // show in the titles and texts compared below.
        text += line + "\r\n";
    }
    return text;
}

TEST(HelpBookReaderTest, ReadsEveryPartOfABook) {
    const auto result = HelpBookReader::Read(SmallBook(), "sample.hlp");
    ASSERT_TRUE(result.Ok()) << result.error.ToString();
    const HelpBook& book = *result.book;
    EXPECT_EQ(book.file, "sample.hlp");
    EXPECT_EQ(book.title, "Sample Help");
    ASSERT_EQ(book.topics.size(), 4u);
    // home is an index into the topics, not an id.
    EXPECT_EQ(book.topics[book.home].id, "start");

    ASSERT_EQ(book.windows.size(), 1u);
    const auto* window = book.FindWindow("hlpwnd02");  // any case
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption, "Sample: Keys");
    EXPECT_EQ(window->place, (HelpWindowPlace{600, 80, 400, 1024}));
    EXPECT_TRUE(window->maximized);
    EXPECT_EQ(book.FindWindow("HlpWnd03"), nullptr);

    ASSERT_EQ(book.contents.size(), 4u);
    // Two spaces of indent make one level: "term" with four is at level 2, and "other" with two
    // goes back to level 1.
    const std::pair<int, std::string> contents[] = {
        {0, "start"}, {1, "keys"}, {2, "term"}, {1, "other"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(book.contents[i].level, contents[i].first);
        EXPECT_EQ(book.topics[book.contents[i].topic].id, contents[i].second);
    }

    const HelpTopic& start = book.topics[0];
    EXPECT_EQ(start.context, 64000u);
    EXPECT_EQ(start.title, "Welcome");
    // Several keywords lines add up in their order, while a second title is an error. Each line is
    // split at its semicolons, and the spaces around a keyword are dropped.
    EXPECT_EQ(start.keywords,
              (std::vector<std::string>{"welcome", "Start", "overview", "getting started"}));
    // Lines that follow each other are joined by one space, within a list item as well, and a new
    // "- " starts a new item without a blank line. A verbatim line loses its bar and one space
    // after it, so the three spaces before {kept} become two; its braces make no link, and its
    // line break stays. The backslash before "[" keeps that line from being read as a section.
    const std::vector<HelpBlock> blocks = {
        {HelpBlock::Kind::Paragraph, {Text("First line joins the second.")}},
        {HelpBlock::Kind::ListItem,
         {Text("An item with a "), Jump("link", "keys"), Text(" that goes on.")}},
        {HelpBlock::Kind::ListItem,
         {Text("A "), Popup("pop-up", "term"), Text("; {braces} and \\.")}},
        {HelpBlock::Kind::Verbatim,
         {Text("IMG_0001.JPG    <<.. Changed From   To ..>>   holiday0.JPG\n"
               "  {kept} as written")}},
        {HelpBlock::Kind::Paragraph, {Text("[not a section]")}},
    };
    EXPECT_EQ(start.blocks, blocks);
    // A section right after the text ends it; the largest context number is one.
    EXPECT_EQ(book.topics[1].blocks.size(), 1u);
    // This is the largest 32-bit number, and topic "other" uses 0. No number is thus free to mean
    // "none", and an unknown context gives nullopt instead.
    EXPECT_EQ(book.topics[2].context, 4294967295u);
    // A topic may go without any text; only its context number and title are required.
    EXPECT_TRUE(book.topics[2].blocks.empty());
    EXPECT_EQ(book.ContextIndex(600), 1u);
    EXPECT_EQ(book.ContextIndex(601), std::nullopt);
}

TEST(HelpBookReaderTest, TheIndexMergesKeywordsInAnyCaseAndSearchesByPart) {
    const auto result = HelpBookReader::Read(SmallBook(), "sample.hlp");
    ASSERT_TRUE(result.Ok());
    const HelpBook& book = *result.book;
    std::vector<std::string> keywords;
    for (const auto& entry : book.index) {
        keywords.push_back(entry.keyword);
    }
    // The six keywords of the two topics make five entries, sorted with case ignored; by bytes
    // "Start" would come first. The merged entry keeps the spelling of the first topic that has
    // it.
    EXPECT_EQ(keywords, (std::vector<std::string>{"getting started", "keys", "overview", "Start",
                                                  "welcome"}));
    // "Start" and "start": one entry, both topics in book order.
    EXPECT_EQ(book.index[3].topics, (std::vector<std::size_t>{0, 1}));

    // The numbers are positions in the index checked above: 0 getting started, 1 keys, 2 overview,
    // 3 Start, 4 welcome. The best entry is the first one that begins with the key, or else the
    // first that contains it. An exact one has to be the whole keyword, in any case.
    struct Case {
        const char* key;
        std::vector<std::size_t> matches;
        std::optional<std::size_t> best;
        std::optional<std::size_t> exact;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4}, 0, std::nullopt},  // the whole index
        {"ST", {0, 3}, 3, std::nullopt},  // "Start" begins with it: chosen over "getting started"
        {"start", {0, 3}, 3, 3},
        {"tart", {0, 3}, 0, std::nullopt},  // within words only: the first match
        {"KEYS", {1}, 1, 1},
        {"zebra", {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto search = book.SearchIndex(c.key);
        EXPECT_EQ(search.matches, c.matches) << c.key;
        EXPECT_EQ(search.best, c.best) << c.key;
        EXPECT_EQ(search.exact, c.exact) << c.key;
    }
}

TEST(HelpBookReaderTest, AMalformedBookIsRefusedAtItsFirstFault) {
    const std::string head = "nomvex-help 1\n";
    const std::string topic = "[topic a]\ncontext = 1\ntitle = A\n\n";
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    // A fault that shows only later is still put at the line that caused it: a topic without a
    // context number at its [topic a] line, 2, and an unknown home at the home line, 3, although
    // the topics come after it. A book without topics is reported at its last line. The entry of
    // raw bytes gives its length, 6, because it holds a zero byte at which the string would
    // otherwise end.
    const Case cases[] = {
        {"", 1, "empty"},
        {"\n# only a comment\n", 2, "empty"},
        {std::string("?_\x03\0\x21\x01", 6), 1, "not a Nomvex help book"},  // a Windows help file
        {"nomvex-help 2\n", 1, "version \"2\""},
        {head + "loose text\n", 2, "expected a section"},
        {head + "[topic a\n", 2, "ends with ']'"},
        {head + "[chapter x]\n", 2, "unknown section \"chapter\""},
        {head + "[book x]\n", 2, "takes no name"},
        {head + "[book]\ntitle = A\ntitle = B\n", 4, "title is given twice"},
        {head + "[book]\nauthor = me\n", 3, "no key \"author\""},
        {head + "[book]\nhome = nowhere\n" + topic, 3, "home is \"nowhere\""},
        {head + "[topic a b]\n", 2, "is not"},
        {head + "[topic a]\ntitle = A\n\n", 2, "no context number"},
        {head + "[topic a]\ncontext = 1\n\n", 2, "no title"},
        {head + "[topic a]\ncontext = -1\n", 3, "context is a number"},
        {head + "[topic a]\ncontext = 4294967296\n", 3, "context is a number"},
        {head + "[topic a]\ncontext = 1\ntitle = A\nText without a blank line\n", 5,
         "after a blank line"},
        {head + "[topic a]\ncontext = 1\ntitle = A\nwindow = x\n", 5, "no key \"window\""},
        {head + topic + "[topic b]\ncontext = 1\n", 7, "context 1 is already topic \"a\"'s"},
        {head + topic + "[topic a]\n", 6, "a second topic \"a\"; the first is at line 2"},
        {head + topic + "See {b|b}.\n", 6, "a link to \"b\", which is no topic"},
        {head + topic + "See {b|popup:b}.\n", 6, "a link to \"b\""},
        {head + topic + "See {b|a.\n", 6, "not closed"},
        {head + topic + "See {b}.\n", 6, "no '|'"},
        {head + topic + "See { |a}.\n", 6, "no text"},
        {head + topic + "See {x|a b}.\n", 6, "is no topic name"},
        {head + topic + "See {x{y|a}.\n", 6, "another '{'"},
        {head + topic + "A } alone.\n", 6, "without its '{'"},
        {head + "[contents]\n  a\n" + topic, 3, "first contents entry"},
        {head + "[contents]\na\n    a\n" + topic, 4, "one level deeper"},
        {head + "[contents]\na\n a\n" + topic, 4, "two spaces"},
        {head + "[contents]\n\ta\n" + topic, 3, "not tabs"},
        {head + "[contents]\na\nb\n" + topic, 4, "the contents name \"b\""},
        {head + "[contents]\n[contents]\n", 3, "a second [contents]"},
        {head + "[window HlpWnd02]\nplace = 0, 0, 1025, 10\n", 3, "place is"},
        {head + "[window HlpWnd02]\nplace = 0, 0, 0, 10\n", 3, "place is"},
        {head + "[window HlpWnd02]\nplace = 0, 0, 10\n", 3, "place is"},
        {head + "[window HlpWnd02]\nplace = 0, 0, 10, 10, 10\n", 3, "place is"},
        {head + "[window HlpWnd02]\nmaximized = yes\n", 3, "true or false"},
        {head + "[window HlpWnd02]\n[window hlpwnd02]\n", 3, "a second window"},
        {head + "[window Hlp Wnd]\n", 2, "window's name"},
        {head + "[book]\ntitle = Empty\n", 3, "no topics"},
    };
    for (const auto& c : cases) {
        const auto result = HelpBookReader::Read(c.text, "bad.hlp");
        // The error is looked at only after this, so a book that is accepted by mistake ends the
        // test and prints its text.
        ASSERT_FALSE(result.Ok()) << c.text;
        EXPECT_EQ(result.error.kind, HelpBookError::Kind::Malformed) << c.text;
        // Read is given the text itself, so "bad.hlp" need not exist; the name is only passed on
        // into the error.
        EXPECT_EQ(result.error.file, "bad.hlp");
        EXPECT_EQ(result.error.line, c.line) << c.text << "\n" << result.error.message;
        // The message need only contain these words, so the wording around them may change.
        EXPECT_NE(result.error.message.find(c.says), std::string::npos) << c.text << "\n"
                                                                        << result.error.message;
    }
}

TEST(HelpBookReaderTest, FilesAreReadOnlyWhenTheyAreRegularFilesOfAFittingSize) {
    test::TempFolder folder;
    folder.Write("good.hlp", "nomvex-help 1\n[topic a]\ncontext = 1\ntitle = A\n");
    // Counted before the first read and compared at the end. Whatever the test itself opens in
    // between has to be closed again by then, or the counts differ.
    const std::ptrdiff_t descriptors = test::OpenDescriptors();
    const auto good = HelpBookReader::ReadFile(folder.PathOf("good.hlp"));
    ASSERT_TRUE(good.Ok()) << good.error.ToString();
    EXPECT_EQ(good.book->file, folder.PathOf("good.hlp"));

    const auto missing = HelpBookReader::ReadFile(folder.PathOf("NOMVEX.HLP"));
    ASSERT_FALSE(missing.Ok());
    // A file that is not there has a kind of its own and a sentence without a line or a further
    // reason, unlike the files below, which exist but cannot be used.
    EXPECT_EQ(missing.error.kind, HelpBookError::Kind::Missing);
    EXPECT_EQ(missing.error.Describe(),
              "The help file " + folder.PathOf("NOMVEX.HLP") + " was not found.");

    folder.MakeFolder("folder.hlp");
    folder.MakeFifo("pipe.hlp");  // no writer: a blocking read would never return
    folder.Write("huge.hlp");
    // 8 << 20 is 8388608 bytes, or 8 MiB, so this is one byte more than fits. truncate lengthens
    // the empty file without any content being written.
    ASSERT_EQ(::truncate(folder.PathOf("huge.hlp").c_str(), (8 << 20) + 1), 0);
    const std::pair<const char*, const char*> unreadable[] = {
        {"folder.hlp", "it is a folder"},
        {"pipe.hlp", "it is not a regular file"},
        {"huge.hlp", "larger than 8 MiB"},
    };
    for (const auto& [name, says] : unreadable) {
        const auto result = HelpBookReader::ReadFile(folder.PathOf(name));
        ASSERT_FALSE(result.Ok()) << name;
        EXPECT_EQ(result.error.kind, HelpBookError::Kind::Unreadable) << name;
        // The sentence shown to the user has to carry the particular reason, not just the kind.
        EXPECT_NE(result.error.Describe().find(says), std::string::npos) << result.error.Describe();
    }

    folder.Write("bad.hlp", "nomvex-help 1\n[topic a]\ncontext = x\n");
    const auto bad = HelpBookReader::ReadFile(folder.PathOf("bad.hlp"));
    ASSERT_FALSE(bad.Ok());
    // The full sentence names the path and puts the line and the parser's message in brackets at
    // its end. "context = x" is the third line of the file.
    EXPECT_EQ(bad.error.Describe(), "The help file " + folder.PathOf("bad.hlp") +
                                        " is damaged or is no help book that this viewer reads "
                                        "(line 3: context is a number from 0 to 4294967295).");
    EXPECT_EQ(test::OpenDescriptors(), descriptors);  // every way out closed the file
}

}  // namespace
}  // namespace nomvex::forms
