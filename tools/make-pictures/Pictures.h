#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace nomvex::pictures {

// Every picture but the icon is drawn at a scale, 1 or 2: at 2 the same picture twice as wide
// and high, its lines and shapes drawn at the larger size rather than enlarged, for screens
// of two device pixels to the pixel. The icon has a picture of its own at every size.

// The shared background of the splash and about windows, 401 x 200: artwork on the left, a
// light band along the top for the maker's name in purple and a quiet dark field below it for
// the orange texts.
QImage Background(int scale);

// The program's icon at a size in pixels (16 to 256), with transparency.
QImage ProgramIcon(int size);

// The three 32 x 32 toolbar pictures, with transparency.
QImage RenamePicture(int scale);
QImage HelpPicture(int scale);
QImage ExitPicture(int scale);

// A picture with the path it is written to, relative to the assets folder.
struct NamedPicture {
    QString path;
    QImage image;
};

// The progress bar's pictures, which the control embeds: for each of its eight looks the three
// 8 x 10 chunks, progress/<holder>-<element>.png (element 2 the full-colour rod, 1 a chunk
// fading in from pale at its left, 0 the palest), the white 8 x 10 progress/blank.png, and the
// 59 x 13 empty bar with its frame, progress/img.png; at scale 2 the same names with "@2x"
// before the extension.
QList<NamedPicture> ProgressPictures(int scale);

// An ICO file holding the images, each of a different size up to 256: 32-bit bitmaps with
// their masks, and PNG data for 256 as Windows Vista and later read it.
bool WriteIco(const QString& path, const QList<QImage>& images, QString& why);

}  // namespace nomvex::pictures
