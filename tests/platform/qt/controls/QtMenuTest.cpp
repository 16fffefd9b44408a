// Menu items as a menu shows them: a caption of "-" is a separator line and nothing else.

#include "platform/qt/controls/QtMenu.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <string>

using namespace nomvex;

class QtMenuTest : public QObject {
    Q_OBJECT

    // A menu of an item, a separator and an item, as it draws; the separator made by make.
    template <typename Make>
    static QImage Drawn(QStyle* style, Make make) {
        QMenu menu;
        menu.setStyle(style);
        menu.addAction(QStringLiteral("Contents"));
        make(menu);
        menu.addAction(QStringLiteral("Tarnwick on the Web"));
        menu.resize(menu.sizeHint());
        return menu.grab().toImage();
    }

private slots:
    // Styles that draw a separator's text (Fusion does) show no stray "-" beside its line: the
    // menu draws as one with Qt's own separator.
    void separatorDrawsOnlyItsLine_data() {
        QTest::addColumn<QString>("style");
        for (const QString& key : QStyleFactory::keys()) {
            QTest::newRow(qPrintable(key)) << key;
        }
    }

    void separatorDrawsOnlyItsLine() {
        QFETCH(QString, style);
        std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
        QVERIFY(drawing);
        bool separator = false;
        const QImage ours = Drawn(drawing.get(), [&](QMenu& menu) {
            qtui::QtMenu item(menu.addAction(QString()), nullptr);
            item.SetCaption("-");
            separator = item.IsSeparator() && item.Caption() == "-";
        });
        QVERIFY(separator);
        const QImage qts = Drawn(drawing.get(), [](QMenu& menu) { menu.addSeparator(); });
        QCOMPARE(ours.size(), qts.size());
        QVERIFY(ours == qts);
    }

    // A separator given a caption again is an item with that caption.
    void separatorGivenACaptionIsAnItemAgain() {
        QMenu menu;
        qtui::QtMenu item(menu.addAction(QString()), nullptr);
        item.SetCaption("-");
        item.SetCaption("&Search");
        QVERIFY(!item.IsSeparator());
        QCOMPARE(item.Action()->text(), QStringLiteral("&Search"));
    }
};

QTEST_MAIN(QtMenuTest)
#include "QtMenuTest.moc"
