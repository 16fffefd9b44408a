/*
 * Drives Help through headless services, which record each call to the help engine instead of
 * opening anything. InitHelp runs first in each test, since it sets the file path and the owner
 * that later commands carry. The tests then compare the recorded owner, file, command number and
 * data with the expected ones, and read back the window record that SetHelpWindowPos changes and
 * sends.
 */
#include "help/Help.h"

#include "platform/forms/headless/HeadlessServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace nomvex::help {
namespace {

using Data = forms::HelpEngine::Data;
using Bytes = std::vector<std::uint8_t>;

// Not zero, so a call that lost its owner on the way would show.
constexpr forms::WindowHandle kOwner = 0x2A17;

struct HelpFixture {
    // The lambda holds its own copy of the folder, so Help can still ask for it after this
    // constructor's parameter is gone.
    explicit HelpFixture(std::string folder = "/opt/nomvex")
        : help(services, services.app, [folder] { return folder; }) {}
    // Must stay declared before help: members are built in this order, and help's constructor is
    // handed services and services.app.
    forms::HeadlessServices services;
    Help help;
};

TEST(HelpTest, TheHelpFileLiesInTheProgramsFolder) {
    struct Case {
        const char* folder;
        const char* file;
    };
    for (const auto& [folder, file] : {
             Case{"/opt/nomvex", "/opt/nomvex/NOMVEX.HLP"},
             Case{"/", "/NOMVEX.HLP"},  // the root: one separator
             // The folder's own name keeps its spaces; only the test for a separator at its
             // end looks past them.
             Case{"/opt/my tools ", "/opt/my tools /NOMVEX.HLP"},
         }) {
        HelpFixture f(folder);
        f.help.InitHelp(kOwner);
        EXPECT_EQ(f.help.HelpFilePath(), file) << folder;
        EXPECT_EQ(f.services.app.HelpFile(), file) << "the application-wide setting";
        EXPECT_EQ(f.help.HelpOwnerHwnd(), kOwner);
    }
}

// The expected path comes from ProgramFolder as well, so the test passes wherever its binary lies.
// The plain join presumes that this folder has no separator at its end.
TEST(HelpTest, WithoutAFolderGivenItIsTheRunningProgramsOwn) {
    forms::HeadlessServices services;
    Help help(services, services.app);
    help.InitHelp(kOwner);
    EXPECT_EQ(help.HelpFilePath(), forms::AppSettings::ProgramFolder() + "/NOMVEX.HLP");
}

TEST(HelpTest, EveryCommandHandsTheEngineItsFileNumberAndData) {
    const std::string file = "/opt/nomvex/NOMVEX.HLP";
    struct Row {
        const char* procedure;
        std::function<void(Help&)> call;
        std::string file;
        std::uint32_t command;
        Data data;
    };
    // The data types are spelled out so that each row also fixes which kind of data the engine
    // gets. A topic of -1 wraps to 0xFFFFFFFF on its way to unsigned. SearchHelpFor loses the
    // spaces around its text, while RunHelpMacro passes its text on untouched.
    const Row table[] = {
        {"ShowHelpPopup", [](Help& h) { h.ShowHelpPopup(120); }, file, 8, std::uint32_t{120}},
        {"ShowHelpTopic", [](Help& h) { h.ShowHelpTopic(300); }, file, 1, std::uint32_t{300}},
        {"ShowHelpTopic, negative", [](Help& h) { h.ShowHelpTopic(-1); }, file, 1,
         std::uint32_t{0xFFFFFFFF}},
        {"ShowFixedHelpTopic", [](Help& h) { h.ShowFixedHelpTopic(); }, file, 1,
         std::uint32_t{64000}},
        {"ShowHelpContents", [](Help& h) { h.ShowHelpContents(); }, file, 3, std::uint32_t{0}},
        {"ShowHelpFinder", [](Help& h) { h.ShowHelpFinder(); }, file, 11, std::uint32_t{0}},
        {"ShowHelpOnHelp", [](Help& h) { h.ShowHelpOnHelp(); }, file, 4, std::uint32_t{0}},
        {"ShowHelpTopicWnd02", [](Help& h) { h.ShowHelpTopicWnd02(7); }, file + ">HlpWnd02", 1,
         std::uint32_t{7}},
        {"ShowHelpTopicWnd03", [](Help& h) { h.ShowHelpTopicWnd03(8); }, file + ">HlpWnd03", 1,
         std::uint32_t{8}},
        {"SearchHelp", [](Help& h) { h.SearchHelp(); }, file, 261, std::string()},
        {"SearchHelpFor", [](Help& h) { h.SearchHelpFor("  change list "); }, file, 261,
         std::string("change list")},
        {"RunHelpMacro", [](Help& h) { h.RunHelpMacro(" JumpContext(`', 5) "); }, file, 258,
         std::string(" JumpContext(`', 5) ")},
        // Also when help was never opened: each row starts afresh.
        {"QuitHelp", [](Help& h) { h.QuitHelp(); }, file, 2, std::string(4, '\0')},
    };
    for (const auto& row : table) {
        HelpFixture f;
        f.help.InitHelp(kOwner);
        row.call(f.help);
        // Exactly one call also proves that InitHelp makes none of its own. The check must stop
        // the test on failure, because the next line reads element 0.
        ASSERT_EQ(f.services.helpCalls.size(), 1u) << row.procedure;
        const auto& call = f.services.helpCalls[0];
        EXPECT_EQ(call.owner, kOwner) << row.procedure;
        EXPECT_EQ(call.file, row.file) << row.procedure;
        EXPECT_EQ(call.command, row.command) << row.procedure;
        EXPECT_EQ(call.data, row.data) << row.procedure;
    }
}

TEST(HelpTest, SetHelpWindowPosSendsTheRecordIn26Bytes) {
    HelpFixture f;
    f.help.InitHelp(kOwner);
    // Bound once and read again after SetHelpWindowPos, so the last checks rely on this referring
    // to the live record.
    const auto& info = f.help.HelpWindowInfo();
    // Six fields of four bytes and two characters make 26; a size padded to a four-byte boundary
    // would be 28.
    EXPECT_EQ(info.wStructSize, 26);
    EXPECT_EQ(info.x, 256);
    EXPECT_EQ(info.y, 256);
    EXPECT_EQ(info.dx, 512);
    EXPECT_EQ(info.dy, 512);
    EXPECT_EQ(info.wMax, 0);
    EXPECT_EQ(info.rgchMember[0], '\0');
    EXPECT_EQ(info.rgchMember[1], '\0');

    // Four different values, each unlike its starting one, so that swapped or forgotten fields
    // show.
    f.help.SetHelpWindowPos(10, -20, 300, 1024);
    ASSERT_EQ(f.services.helpCalls.size(), 1u);
    const auto& call = f.services.helpCalls[0];
    EXPECT_EQ(call.command, 515u);
    EXPECT_EQ(call.file, "/opt/nomvex/NOMVEX.HLP");
    // Each number goes out low byte first: 300 is 0x012C and gives 2C 01, while -20 is 0xFFFFFFEC
    // and fills its upper bytes with FF.
    const Bytes expected = {
        26,   0,    0,    0,     // wStructSize
        10,   0,    0,    0,     // x
        0xEC, 0xFF, 0xFF, 0xFF,  // y, -20 widened
        0x2C, 0x01, 0,    0,     // dx, 300
        0x00, 0x04, 0,    0,     // dy, 1024
        0,    0,    0,    0,     // wMax, never set
        0,    0,                 // rgchMember, two NULs
    };
    EXPECT_EQ(call.data, Data(expected));
    // The record keeps the new place; its other fields stay as InitHelp left them.
    EXPECT_EQ(info.x, 10);
    EXPECT_EQ(info.y, -20);
    EXPECT_EQ(info.dx, 300);
    EXPECT_EQ(info.dy, 1024);
    EXPECT_EQ(info.wStructSize, 26);
    EXPECT_EQ(info.wMax, 0);
}

}  // namespace
}  // namespace nomvex::help
