#pragma once

#include "platform/qt/services/SoundModule.h"

#include <QObject>

namespace nomvex::qtui {

// The sound module's root object, found by QPluginLoader: its outputs play through Qt
// Multimedia's QSoundEffect.
class QtSoundModule final : public QObject, public SoundModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NOMVEX_SOUND_MODULE_IID)
    Q_INTERFACES(nomvex::qtui::SoundModule)

public:
    std::unique_ptr<SoundOutput> MakeOutput() override;
};

}  // namespace nomvex::qtui
