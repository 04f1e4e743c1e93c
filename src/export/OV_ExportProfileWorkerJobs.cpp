// Profile jobs: every entry of an export profile is exported and published
// by an assortment publisher; a failing entry does not stop the job.

#include "export/OV_ExportProfileWorker.h"

#include "core/items/OV_UuidValue.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "profiles/OV_ExportProfileEntry.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>

namespace {

using Entries = OV_ExportProfileEntries_DB_Object;

} // namespace

// Resets what belongs to one job, reads the profile's entries and exports them one by one. The
// result of exportProfileEntry() is ignored on purpose of the loop: a failed entry has already
// reported its error, and the next one still runs. An empty profile runs no entry but still
// reports its start and its finish.
void OV_ExportProfileWorker::exportProfile(const QUuid &profileId, const QUuid &jobId)
{
    // Set before anything else, because the cancel check the thread installs looks up the worker's
    // current job id, and progress and errors are sent under it.
    m_jobId = jobId;
    if (!m_timer)
        m_timer = std::make_unique<QElapsedTimer>();
    m_timer->start();
    // Both flags are left over from the job before; a cancel of that one must not end this one.
    m_cancelled.store(false);
    m_cancelClosed.store(false);
    m_lastError = OV_Error();
    Entries table;
    table.setConnection(m_connection);
    QList<OrveloItem> entries;
    table.select(entries, {profileId}, Entries::WhereWithClient);
    checkTableError(&table);
    // Each entry counts as three progress steps. With 4 entries the maximum is 12, and the third
    // entry (i = 2) starts from base 6, so its first reported value is 7.
    info(OV_WorkerInfo::Maximum, int(3 * entries.size()));
    emit progressInfo(m_jobId, OV_WorkerInfo(OV_WorkerInfo::JobStarted, profileId.toString(QUuid::WithoutBraces), 0));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (isCancelled())
            break;
        // Only deferred deletions: a job queued meanwhile waits for this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_progressBase = int(3 * i);
        exportProfileEntry(OV_ExportProfileEntry(entries.at(i)));
    }
    // A cancel that no export saw (before the first entry, between
    // entries) is reported once, as an export's own is.
    if (isCancelled() && m_lastError.message() != cancelledText())
        reportCancelled();
    info(OV_WorkerInfo::JobFinished, jobTime());
}

// Exports one entry by turning its fields into a publish job for a publisher that lives only for
// this call. Returns false when the entry names no assortment or the publisher fails.
bool OV_ExportProfileWorker::exportProfileEntry(const OV_ExportProfileEntry &entry)
{
    info(OV_WorkerInfo::Value, m_progressBase + 1);
    info(OV_WorkerInfo::StepStarted, 1);
    const QUuid assortmentId = OV_UuidValue::read(entry.value(int(Entries::FieldAssortmentId)));
    const int clientField = Entries::clientIdFieldId();
    // A negative field id means the table has no client column; the client id then stays null
    // instead of being read from an invalid field.
    const QUuid clientId = clientField >= 0 ? OV_UuidValue::read(entry.value(clientField)) : QUuid();
    if (assortmentId.isNull()) {
        reportError(OV_Error(tr("Assortment id is NULL for profileentry: %1").arg(entry.name()), QString(),
                             OV_Error::WorkerErrorCode));
        return false;
    }
    const int exportMode = entry.exportMode();
    const int mediaMode = entry.mediaExportMode();

    OV_PublishJob job;
    job.channelId = OV_UuidValue::read(entry.value(int(Entries::FieldChannelId)));
    job.assortmentId = assortmentId;
    // One mode value gives two flags. ModeDelta sets both the delta and the export flag, ModeNone
    // clears both, and any other mode exports without delta.
    job.deltaExport = exportMode == OV_ExportProfileEntry::ModeDelta;
    job.mediaDeltaExport = mediaMode == OV_ExportProfileEntry::ModeDelta;
    job.mediaExport = mediaMode != OV_ExportProfileEntry::ModeNone;
    job.articleExport = exportMode != OV_ExportProfileEntry::ModeNone;
    job.calcPackagePrice = entry.calcPackagePrice();
    job.exportDeletedArticles = entry.exportDeletedArticles();
    job.exportPackages = entry.exportPackages();
    job.inheritPackages = entry.inheritPackages();
    job.inheritDataBaseProduct = entry.inheritDataBaseProduct();
    job.taxesFromAssortment = entry.taxesFromAssortment();

    OV_AssortmentPublisher publisher;
    publisher.setConnection(m_connection);
    publisher.setXsdInfo(m_xsdInfo);
    publisher.setJobId(m_jobId);
    publisher.setClientId(clientId);
    // The publisher polls and closes the cancel through this worker. Capturing this is enough,
    // since the publisher is gone before the method returns.
    publisher.setCancelCheck([this]() { return isCancelled(); });
    publisher.setCancelCloser([this]() { m_cancelClosed.store(true); });
    // The error is kept as well as passed on: exportProfile() compares its text with the cancel
    // text to avoid reporting the same cancel twice.
    connect(&publisher, &OV_AssortmentPublisher::jobError, this, [this](const QUuid &id, const OV_Error &error) {
        m_lastError = error;
        emit jobError(id, error);
    });
    connect(&publisher, &OV_AssortmentPublisher::progressInfo, this, &OV_ExportProfileWorker::progressInfo);
    connect(&publisher, &OV_AssortmentPublisher::itemsProcessed, this, &OV_ExportProfileWorker::itemsProcessed);
    connect(&publisher, &OV_AssortmentPublisher::itemsToProcess, this, &OV_ExportProfileWorker::itemsToProcess);
    connect(&publisher, &OV_AssortmentPublisher::sendLabelText, this, &OV_ExportProfileWorker::sendLabelText);
    return publisher.runAndPublish(job).ok();
}

// Writes one assortment straight to a file, without a publisher and so without an action or
// history rows. Each step runs only while ok holds, so the first failure skips the rest and goes
// on to the common end.
bool OV_ExportProfileWorker::exportAssortment(const QString &fileName, const QUuid &assortmentId)
{
    const bool recordStates = m_updatePublishState;
    // Recording of publish states is off for this export, since a plain file is not a publication;
    // the old value comes back at the end.
    m_updatePublishState = false;
    // The options of an empty export profile entry: no deleted articles, no
    // package articles, nothing inherited.
    OV_PublishJob job;
    job.assortmentId = assortmentId;
    job.outputFile = fileName;
    job.exportDeletedArticles = false;
    job.exportPackages = false;
    job.inheritPackages = false;
    job.inheritDataBaseProduct = false;
    Orvelo_Header header;
    const auto failWith = [this](const QString &text) {
        reportError(OV_Error(text, QString(), OV_Error::WorkerErrorCode));
        return false;
    };
    ArticleList articles;
    bool ok = loadArticles(assortmentId, false, QUuid(), job.exportDeletedArticles, job.exportPackages,
                           job.inheritPackages, header, articles);
    // The general text is used only when no more exact error is recorded.
    if (!ok && m_lastError.message().isEmpty())
        failWith(tr("Can not load the articles of the assortment"));
    if (ok && articles.isEmpty())
        ok = failWith(tr("The assortment has no articles to export"));
    job.articleCount = int(articles.size());
    ok = ok && exportArticles(assortmentId, header, articles, job, false);
    if (ok && job.pendingFile.isEmpty())
        ok = failWith(tr("No article of the assortment could be exported"));
    if (ok) {
        // The export wrote under a temporary name, so the requested name appears only once the
        // file is complete. The overload with an error code reports a failure here instead of
        // throwing, and the temporary file is then removed.
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(job.pendingFile.toStdString()),
                                std::filesystem::path(fileName.toStdString()), ec);
        if (ec) {
            QFile::remove(job.pendingFile);
            ok = failWith(tr("Can not move %1 to %2: %3").arg(job.pendingFile, fileName, QString::fromStdString(ec.message())));
        }
    }
    // No publish log names them here: the places go with the warnings.
    if (ok && !job.replacedCharacterPlaces.isEmpty())
        emit progressInfo(m_jobId, OV_WorkerInfo(replacedCharactersText(job.replacedCharacterPlaces)));
    // Every outcome above falls through to this line; an early return added before it would leave
    // the worker with recording switched off.
    m_updatePublishState = recordStates;
    return ok;
}
