/*
 * Builds the small database that the expert search tests query, and takes it down again. Setup
 * opens a connection, creates the tables through their table objects and then inserts clients,
 * assortments, flags, articles and one media row in that order, because later rows carry ids
 * generated for earlier ones. The generated ids are kept by assortment code and flag text, so
 * later inserts and the tests can look them up. Errors travel upward as text, where an empty
 * string means success, and after the first error no further rows are inserted.
 */
#include "SearchFixture.h"

#include "TableTestSupport.h"
#include "core/items/Orvelo_Client.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QStringList>

QString SearchFixture::setUp(const QString &prefix)
{
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    // The positions matter: fill() casts entry 0 to the client table and addAssortment() casts
    // entry 1 to the assortment table. These are unchecked static casts, so add new tables at the
    // end.
    tables.emplace_back(new Orvelo_Client_Db_Object);
    tables.emplace_back(new Orvelo_Assortment_Db_Object);
    tables.emplace_back(new Orvelo_Artikel_Db_Object);
    tables.emplace_back(new OV_FlagEntry_DB_Object);
    tables.emplace_back(new OV_ArticleXFlags_DB_Object);
    tables.emplace_back(new Orvelo_Medien_DB_Object);
    // A table object needs its connection before its table can be created. The first failure
    // returns at once, so fill() runs only when all tables exist.
    for (const auto &table : tables) {
        table->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*table, db());
        if (!error.isEmpty())
            return error;
    }
    return fill();
}

// Goes backwards through setUp(): the table objects that were given the connection go first, then
// the connection is closed and replaced by a fresh one, so this object no longer holds the old one
// when the back-end fixture cleans up.
void SearchFixture::tearDown()
{
    tables.clear();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

// Values are bound by position, the first to the first "?". Each is converted for the current
// dialect and driver beforehand, so callers can pass a QUuid or bool as it is.
QString SearchFixture::exec(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    const OV_SqlDriver driver(connection.driverName());
    for (const QVariant &value : values)
        bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect(), driver));
    return BackendFixture::exec(db(), sql, bound);
}

// Pass the bare table name; quoting happens here.
int SearchFixture::count(const QString &table)
{
    return TableTestSupport::countRows(db(), dialect().quote(table));
}

// The code serves as GLN and, with a suffix, as name: "A1" gives "A1 name". The id enters the map
// only after a successful insert.
QString SearchFixture::addAssortment(const QUuid &client, const QString &code)
{
    Orvelo_Assortment item;
    item.setId(QUuid::createUuid());
    item.setClientId(client);
    item.setGln(code);
    item.setName(code + QStringLiteral(" name"));
    auto *table = static_cast<Orvelo_Assortment_Db_Object *>(tables.at(1).get());
    if (!table->insertItem(item))
        return table->lastError();
    assortments.insert(code, item.id());
    return QString();
}

// The assortment and the flags must have been added before: an unknown key gives a null id from
// the hash lookup, not an error here. The article row is written first, then one link row per flag
// until an insert fails.
QString SearchFixture::addArticle(const QString &assortment, const QString &ean, const QString &text,
                                  const QStringList &flags, QUuid *id)
{
    const QUuid articleId = QUuid::createUuid();
    const QString articleSql = QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7) VALUES (?,?,?,?,?,?)")
                                   .arg(dialect().quote(QStringLiteral("Article")), dialect().quote(QStringLiteral("Id")),
                                        dialect().quote(QStringLiteral("AssortmentId")),
                                        dialect().quote(QStringLiteral("EAN")), dialect().quote(QStringLiteral("TEXT1")),
                                        dialect().quote(QStringLiteral("Deleted")),
                                        dialect().quote(QStringLiteral("ArticleState")));
    QString error = exec(articleSql, {articleId, assortments.value(assortment), ean, text, false, 0});
    for (const QString &flag : flags) {
        if (!error.isEmpty())
            break;
        error = exec(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (?,?)")
                         .arg(dialect().quote(QStringLiteral("ArticleXFlag")),
                              dialect().quote(QStringLiteral("ArticleId")), dialect().quote(QStringLiteral("FlagId"))),
                     {articleId, m_flags.value(flag)});
    }
    // Set even when an insert failed, so check the returned text before using the id.
    if (id)
        *id = articleId;
    return error;
}

QString SearchFixture::fill()
{
    clientC = QUuid::createUuid();
    clientD = QUuid::createUuid();
    auto *clients = static_cast<Orvelo_Client_Db_Object *>(tables.at(0).get());
    for (const QUuid &id : {clientC, clientD}) {
        Orvelo_Client client;
        client.setId(id);
        client.setValue(Orvelo_Client::FieldClientId, id == clientC ? QStringLiteral("C") : QStringLiteral("D"));
        if (!clients->insertItem(client))
            return clients->lastError();
    }
    QString error;
    // After an error the loop runs on without inserting, which keeps the first error text.
    for (const char *code : {"POOL", "A1", "A2", "EX", "EMPTY"}) {
        if (error.isEmpty())
            error = addAssortment(clientC, QLatin1String(code));
    }
    if (error.isEmpty())
        error = addAssortment(clientD, QStringLiteral("D1"));
    // F3 is linked to no article, so a search can name a flag that exists but matches nothing.
    for (const QString &flag : {QStringLiteral("F1"), QStringLiteral("Größe"), QStringLiteral("F3")}) {
        const QUuid id = QUuid::createUuid();
        m_flags.insert(flag, id);
        if (error.isEmpty())
            error = exec(QStringLiteral("INSERT INTO %1 (%2,%3,%4) VALUES (?,?,?)")
                             .arg(dialect().quote(QStringLiteral("Flags")), dialect().quote(QStringLiteral("Id")),
                                  dialect().quote(QStringLiteral("Flag")), dialect().quote(QStringLiteral("Description"))),
                         {id, flag, flag});
    }
    // Shared by the rows for EAN 002 in POOL and EX. They agree in EAN and text but have different
    // ids, so the exclusion tests cannot pass by comparing article ids.
    const QString mutter = QStringLiteral("Mutter ä");
    QUuid scheibe;
    struct Row { const char *assortment; const char *ean; QString text; QStringList flags; };
    const QList<Row> rows{
        {"POOL", "001", QStringLiteral("Schraube M8/20 🔩"), {QStringLiteral("F1")}},
        {"POOL", "002", mutter, {QStringLiteral("F1"), QStringLiteral("Größe")}},
        {"A1", "001", QStringLiteral("Schraube M8/20 Variante"), {QStringLiteral("Größe")}},
        {"A1", "004", QStringLiteral("Dübel"), {QStringLiteral("F1")}},
        {"A2", "005", QStringLiteral("Schraube A2"), {}},
        {"EX", "002", mutter, {}},
        {"D1", "006", QStringLiteral("Schraube D"), {QStringLiteral("F1")}},
    };
    for (const Row &row : rows) {
        if (error.isEmpty())
            error = addArticle(QLatin1String(row.assortment), QLatin1String(row.ean), row.text, row.flags);
    }
    // Added apart from the rows above because the media row needs its generated id.
    if (error.isEmpty())
        error = addArticle(QStringLiteral("POOL"), QStringLiteral("003"), QStringLiteral("Scheibe"), {}, &scheibe);
    if (error.isEmpty())
        error = exec(QStringLiteral("INSERT INTO %1 (%2,%3,%4) VALUES (?,?,?)")
                         .arg(dialect().quote(QStringLiteral("Medien")), dialect().quote(QStringLiteral("ArticleId")),
                              dialect().quote(QStringLiteral("Sequence")), dialect().quote(QStringLiteral("QUELLE"))),
                     {scheibe, 1, QStringLiteral("web")});
    return error;
}
