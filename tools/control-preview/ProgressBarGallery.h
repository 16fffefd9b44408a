#pragma once

#include "ControlPreview.h"

namespace nomvex::tools {

// A window with the bar of the request in all eight looks and in both styles, every bar given
// its next value every 25 ms, as the splash window's timer does. Returns the application's
// exit code.
int ProgressBarGallery(int argc, char** argv, const PreviewRequest& request);

}  // namespace nomvex::tools
