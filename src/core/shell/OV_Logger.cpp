#include "core/shell/OV_Logger.h"

#include "core/FileHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

const QString InvalidEnum = QStringLiteral("Logger_Err_Invalid_Enum");

QString pick(const QStringList &table, int index)
{
    return index >= 0 && index < table.size() ? table.at(index) : InvalidEnum;
}

QString stamp(const QDateTime &now)
{
    return QLatin1Char('[') + now.toString(QStringLiteral("yyyy/MM/dd - hh:mm:ss.zzz")) + QStringLiteral("]  ");
}

QString header(const QString &description, const QDateTime &now)
{
    return description + QStringLiteral("\n\nFile created on: ")
           + QLocale::system().toString(now.date(), QStringLiteral("dddd, yyyy/MM/dd")) + QStringLiteral(" - at: ")
           + now.toString(QStringLiteral("hh:mm:ss.zzz"))
           + QStringLiteral("\nDate/Time format (in local time): "
                            "[Year/Month/Day - Hours:Minutes:Seconds.Milliseconds]\n\n\n");
}

QDateTime createdAt(const QFileInfo &info)
{
    // Not every file system records the birth time.
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.lastModified();
}

} // namespace

OV_Logger *OV_Logger::instance()
{
    static OV_Logger *logger = new OV_Logger;
    return logger;
}

QHash<QString, int> OV_Logger::levelNames()
{
    return {{QStringLiteral("None"), 0},
            {QStringLiteral("Info"), 1},
            {QStringLiteral("Warning"), 2},
            {QStringLiteral("Error"), 3},
            {QStringLiteral("Debug"), 4}};
}

void OV_Logger::setDialogVisible(bool visible)
{
    m_dialogVisible.store(visible);
    if (visible)
        Q_EMIT showDialog();
    else
        Q_EMIT closeDialog();
}

void OV_Logger::log(const QString &filePath, const QString &message)
{
    QMutexLocker lock(&m_mutex);
    const QString line = QStringLiteral("->%1").arg(message);
    auto it = m_files.find(filePath);
    if (it == m_files.end()) {
        Q_EMIT addDialogText(QStringLiteral("Started writing to file %1").arg(filePath));
        auto file = std::make_unique<QFile>(filePath);
        // A file that does not open swallows its lines.
        file->open(QIODevice::WriteOnly | QIODevice::Truncate);
        it = m_files.emplace(filePath, std::move(file)).first;
    }
    Q_EMIT addDialogText(line);
    QFile &file = *it->second;
    if (file.isOpen()) {
        file.write(line.toLocal8Bit() + '\n');
        file.flush();
    }
}

bool OV_Logger::ensureFolder(const QString &path)
{
    const QDir dir(path);
    return dir.exists() || dir.mkdir(dir.absolutePath());
}

QStringList OV_Logger::kindInfo(int area, int kind)
{
    static const QStringList areas{QStringLiteral("Startup"), QStringLiteral("Publish"),
                                   QStringLiteral("Heartbeat")};
    static const QStringList files{QStringLiteral("Heartbeat_Init"),    QStringLiteral("Heartbeat_Error"),
                                   QStringLiteral("MainController_Init"), QStringLiteral("Publish_General"),
                                   QStringLiteral("Heartbeat_General"), QStringLiteral("Plugins_Init")};
    static const QStringList descriptions{
        QStringLiteral("This is the initialization log of the Heartbeat plugin"),
        QStringLiteral("This is a log of Heartbeat initialization errors"),
        QStringLiteral("This is the initialization log of the MainController"),
        QStringLiteral("This is a log of assortment publishing actions"),
        QStringLiteral("This is a general log of the Heartbeat plugin"),
        QStringLiteral("This is the initialization log of the ORV plugins")};
    return {pick(areas, area), pick(files, kind), pick(descriptions, kind)};
}

QString OV_Logger::internalLogRoot()
{
    return QStandardPaths::standardLocations(QStandardPaths::HomeLocation).value(0)
           + QStringLiteral("/OrvItemvault/ORV_Internal_Logs");
}

QString OV_Logger::internalLogFolder(const QString &areaFolder)
{
    // The logs may name users and data: the owner's only.
    makeOwnerOnlyPath(internalLogRoot());
    restrictToOwner(internalLogRoot());
    const QString path = internalLogRoot() + QLatin1Char('/') + areaFolder;
    makeOwnerOnlyPath(path);
    return QFileInfo(path).absoluteFilePath();
}

bool OV_Logger::writeInternalEntry(const QString &folder, const QString &fileName, const QStringList &lines,
                                   const QString &description, bool stamped)
{
    QFile file(folder + QLatin1Char('/') + fileName + QStringLiteral(".log"));
    const bool appending = file.exists();
    if (!file.open(appending ? QIODevice::Append : QIODevice::WriteOnly))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    QString text = appending ? QStringLiteral("\n") : header(description, now);
    if (stamped) {
        const QString s = stamp(now);
        text += s + lines.join(QLatin1Char('\n') + s);
    } else {
        text += lines.join(QLatin1Char('\n'));
    }
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

bool OV_Logger::writeInternalLog(int area, int kind, const QString &message, bool stamped)
{
    return writeInternalLines(area, kind, QStringList{message}, stamped);
}

bool OV_Logger::writeInternalLines(int area, int kind, const QStringList &lines, bool stamped)
{
    const QStringList info = kindInfo(area, kind);
    return writeInternalEntry(internalLogFolder(info.at(0)), info.at(1), lines, info.at(2), stamped);
}

QString OV_Logger::internalLogPath(int area, int kind)
{
    const QStringList info = kindInfo(area, kind);
    return internalLogFolder(info.at(0)) + QLatin1Char('/') + info.at(1) + QStringLiteral(".log");
}

QHash<QString, bool> OV_Logger::removeOldInternalLogs(int days)
{
    return removeOldInternalLogs(days, QDateTime::currentDateTime());
}

QHash<QString, bool> OV_Logger::removeOldInternalLogs(int days, const QDateTime &now)
{
    QHash<QString, bool> result;
    const QString root = internalLogRoot();
    if (!QFileInfo(root).isDir())
        return result;
    const qint64 limit = now.toSecsSinceEpoch();
    QDirIterator it(root, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const bool old = createdAt(info).addDays(days).toSecsSinceEpoch() < limit;
        result.insert(path, old && QFile::remove(path));
    }
    return result;
}
