// The table of profile-to-group links on every back end: what it shows, and
// what each edit leaves in the link table.

#include "ResultSteps.h"
#include "TestMain.h"
#include "ValidationDb.h"

#include "validation/OV_ValidationProfileToGroupModel.h"
#include "validation/OV_ValidationStore.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using L = OV_ValidationProfileToGroup;
using Pair = QPair<QUuid, QUuid>;

// Reads through the store and not through the model under test, so a model that only changed its
// own rows is noticed. Only the listed profiles are read: a link moved to another profile is seen
// only if that profile is in the list too. The result is sorted because the order of the stored
// rows does not matter here.
QList<Pair> storedPairs(OV_ValidationStore &store, const QList<QUuid> &profiles)
{
    QList<Pair> pairs;
    for (const QUuid &profile : profiles) {
        const OV_Result<QList<L>> links = store.links(profile);
        // A failed read shows as a pair of null ids.
        if (!links)
            pairs.append({QUuid(), QUuid()});
        // After a failed read value_or gives an empty list, so the null pair is all that is added
        // for that profile, and a comparison with real ids fails.
        for (const L &link : links.value_or(QList<L>()))
            pairs.append({link.profileId(), link.groupId()});
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Takes the list by value, so the caller's list keeps its order and can be edited further between
// two comparisons.
QList<Pair> sorted(QList<Pair> pairs)
{
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace

// The database is created once for the class, while init puts back the same three links before
// each data row, so an edit made by one test does not reach the next. A problem during creation is
// kept as text and checked in init.
class TestValidationLinkModel : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
    QString problem;
    QUuid profileA;
    QUuid profileB;
    QList<QUuid> groups;

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("vallinks")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Rows of the previous test are still in the tables at this point; without this the counts
        // over the whole link table would grow from test to test.
        db.clear();
        OV_ValidationStore store(db.connection);
        profileA = QUuid::createUuid();
        profileB = QUuid::createUuid();
        const QStringList names{QStringLiteral("Prüfungen Ä"), QStringLiteral("Web 🛒")};
        for (int i = 0; i < 2; ++i) {
            OV_ValidationProfileEntry profile;
            profile.setId(i == 0 ? profileA : profileB);
            profile.setName(names.at(i));
            IV_VERIFY_RESULT(store.saveProfile(profile));
        }
        // The member outlives a test run. Left uncleared, index 0 would still name a group whose
        // row has just been deleted.
        groups.clear();
        const QStringList groupNames{QStringLiteral("Stammdaten"), QStringLiteral("Preise €"),
                                     QStringLiteral("メディア"), QStringLiteral("Logistik\tLager")};
        for (const QString &name : groupNames) {
            OV_ValidationGroup group;
            group.setId(QUuid::createUuid());
            group.setName(name);
            IV_VERIFY_RESULT(store.saveGroup(group));
            groups << group.id();
        }
        // A has groups 0 and 1, B has group 2; group 3 is free.
        IV_VERIFY_RESULT(store.link(profileA, groups.at(0)));
        IV_VERIFY_RESULT(store.link(profileA, groups.at(1)));
        IV_VERIFY_RESULT(store.link(profileB, groups.at(2)));
    }
    void cleanupTestCase() { db.tearDown(); }

    // Data functions run before init, which creates new ids for each row. The rows therefore hold
    // only indexes, and the test function turns them into ids.
    void showsTheLinksOfOneProfile_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QList<int>>("groupIndexes");
        QTest::newRow("two links") << 0 << QList<int>{0, 1};
        QTest::newRow("one link") << 1 << QList<int>{2};
        QTest::newRow("null profile") << -1 << QList<int>{};
    }
    void showsTheLinksOfOneProfile()
    {
        QFETCH(int, profile);
        QFETCH(QList<int>, groupIndexes);
        // 0 and 1 pick the two profiles, and -1 ends up as a null id. Loading a null id counts as
        // a success that shows no rows.
        const QUuid id = profile == 0 ? profileA : profile == 1 ? profileB : QUuid();
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileToGroupModel model;
        model.setStore(&store);
        QVERIFY(model.loadProfile(id));
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile Id"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Group ID"));
        QList<QUuid> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            // Column 0 shows the profile id, the same in each row, and column 1 the group id. Both
            // columns have to be editable, as links are changed in place.
            QCOMPARE(model.data(model.index(row, 0)).toUuid(), id);
            shown << model.data(model.index(row, 1)).toUuid();
            for (int column = 0; column < 2; ++column)
                QVERIFY(model.flags(model.index(row, column)).testFlag(Qt::ItemIsEditable));
        }
        QList<QUuid> expected;
        for (int i : groupIndexes)
            expected << groups.at(i);
        // Both sides are sorted, so the test does not depend on the order in which the links are
        // loaded.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
    }

    // Each edit is written at once; the stored links afterwards are the
    // links before with the edited one replaced.
    void editMovesTheStoredLink_data()
    {
        // A target of 0 or more is an index into groups, and -2 stands for profile B. secondGroup
        // must be free for the profile that the link has reached after the first edit: a link
        // moved to B cannot go on to group 2, which B already has, so that row uses 3.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("secondGroup");
        QTest::newRow("group id to a free group") << 1 << 3 << 2;
        QTest::newRow("profile id to the other profile") << 0 << -2 << 3;
    }
    void editMovesTheStoredLink()
    {
        QFETCH(int, column);
        QFETCH(int, target);
        QFETCH(int, secondGroup);
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileToGroupModel model;
        model.setStore(&store);
        QVERIFY(model.loadProfile(profileA));
        QCOMPARE(model.rowCount(), 2);
        // Which of A's two links is in row 0 is not assumed. The link is read before the edit,
        // because afterwards the row no longer tells which stored pair was replaced.
        const L before = model.link(0);
        const QUuid newId = target == -2 ? profileB : groups.at(target);
        const QVariant value(newId);
        // Created after loading, so it counts only errors raised by the edit.
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QVERIFY(model.setData(model.index(0, column), value));
        QCOMPARE(errors.count(), 0);

        const Pair old{before.profileId(), before.groupId()};
        const Pair moved = column == 0 ? Pair{newId, before.groupId()} : Pair{before.profileId(), newId};
        QList<Pair> expected{{profileA, groups.at(0)}, {profileA, groups.at(1)}, {profileB, groups.at(2)}};
        expected.removeOne(old);
        expected.append(moved);
        QCOMPARE(storedPairs(store, {profileA, profileB}), sorted(expected));
        // Counts the whole table, whatever the profile. An edit that inserted the new link without
        // deleting the old one would give 4.
        QCOMPARE(db.count(QStringLiteral("ValidationProfileToGroup")), 3);

        // A second edit of the same row moves the link written by the first.
        QVERIFY(model.setData(model.index(0, 1), groups.at(secondGroup)));
        // If row 0 held A with group 0, the first data row takes it to A with group 3 and then to
        // A with group 2. The second takes it to B with group 0 and then to B with group 3. For
        // this the model has to remember the pair it wrote last, not the one it loaded.
        expected.removeOne(moved);
        expected.append(Pair{moved.first, groups.at(secondGroup)});
        QCOMPARE(storedPairs(store, {profileA, profileB}), sorted(expected));
    }

    // A new row is stored only once both ids are set, and only once.
    void newRowIsStoredWhenComplete()
    {
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileToGroupModel model;
        model.setStore(&store);
        QVERIFY(model.loadProfile(profileB));
        QVERIFY(model.insertRow(model.rowCount(), L(), true));
        const int row = model.rowCount() - 1;
        QVERIFY(model.setData(model.index(row, 0), profileB));
        // With only the profile id set, the store still has just B's original link; the
        // half-filled row exists in the model alone.
        QCOMPARE(storedPairs(store, {profileB}), (QList<Pair>{{profileB, groups.at(2)}}));
        QVERIFY(model.setData(model.index(row, 1), groups.at(3)));
        const QList<Pair> both = sorted({{profileB, groups.at(2)}, {profileB, groups.at(3)}});
        QCOMPARE(storedPairs(store, {profileB}), both);
        // Once written, the row counts as unchanged, like a row that came from the store.
        QCOMPARE(model.link(row).state(), int(OrveloItem::StateUnchanged));
        // Reloading shows what was stored.
        QVERIFY(model.loadProfile(profileB));
        QCOMPARE(model.rowCount(), 2);
    }

    void removingRowsUnlinks_data()
    {
        QTest::addColumn<bool>("editedFirst");
        QTest::newRow("as loaded") << false;
        QTest::newRow("after a held edit") << true;
    }
    // Removing a row deletes its stored link; a row edited while submission
    // was held deletes the link it was loaded with.
    void removingRowsUnlinks()
    {
        QFETCH(bool, editedFirst);
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileToGroupModel model;
        model.setStore(&store);
        QVERIFY(model.loadProfile(profileA));
        const L first = model.link(0);
        if (editedFirst) {
            // With the value 1 the edit stays in the model, so the store still has two links for
            // A. The value goes back to 0 before the removal, which is then written at once while
            // the row shows a group that was not stored.
            model.submitPolicy = 1;
            QVERIFY(model.setData(model.index(0, 1), groups.at(3)));
            QCOMPARE(storedPairs(store, {profileA}).size(), 2);
            model.submitPolicy = 0;
        }
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 1);
        const QList<Pair> left = storedPairs(store, {profileA, profileB});
        // Three links become two. In the edited case the row shows A with group 3, and a delete by
        // that pair would match nothing and leave all three, so the delete has to use the pair
        // from loading.
        QVERIFY(!left.contains(Pair{first.profileId(), first.groupId()}));
        QCOMPARE(left.size(), 2);
        QVERIFY(left.contains(Pair{profileB, groups.at(2)}));
    }
};

IV_TEST_CLASS(TestValidationLinkModel)
#include "tst_validation_link_model.moc"
