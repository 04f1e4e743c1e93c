/*
 * Reads and writes the articles of an assortment together with their detail lists and groups. The
 * article rows go through the base class; the details go through m_details, a second database
 * object that must share the connection, the cancel flag and the prepared-statement handling with
 * this one. defineTable() declares the columns and the numbered where definitions that the select
 * methods refer to. A read fetches the article rows first and then attaches the details, while a
 * save writes both in one transaction. The bulk updates of publish state, packaging and deletion
 * run hand-built SQL through OV_ArticleStatements instead.
 */
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include "core/Uuid.h"
#include "core/datadef/OV_BuiltinTables.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_TableJoin.h"
#include "core/datadef/OV_WhereElement.h"
#include "core/items/OV_GroupMap.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// One entry of kColumns. defineTable() turns it into a column of the definition, so a new column
// of this table needs an entry there and nothing else to be declared and labelled.
struct ArticleColumn
{
    const char *name;
    // The id under which an item holds the value. It has to stay unique and unchanged, because
    // articles are read and written by it; the ids do not follow the order of the entries.
    int fieldId;
    QMetaType::Type type;
    int length;
    // True gives the column the default false; otherwise the column has no default value.
    bool falseDefault;
    bool flagged;
};

// The table's own columns in declaration order.
const ArticleColumn kColumns[] = {
    {"Id", 10306, QMetaType::QUuid, -1, false, false},
    {"AssortmentId", 10307, QMetaType::QUuid, -1, false, false},
    {"BaseArticleId", 10308, QMetaType::QUuid, -1, false, false},
    {"EAN", 10316, QMetaType::QString, 40, false, true},
    {"ArticleState", 10309, QMetaType::Int, -1, true, false},
    {"Published", 10310, QMetaType::Bool, 1, true, false},
    {"Deleted", 10311, QMetaType::Bool, 1, true, false},
    {"CreateDate", 10315, QMetaType::QDateTime, -1, false, false},
    {"LastChanged", 10312, QMetaType::QDateTime, -1, false, false},
    {"LastPublished", 10313, QMetaType::QDateTime, -1, false, false},
    {"LastDataStatusCalc", 10314, QMetaType::QDateTime, -1, false, false},
    {"DeleteDate", 10466, QMetaType::QDateTime, -1, false, false},
    {"KORREKTUR", 10317, QMetaType::Bool, 1, false, true},
    {"URSPRUNGSSORTIMENT", 10318, QMetaType::QString, 40, false, true},
    {"URSPRUNGSARTIKEL_EAN", 10320, QMetaType::QString, 40, false, true},
    {"ARTIKELNUMMERGH", 10321, QMetaType::QString, 40, false, true},
    {"ARTIKELBASIS", 10322, QMetaType::Bool, 1, false, true},
    {"ZOLLTARIFNUMMER", 10327, QMetaType::QString, 40, false, true},
    {"ARTIKELNUMMERHST", 10330, QMetaType::QString, 40, false, true},
    {"TEXT1", 10345, QMetaType::QString, 55, false, true},
    {"TEXT2", 10346, QMetaType::QString, 35, false, true},
    {"MARKENNAME", 10349, QMetaType::QString, 35, false, true},
    {"HERSTELLER", 10361, QMetaType::QString, 35, false, true},
    {"BESTELLMENGEMIN", 10362, QMetaType::Double, 1, false, true},
    {"BESTELLMENGEMINEINHEIT", 10363, QMetaType::QString, 5, false, true},
    {"LOSGROESSE", 10364, QMetaType::Double, 1, false, true},
    {"LOSGROESSEEINHEIT", 10365, QMetaType::QString, 5, false, true},
    {"STATUS", 10384, QMetaType::QString, 10, false, true},
    {"ZZNICHTLIEFERBAR", 10386, QMetaType::Bool, 1, false, true},
    {"BESORGERARTIKEL", 10388, QMetaType::Bool, 1, false, true},
    {"FUELLMENGE", 10392, QMetaType::Double, 1, false, true},
    {"FUELLMENGENEINHEIT", 10393, QMetaType::QString, 5, false, true},
    {"UMVERPACKUNGEAN", 10396, QMetaType::QString, 40, false, true},
    {"UMVERPACKUNGANZAHL", 10397, QMetaType::Double, 1, false, true},
    {"UMVERPACKUNGEINHEIT", 10398, QMetaType::QString, 5, false, true},
    {"URSPRUNGSLAND", 10368, QMetaType::QString, 5, false, true},
    {"STRICHKODIERT", 10375, QMetaType::Bool, 1, false, true},
    {"PRODUCTOWNERNAME", 10464, QMetaType::QString, 255, false, true},
    {"PRODUCTOWNEREMAIL", 10465, QMetaType::QString, 255, false, true},
    {"URSPRUNGSSORTIMENT_EAN", 10319, QMetaType::QString, 40, false, true},
    {"BESTELLEINHEIT", 10323, QMetaType::Bool, 1, false, true},
    {"FAKTURIEREINHEIT", 10324, QMetaType::Bool, 1, false, true},
    {"LIEFEREINHEIT", 10325, QMetaType::Bool, 1, false, true},
    {"RFIDTRANSPONDER", 10326, QMetaType::Bool, 1, false, true},
    {"KALKULATIONSGRUPPENNUMMER", 10328, QMetaType::QString, 5, false, true},
    {"KATALOGSEITE", 10329, QMetaType::QString, 15, false, true},
    {"ARTIKELNUMMERDRUCK", 10331, QMetaType::QString, 40, false, true},
    {"STAFFELGRUPPENNUMMER", 10332, QMetaType::QString, 40, false, true},
    {"HERSTELLERILN", 10333, QMetaType::QString, 13, false, true},
    {"VERPACKUNGSART", 10334, QMetaType::QString, 5, false, true},
    {"CHARGENFUEHRUNG", 10335, QMetaType::QString, 5, false, true},
    {"PALETTENKZ", 10336, QMetaType::QString, 25, false, true},
    {"PALETTENEINHEITEN", 10337, QMetaType::Int, 1, false, true},
    {"PALETTENEINHEITENLAGEN", 10338, QMetaType::Int, 1, false, true},
    {"PALETTENEINHEITENUNTERLAGEN", 10339, QMetaType::Int, 1, false, true},
    {"PALETTENBRUTTOGEWICHT", 10340, QMetaType::Int, 1, false, true},
    {"PALETTENHANDLING", 10341, QMetaType::QString, 15, false, true},
    {"PALETTENLADEHOEHE", 10342, QMetaType::Int, 1, false, true},
    {"PALETTENSTAPELFAKTOR", 10343, QMetaType::Int, 1, false, true},
    {"STANDARDPALETTE", 10344, QMetaType::QString, 5, false, true},
    {"BONTEXT", 10347, QMetaType::QString, 20, false, true},
    {"BONKURZTEXT", 10348, QMetaType::QString, 12, false, true},
    {"MARKETINGNAME", 10350, QMetaType::QString, 35, false, true},
    {"ARTIKELNAME", 10351, QMetaType::QString, 100, false, true},
    {"BIOZID", 10352, QMetaType::Bool, 1, false, true},
    {"EUROLOCH", 10353, QMetaType::QString, 5, false, true},
    {"EUROLOCHHORIZONTAL", 10354, QMetaType::Int, 1, false, true},
    {"EUROLOCHVERTIKAL", 10355, QMetaType::Int, 1, false, true},
    {"GRUNDPREIS", 10356, QMetaType::Bool, 1, false, true},
    {"ISBN", 10357, QMetaType::QString, 20, false, true},
    {"ISSN", 10358, QMetaType::QString, 20, false, true},
    {"KONSUMENTENEINHEIT", 10359, QMetaType::Bool, 1, false, true},
    {"STAPELFAKTOR", 10360, QMetaType::Int, 1, false, true},
    {"GEWICHTSVARIABEL", 10366, QMetaType::Bool, 1, false, true},
    {"GRUENERPUNKT", 10367, QMetaType::Bool, 1, false, true},
    {"BEARBEITUNGSLAND", 10369, QMetaType::QString, 5, false, true},
    {"OEKOPRODUKT", 10370, QMetaType::Bool, 1, false, true},
    {"UWANTEIL", 10371, QMetaType::Int, 1, false, true},
    {"RECYCLEBAR", 10372, QMetaType::Bool, 1, false, true},
    {"AUSLAUFDATUM", 10447, QMetaType::QDateTime, 1, false, true},
    {"RUECKGABERECHT", 10373, QMetaType::Bool, 1, false, true},
    {"SICHERHEITSDATENBLATT", 10374, QMetaType::Bool, 1, false, true},
    {"LEBENSMITTELKZ", 10376, QMetaType::Bool, 1, false, true},
    {"FARBE", 10377, QMetaType::QString, 80, false, true},
    {"FRISCHEDATUM", 10378, QMetaType::Bool, 1, false, true},
    {"KONFEKTIONSGROESSE", 10379, QMetaType::QString, 20, false, true},
    {"RESTLAUFZEITPRODUKTION", 10380, QMetaType::Int, 1, false, true},
    {"RESTLAUFZEITPRODUKTIONEINHEIT", 10381, QMetaType::QString, 10, false, true},
    {"RESTLAUFZEITEINGANG", 10382, QMetaType::QString, 10, false, true},
    {"RESTLAUFZEITEINGANGEINHEIT", 10383, QMetaType::QString, 10, false, true},
    {"BONUSFAEHIG", 10385, QMetaType::Bool, 1, false, true},
    {"VERGRIFFEN", 10387, QMetaType::Bool, 1, false, true},
    {"HANDELSPRODUKT", 10389, QMetaType::Bool, 1, false, true},
    {"VERKAUFSDATUM", 10390, QMetaType::QDateTime, 1, false, true},
    {"LIEFERTAGE", 10391, QMetaType::Int, 1, false, true},
    {"UMVERPACKUNGEANSINFOS", 10399, QMetaType::QString, 14, false, true},
    {"UMVERPACKUNGANZAHLSINFOS", 10400, QMetaType::Int, 5, false, true},
    {"UMVERPACKUNGEINHEITSINFOS", 10401, QMetaType::QString, 5, false, true},
    {"GEFAHRGUTANGABE", 10402, QMetaType::QString, 5, false, true},
    {"MENGENBEGRENZUNG", 10403, QMetaType::QString, 5, false, true},
    {"BEFOERDERUNGSANGABE", 10404, QMetaType::QString, 512, false, true},
    {"GEFAHRSTOFFE", 10405, QMetaType::Bool, 1, false, true},
    {"LAGERKLASSE", 10406, QMetaType::QString, 8, false, true},
    {"WASSERGEFAEHRDUNG", 10407, QMetaType::QString, 3, false, true},
    {"ARAPFLICHT", 10408, QMetaType::Bool, 1, false, true},
    {"ARAENTPFLICHTET", 10409, QMetaType::Bool, 1, false, true},
    {"PFLEGESTATUS", 10463, QMetaType::Int, 2, false, true},
};

// Columns 2..39 come before the labels are filled, the others after.
constexpr int kFirstBlockEnd = 39;

// Names the data-definition document adds to the table ("articleFields").
const char *const kDocumentColumns[] = {
    "NONPUBLIC", "GRUNDFUELLMENGE", "MEHRWEG", "URA", "GLOBALERARTIKEL", "HANDELSWARE",
    "BESITZT_SERIENNUMMER", "GROSSEINHEIT", "GRUNDPREISMENGE", "STAMMARTIKEL", "ARTIKELEINHEIT",
    "SUBMARKE", "GRUNDFUELLMENGENEINHEIT", "GRUNDPREISEINHEIT", "VERFUEGBARKEITBEGINN",
    "VERFUEGBARKEITENDE", "SAISONVERFUEGBARBEGINN", "SAISONVERFUEGBARENDE", "URA_BETRAG"};

// These names get a label but are not declared as columns in this code.
const char *const kLabelOnlyNames[] = {"PS01", "PS02", "PS03", "PS04"};

// Handed out by searchExcludedColumns(). The list may name columns from the data-definition
// document too, such as GRUNDPREISMENGE, because the names are not checked against the definition.
const char *const kSearchExcluded[] = {
    "LastDataStatusCalc", "ArticleState", "ARTIKELNAME", "AssortmentId", "BaseArticleId",
    "GRUNDPREISEINHEIT", "GRUNDPREISMENGE", "Id", "ISBN", "ISSN", "KALKULATIONSGRUPPENNUMMER",
    "KONFEKTIONSGROESSE", "Published", "URSPRUNGSARTIKEL_EAN"};

const QString kTable = QStringLiteral("Article");
const QString kPublishState = QStringLiteral("ArticlePublishState");
// Alias of the article table when it is joined to itself as the base article. The field name
// "a2.URSPRUNGSSORTIMENT", looked up at the end of the join setup, is built from it.
const QString kBaseAlias = QStringLiteral("a2");

// Field ids of two joined columns, stored by defineTable(). They are atomic because other threads
// may ask for them while an object is being defined; 0 means not known yet.
QAtomicInt s_baseOriginAssortmentFieldId(0);
QAtomicInt s_publishDateFieldId(0);

// The labels and the search exclusions with the lock that guards both. Access goes through
// labels(), with the write lock in defineTable() and the read lock in the getters.
struct Labels
{
    QReadWriteLock lock;
    QHash<QString, QString> labels;
    QSet<QString> excluded;
};

Labels &labels()
{
    // Created on first use, so it exists even when a definition is built during static
    // initialisation.
    static Labels instance;
    return instance;
}

QString str(const char *text)
{
    return QString::fromLatin1(text);
}

OV_WhereElement element(const QString &column, int op = OV_WhereElement::Equal)
{
    return OV_WhereElement(column, op);
}

OV_DataObjectManager *manager()
{
    return OV_DataObjectManager::instance();
}

// Shared error prefix of the publish updates; updateOuterPackagingState() reports under it as
// well.
const QString publishPrefix = QStringLiteral("updateArticlePublishState error:");

} // namespace

// The detail object is created before the body runs, because the body already configures it and
// the overridden setters below pass their calls on to it without a null check.
Orvelo_Artikel_Db_Object::Orvelo_Artikel_Db_Object(QObject *parent)
    : Orvelo_DB_Object<Orvelo_Artikel>(parent)
    , m_details(std::make_unique<OV_DynamicDbObject>())
{
    setTableName(kTable);
    // New detail rows get their history rows like the articles.
    m_details->setHistoryForNewRows(true);
}

Orvelo_Artikel_Db_Object::~Orvelo_Artikel_Db_Object() = default;

Orvelo_Artikel_Db_Object *Orvelo_Artikel_Db_Object::instance()
{
    // Built on the first call and not deleted afterwards, so pointers to it stay valid until the
    // process ends.
    static Orvelo_Artikel_Db_Object *object = new Orvelo_Artikel_Db_Object;
    return object;
}

void Orvelo_Artikel_Db_Object::registerTableDefSource()
{
    // Registers a function, not a definition: instance() is created when the definition is first
    // asked for, not at registration.
    OV_BuiltinTables::setTableDefSource(kTable, [] { return instance()->tableDef(); });
}

// Returns 0 as long as no definition has been built, or when the joined column was not found.
// Callers have to treat 0 as no such field.
int Orvelo_Artikel_Db_Object::baseOriginAssortmentFieldId()
{
    return s_baseOriginAssortmentFieldId.loadRelaxed();
}

int Orvelo_Artikel_Db_Object::publishDateFieldId()
{
    return s_publishDateFieldId.loadRelaxed();
}

QHash<QString, QString> Orvelo_Artikel_Db_Object::columnLabels()
{
    QReadLocker lock(&labels().lock);
    // Returns a copy made under the read lock, so the caller can go on using it while another
    // object is being defined.
    return labels().labels;
}

QSet<QString> Orvelo_Artikel_Db_Object::searchExcludedColumns()
{
    QReadLocker lock(&labels().lock);
    return labels().excluded;
}

// ---- definition ----

void Orvelo_Artikel_Db_Object::defineTable()
{
    // The order of the steps matters here: columns come first, then the select lists and where
    // definitions that name them, then the joins, and last the ids of the joined fields.
    OV_TableDef &def = tableDefinition;
    const auto addColumn = [&def](const ArticleColumn &c) {
        const QVariant defaultValue = c.falseDefault ? QVariant(false) : QVariant();
        // Id is the one entry that goes into the primary key; the others become ordinary columns.
        if (c.fieldId == FieldId)
            def.addPrimaryKeyField(str(c.name), c.fieldId, c.type, c.length, false, c.flagged);
        else
            def.addField(str(c.name), c.fieldId, c.type, c.length, defaultValue, c.flagged);
    };
    const int columnCount = int(std::size(kColumns));
    // Entries 0 to 38, Id to PRODUCTOWNEREMAIL, are added here. The rest, from
    // URSPRUNGSSORTIMENT_EAN on, follow after the labels. Moving an entry across this border
    // changes the column order of the definition.
    for (int i = 0; i < kFirstBlockEnd; ++i)
        addColumn(kColumns[i]);
    {
        // The labels are shared by the process while each object may run this method, so they are
        // filled under the write lock. Repeated runs insert the same keys again and leave no
        // duplicates. The enclosing block releases the lock before the remaining columns are
        // added.
        QWriteLocker lock(&labels().lock);
        const auto label = [](const char *name) {
            // The translation context is the base class name, not this class; translations of the
            // column names have to be filed under that context to be found.
            return QCoreApplication::translate("Orvelo_DB_BaseObject", name);
        };
        for (const ArticleColumn &c : kColumns)
            labels().labels.insert(str(c.name), label(c.name));
        for (const char *name : kDocumentColumns)
            labels().labels.insert(str(name), label(name));
        for (const char *name : kLabelOnlyNames)
            labels().labels.insert(str(name), label(name));
        for (const char *name : kSearchExcluded)
            labels().excluded.insert(str(name));
    }
    for (int i = kFirstBlockEnd; i < columnCount; ++i)
        addColumn(kColumns[i]);

    // Looks the names up in the definition, so it can run only after both column blocks have been
    // added.
    const auto fields = [&def](const QStringList &names) {
        QList<OV_SqlField> list;
        for (const QString &name : names)
            list.append(def.field(name));
        return list;
    };
    // Reads with this definition fill just the listed fields. An item read this way lacks its
    // other values and is not a complete article.
    def.setSelectFields(WhereIdAndBase, fields({"Id", "BaseArticleId"}));
    def.setSelectFields(WherePackagingColumns,
                        fields({"UMVERPACKUNGEAN", "UMVERPACKUNGANZAHL", "UMVERPACKUNGEINHEIT", "EAN", "Id"}));
    def.orderByPerWhere()[WherePackagingColumns] = {OV_OrderEntry(QStringLiteral("UMVERPACKUNGEAN")),
                                                    OV_OrderEntry(QStringLiteral("UMVERPACKUNGANZAHL"))};
    def.addWhere(QStringLiteral("AssortmentId"), WherePackagingColumns);
    def.setSelectFields(WhereStateColumns, fields({"Deleted", "ArticleState", "LastChanged"}));
    def.addWhere(QStringLiteral("Id"), WhereStateColumns);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // Both conditions carry the same number and are joined by AND. The values have to be given in
    // the order of declaration, the assortment first and the EAN second.
    def.addWhere(QStringLiteral("AssortmentId"), WhereUpdateAssortmentEan);
    def.addWhere(QStringLiteral("EAN"), WhereUpdateAssortmentEan);

    def.addWhere(QStringLiteral("Id"), -1);
    // Each pair is a definition number with the columns it compares for equality. The column order
    // is also the order of the bound values: WhereBaseDeleted takes the base article id first and
    // the deleted mark second.
    const QList<std::pair<int, QStringList>> plain = {
        {WhereAssortment, {"AssortmentId"}},
        {WhereAssortmentOuterEan, {"AssortmentId", "UMVERPACKUNGEAN"}},
        {WhereBaseDeleted, {"BaseArticleId", "Deleted"}},
        {WhereOuterEanDeleted, {"UMVERPACKUNGEAN", "Deleted"}},
        {WhereDeleted, {"Deleted"}}};
    for (const auto &[number, columns] : plain) {
        for (const QString &column : columns)
            def.addWhere(column, number);
    }
    // 17: AssortmentId = ? AND (Deleted = ? OR Deleted IS NULL)
    def.addWhere(QStringLiteral("AssortmentId"), WhereAssortmentActive);
    OV_WhereElement notDeleted = element(QStringLiteral("Deleted"));
    // The brackets keep the OR inside the assortment. Without them AND would bind first, and rows
    // of any assortment with an empty Deleted would match. The null test binds nothing, so this
    // definition takes two values: the assortment and the flag.
    notDeleted.openBrackets = 1;
    def.addWhereElement(notDeleted, WhereAssortmentActive);
    OV_WhereElement noMark = element(QStringLiteral("Deleted"), OV_WhereElement::IsNull);
    noMark.orConnected = true;
    noMark.closeBrackets = 1;
    def.addWhereElement(noMark, WhereAssortmentActive);
    // 18: AssortmentId = ? AND (Deleted <> ?)
    def.addWhere(QStringLiteral("AssortmentId"), WhereAssortmentDeleted);
    // In SQL a null Deleted is not matched by a not-equal comparison. With the value false this
    // therefore yields the rows that are marked, while rows without a mark belong to the
    // definition above.
    OV_WhereElement differs = element(QStringLiteral("Deleted"), OV_WhereElement::NotEqual);
    differs.openBrackets = 1;
    differs.closeBrackets = 1;
    def.addWhereElement(differs, WhereAssortmentDeleted);
    const QList<std::pair<int, QStringList>> more = {
        {WhereId, {"Id"}},
        {WhereAssortmentEan, {"AssortmentId", "EAN"}},
        {WhereEan, {"EAN"}},
        {WhereBaseArticle, {"BaseArticleId"}}};
    for (const auto &[number, columns] : more) {
        for (const QString &column : columns)
            def.addWhere(column, number);
    }
    def.addWhere(QStringLiteral("AssortmentId"), WhereChangedSince);
    // The bound time is inclusive: an article changed exactly at that moment is returned.
    def.addWhere(QStringLiteral("LastChanged"), WhereChangedSince, OV_WhereElement::GreaterOrEqual);
    const QList<std::pair<int, QStringList>> last = {
        {WhereOuterEan, {"UMVERPACKUNGEAN"}},
        {WhereAssortmentBase, {"AssortmentId", "BaseArticleId"}},
        {WhereEanAndBase, {"EAN", "BaseArticleId"}},
        {WherePublishState, {"AssortmentId"}}};
    for (const auto &[number, columns] : last) {
        for (const QString &column : columns)
            def.addWhere(column, number);
    }

    // The join of an article to its base article in the same table, which is why it needs an
    // alias. It is a left join, so an article without a base stays in the result with an empty
    // origin column. One declaration serves two where definitions.
    OV_TableJoin base;
    base.setName(QStringLiteral("baseArticle"));
    base.setTableName(kTable);
    base.setAlias(kBaseAlias);
    base.setField(QStringLiteral("BaseArticleId"));
    base.setTableField(QStringLiteral("Id"));
    base.setFields({OV_SqlField(QStringLiteral("URSPRUNGSSORTIMENT"), QMetaType::QString)});
    base.setJoinType(OV_TableJoin::Left);
    // Added before the publish-state join, because the conditions of that join refer to the base
    // article through its alias.
    def.addJoin(WherePublishState, base);
    def.addWhere(QStringLiteral("AssortmentId"), WhereAssortmentDeletedWithBase);
    def.addWhere(QStringLiteral("Deleted"), WhereAssortmentDeletedWithBase);
    def.addJoin(WhereAssortmentDeletedWithBase, base);

    // The article's assortment and the channel choose the publish-state row
    // in the ON clause: an article without a row for the channel is still
    // read (its publish date null), and rows of other channels or of other
    // assortments never multiply it. Bound first: the channel id, then the
    // assortment id.
    OV_TableJoin publish;
    publish.setName(QStringLiteral("publishState"));
    publish.setTableName(kPublishState);
    publish.setField(QStringLiteral("Id"));
    publish.setTableField(QStringLiteral("ArticleId"));
    publish.setFields({OV_SqlField(QStringLiteral("PublishDate"), QMetaType::QDateTime),
                       OV_SqlField(QStringLiteral("ChannelId"), QMetaType::QUuid)});
    publish.setJoinType(OV_TableJoin::Left);
    OV_WhereElement sameAssortment = element(QStringLiteral("AssortmentId"));
    // Compares with a column of the article and not with a bound value, so this element takes no
    // parameter.
    sameAssortment.compareField = QStringLiteral("AssortmentId");
    sameAssortment.compareTable = kTable;
    publish.addOnElement(sameAssortment);
    publish.addOnElement(element(QStringLiteral("ChannelId")));
    // Together the three elements read: (PublishDate IS NULL OR PublishDate <= Article.LastChanged
    // OR PublishDate <= a2.LastChanged). An article published on 5 May and changed on 3 May is
    // left out, unless its base article changed on 5 May or later. The first element opens the
    // bracket and the third closes it.
    OV_WhereElement neverPublished = element(QStringLiteral("PublishDate"), OV_WhereElement::IsNull);
    neverPublished.openBrackets = 1;
    OV_WhereElement changedSince = element(QStringLiteral("PublishDate"), OV_WhereElement::LessOrEqual);
    changedSince.orConnected = true;
    changedSince.compareField = QStringLiteral("LastChanged");
    changedSince.compareTable = kTable;
    // Copies the OR connection and the compared column from the element above; the table is then
    // switched to the base article and the bracket closed.
    OV_WhereElement baseChangedSince = changedSince;
    baseChangedSince.compareTable = kBaseAlias;
    baseChangedSince.closeBrackets = 1;
    publish.setWhereElements({neverPublished, changedSince, baseChangedSince});
    def.addJoin(WherePublishState, publish);

    // An unknown name is clamped to 0, the same value the atomics start with, so the getters have
    // a single mark for a missing field.
    const auto joinedId = [&def](const QString &name) { return qMax(0, def.fieldId(name)); };
    // Can run only after both joins were added, because the joined fields are found through the
    // definition under their table or alias name.
    s_baseOriginAssortmentFieldId.storeRelaxed(joinedId(kBaseAlias + QStringLiteral(".URSPRUNGSSORTIMENT")));
    s_publishDateFieldId.storeRelaxed(joinedId(kPublishState + QStringLiteral(".PublishDate")));

    def.addWhere(QStringLiteral("AssortmentId"), WhereManufacturerNumber);
    def.addWhere(QStringLiteral("ARTIKELNUMMERHST"), WhereManufacturerNumber);
    def.addWhere(QStringLiteral("Id"), WhereById);

    def.addIndex(OV_IndexDef(QStringLiteral("Article_Assortment_ean_idx_!"), {"AssortmentId", "EAN"}));
    def.addIndex(OV_IndexDef(QStringLiteral("Article_Ean_umverpackungena_idx_1"), {"UMVERPACKUNGEAN", "EAN"}));
    def.addIndex(OV_IndexDef(QStringLiteral("Article_Assortment_baseean_idx_!"), {"BaseArticleId"}));
    // The reads by EAN alone (definitions 20, 21) and the outer-packaging
    // match compare EAN without the assortment.
    def.addIndex(OV_IndexDef(QStringLiteral("Article_Ean_idx"), {"EAN"}));
    OV_ForeignKeyDef assortment(QStringLiteral("AssortmentId"), QStringLiteral("Assortments"),
                                QStringLiteral("Id"), OV_ForeignKeyAction::Cascade,
                                OV_ForeignKeyAction::Cascade);
    // With the table name Article this gives "Article_AssortmentId_fk_a1".
    assortment.name = def.tableName() + QStringLiteral("_AssortmentId_fk_a1");
    def.addForeignKey(assortment);
}

// ---- overridden operations ----

void Orvelo_Artikel_Db_Object::setCancelled(bool on)
{
    // The detail load runs inside m_details, so a cancel that stopped at this object would not
    // reach the longer part of the work. Clearing the flag is passed on the same way.
    Orvelo_DB_Object<Orvelo_Artikel>::setCancelled(on);
    m_details->setCancelled(on);
}

void Orvelo_Artikel_Db_Object::setConnection(const Orvelo_DB_Connection &connection)
{
    // Both objects have to use the same connection: saveItem() and saveArticleRows() write details
    // within the transaction opened by this object.
    m_details->setConnection(connection);
    Orvelo_DB_Object<Orvelo_Artikel>::setConnection(connection);
}

void Orvelo_Artikel_Db_Object::resetPreparedQueries()
{
    // The detail object prepares statements of its own, so they are dropped together with those of
    // the article table.
    m_details->resetPreparedQueries();
    Orvelo_DB_Object<Orvelo_Artikel>::resetPreparedQueries();
}

void Orvelo_Artikel_Db_Object::setHoldNativeStatementsWithDetails(bool on)
{
    setHoldNativeStatements(on);
    m_details->setHoldNativeStatementsWithDetails(on);
}

// Copies the error of a helper object to this one, since callers ask this object for it. The
// result is false in every case, so it can be returned directly or placed after an "or".
bool Orvelo_Artikel_Db_Object::failWith(const Orvelo_DB_BaseObject &other)
{
    setLastError(other.lastError());
    setLastErrorDetail(other.lastErrorDetail());
    return false;
}

// The base class also returns false when there was nothing to write. An empty error text tells
// that case from a real failure, so the error must not hold text from an earlier call; saveItem()
// clears it first. A null item is a failure.
bool Orvelo_Artikel_Db_Object::updateByKey(Orvelo_Artikel *item, int whereDefId)
{
    if (Orvelo_DB_Object<Orvelo_Artikel>::updateByKey(item, whereDefId))
        return true;
    // No changed field: nothing to write, no failure.
    return item && lastError().isEmpty();
}

// Writes the item's own row, without its details. An article goes to this table; another item goes
// to the table of its data definition, where -1 stands for the number the item carries itself.
bool Orvelo_Artikel_Db_Object::saveMaster(OrveloItem *item, int dataDefNo)
{
    if (auto *article = dynamic_cast<Orvelo_Artikel *>(item))
        return updateByKey(article, defaultWhereDefId());
    const int number = dataDefNo == -1 ? item->dataDefNo() : dataDefNo;
    OV_DynamicDbObject *table = tableObjectForDataDefNo(number);
    if (!table) {
        // Nothing could store the item: no success to report.
        setLastError(tr("saveItem : dbobject not found for key %1 - datadefID %2")
                         .arg(number)
                         .arg(item->dataDefName()));
        return false;
    }
    // The same rule as in updateByKey(): false with an empty error text means that no field had
    // changed.
    if (table->updateItem(item, table->defaultWhereDefId()) || table->lastError().isEmpty())
        return true;
    return failWith(*table);
}

bool Orvelo_Artikel_Db_Object::saveItem(OrveloItem *item, int dataDefNo)
{
    // Cleared before anything is written, because updateByKey() decides by the error text whether
    // a false result was a failure.
    clearLastError();
    if (!item) {
        setLastError(tr("saveItem : no item given"));
        return false;
    }
    // The row is written before its details, and a failure in either undoes both. The details are
    // saved even when the row itself had no change, since saveMaster() reports that case as
    // success.
    return inTransaction([&]() {
        if (!saveMaster(item, dataDefNo))
            return false;
        // A new id for this save, passed along with the detail changes.
        if (m_details->saveDetailLists(RowList{item}, QUuid::createUuid()))
            return true;
        return failWith(*m_details);
    });
}

// ---- detail table objects ----

OV_DynamicDbObject *Orvelo_Artikel_Db_Object::tableObjectForDataDef(const QString &dataDefId)
{
    return m_details->tableObjectForDataDef(dataDefId);
}

OV_DynamicDbObject *Orvelo_Artikel_Db_Object::tableObjectForDataDefNo(int dataDefNo)
{
    return m_details->tableObjectForDataDef(dataDefNo);
}

// ---- reading ----

bool Orvelo_Artikel_Db_Object::loadDetails(ArticleList &articles, bool load, qsizetype from)
{
    // With load off this is a success without any work, which lets callers chain it after a
    // select.
    return !load || loadDetailsFrom(articles, from);
}

// The common path of the reads by assortment. The values have to match the order of the conditions
// in the where definition.
bool Orvelo_Artikel_Db_Object::selectAssortment(ArticleList &out, int whereDefId, const QVariantList &values)
{
    resetPreparedQueries();
    return select(out, values, whereDefId);
}

bool Orvelo_Artikel_Db_Object::selectArticles(ArticleList &out, const QUuid &assortmentId, bool load)
{
    // A cancel left over from an earlier run would otherwise stop the detail load at once, and
    // that load reports success when cancelled.
    setCancelled(false);
    // A list that held nothing holds the assortment's articles alone: the
    // details are read by the assortment.
    const bool whole = out.isEmpty();
    bool ok = selectAssortment(out, WhereAssortment, {assortmentId});
    if (ok && load && whole) {
        // Tells the detail object that the masters are exactly the rows of this assortment. With
        // articles already in the list this would not hold, and details of the earlier ones would
        // be missed; those calls take the other branch.
        m_details->setMasterRows({tableName(), QStringLiteral("AssortmentId"), assortmentId,
                                  tableDefinition.fieldNamesById()});
        // Clears the assortment again on every way out. If it stayed set, a later load for other
        // articles would still be limited to it.
        const auto clear = qScopeGuard([this]() { m_details->setMasterRows({}); });
        ok = loadDetails(out, load);
    } else {
        ok = ok && loadDetails(out, load);
    }
    // One step in total and one step done, sent after a failure as well, so a progress display
    // comes to its end.
    emit itemsToProcess(1);
    emit itemsProcessed(1);
    return ok;
}

bool Orvelo_Artikel_Db_Object::selectActiveArticles(ArticleList &out, const QUuid &assortmentId, bool load)
{
    setCancelled(false);
    // The flag false is compared with Deleted; rows with a null there match through the second
    // half of the condition.
    const bool ok = selectAssortment(out, WhereAssortmentActive, {assortmentId, false})
                    && loadDetails(out, load);
    emit itemsToProcess(1);
    emit itemsProcessed(1);
    return ok;
}

bool Orvelo_Artikel_Db_Object::selectArticlesWithBaseArticles(ArticleList &out, const QUuid &assortmentId,
                                                              bool load)
{
    if (!selectArticles(out, assortmentId, load))
        return false;
    // Collects the bases of the articles in the list. Articles without a base have a null id and
    // are skipped.
    QList<QUuid> baseIds;
    for (const Orvelo_Artikel &article : std::as_const(out)) {
        const QUuid id = OV_SqlDialect::variantToUuid(article.value(int(FieldBaseArticleId)));
        if (!id.isNull())
            baseIds.append(id);
    }
    // The assortment's articles have their details: only the bases need theirs.
    const qsizetype loaded = out.size();
    // The bases are appended behind the articles already read, so loading details from this index
    // on touches just them. With 200 articles and 30 bases, the entries 200 to 229 get their
    // details here.
    return selectByIds(baseIds, out, false) && loadDetails(out, load, loaded);
}

// The article rows alone, without details, progress signals or a reset of the cancel flag.
bool Orvelo_Artikel_Db_Object::selectAssortmentArticles(ArticleList &out, const QUuid &assortmentId)
{
    return selectAssortment(out, WhereAssortment, {assortmentId});
}

bool Orvelo_Artikel_Db_Object::selectActiveAssortmentArticles(ArticleList &out, const QUuid &assortmentId)
{
    return selectAssortment(out, WhereAssortmentActive, {assortmentId, false});
}

bool Orvelo_Artikel_Db_Object::selectDeletedAssortmentArticles(ArticleList &out, const QUuid &assortmentId)
{
    // Deleted <> false: the rows marked deleted.
    return selectAssortment(out, WhereAssortmentDeleted, {assortmentId, false});
}

// Reads rows whose key column matches one of many values, in portions of keyChunk. With 2 *
// keyChunk + 1 keys it runs three selects, the last for one key. The fixed values are combined
// with every portion. No keys means success and an unchanged list.
bool Orvelo_Artikel_Db_Object::selectByKeyChunks(const QString &keyColumn, const QVariantList &keys,
                                                 const QHash<QString, QVariantList> &fixed,
                                                 int whereDefId, ArticleList &out, bool load)
{
    if (keys.isEmpty())
        return true;
    for (qsizetype first = 0; first < keys.size(); first += keyChunk) {
        const QVariantList chunk = keys.mid(first, keyChunk);
        QHash<QString, QVariantList> values = fixed;
        values.insert(keyColumn, chunk);
        // The error text is checked as well, so a portion that reports true but left an error
        // still ends the read. Rows of earlier portions stay in the list.
        if (!selectByValues(out, values, int(chunk.size()), whereDefId) || !lastError().isEmpty())
            return false;
    }
    // Called with the whole list, so articles that were in it before the call have their details
    // loaded again too.
    return loadDetails(out, load);
}

void Orvelo_Artikel_Db_Object::resetUnheldQueries()
{
    // An owner that holds its statements, for example over many small reads, keeps them prepared;
    // for the others they are dropped before the next read.
    if (!holdsNativeStatements())
        resetPreparedQueries();
}

bool Orvelo_Artikel_Db_Object::selectByIds(const QList<QUuid> &ids, ArticleList &out, bool load)
{
    if (ids.isEmpty())
        return true;
    resetUnheldQueries();
    QVariantList keys;
    for (const QUuid &id : ids)
        keys.append(id);
    return selectByKeyChunks(QStringLiteral("Id"), keys, {}, WhereById, out, load);
}

bool Orvelo_Artikel_Db_Object::selectByEans(const QStringList &eans, ArticleList &out,
                                            const QUuid &assortmentId, bool load)
{
    if (eans.isEmpty())
        return true;
    resetPreparedQueries();
    QVariantList keys;
    for (const QString &ean : eans)
        keys.append(ean);
    // The EAN alone is not enough to name an article, so the assortment is fixed and just the EANs
    // vary between the portions.
    return selectByKeyChunks(QStringLiteral("EAN"), keys, {{QStringLiteral("AssortmentId"), {assortmentId}}},
                             WhereAssortmentEan, out, load);
}

bool Orvelo_Artikel_Db_Object::selectByArticleEans(const ArticleList &articles, ArticleList &out,
                                                   const QUuid &assortmentId, bool load)
{
    // An article without an EAN contributes an empty text as its key.
    QVariantList keys;
    for (const Orvelo_Artikel &article : articles)
        keys.append(article.value(int(FieldEan)).toString());
    return selectByKeyChunks(QStringLiteral("EAN"), keys, {{QStringLiteral("AssortmentId"), {assortmentId}}},
                             WhereAssortmentEan, out, load);
}

bool Orvelo_Artikel_Db_Object::selectByManufacturerNumbers(const QStringList &numbers, ArticleList &out,
                                                           const QUuid &assortmentId)
{
    if (numbers.isEmpty())
        return true;
    resetPreparedQueries();
    QVariantList keys;
    for (const QString &number : numbers)
        keys.append(number);
    // The final false means that no details are loaded: the caller gets the article rows alone.
    return selectByKeyChunks(QStringLiteral("ARTIKELNUMMERHST"), keys,
                             {{QStringLiteral("AssortmentId"), {assortmentId}}}, WhereManufacturerNumber, out,
                             false);
}

// Builds one select for the six id lists below. ownRows chooses between the articles of the
// assortment and the base articles they refer to; the other two arguments filter by outer
// packaging and by deletion mark. These filters apply to the rows returned, alias a, so in the
// second case to the bases. A failed query gives an error result, which differs from an empty
// list.
Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectIdList(const QUuid &assortmentId, bool ownRows,
                                                                        bool withOuterPackaging, IdListKind kind)
{
    OV_ArticleStatements sql = bulk();
    const QString article = sql.quote(kTable);
    const QString assortments = sql.quote(QStringLiteral("Assortments"));
    const auto col = [&sql](const char *alias, const char *column) -> QString {
        return QLatin1String(alias) + QLatin1Char('.') + sql.quote(str(column));
    };
    QString text = QStringLiteral("SELECT a.") + sql.quote(QStringLiteral("Id")) + QStringLiteral(" FROM ")
                   + article + QStringLiteral(" a ");
    if (ownRows) {
        text += QStringLiteral("INNER JOIN ") + assortments + QStringLiteral(" asst ON ") + col("asst", "Id")
                + QStringLiteral(" = ") + col("a", "AssortmentId");
    } else {
        // The base articles the assortment's articles refer to.
        text += QStringLiteral("INNER JOIN ") + article + QStringLiteral(" a2 ON ") + col("a2", "BaseArticleId")
                + QStringLiteral(" = ") + col("a", "Id") + QStringLiteral(" INNER JOIN ") + assortments
                + QStringLiteral(" asst ON ") + col("asst", "Id") + QStringLiteral(" = ")
                + col("a2", "AssortmentId");
    }
    text += QStringLiteral(" WHERE ") + col("asst", "Id") + QStringLiteral(" = ? AND ");
    // The empty text, not a null: "= NULL" would match nothing.
    QVariantList values{sql.uuid(assortmentId), QString(QLatin1String(""))};
    const QString outer = col("a", "UMVERPACKUNGEAN");
    if (withOuterPackaging)
        text += outer + QStringLiteral(" <> ?");
    else
        text += QStringLiteral("(") + outer + QStringLiteral(" IS NULL OR ") + outer + QStringLiteral(" = ?)");
    const QString deleted = col("a", "Deleted");
    if (kind == IdListKind::Deleted) {
        text += QStringLiteral(" AND ") + deleted + QStringLiteral(" = ?");
        values.append(sql.flag(true));
    } else if (kind == IdListKind::Active) {
        // A row without a deletion mark counts as active, as in WhereAssortmentActive. For the
        // kind All neither branch applies and nothing is added.
        text += QStringLiteral(" AND (") + deleted + QStringLiteral(" = ? OR ") + deleted
                + QStringLiteral(" IS NULL)");
        values.append(sql.flag(false));
    }
    QList<QUuid> ids;
    QSet<QUuid> seen;
    const bool ok = sql.select(QString(), text, values, [&](const QSqlQuery &query) {
        const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
        // Several articles can refer to the same base, and the join then returns its id once for
        // each of them. The set keeps the first occurrence and so the order of the query.
        if (!id.isNull() && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    });
    if (!ok)
        return OV_ResultError(lastError());
    return ids;
}

Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectIdsWithoutOuterPackaging(const QUuid &assortmentId, bool ownRows)
{
    return selectIdList(assortmentId, ownRows, false, IdListKind::All);
}

Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectDeletedIdsWithoutOuterPackaging(const QUuid &assortmentId, bool ownRows)
{
    return selectIdList(assortmentId, ownRows, false, IdListKind::Deleted);
}

Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectActiveIdsWithoutOuterPackaging(const QUuid &assortmentId, bool ownRows)
{
    return selectIdList(assortmentId, ownRows, false, IdListKind::Active);
}

Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectIdsWithOuterPackaging(const QUuid &assortmentId, bool ownRows)
{
    return selectIdList(assortmentId, ownRows, true, IdListKind::All);
}

Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectDeletedIdsWithOuterPackaging(const QUuid &assortmentId, bool ownRows)
{
    return selectIdList(assortmentId, ownRows, true, IdListKind::Deleted);
}

Orvelo_Artikel_Db_Object::IdList Orvelo_Artikel_Db_Object::selectActiveIdsWithOuterPackaging(const QUuid &assortmentId, bool ownRows)
{
    return selectIdList(assortmentId, ownRows, true, IdListKind::Active);
}

bool Orvelo_Artikel_Db_Object::loadDynamicArticleData(ArticleList &articles)
{
    return loadDetailsFrom(articles, 0);
}

bool Orvelo_Artikel_Db_Object::loadDynamicArticleData(ArticleList &articles, const QStringList &detailDefs)
{
    // Without a data definition for articles there are no details to read, which is a success and
    // not an error.
    if (!manager()->hasDataDef(QStringLiteral("article"))) {
        resetPreparedQueries();
        return true;
    }
    return loadDetailsFrom(articles, 0, detailIdsFor(detailDefs));
}

// Extends the named detail definitions by those of the article that use one of the same tables. If
// A and B both store in table T and C in U, then naming A returns A and B. The result keeps the
// order of the article's own list, and the article definition must exist, which the callers check.
QStringList Orvelo_Artikel_Db_Object::detailIdsFor(const QStringList &detailDefs)
{
    // Definitions over one table (or one table of entries) load together:
    // each named one comes with those it shares its table with.
    const auto tablesOf = [](const QString &id) {
        if (!manager()->hasDataDef(id))
            return QStringList();
        const OV_DataDef def = manager()->dataDef(id);
        // A group definition counts with two tables, its own and that of its entries. Empty names
        // are removed, because otherwise definitions without a table would all seem to share one.
        QStringList tables{def.tableName()};
        if (!def.groupEntryDataDefId().isEmpty() && manager()->hasDataDef(def.groupEntryDataDefId()))
            tables.append(manager()->dataDef(def.groupEntryDataDefId()).tableName());
        tables.removeAll(QString());
        return tables;
    };
    QSet<QString> tables;
    for (const QString &id : detailDefs) {
        for (const QString &table : tablesOf(id))
            tables.insert(table);
    }
    QStringList detailIds = manager()->dataDef(QStringLiteral("article")).detailDataDefList();
    detailIds.removeIf([&](const QString &id) {
        if (detailDefs.contains(id))
            return false;
        const QStringList own = tablesOf(id);
        return std::none_of(own.cbegin(), own.cend(), [&tables](const QString &table) { return tables.contains(table); });
    });
    return detailIds;
}

Orvelo_DB_BaseObject::MasterRows Orvelo_Artikel_Db_Object::assortmentMasters(const QUuid &assortmentId) const
{
    // Describes the masters by table, column and value instead of by a list of ids, with the field
    // names needed to resolve the links.
    return {tableName(), QStringLiteral("AssortmentId"), assortmentId, tableDefinition.fieldNamesById()};
}

bool Orvelo_Artikel_Db_Object::loadDynamicAssortmentData(ArticleList &articles, const QUuid &assortmentId,
                                                         const QStringList &detailDefs)
{
    // Limits the detail read to one assortment. The articles passed in therefore have to belong to
    // it; details of others would not be found.
    m_details->setMasterRows(assortmentMasters(assortmentId));
    const auto clear = qScopeGuard([this]() { m_details->setMasterRows({}); });
    return loadDynamicArticleData(articles, detailDefs);
}

// Finds the definition through which one list can be read row by row. It is empty when there is no
// article definition or when m_details offers no such reader for the list.
std::optional<OV_DataDef> Orvelo_Artikel_Db_Object::listReader(const QUuid &assortmentId,
                                                               const QStringList &detailDefs, const QString &listId)
{
    if (!manager()->hasDataDef(QStringLiteral("article")))
        return std::nullopt;
    return m_details->listReaderOf(detailIdsFor(detailDefs), listId, assortmentMasters(assortmentId));
}

int Orvelo_Artikel_Db_Object::assortmentListLinkField(const QUuid &assortmentId, const QStringList &detailDefs,
                                                      const QString &listId)
{
    const std::optional<OV_DataDef> reader = listReader(assortmentId, detailDefs, listId);
    // The key of the first link is the field on the article's side; its value, used in
    // visitAssortmentList(), is the field on the row's side. The result 0 says that the list
    // cannot be visited. Callers take the values of this field as linkIds.
    return reader ? reader->masterFieldLinks().cbegin().key() : 0;
}

// Passes the rows of one list to a visitor one by one, without building lists in the articles.
// Each row comes with the index of its article in linkIds. The link ids have to be distinct and
// not null, as otherwise a row could not be assigned to one article; this is checked before
// anything is read.
bool Orvelo_Artikel_Db_Object::visitAssortmentList(const QList<QUuid> &linkIds, const QUuid &assortmentId,
                                                   const QStringList &detailDefs, const QString &listId,
                                                   const QList<int> &fieldIds, const ListRowVisitor &visit)
{
    resetPreparedQueries();
    const std::optional<OV_DataDef> reader = listReader(assortmentId, detailDefs, listId);
    if (!reader) {
        setLastError(tr("the list %1 is not read row by row").arg(listId));
        return false;
    }
    // The ids sorted with their indexes, for rows out of the articles' order.
    // They are ordered by their bytes (two integers compared), not by QUuid's
    // own order, which asks both ids for their variant at every compare.
    using IdKey = std::pair<quint64, quint64>;
    // The two halves serve just for sorting and comparing. What matters is that equal ids give
    // equal keys, and both sides of the search build theirs here.
    const auto keyOf = [](const QUuid &id) {
        uchar bytes[sizeof(QUuid)];
        std::memcpy(bytes, &id, sizeof(QUuid));
        return IdKey{qFromBigEndian<quint64>(bytes), qFromBigEndian<quint64>(bytes + 8)};
    };
    QList<std::pair<IdKey, qsizetype>> sorted;
    sorted.reserve(linkIds.size());
    for (qsizetype i = 0; i < linkIds.size(); ++i)
        sorted.append({keyOf(linkIds.at(i)), i});
    std::sort(sorted.begin(), sorted.end());
    // After sorting, equal ids stand next to each other, so one pass over neighbours finds a
    // duplicate.
    const auto twice = std::adjacent_find(sorted.cbegin(), sorted.cend(),
                                          [](const auto &a, const auto &b) { return a.first == b.first; });
    // The null id has the smallest key.
    if (twice != sorted.cend() || (!sorted.isEmpty() && sorted.first().first == IdKey{0, 0})) {
        setLastError(tr("the articles' links to the list %1 are not distinct").arg(listId));
        return false;
    }
    const int linkField = reader->masterFieldLinks().cbegin().value();
    // Rows mostly come in the articles' order: the article of the row
    // before and the next one are tried before the search.
    qsizetype at = 0;
    const auto toArticle = [&](const OrveloItem &row) {
        const QVariant link = row.value(linkField);
        // A link of another type cannot be read as a QUuid by the cast below. Such a row is
        // skipped, as is every row when there are no articles, for which index 0 would not exist.
        if (link.metaType().id() != QMetaType::QUuid || linkIds.isEmpty())
            return;
        const QUuid &id = *static_cast<const QUuid *>(link.constData());
        // With the links A, B, C, D and the rows A, A, B, D the index goes 0, 0, 1 without a
        // search. For D the next article is C, so the search runs and yields 3.
        if (linkIds.at(at) != id) {
            if (at + 1 < linkIds.size() && linkIds.at(at + 1) == id) {
                ++at;
            } else {
                const IdKey key = keyOf(id);
                const auto found = std::lower_bound(
                    sorted.cbegin(), sorted.cend(), key,
                    [](const std::pair<IdKey, qsizetype> &entry, const IdKey &k) { return entry.first < k; });
                // lower_bound returns the first key that is not smaller, which may be a different
                // id. A row whose article is not in linkIds is passed over without an error.
                if (found == sorted.cend() || found->first != key)
                    return;
                at = found->second;
            }
        }
        visit(at, row);
    };
    return m_details->visitListRows(*reader, listId, fieldIds, assortmentMasters(assortmentId), toArticle)
           || failWith(*m_details);
}

bool Orvelo_Artikel_Db_Object::loadDetailsFrom(ArticleList &articles, qsizetype from)
{
    if (!manager()->hasDataDef(QStringLiteral("article"))) {
        resetPreparedQueries();
        return true;
    }
    return loadDetailsFrom(articles, from, manager()->dataDef(QStringLiteral("article")).detailDataDefList());
}

// Loads the given detail definitions for the articles from index "from" to the end. Nothing to
// load is a success. A cancel also returns true, so a caller that has to know whether the details
// arrived must ask isCancelled().
bool Orvelo_Artikel_Db_Object::loadDetailsFrom(ArticleList &articles, qsizetype from, const QStringList &detailIds)
{
    resetUnheldQueries();
    if (from >= articles.size() || detailIds.isEmpty())
        return true;
    // The definitions load one by one into stand-ins that carry only the
    // articles' link values; the articles take the lists once every
    // definition is in, so a cancel or a failure leaves them as they were.
    QList<OrveloItem> standIns = linkStandIns(articles, from, detailIds);
    OV_DynamicDbObject::MasterList masters;
    masters.reserve(standIns.size());
    // Points into standIns, which must not grow or be copied for writing while the load runs. The
    // list is complete before the first pointer is taken.
    for (OrveloItem &standIn : standIns)
        masters.append(&standIn);
    emit itemsToProcess(int(detailIds.size()));
    const auto entriesOf = [](const QString &id) {
        return manager()->hasDataDef(id) ? manager()->dataDef(id).groupEntryDataDefId() : QString();
    };
    for (qsizetype i = 0; i < detailIds.size();) {
        if (isCancelled())
            return true;
        // Group definitions in a row over the same entries load together:
        // their entry rows are read once.
        QStringList together{detailIds.at(i)};
        const QString entries = entriesOf(detailIds.at(i));
        // With the definitions G1, G2, L, where G1 and G2 share their entries, the first round
        // loads G1 and G2 together and the second L alone. Just neighbours are joined, so the
        // order of the list decides how often entries are read.
        while (!entries.isEmpty() && i + together.size() < detailIds.size()
               && entriesOf(detailIds.at(i + together.size())) == entries)
            together.append(detailIds.at(i + together.size()));
        for (const QString &id : std::as_const(together)) {
            emit progressInfo(tr("loading objects: %1 ...").arg(id));
            // Counts from 0 and also moves the outer loop forward, which has no step of its own.
            // Without this increment the loop would load the same definitions again.
            emit itemsProcessed(int(i++));
        }
        if (!m_details->loadDetailLists(masters, together))
            return failWith(*m_details);
    }
    // Checked once more, because a cancel during the last load would otherwise hand over lists
    // that may be incomplete.
    if (isCancelled())
        return true;
    for (qsizetype i = 0; i < standIns.size(); ++i)
        takeLoadedDetails(articles[from + i], standIns.at(i));
    return true;
}

// Makes one light item per article with just the values by which details are linked. The links of
// a group's entry definition are collected too, since entries are matched to the article by their
// own fields. A field missing here would leave its details without a master to match.
QList<OrveloItem> Orvelo_Artikel_Db_Object::linkStandIns(const ArticleList &articles, qsizetype from,
                                                         const QStringList &detailIds)
{
    // A set, because many definitions link through the same article field, often the Id.
    QSet<int> linkFields;
    const auto addLinks = [&linkFields](const QString &id) {
        if (!manager()->hasDataDef(id))
            return;
        const QList<int> fields = manager()->dataDef(id).masterFieldLinks().keys();
        linkFields.unite(QSet<int>(fields.cbegin(), fields.cend()));
    };
    for (const QString &id : detailIds) {
        addLinks(id);
        if (manager()->hasDataDef(id))
            addLinks(manager()->dataDef(id).groupEntryDataDefId());
    }
    QList<OrveloItem> standIns;
    standIns.reserve(articles.size() - from);
    for (qsizetype i = from; i < articles.size(); ++i) {
        OrveloItem standIn;
        for (int field : std::as_const(linkFields))
            standIn.setValue(field, articles.at(i).value(field));
        standIns.append(standIn);
    }
    return standIns;
}

void Orvelo_Artikel_Db_Object::takeLoadedDetails(Orvelo_Artikel &article, const OrveloItem &standIn)
{
    // An article without loaded details is not touched (nor detached).
    if (!standIn.dynamicLists().isEmpty()) {
        // Starts from the lists the article already has: a loaded list replaces the one under the
        // same key, and the others stay. This allows loading some definitions now and others
        // later.
        OV_ListMap lists = article.dynamicLists();
        for (auto it = standIn.dynamicLists().cbegin(); it != standIn.dynamicLists().cend(); ++it)
            lists.insert(it.key(), it.value());
        article.setDynamicLists(lists);
    }
    if (!standIn.groups().isEmpty()) {
        QHash<OV_GroupKey, OV_GroupItem> groups;
        for (auto it = standIn.groups().cbegin(); it != standIn.groups().cend(); ++it)
            groups.insert(it.key(), it.value());
        article.addGroups(groups);
    }
}

// ---- writing ----

bool Orvelo_Artikel_Db_Object::saveArticleRows(ArticleList &items, int *newCount, int *modifiedCount,
                                               const QList<int> &setFieldIds)
{
    RowList added;
    RowList modified;
    RowList all;
    for (const Orvelo_Artikel &item : std::as_const(items)) {
        if (item.state() == OrveloItem::StateNew)
            added.append(&item);
        else if (item.state() == OrveloItem::StateModified)
            modified.append(&item);
        // Unchanged articles are included here, because their details can have changed although
        // the row itself did not.
        all.append(&item);
    }
    // The counts are set before the writing starts and are given even if the transaction then
    // fails.
    if (newCount)
        *newCount = int(added.size());
    if (modifiedCount)
        *modifiedCount = int(modified.size());
    // One change id for inserts, updates and details, so the history rows of one save belong
    // together.
    const QUuid changeId = QUuid::createUuid();
    return inTransaction([&]() {
        // New articles are inserted before their details are saved, so the detail rows find their
        // article.
        if (!added.isEmpty() && !insertWithHistoryRows(changeId, -1, added, -1, KeyMap()))
            return false;
        // The field list restricts the update alone; new articles are inserted without it.
        if (!updateWithHistoryRows(modified, changeId, KeyMap(), -1, setFieldIds))
            return false;
        return m_details->saveDetailLists(all, changeId) || failWith(*m_details);
    });
}

bool Orvelo_Artikel_Db_Object::saveArticles(ArticleList &items, int *newCount, int *modifiedCount)
{
    clearLastError();
    return saveArticleRows(items, newCount, modifiedCount);
}

bool Orvelo_Artikel_Db_Object::saveArticleColumns(ArticleList &items, const QList<int> &fieldIds)
{
    clearLastError();
    // The restriction applies to modified articles. The details of every passed article are saved
    // as well, as in saveArticles().
    return saveArticleRows(items, nullptr, nullptr, fieldIds);
}

bool Orvelo_Artikel_Db_Object::insertArticles(const ArticleList &articles)
{
    if (!insertOrUpdate(articles, -1, KeyMap()))
        return false;
    const int n = int(articles.size());
    emit itemsToProcess(n);
    // The whole write has finished by now, so these signals report afterwards: for 5 articles 2
    // and then 5, for one article 0 and then 1.
    if (n >= 1)
        emit itemsProcessed(n / 2);
    emit itemsProcessed(n);
    return true;
}

bool Orvelo_Artikel_Db_Object::saveSyncedArticle(Orvelo_Artikel &article)
{
    // An article without an id gets one in the caller's object before the insert, so the caller
    // knows the id under which the row is stored.
    if (OV_SqlDialect::variantToUuid(article.value(int(FieldId))).isNull())
        article.setValueShared(int(FieldId), QVariant(createUuid(1)));
    if (insertItem(article))
        return true;
    // Only a duplicate key leads on to the update. Any other error ends here, with the error of
    // the insert still set.
    if (errorKind() != DuplicateKey)
        return false;
    // The row with this Id exists: it takes the article's values.
    return update(ArticleList{article}, -1, KeyMap());
}

// ---- bulk state updates ----

OV_ArticleStatements Orvelo_Artikel_Db_Object::bulk()
{
    // The helper works on this object, so its errors appear in this object's lastError().
    return OV_ArticleStatements(*this);
}

bool Orvelo_Artikel_Db_Object::markGroupMapEntriesDeleted(const QList<QUuid> &articleIds)
{
    clearLastError();
    if (articleIds.isEmpty())
        return true;
    OV_ArticleStatements sql = bulk();
    const QString deleted = sql.quote(QStringLiteral("Deleted"));
    const QString text = QStringLiteral("UPDATE ") + sql.quote(QStringLiteral("GroupMapEntry")) + QStringLiteral(" SET ")
                         + deleted + QStringLiteral(" = ?, ") + sql.quote(QStringLiteral("DeleteDate"))
                         + QStringLiteral(" = ? WHERE (") + deleted + QStringLiteral(" IS NULL OR ") + deleted
                         + QStringLiteral(" = ?) AND ") + sql.quote(QStringLiteral("ArticleId"))
                         + QStringLiteral(" IN (%1)");
    // The values stand in the order of the question marks, with the ids after them. The last one
    // belongs to the condition on Deleted, which leaves entries that are already marked alone, so
    // they keep their first DeleteDate.
    const QVariantList before{1, sql.time(QDateTime::currentDateTime()), 0};
    return inTransaction([&]() {
        // The ids take the place of %1 in the text.
        return sql.runForIds(QStringLiteral("markGroupMapEntriesDeleted error:"), text, before, articleIds);
    });
}

namespace {

// "UPDATE Article SET Published = ?, LastPublished = (latest publish date of
// an action above 0) WHERE Id IN (articles with such a row ...)".
QString publishedSql(const OV_ArticleStatements &sql, const QString &articleCondition)
{
    const QString ps = sql.quote(kPublishState);
    const QString articleId = ps + QLatin1Char('.') + sql.quote(QStringLiteral("ArticleId"));
    const QString action = ps + QLatin1Char('.') + sql.quote(QStringLiteral("PublishAction"));
    const QString id = sql.quote(kTable) + QLatin1Char('.') + sql.quote(QStringLiteral("Id"));
    // The outer condition repeats the test for an action above 0. Without it an article that has
    // no such row would be marked as published, and its LastPublished would become null through
    // the MAX over no rows. The statement binds one value before those of articleCondition, which
    // has to begin with " AND ".
    return QStringLiteral("UPDATE ") + sql.quote(kTable) + QStringLiteral(" SET ")
           + sql.quote(QStringLiteral("Published")) + QStringLiteral(" = ?, ")
           + sql.quote(QStringLiteral("LastPublished")) + QStringLiteral(" = (SELECT MAX(")
           + ps + QLatin1Char('.') + sql.quote(QStringLiteral("PublishDate")) + QStringLiteral(") FROM ")
           + ps + QStringLiteral(" WHERE ") + articleId + QStringLiteral(" = ") + id + QStringLiteral(" AND ")
           + action + QStringLiteral(" > 0) WHERE ") + sql.quote(QStringLiteral("Id")) + QStringLiteral(" IN (SELECT ")
           + articleId + QStringLiteral(" FROM ") + ps + QStringLiteral(" WHERE ") + action
           + QStringLiteral(" > 0)") + articleCondition;
}

// The articles of the assortment, its id appended to values; none for
// every assortment.
QString assortmentCondition(const QUuid &assortmentId, const OV_ArticleStatements &sql, QVariantList &values)
{
    // A null id stands for all assortments: the condition is empty and no value is appended.
    // Otherwise the value goes to the end of the list, so the condition has to come last in the
    // statement.
    if (assortmentId.isNull())
        return QString();
    values.append(sql.uuid(assortmentId));
    return sql.quote(kTable) + QLatin1Char('.') + sql.quote(QStringLiteral("AssortmentId")) + QStringLiteral(" = ?");
}

} // namespace

bool Orvelo_Artikel_Db_Object::updateArticlePublishState(const QUuid &assortmentId)
{
    clearLastError();
    OV_ArticleStatements sql = bulk();
    // Both statement forms take these three values in the same order: the published flag, the
    // pending action to look for and the state it leads to. The assortment id follows from the
    // condition. A change to one form has to keep this order for the other.
    QVariantList values{sql.flag(true), publishActionPending, publishedState};
    const QString condition = assortmentCondition(assortmentId, sql, values);
    // The row form writes every article of the condition; without an
    // assortment (after an import) the grouped form writes only those
    // with a publish state.
    QString text = assortmentId.isNull() ? QString() : publishStateRowSql(sql, condition);
    // The dialect may return an empty text for the row form; the grouped form then does the work,
    // with the condition included.
    if (text.isEmpty())
        text = publishStateGroupSql(sql, condition);
    return sql.run(publishPrefix, text, values);
}

// Per article its own publish states in one row: published, the latest
// publish date and the published state if one of its actions is pending,
// each where it has an action above 0 (else its own values stay). Every
// article of the condition gets its row: no grouping of all states, no
// join.
QString Orvelo_Artikel_Db_Object::publishStateRowSql(const OV_ArticleStatements &sql, const QString &condition) const
{
    const QString article = sql.quote(kTable);
    const QString ps = sql.quote(kPublishState);
    const auto own = [&](const char *column) -> QString { return article + QLatin1Char('.') + sql.quote(str(column)); };
    const auto state = [&](const char *column) -> QString { return ps + QLatin1Char('.') + sql.quote(str(column)); };
    // An aggregate without GROUP BY returns one row even when no publish state matches. The count
    // is then 0, and the CASE branches give the article its own values back.
    const QString stated = QStringLiteral("COUNT(*) > 0");
    // The three result columns have to stand in the order of the column list given to
    // updateFromRowSql(). For states dated 1 and 5 March, one of them pending, the row is
    // published, the published state and 5 March. If none is pending, the MAX is null and COALESCE
    // keeps the article's state.
    const QString select =
        QStringLiteral("SELECT CASE WHEN ") + stated + QStringLiteral(" THEN ? ELSE ") + own("Published")
        + QStringLiteral(" END, COALESCE(MAX(CASE WHEN ") + state("PublishAction") + QStringLiteral(" = ? THEN ? END), ")
        + own("ArticleState") + QStringLiteral("), CASE WHEN ") + stated + QStringLiteral(" THEN MAX(")
        + state("PublishDate") + QStringLiteral(") ELSE ") + own("LastPublished") + QStringLiteral(" END FROM ") + ps
        + QStringLiteral(" WHERE ") + state("ArticleId") + QStringLiteral(" = ") + own("Id") + QStringLiteral(" AND ")
        + state("PublishAction") + QStringLiteral(" > 0");
    return dialect().updateFromRowSql(
        kTable, {QStringLiteral("Published"), QStringLiteral("ArticleState"), QStringLiteral("LastPublished")}, select,
        condition);
}

// The same through one grouped select of all publish states, joined.
QString Orvelo_Artikel_Db_Object::publishStateGroupSql(const OV_ArticleStatements &sql, const QString &condition) const
{
    const QString articleId = sql.quote(QStringLiteral("ArticleId"));
    // The inner select names its results after the article columns they will replace, and the
    // assignments below refer to them through the source name s.
    const QString action = sql.quote(QStringLiteral("PublishAction"));
    const QString published = sql.quote(QStringLiteral("Published"));
    const QString lastPublished = sql.quote(QStringLiteral("LastPublished"));
    const QString state = sql.quote(QStringLiteral("ArticleState"));
    // Per article with an action above 0: published, its latest publish
    // date, and the published state if one of its actions is pending (else
    // null: the state stays).
    const QString select = QStringLiteral("SELECT ") + articleId + QStringLiteral(", ? AS ") + published
                           + QStringLiteral(", MAX(") + sql.quote(QStringLiteral("PublishDate")) + QStringLiteral(") AS ")
                           + lastPublished + QStringLiteral(", MAX(CASE WHEN ") + action
                           + QStringLiteral(" = ? THEN ? END) AS ") + state + QStringLiteral(" FROM ")
                           + sql.quote(kPublishState) + QStringLiteral(" WHERE ") + action
                           + QStringLiteral(" > 0 GROUP BY ") + articleId;
    const QString article = sql.quote(kTable);
    const QString source = sql.quote(QStringLiteral("s"));
    const auto of = [](const QString &reference, const QString &column) -> QString { return reference + QLatin1Char('.') + column; };
    // The articles in their stored order: through the key index SQLite
    // rewrote them in random order, far slower. The assortment index keeps
    // its rows in stored order and spares the other assortments' rows.
    const OV_SqlDialect &d = dialect();
    QString match = d.withoutIndex(of(article, sql.quote(QStringLiteral("Id")))) + QStringLiteral(" = ")
                    + of(source, articleId);
    // The condition is appended behind the match, so its value is bound after the three of the
    // select.
    if (!condition.isEmpty())
        match += QStringLiteral(" AND ") + condition;
    return d.updateFromSelectSql(
        kTable, select, QStringLiteral("s"),
        {{QStringLiteral("ArticleState"), QStringLiteral("COALESCE(") + of(source, state) + QStringLiteral(", ")
                                              + of(article, state) + QLatin1Char(')')},
         {QStringLiteral("Published"), of(source, published)},
         {QStringLiteral("LastPublished"), of(source, lastPublished)}},
        match);
}

bool Orvelo_Artikel_Db_Object::updateArticlePublishState(const QList<QUuid> &articleIds, int articleState,
                                                         const QDateTime &changeTime)
{
    clearLastError();
    if (articleIds.isEmpty())
        return true;
    OV_ArticleStatements sql = bulk();
    // Taken once, so every portion of the ids gets the same change time.
    const QDateTime when = changeTime.isNull() ? QDateTime::currentDateTime() : changeTime;
    const QString stateSql = QStringLiteral("UPDATE ") + sql.quote(kTable) + QStringLiteral(" SET ")
                             + sql.quote(QStringLiteral("ArticleState")) + QStringLiteral(" = ?, ")
                             + sql.quote(QStringLiteral("Deleted")) + QStringLiteral(" = ?, ")
                             + sql.quote(QStringLiteral("LastChanged")) + QStringLiteral(" = ? WHERE ")
                             + sql.quote(QStringLiteral("Id")) + QStringLiteral(" IN (%1)");
    // The ids limit the update to the given articles; the inner select on its own would cover
    // every article with a publish state.
    const QString published = publishedSql(sql, QStringLiteral(" AND ") + sql.quote(QStringLiteral("Id"))
                                                    + QStringLiteral(" IN (%1)"));
    return inTransaction([&]() {
        // The publish dates are taken over before the actions are changed, because that step
        // selects by the action column that the last step overwrites. All three succeed together
        // or are undone.
        return sql.runForIds(publishPrefix, stateSql, {articleState, sql.flag(false), sql.time(when)}, articleIds)
               && sql.runForIds(publishPrefix, published, {sql.flag(true)}, articleIds)
               && updateArticlePublishAction(articleIds);
    });
}

bool Orvelo_Artikel_Db_Object::updateArticlePublishAction(const QList<QUuid> &articleIds)
{
    if (articleIds.isEmpty())
        return true;
    OV_ArticleStatements sql = bulk();
    const QString text = QStringLiteral("UPDATE ") + sql.quote(kPublishState) + QStringLiteral(" SET ")
                         + sql.quote(QStringLiteral("PublishAction")) + QStringLiteral(" = ? WHERE ")
                         + sql.quote(QStringLiteral("ArticleId")) + QStringLiteral(" IN (%1)");
    // Sets the action for every publish state of the articles, whatever the channel. It does not
    // clear the last error, as it also runs as a step of the update above.
    return inTransaction([&]() { return sql.runForIds(publishPrefix, text, {publishActionDone}, articleIds); });
}

bool Orvelo_Artikel_Db_Object::updateOuterPackagingState(const QList<QUuid> &articleIds,
                                                         const QDateTime &changeTime)
{
    clearLastError();
    if (articleIds.isEmpty())
        return true;
    OV_ArticleStatements sql = bulk();
    const QDateTime when = changeTime.isNull() ? QDateTime::currentDateTime() : changeTime;
    const auto col = [&sql](const char *alias, const char *column) -> QString {
        return QLatin1String(alias) + QLatin1Char('.') + sql.quote(str(column));
    };
    const QString article = sql.quote(kTable);
    const QString assortments = sql.quote(QStringLiteral("Assortments"));
    // The packed articles (a1) of the given outer packagings (a2), matched
    // by EAN within the client of the outer packaging's assortment.
    const QString select =
        QStringLiteral("SELECT ") + col("a1", "Id") + QLatin1Char(',') + col("a2", "ArticleState") + QLatin1Char(',')
        + col("a2", "Deleted") + QStringLiteral(" FROM ") + article + QStringLiteral(" a1 INNER JOIN ") + article
        + QStringLiteral(" a2 ON ") + col("a1", "UMVERPACKUNGEAN") + QStringLiteral(" = ") + col("a2", "EAN")
        + QStringLiteral(" INNER JOIN ") + assortments + QStringLiteral(" s1 ON ") + col("s1", "Id")
        + QStringLiteral(" = ") + col("a1", "AssortmentId") + QStringLiteral(" INNER JOIN ") + assortments
        + QStringLiteral(" s2 ON ") + col("s2", "Id") + QStringLiteral(" = ") + col("a2", "AssortmentId")
        + QStringLiteral(" WHERE ") + col("s1", "ClientId") + QStringLiteral(" = ") + col("s2", "ClientId")
        + QStringLiteral(" AND (") + col("a1", "ArticleState") + QStringLiteral(" <> ") + col("a2", "ArticleState")
        + QStringLiteral(" OR ") + col("a1", "Deleted") + QStringLiteral(" <> ") + col("a2", "Deleted")
        + QStringLiteral(") AND ") + col("a2", "Id") + QStringLiteral(" IN (%1)");
    // (state, deleted) -> the packed articles that take them.
    QHash<std::pair<int, bool>, QList<QUuid>> targets;
    QList<std::pair<int, bool>> order;
    const QString update = QStringLiteral("UPDATE ") + article + QStringLiteral(" SET ")
                           + sql.quote(QStringLiteral("ArticleState")) + QStringLiteral(" = ?, ")
                           + sql.quote(QStringLiteral("Deleted")) + QStringLiteral(" = ?, ")
                           + sql.quote(QStringLiteral("LastChanged")) + QStringLiteral(" = ? WHERE ")
                           + sql.quote(QStringLiteral("Id")) + QStringLiteral(" IN (%1)");
    return inTransaction([&]() {
        // The read is finished before the first update, which changes the very columns the select
        // compares.
        const bool read = sql.selectForIds(publishPrefix, select, {}, articleIds, [&](const QSqlQuery &query) {
            const std::pair<int, bool> state{query.value(1).toInt(), query.value(2).toBool()};
            if (!targets.contains(state))
                order.append(state);
            targets[state].append(OV_SqlDialect::variantToUuid(query.value(0)));
        });
        if (!read)
            return false;
        for (const auto &state : std::as_const(order)) {
            if (!sql.runForIds(publishPrefix, update, {state.first, sql.flag(state.second), sql.time(when)},
                               targets.value(state)))
                return false;
        }
        return true;
    });
}

bool Orvelo_Artikel_Db_Object::updatePoolArticleDeleteState(const QList<QUuid> &articleIds)
{
    clearLastError();
    if (articleIds.isEmpty())
        return true;
    OV_ArticleStatements sql = bulk();
    const QString prefix = QStringLiteral("updatePoolArticleDeleteState error:");
    const auto col = [&sql](const char *alias, const char *column) -> QString {
        return QLatin1String(alias) + QLatin1Char('.') + sql.quote(str(column));
    };
    // Both conditions on Deleted are bound: first true for the base, then false for the given
    // article.
    const QString article = sql.quote(kTable);
    // The deleted base (pool) articles of the given live articles.
    const QString select = QStringLiteral("SELECT DISTINCT ") + col("a2", "Id") + QStringLiteral(" FROM ") + article
                           + QStringLiteral(" a1 INNER JOIN ") + article + QStringLiteral(" a2 ON ") + col("a2", "Id")
                           + QStringLiteral(" = ") + col("a1", "BaseArticleId") + QStringLiteral(" WHERE ")
                           + col("a2", "Deleted") + QStringLiteral(" = ? AND ") + col("a1", "Deleted")
                           + QStringLiteral(" = ? AND ") + col("a1", "Id") + QStringLiteral(" IN (%1)");
    const QString update = QStringLiteral("UPDATE ") + article + QStringLiteral(" SET ")
                           + sql.quote(QStringLiteral("Deleted")) + QStringLiteral(" = ?, ")
                           + sql.quote(QStringLiteral("ArticleState")) + QStringLiteral(" = ? WHERE ")
                           + sql.quote(QStringLiteral("Id")) + QStringLiteral(" IN (%1)");
    return inTransaction([&]() {
        QList<QUuid> pool;
        // DISTINCT works within one statement. When the ids are split over several, two of them
        // can return the same base, so repeats are removed here as well.
        QSet<QUuid> seen;
        const bool read = sql.selectForIds(prefix, select, {sql.flag(true), sql.flag(false)}, articleIds,
                                           [&](const QSqlQuery &query) {
                                               const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
                                               if (!seen.contains(id)) {
                                                   seen.insert(id);
                                                   pool.append(id);
                                               }
                                           });
        // The bases lose their deletion mark and take the state for revived pool articles.
        return read && sql.runForIds(prefix, update, {sql.flag(false), revivedPoolState}, pool);
    });
}

// ---- deletion marks ----

void Orvelo_Artikel_Db_Object::markArticleDeleted(OrveloItem &item)
{
    // Changes the item in memory and writes nothing. The modified state set at the end is what
    // makes a later save write it as an update.
    item.setValue(QStringLiteral("Deleted"), 1);
    item.setValue(QStringLiteral("ArticleState"), deletedState);
    item.setValue(QStringLiteral("LastChanged"),
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    item.setState(OrveloItem::StateModified, false);
}

void Orvelo_Artikel_Db_Object::markDependentArticlesDeleted(const QUuid &articleId, const QString &ean)
{
    // The starting article counts as visited, so a chain that leads back to it ends there. Its own
    // row is not marked here; that is left to the caller.
    QSet<QUuid> visited{articleId};
    markDependents(articleId, ean, visited);
}

// Follows two kinds of dependence: articles that have this one as their base, and articles that
// name its EAN as their outer packaging. If A has the base B, and C is packed in A, then starting
// from B reaches A and through A also C.
void Orvelo_Artikel_Db_Object::markDependents(const QUuid &articleId, const QString &ean, QSet<QUuid> &visited)
{
    markGroupMapEntriesDeleted({articleId});
    markDependentRows(WhereBaseArticle, articleId, visited);
    // An empty EAN packs nothing.
    if (!ean.isEmpty())
        markDependentRows(WhereOuterEan, ean, visited);
}

bool Orvelo_Artikel_Db_Object::markDependentRows(int whereDefId, const QVariant &value, QSet<QUuid> &visited)
{
    // A list of its own for each level, because the recursion below runs further selects while
    // this loop is still going.
    ArticleList dependents;
    if (!select(dependents, {value}, whereDefId))
        return false;
    for (Orvelo_Artikel &article : dependents) {
        const QUuid id = OV_SqlDialect::variantToUuid(article.value(int(FieldId)));
        // Each article once per call: a cycle of packagings ends.
        if (visited.contains(id) || article.value(int(FieldDeleted)).toBool())
            continue;
        visited.insert(id);
        article.changeValue(int(FieldDeleted), true, true);
        article.changeValue(int(FieldLastChanged), QDateTime::currentDateTime());
        update(ArticleList{article}, -1, KeyMap());
        // The row is written before its own dependents are followed, and it was entered as visited
        // before that.
        markDependents(id, article.value(int(FieldEan)).toString(), visited);
    }
    return true;
}

QString Orvelo_Artikel_Db_Object::updateMultiSql(const QStringList &multiKeys, int whereDefId, int count) const
{
    // Builds the text for updateMulti(): the SET list comes first, so the values to set have to be
    // bound before those to match. count is the number of places for each key that has several
    // values.
    return QStringLiteral("UPDATE ") + dialect().quote(tableName()) + QStringLiteral(" SET ")
           + updateSetListSql(whereDefId)
           + whereInSql(tableDefinition.whereElements(whereDefId), multiKeys, count);
}

// Writes the same values to the rows matched by the keys in matchValues. A key with one value is
// compared directly, and a key with several becomes a list that is split over as many statements
// as needed, in one transaction.
bool Orvelo_Artikel_Db_Object::updateMulti(const QHash<QString, QVariantList> &matchValues, int whereDefId,
                                           const KeyMap &values)
{
    clearLastError();
    // Refused with false and without an error text, so no update runs without a match.
    if (matchValues.isEmpty())
        return false;
    QStringList multiKeys;
    qsizetype longest = 0;
    for (auto it = matchValues.cbegin(); it != matchValues.cend(); ++it) {
        // A key without values matches no row.
        if (it.value().isEmpty())
            return true;
        if (it.value().size() > 1)
            multiKeys.append(it.key());
        longest = qMax(longest, it.value().size());
    }
    OV_ArticleStatements sql = bulk();
    const auto columnType = [this](const QString &column) {
        return tableDefinition.fieldsByName().value(column).metaType().id();
    };
    QVariantList setValues;
    // The values are collected in the order of updateFieldIds(), the order the SET list has to
    // share, and not in the order of the caller's map.
    for (int fieldId : updateFieldIds(whereDefId)) {
        const auto found = values.constFind(fieldId);
        if (found != values.constEnd())
            setValues.append(sql.value(found.value(), columnType(tableDefinition.fieldNamesById().value(fieldId))));
    }
    // The matched elements with their column types, and whether each takes a list.
    struct Match
    {
        QVariantList values;
        int type;
        bool multi;
    };
    // Follows the order of the where elements instead of the hash, whose order is arbitrary, so
    // each value meets its own question mark.
    QList<Match> matches;
    int single = 0;
    for (const OV_WhereElement &element : tableDefinition.whereElements(whereDefId)) {
        const auto list = matchValues.constFind(element.fieldName);
        if (list == matchValues.constEnd())
            continue;
        const bool multi = multiKeys.contains(element.fieldName);
        matches.append({list.value(), columnType(element.fieldName), multi});
        if (!multi)
            ++single;
    }
    // The places left after the fixed values are shared among the list keys: with 900 places and
    // two lists, a statement takes 450 values of each. At least one value is taken, as the loop
    // would otherwise not move on.
    const int perStatement = multiKeys.isEmpty()
                                 ? 1
                                 : qMax(1, sql.idsPerStatement(int(setValues.size()) + single)
                                               / int(multiKeys.size()));
    return inTransaction([&]() {
        // Runs once when no key has a list, since perStatement and longest are then both 1. With
        // 1000 values and 450 per statement it runs three times, for 450, 450 and 100.
        for (qsizetype first = 0; first < qMax<qsizetype>(1, longest); first += perStatement) {
            const int count = int(qMin<qsizetype>(perStatement, longest - first));
            QVariantList bound = setValues;
            for (const Match &match : std::as_const(matches)) {
                // A single value is repeated in every statement; just the lists are cut into
                // portions.
                const QVariantList part = match.multi ? match.values.mid(first, count) : match.values;
                for (const QVariant &v : part)
                    bound.append(sql.value(v, match.type));
            }
            const QString text = updateMultiSql(multiKeys, whereDefId, multiKeys.isEmpty() ? 1 : count);
            if (!sql.run(QStringLiteral("updateMulti error : "), text, bound))
                return false;
        }
        return true;
    });
}
