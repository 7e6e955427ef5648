#pragma once

#include <QByteArray>

class QImage;

// The PNG file of `image`, as Qt's PNG writer makes it with its default settings. Empty when the
// image cannot be written (a null image).
QByteArray PngFileBytes(const QImage &image);
