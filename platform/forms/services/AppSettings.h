#pragma once

#include <string>

namespace nomvex::forms {

// The program's folder and the help file that the whole program uses.
class AppSettings {
public:
    // The folder that holds the running program's real executable (links on the way to it,
    // as the one on the PATH, are followed), without a trailing '/' except at the root. The
    // program reads its files from there: the face rules, the sound module, the help book.
    static std::string ProgramFolder();

    const std::string& HelpFile() const { return m_helpFile; }
    void SetHelpFile(std::string path) { m_helpFile = std::move(path); }

private:
    std::string m_helpFile;
};

}  // namespace nomvex::forms
