#include "platform/qt/forms/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace nomvex::qtui {

namespace {

struct XFreeDeleter {
    void operator()(unsigned char* data) const {
        if (data) {
            XFree(data);
        }
    }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

// The 32-bit items of a property, as Xlib gives them (in longs); empty when it is not set.
std::vector<long> Property(Display* display, Window window, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType,
                                          &format, &count, &after, &raw);
    const XData data(raw);
    if (status != Success || actualType != type || format != 32 || !data) {
        return {};
    }
    const auto* items = reinterpret_cast<const long*>(data.get());
    return std::vector<long>(items, items + count);
}

bool Supports(Display* display, Atom request) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    for (long atom : Property(display, DefaultRootWindow(display), supported, XA_ATOM)) {
        if (static_cast<Atom>(atom) == request) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<QMargins> FrameExtentsBeforeShowing(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || window.isVisible() || (window.windowFlags() & Qt::FramelessWindowHint)) {
        return std::nullopt;
    }
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!Supports(display, request)) {
        return std::nullopt;
    }
    // The window exists on the server from here on, with the type and decoration hints the
    // window manager sizes its frame by.
    const auto id = static_cast<Window>(window.winId());
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    // The answer is a property set on the window; waited for here, briefly, since the window
    // is placed before it is shown.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    do {
        const std::vector<long> sides = Property(display, id, extents, XA_CARDINAL);
        if (sides.size() == 4) {
            // left, right, top, bottom
            return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                            static_cast<int>(sides[1]), static_cast<int>(sides[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

}  // namespace nomvex::qtui
