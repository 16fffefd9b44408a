/*
 * Shows a request as a blocking QMessageBox and turns the button that ended it into an Answer.
 * Show sets up the owner, texts and buttons, adds the optional extra button, attaches the copy
 * shortcut and then runs the box. CopyOnCtrlC works on a box of any origin and needs nothing from
 * the class.
 */
#include "platform/qt/services/QtMessageBoxes.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/forms/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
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
    // The box is the shortcut's parent and the connection's context, so both end with it. The text
    // is gathered when the keys are pressed and thus includes buttons added later.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        const QString line = QStringLiteral("---------------------------\n");
        QString words = line + box.windowTitle() + u'\n' + line + box.text() + u'\n' + line;
        for (const QAbstractButton* button : box.buttons()) {
            // Drops the mnemonic marks, so "&Yes" is copied as "Yes".
            words += button->text().remove(u'&') + QStringLiteral("   ");
        }
        words += u'\n' + line;
        QGuiApplication::clipboard()->setText(words);
    });
}

forms::MessageBoxes::Answer QtMessageBoxes::Show(const Box& request) {
    const Buttons buttons = request.buttons;
    // Without a registry, an owner handle or a widget for it, the active window is used, and if
    // there is none the box has no parent.
    QWidget* owner = m_registry && request.owner ? m_registry->WidgetOf(request.owner) : nullptr;
    QMessageBox box(owner ? owner->window() : QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(IconFor(request.icon));
    box.setWindowTitle(TextFromBytes(request.title));
    // Plain text, so that a target such as "<b>" in a message is shown, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QString shown = TextFromBytes(request.text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    // Naming an escape button lets the Escape key and the close box answer as that button does:
    // Cancel, No, or the lone OK.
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
    const QAbstractButton* extra =
        request.extraButton.empty()
            ? nullptr
            : box.addButton(TextFromBytes(request.extraButton), QMessageBox::ActionRole);
    CopyOnCtrlC(box);
    box.exec();
    // Compared by pointer and before the switch, because a custom button has no standard value and
    // would otherwise end as OK.
    if (extra && box.clickedButton() == extra) {
        return kAnswerExtra;
    }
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
