// A hosted control whose window moves to a screen of another density: it draws again at the
// new screen's device pixels when the window changes screens, before any paint. The offscreen
// platform's two screens (offscreen-two-screens.json) are 96 and 192 dots per inch.

#include "platform/forms/hosting/ControlSurface.h"
#include "platform/forms/hosting/CustomControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace nomvex;

namespace {

// Fills its surface black and counts its repaints.
class FillingControl final : public forms::CustomControl {
public:
    explicit FillingControl(forms::ControlSurface& surface) : m_surface(surface) {}
    static inline int paints = 0;
    void Resize() override {
        ++paints;
        const gdi::RECT all{0, 0, m_surface.WidthPixels(), m_surface.HeightPixels()};
        auto black = gdi::CreateSolidBrush(gdi::RGB(0, 0, 0));
        gdi::FillRect(m_surface.Dc(), &all, black);
    }

private:
    forms::ControlSurface& m_surface;
};

}  // namespace

class ScreenChangeTest : public QObject {
    Q_OBJECT

private slots:
    void theControlFollowsItsWindowToADenserScreenAndBack() {
        QScreen* plain = nullptr;
        QScreen* dense = nullptr;
        for (QScreen* screen : QGuiApplication::screens()) {
            (screen->name() == QLatin1String("Dense") ? dense : plain) = screen;
        }
        QVERIFY(plain && dense);
        qtui::QtServices services;
        QWidget window;
        window.resize(100, 50);
        auto* host = new qtui::QtControlHost(
            &window, services,
            [](forms::ControlSurface& surface) {
                return std::make_unique<FillingControl>(surface);
            },
            40, 20);
        host->Site().InitNew();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.windowHandle()->setScreen(plain);
        QCOMPARE(host->ShownImage().size(), QSize(40, 20));

        // No paint may run from here on: the change of screen alone must bring the new image.
        window.setUpdatesEnabled(false);
        const int before = FillingControl::paints;
        window.windowHandle()->setScreen(dense);
        // At once, on the change of screen.
        QCOMPARE(host->ShownImage().size(), QSize(80, 40));
        QCOMPARE(host->ShownImage().devicePixelRatio(), 2.0);
        QCOMPARE(FillingControl::paints, before + 1);
        QCOMPARE(qGray(host->ShownImage().pixel(79, 39)), 0);  // drawn to the last device pixel

        window.windowHandle()->setScreen(plain);
        QCOMPARE(host->ShownImage().size(), QSize(40, 20));
        QCOMPARE(FillingControl::paints, before + 2);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" NOMVEX_OFFSCREEN_CONFIG);
    QApplication application(argc, argv);
    ScreenChangeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenChangeTest.moc"
