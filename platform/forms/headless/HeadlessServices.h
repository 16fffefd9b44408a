#pragma once

#include "../services/Services.h"
#include "HeadlessTimers.h"
#include "RecordingProgramStarter.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nomvex::forms {

// Every service without a screen: what the program asks of them is written down, and a test
// decides their answers, the pointer's place and the time.
class HeadlessServices final : public MessageBoxes,
                               public ScreenPointer,
                               public Shell,
                               public SoundPlayer,
                               public HelpEngine,
                               public Hyperlinks,
                               public Desktop {
public:
    struct MessageBoxCall {
        std::string text;
        Buttons buttons;
        Icon icon;
        std::string title;
        WindowHandle owner = 0;
        std::string extraButton = {};
    };
    struct ShellCall {
        WindowHandle owner;
        std::string target;
    };
    struct HelpCall {
        WindowHandle owner;
        std::string file;
        std::uint32_t command;
        Data data;
    };

    // What each call was given, in order.
    std::vector<MessageBoxCall> messageBoxCalls;
    std::vector<ShellCall> shellCalls;
    std::vector<std::string> soundCalls;
    std::vector<HelpCall> helpCalls;
    std::vector<std::string> hyperlinkCalls;
    std::vector<int> pointerHistory;

    // The answers.
    Answer messageBoxAnswer = kAnswerOk;
    Shell::Result shellResult{Shell::kSucceeded, 0};
    std::optional<ScreenPoint> cursor = ScreenPoint{};  // none: the desktop gives no place
    WindowHandle windowUnderPointer = 0;
    // Runs when the program processes its waiting events; taken off once run.
    std::deque<std::function<void()>> pendingEvents;

    HeadlessTimers timers;
    RecordingProgramStarter programs;
    AppSettings app;

    Services All() {
        return {*this, *this, *this, *this, *this, timers, programs, *this, *this, app};
    }

    using MessageBoxes::Show;
    Answer Show(const Box& box) override {
        messageBoxCalls.push_back({std::string(box.text), box.buttons, box.icon,
                                   std::string(box.title), box.owner,
                                   std::string(box.extraButton)});
        return messageBoxAnswer;
    }
    void Set(int shape) override {
        m_pointer = shape;
        pointerHistory.push_back(shape);
    }
    int Get() const override { return m_pointer; }
    Shell::Result Open(WindowHandle owner, std::string_view target) override {
        shellCalls.push_back({owner, std::string(target)});
        return shellResult;
    }
    bool Play(std::string_view fileName) override {
        soundCalls.emplace_back(fileName);
        return !fileName.empty();
    }
    bool Call(WindowHandle owner, const std::string& file, std::uint32_t command,
              const Data& data) override {
        helpCalls.push_back({owner, file, command, data});
        return true;
    }
    void NavigateTo(std::string_view address) override { hyperlinkCalls.emplace_back(address); }
    std::optional<ScreenPoint> CursorPos() const override { return cursor; }
    WindowHandle WindowUnderPointer() const override { return windowUnderPointer; }
    void ProcessPendingEvents() override {
        // Only what waits now; what these post waits for the next round.
        auto waiting = std::move(pendingEvents);
        pendingEvents.clear();
        for (auto& event : waiting) {
            event();
        }
    }

private:
    int m_pointer = ScreenPointer::kDefault;
};

}  // namespace nomvex::forms
