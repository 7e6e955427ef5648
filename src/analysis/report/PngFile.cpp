#include "PngFile.h"

#include "RunBeside.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QScopeGuard>
#include <QtEndian>
#include <zlib.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// PNG's filter types, in the order libpng tries them: a tie keeps the earlier one.
enum FilterType : uchar { None, Sub, Up, Average, Paeth, FilterTypes };

// At most this many filtered bytes, libpng narrows zlib's window (and so the stream's header).
constexpr qint64 kNarrowedWindowBytes = 16384;
// libpng's compression buffer: every IDAT chunk but the last holds this many bytes.
constexpr int kIdatBytes = 8192;
// Rows passed from the filtering thread to the compressing one at a time, and the rows of the
// ring between them.
constexpr int kBatchRows = 16;
constexpr int kRingRows = 8 * kBatchRows;

void appendBigEndian(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char *type, const uchar *data, int size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), size);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + typeAt), uInt(size + 4));
    appendBigEndian(out, quint32(crc));
}

// A filtered byte's weight in libpng's choice of filter: its distance from zero as a signed byte.
inline unsigned weight(uchar v)
{
    return v < 128 ? v : 256u - v;
}

inline uchar paethPredictor(int a, int b, int c)
{
    const int p = b - c;
    const int q = a - c;
    const int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    return uchar((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

// libpng's adaptive filtering: each row takes the allowed filter whose bytes weigh least.
class RowFilter {
public:
    RowFilter(int rowBytes, int pixelBytes, unsigned allowed)
        : m_bytes(rowBytes)
        , m_pixelBytes(pixelBytes)
        , m_allowed(allowed)
        , m_previous(size_t(pixelBytes + rowBytes), 0)
        , m_current(size_t(pixelBytes + rowBytes), 0)
    {
    }

    // The unfiltered row, filled by the caller before filter().
    uchar *row() { return m_current.data() + m_pixelBytes; }

    // Filters the row into out[0 .. rowBytes]: the filter type, then the filtered bytes.
    void filter(uchar *out)
    {
        // Each row is kept behind pixelBytes zeros: the bytes left of the first pixel count as 0.
        const uchar *x = row();
        const uchar *a = m_current.data();
        const uchar *b = m_previous.data() + m_pixelBytes;
        const uchar *c = m_previous.data();
        const int n = m_bytes;
        // None is always allowed, and at least one other filter: an image of a single pixel, the
        // only one libpng leaves unfiltered, is written by Qt (it is under 16 kB).
        std::array<unsigned, FilterTypes> sums{};
        for (int i = 0; i < n; ++i)
            sums[None] += weight(x[i]);
        if (m_allowed & (1u << Sub))
            for (int i = 0; i < n; ++i)
                sums[Sub] += weight(uchar(x[i] - a[i]));
        if (m_allowed & (1u << Up))
            for (int i = 0; i < n; ++i)
                sums[Up] += weight(uchar(x[i] - b[i]));
        if (m_allowed & (1u << Average))
            for (int i = 0; i < n; ++i)
                sums[Average] += weight(uchar(x[i] - ((a[i] + b[i]) >> 1)));
        if (m_allowed & (1u << Paeth))
            for (int i = 0; i < n; ++i)
                sums[Paeth] += weight(uchar(x[i] - paethPredictor(a[i], b[i], c[i])));
        FilterType chosen = None;
        for (int f = Sub; f < FilterTypes; ++f) {
            if ((m_allowed & (1u << f)) && sums[size_t(f)] < sums[chosen])
                chosen = FilterType(f);
        }
        out[0] = chosen;
        uchar *to = out + 1;
        switch (chosen) {
        case None:
            std::memcpy(to, x, size_t(n));
            break;
        case Sub:
            for (int i = 0; i < n; ++i)
                to[i] = uchar(x[i] - a[i]);
            break;
        case Up:
            for (int i = 0; i < n; ++i)
                to[i] = uchar(x[i] - b[i]);
            break;
        case Average:
            for (int i = 0; i < n; ++i)
                to[i] = uchar(x[i] - ((a[i] + b[i]) >> 1));
            break;
        default:
            for (int i = 0; i < n; ++i)
                to[i] = uchar(x[i] - paethPredictor(a[i], b[i], c[i]));
            break;
        }
        m_previous.swap(m_current);
    }

private:
    int m_bytes;
    int m_pixelBytes;
    unsigned m_allowed;
    std::vector<uchar> m_previous;
    std::vector<uchar> m_current;
};

// libpng's compression of the filtered rows: one deflate call a row, an IDAT chunk each time
// its 8 kB buffer fills, the rest after the final call.
class IdatWriter {
public:
    explicit IdatWriter(QByteArray &out, int strategy)
        : m_out(out)
    {
        if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, strategy) != Z_OK)
            throw std::bad_alloc();
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = kIdatBytes;
    }
    ~IdatWriter() { deflateEnd(&m_stream); }
    IdatWriter(const IdatWriter &) = delete;
    IdatWriter &operator=(const IdatWriter &) = delete;

    // Compresses `size` bytes (a filtered row, or nothing with Z_FINISH). False when zlib fails.
    bool write(const uchar *data, int size, int flush)
    {
        m_stream.next_in = const_cast<Bytef *>(data);
        m_stream.avail_in = uInt(size);
        for (;;) {
            const int status = deflate(&m_stream, flush);
            if (m_stream.avail_out == 0) {
                appendChunk(m_out, "IDAT", m_buffer.data(), kIdatBytes);
                m_stream.next_out = m_buffer.data();
                m_stream.avail_out = kIdatBytes;
                // Finishing goes on until zlib has given all its output.
                if (status == Z_OK && flush != Z_NO_FLUSH)
                    continue;
            }
            if (status == Z_OK) {
                if (m_stream.avail_in == 0)
                    return flush != Z_FINISH;
            } else if (status == Z_STREAM_END && flush == Z_FINISH) {
                if (const int rest = kIdatBytes - int(m_stream.avail_out); rest > 0)
                    appendChunk(m_out, "IDAT", m_buffer.data(), rest);
                return true;
            } else {
                return false;
            }
        }
    }

private:
    QByteArray &m_out;
    z_stream m_stream{};
    std::array<uchar, kIdatBytes> m_buffer{};
};

QByteArray savedByQt(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

QByteArray PngFileBytes(const QImage &image)
{
    const bool opaque = image.format() == QImage::Format_RGB32;
    const int pixelBytes = opaque ? 3 : 4;
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = pixelBytes * width;
    // Qt writes these with chunks (colour space, text, offset) or conversions of its own.
    if ((!opaque && image.format() != QImage::Format_ARGB32) || image.isNull() || image.colorSpace().isValid()
        || !image.textKeys().isEmpty() || !image.offset().isNull()
        || qint64(rowBytes + 1) * height <= kNarrowedWindowBytes)
        return savedByQt(image);

    // libpng leaves out the filters that would read a row above (a single row) or a pixel to the
    // left (a single column).
    unsigned allowed = (1u << None) | (1u << Sub) | (1u << Up) | (1u << Average) | (1u << Paeth);
    if (height == 1)
        allowed &= ~((1u << Up) | (1u << Average) | (1u << Paeth));
    if (width == 1)
        allowed &= ~((1u << Sub) | (1u << Average) | (1u << Paeth));

    QByteArray out;
    out.append("\x89PNG\r\n\x1a\n", 8);
    uchar header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = 8;                // bits per sample
    header[9] = opaque ? 2 : 6;   // RGB or RGB with alpha
    header[10] = header[11] = 0;  // deflate, adaptive filtering
    header[12] = 0;               // not interlaced
    appendChunk(out, "IHDR", header, 13);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        uchar physical[9];
        qToBigEndian(quint32(image.dotsPerMeterX()), physical);
        qToBigEndian(quint32(image.dotsPerMeterY()), physical + 4);
        physical[8] = 1; // per metre
        appendChunk(out, "pHYs", physical, 9);
    }

    // libpng's strategy for filtered rows.
    IdatWriter idat(out, Z_FILTERED);
    RowFilter rows(rowBytes, pixelBytes, allowed);
    const int slotBytes = rowBytes + 1;
    std::vector<uchar> ring(size_t(kRingRows) * size_t(slotBytes));
    const auto slot = [&](int y) { return ring.data() + size_t(y % kRingRows) * size_t(slotBytes); };
    // Rows filtered and rows compressed so far, published a batch at a time.
    std::atomic<int> filtered{0};
    std::atomic<int> compressed{0};

    const auto filterRows = [&] {
        for (int y = 0; y < height; ++y) {
            for (int done = compressed.load(std::memory_order_acquire); y - done >= kRingRows;
                 done = compressed.load(std::memory_order_acquire))
                compressed.wait(done, std::memory_order_acquire);
            const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            uchar *to = rows.row();
            if (opaque) {
                for (int i = 0; i < width; ++i, to += 3) {
                    to[0] = uchar(qRed(pixels[i]));
                    to[1] = uchar(qGreen(pixels[i]));
                    to[2] = uchar(qBlue(pixels[i]));
                }
            } else {
                for (int i = 0; i < width; ++i, to += 4) {
                    to[0] = uchar(qRed(pixels[i]));
                    to[1] = uchar(qGreen(pixels[i]));
                    to[2] = uchar(qBlue(pixels[i]));
                    to[3] = uchar(qAlpha(pixels[i]));
                }
            }
            rows.filter(slot(y));
            if ((y + 1) % kBatchRows == 0 || y + 1 == height) {
                filtered.store(y + 1, std::memory_order_release);
                filtered.notify_one();
            }
        }
    };
    bool written = false;
    const auto compressRows = [&] {
        // However this ends, the filtering thread must not wait for room any longer: it then
        // goes through its last rows unhindered.
        const auto release = qScopeGuard([&] {
            compressed.store(INT_MAX, std::memory_order_release);
            compressed.notify_one();
        });
        for (int y = 0; y < height; ++y) {
            for (int ready = filtered.load(std::memory_order_acquire); ready <= y;
                 ready = filtered.load(std::memory_order_acquire))
                filtered.wait(ready, std::memory_order_acquire);
            if (!idat.write(slot(y), slotBytes, Z_NO_FLUSH))
                return;
            if ((y + 1) % kBatchRows == 0) {
                compressed.store(y + 1, std::memory_order_release);
                compressed.notify_one();
            }
        }
        written = idat.write(nullptr, 0, Z_FINISH);
    };
    RunBeside(filterRows, compressRows);
    if (!written)
        return {};
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}
