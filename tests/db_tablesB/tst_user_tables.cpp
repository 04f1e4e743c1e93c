// Users, user groups, scopes and their link tables: definitions applied once,
// links listed by where definition 0, duplicate links refused, links removed
// with the rows they name, the password's stored form kept as given.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/Orvelo_UserGroup.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Runs the user, group, scope and link tables against a real database, with a stub table standing
// in for clients. Most tests call fillLinks(), which inserts the named rows first and then the
// links between them, and afterwards look up keys by name in the shared ids map. The table objects
// are shared instances that outlive a single test, so init() empties the tables and the map before
// each one. The expected counts all derive from the small graph that fillLinks() builds.
OrveloItem keyed(int fieldId, const QUuid &id)
{
    OrveloItem item;
    item.setValue(fieldId, id);
    return item;
}

// Serves all three link types because each keeps its left key in field 356 and its right key in
// field 357. The order of arguments matters: user before client or group, group before scope. In
// the user, group and scope rows 357 is the row's own key instead.
template <class Item> Item link(const QUuid &first, const QUuid &second)
{
    Item item;
    item.setValue(356, first);
    item.setValue(357, second);
    return item;
}

} // namespace

// Slots run in the order they are declared, but no test relies on rows left by another. Helpers
// stay outside the private slots section, since Qt Test would run them as tests.
class TestUserTables : public QObject
{
    Q_OBJECT
    TablesFixture t;
    // Result of the one-time set-up, kept so that init() can look at it before every test; empty
    // means the fixture is ready.
    QString problem;
    // Row name such as "U1" to the key generated for it in the current test. An unknown name
    // yields a null QUuid.
    QHash<QString, QUuid> ids;

    // Inserts one row holding nothing but its key and returns the error text, empty on success.
    // The key is recorded under the name before the insert, so later lookups find it. The field id
    // is a parameter because the stub's key field differs from that of the real tables.
    QString addRow(Orvelo_DB_BaseObject *table, const QString &name, int fieldId)
    {
        ids.insert(name, QUuid::createUuid());
        OrveloItem row = keyed(fieldId, ids.value(name));
        // The cast gives null for the real tables, which then take the list insert below.
        if (auto *stub = dynamic_cast<StubTable *>(table))
            return stub->insertItem(row) ? QString() : stub->lastError();
        // The list holds a pointer to the local row, which stays alive until the insert has
        // returned.
        QList<const OrveloItem *> rows {&row};
        return table->insertListRows(rows, -1, {}) ? QString() : table->lastError();
    }
    // Users U1, U2; clients C1, C2; groups G1, G2; scopes S1, S2.
    // U1: C1, C2, G1. U2: C1, G1, G2. G1: S1, S2. G2: S1.
    void fillLinks()
    {
        // Rows come before links: the link tables have foreign keys, and a link naming a key that
        // isn't there yet would be refused.
        for (const char *name : {"U1", "U2"})
            QVERIFY(addRow(OV_User_Db_Object::instance(), QString::fromLatin1(name), 357).isEmpty());
        for (const char *name : {"G1", "G2"})
            QVERIFY(addRow(OV_UserGroups_Db_Object::instance(), QString::fromLatin1(name), 357).isEmpty());
        for (const char *name : {"S1", "S2"})
            QVERIFY(addRow(OV_Scope_Db_Object::instance(), QString::fromLatin1(name), 357).isEmpty());
        for (const char *name : {"C1", "C2"})
            QVERIFY(addRow(t.stub(QStringLiteral("Clients")), QString::fromLatin1(name), Stub::PlainId)
                        .isEmpty());
        const auto id = [this](const char *name) { return ids.value(QString::fromLatin1(name)); };
        auto *clients = OV_User_X_Clients_Db_Object::instance();
        auto *groups = OV_User_X_UserGroups_Db_Object::instance();
        auto *scopes = OV_UserGroups_X_Scope_Db_Object::instance();
        // Three links go into each table, which is the starting point of every count below. C1, G1
        // and S1 each appear in two links of a table, so deleting one of them must remove more
        // than one link.
        QVERIFY2(clients->insert({link<OV_UserXClient>(id("U1"), id("C1")),
                                  link<OV_UserXClient>(id("U1"), id("C2")),
                                  link<OV_UserXClient>(id("U2"), id("C1"))}),
                 qPrintable(clients->lastError()));
        QVERIFY2(groups->insert({link<OV_UserXUsergroup>(id("U1"), id("G1")),
                                 link<OV_UserXUsergroup>(id("U2"), id("G1")),
                                 link<OV_UserXUsergroup>(id("U2"), id("G2"))}),
                 qPrintable(groups->lastError()));
        QVERIFY2(scopes->insert({link<OV_UsergroupXscopes>(id("G1"), id("S1")),
                                 link<OV_UsergroupXscopes>(id("G1"), id("S2")),
                                 link<OV_UsergroupXscopes>(id("G2"), id("S1"))}),
                 qPrintable(scopes->lastError()));
    }

private Q_SLOTS:
    void initTestCase() { problem = t.setUp(QStringLiteral("tablesB_users")); }
    void init()
    {
        // Checked first, because clear() needs the database that setUp() prepared.
        IV_REQUIRE_NO_PROBLEM(problem);
        t.clear();
        // The keys belong to rows that were just removed, so they go together with them.
        ids.clear();
    }
    void cleanupTestCase() { t.tearDown(); }

    void definitionsAreAppliedOnce()
    {
        // Compares pointers: every call must hand out the same object.
        QCOMPARE(OV_User_X_Clients_Db_Object::instance(), OV_User_X_Clients_Db_Object::instance());
        // Objects made later (clones, constructed ones) share the definition
        // and must not declare it again.
        std::unique_ptr<Orvelo_DB_BaseObject> scopeClone(OV_Scope_Db_Object::instance()->clone());
        // The extra objects are created before the definitions are read below. If creating one
        // added its fields again, the scope table would report 6 fields instead of 3.
        OV_UserGroups_Db_Object another;
        std::unique_ptr<Orvelo_DB_BaseObject> linkClone(OV_User_X_Clients_Db_Object::instance()->clone());
        const OV_TableDef scope = OV_Scope_Db_Object::instance()->tableDef();
        QCOMPARE(scope.fields().size(), 3);
        QCOMPARE(scope.whereElements(0).size(), 1);
        QCOMPARE(scope.updateWhere().size(), 1);
        const OV_TableDef groups = OV_UserGroups_Db_Object::instance()->tableDef();
        QCOMPARE(groups.fields().size(), 3);
        QCOMPARE(groups.whereElements(0).size(), 1);
        const OV_TableDef links = OV_User_X_Clients_Db_Object::instance()->tableDef();
        QCOMPARE(links.fields().size(), 2);
        QCOMPARE(links.whereElements(0).size(), 1);
        // A link has no key of its own: both ids together identify the row, hence two elements
        // here, while where definition 0 filters by the left id alone.
        QCOMPARE(links.updateWhere().size(), 2);
        QCOMPARE(links.foreignKeys().size(), 2);
        // Constraint names end in their position, so swapping the two declarations would change
        // both names.
        QCOMPARE(links.foreignKeys().at(0).name, QStringLiteral("User_X_Clients_UserId_fk_1"));
        QCOMPARE(links.foreignKeys().at(1).name, QStringLiteral("User_X_Clients_ClientsId_fk_2"));
    }

    void userGroupColumnsKeepTheirOrder()
    {
        // Description stands before Name, and code that reads columns by position depends on that.
        // The test checks the definition first and then the table that was created from it.
        QStringList names;
        for (const OV_SqlField &column : OV_UserGroups_Db_Object::instance()->tableDef().fields())
            names.append(column.name());
        QCOMPARE(names,
                 (QStringList {QStringLiteral("Id"), QStringLiteral("Description"), QStringLiteral("Name")}));
        // The columns of a result, not QSqlDatabase::record(): QODBC reads
        // that from the catalogue of every database on the server.
        QSqlQuery query(t.db());
        // The condition is never true, so no rows come back, but the result still describes its
        // columns.
        QVERIFY(query.exec(QStringLiteral("SELECT * FROM UserGroups WHERE 1 = 0")));
        const QSqlRecord record = query.record();
        QCOMPARE(record.count(), 3);
        QCOMPARE(record.fieldName(1), QStringLiteral("Description"));
    }

    void linksOfOneUser()
    {
        fillLinks();
        const QList<OV_UserXUsergroup> rows
            = OV_User_X_UserGroups_Db_Object::instance()->select({ids.value("U2")}, 0);
        // The set makes the comparison independent of row order. As a set would hide a group
        // returned twice, the number of rows is checked as well.
        QSet<QUuid> groups;
        for (const OV_UserXUsergroup &row : rows) {
            QCOMPARE(row.value(OV_UserXUsergroup::FieldUserId).toUuid(), ids.value("U2"));
            groups.insert(row.value(OV_UserXUsergroup::FieldUserGroupsId).toUuid());
        }
        QCOMPARE(rows.size(), 2);
        QCOMPARE(groups, (QSet<QUuid> {ids.value("G1"), ids.value("G2")}));
        // G2 is linked to S1 alone, U1 to both C1 and C2.
        QCOMPARE(OV_UserGroups_X_Scope_Db_Object::instance()->select({ids.value("G2")}, 0).size(), 1);
        QCOMPARE(OV_User_X_Clients_Db_Object::instance()->select({ids.value("U1")}, 0).size(), 2);
    }

    void duplicateLinkIsRefused()
    {
        fillLinks();
        auto *clients = OV_User_X_Clients_Db_Object::instance();
        // fillLinks() has already stored U1 with C1. The refusal must be reported as a duplicate
        // key, not just as a failure, and leave the three links as they were.
        QVERIFY(!clients->insertItem(link<OV_UserXClient>(ids.value("U1"), ids.value("C1"))));
        QCOMPARE(clients->errorKind(), int(Orvelo_DB_BaseObject::DuplicateKey));
        QCOMPARE(t.count(*clients), 3);
    }

    void linkToMissingRowIsRefused()
    {
        fillLinks();
        auto *groups = OV_User_X_UserGroups_Db_Object::instance();
        // The user exists but the fresh id names no group, so the foreign key on the right side is
        // what refuses the link.
        QVERIFY(!groups->insertItem(link<OV_UserXUsergroup>(ids.value("U1"), QUuid::createUuid())));
        QCOMPARE(t.count(*groups), 3);
    }

    void deletingARowRemovesItsLinks_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("userClients");
        QTest::addColumn<int>("userGroups");
        QTest::addColumn<int>("groupScopes");
        // The numbers are links left out of three per table. U1 has two clients and one group, so
        // 1 and 2 remain; the group to scope links don't involve users and stay at 3.
        QTest::newRow("user") << QStringLiteral("U1") << 1 << 2 << 3;
        // G1 sits on the right side of the user links and on the left side of the scope links. It
        // appears twice in both, so each drops from 3 to 1.
        QTest::newRow("group") << QStringLiteral("G1") << 3 << 1 << 1;
        QTest::newRow("scope") << QStringLiteral("S1") << 3 << 3 << 1;
        // C1 is linked to U1 and U2, so the link from U1 to C2 is the one that survives.
        QTest::newRow("client") << QStringLiteral("C1") << 1 << 3 << 3;
    }
    void deletingARowRemovesItsLinks()
    {
        QFETCH(QString, row);
        QFETCH(int, userClients);
        QFETCH(int, userGroups);
        QFETCH(int, groupScopes);
        fillLinks();
        Orvelo_DB_BaseObject *table = nullptr;
        int keyField = 357;
        // The first letter of the row name picks the table. Clients fall to the default branch,
        // where the key field has to change too, as the stub doesn't keep its key in 357.
        switch (row.at(0).toLatin1()) {
        case 'U':
            table = OV_User_Db_Object::instance();
            break;
        case 'G':
            table = OV_UserGroups_Db_Object::instance();
            break;
        case 'S':
            table = OV_Scope_Db_Object::instance();
            break;
        default:
            table = t.stub(QStringLiteral("Clients"));
            keyField = Stub::PlainId;
            break;
        }
        QVERIFY2(table->deleteRow(keyed(keyField, ids.value(row)), -1), qPrintable(table->lastError()));
        // fillLinks() puts two rows into each of these tables, so exactly the other one must
        // remain.
        QCOMPARE(t.count(*table), 1);
        QCOMPARE(t.count(*OV_User_X_Clients_Db_Object::instance()), userClients);
        QCOMPARE(t.count(*OV_User_X_UserGroups_Db_Object::instance()), userGroups);
        QCOMPARE(t.count(*OV_UserGroups_X_Scope_Db_Object::instance()), groupScopes);
    }

    void userKeepsThePasswordFormItWasGiven()
    {
        OV_UserDefinition user;
        user.setId(QUuid::createUuid());
        user.setUserName(QStringLiteral("jdoe"));
        user.setName(QStringLiteral("Jane"));
        QVERIFY(user.setPassword(QStringLiteral("correct horse")));
        auto *users = OV_User_Db_Object::instance();
        QVERIFY2(users->insertItem(user), qPrintable(users->lastError()));
        const QList<OV_UserDefinition> rows = users->select({user.id()}, 0);
        QCOMPARE(rows.size(), 1);
        const OV_UserDefinition &read = rows.first();
        QCOMPARE(read.userName(), QStringLiteral("jdoe"));
        // Equal text shows that the table wrote the form unchanged. Hashing it again on insert
        // would give a different text, and the password check below would fail.
        QCOMPARE(read.value(OV_UserDefinition::FieldPassword), user.value(OV_UserDefinition::FieldPassword));
        QVERIFY(read.passwordMatches(QStringLiteral("correct horse")));
        QVERIFY(!read.passwordMatches(QStringLiteral("wrong horse")));
        // Searches the column for the plain password, bound as a parameter; no row may hold it.
        QCOMPARE(t.count(*users, QStringLiteral("Password = ?"), {QStringLiteral("correct horse")}), 0);
    }

    // The links read back from their tables answer by name (as the tables
    // spell them) and through their getters; a user read back answers by
    // name, without client or group.
    void rowsReadByName()
    {
        fillLinks();
        const auto id = [this](const char *name) { return ids.value(QString::fromLatin1(name)); };
        const QList<OV_UserXClient> clients =
            OV_User_X_Clients_Db_Object::instance()->select({QVariant::fromValue(id("U2"))}, 0);
        QCOMPARE(clients.size(), 1);
        const OV_UserXClient &client = clients.first();
        QCOMPARE(client.value(QStringLiteral("UserId")).toUuid(), id("U2"));
        // Lookup by name follows the column's exact spelling, "CliendId". The near miss
        // "ClientsId" gives an invalid QVariant, not the value of a similar field, so changing a
        // name on one side alone loses the value.
        QCOMPARE(client.value(QStringLiteral("CliendId")).toUuid(), id("C1"));
        QVERIFY(!client.value(QStringLiteral("ClientsId")).isValid());
        QCOMPARE(client.userId(), id("U2"));
        QCOMPARE(client.clientId(), id("C1"));

        const QList<OV_UserXUsergroup> groups =
            OV_User_X_UserGroups_Db_Object::instance()->select({QVariant::fromValue(id("U1"))}, 0);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().value(QStringLiteral("UsergroupId")).toUuid(), id("G1"));
        // The constant is called FieldUserGroupsId, but the field answers to "UsergroupId".
        QVERIFY(!groups.first().value(QStringLiteral("UserGroupsId")).isValid());
        QCOMPARE(groups.first().userId(), id("U1"));
        QCOMPARE(groups.first().userGroupId(), id("G1"));

        const QList<OV_UsergroupXscopes> scopes =
            OV_UserGroups_X_Scope_Db_Object::instance()->select({QVariant::fromValue(id("G2"))}, 0);
        QCOMPARE(scopes.size(), 1);
        QCOMPARE(scopes.first().value(QStringLiteral("UsergroupId")).toUuid(), id("G2"));
        QCOMPARE(scopes.first().value(QStringLiteral("ScopeId")).toUuid(), id("S1"));
        QCOMPARE(scopes.first().userGroupId(), id("G2"));
        QCOMPARE(scopes.first().scopeId(), id("S1"));

        OV_UserDefinition user;
        user.setId(QUuid::createUuid());
        QVERIFY(user.setValue(QStringLiteral("UserName"), QStringLiteral("jdoe")));
        QVERIFY(user.setValue(QStringLiteral("User"), QStringLiteral("JD ✓")));
        // The item accepts a client id in memory, yet the user table doesn't bring it back: the
        // row read below has none.
        QVERIFY(user.setValue(QStringLiteral("ClientId"), QVariant(id("C1"))));
        // Names are case-sensitive, and setValue() reports an unknown one by returning false.
        QVERIFY(!user.setValue(QStringLiteral("username"), QStringLiteral("x")));
        auto *users = OV_User_Db_Object::instance();
        QVERIFY2(users->insertItem(user), qPrintable(users->lastError()));
        const QList<OV_UserDefinition> rows = users->select({user.id()}, 0);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("UserName")).toString(), QStringLiteral("jdoe"));
        QCOMPARE(rows.first().value(QStringLiteral("User")).toString(), QStringLiteral("JD ✓"));
        QCOMPARE(rows.first().value(QStringLiteral("Id")).toUuid(), user.id());
        // toUuid() gives a null id for an unset value as well as for a null one, so this shows
        // that no client came back, whichever of the two it is.
        QVERIFY(rows.first().value(QStringLiteral("ClientId")).toUuid().isNull());
        QVERIFY(rows.first().value(QStringLiteral("UserGroupId")).toUuid().isNull());
        QVERIFY(!rows.first().value(QStringLiteral("Spitzname")).isValid());

        // Groups and scopes: "Id", "Name", "Description"; the flag has no name.
        const auto namedFields = [](auto record) {
            // The generic lambda runs the same steps for both record types, each passed in as a
            // fresh copy. Values set by name are read back by field id, 357 for Id and 359 for
            // Name, which ties the two ways of access together.
            const QUuid key = QUuid::createUuid();
            QVERIFY(record.setValue(QStringLiteral("Id"), QVariant(key)));
            QVERIFY(record.setValue(QStringLiteral("Name"), QStringLiteral("Pflege")));
            QVERIFY(record.setValue(QStringLiteral("Description"), QStringLiteral("Texte ✎")));
            QVERIFY(!record.setValue(QStringLiteral("Flag"), true));
            QCOMPARE(record.value(357).toUuid(), key);
            QCOMPARE(record.value(359).toString(), QStringLiteral("Pflege"));
            QCOMPARE(record.value(QStringLiteral("Description")).toString(), QStringLiteral("Texte ✎"));
        };
        namedFields(Orvelo_UserGroup());
        namedFields(OV_ScopeDefinition());
    }

    // A failed write lists the rows it was writing: the password hash is
    // masked there and in the error text, the other values stay readable.
    void failedUserWriteMasksThePassword()
    {
        OV_UserDefinition user;
        user.setId(QUuid::createUuid());
        user.setUserName(QStringLiteral("jdoe"));
        QVERIFY(user.setPassword(QStringLiteral("correct horse")));
        // Kept so that the error texts can be searched for the exact hash.
        const QString hash = user.value(OV_UserDefinition::FieldPassword).toString();
        auto *users = OV_User_Db_Object::instance();
        QVERIFY2(users->insertItem(user), qPrintable(users->lastError()));
        // The same id again: the key refuses the row.
        QVERIFY(!users->insertMulti({user}));
        const QString detail = users->lastErrorDetail();
        // The user name must appear in the detail. Without this, an empty detail would also pass
        // the check that the hash is absent.
        QVERIFY2(detail.contains(QLatin1String("jdoe")), qPrintable(detail));
        QVERIFY2(detail.contains(QLatin1String("***")), qPrintable(detail));
        QVERIFY2(!detail.contains(hash), qPrintable(detail));
        // The short error text is checked separately, since a database message can quote the
        // values it refused.
        QVERIFY2(!users->lastError().contains(hash), qPrintable(users->lastError()));
        // The first insert remains and the refused one added nothing.
        QCOMPARE(t.count(*users), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, below.
IV_TEST_CLASS(TestUserTables)
#include "tst_user_tables.moc"
