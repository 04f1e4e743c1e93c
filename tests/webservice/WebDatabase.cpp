#include "WebDatabase.h"

#include "ArticleGenerator.h"

#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Client.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

// Opens a test database with the schema; the first client's id, or null.
QUuid WebTest::openDatabase(BackendFixture &fixture, ORV_Db_Controller *&controller, const QString &prefix)
{
    fixture.setUp(prefix);
    if (!fixture.isReady())
        return QUuid();
    OV_SqlDialect::setSqlDialect(fixture.expectedKind());
    // The article fields of the exchange format come with the definitions.
    Orvelo_Artikel::initDataDefinitions();
    controller = new ORV_Db_Controller;
    controller->connection() = fixture.open();
    if (!controller->connection().isOpen() || !controller->createOrUpgradeSchema())
        return QUuid();
    // The language list as the program seeds it: texts of synchronised
    // articles refer to it.
    QString error;
    if (ArticleGenerator::textLanguages(controller->connection(), &error).isEmpty()) {
        qWarning("%s", qPrintable(error));
        return QUuid();
    }
    const QList<Orvelo_Client> clients = Orvelo_Client_Db_Object::instance()->select({}, -2);
    if (!clients.isEmpty())
        return clients.first().value(int(Orvelo_Client::FieldId)).toUuid();
    Orvelo_Client client;
    const QUuid id = QUuid::createUuid();
    client.setValue(int(Orvelo_Client::FieldId), id);
    client.setValue(int(Orvelo_Client::FieldClientId), QStringLiteral("SYNC"));
    client.setValue(int(Orvelo_Client::FieldName), QStringLiteral("Prüfmandant"));
    return Orvelo_Client_Db_Object::instance()->insertItem(client) ? id : QUuid();
}

