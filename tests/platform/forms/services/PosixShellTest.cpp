/*
 * Checks how opening a target turns the outcome of xdg-open into a result code and an errno value.
 * The fixture puts a scripted opener first on PATH; tests steer it through files in a temporary
 * folder and read back the argument it received. Other cases end before an opener runs, or stop
 * waiting for one that is slow.
 */
#include "platform/forms/services/PosixShell.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>

namespace nomvex::forms {
namespace {

// Puts a fake xdg-open first on PATH for the length of a test: it writes its argument to
// arg.txt and ends with the status in status.txt, after sleeping the seconds in sleep.txt.
class PosixShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is copied into a string because setenv may invalidate the pointer from
        // getenv. PATH belongs to the whole process, so TearDown has to put it back.
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        bin.MakeFolder("bin");
        bin.Write("bin/xdg-open",
                  "#!/bin/sh\n"
                  "exec >/dev/null 2>&1\n"
                  "d=$(dirname \"$0\")/..\n"
                  "printf '%s' \"$1\" > \"$d/arg.txt\"\n"
                  "[ -f \"$d/sleep.txt\" ] && sleep \"$(cat \"$d/sleep.txt\")\"\n"
                  "exit $(cat \"$d/status.txt\" 2>/dev/null || echo 0)\n");
        ::chmod(bin.PathOf("bin/xdg-open").c_str(), 0755);
        ::setenv("PATH", (bin.PathOf("bin") + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", m_oldPath.c_str(), 1); }

    test::TempFolder bin;
    std::string m_oldPath;
};

TEST_F(PosixShellTest, ResultsFollowWhatXdgOpenReports) {
    struct Case {
        const char* status;
        int code;
    };
    // Statuses 3 and 4 both become 31, so the code alone does not tell them apart.
    for (const auto& [status, code] : {Case{"0", 42}, Case{"3", 31}, Case{"4", 31}, Case{"2", 2}}) {
        bin.Write("status.txt", status);
        const auto result = PosixShell().Open(0, "https://example.org/a b?c=\"d\"");
        EXPECT_EQ(result.code, code) << "status " << status;
        // The space and the quotes arrive unchanged, so the target is passed as one argument,
        // without being split or unquoted.
        EXPECT_EQ(bin.Read("arg.txt"), "https://example.org/a b?c=\"d\"");
    }
}

TEST_F(PosixShellTest, AMissingLocalFileFailsWithoutAskingTheDesktop) {
    const auto result = PosixShell().Open(0, bin.PathOf("no such file.txt"));
    EXPECT_EQ(result.code, Shell::kFileNotFound);
    EXPECT_EQ(result.lastError, ENOENT);
    // The script writes arg.txt before it sleeps or exits, so a missing file shows it never ran.
    EXPECT_FALSE(bin.Exists("arg.txt"));
    EXPECT_EQ(PosixShell().Open(0, "").code, Shell::kFileNotFound);
}

TEST_F(PosixShellTest, APathLikeAnOptionIsGivenAsAPath) {
    bin.Write("-rf", "x");
    ::chdir(bin.Path().c_str());
    EXPECT_EQ(PosixShell().Open(0, "-rf").code, Shell::kSucceeded);
    // The added "./" keeps the opener from taking the leading dash as the start of an option.
    EXPECT_EQ(bin.Read("arg.txt"), "./-rf");
}

TEST_F(PosixShellTest, AnOpenerStillRunningCountsAsStarted) {
    bin.Write("sleep.txt", "3");
    bin.Write("status.txt", "3");
    // Had the call waited for the exit status 3, the result would be 31. Success shows it returned
    // during the three-second sleep.
    EXPECT_EQ(PosixShell(50).Open(0, "https://example.org").code, Shell::kSucceeded);
}

TEST_F(PosixShellTest, WithoutXdgOpenTheCallCannotBeMade) {
    ::setenv("PATH", bin.PathOf("empty").c_str(), 1);
    const auto result = PosixShell().Open(0, "https://example.org");
    EXPECT_EQ(result.code, 0);
    // A missing local file also reports ENOENT, so callers need the code to tell the two failures
    // apart.
    EXPECT_EQ(result.lastError, ENOENT);
}

}  // namespace
}  // namespace nomvex::forms
