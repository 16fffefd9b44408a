#pragma once

#include "platform/forms/services/SoundPlayer.h"

#include <memory>
#include <string>
#include <string_view>

class QSoundEffect;

namespace nomvex::qtui {

// Plays WAV files through Qt Multimedia without waiting for them. Like the Windows call it
// stands in for, a new sound ends the one still playing. A file that is missing, is not a
// WAV file, or finds no audio output plays nothing and says so by returning false; there is
// never a default sound in its place.
class QtSoundPlayer final : public forms::SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    bool Play(std::string_view fileName) override;

    // The file a name stands for: '\' separators read as '/', a relative name taken from the
    // current folder. Empty for an empty name.
    static std::string SoundFilePath(std::string_view fileName);
    // Whether a file starts as a RIFF WAVE file does.
    static bool LooksLikeWav(const std::string& path);

private:
    std::unique_ptr<QSoundEffect> m_playing;
};

}  // namespace nomvex::qtui
