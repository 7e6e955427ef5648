#pragma once

#include <QByteArray>

class QImage;

// The PNG file of `image`, byte for byte what QImage::save(device, "PNG") writes with its default
// settings (libpng's adaptive row filters, zlib level 6, 8 kB IDAT chunks, pHYs from the image's
// resolution). Opaque (RGB32) and ARGB32 images of more than 16 kB are encoded here, the rows
// filtered on a second thread while this one compresses them; any other image goes through
// QImage::save. Empty when the image cannot be written (a null image).
QByteArray PngFileBytes(const QImage &image);
