// A custom control hosted on a window loaded from its description: its place, its property
// bag both ways, its events, its region, and Qt's input reaching it in Windows' codes.

#include "platform/forms/hosting/ControlSurface.h"
#include "platform/forms/hosting/CustomControl.h"
#include "platform/forms/objects/Picture.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Gdi.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace nomvex;

namespace {

// Writes down every notice with its arguments, keeps a caption, cuts its top-left pixel out
// of its window and raises Click on a left release.
class RecordingControl final : public forms::CustomControl {
public:
    // Pixels are chosen so that the mouse positions in the log equal the widget positions the
    // tests send: a press at 3,4 is logged as "3,4".
    explicit RecordingControl(forms::ControlSurface& surface) : m_surface(surface) {
        m_surface.SetScaleMode(forms::ControlSurface::kPixels);
    }
    // Static because the form makes the control through a factory; tests read the log without
    // needing the instance. It outlives each form, so init() empties it.
    static inline std::vector<std::string> log;
    std::string caption;
    std::int32_t style = 2;

    // The display name is the default caption, so a description without a caption shows the
    // control's own name.
    void ReadProperties(const forms::PropertyBag& bag) override {
        caption = bag.ReadText("Caption", m_surface.GetAmbient().displayName);
        style = bag.ReadInt32("ButtonStyle", 2);
    }
    // The defaults must match those in ReadProperties. A value equal to its default is not
    // written, and would come back as something else if the two differed.
    void WriteProperties(forms::PropertyBag& bag) override {
        bag.WriteText("Caption", caption, m_surface.GetAmbient().displayName);
        bag.WriteInt32("ButtonStyle", style, 2);
    }
    // Takes the 1 x 1 square at the origin out of the full rectangle, with the same region as
    // source and result. At 81 x 25 pixels that leaves 2024 of 2025 inside.
    void Resize() override {
        auto region = gdi::CreateRectRgn(0, 0, m_surface.WidthPixels(), m_surface.HeightPixels());
        gdi::CombineRgn(region, region, gdi::CreateRectRgn(0, 0, 1, 1), gdi::RGN_DIFF);
        m_surface.SetWindowRegion(region);
    }
    void MouseDown(int b, int s, float x, float y) override { Note("down", b, s, x, y); }
    void MouseUp(int b, int s, float x, float y) override {
        Note("up", b, s, x, y);
        // Button code 1 is the left button. Other buttons are logged but raise no event.
        if (b == 1) {
            m_surface.RaiseEvent("Click");
        }
    }
    void KeyDown(int code, int shift) override {
        log.push_back("keydown " + std::to_string(code) + " " + std::to_string(shift));
    }
    void KeyPress(int ascii) override { log.push_back("keypress " + std::to_string(ascii)); }
    void AmbientChanged(std::string_view property) override {
        log.push_back("ambient " + std::string(property));
    }
    void KeyUp(int code, int shift) override {
        log.push_back("keyup " + std::to_string(code) + " " + std::to_string(shift));
    }

private:
    // Gives lines such as "down 1 1 3,4": what happened, button, shift state, then the position
    // with fractions cut off.
    void Note(const char* what, int b, int s, float x, float y) {
        log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    }
    forms::ControlSurface& m_surface;
};

// Places are in twips, 15 to a pixel here. The kind "Recording" must match the name registered in
// init(), and the bag's keys are in lower case although the control asks for "Caption" and
// "ButtonStyle".
constexpr const char* kWindow = R"(window demo {
    caption = "Demo"
    client-size = 3000, 1500
    font { name = "Tahoma" size = 8.25 }
    control Frame1 : frame {
        place = 150, 150, 2700, 1200
        caption = "Frame"
    }
    control Button1 : Recording in Frame1 {
        place = 150, 300, 1215, 375
        properties {
            caption = "Open File"
            buttonstyle = 3
        }
    }
}
)";

}  // namespace

// Every test function, and every data row, gets its own services, environment and shown form from
// init(), and cleanup() takes them down again. Tests can therefore change the control, its ambient
// or its handlers without affecting each other.
class HostedControlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qtui::QtServices> services;
    // Refers to the services and is used by the form, hence its place between them in both init()
    // and cleanup().
    std::unique_ptr<qtui::QtFormEnvironment> environment;
    std::unique_ptr<qtui::QtForm> form;
    // Borrowed from the form's widgets, so it is usable only between init() and cleanup().
    qtui::QtControlHost* host = nullptr;

private slots:
    void init() {
        RecordingControl::log.clear();
        services = std::make_unique<qtui::QtServices>();
        environment = std::make_unique<qtui::QtFormEnvironment>(*services);
        // Comes before FromText, because the description names this kind and the form must know
        // how to make it.
        qtui::AddHostedControl(*environment, "Recording", [](forms::ControlSurface& surface) {
            return std::make_unique<RecordingControl>(surface);
        });
        auto made = qtui::QtForm::FromText(*environment, kWindow, "demo.form");
        QVERIFY2(made, made ? "" : made.Error().ToString().c_str());
        form = std::move(made.Value());
        QVERIFY(form->Show());
        // The tests send mouse and key input to the window and wait for focus, so it has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
        host = qtui::FindHosted(*form, "Button1");
        QVERIFY(host);
    }

    void cleanup() {
        // Reverse order of construction: the form goes before the environment it was made with,
        // and that before the services it refers to.
        form.reset();
        environment.reset();
        services.reset();
    }

    void isPlacedAndLoadedFromItsDescription() {
        // 150, 300 twips inside the frame; 1215 x 375 twips are 81 x 25 pixels.
        QCOMPARE(host->geometry(), QRect(10, 20, 81, 25));
        QCOMPARE(host->parentWidget(), form->Find<QWidget>("Frame1"));
        QCOMPARE(host->ambient.displayName, std::string("Button1"));
        QCOMPARE(host->ambient.font.name, std::string("Tahoma"));
        // The cast is sound because the factory registered in init() makes nothing but
        // RecordingControl.
        auto& control = static_cast<RecordingControl&>(host->Control());
        QCOMPARE(control.caption, std::string("Open File"));
        QCOMPARE(control.style, 3);
        QCOMPARE(host->Hwnd(), form->HandleOf("Button1"));
        QVERIFY(host->Hwnd() != 0);
        // The extender names the window itself as parent, although the widget's direct parent is
        // Frame1.
        QCOMPARE(host->GetExtender().parentWindow, form->Handle());
    }

    // The window's picture as the control copies it from its extender: made on the first
    // ask and kept, never for a control that does not ask; a window without one gives none.
    void theWindowsPictureIsMadeOnTheFirstAskOnly() {
        QVERIFY(!host->GetExtender().containerPicture);
        int made = 0;
        const forms::PictureRef picture = forms::Picture::Empty();
        host->SetContainerPicture([&] {
            ++made;
            return picture;
        });
        // Handing over the function must not call it. The first read below calls it, and the
        // second gets the kept picture, so the count ends at 1.
        QCOMPARE(made, 0);
        QCOMPARE(host->GetExtender().containerPicture, picture);
        QCOMPARE(host->GetExtender().containerPicture, picture);
        QCOMPARE(made, 1);
    }

    void savesTheBagItWasLoadedFrom() {
        const forms::PropertyBag saved = host->Site().Save();
        QCOMPARE(saved.ReadText("caption", ""), std::string("Open File"));
        QCOMPARE(saved.ReadInt32("buttonstyle", 0), 3);
        // The extents are in hundredths of a millimetre: 1215 twips x 2540 / 1440 = 2143.1, and
        // 375 x 2540 / 1440 = 661.5, stored as 2143 and 661.
        QCOMPARE(saved.ReadInt32("_extentx", 0), 2143);
        QCOMPARE(saved.ReadInt32("_extenty", 0), 661);
        // Two entries written by the control and two extents added around it.
        QCOMPARE(saved.Entries().size(), std::size_t{4});
        // Names come out in lower case even though WriteProperties spells them "Caption" and
        // "ButtonStyle".
        for (const auto& [name, value] : saved.Entries()) {
            QCOMPARE(QString::fromStdString(name), QString::fromStdString(name).toLower());
        }
        // A default is left out: back to the display name, the caption is not written.
        auto& control = static_cast<RecordingControl&>(host->Control());
        control.caption = "Button1";
        QVERIFY(!host->Site().Save().Has("Caption"));
    }

    // An X server's backing store has no alpha; a Wayland compositor's has, and blends by it.
    void showsItsPixelsOpaqueOnEveryBackingStore_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("X, RGB32") << int(QImage::Format_RGB32);
        QTest::newRow("Wayland, premultiplied ARGB32") << int(QImage::Format_ARGB32_Premultiplied);
    }
    void showsItsPixelsOpaqueOnEveryBackingStore() {
        QFETCH(int, format);
        const gdi::HDC& dc = host->Site().Surface().Dc();
        const gdi::RECT all{0, 0, 81, 25};
        // Draws straight into the control's surface, with no repaint by the control itself. The
        // single pixels cover black, white and a colour with three different channels, so a
        // swapped or altered channel would show.
        gdi::FillRect(dc, &all, gdi::CreateSolidBrush(gdi::RGB(0x12, 0x34, 0x56)));
        gdi::SetPixelV(dc, 5, 6, gdi::RGB(0, 0, 0));
        gdi::SetPixelV(dc, 7, 8, gdi::RGB(255, 255, 255));
        gdi::SetPixelV(dc, 9, 10, gdi::RGB(0xFE, 0x01, 0x80));
        QImage store(host->size(), static_cast<QImage::Format>(format));
        // Starting from transparent means a pixel the host does not paint opaquely keeps an alpha
        // below 255 and is missed by the count below.
        store.fill(Qt::transparent);
        // Empty flags leave out the window background and child widgets, so the store holds only
        // what the host paints itself.
        host->render(&store, QPoint(), QRegion(), QWidget::RenderFlags());

        QCOMPARE(store.pixel(5, 6), qRgb(0, 0, 0));
        QCOMPARE(store.pixel(7, 8), qRgb(255, 255, 255));
        QCOMPARE(store.pixel(9, 10), qRgb(0xFE, 0x01, 0x80));
        int opaque = 0;
        for (int y = 0; y < store.height(); ++y) {
            for (int x = 0; x < store.width(); ++x) {
                opaque += qAlpha(store.pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        // Every pixel but the one the window's region leaves out.
        if (format == QImage::Format_ARGB32_Premultiplied) {
            // 2025 pixels less the one at the top left, which must keep the store's transparent
            // fill. RGB32 has no alpha to tell this by, so the check is for ARGB32 only.
            QCOMPARE(opaque, 81 * 25 - 1);
            QCOMPARE(store.pixel(0, 0), qRgba(0, 0, 0, 0));
        }
        QCOMPARE(store.pixel(40, 12), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(host->ShownImage().pixel(9, 10), qRgb(0xFE, 0x01, 0x80));
    }

    void takesInputOnlyInsideItsRegion() {
        QWidget* frame = host->parentWidget();
        // childAt() takes the frame's coordinates, hence host->pos(). It respects the mask: the
        // cut corner finds no child, while its neighbour and the last pixel, 80,24 of 81 x 25,
        // find the host.
        QVERIFY(!host->mask().contains(QPoint(0, 0)));
        QCOMPARE(frame->childAt(host->pos() + QPoint(0, 0)), static_cast<QWidget*>(nullptr));
        QCOMPARE(frame->childAt(host->pos() + QPoint(1, 0)), static_cast<QWidget*>(host));
        QCOMPARE(frame->childAt(host->pos() + QPoint(80, 24)), static_cast<QWidget*>(host));
    }

    void eventsReachTheWindowsHandlers() {
        int clicks = 0;
        // Only the left click counts. The right one also reaches MouseUp, but with code 2, for
        // which the control raises nothing.
        host->On("Click", [&](forms::EventArgs&) { ++clicks; });
        QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(40, 12));
        QTest::mouseClick(host, Qt::RightButton, {}, QPoint(40, 12));
        QCOMPARE(clicks, 1);
    }

    void mouseInputComesInWindowsCodes() {
        QTest::mousePress(host, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 4));
        QTest::mouseRelease(host, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 4));
        QTest::mousePress(host, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
        QTest::mouseRelease(host, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
        QTest::mousePress(host, Qt::MiddleButton, Qt::AltModifier | Qt::ShiftModifier,
                          QPoint(7, 8));
        QTest::mouseRelease(host, Qt::MiddleButton, Qt::AltModifier | Qt::ShiftModifier,
                            QPoint(7, 8));
        // Buttons are 1 left, 2 right, 4 middle; modifiers are bits, 1 Shift, 2 Ctrl, 4 Alt. Alt
        // with Shift is therefore 4 + 1 = 5, and the release still carries the modifiers.
        const std::vector<std::string> expected = {"down 1 1 3,4", "up 1 1 3,4",   "down 2 2 5,6",
                                                   "up 2 2 5,6",   "down 4 5 7,8", "up 4 5 7,8"};
        QCOMPARE(RecordingControl::log, expected);
    }

    void hearsOfEveryAmbientChange() {
        RecordingControl::log.clear();
        forms::Ambient ambient = host->ambient;
        // The exact comparison at the end covers this call too: any notice from it would appear
        // ahead of the two expected ones.
        host->SetAmbient(ambient);  // nothing changed
        ambient.font.bold = true;
        ambient.userMode = false;
        host->SetAmbient(ambient);
        const std::vector<std::string> expected = {"ambient Font", "ambient UserMode"};
        QCOMPARE(RecordingControl::log, expected);
    }

    void theCharacterIsTheKeysText() {
        host->setFocus();
        // Focus may arrive through the event loop, so it is waited for. The log is emptied
        // afterwards, leaving only what the key itself causes.
        QTRY_VERIFY(host->hasFocus());
        RecordingControl::log.clear();
        QTest::keyClick(host, 'A');  // the text "A", as a caps-locked or shifted key gives it
        // Entry 0 is the key-down. No Shift is sent, yet 65 is expected where the plain "a" row
        // below expects 97, so the character must come from the event's text and not from the key
        // and modifiers.
        QCOMPARE(RecordingControl::log[1], std::string("keypress 65"));
    }

    void keysComeInWindowsCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        // 0 stands for a key that gives no character, for which no key press is expected.
        QTest::addColumn<int>("ascii");
        // The key code is that of the capital letter, 65, whichever case is typed; the character
        // is the small letter, 97.
        QTest::newRow("a") << int(Qt::Key_A) << 0 << 65 << 0 << int('a');
        QTest::newRow("shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << 112 << 1 << 0;
        QTest::newRow("5") << int(Qt::Key_5) << 0 << 53 << 0 << int('5');
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << 32 << 0 << 32;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << 13 << 0 << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 27 << 0 << 27;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0 << 0;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 123 << 0 << 0;
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << 37 << 0 << 0;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << 46 << 0 << 0;
        // Ctrl with a letter gives its control character: 'C' is 67, and 67 - 64 = 3.
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << 67 << 2 << 3;
    }
    void keysComeInWindowsCodes() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        QFETCH(int, ascii);
        host->setFocus();
        QTRY_VERIFY(host->hasFocus());
        RecordingControl::log.clear();
        QTest::keyClick(host, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        // Built from the inside out: the key's own notices first, then the modifier's around them.
        // For ctrl+c the result is keydown 17 2, keydown 67 2, keypress 3, keyup 67 2, keyup 17 0.
        std::vector<std::string> expected = {"keydown " + std::to_string(code) + " " +
                                             std::to_string(shift)};
        if (ascii) {
            expected.push_back("keypress " + std::to_string(ascii));
        }
        expected.push_back("keyup " + std::to_string(code) + " " + std::to_string(shift));
        // A key with a modifier comes between the modifier's own key-down and key-up.
        if (modifiers & Qt::ShiftModifier) {
            // The modifier's own notices carry the state after the change: 1 once Shift is down, 0
            // once it is up.
            expected.insert(expected.begin(), "keydown 16 1");
            expected.push_back("keyup 16 0");
        }
        if (modifiers & Qt::ControlModifier) {
            expected.insert(expected.begin(), "keydown 17 2");
            expected.push_back("keyup 17 0");
        }
        QCOMPARE(RecordingControl::log, expected);
    }
};

QTEST_MAIN(HostedControlTest)
#include "HostedControlTest.moc"
