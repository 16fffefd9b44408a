#pragma once

#include <string_view>

namespace nomvex::forms {

// Plays a WAV file without waiting for it, with no default sound when it cannot be played.
// A name written with '\' separators (".\resources\click.wav") is read with '/'; a relative
// name is taken from the current folder. An empty name plays nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // True when the sound started.
    virtual bool Play(std::string_view fileName) = 0;
};

}  // namespace nomvex::forms
