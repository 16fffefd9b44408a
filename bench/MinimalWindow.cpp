// The baselines of the start-up figures: a minimal Qt Widgets program that shows one window
// of the splash window's size with one line of text, or, given "empty", the same window with
// nothing in it. It runs until it is ended; start-timer ends it once the window's pixels have
// reached the display. With NOMVEX_MOMENTS_END=splash-painted in the environment it ends
// itself once its first paint has gone to the display, without its exit's work, as
// nomvex-marked does at its splash window's, so that callgrind's instruction counts of the
// two cover the same span.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class EndAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint ends in the backing store's flush; a zero timer comes after it.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool empty = argc > 1 && std::strcmp(argv[1], "empty") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.resize(402, 200);
    if (!empty) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Loading..."), &window));
    }
    EndAfterFirstPaint end;
    const char* endAt = std::getenv("NOMVEX_MOMENTS_END");
    if (endAt != nullptr && std::strcmp(endAt, "splash-painted") == 0) {
        window.installEventFilter(&end);
    }
    window.show();
    return QApplication::exec();
}
