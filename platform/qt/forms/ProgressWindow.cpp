/*
 * Shows how far a long step has come and passes on one request to cancel it. The owner feeds it
 * through SetProgress, which rewrites the caption, bar and time left. The button, Esc and the
 * close box all end in Cancel, which switches to the stopping state before it raises OnCancel.
 * That state is never reset, so a window serves one run, and its owner must take it down.
 */
#include "platform/qt/forms/ProgressWindow.h"
#include "platform/qt/controls/Raise.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace nomvex::qtui {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, std::string verb)
    : QDialog(owner), m_verb(std::move(verb)) {
    setWindowTitle(QStringLiteral("Nomvex Pro"));
    setWindowModality(Qt::WindowModal);
    // No help button, and no way to make it larger than its text.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_caption = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_left = new QLabel(this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter presses Cancel too.
    m_cancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar);
    layout->addWidget(m_left);
    layout->addLayout(buttons);
    // Wide enough for the largest counts, so the window does not grow as they rise.
    m_caption->setMinimumWidth(
        m_caption->fontMetrics().horizontalAdvance(FromUtf8(Caption(m_verb, 32767, 32767))) + 40);
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // Needs the caption, bar and time label made above; the window starts with the total unknown.
    SetProgress(false, 0, 0, -1);
}

void ProgressWindow::SetProgress(bool listed, std::size_t done, std::size_t total,
                                 double secondsLeft) {
    if (!listed) {
        m_caption->setText(FromUtf8(m_verb + " files"));
        m_bar->setRange(0, 0);  // moves without a measure
    } else {
        m_caption->setText(FromUtf8(Caption(m_verb, done, total)));
        // The bar's range is an int's: counts are scaled to thousandths.
        m_bar->setRange(0, 1000);
        // 1,234 of 20,000 gives 61 thousandths. A total of 0 shows a full bar and avoids dividing
        // by zero.
        m_bar->setValue(total == 0 ? 1000 : static_cast<int>(done * 1000 / total));
    }
    // Progress may still arrive after a cancel; the caption and bar follow it, but the stopping
    // text stays.
    if (!m_stopping) {
        m_left->setText(secondsLeft < 0 ? QString() : FromUtf8(TimeLeftText(secondsLeft)));
    }
}

// When the owner calls this itself, later cancels do nothing and OnCancel does not run.
void ProgressWindow::SetStopping() {
    m_stopping = true;
    m_cancel->setEnabled(false);
    m_left->setText(QStringLiteral("Stopping after the file under way..."));
}

// The base class's reject is not called, since it would hide the dialog.
void ProgressWindow::reject() {
    Cancel();  // Esc: the window stays until the step has stopped
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Refused even once stopping, so calling close() on the window does not take it down either.
    event->ignore();
    Cancel();
}

void ProgressWindow::Cancel() {
    if (m_stopping) {
        return;
    }
    // The state changes before the handler runs, so a second cancel arriving from within it
    // returns at once.
    SetStopping();
    Raise(OnCancel);
}

std::string ProgressWindow::CountText(std::size_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so places still to come do not shift: 1234567 becomes 1234,567, then
    // 1,234,567. Stopping at 3 keeps a comma from leading the number.
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

std::string ProgressWindow::Caption(const std::string& verb, std::size_t done, std::size_t total) {
    return verb + " " + CountText(done) + " of " + CountText(total) +
           (total == 1 ? " file" : " files");
}

// The unit is chosen before rounding, and halves round up: 89 seconds gives "About 1 minute left",
// 90 gives 2 minutes. The singular goes by the rounded number, so 1.4 seconds reads "About 1
// second left".
std::string ProgressWindow::TimeLeftText(double seconds) {
    if (seconds < 1) {
        return "Less than a second left";
    }
    if (seconds < 60) {
        const auto n = static_cast<long>(std::lround(seconds));
        return "About " + std::to_string(n) + (n == 1 ? " second left" : " seconds left");
    }
    if (seconds < 3600) {
        const auto n = static_cast<long>(std::lround(seconds / 60));
        return "About " + std::to_string(n) + (n == 1 ? " minute left" : " minutes left");
    }
    const auto n = static_cast<long>(std::lround(seconds / 3600));
    return "About " + std::to_string(n) + (n == 1 ? " hour left" : " hours left");
}

}  // namespace nomvex::qtui
