// The validation records in the database on every back end.

#include "TestMain.h"
#include "ValidationDb.h"

#include "validation/OV_ValidationStore.h"

#include <QTest>

#include <algorithm>

namespace {

OV_ValidationDefEntry storeCheck(const QUuid &groupId, const QString &name)
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(groupId);
    check.setName(name);
    check.setDescription(QStringLiteral("Beschreibung 😀 தமிழ்"));
    check.setExpression(QStringLiteral("getData(\"EAN\") != \"\""));
    check.setFinalScript(QStringLiteral("(function(){ return getData(\"EAN\") != \"\"})"));
    check.setErrorMessage(QStringLiteral("EAN fehlt; \"Pflicht\""));
    check.setVariables({QStringLiteral("EAN")});
    return check;
}

QStringList namesOf(const QList<OV_ValidationDefEntry> &checks)
{
    QStringList names;
    for (const auto &c : checks)
        names.append(c.name());
    names.sort();
    return names;
}

} // namespace

class TestValidationStore : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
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
        profile.setWithoutDeletedArticles(true);
        profile.setMergePoolAndAssortmentData(false);
        QVERIFY2(store.saveProfile(profile), qPrintable(store.lastError()));

        OV_ValidationGroup first;
        first.setId(QUuid::createUuid());
        first.setName(QStringLiteral("GPSR Daten"));
        OV_ValidationGroup second;
        second.setId(QUuid::createUuid());
        second.setName(QStringLiteral("Preise"));
        OV_ValidationGroup unlinked;
        unlinked.setId(QUuid::createUuid());
        unlinked.setName(QStringLiteral("unlinked"));
        for (const auto &g : {first, second, unlinked})
            QVERIFY2(store.saveGroup(g), qPrintable(store.lastError()));
        QVERIFY(store.link(profile.id(), first.id()));
        QVERIFY(store.link(profile.id(), second.id()));
        OV_ValidationDefEntry a = storeCheck(first.id(), QStringLiteral("GPSR001 - Prüfe Modulangabe"));
        a.setCustomErrorMessage(QStringLiteral("Eigener Text ✓"));
        const OV_ValidationDefEntry b = storeCheck(first.id(), QStringLiteral("GPSR002"));
        const OV_ValidationDefEntry c = storeCheck(second.id(), QStringLiteral("PR100"));
        const OV_ValidationDefEntry d = storeCheck(unlinked.id(), QStringLiteral("other"));
        for (const auto &check : {a, b, c, d})
            QVERIFY2(store.saveCheck(check), qPrintable(store.lastError()));

        const QList<OV_ValidationProfileEntry> read = store.profile(profile.id());
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).name(), profile.name());
        QCOMPARE(read.at(0).email(), profile.email());
        QCOMPARE(read.at(0).version(), 15);
        QVERIFY(read.at(0).withoutDeletedArticles());
        QVERIFY(!read.at(0).mergePoolAndAssortmentData());

        QList<OV_ValidationGroup> groups = store.groupsOfProfile(profile.id());
        QVERIFY2(store.lastError().isEmpty(), qPrintable(store.lastError()));
        QCOMPARE(groups.size(), 2);
        std::sort(groups.begin(), groups.end(),
                  [](const OV_ValidationGroup &l, const OV_ValidationGroup &r) { return l.name() < r.name(); });
        QCOMPARE(groups.at(0).name(), QStringLiteral("GPSR Daten"));
        QCOMPARE(namesOf(groups.at(0).entries()), (QStringList{"GPSR001 - Prüfe Modulangabe", "GPSR002"}));
        QCOMPARE(namesOf(groups.at(1).entries()), QStringList{"PR100"});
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
        QVERIFY(store.saveGroup(group));
        OV_ValidationDefEntry check = storeCheck(group.id(), QStringLiteral("c"));
        check.setCustomErrorMessage(QStringLiteral("mine"));
        QVERIFY(store.saveCheck(check));
        OV_ValidationDefEntry fromFile = storeCheck(group.id(), QStringLiteral("c v2"));
        fromFile.setId(check.id());
        QVERIFY2(store.saveCheck(fromFile, false), qPrintable(store.lastError()));
        const auto read = store.checksOfGroups({group.id()});
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).name(), QStringLiteral("c v2"));
        QCOMPARE(read.at(0).customErrorMessage(), QStringLiteral("mine"));
        // An emptied message is written as NULL and reads back empty.
        check.setName(QStringLiteral("c v3"));
        check.setCustomErrorMessage(QString());
        QVERIFY(store.saveCheck(check));
        QVERIFY(store.checksOfGroups({group.id()}).at(0).customErrorMessage().isEmpty());
        QCOMPARE(db.count(QStringLiteral("ValidationDefEntry")), 1);
    }

    void removingAGroupTakesItsChecksAndLinks()
    {
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("p"));
        QVERIFY(store.saveProfile(profile));
        OV_ValidationGroup keep;
        keep.setId(QUuid::createUuid());
        OV_ValidationGroup drop;
        drop.setId(QUuid::createUuid());
        QVERIFY(store.saveGroup(keep));
        QVERIFY(store.saveGroup(drop));
        QVERIFY(store.link(profile.id(), keep.id()));
        QVERIFY(store.link(profile.id(), drop.id()));
        QVERIFY(store.saveCheck(storeCheck(keep.id(), QStringLiteral("k"))));
        QVERIFY(store.saveCheck(storeCheck(drop.id(), QStringLiteral("d1"))));
        QVERIFY(store.saveCheck(storeCheck(drop.id(), QStringLiteral("d2"))));

        QVERIFY2(store.removeGroup(drop.id()), qPrintable(store.lastError()));
        QCOMPARE(db.count(QStringLiteral("ValidationGroup")), 1);
        QCOMPARE(db.count(QStringLiteral("ValidationDefEntry")), 1);
        QCOMPARE(db.count(QStringLiteral("ValidationProfileToGroup")), 1);
        QCOMPARE(store.groupsOfProfile(profile.id()).size(), 1);

        QVERIFY(store.unlink(profile.id(), keep.id()));
        QVERIFY(store.groupsOfProfile(profile.id()).isEmpty());
        QVERIFY(store.link(profile.id(), keep.id()));
        QVERIFY2(store.removeProfile(profile.id()), qPrintable(store.lastError()));
        QCOMPARE(db.count(QStringLiteral("ValidationProfileEntry")), 0);
        QCOMPARE(db.count(QStringLiteral("ValidationProfileToGroup")), 0);
        QCOMPARE(db.count(QStringLiteral("ValidationGroup")), 1);
    }
};

IV_TEST_CLASS(TestValidationStore)
#include "tst_validation_store.moc"
