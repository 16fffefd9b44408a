#include "base/OwnedFd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <utility>
#include <vector>

namespace nomvex::base {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes each descriptor it is asked to close, and answers with a chosen result. The numbers
// it is given are never real descriptors: nothing is closed.
struct RecordingClose {
    std::vector<int>* closed = nullptr;
    int result = 0;
    int operator()(int fd) const {
        closed->push_back(fd);
        return result;
    }
};

using RecordedFd = OwnedFd<RecordingClose>;

TEST(OwnedFd, ClosesOnceThroughTheGivenCall) {
    std::vector<int> closed;
    {
        RecordedFd fd(7, RecordingClose{&closed});
        EXPECT_TRUE(fd.IsOpen());
        EXPECT_EQ(fd.Get(), 7);
        EXPECT_THAT(closed, IsEmpty());
    }
    EXPECT_THAT(closed, ElementsAre(7));

    // Reset hands back the close's own result, and a failed close is never tried again.
    closed.clear();
    {
        RecordedFd fd(7, RecordingClose{&closed, EIO});
        EXPECT_EQ(fd.Reset(), EIO);
        EXPECT_FALSE(fd.IsOpen());
        EXPECT_EQ(fd.Get(), -1);
        EXPECT_EQ(fd.Reset(), 0);  // nothing open
    }
    EXPECT_THAT(closed, ElementsAre(7));

    // Holding none closes none.
    closed.clear();
    { RecordedFd none(-1, RecordingClose{&closed}); }
    { RecordedFd none; }
    EXPECT_THAT(closed, IsEmpty());
}

TEST(OwnedFd, MovingLeavesTheSourceEmptyAndTheDescriptorClosedOnce) {
    std::vector<int> closed;
    std::vector<int> closedByOther;
    {
        RecordedFd first(7, RecordingClose{&closed});
        RecordedFd second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(first.Get(), -1);
        EXPECT_EQ(second.Get(), 7);

        // Moving onto a held descriptor closes that one first, through its own way of closing;
        // the way of closing moves with the descriptor.
        RecordedFd third(9, RecordingClose{&closedByOther});
        third = std::move(second);
        EXPECT_THAT(closedByOther, ElementsAre(9));
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(third.Get(), 7);
        EXPECT_THAT(closed, IsEmpty());
    }
    EXPECT_THAT(closed, ElementsAre(7));
    EXPECT_THAT(closedByOther, ElementsAre(9));
}

TEST(OwnedFd, ResetClosesTheOldDescriptorAndReleaseClosesNone) {
    std::vector<int> closed;
    {
        RecordedFd fd(7, RecordingClose{&closed});
        EXPECT_EQ(fd.Reset(9), 0);
        EXPECT_THAT(closed, ElementsAre(7));
        EXPECT_EQ(fd.Get(), 9);
    }
    EXPECT_THAT(closed, ElementsAre(7, 9));

    closed.clear();
    {
        RecordedFd fd(7, RecordingClose{&closed});
        EXPECT_EQ(fd.Release(), 7);
        EXPECT_FALSE(fd.IsOpen());
        EXPECT_EQ(fd.Release(), -1);
    }
    EXPECT_THAT(closed, IsEmpty());
}

TEST(OwnedFd, ClosesARealDescriptorWithTheSystemsCloseByDefault) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    {
        const OwnedFd<> reading(ends[0]);
        EXPECT_NE(::fcntl(ends[0], F_GETFD), -1);
    }
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    OwnedFd<> writing(ends[1]);
    EXPECT_EQ(writing.Reset(), 0);  // ::close's own result
    EXPECT_EQ(::fcntl(ends[1], F_GETFD), -1);
}

}  // namespace
}  // namespace nomvex::base
