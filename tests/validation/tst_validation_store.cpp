// The validation records in the database on every back end.

#include "ResultSteps.h"
#include "TestMain.h"
#include "ValidationDb.h"

#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"
#include "validation/OV_ValidationStore.h"

#include <QTest>

#include <algorithm>

namespace {

// Gives a check with a fresh id on each call, so two calls with the same name stand for two rows.
// A test that wants to overwrite a stored check has to set the id itself. The custom message is
// left unset; tests that need one add it.
OV_ValidationDefEntry storeCheck(const QUuid &groupId, const QString &name)
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(groupId);
    check.setName(name);
    // The emoji lies outside the Basic Multilingual Plane, so it takes two UTF-16 units and four
    // UTF-8 bytes. The round trip test compares this text after reading it back, so a column or
    // binding that cuts or replaces such characters shows up there.
    check.setDescription(QStringLiteral("Beschreibung 😀 தமிழ்"));
    check.setExpression(QStringLiteral("getData(\"EAN\") != \"\""));
    check.setFinalScript(QStringLiteral("(function(){ return getData(\"EAN\") != \"\"})"));
    check.setErrorMessage(QStringLiteral("EAN fehlt; \"Pflicht\""));
    check.setVariables({QStringLiteral("EAN")});
    return check;
}

// Sorted, so a comparison with expected names doesn't depend on the order in which the rows come
// back.
QStringList namesOf(const QList<OV_ValidationDefEntry> &checks)
{
    QStringList names;
    for (const auto &c : checks)
        names.append(c.name());
    names.sort();
    return names;
}

namespace storetest {

// The number of groups linked to the profile; -1 when they could not be read.
int groupCount(OV_ValidationStore &store, const QUuid &profileId)
{
    const OV_Result<QList<OV_ValidationGroup>> groups = store.groupsOfProfile(profileId);
    // A failed read must not pass for a profile without groups: after an unlink the expected count
    // is 0, and -1 differs from it.
    return groups ? int(groups->size()) : -1;
}

// The operations of the store, each run on the rows of a stored profile.
enum Operation {
    Profiles,
    Profile,
    Groups,
    Links,
    GroupsOfProfile,
    ChecksOfGroups,
    SaveProfile,
    SaveGroup,
    SaveCheck,
    SaveCheckKeepingMessage,
    Link,
    RemoveProfile,
    RemoveGroup,
    RemoveCheck,
    Unlink,
    MoveLink,
};

// The ids of one profile, one group linked to it and one check in that group. The failure test
// stores these rows, then hands the ids to runOperation.
struct StoredIds
{
    QUuid profile;
    QUuid group;
    QUuid check;
};

// Drops the value and keeps only success or the error, so reads with different value types can
// share the one return type of runOperation.
template<typename T>
OV_Result<> outcome(const OV_Result<T> &result)
{
    if (!result)
        return result.error();
    return {};
}

// The profile and the group carry the stored ids with new names, so saving them aims at existing
// rows. The check belongs to the stored group but gets a new id from storeCheck, so saving it
// would add a row; ids.check serves only the removal.
OV_Result<> runOperation(Operation operation, OV_ValidationStore &store, const StoredIds &ids)
{
    OV_ValidationProfileEntry profile;
    profile.setId(ids.profile);
    profile.setName(QStringLiteral("p2"));
    OV_ValidationGroup group;
    group.setId(ids.group);
    group.setName(QStringLiteral("g2"));
    const OV_ValidationDefEntry check = storeCheck(ids.group, QStringLiteral("c2"));
    switch (operation) {
    case Profiles:
        return outcome(store.profiles());
    case Profile:
        return outcome(store.profile(ids.profile));
    case Groups:
        return outcome(store.groups());
    case Links:
        return outcome(store.links(ids.profile));
    case GroupsOfProfile:
        return outcome(store.groupsOfProfile(ids.profile));
    case ChecksOfGroups:
        return outcome(store.checksOfGroups({ids.group}));
    case SaveProfile:
        return store.saveProfile(profile);
    case SaveGroup:
        return store.saveGroup(group);
    case SaveCheck:
        return store.saveCheck(check);
    case SaveCheckKeepingMessage:
        return store.saveCheck(check, false);
    case Link:
        // A new group id makes a pair that isn't stored yet, so a duplicate can play no part in
        // the failure the test waits for.
        return store.link(ids.profile, QUuid::createUuid());
    case RemoveProfile:
        return store.removeProfile(ids.profile);
    case RemoveGroup:
        return store.removeGroup(ids.group);
    case RemoveCheck:
        return store.removeCheck(ids.check);
    case Unlink:
        return store.unlink(ids.profile, ids.group);
    case MoveLink:
        return store.moveLink(OV_ValidationProfileToGroup(ids.profile, ids.group),
                              OV_ValidationProfileToGroup(ids.profile, QUuid::createUuid()));
    }
    // Reached only with a number that is no enumerator, since each case returns. The switch has no
    // default, which lets compilers warn when a new operation is added without a case.
    return OV_ResultError(QStringLiteral("unknown operation"));
}

// Finds the table object whose last error belongs to the given table name. Any name other than the
// first three gives the link table, so a new table needs its own branch here.
const Orvelo_DB_BaseObject &tableNamed(OV_ValidationStore &store, const QString &table)
{
    if (table == QLatin1String("ValidationProfileEntry"))
        return store.profileTable();
    if (table == QLatin1String("ValidationGroup"))
        return store.groupTable();
    if (table == QLatin1String("ValidationDefEntry"))
        return store.checkTable();
    return store.linkTable();
}

// The failure test walks this list once before and once after the operation and compares the
// counts by position, so both passes must use the same order.
const QStringList validationTables = {QStringLiteral("ValidationProfileEntry"), QStringLiteral("ValidationGroup"),
                                      QStringLiteral("ValidationDefEntry"), QStringLiteral("ValidationProfileToGroup")};

} // namespace storetest
} // namespace

using namespace storetest;

// The tests share one connection, and each opens its own store on it. They compare absolute row
// counts, which holds only because init empties the tables before each test and each data row.
class TestValidationStore : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
    // Set once by initTestCase and looked at before each test, so a failed set-up is reported
    // there.
    QString problem;

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("valstore")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
    }
    void cleanupTestCase() { db.tearDown(); }

    void profileWithGroupsAndChecksRoundTrip()
    {
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("Prüfungen"));
        profile.setEmail(QStringLiteral("qs@example.de"));
        profile.setVersion(15);
        // The two flags get opposite values, so a read or write that swaps them fails the checks
        // below.
        profile.setWithoutDeletedArticles(true);
        profile.setMergePoolAndAssortmentData(false);
        IV_VERIFY_RESULT(store.saveProfile(profile));

        OV_ValidationGroup first;
        first.setId(QUuid::createUuid());
        first.setName(QStringLiteral("GPSR Daten"));
        OV_ValidationGroup second;
        second.setId(QUuid::createUuid());
        second.setName(QStringLiteral("Preise"));
        // Stored with a check of its own but never linked: groupsOfProfile must give two of the
        // three stored groups.
        OV_ValidationGroup unlinked;
        unlinked.setId(QUuid::createUuid());
        unlinked.setName(QStringLiteral("unlinked"));
        for (const auto &g : {first, second, unlinked})
            IV_VERIFY_RESULT(store.saveGroup(g));
        IV_VERIFY_RESULT(store.link(profile.id(), first.id()));
        IV_VERIFY_RESULT(store.link(profile.id(), second.id()));
        OV_ValidationDefEntry a = storeCheck(first.id(), QStringLiteral("GPSR001 - Prüfe Modulangabe"));
        a.setCustomErrorMessage(QStringLiteral("Eigener Text ✓"));
        const OV_ValidationDefEntry b = storeCheck(first.id(), QStringLiteral("GPSR002"));
        const OV_ValidationDefEntry c = storeCheck(second.id(), QStringLiteral("PR100"));
        const OV_ValidationDefEntry d = storeCheck(unlinked.id(), QStringLiteral("other"));
        for (const auto &check : {a, b, c, d})
            IV_VERIFY_RESULT(store.saveCheck(check));

        const OV_Result<QList<OV_ValidationProfileEntry>> profileRead = store.profile(profile.id());
        QVERIFY2(profileRead, qPrintable(profileRead.errorMessage()));
        const QList<OV_ValidationProfileEntry> &read = *profileRead;
        // Also guards the at(0) calls below, since QCOMPARE leaves the test when it fails.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).name(), profile.name());
        QCOMPARE(read.at(0).email(), profile.email());
        QCOMPARE(read.at(0).version(), 15);
        QVERIFY(read.at(0).withoutDeletedArticles());
        QVERIFY(!read.at(0).mergePoolAndAssortmentData());

        const OV_Result<QList<OV_ValidationGroup>> groupsRead = store.groupsOfProfile(profile.id());
        QVERIFY2(groupsRead, qPrintable(groupsRead.errorMessage()));
        QList<OV_ValidationGroup> groups = *groupsRead;
        QCOMPARE(groups.size(), 2);
        // Sorting by name fixes the positions whatever order the store gives: "GPSR Daten" comes
        // before "Preise".
        std::sort(groups.begin(), groups.end(),
                  [](const OV_ValidationGroup &l, const OV_ValidationGroup &r) { return l.name() < r.name(); });
        QCOMPARE(groups.at(0).name(), QStringLiteral("GPSR Daten"));
        QCOMPARE(namesOf(groups.at(0).entries()), (QStringList{"GPSR001 - Prüfe Modulangabe", "GPSR002"}));
        QCOMPARE(namesOf(groups.at(1).entries()), QStringList{"PR100"});
        // Kept in a local so that both iterators come from the same list and found stays valid for
        // the comparisons below.
        const auto entries = groups.at(0).entries();
        const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                        [&](const OV_ValidationDefEntry &e) { return e.id() == a.id(); });
        QVERIFY(found != entries.cend());
        QCOMPARE(found->customErrorMessage(), QStringLiteral("Eigener Text ✓"));
        QCOMPARE(found->description(), a.description());
        QCOMPARE(found->finalScript(), a.finalScript());
        QCOMPARE(found->errorMessage(), a.errorMessage());
        QCOMPARE(found->variables(), a.variables());
    }

    // A reload from a profile file writes no ErrorMessage: the user's own
    // wording stays.
    void saveWithoutCustomMessageKeepsIt()
    {
        OV_ValidationStore store(db.connection);
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        IV_VERIFY_RESULT(store.saveGroup(group));
        OV_ValidationDefEntry check = storeCheck(group.id(), QStringLiteral("c"));
        check.setCustomErrorMessage(QStringLiteral("mine"));
        IV_VERIFY_RESULT(store.saveCheck(check));
        OV_ValidationDefEntry fromFile = storeCheck(group.id(), QStringLiteral("c v2"));
        // storeCheck gave a new id; taking over the stored one makes the save update the existing
        // row instead of adding a second.
        fromFile.setId(check.id());
        // With false the custom message is left alone, although it is empty in fromFile. The new
        // name below shows that the row was written all the same.
        IV_VERIFY_RESULT(store.saveCheck(fromFile, false));
        const OV_Result<QList<OV_ValidationDefEntry>> checksRead = store.checksOfGroups({group.id()});
        QVERIFY2(checksRead, qPrintable(checksRead.errorMessage()));
        const QList<OV_ValidationDefEntry> &read = *checksRead;
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).name(), QStringLiteral("c v2"));
        QCOMPARE(read.at(0).customErrorMessage(), QStringLiteral("mine"));
        // An emptied message is written as NULL and reads back empty.
        check.setName(QStringLiteral("c v3"));
        check.setCustomErrorMessage(QString());
        // Without the second argument the custom message is written too, so the empty text
        // replaces "mine".
        IV_VERIFY_RESULT(store.saveCheck(check));
        const OV_Result<QList<OV_ValidationDefEntry>> reread = store.checksOfGroups({group.id()});
        QVERIFY2(reread, qPrintable(reread.errorMessage()));
        QVERIFY(reread->at(0).customErrorMessage().isEmpty());
        // Three saves under one id leave one row.
        QCOMPARE(db.count(QStringLiteral("ValidationDefEntry")), 1);
    }

    void removingAGroupTakesItsChecksAndLinks()
    {
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("p"));
        IV_VERIFY_RESULT(store.saveProfile(profile));
        OV_ValidationGroup keep;
        keep.setId(QUuid::createUuid());
        OV_ValidationGroup drop;
        drop.setId(QUuid::createUuid());
        IV_VERIFY_RESULT(store.saveGroup(keep));
        IV_VERIFY_RESULT(store.saveGroup(drop));
        IV_VERIFY_RESULT(store.link(profile.id(), keep.id()));
        IV_VERIFY_RESULT(store.link(profile.id(), drop.id()));
        IV_VERIFY_RESULT(store.saveCheck(storeCheck(keep.id(), QStringLiteral("k"))));
        IV_VERIFY_RESULT(store.saveCheck(storeCheck(drop.id(), QStringLiteral("d1"))));
        IV_VERIFY_RESULT(store.saveCheck(storeCheck(drop.id(), QStringLiteral("d2"))));

        // Before this there are two groups, three checks and two links. Afterwards one of each is
        // left: keep, its check "k" and its link to the profile.
        IV_VERIFY_RESULT(store.removeGroup(drop.id()));
        QCOMPARE(db.count(QStringLiteral("ValidationGroup")), 1);
        QCOMPARE(db.count(QStringLiteral("ValidationDefEntry")), 1);
        QCOMPARE(db.count(QStringLiteral("ValidationProfileToGroup")), 1);
        QCOMPARE(groupCount(store, profile.id()), 1);

        IV_VERIFY_RESULT(store.unlink(profile.id(), keep.id()));
        QCOMPARE(groupCount(store, profile.id()), 0);
        // Linked again so that removeProfile has a link to take along; without it the link count
        // of 0 below would hold beforehand.
        IV_VERIFY_RESULT(store.link(profile.id(), keep.id()));
        IV_VERIFY_RESULT(store.removeProfile(profile.id()));
        QCOMPARE(db.count(QStringLiteral("ValidationProfileEntry")), 0);
        QCOMPARE(db.count(QStringLiteral("ValidationProfileToGroup")), 0);
        // Removing a profile takes its links but not the group, which other profiles may use.
        QCOMPARE(db.count(QStringLiteral("ValidationGroup")), 1);
    }

    // A statement that fails gives an error with the failing table's own
    // text, and leaves the stored rows as they were (a step of a
    // transaction that fails rolls back the steps before it).
    void failedStatementsAreErrors_data()
    {
        // The enum travels as an int, a type Qt's meta-type system already knows, and is cast back
        // before runOperation.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("missing");
        const QString profiles = QStringLiteral("ValidationProfileEntry");
        const QString groups = QStringLiteral("ValidationGroup");
        const QString checks = QStringLiteral("ValidationDefEntry");
        const QString links = QStringLiteral("ValidationProfileToGroup");
        QTest::newRow("profiles") << int(Profiles) << profiles;
        QTest::newRow("profile") << int(Profile) << profiles;
        QTest::newRow("groups") << int(Groups) << groups;
        QTest::newRow("links") << int(Links) << links;
        // An operation that touches several tables gets a row for each, so a failure is forced at
        // different steps of it.
        QTest::newRow("groups of profile: links") << int(GroupsOfProfile) << links;
        QTest::newRow("groups of profile: groups") << int(GroupsOfProfile) << groups;
        QTest::newRow("groups of profile: checks") << int(GroupsOfProfile) << checks;
        QTest::newRow("checks of groups") << int(ChecksOfGroups) << checks;
        QTest::newRow("save profile") << int(SaveProfile) << profiles;
        QTest::newRow("save group") << int(SaveGroup) << groups;
        QTest::newRow("save check") << int(SaveCheck) << checks;
        QTest::newRow("save check keeping its message") << int(SaveCheckKeepingMessage) << checks;
        QTest::newRow("link") << int(Link) << links;
        QTest::newRow("remove profile: links") << int(RemoveProfile) << links;
        QTest::newRow("remove profile: the profile") << int(RemoveProfile) << profiles;
        QTest::newRow("remove group: profiles") << int(RemoveGroup) << profiles;
        QTest::newRow("remove group: links") << int(RemoveGroup) << links;
        QTest::newRow("remove group: after its links") << int(RemoveGroup) << checks;
        // The furthest step of the removal: links and checks are already deleted when the group's
        // own statement fails, so both must come back.
        QTest::newRow("remove group: after its checks") << int(RemoveGroup) << groups;
        QTest::newRow("remove check") << int(RemoveCheck) << checks;
        QTest::newRow("unlink") << int(Unlink) << links;
        QTest::newRow("move link") << int(MoveLink) << links;
    }
    // Stores one linked set of rows, hides one table, runs one operation and shows the table
    // again. The operation must then have failed with that table's error, and the row counts must
    // be unchanged.
    void failedStatementsAreErrors()
    {
        QFETCH(int, operation);
        QFETCH(QString, missing);
        StoredIds ids;
        {
            OV_ValidationStore setUp(db.connection);
            OV_ValidationProfileEntry profile;
            profile.setId(QUuid::createUuid());
            profile.setName(QStringLiteral("p"));
            OV_ValidationGroup group;
            group.setId(QUuid::createUuid());
            group.setName(QStringLiteral("g"));
            const OV_ValidationDefEntry check = storeCheck(group.id(), QStringLiteral("c"));
            // A braced list is evaluated left to right, so the profile and the group are saved
            // before the check and the link that refer to them.
            const QString failed = firstFailure({setUp.saveProfile(profile), setUp.saveGroup(group),
                                                 setUp.saveCheck(check), setUp.link(profile.id(), group.id())});
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            // Filled by position: profile, group, check. All three are QUuid, so a swapped order
            // would still compile.
            ids = {profile.id(), group.id(), check.id()};
        }
        QList<int> before;
        for (const QString &table : validationTables)
            before.append(db.count(table));

        QString error = db.hideTable(missing, true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A new store, so the errors its tables hold come from this operation and not from the
        // set-up.
        OV_ValidationStore store(db.connection);
        const OV_Result<> done = runOperation(Operation(operation), store, ids);
        // Shown again before anything is verified about the result: a failing QVERIFY leaves the
        // function at once and would keep the table hidden for the following rows. The counts
        // below need it as well.
        error = db.hideTable(missing, false);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QVERIFY(!done.ok());
        QVERIFY(!done.errorMessage().isEmpty());
        // Ties the error to the hidden table, so a failure in some other step doesn't pass.
        QCOMPARE(done.errorMessage(), tableNamed(store, missing).lastError());
        QList<int> after;
        for (const QString &table : validationTables)
            after.append(db.count(table));
        // The set-up gives 1 row per table, so {1, 1, 1, 1}. If removing the group failed at its
        // last step without a rollback, the counts would be {1, 1, 0, 0}, with the check and the
        // link lost.
        QCOMPARE(after, before);
    }
};

IV_TEST_CLASS(TestValidationStore)
#include "tst_validation_store.moc"
