// Times how long a window takes to paint again what another window uncovered, from outside
// the program, by its pixels on the display: a small window of a colour of its own is put over
// a point of WINDOW and taken away, and the point's pixel is read back until it is no longer
// that colour. The X server leaves the uncovered pixels as they were until the program paints
// them (Qt's windows have no background of the server's), so the time is the program's
// repaint as the display has it, its interface thread's pause included.
//
//   expose-probe WINDOW X Y SECONDS
//
// X Y: the point, inside WINDOW. Uncovers it one time after another, 20 ms apart, for
// SECONDS, and prints "exposes N longest MS median MS". Exit status 1 when the point was not
// painted again within 5 s.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned long kMark = 0xff00ff;  // magenta, which the windows never show

unsigned long PixelAt(Display* display, Window root, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return kMark;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: expose-probe WINDOW X Y SECONDS\n");
        return 2;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const int px = std::atoi(argv[2]), py = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "expose-probe: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, target, root, px, py, &x, &y, &child);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;  // no frame, no window manager's say
    attributes.background_pixel = kMark;
    const Window cover =
        XCreateWindow(display, root, x - 8, y - 8, 16, 16, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    std::vector<double> times;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        XMapRaised(display, cover);
        XSync(display, False);
        while (PixelAt(display, root, x, y) != kMark) {
            ::usleep(200);
        }
        // From the request on: the server's round trip is part of what a user waits for.
        const auto uncovered = Clock::now();
        XUnmapWindow(display, cover);
        XSync(display, False);
        while (PixelAt(display, root, x, y) == kMark) {
            if (Clock::now() - uncovered > std::chrono::seconds(5)) {
                std::printf("exposes %zu longest unpainted\n", times.size());
                return 1;
            }
            ::usleep(200);
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - uncovered).count());
        ::usleep(20000);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("exposes %zu longest %.1f median %.1f\n", times.size(),
                sorted.empty() ? 0.0 : sorted.back(),
                sorted.empty() ? 0.0 : sorted[sorted.size() / 2]);
    XCloseDisplay(display);
    return 0;
}
