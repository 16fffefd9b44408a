#include "platform/qt/services/QtSoundPlayer.h"

#include "platform/forms/services/AppSettings.h"
#include "platform/qt/services/SoundModule.h"

#include <QPluginLoader>

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <fstream>
#include <utility>

namespace nomvex::qtui {

QtSoundPlayer::QtSoundPlayer(std::string modulePath) : m_modulePath(std::move(modulePath)) {}

// The module stays loaded after the player: Qt Multimedia keeps threads and backends of its
// own running that do not survive their code being taken away.
QtSoundPlayer::~QtSoundPlayer() = default;

std::string QtSoundPlayer::DefaultModulePath() {
    return forms::AppSettings::ProgramFolder() + "/nomvex-sound.so";
}

void QtSoundPlayer::LoadModule() {
    m_loadTried = true;
    struct stat st;
    if (::stat(m_modulePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return;  // installed without sound
    }
    m_loader = std::make_unique<QPluginLoader>(QString::fromLocal8Bit(m_modulePath.c_str()));
    auto* module = qobject_cast<SoundModule*>(m_loader->instance());
    if (module) {
        m_output = module->MakeOutput();
    }
}

std::string QtSoundPlayer::SoundFilePath(std::string_view fileName) {
    std::string path(fileName);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.empty() || path[0] == '/') {
        return path;
    }
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) {
        return path;  // no current folder to read it from: the relative name as it is
    }
    std::string folder = cwd;
    return folder == "/" ? "/" + path : folder + "/" + path;
}

bool QtSoundPlayer::LooksLikeWav(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    char header[12] = {};
    if (!in.read(header, sizeof header)) {
        return false;
    }
    return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

bool QtSoundPlayer::Play(std::string_view fileName) {
    const std::string path = SoundFilePath(fileName);
    if (path.empty() || !LooksLikeWav(path)) {
        return false;
    }
    if (!m_loadTried) {
        LoadModule();
    }
    return m_output && m_output->Play(path);
}

}  // namespace nomvex::qtui
