#ifndef PLATFORM_BITMAP_H
#define PLATFORM_BITMAP_H

// Bitmap resources by number: resources/bitmaps/<number>_<name>.svg (or .png, .xpm),
// compiled into the program. Drawings (SVG) are rendered at the size asked for, pixel
// images scaled to it; an empty size keeps the resource's own size.

#include <QImage>
#include <QSize>

QImage load_bitmap(int number, QSize size = QSize());
bool bitmap_exists(int number);

#endif
