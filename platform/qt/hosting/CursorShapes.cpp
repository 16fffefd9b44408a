/*
 * Maps cursor numbers to Qt's cursor shapes through one stateless switch.
 */
#include "platform/qt/hosting/CursorShapes.h"

namespace nomvex::qtui {

std::optional<Qt::CursorShape> CursorShapeFromNumber(int shape) {
    switch (shape) {
        case 1:
            return Qt::ArrowCursor;
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        // 5 and 15 share a shape, so the number cannot be recovered from the result.
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        // This diagonal runs like a slash, that of 8 like a backslash.
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        // 0, 4, negatives and numbers above 15 end here, so callers must handle an empty result.
        default:
            return std::nullopt;
    }
}

}  // namespace nomvex::qtui
