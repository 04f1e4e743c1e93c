/*
 * Declares the table Medien with its select, update and insert variants. defineTable adds the
 * columns first, then the conditions on the table itself, then the joins for the variants that
 * depend on an assortment or a channel, and last an insert that finds the article by its EAN.
 * Where numbers tie these parts together: a join takes effect for the where definition with the
 * same number. The order of conditions and joins is also the order in which callers must supply
 * the bound values.
 */
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

namespace {

// Shared by the joins and by the comparisons between tables, so that both name the same table.
const QString article = QStringLiteral("Article");
const QString publishState = QStringLiteral("ArticlePublishState");

// These columns of the joined article come back with each media row.
QList<OV_TableDeclaration::JoinedColumn> articleColumns()
{
    return {{QStringLiteral("AssortmentId"), QMetaType::QUuid},
            {QStringLiteral("BaseArticleId"), QMetaType::QUuid},
            {QStringLiteral("EAN"), QMetaType::QString},
            {QStringLiteral("URSPRUNGSSORTIMENT"), QMetaType::QString}};
}

OV_WhereElement assortmentCondition()
{
    return OV_WhereElement(QStringLiteral("AssortmentId"), OV_WhereElement::Equal);
}

// The articles of the assortment (the assortment id a WHERE condition).
OV_TableJoin articleJoin(int type, const QString &articleColumn)
{
    OV_TableJoin join = OV_TableDeclaration::join(type, article, QStringLiteral("ArticleId"), articleColumn,
                                                  articleColumns());
    // As a WHERE condition this also drops rows for which the join found no article, since their
    // AssortmentId is null.
    join.addWhereElement(assortmentCondition());
    return join;
}

// The same articles for the publish-state filter: the assortment id goes
// into the ON clause, so that it is bound before the channel id that the
// publish-state join binds in its own ON clause.
OV_TableJoin articleJoinForChannel(const QString &articleColumn)
{
    OV_TableJoin join = OV_TableDeclaration::join(OV_TableJoin::Inner, article, QStringLiteral("ArticleId"),
                                                  articleColumn, articleColumns());
    join.addOnElement(assortmentCondition());
    return join;
}

// The publish state of the article in the assortment for the bound channel:
// matched in the ON clause, so that a media row whose article has no state
// for that channel stays (its publish date null), and states of other
// channels or assortments never multiply or hide it. The WHERE part keeps the
// rows never published or changed since the last media publication.
OV_TableJoin publishStateJoin()
{
    OV_TableJoin join = OV_TableDeclaration::leftJoin(
        publishState, QStringLiteral("ArticleId"), QStringLiteral("ArticleId"),
        {{QStringLiteral("MediaPublishDate"), QMetaType::QDateTime},
         {QStringLiteral("ChannelId"), QMetaType::QUuid}});
    // Compared with the column of the joined Article row, not with a bound value, so it takes no
    // placeholder and needs Article to be joined earlier.
    OV_WhereElement sameAssortment(QStringLiteral("AssortmentId"), OV_WhereElement::Equal);
    sameAssortment.compareField = QStringLiteral("AssortmentId");
    sameAssortment.compareTable = article;
    join.addOnElement(sameAssortment);
    // The only value this join binds.
    join.addOnElement(OV_WhereElement(QStringLiteral("ChannelId"), OV_WhereElement::Equal));

    OV_WhereElement neverPublished(QStringLiteral("MediaPublishDate"), OV_WhereElement::IsNull);
    // The brackets hold the two date tests together as one condition; without them the OR would
    // also bypass the conditions joined with AND.
    neverPublished.openBrackets = 1;
    // Equal times count as changed. Example: for media published at 10:00, a change at 10:00 or
    // later keeps the row, and a change at 09:59 drops it.
    OV_WhereElement changedSince(QStringLiteral("MediaPublishDate"), OV_WhereElement::LessOrEqual);
    changedSince.compareField = QStringLiteral("Changed");
    changedSince.compareTable = QStringLiteral("Medien");
    changedSince.orConnected = true;
    changedSince.closeBrackets = 1;
    join.addWhereElement(neverPublished);
    join.addWhereElement(changedSince);
    return join;
}

} // namespace

// The EAN is bound first and the assortment id second; every user of this text lists its field ids
// in that order. It gives null when no article matches.
const QString Orvelo_Medien_DB_Object::articleByEan
    = QStringLiteral("(SELECT id FROM Article WHERE EAN=? AND AssortmentId= ?)");

Orvelo_Medien_DB_Object::Orvelo_Medien_DB_Object(QObject *parent)
    : Orvelo_DB_Object<Orvelo_Medien>(parent)
{
    setTableName(QStringLiteral("Medien"));
}

Orvelo_Medien_DB_Object *Orvelo_Medien_DB_Object::instance()
{
    static Orvelo_Medien_DB_Object *object = new Orvelo_Medien_DB_Object;
    return object;
}

void Orvelo_Medien_DB_Object::defineTable()
{
    // Has to run first, because defineInsertByEan fetches its columns from the definition by name.
    defineColumns();
    defineWheres();
    defineJoins();
    defineInsertByEan();
}

void Orvelo_Medien_DB_Object::defineColumns()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("Sequence"), 358, QMetaType::Int);
    def.addField(QStringLiteral("DOKUMENTART"), 359, QMetaType::QString, 5);
    def.addField(QStringLiteral("QUELLE"), 360, QMetaType::QString, 255);
    def.addField(QStringLiteral("Filename"), 361, QMetaType::QString, 255);
    def.addField(QStringLiteral("DOKUMENTTYP"), 369, QMetaType::QString, 5);
    def.addField(QStringLiteral("STELLVERTRETER"), 370, QMetaType::Bool, 0);
    def.addField(QStringLiteral("REIHENFOLGE"), 371, QMetaType::Int, 0);
    def.addField(QStringLiteral("CHECKSUM"), 362, QMetaType::QString, 40);
    def.addField(QStringLiteral("CHECKSUM_API"), 363, QMetaType::QString, 40);
    def.addField(QStringLiteral("FileCreated"), 364, QMetaType::QDateTime);
    def.addField(QStringLiteral("FileLastChanged"), 365, QMetaType::QDateTime);
    def.addField(QStringLiteral("FileSize"), 366, QMetaType::Int);
    def.addField(QStringLiteral("Resolution"), 382, QMetaType::QString, 256);
    def.addField(QStringLiteral("Changed"), 367, QMetaType::QDateTime);
    def.addField(QStringLiteral("AssetExists"), 368, QMetaType::Bool);
    def.addField(QStringLiteral("KMZMainImage"), 380, QMetaType::Bool);
    def.addField(QStringLiteral("DownloadedFileName"), 381, QMetaType::QString, 255);
    def.addField(QStringLiteral("GS1FileName"), 383, QMetaType::QString, 255);
    def.addField(QStringLiteral("GS1Sequence"), 384, QMetaType::Int, 0);
    def.addField(QStringLiteral("Downloaded"), 386, QMetaType::Bool);
    // Not unique, since sequence numbers repeat from article to article; only together with
    // ArticleId do they form the key.
    def.addIndex(OV_IndexDef(QStringLiteral("Sequence_idx_1"), {QStringLiteral("Sequence")}, false));
    OV_TableDeclaration::addCascadeKey(def, QStringLiteral("ArticleId"), article,
                                       QStringLiteral("_ArticleId_fk_a1"));
}

void Orvelo_Medien_DB_Object::defineWheres()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // The default update goes by the full key and so reaches one media row; WhereArticleKey below
    // uses the article alone and reaches all of its media.
    def.addUpdateWhere(QStringLiteral("ArticleId"), -1);
    def.addUpdateWhere(QStringLiteral("Sequence"), -1);
    addEqualWhere(def, WhereArticle, {QStringLiteral("ArticleId")});
    // Detail loads select by the article (the default where reads all rows).
    def.setDetailWhereDefId(WhereArticle);
    def.addUpdateWhere(QStringLiteral("ArticleId"), WhereArticleKey);
    OV_WhereElement byEan(QStringLiteral("ArticleId"), OV_WhereElement::Equal);
    // The subselect takes the place of the single bound value, so this condition binds two values,
    // EAN and assortment id, instead of an article id.
    byEan.literal = articleByEan;
    byEan.bindFieldIds = {FieldEan, FieldAssortmentId};
    def.addWhereElement(byEan, WhereByEan);
    addEqualWhere(def, WhereArticleAndKind, {QStringLiteral("ArticleId"), QStringLiteral("DOKUMENTART")});
    addEqualWhere(def, WhereKind, {QStringLiteral("DOKUMENTART")});
    // Tests for a value being present and so binds nothing.
    def.addWhere(QStringLiteral("GS1FileName"), WhereGs1File, OV_WhereElement::IsNotNull);
    addEqualWhere(def, WhereMainImage, {QStringLiteral("KMZMainImage")});
    // These four have no condition on a column of Medien; what they select is decided by the joins
    // that defineJoins adds under the same numbers.
    for (int whereNo :
         {WhereAssortment, WhereBaseArticles, WhereChangedForChannel, WhereBaseChangedForChannel})
        def.addWhere(QString(), whereNo);
}

void Orvelo_Medien_DB_Object::defineJoins()
{
    OV_TableDef &def = tableDefinition;
    // The right join keeps articles of the assortment that have no media; their media columns are
    // then null.
    def.addJoin(WhereAssortment, articleJoin(OV_TableJoin::Right, QStringLiteral("Id")));
    // Matches media stored under a base article with the articles that refer to it. A media row
    // returns once per such article: two media and three articles give six rows.
    def.addJoin(WhereBaseArticles, articleJoin(OV_TableJoin::Left, QStringLiteral("BaseArticleId")));
    // The article join must be added before the publish-state join, which refers to Article in its
    // ON clause and binds its channel id after the assortment id.
    def.addJoin(WhereChangedForChannel, articleJoinForChannel(QStringLiteral("Id")));
    def.addJoin(WhereChangedForChannel, publishStateJoin());
    def.addJoin(WhereBaseChangedForChannel, articleJoinForChannel(QStringLiteral("BaseArticleId")));
    def.addJoin(WhereBaseChangedForChannel, publishStateJoin());
}

void Orvelo_Medien_DB_Object::defineInsertByEan()
{
    OV_TableDef &def = tableDefinition;
    // A copy of the field, so the subselect applies to this insert alone and the table's own
    // ArticleId column still takes a plain value.
    OV_SqlField articleId = def.field(QStringLiteral("ArticleId"));
    articleId.setValueExpression(articleByEan);
    articleId.setValueFieldIds({FieldEan, FieldAssortmentId});
    // Seven columns but eight bound values: EAN and assortment id for the article, then one for
    // each of the six columns below in their order.
    QList<OV_SqlField> columns {articleId};
    for (const char *name :
         {"Sequence", "DOKUMENTART", "QUELLE", "Filename", "STELLVERTRETER", "REIHENFOLGE"})
        columns.append(def.field(QString::fromLatin1(name)));
    def.setSelectFields(WhereInsertByEan, columns);
}
