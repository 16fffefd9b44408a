/*
 * Checks how help macro text is split into names and arguments, how a context number is read, and
 * how a file argument divides into path and window. The tests share no state; each walks a table
 * and streams the input into the failure message, so a failing row can be told from the others.
 */
#include "platform/forms/helpbook/HelpMacro.h"
#include "platform/forms/helpbook/HelpTarget.h"

#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

using Calls = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Turns the parsed macros into plain pairs, in their order, so that one EXPECT_EQ compares a whole
// list and prints it on failure.
Calls Parsed(std::string_view text) {
    Calls calls;
    for (const auto& macro : HelpMacro::Parse(text)) {
        calls.emplace_back(macro.name, macro.arguments);
    }
    return calls;
}

TEST(HelpMacroTest, ParsesMacrosWithTheirQuotedAndBareArguments) {
    struct Case {
        const char* text;
        Calls calls;
    };
    // Backquoted text nests: the inner pair in the Nest row stays in the argument and only the
    // outer marks go. In "Back(); 1st(); Exit()" the name starting with a digit stops the parse,
    // so the well-formed Exit after it is not returned.
    const Case cases[] = {
        {"JumpContext(`NOMVEX.HLP>HlpWnd02', 64000)",
         {{"JumpContext", {"NOMVEX.HLP>HlpWnd02", "64000"}}}},
        {" JC(\"a.hlp\" , 0x10 ); CloseWindow(\"main\") ",
         {{"JC", {"a.hlp", "0x10"}}, {"CloseWindow", {"main"}}}},
        {"CloseWindow(`HlpWnd03'):Back():Exit",
         {{"CloseWindow", {"HlpWnd03"}}, {"Back", {}}, {"Exit", {}}}},
        {"Nest(`outer `inner' done', \"say \\\"hi\\\"\")",
         {{"Nest", {"outer `inner' done", "say \"hi\""}}}},
        {"JumpContext(``, 5)", {}},  // a quote left open
        // The first macro that is not well formed ends the list.
        {"Back(); JumpContext(\"x\", 5", {{"Back", {}}}},
        {"Back(); 1st(); Exit()", {{"Back", {}}}},
        {"Back x", {}},
        {"A(,)", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parsed(c.text), c.calls) << c.text;
    }
    EXPECT_TRUE(HelpMacro::Parse("jumpcontext(``, 1)").empty());
    EXPECT_TRUE(HelpMacro::Parse("jumpcontext(`x', 1)").front().Is("JumpContext"));
}

TEST(HelpMacroTest, ContextNumbersAreDecimalNegativeOrHexadecimal) {
    // A negative decimal wraps to 32 bits, so "-1" equals "4294967295". One past either end of the
    // range gives nullopt instead of wrapping.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"64000", 64000u},
        {"0x1F", 31u},
        {"0XfA", 250u},
        {"-1", 0xFFFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"-2147483649", std::nullopt},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", std::nullopt},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"0x100000000", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"12a", std::nullopt},
        {"-0x1", std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(HelpMacro::ContextNumber(text), number) << text;
    }
}

TEST(HelpMacroTest, AFileArgumentNamesItsWindowAfterTheLastMark) {
    // A '>' followed by more directories is no mark, so "/opt/a>b/NOMVEX.HLP" stays whole with an
    // empty window.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/opt/nomvex/NOMVEX.HLP>HlpWnd02", "/opt/nomvex/NOMVEX.HLP", "HlpWnd02"},
        {"/opt/nomvex/NOMVEX.HLP", "/opt/nomvex/NOMVEX.HLP", ""},
        {"/opt/a>b/NOMVEX.HLP", "/opt/a>b/NOMVEX.HLP", ""},  // a '>' of the path
        {"/opt/a>b/NOMVEX.HLP>main", "/opt/a>b/NOMVEX.HLP", "main"},
        {"NOMVEX.HLP>", "NOMVEX.HLP", ""},
    };
    for (const auto& [file, path, window] : cases) {
        const auto target = HelpTarget::FromFileArgument(file);
        EXPECT_EQ(target.path, path) << file;
        EXPECT_EQ(target.window, window) << file;
    }
}

}  // namespace
}  // namespace nomvex::forms
