#pragma once

#include <string>
#include <vector>

namespace nomvex::app {

// The program's command line, read before Qt or any display is touched: our own options and
// the start folder are taken out, and Qt's own options are kept, in their order, for Qt.
class CommandLine {
public:
    enum class Action {
        Run,      // start the windows
        Help,     // print the usage on standard output, exit 0
        Version,  // print the name and version, exit 0
        Wrong,    // print Error() and the usage on standard error, exit 2
    };

    // argv must outlive the object: QtArguments() points into it.
    CommandLine(int argc, char** argv);

    Action What() const { return m_action; }
    // Wrong: what was wrong, as one line without the program's name.
    const std::string& Error() const { return m_error; }
    // The FOLDER argument as given; empty when there was none.
    const std::string& Folder() const { return m_folder; }
    // Qt's -platform was given, which stands for a display as QT_QPA_PLATFORM does.
    bool PlatformChosen() const { return m_platformChosen; }

    // The program's name and Qt's options, for QApplication, which takes out what it knows.
    // Both stay valid while the object lives; QApplication keeps the count by reference.
    int& QtArgumentCount() { return m_qtCount; }
    char** QtArguments() { return m_qtArguments.data(); }

    static const char* Usage();
    static const char* VersionLine();

    // The folder the lists start on for a FOLDER argument: the folder itself, or the folder
    // that holds it when it names another kind of file; links resolved. Empty, with why set,
    // when there is no such file or it cannot be reached.
    static std::string StartFolder(const std::string& argument, std::string& why);

private:
    Action m_action = Action::Run;
    std::string m_error;
    std::string m_folder;
    bool m_platformChosen = false;
    std::vector<char*> m_qtArguments;
    int m_qtCount = 0;
};

}  // namespace nomvex::app
