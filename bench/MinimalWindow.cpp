// The baselines of the start-up figures: a minimal Qt Widgets program that shows one window
// of the splash window's size with one line of text, or, given "empty", the same window with
// nothing in it. It runs until it is ended; start-timer ends it once the window's pixels have
// reached the display.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    const bool empty = argc > 1 && std::strcmp(argv[1], "empty") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.resize(402, 200);
    if (!empty) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Loading..."), &window));
    }
    window.show();
    return QApplication::exec();
}
