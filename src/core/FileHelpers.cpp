#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

QByteArray fileChecksum(const QString &path, QCryptographicHash::Algorithm algorithm, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return QByteArray();
    }
    QCryptographicHash hash(algorithm);
    // Read in blocks: media files may be large.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return QByteArray();
    }
    return hash.result();
}

namespace {

bool failed(QFileDevice &file, QString *errorText)
{
    if (errorText)
        *errorText = file.errorString();
    return false;
}

} // namespace

bool saveFileContent(const QString &path, const QByteArray &data, QString *errorText)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(data) != data.size() || !device.flush())
            return failed(device, errorText);
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, errorText);
    // Qt 6.4's commit does not see a failed flush (a file size limit, a full
    // disk): flush first and check.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        failed(file, errorText);
        file.cancelWriting();
        return false;
    }
    return file.commit() || failed(file, errorText);
}

ExplorerCommand explorerCommand(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    const QString absolute = info.absoluteFilePath();
#if defined(Q_OS_WIN)
    return {QStringLiteral("explorer"),
            {QStringLiteral("/select,"), QDir::toNativeSeparators(absolute)}};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("open"), {QStringLiteral("-R"), absolute}};
#else
    return {QStringLiteral("xdg-open"), {info.isDir() ? absolute : info.absolutePath()}};
#endif
}

bool showInExplorer(const QString &path)
{
    const ExplorerCommand command = explorerCommand(path);
    return !command.isEmpty() && QProcess::startDetached(command.program, command.arguments);
}
