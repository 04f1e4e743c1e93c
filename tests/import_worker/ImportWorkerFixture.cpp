/*
 * Builds the test database for the import worker tests and gives them short calls to fill, query
 * and empty it. setUp has to run first: it loads the data model, opens the connection that the
 * other methods share and creates the tables. The statements then go through the fixture's dialect
 * for quoting and value conversion, so the same test can run on different back ends. Most setup
 * steps report by text, where an empty string means success.
 */
#include "ImportWorkerFixture.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_TableObjects.h"

#include <QSqlQuery>

#include <memory>

namespace {

// Link tables stand after the tables they connect, such as ArticleXFlag after Flags, because setUp
// creates them in this order.
const QStringList kExtraTables{QStringLiteral("Supplier"), QStringLiteral("TargetSystem"),
                               QStringLiteral("AssortmentXTargetSystem"), QStringLiteral("Flags"),
                               QStringLiteral("ArticleXFlag")};

// Converts the values for binding on the current back end. Their order must stay, since the
// placeholders are positional; the type is passed as unknown because no column is known here.
QVariantList sqlValues(const QVariantList &values, const BackendFixture &fixture, const QString &driver)
{
    QVariantList bound;
    for (const QVariant &value : values)
        bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, fixture.dialect(), OV_SqlDriver(driver)));
    return bound;
}

} // namespace

QString ImportWorkerDb::setUp(const QString &prefix)
{
    QString problem = ArticleGenerator::loadModel();
    if (!problem.isEmpty())
        return problem;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("cannot open the test database: ") + connection.lastError();
    problem = ArticleGenerator::createTables(connection);
    // Stops at the first table that fails, so the returned text names the original problem.
    for (const QString &name : kExtraTables) {
        if (!problem.isEmpty())
            break;
        problem = createTable(name);
    }
    return problem;
}

QString ImportWorkerDb::createTable(const QString &name)
{
    Orvelo_Db_Creator creator(connection);
    // This pointer is borrowed and not deleted here. A table built from the data model instead is
    // owned by dynamic, which must live until the creator has finished with it and its history
    // table.
    Orvelo_DB_BaseObject *table = OV_TableObjects::instance(name);
    std::unique_ptr<Orvelo_DB_BaseObject> dynamic;
    if (!table) {
        dynamic.reset(OV_DataObjectManager::instance()->createDbObject(name));
        table = dynamic.get();
    }
    if (!table)
        return QStringLiteral("no table object for ") + name;
    if (!creator.createTableIfMissing(table))
        return name + QStringLiteral(": ") + creator.lastError();
    if (table->tableDef().createHistory() && !creator.createTableIfMissing(table->historyObject()))
        return name + QStringLiteral(" history: ") + creator.lastError();
    return QString();
}

QString ImportWorkerDb::addClient(const QUuid &clientId)
{
    // Sets the id alone; the other columns are left to their defaults.
    return exec(QStringLiteral("INSERT INTO ") + fixture.dialect().quote(QStringLiteral("Clients")) + QStringLiteral(" (")
                    + fixture.dialect().quote(QStringLiteral("Id")) + QStringLiteral(") VALUES (?)"),
                {uuid(clientId)});
}

QString ImportWorkerDb::addFlag(const QUuid &flagId)
{
    return exec(QStringLiteral("INSERT INTO ") + fixture.dialect().quote(QStringLiteral("Flags")) + QStringLiteral(" (")
                    + fixture.dialect().quote(QStringLiteral("Id")) + QStringLiteral(") VALUES (?)"),
                {uuid(flagId)});
}

QString ImportWorkerDb::dropTable(const QString &name)
{
    return exec(QStringLiteral("DROP TABLE ") + fixture.dialect().quote(name));
}

void ImportWorkerDb::tearDown()
{
    // The connection was opened through the fixture, so it is closed before the fixture is torn
    // down.
    connection.close();
    fixture.tearDown();
}

void ImportWorkerDb::clear()
{
    // Rows that refer to others go first: ArticleXFlag before Article and Flags, Assortments
    // before Supplier and Clients. Errors are not reported, so a table removed by dropTable does
    // not stop the rest.
    for (const QString &table : {QStringLiteral("ArticleXFlag"), QStringLiteral("Texts"), QStringLiteral("Textshistory"),
                                 QStringLiteral("Prices"), QStringLiteral("Priceshistory"),
                                 QStringLiteral("Medien"), QStringLiteral("Medienhistory"),
                                 QStringLiteral("ArticleAttributes"), QStringLiteral("ArticleAttributeshistory"),
                                 QStringLiteral("Articlehistory"), QStringLiteral("Article"),
                                 QStringLiteral("AssortmentXTargetSystem"), QStringLiteral("Assortments"),
                                 QStringLiteral("Supplier"), QStringLiteral("TargetSystem"),
                                 QStringLiteral("Flags"), QStringLiteral("Clients")})
        exec(QStringLiteral("DELETE FROM ") + fixture.dialect().quote(table));
}

QVariant ImportWorkerDb::uuid(const QUuid &id) const
{
    return fixture.dialect().uuidValue(id);
}

QMap<QString, QString> ImportWorkerDb::stored(const QUuid &assortment, const QString &column)
{
    const auto &d = fixture.dialect();
    QSqlQuery q(connection.database());
    q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                  .arg(d.quote(QStringLiteral("EAN")), d.quote(column), d.quote(QStringLiteral("Article")),
                       d.quote(QStringLiteral("AssortmentId"))));
    q.addBindValue(uuid(assortment));
    QMap<QString, QString> out;
    if (!q.exec())
        return out;
    // A repeated EAN keeps the value of the row read last. An empty map can mean no articles or a
    // failed query.
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

QString ImportWorkerDb::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(connection.database(), sql, sqlValues(values, fixture, connection.driverName()));
}

QVariant ImportWorkerDb::scalar(const QString &sql, const QVariantList &values)
{
    return BackendFixture::scalar(connection.database(), sql, sqlValues(values, fixture, connection.driverName()));
}

int ImportWorkerDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    // The condition is appended as it stands, so it must begin with a space, as in " WHERE ...". A
    // result that is no number counts as 0.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + fixture.dialect().quote(table) + where, values).toInt();
}

std::unique_ptr<OV_ImportWorker> ImportWorkerDb::worker(const QUuid &clientId, const QUuid &poolId)
{
    auto worker = std::make_unique<OV_ImportWorker>();
    worker->setDbConnection(connection);
    worker->setClientId(clientId);
    worker->setPoolId(poolId);
    return worker;
}

Orvelo_Artikel importedArticle(const QString &ean, const QVariantHash &values)
{
    Orvelo_Artikel article;
    article.setDataDef(QStringLiteral("article"));
    article.setEan(ean);
    // The fields are set after the data definition and in no fixed order, because QVariantHash has
    // none; values must not depend on one another.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        article.setValue(it.key(), it.value());
    return article;
}
