#include "platform/qt/services/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <fstream>

namespace nomvex::qtui {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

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
    if (QMediaDevices::audioOutputs().isEmpty()) {
        return false;
    }
    m_playing.reset();  // the sound still playing ends here
    m_playing = std::make_unique<QSoundEffect>();
    m_playing->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
    // Loading is asynchronous: the effect plays as soon as it has read the file.
    m_playing->play();
    return true;
}

}  // namespace nomvex::qtui
