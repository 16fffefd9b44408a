// The program's command line: what it asks for, what it leaves to Qt, the folder it starts
// on; and the built program run with it, before and without any display.

#include "app/CommandLine.h"

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace nomvex::app {
namespace {

using test::ChildProgram;
using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Action = CommandLine::Action;
using Strings = std::vector<std::string>;

// An argv of its own for each parse, as main's is, that outlives the parse's result.
struct Argv {
    explicit Argv(Strings arguments) : words(std::move(arguments)) {
        words.insert(words.begin(), "nomvex");
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(words.size()); }
    Strings words;
    std::vector<char*> pointers;
};

Strings QtWords(CommandLine& line) {
    Strings words;
    for (int i = 0; i < line.QtArgumentCount(); ++i) {
        words.emplace_back(line.QtArguments()[i]);
    }
    EXPECT_EQ(line.QtArguments()[line.QtArgumentCount()], nullptr);
    return words;
}

TEST(CommandLine, TakesOurOptionsAndTheFolderAndLeavesQtItsOwn) {
    struct Case {
        Strings arguments;
        Action action;
        std::string folder;
        Strings qt;  // after the program's name
        bool platform = false;
        std::string error = {};
    };
    const Case cases[] = {
        {{}, Action::Run, "", {}},
        {{"/photos"}, Action::Run, "/photos", {}},
        {{"--help"}, Action::Help, "", {}},
        {{"-h"}, Action::Help, "", {}},
        {{"--version"}, Action::Version, "", {}},
        {{"/photos", "--version"}, Action::Version, "/photos", {}},
        // The first of --help, --version and a wrong argument decides.
        {{"--version", "--bogus"}, Action::Version, "", {}},
        {{"--bogus", "--help"}, Action::Wrong, "", {}, false, "unknown option --bogus"},
        {{"-x"}, Action::Wrong, "", {}, false, "unknown option -x"},
        // Qt's options with one dash or two, a value after them or after '='.
        {{"-platform", "offscreen", "/photos"},
         Action::Run,
         "/photos",
         {"-platform", "offscreen"},
         true},
        {{"/photos", "--platform=offscreen"},
         Action::Run,
         "/photos",
         {"--platform=offscreen"},
         true},
        {{"-style", "Fusion", "-reverse", "--qwindowtitle", "T"},
         Action::Run,
         "",
         {"-style", "Fusion", "-reverse", "--qwindowtitle", "T"}},
        // A value is taken as it is, even one that looks like our option.
        {{"-style", "--help"}, Action::Run, "", {"-style", "--help"}},
        {{"-platform"},
         Action::Wrong,
         "",
         {"-platform"},
         false,
         "the option -platform needs a value"},
        {{"-reverse=yes"}, Action::Wrong, "", {}, false, "unknown option -reverse=yes"},
        {{"-qmljsdebugger=port:3768", "/photos"},
         Action::Run,
         "/photos",
         {"-qmljsdebugger=port:3768"}},
        {{"-qmljsdebugger", "port:3768"},
         Action::Wrong,
         "",
         {},
         false,
         "unknown option -qmljsdebugger"},
        // A prefix of a Qt option is not that option.
        {{"-plat", "x"}, Action::Wrong, "", {}, false, "unknown option -plat"},
        {{"--", "--odd"}, Action::Run, "--odd", {}},
        {{"--", "--help"}, Action::Run, "--help", {}},
        {{"-"}, Action::Run, "-", {}},
        {{"a", "b"}, Action::Wrong, "a", {}, false, "more than one folder given"},
        {{""}, Action::Wrong, "", {}, false, "an empty folder name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        Argv argv(c.arguments);
        CommandLine line(argv.Count(), argv.pointers.data());
        EXPECT_EQ(line.What(), c.action);
        EXPECT_EQ(line.Folder(), c.folder);
        EXPECT_EQ(line.Error(), c.error);
        EXPECT_EQ(line.PlatformChosen(), c.platform);
        Strings qt = {"nomvex"};
        qt.insert(qt.end(), c.qt.begin(), c.qt.end());
        EXPECT_EQ(QtWords(line), qt);
    }
}

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : "";
}

TEST(CommandLine, StartsOnTheFolderOrOnTheFolderThatHoldsTheFile) {
    TempFolder folder;
    folder.MakeFolder("photos");
    folder.Write("photos/a.jpg", "a");
    ASSERT_EQ(::symlink("photos", folder.PathOf("link").c_str()), 0);
    const std::string photos = Resolved(folder.PathOf("photos"));
    const struct {
        std::string argument, folder;
    } cases[] = {
        {folder.PathOf("photos"), photos},
        {folder.PathOf("photos") + "/", photos},
        {folder.PathOf("photos/a.jpg"), photos},
        {folder.PathOf("link"), photos},
        {folder.PathOf("link/a.jpg"), photos},
        {folder.PathOf("photos/../photos"), photos},
        {"/", "/"},
        {"/etc/hostname", "/etc"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(CommandLine::StartFolder(c.argument, why), c.folder) << c.argument;
        EXPECT_THAT(why, IsEmpty()) << c.argument;
    }
    for (const std::string& missing : {folder.PathOf("none"), folder.PathOf("photos/a.jpg/x")}) {
        std::string why;
        EXPECT_THAT(CommandLine::StartFolder(missing, why), IsEmpty());
        EXPECT_THAT(why, StartsWith("cannot use the folder " + missing + ": ")) << missing;
    }
}

// The built program, with no display of any kind in its environment.
const Strings kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

ChildProgram::Outcome Program(Strings arguments) {
    arguments.insert(arguments.begin(), NOMVEX_PROGRAM);
    return ChildProgram::Run(arguments, kNoDisplay);
}

TEST(Program, AnswersHelpAndVersionAndRefusesWrongArgumentsWithoutADisplay) {
    const auto help = Program({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, StartsWith("usage: nomvex [FOLDER]"));
    EXPECT_THAT(help.out, HasSubstr("--version"));
    EXPECT_THAT(help.err, IsEmpty());

    const auto version = Program({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Nomvex Pro " NOMVEX_VERSION "\n");
    EXPECT_THAT(version.err, IsEmpty());

    for (const Strings& wrong : {Strings{"--bogus"}, Strings{"a", "b"}, Strings{"-platform"}}) {
        const auto outcome = Program(wrong);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith("nomvex: "));
        EXPECT_THAT(outcome.err, HasSubstr("\nusage: nomvex [FOLDER]"));
        EXPECT_THAT(outcome.out, IsEmpty());
    }

    // Without our options it needs a display, and says so.
    const auto start = Program({});
    EXPECT_EQ(start.status, 2);
    EXPECT_THAT(start.err, HasSubstr("needs a graphical display"));
}

std::string CurrentFolderOf(pid_t pid) {
    char target[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/cwd";
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

// Neither ended nor a zombie: the third field of /proc/PID/stat is the state.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

// The lists start on the current folder (QtFolderList, QtDriveList); FOLDER makes it current.
// Qt's -platform counts as a display, and reaches Qt: the program runs offscreen.
TEST(Program, StartsOnTheFolderGivenWithQtsOwnPlatformOption) {
    TempFolder folder;
    folder.MakeFolder("photos");
    const std::string photos = Resolved(folder.PathOf("photos"));
    ChildProgram program({NOMVEX_PROGRAM, "-platform", "offscreen", folder.PathOf("photos")},
                         kNoDisplay);
    std::string current;
    for (int i = 0; i < 200 && current != photos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        current = CurrentFolderOf(program.Pid());
    }
    EXPECT_EQ(current, photos);
    // Qt took -platform: without it Qt would find no display and end the process at once.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(Running(program.Pid()));
    ::kill(program.Pid(), SIGKILL);
    const auto outcome = program.Wait();
    EXPECT_THAT(outcome.err, ::testing::Not(HasSubstr("Nomvex Pro:")));
    EXPECT_THAT(outcome.err, ::testing::Not(HasSubstr("needs a graphical display")));
}

}  // namespace
}  // namespace nomvex::app
