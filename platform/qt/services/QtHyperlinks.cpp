/*
 * Hands a trimmed address to the desktop to open, ignoring blank text.
 */
#include "platform/qt/services/QtHyperlinks.h"

#include "platform/qt/controls/BytesText.h"

#include <QDesktopServices>
#include <QUrl>

namespace nomvex::qtui {

void QtHyperlinks::NavigateTo(std::string_view address) {
    const QString text = TextFromBytes(address).trimmed();
    if (text.isEmpty()) {
        return;
    }
    QUrl url(text, QUrl::TolerantMode);
    // Text like "example.com" can parse as valid yet have no scheme, so both are checked.
    if (!url.isValid() || url.scheme().isEmpty()) {
        url = QUrl::fromUserInput(text);
    }
    if (url.isValid()) {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace nomvex::qtui
