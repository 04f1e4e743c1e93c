#include "core/shell/OV_Logger.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

const QString invalidEnum = QStringLiteral("Logger_Err_Invalid_Enum");

QString stamp(const QDateTime &now)
{
    return QLatin1Char('[') + now.toString(QStringLiteral("yyyy/MM/dd - hh:mm:ss.zzz"))
        + QStringLiteral("]  ");
}

QString header(const QString &description, const QDateTime &now)
{
    return description + QStringLiteral("\n\nFile created on: ")
        + QLocale::system().toString(now.date(), QStringLiteral("dddd, yyyy/MM/dd"))
        + QStringLiteral(" - at: ") + now.toString(QStringLiteral("hh:mm:ss.zzz"))
        + QStringLiteral("\nDate/Time format (in local time): "
                         "[Year/Month/Day - Hours:Minutes:Seconds.Milliseconds]\n\n\n");
}

} // namespace

OV_Logger *OV_Logger::instance()
{
    static OV_Logger *logger = new OV_Logger;
    return logger;
}

QStringList OV_Logger::kindInfo(int area, int kind)
{
    static const QStringList areas = {QStringLiteral("Startup"), QStringLiteral("Publish"),
                                      QStringLiteral("Heartbeat")};
    static const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral("Heartbeat_Init"), QStringLiteral("This is the initialization log of the Heartbeat plugin")},
        {QStringLiteral("Heartbeat_Error"), QStringLiteral("This is a log of Heartbeat initialization errors")},
        {QStringLiteral("MainController_Init"), QStringLiteral("This is the initialization log of the MainController")},
        {QStringLiteral("Publish_General"), QStringLiteral("This is a log of assortment publishing actions")},
        {QStringLiteral("Heartbeat_General"), QStringLiteral("This is a general log of the Heartbeat plugin")},
        {QStringLiteral("Plugins_Init"), QStringLiteral("This is the initialization log of the ORV plugins")}};
    const bool areaOk = area >= 0 && area < areas.size();
    const bool kindOk = kind >= 0 && kind < kinds.size();
    return {areaOk ? areas.at(area) : invalidEnum, kindOk ? kinds.at(kind).first : invalidEnum,
            kindOk ? kinds.at(kind).second : invalidEnum};
}

QString OV_Logger::internalLogRoot()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    const QString home = homes.isEmpty() ? QDir::homePath() : homes.first();
    return home + QStringLiteral("/OrvItemvault/ORV_Internal_Logs");
}

QString OV_Logger::internalLogFolder(const QString &areaFolder)
{
    const QString folder = internalLogRoot() + QLatin1Char('/') + areaFolder;
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

bool OV_Logger::writeInternalEntry(const QString &folder, const QString &fileName,
                                   const QStringList &lines, const QString &description, bool stamped)
{
    const QString path = folder + QLatin1Char('/') + fileName + QStringLiteral(".log");
    const bool appending = QFileInfo::exists(path);
    QFile file(path);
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
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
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

QHash<QString, bool> OV_Logger::removeOldInternalLogs(int days)
{
    QHash<QString, bool> result;
    const QString root = internalLogRoot();
    if (!QFileInfo(root).isDir())
        return result;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const QDateTime created = QFileInfo(path).birthTime();
        const bool old = created.isValid() && created.toSecsSinceEpoch() + qint64(days) * 86400 < now;
        result.insert(path, old && QFile::remove(path));
    }
    return result;
}
