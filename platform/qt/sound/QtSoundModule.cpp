#include "platform/qt/sound/QtSoundModule.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace nomvex::qtui {

namespace {

class EffectOutput final : public SoundOutput {
public:
    bool Play(const std::string& path) override {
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

private:
    std::unique_ptr<QSoundEffect> m_playing;
};

}  // namespace

std::unique_ptr<SoundOutput> QtSoundModule::MakeOutput() {
    return std::make_unique<EffectOutput>();
}

}  // namespace nomvex::qtui
