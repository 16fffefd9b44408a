#include "platform/qt/forms/ColorFromValue.h"

#include "platform/forms/hosting/ControlSurface.h"

namespace nomvex::qtui {

QColor ColorFromValue(std::uint32_t value) {
    // The same resolution the custom controls use, over the one system-colour table.
    const std::uint32_t rgb = forms::ResolveColorValue(value);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace nomvex::qtui
