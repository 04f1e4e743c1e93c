/*
 * Writes a byte string or a one-colour PNG to a path, creating missing parent folders first and
 * returning whether it worked.
 */
#pragma once
// Files and pictures the media tests write.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace MediaTestFiles {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool writePicture(const QString &path, const QSize &size, Qt::GlobalColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is fixed: the suffix does not choose it.
    return image.save(path, "PNG");
}

} // namespace MediaTestFiles
