/*
 * Finds articles for an expert search and returns them as a set of EANs. setSearch and setPool
 * supply the conditions, level and assortments that the searches depend on, so they come first.
 * fieldSearch runs the field conditions through the where definitions of the table, flagSearch
 * runs its own joined statement for each flag condition. Both visit the assortments from
 * scopeAssortments one by one, merge the rows by EAN and let excludeAssortment drop what the
 * conditions leave out. Failed statements give empty results and are recorded with addError, so an
 * empty set alone does not prove that nothing matched.
 */
#include "articlelist/OV_ArticleSearch_Db_Object.h"

#include "core/datadef/OV_WhereSearch.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using SearchEntry = ExpertSearchDefEntry;
using SearchArticles = Orvelo_Artikel_Db_Object;

QString articleSearchText(const ExpertSearchDefEntry &entry, int field)
{
    return entry.value(field).toString();
}

// Copies the conditions in their order, since each carries its own OR marker and the order decides
// what it connects.
OV_WhereSearch articleSearchWhereSearch(const ExpertSearchDef &search)
{
    OV_WhereSearch result;
    result.joinedPart = search.isJoinedPart();
    for (const ExpertSearchDefEntry &condition : search.entries()) {
        OV_WhereSearch::Entry entry;
        entry.fieldName = articleSearchText(condition, SearchEntry::FieldFieldName);
        entry.tableName = articleSearchText(condition, SearchEntry::FieldTableName);
        entry.filterOperator = condition.value(SearchEntry::FieldOperator).toInt();
        entry.value = condition.comparedValue();
        entry.orOperator = condition.value(SearchEntry::FieldOrOperator).toBool();
        entry.localField = articleSearchText(condition, SearchEntry::FieldLocalField);
        entry.foreignField = articleSearchText(condition, SearchEntry::FieldForeignField);
        entry.foreignTableName = articleSearchText(condition, SearchEntry::FieldForeignTableName);
        result.entries.append(entry);
    }
    return result;
}

} // namespace

OV_ArticleSearch_Db_Object::OV_ArticleSearch_Db_Object()
{
    setTableName(QStringLiteral("Article"), QStringLiteral("ArticleSearch"));
}

void OV_ArticleSearch_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString assortment = QStringLiteral("AssortmentId");
    def.addPrimaryKeyField(QStringLiteral("Id"), SearchArticles::FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("EAN"), SearchArticles::FieldEan, QMetaType::QString, 255);
    def.addField(assortment, SearchArticles::FieldAssortmentId, QMetaType::QUuid);
    def.addField(QStringLiteral("BaseArticleId"), SearchArticles::FieldBaseArticleId, QMetaType::QUuid);
    // Three definitions start from the same assortment condition: setSearch adds the direct and
    // the joined conditions to the first two, while WhereAssortment stays bare and reads a whole
    // assortment for articlesByEan.
    def.addWhere(assortment, WhereDirect);
    def.addWhere(assortment, WhereJoined);
    def.addWhere(assortment, WhereAssortment);
}

bool OV_ArticleSearch_Db_Object::isFieldOperator(int op)
{
    switch (op) {
    case SearchEntry::OpEqual:
    case SearchEntry::OpNotEqual:
    case SearchEntry::OpLess:
    case SearchEntry::OpGreater:
    case SearchEntry::OpContains:
    case SearchEntry::OpNotContains:
    case SearchEntry::OpNull:
        return true;
    default:
        return false;
    }
}

// The null test is left out because flagStatement has no comparison for it and would return an
// empty statement.
bool OV_ArticleSearch_Db_Object::isFlagOperator(int op)
{
    return op != SearchEntry::OpNull && isFieldOperator(op);
}

// Collects every objection instead of stopping at the first, so one condition can add several
// lines; an empty list means nothing was refused. The flags argument chooses the operator set and
// skips the join check, as flagStatement brings its own joins.
QStringList OV_ArticleSearch_Db_Object::refusals(const QList<ExpertSearchDefEntry> &conditions, bool flags)
{
    QStringList result;
    ExpertSearchDef search;
    search.setEntries(conditions);
    result.append(articleSearchWhereSearch(search).refusedNames());
    for (const ExpertSearchDefEntry &condition : conditions) {
        const QString field = articleSearchText(condition, SearchEntry::FieldFieldName);
        const int op = condition.value(SearchEntry::FieldOperator).toInt();
        if (!(flags ? isFlagOperator(op) : isFieldOperator(op))) {
            result.append(QStringLiteral("refused operator %1 of the %2 condition on \"%3\"")
                              .arg(QString::number(op), flags ? QStringLiteral("flag") : QStringLiteral("field"),
                                   field));
        }
        const QString table = articleSearchText(condition, SearchEntry::FieldTableName);
        // An empty table name and "Article" both mean the searched table itself. Any other table
        // needs the foreign table and both linking fields, and one missing name is enough for a
        // refusal.
        const bool joined = !table.isEmpty() && table != QLatin1String("Article");
        if (!flags && joined
            && (articleSearchText(condition, SearchEntry::FieldForeignTableName).isEmpty()
                || articleSearchText(condition, SearchEntry::FieldLocalField).isEmpty()
                || articleSearchText(condition, SearchEntry::FieldForeignField).isEmpty())) {
            result.append(QStringLiteral("refused condition on \"%1.%2\": the table is not joined")
                              .arg(table, field));
        }
    }
    return result;
}

// Replaces the whole search, with the errors and the EAN sets kept from the previous one. The
// conditions are split into a direct part, whose hits are wanted, and a joined part, whose hits
// fieldSearch takes away again.
bool OV_ArticleSearch_Db_Object::setSearch(const ExpertSearchDef &search, int level, const QUuid &inAssortment)
{
    m_errors.clear();
    m_eansByAssortment.clear();
    m_search = search;
    m_level = level;
    m_inAssortment = inAssortment;
    ExpertSearchDef direct = m_search.directPart();
    ExpertSearchDef joined = m_search.joinedPart();
    m_directConditions = direct.entries();
    m_joinedConditions = joined.entries();
    m_hasDirectConditions = !m_directConditions.isEmpty();
    m_hasJoinedConditions = !m_joinedConditions.isEmpty();
    const bool ok = tableDefinition.setSearch(WhereDirect, articleSearchWhereSearch(direct))
                    && tableDefinition.setSearch(WhereJoined, articleSearchWhereSearch(joined));
    if (!ok) {
        // With an empty error list the index is -1, for which value() returns an empty string
        // instead of failing.
        addError(tableDefinition.errors().value(tableDefinition.errors().size() - 1));
        // Clearing both marks keeps fieldSearch from treating a half-set definition as a search;
        // the && above skips the joined part once the direct one has failed.
        m_hasDirectConditions = m_hasJoinedConditions = false;
    }
    // The text of two where definitions has just changed, so statements prepared from the old ones
    // must not be used again.
    resetPreparedQueries();
    return ok;
}

void OV_ArticleSearch_Db_Object::setPool(const QUuid &poolId, const QList<QUuid> &clientAssortments)
{
    m_poolId = poolId;
    m_clientAssortments = clientAssortments;
}

// Lists the assortments to search, the pool in front where it takes part, so that merging by EAN
// keeps the pool's row. With pool P and client assortments P, A, B, A: showing P gives P, A, B at
// LevelAll, A, B at LevelAlternative and P at LevelPool. Showing A gives P, A at LevelAll. An
// unknown level gives no assortment, and so no hits.
QList<QUuid> OV_ArticleSearch_Db_Object::scopeAssortments(const QUuid &assortmentId) const
{
    const bool showsAlternative = !assortmentId.isNull() && assortmentId != m_poolId;
    QList<QUuid> alternatives;
    if (showsAlternative) {
        alternatives.append(assortmentId);
    } else if (!m_inAssortment.isNull()) {
        // A chosen assortment replaces the client list only while the pool (or nothing) is shown;
        // a shown alternative takes precedence over it.
        alternatives.append(m_inAssortment);
    } else {
        for (const QUuid &id : m_clientAssortments) {
            if (id != m_poolId && !alternatives.contains(id))
                alternatives.append(id);
        }
    }
    switch (m_level) {
    case LevelPool:
        return m_poolId.isNull() ? QList<QUuid>() : QList<QUuid>{m_poolId};
    case LevelAlternative:
        // The pool shown: the other assortments; an alternative shown: that one.
        return showsAlternative || !m_poolId.isNull() ? alternatives : QList<QUuid>();
    case LevelAll:
        // Without a pool this level finds nothing, even when an alternative is shown.
        if (m_poolId.isNull())
            return {};
        alternatives.prepend(m_poolId);
        return alternatives;
    default:
        return {};
    }
}

QList<OV_ArticleSearch_Db_Object::Row> OV_ArticleSearch_Db_Object::selectRows(int whereNo, const QUuid &assortmentId)
{
    QList<OrveloItem> items;
    // The assortment is the only value bound here; a failed select is recorded and looks like no
    // hits to the caller.
    if (!select(items, QVariantList{QVariant(assortmentId)}, whereNo)) {
        addError(lastError());
        return {};
    }
    QList<Row> rows;
    rows.reserve(items.size());
    for (const OrveloItem &item : std::as_const(items)) {
        // An OR among the conditions binds looser than the assortment
        // condition in front of them: rows of other assortments are dropped.
        if (OV_SqlDialect::variantToUuid(item.value(int(SearchArticles::FieldAssortmentId))) != assortmentId)
            continue;
        rows.append(Row{OV_SqlDialect::variantToUuid(item.value(int(SearchArticles::FieldId))),
                        item.value(int(SearchArticles::FieldEan)).toString()});
    }
    return rows;
}

// Keeps the first row of each EAN, also within one assortment, so the order of scopeAssortments
// decides whose id survives. Rows with an empty EAN collapse into one.
QList<OV_ArticleSearch_Db_Object::Row> OV_ArticleSearch_Db_Object::rowsForWhere(const QUuid &assortmentId,
                                                                                int whereNo)
{
    QList<Row> merged;
    QSet<QString> seen;
    for (const QUuid &id : scopeAssortments(assortmentId)) {
        for (const Row &row : selectRows(whereNo, id)) {
            if (!seen.contains(row.ean)) {
                seen.insert(row.ean);
                merged.append(row);
            }
        }
    }
    return merged;
}

// Reads an assortment once and keeps its EANs until the next setSearch, including an empty set
// after a failed read. The reference points into the hash, and a later call that inserts another
// assortment may move it, so use it up before calling again.
const QSet<QString> &OV_ArticleSearch_Db_Object::articlesByEan(const QUuid &assortmentId)
{
    auto found = m_eansByAssortment.find(assortmentId);
    if (found != m_eansByAssortment.end())
        return found.value();
    QSet<QString> eans;
    QList<OrveloItem> items;
    if (select(items, QVariantList{QVariant(assortmentId)}, WhereAssortment)) {
        for (const OrveloItem &item : std::as_const(items))
            eans.insert(item.value(int(SearchArticles::FieldEan)).toString());
    } else {
        addError(lastError());
    }
    return m_eansByAssortment.insert(assortmentId, eans).value();
}

// An EAN stays if at least one condition does not leave it out. With rows 1 and 2, one condition
// excluding an assortment that holds 1 and another excluding one that holds 2, both stay; 1 goes
// only when every condition's assortment holds it. An empty condition list returns nothing at all,
// so callers must pass the conditions the rows came from.
QSet<QString> OV_ArticleSearch_Db_Object::excludeAssortment(const QList<ExpertSearchDefEntry> &conditions,
                                                            const QList<Row> &rows)
{
    QSet<QString> result;
    for (const ExpertSearchDefEntry &condition : conditions) {
        const QUuid excluded = condition.value(SearchEntry::FieldNotInAssortment).toUuid();
        // An empty exclusion assortment leaves nothing out.
        const QSet<QString> none;
        // Both branches are existing sets of the same type, so left refers to one of them and no
        // EANs are copied.
        const QSet<QString> &left = excluded.isNull() ? none : articlesByEan(excluded);
        for (const Row &row : rows) {
            if (!left.contains(row.ean))
                result.insert(row.ean);
        }
    }
    return result;
}

QSet<QString> OV_ArticleSearch_Db_Object::fieldSearch(const QUuid &assortmentId)
{
    if (!hasFieldConditions())
        return {};
    // Negated conditions alone start from every article of the scope (where
    // definition 10 then holds only the assortment condition).
    const QList<ExpertSearchDefEntry> &conditions = m_hasDirectConditions ? m_directConditions : m_joinedConditions;
    // The conditions passed here must not be empty or the start set would be lost, hence the
    // fallback to the joined ones. If the direct part finds 1, 2, 3 and the joined part 2, the
    // result is 1, 3.
    QSet<QString> result = excludeAssortment(conditions, rowsForWhere(assortmentId, WhereDirect));
    if (m_hasJoinedConditions)
        result.subtract(excludeAssortment(m_joinedConditions, rowsForWhere(assortmentId, WhereJoined)));
    return result;
}

// Builds the statement for one flag condition, or an empty text for an operator it does not know.
// The marks for the flag values come first and the one for the assortment last, the order in which
// flagArticles binds them. The comparison is tested against each flag of an article: one flagged a
// and b answers "<> a" through b, and one without flags yields no row because of the inner joins.
QString OV_ArticleSearch_Db_Object::flagStatement(int op, int parts) const
{
    const OV_SqlDialect &d = dialect();
    QString comparison;
    switch (op) {
    case SearchEntry::OpEqual:
        comparison = QStringLiteral(" = ?");
        break;
    case SearchEntry::OpNotEqual:
        comparison = QStringLiteral(" <> ?");
        break;
    case SearchEntry::OpLess:
        comparison = QStringLiteral(" < ?");
        break;
    case SearchEntry::OpGreater:
        comparison = QStringLiteral(" > ?");
        break;
    case SearchEntry::OpContains:
    case SearchEntry::OpNotContains: {
        QStringList marks;
        // At least one mark is written because an empty "IN ()" is not valid in standard SQL;
        // three parts give "(?,?,?)".
        for (int i = 0; i < qMax(1, parts); ++i)
            marks.append(QStringLiteral("?"));
        comparison = (op == SearchEntry::OpContains ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN ("))
                     + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        break;
    }
    default:
        return QString();
    }
    const QString ar = d.quote(QStringLiteral("ar"));
    const QString axf = d.quote(QStringLiteral("axf"));
    const QString fl = d.quote(QStringLiteral("fl"));
    const auto col = [&d](const QString &alias, const char *column) -> QString {
        return alias + QLatin1Char('.') + d.quote(QLatin1String(column));
    };
    return QStringLiteral("SELECT ") + col(ar, "Id") + QLatin1Char(',') + col(ar, "EAN") + QStringLiteral(" FROM ")
           + d.quote(tableName()) + QStringLiteral(" AS ") + ar + QStringLiteral(" INNER JOIN ")
           + d.quote(OV_ArticleXFlags_DB_Object::instance()->tableName()) + QStringLiteral(" AS ") + axf
           + QStringLiteral(" ON ") + col(ar, "Id") + QLatin1Char('=') + col(axf, "ArticleId")
           + QStringLiteral(" INNER JOIN ") + d.quote(OV_FlagEntry_DB_Object::instance()->tableName())
           + QStringLiteral(" AS ") + fl + QStringLiteral(" ON ") + col(axf, "FlagId") + QLatin1Char('=')
           + col(fl, "Id") + QStringLiteral(" WHERE ") + col(fl, "Flag") + comparison + QStringLiteral(" AND ")
           + col(ar, "AssortmentId") + QStringLiteral(" = ?");
}

// Articles that meet all flag conditions within one assortment, found with one statement per
// condition and intersected by article id. An empty condition list finds nothing.
QList<OV_ArticleSearch_Db_Object::Row> OV_ArticleSearch_Db_Object::flagArticles(
    const QList<ExpertSearchDefEntry> &flags, const QUuid &assortmentId)
{
    const OV_SqlDialect &d = dialect();
    const OV_SqlDriver driver(connection().driverName());
    QList<Row> result;
    bool first = true;
    for (const ExpertSearchDefEntry &condition : flags) {
        const int op = condition.value(SearchEntry::FieldOperator).toInt();
        const QString value = condition.value(SearchEntry::FieldValue).toString();
        const bool list = op == SearchEntry::OpContains || op == SearchEntry::OpNotContains;
        // A list keeps empty parts and untrimmed names.
        const QStringList parts = list ? value.split(QLatin1Char(',')) : QStringList{value};
        const QString sql = flagStatement(op, int(parts.size()));
        QSqlQuery query(connection().database());
        // Has to be set before the statement runs; the rows are read once from front to back, so
        // the driver need not keep them.
        query.setForwardOnly(true);
        int position = 0;
        bool ok = !sql.isEmpty() && query.prepare(sql);
        if (ok) {
            for (const QString &part : parts)
                query.bindValue(position++, OV_SqlValue::toSql(part, QMetaType::QString, d, driver));
            // After the loop, position is the index of the last mark, the assortment's.
            query.bindValue(position, OV_SqlValue::toSql(assortmentId, QMetaType::QUuid, d, driver));
            ok = query.exec();
        }
        if (!ok) {
            addError(QStringLiteral("flag search failed: ") + query.lastError().text() + QStringLiteral(" sql: ") + sql);
            // One failed condition empties the whole result: returning the rows so far would show
            // articles that were never tested against it.
            return {};
        }
        QList<Row> found;
        QSet<QUuid> ids;
        while (query.next()) {
            const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
            // An article with several matching flags comes back once per flag, and only its first
            // row is kept.
            if (ids.contains(id))
                continue;
            ids.insert(id);
            found.append(Row{id, OV_SqlDriver::readValue(query.value(1), QMetaType::QString).toString()});
        }
        // A separate mark is needed because an empty result also occurs after a condition without
        // hits, and the next condition must not fill it again.
        if (first) {
            result = found;
            first = false;
            continue;
        }
        QList<Row> kept;
        for (const Row &row : std::as_const(result)) {
            if (ids.contains(row.id))
                kept.append(row);
        }
        result = kept;
    }
    return result;
}

// The conditions are intersected inside each assortment before the merge. If the pool's article
// has flag a and an alternative with the same EAN has flag b, a search for both finds neither.
QSet<QString> OV_ArticleSearch_Db_Object::flagSearch(const QUuid &assortmentId, const QList<ExpertSearchDefEntry> &flags)
{
    QList<Row> merged;
    QSet<QString> seen;
    for (const QUuid &id : scopeAssortments(assortmentId)) {
        for (const Row &row : flagArticles(flags, id)) {
            if (!seen.contains(row.ean)) {
                seen.insert(row.ean);
                merged.append(row);
            }
        }
    }
    return excludeAssortment(flags, merged);
}
