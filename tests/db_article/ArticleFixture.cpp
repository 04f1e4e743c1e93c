/*
 * Prepares a small article database for tests and offers helpers that build items, write rows and
 * read them back. Backend::setUp first loads the data model, then opens the database and creates
 * the tables from the definitions in that model, so the model has to come first. Items are built
 * in memory by article() and detail() and reach the database through Backend::store, while the
 * support rows are written with plain SQL. The model lives in the shared object manager and table
 * registry, which loadModel() changes for the whole process. Problems travel as text, where an
 * empty string means success.
 */
#include "ArticleFixture.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "db/tables/OV_TableObjects.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace ArticleFixture {

namespace {

// Masters before their details.
const QStringList kSupportTables{"Assortments", "ArticlePublishState", "GroupMapEntry"};
// Used both as table names and as definition ids. They are created after the article table and
// emptied before it, since their foreign keys refer to it.
const QStringList kDetailTables{"ArtText", "ArtPrice", "ArtMedia"};

// The Article table is not defined here although the three detail tables refer to it; loadModel()
// registers it from its class before parsing. The three support tables have a table definition but
// no entry under "dataDef", so they can be reached as tables but not as details of an article.
const char *const kDocument = R"({
"articleFields": [],
"tableDefs": [
 {"tableName": "Assortments",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "ClientId", "type": "Uuid"}],
  "updateWhere": ["Id"]},
 {"tableName": "ArticlePublishState",
  "primaryKey": [{"name": "ArticleId", "type": "Uuid"}, {"name": "ChannelId", "type": "Uuid"},
                 {"name": "AssortmentId", "type": "Uuid"}],
  "fields": [{"name": "ArticleId", "type": "Uuid"}, {"name": "ChannelId", "type": "Uuid"},
             {"name": "AssortmentId", "type": "Uuid"}, {"name": "PublishAction", "type": "Int"},
             {"name": "PublishDate", "type": "DateTime"}],
  "updateWhere": ["ArticleId", "ChannelId"]},
 {"tableName": "GroupMapEntry",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "ArticleId", "type": "Uuid"},
             {"name": "Deleted", "type": "Int"}, {"name": "DeleteDate", "type": "DateTime"}],
  "updateWhere": ["Id"]},
 {"tableName": "ArtText", "dataDefId": "ArtText", "createHistory": true,
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "ArticleId", "type": "Uuid"},
             {"name": "Lang", "type": "String", "length": 5}, {"name": "Text", "type": "String", "length": 200}],
  "foreignKeys": [{"name": "ArtText_ArticleId_fk", "referenceTable": "Article",
                   "referenceFields": {"ArticleId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["ArticleId"]},
 {"tableName": "ArtPrice", "dataDefId": "ArtPrice", "createHistory": true,
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "ArticleId", "type": "Uuid"},
             {"name": "Kind", "type": "Int"}, {"name": "Price", "type": "Double"}],
  "foreignKeys": [{"name": "ArtPrice_ArticleId_fk", "referenceTable": "Article",
                   "referenceFields": {"ArticleId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["ArticleId"]},
 {"tableName": "ArtMedia", "dataDefId": "ArtMedia", "createHistory": true,
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "ArticleId", "type": "Uuid"},
             {"name": "File", "type": "String", "length": 120}],
  "foreignKeys": [{"name": "ArtMedia_ArticleId_fk", "referenceTable": "Article",
                   "referenceFields": {"ArticleId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["ArticleId"]}
],
"dataDef": [
 {"dataDefId": "ArtText", "tableName": "ArtText", "masterDataDefId": "article", "masterTable": "Article",
  "fields": ["ArticleId", "Id", "Lang", "Text"], "masterKey": "ArticleId", "autoId": "Id", "key": ["Lang"]},
 {"dataDefId": "ArtPrice", "tableName": "ArtPrice", "masterDataDefId": "article", "masterTable": "Article",
  "fields": ["ArticleId", "Id", "Kind", "Price"], "masterKey": "ArticleId", "autoId": "Id", "key": ["Kind"]},
 {"dataDefId": "ArtMedia", "tableName": "ArtMedia", "masterDataDefId": "article", "masterTable": "Article",
  "fields": ["ArticleId", "File", "Id"], "masterKey": "ArticleId", "autoId": "Id", "key": ["File"]}
]
})";

OV_DataObjectManager *manager()
{
    return OV_DataObjectManager::instance();
}

// Runs the CREATE TABLE statement first and the index statements after it, as an index needs its
// table. It stops at the first failure and returns the driver's text with the statement that
// caused it; what ran before that stays in the database.
QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db, const QString &driverName)
{
    const QStringList statements = QStringList{table.createTableSql(driverName)} + table.createIndexSql();
    for (const QString &sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return query.lastError().text() + QStringLiteral(" sql: ") + sql;
    }
    return QString();
}

// The definition comes from the registry by name, so loadModel() must have run. The caller owns
// the object.
std::unique_ptr<OV_DynamicDbObject> dynamicTable(const QString &table, const Orvelo_DB_Connection &connection)
{
    auto object = std::make_unique<OV_DynamicDbObject>();
    object->setTableDef(OV_TableDefRegistry::value(table));
    object->setConnection(connection);
    return object;
}

} // namespace

QString loadModel()
{
    // The manager is a shared instance, so definitions left by an earlier load would otherwise mix
    // with the test model.
    manager()->reset();
    // The test model: the article table and the test's own detail tables;
    // the other fixed tables stay out of it.
    for (const QString &table : OV_TableObjects::names())
        OV_BuiltinTables::setTableDefSource(table, {});
    // Registered before the document is parsed, because the document's details name "article" as
    // their master and the Article table in their foreign keys.
    Orvelo_Artikel_Db_Object::registerTableDefSource();
    Orvelo_Artikel::registerArticleFields();
    manager()->parseConfig(QJsonDocument::fromJson(QByteArray(kDocument)));
    // A problem counts when its text contains "Art", in this exact case. That covers the article
    // and the ArtText, ArtPrice and ArtMedia definitions; a problem that names nothing of the kind
    // is passed over.
    for (const QString &problem : manager()->definitionErrors()) {
        if (problem.contains(QLatin1String("Art")))
            return problem;
    }
    // The helpers below read and write items by the table class's field numbers. If the item
    // definition numbered its id differently, idOf() would read another field, so a mismatch ends
    // the load.
    if (Orvelo_Artikel::idFieldId() != Orvelo_Artikel_Db_Object::FieldId)
        return QStringLiteral("the article definition is not linked to the article table");
    return QString();
}

// The defaults are written first and the given values after them, so a caller's value wins:
// {"Deleted", true} replaces the false set here. Keys are column names of the Article table and
// are turned into field numbers through its definition. The assortment id is not checked; a row
// for it must exist by the time the article is stored.
Orvelo_Artikel article(const QUuid &assortmentId, const QString &ean, const QVariantHash &values)
{
    Orvelo_Artikel item;
    item.setDataDef(QStringLiteral("article"));
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldId), QUuid::createUuid());
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldAssortmentId), assortmentId);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), ean);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldDeleted), false);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldArticleState), 0);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldLastChanged), now());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        item.setValue(OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(it.key()), it.value());
    // Set after the values, so the item leaves as new whatever setting them did to its state.
    item.setState(OrveloItem::StateNew, false);
    return item;
}

// Fields are addressed by name here, as the detail definitions have their own fields. The link to
// the master is the article's id, copied at this moment: a later change of that id does not reach
// the entry. Given values come last and can replace both ids.
OrveloItem detail(const QString &dataDefId, const Orvelo_Artikel &article, const QVariantHash &values)
{
    OrveloItem entry(dataDefId);
    entry.setValue(QStringLiteral("Id"), QUuid::createUuid());
    entry.setValue(QStringLiteral("ArticleId"), article.value(int(Orvelo_Artikel_Db_Object::FieldId)));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entry.setValue(it.key(), it.value());
    entry.setState(OrveloItem::StateNew, false);
    return entry;
}

void addDetail(Orvelo_Artikel &article, const QString &dataDefId, const OrveloItem &entry)
{
    // A local copy of the lists is changed and then set back; without setDynamicLists() the new
    // entry would be lost. The index operator creates the list when the article has no entry of
    // this definition yet.
    OV_ListMap lists = article.dynamicLists();
    lists[manager()->dataDefNo(dataDefId)].append(entry);
    article.setDynamicLists(lists);
}

// Looks the list up by the definition's number, the same key addDetail() writes under. An article
// without entries of that definition gives an empty list.
QList<OrveloItem> details(const Orvelo_Artikel &article, const QString &dataDefId)
{
    return article.dynamicLists().value(manager()->dataDefNo(dataDefId));
}

// Reads the field at the article table's id number, so the item must be one that keeps its id
// there. The conversion lets ids set in memory and ids read back from a database be compared as
// QUuid.
QUuid idOf(const OrveloItem &item)
{
    return OV_SqlDialect::variantToUuid(item.value(int(Orvelo_Artikel_Db_Object::FieldId)));
}

// Without the fraction of a second, a stored time can be compared for equality with the one passed
// in, even where a column does not keep milliseconds.
QDateTime now()
{
    return TableTestSupport::nowToSeconds();
}

// ---- Backend ----

QString Backend::setUp(const QString &prefix)
{
    // Comes first, because the table objects further down take their definitions from the registry
    // that this call fills.
    const QString problem = loadModel();
    if (!problem.isEmpty())
        return QStringLiteral("test data model: ") + problem;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("cannot open the test database: ") + connection.lastError();
    OV_TableObjectFactory::setConnection(connection);
    const QString driver = connection.driverName();
    // Assortments has to exist before the article table, as an article's assortment is a foreign
    // key.
    for (const QString &name : kSupportTables) {
        const QString error = createTable(*dynamicTable(name, connection), db(), driver);
        if (!error.isEmpty())
            return error;
    }
    articles = std::make_unique<Orvelo_Artikel_Db_Object>();
    articles->setConnection(connection);
    QString error = createTable(*articles, db(), driver);
    if (error.isEmpty())
        error = createTable(*articles->historyTable(false), db(), driver);
    // The check at the top of the loop also catches an error from the article table or its history
    // table, since the variable is carried in. An error from the last detail table leaves through
    // the return after the loop.
    for (const QString &name : kDetailTables) {
        if (!error.isEmpty())
            return error;
        std::unique_ptr<OV_DynamicDbObject> table = dynamicTable(name, connection);
        error = createTable(*table, db(), driver);
        if (error.isEmpty())
            error = createTable(*table->historyTable(false), db(), driver);
    }
    return error;
}

void Backend::tearDown()
{
    // The table object holds the connection, so it goes before the connection is closed, and the
    // fixture that provided the database goes last. Resetting is harmless when setUp() stopped
    // before the object was created.
    articles.reset();
    connection.close();
    fixture.tearDown();
}

void Backend::clear()
{
    // Rows are deleted from the referring side first: details before Article, and Article before
    // Assortments. The detail loop gives six names, such as ArtText and ArtTexthistory, and the
    // list below adds five, so eleven DELETE statements run and the tables themselves stay for the
    // next test.
    QStringList tables;
    for (const QString &name : kDetailTables)
        tables << name << name + QStringLiteral("history");
    tables << QStringLiteral("GroupMapEntry") << QStringLiteral("ArticlePublishState")
           << QStringLiteral("Articlehistory") << QStringLiteral("Article") << QStringLiteral("Assortments");
    for (const QString &table : std::as_const(tables))
        exec(QStringLiteral("DELETE FROM ") + dialect().quote(table));
}

QVariant Backend::uuid(const QUuid &id) const
{
    return dialect().uuidValue(id);
}

QString Backend::exec(const QString &sql, const QVariantList &values)
{
    // A raw statement names no column definition, so the type is passed as unknown. The conversion
    // still matters: an id has to be bound in the form the back end stores.
    QVariantList bound;
    for (const QVariant &value : values)
        bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect(), OV_SqlDriver(connection.driverName())));
    return BackendFixture::exec(db(), sql, bound);
}

QVariant Backend::scalar(const QString &sql, const QVariantList &values)
{
    // Converted in the same way as in exec(), so an id in a condition matches the id that exec()
    // wrote.
    QVariantList bound;
    for (const QVariant &value : values)
        bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect(), OV_SqlDriver(connection.driverName())));
    return BackendFixture::scalar(db(), sql, bound);
}

int Backend::count(const QString &table, const QString &where, const QVariantList &values)
{
    // The condition is appended as it stands and must begin with a space and WHERE: " WHERE
    // PublishAction = ?" with {30}. An empty one counts the whole table.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + dialect().quote(table) + where, values).toInt();
}

QUuid Backend::addAssortment(const QUuid &clientId)
{
    // The id is made here rather than by the database, so it is known without reading the row
    // back. A null id is returned on failure.
    const QUuid id = QUuid::createUuid();
    const QString error = exec(QStringLiteral("INSERT INTO Assortments (Id, ClientId) VALUES (?, ?)"), {id, clientId});
    if (error.isEmpty())
        return id;
    // The article insert that follows fails on its foreign key; this says why.
    qWarning("addAssortment failed: %s", qPrintable(error));
    return QUuid();
}

QString Backend::store(const QList<Orvelo_Artikel> &items)
{
    if (articles->insert(items, -1))
        return QString();
    return articles->lastError();
}

QString Backend::addPublishState(const QUuid &articleId, const QUuid &channelId, const QUuid &assortmentId,
                                 int action, const QDateTime &publishDate)
{
    return exec(QStringLiteral("INSERT INTO ArticlePublishState (ArticleId, ChannelId, AssortmentId, "
                               "PublishAction, PublishDate) VALUES (?, ?, ?, ?, ?)"),
                {articleId, channelId, assortmentId, action, publishDate});
}

QString Backend::addGroupMapEntry(const QUuid &articleId, const QVariant &deleted, const QVariant &deleteDate)
{
    // Each call makes a new entry id, so one article can get several entries. The mark and the
    // date are variants so that a test can write NULL as well as 0 or 1.
    return exec(QStringLiteral("INSERT INTO GroupMapEntry (Id, ArticleId, Deleted, DeleteDate) VALUES (?, ?, ?, ?)"),
                {QUuid::createUuid(), articleId, deleted, deleteDate});
}

QVariant Backend::column(const QUuid &articleId, const QString &column)
{
    // Returns the value as the driver delivers it. That suits numbers and flags read with toInt()
    // or toBool(); the form of a date can differ between back ends.
    return scalar(QStringLiteral("SELECT ") + dialect().quote(column) + QStringLiteral(" FROM Article WHERE Id = ?"),
                  {articleId});
}

} // namespace ArticleFixture
