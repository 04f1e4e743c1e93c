/*
 * Declares a reduced view of the article table for lists and fills in the rest at run time.
 * defineTable() sets up a small fixed set of fields, the numbered where clauses and their joins.
 * setFieldList() then chooses the Article columns for the clauses in runTimeWheres, and
 * setSearchDef() gives the same clauses a search. Both change the table definition of the shared
 * instance, so a call affects its later users too. The row count goes round the definition with a
 * query of its own.
 */
#include "db/tables/OV_ArticleList_Db_Object.h"

#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>
#include <QSqlQuery>

namespace {

// The clauses whose columns and search are set at run time. WhereById and WhereAllIds are left out
// and keep what defineTable() gives them; a new list clause must be added here to follow the
// chosen columns.
const QList<int> runTimeWheres {OV_ArticleList_Db_Object::WhereAssortment, OV_ArticleList_Db_Object::WhereIds,
                                OV_ArticleList_Db_Object::WhereBaseArticles,
                                OV_ArticleList_Db_Object::WhereLinkedAssortment,
                                OV_ArticleList_Db_Object::WherePackagesOfEans};

} // namespace

OV_ArticleList_Db_Object::OV_ArticleList_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ArticleListItem>(parent)
{
    setTableName(QStringLiteral("Article"), QStringLiteral("ArticleList"));
}

OV_ArticleList_Db_Object *OV_ArticleList_Db_Object::instance()
{
    // Created on the first call and never deleted, so it stays usable while other static objects
    // are destroyed at exit.
    static OV_ArticleList_Db_Object *object = new OV_ArticleList_Db_Object;
    return object;
}

void OV_ArticleList_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    constexpr bool systemField = false;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid, -1, true);
    def.addField(QStringLiteral("AssortmentId"), 10307, QMetaType::QUuid, -1, QVariant(), systemField);
    def.addField(QStringLiteral("BaseArticleId"), 10308, QMetaType::QUuid, -1, QVariant(), systemField);
    def.addField(QStringLiteral("ArticleState"), 10309, QMetaType::Int, -1, QVariant(false), systemField);
    def.addField(QStringLiteral("Published"), 10310, QMetaType::Bool, 1, QVariant(false), systemField);
    def.addField(QStringLiteral("Deleted"), 10311, QMetaType::Bool, 1, QVariant(false), systemField);
    def.addField(QStringLiteral("CreateDate"), 10315, QMetaType::QDateTime, -1, QVariant(), systemField);
    def.addField(QStringLiteral("LastChanged"), 10312, QMetaType::QDateTime, -1, QVariant(), systemField);
    def.addField(QStringLiteral("PFLEGESTATUS"), 10463, QMetaType::Int, 2, QVariant(), systemField);
    def.addUpdateWhere(QStringLiteral("Id"), -1);

    def.addWhere(QStringLiteral("AssortmentId"), -1);
    addEqualWhere(def, WhereById, {QStringLiteral("Id")});
    // An empty column name declares a clause without a condition of its own; its select list is
    // cut to the two ids.
    def.addWhere(QString(), WhereAllIds);
    def.setSelectFields(WhereAllIds,
                        {def.field(QStringLiteral("Id")), def.field(QStringLiteral("BaseArticleId"))});
    addEqualWhere(def, WhereAssortment, {QStringLiteral("AssortmentId")});
    addEqualWhere(def, WhereIds, {QStringLiteral("Id")});
    addEqualWhere(def, WhereBaseArticles, {QStringLiteral("BaseArticleId")});
    // No condition here either: the assortment is matched on the link table, by the join added
    // below.
    def.addWhere(QString(), WhereLinkedAssortment);
    addEqualWhere(def, WherePackagesOfEans, {QStringLiteral("UMVERPACKUNGEAN")});
    // Packages of one EAN come out next to each other, ordered by UMVERPACKUNGANZAHL within the
    // EAN.
    def.orderByPerWhere()[WherePackagesOfEans]
        = {OV_OrderEntry(QStringLiteral("UMVERPACKUNGEAN")), OV_OrderEntry(QStringLiteral("UMVERPACKUNGANZAHL"))};

    // A left join keeps articles whose assortment is missing; their two joined columns are then
    // NULL.
    const OV_TableJoin assortment
        = leftJoin(QStringLiteral("Assortments"), QStringLiteral("AssortmentId"), QStringLiteral("Id"),
                   {{QStringLiteral("AssortmentName"), QMetaType::QString},
                    {QStringLiteral("HerstellerKuerzel"), QMetaType::QString}});
    addJoin(def, {-1, WhereById}, assortment);
    OV_TableJoin link
        = leftJoin(QStringLiteral("ArticleXAssortment"), QStringLiteral("Id"), QStringLiteral("ArticleId"),
                   {{QStringLiteral("AssortmentId"), QMetaType::QUuid}});
    // The value stays empty because the assortment is not known when the table is declared.
    link.addWhere(QStringLiteral("AssortmentId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {WhereLinkedAssortment}, link);
    def.orderByPerWhere()[WhereLinkedAssortment]
        = {OV_OrderEntry(QStringLiteral("EAN")), OV_OrderEntry(QStringLiteral("ArticleType"))};
}

void OV_ArticleList_Db_Object::setFieldList(const QStringList &fieldNames)
{
    // The Article definition must be in the registry before this call, as both the field ids and
    // the columns are taken from it.
    const OV_TableDef article = OV_TableDefRegistry::value(QStringLiteral("Article"));
    tableDefinition.setFieldIdsByName(article.fieldIdsByName());
    for (int whereNo : runTimeWheres)
        tableDefinition.clearSelectFieldIndexes(whereNo);
    const QHash<QString, OV_SqlField> articleColumns = article.fieldsByName();
    QList<OV_SqlField> columns;
    // The columns follow the order of fieldNames. A name the article table lacks is skipped
    // without a report: A, B, C with no column B gives A, C.
    for (const QString &name : fieldNames) {
        const auto it = articleColumns.constFind(name);
        if (it != articleColumns.constEnd())
            columns.append(it.value());
    }
    for (int whereNo : runTimeWheres)
        tableDefinition.setSelectFields(whereNo, columns);
}

void OV_ArticleList_Db_Object::setSearchDef(const OV_WhereSearch &search)
{
    for (int whereNo : runTimeWheres)
        tableDefinition.setSearch(whereNo, search);
}

// Returns -1 when the query fails, so that a failure can be told from an assortment without
// articles, which gives 0.
int OV_ArticleList_Db_Object::assortmentRowCount(const QUuid &assortmentId)
{
    const OV_SqlDialect &sql = dialect();
    QSqlQuery query(connection().database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + sql.quote(tableName()) + QStringLiteral(" WHERE ")
                       + sql.quote(QStringLiteral("AssortmentId")) + QStringLiteral("=?")))
        return -1;
    // The id goes through the dialect because databases differ in how they hold a UUID; a value
    // bound in another form would match no rows.
    query.addBindValue(sql.uuidValue(assortmentId));
    // The query stands before its first row after exec(); next() moves onto the single row that
    // COUNT(*) returns, even for no matches.
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}
