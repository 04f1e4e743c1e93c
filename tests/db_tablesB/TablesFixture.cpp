#include "TablesFixture.h"

#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/OV_AssortmentSync_Db_Object.h"
#include "db/tables/OV_AssortmentSync_Items_Db_Object.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_GroupMapEntryPublishState_Db_Object.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "db/tables/Orvelo_RefArtikel_Db_Object.h"

#include <QMetaType>
#include <QSqlQuery>

StubTable::StubTable(const QString &name, const QList<Column> &columns)
    : m_columns(columns)
{
    setTableName(name);
}

void StubTable::defineTable()
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const auto &[name, fieldId, type] = m_columns.at(i);
        if (i == 0)
            tableDefinition.addPrimaryKeyField(name, fieldId, type);
        else
            tableDefinition.addField(name, fieldId, type, type == QMetaType::QString ? 100 : -1);
    }
}

namespace {

StubTable::Column col(const char *name, int id, int type)
{
    return {QString::fromLatin1(name), id, type};
}

constexpr int Uuid = QMetaType::QUuid;
constexpr int Text = QMetaType::QString;

// Decided by the table's name, not its C++ type. Set-up and tableName() both ask here, so a table
// is created and addressed in the same place.
bool isClassTable(const Orvelo_DB_BaseObject &table)
{
    return TableTestSupport::isClassTable(table.tableName());
}

} // namespace

// Stops at the first problem and returns its text; tables made before it stay. Call it once per
// fixture, because it appends to the lists without emptying them.
QString TablesFixture::setUp(const QString &prefix)
{
    if (!fixture.setUp(prefix))
        return fixture.problem();
    // Kept as a member because db() hands out this connection's database for as long as the tests
    // run.
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    // Over ODBC the class-system database is made when it is first used; the
    // class tables below are created through the main connection.
    if (OV_SqlDriver(connection.driverName()).isOdbc() && !connection.eclassDatabase().isOpen())
        return QStringLiteral("class-system database did not open: ") + connection.lastError();
    using namespace Stub;
    // Ownership goes to stubs and a plain pointer to tables. The pointer stays good when the
    // vector grows, because only the unique_ptr moves and not the table.
    const auto add = [this](const char *name, const QList<StubTable::Column> &columns) {
        stubs.push_back(std::make_unique<StubTable>(QString::fromLatin1(name), columns));
        tables.append(stubs.back().get());
    };
    add("Assortments",
        {col("Id", AssortmentId, Uuid), col("AssortmentName", AssortmentName, Text),
         col("HerstellerKuerzel", AssortmentMaker, Text)});
    add("Article",
        {col("Id", ArticleId, Uuid), col("AssortmentId", ArticleAssortmentId, Uuid),
         col("BaseArticleId", ArticleBaseArticleId, Uuid), col("EAN", ArticleEan, Text),
         col("URSPRUNGSSORTIMENT", ArticleOrigin, Text), col("ArticleType", ArticleType, QMetaType::Int),
         col("ArticleState", ArticleState, QMetaType::Int),
         col("Published", ArticlePublished, QMetaType::Bool), col("Deleted", ArticleDeleted, QMetaType::Bool),
         col("CreateDate", ArticleCreateDate, QMetaType::QDateTime),
         col("LastChanged", ArticleLastChanged, QMetaType::QDateTime),
         col("PFLEGESTATUS", ArticleCare, QMetaType::Int)});
    add("ArticleXAssortment",
        {col("ArticleId", LinkArticleId, Uuid), col("AssortmentId", LinkAssortmentId, Uuid)});
    // A key is all these need: tests insert bare ids here for other rows to refer to.
    for (const char *name :
         {"Flags", "Clients", "GroupMapEntry", "TargetSystem", "ValidationProfileEntry", "sys_class_system"})
        add(name, {col("Id", PlainId, Uuid)});
    // One row per text key and language: the key column is a row id of its own.
    add("sys_class_system_translations",
        {col("RowId", TranslationRowId, Uuid), col("Id", TranslationId, Uuid),
         col("SystemId", TranslationSystemId, Uuid), col("Translation", Translation, Text),
         col("ISOLanguageCode", TranslationLanguage, Text)});
    // Singletons, not owned here. Units and data types stand before the properties that name them,
    // and classes, properties and values before the tables that link them.
    tables += QList<Orvelo_DB_BaseObject *> {OV_ArticleXFlags_DB_Object::instance(),
                                             Orvelo_RefArtikel_Db_Object::instance(),
                                             Orvelo_Medien_DB_Object::instance(),
                                             OV_ArticlePublishState_Db_Object::instance(),
                                             OV_GroupMapEntryPublishState_Db_Object::instance(),
                                             OV_AssortmentSync_Db_Object::instance(),
                                             OV_AssortmentSync_Items_Db_Object::instance(),
                                             OV_TargetSystemToValidationProfile_Db_Object::instance(),
                                             OV_User_Db_Object::instance(),
                                             OV_Scope_Db_Object::instance(),
                                             OV_UserGroups_Db_Object::instance(),
                                             OV_User_X_Clients_Db_Object::instance(),
                                             OV_User_X_UserGroups_Db_Object::instance(),
                                             OV_UserGroups_X_Scope_Db_Object::instance(),
                                             OV_ClassSystemUnits_Db_Object::instance(),
                                             OV_ClassSystemDataTypes_Db_Object::instance(),
                                             OV_ClassSystemProperty_Db_Object::instance(),
                                             OV_ClassSystemValue_Db_Object::instance(),
                                             OV_ClassSystemClasses_Db_Object::instance(),
                                             OV_ClassSystemClassesXProperties::instance(),
                                             OV_ClassSystemPropertiesXValues::instance(),
                                             OV_ClassSystemCCxPRxVA_Db_Object::instance()};
    add("sys_class_class_x_keyword",
        {col("Id", KeywordLinkId, Uuid), col("ClassId", KeywordClassId, Uuid),
         col("KeywordId", KeywordId, Uuid)});
    // as_const keeps the loop from detaching the shared list.
    for (Orvelo_DB_BaseObject *table : std::as_const(tables)) {
        // What the schema creator does for the class-system tables.
        table->setUseEclassDatabase(isClassTable(*table));
        // For the singletons this reaches past the fixture: whatever gets them through instance()
        // afterwards works on the same object with this connection.
        table->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*table, db());
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

void TablesFixture::tearDown()
{
    fixture.tearDown();
}

void TablesFixture::clear()
{
    // Backwards, so that rows which refer to others go before the rows they refer to. The index
    // has to be signed: with an unsigned one the test for >= 0 would hold forever.
    for (qsizetype i = tables.size() - 1; i >= 0; --i)
        exec(QStringLiteral("DELETE FROM ") + tableName(*tables.at(i)));
}

// The result is ready to be put into a statement and must not be quoted again.
QString TablesFixture::tableName(const Orvelo_DB_BaseObject &table) const
{
    return isClassTable(table) ? fixture.classTable(table.tableName()) : dialect().quote(table.tableName());
}

// The condition comes without the word WHERE, and its placeholders are filled from values in
// order: "ShortName = ?" with "mm" counts the units of that name. Without a condition the whole
// table is counted.
int TablesFixture::count(const Orvelo_DB_BaseObject &table, const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), tableName(table), TableTestSupport::whereClause(where), values);
}

// Compares the name exactly, case included. The real tables are not found here, and an unknown
// name gives nullptr.
StubTable *TablesFixture::stub(const QString &name) const
{
    for (const auto &table : stubs) {
        if (table->tableName() == name)
            return table.get();
    }
    return nullptr;
}

QString TablesFixture::insert(const QString &name, const QList<std::pair<int, QVariant>> &values)
{
    StubTable *table = stub(name);
    OrveloItem row;
    for (const auto &[fieldId, value] : values)
        row.setValue(fieldId, value);
    return table->insertItem(row) ? QString() : table->lastError();
}

// Runs on the main connection; class tables are reached through the full name from tableName().
QString TablesFixture::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(db(), sql, values);
}

// The same name gives the same id until the caller clears the hash, so id("A1") can be written
// wherever that row is meant. After clearing, the name gets a new id.
QUuid TablesFixture::namedId(QHash<QString, QUuid> &ids, const char *name)
{
    const QString key = QString::fromLatin1(name);
    if (!ids.contains(key))
        ids.insert(key, QUuid::createUuid());
    return ids.value(key);
}
