// The sound player and its module: Qt Multimedia is brought in only by the first sound that
// can play, and a missing module makes every sound a silent false.

#include "platform/qt/services/QtSoundPlayer.h"

#include "tests/support/TempFolder.h"

#include <QTest>

#include <unistd.h>
#include <cstdint>
#include <fstream>
#include <string>

using namespace nomvex;

namespace {

// Whether Qt Multimedia's library is mapped into this process.
bool MultimediaLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libQt6Multimedia") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A tenth of a second of a 400 Hz square wave: 8-bit mono PCM at 8000 samples a second, in
// the RIFF layout (a 44-byte header, then the samples).
std::string SquareWave() {
    const std::uint32_t samples = 800;
    std::string wav;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto put16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    put32(36 + samples);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);     // PCM
    put16(1);     // one channel
    put32(8000);  // samples a second
    put32(8000);  // bytes a second
    put16(1);     // bytes a frame
    put16(8);     // bits a sample
    wav += "data";
    put32(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        wav.push_back(static_cast<char>((i / 10) % 2 ? 0xC0 : 0x40));
    }
    return wav;
}

}  // namespace

class QtSoundPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void soundFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");  // %1 is the current folder
        QTest::newRow("windows relative") << ".\\resources\\click.wav"
                                          << "%1/./resources/click.wav";
        QTest::newRow("plain relative") << "over.wav"
                                        << "%1/over.wav";
        QTest::newRow("absolute") << "/usr/share/sounds/a.wav"
                                  << "/usr/share/sounds/a.wav";
        QTest::newRow("absolute with backslashes") << "\\tmp\\a.wav"
                                                   << "/tmp/a.wav";
        QTest::newRow("empty") << ""
                               << "";
    }
    void soundFileNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        char cwd[4096];
        QVERIFY(::getcwd(cwd, sizeof cwd));
        QCOMPARE(QString::fromStdString(qtui::QtSoundPlayer::SoundFilePath(name.toStdString())),
                 QString(expected).replace(QStringLiteral("%1"), QString::fromLocal8Bit(cwd)));
    }

    void soundIsSilentWhenItCannotPlay() {
        test::TempFolder folder;
        folder.Write("text.wav", "this is no sound at all");
        folder.Write("short.wav", "RIFF");
        qtui::QtSoundPlayer player;
        QVERIFY(!player.Play(""));
        QVERIFY(!player.Play(folder.PathOf("missing.wav")));
        QVERIFY(!player.Play(folder.PathOf("text.wav")));
        QVERIFY(!player.Play(folder.PathOf("short.wav")));
        QVERIFY(!player.Play(folder.Path()));  // a folder
        folder.Write("real.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
        QVERIFY(qtui::QtSoundPlayer::LooksLikeWav(folder.PathOf("real.wav")));
    }

    // Before any test below loads the module.
    void withoutTheModuleEverySoundIsASilentFalse() {
        test::TempFolder folder;
        folder.Write("tone.wav", SquareWave());
        folder.Write("not-a-module.so", "this is no shared library");
        for (const std::string& module :
             {folder.PathOf("missing.so"), folder.PathOf("not-a-module.so"), folder.Path(),
              folder.PathOf("tone.wav")}) {
            qtui::QtSoundPlayer player(module);
            QVERIFY(!player.Play(folder.PathOf("tone.wav")));
            QVERIFY(!player.Play(folder.PathOf("tone.wav")));  // and again, without a retry
            QVERIFY(!player.ModuleLoaded());
        }
        QVERIFY(!MultimediaLoaded());
    }

    void theModuleIsLoadedByTheFirstSoundThatCanPlay() {
        QVERIFY(!MultimediaLoaded());
        test::TempFolder folder;
        folder.Write("tone.wav", SquareWave());
        folder.Write("text.wav", "this is no sound at all");
        qtui::QtSoundPlayer player(NOMVEX_SOUND_MODULE);
        QVERIFY(!player.Play(""));
        QVERIFY(!player.Play(folder.PathOf("missing.wav")));
        QVERIFY(!player.Play(folder.PathOf("text.wav")));
        QVERIFY(!player.ModuleLoaded());
        QVERIFY(!MultimediaLoaded());

        const bool started = player.Play(folder.PathOf("tone.wav"));
        QVERIFY(player.ModuleLoaded());
        QVERIFY(MultimediaLoaded());
        // Whether it is heard depends on the machine having an audio output; when it has, a
        // second sound replaces the first.
        if (started) {
            QVERIFY(player.Play(folder.PathOf("tone.wav")));
            QTest::qWait(150);
        }
        // A second player takes the module already loaded.
        qtui::QtSoundPlayer another(NOMVEX_SOUND_MODULE);
        QCOMPARE(another.Play(folder.PathOf("tone.wav")), started);
        QVERIFY(another.ModuleLoaded());
    }
};

QTEST_MAIN(QtSoundPlayerTest)
#include "QtSoundPlayerTest.moc"
