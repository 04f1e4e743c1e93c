// The import logs and reports. Every file gets a new name from the current
// time; a taken name gets a number, so no log replaces another. Names built
// from data are cleaned by the path helper and stay inside the log folder.

#include "import/OV_ImportWorker.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <atomic>

namespace {
namespace importlogs {

// The kind ends a log's file name and is also what removeOldLogFiles looks for, so files written
// under an older text would no longer be found by the clean-up.
const QString articleKind = QStringLiteral("_Article");
const QString importKind = QStringLiteral("_Import");
const QString errorsKind = QStringLiteral("_errors");
const QString warningsKind = QStringLiteral("_warnings");
// Report names start with a prefix and not with the time stamp, so the pattern in
// removeOldLogFiles does not match them and reports stay.
const QString duplicatePrefix = QStringLiteral("IV_Import_DuplicatedProductNumberReport_");
const QString protocolPrefix = QStringLiteral("IV_Import_ProductData_Protocol_");

// One switch for the whole process, shared by all workers; atomic, so one thread can set it while
// another reads it without a lock.
std::atomic<bool> partnerMode{false};

QString stamp()
{
    // Year first, so sorting by name sorts by time, and no colons, which Windows forbids in file
    // names. The digit groups must fit the pattern in removeOldLogFiles. Two logs of the same
    // second get the same stamp.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd--hh-mm-ss"));
}

QString reportStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy__hh-mm-ss"));
}

// The first three name parts, cleaned; missing ones empty.
QString threeParts(const QStringList &parts)
{
    QStringList three = parts.mid(0, 3);
    // A list with one part becomes that part and two empty ones, so joinParts gets three entries
    // whatever the caller passes.
    while (three.size() < 3)
        three.append(QString());
    return OV_PathHelper::joinParts(three);
}

QString xmlLogFolder()
{
    return OV_PathSettings::instance()->value(OV_PathSettings::LogImportXML).toString();
}

} // namespace importlogs
} // namespace

void OV_ImportWorker::setPartnerImportEnabled(bool on)
{
    importlogs::partnerMode.store(on);
}

bool OV_ImportWorker::partnerImportEnabled()
{
    return importlogs::partnerMode.load();
}

// A folder set on the worker wins over the one from the settings. writeReport does not ask here
// and uses the settings folder directly.
QString OV_ImportWorker::currentLogFolder() const
{
    return m_logFolder.isEmpty() ? importlogs::xmlLogFolder() : m_logFolder;
}

void OV_ImportWorker::removeOldLogFiles(const QString &folder, int days, const QString &kind)
{
    // A path under ten characters, such as "C:/logs" with seven, is left alone, and so is an empty
    // one, which QDir would take as the current directory. An empty kind would let the pattern fit
    // stamped logs of other kinds too.
    if (folder.size() < 10 || kind.isEmpty())
        return;
    // Only logs this worker writes: time stamp first, the kind last (an
    // optional number from a taken name before ".log").
    const QRegularExpression ours(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}--\\d{2}-\\d{2}-\\d{2}_.*")
                                  + QRegularExpression::escape(kind) + QStringLiteral("(-\\d+)?\\.log$"));
    const QDateTime now = QDateTime::currentDateTime();
    // Looks at this folder alone, without subfolders. Hidden files are included, symbolic links
    // are not.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (!ours.match(file.fileName()).hasMatch())
            continue;
        // daysTo counts midnights passed, not spans of 24 hours: with days = 1, a log from 23:59
        // is removed at 00:01. A file that can't be removed is skipped silently and met again at
        // the next clean-up.
        if (file.lastModified().daysTo(now) >= days)
            QFile::remove(file.absoluteFilePath());
    }
}

// Returns the path really written, which can differ from the requested one when the name was
// taken. An empty result means failure, and the job error is then already set.
QString OV_ImportWorker::writeLogFile(const QString &folder, const QString &fileName, const QByteArray &content)
{
    QString error;
    const QString path = OV_PathHelper::childPath(folder, fileName);
    QString written;
    // An empty path stops here before mkpath, so a refused name does not even create the folder.
    if (!path.isEmpty() && QDir().mkpath(folder)) {
        const OV_Result<QString> placed = OV_PathHelper::writeNewFile(path, content);
        written = placed.value_or(QString());
        error = placed.errorMessage();
    }
    if (written.isEmpty()) {
        const QString shown = path.isEmpty() ? QDir(folder).filePath(fileName) : path;
        // The reason is known only if writeNewFile was reached; for a refused name or a folder
        // that can't be made, the shorter text is used.
        const QString text = error.isEmpty() ? tr("can not write to logfile : %1").arg(shown)
                                             : tr("can not write to logfile : %1: %2").arg(shown, error);
        setJobError(m_jobId, OV_Error(text, QString(), OV_Error::WorkerErrorCode));
    }
    return written;
}

// Opens a pending file and puts the later final path into target. The caller owns the returned
// file and passes it to closeLogFile, which gives it the final name. On failure the result is
// null, target is empty and the job error is set.
QTemporaryFile *OV_ImportWorker::openLogFile(const QString &folder, const QString &fileName, QString *target)
{
    *target = OV_PathHelper::childPath(folder, fileName);
    if (!target->isEmpty() && QDir().mkpath(folder)) {
        auto *file = new QTemporaryFile(pendingFileTemplate(*target));
        if (file->open())
            return file;
        delete file;
    }
    // The name for the message is taken before target is cleared.
    const QString shown = target->isEmpty() ? QDir(folder).filePath(fileName) : *target;
    target->clear();
    setJobError(m_jobId, OV_Error(tr("can not write to logfile : %1").arg(shown), QString(),
                                  OV_Error::WorkerErrorCode));
    return nullptr;
}

// Takes ownership of the file and returns the path it was placed at, or an empty string with the
// job error set.
QString OV_ImportWorker::closeLogFile(QTemporaryFile *file, const QString &target)
{
    // Deletes the object on every way out. When placing did not happen, the destructor of
    // QTemporaryFile also removes the pending file from the disk.
    const std::unique_ptr<QTemporaryFile> owned(file);
    QString error;
    QString placed;
    // Flush comes before placing, so a log whose flush fails does not get its final name.
    if (flushFile(*file)) {
        file->close();
        const OV_Result<QString> moved = OV_PathHelper::placeNewFile(file->fileName(), target);
        placed = moved.value_or(QString());
        error = moved.errorMessage();
    } else {
        error = file->errorString();
    }
    if (placed.isEmpty())
        setJobError(m_jobId, OV_Error(tr("can not write to logfile : %1: %2").arg(target, error), QString(),
                                      OV_Error::WorkerErrorCode));
    return placed;
}

// For content produced piece by piece: the callback writes straight into the pending file. It is
// not called if the file can't be opened, and it reports nothing itself; success is decided in
// closeLogFile.
QString OV_ImportWorker::writeLogFile(const QString &folder, const QString &fileName,
                                     const std::function<void(QIODevice *)> &write)
{
    QString target;
    QTemporaryFile *file = openLogFile(folder, fileName, &target);
    if (!file)
        return QString();
    write(file);
    return closeLogFile(file, target);
}

// From here until endImportLog, all change logs of the import kind go into one file. A log still
// held from before is first moved to the pending ones, so its content is kept.
void OV_ImportWorker::beginImportLog()
{
    endImportLog();
    m_holdingImportLog = true;
    m_heldLogFailed = false;
}

// Returns false only if the held file could not be opened. A hold into which nothing was written
// counts as success.
bool OV_ImportWorker::endImportLog()
{
    const bool failedBefore = m_heldLogFailed;
    m_holdingImportLog = false;
    m_heldLogFailed = false;
    if (!m_heldLogFile)
        return !failedBefore;
    // The log is not placed yet; settleImportLogs does that once the outcome is known. The move
    // leaves m_heldLogFile null, which the next hold needs in order to open a new file.
    m_pendingLogs.push_back(PendingLog{std::move(m_heldLogFile), m_heldLogPath});
    m_heldLogPath.clear();
    return true;
}

// Gives the pending logs their final names after a commit, or drops them otherwise. A log still
// held is not in the list, so endImportLog has to come first.
bool OV_ImportWorker::settleImportLogs(bool committed)
{
    if (!committed) {
        discardPendingLogs();
        return true;
    }
    bool ok = true;
    // closeLogFile stands left of the && on purpose: the other way round, one failed log would
    // keep all later ones from being placed. release() hands over the file, which closeLogFile
    // deletes.
    for (PendingLog &log : m_pendingLogs)
        ok = !closeLogFile(log.file.release(), log.path).isEmpty() && ok;
    m_pendingLogs.clear();
    return ok;
}

// One line per log: pending name, tab, intended final path. It has to be called before
// settleImportLogs, which empties the list. A log that can't be synced is left out.
QString OV_ImportWorker::pendingLogNames()
{
    QStringList lines;
    for (PendingLog &log : m_pendingLogs) {
        // Complete on disk before the transaction that names it ends.
        if (syncFile(*log.file))
            lines.append(log.file->fileName() + QLatin1Char('\t') + log.path);
    }
    return lines.join(QLatin1Char('\n'));
}

void OV_ImportWorker::discardPendingLogs()
{
    // The pending files go with their objects.
    m_pendingLogs.clear();
}

// The shared end of the three change logs. logName receives the path, on failure the one that was
// intended, so a message can still show it. The return value alone tells whether the log was
// written.
bool OV_ImportWorker::writeChangeLogFile(const QString &fileName, const QString &kind, int days,
                                         QString &logName, QList<OrveloItem> &items, const QString &prefix,
                                         bool onlyChanged)
{
    const QString folder = currentLogFolder();
    // Line by line into the file: the log of a large import is never held
    // in memory as a whole.
    const auto write = [&](QIODevice *device) {
        for (OrveloItem &item : items) {
            // An item is skipped only if all three signs of change are missing; a new item with a
            // change count of 0 is still logged.
            if (onlyChanged && item.originalValues().isEmpty() && !item.isNew() && item.changeCountTotal() <= 0)
                continue;
            item.writeChangeLog(prefix, device, !onlyChanged);
        }
    };
    // Holding concerns the import kind alone; an article log written meanwhile gets its own file.
    const bool held = m_holdingImportLog && kind == importlogs::importKind;
    // The fileName of a later part, with its newer stamp, is not used while the file is open. If
    // the first open failed, later parts return false without another try until the next
    // beginImportLog or endImportLog.
    if (held && (m_heldLogFile || m_heldLogFailed)) {
        // A later part of the held log: into the open file.
        if (m_heldLogFile)
            write(m_heldLogFile.get());
        logName = m_heldLogFile ? m_heldLogPath : QDir(folder).filePath(fileName);
        return !m_heldLogFailed;
    }
    QDir().mkpath(folder);
    removeOldLogFiles(folder, days, kind);
    QString written;
    if (held) {
        // openLogFile also fills m_heldLogPath. The file stays open for the next parts, so logName
        // then names a path that does not exist until the log is settled.
        m_heldLogFile.reset(openLogFile(folder, fileName, &m_heldLogPath));
        m_heldLogFailed = !m_heldLogFile;
        if (m_heldLogFile) {
            write(m_heldLogFile.get());
            written = m_heldLogPath;
        }
    } else {
        written = writeLogFile(folder, fileName, write);
    }
    logName = written.isEmpty() ? QDir(folder).filePath(fileName) : written;
    return !written.isEmpty();
}

// Logs every item, changed or not, and removes article logs from before today.
bool OV_ImportWorker::writeArticleLog(QString &logName, QList<OrveloItem> &items, const QString &prefix)
{
    // logName goes in as a tag and comes back as a path, so the tag must be read before
    // writeChangeLogFile. A caller that wants the same tag again has to set it again.
    const QString tag = OV_PathHelper::cleanPart(logName.isEmpty() ? QStringLiteral("Itemvault") : logName);
    const QString name = importlogs::stamp() + QLatin1Char('_') + tag + importlogs::articleKind + QStringLiteral(".log");
    return writeChangeLogFile(name, importlogs::articleKind, 1, logName, items, prefix, false);
}

// Logs only new or changed items and keeps import logs for ten days.
bool OV_ImportWorker::writeImportLog(QString &logName, QList<OrveloItem> &items, const QString &prefix)
{
    const QString tag = OV_PathHelper::cleanPart(logName.isEmpty() ? QStringLiteral("Itemvault") : logName);
    const QString name = importlogs::stamp() + QLatin1Char('_') + tag + importlogs::importKind + QStringLiteral(".log");
    return writeChangeLogFile(name, importlogs::importKind, 10, logName, items, prefix, true);
}

bool OV_ImportWorker::writeEntryImportLog(QStringList nameParts, QString &logName, QList<OrveloItem> &items,
                                          const QString &prefix)
{
    const QString tag = OV_PathHelper::cleanPart(logName.isEmpty() ? QStringLiteral("Itemvault") : logName);
    // Gives stamp_parts_tag_Import.log. The ending is the one of writeImportLog, so both share the
    // clean-up and the held file.
    const QString name = importlogs::stamp() + QLatin1Char('_') + importlogs::threeParts(nameParts)
                         + QLatin1Char('_') + tag + importlogs::importKind + QStringLiteral(".log");
    return writeChangeLogFile(name, importlogs::importKind, 10, logName, items, prefix, true);
}

bool OV_ImportWorker::writeErrorLog(QStringList nameParts, QString &path, const QString &message,
                                    const QString &detail)
{
    const QString folder = currentLogFolder();
    QDir().mkpath(folder);
    // This also removes old lists of writeErrorList that end in the same kind.
    removeOldLogFiles(folder, 10, importlogs::errorsKind);
    const QString name = importlogs::stamp() + QLatin1Char('_') + importlogs::threeParts(nameParts)
                         + importlogs::errorsKind + QStringLiteral(".log");
    const QByteArray content = message.toUtf8() + QByteArrayLiteral("\r\n") + detail.toUtf8();
    const QString written = writeLogFile(folder, name, content);
    // path is set in both cases, while m_errorLogPath keeps the last log that was really written.
    path = written.isEmpty() ? QDir(folder).filePath(name) : written;
    if (written.isEmpty())
        return false;
    m_errorLogPath = written;
    return true;
}

bool OV_ImportWorker::writeErrorList(QStringList nameParts, const QList<OV_ImportError> &errors)
{
    // Read once, so the file ending and the column title agree even if the switch changes
    // meanwhile.
    const bool partner = partnerImportEnabled();
    const QString folder = currentLogFolder();
    const QString name = importlogs::stamp() + QLatin1Char('_') + importlogs::threeParts(nameParts)
                         + (partner ? importlogs::warningsKind : importlogs::errorsKind) + QStringLiteral(".log");
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the QDebug before the buffer is closed, because its stream may hold
        // text back until it is destroyed. QDebug puts a QString in quotes and escapes line breaks
        // in it, so such a value stays in its row.
        QDebug out(&buffer);
        out << tr("EAN") << m_separator << tr("File") << m_separator << tr("Fieldname") << m_separator
            << tr("Value") << m_separator << (partner ? tr("Warning") : tr("Error")) << m_separator
            << tr("Objectname") << m_separator << tr("is Basic article") << "\r\n";
        for (const OV_ImportError &error : errors)
            writeErrorRow(out, error);
    }
    buffer.close();
    QDir().mkpath(folder);
    const QString written = writeLogFile(folder, name, content);
    if (written.isEmpty())
        return false;
    m_errorListPath = written;
    return true;
}

// Writes header and rows as text lines; without rows the file has just the header. pathOut must
// not be null and is changed only on success.
bool OV_ImportWorker::writeReport(const QString &prefix, const QStringList &header,
                                  const QList<QStringList> &rows, QString *pathOut)
{
    const QString folder = importlogs::xmlLogFolder();
    const QString name = prefix + importlogs::reportStamp() + QStringLiteral(".log");
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    {
        QDebug out(&buffer);
        auto line = [&out](const QStringList &cells) {
            for (qsizetype i = 0; i < cells.size(); ++i) {
                // Passed as const char*, a cell is written without the quotes QDebug gives a
                // QString. The cells "A" and "B" become A | B, the spaces coming from QDebug.
                out << cells.at(i).toUtf8().constData();
                if (i + 1 < cells.size())
                    out << '|';
            }
            out << "\r\n";
        };
        line(header);
        for (const QStringList &row : rows)
            line(row);
    }
    buffer.close();
    QDir().mkpath(folder);
    const QString written = writeLogFile(folder, name, content);
    if (written.isEmpty())
        return false;
    *pathOut = written;
    return true;
}

// The cells follow the order of the nine titles below; a new column has to be added at the same
// place in both.
bool OV_ImportWorker::writeDuplicateReport(const QList<OV_ImportHstDuplicatesReport> &rows)
{
    QList<QStringList> cells;
    for (const OV_ImportHstDuplicatesReport &row : rows) {
        cells.append({row.status(), row.productNumber(), row.ean(), row.packageEan(), row.packageType(),
                      row.isBasicProduct() ? QStringLiteral("true") : QStringLiteral("false"), row.createDate(),
                      row.fileName(), row.error()});
    }
    return writeReport(importlogs::duplicatePrefix,
                       {QStringLiteral("Status"), QStringLiteral("ProductNumber"), QStringLiteral("EAN "),
                        QStringLiteral("Package EAN"), QStringLiteral("Package type"),
                        QStringLiteral("Is Basic Product"), QStringLiteral("CreateDate"),
                        QStringLiteral("Filename"), QStringLiteral("Error")},
                       cells, &m_duplicateReportPath);
}

// Here too the four cells and the four titles must keep the same order.
bool OV_ImportWorker::writeProductDataProtocol(const QList<OV_ImportProtocol> &rows)
{
    QList<QStringList> cells;
    for (const OV_ImportProtocol &row : rows)
        cells.append({row.fileName(), row.ean(), row.imported(), row.error()});
    return writeReport(importlogs::protocolPrefix,
                       {QStringLiteral("File"), QStringLiteral("EAN "), QStringLiteral("Imported?"),
                        QStringLiteral("Error")},
                       cells, &m_protocolPath);
}

// The order of the values must match the header written in writeErrorList.
void OV_ImportWorker::writeErrorRow(QDebug &out, const OV_ImportError &error) const
{
    out << error.ean() << m_separator << error.fileName() << m_separator << error.fieldName() << m_separator
        << error.offendingValue() << m_separator << error.message() << m_separator << error.objectText()
        << m_separator << error.isBasicArticle() << "\r\n";
}
