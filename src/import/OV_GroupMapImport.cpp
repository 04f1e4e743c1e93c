// The group-map CSV import: read the file, find the assortment's articles
// and the group system's leaves, then create, update or soft-delete the
// entries of the assortment's group map.

#include "import/OV_GroupMapImport.h"

#include "core/OV_CsvReader.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QDateTime>
#include <QException>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {
namespace groupmapimport {

// Group-map files beyond this size are refused rather than read whole.
constexpr qint64 maxFileBytes = 256LL * 1024 * 1024;

} // namespace groupmapimport
} // namespace

OV_GroupMapImport::OV_GroupMapImport(const OV_GroupMapImportParams &params, QObject *parent)
    : OV_ImportXMLWorker(parent)
    , m_params(params)
{
    // Errors reported through jobError while entries are saved reach stackError, which keeps the
    // text for the summary that runOption emits.
    connect(this, &OV_ImportWorker::jobError, this, &OV_GroupMapImport::stackError);
}

void OV_GroupMapImport::stackError(const QUuid &jobId, const OV_Error &error)
{
    Q_UNUSED(jobId)
    m_lastError = error.message();
    // The parameter hides the signal of the same name, hence this->.
    Q_EMIT this->error(error.message());
}

// Runs one import with warnings and last error reset. A QException thrown by a step ends the run
// with the error signal instead of done.
void OV_GroupMapImport::importGroupMap()
{
    m_warnings.clear();
    m_lastError.clear();
    try {
        runSteps();
    } catch (const QException &e) {
        const QString what = QString::fromLocal8Bit(e.what());
        Q_EMIT error(tr("Failed to import: %1").arg(what.isEmpty() ? tr("Unknown exception") : what));
    }
}

// The order is fixed by the data: readFile fills m_eans and m_groups, loadArticles and loadGroups
// look these up, and runOption works on what they found. A step that returns false has already
// emitted its error, so the run simply stops.
void OV_GroupMapImport::runSteps()
{
    Q_EMIT itemsToProcess(5);
    Q_EMIT itemsProcessed(1);
    Q_EMIT sendLabelText(tr("Reading CSV file..."));
    if (!readFile())
        return;
    Q_EMIT itemsProcessed(2);
    Q_EMIT sendLabelText(tr("Getting article ids..."));
    if (!loadArticles())
        return;
    // No group data is loaded and no option is run in this case, Delete included: the group map
    // stays as it was, and the run still ends with done.
    if (m_noPoolArticle) {
        warn(tr("No article of the file is a usable article of the article pool."));
        finish();
        return;
    }
    Q_EMIT itemsProcessed(3);
    Q_EMIT sendLabelText(tr("Loading group data..."));
    if (!loadGroups())
        return;
    Q_EMIT itemsProcessed(4);
    Q_EMIT sendLabelText(tr("Processing option..."));
    if (!runOption())
        return;
    finish();
}

// The common end of the runs that count as successful. A run that fails does not get here, so it
// emits neither sendWarnings nor done.
void OV_GroupMapImport::finish()
{
    Q_EMIT sendWarnings(m_warnings);
    Q_EMIT itemsProcessed(5);
    Q_EMIT sendLabelText(tr("Finished"));
    Q_EMIT done();
}

bool OV_GroupMapImport::runOption()
{
    const int option = m_params.option;
    // An unknown option changes nothing and counts as success.
    if (option != CreateOrUpdate && option != Delete && option != DeleteAndCreate)
        return true;
    // The soft deletes and the saved entries stand or fall together.
    OV_TransactionScope scope(dbConnection());
    bool ok = true;
    if (option == Delete || option == DeleteAndCreate) {
        QSet<QUuid> ids;
        // Delete takes only entries whose pair is in the file; DeleteAndCreate takes all entries
        // of this assortment and group system. If the ids cannot be read, no update is run.
        ok = loadEntryIds(ids, option == Delete) && softDelete(ids);
    }
    if (ok && option != Delete) {
        QList<OrveloItem> entries = buildEntries();
        // An empty list is no error: every line may have been refused, and deletes made above are
        // then still kept.
        if (!entries.isEmpty() && !saveGroupMapEntries(m_params.assortmentId, entries, m_params.groupSystemId)) {
            Q_EMIT error(tr("Failed to import or update the groupmapentries!\n%1").arg(m_lastError));
            ok = false;
        }
    }
    if (!ok)
        scope.fail();
    // end() is called on both paths, after fail() when a step went wrong. Its own error is
    // reported only if everything before succeeded; otherwise the failing step has already emitted
    // one.
    if (!scope.end() && ok) {
        Q_EMIT error(tr("Failed to import or update the groupmapentries!\n%1").arg(scope.lastError()));
        return false;
    }
    return ok;
}

bool OV_GroupMapImport::readFile()
{
    QFile file(m_params.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT error(tr("Could not open file \"%1\"!\n%2").arg(m_params.filePath, file.errorString()));
        return false;
    }
    // Tested before readAll, so a larger file is not loaded. Exactly 268435456 bytes still pass.
    if (file.size() > groupmapimport::maxFileBytes) {
        Q_EMIT error(tr("The file \"%1\" is too large.").arg(m_params.filePath));
        return false;
    }
    const QString content = OV_CsvReader::decode(file.readAll(), OV_CsvReader::codecForCodePage(m_params.codecName),
                                                 OV_CsvReader::codecForCodePage(QStringLiteral("UTF-8")));
    // Empty lines are rows too: warnings name lines by their number.
    QList<QStringList> lines;
    OV_CsvReader().scanPlain(
        content, QStringLiteral(";"),
        [&lines](QStringList &row, int) {
            lines.append(row);
            return true;
        },
        OV_CsvReader::LineEnds::LineFeed);
    // The first line must equal the header field by field, with the same case and no extra blanks
    // or columns. An empty file is refused here too.
    if (lines.isEmpty() || lines.first() != headerLine().split(QLatin1Char(';'))) {
        Q_EMIT error(tr("Wrong csv format!\nPlease use the template."));
        return false;
    }
    // The sets serve the lookups and hold each value once. m_lines keeps the file's order and its
    // duplicates, which buildEntries needs for its warnings.
    m_eans.clear();
    m_groups.clear();
    m_lines.clear();
    m_pairs.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList &fields = lines.at(i);
        // Fields after the second are accepted and ignored.
        if (fields.size() < 2) {
            warn(tr("Line %1 has fewer than two fields").arg(i + 1));
            continue;
        }
        const QString group = fields.at(0).trimmed();
        const QString ean = fields.at(1).trimmed();
        m_groups.insert(group);
        m_eans.insert(ean);
        // loadEntryIds builds its keys with the same function from database values. Both must pass
        // the group first and the EAN second, or Delete finds no match.
        m_pairs.insert(pairKey(group, ean));
        m_lines.append(lines.at(i));
    }
    return true;
}

// Looks up the file's EANs in two stages: first in the article pool, then, for those live there,
// in the target assortment. Only the second result, or the pool's own when both are the same
// assortment, reaches m_articleIds.
bool OV_GroupMapImport::loadArticles()
{
    Orvelo_Artikel_Db_Object *owner = articleTable();
    OV_ArticleStatements sql(*owner);
    m_packagingEans.clear();
    m_articleIds.clear();
    // All seven arguments are put in during one pass, so the literal "%1" given for %7 survives.
    // It is the place that the markers of each chunk fill later.
    const QString select = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %1 IN (%7)")
                               .arg(sql.quote(QStringLiteral("EAN")), sql.quote(QStringLiteral("Id")),
                                    sql.quote(QStringLiteral("Deleted")), sql.quote(QStringLiteral("UMVERPACKUNGEAN")),
                                    sql.quote(QStringLiteral("Article")), sql.quote(QStringLiteral("AssortmentId")),
                                    QStringLiteral("%1"));
    // The live articles of the EANs in the assortment go to usable; outer
    // packagings are noted with a warning, deleted articles drop out.
    auto lookup = [&](const QUuid &assortmentId, const QStringList &eans, QHash<QString, QUuid> *usable) {
        // The argument 1 matches the one value bound besides the EANs, the assortment id. It is
        // bound first because its question mark stands first in the statement.
        for (const QStringList &chunk : OV_ArticleStatements::chunks(eans, sql.idsPerStatement(1))) {
            QVariantList values{sql.uuid(assortmentId)};
            for (const QString &ean : chunk)
                values.append(ean);
            const bool ok = sql.select(QStringLiteral("group map articles:"),
                                       select.arg(OV_ArticleStatements::markers(int(chunk.size()))), values,
                                       [&](const QSqlQuery &q) {
                                           const QString ean = q.value(0).toString();
                                           // Packaging is tested before Deleted, so a deleted
                                           // packaging row is noted as well. Its EAN does not
                                           // enter usable through this row.
                                           if (!q.value(3).toString().isEmpty()) {
                                               warn(tr("%1 is UMVERPACKUNG").arg(ean));
                                               m_packagingEans.insert(ean.trimmed());
                                           } else if (!q.value(2).toBool()) {
                                               // Trimmed like the EANs of the file, so that padded
                                               // database values still match. When two live rows
                                               // share an EAN, the one read last wins.
                                               usable->insert(ean.trimmed(), OV_SqlDialect::variantToUuid(q.value(1)));
                                           }
                                       });
            if (!ok) {
                Q_EMIT error(tr("SQL error while executing:\n%1").arg(owner->lastError()));
                return false;
            }
        }
        return true;
    };
    // Only EANs with a live pool article are looked up in the assortment.
    QHash<QString, QUuid> pool;
    if (!lookup(poolId(), QStringList(m_eans.cbegin(), m_eans.cend()), &pool))
        return false;
    // Packagings do not count: a file that names nothing else also sets the flag. This is a result
    // and not a failure, hence true; runSteps tests the flag.
    m_noPoolArticle = pool.isEmpty();
    if (m_noPoolArticle)
        return true;
    // The pool's own rows need no second look.
    if (m_params.assortmentId == poolId()) {
        m_articleIds = pool;
        return true;
    }
    // An EAN that is live in the pool but missing here gets no article id. buildEntries then drops
    // its lines with a warning, unless it is noted as a packaging.
    return lookup(m_params.assortmentId, pool.keys(), &m_articleIds);
}

// Splits the groups of the file into leaves with their entry ids and groups that are no leaf. A
// group that the system does not know lands in neither, which is how buildEntries tells the two
// cases apart.
bool OV_GroupMapImport::loadGroups()
{
    OV_DynamicDbObject *owner = tableObject(QStringLiteral("GroupSystemEntry"));
    OV_ArticleStatements sql(*owner);
    m_leafIds.clear();
    m_nonLeafGroups.clear();
    // Five arguments fill %1 to %5. The %6 stays and is the lowest placeholder left when the
    // markers of a chunk are put in.
    const QString select = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %1 IN (%6)")
                               .arg(sql.quote(QStringLiteral("GroupId")), sql.quote(QStringLiteral("Id")),
                                    sql.quote(QStringLiteral("GroupType")), sql.quote(QStringLiteral("GroupSystemEntry")),
                                    sql.quote(QStringLiteral("GroupSystemId")));
    const QStringList groups(m_groups.cbegin(), m_groups.cend());
    for (const QStringList &chunk : OV_ArticleStatements::chunks(groups, sql.idsPerStatement(1))) {
        QVariantList values{sql.uuid(m_params.groupSystemId)};
        for (const QString &group : chunk)
            values.append(group);
        const bool ok = sql.select(QStringLiteral("group map groups:"),
                                   select.arg(OV_ArticleStatements::markers(int(chunk.size()))), values,
                                   [&](const QSqlQuery &q) {
                                       const QString group = q.value(0).toString();
                                       // The comparison is exact, so "Leaf" or a NULL counts as no
                                       // leaf.
                                       if (q.value(2).toString() != QLatin1String("leaf")) {
                                           warn(tr("Group %1 is no leaf").arg(group));
                                           m_nonLeafGroups.insert(group);
                                       } else {
                                           m_leafIds.insert(group, OV_SqlDialect::variantToUuid(q.value(1)));
                                       }
                                   });
        if (!ok) {
            Q_EMIT error(tr("SQL error while executing:\n%1").arg(owner->lastError()));
            return false;
        }
    }
    // Applies to every option, since runOption comes later: a Delete whose file names no known
    // leaf stops here, before anything is deleted.
    if (m_leafIds.isEmpty()) {
        Q_EMIT error(tr("No group system entries found for the selected groupsystem!"));
        return false;
    }
    return true;
}

// Collects the ids of entries whose map is linked to this assortment and belongs to this group
// system. An entry comes back once for each link row of its map; the set keeps its id once.
bool OV_GroupMapImport::loadEntryIds(QSet<QUuid> &ids, bool matchingOnly)
{
    OV_DynamicDbObject *owner = tableObject(QStringLiteral("GroupMapEntry"));
    OV_ArticleStatements sql(*owner);
    // Some placeholders serve two tables: %3 is Id in e and m, %6 is GroupMapId in e and x.
    const QString select =
        QStringLiteral("SELECT e.%1, e.%2, e.%3 FROM %4 e INNER JOIN %5 m ON e.%6 = m.%3 INNER JOIN %7 x ON m.%3 = "
                       "x.%6 WHERE x.%8 = ? AND m.%9 = ?")
            .arg(sql.quote(QStringLiteral("EAN")), sql.quote(QStringLiteral("Group")), sql.quote(QStringLiteral("Id")),
                 sql.quote(QStringLiteral("GroupMapEntry")), sql.quote(QStringLiteral("GroupMap")),
                 sql.quote(QStringLiteral("GroupMapId")), sql.quote(QStringLiteral("AssortmentXGroupMap")),
                 sql.quote(QStringLiteral("AssortmentId")), sql.quote(QStringLiteral("GroupSystemId")));
    // The columns arrive as EAN, Group, Id, so value(1) goes to pairKey before value(0). The two
    // ids are bound in the order of the question marks.
    const bool ok = sql.select(QStringLiteral("group map entries:"), select,
                               {sql.uuid(m_params.assortmentId), sql.uuid(m_params.groupSystemId)},
                               [&](const QSqlQuery &q) {
                                   // Option 1 deletes only pairs that stand on one line.
                                   if (!matchingOnly
                                       || m_pairs.contains(pairKey(q.value(1).toString(), q.value(0).toString())))
                                       ids.insert(OV_SqlDialect::variantToUuid(q.value(2)));
                               });
    if (!ok)
        Q_EMIT error(tr("SQL error while executing:\n%1").arg(owner->lastError()));
    return ok;
}

bool OV_GroupMapImport::softDelete(const QSet<QUuid> &ids)
{
    // Nothing to delete is a success, for example when no pair of the file is in the map.
    if (ids.isEmpty())
        return true;
    OV_DynamicDbObject *owner = tableObject(QStringLiteral("GroupMapEntry"));
    OV_ArticleStatements sql(*owner);
    // As in loadArticles, the last argument leaves a "%1" in the text, here for the id list that
    // runForIds gets.
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 IN (%5)")
                               .arg(sql.quote(QStringLiteral("GroupMapEntry")), sql.quote(QStringLiteral("Deleted")),
                                    sql.quote(QStringLiteral("DeleteDate")), sql.quote(QStringLiteral("Id")),
                                    QStringLiteral("%1"));
    const QList<QUuid> list(ids.cbegin(), ids.cend());
    // The rows stay in the table. With Deleted set to 1 the export leaves them out; all rows get
    // the same delete time.
    if (!sql.runForIds(QStringLiteral("group map delete:"), update,
                       {1, sql.time(QDateTime::currentDateTime())}, list)) {
        Q_EMIT error(tr("SQL error while executing:\n%1").arg(owner->lastError()));
        return false;
    }
    return true;
}

// Turns the kept lines into new entries in file order. Article, group and duplicate are checked in
// this order, and the first check that fails drops the line.
QList<OrveloItem> OV_GroupMapImport::buildEntries()
{
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> seen;
    QList<OrveloItem> entries;
    // The created item is owned here and freed on return. Each entry starts as a copy of it, or of
    // an empty item when none could be made.
    std::unique_ptr<OrveloItem> made(OV_DataObjectManager::instance()->createItem(QStringLiteral("GroupMapEntry")));
    const OrveloItem prototype = made ? *made : OrveloItem();
    for (const QStringList &fields : std::as_const(m_lines)) {
        // m_lines holds the fields as read, while the lookup tables were filled with trimmed file
        // values, so both are trimmed again.
        const QString group = fields.value(0).trimmed();
        const QString ean = fields.value(1).trimmed();
        const bool hasArticle = m_articleIds.contains(ean);
        const QUuid entryId = m_leafIds.value(group);
        // A packaging EAN passes without an article. value() further down then gives a null
        // ArticleId, and the entry is kept by its EAN.
        if (!hasArticle && !m_packagingEans.contains(ean)) {
            warn(tr("EAN %1 not in assortment").arg(ean));
            continue;
        }
        // A null id means that the group is not among the leaves. Groups that are no leaf were
        // already reported by loadGroups, so their lines are dropped without a second warning.
        if (entryId.isNull()) {
            if (!m_nonLeafGroups.contains(group))
                warn(tr("Group %1 not in groupsystem").arg(group));
            continue;
        }
        // The LF keeps pairs apart: without it, group "1" with EAN "23" and group "12" with EAN
        // "3" would both give "123".
        const QString pair = group + QLatin1Char('\n') + ean;
        // Comes after the other checks, so a repeated line that was refused before gets the same
        // treatment again and is not called a duplicate.
        if (seen.contains(pair)) {
            warn(tr("EAN %1 is already in group %2").arg(ean, group));
            continue;
        }
        seen.insert(pair);
        OrveloItem entry = prototype;
        // Every entry is marked as new and gets a fresh id; entries already in the map are not
        // looked at in this method.
        entry.setState(OrveloItem::StateNew);
        entry.setNew(true);
        entry.setValue(QStringLiteral("Id"), QUuid::createUuid());
        entry.setValue(QStringLiteral("LastChanged"), now);
        entry.setValue(QStringLiteral("ArticleId"), m_articleIds.value(ean));
        entry.setValue(QStringLiteral("EAN"), ean);
        entry.setValue(QStringLiteral("Group"), group);
        entry.setValue(QStringLiteral("GroupSystemEntryId"), entryId);
        entries.append(entry);
    }
    return entries;
}

OV_GroupMapImport_Async::OV_GroupMapImport_Async(const OV_GroupMapImportParams &params,
                                                 const Orvelo_DB_Connection &connection, const QUuid &clientId)
    : m_params(params)
    , m_connection(connection)
    , m_clientId(clientId)
{
    // The pool deletes the job after run(), so it has to be made with new.
    setAutoDelete(true);
}

void OV_GroupMapImport_Async::run()
{
    // The clone is made in the pool thread because Qt ties an SQL connection to the thread that
    // created it.
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        Q_EMIT error(tr("No database connection: %1").arg(own.lastError()));
        return;
    }
    {
        // The connection must be set before assortmentTable() is asked for the pool's id, and that
        // id before the import starts, as loadArticles searches the pool first. The block also
        // destroys the import before its connection is removed.
        OV_GroupMapImport import(m_params);
        import.setDbConnection(own);
        import.setClientId(m_clientId);
        import.setPoolId(import.assortmentTable()->poolAssortmentId(m_clientId));
        // Direct connections pass the signals on in the pool thread while the job still exists;
        // receivers in the GUI thread need a queued or automatic connection to the job.
        connect(&import, &OV_GroupMapImport::itemsProcessed, this, &OV_GroupMapImport_Async::itemsProcessed,
                Qt::DirectConnection);
        connect(&import, &OV_GroupMapImport::itemsToProcess, this, &OV_GroupMapImport_Async::itemsToProcess,
                Qt::DirectConnection);
        connect(&import, &OV_GroupMapImport::sendLabelText, this, &OV_GroupMapImport_Async::sendLabelText,
                Qt::DirectConnection);
        connect(&import, &OV_GroupMapImport::error, this, &OV_GroupMapImport_Async::error, Qt::DirectConnection);
        connect(&import, &OV_GroupMapImport::sendWarnings, this, &OV_GroupMapImport_Async::sendWarnings,
                Qt::DirectConnection);
        connect(&import, &OV_GroupMapImport::done, this, &OV_GroupMapImport_Async::done, Qt::DirectConnection);
        import.importGroupMap();
    }
    // Closing, emptying the handle and removing the name must keep this order, since Qt expects no
    // open user of a connection that is removed.
    own.close();
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
