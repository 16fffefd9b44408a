#include "platform/qt/services/QtMessageBoxes.h"

#include "platform/qt/controls/BytesText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QShortcut>

namespace nomvex::qtui {

namespace {

QMessageBox::Icon IconFor(forms::MessageBoxes::Icon icon) {
    switch (icon) {
        case forms::MessageBoxes::kStop:
            return QMessageBox::Critical;
        case forms::MessageBoxes::kQuestion:
            return QMessageBox::Question;
        case forms::MessageBoxes::kExclamation:
            return QMessageBox::Warning;
        case forms::MessageBoxes::kInformation:
            return QMessageBox::Information;
        case forms::MessageBoxes::kNoIcon:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void CopyOnCtrlC(QMessageBox& box) {
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        const QString line = QStringLiteral("---------------------------\n");
        QString words = line + box.windowTitle() + u'\n' + line + box.text() + u'\n' + line;
        for (const QAbstractButton* button : box.buttons()) {
            words += button->text().remove(u'&') + QStringLiteral("   ");
        }
        words += u'\n' + line;
        QGuiApplication::clipboard()->setText(words);
    });
}

forms::MessageBoxes::Answer QtMessageBoxes::Show(std::string_view text, Buttons buttons, Icon icon,
                                                 std::string_view title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(IconFor(icon));
    box.setWindowTitle(TextFromBytes(title));
    // Plain text, so that a target such as "<b>" in a message is shown, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QString shown = TextFromBytes(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    switch (buttons) {
        case kOkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case kYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case kOk:
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
    }
    CopyOnCtrlC(box);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Cancel:
            return kAnswerCancel;
        case QMessageBox::Yes:
            return kAnswerYes;
        case QMessageBox::No:
            return kAnswerNo;
        default:
            break;
    }
    // Closed by its close box: a box that can be cancelled is, one that cannot says OK.
    if (box.clickedButton() == nullptr) {
        return buttons == kOkCancel ? kAnswerCancel : buttons == kYesNo ? kAnswerNo : kAnswerOk;
    }
    return kAnswerOk;
}

}  // namespace nomvex::qtui
