#include "datastate/OV_DataStatusCheck.h"

#include "datastate/OV_DataStateArticle.h"
#include "datastate/OV_DataStateRules.h"
#include "datastate/OV_HistoryCopy.h"
#include "db/OV_ClientSettingsDocument.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SqlValue.h"
#include "db/OV_SqlValueReader.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMap>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <QSqlDatabase>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// What the statements of one chunk found, by article id (the chunk's
// articles and their base articles).
struct OV_DataStatusCheck::ChunkFindings
{
    QSet<QUuid> known;        // the articles read
    QSet<QUuid> classIdBase;  // a qualifying row in "eClass 6.2"
    QSet<QUuid> classIdMain;  // a qualifying row in the main version
    QHash<QUuid, std::pair<QUuid, QString>> firstMain; // first row (by Id) of the main version: Id, GroupId
    QSet<QUuid> hasClassification;                     // any classification row
    // (article, classification) -> codes, each once (a few: a list, not a set)
    QHash<std::pair<QUuid, QUuid>, QList<QString>> valuedCodes;
    void addValued(const QUuid &article, const QUuid &classification, const QString &code)
    {
        QList<QString> &codes = valuedCodes[{article, classification}];
        if (!codes.contains(code))
            codes.append(code);
    }
    QSet<QUuid> mediaTexts;
    QHash<QUuid, OV_DataStateRules::ImageFindings> images;
    QSet<QUuid> freeTexts;
};

// The values of a row as Qt's driver gives them: from its query, or from
// the reader beneath it (typing nothing, it hands the driver's own values).
class OV_DataStatusCheck::Cells
{
public:
    explicit Cells(QSqlQuery &query)
        : m_query(&query)
    {
    }
    Cells(OV_NativeRows &rows, OV_SqlValueReader &reader)
        : m_rows(&rows)
        , m_reader(&reader)
    {
    }
    QVariant value(int column) { return m_rows ? m_rows->value(column, *m_reader) : m_query->value(column); }

private:
    QSqlQuery *m_query = nullptr;
    OV_NativeRows *m_rows = nullptr;
    OV_SqlValueReader *m_reader = nullptr;
};

// Statements of one run, prepared on first use and executed for every slice
// of ids: the id lists are padded to a few sizes, so that a run prepares a
// handful of statements however many articles it has.
struct OV_DataStatusCheck::Prepared
{
    Prepared(const Orvelo_DB_Connection &connection, Orvelo_Artikel_Db_Object &table)
        : connection(connection)
        , dialect(OV_SqlDialect::dialect(connection.dialectKind()))
        , driver(connection.driverName())
        , history(table)
    {
    }

    // The statement of sql, prepared once.
    OV_Result<QSqlQuery *> query(const QString &sql)
    {
        std::unique_ptr<QSqlQuery> &found = queries[sql];
        if (!found) {
            auto fresh = std::make_unique<QSqlQuery>(connection.database());
            fresh->setForwardOnly(true);
            if (!fresh->prepare(sql)) {
                const QString failure = fresh->lastError().text();
                queries.erase(sql);
                return OV_ResultError(failure);
            }
            found = std::move(fresh);
        }
        return found.get();
    }
    QVariant id(const QUuid &id) const { return OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, dialect, driver); }
    QVariant value(const QVariant &value) const
    {
        return OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect, driver);
    }

    Orvelo_DB_Connection connection;
    const OV_SqlDialect &dialect;
    const OV_SqlDriver driver;
    std::map<QString, std::unique_ptr<QSqlQuery>> queries;
    OV_HistoryCopy history;
};

// Reads the findings of one chunk after another on a thread of its own,
// over a connection of its own opened there, while the caller tests and
// saves the chunk before: on a server the reads then overlap the writes.
class OV_DataStatusCheck::FindingsReader
{
public:
    FindingsReader(const Orvelo_DB_Connection &connection, const QString &mainVersion)
        : m_thread([this, connection, mainVersion] { run(connection, mainVersion); })
    {
    }
    ~FindingsReader()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FindingsReader(const FindingsReader &) = delete;
    FindingsReader &operator=(const FindingsReader &) = delete;

    // Whether the thread got its connection (waits until it knows).
    bool connected()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_opened; });
        return m_connected;
    }
    // Begins reading the findings of ids.
    void start(QVariantList ids)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ids = std::move(ids);
            m_findings = ChunkFindings();
            m_pending = true;
            m_done = false;
        }
        m_wake.notify_all();
    }
    // Waits for the findings begun last; an error when the read failed.
    OV_Result<> take(ChunkFindings &findings)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_done; });
        m_done = false;
        findings = std::move(m_findings);
        m_findings = ChunkFindings();
        return m_read;
    }

private:
    void run(Orvelo_DB_Connection connection, const QString &mainVersion)
    {
        const QString name = connection.cloneConnection();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_opened = true;
            m_connected = !name.isEmpty();
        }
        m_wake.notify_all();
        if (!name.isEmpty()) {
            OV_DataStatusCheck reader;
            reader.setDbConnection(connection);
            reader.setEClassMainVersion(mainVersion);
            std::unique_lock<std::mutex> lock(m_mutex);
            while (true) {
                m_wake.wait(lock, [this] { return m_pending || m_stop; });
                if (m_stop)
                    break;
                m_pending = false;
                const QVariantList ids = std::move(m_ids);
                m_ids = QVariantList();
                lock.unlock();
                ChunkFindings findings;
                OV_Result<> read = reader.readFindings(ids, findings);
                lock.lock();
                m_findings = std::move(findings);
                m_read = std::move(read);
                m_done = true;
                m_wake.notify_all();
            }
        }
        connection = Orvelo_DB_Connection();
        if (!name.isEmpty())
            QSqlDatabase::removeDatabase(name);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_opened = false;
    bool m_connected = false;
    bool m_pending = false;
    bool m_done = false;
    bool m_stop = false;
    QVariantList m_ids;
    ChunkFindings m_findings;
    OV_Result<> m_read;
    // Last: it starts once every member above is made.
    std::thread m_thread;
};

namespace {

// Ids bound in one statement, padded with the last id up to the next of
// 8, 16, 32, ... (at most limit): an id twice in a list selects or changes
// its rows once.
int paddedCount(qsizetype count, int limit)
{
    int size = 8;
    while (size < count && size < limit)
        size *= 2;
    return std::min(size, limit);
}

// Whether an article whose state came out as status is saved: when the
// state changed, or when the article changed after its last calculation (no
// calculation time counts as earlier than any change).
bool needsSaving(const Orvelo_Artikel &article, int status)
{
    bool known = false;
    const QVariant stored = article.value(OV_DataStateRules::articleStateFieldId);
    const int before = stored.isNull() ? -1 : stored.toInt(&known);
    if (!known || before != status)
        return true;
    const QDateTime changed = article.lastChanged();
    if (!changed.isValid())
        return false;
    const QDateTime calculated = article.value(OV_DataStateRules::lastCalculationFieldId).toDateTime();
    return !calculated.isValid() || calculated < changed;
}

// Whether SQLite orders a before b: NULL, numbers, texts, blobs, the
// last two by their bytes.
bool sqliteLess(const QVariant &a, const QVariant &b)
{
    const auto rank = [](const QVariant &v) {
        if (v.isNull())
            return 0;
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            return 3;
        case QMetaType::QString:
            return 2;
        default:
            return 1;
        }
    };
    const int left = rank(a);
    const int right = rank(b);
    if (left != right)
        return left < right;
    if (left == 1)
        return a.toDouble() < b.toDouble();
    return a.toByteArray() < b.toByteArray();
}

} // namespace

OV_DataStatusCheck::OV_DataStatusCheck() = default;

OV_DataStatusCheck::~OV_DataStatusCheck() = default;

void OV_DataStatusCheck::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    if (m_articleTable)
        m_articleTable->setConnection(m_connection);
}

void OV_DataStatusCheck::setArticleList(const QList<Orvelo_Artikel> &articles)
{
    m_articles = articles;
}

Orvelo_Artikel_Db_Object *OV_DataStatusCheck::articleTable()
{
    if (!m_articleTable) {
        m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articleTable->setConnection(m_connection);
    }
    return m_articleTable.get();
}

void OV_DataStatusCheck::message(const QString &ean, const QString &text)
{
    emit articleDataStatusErrorMsg(OV_DataStateArticle::messageTime(), ean, QString(), text);
}

QUuid OV_DataStatusCheck::firstClassificationId(const ClassificationLookup &lookup)
{
    for (auto it = lookup.cbegin(); it != lookup.cend(); ++it) {
        if (!it.value().isEmpty())
            return it.value().cbegin().key();
    }
    return QUuid();
}

QString OV_DataStatusCheck::firstGroupId(const ClassificationLookup &lookup)
{
    for (auto it = lookup.cbegin(); it != lookup.cend(); ++it) {
        if (!it.value().isEmpty())
            return it.value().cbegin().value();
    }
    return QString();
}

OV_DataStatusCheck::ClassificationLookup OV_DataStatusCheck::articleClassification(const Orvelo_Artikel &article,
                                                                                  const QString &systemName)
{
    ClassificationLookup lookup;
    if (systemName.isEmpty() || article.id().isNull())
        return lookup;
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    const auto rows = [&](const QUuid &id, bool *any, bool *ok) {
        QList<std::pair<QUuid, QString>> out;
        QSqlQuery query(m_connection.database());
        query.prepare(QStringLiteral("select Id, GroupId, System from Classification where ArticleId=? order by Id"));
        query.bindValue(0, OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, dialect, driver));
        *ok = query.exec();
        if (!*ok) {
            message(article.ean(), query.lastError().text());
            return out;
        }
        *any = false;
        while (query.next()) {
            *any = true;
            if (query.value(2).toString() == systemName)
                out.append({OV_SqlDialect::variantToUuid(query.value(0)), query.value(1).toString()});
        }
        return out;
    };
    bool any = false;
    bool ok = true;
    QList<std::pair<QUuid, QString>> found = rows(article.id(), &any, &ok);
    if (ok && !any && !article.baseArticleId().isNull())
        found = rows(article.baseArticleId(), &any, &ok);
    if (!found.isEmpty())
        lookup[systemName].insert(found.first().first, found.first().second);
    return lookup;
}

void OV_DataStatusCheck::checkArticles(const QList<Orvelo_Artikel> &articles)
{
    QHash<QUuid, int> result;
    checkArticles(articles, result);
}

void OV_DataStatusCheck::checkArticles(const QList<Orvelo_Artikel> &articles, QHash<QUuid, int> &result)
{
    emit progressTextChanged(tr("Start DataState check..."));
    emit setMaximum(100);
    if (m_mainVersion.isEmpty()) {
        for (const Orvelo_Artikel &article : articles)
            message(article.ean(), QStringLiteral("eClass main version is not set. "));
    }
    if (articles.isEmpty()) {
        emit progressTextChanged(tr("Article list is empty"));
        emit progressTextChanged(tr("End DataState check"));
        return;
    }
    const int total = int(articles.size());
    emit progressTextChanged(tr("Check DataState of %1 article(s)").arg(total));
    const int step = total / 100;
    if (step == 0)
        emit setMaximum(total);
    int counted = 0;
    int value = 0;
    int n = 0;
    for (Orvelo_Artikel article : articles) {
        ++n;
        emit progressTextChanged(
            tr("DataState check article (%1) %2 from %3 articles").arg(article.ean()).arg(n).arg(total));
        if (++counted >= step || step == 0) {
            emit progressValueChanged(++value);
            counted = 0;
        }
        OV_DataStateArticle tester;
        connect(&tester, &OV_DataStateArticle::articleDataStatusErrorMsg, this,
                &OV_DataStatusCheck::articleDataStatusErrorMsg);
        connect(&tester, &OV_DataStateArticle::articleDataStatusSuccessMsg, this,
                &OV_DataStatusCheck::articleDataStatusSuccessMsg);
        tester.setDbConnection(m_connection);
        tester.setEClassMainVersion(m_mainVersion);
        const ClassificationLookup lookup = m_classifications.contains(article.id())
                                                ? m_classifications.value(article.id())
                                                : articleClassification(article, m_mainVersion);
        tester.setEClassClassificationId(firstClassificationId(lookup));
        tester.setEClassGroupId(firstGroupId(lookup));
        result.insert(article.id(), tester.calculateDataStatus(article));
    }
    emit progressTextChanged(tr("End DataState check"));
    emit finished(result);
}

void OV_DataStatusCheck::checkAssortment()
{
    // The listeners get a failure through articleDataStatusErrorMsg.
    (void)runAssortment();
}

OV_Result<> OV_DataStatusCheck::runAssortment()
{
    emit started();
    emit progressTextChanged(tr("Start Assortment DataState check..."));
    if (m_assortmentId.isNull() || m_articles.isEmpty()) {
        emit progressTextChanged(m_assortmentId.isNull() ? tr("Assortment ID is null.") : tr("Article list is empty"));
        emit progressTextChanged(tr("End DataState check"));
        // The callers wait for the end of every run.
        emit done();
        return {};
    }
    if (m_mainVersion.isEmpty())
        message(m_assortmentId.toString(), QStringLiteral("eClass main version is not set. "));
    // The list is the run's own copy, read by no one after the run: its
    // articles do not take the new values (each would copy all its values
    // away from the caller's article first).
    m_keepValues = false;
    QHash<QUuid, int> states;
    const OV_Result<> calculated = calculateInto(m_articles, states);
    m_keepValues = true;
    emit progressTextChanged(tr("End Assortment DataState check"));
    emit result(m_classIdPassed, m_propertiesPassed, m_textsPassed, m_mediaPassed);
    emit done();
    return calculated;
}

bool OV_DataStatusCheck::coversAssortment(qsizetype listSize)
{
    QSqlQuery query(m_connection.database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AssortmentId = ?")
                      .arg(OV_SqlDialect::dialect(m_connection.dialectKind()).quote(articleTable()->tableName())));
    query.bindValue(0, prepared().id(m_assortmentId));
    if (!query.exec() || !query.next())
        return false;
    return listSize * 2 >= query.value(0).toLongLong();
}

OV_DataStatusCheck::Prepared &OV_DataStatusCheck::prepared()
{
    if (!m_prepared)
        m_prepared = std::make_unique<Prepared>(m_connection, *articleTable());
    return *m_prepared;
}

OV_Result<> OV_DataStatusCheck::runForIds(const QString &sqlTemplate, const QVariantList &before,
                                          const QVariantList &ids, const QVariantList &after, const RowFunction &row)
{
    Prepared &p = prepared();
    const int limit = idsPerStatement(m_connection, before.size() + after.size());
    for (qsizetype from = 0; from < ids.size(); from += limit) {
        const qsizetype count = std::min<qsizetype>(limit, ids.size() - from);
        const int padded = paddedCount(count, limit);
        const OV_Result<QSqlQuery *> statement = p.query(sqlTemplate.arg(OV_DataStateRules::placeholders(padded)));
        if (!statement)
            return statement.error();
        QSqlQuery *query = *statement;
        int position = 0;
        for (const QVariant &v : before)
            query->bindValue(position++, v);
        for (qsizetype i = 0; i < padded; ++i)
            query->bindValue(position++, ids.at(from + std::min<qsizetype>(i, count - 1)));
        for (const QVariant &v : after)
            query->bindValue(position++, v);
        if (!query->exec())
            return OV_ResultError(query->lastError().text());
        if (row) {
            Cells cells(*query);
            while (query->next())
                row(cells);
            // A row that could not be fetched ends the rows early.
            if (query->lastError().isValid())
                return OV_ResultError(query->lastError().text());
        }
        query->finish();
    }
    return {};
}

QHash<QUuid, int> OV_DataStatusCheck::calculate(QList<Orvelo_Artikel> &articles)
{
    QHash<QUuid, int> states;
    // A failed chunk's articles carry -1; listeners get the reason through
    // articleDataStatusErrorMsg.
    (void)calculateInto(articles, states);
    return states;
}

OV_Result<> OV_DataStatusCheck::calculateInto(QList<Orvelo_Artikel> &articles, QHash<QUuid, int> &states)
{
    QList<QUuid> ids;
    ids.reserve(articles.size());
    for (const Orvelo_Artikel &article : std::as_const(articles))
        ids.append(article.id());
    // Most of the assortment's articles: its rows are read at once.
    m_wholeAssortment = !m_assortmentId.isNull() && coversAssortment(articles.size()) ? m_assortmentId : QUuid();
    const auto restore = qScopeGuard([this] { m_wholeAssortment = QUuid(); });
    const QList<QUuid> order = storageOrder(ids);
    QHash<QUuid, qsizetype> rank;
    rank.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        rank.insert(order.at(i), i);
    // Each article's place looked up once, not in every comparison.
    std::vector<std::pair<qsizetype, Orvelo_Artikel *>> placed;
    placed.reserve(size_t(articles.size()));
    for (qsizetype i = 0; i < articles.size(); ++i)
        placed.emplace_back(rank.value(ids.at(i)), &articles[i]);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return runChunks(
        qsizetype(placed.size()),
        [&](qsizetype from, qsizetype count, QList<Orvelo_Artikel *> &chunk) {
            for (qsizetype i = from; i < from + count; ++i) {
                Orvelo_Artikel *article = placed[size_t(i)].second;
                if (!article->id().isNull())
                    chunk.append(article);
            }
            return true;
        },
        states);
}

QList<QUuid> OV_DataStatusCheck::storageOrder(QList<QUuid> ids)
{
    // In the order of the ids: neighbouring chunks read and write
    // neighbouring pages of the id indexes (on a large table far fewer
    // page reads than the callers' order). SQLite keeps the rows in rowid
    // order apart from the id index: there the rowid order writes each
    // changed page of the table once instead of once per article.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (m_connection.dialectKind() != OV_SqlDialect::Sqlite)
        return ids;
    Prepared &p = prepared();
    QHash<QUuid, qint64> rows;
    rows.reserve(ids.size());
    const auto keep = [&](Cells &q) { rows.insert(OV_SqlDialect::variantToUuid(q.value(0)), q.value(1).toLongLong()); };
    const QString table = p.dialect.quote(articleTable()->tableName());
    // A run over the assortment reads its rows at once, the others by id.
    bool ok = m_wholeAssortment.isNull()
              || runOnce(QStringLiteral("SELECT Id, rowid FROM %1 WHERE AssortmentId = ?").arg(table),
                         {p.id(m_wholeAssortment)}, keep)
                     .ok();
    QVariantList values;
    for (const QUuid &id : std::as_const(ids)) {
        if (!id.isNull() && !rows.contains(id))
            values.append(p.id(id));
    }
    ok = ok
         && runForIds(QStringLiteral("SELECT Id, rowid FROM %1 WHERE Id IN (%2)").arg(table, QStringLiteral("%1")), {},
                      values, {}, keep)
                .ok();
    // The id order then; the calculation reports a failing read itself.
    if (!ok)
        return ids;
    const qint64 last = std::numeric_limits<qint64>::max();
    std::vector<std::pair<qint64, QUuid>> placed;
    placed.reserve(size_t(ids.size()));
    for (const QUuid &id : std::as_const(ids))
        placed.emplace_back(rows.value(id, last), id);
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < ids.size(); ++i)
        ids[i] = placed[size_t(i)].second;
    return ids;
}

bool OV_DataStatusCheck::readsAhead(qsizetype total) const
{
    return total > chunkSize && m_connection.dialectKind() != OV_SqlDialect::Sqlite
           && OV_TransactionScope::depth(m_connection.connectionName()) == 0;
}

OV_Result<> OV_DataStatusCheck::runChunks(qsizetype total, const ChunkSource &chunkOf, QHash<QUuid, int> &states)
{
    states.clear();
    states.reserve(total);
    m_saved = 0;
    m_classIdPassed.clear();
    m_propertiesPassed.clear();
    m_textsPassed.clear();
    m_mediaPassed.clear();
    // The ids of the passed tests only for those who get them.
    static const QMetaMethod resultSignal = QMetaMethod::fromSignal(&OV_DataStatusCheck::result);
    m_collectPassed = isSignalConnected(resultSignal);
    const int chunks = int((total + chunkSize - 1) / chunkSize);
    emit setMaximum(chunks);
    // Every article of the assortment read at once; the articles of a chunk
    // outside it (and their bases) by their ids.
    const bool whole = !m_wholeAssortment.isNull();
    m_readsTables = whole && readsTablesThrough(prepared().id(m_wholeAssortment));
    ChunkFindings assortmentFindings;
    OV_Result<> assortmentRead = whole ? readFindings({}, assortmentFindings, prepared().id(m_wholeAssortment))
                                       : OV_Result<>();
    std::unique_ptr<FindingsReader> reader;
    if (!whole && readsAhead(total)) {
        // The reads' language id filled here: its first lookup reads the
        // languages through this thread's connection.
        OV_Language_Db_Object::languageIdForCode(QStringLiteral("de"));
        reader = std::make_unique<FindingsReader>(m_connection, m_mainVersion);
        if (!reader->connected())
            reader.reset();
    }
    const auto checkpoints = qScopeGuard([this, before = deferCheckpoints(total)] { restoreCheckpoints(before); });
    // The chunk at from, and whether it could be made.
    const auto load = [&](qsizetype from, QList<Orvelo_Artikel *> &chunk) {
        chunk.clear();
        chunk.reserve(chunkSize);
        return chunkOf(from, std::min<qsizetype>(chunkSize, total - from), chunk);
    };
    QList<Orvelo_Artikel *> chunk;
    QList<Orvelo_Artikel *> next;
    bool loaded = total > 0 && load(0, chunk);
    if (loaded && reader)
        reader->start(idsOf(chunk));
    int done = 0;
    OV_Result<> outcome;
    for (qsizetype from = 0; loaded && from < total && !wasCancelled(); from += chunkSize) {
        ChunkFindings f;
        OV_Result<> read;
        if (whole) {
            QVariantList missing;
            const Prepared &p = prepared();
            for (const Orvelo_Artikel *article : std::as_const(chunk)) {
                for (const QUuid &id : {article->id(), article->baseArticleId()}) {
                    if (!id.isNull() && !assortmentFindings.known.contains(id)) {
                        assortmentFindings.known.insert(id);
                        missing.append(p.id(id));
                    }
                }
            }
            if (assortmentRead && !missing.isEmpty())
                assortmentRead = readFindings(missing, assortmentFindings);
            read = assortmentRead;
        } else if (reader) {
            read = reader->take(f);
        } else {
            read = readFindings(idsOf(chunk), f);
        }
        // The next chunk is read while this one is tested and saved.
        const qsizetype nextFrom = from + chunkSize;
        const bool more = nextFrom < total && load(nextFrom, next);
        if (more && reader)
            reader->start(idsOf(next));
        // A chunk that could not be read or saved ends the run: nothing
        // of it is saved, nor of the chunks after it.
        outcome = calculateChunk(chunk, whole ? assortmentFindings : f, read, states);
        emit progressValueChanged(++done);
        std::swap(chunk, next);
        loaded = more && outcome.ok();
    }
    // A read still running ends before its thread and connection go.
    reader.reset();
    if (outcome && total > 0 && m_saved == 0)
        emit articleDataStatusInfoMsg(OV_DataStateArticle::messageTime(), m_assortmentId.toString(),
                                      QStringLiteral("updateArticleDataState(...)"), tr("no up-to-date articles found"));
    // The statements go with the run.
    m_prepared.reset();
    m_readsTables = false;
    return outcome;
}

std::optional<int> OV_DataStatusCheck::deferCheckpoints(qsizetype total)
{
    // SQLite copies its write-ahead log into the database after each commit
    // that leaves it past a thousand pages, syncing the disk twice more per
    // chunk. Over a run of many chunks the log is copied once per
    // checkpointPages instead.
    if (m_connection.dialectKind() != OV_SqlDialect::Sqlite || total <= chunkSize
        || OV_TransactionScope::depth(m_connection.connectionName()) != 0)
        return std::nullopt;
    QSqlQuery query(m_connection.database());
    if (!query.exec(QStringLiteral("PRAGMA wal_autocheckpoint")) || !query.next())
        return std::nullopt;
    const int before = query.value(0).toInt();
    if (before <= 0 || before >= checkpointPages
        || !query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(checkpointPages)))
        return std::nullopt;
    return before;
}

void OV_DataStatusCheck::restoreCheckpoints(const std::optional<int> &before)
{
    if (!before)
        return;
    QSqlQuery query(m_connection.database());
    // The log of the last chunks copied now (as far as no reader needs it).
    for (const QString &sql : {QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"),
                               QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(*before)}) {
        if (!query.exec(sql))
            qWarning().noquote() << "data state:" << sql << "failed:" << query.lastError().text();
    }
}

bool OV_DataStatusCheck::readsTablesThrough(const QVariant &assortment)
{
    // On SQLite a table read through costs about a tenth of looking each of
    // its articles up: worth it while the assortment holds half the table.
    if (m_connection.dialectKind() != OV_SqlDialect::Sqlite)
        return false;
    const QString table = prepared().dialect.quote(articleTable()->tableName());
    QSqlQuery query(m_connection.database());
    query.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE AssortmentId = ?), (SELECT COUNT(*) FROM %1)")
                      .arg(table));
    query.bindValue(0, assortment);
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toLongLong() * 2 >= query.value(1).toLongLong();
}

int OV_DataStatusCheck::idsPerStatement(Orvelo_DB_Connection &connection, qsizetype otherValues)
{
    // Qt's SQLite driver names every "?" and SQLite matches each name
    // against all before it: long id lists cost quadratic time there. Never
    // more than the dialect binds in one statement.
    const int preferred = connection.dialectKind() == OV_SqlDialect::Sqlite ? 256 : 980;
    const int bound = OV_SqlDialect::dialect(connection.dialectKind()).maxBoundValues() - int(otherValues);
    return std::max(1, std::min(preferred, bound));
}

OV_Result<> OV_DataStatusCheck::runOnce(const QString &sql, const QVariantList &values, const RowFunction &row)
{
    // On SQLite the rows come through the library beneath Qt's driver: no
    // row cache of every cell, no UTF-16 copy of every text. A statement it
    // does not open goes through the query below, which reports why.
    if (m_connection.dialectKind() == OV_SqlDialect::Sqlite) {
        if (const std::unique_ptr<OV_NativeRows> native = OV_NativeRows::open(m_connection.database(), sql, values)) {
            OV_SqlValueReader reader(QList<OV_SqlField>(native->columnCount()));
            Cells cells(*native, reader);
            while (native->next())
                row(cells);
            if (native->error().isValid())
                return OV_ResultError(native->error().text());
            return {};
        }
    }
    const OV_Result<QSqlQuery *> statement = prepared().query(sql);
    if (!statement)
        return statement.error();
    QSqlQuery *query = *statement;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!query->exec())
        return OV_ResultError(query->lastError().text());
    Cells cells(*query);
    while (query->next())
        row(cells);
    if (query->lastError().isValid())
        return OV_ResultError(query->lastError().text());
    query->finish();
    return {};
}

OV_Result<> OV_DataStatusCheck::readFindings(const QVariantList &ids, ChunkFindings &f, const QVariant &assortment)
{
    Prepared &p = prepared();
    // The statements for the ids, or once for every article of the
    // assortment, run by on (this check or a reader of its own).
    const auto run = [&ids, &assortment](OV_DataStatusCheck &on, const QString &sql, const QVariantList &before,
                                         const QVariantList &after, const RowFunction &row) -> OV_Result<> {
        if (assortment.isNull())
            return on.runForIds(sql, before, ids, after, row);
        return on.runOnce(sql.arg(QStringLiteral("select Id from Article where AssortmentId=?")),
                          before + QVariantList {assortment} + after, row);
    };
    // An assortment of most of the table's articles on SQLite: each detail
    // table read through once, the rows of other articles skipped here
    // (an index look-up per article cost about ten times as much).
    const bool throughTables = !assortment.isNull() && m_readsTables;
    const QVariant empty = p.value(QString(QLatin1String("")));
    const QString base = OV_DataStateRules::baseClassSystem;
    const QString main = m_mainVersion;
    // The tests count the articles without outer packaging (empty as the
    // server compares it) alone: one look at the articles, then the detail
    // tables by their article ids without joining the articles again.
    QSet<QUuid> unpacked;
    unpacked.reserve(ids.size());
    // Written so that no server picks the UMVERPACKUNGEAN index over the id
    // list (an OR over that index reads nearly the whole table).
    const QString articles = QStringLiteral("select Article.Id, case when ")
                             + OV_DataStateRules::unpackedCondition(m_connection.dialectKind())
                             + QStringLiteral(" then 1 else 0 end from Article where ");
    const auto article = [&](Cells &q) {
        const QUuid id = OV_SqlDialect::variantToUuid(q.value(0));
        f.known.insert(id);
        if (q.value(1).toInt() == 1)
            unpacked.insert(id);
    };
    // The assortment's articles by their assortment, not by their own ids.
    const OV_Result<> articlesRead
        = assortment.isNull()
              ? runForIds(articles + QStringLiteral("Article.Id in (%1)"), {empty}, ids, {}, article)
              : runOnce(articles + QStringLiteral("Article.AssortmentId=?"), {empty, assortment}, article);
    if (!articlesRead)
        return articlesRead;
    // Read only from here on, by every part.
    const QSet<QUuid> &counting = unpacked;
    // Read through the tables: the main version's classification rows of
    // the articles read, by row Id (filled by the first part).
    QHash<QUuid, QUuid> mainClassifications;
    if (throughTables) {
        // About a row of each kind per article: made once at that size.
        const qsizetype articles = f.known.size();
        for (QSet<QUuid> *set : {&f.hasClassification, &f.classIdBase, &f.classIdMain, &f.mediaTexts, &f.freeTexts})
            set->reserve(articles);
        f.firstMain.reserve(articles);
        f.valuedCodes.reserve(articles);
        f.images.reserve(articles);
        mainClassifications.reserve(articles);
    }
    const auto counted = [&counting](const QVariant &value, QUuid &id) {
        id = OV_SqlDialect::variantToUuid(value);
        return counting.contains(id);
    };
    // The values every part binds, made here: the language's first lookup
    // reads through this thread's connection.
    const QVariant baseValue = p.value(base);
    const QVariant mainValue = p.value(main);
    const QVariant german = p.value(OV_Language_Db_Object::languageIdForCode(QStringLiteral("de")));
    const auto &types = OV_DataStateRules::mediaTextTypes();
    const QVariantList textValues {german, p.value(OV_DataStateRules::mediaTextGroup), p.value(types[0]),
                                   p.value(types[1]), p.value(types[2]), p.value(types[3])};
    const QVariantList freeTextValues {p.value(QStringLiteral("KMZ")), german};
    // Kinds and types as the server compares them (MySQL: case and trailing
    // blanks do not count).
    const bool loose = m_connection.dialectKind() != OV_SqlDialect::Sqlite;
    // The detail statements, each filling members of f no other one fills.
    const QList<FindingsPart> parts {
        // Every classification row once: whether the article has any, the
        // first row of the main version (by Id), and the class id test,
        // whose systems the server compares as the single tests do.
        [&](OV_DataStatusCheck &on) {
            // Through the table the rows come in no order: the first row of
            // the main version is the one of the lowest Id.
            QHash<QUuid, QVariant> firstMainKey;
            const auto row = [&](Cells &q) {
                const QUuid id = OV_SqlDialect::variantToUuid(q.value(0));
                if (throughTables && !f.known.contains(id))
                    return;
                f.hasClassification.insert(id);
                const QString groupId = q.value(2).toString();
                if (q.value(3).toString() == main) {
                    bool first = !f.firstMain.contains(id);
                    if (throughTables) {
                        const auto lowest = firstMainKey.constFind(id);
                        first = lowest == firstMainKey.cend() || sqliteLess(q.value(1), lowest.value());
                        if (first)
                            firstMainKey.insert(id, q.value(1));
                    }
                    if (first)
                        f.firstMain.insert(id, {OV_SqlDialect::variantToUuid(q.value(1)), groupId});
                }
                if (throughTables && q.value(5).toInt() == 1)
                    mainClassifications.insert(OV_SqlDialect::variantToUuid(q.value(1)), id);
                if (!counting.contains(id) || !OV_DataStateRules::qualifiesAsClassId(groupId))
                    return;
                if (q.value(4).toInt() == 1)
                    f.classIdBase.insert(id);
                if (q.value(5).toInt() == 1 && !main.isEmpty())
                    f.classIdMain.insert(id);
            };
            const QString columns = QStringLiteral("select ArticleId, Id, GroupId, System, case when System=? then 1 "
                                                   "else 0 end, case when System=? then 1 else 0 end from Classification");
            if (throughTables)
                return on.runOnce(columns, {baseValue, mainValue}, row);
            return run(on, columns + QStringLiteral(" where ArticleId in (%1) order by ArticleId, Id"),
                       {baseValue, mainValue}, {}, row);
        },
        [&](OV_DataStatusCheck &on) {
            if (throughTables) {
                // The classification rows of the main version came with the
                // part before (run first on SQLite): the values by their
                // attribute's classification.
                return on.runOnce(QStringLiteral("select ca.InternalClassId, ca.AttributeId from AttributesValues av "
                                                 "cross join ClassificationAttributes ca on ca.Id=av.InternalAttrId "
                                                 "where length(av.Value)>0"),
                                  {}, [&](Cells &q) {
                                      const QUuid classification = OV_SqlDialect::variantToUuid(q.value(0));
                                      const auto owner = mainClassifications.constFind(classification);
                                      if (owner == mainClassifications.cend() || !counting.contains(owner.value()))
                                          return;
                                      f.addValued(owner.value(), classification, q.value(1).toString());
                                  });
            }
            return run(on,
                       QStringLiteral("select Classification.ArticleId, ClassificationAttributes.InternalClassId, "
                                      "AttributeId, Value from Classification inner Join ClassificationAttributes on "
                                      "ClassificationAttributes.InternalClassId=Classification.Id "
                                      "inner Join AttributesValues on "
                                      "AttributesValues.InternalAttrId=ClassificationAttributes.Id "
                                      "where Classification.ArticleId in (%1) and Classification.System=?"),
                       {}, {mainValue}, [&](Cells &q) {
                           QUuid id;
                           if (q.value(3).toString().isEmpty() || !counted(q.value(0), id))
                               return;
                           f.addValued(id, OV_SqlDialect::variantToUuid(q.value(1)), q.value(2).toString());
                       });
        },
        // The types counted, not filtered: a server's range plan over every
        // id and type costs more than the few other rows of an article.
        [&](OV_DataStatusCheck &on) {
            if (throughTables) {
                // The four types of each article as bits; "+" keeps SQLite
                // off the indexes of the language and the text group.
                QHash<QUuid, int> found;
                const OV_Result<> read = on.runOnce(
                    QStringLiteral("select ArticleId, TextTypeId from Texts where +LanguageId=? and +TextGroupId=? "
                                   "and +TextTypeId in(?,?,?,?) and Text!=''"),
                    textValues, [&](Cells &q) {
                        QUuid id;
                        const auto type = std::find(types.cbegin(), types.cend(), q.value(1).toInt());
                        if (type != types.cend() && counted(q.value(0), id))
                            found[id] |= 1 << (type - types.cbegin());
                    });
                for (auto it = found.cbegin(); it != found.cend(); ++it) {
                    if (it.value() == (1 << types.size()) - 1)
                        f.mediaTexts.insert(it.key());
                }
                return read;
            }
            return run(on,
                       QStringLiteral("select Texts.ArticleId from Texts where Texts.ArticleId in (%1) and "
                                      "Texts.LanguageId=? and Texts.TextGroupId=? and Texts.Text!='' "
                                      "Group By Texts.ArticleId HAVING COUNT(DISTINCT case when Texts.TextTypeId "
                                      "in(?,?,?,?) then Texts.TextTypeId end)=4"),
                       {}, textValues, [&](Cells &q) {
                           QUuid id;
                           if (counted(q.value(0), id))
                               f.mediaTexts.insert(id);
                       });
        },
        [&](OV_DataStatusCheck &on) {
            const QString select =
                QStringLiteral("select Medien.ArticleId, Medien.DOKUMENTART, Medien.DOKUMENTTYP from Medien where ");
            const QString source = QStringLiteral("(Medien.QUELLE IS NOT NULL and  Medien.QUELLE!='')");
            const auto row = [&](Cells &q) {
                QUuid id;
                if (!counted(q.value(0), id))
                    return;
                QString kind = q.value(1).toString();
                QString type = q.value(2).toString();
                if (loose) {
                    while (kind.endsWith(QLatin1Char(' ')))
                        kind.chop(1);
                    while (type.endsWith(QLatin1Char(' ')))
                        type.chop(1);
                    kind = kind.toUpper();
                    type = type.toUpper();
                }
                const int index = OV_DataStateRules::imageKindIndex(kind, type);
                if (index >= 0)
                    f.images[id].set(index);
            };
            if (throughTables)
                return on.runOnce(select + source, {}, row);
            return run(on, select + QStringLiteral("Medien.ArticleId in (%1) and ") + source, {}, {}, row);
        },
        [&](OV_DataStatusCheck &on) {
            const auto row = [&](Cells &q) {
                QUuid id;
                if (counted(q.value(0), id))
                    f.freeTexts.insert(id);
            };
            const QString freeText = QStringLiteral("(MedienVerwendung.FREITEXT IS NOT NULL and MedienVerwendung.FREITEXT!='')");
            if (throughTables) {
                // Every usage row, its medium looked up by its key.
                return on.runOnce(QStringLiteral("select MedienVerwendung.ArticleId from MedienVerwendung CROSS JOIN Medien "
                                                 "ON MedienVerwendung.ArticleId=Medien.ArticleId and "
                                                 "Medien.Sequence = MedienVerwendung.MedienSeq where Medien.DOKUMENTART=? "
                                                 "and MedienVerwendung.LanguageId=? and ")
                                      + freeText,
                                  freeTextValues, row);
            }
            return run(on,
                       QStringLiteral("select Medien.ArticleId from Medien INNER JOIN MedienVerwendung ON "
                                      "MedienVerwendung.ArticleId=Medien.ArticleId and "
                                      "Medien.Sequence = MedienVerwendung.MedienSeq where Medien.ArticleId in (%1) and "
                                      "Medien.DOKUMENTART=? and MedienVerwendung.LanguageId=? and ")
                           + freeText,
                       {}, freeTextValues, row);
        },
    };
    // A whole assortment's statements side by side on a server, the
    // longest (the values, the classifications, the media) taken first.
    // Read through the tables (SQLite only) the values need the
    // classifications read before them.
    const int helpers = assortment.isNull() || throughTables ? 0 : parallelReaders(int(parts.size()));
    return runParts(parts, helpers > 0 ? QList<int> {1, 0, 3, 4, 2} : QList<int> {0, 1, 2, 3, 4}, helpers);
}

int OV_DataStatusCheck::parallelReaders(int parts) const
{
    // On a server, which runs the statements side by side. Not on SQLite:
    // a reader's new connection starts with an empty page cache, and on
    // two cores its reads cost more time than they saved. Readers on
    // connections of their own see what was committed only: not the rows
    // of a transaction of the caller.
    if (m_connection.dialectKind() == OV_SqlDialect::Sqlite
        || OV_TransactionScope::depth(m_connection.connectionName()) != 0)
        return 0;
    return parts - 1;
}

OV_Result<> OV_DataStatusCheck::runParts(const QList<FindingsPart> &parts, const QList<int> &order, int helpers)
{
    // Each part once. This thread starts with the first part of order,
    // helper h (on a connection of its own) with part h + 1; then each
    // takes the next one left. The parts of a helper that did not connect
    // are run here at the end. The first failing part (in the order of
    // parts) gives the error; after a failure no part starts.
    helpers = std::clamp(helpers, 0, int(order.size()) - 1);
    // Empty: the part did not run.
    std::vector<std::optional<OV_Result<>>> outcomes(size_t(parts.size()));
    std::atomic_int next {helpers + 1};
    std::atomic_bool failed {false};
    const auto runPart = [&](OV_DataStatusCheck &on, int i) {
        const size_t part = size_t(order.at(i));
        OV_Result<> read = parts.at(qsizetype(part))(on);
        if (!read)
            failed = true;
        outcomes[part] = std::move(read);
    };
    const auto work = [&](OV_DataStatusCheck &on, int first) {
        for (int i = first; i < int(order.size()) && !failed; i = next++)
            runPart(on, i);
    };
    std::vector<std::thread> readers;
    readers.reserve(size_t(helpers));
    for (int h = 0; h < helpers; ++h) {
        readers.emplace_back([&work, h, connection = m_connection, mainVersion = m_mainVersion]() mutable {
            if (connection.cloneConnection().isEmpty())
                return;
            OV_DataStatusCheck reader;
            reader.setDbConnection(connection);
            reader.setEClassMainVersion(mainVersion);
            work(reader, h + 1);
        });
    }
    work(*this, 0);
    for (std::thread &reader : readers)
        reader.join();
    for (int i = 0; i < int(order.size()) && !failed; ++i) {
        if (!outcomes[size_t(order.at(i))])
            runPart(*this, i);
    }
    for (const std::optional<OV_Result<>> &outcome : outcomes) {
        if (outcome && !outcome->ok())
            return *outcome;
    }
    return {};
}

QVariantList OV_DataStatusCheck::idsOf(const QList<Orvelo_Artikel *> &chunk)
{
    Prepared &p = prepared();
    QVariantList ids;
    ids.reserve(chunk.size() * 2);
    QSet<QUuid> seen;
    seen.reserve(chunk.size() * 2);
    for (const Orvelo_Artikel *article : std::as_const(chunk)) {
        for (const QUuid &id : {article->id(), article->baseArticleId()}) {
            if (!id.isNull() && !seen.contains(id)) {
                seen.insert(id);
                ids.append(p.id(id));
            }
        }
    }
    return ids;
}

OV_Result<> OV_DataStatusCheck::calculateChunk(QList<Orvelo_Artikel *> &chunk, const ChunkFindings &f,
                                               const OV_Result<> &read, QHash<QUuid, int> &states)
{
    if (chunk.isEmpty())
        return {};
    const auto failChunk = [&](const OV_Error &error) -> OV_Result<> {
        for (const Orvelo_Artikel *article : std::as_const(chunk)) {
            states.insert(article->id(), -1);
            emit articleDataStatusErrorMsg(OV_DataStateArticle::messageTime(), article->ean(),
                                           QStringLiteral("OV_DataStateArticle::updateArticleStateDB"), error.message());
        }
        return error;
    };
    // Every row of an article comes with its own id: the findings of the
    // slices add up.
    if (!read)
        return failChunk(read.error());

    const bool mainIsBase = m_mainVersion.toLower() == OV_DataStateRules::baseClassSystem.toLower();
    const QDateTime now = QDateTime::currentDateTime();
    const QString propertiesMethod = QStringLiteral("OV_DataStateArticle::geteClassMainVersionPropertiesTest");
    // The tests' messages only when someone listens, with the time of the
    // chunk's tests.
    static const QMetaMethod errorSignal = QMetaMethod::fromSignal(&OV_DataStatusCheck::articleDataStatusErrorMsg);
    const bool reporting = isSignalConnected(errorSignal);
    const QString testTime = reporting ? OV_DataStateArticle::messageTime() : QString();
    const auto report = [&](const Orvelo_Artikel *article, const QString &method, const char *text) {
        if (reporting)
            emit articleDataStatusErrorMsg(testTime, article->ean(), method,
                                           QCoreApplication::translate("OV_DataStateArticle", text));
    };
    QList<Orvelo_Artikel *> changed;
    changed.reserve(chunk.size());
    for (Orvelo_Artikel *article : std::as_const(chunk)) {
        const QUuid id = article->id();
        const QUuid baseId = article->baseArticleId();
        const auto either = [&](const QSet<QUuid> &set) {
            return set.contains(id) || (!baseId.isNull() && set.contains(baseId));
        };
        bool classId = false;
        if (m_mainVersion.isEmpty()) {
            report(article, QStringLiteral("OV_DataStateArticle::geteClassTestDB"),
                   QT_TRANSLATE_NOOP("OV_DataStateArticle",
                                     "eClass test (k1) can't be done because eClass main version is not set."));
        } else {
            classId = either(f.classIdBase) && (mainIsBase || either(f.classIdMain));
        }
        // The classification row whose properties count.
        QUuid classificationId;
        QString groupId;
        const auto given = m_classifications.constFind(id);
        if (given != m_classifications.cend()) {
            classificationId = firstClassificationId(given.value());
            groupId = firstGroupId(given.value());
        } else if (!m_mainVersion.isEmpty()) {
            QUuid owner = id;
            if (!f.hasClassification.contains(id) && !baseId.isNull())
                owner = baseId;
            const auto first = f.firstMain.constFind(owner);
            if (first != f.firstMain.cend()) {
                classificationId = first.value().first;
                groupId = first.value().second;
            }
        }
        bool properties = false;
        if (m_mainVersion.isEmpty()) {
            report(article, propertiesMethod,
                   QT_TRANSLATE_NOOP("OV_DataStateArticle",
                                     "eClass test (K2) can't be done because eClass main version is not found."));
        } else if (classificationId.isNull()) {
            report(article, propertiesMethod,
                   QT_TRANSLATE_NOOP("OV_DataStateArticle",
                                     "eClass test (k2) can't be done because eClass main version Id not found."));
        } else if (groupId.isEmpty()) {
            report(article, propertiesMethod,
                   QT_TRANSLATE_NOOP("OV_DataStateArticle",
                                     "eClass test (k2) can't be done because eClass main version GroupId is not found."));
        } else {
            auto known = m_mandatory.find(groupId);
            if (known == m_mandatory.end()) {
                // A dictionary that cannot be read gives no state at all.
                const OV_Result<QSet<QString>> codes =
                    OV_DataStateArticle::mandatoryProperties(m_connection, m_mainVersion, groupId);
                if (!codes)
                    return failChunk(codes.error());
                known = m_mandatory.insert(groupId, *codes);
            }
            const QSet<QString> &mandatory = known.value();
            const auto complete = [&](const QUuid &owner) {
                const auto codes = f.valuedCodes.constFind({owner, classificationId});
                if (codes == f.valuedCodes.cend())
                    return false;
                return std::all_of(mandatory.cbegin(), mandatory.cend(),
                                   [&](const QString &code) { return codes.value().contains(code); });
            };
            properties = mandatory.isEmpty() || complete(id) || (!baseId.isNull() && complete(baseId));
        }
        const bool texts = either(f.mediaTexts);
        OV_DataStateRules::ImageFindings images = f.images.value(id);
        if (!baseId.isNull())
            images |= f.images.value(baseId);
        const bool media = OV_DataStateRules::imagesComplete(images) && either(f.freeTexts);
        const int status = OV_DataStateRules::status(classId, properties, texts, media);
        if (m_collectPassed) {
            if (classId)
                m_classIdPassed.insert(id, {groupId});
            if (properties)
                m_propertiesPassed.append(id);
            if (texts)
                m_textsPassed.append(id);
            if (media)
                m_mediaPassed.append(id);
        }
        states.insert(id, status);
        if (!needsSaving(*article, status))
            continue;
        if (m_keepValues) {
            article->setValue(OV_DataStateRules::articleStateFieldId, status);
            article->setValue(OV_DataStateRules::lastCalculationFieldId, now);
        }
        changed.append(article);
    }
    if (changed.isEmpty())
        return {};
    if (const OV_Result<> saved = saveStates(changed, states, now); !saved)
        return failChunk(saved.error());
    m_saved += changed.size();
    // One message per article, built only when someone listens.
    static const QMetaMethod successSignal = QMetaMethod::fromSignal(&OV_DataStatusCheck::articleDataStatusSuccessMsg);
    if (!isSignalConnected(successSignal))
        return {};
    const QString time = OV_DataStateArticle::messageTime();
    for (const Orvelo_Artikel *article : std::as_const(changed)) {
        emit articleDataStatusSuccessMsg(
            time, article->ean(), QStringLiteral("updateArticleStateDB(...)"),
            OV_DataStateArticle::tr("DataStatus of article %1 successfully saved in DB.").arg(article->ean()));
    }
    return {};
}

OV_Result<> OV_DataStatusCheck::saveStates(const QList<Orvelo_Artikel *> &chunk, const QHash<QUuid, int> &states,
                                           const QDateTime &now)
{
    // One UPDATE per state, then the chunk's history rows with the new
    // values, in one transaction.
    Prepared &p = prepared();
    QMap<int, QVariantList> byState;
    QVariantList all;
    all.reserve(chunk.size());
    for (const Orvelo_Artikel *article : chunk) {
        const QVariant id = p.id(article->id());
        byState[states.value(article->id())].append(id);
        all.append(id);
    }
    OV_TransactionScope scope(m_connection);
    // The first failed write.
    std::optional<OV_Error> failure;
    const QVariant time = OV_SqlValue::toSql(now, QMetaType::QDateTime, p.dialect, p.driver);
    const QString update = QStringLiteral("UPDATE ") + p.dialect.quote(articleTable()->tableName())
                           + QStringLiteral(" SET PFLEGESTATUS = ?, LastDataStatusCalc = ? WHERE Id IN (%1)");
    for (auto it = byState.cbegin(); it != byState.cend() && scope.ok(); ++it) {
        if (const OV_Result<> updated = runForIds(update, {it.key(), time}, it.value(), {}, nullptr); !updated) {
            failure = updated.error();
            scope.fail();
        }
    }
    // One change of the history for the chunk, however many statements.
    const QUuid changeId = QUuid::createUuid();
    // Besides the ids, the change id and the change time.
    const int limit = idsPerStatement(m_connection, 2);
    for (qsizetype from = 0; from < all.size() && scope.ok(); from += limit) {
        const qsizetype count = std::min<qsizetype>(limit, all.size() - from);
        const int padded = paddedCount(count, limit);
        QVariantList ids = all.mid(from, count);
        while (ids.size() < padded)
            ids.append(ids.constLast());
        const OV_Result<int> written = p.history.copy(
            QStringLiteral(" WHERE Id IN (%1)").arg(OV_DataStateRules::placeholders(padded)), ids, changeId, now);
        if (!written) {
            failure = written.error();
            scope.fail();
        }
    }
    if (!scope.end())
        return failure ? *failure : OV_ResultError(scope.lastError());
    return {};
}

OV_Result<> OV_DataStatusCheck::calculateArticleIds(Orvelo_DB_Connection &connection, const QString &mainVersion,
                                                    const QList<QUuid> &ids, QHash<QUuid, int> *states,
                                                    const QUuid &wholeAssortment)
{
    OV_DataStatusCheck check;
    check.setDbConnection(connection);
    check.setEClassMainVersion(mainVersion);
    check.m_wholeAssortment = wholeAssortment;
    // The tests need the id, the base article and the EAN, the save the
    // stored state and times: these are read in one pass (on SQLite with the rowid, the order of the rows, see
    // storageOrder()), the article items are made chunk by chunk.
    struct Row
    {
        QUuid id;
        QUuid baseId;
        QString ean;
        QVariant state;
        QDateTime changed;
        QDateTime calculated;
        qint64 position = 0;
    };
    QList<Row> rows;
    rows.reserve(ids.size());
    QSet<QUuid> loaded;
    loaded.reserve(ids.size());
    const bool sqlite = connection.dialectKind() == OV_SqlDialect::Sqlite;
    Prepared &p = check.prepared();
    QVariantList idValues;
    idValues.reserve(ids.size());
    for (const QUuid &id : ids)
        idValues.append(p.id(id));
    const QString sql = QStringLiteral("SELECT Id, BaseArticleId, EAN, PFLEGESTATUS, LastChanged, LastDataStatusCalc%1 "
                                       "FROM %2 WHERE Id IN (%3)")
                            .arg(sqlite ? QStringLiteral(", rowid") : QString(),
                                 p.dialect.quote(check.articleTable()->tableName()), QStringLiteral("%1"));
    const OV_Result<> read = check.runForIds(sql, {}, idValues, {}, [&](Cells &q) {
            Row row;
            row.id = OV_SqlDialect::variantToUuid(q.value(0));
            // An id given twice, or the padding of a list, reads a row again.
            if (loaded.contains(row.id))
                return;
            loaded.insert(row.id);
            row.baseId = OV_SqlDialect::variantToUuid(q.value(1));
            row.ean = OV_SqlDriver::readValue(q.value(2), QMetaType::QString).toString();
            row.state = q.value(3).isNull() ? QVariant() : QVariant(q.value(3).toInt());
            row.changed = OV_SqlDriver::readValue(q.value(4), QMetaType::QDateTime).toDateTime();
            row.calculated = OV_SqlDriver::readValue(q.value(5), QMetaType::QDateTime).toDateTime();
            if (sqlite)
                row.position = q.value(6).toLongLong();
            rows.append(row);
        });
    if (!read)
        return read;
    idValues.clear();
    loaded.clear();
    if (sqlite)
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.position < b.position; });
    else
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
    // Two chunks live at a time (the next one is read while one is saved):
    // their articles take turns in two lists.
    QList<Orvelo_Artikel> buffers[2];
    QHash<QUuid, int> result;
    const OV_Result<> calculated = check.runChunks(
        rows.size(),
        [&](qsizetype from, qsizetype count, QList<Orvelo_Artikel *> &chunk) {
            QList<Orvelo_Artikel> &articles = buffers[(from / chunkSize) % 2];
            articles.clear();
            articles.reserve(count);
            for (qsizetype i = from; i < from + count; ++i) {
                Orvelo_Artikel article;
                article.setId(rows.at(i).id);
                article.setBaseArticleId(rows.at(i).baseId);
                article.setEan(rows.at(i).ean);
                if (!rows.at(i).state.isNull())
                    article.setValue(OV_DataStateRules::articleStateFieldId, rows.at(i).state);
                if (rows.at(i).changed.isValid())
                    article.setLastChanged(rows.at(i).changed);
                if (rows.at(i).calculated.isValid())
                    article.setValue(OV_DataStateRules::lastCalculationFieldId, rows.at(i).calculated);
                articles.append(article);
            }
            for (Orvelo_Artikel &article : articles)
                chunk.append(&article);
            return true;
        },
        result);
    if (states)
        *states = result;
    return calculated;
}

OV_Result<QString> OV_DataStatusCheck::clientMainVersion(Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                                         const QUuid &clientId)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    QSqlQuery query(connection.database());
    if (clientId.isNull())
        query.prepare(QStringLiteral("SELECT c.clientSettings FROM Clients c INNER JOIN Assortments a ON a.ClientId = c.Id "
                                     "WHERE a.Id = ?"));
    else
        query.prepare(QStringLiteral("SELECT clientSettings FROM Clients WHERE Id = ?"));
    query.bindValue(0, OV_SqlValue::toSql(QVariant(clientId.isNull() ? assortmentId : clientId), QMetaType::QUuid,
                                          dialect, driver));
    const auto failed = [&query] {
        return OV_ResultError(tr("The ECLASS main version of the client could not be read: %1")
                                  .arg(query.lastError().text()));
    };
    if (!query.exec())
        return failed();
    if (!query.next())
        return query.lastError().isValid() ? OV_Result<QString>(failed()) : OV_Result<QString>(QString());
    return OV_ClientSettingsDocument::mainVersion(query.value(0).toByteArray());
}

OV_Result<> OV_DataStatusCheck::calculateForImport(Orvelo_DB_Connection &connection, const QUuid &assortmentId)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT Id FROM Article WHERE AssortmentId = ?"));
    query.bindValue(0, OV_SqlValue::toSql(QVariant(assortmentId), QMetaType::QUuid, dialect,
                                          OV_SqlDriver(connection.driverName())));
    if (!query.exec())
        return OV_ResultError(query.lastError().text());
    QList<QUuid> ids;
    while (query.next())
        ids.append(OV_SqlDialect::variantToUuid(query.value(0)));
    query.finish();
    const OV_Result<QString> version = clientMainVersion(connection, assortmentId);
    if (!version)
        return version.error();
    return calculateArticleIds(connection, *version, ids, nullptr, assortmentId);
}
