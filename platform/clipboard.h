#ifndef PLATFORM_CLIPBOARD_H
#define PLATFORM_CLIPBOARD_H

// The clipboard, for pictures copied out of the graph.

#include <QImage>

#include <cstddef>
#include <cstdint>

// Puts a device-independent bitmap on the clipboard: a 40-byte information header followed
// by its rows (24 bits per pixel, blue-green-red, rows padded to 4 bytes, bottom row first
// for a positive height). Other programs get it as a picture and as a BMP file. False when
// the block is malformed or there is no clipboard.
bool put_dib_on_clipboard(const std::uint8_t* block, std::size_t size);

// The picture on the clipboard, null when there is none.
QImage clipboard_image();

#endif
