/*
 * Keeps the current table of system colours behind a mutex, next to a constant default table it
 * starts from. Writers replace the whole table and readers get copies, so no reference to the
 * changing table leaves these functions.
 */
#include "platform/gdi/SysColors.h"

#include <mutex>

namespace nomvex::gdi {

namespace {

// Built at compile time, so the table is ready before any run-time initialisation. The array
// starts zeroed, which makes an index without a row here black.
constexpr SysColorTable kDefault = [] {
    SysColorTable t{};
    // The rows that button drawing reads are the published Windows Standard values, fixed;
    // the others follow the same scheme so that every index gives a plausible colour.
    t[COLOR_SCROLLBAR] = RGB(212, 208, 200);
    t[COLOR_BACKGROUND] = RGB(58, 110, 165);
    // Red sits in the low byte, so this is stored as 0x006A240A.
    t[COLOR_ACTIVECAPTION] = RGB(10, 36, 106);
    t[COLOR_INACTIVECAPTION] = RGB(128, 128, 128);
    t[COLOR_MENU] = RGB(212, 208, 200);
    t[COLOR_WINDOW] = RGB(255, 255, 255);
    t[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    t[COLOR_MENUTEXT] = RGB(0, 0, 0);
    t[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    t[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    t[COLOR_ACTIVEBORDER] = RGB(212, 208, 200);
    t[COLOR_INACTIVEBORDER] = RGB(212, 208, 200);
    t[COLOR_APPWORKSPACE] = RGB(128, 128, 128);
    t[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
    t[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    t[COLOR_BTNFACE] = RGB(212, 208, 200);
    t[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    t[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    t[COLOR_BTNTEXT] = RGB(0, 0, 0);
    t[COLOR_INACTIVECAPTIONTEXT] = RGB(212, 208, 200);
    t[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    t[COLOR_3DDKSHADOW] = RGB(64, 64, 64);
    t[COLOR_3DLIGHT] = RGB(212, 208, 200);
    t[COLOR_INFOTEXT] = RGB(0, 0, 0);
    t[COLOR_INFOBK] = RGB(255, 255, 225);
    t[COLOR_HOTLIGHT] = RGB(0, 0, 128);
    t[COLOR_GRADIENTACTIVECAPTION] = RGB(166, 202, 240);
    t[COLOR_GRADIENTINACTIVECAPTION] = RGB(192, 192, 192);
    t[COLOR_MENUHILIGHT] = RGB(10, 36, 106);
    t[COLOR_MENUBAR] = RGB(212, 208, 200);
    return t;
}();

// Guards g_table only; kDefault never changes and is read without it.
std::mutex g_mutex;
SysColorTable g_table = kDefault;

}  // namespace

const SysColorTable& DefaultSysColorTable() {
    return kDefault;
}

void ReplaceSysColorTable(const SysColorTable& table) {
    std::lock_guard lock(g_mutex);
    g_table = table;
}

// The copy is made while the lock is held. Code that needs several matching colours should take
// this copy, since the table can be replaced between two GetSysColor calls.
SysColorTable CurrentSysColorTable() {
    std::lock_guard lock(g_mutex);
    return g_table;
}

COLORREF GetSysColor(int index) {
    // Tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= kSysColorCount) {
        return 0;
    }
    std::lock_guard lock(g_mutex);
    return g_table[static_cast<std::size_t>(index)];
}

}  // namespace nomvex::gdi
