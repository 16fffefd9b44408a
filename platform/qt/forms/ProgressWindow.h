#pragma once

#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace nomvex::qtui {

// The window of a long step, modal to its owner: "Renaming 1,234 of 20,000 files", a bar, the
// time left once it can be told, and Cancel. Esc and the close box cancel as the button does;
// after a cancel the window stays until its owner closes it, saying that it stops.
class ProgressWindow final : public QDialog {
public:
    // verb: "Renaming" or "Undoing".
    ProgressWindow(QWidget* owner, std::string verb);

    // total is unknown (the folder not yet listed) while listed is false. secondsLeft < 0:
    // not yet known.
    void SetProgress(bool listed, std::size_t done, std::size_t total, double secondsLeft);
    // Shown after a cancel, while the file under way ends.
    void SetStopping();
    bool Stopping() const { return m_stopping; }

    // The Cancel button, Esc or the close box; once.
    std::function<void()> OnCancel;

    // "1,234"
    static std::string CountText(std::size_t n);
    // "Renaming 1,234 of 20,000 files"
    static std::string Caption(const std::string& verb, std::size_t done, std::size_t total);
    // "About 2 minutes left", "About 15 seconds left", "Less than a second left".
    static std::string TimeLeftText(double seconds);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Cancel();

    std::string m_verb;
    QLabel* m_caption;
    QProgressBar* m_bar;
    QLabel* m_left;
    QPushButton* m_cancel;
    bool m_stopping = false;
};

}  // namespace nomvex::qtui
