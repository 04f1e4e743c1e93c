#include "core/OV_PictureReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSettings>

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
    if (!h.size.isValid() || h.size.isEmpty()) {
        h.error = tr("the picture states no size");
        return h;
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
    return h;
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

QImage decode(QImageReader &reader, QString *error, const QSize &scaledTo)
{
    if (cutOffJpeg(reader.device())) {
        if (error)
            *error = tr("the picture file is cut off");
        return QImage();
    }
    const int limitMb = OV_PictureReader::allocationLimitMb();
    const OV_PictureReader::Header h = inspect(reader, scaledTo, limitMb);
    if (!h.isValid()) {
        if (error)
            *error = h.error;
        return QImage();
    }
    QImageReader::setAllocationLimit(limitMb);
    if (scaledTo.isValid() && !scaledTo.isEmpty())
        reader.setScaledSize(h.size.scaled(scaledTo, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return image;
    }
    if (error)
        error->clear();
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
    QImageReader reader(device);
    return picturereader::inspect(reader, QSize(), allocationLimitMb());
}

QImage read(const QString &path, QString *error, const QSize &scaledTo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QImage();
    }
    return read(&file, error, scaledTo);
}

QImage read(QIODevice *device, QString *error, const QSize &scaledTo)
{
    QImageReader reader(device);
    return picturereader::decode(reader, error, scaledTo);
}

} // namespace OV_PictureReader
