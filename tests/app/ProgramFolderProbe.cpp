// Stands in for the program in the install test: copied into the installed program's folder
// and started through a link on the PATH, it tells which folder it takes for its own, the
// folder it runs in, and whether the files of its folder serve it as they serve the program.
// Usage: program-folder-probe WAV-FILE

#include "platform/forms/services/AppSettings.h"
#include "platform/qt/forms/FontRules.h"
#include "platform/qt/services/QtSoundPlayer.h"

#include <QGuiApplication>

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: program-folder-probe WAV-FILE\n");
        return 2;
    }
    const std::string folder = nomvex::forms::AppSettings::ProgramFolder();
    std::printf("folder %s\n", folder.c_str());
    char cwd[PATH_MAX];
    std::printf("cwd %s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::string why;
    const bool fonts = nomvex::qtui::UseFontRules(folder + "/nomvex-fonts.conf", why);
    std::printf("fonts %s\n", fonts ? "ok" : why.c_str());
    // As in the program, Qt's font database takes over fontconfig's configuration and frees
    // it, rules and all, when the application ends.
    QGuiApplication application(argc, argv);
    nomvex::qtui::QtSoundPlayer player;
    player.Play(argv[1]);
    std::printf("sound module %s\n", player.ModuleLoaded() ? "loaded" : "absent");
    return 0;
}
