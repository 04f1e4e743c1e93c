#include "export/OV_AssortmentPublisher.h"

#include "core/OV_PathHelper.h"
#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "export/OV_ExportProfileWorker.h"
#include "publishing/IvuStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>

namespace {

using ItemTable = Orvelo_DB_Object<OrveloItem>;

bool renameReplacing(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), ec);
    if (ec && error)
        *error = QString::fromStdString(ec.message());
    return !ec;
}

} // namespace

OV_AssortmentPublisher::OV_AssortmentPublisher(QObject *parent) : QObject(parent) {}

OV_AssortmentPublisher::~OV_AssortmentPublisher() = default;

OV_AssortmentPublisher *OV_AssortmentPublisher::instance()
{
    static OV_AssortmentPublisher *const publisher = new OV_AssortmentPublisher;
    return publisher;
}

OV_AssortmentPublisher *OV_AssortmentPublisher::create()
{
    return new OV_AssortmentPublisher;
}

void OV_AssortmentPublisher::reportError(const OV_Error &error)
{
    emit jobError(m_jobId, error);
}

bool OV_AssortmentPublisher::fail(const QString &message)
{
    m_lastError = message;
    m_log.append(QStringLiteral("! ") + message);
    reportError(OV_Error(message, QString(), OV_Error::WorkerErrorCode));
    return false;
}

QString OV_AssortmentPublisher::exportFolder()
{
    return IvuStructure::exportFolder();
}

QString OV_AssortmentPublisher::cookieFolder()
{
    return IvuStructure::preparedCookieFolder();
}

QString OV_AssortmentPublisher::productFileName(const QString &manufacturerCode, int reference)
{
    return OV_PathHelper::joinParts({manufacturerCode, QString::number(reference)}) + QStringLiteral(".xml");
}

QString OV_AssortmentPublisher::cookieFileName(const QString &manufacturerCode, int reference, const QDateTime &time)
{
    return OV_PathHelper::joinParts({manufacturerCode, QString::number(reference),
                                     time.toString(QStringLiteral("yyyyMMddhhmmss"))})
           + QStringLiteral(".ivuploadcookie");
}

QString OV_AssortmentPublisher::clientValue(const QString &column)
{
    if (m_clientId.isNull())
        return QString();
    Orvelo_Client_Db_Object clients;
    clients.setConnection(m_connection);
    const QList<Orvelo_Client> rows = clients.select({m_clientId}, Orvelo_Client_Db_Object::ById);
    return rows.isEmpty() ? QString() : rows.first().value(column).toString();
}

bool OV_AssortmentPublisher::checkChannel(const QUuid &channelId)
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
    return true;
}

bool OV_AssortmentPublisher::run(OV_PublishSettings &settings)
{
    const QString id = settings.assortmentId.toString(QUuid::WithoutBraces);
    m_log.append(QStringLiteral("Starting publish of assortment '") + id + QLatin1Char('\''));
    const bool ok = prepare(settings);
    m_log.append(ok ? QStringLiteral("Done publishing assortment '") + id + QLatin1Char('\'')
                    : QStringLiteral("! Couldn't publish assortment '") + id + QLatin1Char('\''));
    return ok;
}

bool OV_AssortmentPublisher::prepare(OV_PublishSettings &settings)
{
    const QString id = settings.assortmentId.toString();
    m_log.append(QStringLiteral("Preparing assortment '") + id + QStringLiteral("' for publish..."));
    const auto finish = [this](bool ok) {
        emit prepFinished(ok, ok ? QString() : m_lastError);
        emit done();
        return ok;
    };
    // Whatever an earlier run left pending is not this run's.
    if (!settings.pendingFile.isEmpty())
        QFile::remove(settings.pendingFile);
    settings.resetResults();
    if (!checkChannel(settings.channelId)) {
        m_log.append(QStringLiteral("! Publishing channel is inactive, aborting publish"));
        return finish(false);
    }
    emit sendLabelText(tr("Loading assortment from db..."));
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    const QList<Orvelo_Assortment> rows = assortments.select({settings.assortmentId}, Orvelo_Assortment_Db_Object::ById);
    if (rows.isEmpty()) {
        fail(QStringLiteral("Assortment \"%1\" not found!").arg(settings.assortmentId.toString(QUuid::WithoutBraces)));
        return finish(false);
    }
    const Orvelo_Assortment &assortment = rows.first();
    settings.manufacturerCode = assortment.value(int(Orvelo_Assortment::FieldHerstellerKuerzel)).toString();
    settings.partnerShortName = clientValue(QStringLiteral("PartnerShortname"));
    settings.publishCounter = assortment.value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt() + 1;
    if (settings.mediaExport) {
        if (settings.partnerShortName.isEmpty()) {
            fail(QStringLiteral("To export Media, Teilnehmerkurzname can't be empty."));
            return finish(false);
        }
        // Media files are not copied here: the run goes on with the
        // products, and says so.
        reportError(OV_Error(tr("Media files are not handed over: copying media for publishing is not available"),
                             QString(), OV_Error::WorkerErrorCode));
    }
    if (settings.articleExport) {
        const QString folder = exportFolder();
        if (folder.isEmpty()) {
            fail(tr("Export folder \"%1\" cannot be used")
                     .arg(OV_PathSettings::instance()->value(OV_PathSettings::IvuExport).toString()));
            return finish(false);
        }
        settings.outputFile = OV_PathHelper::childPath(folder, productFileName(settings.manufacturerCode,
                                                                               settings.publishCounter));
        if (settings.outputFile.isEmpty()) {
            fail(tr("Export file name for \"%1\" leaves the export folder").arg(settings.manufacturerCode));
            return finish(false);
        }
        m_log.append(QStringLiteral("Publishing products to path '") + settings.outputFile + QLatin1Char('\''));
        if (!exportProducts(settings)) {
            m_log.append(QStringLiteral("Couldn't publish products"));
            return finish(false);
        }
    }
    m_log.append(QStringLiteral("Done preparing assortment '") + id + QStringLiteral("' for publish"));
    return finish(true);
}

bool OV_AssortmentPublisher::exportProducts(OV_PublishSettings &settings)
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
    // A redo of group entries hands over a document with those entries
    // alone, no products.
    if (!settings.redoGroupSystemEntries.isEmpty() || !settings.redoGroupMapEntries.isEmpty()) {
        m_log.append(QStringLiteral("Redo publish of %1 group system entries and %2 group map entries")
                         .arg(settings.redoGroupSystemEntries.size())
                         .arg(settings.redoGroupMapEntries.size()));
        if (!worker.exportGroups(settings.assortmentId, settings)) {
            // The worker reported its own error already.
            m_lastError = worker.lastError().message();
            if (m_lastError.isEmpty())
                return fail(tr("The group entries of assortment \"%1\" could not be written")
                                .arg(settings.assortmentId.toString(QUuid::WithoutBraces)));
            m_log.append(QStringLiteral("Error while writing OrveloXML: '") + m_lastError + QLatin1Char('\''));
            return false;
        }
        m_log.append(QStringLiteral("Done writing %1 group entries").arg(settings.groupEntryCount));
        return true;
    }
    m_log.append(QStringLiteral("Loading products..."));
    emit sendLabelText(tr("Loading articles..."));
    Orvelo_Header header;
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    const auto skipDeletedInValidation = [&]() {
        const QList<Orvelo_Assortment> rows = assortments.select({settings.assortmentId}, Orvelo_Assortment_Db_Object::ById);
        return !rows.isEmpty() && rows.first().value(int(Orvelo_Assortment::FieldDoNotValidateDelProducts)).toBool();
    };
    // A whole assortment is read page by page while it is written; the
    // other selections need the whole list first.
    if (!settings.deltaExport && settings.exportPackages && !settings.inheritPackages
        && settings.restrictToArticleIds.isEmpty()) {
        if (!worker.loadHeader(settings.assortmentId, header)) {
            m_lastError = worker.lastError().message();
            return false;
        }
        settings.articleCount = worker.countAssortmentArticles(settings.assortmentId, settings.exportDeletedArticles);
        if (settings.articleCount < 0) {
            settings.articleCount = 0;
            m_lastError = worker.lastError().message();
            return false;
        }
        if (settings.articleCount == 0)
            return true;
        if (!worker.exportAssortmentArticles(settings.assortmentId, settings.exportDeletedArticles, header, settings,
                                             skipDeletedInValidation())) {
            m_lastError = worker.lastError().message();
            return false;
        }
        return true;
    }
    QList<Orvelo_Artikel> articles;
    if (!worker.loadArticles(settings.assortmentId, settings.deltaExport, settings.channelId,
                             settings.exportDeletedArticles, settings.exportPackages, settings.inheritPackages, header,
                             articles)) {
        m_lastError = worker.lastError().message();
        return false;
    }
    if (!settings.restrictToArticleIds.isEmpty()) {
        for (qsizetype i = articles.size() - 1; i >= 0; --i) {
            if (!settings.restrictToArticleIds.contains(articles.at(i).id()))
                articles.removeAt(i);
        }
        m_log.append(QStringLiteral("Redo publish, restricted to %1 products").arg(articles.size()));
    }
    settings.articleCount = int(articles.size());
    if (articles.isEmpty())
        return true;
    if (!worker.exportArticles(settings.assortmentId, header, articles, settings, skipDeletedInValidation())) {
        m_lastError = worker.lastError().message();
        return false;
    }
    return true;
}

bool OV_AssortmentPublisher::writePublishStates(OV_PublishSettings &settings)
{
    OV_ArticlePublishState_Db_Object states;
    states.setConnection(m_connection);
    if (!insertNewPublishStates(states, settings.newPublishStates))
        return fail(states.lastError());
    if (!settings.changedPublishStates.isEmpty()
        && !states.updateWithHistory(settings.changedPublishStates, QUuid::createUuid()))
        return fail(states.lastError());
    return true;
}

bool OV_AssortmentPublisher::insertNewPublishStates(OV_ArticlePublishState_Db_Object &table,
                                                    const QList<OrveloItem> &rows)
{
    if (rows.isEmpty())
        return true;
    // The columns set in any row; the others stay null.
    QList<int> open = table.insertFieldIds(-1);
    QList<int> ids;
    for (const OrveloItem &row : rows) {
        for (qsizetype c = 0; c < open.size();) {
            if (Qt5Compat::isNull(row.value(open.at(c)))) {
                ++c;
                continue;
            }
            ids.append(open.takeAt(c));
        }
        if (open.isEmpty())
            break;
    }
    if (ids.isEmpty())
        return table.insertMulti(rows);
    // In key order: the key index grows at its end instead of splitting
    // pages all over.
    const int articleField = table.tableDef().fieldId(QStringLiteral("ArticleId"));
    QList<QUuid> keys;
    keys.reserve(rows.size());
    for (const OrveloItem &row : rows)
        keys.append(OV_UuidValue::read(row.value(articleField)));
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    return table.insertValueRows(ids, rows.size(), [&](qsizetype i, QVariant *values) {
        const OrveloItem &row = rows.at(order.at(i));
        for (qsizetype c = 0; c < ids.size(); ++c)
            values[c] = row.value(ids.at(c));
    });
}

bool OV_AssortmentPublisher::writePublishHistory(const QUuid &actionId, const OV_PublishSettings &settings)
{
    // Per kind its columns after "Id" and "PublishingActionId", and the
    // values of row i in that order.
    struct Kind
    {
        QString table;
        QString label;
        qsizetype count;
        QStringList columns;
        std::function<void(qsizetype, QVariant *)> values;
    };
    const QList<Kind> kinds = {
        {QStringLiteral("PublishHistoryArticles"), QStringLiteral("Articles"), settings.publishedArticles.size(),
         {QStringLiteral("ArticleId"), QStringLiteral("EAN"), QStringLiteral("CreateDate"),
          QStringLiteral("LastUpdatedDate")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedArticle &a = settings.publishedArticles.at(i);
             v[0] = a.articleId;
             v[1] = a.ean;
             v[2] = a.createDate;
             v[3] = a.lastChanged;
         }},
        {QStringLiteral("PublishHistoryMedia"), QStringLiteral("Media"), settings.publishedMedia.size(),
         {QStringLiteral("Quelle"), QStringLiteral("DokArt"), QStringLiteral("DokType")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedMedium &m = settings.publishedMedia.at(i);
             v[0] = m.source;
             v[1] = m.documentKind;
             v[2] = m.documentType;
         }},
        {QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("Group System Entries"),
         settings.publishedGroupSystemEntries.size(),
         {QStringLiteral("GroupSystemId"), QStringLiteral("GroupSystemEntryId"), QStringLiteral("GroupId"),
          QStringLiteral("GroupName"), QStringLiteral("Parent"), QStringLiteral("Mode")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedGroupSystemEntry &e = settings.publishedGroupSystemEntries.at(i);
             v[0] = e.groupSystemId;
             v[1] = e.entryId;
             v[2] = e.groupId;
             v[3] = e.groupName;
             v[4] = e.parent;
             v[5] = e.mode;
         }},
        {QStringLiteral("PublishHistoryGroupMapEntries"), QStringLiteral("Group Map Entries"),
         settings.publishedGroupMapEntries.size(),
         {QStringLiteral("GroupMapId"), QStringLiteral("GroupMapEntryId"), QStringLiteral("ArticleId"),
          QStringLiteral("EAN"), QStringLiteral("Group"), QStringLiteral("Mode")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedGroupMapEntry &e = settings.publishedGroupMapEntries.at(i);
             v[0] = e.groupMapId;
             v[1] = e.entryId;
             v[2] = e.articleId;
             v[3] = e.ean;
             v[4] = e.group;
             v[5] = e.mode;
         }},
    };
    for (const Kind &kind : kinds) {
        if (kind.count == 0)
            continue;
        const auto failKind = [&](const QString &why) {
            return fail(QStringLiteral("Error while adding Publish History %1 to DB : %2").arg(kind.label, why));
        };
        std::unique_ptr<ItemTable> table = OV_TableObjectFactory::itemTable(kind.table, m_connection);
        if (!table)
            return failKind(kind.table);
        const OV_TableDef def = table->tableDef();
        QList<int> ids{def.fieldId(QStringLiteral("Id")), def.fieldId(QStringLiteral("PublishingActionId"))};
        for (const QString &column : kind.columns)
            ids.append(def.fieldId(column));
        // New random ids, handed out in ascending order: the key index
        // grows at its end.
        QList<QUuid> rowIds(kind.count);
        for (QUuid &id : rowIds)
            id = QUuid::createUuid();
        std::sort(rowIds.begin(), rowIds.end());
        const bool ok = table->insertValueRows(ids, kind.count, [&](qsizetype row, QVariant *values) {
            values[0] = rowIds.at(row);
            values[1] = actionId;
            kind.values(row, values + 2);
        });
        if (!ok)
            return failKind(table->lastError());
    }
    return true;
}

bool OV_AssortmentPublisher::writePublishingAction(OV_PublishSettings &settings, const QDateTime &time)
{
    std::unique_ptr<ItemTable> actions =
        OV_TableObjectFactory::itemTable(QStringLiteral("PublishingActions"), m_connection);
    if (!actions)
        return fail(QStringLiteral("Error while adding Publishing Action to DB : %1").arg(QStringLiteral("PublishingActions")));
    const OV_TableDef def = actions->tableDef();
    const auto set = [&def](OrveloItem &row, const char *column, const QVariant &value) {
        row.setValue(def.fieldId(QString::fromLatin1(column)), value);
    };
    const QUuid actionId = QUuid::createUuid();
    OrveloItem action;
    action.setDataDef(def.dataDefId());
    set(action, "Id", actionId);
    set(action, "ChannelId", settings.channelId);
    set(action, "Date", time);
    set(action, "State", QStringLiteral("Pending"));
    set(action, "AssortmentId", settings.assortmentId);
    set(action, "Delta", settings.deltaExport);
    set(action, "MediaUpload", settings.mediaExport);
    set(action, "ArticleUpload", settings.articleExport);
    set(action, "ArticleCount", settings.articleCount);
    set(action, "InvalidArticleCount", settings.invalidArticleCount);
    set(action, "MediaCount", settings.mediaCount);
    set(action, "PublishCounter", settings.publishCounter);
    if (!actions->insertItem(action))
        return fail(QStringLiteral("Error while adding Publishing Action to DB : %1").arg(actions->lastError()));
    if (!writePublishHistory(actionId, settings))
        return false;

    std::unique_ptr<ItemTable> channels =
        OV_TableObjectFactory::itemTable(QStringLiteral("PublishingChannels"), m_connection);
    if (channels) {
        const OV_TableDef channelDef = channels->tableDef();
        QList<OrveloItem> rows;
        channels->select(rows, {settings.channelId}, channelDef.whereNumber(QStringLiteral("byId")));
        if (!rows.isEmpty()) {
            rows.first().setValue(channelDef.fieldId(QStringLiteral("LastPublished")), time);
            if (!channels->update(rows))
                return fail(channels->lastError());
        }
    }
    return true;
}

bool OV_AssortmentPublisher::storeDataExchangeReference(const OV_PublishSettings &settings)
{
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    QList<Orvelo_Assortment> rows = assortments.select({settings.assortmentId}, Orvelo_Assortment_Db_Object::ById);
    if (rows.isEmpty())
        return fail(tr("Assortment \"%1\" not found!").arg(settings.assortmentId.toString(QUuid::WithoutBraces)));
    rows.first().setValue(int(Orvelo_Assortment::FieldDataExchangeReference), settings.publishCounter);
    if (!assortments.update(rows) || !assortments.lastError().isEmpty())
        return fail(assortments.lastError());
    return true;
}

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
    const bool products = settings.articleExport
                          && (!settings.deltaExport || settings.articleCount > 0 || settings.groupEntryCount > 0);
    const QFileInfo product(settings.outputFile);
    xml.writeTextElement(QStringLiteral("XMLExportPfad"), products ? exportFolder() : QString());
    xml.writeTextElement(QStringLiteral("XMLExportFile"), products ? product.fileName() : QString());
    QString media;
    if (!settings.partnerShortName.isEmpty() && settings.mediaExport
        && !(settings.mediaDeltaExport && settings.mediaCount <= 0) && !settings.mediaDirectory.isEmpty()) {
        QDir dir(settings.mediaDirectory);
        media = dir.cdUp() ? dir.path() : settings.mediaDirectory;
    }
    xml.writeTextElement(QStringLiteral("MedienExportPfad"), media);
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && file.commit();
}

void OV_AssortmentPublisher::discardPrepared(OV_PublishSettings &settings)
{
    if (!settings.pendingFile.isEmpty())
        QFile::remove(settings.pendingFile);
    settings.pendingFile.clear();
    settings.newPublishStates.clear();
    settings.changedPublishStates.clear();
    settings.groupMapEntriesToMark.clear();
}

bool OV_AssortmentPublisher::publish(OV_PublishSettings &settings)
{
    emit sendLabelText(tr("Publishing data..."));
    emit itemsToProcess(100);
    const auto finish = [this](bool ok) {
        emit publishFinished(ok, ok ? QString() : m_lastError);
        emit done();
        return ok;
    };
    if (isCancelled()) {
        discardPrepared(settings);
        fail(OV_ExportProfileWorker::cancelledText());
        return finish(false);
    }
    const bool hasFile = !settings.pendingFile.isEmpty();
    if (settings.articleCount <= 0 && settings.mediaCount <= 0 && settings.groupEntryCount <= 0 && !hasFile) {
        emit itemsProcessed(100);
        return finish(true);
    }

    // 1. The file into place.
    // A file of the same name that is already there (another assortment
    // with the same short code and number, a file not yet uploaded) is kept:
    // this one is placed under the next free name, which the cookie names.
    QString placed;
    if (hasFile) {
        QString error;
        placed = OV_PathHelper::claimNewFile(settings.outputFile, &error);
        if (placed.isEmpty() || !renameReplacing(settings.pendingFile, placed, &error)) {
            fail(tr("Can not move %1 to %2: %3").arg(settings.pendingFile, settings.outputFile, error));
            QFile::remove(settings.pendingFile);
            if (!placed.isEmpty())
                QFile::remove(placed);
            settings.pendingFile.clear();
            return finish(false);
        }
        settings.outputFile = placed;
        settings.pendingFile.clear();
    }

    // 2. Everything the publication stores, in one transaction; the cookie
    // last.
    const QString folder = cookieFolder();
    const QDateTime time = QDateTime::currentDateTime();
    const QString cookie = folder.isEmpty() ? QString()
                                            : OV_PathHelper::childPath(folder, cookieFileName(settings.manufacturerCode,
                                                                                              settings.publishCounter, time));
    bool ok = true;
    bool cookieWritten = false;
    {
        OV_TransactionScope scope(m_connection);
        emit itemsProcessed(10);
        ok = scope.ok() || fail(scope.lastError());
        ok = ok && writePublishStates(settings);
        emit itemsProcessed(40);
        ok = ok && writePublishingAction(settings, time);
        emit itemsProcessed(60);
        if (ok) {
            Orvelo_Artikel_Db_Object articles;
            articles.setConnection(m_connection);
            // Only the published assortment's articles: another client's
            // or assortment's pending states are not this publication's.
            if (!articles.updateArticlePublishState(settings.assortmentId))
                ok = fail(articles.lastError());
        }
        if (ok && !settings.groupMapEntriesToMark.isEmpty()) {
            std::unique_ptr<ItemTable> entries = OV_TableObjectFactory::itemTable(QStringLiteral("GroupMapEntry"), m_connection);
            if (!entries || !entries->update(settings.groupMapEntriesToMark))
                ok = fail(entries ? entries->lastError() : QStringLiteral("GroupMapEntry"));
        }
        emit itemsProcessed(80);
        ok = ok && storeDataExchangeReference(settings);
        if (ok) {
            if (cookie.isEmpty() || !writeUploadInfo(cookie, time, settings))
                ok = fail(tr("Can not write upload information (Cookie)"));
            else
                cookieWritten = true;
        }
        if (!ok)
            scope.fail();
        if (!scope.end() && ok)
            ok = fail(scope.lastError().isEmpty() ? tr("The publication could not be committed") : scope.lastError());
    }
    if (!ok) {
        if (cookieWritten)
            QFile::remove(cookie);
        if (!placed.isEmpty())
            QFile::remove(placed);
        return finish(false);
    }
    settings.newPublishStates.clear();
    settings.changedPublishStates.clear();
    settings.groupMapEntriesToMark.clear();
    emit itemsProcessed(100);
    return finish(true);
}
