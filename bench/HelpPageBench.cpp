// The help viewer's page for a large topic: reading the book, then from showing the topic in
// the viewer window until its whole page is laid out (the scroll bar knows the page's height
// and has kept it for 0.2 s, which is not counted). Prints each round's times, then the peak
// memory of the process (run one size per process for a fair peak):
//
//   help-page-bench joined N [ROUNDS]   N links side by side with no space between them,
//                                       jumps and pop-ups by turns: one unbroken run of text
//   help-page-bench spaced N [ROUNDS]   N links between words, a line of the book each
//   help-page-bench word N [ROUNDS]     one unbroken word of N characters
//
// On Qt's offscreen platform; the window paints into its own image, as it would on a display.

#include "platform/forms/helpbook/HelpBookReader.h"
#include "platform/qt/services/HelpTopicView.h"
#include "platform/qt/services/HelpViewerWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace nomvex;

namespace {

using Clock = std::chrono::steady_clock;

std::string Book(const char* shape, int n) {
    std::string text =
        "nomvex-help 1\n[book]\ntitle = Bench\nhome = big\n\n[topic big]\ncontext = 1\n"
        "title = Big\n\n";
    if (std::strcmp(shape, "joined") == 0) {
        for (int i = 0; i < n; ++i) {
            text += i % 2 ? "{w|popup:t}" : "{w|t}";
        }
    } else if (std::strcmp(shape, "spaced") == 0) {
        for (int i = 0; i < n; ++i) {
            text += i % 2 ? "a {word|popup:t}\n" : "see {topic|t}\n";
        }
    } else {
        text.append(static_cast<std::size_t>(n), 'x');
    }
    text += "\n\n[topic t]\ncontext = 2\ntitle = Other\n\nText.\n";
    return text;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    const auto known = [&](const char* shape) { return std::strcmp(argv[1], shape) == 0; };
    if (argc < 3 || !(known("joined") || known("spaced") || known("word"))) {
        std::fprintf(stderr, "usage: help-page-bench joined|spaced|word N [ROUNDS]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int n = std::atoi(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string text = Book(argv[1], n);
    for (int round = 0; round < rounds; ++round) {
        const auto t0 = Clock::now();
        auto read = forms::HelpBookReader::Read(text, "bench.hlp");
        const auto t1 = Clock::now();
        if (!read.Ok()) {
            std::fprintf(stderr, "the book is not read: %s\n", read.error.message.c_str());
            return 1;
        }
        auto book = std::make_shared<const forms::HelpBook>(std::move(*read.book));
        qtui::HelpViewerWindow window;
        window.resize(800, 600);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            return 1;
        }
        const auto& view = *window.findChild<qtui::HelpTopicView*>();
        const auto t2 = Clock::now();
        window.ShowTopic(book, 0);
        (void)window.grab();  // the first paint
        const auto t3 = Clock::now();
        // The rest of the page is laid out while the viewer waits for input.
        int height = -1;
        auto steady = Clock::now();
        while (Seconds(steady, Clock::now()) < 0.2) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (view.verticalScrollBar()->maximum() != height) {
                height = view.verticalScrollBar()->maximum();
                steady = Clock::now();
            }
        }
        std::printf("%s %d: read %.3f s, first paint %.3f s, whole page %.3f s\n", argv[1], n,
                    Seconds(t0, t1), Seconds(t2, t3), Seconds(t2, steady));
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %ld KiB\n", usage.ru_maxrss);
    return 0;
}
