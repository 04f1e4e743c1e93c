/*
 * Holds a file and a text stream on it as a pair; the stream exists only while the file is open,
 * so write() drops lines at other times.
 */
#include "gui/media/OV_ProductImageLog.h"

#include "core/shell/OV_Logger.h"

#include <QDateTime>

QString OV_ProductImageLog::folder(const QString &area)
{
    return OV_Logger::internalLogFolder(area);
}

bool OV_ProductImageLog::open(const QString &folder, const QString &name)
{
    close();
    // Windows does not allow colons in file names, so a time of 10:15:30 becomes 10-15-30.
    const QString stamp = QDateTime::currentDateTime().toString(Qt::TextDate).replace(QLatin1Char(':'), QLatin1Char('-'));
    m_file = std::make_unique<QFile>(folder + QLatin1Char('/') + name + stamp + QStringLiteral(".txt"));
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        m_file.reset();
        return false;
    }
    m_stream = std::make_unique<QTextStream>(m_file.get());
    return true;
}

void OV_ProductImageLog::write(const QString &line)
{
    if (!m_stream)
        return;
    *m_stream << line << Qt::endl;
}

void OV_ProductImageLog::close()
{
    // The stream goes first, because it flushes its buffer into the file when destroyed.
    m_stream.reset();
    if (m_file)
        m_file->close();
    m_file.reset();
}
