#include "PngFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray PngFileBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (image.isNull() || !writer.write(image))
        return {};
    return bytes;
}
