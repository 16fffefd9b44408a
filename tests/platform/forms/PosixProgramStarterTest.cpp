#include "platform/forms/PosixProgramStarter.h"

#include "platform/forms/headless/ManualDispatcher.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <optional>

namespace nomvex::forms {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

class PosixProgramStarterTest : public ::testing::Test {
protected:
    // A program that writes each of its arguments on a line of its own to args.txt, then
    // ends with the status that status.txt holds (0 when there is none).
    std::string WriteFakeProgram() {
        const std::string path = folder.PathOf("fake-opener");
        folder.Write(
            "fake-opener",
            "#!/bin/sh\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n"
            "[ -p \"$(dirname \"$0\")/gate\" ] && cat \"$(dirname \"$0\")/gate\" >/dev/null\n"
            "exit $(cat \"$(dirname \"$0\")/status.txt\" 2>/dev/null || echo 0)\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // Runs the user-interface queue until the start has reported, or a generous time is up.
    std::optional<StartOutcome> WaitForOutcome() {
        for (int i = 0; i < 100 && !outcome; ++i) {
            dispatcher->WaitForTask(100ms);
            dispatcher->RunPending();
        }
        return outcome;
    }

    test::TempFolder folder;
    std::shared_ptr<ManualDispatcher> dispatcher = std::make_shared<ManualDispatcher>();
    std::optional<StartOutcome> outcome;
    ProgramStarter::Done record = [this](const StartOutcome& o) { outcome = o; };
};

TEST_F(PosixProgramStarterTest, PassesEveryArgumentAsItIsWithoutAShell) {
    const std::string program = WriteFakeProgram();
    PosixProgramStarter starter(dispatcher);
    const std::string awkward = "/home/ann/My \"best\" photos/it's $(here); `x` *\\/files.txt";
    starter.Start({program, awkward, ""}, record);

    ASSERT_TRUE(WaitForOutcome());
    EXPECT_TRUE(outcome->Ok());
    EXPECT_EQ(folder.Read("args.txt"), awkward + "\n\n");
}

TEST_F(PosixProgramStarterTest, ReportsHowTheProgramEnded) {
    const std::string program = WriteFakeProgram();
    folder.Write("status.txt", "3");
    PosixProgramStarter starter(dispatcher);
    starter.Start({program}, record);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(outcome->kind, StartOutcome::Kind::Failed);
    EXPECT_EQ(outcome->code, 3);
}

TEST_F(PosixProgramStarterTest, AProgramNotFoundIsReportedOnTheUserInterfaceThread) {
    PosixProgramStarter starter(dispatcher);
    starter.Start({"nomvex-no-such-program-anywhere"}, record);
    EXPECT_FALSE(outcome);  // never inside Start
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(outcome->kind, StartOutcome::Kind::NotStarted);
    EXPECT_EQ(outcome->code, ENOENT);
}

TEST_F(PosixProgramStarterTest, StartReturnsWhileTheProgramRuns) {
    const std::string program = WriteFakeProgram();
    folder.MakeFifo("gate");  // the program waits here until the test writes to it
    PosixProgramStarter starter(dispatcher);
    starter.Start({program}, record);
    dispatcher->RunPending();
    EXPECT_FALSE(outcome);

    const int gate = ::open(folder.PathOf("gate").c_str(), O_WRONLY);
    ASSERT_GE(gate, 0);
    ::close(gate);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_TRUE(outcome->Ok());
}

TEST_F(PosixProgramStarterTest, NothingIsReportedAfterTheStarterIsGone) {
    const std::string program = WriteFakeProgram();
    {
        PosixProgramStarter starter(dispatcher);
        starter.Start({program}, record);
    }
    // The program ends and its outcome is posted, but nobody is told.
    for (int i = 0; i < 50 && !dispatcher->WaitForTask(100ms); ++i) {
    }
    EXPECT_EQ(dispatcher->RunPending(), 1);
    EXPECT_FALSE(outcome);
}

}  // namespace
}  // namespace nomvex::forms
