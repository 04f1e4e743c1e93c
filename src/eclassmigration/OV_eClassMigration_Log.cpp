/*
 * Collects the blocks of the migration journal in memory and passes level-dependent lines on to
 * the logger's files. The write methods and closeFile go through append, which holds the mutex
 * while it adds; lines takes the same mutex to copy the list. info and debug bypass the journal:
 * they ask OV_Logger for its level and hand it a path from levelFiles. Those paths lie in the
 * folder that createLogFile prepares.
 */
#include "eclassmigration/OV_eClassMigration_Log.h"

#include "core/shell/OV_Logger.h"
#include "core/shell/OV_PathSettings.h"

#include <QDebug>
#include <QDir>
#include <QMutexLocker>

namespace {

const QString journalRule = QStringLiteral("-----------------------------------");
const QString crlf = QStringLiteral("\r\n");

} // namespace

OV_eClassMigration_Log::OV_eClassMigration_Log() = default;

OV_eClassMigration_Log *OV_eClassMigration_Log::instance()
{
    static OV_eClassMigration_Log *const journal = new OV_eClassMigration_Log();
    return journal;
}

QString OV_eClassMigration_Log::logFolder()
{
    return OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString()
           + QStringLiteral("/eClass_Migration");
}

QHash<int, QString> OV_eClassMigration_Log::levelFiles()
{
    static const QHash<int, QString> files = []() {
        QHash<int, QString> table;
        const QString folder = logFolder();
        const QHash<QString, int> levels = OV_Logger::levelNames();
        // levelNames maps a name to its number and this table turns that round. If two names
        // shared a number, the one visited later would replace the other's path.
        for (auto it = levels.cbegin(); it != levels.cend(); ++it)
            table.insert(it.value(), folder + QStringLiteral("/eClassMigration_") + it.key() + QStringLiteral("_Log.txt"));
        return table;
    }();
    return files;
}

bool OV_eClassMigration_Log::createLogFile()
{
    const QString folder = logFolder();
    if (QDir(folder).exists())
        return true;
    if (QDir().mkdir(folder))
        return true;
    qDebug().noquote() << QStringLiteral("ERROR: ") + folder + QStringLiteral(" could not be created!");
    // The lock is taken after the folder checks and the message, so other threads wait only while
    // the list is emptied.
    QMutexLocker locker(&m_mutex);
    m_lines.clear();
    return false;
}

QString OV_eClassMigration_Log::errorBlock(const QString &function, const QString &message)
{
    return journalRule + crlf + tr("ERROR on function:") + crlf + function + crlf + crlf + tr("ERROR message:") + crlf
           + message + crlf + journalRule + crlf + crlf;
}

QString OV_eClassMigration_Log::closingBlock()
{
    return journalRule + crlf + tr("Migration finished") + crlf + journalRule;
}

void OV_eClassMigration_Log::append(const QStringList &blocks)
{
    // The whole list goes in under one lock, so the blocks of one writeLines call stay together
    // when several threads append.
    QMutexLocker locker(&m_mutex);
    m_lines.append(blocks);
}

void OV_eClassMigration_Log::writeError(const QString &function, const QString &message)
{
    append({errorBlock(function, message)});
}

void OV_eClassMigration_Log::writeLine(const QString &text)
{
    append({text});
}

void OV_eClassMigration_Log::writeLines(const QStringList &texts)
{
    append(texts);
}

QStringList OV_eClassMigration_Log::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

void OV_eClassMigration_Log::closeFile()
{
    append({closingBlock()});
}

bool OV_eClassMigration_Log::infoOn()
{
    return OV_Logger::instance()->logLevel() > 0;
}

void OV_eClassMigration_Log::info(const QString &message)
{
    if (infoOn())
        OV_Logger::instance()->log(levelFiles().value(1), message);
}

void OV_eClassMigration_Log::debug(const QString &message)
{
    OV_Logger *logger = OV_Logger::instance();
    if (logger->logLevel() == 4)
        logger->log(levelFiles().value(4), message);
}
