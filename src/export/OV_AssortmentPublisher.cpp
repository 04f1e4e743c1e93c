/*
 * Publishes one assortment in two stages: a preparation that writes the product XML under a
 * pending name and copies media, then a publication that stores the rows, places the file, writes
 * the upload cookie and commits. The OV_PublishSettings object carries paths, counts and unsaved
 * rows from one stage to the next, so the same object has to pass through both, preparation first.
 * In runAndPublish both stages share one open transaction that receives rows while the file is
 * being written; a separate publish call opens its own. Failures return as OV_Result, while log
 * lines gather in m_log until closeLog writes them. A pending file left on disk tells the next
 * preparation about a run that died midway.
 */
#include "export/OV_AssortmentPublisher.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_TableObjectFactory.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "export/OV_ExportProfileWorker.h"
#include "export/OV_PublishStore.h"
#include "export/OV_PublishTransaction.h"
#include "media/OV_ImportMediaController.h"
#include "publishing/IvuStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <filesystem>
#include <memory>

namespace {

using ItemTable = Orvelo_DB_Object<OrveloItem>;

} // namespace

OV_AssortmentPublisher::OV_AssortmentPublisher(QObject *parent) : QObject(parent) {}

OV_AssortmentPublisher::~OV_AssortmentPublisher() = default;

OV_AssortmentPublisher *OV_AssortmentPublisher::instance()
{
    // Created on the first call and not deleted here, so it stays usable while other static
    // objects are torn down.
    static OV_AssortmentPublisher *const publisher = new OV_AssortmentPublisher;
    return publisher;
}

// The new object has no parent, so the caller owns it and has to delete it.
OV_AssortmentPublisher *OV_AssortmentPublisher::create()
{
    return new OV_AssortmentPublisher;
}

void OV_AssortmentPublisher::reportError(const OV_Error &error)
{
    emit jobError(m_jobId, error);
}

// Logs, emits and returns one and the same error, so callers can write "return fail(...)" and must
// not report it a second time.
OV_Error OV_AssortmentPublisher::fail(const QString &message)
{
    m_log.append(QStringLiteral("! ") + message);
    const OV_Error error = OV_ResultError(message);
    reportError(error);
    return error;
}

QString OV_AssortmentPublisher::exportFolder()
{
    return IvuStructure::exportFolder();
}

QString OV_AssortmentPublisher::cookieFolder()
{
    return IvuStructure::preparedCookieFolder();
}

// Code ABC with reference 42 gives ABC_42.xml. isStoredProductFile takes such names apart again,
// so a change to the pattern has to be made in both.
QString OV_AssortmentPublisher::productFileName(const QString &manufacturerCode, int reference)
{
    return OV_PathHelper::joinParts({manufacturerCode, QString::number(reference)}) + QStringLiteral(".xml");
}

// The time down to the second keeps cookies of the same number apart. removeUnstoredFiles finds
// cookies by this suffix.
QString OV_AssortmentPublisher::cookieFileName(const QString &manufacturerCode, int reference, const QDateTime &time)
{
    return OV_PathHelper::joinParts({manufacturerCode, QString::number(reference),
                                     time.toString(QStringLiteral("yyyyMMddhhmmss"))})
           + QStringLiteral(".ivuploadcookie");
}

// Returns an empty string for a null client, a missing row and an empty column alike, so callers
// cannot tell these apart. The client row is read anew on each call.
QString OV_AssortmentPublisher::clientValue(const QString &column)
{
    if (m_clientId.isNull())
        return QString();
    Orvelo_Client_Db_Object clients;
    clients.setConnection(m_connection);
    const QList<Orvelo_Client> rows = clients.select({m_clientId}, Orvelo_Client_Db_Object::ById);
    return rows.isEmpty() ? QString() : rows.first().value(column).toString();
}

// Passes only for a channel that exists and is active. A table object that cannot be had is
// reported as a missing channel too, and each failure has already been logged and emitted by fail.
OV_Result<> OV_AssortmentPublisher::checkChannel(const QUuid &channelId)
{
    std::unique_ptr<ItemTable> channels =
        OV_TableObjectFactory::itemTable(QStringLiteral("PublishingChannels"), m_connection);
    const QString id = channelId.toString(QUuid::WithoutBraces);
    if (!channels)
        return fail(QStringLiteral("Channel %1 not found!").arg(id));
    const OV_TableDef def = channels->tableDef();
    QList<OrveloItem> rows;
    channels->select(rows, {channelId}, def.whereNumber(QStringLiteral("byId")));
    if (rows.isEmpty())
        return fail(QStringLiteral("Channel %1 not found!").arg(id));
    if (!rows.first().value(def.fieldId(QStringLiteral("Active"))).toBool())
        return fail(QStringLiteral("Channel %1 not active!").arg(id));
    return {};
}

// Writes just the lines added since the last call; m_logWritten marks how far the log has been
// written. After a failed preparation with 12 lines, the first call writes those 12;
// runPreparation then adds its closing line and the second call writes that one alone, with
// another END line. Without new lines nothing is written, not even the END line.
void OV_AssortmentPublisher::closeLog()
{
    if (m_logWritten >= m_log.size())
        return;
    OV_Logger::writeInternalLines(OV_Logger::Publish, OV_Logger::Publish_General, m_log.mid(m_logWritten), true);
    m_logWritten = m_log.size();
    OV_Logger::writeInternalLog(OV_Logger::Publish, OV_Logger::Publish_General,
                                QStringLiteral("[====>  END Publish Assortment  <====]\n\n"), true);
}

bool OV_AssortmentPublisher::run(OV_PublishSettings &settings)
{
    return runPreparation(settings).ok();
}

// Puts the start and end lines around the preparation and writes the log whatever the outcome. The
// signals of preparation have already gone out when the closing line is added.
OV_Result<> OV_AssortmentPublisher::runPreparation(OV_PublishSettings &settings)
{
    const QString id = settings.assortmentId.toString(QUuid::WithoutBraces);
    m_log.append(QStringLiteral("Starting publish of assortment '") + id + QLatin1Char('\''));
    const OV_Result<> prepared = preparation(settings);
    m_log.append(prepared ? QStringLiteral("Done publishing assortment '") + id + QLatin1Char('\'')
                          : QStringLiteral("! Couldn't publish assortment '") + id + QLatin1Char('\''));
    // The log has to be written before the message below, which sends the reader to that log file
    // for the places.
    closeLog();
    // The places are in the log; the run's own output gets their count.
    if (settings.replacedCharacterCount > 0)
        emit progressInfo(m_jobId, OV_WorkerInfo(OV_ExportProfileWorker::replacedCountText(
                                       settings.replacedCharacterCount,
                                       OV_Logger::internalLogPath(OV_Logger::Publish, OV_Logger::Publish_General))));
    return prepared;
}

// Unlike runPreparation this leaves the log lines of a successful run in m_log, since preparation
// closes the log on failure alone; a later closeLog writes them.
bool OV_AssortmentPublisher::prepare(OV_PublishSettings &settings)
{
    return preparation(settings).ok();
}

// Emits prepFinished and then done for success and failure alike. publication emits done as well,
// so a receiver sees it twice when runAndPublish gets through both stages. On failure the log is
// written first, so whoever reacts to the signal can already find the reason there.
OV_Result<> OV_AssortmentPublisher::preparation(OV_PublishSettings &settings)
{
    const OV_Result<> prepared = prepareSteps(settings);
    if (!prepared)
        closeLog();
    emit prepFinished(prepared.ok(), prepared.errorMessage());
    emit done();
    return prepared;
}

// Does the work of the preparation without its closing signals. Leftovers go first, then the
// channel is checked before anything is loaded, and the names and the number are settled before
// the first file is written. It stops at the first failing step; rows for the database stay in the
// settings or go to the uncommitted transaction.
OV_Result<> OV_AssortmentPublisher::prepareSteps(OV_PublishSettings &settings)
{
    const QString id = settings.assortmentId.toString();
    m_log.append(QStringLiteral("Preparing assortment '") + id + QStringLiteral("' for publish..."));
    // Whatever an earlier run left pending is not this run's, nor what a
    // crashed process left in the export folder.
    if (!settings.pendingFile.isEmpty())
        QFile::remove(settings.pendingFile);
    // Needs the stored reference numbers of the assortments, so m_connection must already be
    // usable here.
    removeUnstoredFiles();
    settings.resetResults();
    if (const OV_Result<> channel = checkChannel(settings.channelId); !channel) {
        m_log.append(QStringLiteral("! Publishing channel is inactive, aborting publish"));
        return channel;
    }
    emit sendLabelText(tr("Loading assortment from db..."));
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    const QList<Orvelo_Assortment> rows = assortments.select({settings.assortmentId}, Orvelo_Assortment_Db_Object::ById);
    if (rows.isEmpty())
        return fail(QStringLiteral("Assortment \"%1\" not found!").arg(settings.assortmentId.toString(QUuid::WithoutBraces)));
    const Orvelo_Assortment &assortment = rows.first();
    settings.manufacturerCode = assortment.value(int(Orvelo_Assortment::FieldHerstellerKuerzel)).toString();
    settings.partnerShortName = clientValue(QStringLiteral("PartnerShortname"));
    // With 41 stored, this run uses 42 for the file name, the cookie name and the number inside
    // the cookie. The line changes the settings alone; isStoredProductFile takes numbers up to the
    // stored one as published.
    settings.publishCounter = assortment.value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt() + 1;
    // Checked before the article export, so a missing short name ends the run before a product
    // file is written for nothing.
    if (settings.mediaExport && settings.partnerShortName.isEmpty())
        return fail(QStringLiteral("To export Media, Teilnehmerkurzname can't be empty."));
    if (settings.articleExport) {
        const QString folder = exportFolder();
        if (folder.isEmpty())
            return fail(tr("Export folder \"%1\" cannot be used")
                            .arg(OV_PathSettings::instance()->value(OV_PathSettings::IvuExport).toString()));
        // This is the intended name, not yet a file: the content is in pendingFile until
        // publishSteps places it, possibly under another name. The code comes from the data, so
        // childPath can refuse it with an empty path.
        settings.outputFile = OV_PathHelper::childPath(folder, productFileName(settings.manufacturerCode,
                                                                               settings.publishCounter));
        if (settings.outputFile.isEmpty())
            return fail(tr("Export file name for \"%1\" leaves the export folder").arg(settings.manufacturerCode));
        m_log.append(QStringLiteral("Publishing products to path '") + settings.outputFile + QLatin1Char('\''));
        if (const OV_Result<> exported = exportProducts(settings); !exported) {
            m_log.append(QStringLiteral("Couldn't publish products"));
            return exported;
        }
        for (const QString &warning : std::as_const(settings.warnings))
            m_log.append(QStringLiteral("! ") + warning);
        if (!settings.replacedCharacterPlaces.isEmpty())
            m_log.append(QStringLiteral("! ") + OV_ExportProfileWorker::replacedCharactersText(settings.replacedCharacterPlaces));
    }
    if (settings.mediaExport) {
        if (const OV_Result<> media = publishMedia(assortment, settings); !media)
            return media;
    }
    m_log.append(QStringLiteral("Done preparing assortment '") + id + QStringLiteral("' for publish"));
    return {};
}

// copyMedia has to run before copyGroupDocuments: the first sets mediaCount, the second adds to
// it. With 10 media and 3 documents the count is 13; in the other order the 3 would be lost.
OV_Result<> OV_AssortmentPublisher::publishMedia(const Orvelo_Assortment &assortment, OV_PublishSettings &settings)
{
    IvuStructure structure;
    QString dated;
    if (!structure.createExportFolders(assortment, dated) || structure.mediaFolder().isEmpty())
        return fail(tr("Export folder \"%1\" cannot be used")
                        .arg(OV_PathSettings::instance()->value(OV_PathSettings::IvuExport).toString()));
    settings.mediaDirectory = structure.mediaFolder();
    if (!settings.mediaDirectory.endsWith(QLatin1Char('/')))
        settings.mediaDirectory += QLatin1Char('/');
    m_log.append(QStringLiteral("Publishing media - export dir: '") + settings.mediaDirectory + QLatin1Char('\''));
    if (const OV_Result<> media = copyMedia(settings); !media) {
        m_log.append(QStringLiteral("Couldn't publish media"));
        return media;
    }
    if (const OV_Result<> documents = copyGroupDocuments(settings); !documents) {
        m_log.append(QStringLiteral("Couldn't publish media for Groupsystemdocuments"));
        return documents;
    }
    return {};
}

// Copies the media and passes the result on through the settings. A failed import reports each
// error on its own and returns the first; an import that succeeds with some errors reports them as
// one joined text and the run goes on.
OV_Result<> OV_AssortmentPublisher::copyMedia(OV_PublishSettings &settings)
{
    OV_ImportMediaController media;
    media.setDbConnection(m_connection);
    media.setMediaPath(m_clientId, OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
    media.setCurrentClient(m_clientId);
    media.setSourceFilter(settings.restrictToMediaSources);
    // The publish step records the publication with its other rows.
    media.setRecordPublication(false);
    const bool ok = media.importMedia(settings.assortmentId, settings.mediaDirectory, settings.mediaDeltaExport,
                                      settings.channelId);
    const QStringList errors = media.errors();
    if (!ok) {
        for (const QString &error : errors)
            reportError(OV_Error(error, QString(), OV_Error::WorkerErrorCode));
        return OV_ResultError(errors.isEmpty() ? tr("The media of the assortment could not be published") : errors.first());
    }
    for (const OV_ImportMediaController::CopiedMedium &medium : media.copiedMedia())
        settings.publishedMedia.append({medium[0], medium[1], medium[2]});
    settings.mediaCount = media.copiedCount();
    settings.unpublishableMediaCount = media.failedCount();
    // Kept in the settings so that the publication can store it together with the other rows;
    // discardPrepared drops it if that fails.
    settings.mediaPublication = media.publication();
    if (!errors.isEmpty()) {
        QString text;
        for (const QString &error : errors)
            text += error + QLatin1Char('\n');
        reportError(OV_Error(text, QString(), OV_Error::WorkerErrorCode));
    }
    return {};
}

// Copies the group system documents, whichever assortment is published: the query has no
// assortment condition. An explicit source list decides alone; without one, documents changed
// since the last publication to this channel are taken, and on a first publication all of them. A
// single file that cannot be copied is reported and skipped without failing the run.
OV_Result<> OV_AssortmentPublisher::copyGroupDocuments(OV_PublishSettings &settings)
{
    QSqlQuery query(m_connection.database());
    // The rows are read once from front to back, so the driver need not keep them; stepping
    // backwards in this query would not work.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT d.Source, d.DocumentGroup, d.DocumentType, d.Changed FROM GroupSystemEntryDocument d "
                                   "INNER JOIN GroupSystemEntry e ON e.Id = d.GroupSystemEntryId"))) {
        const OV_Error error =
            OV_ResultError(tr("Error while loading the group system documents : %1").arg(query.lastError().text()));
        reportError(error);
        return error;
    }
    QDateTime lastPublish;
    if (std::unique_ptr<Orvelo_DB_Object<OrveloItem>> actions
        = OV_TableObjectFactory::itemTable(QStringLiteral("PublishingActions"), m_connection)) {
        const int dateField = actions->tableDef().fieldId(QStringLiteral("Date"));
        const QList<OrveloItem> earlier = actions->select(
            {settings.assortmentId, settings.channelId}, actions->tableDef().whereNumber(QStringLiteral("byAssortmentIdAndChannelId")));
        // Looks for the latest valid date itself, so the order of the rows does not matter. If
        // none is valid, lastPublish stays invalid and the date check below is skipped.
        for (const OrveloItem &action : earlier) {
            const QDateTime date = action.value(dateField).toDateTime();
            if (date.isValid() && (!lastPublish.isValid() || date > lastPublish))
                lastPublish = date;
        }
    }
    const QString root = OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString();
    int copied = 0;
    while (query.next()) {
        const QString source = query.value(0).toString();
        if (!settings.restrictToMediaSources.isEmpty()) {
            if (!settings.restrictToMediaSources.contains(source))
                continue;
        } else if (lastPublish.isValid()) {
            // With a last publication at 10:00, a document changed at 09:59 is skipped and one
            // changed at 10:00 is copied. A document without a valid change time is skipped too.
            const QDateTime changed = query.value(3).toDateTime();
            if (!changed.isValid() || changed < lastPublish)
                continue;
        }
        // Sources come with the data: both paths stay inside their folders.
        const QString from = OV_PathHelper::childPath(root, source);
        const QString to = OV_PathHelper::childPath(settings.mediaDirectory, source);
        // A target that already exists is left as it is and not counted, so a document that
        // copyMedia has already put there does not count twice.
        if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile() || QFileInfo::exists(to))
            continue;
        // A source may name subfolders, and QFile::copy does not create missing ones.
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to)) {
            reportError(OV_Error(tr("can not copy file from: %1  to : %2").arg(from, to), QString(), OV_Error::WorkerErrorCode));
            continue;
        }
        settings.publishedMedia.append({source, query.value(1).toString(), query.value(2).toString()});
        ++copied;
    }
    settings.mediaCount += copied;
    return {};
}

// Writes the product file in one of three ways: group entries alone for a redo, the whole
// assortment page by page, or a list loaded beforehand for delta, inherited packages and
// restricted articles. The worker's signals are passed on as this object's own, so errors it has
// emitted are returned here without being emitted again.
OV_Result<> OV_AssortmentPublisher::exportProducts(OV_PublishSettings &settings)
{
    OV_ExportProfileWorker worker;
    worker.setMode(2);
    worker.setJobId(m_jobId);
    worker.setXsdInfo(m_xsdInfo);
    worker.setDbConnection(m_connection);
    worker.setTrimTexts(settings.trimTexts);
    worker.setCancelCheck([this]() { return isCancelled(); });
    connect(&worker, &OV_ExportProfileWorker::jobError, this, &OV_AssortmentPublisher::jobError);
    connect(&worker, &OV_ExportProfileWorker::progressInfo, this, &OV_AssortmentPublisher::progressInfo);
    connect(&worker, &OV_ExportProfileWorker::itemsProcessed, this, &OV_AssortmentPublisher::itemsProcessed);
    connect(&worker, &OV_ExportProfileWorker::itemsToProcess, this, &OV_AssortmentPublisher::itemsToProcess);
    connect(&worker, &OV_ExportProfileWorker::sendLabelText, this, &OV_AssortmentPublisher::sendLabelText);
    // Set only while runAndPublish holds a transaction. Otherwise the rows stay in the settings
    // until the publication stores them.
    if (m_transaction)
        worker.setBatchWritten([this](OV_PublishJob &job) { handOverRows(job); });
    // A redo of group entries hands over a document with those entries
    // alone, no products.
    if (!settings.redoGroupSystemEntries.isEmpty() || !settings.redoGroupMapEntries.isEmpty()) {
        m_log.append(QStringLiteral("Redo publish of %1 group system entries and %2 group map entries")
                         .arg(settings.redoGroupSystemEntries.size())
                         .arg(settings.redoGroupMapEntries.size()));
        if (!worker.exportGroups(settings.assortmentId, settings)) {
            // The worker reported its own error already.
            const OV_Error error = worker.lastError();
            // An empty message means there is nothing to pass on, so a general error is raised
            // here to keep the failure from going unexplained.
            if (error.message().isEmpty())
                return fail(tr("The group entries of assortment \"%1\" could not be written")
                                .arg(settings.assortmentId.toString(QUuid::WithoutBraces)));
            m_log.append(QStringLiteral("Error while writing OrveloXML: '") + error.message() + QLatin1Char('\''));
            return error;
        }
        m_log.append(QStringLiteral("Done writing %1 group entries").arg(settings.groupEntryCount));
        return {};
    }
    m_log.append(QStringLiteral("Loading products..."));
    emit sendLabelText(tr("Loading articles..."));
    Orvelo_Header header;
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    // Asked just before writing, by reading the assortment again; a row that is gone by then
    // counts as false.
    const auto skipDeletedInValidation = [&]() {
        const QList<Orvelo_Assortment> rows = assortments.select({settings.assortmentId}, Orvelo_Assortment_Db_Object::ById);
        return !rows.isEmpty() && rows.first().value(int(Orvelo_Assortment::FieldDoNotValidateDelProducts)).toBool();
    };
    // A whole assortment, with or without its packages, is read page by
    // page while it is written; the other selections need the whole list
    // first.
    if (!settings.deltaExport && !settings.inheritPackages && settings.restrictToArticleIds.isEmpty()) {
        if (!worker.loadHeader(settings.assortmentId, header)) {
            return worker.lastError();
        }
        bool withPackages = settings.exportPackages;
        // If the first count finds 0 articles without packages and the second finds 30 entries,
        // withPackages is now true and those 30 are written. The flag has to follow the count, or
        // the export would leave out what was counted.
        settings.articleCount =
            worker.countAssortmentArticles(settings.assortmentId, settings.exportDeletedArticles, withPackages);
        // Nothing but packages: they all go, as with the whole list.
        if (settings.articleCount == 0 && !withPackages) {
            withPackages = true;
            settings.articleCount = worker.countAssortmentArticles(settings.assortmentId, settings.exportDeletedArticles);
        }
        // A negative count stands for an error, not for an empty assortment. It skips the second
        // count above and is set back to 0 so that it does not stay in the settings.
        if (settings.articleCount < 0) {
            settings.articleCount = 0;
            return worker.lastError();
        }
        // An empty assortment is a success without a product file. publishSteps then has nothing
        // to do unless media or group entries came along.
        if (settings.articleCount == 0)
            return {};
        if (!worker.exportAssortmentArticles(settings.assortmentId, settings.exportDeletedArticles, header, settings,
                                             skipDeletedInValidation(), withPackages)) {
            return worker.lastError();
        }
        return {};
    }
    QList<Orvelo_Artikel> articles;
    if (!worker.loadArticles(settings.assortmentId, settings.deltaExport, settings.channelId,
                             settings.exportDeletedArticles, settings.exportPackages, settings.inheritPackages, header,
                             articles)) {
        return worker.lastError();
    }
    if (!settings.restrictToArticleIds.isEmpty()) {
        // Runs from the end because removeAt moves the later entries down: removing index 2 puts
        // the old 3 in its place, which has been checked already. Going forwards would skip it.
        for (qsizetype i = articles.size() - 1; i >= 0; --i) {
            if (!settings.restrictToArticleIds.contains(articles.at(i).id()))
                articles.removeAt(i);
        }
        m_log.append(QStringLiteral("Redo publish, restricted to %1 products").arg(articles.size()));
    }
    // Counted after the restriction, since publishSteps and the cookie both go by this number.
    settings.articleCount = int(articles.size());
    if (articles.isEmpty())
        return {};
    if (!worker.exportArticles(settings.assortmentId, header, articles, settings, skipDeletedInValidation())) {
        return worker.lastError();
    }
    return {};
}

// Writes the cookie that names the product file and the media folder. QSaveFile shows the name
// only after commit, so a failure on the way leaves no half-written cookie. Must be called after
// the product file has been placed, because the name is taken from settings.outputFile.
bool OV_AssortmentPublisher::writeUploadInfo(const QString &path, const QDateTime &time,
                                             const OV_PublishSettings &settings)
{
    const QString user = clientValue(QStringLiteral("Name"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("acPointerExport"));
    xml.writeTextElement(QStringLiteral("Anwender"), user);
    xml.writeTextElement(QStringLiteral("TeilnehmerKurzName"), settings.partnerShortName);
    xml.writeTextElement(QStringLiteral("Herstellerkuerzel"), settings.manufacturerCode);
    xml.writeTextElement(QStringLiteral("Referenznummer"), QString::number(settings.publishCounter));
    xml.writeTextElement(QStringLiteral("Datum"), time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    xml.writeTextElement(QStringLiteral("Komplettimport"), QStringLiteral("-"));
    // A delta export with 0 articles and 0 group entries leaves both file elements empty; 0
    // articles with 3 group entries still names the file.
    const bool products = settings.articleExport
                          && (!settings.deltaExport || settings.articleCount > 0 || settings.groupEntryCount > 0);
    const QFileInfo product(settings.outputFile);
    xml.writeTextElement(QStringLiteral("XMLExportPfad"), products ? exportFolder() : QString());
    // removeUnstoredFiles searches cookies for this element with the file name as literal text.
    // Renaming the element or writing a path here would stop it from finding them.
    xml.writeTextElement(QStringLiteral("XMLExportFile"), products ? product.fileName() : QString());
    QString media;
    if (!settings.partnerShortName.isEmpty() && settings.mediaExport
        && !(settings.mediaDeltaExport && settings.mediaCount <= 0) && !settings.mediaDirectory.isEmpty()) {
        // Names the folder above the media folder: for /out/run/media/ that is /out/run. If there
        // is none above, the media folder itself is written.
        QDir dir(settings.mediaDirectory);
        media = dir.cdUp() ? dir.path() : settings.mediaDirectory;
    }
    xml.writeTextElement(QStringLiteral("MedienExportPfad"), media);
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer's error is asked first, so after a failed write commit is not reached and no
    // cookie appears.
    return !xml.hasError() && file.commit();
}

// Tells whether a product file belongs to a committed publication. With 41 stored for code ABC,
// ABC_41.xml and ABC_41-2.xml count as stored and ABC_42.xml does not. In doubt the answer is
// true, because removeUnstoredFiles deletes on false.
bool OV_AssortmentPublisher::isStoredProductFile(const QString &fileName)
{
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    QList<Orvelo_Assortment> all;
    // Unknown counts as stored: the file is kept.
    if (!assortments.select(all, QVariantList(), Orvelo_Assortment_Db_Object::All) || all.isEmpty())
        return true;
    // "<code>_<number>.xml", or a numbered name "<code>_<number>-<n>.xml".
    const QRegularExpression numbered(QStringLiteral("^(\\d+)(-\\d+)?\\.xml$"));
    // All assortments are tried, as several can share a code and one code can be the start of
    // another: AB also fits AB_C_5.xml, but the rest "C_5.xml" fails the pattern and the search
    // goes on.
    for (const Orvelo_Assortment &assortment : all) {
        const QString code = assortment.value(int(Orvelo_Assortment::FieldHerstellerKuerzel)).toString();
        const QString stem = OV_PathHelper::joinParts({code}) + QLatin1Char('_');
        if (!fileName.startsWith(stem))
            continue;
        const QRegularExpressionMatch match = numbered.match(fileName.mid(stem.size()));
        const int stored = assortment.value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt();
        // A number too large for int reads as 0 and so counts as stored, unless the stored number
        // is negative.
        if (match.hasMatch() && match.captured(1).toInt() <= stored)
            return true;
    }
    return false;
}

// Clears up after runs that ended between writing and commit. If the placed name and the pending
// name are the same file and its number is not stored, the cookie and the placed file go as well.
// If the number is stored, or the placed name is a different file, only the pending name is
// removed.
void OV_AssortmentPublisher::removeUnstoredFiles()
{
    const QString folder = exportFolder();
    if (folder.isEmpty())
        return;
    for (const QString &pending : strayPendingFiles(folder)) {
        const QString placed = pendingFileTarget(pending);
        std::error_code ec;
        // Compares the files themselves, not their names or contents, so another run's file under
        // the same name is not taken for this one. With the error code a missing file gives false
        // instead of an exception.
        const bool twin = !placed.isEmpty()
                          && std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(pending).toStdString()),
                                                         std::filesystem::path(QFile::encodeName(placed).toStdString()), ec)
                          && !ec;
        // A numbered name of the same file is not known here: only the name
        // the pending file holds is checked.
        const QString name = QFileInfo(placed).fileName();
        if (twin && !isStoredProductFile(name)) {
            const QString tag = QStringLiteral("<XMLExportFile>") + name + QStringLiteral("</XMLExportFile>");
            const QDir cookies(cookieFolder());
            for (const QString &cookie : cookies.entryList({QStringLiteral("*.ivuploadcookie")}, QDir::Files)) {
                QFile file(cookies.filePath(cookie));
                if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(tag)) {
                    // Closed before removal, because Windows does not delete a file that is still
                    // open.
                    file.close();
                    QFile::remove(file.fileName());
                }
            }
            QFile::remove(placed);
        }
        // Removed last: it is the trace that leads to the cookie and the placed file, so a
        // clean-up that is interrupted earlier can be repeated by the next run.
        QFile::remove(pending);
    }
}

// Drops the pending file and the rows meant for the database, so that a later publish with the
// same settings cannot store them. Counts, and media files already copied, stay.
void OV_AssortmentPublisher::discardPrepared(OV_PublishSettings &settings)
{
    if (!settings.pendingFile.isEmpty())
        QFile::remove(settings.pendingFile);
    settings.pendingFile.clear();
    settings.newPublishStates.clear();
    settings.changedPublishStates.clear();
    settings.groupMapEntriesToMark.clear();
    settings.mediaPublication = OV_MediaPublication();
}

OV_Result<> OV_AssortmentPublisher::runAndPublish(OV_PublishSettings &settings)
{
    // The rows go to the transaction batch by batch while the file is
    // written; the publish step adds the rest and commits.
    OV_PublishTransaction transaction(m_connection);
    m_transaction = &transaction;
    m_marks = OV_PublishStore::Marks();
    // Declared after the transaction and therefore run before it is destroyed, so m_transaction
    // does not point to a dead object on any way out.
    const auto release = qScopeGuard([this] { m_transaction = nullptr; });
    if (const OV_Result<> ran = runPreparation(settings); !ran)
        return ran;
    return publication(settings);
}

// Called by the worker after each written batch, and only valid while m_transaction is set.
// m_marks carries on from batch to batch up to the final store.finish, so it must not be reset in
// between.
void OV_AssortmentPublisher::handOverRows(OV_PublishSettings &settings)
{
    OV_PublishStore::Rows rows = OV_PublishStore::takeRows(settings, m_marks);
    if (rows.isEmpty())
        return;
    const OV_PublishStore::Action action = OV_PublishStore::Action::of(settings, settings.publishTime);
    // The job owns its rows and its action, so it does not depend on the settings, which the
    // worker goes on filling.
    m_transaction->post([rows = std::move(rows), action](OV_PublishStore &store) { return store.store(rows, action); });
}

bool OV_AssortmentPublisher::publish(OV_PublishSettings &settings)
{
    return publication(settings).ok();
}

// Emits publishFinished and then done for every outcome, including a cancelled run and one with
// nothing to publish.
OV_Result<> OV_AssortmentPublisher::publication(OV_PublishSettings &settings)
{
    const OV_Result<> published = publishSteps(settings);
    emit publishFinished(published.ok(), published.errorMessage());
    emit done();
    return published;
}

// The order is what keeps database and disk together: rows stored but uncommitted, file placed,
// cookie written, commit last. Each failure before the end can still be undone by a rollback and
// by removing files. A process killed before the commit leaves its pending name behind, from which
// removeUnstoredFiles finds the rest.
OV_Result<> OV_AssortmentPublisher::publishSteps(OV_PublishSettings &settings)
{
    emit sendLabelText(tr("Publishing data..."));
    emit itemsToProcess(100);
    if (isCancelled()) {
        discardPrepared(settings);
        return fail(OV_ExportProfileWorker::cancelledText());
    }
    // The check above is the last one here: from now on the run ends with a commit or an error.
    // The flag is set before the callback, so the callback already finds cancelling closed.
    m_cancelClosed.store(true);
    if (m_cancelCloser)
        m_cancelCloser();
    const bool hasFile = !settings.pendingFile.isEmpty();
    // Without a file, counts or a media publication the run succeeds early: no rows are finished
    // and no cookie is written.
    if (settings.articleCount <= 0 && settings.mediaCount <= 0 && settings.groupEntryCount <= 0 && !hasFile
        && settings.mediaPublication.isEmpty()) {
        emit itemsProcessed(100);
        return {};
    }
    std::unique_ptr<OV_PublishTransaction> own;
    OV_PublishTransaction *transaction = m_transaction;
    // With no transaction from runAndPublish, no batch has been handed over, so the marks start
    // afresh and finish finds all rows still in the settings. own keeps the new transaction alive
    // until the function returns.
    if (!transaction) {
        own = std::make_unique<OV_PublishTransaction>(m_connection);
        transaction = own.get();
        m_marks = OV_PublishStore::Marks();
    }
    emit itemsProcessed(10);

    // 1. Everything the publication stores, in one transaction that is not
    // committed yet.
    const QDateTime time = QDateTime::currentDateTime();
    // The job holds references to settings and m_marks. The wait directly below has to stay before
    // any other use of the settings.
    transaction->post([&settings, &marks = m_marks, time](OV_PublishStore &store) {
        return store.finish(settings, marks, time);
    });
    const QString stored = transaction->wait();
    if (!stored.isEmpty()) {
        const OV_Error error = fail(stored);
        transaction->rollback();
        discardPrepared(settings);
        return error;
    }
    emit itemsProcessed(60);

    // 2. The file into place; the name appears only with the whole file.
    // A file of the same name that is already there (another assortment
    // with the same short code and number, a file not yet uploaded) is kept:
    // this one is placed under the next free name, which the cookie names.
    // The pending name stays a second name of the file until the commit: a
    // run that finds it after a kill knows the file it names (see
    // removeUnstoredFiles).
    QString placed;
    QString pending;
    if (hasFile) {
        const OV_Result<QString> moved = OV_PathHelper::placeNewFile(settings.pendingFile, settings.outputFile, true);
        placed = moved.value_or(QString());
        if (placed.isEmpty()) {
            const OV_Error error =
                fail(tr("Can not move %1 to %2: %3").arg(settings.pendingFile, settings.outputFile, moved.errorMessage()));
            transaction->rollback();
            // The guard that removes the pending file is set up further down, so this exit has to
            // do it itself.
            QFile::remove(settings.pendingFile);
            settings.pendingFile.clear();
            return error;
        }
        // The cookie and the caller must see the name really used: if ABC_42.xml was taken, this
        // is a numbered name such as ABC_42-2.xml.
        settings.outputFile = placed;
        pending = settings.pendingFile;
        settings.pendingFile.clear();
    }
    // Runs on every exit from here on, thus after the commit or after the clean-up of a failed
    // one. Removing the pending name any earlier would lose the trace a killed run needs.
    const auto dropPending = qScopeGuard([&pending] {
        if (!pending.isEmpty())
            QFile::remove(pending);
    });
    emit itemsProcessed(80);

    // 3. The cookie, then the commit; a failed commit takes both away.
    const QString folder = cookieFolder();
    const QString cookie = folder.isEmpty() ? QString()
                                            : OV_PathHelper::childPath(folder, cookieFileName(settings.manufacturerCode,
                                                                                              settings.publishCounter, time));
    OV_Result<> stand;
    bool cookieWritten = false;
    // The cookie comes before the commit, so a committed publication has its upload information;
    // if it cannot be written, the rows can still be rolled back.
    if (cookie.isEmpty() || !writeUploadInfo(cookie, time, settings))
        stand = fail(tr("Can not write upload information (Cookie)"));
    else
        cookieWritten = true;
    if (!stand) {
        transaction->rollback();
    } else {
        const QString committed = transaction->commit();
        if (!committed.isEmpty())
            stand = fail(committed);
    }
    if (!stand) {
        // Removes the cookie only if this run wrote it, so a file of that name from elsewhere is
        // left alone.
        if (cookieWritten)
            QFile::remove(cookie);
        if (!placed.isEmpty())
            QFile::remove(placed);
        return stand;
    }
    // The rows are now in the database; clearing them keeps a second publish with the same
    // settings from storing them again. The counts and outputFile stay for the caller to read.
    settings.newPublishStates.clear();
    settings.changedPublishStates.clear();
    settings.groupMapEntriesToMark.clear();
    settings.mediaPublication = OV_MediaPublication();
    emit itemsProcessed(100);
    return {};
}
