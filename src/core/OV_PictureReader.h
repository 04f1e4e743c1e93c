#pragma once
// The one way pictures are read from files: the format is detected from the
// content and must be JPEG, PNG, GIF, TIFF, WebP or SVG; the size comes from
// the header; a picture whose decoded form would exceed the allocation limit
// is refused before it is decoded.

#include "core/items/OV_Result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace OV_PictureReader {

// The settings key of the limit in megabytes, and its default.
inline constexpr const char *allocationLimitKey = "media/imageAllocationLimitMB";
constexpr int defaultAllocationLimitMb = 256;

// The limit of the user's settings (a positive number), else the default;
// inside a LimitScope of the thread, the value read when it was made.
int allocationLimitMb();

// Reads the limit once for the pictures read on this thread while it lives
// (one long job reads many); scopes nest.
class LimitScope
{
public:
    LimitScope();
    ~LimitScope();
    LimitScope(const LimitScope &) = delete;
    LimitScope &operator=(const LimitScope &) = delete;

private:
    int m_previous;
};

struct Header
{
    QByteArray format; // "jpeg", "png", "gif", "tiff", "webp" or "svg"
    QSize size;        // as the header states it
    QString error;     // empty when the picture can be read
    bool isValid() const { return error.isEmpty(); }
};

// Reads only the header.
Header header(const QString &path);
Header header(QIODevice *device);

// The picture, scaled to fit scaledTo when that is valid (keeping its
// aspect ratio); why it cannot be read.
OV_Result<QImage> read(const QString &path, const QSize &scaledTo = QSize());
OV_Result<QImage> read(QIODevice *device, const QSize &scaledTo = QSize());

} // namespace OV_PictureReader
