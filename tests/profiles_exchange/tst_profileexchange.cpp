/*
 * Tests carrying import profiles between databases through JSON, comparing stored rows and file
 * bytes rather than trusting the calls' results. ExchangeDb builds a database with the needed
 * tables, runs the SQL and turns rows into text lines that can be compared. The test class keeps a
 * filled source and a target for its whole run; exportedDocument() writes the source profile to a
 * file, tests alter that document or text, and an import must then store the expected rows or
 * leave the target as it was. Tests that need a known starting state set up an ExchangeDb of their
 * own and tear it down at their end. Rows left in the shared target by one test are still there
 * for the next, so names and the order of the tests matter.
 */
#include "TestMain.h"

#include "ResultSteps.h"

#include "BackendFixture.h"
#include "SkipGuard.h"
#include "TableTestSupport.h"

#include "core/items/KeyValueJson.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_MappingStore.h"
#include "profiles/OV_ProfileExchange.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace profileexchangetest {

// The tables everything() reads, in this fixed order. Clients and the lookup tables are not among
// them, so a change there does not show in the fingerprint.
const QStringList exchangeTables{QStringLiteral("Assortments"),          QStringLiteral("Mappings"),
                                 QStringLiteral("ImportProfiles"),       QStringLiteral("ImportProfileEntries"),
                                 QStringLiteral("ImportConstrains"),     QStringLiteral("ImportReplaceLists")};

// One test database with the tables a profile and what it uses live in,
// and a client of its own.
struct ExchangeDb
{
    // Has to be set up before the connection is opened, and outlives it: tearDown() closes the
    // connection first.
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    // Owns one object per table. The order of insertion is the order in which setUp() creates the
    // tables.
    std::vector<std::unique_ptr<Orvelo_DB_BaseObject>> tables;
    // The client imports are made for. Its code is the prefix given to setUp().
    QUuid clientId;

    // Runs one statement and returns what went wrong, empty on success, so callers can compare the
    // result with QString().
    QString exec(const QString &sql, const QVariantList &values = {})
    {
        return BackendFixture::exec(connection.database(), sql, values);
    }
    QString q(const QString &name) const { return fixture.dialect().quote(name); }
    QVariant uuid(const QUuid &id) const { return fixture.dialect().uuidValue(id); }

    // Returns an empty text when the database is ready. A failure to open or to create a table
    // returns at once; problems with the lookup rows are collected and returned at the end.
    QString setUp(const QString &prefix)
    {
        if (!fixture.setUp(prefix))
            return fixture.problem();
        connection = fixture.open();
        if (!connection.isOpen())
            return QStringLiteral("connection did not open: ") + connection.lastError();
        tables.emplace_back(new Orvelo_Client_Db_Object);
        tables.emplace_back(new Orvelo_Assortment_Db_Object);
        // The list takes ownership of what it is given, so it gets a clone and not the object
        // forName() hands out.
        for (const char *lookup : {"ImportTriggers", "ImportActions", "MappingTypes"})
            tables.emplace_back(OV_KeyValue_Db_Object::forName(QString::fromLatin1(lookup))->clone());
        tables.emplace_back(new OV_Mapping_Db_Object);
        tables.emplace_back(new OV_ImportProfile_DB_Object);
        tables.emplace_back(new OV_ImportProfileEntry_DB_Object);
        tables.emplace_back(new OV_ImportConstraint_Db_Object);
        tables.emplace_back(new OV_ImportReplaceList_Db_Object);
        // Created in list order: clients, assortments, lookups, mappings and profiles come before
        // the profile entries, which refer to them by id. Put a new table behind those it refers
        // to.
        for (const auto &table : tables) {
            table->setConnection(connection);
            const QString error = TableTestSupport::createNamedTable(*table, connection.database());
            if (!error.isEmpty())
                return error;
        }
        QString problem;
        // Inserts one row, for example key 10 with value k10. Errors are appended to problem, so
        // one return value covers every insert below.
        const auto lookup = [&](const char *table, int key) {
            problem += exec(QStringLiteral("INSERT INTO ") + q(QString::fromLatin1(table)) + QStringLiteral(" (")
                                + q(QStringLiteral("Key")) + QStringLiteral(", ") + q(QStringLiteral("Value"))
                                + QStringLiteral(") VALUES (?, ?)"),
                            {key, QStringLiteral("k%1").arg(key)});
        };
        // The keys the test data uses have to be here: mapping type 20 and the actions 20, 30 and
        // 50 all appear in the profiles built below. Add a key here before a test starts to use
        // it.
        for (int key : {10, 20})
            lookup("MappingTypes", key);
        for (int key : {256, 257})
            lookup("ImportTriggers", key);
        for (int key : {10, 20, 30, 40, 50, 60})
            lookup("ImportActions", key);
        clientId = addClient(prefix);
        return problem;
    }
    // Stores a client with a fresh id and returns that id, or a null one when the insert failed.
    // Also used to create a second client whose assortments an import must not pick up.
    QUuid addClient(const QString &code)
    {
        Orvelo_Client client;
        client.setId(QUuid::createUuid());
        client.setValue(Orvelo_Client::FieldClientId, code);
        Orvelo_Client_Db_Object clients;
        clients.setConnection(connection);
        return clients.insertItem(client) ? client.id() : QUuid();
    }
    // The order matters: the table objects were given the connection, so they go first, then the
    // connection is closed, and last the fixture is torn down.
    void tearDown()
    {
        tables.clear();
        connection.close();
        fixture.tearDown();
    }

    // The rows of a query, each as one line of texts.
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(connection.database());
        query.prepare(sql);
        // The values pass through sqlValues() so that ids and texts are bound in the form the
        // current back end and driver expect. They bind by position, in the order of the question
        // marks.
        for (const QVariant &value : TableTestSupport::sqlValues(values, fixture.dialect(), fixture.qtDriverName()))
            query.addBindValue(value);
        // A failed query gives one line with the error and not an empty list, so it can't be
        // mistaken for a table without rows. Two equal failures still compare equal: when a table
        // was dropped before both fingerprints, its line is the same in each.
        if (!query.exec())
            return {QStringLiteral("<failed: %1>").arg(query.lastError().text())};
        QStringList lines;
        while (query.next()) {
            QStringList cells;
            // Null gets a mark of its own, so a null column and an empty text count as different.
            for (int i = 0; i < query.record().count(); ++i)
                cells << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    // Every row of the exchanged tables, as a fingerprint of what is stored.
    QStringList everything()
    {
        QStringList all;
        for (const QString &table : exchangeTables) {
            // The query has no ORDER BY, so the lines are sorted here; otherwise the same rows
            // could come back in another order and look like a change. The table's name goes in
            // front of its lines, which keeps equal lines of two tables apart.
            QStringList lines = rows(QStringLiteral("SELECT * FROM ") + q(table));
            lines.sort();
            all << table << lines;
        }
        return all;
    }

    // A profile's entries with every column but the ids, joined to the
    // names of their mapping and the code of their assortment.
    QStringList profileRows(const QString &profileName)
    {
        OV_ImportProfileEntry_DB_Object entries;
        QStringList columns;
        // The columns come from the table's own field list, so a column added there is compared
        // without a change here. The four ids are left out because they may differ between the two
        // databases; the joined names and codes stand in for them.
        for (const OV_SqlField &field : entries.fields()) {
            if (!QStringList{QStringLiteral("Id"), QStringLiteral("ProfileId"), QStringLiteral("MappingId"),
                             QStringLiteral("AssortmentId")}
                     .contains(field.name()))
                columns << QStringLiteral("e.") + q(field.name());
        }
        // The first arg() call fills %1 to %9 and the second the remaining %10 to %16, each in
        // rising order, so a new placeholder shifts what follows it. Mapping and assortment are
        // LEFT JOINs because an entry may have neither, as the XML entry with sequence 3, and must
        // still give a row. Sorting by Sequence makes the lines of two databases comparable one by
        // one.
        return rows(QStringLiteral("SELECT p.%1, p.%2, p.%3, p.%4, m.%5, a.%6, %7 FROM %8 p JOIN %9 e ON e.%10 = p.%11 "
                                   "LEFT JOIN %12 m ON m.%11 = e.%13 LEFT JOIN %14 a ON a.%11 = e.%15 "
                                   "WHERE p.%5 = ? ORDER BY e.%16")
                        .arg(q(QStringLiteral("Description")), q(QStringLiteral("ImportTrigger")),
                             q(QStringLiteral("Active")), q(QStringLiteral("ImportPath")), q(QStringLiteral("Name")),
                             q(QStringLiteral("AssortmentID")), columns.join(QStringLiteral(", ")),
                             q(QStringLiteral("ImportProfiles")), q(QStringLiteral("ImportProfileEntries")))
                        .arg(q(QStringLiteral("ProfileId")), q(QStringLiteral("Id")), q(QStringLiteral("Mappings")),
                             q(QStringLiteral("MappingId")), q(QStringLiteral("Assortments")),
                             q(QStringLiteral("AssortmentId")), q(QStringLiteral("Sequence"))),
                    {profileName});
    }

    // Null unless exactly one profile of that name is found, so both a missing and a doubled
    // profile make the caller's checks fail.
    QUuid profileIdOf(const QString &name)
    {
        OV_ImportProfile_DB_Object table;
        table.setConnection(connection);
        QList<OV_ImportProfile> found;
        table.select(found, {QVariant(name)}, 1);
        return found.size() == 1 ? found.first().id() : QUuid();
    }

    // Stores an assortment under the given client with its code in the gln field. The id is handed
    // out before the insert runs, so it means something only when the call returned true.
    bool addAssortment(const QString &code, const QUuid &client, QUuid *id = nullptr)
    {
        Orvelo_Assortment assortment;
        assortment.setId(QUuid::createUuid());
        assortment.setGln(code);
        assortment.setClientId(client);
        assortment.setName(code + QStringLiteral(" Sortiment \u00e4"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(connection);
        if (id)
            *id = assortment.id();
        return table.insertItem(assortment);
    }
    // The controller's rowOf() turns the constraint into the row to insert, so the tests need not
    // know its stored layout. Names are not checked for duplicates here; constraintClashes()
    // stores variants of one name this way.
    bool addConstraint(const OV_ImportConstraint &constraint)
    {
        OV_ImportConstraint_Db_Object table;
        table.setConnection(connection);
        return table.insert({OV_ImportMappingController::rowOf(constraint)});
    }
    bool addReplaceList(const OV_ImportReplaceList &list)
    {
        OV_ImportReplaceList_Db_Object table;
        table.setConnection(connection);
        return table.insert({OV_ImportMappingController::rowOf(list)});
    }
    // Sorted, so a list of expected names has to be sorted before it is compared with this.
    QStringList constraintNames()
    {
        QStringList names = rows(QStringLiteral("SELECT %1 FROM %2")
                                     .arg(q(QStringLiteral("Name")), q(QStringLiteral("ImportConstrains"))));
        names.sort();
        return names;
    }
};

// A constraint with one condition and a fresh id. Only the value sets the conditions of two of
// them apart: "Check" with A and "CHECK" with A have the same conditions, "Check" with B has
// others. The clash tests are built on that.
OV_ImportConstraint constraint(const QString &name, const QString &value)
{
    OV_ImportConstraint c;
    c.setId(QUuid::createUuid());
    c.setName(name);
    OV_ImportConstraintEntry condition;
    condition.setColumn(2);
    condition.setOp(0);
    condition.setCompareValue(value);
    c.setEntries({condition});
    return c;
}

// A list with a single pair, Stk to the given text, and a fallback. Two lists made with the same
// target text differ only in id and name.
OV_ImportReplaceList replaceList(const QString &name, const QString &to)
{
    OV_ImportReplaceList list;
    list.setId(QUuid::createUuid());
    list.setName(name);
    list.setOtherwise(QStringLiteral("sonst"));
    list.setReplaceStrings({{QStringLiteral("Stk"), to}});
    return list;
}

// The document with the ids an import renews replaced by names that keep
// the references: mappings and assortments by position, the profile and
// its entries by place.
QJsonObject withRenewedIdsNamed(QJsonObject document)
{
    // Maps the old ids to names for the whole function. Filled by the two rename calls and read
    // when the entries are handled, so the calls have to come first.
    QHash<QUuid, QString> names;
    // Names the items of one array by position, so the first mapping becomes "mapping 0" whatever
    // its id was. Two documents come out equal only if their items are in the same order too.
    const auto rename = [&](const char *array, const char *idKey, const char *prefix) {
        QJsonArray items = document.value(QLatin1String(array)).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i);
            names.insert(QUuid(item.value(QLatin1String(idKey)).toString()), name);
            item.insert(QLatin1String(idKey), name);
            // at() and toObject() gave a copy, so the changed item has to be put back, and the
            // array into the document after the loop. The same holds for the entries and the
            // profile below.
            items.replace(i, item);
        }
        document.insert(QLatin1String(array), items);
    };
    rename("mappings", "id", "mapping");
    // Here the key is "Id" with a capital letter, for mappings it is "id". JSON keys are case
    // sensitive, so the two can't be swapped.
    rename("assortments", "Id", "assortment");
    QJsonObject profile = document.value(QLatin1String("profile")).toObject();
    profile.insert(QLatin1String("id"), QStringLiteral("profile"));
    QJsonArray entries = profile.value(QLatin1String("entries")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        entry.insert(QLatin1String("id"), QStringLiteral("entry %1").arg(i));
        // A null or absent reference stays as it is. One that points at nothing in the file
        // becomes "unknown", so a lost mapping or assortment shows up as a difference between two
        // documents.
        for (const char *key : {"mappingId", "assortmentId"}) {
            const QUuid id(entry.value(QLatin1String(key)).toString());
            if (!id.isNull())
                entry.insert(QLatin1String(key), names.value(id, QStringLiteral("unknown")));
        }
        entries.replace(i, entry);
    }
    profile.insert(QLatin1String("entries"), entries);
    document.insert(QLatin1String("profile"), profile);
    return document;
}

} // namespace profileexchangetest

using namespace profileexchangetest;

namespace {
// A failed call's text and detail, for a check's message.
QString failureText(const OV_Result<OV_ProfileExchange::Done> &call)
{
    // Empty for a call that succeeded. The error is read only on failure, which lets a check build
    // its message whatever the outcome.
    return call ? QString() : call.errorMessage() + call.error().detail();
}

// The mapping of the entry with sequence 1.
QUuid firstMappingId(const OV_ImportProfile &profile)
{
    // Looks for the sequence number and does not rely on the order of the entries. Without such an
    // entry the result is a null id.
    for (const OV_ImportProfileEntry &e : profile.entries()) {
        if (e.sequence() == 1)
            return e.mappingId();
    }
    return QUuid();
}

// Replace lists of every form the file carries: pairs that need escapes,
// patterns, astral texts, none, no fallback, a calculation.
QList<OV_ImportReplaceList> listsOfEveryForm()
{
    // Stays the first list: callers use first() or mid(0, 1) to get one with many pairs. Its 50
    // pairs mix umlauts and a character outside the basic plane, which takes two UTF-16 units.
    // Each call of this function creates new ids, so keep the result when ids are compared later.
    OV_ImportReplaceList plain = replaceList(QStringLiteral("Viele"), QStringLiteral("x"));
    QHash<QString, QString> many;
    for (int p = 0; p < 50; ++p)
        many.insert(QStringLiteral("von %1 \u00e4 \U0001F69A").arg(p), QStringLiteral("nach %1 \u00df").arg(p));
    plain.setReplaceStrings(many);
    OV_ImportReplaceList escapes = replaceList(QStringLiteral("Zeichen"), QStringLiteral("x"));
    // Quotes, backslashes and control characters have to be escaped in JSON, while the slash, 0x7f
    // and U+2028 need not be. A writer of its own has to make the same choice as Qt for each of
    // them to give the same bytes. The third pair replaces with an empty text.
    escapes.setReplaceStrings({{QStringLiteral("Zoll \" \\ /"), QStringLiteral("Tab\tZeile\nEnde\r\x01\x7f")},
                               {QStringLiteral("/\\xSt.*k$"), QStringLiteral("Muster")},
                               {QStringLiteral("LKW \U0001F69A \u2028"), QString()},
                               {QStringLiteral("St\u00fcck"), QStringLiteral("Stk")}});
    // Has a pair, but setOtherwise() is not called on it.
    OV_ImportReplaceList noFallback;
    noFallback.setId(QUuid::createUuid());
    noFallback.setName(QStringLiteral("Ohne Ersatz"));
    noFallback.setReplaceStrings({{QStringLiteral("a"), QStringLiteral("b")}});
    // Neither pairs nor a fallback: the case of an empty array in the file.
    OV_ImportReplaceList empty;
    empty.setId(QUuid::createUuid());
    empty.setName(QStringLiteral("Leer"));
    OV_ImportReplaceList calculation;
    // Set through the JSON form, with operands and operators in place of pairs. The variant "pairs
    // under a calculation" finds this list again by its mapAction.
    calculation.fromJson(QJsonObject{{"id", QUuid::createUuid().toString()},
                                     {"name", "Rechnen"},
                                     {"mapAction", "calculate"},
                                     {"secondOperand", 3},
                                     {"operator", 2},
                                     {"Columns", hashToKeyValueJsonArray({{"1", "Menge"}})},
                                     {"Values", hashToKeyValueJsonArray({{"1", "2,5"}})},
                                     {"Operators", hashToKeyValueJsonArray({{"1", "*"}})}});
    return {plain, escapes, noFallback, empty, calculation};
}

// A list with a lone surrogate in a key (the file writes it as an escape).
OV_ImportReplaceList listWithLoneSurrogate()
{
    OV_ImportReplaceList list = replaceList(QStringLiteral("Halb"), QStringLiteral("x"));
    // 0xd83d is the first half of a surrogate pair and is followed by x, so the text has no valid
    // UTF-8 form. The list is kept out of listsOfEveryForm() so that only tests asking for it get
    // it.
    list.setReplaceStrings({{QString(QChar(0xd83d)) + QStringLiteral("x"), QStringLiteral("y")}});
    return list;
}

// A new profile with one entry (sequence 1, action 30) on the mapping.
OV_ImportProfile oneEntryProfile(const QString &name, const QUuid &mappingId)
{
    // Only builds the profile. The mapping it names has to be stored by the caller, and storing
    // the profile is left to the caller as well.
    OV_ImportProfileEntry entry;
    entry.setId(QUuid::createUuid());
    entry.setSequence(1);
    entry.setMappingId(mappingId);
    entry.setAction(30);
    OV_ImportProfile profile;
    profile.setId(QUuid::createUuid());
    profile.setName(name);
    profile.setEntries({entry});
    return profile;
}

// A profile of one entry whose mapping uses the lists, stored with them;
// empty or what failed.
QString storeProfileUsing(ExchangeDb &db, const QList<OV_ImportReplaceList> &lists, const QString &name,
                          QUuid *profileId)
{
    // Stores in the order of the references: the replace lists, then the mapping whose columns
    // name them, then the profile whose entry names the mapping. An empty list of replace lists
    // gives a mapping without columns.
    OV_MappingDefinition def;
    def.setId(QUuid::createUuid());
    def.setName(name + QStringLiteral(" CSV"));
    def.setMappingType(20);
    QList<OV_ImportColumnDef> columns;
    for (const OV_ImportReplaceList &l : lists) {
        if (!db.addReplaceList(l))
            return QStringLiteral("replace list not stored: ") + l.name();
        OV_ImportColumnDef column;
        column.setName(l.name());
        // The number of columns so far is the next position, so the columns get 0, 1, 2 and so on.
        column.setPosition(int(columns.size()));
        // On a column this id names a replace list, not a mapping. The export follows it to find
        // the lists that belong into the file.
        column.setMappingId(l.id());
        columns << column;
    }
    def.setImportColumns(columns);
    if (const OV_Result<> saved = OV_MappingStore(db.connection).save(def); !saved)
        return saved.errorMessage();
    // The caller's profileId is written only after this save succeeded and stays untouched on any
    // earlier return.
    const OV_ImportProfile profile = oneEntryProfile(name, def.id());
    if (const OV_Result<> saved = OV_ImportProfileStore(db.connection).save(profile); !saved)
        return saved.errorMessage();
    *profileId = profile.id();
    return QString();
}
} // namespace

// A profile exported from one database and imported into another of the
// same back end.
class TestProfileExchange : public QObject
{
    Q_OBJECT

    ExchangeDb source;
    // Shared by several tests and not emptied between them. roundTrip() needs it without the
    // profile and comes first; later tests that import or get refused give their profile another
    // name, as the exported one is taken from then on.
    ExchangeDb target;
    // Empty once the setup succeeded; otherwise the text that init() checks before each test.
    QString problem;
    // Holds the files the tests write and is removed together with the test object.
    QTemporaryDir dir;
    QUuid sourceAssortment;
    // Named by the mapping's column. constraintClashes() also borrows its id to store another
    // constraint under it.
    OV_ImportConstraint columnConstraint;
    // Named only by the child entry of the mapping, so it gets into the file only if the export
    // looks through the entries' children too.
    OV_ImportConstraint entryConstraint;
    // Also the reference in replaceListWithTakenId(), which stores lists under this id in a fresh
    // database.
    OV_ImportReplaceList list;
    OV_MappingDefinition mapping;
    QString fileName;

    // A UTF-8 literal, to be read with fromUtf8(). The umlaut and the character outside the basic
    // plane take the name through file, database and messages in more than ASCII.
    static constexpr auto profileName = "Lieferant M\u00fcller \U0001F69A";

    // A mapping whose column names a constraint and a replace list, and whose
    // child entry names a second constraint only there.
    OV_MappingDefinition makeMapping()
    {
        // Call it only after the two constraints and the list have been created, since it copies
        // their ids. Before that it would store null references.
        OV_MappingDefinition def;
        def.setId(QUuid::createUuid());
        def.setName(QStringLiteral("M\u00fcller CSV"));
        def.setMappingType(20);
        def.setArticleType(300);
        def.setArticlePackagingType(2000);
        def.setEncoding(QStringLiteral("Windows-1252"));
        // Two characters, a backslash and a t, not a tab.
        def.setCsvSeparator(QStringLiteral("\\t"));
        def.setQuoted(true);
        OV_ImportColumnDef ean;
        ean.setName(QStringLiteral("EAN"));
        ean.setPosition(0);
        ean.setConstraintId(columnConstraint.id());
        // The column's mapping id holds the id of the replace list.
        ean.setMappingId(list.id());
        def.setImportColumns({ean});
        ORVMapEntry top;
        top.setDataDefinition(QStringLiteral("EAN"));
        top.setColumn(0);
        // The entry names its column twice, by position and by the column's id, and the two have
        // to agree.
        top.setImportColumnId(ean.id());
        ORVMapEntry child;
        child.setDataDefinition(QStringLiteral("Text"));
        child.setColumn(0);
        child.setConstraintId(entryConstraint.id());
        top.addChild(child);
        def.setMappingEntries({top});
        return def;
    }

    // The source profile's file, written anew.
    QJsonObject exportedDocument()
    {
        // The profile is looked up by name and exported on each call, so changes a test made to an
        // earlier document don't carry over. Whatever fails, the result is an empty object; the
        // file stays behind and brokenFileMessage() reads its bytes.
        const QUuid profileId = source.profileIdOf(QString::fromUtf8(profileName));
        if (!OV_ProfileExchange(source.connection).exportProfile(profileId, fileName))
            return QJsonObject();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    // Failures are kept in problem and not checked here. The order follows the references:
    // assortment, constraints and list first, then the mapping, then the profile.
    void initTestCase()
    {
        problem = source.setUp(QStringLiteral("pxsrc"));
        if (problem.isEmpty())
            problem = target.setUp(QStringLiteral("pxdst"));
        if (!problem.isEmpty())
            return;
        // The controller is a single shared instance, set to the source database for the whole
        // class. Imports into other databases get their connection through OV_ProfileExchange.
        OV_ImportMappingController::instance()->setDbConnection(source.connection);
        if (!source.addAssortment(QStringLiteral("SORT1"), source.clientId, &sourceAssortment))
            problem = QStringLiteral("assortment not stored");
        columnConstraint = constraint(QStringLiteral("Check"), QStringLiteral("A"));
        entryConstraint = constraint(QStringLiteral("Nur Texte"), QStringLiteral("T"));
        list = replaceList(QStringLiteral("Einheiten"), QStringLiteral("St\u00fcck"));
        if (!source.addConstraint(columnConstraint) || !source.addConstraint(entryConstraint)
            || !source.addReplaceList(list))
            problem = QStringLiteral("constraint or replace list not stored");
        // Comes after the constraints and the list, whose ids it takes over. The member keeps the
        // source's mapping id, which roundTrip() needs later.
        mapping = makeMapping();
        if (const OV_Result<> saved = OV_MappingStore(source.connection).save(mapping); !saved)
            problem = saved.errorMessage();

        OV_ImportProfile profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QString::fromUtf8(profileName));
        profile.setDescription(QStringLiteral("n\u00e4chtlich"));
        QList<OV_ImportProfileEntry> entries;
        // The two entries differ in assortment, action, wildcard and both flags, so an import that
        // swapped them or copied one over the other would not pass. They share the mapping, which
        // must then be a single one in the target as well.
        for (int sequence : {1, 2}) {
            OV_ImportProfileEntry e;
            e.setId(QUuid::createUuid());
            e.setSequence(sequence);
            e.setMappingId(mapping.id());
            e.setAssortmentId(sequence == 1 ? sourceAssortment : QUuid());
            e.setAction(sequence == 1 ? 30 : 50);
            e.setWildcard(QStringLiteral("*_%1_\u00e4.csv").arg(sequence));
            e.setCodec(QStringLiteral("Windows-1252"));
            e.setAssortmentNotFromHeader(sequence == 1);
            e.setMandatory(sequence == 2);
            entries << e;
        }
        // An entry with neither mapping nor assortment. The import has to accept the missing
        // references, and profileRows() has to list the row all the same.
        OV_ImportProfileEntry xml;
        xml.setId(QUuid::createUuid());
        xml.setSequence(3);
        xml.setValue(OV_ImportProfileEntry::FieldXmlImport, true);
        xml.setAction(20);
        entries << xml;
        // As the entry form stores them: every field that travels set.
        QList<OV_ImportProfileEntry> filled;
        // Going through JSON once gives the entries the same fields an import will set. Without it
        // a column left unset here could be null in the source but filled in the target, and the
        // comparison of rows in roundTrip() would fail.
        OV_ImportProfileEntry::listFromJson(OV_ImportProfileEntry::listToJson(entries), filled);
        profile.setEntries(filled);
        if (const OV_Result<> saved = OV_ImportProfileStore(source.connection).save(profile); !saved)
            problem = saved.errorMessage();
        fileName = dir.filePath(QStringLiteral("importprofiles.json"));
    }
    // Qt Test runs this before each test function and each data row, so a failed setup is reported
    // there and the test body does not run on half a database.
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase()
    {
        source.tearDown();
        target.tearDown();
    }

    // Export, then import into the empty second database: the same profile
    // rows with new ids, the mapping re-pointed, the constraints (also the
    // one only a mapping entry names) and the replace list along.
    void roundTrip()
    {
        // Another client's assortment with the file's code is not used.
        const QUuid otherClient = target.addClient(QStringLiteral("ANDERER"));
        QUuid foreign;
        // Has the code of the file's assortment, so a lookup by code without regard to the client
        // would find it. The check on foreign further down rules that out.
        QVERIFY(target.addAssortment(QStringLiteral("SORT1"), otherClient, &foreign));

        const QUuid profileId = source.profileIdOf(QString::fromUtf8(profileName));
        const OV_Result<OV_ProfileExchange::Done> exported
            = OV_ProfileExchange(source.connection).exportProfile(profileId, fileName);
        QVERIFY2(exported, qPrintable(exported.errorMessage()));
        QVERIFY(exported->message.contains(fileName));
        // Exports a second time to the same path, so this is the file the import below reads.
        const QJsonObject document = exportedDocument();
        const QJsonArray entries = document.value(QLatin1String("profile")).toObject().value(QLatin1String("entries")).toArray();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).toObject().value(QLatin1String("assortmentNotFromHeader")), QJsonValue(true));
        // One constraint comes from the column, the other from the child entry. A count of 1 would
        // mean that the children were not searched.
        QCOMPARE(document.value(QLatin1String("constraints")).toArray().size(), 2);

        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(target.connection).importProfile(fileName, target.clientId);
        QVERIFY2(in, qPrintable(failureText(in)));
        QVERIFY(in->message.contains(QString::fromUtf8(profileName)));

        const QStringList sourceRows = source.profileRows(QString::fromUtf8(profileName));
        // Makes the next comparison mean something: two failed queries or two empty results would
        // be equal as well, but they don't have three lines.
        QCOMPARE(sourceRows.size(), 3);
        QCOMPARE(target.profileRows(QString::fromUtf8(profileName)), sourceRows);
        QVERIFY(in->profileId != source.profileIdOf(QString::fromUtf8(profileName)));
        QCOMPARE(target.profileIdOf(QString::fromUtf8(profileName)), in->profileId);

        // The mapping: a new id, otherwise the same document.
        OV_ImportProfileStore store(target.connection);
        OV_ImportProfile imported;
        QVERIFY(loadedInto(store.load(in->profileId), imported));
        QUuid newMapping;
        QUuid assortmentId;
        for (const OV_ImportProfileEntry &e : imported.entries()) {
            // The third entry has no mapping. Without this test its null id would overwrite the
            // one found before.
            if (!e.mappingId().isNull())
                newMapping = e.mappingId();
            if (e.sequence() == 1)
                assortmentId = e.assortmentId();
        }
        // The entry's assortment: a new one of the importing client.
        QVERIFY(!assortmentId.isNull() && assortmentId != foreign && assortmentId != sourceAssortment);
        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(target.connection);
        QList<Orvelo_Assortment> found;
        // Read by id, so the client of the result is a finding and not a condition of the query.
        QVERIFY(assortments.select(found, {QVariant(assortmentId)}, Orvelo_Assortment_Db_Object::ByIdAll));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().clientId(), target.clientId);
        QCOMPARE(found.first().gln(), QStringLiteral("SORT1"));

        QVERIFY(!newMapping.isNull() && newMapping != mapping.id());
        OV_MappingStore mappings(target.connection);
        OV_MappingDefinition copy;
        QVERIFY(loadedInto(mappings.load(newMapping), copy));
        // The new id is the one difference allowed between the two mappings. Putting the old one
        // back makes the rest comparable as a whole document.
        copy.setId(mapping.id());
        OV_MappingDefinition original;
        QVERIFY(loadedInto(OV_MappingStore(source.connection).load(mapping.id()), original));
        QCOMPARE(copy.jsonDocument(), original.jsonDocument());
        QCOMPARE(target.constraintNames(), (QStringList{QStringLiteral("Check"), QStringLiteral("Nur Texte")}));
        // Looked up by the source's id: it was free in the target, so the list keeps it.
        // replaceListWithTakenId() covers the other case.
        QCOMPARE(target.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(target.q(QStringLiteral("Name")), target.q(QStringLiteral("ImportReplaceLists")),
                                      target.q(QStringLiteral("Id"))),
                             {target.uuid(list.id())}),
                 QStringList{QStringLiteral("Einheiten")});
    }

    // A failed read of the replace lists while the file is written fails
    // the export with its text; no file is left.
    void exportFailsWhenListsCannotBeRead()
    {
        const QString unread = dir.filePath(QStringLiteral("unread.json"));
        const auto rename = [this](const QString &from, const QString &to) {
            return source.exec(QStringLiteral("ALTER TABLE ") + source.q(from) + QStringLiteral(" RENAME TO ")
                               + source.q(to));
        };
        // With the table under another name, reading the lists fails while the profile and its
        // mapping can still be read.
        QCOMPARE(rename(QStringLiteral("ImportReplaceLists"), QStringLiteral("ImportReplaceLists_aside")), QString());
        // Puts the name back if the function is left before the checked rename below. The other
        // tests use the same source and would fail without the table.
        auto restore = qScopeGuard(
            [&] { rename(QStringLiteral("ImportReplaceLists_aside"), QStringLiteral("ImportReplaceLists")); });
        const QUuid profileId = source.profileIdOf(QString::fromUtf8(profileName));
        const OV_Result<OV_ProfileExchange::Done> exported
            = OV_ProfileExchange(source.connection).exportProfile(profileId, unread);
        restore.dismiss();
        // Done before the results are checked, because a failing check returns from the function
        // at once.
        QCOMPARE(rename(QStringLiteral("ImportReplaceLists_aside"), QStringLiteral("ImportReplaceLists")), QString());
        QVERIFY(!exported);
        // The title is compared by letter case: "Error" stands here and for a write that failed,
        // "error" for a file whose content was refused.
        QCOMPARE(OV_ProfileExchange::failureTitle(exported.error()), QStringLiteral("Error"));
        QVERIFY(!exported.errorMessage().isEmpty());
        // The message has to name the failed read as the cause and not pass it off as a problem
        // with the output file.
        QVERIFY(!exported.errorMessage().startsWith(QStringLiteral("Can't write file")));
        QVERIFY(!QFileInfo::exists(unread));
    }

    // The older key of the not-from-header flag is read too.
    void notFromHeaderSpellings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("written key") << "assortmentNotFromHeader";
        QTest::newRow("older key") << "m_AssortmentNotFromHeader";
    }
    void notFromHeaderSpellings()
    {
        QFETCH(QString, key);
        QJsonObject document = exportedDocument();
        QVERIFY(!document.isEmpty());
        QJsonObject profile = document.value(QLatin1String("profile")).toObject();
        // Each row imports under its key as the name, since the target still holds the profiles of
        // earlier imports and refuses a name that is taken.
        profile.insert(QLatin1String("name"), key);
        QJsonArray entries = profile.value(QLatin1String("entries")).toArray();
        QJsonObject first = entries.at(0).toObject();
        // Removed first, so that in the second row the flag is carried by the older key alone.
        first.remove(QLatin1String("assortmentNotFromHeader"));
        first.insert(key, true);
        entries.replace(0, first);
        profile.insert(QLatin1String("entries"), entries);
        document.insert(QLatin1String("profile"), profile);
        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(target.connection).importDocument(document, target.clientId);
        QVERIFY2(in, qPrintable(failureText(in)));
        OV_ImportProfileStore store(target.connection);
        OV_ImportProfile imported;
        QVERIFY(loadedInto(store.load(in->profileId), imported));
        int flagged = 0;
        // Adds up the sequence numbers of the flagged entries. Only a flag on entry 1 alone gives
        // 1: entry 2 alone would give 2, and both together 3.
        for (const OV_ImportProfileEntry &e : imported.entries())
            flagged += e.assortmentNotFromHeader() ? e.sequence() : 0;
        QCOMPARE(flagged, 1);
    }

    // Each refusal and failure leaves the target database as it was.
    void refusalsWriteNothing_data()
    {
        // The kind picks the change made in the test, the title has to match exactly, and the
        // message only has to occur in the text. The cancelled clash has an empty title and
        // message, so its title is what gets checked.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("name taken") << "name taken" << "Profile already exists"
                                    << "Profile name already exists. Please choose another Profile name.";
        QTest::newRow("mapping of an entry missing") << "no mappings" << "error" << "which is not in the file";
        QTest::newRow("assortment of an entry missing") << "no assortments" << "error" << "which is not in the file";
        QTest::newRow("not JSON") << "broken" << "error" << "parser error";
        QTest::newRow("clash cancelled") << "cancel" << "" << "";
        QTest::newRow("write fails midway") << "entries table gone" << "Error" << "Import error : ";
        // Parts of another shape, all at once (the file) or one of them.
        QTest::newRow("every part of the wrong type") << "wrong parts" << "error"
                                                      << "the part \"profile\" is not an object";
        QTest::newRow("mappings an object") << "mappings object" << "error"
                                            << "the part \"mappings\" is not a list of objects";
        QTest::newRow("an entry a number") << "entry number" << "error"
                                           << "the part \"profile/entries\" is not a list of objects";
        QTest::newRow("profile without name") << "no name" << "error" << "the profile has no name";
        // Texts longer than their columns.
        QTest::newRow("assortment name too long")
            << "long assortment" << "error" << "An assortment: AssortmentName has 51 characters, its column takes 50";
        QTest::newRow("replace list name too long")
            << "long list" << "error" << "Name has 101 characters, its column takes 100";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QJsonObject document = exportedDocument();
        QVERIFY(!document.isEmpty());
        QJsonObject profile = document.value(QLatin1String("profile")).toObject();
        // A name of its own for each row keeps the name check from refusing the import before the
        // fault under test is reached.
        profile.insert(QLatin1String("name"), QString(QStringLiteral("Abgelehnt \U0001F69A ") + kind));
        document.insert(QLatin1String("profile"), profile);
        // Set only for the cancelled clash; the other rows pass it on as it is.
        OV_ProfileExchange::ClashQuestion ask;
        if (kind == QLatin1String("name taken")) {
            OV_ImportProfile taken;
            taken.setId(QUuid::createUuid());
            taken.setName(profile.value(QLatin1String("name")).toString());
            QVERIFY(OV_ImportProfileStore(target.connection).save(taken));
        } else if (kind == QLatin1String("no mappings")) {
            document.remove(QLatin1String("mappings"));
        } else if (kind == QLatin1String("no assortments")) {
            // The entry names an assortment of the target's other client.
            QUuid foreign;
            // The id does exist in the target, but under another client and not in the file. An
            // import that simply looked it up in the database would link the profile to a foreign
            // assortment.
            QVERIFY(target.addAssortment(QStringLiteral("FREMD"), target.addClient(QStringLiteral("FREMD")), &foreign));
            QJsonArray entries = profile.value(QLatin1String("entries")).toArray();
            QJsonObject first = entries.at(0).toObject();
            first.insert(QLatin1String("assortmentId"), foreign.toString(QUuid::WithoutBraces));
            entries.replace(0, first);
            profile.insert(QLatin1String("entries"), entries);
            document.insert(QLatin1String("profile"), profile);
        } else if (kind == QLatin1String("cancel")) {
            // A stored name of other letter case and other conditions.
            QJsonArray constraints = document.value(QLatin1String("constraints")).toArray();
            QJsonObject first = constraints.at(0).toObject();
            // The name is changed because the target already holds the file's constraints from
            // earlier imports, and one with the same conditions is reused without a question. Only
            // another name stored with other conditions leads to one.
            first.insert(QLatin1String("name"), QStringLiteral("Zweite Pruefung"));
            constraints.replace(0, first);
            document.insert(QLatin1String("constraints"), constraints);
            QVERIFY(target.addConstraint(constraint(QStringLiteral("ZWEITE PRUEFUNG"), QStringLiteral("anders"))));
            ask = [](const QString &) { return OV_ProfileExchange::Clash::Cancel; };
        }
        // These rows go through a file on disk, so the shape and length checks are tried on the
        // path that reads text. The others hand over the parsed document.
        const bool byFile = kind == QLatin1String("wrong parts") || kind == QLatin1String("mappings object")
                            || kind == QLatin1String("long list");
        if (kind == QLatin1String("wrong parts")) {
            // Five parts are wrong at once, and the expected message names the profile: it is the
            // part that gets reported.
            document = QJsonObject{{QLatin1String("profile"), QJsonArray{1}},
                                   {QLatin1String("constraints"), QJsonObject()},
                                   {QLatin1String("fieldMapping"), QStringLiteral("x")},
                                   {QLatin1String("mappings"), 7},
                                   {QLatin1String("assortments"), true}};
        } else if (kind == QLatin1String("mappings object")) {
            document.insert(QLatin1String("mappings"), QJsonObject{{QLatin1String("id"), 1}});
        } else if (kind == QLatin1String("entry number")) {
            QJsonArray entries = profile.value(QLatin1String("entries")).toArray();
            // One number behind three valid objects: a single wrong element has to refuse the
            // whole list.
            entries.append(5);
            profile.insert(QLatin1String("entries"), entries);
            document.insert(QLatin1String("profile"), profile);
        } else if (kind == QLatin1String("no name")) {
            profile.insert(QLatin1String("name"), QString());
            document.insert(QLatin1String("profile"), profile);
        } else if (kind == QLatin1String("long assortment")) {
            // A code the target lacks: the assortment is new there.
            QJsonArray assortments = document.value(QLatin1String("assortments")).toArray();
            QJsonObject first = assortments.at(0).toObject();
            first.insert(QLatin1String("AssortmentId"), QStringLiteral("NEU-LANG"));
            // 50 umlauts and an x make 51 characters, one more than the column takes. In UTF-8 the
            // umlauts need two bytes each, so the expected count of 51 also shows that characters
            // are counted and not bytes.
            first.insert(QLatin1String("Name"), QString(QString(50, QChar(u'\u00e4')) + QStringLiteral("x")));
            assortments.replace(0, first);
            document.insert(QLatin1String("assortments"), assortments);
        } else if (kind == QLatin1String("long list")) {
            QJsonArray lists = document.value(QLatin1String("fieldMapping")).toArray();
            QJsonObject first = lists.at(0).toObject();
            // 100 letters and one character outside the basic plane are 102 UTF-16 units but 101
            // characters, and 101 is the number the message has to give.
            first.insert(QLatin1String("name"), QString(QString(100, QChar(u'L')) + QStringLiteral("\U0001F69A")));
            lists.replace(0, first);
            document.insert(QLatin1String("fieldMapping"), lists);
        }
        // The last table written is gone: every write before it must go too.
        if (kind == QLatin1String("entries table gone"))
            QCOMPARE(target.exec(QStringLiteral("DROP TABLE ") + target.q(QStringLiteral("ImportProfileEntries"))),
                     QString());
        // Taken after the preparations, so rows a case stored itself are part of the expected
        // state. With the entries table dropped, its query fails alike before and after, and the
        // comparison rests on the other tables.
        const QStringList before = target.everything();

        OV_ProfileExchange in(target.connection);
        // Starts out as a success and is assigned in each branch below; if one did not, the check
        // for a failure would catch it.
        OV_Result<OV_ProfileExchange::Done> imported = OV_ProfileExchange::Done();
        if (kind == QLatin1String("broken")) {
            const QString broken = dir.filePath(QStringLiteral("broken.json"));
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The first 300 bytes end in the middle of the document, so the file can't be parsed.
            file.write(QJsonDocument(document).toJson().left(300));
            file.close();
            imported = in.importProfile(broken, target.clientId, ask);
        } else if (byFile) {
            const QString shaped = dir.filePath(QStringLiteral("shaped.json"));
            QFile file(shaped);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(document).toJson());
            file.close();
            imported = in.importProfile(shaped, target.clientId, ask);
        } else {
            imported = in.importDocument(document, target.clientId, ask);
        }
        // Read before the dropped table is created again, as an empty table would look different
        // from a missing one. The table comes back before the checks, because a failing check
        // leaves the function and the next test needs it. The new table is empty, so entries of
        // earlier imports are gone from here on.
        const QStringList after = target.everything();
        if (kind == QLatin1String("entries table gone")) {
            OV_ImportProfileEntry_DB_Object entries;
            entries.setConnection(target.connection);
            QCOMPARE(TableTestSupport::createNamedTable(entries, target.connection.database()), QString());
        }
        QVERIFY(!imported);
        QCOMPARE(OV_ProfileExchange::failureTitle(imported.error()), title);
        QVERIFY2(imported.errorMessage().contains(message), qPrintable(imported.errorMessage()));
        QCOMPARE(after, before);
    }

    // Constraints of the file: same name and conditions reuse the stored
    // one; other conditions get "Name (n)" or the stored one, as answered.
    void constraintClashes_data()
    {
        // The columns after it: the answer to give, whether the question is expected, the name of
        // the constraint the mapping must end up with, and the names stored afterwards. "Nur
        // Texte" comes with each import and is therefore in each list of names.
        QTest::addColumn<QStringList>("stored"); // name, value, name, value ...
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("names");
        const QStringList keep{QStringLiteral("Nur Texte")};
        const int newName = int(OV_ProfileExchange::Clash::NewName);
        // Names are matched without regard to letter case: the stored CHECK has the conditions of
        // the file's Check, so it is used and nothing is asked.
        QTest::newRow("same conditions") << QStringList{"CHECK", "A"} << newName << false << "CHECK"
                                         << (QStringList{QStringLiteral("CHECK")} + keep);
        QTest::newRow("other conditions, new name")
            << QStringList{"Check", "B"} << newName << true << "Check (1)"
            << (QStringList{QStringLiteral("Check"), QStringLiteral("Check (1)")} + keep);
        // Free names are searched without regard to letter case too: "check (1)" takes up "Check
        // (1)", so the next number is used.
        QTest::newRow("other conditions, next free name")
            << QStringList{"Check", "B", "check (1)", "C"} << newName << true << "Check (2)"
            << (QStringList{QStringLiteral("Check"), QStringLiteral("check (1)"), QStringLiteral("Check (2)")} + keep);
        QTest::newRow("other conditions, existing")
            << QStringList{"check", "B"} << int(OV_ProfileExchange::Clash::UseExisting) << true << "check"
            << (QStringList{QStringLiteral("check")} + keep);
        // The file's id is taken by a constraint of another name.
        QTest::newRow("id taken") << QStringList{"Anders", "A"} << newName << false << "Check"
                                  << (QStringList{QStringLiteral("Anders"), QStringLiteral("Check")} + keep);
        // Two stored names match. The one with the same conditions wins although the other was
        // stored first, so there is no clash to ask about.
        QTest::newRow("letter-case variants, one the same")
            << QStringList{"check", "B", "CHECK", "A"} << newName << false << "CHECK"
            << (QStringList{QStringLiteral("check"), QStringLiteral("CHECK")} + keep);
    }
    void constraintClashes()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, answer);
        QFETCH(bool, asks);
        QFETCH(QString, used);
        QFETCH(QStringList, names);
        // A database for each row, since the outcome depends on exactly which constraints are
        // stored at the start.
        ExchangeDb db;
        const QString setUpProblem = db.setUp(QStringLiteral("pxclash"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        // Takes two texts at a time, name and value. In the row "id taken" the constraint gets the
        // id of the file's Check, which differs in name.
        for (qsizetype i = 0; i + 1 < stored.size(); i += 2) {
            OV_ImportConstraint c = constraint(stored.at(i), stored.at(i + 1));
            if (QByteArray(QTest::currentDataTag()) == "id taken")
                c.setId(columnConstraint.id());
            QVERIFY(db.addConstraint(c));
        }
        // From a file: the lists are written while it is read, the question
        // is asked outside the transaction.
        const QString file = dir.filePath(QStringLiteral("clash.json"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(QJsonDocument(exportedDocument()).toJson());
        written.close();
        QString asked;
        // Stays -1 when the question is never put. Asked outside a transaction the depth is 0, so
        // one number tells both whether and when it was asked.
        int depthAsked = -1;
        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(db.connection).importProfile(file, db.clientId, [&](const QString &name) {
                  depthAsked = OV_TransactionScope::depth(db.connection.connectionName());
                  asked = name;
                  return OV_ProfileExchange::Clash(answer);
              });
        QVERIFY2(in, qPrintable(failureText(in)));
        names.sort();
        QCOMPARE(db.constraintNames(), names);
        // The question gives the name as the file spells it, Check, even where the stored one is
        // written check.
        QCOMPARE(asked, asks ? QStringLiteral("Check") : QString());
        QCOMPARE(depthAsked, asks ? 0 : -1);

        // The imported mapping's column points at the constraint used.
        OV_ImportProfileStore store(db.connection);
        OV_ImportProfile imported;
        QVERIFY(loadedInto(store.load(in->profileId), imported));
        OV_MappingStore mappings(db.connection);
        OV_MappingDefinition copy;
        QVERIFY(loadedInto(mappings.load(firstMappingId(imported)), copy));
        const QUuid usedId = copy.importColumns().first().constraintId();
        // value(0) gives an empty text when no row matches, so a mapping that points at a
        // constraint not stored fails the comparison below.
        const QString usedName = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(db.q(QStringLiteral("Name")), db.q(QStringLiteral("ImportConstrains")),
                                                  db.q(QStringLiteral("Id"))),
                                         {db.uuid(usedId)})
                                     .value(0);
        QCOMPARE(usedName, used);
        if (QByteArray(QTest::currentDataTag()) == "id taken")
            QVERIFY(usedId != columnConstraint.id());
        db.tearDown();
    }

    // A replace list stored under the file's id with other content stays as
    // it is; the file's list is added under a fresh id and a free name.
    void replaceListWithTakenId_data()
    {
        QTest::addColumn<QString>("storedTo");
        QTest::addColumn<int>("lists");
        // "Stück" is the text the source's list was built with, so stored and imported list are
        // the same and one row remains. With "Paar" the content differs and there are two.
        QTest::newRow("same content") << "St\u00fcck" << 1;
        QTest::newRow("other content") << "Paar" << 2;
    }
    void replaceListWithTakenId()
    {
        QFETCH(QString, storedTo);
        QFETCH(int, lists);
        ExchangeDb db;
        const QString setUpProblem = db.setUp(QStringLiteral("pxlist"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        OV_ImportReplaceList stored = replaceList(QStringLiteral("Einheiten"), storedTo);
        // The stored list takes both the file's id and its name, so other content forces a new id
        // and a new name at once.
        stored.setId(list.id());
        QVERIFY(db.addReplaceList(stored));
        // The whole row is kept as text, to show after the import that no column of the stored
        // list was changed.
        const QString storedRow = db.rows(QStringLiteral("SELECT * FROM %1").arg(db.q(QStringLiteral("ImportReplaceLists")))).value(0);

        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(db.connection).importDocument(exportedDocument(), db.clientId);
        QVERIFY2(in, qPrintable(failureText(in)));
        const QString table = db.q(QStringLiteral("ImportReplaceLists"));
        QCOMPARE(db.rows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, db.q(QStringLiteral("Id"))),
                         {db.uuid(list.id())}),
                 QStringList{storedRow});
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringList{QString::number(lists)});

        OV_ImportProfileStore store(db.connection);
        OV_ImportProfile imported;
        QVERIFY(loadedInto(store.load(in->profileId), imported));
        OV_MappingStore mappings(db.connection);
        OV_MappingDefinition copy;
        QVERIFY(loadedInto(mappings.load(firstMappingId(imported)), copy));
        const QUuid used = copy.importColumns().first().mappingId();
        // The mapping may point at the file's id only when the stored list was reused. With two
        // lists it has to name the added one, or it would use the wrong replacements.
        QCOMPARE(used == list.id(), lists == 1);
        const QStringList usedRow = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(db.q(QStringLiteral("Name")), table, db.q(QStringLiteral("Id"))),
                                            {db.uuid(used)});
        QCOMPARE(usedRow, QStringList{lists == 1 ? QStringLiteral("Einheiten") : QStringLiteral("Einheiten (1)")});
        db.tearDown();
    }

    // A file the export wrote before it wrote its text itself imports, and
    // the profile exports again to the same content (renewed ids aside).
    void earlierFile()
    {
        ExchangeDb db;
        const QString setUpProblem = db.setUp(QStringLiteral("pxold"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        // The directory comes from a macro holding a string literal, which the compiler joins with
        // the file name.
        const QString earlier = QStringLiteral(IV_TEST_DATA_DIR "/importprofiles-earlier.json");
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        QVERIFY(!document.isEmpty());

        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(db.connection).importProfile(earlier, db.clientId);
        QVERIFY2(in, qPrintable(failureText(in)));
        const QString again = dir.filePath(QStringLiteral("again.json"));
        IV_VERIFY_RESULT(OV_ProfileExchange(db.connection).exportProfile(in->profileId, again));
        QFile written(again);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QJsonObject reexported = QJsonDocument::fromJson(written.readAll()).object();
        // Both sides are written by Qt after the ids were named alike, so layout and the order of
        // keys in the file don't count. The order of array elements still does.
        QCOMPARE(QJsonDocument(withRenewedIdsNamed(reexported)).toJson(),
                 QJsonDocument(withRenewedIdsNamed(document)).toJson());
        db.tearDown();
    }

    // The file's text is what Qt writes for the document, with replace
    // lists of every form; the stored rule is Qt's text too.
    void fileTextAsQtWrites()
    {
        // Compares two ways to the same text: exportProfile() writing the file, and Qt writing
        // what exportDocument() returns.
        ExchangeDb db;
        const QString setUpProblem = db.setUp(QStringLiteral("pxtext"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        const QList<OV_ImportReplaceList> lists = listsOfEveryForm() << listWithLoneSurrogate();
        QUuid profileId;
        const QString stored = storeProfileUsing(db, lists, QStringLiteral("Zeichen \"\\"), &profileId);
        QVERIFY2(stored.isEmpty(), qPrintable(stored));
        for (const OV_ImportReplaceList &l : lists) {
            // A calculation has no pairs to build the expected text from, so it is left out. The
            // list without pairs is checked and has to give an empty array.
            if (l.mapAction() != OV_ImportReplaceList::Calculate)
                QCOMPARE(l.ruleJson(),
                         QJsonDocument(QJsonObject{{"replaceStrings", hashToKeyValueJsonArray(l.replaceStrings())}})
                             .toJson(QJsonDocument::Indented));
        }
        // Rule text another writer stored: the pairs in another order, compact.
        QJsonArray descending;
        const QJsonArray pairs = hashToKeyValueJsonArray(lists.first().replaceStrings());
        // Walks backwards to get the pairs in reverse order. Stored like this and in compact form,
        // the rule can't be copied into the file as it stands, since the text there has to be
        // indented as Qt does it.
        for (qsizetype p = pairs.size() - 1; p >= 0; --p)
            descending.append(pairs.at(p));
        QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(db.q(QStringLiteral("ImportReplaceLists")), db.q(QStringLiteral("Json")),
                                  db.q(QStringLiteral("Id"))),
                         {QJsonDocument(QJsonObject{{"replaceStrings", descending}}).toJson(QJsonDocument::Compact),
                          db.uuid(lists.first().id())}),
                 QString());

        OV_ProfileExchange out(db.connection);
        // A failed export becomes an empty object, which the count of lists in the next check
        // exposes.
        const QJsonObject document = out.exportDocument(profileId).value_or(QJsonObject());
        QCOMPARE(document.value(QLatin1String("fieldMapping")).toArray().size(), lists.size());
        const QString textFile = dir.filePath(QStringLiteral("text.json"));
        IV_VERIFY_RESULT(out.exportProfile(profileId, textFile));
        QFile written(textFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Compared byte for byte, so indentation, escapes and line ends count as well.
        QCOMPARE(written.readAll(), QJsonDocument(document).toJson(QJsonDocument::Indented));
        db.tearDown();
    }

    // No replace list to write (none named, or the one named is no longer
    // stored): the file is still Qt's text of the document.
    void fileTextWithoutLists_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("none named") << false;
        QTest::newRow("named one not stored") << true;
    }
    void fileTextWithoutLists()
    {
        QFETCH(bool, named);
        ExchangeDb db;
        const QString setUpProblem = db.setUp(QStringLiteral("pxnolist"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        QList<OV_ImportReplaceList> lists;
        // One list is enough. It is stored first, because the mapping is saved with its id, and
        // deleted afterwards.
        if (named)
            lists = listsOfEveryForm().mid(0, 1);
        QUuid profileId;
        const QString stored = storeProfileUsing(db, lists, QStringLiteral("Ohne Listen"), &profileId);
        QVERIFY2(stored.isEmpty(), qPrintable(stored));
        if (named)
            QCOMPARE(db.exec(QStringLiteral("DELETE FROM ") + db.q(QStringLiteral("ImportReplaceLists"))), QString());
        OV_ProfileExchange out(db.connection);
        const QJsonObject document = out.exportDocument(profileId).value_or(QJsonObject());
        // A list that is named but not stored is left out and the export still succeeds, so both
        // rows expect an empty array.
        QCOMPARE(document.value(QLatin1String("fieldMapping")).toArray().size(), 0);
        const QString textFile = dir.filePath(QStringLiteral("nolists.json"));
        IV_VERIFY_RESULT(out.exportProfile(profileId, textFile));
        QFile written(textFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QJsonDocument(document).toJson(QJsonDocument::Indented));
        db.tearDown();
    }

    // A file imports to the rows the parsed document imports to, whichever
    // way each list's pairs are read: as the export wrote them, in another
    // order or layout, with the member twice, pairs under a calculation;
    // and whichever way the mappings are read (a member twice goes to Qt's
    // parse; numbers that are no int read as Qt reads them; the mappings
    // array twice or with more than one element).
    void fileStoresWhatDocumentStores_data()
    {
        QTest::addColumn<QString>("variant");
        for (const char *variant : {"as written", "compact", "pairs descending and twice", "replaceStrings twice",
                                    "pairs under a calculation", "lone surrogate", "mapping member twice",
                                    "pairs of one list on one line",
                                    "mapping numbers that are no int", "mappings twice", "copied mapping"})
            QTest::newRow(variant) << QString::fromLatin1(variant);
    }
    void fileStoresWhatDocumentStores()
    {
        QFETCH(QString, variant);
        // Exports from one database, alters the text and imports it into the other: first as a
        // file, then as a document parsed by Qt from the same bytes. The rows stored by both ways
        // have to be equal. Each variant changes the text so that the file's reader meets another
        // form.
        ExchangeDb from;
        ExchangeDb to;
        QString setUpProblem = from.setUp(QStringLiteral("pxform"));
        if (setUpProblem.isEmpty())
            setUpProblem = to.setUp(QStringLiteral("pxform2"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        QUuid profileId;
        QList<OV_ImportReplaceList> stored = listsOfEveryForm();
        if (variant == QLatin1String("lone surrogate"))
            stored << listWithLoneSurrogate();
        const QString storing = storeProfileUsing(from, stored, QStringLiteral("Formen"), &profileId);
        QVERIFY2(storing.isEmpty(), qPrintable(storing));
        const QString file = dir.filePath(QStringLiteral("forms.json"));
        IV_VERIFY_RESULT(OV_ProfileExchange(from.connection).exportProfile(profileId, file));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QByteArray text = written.readAll();
        written.close();
        QJsonObject document = QJsonDocument::fromJson(text).object();
        QJsonArray lists = document.value(QLatin1String("fieldMapping")).toArray();
        // Ends with the opening bracket, so the bracket's place is the match plus the length minus
        // 1. The spacing is that of Qt's indented form.
        const QByteArray member("\"replaceStrings\": [");
        if (variant == QLatin1String("compact")) {
            text = QJsonDocument(document).toJson(QJsonDocument::Compact);
        } else if (variant == QLatin1String("pairs descending and twice")) {
            // Changes the first list with more than one pair and then stops. Pairs 1, 2, 3 become
            // 3, 2, 1, 1: reversed, with the first one appended again.
            for (qsizetype i = 0; i < lists.size(); ++i) {
                QJsonObject list = lists.at(i).toObject();
                const QJsonArray sorted = list.value(QLatin1String("replaceStrings")).toArray();
                if (sorted.size() > 1) {
                    QJsonArray pairs;
                    for (qsizetype p = sorted.size() - 1; p >= 0; --p)
                        pairs.append(sorted.at(p));
                    pairs.append(sorted.at(0));
                    list.insert(QLatin1String("replaceStrings"), pairs);
                    lists.replace(i, list);
                    break;
                }
            }
            document.insert(QLatin1String("fieldMapping"), lists);
            text = QJsonDocument(document).toJson(QJsonDocument::Indented);
        } else if (variant.startsWith(QLatin1String("mapping "))) {
            // The blank in the prefix tested above keeps "mappings twice" out of this branch. The
            // edit is made in the text because a QJsonObject can't hold the same member twice.
            const qsizetype at = text.indexOf("\"mappingType\": ");
            QVERIFY(at > 0);
            // The numbers are 2^53 + 1, which neither an int nor a double can hold exactly, a
            // fraction, and a whole number written with a decimal point. Each has to be read as Qt
            // reads it.
            text.insert(at, variant.endsWith(QLatin1String("twice")) ? QByteArray("\"mappingType\": \"Export Mapping\",\n")
                                                                      : QByteArray("\"rowsToIgnore\": [9007199254740993, 2.5, 3.0],\n"));
        } else if (variant == QLatin1String("pairs of one list on one line")) {
            // The next list's closing line at the pairs' level is not this one's.
            const QByteArray closing = "\n            ]";
            qsizetype open = -1;
            qsizetype close = -1;
            QJsonArray pairs;
            // Goes from list to list until one has pairs; an empty array parses to no pairs and
            // the search moves on. If no list has any, the check after the loop stops the test.
            for (qsizetype at = text.indexOf(member); at >= 0 && pairs.isEmpty(); at = text.indexOf(member, at + 1)) {
                open = at + member.size() - 1;
                // One past the closing bracket, so close - open is the length of the whole array.
                close = text.indexOf(closing, open) + closing.size();
                pairs = QJsonDocument::fromJson(text.mid(open, close - open)).array();
            }
            QVERIFY(!pairs.isEmpty());
            // Another list has to close at the same indentation further on. Otherwise a reader
            // that looks for the closing line would find none, and the mix-up this variant is
            // about could not happen.
            QVERIFY(text.indexOf(closing, close) > close);
            text.replace(open, close - open, QJsonDocument(pairs).toJson(QJsonDocument::Compact));
        } else if (variant == QLatin1String("mappings twice") || variant == QLatin1String("copied mapping")) {
            // Runs up to the first element, so the place found plus its length is where that
            // mapping begins. The search for the end uses the bracket indented by four blanks,
            // which closes this array and none nested inside it.
            const QByteArray array = "\"mappings\": [\n        ";
            const qsizetype at = text.indexOf(array);
            const qsizetype end = text.indexOf("\n    ]", at);
            QVERIFY(at > 0 && end > at);
            // Either puts a second array with a mapping "Erste" in front of the real one, or
            // repeats the text of the element inside the array, id included. The first must still
            // give one stored mapping, the second two.
            if (variant.endsWith(QLatin1String("twice")))
                text.insert(at, "\"mappings\": [\n        {\n            \"name\": \"Erste\"\n        }\n    ],\n    ");
            else
                text.insert(end, ",\n        " + text.mid(at + array.size(), end - at - array.size()));
        } else if (variant == QLatin1String("replaceStrings twice")) {
            const qsizetype at = text.indexOf(member);
            QVERIFY(at > 0);
            // The empty array goes in front of the real one in the same list, so the two ways of
            // reading have to agree on which of the two counts.
            text.insert(at, "\"replaceStrings\": [],\n            ");
        } else if (variant == QLatin1String("pairs under a calculation")) {
            QJsonObject pairsOf;
            // Runs to the end, so the last list with more than one pair supplies them. The
            // calculation then carries pairs next to its operands.
            for (const QJsonValue &v : std::as_const(lists)) {
                if (v.toObject().value(QLatin1String("replaceStrings")).toArray().size() > 1)
                    pairsOf = v.toObject();
            }
            for (qsizetype i = 0; i < lists.size(); ++i) {
                QJsonObject list = lists.at(i).toObject();
                if (list.value(QLatin1String("mapAction")) == QLatin1String("calculate")) {
                    list.insert(QLatin1String("replaceStrings"), pairsOf.value(QLatin1String("replaceStrings")));
                    lists.replace(i, list);
                }
            }
            document.insert(QLatin1String("fieldMapping"), lists);
            text = QJsonDocument(document).toJson(QJsonDocument::Indented);
        }
        QVERIFY(QFile::remove(file));
        QFile changed(file);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        // Compared with the full length, because a file written only in part would test something
        // else.
        QCOMPARE(changed.write(text), text.size());
        changed.close();

        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(to.connection).importProfile(file, to.clientId);
        QVERIFY2(in, qPrintable(failureText(in)));
        // The ids are selected too, as both imports have to keep those of the file. Sorting by
        // name makes the two results comparable.
        const QString listRows = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %2")
                                     .arg(to.q(QStringLiteral("Id")), to.q(QStringLiteral("Name")),
                                          to.q(QStringLiteral("Otherwise")), to.q(QStringLiteral("Json")),
                                          to.q(QStringLiteral("ImportReplaceLists")));
        const QStringList fromFile = to.rows(listRows);
        QCOMPARE(fromFile.size(), stored.size());
        // Each import gives the mapping a fresh id.
        const auto mappingRows = [&to] {
            QStringList rows = to.rows(QStringLiteral("SELECT %1, %2 FROM %3")
                                           .arg(to.q(QStringLiteral("Name")), to.q(QStringLiteral("Json")),
                                                to.q(QStringLiteral("Mappings"))));
            // Four blanks after the line break match only the mapping's own id at the top level.
            // Ids nested deeper are indented further, stay in the text and are compared.
            rows.replaceInStrings(QRegularExpression(QStringLiteral("\n    \"id\": \"[^\"]*\"")), QString());
            return rows;
        };
        const QStringList mappingsFromFile = mappingRows();
        // A copied mapping is stored as a second one. Two arrays of the same name still give one
        // mapping.
        QCOMPARE(mappingsFromFile.size(), variant == QLatin1String("copied mapping") ? 2 : 1);
        // Clears the way for the second import: the profile's name would be refused as taken, and
        // lists still stored would be reused and not written again.
        for (const char *table : {"ImportReplaceLists", "ImportProfiles", "Mappings"})
            QCOMPARE(to.exec(QStringLiteral("DELETE FROM ") + to.q(QString::fromLatin1(table))), QString());
        // Parses the very bytes the file held, so a difference in the rows can only come from how
        // they were read.
        const OV_Result<OV_ProfileExchange::Done> again
            = OV_ProfileExchange(to.connection).importDocument(QJsonDocument::fromJson(text).object(), to.clientId);
        QVERIFY2(again, qPrintable(failureText(again)));
        QCOMPARE(to.rows(listRows), fromFile);
        QCOMPARE(mappingRows(), mappingsFromFile);
        from.tearDown();
        to.tearDown();
    }

    // A file Qt's parser refuses gets Qt's message with the place in the
    // file, also where the fast reader stops first or reads on.
    void brokenFileMessage_data()
    {
        QTest::addColumn<QString>("variant");
        for (const char *variant : {"cut in the pairs", "cut after the pairs", "zero byte in the pairs",
                                    "no UTF-8 in the pairs", "no UTF-8 behind the pairs", "text after the document",
                                    "nested deeply"})
            QTest::newRow(variant) << QString::fromLatin1(variant);
    }
    void brokenFileMessage()
    {
        QFETCH(QString, variant);
        // Called for its effect: it writes the file whose bytes are read next.
        QVERIFY(!exportedDocument().isEmpty());
        QFile written(fileName);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QByteArray text = written.readAll();
        written.close();
        const qsizetype pairs = text.indexOf("\"replaceStrings\": [");
        // The source's list has one pair without brackets in its texts, so the first closing
        // bracket ends the array. The result is the place right behind it.
        const qsizetype afterPairs = text.indexOf("]", pairs) + 1;
        QVERIFY(pairs > 0 && afterPairs > pairs);
        // Offsets count from the quote of the member, which is 19 characters long with its
        // bracket, so 30 and 40 both lie inside the array. Adding 8 to the key's match, or 9 to
        // the name's, gives the first byte of the text itself. The byte 0xff does not occur in
        // UTF-8. The last variant nests 100000 arrays, deeper than Qt's parser goes.
        if (variant == QLatin1String("cut in the pairs"))
            text.truncate(pairs + 30);
        else if (variant == QLatin1String("cut after the pairs"))
            text.truncate(afterPairs + 3);
        else if (variant == QLatin1String("zero byte in the pairs"))
            text[pairs + 40] = '\0';
        else if (variant == QLatin1String("no UTF-8 in the pairs"))
            text[text.indexOf("\"key\": \"", pairs) + 8] = '\xff';
        else if (variant == QLatin1String("no UTF-8 behind the pairs"))
            text[text.lastIndexOf("\"name\": \"") + 9] = '\xff';
        else if (variant == QLatin1String("text after the document"))
            text += "\n{}";
        else
            text.insert(afterPairs, ",\"deep\": " + QByteArray(100000, '[') + QByteArray(100000, ']'));
        // Qt parses the same bytes to supply the expected message and offset, so the test does not
        // fix Qt's wording.
        QJsonParseError error;
        QJsonDocument::fromJson(text, &error);
        // If Qt accepted the text, the variant would have nothing to compare.
        QVERIFY(error.error != QJsonParseError::NoError);
        const QString broken = dir.filePath(QStringLiteral("broken-pairs.json"));
        QFile file(broken);
        // The rows share this file name, so what the one before left has to be cut off.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const QStringList before = target.everything();
        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(target.connection).importProfile(broken, target.clientId);
        QVERIFY(!in);
        QCOMPARE(OV_ProfileExchange::failureTitle(in.error()), QStringLiteral("error"));
        QVERIFY2(in.errorMessage().contains(error.errorString()), qPrintable(in.errorMessage()));
        // The line end belongs to the search text: without it an expected offset of 12 would also
        // be found in 123.
        QVERIFY2(in.errorMessage().contains(QStringLiteral("at offset: %1\r\n").arg(error.offset)),
                 qPrintable(in.errorMessage()));
        QCOMPARE(target.everything(), before);
    }

    // Replace lists larger than one insert statement takes arrive whole.
    void largeReplaceLists()
    {
        ExchangeDb from;
        ExchangeDb to;
        QString setUpProblem = from.setUp(QStringLiteral("pxbig"));
        if (setUpProblem.isEmpty())
            setUpProblem = to.setUp(QStringLiteral("pxbig2"));
        IV_REQUIRE_NO_PROBLEM(setUpProblem);
        // Over 2 MB of rule text each: two lists pass one statement's share.
        QList<OV_ImportReplaceList> lists;
        OV_MappingDefinition def;
        def.setId(QUuid::createUuid());
        def.setName(QStringLiteral("Gross"));
        def.setMappingType(20);
        QList<OV_ImportColumnDef> columns;
        for (int l = 0; l < 2; ++l) {
            OV_ImportReplaceList list;
            list.setId(QUuid::createUuid());
            list.setName(QStringLiteral("Gross %1").arg(l));
            QHash<QString, QString> pairs;
            // The list's number is part of each key, so the two lists have no pair in common.
            // Repeating the value eight times brings the text to the size needed.
            for (int p = 0; p < 16000; ++p)
                pairs.insert(QStringLiteral("%1 von %2").arg(l).arg(p), QStringLiteral("nach %1 ").arg(p).repeated(8));
            list.setReplaceStrings(pairs);
            QVERIFY(from.addReplaceList(list));
            lists << list;
            OV_ImportColumnDef column;
            column.setName(list.name());
            column.setPosition(l);
            column.setMappingId(list.id());
            columns << column;
        }
        // Checks that the data is as large as the test needs: 2097152 bytes over 16000 pairs is
        // about 131 bytes a pair. Shorter texts would make the test pass without reaching the
        // limit.
        QVERIFY(lists.first().ruleJson().size() > 2 * 1024 * 1024);
        def.setImportColumns(columns);
        QVERIFY(OV_MappingStore(from.connection).save(def));
        const OV_ImportProfile profile = oneEntryProfile(QStringLiteral("Gross"), def.id());
        QVERIFY(OV_ImportProfileStore(from.connection).save(profile));

        const QString file = dir.filePath(QStringLiteral("big.json"));
        OV_ProfileExchange out(from.connection);
        IV_VERIFY_RESULT(out.exportProfile(profile.id(), file));
        // Written in pieces, the file is still Qt's text of the document.
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Builds the document in memory from the same rows, as the reference for the file written
        // in pieces.
        const OV_Result<QJsonObject> document = out.exportDocument(profile.id());
        IV_VERIFY_RESULT(document);
        QCOMPARE(written.readAll(), QJsonDocument(document.value()).toJson(QJsonDocument::Indented));
        // A piece that cannot be written while the lists are read fails the export.
        if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
            // Linux's /dev/full can be opened for writing but reports a full disk when written to.
            // Where it does not exist, this part is left out.
            const OV_Result<OV_ProfileExchange::Done> full
                = OV_ProfileExchange(from.connection).exportProfile(profile.id(), QStringLiteral("/dev/full"));
            QVERIFY(!full);
            QCOMPARE(full.errorMessage(), QStringLiteral("Can't write file: /dev/full"));
        }
        // The first list goes out while the file is read; a refusal found
        // later takes it back.
        OV_ImportProfile taken;
        taken.setId(QUuid::createUuid());
        taken.setName(profile.name());
        QVERIFY(OV_ImportProfileStore(to.connection).save(taken));
        // Taken after the clashing profile was stored, so that profile belongs to the state that
        // has to come back.
        const QStringList before = to.everything();
        const OV_Result<OV_ProfileExchange::Done> refused
            = OV_ProfileExchange(to.connection).importProfile(file, to.clientId);
        QVERIFY(!refused);
        QCOMPARE(OV_ProfileExchange::failureTitle(refused.error()), QStringLiteral("Profile already exists"));
        QCOMPARE(to.everything(), before);
        // Frees the name again. Otherwise the imports below would be refused for it and not get as
        // far as the write.
        QVERIFY(OV_ImportProfileStore(to.connection).remove(taken.id()));
        // A write failing after the lists went out (the last table is
        // gone) takes them back too.
        QCOMPARE(to.exec(QStringLiteral("DROP TABLE ") + to.q(QStringLiteral("ImportProfileEntries"))), QString());
        // The entries table is missing here and in the later fingerprint, so its failed query
        // looks the same in both.
        const QStringList beforeFailure = to.everything();
        const OV_Result<OV_ProfileExchange::Done> failedImport
            = OV_ProfileExchange(to.connection).importProfile(file, to.clientId);
        // Has to be read before the table is created again. That in turn comes ahead of the
        // checks, and the last import needs it.
        const QStringList afterFailure = to.everything();
        OV_ImportProfileEntry_DB_Object entries;
        entries.setConnection(to.connection);
        QCOMPARE(TableTestSupport::createNamedTable(entries, to.connection.database()), QString());
        QVERIFY(!failedImport);
        QVERIFY2(failedImport.errorMessage().startsWith(QStringLiteral("Import error : ")),
                 qPrintable(failedImport.errorMessage()));
        QCOMPARE(afterFailure, beforeFailure);

        // The same file imports in the end, which also shows that the two failed attempts left
        // neither a name nor a list in its way.
        const OV_Result<OV_ProfileExchange::Done> in
            = OV_ProfileExchange(to.connection).importProfile(file, to.clientId);
        QVERIFY2(in, qPrintable(failureText(in)));
        OV_ImportReplaceList_Db_Object table;
        table.setConnection(to.connection);
        for (const OV_ImportReplaceList &list : std::as_const(lists)) {
            QList<OrveloItem> rows;
            // Found by the source's ids, which were free in this database and are therefore kept.
            QVERIFY(table.select(rows, {QVariant(list.id())}, OV_ImportReplaceList_Db_Object::WhereById));
            QCOMPARE(rows.size(), 1);
            // Compares the pairs as hashes, so their order in the stored text does not matter, but
            // a missing or altered pair does.
            QCOMPARE(OV_ImportMappingController::replaceListOf(rows.first()).replaceStrings(), list.replaceStrings());
        }
        from.tearDown();
        to.tearDown();
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
IV_TEST_CLASS(TestProfileExchange)
#include "tst_profileexchange.moc"
