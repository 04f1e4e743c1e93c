/*
 * Brings changed articles of a client's assortments from a web service into the database, one
 * assortment and one article at a time. A timer tick starts a run in getAssortments; each reply
 * handler then calls the next step, through loadNextAssortment, LoadAssortmentData and
 * loadSyncItems into the article loop, and finishAssortment leads back to the next assortment. A
 * sync record with one item per article keeps the progress in the database, so a later run can
 * continue it. The queues, the current ids and m_inRun are shared by these steps, and a step that
 * neither hands on nor ends the run would block later ticks. Media downloads form a chain of their
 * own.
 */
#include "publishing/Orvelo_Sync_Manager.h"

#include "core/OV_PathHelper.h"
#include "core/Uuid.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_AssortmentSync_Db_Object.h"
#include "db/tables/OV_AssortmentSync_Items_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportWorker.h"
#include "publishing/ORVConnect.h"
#include "xml/Orveloxml_StreamReader.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTimer>
#include <QUrl>

namespace {
namespace syncmanager {

// Item rows of "AssortmentSyncItems".
enum ItemField { ItemRun = 1, ItemEan = 2, ItemDone = 3 };

// A text from the service or the database as one path segment: it cannot
// add segments, leave the path or start a query.
QString segment(const QString &text)
{
    // Percent encoding already covers "/" and "?", but it leaves dots alone unless told otherwise.
    // With the dot listed, "a/b" becomes "a%2Fb" and ".." becomes "%2E%2E".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral(".")));
}

bool isGtinText(const QString &text)
{
    // The pattern is anchored, so the whole text must match: "4001-A" passes, while an empty text,
    // "12/3" or 41 characters do not. Being static, it is built once.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Za-z_-]{1,40}")));
    return form.match(text).hasMatch();
}

// Groups (the texts of one language, say) of a kind the answer brings but
// not under their key go with their entries: the answer replaces the kind.
void dropGroupsNotIn(Orvelo_Artikel &stored, const Orvelo_Artikel &incoming)
{
    // Kinds and keys are collected first, because a stored group may only go if the answer brings
    // its kind at all. Kinds the answer does not mention stay untouched.
    QSet<int> kinds;
    QSet<OV_GroupKey> keys;
    for (const OV_GroupItem &group : incoming.groups()) {
        kinds.insert(group.dataDefNo());
        keys.insert(group.groupKey());
    }
    for (int kind : std::as_const(kinds)) {
        for (OV_GroupItem *group : stored.groupList(kind)) {
            // If the answer brings a text group for one language and the article has two of that
            // kind stored, the second is marked for removal. Groups in StateNew are left out of
            // the marking.
            if (group->state() != OrveloItem::StateNew && !keys.contains(group->groupKey()))
                group->setState(OrveloItem::StateRemove);
        }
    }
}

} // namespace syncmanager
} // namespace

Orvelo_Sync_Manager::Orvelo_Sync_Manager(QObject *parent)
    : QObject(parent)
{
}

Orvelo_Sync_Manager::~Orvelo_Sync_Manager()
{
    // QSqlDatabase::removeDatabase expects that nothing uses the connection any more. So the
    // tables go first, then the manager's own copy is replaced by an empty one, and only then is
    // the name removed.
    m_syncTable.reset();
    m_itemsTable.reset();
    m_articleTable.reset();
    m_assortmentTable.reset();
    if (!m_cloneName.isEmpty()) {
        m_ownConnection = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(m_cloneName);
    }
}

// Loads the schema that article answers are read with and returns whether that worked. The timer
// is made even when loading fails, and a repeated call keeps the existing one; it does not run
// before startSync.
bool Orvelo_Sync_Manager::init(const QString &schemaPath, bool createTimer)
{
    bool ok = m_schema.loadFile(schemaPath);
    if (!ok)
        reportError(SchemaError, QStringLiteral("Can't load OrveloSchema.xsd , error: %1").arg(m_schema.errorText()));
    if (createTimer && !m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &Orvelo_Sync_Manager::syncTimer);
    }
    return ok;
}

// openTables takes this connection as the source of its clone, so it must be set before the first
// sync step. Tables that are already open keep the connection they have.
void Orvelo_Sync_Manager::setConnection(const Orvelo_DB_Connection &connection)
{
    m_mainConnection = connection;
}

bool Orvelo_Sync_Manager::openTables()
{
    // The four tables are made together, so this one pointer stands for all of them and repeated
    // calls cost nothing.
    if (m_syncTable)
        return true;
    if (!m_ownConnection.isOpen()) {
        m_ownConnection = m_mainConnection;
        // The clone's name is kept because the destructor needs it to remove the connection again.
        m_cloneName = m_ownConnection.cloneConnection();
        if (m_cloneName.isEmpty()) {
            reportError(DatabaseError, tr("sync database connection error : %1").arg(m_ownConnection.lastError()));
            return false;
        }
    }
    m_syncTable = std::make_unique<OV_AssortmentSync_Db_Object>();
    m_itemsTable = std::make_unique<OV_AssortmentSync_Items_Db_Object>();
    m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
    m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
    m_syncTable->setConnection(m_ownConnection);
    m_itemsTable->setConnection(m_ownConnection);
    m_articleTable->setConnection(m_ownConnection);
    m_assortmentTable->setConnection(m_ownConnection);
    return true;
}

void Orvelo_Sync_Manager::reportError(int code, const QString &text)
{
    // Text and code are stored before the signal goes out, so a slot can already read them.
    m_lastError = text;
    m_lastErrorCode = code;
    Q_EMIT error(code, text);
}

// ---- timer and stop ----

void Orvelo_Sync_Manager::setSyncDir(const QString &dir)
{
    if (dir == m_syncDir)
        return;
    m_syncDir = dir;
    Q_EMIT syncFoldersChanged(m_syncDir, m_syncDirTemplate);
}

void Orvelo_Sync_Manager::setSyncDirTemplate(const QString &text)
{
    if (text == m_syncDirTemplate)
        return;
    m_syncDirTemplate = text;
    Q_EMIT syncFoldersChanged(m_syncDir, m_syncDirTemplate);
}

// Clears an earlier stop request and arms the timer. No request is sent here: the first run begins
// with the first tick, one interval later, and without a timer this only marks the sync as
// running.
void Orvelo_Sync_Manager::startSync()
{
    m_stopRequested = false;
    m_running = true;
    Q_EMIT SyncRunningChanged(true);
    log(QStringLiteral("sync running..."));
    if (m_timer)
        m_timer->start(timerIntervalMs);
}

// A tick either carries out a pending stop or starts a run. While a run is still in progress the
// tick does nothing, so runs longer than the interval do not overlap.
void Orvelo_Sync_Manager::syncTimer()
{
    if (m_stopRequested)
        stopSync();
    else if (m_running && !m_inRun)
        getAssortments();
}

void Orvelo_Sync_Manager::stopSync()
{
    if (m_timer)
        m_timer->stop();
    // Read before the flags are reset below. A stop while nothing is active still clears the
    // queues, but it logs nothing and sends no signal.
    const bool wasActive = m_running || m_inRun;
    m_inRun = false;
    m_gtinQueue.clear();
    m_assortmentQueue.clear();
    if (!wasActive)
        return;
    log(tr("sync stopped..."));
    m_running = false;
    Q_EMIT SyncRunningChanged(false);
}

OV_Result<QNetworkReply *> Orvelo_Sync_Manager::serviceRequest(const QString &path,
                                                               const QHash<QByteArray, QByteArray> &headers)
{
    if (!m_webClient)
        return OV_ResultError(tr("No web client."));
    return m_webClient->request(path, headers);
}

OV_Result<QNetworkReply *> Orvelo_Sync_Manager::mediaRequest(const QString &url)
{
    if (!m_webClient)
        return OV_ResultError(tr("No web client."));
    return m_webClient->requestWithToken(url);
}

// ---- the run ----

void Orvelo_Sync_Manager::getAssortments()
{
    // The flag is set before the first request and is cleared by loadNextAssortment when the queue
    // is empty, or by stopSync. Between the two, a second call returns at once.
    if (m_inRun)
        return;
    m_inRun = true;
    const OV_Result<QNetworkReply *> sent = serviceRequest(QStringLiteral("v2/customers"));
    if (!sent) {
        reportError(RequestError, sent.errorMessage());
        // The customer list only refreshes the known relations. If it cannot be fetched, the run
        // goes on with the assortments already in the database.
        syncAssortments();
        return;
    }
    QNetworkReply *reply = sent.value();
    const QPointer<QNetworkReply> guard(reply);
    // The reply is held by a QPointer, so a reply deleted in the meantime shows as null instead of
    // dangling. The run continues in either case.
    connect(reply, &QNetworkReply::finished, this, [this, guard] {
        if (guard)
            getCustomerFinished(guard);
        syncAssortments();
    });
}

// Reads the customer answer and passes its business relations on for updating. On a bad status or
// broken JSON it reports the error and returns before any update, and the caller still goes on to
// syncAssortments.
void Orvelo_Sync_Manager::getCustomerFinished(QNetworkReply *pReply)
{
    QByteArray body;
    const int status = ORVConnect::replyBody(pReply, body);
    if (!ORVConnect::isSuccess(status)) {
        reportError(RequestError, QString::fromUtf8(body));
        return;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError) {
        reportError(JsonError, tr("customer json read error : %1").arg(parse.errorString()));
        return;
    }
    QList<ORV_BusinessRelation> relations;
    businessRelationsFromJson(document.object().value(QStringLiteral("businessRelations")).toArray(), relations);
    businessRelationUpdate(relations);
    Q_EMIT assortmentListUpdated();
}

void Orvelo_Sync_Manager::syncAssortments()
{
    // The queue is rebuilt for each run. If the tables cannot be opened it stays empty, and
    // loadNextAssortment then ends the run in the normal way, which lets the next tick try again.
    m_assortmentQueue.clear();
    if (openTables()) {
        QList<Orvelo_Assortment> assortments;
        if (!m_assortmentTable->select(assortments, {m_clientId, true},
                                       Orvelo_Assortment_Db_Object::AutoSyncOfClient))
            reportError(DatabaseError, tr("assortment read error : %1").arg(m_assortmentTable->lastError()));
        m_assortmentQueue = assortments;
    }
    if (m_assortmentQueue.isEmpty())
        log(tr("No Assortments to Sync ...."));
    loadNextAssortment();
}

void Orvelo_Sync_Manager::loadNextAssortment()
{
    // A stop request takes effect here, between two assortments, as well as between two articles
    // and at a timer tick.
    if (m_stopRequested) {
        stopSync();
        return;
    }
    if (m_assortmentQueue.isEmpty()) {
        // The run ends here. The flag is cleared before the signal, so a slot may start a new run
        // directly.
        m_inRun = false;
        Q_EMIT loadAssortmentfinished();
        return;
    }
    const Orvelo_Assortment assortment = m_assortmentQueue.takeFirst();
    LoadAssortmentData(assortment.gln(), assortment.id());
}

// Builds the path that asks for changes after a point in time. modified is in milliseconds since
// the epoch, and 0 sets no lower limit. Only the gln needs encoding, as the number cannot hold
// special characters.
QString Orvelo_Sync_Manager::changesPath(const QString &gln, qint64 modified) const
{
    return QStringLiteral("v2/articles/") + syncmanager::segment(gln) + QStringLiteral("/changes?modified=")
           + QString::number(modified);
}

// Decides how an assortment is synchronised: continue an open record that has items, fetch the
// items for an open record without any, or ask for the changes since the last ended run. Each way
// out leads to loadSyncItems or loadNextAssortment; a plain return without either or a pending
// reply would leave the run hanging.
void Orvelo_Sync_Manager::LoadAssortmentData(const QString &gln, const QUuid &internalId)
{
    log(tr("Check Assortment : %1 ").arg(gln));
    if (!openTables()) {
        loadNextAssortment();
        return;
    }
    using S = OV_AssortmentSync;
    QList<OV_AssortmentSync> open;
    if (!m_syncTable->select(open, {internalId, false}, 0)) {
        reportError(DatabaseError, tr("sync record read error : %1").arg(m_syncTable->lastError()));
        loadNextAssortment();
        return;
    }
    if (!open.isEmpty()) {
        // An earlier run left this record open: continue with it.
        m_currentSync = open.first();
        const QUuid syncId = m_currentSync.value(S::FieldId).toUuid();
        const QUuid assortmentId = m_currentSync.value(S::FieldAssortmentId).toUuid();
        const QList<OrveloItem> items = m_itemsTable->select({syncId});
        // Items already stored are the work list, so the service is not asked for changes again.
        if (!items.isEmpty()) {
            loadSyncItems(assortmentId, gln, syncId);
            return;
        }
        // Without items there is no list to continue from, so all changes are requested, with
        // modified as 0.
        const OV_Result<QNetworkReply *> sent = serviceRequest(changesPath(gln, 0));
        if (!sent) {
            reportError(RequestError, sent.errorMessage());
            loadNextAssortment();
            return;
        }
        QNetworkReply *reply = sent.value();
        const QPointer<QNetworkReply> guard(reply);
        connect(reply, &QNetworkReply::finished, this, [this, guard, syncId, assortmentId, gln] {
            if (guard)
                storeChanges(guard, syncId);
            loadSyncItems(assortmentId, gln, syncId);
        });
        return;
    }

    QList<OV_AssortmentSync> runs;
    if (!m_syncTable->select(runs, {internalId}, 1)) {
        reportError(DatabaseError, tr("sync record read error : %1").arg(m_syncTable->lastError()));
        loadNextAssortment();
        return;
    }
    // Stays 0 when no run has a valid end time, as on the first sync of an assortment, and then
    // everything is requested.
    qint64 modified = 0;
    for (const OV_AssortmentSync &run : std::as_const(runs)) {
        const QDateTime end = run.value(S::FieldEnd).toDateTime();
        if (end.isValid()) {
            // Seconds become milliseconds: an end at 1700000000 s gives 1700000000000. The part
            // below one second is cut off, so the limit can lie slightly before the real end but
            // not after it.
            modified = end.toSecsSinceEpoch() * 1000;
            qDebug() << "modified : " << end.toSecsSinceEpoch() << "modified * 1000 : " << modified;
            break;
        }
    }
    // Every run gets a record of its own; the latest one tells the time.
    const QUuid syncId = createUuid(1);
    const OV_Result<QNetworkReply *> sent = serviceRequest(changesPath(gln, modified));
    if (!sent) {
        reportError(RequestError, sent.errorMessage());
        loadNextAssortment();
        return;
    }
    QNetworkReply *reply = sent.value();
    const QPointer<QNetworkReply> guard(reply);
    // The new id is only carried along here. changesReceived writes the record once there are
    // changes, so a check that finds nothing leaves no record behind.
    connect(reply, &QNetworkReply::finished, this, [this, guard, syncId, internalId, gln] {
        if (guard)
            changesReceived(guard, syncId, internalId, gln);
        else
            loadNextAssortment();
    });
}

// Returns the valid GTINs of a changes answer, each once and in the order received. An empty list
// can mean a failed request, unreadable JSON or simply no changes; callers cannot tell these apart
// by the result.
QStringList Orvelo_Sync_Manager::readChanges(QNetworkReply *reply)
{
    reply->deleteLater();
    QByteArray body;
    const int status = ORVConnect::replyBody(reply, body);
    if (reply->error() != QNetworkReply::NoError && !ORVConnect::isSuccess(status)) {
        qDebug() << "getAssormentChangesFinished() error " << reply->errorString();
        log(tr("changes request error : %1").arg(reply->errorString()));
        return {};
    }
    if (!ORVConnect::isSuccess(status))
        return {};
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError) {
        reportError(JsonError, tr("changed article read error : %1").arg(parse.errorString()));
        return {};
    }
    QStringList gtins;
    for (const QJsonValue &value : document.object().value(QStringLiteral("changedGTINs")).toArray()) {
        // A GTIN may arrive as a JSON string or as a number; both are turned into text before the
        // check.
        const QString gtin = value.isString() ? value.toString().trimmed() : value.toVariant().toString();
        // A GTIN is a short code of digits (letters, "-" and "_" are let
        // through); anything else could change the request path.
        if (!syncmanager::isGtinText(gtin)) {
            log(tr("changed article refused : %1").arg(gtin.left(60)));
            continue;
        }
        // The answer "4001", "4001", "a/b" leaves just "4001": the second is a duplicate and the
        // third is refused above.
        if (!gtins.contains(gtin))
            gtins.append(gtin);
    }
    return gtins;
}

// Adds the items to a sync record that already exists, unlike changesReceived, which creates the
// record as well.
void Orvelo_Sync_Manager::storeChanges(QNetworkReply *reply, const QUuid &syncId)
{
    const QStringList gtins = readChanges(reply);
    if (gtins.isEmpty())
        return;
    if (!m_itemsTable->insertItems(syncId, gtins))
        reportError(ItemsInsertError, tr("error insert sync items : %1").arg(m_itemsTable->lastError()));
}

void Orvelo_Sync_Manager::changesReceived(QNetworkReply *reply, const QUuid &syncId, const QUuid &assortmentId,
                                          const QString &gln)
{
    const QStringList gtins = readChanges(reply);
    // Nothing has been written at this point, so the next run asks again from the same time.
    if (gtins.isEmpty()) {
        loadNextAssortment();
        return;
    }
    log(tr("Found %1 changed items").arg(gtins.size()));
    using S = OV_AssortmentSync;
    OV_AssortmentSync record;
    record.setValue(S::FieldId, syncId);
    record.setValue(S::FieldAssortmentId, assortmentId);
    record.setValue(S::FieldStart, QDateTime::currentDateTime());
    // While this is false, LoadAssortmentData finds the record as open and continues it.
    record.setValue(S::FieldDone, false);
    // The record and its items: both or neither.
    OV_TransactionScope scope(m_ownConnection);
    QString failure;
    if (!m_syncTable->insertItem(record))
        failure = m_syncTable->lastError();
    else if (!m_itemsTable->insertItems(syncId, gtins))
        failure = m_itemsTable->lastError();
    if (!failure.isEmpty())
        scope.fail();
    // The scope is ended in both cases. A failed commit supplies the error text only if no earlier
    // step did, so the first cause is the one reported.
    if (!scope.end() && failure.isEmpty())
        failure = scope.lastError();
    if (!failure.isEmpty()) {
        reportError(ItemsInsertError, tr("error insert sync items : %1").arg(failure));
        loadNextAssortment();
        return;
    }
    // Set only after the commit, so m_currentSync does not point to a record that was rolled back.
    m_currentSync = record;
    loadSyncItems(assortmentId, gln, syncId);
}

// Prepares the article loop for one sync record: it drops what is left of the previous assortment,
// queues the open items and sets the ids that the later steps use.
void Orvelo_Sync_Manager::loadSyncItems(const QUuid &assortmentId, const QString &gln, const QUuid &syncId)
{
    m_gtinQueue.clear();
    m_attempts.clear();
    m_pendingGtins.clear();
    QList<OrveloItem> items;
    if (!m_itemsTable->select(items, {syncId}))
        reportError(DatabaseError, tr("sync items read error : %1").arg(m_itemsTable->lastError()));
    for (const OrveloItem &item : std::as_const(items)) {
        // Items finished in an earlier run are skipped. With three items of which one is done, two
        // articles are requested.
        if (!item.value(syncmanager::ItemDone).toBool())
            m_gtinQueue.append(item.value(syncmanager::ItemEan).toString());
    }
    // These must be set before the first article or finishAssortment, because the request path,
    // the item updates and the closing of the record all read them.
    m_currentGln = gln;
    m_currentSyncId = syncId;
    m_currentAssortmentId = assortmentId;
    if (m_gtinQueue.isEmpty()) {
        finishAssortment();
        return;
    }
    if (m_articleInFlight) {
        // Its answer belongs to an earlier step and is not used.
        QNetworkReply *stale = m_articleInFlight;
        m_articleInFlight = nullptr;
        // abort makes the reply send finished at once. The member is already null by then, so the
        // handler in loadNextArticle sees a foreign reply and returns without moving the loop on.
        stale->abort();
    }
    loadNextArticle();
}

void Orvelo_Sync_Manager::loadNextArticle()
{
    if (m_stopRequested) {
        stopSync();
        return;
    }
    // One article is requested at a time; a call during a running request leaves the queue as it
    // is.
    if (m_gtinQueue.isEmpty() || m_articleInFlight)
        return;
    const QString gtin = m_gtinQueue.takeFirst();
    log(tr("Sync article %1 ").arg(gtin));
    const OV_Result<QNetworkReply *> sent =
        serviceRequest(QStringLiteral("v2/articles/") + syncmanager::segment(m_currentGln) + QLatin1Char('/')
                           + syncmanager::segment(gtin) + QStringLiteral("/orveloxml"),
                       {{QByteArrayLiteral("Accept-Type"), QByteArrayLiteral("application/xml")}});
    if (!sent) {
        log(tr("load article error : %1").arg(sent.errorMessage()));
        // A request that could not be sent counts as a failed attempt, just like a bad answer, so
        // it cannot be repeated without end.
        articleFailed(gtin);
        continueAssortment();
        return;
    }
    QNetworkReply *reply = sent.value();
    // loadNextArticleFinished gets only the reply and reads from this property which article was
    // asked for.
    reply->setProperty("gtin", gtin);
    m_articleInFlight = reply;
    const QPointer<QNetworkReply> guard(reply);
    connect(reply, &QNetworkReply::finished, this, [this, guard, gtin] {
        if (!guard || guard != m_articleInFlight) {
            // Aborted by a later step: that step goes on.
            return;
        }
        if (!loadNextArticleFinished(guard))
            articleFailed(gtin);
        continueAssortment();
    });
}

// Counts the attempts for an article and puts it back at the end of the queue, so the others get
// their turn first. Were articleAttempts 3, the first two failures would queue it again and the
// third would move it to the pending set.
void Orvelo_Sync_Manager::articleFailed(const QString &gtin)
{
    const int tries = ++m_attempts[gtin];
    if (tries < articleAttempts) {
        m_gtinQueue.append(gtin);
        return;
    }
    m_pendingGtins.insert(gtin);
    log(tr("Article %1 stays pending for the next run").arg(gtin));
}

void Orvelo_Sync_Manager::continueAssortment()
{
    if (!m_gtinQueue.isEmpty())
        loadNextArticle();
    else
        finishAssortment();
}

// Closes the current sync record when all its articles are loaded, then moves on to the next
// assortment. The end time written here is the one LoadAssortmentData later turns into the limit
// for the next changes request, so it must not be set while articles are still missing.
void Orvelo_Sync_Manager::finishAssortment()
{
    if (!m_pendingGtins.isEmpty()) {
        // The record stays open: the next run fetches what is left.
        log(tr("%1 changed articles could not be loaded; the next run tries again").arg(m_pendingGtins.size()));
        m_pendingGtins.clear();
        loadNextAssortment();
        return;
    }
    using S = OV_AssortmentSync;
    // Only the record that belongs to the current items is closed; a null id or a record of
    // another run is left alone.
    if (m_currentSync.value(S::FieldId).toUuid() == m_currentSyncId && !m_currentSyncId.isNull()) {
        OV_AssortmentSync record = m_currentSync;
        record.setValue(S::FieldEnd, QDateTime::currentDateTime());
        record.setValue(S::FieldDone, true);
        if (!m_syncTable->update(QList<OV_AssortmentSync>{record}, -1))
            reportError(RecordUpdateError, tr("sync record update error : %1").arg(m_syncTable->lastError()));
        else
            m_currentSync = record;
    }
    loadNextAssortment();
}

// Merges the received articles into the stored ones and saves them together with their done marks.
// It relies on m_currentAssortmentId and m_currentSyncId, which loadSyncItems sets. The result
// carries the first error that occurred.
OV_Result<> Orvelo_Sync_Manager::storeArticles(QList<Orvelo_Artikel> &articles)
{
    // Stored articles of the same EANs take the new values; each detail list
    // the answer brings replaces the stored one, as an import that replaces
    // details does.
    QList<Orvelo_Artikel> stored;
    if (!m_articleTable->selectByArticleEans(articles, stored, m_currentAssortmentId, true))
        return OV_TableFailure(*m_articleTable);
    QHash<QString, Orvelo_Artikel> existing;
    // Keyed by EAN, so each received article finds its stored counterpart; articles without one
    // are simply new.
    for (const Orvelo_Artikel &article : std::as_const(stored))
        existing.insert(article.ean(), article);
    for (const Orvelo_Artikel &article : std::as_const(articles)) {
        const auto found = existing.find(article.ean());
        // Works on the entry inside the map, before the merge, so that mergeArticles sees the
        // removal marks.
        if (found != existing.end())
            syncmanager::dropGroupsNotIn(found.value(), article);
    }
    QList<Orvelo_Artikel> toSave = OV_ImportWorker::mergeArticles(
        m_currentAssortmentId, &existing, articles, OrveloItem::OptionReplaceDetails, nullptr, nullptr);
    // The articles, their detail rows and their items done: all or nothing.
    OV_TransactionScope scope(m_ownConnection);
    OV_Result<> saved;
    // If the merge leaves nothing to save, the items are still marked done; otherwise unchanged
    // articles would be fetched again.
    if (!toSave.isEmpty() && !m_articleTable->saveArticles(toSave))
        saved = OV_TableFailure(*m_articleTable);
    else if (!setArticlesDone(articles))
        saved = OV_TableFailure(*m_itemsTable);
    if (!saved)
        scope.fail();
    // A failed commit counts as an error too, but it does not replace an earlier one.
    if (!scope.end() && saved)
        saved = OV_ResultError(scope.lastError().isEmpty() ? tr("transaction failed") : scope.lastError());
    return saved;
}

// Checks, reads and stores one article answer. It returns true only if the requested article was
// in it; on false the caller counts a failed attempt.
bool Orvelo_Sync_Manager::loadNextArticleFinished(QNetworkReply *pReply)
{
    // Must be released before the next step, because loadNextArticle sends nothing while a request
    // is in flight.
    if (m_articleInFlight == pReply)
        m_articleInFlight = nullptr;
    pReply->deleteLater();
    // Without an HTTP status there was no answer at all, so only the network error can be logged.
    // With a status, the code goes on and logs the body the service sent.
    if (pReply->error() != QNetworkReply::NoError && !pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        log(tr("load article netowrk error : %1").arg(pReply->errorString()));
        return false;
    }
    QByteArray body;
    const int status = ORVConnect::replyBody(pReply, body);
    if (!ORVConnect::isSuccess(status)) {
        log(tr("load article error : %1").arg(QString::fromUtf8(body)));
        return false;
    }
    Orveloxml_StreamReader reader;
    reader.schema = m_schema;
    reader.readArticles(body);
    const QString requested = pReply->property("gtin").toString();
    if (!reader.errorText().isEmpty()) {
        // A cut or broken answer stores nothing, not even its first articles.
        log(tr("load article error : %1").arg(reader.errorText()));
        return false;
    }
    if (reader.articleList.isEmpty()) {
        log(tr("load article error : %1").arg(tr("the answer holds no article %1").arg(requested)));
        return false;
    }
    if (!openTables())
        return false;
    const OV_Result<> stored = storeArticles(reader.articleList);
    if (!stored) {
        reportError(ArticleStoreError, tr("changed article read error : %1").arg(stored.errorMessage()));
        return false;
    }
    // Other articles in the answer have been stored by now, but they do not make up for the
    // requested one: without it, the article is tried again.
    for (const Orvelo_Artikel &article : std::as_const(reader.articleList)) {
        if (article.ean() == requested)
            return true;
    }
    return false;
}

// Marks the items of the current run as done, found by run id and EAN. Called inside the
// transaction of storeArticles and also at the end of a media job.
bool Orvelo_Sync_Manager::setArticlesDone(const QList<Orvelo_Artikel> &artikelList)
{
    if (!openTables())
        return false;
    QList<OrveloItem> rows;
    for (const Orvelo_Artikel &article : artikelList) {
        OrveloItem row;
        row.setValue(syncmanager::ItemRun, m_currentSyncId);
        row.setValue(syncmanager::ItemEan, article.ean());
        row.setValue(syncmanager::ItemDone, true);
        rows.append(row);
    }
    if (!m_itemsTable->update(rows, 0)) {
        log(tr("load article error : %1").arg(m_itemsTable->lastError()));
        return false;
    }
    return true;
}

// ---- media of synchronised articles ----

bool Orvelo_Sync_Manager::startMediaDownload(const MediaJob &job)
{
    // Both lists must have entries: mediaFolder reads the first article and saveMedia the first
    // media entry.
    if (job.media.isEmpty() || job.articles.isEmpty())
        return false;
    // The job is copied into shared ownership, since it has to outlive this call until its last
    // download is finished.
    return requestMedia(std::make_shared<MediaJob>(job));
}

bool Orvelo_Sync_Manager::requestMedia(const std::shared_ptr<MediaJob> &job)
{
    // Starts the download of the first entry that can be requested. Entries whose request fails at
    // once are logged and dropped, so one bad source does not hold up the rest.
    while (!job->media.isEmpty()) {
        const QString source = job->media.first().value(int(Orvelo_Medien::FieldQuelle)).toString();
        const OV_Result<QNetworkReply *> sent = mediaRequest(source);
        if (sent) {
            // Each reply leads back to its job through this map, so several jobs can run side by
            // side.
            m_downloadJobs.insert(sent.value(), job);
            connect(sent.value(), &QNetworkReply::finished, this, &Orvelo_Sync_Manager::downloadMediaFinished);
            return true;
        }
        log(sent.errorMessage());
        job->media.removeFirst();
    }
    // Reached when no media are left, be they stored or skipped; only then are the job's articles
    // marked done.
    setArticlesDone(job->articles);
    Q_EMIT mediaJobFinished();
    // Outside a run there is no article loop to move on.
    if (m_inRun)
        continueAssortment();
    return false;
}

// Fills the placeholders of the folder template with values of the job's first article and puts
// the sync folder in front.
QString Orvelo_Sync_Manager::mediaFolder(const MediaJob &job) const
{
    QString relative = job.folderTemplate;
    const Orvelo_Artikel &article = job.articles.first();
    for (const auto &[placeholder, field] : job.placeholders) {
        if (placeholder.isEmpty())
            continue;
        // A value is one folder name: separators and leading dots cannot move it.
        relative.replace(placeholder, OV_PathHelper::cleanPart(article.value(field).toString()));
    }
    // No separator is added: "/sync" and "/A1" give "/sync/A1", while "A1" would give "/syncA1".
    // The template or the sync folder has to bring the slash.
    return m_syncDir + relative;
}

void Orvelo_Sync_Manager::saveMedia(const MediaJob &job, const QByteArray &bytes)
{
    const QString folder = mediaFolder(job);
    // An empty sync folder would leave the template alone as the path, so nothing is written in
    // that case.
    if (m_syncDir.isEmpty() || !OV_PathHelper::isInside(m_syncDir, folder)) {
        log(tr("The media folder %1 lies outside the synchronisation folder").arg(folder));
        return;
    }
    QDir().mkpath(folder);
    // Tests the folder itself rather than the result of mkpath, so a folder that already exists is
    // fine.
    if (!QDir(folder).exists()) {
        log(tr("The media folder %1 could not be created").arg(folder));
        return;
    }
    const QUrl source(job.media.first().value(int(Orvelo_Medien::FieldQuelle)).toString());
    const QString name = OV_PathHelper::cleanPart(source.fileName(QUrl::FullyDecoded), 200);
    const QString path = OV_PathHelper::childPath(folder, name);
    if (path.isEmpty()) {
        log(tr("The media file %1 would lie outside its folder").arg(name));
        return;
    }
    QFile existing(path);
    // A file with the same content is not written again. Comparing the sizes first avoids reading
    // a file that differs anyway.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return;
    // Closed before the replacement, because Windows does not let an open file be replaced.
    existing.close();
    // Written whole or not at all.
    QSaveFile file(path);
    // The target changes only when commit succeeds; after a failed or short write the previous
    // file is still there.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        log(tr("The media file %1 could not be written: %2").arg(path, file.errorString()));
        return;
    }
    log(QStringLiteral("File %1 downloaded").arg(path));
}

void Orvelo_Sync_Manager::downloadMediaFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    // take also removes the entry, so no key is left for a reply that is about to be deleted.
    const std::shared_ptr<MediaJob> job = m_downloadJobs.take(reply);
    QByteArray body;
    const int status = ORVConnect::replyBody(reply, body);
    if (!ORVConnect::isSuccess(status))
        log(ORVConnect::replyErrorText(body));
    if (!job || job->media.isEmpty())
        return;
    if (ORVConnect::isSuccess(status))
        saveMedia(*job, body);
    // The entry goes whether or not it could be saved, so a failed download is skipped, not
    // repeated. requestMedia then starts the next one or closes the job.
    job->media.removeFirst();
    requestMedia(job);
}
