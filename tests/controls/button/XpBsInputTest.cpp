/*
 * Sends pointer, key and focus input to a button through its host's site and checks which events
 * come out, in what order and with what arguments. The fixture's host logs the events, while its
 * services record sounds and opened links and let a test set which window lies under the pointer.
 * Timers tick when a test advances them, so leaving the button is a matter of changing that window
 * and then advancing. The last tests destroy the button from inside its own handling and check
 * that the events under way are still delivered.
 */
#include "ButtonFixture.h"

#include "platform/forms/hosting/InputCodes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::controls {
namespace {

using test::ButtonFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Args = std::vector<forms::EventArgs::Arg>;

// A loaded button with a click sound and the pointer resting over it. The event log is cleared
// last, so whatever the setup raised does not show up in a test's expectations.
struct InputFixture : ButtonFixture {
    InputFixture() {
        LoadOpenFileButton();
        button->SetSoundClick("click.wav");
        // The pointer is over the button unless a test moves it away.
        services.windowUnderPointer = host.Hwnd();
        host.events.clear();
    }
    // The button learns that the pointer has left by polling, not from a message. With no window
    // under the pointer, advancing by 10 gives its timer the one tick it needs to notice.
    void LeaveAndTick() {
        services.windowUnderPointer = 0;
        services.timers.Advance(10);
    }
};

// Each row runs against a fixture of its own and lists the complete event log, so an extra event
// fails the row as surely as a missing one. The two numbers are the pressed and mouseOver states
// once the input has ended.
TEST(XpBsInput, EventSequences) {
    struct Case {
        const char* title;
        // A plain function pointer, so the lambdas cannot capture and have to do everything
        // through the fixture they are given.
        void (*act)(InputFixture&);
        std::vector<std::string> events;
        std::uint8_t pressed, mouseOver;
    };
    const Case cases[] = {
        {"left click inside",
         [](InputFixture& f) {
             f.host.Site().MouseMove(0, 0, 10, 10);
             f.host.Site().MouseDown(1, 0, 10, 10);
             f.host.Site().MouseUp(1, 0, 10, 10);
         },
         {"MouseIn", "MouseMove", "MouseDown", "Click", "MouseUp"},
         0,
         1},
        {"press, drag out and release outside",
         [](InputFixture& f) {
             f.host.Site().MouseMove(0, 0, 10, 10);
             f.host.Site().MouseDown(1, 0, 10, 10);
             // The move to x 90 raises just MouseMove. MouseOut waits for the tick, and the
             // release outside then gives MouseUp without a Click.
             f.host.Site().MouseMove(1, 0, 90, 10);
             f.LeaveAndTick();
             f.host.Site().MouseUp(1, 0, 90, 10);
         },
         {"MouseIn", "MouseMove", "MouseDown", "MouseMove", "MouseOut", "MouseUp"},
         0,
         0},
        {"drag out and back in before releasing",
         [](InputFixture& f) {
             f.host.Site().MouseMove(0, 0, 10, 10);
             f.host.Site().MouseDown(1, 0, 10, 10);
             f.LeaveAndTick();
             // The pointer has to be put back before the move, or the next tick would take it as
             // gone again. The button was never released, so it ends up pressed as well as hot.
             f.services.windowUnderPointer = f.host.Hwnd();
             f.host.Site().MouseMove(1, 0, 10, 10);
         },
         {"MouseIn", "MouseMove", "MouseDown", "MouseOut", "MouseIn", "MouseMove"},
         1,
         1},
        {"double click",
         [](InputFixture& f) {
             // No move comes first, so there is no MouseIn and mouseOver stays 0. DblClick stands
             // in for the second press, and the release after it makes the second Click.
             f.host.Site().MouseDown(1, 0, 10, 10);
             f.host.Site().MouseUp(1, 0, 10, 10);
             f.host.Site().DblClick();
             f.host.Site().MouseUp(1, 0, 11, 11);
         },
         {"MouseDown", "Click", "MouseUp", "MouseDown", "Click", "MouseUp"},
         0,
         0},
        {"right click",
         [](InputFixture& f) {
             // The right button reports its press and release but never clicks; the middle button
             // in the next row clicks like the left one.
             f.host.Site().MouseDown(2, 0, 10, 10);
             f.host.Site().MouseUp(2, 0, 10, 10);
         },
         {"MouseDown", "MouseUp"},
         0,
         0},
        {"middle click",
         [](InputFixture& f) {
             f.host.Site().MouseDown(4, 0, 10, 10);
             f.host.Site().MouseUp(4, 0, 10, 10);
         },
         {"MouseDown", "Click", "MouseUp"},
         0,
         0},
        {"space held with auto-repeat",
         [](InputFixture& f) {
             // Three repeats give three KeyDown events but a single Click, because the click
             // belongs to the release. Click and MouseUp both come before KeyUp.
             for (int i = 0; i < 3; ++i) {
                 f.host.Site().KeyDown(forms::input::kSpace, 0);
             }
             f.host.Site().KeyUp(forms::input::kSpace, 0);
         },
         {"KeyDown", "KeyDown", "KeyDown", "Click", "MouseUp", "KeyUp"},
         0,
         0},
        {"space while another key is held",
         [](InputFixture& f) {
             // The A key is still down when space is pressed and released, and that does not keep
             // the click from happening.
             f.host.Site().KeyDown('A', 0);
             f.host.Site().KeyDown(forms::input::kSpace, 0);
             f.host.Site().KeyUp(forms::input::kSpace, 0);
         },
         {"KeyDown", "KeyDown", "Click", "MouseUp", "KeyUp"},
         0,
         0},
        {"a character", [](InputFixture& f) { f.host.Site().KeyPress('x'); }, {"KeyPress"}, 0, 0},
        {"access key", [](InputFixture& f) { f.host.Site().AccessKeyPress('o'); }, {"Click"}, 0, 0},
        {"focus leaving a pressed button",
         [](InputFixture& f) {
             f.host.Site().EnterFocus();
             f.host.Site().MouseDown(1, 0, 10, 10);
             // Losing the focus clears the pressed state silently: neither MouseUp nor Click
             // follows the MouseDown.
             f.host.Site().ExitFocus();
         },
         {"MouseDown"},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        InputFixture f;
        c.act(f);
        EXPECT_THAT(f.host.EventNames(), ElementsAreArray(c.events));
        EXPECT_EQ(f.button->State().pressed, c.pressed);
        EXPECT_EQ(f.button->State().mouseOver, c.mouseOver);
    }
}

// Arguments are compared with their types as well as their values: 16-bit integers for button, key
// and shift, floats for the position. A change of type alone would fail here.
TEST(XpBsInput, TheEventsCarryTheirArguments) {
    InputFixture f;
    f.host.Site().MouseDown(1, forms::input::kShift, 10.5f, 3);
    f.host.Site().MouseUp(1, forms::input::kShift, 11, 4);
    f.host.Site().DblClick();  // replays the first press, with its place
    // The four are MouseDown, Click, MouseUp and the replayed MouseDown, which stands at index 3
    // with the press's 10.5 and 3 rather than the release's 11 and 4.
    ASSERT_EQ(f.host.events.size(), 4u);
    EXPECT_EQ(f.host.events[0].args, (Args{std::int16_t{1}, std::int16_t{1}, 10.5f, 3.0f}));
    EXPECT_EQ(f.host.events[3].name, "MouseDown");
    EXPECT_EQ(f.host.events[3].args, (Args{std::int16_t{1}, std::int16_t{1}, 10.5f, 3.0f}));
    EXPECT_EQ(f.host.captures, 1);

    f.host.events.clear();
    f.host.Site().KeyDown(forms::input::kSpace, forms::input::kCtrl);
    f.host.Site().KeyUp(forms::input::kSpace, forms::input::kCtrl);
    EXPECT_EQ(f.host.events[0].args, (Args{std::int16_t{32}, std::int16_t{2}}));
    // The log is KeyDown, Click, MouseUp, KeyUp. A space release is reported as button 1 going up
    // at 0, 0, with the shift state of the key.
    EXPECT_EQ(f.host.events[2].name, "MouseUp");
    EXPECT_EQ(f.host.events[2].args, (Args{std::int16_t{1}, std::int16_t{2}, 0.0f, 0.0f}));

    f.host.events.clear();
    f.host.Site().MouseDown(2, forms::input::kAlt, 1, 1);  // kept as the last press
    f.host.Site().MouseMove(0, 0, 5, 5);
    f.LeaveAndTick();
    EXPECT_EQ(f.host.events.back().name, "MouseOut");
    // The 4 is the Alt state of the last press. The move in between had a shift state of 0, and
    // MouseOut does not take it from there.
    EXPECT_EQ(f.host.events.back().args, (Args{std::int16_t{4}}));
}

TEST(XpBsInput, TheClickSoundIsAskedForBeforeClickAndOnlyForClicks) {
    InputFixture f;
    // Holds how many sounds had been asked for when Click arrived. It starts at 0, so the expected
    // 1 shows that the request came before the event and not after it.
    std::size_t soundsAtClick = 0;
    f.host.OnEvent = [&](std::string_view event, forms::EventArgs&) {
        if (event == "Click") {
            soundsAtClick = f.services.soundCalls.size();
        }
    };
    f.host.Site().MouseDown(1, 0, 10, 10);
    f.host.Site().MouseUp(1, 0, 10, 10);
    EXPECT_EQ(soundsAtClick, 1u);
    EXPECT_THAT(f.services.soundCalls, ElementsAre("click.wav"));
    f.host.Site().AccessKeyPress('o');  // a click without a sound
    f.host.Site().MouseDown(2, 0, 10, 10);
    f.host.Site().MouseUp(2, 0, 10, 10);
    EXPECT_EQ(f.services.soundCalls.size(), 1u);

    f.button->SetSoundClick("");
    f.host.Site().MouseDown(1, 0, 10, 10);
    f.host.Site().MouseUp(1, 0, 10, 10);
    EXPECT_EQ(f.services.soundCalls.size(), 1u);  // an empty name plays nothing
}

TEST(XpBsInput, TheLeaveWatchRunsOnlyWhileThePointerIsOver) {
    InputFixture f;
    const auto hover = forms::Picture::FromBitmap(gdi::CreateBitmap(8, 8, 1, 32, nullptr));
    f.button->SetPictureHover(hover);
    EXPECT_FALSE(f.button->OverTimerOn());
    f.host.Site().MouseMove(0, 0, 10, 10);
    EXPECT_TRUE(f.button->OverTimerOn());
    EXPECT_EQ(f.button->Picture(), hover);
    f.services.timers.Advance(100);  // still over it: nothing
    EXPECT_THAT(f.host.EventNames(), ElementsAre("MouseIn", "MouseMove"));
    // The timer's interval is 10, so advancing by 100 makes ten ticks, none of which adds an event
    // while the pointer stays over the button.
    EXPECT_EQ(f.services.timers.TickCount(), 10);

    // A window over the button counts as elsewhere.
    f.services.windowUnderPointer = f.host.Hwnd() + 1;
    f.services.timers.Advance(10);
    EXPECT_FALSE(f.button->OverTimerOn());
    EXPECT_EQ(f.button->Picture(), f.button->NormalPicture());
    EXPECT_EQ(f.host.EventNames().back(), "MouseOut");
    f.services.timers.Advance(100);
    // The eleventh tick was the one that saw the pointer gone. It switched the timer off, so
    // another 100 adds nothing.
    EXPECT_EQ(f.services.timers.TickCount(), 11);
}

// Releasing space ends the hot state although the pointer has not moved away, so the next move
// counts as a fresh entry and raises MouseIn again.
TEST(XpBsInput, ASpaceReleaseUnderARestingPointerMeetsAnotherEntry) {
    InputFixture f;
    f.host.Site().MouseMove(0, 0, 10, 10);
    f.host.Site().KeyDown(forms::input::kSpace, 0);
    f.host.Site().KeyUp(forms::input::kSpace, 0);
    f.host.events.clear();
    f.host.Site().MouseMove(0, 0, 11, 10);
    EXPECT_THAT(f.host.EventNames(), ElementsAre("MouseIn", "MouseMove"));
}

TEST(XpBsInput, LinksOpenOnEveryClick) {
    InputFixture f;
    f.host.extender.parentWindow = 77;
    f.button->SetURL("mailto:someone@example.org");
    // Two KeyDown calls stand for a held key. The link opens once, on the release, just as Click
    // is raised once.
    f.host.Site().KeyDown(forms::input::kSpace, 0);
    f.host.Site().KeyDown(forms::input::kSpace, 0);
    f.host.Site().KeyUp(forms::input::kSpace, 0);
    ASSERT_EQ(f.services.shellCalls.size(), 1u);
    // A mailto link goes to the shell with the extender's parent window as owner; other links go
    // through the hyperlink call, which records just the target.
    EXPECT_EQ(f.services.shellCalls[0].owner, 77u);
    EXPECT_EQ(f.services.shellCalls[0].target, "mailto:someone@example.org");
    EXPECT_THAT(f.services.hyperlinkCalls, IsEmpty());

    f.button->SetURL("MAILTO:someone@example.org");  // the prefix is exact
    f.host.Site().AccessKeyPress('o');
    EXPECT_THAT(f.services.hyperlinkCalls, ElementsAre("MAILTO:someone@example.org"));
    // Called directly, it opens the same link with no click, taking the count from 1 to 2.
    f.button->GoToURL();
    EXPECT_EQ(f.services.hyperlinkCalls.size(), 2u);

    f.button->SetURL("");
    f.button->GoToURL();
    EXPECT_EQ(f.services.hyperlinkCalls.size(), 2u);
    EXPECT_EQ(f.services.shellCalls.size(), 1u);
}

TEST(XpBsInput, ADisabledButtonTakesNoInputAndNoAccessKey) {
    InputFixture f;
    f.button->SetEnabled(false);
    f.host.Site().MouseMove(0, 0, 10, 10);
    f.host.Site().MouseDown(1, 0, 10, 10);
    f.host.Site().MouseUp(1, 0, 10, 10);
    f.host.Site().KeyDown(forms::input::kSpace, 0);
    // Focus is refused along with the pointer and the keys, which the hasFocus check at the end
    // confirms.
    f.host.Site().EnterFocus();
    f.host.Site().AccessKeyPress('o');
    f.button->AccessKeyPress('o');  // even when told directly
    EXPECT_THAT(f.host.EventNames(), IsEmpty());
    EXPECT_EQ(f.button->State().hasFocus, 0);
}

TEST(XpBsInput, HandlersThatRunNestedAtEntryCanDestroyTheButtonSafely) {
    InputFixture f;
    bool ticked = false;
    std::unique_ptr<forms::Timer> other;
    // The lambda refers to the timer it is stored in, so the variable has to be declared before
    // this assignment. At an interval of 5 it ticks within the nested advance, ahead of the
    // button's own 10.
    other = f.services.timers.Create(5, [&] {
        ticked = true;
        // Switched off before the button goes: the later advance by 100 would otherwise tick again
        // and read a destroyed button.
        other->SetEnabled(false);
        // Sees the button already hot.
        EXPECT_EQ(f.button->State().mouseOver, 1);
        f.host.Destroy();
    });
    other->SetEnabled(true);
    // A timer tick is waiting when the pointer enters.
    f.services.pendingEvents.push_back([&] { f.services.timers.Advance(5); });
    f.host.Site().MouseMove(0, 0, 10, 10);
    EXPECT_TRUE(ticked);
    // The entry's handling finished, MouseMove included, before the button went.
    EXPECT_THAT(f.host.EventNames(), ElementsAre("MouseIn", "MouseMove"));
    EXPECT_FALSE(f.host.Alive());
    // Nothing is checked after this. The test passes if the advance runs without a tick reaching
    // the destroyed button.
    f.services.timers.Advance(100);  // the button's own timer went with it
}

// Destroy is called in the middle of the release, between Click and MouseUp. MouseUp must still
// arrive, and the host is gone once the input call has returned.
TEST(XpBsInput, AClickHandlerMayCloseTheWindow) {
    InputFixture f;
    f.host.OnEvent = [&](std::string_view event, forms::EventArgs&) {
        if (event == "Click") {
            f.host.Destroy();
        }
    };
    f.host.Site().MouseDown(1, 0, 10, 10);
    f.host.Site().MouseUp(1, 0, 10, 10);
    EXPECT_THAT(f.host.EventNames(), ElementsAre("MouseDown", "Click", "MouseUp"));
    EXPECT_FALSE(f.host.Alive());
}

}  // namespace
}  // namespace nomvex::controls
