/*
 * Opens one schema-filled database for a test class and offers short helpers that write and read
 * its group-system rows. setUp takes the connection from the fixture and hands it to the object
 * factory and the object manager's tables, so it must succeed before a helper is used, and
 * tearDown takes it back. Writes go through insert, which collects failures in errors instead of
 * stopping the test. Reads bind their values through one shared conversion. clear empties the
 * tables between tests and also forgets the map and assortment ids that mapOf and addArticle keep
 * for reuse.
 */
#include "GroupSystemDb.h"

#include "ArticleGenerator.h"
#include "TableTestSupport.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableObjectFactory.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Works in steps that each end the set-up with their message: open the schema, spread the
// connection, look up the languages. Only when the returned text is empty are connection, germanId
// and englishId all set.
QString GroupSystemDb::setUp(const QString &prefix)
{
    const QString problem = fixture.openWithSchema(prefix, &connection, &tables);
    if (!problem.isEmpty())
        return problem;
    OV_TableObjectFactory::setConnection(connection);
    // The code under test reaches these tables through the object manager's shared instances, so
    // each one found there is pointed at the test connection. A name that yields no table is
    // passed over.
    for (const char *name : {"GroupSystemEntry", "GroupSystemEntryText", "GroupSystemEntryDocument", "GroupMapEntry",
                             "GroupSystem", "LanguageList"}) {
        if (Orvelo_DB_BaseObject *table = OV_DataObjectManager::instance()->getDbObject(QLatin1String(name)))
            table->setConnection(connection);
    }
    // The position in the list decides the language: index 0 becomes germanId and index 1
    // englishId. That is why fewer than two rows end the set-up before either index is read.
    QString error;
    const QList<int> languages = ArticleGenerator::textLanguages(connection, &error);
    if (!error.isEmpty())
        return error;
    if (languages.size() < 2)
        return QStringLiteral("no German and English language rows");
    germanId = languages.at(0);
    englishId = languages.at(1);
    return QString();
}

void GroupSystemDb::tearDown()
{
    // The order matters: the factory lets go of the connection first, then the member is closed
    // and replaced by a default one. Only after that does the fixture tear down, when neither of
    // them still holds the connection.
    OV_TableObjectFactory::setConnection(Orvelo_DB_Connection());
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

QString GroupSystemDb::q(const QString &name) const
{
    return fixture.dialect().quote(name);
}

// Brings the object back to its state after setUp without building the schema again. The language
// rows are not in the list, so germanId and englishId stay valid.
void GroupSystemDb::clear()
{
    errors.clear();
    m_maps.clear();
    // The assortment row is deleted below. With its old id kept, addArticle would skip creating
    // one and write articles that point to a missing assortment.
    m_assortment = QUuid();
    // Rows that refer to others go before the rows they refer to: map entries before maps, texts
    // and documents before entries, entries before systems, articles before assortments,
    // assortments before clients. A new table belongs in front of the tables its id columns point
    // to.
    for (const char *name : {"GroupMapEntryhistory", "GroupMapEntry", "GroupMap", "GroupSystemEntryTexthistory",
                             "GroupSystemEntryText", "GroupSystemEntryDocumenthistory", "GroupSystemEntryDocument",
                             "GroupSystemEntryhistory", "GroupSystemEntry", "GroupSystem", "Article", "Assortments",
                             "Clients"}) {
        // A failed delete is only logged and the loop goes on. It is not added to errors, so a
        // test that checks errors does not see it.
        const QString error = BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ") + q(QLatin1String(name)));
        if (!error.isEmpty())
            qWarning("clear %s: %s", name, qPrintable(error));
    }
}

// Writes one row and reports a failure twice, as the return value and as "table: message" in
// errors. The add helpers ignore the return value, so a test that uses them learns of a failure
// only from errors.
QString GroupSystemDb::insert(const QString &table, const Values &values)
{
    const QString error = TableTestSupport::insertRows(connection.database(), fixture.dialect(), q(table), {values});
    if (!error.isEmpty())
        errors.append(table + QStringLiteral(": ") + error);
    return error;
}

// Turns values into the form that the back end's dialect and driver expect. count, scalar, rows
// and entryId all bind through it, so callers can pass a QUuid or a number as it is.
static QVariantList groupSystemSqlValues(const GroupSystemDb &db, const QVariantList &values)
{
    return TableTestSupport::sqlValues(values, db.fixture.dialect(), db.connection.driverName());
}

int GroupSystemDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(connection.database(), q(table), TableTestSupport::whereClause(where),
                                       groupSystemSqlValues(*this, values));
}

QVariant GroupSystemDb::scalar(const QString &sql, const QVariantList &values)
{
    return BackendFixture::scalar(connection.database(), sql, groupSystemSqlValues(*this, values));
}

// On a failed prepare or execute the result is an empty list, the same as for no match. The
// statement and the database's message then stand in errors, which tells the two apart.
QStringList GroupSystemDb::rows(const QString &table, const QString &columns, const QString &where,
                                const QVariantList &values, const QString &order)
{
    QSqlQuery query(connection.database());
    // Only the table name is quoted here, while columns and order go in as given, so a caller
    // quotes names there with q() where needed. A single arg() call with all four texts replaces
    // them in one pass, so a percent sign with a digit inside one of them is left alone.
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(columns, q(table), TableTestSupport::whereClause(where), order);
    QStringList result;
    if (!query.prepare(sql)) {
        errors.append(sql + QStringLiteral(": ") + query.lastError().text());
        return result;
    }
    for (const QVariant &v : groupSystemSqlValues(*this, values))
        query.addBindValue(v);
    if (!query.exec()) {
        errors.append(sql + QStringLiteral(": ") + query.lastError().text());
        return result;
    }
    while (query.next()) {
        QStringList cells;
        // A NULL cell becomes an empty text, so NULL and "" look the same in the result: the
        // values a, NULL, 3 give "a||3".
        for (int i = 0; i < query.record().count(); ++i)
            cells.append(query.value(i).toString());
        result.append(cells.join(QLatin1Char('|')));
    }
    return result;
}

QUuid GroupSystemDb::addSystem(const QString &name)
{
    const QUuid id = QUuid::createUuid();
    insert(QStringLiteral("GroupSystem"), {{QStringLiteral("Id"), id}, {QStringLiteral("Name"), name}});
    // The root has GroupId "1" and Parent "0". Entries of the first level are therefore added with
    // parent "1".
    addEntry(id, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("root"), QStringLiteral("1"), 0,
             QStringLiteral("root"));
    return id;
}

QUuid GroupSystemDb::addEntry(const QUuid &system, const QString &groupId, const QString &parent, const QString &type,
                              const QString &sequence, int deleted, const QString &name)
{
    const QUuid id = QUuid::createUuid();
    // An empty name is replaced by one built from the GroupId: "10" gives the name "Gruppe 10",
    // next to the description "Beschreibung 10". An entry with an empty name cannot be made
    // through this helper.
    insert(QStringLiteral("GroupSystemEntry"),
           {{QStringLiteral("Id"), id},
            {QStringLiteral("GroupSystemId"), system},
            {QStringLiteral("GroupId"), groupId},
            {QStringLiteral("GroupName"), name.isEmpty() ? QString(QStringLiteral("Gruppe ") + groupId) : name},
            {QStringLiteral("GroupType"), type},
            {QStringLiteral("Parent"), parent},
            {QStringLiteral("Description"), QString(QStringLiteral("Beschreibung ") + groupId)},
            {QStringLiteral("Sequence"), sequence},
            {QStringLiteral("Deleted"), deleted}});
    return id;
}

QUuid GroupSystemDb::entryId(const QUuid &system, const QString &groupId)
{
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(q(QStringLiteral("Id")), q(QStringLiteral("GroupSystemEntry")), q(QStringLiteral("GroupSystemId")),
                           q(QStringLiteral("GroupId"))));
    for (const QVariant &v : groupSystemSqlValues(*this, {system, groupId}))
        query.addBindValue(v);
    // A failed query and a missing row both give a null id, and nothing is added to errors.
    if (!query.exec() || !query.next())
        return QUuid();
    // Drivers differ in how they return an id column. Exactly 16 raw bytes are read as the binary
    // form; everything else, such as a text of 36 characters, is parsed as text.
    const QVariant value = query.value(0);
    return value.typeId() == QMetaType::QByteArray && value.toByteArray().size() == 16
               ? QUuid::fromRfc4122(value.toByteArray())
               : QUuid(value.toString());
}

void GroupSystemDb::addText(const QUuid &entryId, int languageId, int textType, const QString &text)
{
    insert(QStringLiteral("GroupSystemEntryText"), {{QStringLiteral("GroupSystemEntryId"), entryId},
                                                    {QStringLiteral("LanguageId"), languageId},
                                                    {QStringLiteral("TextTypeId"), textType},
                                                    {QStringLiteral("Text"), text}});
}

void GroupSystemDb::addDocument(const QUuid &entryId, int sequence, const QString &kind, const QString &source,
                                const QString &type, const QString &description)
{
    insert(QStringLiteral("GroupSystemEntryDocument"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                        {QStringLiteral("GroupSystemEntryId"), entryId},
                                                        {QStringLiteral("Sequence"), sequence},
                                                        {QStringLiteral("DocumentGroup"), kind},
                                                        {QStringLiteral("DocumentType"), type},
                                                        {QStringLiteral("Source"), source},
                                                        {QStringLiteral("Description"), description}});
}

QUuid GroupSystemDb::mapOf(const QUuid &system)
{
    // A linear search is enough for the few systems of a test. as_const keeps the loop from
    // detaching the list.
    for (const auto &[s, map] : std::as_const(m_maps)) {
        if (s == system)
            return map;
    }
    const QUuid id = QUuid::createUuid();
    // The new id is part of the name, so the maps of several systems never share a name.
    insert(QStringLiteral("GroupMap"), {{QStringLiteral("Id"), id},
                                        {QStringLiteral("GroupSystemId"), system},
                                        {QStringLiteral("Name"), QString(QStringLiteral("Karte ") + id.toString())}});
    m_maps.append({system, id});
    return id;
}

QUuid GroupSystemDb::addArticle(const QString &ean, bool deleted)
{
    // The first article after clear also creates a client and an assortment, in this order because
    // the assortment refers to the client. Later articles find m_assortment set and share that
    // assortment.
    if (m_assortment.isNull()) {
        const QUuid client = QUuid::createUuid();
        insert(QStringLiteral("Clients"), {{QStringLiteral("Id"), client}, {QStringLiteral("Name"), QStringLiteral("Kunde")}});
        m_assortment = QUuid::createUuid();
        insert(QStringLiteral("Assortments"), {{QStringLiteral("Id"), m_assortment},
                                               {QStringLiteral("AssortmentID"), QStringLiteral("POOL")},
                                               {QStringLiteral("ClientId"), client},
                                               {QStringLiteral("AssortmentName"), QStringLiteral("Pool")}});
    }
    const QUuid id = QUuid::createUuid();
    insert(QStringLiteral("Article"), {{QStringLiteral("Id"), id},
                                       {QStringLiteral("AssortmentId"), m_assortment},
                                       {QStringLiteral("EAN"), ean},
                                       {QStringLiteral("Deleted"), deleted}});
    return id;
}

QUuid GroupSystemDb::addMapRow(const QUuid &system, const QUuid &entryId, const QString &group, const QString &ean,
                               int deleted, const QUuid &articleId)
{
    const QUuid id = QUuid::createUuid();
    // mapOf runs while the values are being put together, so a map it has to create is inserted
    // before the row that refers to it. Without an articleId the row gets a random one, which
    // matches no row made by addArticle.
    insert(QStringLiteral("GroupMapEntry"), {{QStringLiteral("Id"), id},
                                             {QStringLiteral("GroupMapId"), mapOf(system)},
                                             {QStringLiteral("EAN"), ean},
                                             {QStringLiteral("Group"), group},
                                             {QStringLiteral("ArticleId"), articleId.isNull() ? QUuid::createUuid() : articleId},
                                             {QStringLiteral("GroupSystemEntryId"), entryId},
                                             {QStringLiteral("Deleted"), deleted}});
    return id;
}

// The column name is quoted here, so callers pass it plain. The value comes back as text whatever
// its type, and NULL as an empty text.
QString GroupSystemDb::entryValue(const QUuid &system, const QString &groupId, const QString &column)
{
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(q(column), q(QStringLiteral("GroupSystemEntry")), q(QStringLiteral("GroupSystemId")),
                           q(QStringLiteral("GroupId"))),
                  {system, groupId})
        .toString();
}
