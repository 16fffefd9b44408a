#pragma once

#include "platform/forms/services/SoundPlayer.h"

#include <memory>
#include <string>
#include <string_view>

class QPluginLoader;

namespace nomvex::qtui {

class SoundOutput;

// Plays WAV files without waiting for them, through the sound module, which brings in Qt
// Multimedia and is loaded only when a sound first plays. Like the Windows call it stands in
// for, a new sound ends the one still playing. A file that is missing, is not a WAV file, or
// finds no audio output or no sound module plays nothing and says so by returning false;
// there is never a default sound in its place.
class QtSoundPlayer final : public forms::SoundPlayer {
public:
    // The module file to load on the first sound: by default the one in the program's folder.
    explicit QtSoundPlayer(std::string modulePath = DefaultModulePath());
    ~QtSoundPlayer() override;

    bool Play(std::string_view fileName) override;

    // Whether the module has been loaded: false until a sound that can play is asked for, and
    // false for good once the module failed to load.
    bool ModuleLoaded() const { return m_output != nullptr; }

    static std::string DefaultModulePath();
    // The file a name stands for: '\' separators read as '/', a relative name taken from the
    // current folder. Empty for an empty name.
    static std::string SoundFilePath(std::string_view fileName);
    // Whether a file starts as a RIFF WAVE file does.
    static bool LooksLikeWav(const std::string& path);

private:
    void LoadModule();

    std::string m_modulePath;
    bool m_loadTried = false;
    std::unique_ptr<QPluginLoader> m_loader;
    std::unique_ptr<SoundOutput> m_output;
};

}  // namespace nomvex::qtui
