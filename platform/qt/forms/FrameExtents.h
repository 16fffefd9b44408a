#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace nomvex::qtui {

// The widths of the frame a window manager will put round a top-level window not shown yet
// (title bar and borders), asked of it as EWMH lets a client ask (_NET_REQUEST_FRAME_EXTENTS)
// and read from the answer (_NET_FRAME_EXTENTS). None where nobody says: not on X11, no
// window manager, one that does not support the request, or no answer within a tenth of a
// second.
std::optional<QMargins> FrameExtentsBeforeShowing(QWidget& window);

}  // namespace nomvex::qtui
