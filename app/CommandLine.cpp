/*
 * Sorts the arguments in one pass into an action, at most one folder and the pointers meant for
 * Qt; the pass ends at the first help, version or error. The constructor asks nothing of the file
 * system. StartFolder does that in a separate step, turning the folder text into an absolute path
 * or a reason for failure.
 */
#include "app/CommandLine.h"

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace nomvex::app {

namespace {

// The options QGuiApplication, QApplication and the X11 and Wayland platform plugins read
// from the command line. Qt takes each with one dash or two, and those with a value also as
// NAME=VALUE; -qmljsdebugger only so.
constexpr std::string_view kQtWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "visual",
};
// These take no value: -sync goes to Qt, while -sync=1 ends as an unknown option.
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool Among(std::string_view name, const auto& names) {
    for (const std::string_view known : names) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

CommandLine::CommandLine(int argc, char** argv) {
    // argc can be 0, so a literal then fills the name's slot; the cast only fits the pointer type,
    // and the text must not be written to.
    m_qtArguments.push_back(argc > 0 ? argv[0] : const_cast<char*>("nomvex"));
    bool options = true;
    // Only the first error is kept, and changing the action also ends the loop at its next test.
    auto wrong = [this](std::string error) {
        if (m_action == Action::Run) {
            m_action = Action::Wrong;
            m_error = std::move(error);
        }
    };
    for (int i = 1; i < argc && m_action == Action::Run; ++i) {
        const std::string_view arg = argv[i];
        // A lone - counts as a folder name, as does whatever follows --: the arguments -- -old
        // give the folder -old.
        if (!options || !arg.starts_with('-') || arg == "-") {
            // An empty m_folder means that none was given, which the test for a second folder
            // relies on, so an empty name cannot be accepted.
            if (arg.empty()) {
                wrong("an empty folder name");
            } else if (!m_folder.empty()) {
                wrong("more than one folder given");
            } else {
                m_folder = std::string(arg);
            }
            continue;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            m_action = Action::Help;
            continue;
        }
        if (arg == "--version") {
            m_action = Action::Version;
            continue;
        }
        // Both -style=x and --style=x give the name style here; Qt still receives the whole
        // argument from argv.
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool withValue = equals != std::string_view::npos;
        if (withValue) {
            name = name.substr(0, equals);
        }
        if (Among(name, kQtWithValue)) {
            m_qtArguments.push_back(argv[i]);
            if (!withValue) {
                if (i + 1 >= argc) {
                    wrong("the option " + std::string(arg) + " needs a value");
                    continue;
                }
                // The next argument is the value whatever it looks like: in -title --help the
                // second word goes to Qt and no usage is printed. Advancing i keeps it from being
                // read again as an option or folder.
                m_qtArguments.push_back(argv[++i]);
            }
            m_platformChosen = m_platformChosen || name == "platform";
        } else if ((Among(name, kQtFlags) && !withValue) ||
                   (name == "qmljsdebugger" && withValue)) {
            m_qtArguments.push_back(argv[i]);
        } else {
            wrong("unknown option " + std::string(arg));
        }
    }
    // Counted before the end mark is added: -style fusion gives a count of 3, with 4 entries in
    // the vector.
    m_qtCount = static_cast<int>(m_qtArguments.size());
    m_qtArguments.push_back(nullptr);  // argv's own end mark, which Qt passes on
}

const char* CommandLine::Usage() {
    return "usage: nomvex [FOLDER] [QT-OPTION...]\n"
           "       nomvex --help | --version\n"
           "Starts Nomvex Pro, the batch renamer, with its folder lists on FOLDER (on the\n"
           "folder that holds FOLDER when it is a file), or on the current folder.\n"
           "\n"
           "  -h, --help    print this text and exit\n"
           "  --version     print the name and version and exit\n"
           "  --            what follows is FOLDER, even if it starts with -\n"
           "\n"
           "Qt's own options, such as -platform NAME, -style NAME or -reverse, are passed\n"
           "to Qt. To rename from a terminal or a script, use nomvex-rename.\n"
           "\n"
           "Exits with 0 when the main window is closed, 1 when FOLDER cannot be used or a\n"
           "window cannot be shown (saying why), and 2 for wrong arguments or when there\n"
           "is no display.\n";
}

const char* CommandLine::VersionLine() {
    return "Nomvex Pro " NOMVEX_VERSION "\n";
}

std::string CommandLine::StartFolder(const std::string& argument, std::string& why) {
    char resolved[PATH_MAX];
    if (::realpath(argument.c_str(), resolved) == nullptr) {
        why = "cannot use the folder " + argument + ": " + std::strerror(errno);
        return {};
    }
    struct stat st;
    if (::stat(resolved, &st) != 0) {
        why = "cannot use the folder " + argument + ": " + std::strerror(errno);
        return {};
    }
    std::string folder = resolved;
    // Links are already resolved, so a link to a file leads to the folder of its target, not to
    // the one holding the link.
    if (!S_ISDIR(st.st_mode)) {
        // realpath gives an absolute path without a trailing slash, so the holder is the
        // part before the last slash, or / itself.
        const std::size_t slash = folder.rfind('/');
        // For /home/a.txt the slash is at 5 and /home remains; for /a.txt it is at 0, and cutting
        // there would leave the empty string that signals failure.
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    return folder;
}

}  // namespace nomvex::app
