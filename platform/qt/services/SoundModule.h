#pragma once

// What the sound module offers the program: Qt Multimedia behind two small interfaces, so that
// only the module links it and the program loads it when a sound first plays.

#include <QtPlugin>

#include <memory>
#include <string>

namespace nomvex::qtui {

// One player's sound: a new sound ends the one still playing, and destroying it ends it too.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts a WAV file at an absolute path without waiting for it. False when there is no
    // audio output.
    virtual bool Play(const std::string& path) = 0;
};

// The module's root object: keeps no state, so that each player owns what it plays.
class SoundModule {
public:
    virtual ~SoundModule() = default;
    virtual std::unique_ptr<SoundOutput> MakeOutput() = 0;
};

}  // namespace nomvex::qtui

// The version at the end changes with any change of the interfaces above, so that a module
// of another build is refused rather than called wrongly.
#define NOMVEX_SOUND_MODULE_IID "nomvex.SoundModule/1"
Q_DECLARE_INTERFACE(nomvex::qtui::SoundModule, NOMVEX_SOUND_MODULE_IID)
