// A label's text in a system colour, measured over its pixels: over a window's picture, on a
// colour of its own, and disabled. The system colours are the fixed table's (the highlight
// a dark navy, RGB 10, 36, 106).

#include "platform/qt/controls/QtLabel.h"

#include "platform/forms/objects/SystemColors.h"
#include "platform/qt/forms/FormWindow.h"
#include "tests/platform/qt/support/TextContrast.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using namespace nomvex;

namespace {

double HueDistance(const QColor& a, const QColor& b) {
    const double d = std::abs(a.hslHueF() - b.hslHueF()) * 360;
    return std::min(d, 360 - d);
}

QByteArray Told(const test::TextContrast& c) {
    return QByteArray::number(c.ratio, 'f', 2) + ":1, core " + c.core.name().toLatin1() + ", " +
           QByteArray::number(c.textPixels) + " pixels";
}

QImage Grab(QWidget& widget, const QRect& area) {
    return widget.grab(area).toImage();
}

}  // namespace

class QtLabelTest : public QObject {
    Q_OBJECT

private slots:
    void textOverAPictureReadsOnEveryPixelUnderIt() {
        // A dark picture with stripes from #101010 to #484848 under the label; the window's
        // own colour, where the picture does not reach, is white.
        qtui::FormClient client;
        client.resize(300, 80);
        QPalette palette = client.palette();
        palette.setColor(QPalette::Window, Qt::white);
        client.setPalette(palette);
        QImage picture(300, 60, QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            for (int x = 0; x < picture.width(); x += 6) {
                const int grey = 0x10 + (x / 6) % 8 * 8;
                painter.fillRect(x, 0, 6, picture.height(), QColor(grey, grey, grey));
            }
        }
        client.SetPicture(picture);
        auto* label = new qtui::QtLabel(&client);
        label->setGeometry(10, 10, 280, 40);
        label->SetTransparent(true);
        label->SetForeColor(forms::syscolor::kHighlight);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->SetCaption("Readable over the picture");
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));

        const QImage with = Grab(client, label->geometry());
        label->hide();
        const QImage without = Grab(client, label->geometry());
        const auto contrast = test::MeasureText(with, without);
        QVERIFY2(contrast.textPixels > 100, Told(contrast));
        QVERIFY2(contrast.ratio >= 4.5, Told(contrast));
        QVERIFY2(HueDistance(contrast.core, QColor(10, 36, 106)) < 5, Told(contrast));
    }

    void textOnItsOwnColourReadsAndDisabledTextKeepsItsLook() {
        qtui::QtLabel label;
        label.resize(280, 30);
        label.SetBackColor(0x00404040);                   // dark grey
        label.SetForeColor(forms::syscolor::kHighlight);  // dark navy: 1.3:1 on it
        label.SetCaption("On its own colour");
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const auto enabled = test::MeasureTextOnPlain(label.grab().toImage(), label.rect());
        QVERIFY2(enabled.ratio >= 4.5, Told(enabled));
        QVERIFY2(HueDistance(enabled.core, QColor(10, 36, 106)) < 5, Told(enabled));

        label.setEnabled(false);
        const auto disabled = test::MeasureTextOnPlain(label.grab().toImage(), label.rect());
        QCOMPARE(disabled.core, label.palette().color(QPalette::Disabled, QPalette::WindowText));
    }
};

QTEST_MAIN(QtLabelTest)
#include "QtLabelTest.moc"
