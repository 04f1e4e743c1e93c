/*
 * Prepares a database with generated articles for export tests and offers small changes to it
 * afterwards. setUp() goes from the data model through fixture, connection and tables to a client
 * row and the articles, where each step needs the one before. The open connection, the client id
 * and the generated data stay in members, and the other methods work on that same connection, so
 * setUp() has to succeed first. Problems are reported as text, and an empty string means success.
 */
#include "ExportDb.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Client.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_TableObjects.h"
#include "db/Orvelo_DB_Object.h"

namespace ExportDb {

QString Db::setUp(const QString &prefix, const ArticleGenerator::Profile &profile)
{
    // The pattern of the whole set-up: a non-empty text is an error and ends it at once.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("no connection: ") + connection.lastError();
    const QString error = ArticleGenerator::createTables(connection);
    if (!error.isEmpty())
        return error;
    // A client of its own owns the assortments.
    Orvelo_DB_BaseObject *clients = OV_TableObjects::instance(QStringLiteral("Clients"));
    if (!clients)
        return QStringLiteral("no table object for Clients");
    // The table object is fetched from a shared registry and knows nothing of this fixture, so it
    // needs the connection before saveRows() can write to this database.
    clients->setConnection(connection);
    clientId = QUuid::createUuid();
    OrveloItem row;
    row.setValue(Orvelo_Client::FieldId, clientId);
    row.setValue(Orvelo_Client::FieldClientId, QStringLiteral("CSVX"));
    row.setValue(Orvelo_Client::FieldName, QStringLiteral("Export-Mandant Ü"));
    row.setValue(Orvelo_Client::FieldDescription, QStringLiteral("CSV"));
    row.setValue(Orvelo_Client::FieldPrefix, QStringLiteral("CX"));
    row.setValue(Orvelo_Client::FieldEnvironment, QStringLiteral("PROD"));
    row.setValue(Orvelo_Client::FieldCalcDataStatus, false);
    row.setState(OrveloItem::StateNew, false);
    // Takes a pointer to the local row, which lives until the function returns. The client is
    // saved before the articles that will refer to its id.
    if (!clients->saveRows({&row}, nullptr, nullptr))
        return QStringLiteral("no client: ") + clients->lastError();
    // The caller's profile is const, so a copy takes the new client id; all other settings stay as
    // given. The generated articles then belong to the client saved above.
    ArticleGenerator::Profile withClient = profile;
    withClient.clientId = clientId;
    // Kept in the member after writing, so tests can compare an export with what was put in.
    data = ArticleGenerator::generate(withClient);
    return ArticleGenerator::write(connection, data);
}

void Db::tearDown()
{
    connection.close();
    // Closes first, then lets go of the connection object, so the member holds no handle when the
    // fixture takes the database down.
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

QString Db::setDeleted(const QString &ean, const QVariant &deleted)
{
    // Values are bound by position: the new Deleted value first, the EAN second. All rows with
    // that EAN are changed.
    return BackendFixture::exec(connection.database(), QStringLiteral("UPDATE Article SET Deleted = ? WHERE EAN = ?"),
                                {deleted, ean});
}

// Writes one classification of an article over three tables, each child row carrying the Id of its
// parent. It stops at the first insert that fails and returns which table it was; rows inserted
// before that stay.
QString Db::classify(const QUuid &articleId, const QString &system, const QString &group,
                     const QStringList &attributes, const QStringList &values,
                     const QList<int> &sequences)
{
    auto table = [this](const QString &name) {
        // The cast gives null both for a missing object and for one of another type. One check
        // after the three lookups covers both cases.
        auto *object = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(OV_DataObjectManager::instance()->getDbObject(name));
        if (object)
            object->setConnection(connection);
        return object;
    };
    Orvelo_DB_Object<OrveloItem> *classifications = table(QStringLiteral("Classification"));
    // Table objects and items go by different names: ClassificationAttributes stores
    // ClassifiAttribs items, and AttributesValues stores ClassAttribValues items.
    Orvelo_DB_Object<OrveloItem> *attributeTable = table(QStringLiteral("ClassificationAttributes"));
    Orvelo_DB_Object<OrveloItem> *valueTable = table(QStringLiteral("AttributesValues"));
    if (!classifications || !attributeTable || !valueTable)
        return QStringLiteral("no classification table objects");
    OrveloItem record(QStringLiteral("Classification"));
    record.setValue(QStringLiteral("ArticleId"), articleId);
    record.setValue(QStringLiteral("System"), system);
    record.setValue(QStringLiteral("GroupId"), group);
    if (!classifications->insertItem(record))
        return QStringLiteral("Classification: ") + classifications->lastError();
    // No Id is set here beforehand, so it is read only after insertItem() has run. The attribute
    // rows are linked through it, as the value rows are through the attribute's Id.
    const QUuid classId = record.value(QStringLiteral("Id")).toUuid();
    for (int i = 0; i < attributes.size(); ++i) {
        OrveloItem attribute(QStringLiteral("ClassifiAttribs"));
        attribute.setValue(QStringLiteral("InternalClassId"), classId);
        attribute.setValue(QStringLiteral("AttributeId"), attributes.at(i));
        // Falls back to the position counted from 1: with sequences {5} and two attributes the
        // rows get 5 and 2.
        attribute.setValue(QStringLiteral("Sequence"), sequences.value(i, i + 1));
        if (!attributeTable->insertItem(attribute))
            return QStringLiteral("ClassificationAttributes: ") + attributeTable->lastError();
        OrveloItem value(QStringLiteral("ClassAttribValues"));
        value.setValue(QStringLiteral("InternalAttrId"), attribute.value(QStringLiteral("Id")));
        value.setValue(QStringLiteral("Language"), QStringLiteral("DE"));
        value.setValue(QStringLiteral("Sequence"), 1);
        // With fewer values than attributes the row is still written, with an empty value. Its
        // Sequence is fixed at 1 because each attribute gets exactly one value.
        value.setValue(QStringLiteral("Value"), values.value(i));
        if (!valueTable->insertItem(value))
            return QStringLiteral("AttributesValues: ") + valueTable->lastError();
    }
    return QString();
}

} // namespace ExportDb
