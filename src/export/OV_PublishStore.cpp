/*
 * Writes what a publication leaves in the database: publish states, one action row, history rows
 * and the final marks on channel, articles, group map and assortment. Rows may come in slices:
 * newRows() or takeRows() cuts the part not yet handed out, using marks the caller keeps, and
 * store() writes it. finish() comes last, writes the rest and brings the action row to its final
 * counts. The action id, made once per store, ties all slices together. The storing methods return
 * an error text, empty on success, and the first error skips the steps after it.
 */
#include "export/OV_PublishStore.h"

#include "core/QtCompat.h"
#include "core/Uuid.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/OV_TableObjectFactory.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>

namespace {

using ItemTable = Orvelo_DB_Object<OrveloItem>;

// Returns the entries behind the mark and moves the mark to the end: a list of 5 with mark 3 gives
// the last 2 and leaves mark 5. A mark beyond the end of a shortened list gives nothing.
template <typename T>
QList<T> after(const QList<T> &list, qsizetype &mark)
{
    const qsizetype from = qMin(mark, list.size());
    mark = list.size();
    return from == 0 ? list : list.mid(from);
}

// Uses the translation context of OV_AssortmentPublisher, so the texts here are looked up among
// that class's translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("OV_AssortmentPublisher", text);
}

// In QUuid's order, which works out both sides' variant on every
// comparison: ids of one variant (as new ones all are) go by their fields.
void sortIds(QList<QUuid> &ids)
{
    // An empty list has no first() to ask; any variant does for it, as all_of holds for no
    // elements.
    const QUuid::Variant variant = ids.isEmpty() ? QUuid::VarUnknown : ids.first().variant();
    if (!std::all_of(ids.cbegin(), ids.cend(), [variant](const QUuid &id) { return id.variant() == variant; })) {
        std::sort(ids.begin(), ids.end());
        return;
    }
    std::sort(ids.begin(), ids.end(), [](const QUuid &a, const QUuid &b) {
        if (a.data1 != b.data1)
            return a.data1 < b.data1;
        if (a.data2 != b.data2)
            return a.data2 < b.data2;
        if (a.data3 != b.data3)
            return a.data3 < b.data3;
        return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
    });
}

// count new row ids in ascending order: the milliseconds since 1970 lead (in
// the layout of a version 7 UUID), random bits follow, so that the ids of a
// later publication sort above those of the earlier ones and the key index
// of a history table grows at its end, however many publications it holds.
QList<QUuid> ascendingRowIds(qsizetype count)
{
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    QList<QUuid> ids(count);
    for (QUuid &id : ids) {
        id = createUuid();
        // The low 48 bits of the time are split over two fields. A time of 0x0123456789AB gives
        // data1 0x01234567 and data2 0x89AB, so comparing data1 and then data2 compares times.
        id.data1 = uint(now >> 16);
        id.data2 = ushort(now & 0xFFFF);
        // Puts 7 in the version digit and keeps the other 12 random bits: 0x4ABC becomes 0x7ABC.
        id.data3 = ushort((id.data3 & 0x0FFF) | 0x7000);
    }
    // All ids of one call carry the same time, so their random bits decide the order and they
    // still have to be sorted.
    sortIds(ids);
    return ids;
}

} // namespace

bool OV_PublishStore::Rows::isEmpty() const
{
    return newStates.isEmpty() && changedStates.isEmpty() && articles.isEmpty() && media.isEmpty()
           && groupSystemEntries.isEmpty() && groupMapEntries.isEmpty();
}

// Copies the counters as they stand at the call. An action taken for an early slice therefore
// holds counts so far, which finish() later replaces.
OV_PublishStore::Action OV_PublishStore::Action::of(const OV_PublishSettings &settings, const QDateTime &time)
{
    Action a;
    a.channelId = settings.channelId;
    a.assortmentId = settings.assortmentId;
    a.time = time;
    a.delta = settings.deltaExport;
    a.media = settings.mediaExport;
    a.articles = settings.articleExport;
    a.articleCount = settings.articleCount;
    a.invalidArticleCount = settings.invalidArticleCount;
    a.mediaCount = settings.mediaCount;
    a.publishCounter = settings.publishCounter;
    return a;
}

// Both ids last as long as the store: all history rows carry the one action id, and all state
// updates get the one change id. A store therefore serves a single publication.
OV_PublishStore::OV_PublishStore(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
    , m_actionId(QUuid::createUuid())
    , m_stateChangeId(QUuid::createUuid())
    // A transaction whose connection keeps few changed pages (SQLite's, on
    // the caller's cores) pays for rows all over a key index; a server
    // takes them while the file is written.
    , m_gatherStates(!OV_SqlDialect::dialect(m_connection.dialectKind()).longTransactionStatements().isEmpty())
{
}

OV_PublishStore::~OV_PublishStore() = default;

// Leaves the settings as they are and moves only the marks, so a second call with nothing added
// returns empty rows. Rows handed out once are not offered again, even when storing them fails.
OV_PublishStore::Rows OV_PublishStore::newRows(const OV_PublishSettings &settings, Marks &marks)
{
    Rows rows;
    rows.newStates = after(settings.newPublishStates, marks.newStates);
    rows.changedStates = after(settings.changedPublishStates, marks.changedStates);
    rows.articles = after(settings.publishedArticles, marks.articles);
    rows.media = after(settings.publishedMedia, marks.media);
    rows.groupSystemEntries = after(settings.publishedGroupSystemEntries, marks.groupSystemEntries);
    rows.groupMapEntries = after(settings.publishedGroupMapEntries, marks.groupMapEntries);
    return rows;
}

// Like newRows(), but also empties the state and article lists so they do not grow over the whole
// export. Media and group entries stay in the settings and are told apart by their marks alone.
OV_PublishStore::Rows OV_PublishStore::takeRows(OV_PublishSettings &settings, Marks &marks)
{
    Rows rows = newRows(settings, marks);
    settings.newPublishStates.clear();
    settings.changedPublishStates.clear();
    settings.publishedArticles.clear();
    // The marks must follow the emptied lists. A mark left at 500 would make after() return none
    // of the next 200 rows.
    marks.newStates = marks.changedStates = marks.articles = 0;
    return rows;
}

// Writes one slice. The action row goes in before the first history rows, which refer to it by id;
// a slice with states alone creates no action row.
QString OV_PublishStore::store(const Rows &rows, const Action &action)
{
    QString error = storeStates(rows.newStates, rows.changedStates);
    const bool history = !rows.articles.isEmpty() || !rows.media.isEmpty() || !rows.groupSystemEntries.isEmpty()
                         || !rows.groupMapEntries.isEmpty();
    if (error.isEmpty() && history && !m_actionStored)
        error = storeAction(action);
    if (error.isEmpty() && history)
        error = storeHistory(rows);
    return error;
}

// Closes the publication with the rows not yet stored, the gathered states, the media publication,
// the final action row and the published marks. Call it after the last slice, with the same marks.
QString OV_PublishStore::finish(const OV_PublishSettings &settings, Marks &marks, const QDateTime &time)
{
    const Action action = Action::of(settings, time);
    // Read before store(), which may insert the action row itself. If it does so now, the row
    // already has the final values and is not written again. If an earlier slice did, the row is
    // updated, and if no history came at all, it is inserted below.
    const bool storedBefore = m_actionStored;
    QString error = store(newRows(settings, marks), action);
    if (error.isEmpty() && !insertPendingStates())
        error = statesTable().lastError();
    // After the articles' states: the media publication updates those.
    if (error.isEmpty())
        error = settings.mediaPublication.record(statesTable()).errorMessage();
    // A row an earlier slice inserted gets its final values.
    if (error.isEmpty() && (storedBefore || !m_actionStored))
        error = storeAction(action);
    if (error.isEmpty())
        error = markPublished(settings, time);
    return error;
}

// Created on first use and then shared by all slices and by the media publication.
OV_ArticlePublishState_Db_Object &OV_PublishStore::statesTable()
{
    if (!m_states) {
        m_states = std::make_unique<OV_ArticlePublishState_Db_Object>();
        m_states->setConnection(m_connection);
    }
    return *m_states;
}

// New states go before changed ones. When states are gathered, success for the new ones may only
// mean that they wait in m_pendingStates until finish().
QString OV_PublishStore::storeStates(const QList<OrveloItem> &newStates, const QList<OrveloItem> &changedStates)
{
    if (newStates.isEmpty() && changedStates.isEmpty())
        return QString();
    OV_ArticlePublishState_Db_Object &states = statesTable();
    if (!insertNewStates(states, newStates))
        return states.lastError();
    if (!changedStates.isEmpty() && !states.updateWithHistory(changedStates, m_stateChangeId))
        return states.lastError();
    return QString();
}

// Chooses among three ways to insert: insertMulti() when no column is set in any row, one insert
// per group when the rows share nearly all values, and single value rows in article order
// otherwise.
bool OV_PublishStore::insertNewStates(OV_ArticlePublishState_Db_Object &table, const QList<OrveloItem> &rows)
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
            // takeAt() moves the next column to position c, so c is not advanced here. Columns
            // found once are not looked for again, and the scan ends when none is left.
            ids.append(open.takeAt(c));
        }
        if (open.isEmpty())
            break;
    }
    if (ids.isEmpty())
        return table.insertMulti(rows);
    const int articleField = table.tableDef().fieldId(QStringLiteral("ArticleId"));
    QList<StateGroup> groups;
    if (groupByArticle(rows, ids, articleField, groups)) {
        for (StateGroup &group : groups) {
            // A group from an earlier slice with the same columns and values takes the new
            // articles, so many slices still end in few inserts. The column order counts too: the
            // same columns in another order form a group of their own.
            const auto same = std::find_if(m_pendingStates.begin(), m_pendingStates.end(), [&group](const StateGroup &g) {
                return g.fieldIds == group.fieldIds && g.values == group.values;
            });
            if (same == m_pendingStates.end())
                m_pendingStates.append(std::move(group));
            else
                same->articles.append(group.articles);
        }
        // Without gathering nothing was pending before: these go in now.
        return m_gatherStates || insertPendingStates();
    }
    // In key order: the key index grows at its end instead of splitting
    // pages all over.
    QList<QUuid> keys;
    keys.reserve(rows.size());
    for (const OrveloItem &row : rows)
        keys.append(OV_UuidValue::read(row.value(articleField)));
    // Sorts positions instead of copying rows. Keys C, A, B give the order 1, 2, 0, so the row
    // written first is rows.at(1).
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    return table.insertValueRows(ids, rows.size(), [&](qsizetype i, QVariant *values) {
        const OrveloItem &row = rows.at(order.at(i));
        for (qsizetype c = 0; c < ids.size(); ++c)
            values[c] = row.value(ids.at(c));
    });
}

// Splits the rows into groups equal in every set column but the article. Returns false with no
// groups when the article column is not set in any row or when more than four groups would be
// needed; the caller then writes row by row.
bool OV_PublishStore::groupByArticle(const QList<OrveloItem> &rows, const QList<int> &ids, int articleField,
                                     QList<StateGroup> &groups)
{
    groups.clear();
    if (!ids.contains(articleField))
        return false;
    QList<int> others = ids;
    others.removeAll(articleField);
    // New states differ in their article and action alone: a few groups.
    const auto sameValues = [&others](const OrveloItem &row, const StateGroup &g) {
        for (qsizetype c = 0; c < others.size(); ++c) {
            if (row.value(others.at(c)) != g.values.at(c))
                return false;
        }
        return true;
    };
    for (const OrveloItem &row : rows) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const StateGroup &g) { return sameValues(row, g); });
        if (group == groups.end()) {
            // A fifth different set of values ends the attempt. The limit also bounds the work, as
            // each row is compared with at most four groups.
            if (groups.size() == 4) {
                groups.clear();
                return false;
            }
            QVariantList values;
            for (int id : std::as_const(others))
                values.append(row.value(id));
            groups.append({others, values, {}});
            // Appending may move the list's storage, so the iterator is taken anew.
            group = groups.end() - 1;
        }
        group->articles.append(OV_UuidValue::read(row.value(articleField)));
    }
    return true;
}

// Writes the gathered states, one insert per group with the values given once for all its
// articles. Without pending states it succeeds without touching the table.
bool OV_PublishStore::insertPendingStates()
{
    if (m_pendingStates.isEmpty())
        return true;
    OV_ArticlePublishState_Db_Object &table = statesTable();
    const int articleField = table.tableDef().fieldId(QStringLiteral("ArticleId"));
    QList<StateGroup> groups;
    // The member is emptied before the inserts, so groups are not written twice by a later call;
    // after a failure they are not kept for another try.
    groups.swap(m_pendingStates);
    for (StateGroup &group : groups) {
        sortIds(group.articles);
        if (!table.insertForKeys(articleField, QStringLiteral("Article"), QStringLiteral("Id"), group.fieldIds,
                                 group.values, group.articles))
            return false;
    }
    return table.lastError().isEmpty();
}

// Inserts the action row on the first call and updates it on later ones under the same id. Each
// call writes all the columns listed, so an update replaces the counts of an earlier slice.
QString OV_PublishStore::storeAction(const Action &a)
{
    const auto failed = [](const QString &why) { return QStringLiteral("Error while adding Publishing Action to DB : %1").arg(why); };
    std::unique_ptr<ItemTable> actions = OV_TableObjectFactory::itemTable(QStringLiteral("PublishingActions"), m_connection);
    if (!actions)
        return failed(QStringLiteral("PublishingActions"));
    const OV_TableDef def = actions->tableDef();
    const auto set = [&def](OrveloItem &row, const char *column, const QVariant &value) {
        row.setValue(def.fieldId(QString::fromLatin1(column)), value);
    };
    OrveloItem action;
    action.setDataDef(def.dataDefId());
    set(action, "Id", m_actionId);
    set(action, "ChannelId", a.channelId);
    set(action, "Date", a.time);
    set(action, "State", QStringLiteral("Pending"));
    set(action, "AssortmentId", a.assortmentId);
    set(action, "Delta", a.delta);
    set(action, "MediaUpload", a.media);
    set(action, "ArticleUpload", a.articles);
    set(action, "ArticleCount", a.articleCount);
    set(action, "InvalidArticleCount", a.invalidArticleCount);
    set(action, "MediaCount", a.mediaCount);
    set(action, "PublishCounter", a.publishCounter);
    const bool ok = m_actionStored ? actions->update(QList<OrveloItem>{action}) : actions->insertItem(action);
    if (!ok || !actions->lastError().isEmpty())
        return failed(actions->lastError());
    // Set only after success; from here on storeAction() updates, and store() no longer adds the
    // row for new history.
    m_actionStored = true;
    return QString();
}

// Writes the four kinds of history through one loop driven by a table of columns and value
// functions. Kinds without rows are skipped, and the first error ends the loop.
QString OV_PublishStore::storeHistory(const Rows &rows)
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
    // The order of a kind's columns must match the indexes its function fills, as nothing else
    // links them. The functions refer to rows by reference, which is fine because they are called
    // only within this method.
    const QList<Kind> kinds = {
        {QStringLiteral("PublishHistoryArticles"), QStringLiteral("Articles"), rows.articles.size(),
         {QStringLiteral("ArticleId"), QStringLiteral("EAN"), QStringLiteral("CreateDate"),
          QStringLiteral("LastUpdatedDate")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedArticle &a = rows.articles.at(i);
             v[0] = a.articleId;
             v[1] = a.ean;
             v[2] = a.createDate;
             v[3] = a.lastChanged;
         }},
        {QStringLiteral("PublishHistoryMedia"), QStringLiteral("Media"), rows.media.size(),
         {QStringLiteral("Quelle"), QStringLiteral("DokArt"), QStringLiteral("DokType")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedMedium &m = rows.media.at(i);
             v[0] = m.source;
             v[1] = m.documentKind;
             v[2] = m.documentType;
         }},
        {QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("Group System Entries"),
         rows.groupSystemEntries.size(),
         {QStringLiteral("GroupSystemId"), QStringLiteral("GroupSystemEntryId"), QStringLiteral("GroupId"),
          QStringLiteral("GroupName"), QStringLiteral("Parent"), QStringLiteral("Mode")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedGroupSystemEntry &e = rows.groupSystemEntries.at(i);
             v[0] = e.groupSystemId;
             v[1] = e.entryId;
             v[2] = e.groupId;
             v[3] = e.groupName;
             v[4] = e.parent;
             v[5] = e.mode;
         }},
        {QStringLiteral("PublishHistoryGroupMapEntries"), QStringLiteral("Group Map Entries"),
         rows.groupMapEntries.size(),
         {QStringLiteral("GroupMapId"), QStringLiteral("GroupMapEntryId"), QStringLiteral("ArticleId"),
          QStringLiteral("EAN"), QStringLiteral("Group"), QStringLiteral("Mode")},
         [&](qsizetype i, QVariant *v) {
             const OV_PublishedGroupMapEntry &e = rows.groupMapEntries.at(i);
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
        const auto failed = [&](const QString &why) {
            return QStringLiteral("Error while adding Publish History %1 to DB : %2").arg(kind.label, why);
        };
        // Kept for the later slices, which reuse its prepared statements.
        std::unique_ptr<ItemTable> &table = m_historyTables[kind.table];
        if (!table)
            table = OV_TableObjectFactory::itemTable(kind.table, m_connection);
        if (!table)
            return failed(kind.table);
        const OV_TableDef def = table->tableDef();
        QList<int> ids{def.fieldId(QStringLiteral("Id")), def.fieldId(QStringLiteral("PublishingActionId"))};
        for (const QString &column : kind.columns)
            ids.append(def.fieldId(column));
        const QList<QUuid> rowIds = ascendingRowIds(kind.count);
        const bool ok = table->insertValueRows(ids, kind.count, [&](qsizetype row, QVariant *values) {
            values[0] = rowIds.at(row);
            values[1] = m_actionId;
            // The first two places hold the row id and the action id, so the kind's v[0] is
            // values[2]; the EAN of an article, v[1], lands in values[3] and matches ids.at(3).
            kind.values(row, values + 2);
        });
        if (!ok)
            return failed(table->lastError());
    }
    return QString();
}

// Sets the marks of a finished publication on the channel, the articles, the group map entries and
// the assortment, stopping at the first error.
QString OV_PublishStore::markPublished(const OV_PublishSettings &settings, const QDateTime &time)
{
    std::unique_ptr<ItemTable> channels = OV_TableObjectFactory::itemTable(QStringLiteral("PublishingChannels"), m_connection);
    if (channels) {
        const OV_TableDef channelDef = channels->tableDef();
        QList<OrveloItem> rows;
        channels->select(rows, {settings.channelId}, channelDef.whereNumber(QStringLiteral("byId")));
        // A channel that is not found is passed over without an error, unlike a missing assortment
        // further down.
        if (!rows.isEmpty()) {
            rows.first().setValue(channelDef.fieldId(QStringLiteral("LastPublished")), time);
            if (!channels->update(rows))
                return channels->lastError();
        }
    }
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(m_connection);
    // Only the published assortment's articles: another client's or
    // assortment's pending states are not this publication's.
    if (!articles.updateArticlePublishState(settings.assortmentId))
        return articles.lastError();
    // These entries arrive with their new values already set by the export, so they are only
    // written here.
    if (!settings.groupMapEntriesToMark.isEmpty()) {
        std::unique_ptr<ItemTable> entries = OV_TableObjectFactory::itemTable(QStringLiteral("GroupMapEntry"), m_connection);
        if (!entries)
            return QStringLiteral("GroupMapEntry");
        if (!entries->update(settings.groupMapEntriesToMark))
            return entries->lastError();
    }
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    QList<Orvelo_Assortment> rows = assortments.select({settings.assortmentId}, Orvelo_Assortment_Db_Object::ById);
    if (rows.isEmpty())
        return tr("Assortment \"%1\" not found!").arg(settings.assortmentId.toString(QUuid::WithoutBraces));
    // The row was just read and only this field is changed, so the update carries the stored
    // values of the others.
    rows.first().setValue(int(Orvelo_Assortment::FieldDataExchangeReference), settings.publishCounter);
    if (!assortments.update(rows) || !assortments.lastError().isEmpty())
        return assortments.lastError();
    return QString();
}
