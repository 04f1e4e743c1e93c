/*
 * Builds the database that the article cache tests run against and fills it with rows. setUp first
 * loads a reduced data model into the process-wide OV_DataObjectManager, then opens one connection
 * and creates the tables through it, and the remaining methods share that connection. Clients and
 * texts are written as plain SQL through exec, assortments and articles through their table
 * objects. A test class calls setUp once, clear before each test and tearDown at the end.
 */
#include "ListModelFixture.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableObjectFactory.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_TableObjects.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSet>

namespace ListModelFixture {

namespace {

// Defines only the detail side. "Article" and "article" are named here but not defined, so they
// have to come from the registrations made before parsing. Rows are selected by ArticleId, which
// is how the texts of one article are found, and the foreign key cascades deletes from Article to
// ArtText.
const char *const kListModelDocument = R"({
"articleFields": [],
"tableDefs": [
 {"tableName": "ArtText", "dataDefId": "ArtText",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "ArticleId", "type": "Uuid"},
             {"name": "Lang", "type": "String", "length": 5}, {"name": "Text", "type": "String", "length": 200}],
  "foreignKeys": [{"name": "ArtText_ArticleId_fk", "referenceTable": "Article",
                   "referenceFields": {"ArticleId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["ArticleId"]}
],
"dataDef": [
 {"dataDefId": "ArtText", "tableName": "ArtText", "masterDataDefId": "article", "masterTable": "Article",
  "fields": ["ArticleId", "Id", "Lang", "Text"], "masterKey": "ArticleId", "autoId": "Id", "key": ["Lang"]}
]
})";

// Tables created and emptied, masters first.
const QStringList kListModelFixedTables{"Clients", "Assortments", "Article"};

// Returns the first problem found, or an empty string. The manager is a singleton, so reset comes
// first and drops what an earlier load in the same process left there.
QString listModelLoadModel()
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    manager->reset();
    // Every built-in table outside the fixed list gets an empty definition source, which keeps the
    // model down to the tables this fixture creates.
    const QSet<QString> keep(kListModelFixedTables.cbegin(), kListModelFixedTables.cend());
    for (const QString &table : OV_TableObjects::names()) {
        if (!keep.contains(table))
            OV_BuiltinTables::setTableDefSource(table, {});
    }
    Orvelo_Artikel_Db_Object::registerTableDefSource();
    Orvelo_Artikel::registerArticleFields();
    manager->parseConfig(QJsonDocument::fromJson(QByteArray(kListModelDocument)));
    // Only problems that mention ArtText stop the setup; those about other definitions are passed
    // over.
    for (const QString &problem : manager->definitionErrors()) {
        if (problem.contains(QLatin1String("ArtText")))
            return problem;
    }
    if (Orvelo_Artikel::idFieldId() != Orvelo_Artikel_Db_Object::FieldId)
        return QStringLiteral("the article definition is not linked to the article table");
    return QString();
}

} // namespace

// Asks the manager on each call instead of keeping the number, so the answer belongs to the model
// loaded at that moment. Call it after setUp.
int textDataDefNo()
{
    return OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ArtText"));
}

// The first error wins: once one table fails, the later creations are skipped, though their
// objects are still built. If the model, the fixture or the connection fails, the method returns
// before any table object exists.
QString Backend::setUp(const QString &prefix)
{
    const QString problem = listModelLoadModel();
    if (!problem.isEmpty())
        return QStringLiteral("test data model: ") + problem;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("cannot open the test database: ") + connection.lastError();
    OV_TableObjectFactory::setConnection(connection);
    // A local object is enough, since addClient writes its rows with plain SQL.
    Orvelo_Client_Db_Object clients;
    clients.setConnection(connection);
    QString error = TableTestSupport::createNamedTable(clients, db());
    assortments = std::make_unique<Orvelo_Assortment_Db_Object>();
    assortments->setConnection(connection);
    if (error.isEmpty())
        error = TableTestSupport::createNamedTable(*assortments, db());
    articles = std::make_unique<Orvelo_Artikel_Db_Object>();
    articles->setConnection(connection);
    if (error.isEmpty())
        error = TableTestSupport::createNamedTable(*articles, db());
    texts = std::make_unique<OV_DynamicDbObject>();
    // The definition comes from the registry, so the model must have been loaded by now.
    texts->setTableDef(OV_TableDefRegistry::value(QStringLiteral("ArtText")));
    texts->setConnection(connection);
    if (error.isEmpty())
        error = TableTestSupport::createNamedTable(*texts, db());
    return error;
}

// The table objects hold the connection and therefore go first. Assigning a default connection
// then drops the handle kept here before the fixture tears down, as Qt wants no QSqlDatabase copy
// in use when a connection is removed.
void Backend::tearDown()
{
    texts.reset();
    articles.reset();
    assortments.reset();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

void Backend::clear()
{
    // Details go before masters so that no foreign key blocks a delete: ArtText, then Article,
    // Assortments and Clients, the fixed list read backwards.
    exec(QStringLiteral("DELETE FROM ") + dialect().quote(QStringLiteral("ArtText")));
    for (auto it = kListModelFixedTables.crbegin(); it != kListModelFixedTables.crend(); ++it)
        exec(QStringLiteral("DELETE FROM ") + dialect().quote(*it));
}

// Returns the error text, or an empty string on success. Values are bound by position, one for
// each question mark, after conversion to the form the current dialect and driver take.
QString Backend::exec(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    const OV_SqlDriver driver(connection.driverName());
    for (const QVariant &value : values)
        bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect(), driver));
    return BackendFixture::exec(db(), sql, bound);
}

QUuid Backend::addClient()
{
    const QUuid id = QUuid::createUuid();
    const QString error = exec(QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("Clients"))
                                   + QStringLiteral(" (") + dialect().quote(QStringLiteral("Id"))
                                   + QStringLiteral(") VALUES (?)"),
                               {id});
    if (!error.isEmpty()) {
        qWarning("addClient failed: %s", qPrintable(error));
        return QUuid();
    }
    return id;
}

// The code is stored both in field 358 and as the name. A failed insert logs a warning and gives a
// null id, which callers must check.
QUuid Backend::addAssortment(const QUuid &clientId, const QString &code)
{
    Orvelo_Assortment assortment;
    const QUuid id = QUuid::createUuid();
    assortment.setId(id);
    assortment.setClientId(clientId);
    assortment.setValue(358, code);
    assortment.setName(code);
    if (!assortments->insert(QList<Orvelo_Assortment>{assortment}, -1)) {
        qWarning("addAssortment failed: %s", qPrintable(assortments->lastError()));
        return QUuid();
    }
    return id;
}

// Each call draws a new id, so two articles may share an EAN and still be distinct. With a null
// baseArticleId that field is not set at all.
Orvelo_Artikel Backend::article(const QUuid &assortmentId, const QString &ean, const QUuid &baseArticleId)
{
    Orvelo_Artikel item;
    item.setDataDef(QStringLiteral("article"));
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldId), QUuid::createUuid());
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldAssortmentId), assortmentId);
    if (!baseArticleId.isNull())
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), baseArticleId);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), ean);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldDeleted), false);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldArticleState), 0);
    item.setValue(int(Orvelo_Artikel_Db_Object::FieldLastChanged), TableTestSupport::nowToSeconds());
    // Set last, so the article ends up as new whatever the setValue calls did to its state.
    item.setState(OrveloItem::StateNew, false);
    return item;
}

QString Backend::store(const QList<Orvelo_Artikel> &items)
{
    if (articles->insert(items, -1))
        return QString();
    return articles->lastError();
}

// Each call adds a row with its own Id, so "de" and "zh" for one article give a detail list of
// two. Store the article first, because ArticleId refers to it.
QString Backend::addText(const QUuid &articleId, const QString &lang, const QString &text)
{
    return exec(QStringLiteral("INSERT INTO ArtText (Id, ArticleId, Lang, ") + dialect().quote(QStringLiteral("Text"))
                    + QStringLiteral(") VALUES (?, ?, ?, ?)"),
                {QUuid::createUuid(), articleId, lang, text});
}

} // namespace ListModelFixture
