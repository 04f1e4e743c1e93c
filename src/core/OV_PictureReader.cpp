#include "core/OV_PictureReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QList>
#include <QSettings>

#include <array>

namespace {
namespace picturereader {

// The limit of the thread's innermost LimitScope; 0 outside any.
thread_local int scopedLimitMb = 0;

int settingsLimitMb()
{
    const QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    bool ok = false;
    const int limit = settings.value(QLatin1String(OV_PictureReader::allocationLimitKey)).toInt(&ok);
    return ok && limit > 0 ? limit : OV_PictureReader::defaultAllocationLimitMb;
}

bool allowed(const QByteArray &format)
{
    static const QByteArray formats[] = {"jpeg", "png", "gif", "tiff", "webp", "svg"};
    for (const QByteArray &f : formats) {
        if (format == f)
            return true;
    }
    return false;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_PictureReader", text);
}

// Bytes of the 32-bit image the decoder builds for the size.
qint64 decodedBytes(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height()) * 4;
}

// The raster format of the allow-list whose signature begins the content;
// empty for any other (an SVG, or no picture), which Qt's detection decides.
QByteArray sniffedFormat(QIODevice *device)
{
    const QByteArray head = device ? device->peek(12) : QByteArray();
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    if (head.size() == 12 && head.startsWith("RIFF") && head.mid(8) == "WEBP")
        return "webp";
    return QByteArray();
}

void checkSize(OV_PictureReader::Header &h, const QSize &scaledTo, int limitMb);

OV_PictureReader::Header inspect(QImageReader &reader, const QSize &scaledTo, int limitMb)
{
    OV_PictureReader::Header h;
    // A known signature names the one handler that may read the picture
    // (no probing of every installed one); else the content decides.
    const QByteArray sniffed = sniffedFormat(reader.device());
    if (!sniffed.isEmpty()) {
        reader.setFormat(sniffed);
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
        reader.setAutoDetectImageFormat(true);
    }
    h.format = reader.format().toLower();
    if (h.format == "jpg")
        h.format = "jpeg";
    if (h.format == "tif")
        h.format = "tiff";
    if (h.format.isEmpty()) {
        h.error = tr("not a picture");
        return h;
    }
    if (!allowed(h.format)) {
        h.error = tr("picture format %1 is not accepted").arg(QString::fromLatin1(h.format));
        return h;
    }
    h.size = reader.size();
    checkSize(h, scaledTo, limitMb);
    return h;
}

void checkSize(OV_PictureReader::Header &h, const QSize &scaledTo, int limitMb)
{
    if (!h.size.isValid() || h.size.isEmpty()) {
        h.error = tr("the picture states no size");
        return;
    }
    // A vector picture is drawn at the size asked for; a raster one is
    // decoded at its own size first.
    const QSize drawn = h.format == "svg" && scaledTo.isValid() && !scaledTo.isEmpty()
        ? h.size.scaled(scaledTo, Qt::KeepAspectRatio)
        : h.size;
    if (decodedBytes(drawn) > qint64(limitMb) * 1024 * 1024) {
        h.error = tr("the picture of %1 x %2 pixels exceeds the limit of %3 MB")
                      .arg(h.size.width())
                      .arg(h.size.height())
                      .arg(limitMb);
    }
}

// ---- sizes read from the bytes of a JPEG or PNG header ----
// Only a header the Qt reader would accept as it is gives a size here; any
// other leaves the size to the Qt reader.

// Bytes looked at for a header: segments before the image data.
constexpr qint64 headerWindow = 128 * 1024;

quint32 be16(const QByteArray &b, qsizetype at)
{
    return (quint32(uchar(b.at(at))) << 8) | uchar(b.at(at + 1));
}

quint32 be32(const QByteArray &b, qsizetype at)
{
    return (be16(b, at) << 16) | be16(b, at + 2);
}

quint32 pngCrc(const char *data, qsizetype size)
{
    static const auto table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ uchar(data[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

bool pngDepthFits(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// IHDR first with a valid CRC and fields, critical chunks known and intact,
// an IDAT reached within the bytes.
QSize pngHeaderSize(const QByteArray &b)
{
    constexpr quint32 maxSide = 1000000; // libpng's default user limit
    QSize size;
    qsizetype at = 8;
    bool first = true;
    bool palette = false;
    bool paletteNeeded = false;
    while (at + 12 <= b.size()) {
        const quint32 length = be32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        // The image data itself is not read for the header.
        if (!first && type == "IDAT")
            return paletteNeeded && !palette ? QSize() : size;
        if (length > quint32(b.size() - at - 12))
            return QSize();
        const bool critical = !(uchar(type.at(0)) & 0x20);
        if (critical && pngCrc(b.constData() + at + 4, 4 + length) != be32(b, at + 8 + length))
            return QSize();
        if (first) {
            if (type != "IHDR" || length != 13)
                return QSize();
            const quint32 w = be32(b, at + 8);
            const quint32 h = be32(b, at + 12);
            const int depth = uchar(b.at(at + 16));
            const int colourType = uchar(b.at(at + 17));
            if (w == 0 || h == 0 || w > maxSide || h > maxSide || !pngDepthFits(colourType, depth)
                || b.at(at + 18) != 0 || b.at(at + 19) != 0 || uchar(b.at(at + 20)) > 1)
                return QSize();
            size = QSize(int(w), int(h));
            paletteNeeded = colourType == 3;
            first = false;
        } else if (type == "PLTE") {
            if (palette || length == 0 || length % 3 != 0 || length > 768)
                return QSize();
            palette = true;
        } else if (critical) {
            return QSize();
        }
        at += 12 + qsizetype(length);
    }
    return QSize();
}

bool jpegTablesFit(const QByteArray &b, qsizetype at, qsizetype end, bool huffman)
{
    while (at < end) {
        const int index = uchar(b.at(at++));
        if (huffman) {
            if ((index & 0xef) > 3 || at + 16 > end)
                return false;
            int count = 0;
            for (int i = 0; i < 16; ++i)
                count += uchar(b.at(at + i));
            if (count > 256)
                return false;
            at += 16 + count;
        } else {
            if ((index & 0x0f) > 3 || (index >> 4) > 1)
                return false;
            at += (index >> 4) ? 128 : 64;
        }
    }
    return at == end;
}

// Markers up to the first scan: one 8-bit frame of a kind libjpeg decodes,
// tables that parse, a scan naming the frame's components.
QSize jpegHeaderSize(const QByteArray &b)
{
    constexpr int maxSide = 65500; // libjpeg's JPEG_MAX_DIMENSION
    QSize size;
    QList<int> components;
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (uchar(b.at(at)) != 0xff)
            return QSize();
        while (at + 4 <= b.size() && uchar(b.at(at + 1)) == 0xff)
            ++at;
        if (at + 4 > b.size())
            return QSize();
        const int marker = uchar(b.at(at + 1));
        const qsizetype length = be16(b, at + 2);
        const qsizetype body = at + 4;
        const qsizetype end = at + 2 + length;
        if (length < 2 || end > b.size())
            return QSize();
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2 || marker == 0xc9 || marker == 0xca) {
            if (size.isValid() || length < 8)
                return QSize();
            const int count = uchar(b.at(body + 5));
            const int h = int(be16(b, body + 1));
            const int w = int(be16(b, body + 3));
            if (uchar(b.at(body)) != 8 || count < 1 || count > 10 || length != 8 + 3 * count || w == 0 || h == 0
                || w > maxSide || h > maxSide)
                return QSize();
            for (int i = 0; i < count; ++i) {
                const int id = uchar(b.at(body + 6 + 3 * i));
                const int sampling = uchar(b.at(body + 7 + 3 * i));
                if (components.contains(id) || (sampling >> 4) < 1 || (sampling >> 4) > 4 || (sampling & 15) < 1
                    || (sampling & 15) > 4 || uchar(b.at(body + 8 + 3 * i)) > 3)
                    return QSize();
                components.append(id);
            }
            size = QSize(w, h);
        } else if (marker == 0xda) {
            if (!size.isValid() || length < 3)
                return QSize();
            const int count = uchar(b.at(body));
            if (count < 1 || count > 4 || length != 6 + 2 * count)
                return QSize();
            QList<int> named;
            for (int i = 0; i < count; ++i) {
                const int id = uchar(b.at(body + 1 + 2 * i));
                if (!components.contains(id) || named.contains(id))
                    return QSize();
                named.append(id);
            }
            return size;
        } else if (marker == 0xdb || marker == 0xc4) {
            if (!jpegTablesFit(b, body, end, marker == 0xc4))
                return QSize();
        } else if (marker == 0xdd) {
            if (length != 4)
                return QSize();
        } else if (marker != 0xcc && marker != 0xfe && (marker < 0xe0 || marker > 0xef)) {
            return QSize();
        }
        at = end;
    }
    return QSize();
}

// The header's size for a sniffed JPEG or PNG whose header is plain; else
// an invalid size.
QSize nativeHeaderSize(QIODevice *device, const QByteArray &format)
{
    if (format != "jpeg" && format != "png")
        return QSize();
    const QByteArray bytes = device->peek(headerWindow);
    return format == "png" ? pngHeaderSize(bytes) : jpegHeaderSize(bytes);
}

// Qt's JPEG decoder fills a cut-off file with grey and reports success: a
// JPEG must end its scan with the end-of-image marker.
bool cutOffJpeg(QIODevice *device)
{
    if (!device || device->isSequential())
        return false;
    const qint64 start = device->pos();
    const QByteArray bytes = device->readAll();
    device->seek(start);
    if (!bytes.startsWith("\xff\xd8"))
        return false;
    const qsizetype scan = bytes.indexOf("\xff\xda");
    return scan < 0 || bytes.indexOf("\xff\xd9", scan) < 0;
}

OV_Result<QImage> decode(QImageReader &reader, const QSize &scaledTo)
{
    if (cutOffJpeg(reader.device()))
        return OV_ResultError(tr("the picture file is cut off"));
    const int limitMb = OV_PictureReader::allocationLimitMb();
    const OV_PictureReader::Header h = inspect(reader, scaledTo, limitMb);
    if (!h.isValid())
        return OV_ResultError(h.error);
    QImageReader::setAllocationLimit(limitMb);
    if (scaledTo.isValid() && !scaledTo.isEmpty())
        reader.setScaledSize(h.size.scaled(scaledTo, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return OV_ResultError(reader.errorString());
    return image;
}

} // namespace picturereader
} // namespace

namespace OV_PictureReader {

int allocationLimitMb()
{
    return picturereader::scopedLimitMb > 0 ? picturereader::scopedLimitMb : picturereader::settingsLimitMb();
}

LimitScope::LimitScope()
    : m_previous(picturereader::scopedLimitMb)
{
    picturereader::scopedLimitMb = allocationLimitMb();
}

LimitScope::~LimitScope()
{
    picturereader::scopedLimitMb = m_previous;
}

Header header(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Header h;
        h.error = file.errorString();
        return h;
    }
    return header(&file);
}

Header header(QIODevice *device)
{
    // A plain JPEG or PNG header needs no Qt reader (each one looks up the
    // installed format plugins).
    const QByteArray sniffed = picturereader::sniffedFormat(device);
    if (!sniffed.isEmpty()) {
        Header h;
        h.size = picturereader::nativeHeaderSize(device, sniffed);
        if (h.size.isValid()) {
            h.format = sniffed;
            picturereader::checkSize(h, QSize(), allocationLimitMb());
            return h;
        }
    }
    QImageReader reader(device);
    return picturereader::inspect(reader, QSize(), allocationLimitMb());
}

OV_Result<QImage> read(const QString &path, const QSize &scaledTo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(file.errorString());
    return read(&file, scaledTo);
}

OV_Result<QImage> read(QIODevice *device, const QSize &scaledTo)
{
    QImageReader reader(device);
    return picturereader::decode(reader, scaledTo);
}

} // namespace OV_PictureReader
