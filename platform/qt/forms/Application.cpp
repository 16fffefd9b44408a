/*
 * Sets fractional display scaling, which Qt requires before the application object exists, and
 * then takes the system colours from its palette.
 */
#include "platform/qt/forms/Application.h"

#include "platform/qt/services/DesktopColors.h"

#include <QApplication>
#include <QGuiApplication>

namespace nomvex::qtui {

void PrepareHighDensity() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void ApplyDesktopLook() {
    ApplyDesktopColors(QApplication::palette());
}

}  // namespace nomvex::qtui
