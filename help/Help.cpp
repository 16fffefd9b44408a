/*
 * Turns each help request into one engine call made through Send, which adds the stored owner
 * window. InitHelp has to come first: it stores that owner and writes the help file's path into
 * the application settings. The commands read the path back from there each time, so a later
 * change of the setting takes effect with the next command.
 */
#include "Help.h"

#include "base/Trim.h"

namespace nomvex::help {

namespace {

// Context numbers travel as the engine's unsigned data: a negative one keeps its bits.
std::uint32_t AsData(std::int32_t context) {
    // Conversion to unsigned wraps modulo 2^32, so -1 travels as 4294967295.
    return static_cast<std::uint32_t>(context);
}

}  // namespace

Help::Help(forms::HelpEngine& engine, forms::AppSettings& app,
           std::function<std::string()> programFolder)
    : m_engine(engine), m_app(app), m_programFolder(std::move(programFolder)) {}

void Help::InitHelp(forms::WindowHandle owner) {
    m_owner = owner;
    const std::string folder = m_programFolder();
    const std::string_view trimmed = base::Trim(folder);
    // Keeps a root folder from getting a second separator: "/" gives "/NOMVEX.HLP", while
    // "/opt/app" has one added and gives "/opt/app/NOMVEX.HLP".
    const bool endsInSeparator = !trimmed.empty() && trimmed.back() == '/';
    m_app.SetHelpFile(folder + (endsInSeparator ? "" : "/") + std::string(kFileName));
    m_windowInfo.wStructSize = forms::HelpWinInfo::kNarrowSize;
    m_windowInfo.x = 256;
    m_windowInfo.y = 256;
    m_windowInfo.dx = 512;
    m_windowInfo.dy = 512;
    m_windowInfo.rgchMember = {'\0', '\0'};
    // wMax is never set: 0.
}

void Help::Send(const std::string& file, std::uint32_t command,
                const forms::HelpEngine::Data& data) {
    m_engine.Call(m_owner, file, command, data);
}

void Help::ShowHelpPopup(std::int32_t context) {
    Send(HelpFilePath(), forms::HelpEngine::kContextPopup, AsData(context));
}

void Help::ShowHelpTopic(std::int32_t context) {
    Send(HelpFilePath(), forms::HelpEngine::kContext, AsData(context));
}

void Help::ShowFixedHelpTopic() {
    Send(HelpFilePath(), forms::HelpEngine::kContext, kFixedTopic);
}

void Help::ShowHelpContents() {
    Send(HelpFilePath(), forms::HelpEngine::kContents, std::uint32_t{0});
}

void Help::ShowHelpFinder() {
    Send(HelpFilePath(), forms::HelpEngine::kFinder, std::uint32_t{0});
}

void Help::ShowHelpOnHelp() {
    Send(HelpFilePath(), forms::HelpEngine::kHelpOnHelp, std::uint32_t{0});
}

void Help::ShowHelpTopicWnd02(std::int32_t context) {
    // Path, '>' and window name form one string, which is how WinHelp is told the window to show a
    // topic in.
    Send(HelpFilePath() + ">HlpWnd02", forms::HelpEngine::kContext, AsData(context));
}

void Help::ShowHelpTopicWnd03(std::int32_t context) {
    Send(HelpFilePath() + ">HlpWnd03", forms::HelpEngine::kContext, AsData(context));
}

void Help::SearchHelp() {
    Send(HelpFilePath(), forms::HelpEngine::kPartialKey, std::string());
}

void Help::SearchHelpFor(std::string_view key) {
    // The key is trimmed, whereas RunHelpMacro passes its macro on exactly as given.
    Send(HelpFilePath(), forms::HelpEngine::kPartialKey, std::string(base::Trim(key)));
}

void Help::RunHelpMacro(std::string_view macro) {
    Send(HelpFilePath(), forms::HelpEngine::kCommand, std::string(macro));
}

void Help::SetHelpWindowPos(std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy) {
    m_windowInfo.x = x;
    m_windowInfo.y = y;
    m_windowInfo.dx = dx;
    m_windowInfo.dy = dy;
    // Sent after the members are updated, so HelpWindowInfo agrees with what the engine was given;
    // the structure size from InitHelp goes along unchanged.
    Send(HelpFilePath(), forms::HelpEngine::kSetWinPos, m_windowInfo.NarrowBytes());
}

void Help::QuitHelp() {
    Send(HelpFilePath(), forms::HelpEngine::kQuit, std::string(4, '\0'));
}

}  // namespace nomvex::help
