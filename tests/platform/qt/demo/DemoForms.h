#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

namespace nomvex::demo {

// A demo window with every standard kind of control and a custom DemoBox, as the main
// window of the program has them. Places are in twips, most of them whole pixels.
inline constexpr const char* kDemoWindow = R"(# The demo window.
window frmDemo {
    caption = "Form Demo"
    border = "fixed-single"
    max-button = false
    client-size = 6000, 4500
    start-position = "center-screen"
    icon = picture "icons/demo.ico"
    back-color = 0x00000000
    picture = picture "back.bmp"
    font { name = "Tahoma" size = 8.25 }

    control ImageList1 : imagelist {
        image-size = 16, 16
        image = picture "toolbar/one.png"
        image = picture "toolbar/two.png"
        image = picture "toolbar/three.png"
    }
    control Toolbar1 : toolbar {
        height = 450
        image-list = "ImageList1"
        tab-index = 2
        button { picture = 1 tooltip = "Rename all files in selected folder" }
        button { picture = 2 tooltip = "Open help file" }
        button { picture = 3 tooltip = "Exit program" }
    }
    control Frame1 : frame {
        place = 1800, 0, 4200, 615
        caption = "Name:"
    }
    control Text1 : textbox in Frame1 {
        place = 120, 230, 3900, 285
        tab-index = 3
    }
    control Frame3 : frame {
        place = 120, 720, 2880, 735
        caption = "Harddrives and CD-drives"
        font { name = "Verdana" size = 8.25 charset = 162 }
    }
    control Drive1 : drivelist in Frame3 {
        place = 120, 240, 2640, 315
        tab-index = 1
    }
    control Frame2 : frame {
        place = 3120, 720, 2760, 735
        caption = "File extention"
    }
    control Combo1 : combobox in Frame2 {
        place = 120, 240, 2520, 315
        text = "*.jpg"
        items = "*.Jpg", "*.Txt", "*.*"
        tab-index = 0
    }
    control Dir1 : folderlist {
        place = 120, 1560, 2880, 1800
        tab-index = 5
    }
    control File1 : filelist {
        place = 3120, 1560, 2760, 1800
        tab-index = 4
    }
    control Label1 : label {
        place = 3110, 3450, 2655, 300
        border = "single"
        alignment = "center"
        transparent = true
        fore-color = 0x8000000D
        font { name = "MS Sans Serif" size = 8.25 bold = true }
    }
    control Image1 : image {
        place = 128, 3450, 480, 480
        picture = picture "photo.jpg"
    }
    control Timer1 : timer {
        interval = 25
        enabled = false
    }
    control Box1 : DemoBox {
        place = 750, 3450, 1500, 375
        tab-index = 6
        properties { caption = "Open" }
    }
    control mnufile : menu { caption = "&File" }
    control mnuexit : menu in mnufile { caption = "E&xit The Program" shortcut = "Ctrl+E" }
    control Mnuedit : menu { caption = "&Edit" }
    control mnurename : menu in Mnuedit {
        caption = "&Rename All Files In Selected Folder"
        shortcut = "Ctrl+R"
    }
    control mnuhelp : menu { caption = "&Help" }
    control mnusearch : menu in mnuhelp { caption = "Search" shortcut = "F1" }
    control mnuline : menu in mnuhelp { caption = "-" }
    control mnuweb : menu in mnuhelp { caption = "Tarnwick on the Web" shortcut = "F12" }
    control mnuabout : menu in mnuhelp { caption = "About" shortcut = "F4" }
}
)";

// A small modal window with a close button of its own.
inline constexpr const char* kDemoAbout = R"(window frmDemoAbout {
    caption = " About Form Demo"
    border = "fixed-dialog"
    min-button = false
    max-button = false
    show-in-taskbar = false
    client-size = 3000, 1500
    start-position = "center-owner"
    control Label2 : label {
        place = 120, 120, 2760, 600
        caption = "About this demo"
        border = "single"
        back-color = 0x00FFC0C0
    }
    control Command2 : DemoBox {
        place = 120, 900, 1095, 375
        properties { caption = "Exit" }
    }
}
)";

// Writes the pictures the demo windows name under an assets folder: PNG, BMP, JPEG, ICO.
inline bool WriteDemoPictures(const QString& assets) {
    const auto picture = [](int w, int h, QColor color) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        return image;
    };
    return picture(400, 300, QColor(0, 0, 128)).save(assets + "/back.bmp", "BMP") &&
           picture(32, 32, QColor(200, 0, 0)).save(assets + "/icons/demo.ico", "ICO") &&
           picture(16, 16, Qt::red).save(assets + "/toolbar/one.png", "PNG") &&
           picture(16, 16, Qt::green).save(assets + "/toolbar/two.png", "PNG") &&
           picture(32, 32, Qt::blue).save(assets + "/toolbar/three.png", "PNG") &&
           picture(32, 32, Qt::yellow).save(assets + "/photo.jpg", "JPEG");
}

}  // namespace nomvex::demo
