/*
 * Checks OpenLink against headless services whose shell result each test sets beforehand. The
 * shell call, the pointer changes and the messages are recorded, then compared. The first number
 * of the result decides whether a message appears, and the second is the error the message names.
 */
#include "help/Link.h"

#include "platform/forms/headless/HeadlessServices.h"

#include <gtest/gtest.h>

namespace nomvex::help {
namespace {

// Notes the pointer in force while the message is up.
struct PointerAtMessage : forms::MessageBoxes {
    // Keeps a reference, so the pointer's owner must outlive this object.
    explicit PointerAtMessage(forms::ScreenPointer& p) : pointer(p) {}
    Answer Show(const Box& box) override {
        shown.push_back({std::string(box.text), box.buttons, box.icon, std::string(box.title)});
        // Read during the call, because after OpenLink only the final pointer could be seen.
        pointers.push_back(pointer.Get());
        return kAnswerOk;
    }
    forms::ScreenPointer& pointer;
    std::vector<forms::HeadlessServices::MessageBoxCall> shown;
    std::vector<int> pointers;
};

TEST(LinkTest, OnlyACallThatCouldNotBeMadeIsToldAndThePointerEndsAsTheDefault) {
    struct Case {
        const char* what;
        forms::Shell::Result result;
        bool told;
    };
    // Only a first number of 0 brings a message. The third case has the same error, 2, as the
    // first but stays quiet, because its first number is 2.
    for (const auto& [what, result, told] : {
             Case{"no opener at all", {0, 2}, true},
             Case{"nothing associated with it", {31, 0}, false},
             Case{"file not found", {2, 2}, false},
             Case{"opened", {42, 0}, false},
         }) {
        forms::HeadlessServices services;
        PointerAtMessage boxes(services);
        services.Set(3);  // some other pointer before: not brought back
        // Drops the entry made by the line above, so the history holds only what OpenLink does.
        services.pointerHistory.clear();
        services.shellResult = result;

        // The services fill two of the roles, while boxes takes the messages in their place.
        Link(services, services, boxes).OpenLink("https://tarnwick.example/nomvex");

        ASSERT_EQ(services.shellCalls.size(), 1u) << what;
        EXPECT_EQ(services.shellCalls[0].owner, 0u) << what;
        EXPECT_EQ(services.shellCalls[0].target, "https://tarnwick.example/nomvex") << what;
        EXPECT_EQ(services.Get(), forms::ScreenPointer::kDefault) << what;
        if (told) {
            ASSERT_EQ(boxes.shown.size(), 1u) << what;
            EXPECT_EQ(boxes.shown[0].text,
                      "error Opening Link to https://tarnwick.example/nomvex\r\n\r\n2");
            EXPECT_EQ(boxes.shown[0].buttons, forms::MessageBoxes::kOk);
            EXPECT_EQ(boxes.shown[0].icon, forms::MessageBoxes::kNoIcon);
            EXPECT_EQ(boxes.shown[0].title, "ExecuteLink");
            EXPECT_EQ(boxes.pointers, std::vector<int>{0}) << "the default while it is up";
            // One reset more than in the quiet cases: the pointer is already back at 0 when the
            // message shows, and is set to 0 once more.
            EXPECT_EQ(services.pointerHistory, (std::vector<int>{11, 0, 0}));
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << what;
            EXPECT_EQ(services.pointerHistory, (std::vector<int>{11, 0})) << what;
        }
    }
}

TEST(LinkTest, TheMessageNamesTheTargetAsGivenAndTheErrorInDecimal) {
    forms::HeadlessServices services;
    // An error unlike the 2 used above, so a fixed number in the text would fail. Here the
    // services record the message themselves.
    services.shellResult = {0, 13};
    Link(services, services, services).OpenLink("T");
    ASSERT_EQ(services.messageBoxCalls.size(), 1u);
    // Three lines: the target, an empty line, the code.
    EXPECT_EQ(services.messageBoxCalls[0].text, "error Opening Link to T\r\n\r\n13");
}

}  // namespace
}  // namespace nomvex::help
