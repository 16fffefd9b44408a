#pragma once

#include "platform/forms/services/AppSettings.h"
#include "platform/forms/services/HelpEngine.h"
#include "platform/forms/services/HelpWinInfo.h"
#include "platform/forms/services/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nomvex::help {

// The program's one link to its help file, NOMVEX.HLP in the program's folder: one
// procedure per help command, each handing the engine the owner window, the help file (with
// a window's name where the command shows a topic in one), the command and its data. The
// engine's answer is not looked at; what help shows, or fails to show, is the engine's
// business.
class Help {
public:
    static constexpr std::string_view kFileName = "NOMVEX.HLP";
    static constexpr std::uint32_t kFixedTopic = 64000;

    // programFolder tells the folder that holds the program; the real one by default.
    Help(forms::HelpEngine& engine, forms::AppSettings& app,
         std::function<std::string()> programFolder = &forms::AppSettings::ProgramFolder);

    // Once, when the main window loads, before any command.
    void InitHelp(forms::WindowHandle owner);

    void ShowHelpPopup(std::int32_t context);
    void ShowHelpTopic(std::int32_t context);
    void ShowFixedHelpTopic();
    void ShowHelpContents();
    void ShowHelpFinder();
    void ShowHelpOnHelp();
    void ShowHelpTopicWnd02(std::int32_t context);
    void ShowHelpTopicWnd03(std::int32_t context);
    void SearchHelp();
    void SearchHelpFor(std::string_view key);
    void RunHelpMacro(std::string_view macro);
    void SetHelpWindowPos(std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy);
    // Once, when the main window unloads, whether help was ever opened or not.
    void QuitHelp();

    forms::WindowHandle HelpOwnerHwnd() const { return m_owner; }
    // The application-wide help-file setting, which InitHelp sets.
    const std::string& HelpFilePath() const { return m_app.HelpFile(); }
    const forms::HelpWinInfo& HelpWindowInfo() const { return m_windowInfo; }

private:
    void Send(const std::string& file, std::uint32_t command, const forms::HelpEngine::Data& data);

    forms::HelpEngine& m_engine;
    forms::AppSettings& m_app;
    std::function<std::string()> m_programFolder;
    forms::WindowHandle m_owner = 0;
    forms::HelpWinInfo m_windowInfo;
};

}  // namespace nomvex::help
