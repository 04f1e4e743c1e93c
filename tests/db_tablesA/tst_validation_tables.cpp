// The validation tables on the run's back end: profiles, groups, checks and
// the assignment of groups to profiles, with their keys and cascades.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"

#include <QSet>
#include <QTest>
#include <QUuid>

using Profiles = OV_ValidationProfileEntry_Db_Object;
using Groups = OV_ValidationGroup_db_Object;
using Checks = OV_ValidationDefEntry_Db_Object;
using Assignments = OV_ValidationProfileToGroup_Db_Object;

// Checks the keys, cascades and defaults of four related tables on a real back end. Checks hang on
// a group, and assignments tie groups to profiles, so parents have to be written before the rows
// that point to them. Slots that need a full picture call store, which writes a small fixed set of
// rows and returns the parent items, so that the slot can use their ids. Tables are emptied before
// each slot, which is why the expected counts can be absolute numbers.
class TestValidationTables : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    // Filled once by initTestCase and looked at before every slot.
    QString problem;
    Profiles profiles;
    Groups groups;
    Checks checks;
    Assignments assignments;

    // Sets both options and the version explicitly. A test of the table's own defaults must
    // therefore not use this helper.
    OrveloItem profile(const QString &name)
    {
        OrveloItem item;
        item.setValue(Profiles::FieldId, QUuid::createUuid());
        item.setValue(Profiles::FieldName, name);
        item.setValue(Profiles::FieldMergePoolWithAssortmentData, true);
        item.setValue(Profiles::FieldWithoutDeletedArticles, false);
        item.setValue(Profiles::FieldVersion, 1);
        return item;
    }
    OrveloItem group(const QString &name)
    {
        OrveloItem item;
        item.setValue(Groups::FieldId, QUuid::createUuid());
        item.setValue(Groups::FieldName, name);
        return item;
    }
    OrveloItem check(const QVariant &groupId, const QString &name)
    {
        OrveloItem item;
        item.setValue(Checks::FieldId, QUuid::createUuid());
        item.setValue(Checks::FieldGroupId, groupId);
        item.setValue(Checks::FieldName, name);
        // The content is derived from the name, "script of ca" for the check ca, so a reader can
        // tell whose data came back. The outer QByteArray forces a plain byte array, since with
        // QStringBuilder enabled the + yields an expression type that QVariant does not take.
        item.setValue(Checks::FieldConfigData, QByteArray(QByteArray("script of ") + name.toUtf8()));
        return item;
    }
    // Only the two ids are read from the items, so either may be an item that was never stored;
    // defaultsAndKeys uses this to provoke a refusal.
    OrveloItem assignment(const OrveloItem &owner, const OrveloItem &assigned)
    {
        OrveloItem item;
        item.setValue(Assignments::FieldProfileId, owner.value(Profiles::FieldId));
        item.setValue(Assignments::FieldGroupId, assigned.value(Groups::FieldId));
        return item;
    }
    // One profile with groups a and b, each with one check, and a second
    // profile with group a.
    struct Setup
    {
        OrveloItem first, second, a, b;
    };
    // The returned items are the ones built in memory, not rows read back; they serve the slots as
    // a source of ids and as keys for deletes.
    Setup store()
    {
        // The values are matched to the members by position: first, second, a, b.
        Setup s{profile(QStringLiteral("first")), profile(QStringLiteral("second")), group(QStringLiteral("a")),
                group(QStringLiteral("b"))};
        // The lambda gives QVERIFY2 a void function to return from. A failed insert skips the
        // inserts after it, but the items are still returned and the slot goes on.
        [&] {
            QVERIFY2(profiles.insert({s.first, s.second}), qPrintable(profiles.lastError()));
            QVERIFY2(groups.insert({s.a, s.b}), qPrintable(groups.lastError()));
            // Groups and profiles are already stored at this point; written earlier, the checks
            // and assignments would be refused by their foreign keys.
            QVERIFY2(checks.insert({check(s.a.value(Groups::FieldId), QStringLiteral("ca")),
                                    check(s.b.value(Groups::FieldId), QStringLiteral("cb"))}),
                     qPrintable(checks.lastError()));
            QVERIFY2(assignments.insert({assignment(s.first, s.a), assignment(s.first, s.b), assignment(s.second, s.a)}),
                     qPrintable(assignments.lastError()));
        }();
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = tables.setUp(QStringLiteral("tablesA_validation"), {&profiles, &groups, &checks, &assignments});
    }
    void init()
    {
        // Comes before clear, which needs tables that were set up successfully.
        IV_REQUIRE_TABLES(problem);
        tables.clear();
    }
    void cleanupTestCase() { tables.tearDown(); }

    // Profile names are unique; group and check names are not.
    void names()
    {
        // The name holds a letter outside ASCII, so the insert and the lookup by name below also
        // show that such text survives the round trip.
        QVERIFY(profiles.insertItem(profile(QStringLiteral("Prüfungen"))));
        // The helper has drawn a new id, so only the repeated name can cause the refusal.
        QVERIFY(!profiles.insertItem(profile(QStringLiteral("Prüfungen"))));
        QVERIFY(groups.insertItem(group(QStringLiteral("g"))));
        const OrveloItem second = group(QStringLiteral("g"));
        QVERIFY2(groups.insertItem(second), qPrintable(groups.lastError()));
        // Both checks go into the same group, which shows that a check name may repeat even within
        // one group.
        QVERIFY(checks.insertItem(check(second.value(Groups::FieldId), QStringLiteral("c"))));
        QVERIFY2(checks.insertItem(check(second.value(Groups::FieldId), QStringLiteral("c"))), qPrintable(checks.lastError()));
        QCOMPARE(profiles.select({QStringLiteral("Prüfungen")}, Profiles::WhereByName).size(), 1);
    }

    // The groups of a profile (-1), one assignment (0), the checks of a
    // group (-1), one profile by id (1).
    void selects()
    {
        const Setup s = store();
        QCOMPARE(assignments.select({s.first.value(Profiles::FieldId)}).size(), 2);
        QCOMPARE(assignments.select({s.second.value(Profiles::FieldId)}).size(), 1);
        // Profile and group both exist but are not assigned to each other, so the lookup has to
        // match the pair. The next lookup finds the same group under the first profile.
        QCOMPARE(assignments.select({s.second.value(Profiles::FieldId), s.b.value(Groups::FieldId)},
                                    Assignments::WhereAssignment)
                     .size(),
                 0);
        QCOMPARE(assignments.select({s.first.value(Profiles::FieldId), s.b.value(Groups::FieldId)},
                                    Assignments::WhereAssignment)
                     .size(),
                 1);
        // Group b has a check too; cb must not appear among the checks of a.
        const QList<OrveloItem> ofA = checks.select({s.a.value(Groups::FieldId)});
        QCOMPARE(ofA.size(), 1);
        QCOMPARE(ofA.first().value(Checks::FieldName).toString(), QStringLiteral("ca"));
        QCOMPARE(ofA.first().value(Checks::FieldConfigData).toByteArray(), QByteArray("script of ca"));
        const QList<OrveloItem> one = profiles.select({s.second.value(Profiles::FieldId)}, Profiles::WhereById);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().value(Profiles::FieldName).toString(), QStringLiteral("second"));
    }

    // Deleting a group deletes its checks and assignments; deleting a
    // profile only its assignments.
    void cascades_data()
    {
        // The column names must match the QFETCH names in cascades, and each row streams its
        // values in this order.
        QTest::addColumn<bool>("deleteGroup");
        QTest::addColumn<int>("groupsLeft");
        QTest::addColumn<int>("checksLeft");
        QTest::addColumn<int>("assignmentsLeft");
        // Of 2 groups, 2 checks and 3 assignments, deleting a removes the group, its check ca and
        // its assignments to both profiles. What is left is b, cb and the link from first to b.
        QTest::newRow("group a") << true << 1 << 1 << 1;
        // Deleting first removes its links to a and b, so of 3 assignments only the one from
        // second to a is left; groups and checks stay at 2.
        QTest::newRow("profile first") << false << 2 << 2 << 1;
    }
    void cascades()
    {
        QFETCH(bool, deleteGroup);
        QFETCH(int, groupsLeft);
        QFETCH(int, checksLeft);
        QFETCH(int, assignmentsLeft);
        const Setup s = store();
        // The item from store serves as the key of the delete in both cases.
        const bool ok = deleteGroup ? groups.deleteRecords(s.a) : profiles.deleteRecords(s.first);
        QVERIFY(ok);
        QCOMPARE(tables.count(QStringLiteral("ValidationGroup")), groupsLeft);
        QCOMPARE(tables.count(QStringLiteral("ValidationDefEntry")), checksLeft);
        QCOMPARE(tables.count(QStringLiteral("ValidationProfileToGroup")), assignmentsLeft);
    }

    // Re-importing a check through where definition 0 rewrites everything
    // but the user's ErrorMessage; a check first written so has none.
    void reimportKeepsErrorMessage()
    {
        const OrveloItem g = group(QStringLiteral("g"));
        QVERIFY(groups.insertItem(g));
        // Stored by an ordinary insert, which does write the error message; this is the text that
        // the import must leave alone.
        OrveloItem edited = check(g.value(Groups::FieldId), QStringLiteral("old"));
        edited.setValue(Checks::FieldErrorMessage, QStringLiteral("user text"));
        QVERIFY(checks.insertItem(edited));
        // The copy keeps the id, so the import meets the stored row and updates it, while fresh
        // has a new id and is inserted.
        OrveloItem imported = edited;
        imported.setValue(Checks::FieldName, QStringLiteral("new"));
        imported.setValue(Checks::FieldDescription, QStringLiteral("described"));
        imported.setValue(Checks::FieldConfigData, QByteArray("new script"));
        // Differs from the stored text on purpose: if the import wrote this field, the comparison
        // with "user text" would fail.
        imported.setValue(Checks::FieldErrorMessage, QStringLiteral("import text"));
        const OrveloItem fresh = check(g.value(Groups::FieldId), QStringLiteral("fresh"));
        QVERIFY2(checks.insertOrUpdate({imported, fresh}, Checks::WhereWithoutErrorMessage),
                 qPrintable(checks.lastError()));

        // Keyed by name so that the order of the rows does not matter. Had the import added a row
        // and left the old one, "old" would be a third name.
        QHash<QString, OrveloItem> byName;
        for (const OrveloItem &row : checks.select({g.value(Groups::FieldId)}))
            byName.insert(row.value(Checks::FieldName).toString(), row);
        QCOMPARE(byName.size(), 2);
        const OrveloItem reread = byName.value(QStringLiteral("new"));
        QCOMPARE(reread.value(Checks::FieldDescription).toString(), QStringLiteral("described"));
        QCOMPARE(reread.value(Checks::FieldConfigData).toByteArray(), QByteArray("new script"));
        QCOMPARE(reread.value(Checks::FieldErrorMessage).toString(), QStringLiteral("user text"));
        QVERIFY(Qt5Compat::isNull(byName.value(QStringLiteral("fresh")).value(Checks::FieldErrorMessage)));
        // Never set on any of the items, so it has to come back as null.
        QVERIFY(Qt5Compat::isNull(reread.value(Checks::FieldDomaine)));
    }

    // Writing the assignments of a profile again (insert-or-update, -1)
    // keeps every assignment as it is.
    void reassignKeepsGroups()
    {
        const Setup s = store();
        // Passes the two assignments of the first profile again with unchanged ids. They already
        // exist, so the call must neither fail on the key nor add rows.
        QVERIFY2(assignments.insertOrUpdate({assignment(s.first, s.a), assignment(s.first, s.b)}),
                 qPrintable(assignments.lastError()));
        const QList<OrveloItem> rows = assignments.select({s.first.value(Profiles::FieldId)});
        QSet<QUuid> assigned;
        for (const OrveloItem &row : rows)
            assigned.insert(row.value(Assignments::FieldGroupId).toUuid());
        QCOMPARE(assigned, (QSet<QUuid>{s.a.value(Groups::FieldId).toUuid(), s.b.value(Groups::FieldId).toUuid()}));
        // 2 for the first profile and 1 for the second. The assignment that was not passed is
        // still there, so insertOrUpdate does not remove rows missing from its list.
        QCOMPARE(tables.count(QStringLiteral("ValidationProfileToGroup")), 3);
    }

    // The merge option defaults to true in the table; a check needs a group.
    void defaultsAndKeys()
    {
        const QUuid id = QUuid::createUuid();
        // Names only two columns, so the options read back below come from the table itself.
        const QString error = tables.insertColumns(QStringLiteral("ValidationProfileEntry"),
                                                   {QStringLiteral("Id"), QStringLiteral("Name")},
                                                   {tables.uuid(id), QStringLiteral("bare")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<OrveloItem> rows = profiles.select({id}, Profiles::WhereById);
        QCOMPARE(rows.size(), 1);
        // Also rules out null, which toBool would turn into false.
        QCOMPARE(rows.first().value(Profiles::FieldMergePoolWithAssortmentData).toBool(), true);
        // This option has no default, so it reads as null, which is not the same as a stored
        // false.
        QVERIFY(Qt5Compat::isNull(rows.first().value(Profiles::FieldWithoutDeletedArticles)));
        QVERIFY(!checks.insertItem(check(QUuid::createUuid(), QStringLiteral("orphan"))));
        // The profile is stored but the group exists only in memory, so the refusal comes from the
        // group's key.
        QVERIFY(!assignments.insertItem(assignment(rows.first(), group(QStringLiteral("unsaved")))));
    }
};

IV_TEST_CLASS(TestValidationTables)
#include "tst_validation_tables.moc"
