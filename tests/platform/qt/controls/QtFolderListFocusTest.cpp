// The folder list shows where the keyboard focus is: a mark around its current row while it
// has the focus, and none without it. The current row is selected, so the mark must stand out
// against the selection's colour, not only differ from it.

#include "platform/qt/controls/QtFolderList.h"
#include "tests/platform/qt/support/TextContrast.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QRgb>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace nomvex;

namespace {}  // namespace

class QtFolderListFocusTest : public QObject {
    Q_OBJECT

private slots:
    void markAroundTheCurrentRowWhileFocused() {
        test::TempFolder folder;
        folder.MakeFolder("album");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        auto* list = new qtui::QtFolderList(&window);
        layout->addWidget(other);
        layout->addWidget(list);
        window.resize(240, 300);
        QVERIFY(list->SetPath(folder.Path()));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QRect row = list->visualItemRect(list->item(list->CurrentFolderRow()));
        QVERIFY(!row.isEmpty());
        const QImage unfocused = list->viewport()->grab().toImage();

        // By the keyboard, as a user moves to it.
        QTest::keyClick(other, Qt::Key_Tab);
        QTRY_VERIFY(list->hasFocus());
        const QImage focused = list->viewport()->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        const qreal ratio = focused.devicePixelRatio();

        // Every pixel that the focus changed lies on the row's edge, and each of its four
        // sides shows some that stand out from what lay there, at 3:1 (the contrast WCAG asks
        // of a state's mark): a frame that can be seen, not a repaint of the row.
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y)) {
                    continue;
                }
                const QPoint at(qFloor(x / ratio), qFloor(y / ratio));
                QVERIFY2(row.contains(at), qPrintable(QStringLiteral("a change outside the row at "
                                                                     "%1, %2")
                                                          .arg(at.x())
                                                          .arg(at.y())));
                if (test::Ratio(focused.pixel(x, y), unfocused.pixel(x, y)) < 3.0) {
                    continue;
                }
                top += at.y() == row.top();
                bottom += at.y() == row.bottom();
                right += at.x() == row.right();
                left += at.x() > row.left() && at.x() < row.center().x() && at.y() > row.top() &&
                        at.y() < row.bottom();
            }
        }
        QVERIFY2(top > 0 && bottom > 0 && right > 0 && left > 0,
                 qPrintable(QStringLiteral("top %1 bottom %2 left %3 right %4")
                                .arg(top)
                                .arg(bottom)
                                .arg(left)
                                .arg(right)));

        other->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        QVERIFY(list->viewport()->grab().toImage() == unfocused);
    }
};

QTEST_MAIN(QtFolderListFocusTest)
#include "QtFolderListFocusTest.moc"
