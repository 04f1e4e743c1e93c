#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
