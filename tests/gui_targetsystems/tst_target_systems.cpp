// The target systems editor: target systems in type and name order, the
// profiles of the current one ticked, each tick written at once, and no
// tick before a target system is current.

#include "DialogDbFixture.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "gui/validation/DialogTargteSystems.h"
#include "gui/validation/FormTargetSystems.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// One target system to insert, without an id: the listing test gives each row a fresh one, since
// only type and name decide the order.
struct TargetRow
{
    int type;
    QString name;
};

} // namespace

// Lets QList<TargetRow> serve as a test data column. The macro has to stand outside any namespace,
// so it follows the closing brace.
Q_DECLARE_METATYPE(TargetRow)

class TestTargetSystems : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // The first error text of initTestCase(), empty when the database is ready. init() looks at it
    // before each test, so a failed set-up never reaches the test bodies.
    QString problem;
    // Both profiles are inserted once and last for the whole run, because init() clears only links
    // and target systems.
    QUuid profileA;
    QUuid profileB;

    // Returns the error text of the statement, empty on success; callers compare it with
    // QString(). The values are bound in the order of the question marks.
    QString addTarget(const QUuid &id, int type, const QString &name)
    {
        return db.exec(QStringLiteral("INSERT INTO TargetSystem (Id, Type, Name) VALUES (?, ?, ?)"),
                       {db.uuid(id), type, name});
    }
    QString addProfile(const QUuid &id, const QString &name)
    {
        return db.exec(QStringLiteral("INSERT INTO ValidationProfileEntry (Id, Name, Description) VALUES (?, ?, ?)"),
                       {db.uuid(id), name, QString(name + QStringLiteral(" text"))});
    }
    // Counts the rows of exactly this pair in the database, so a tick is checked against what is
    // stored and not against what the model shows.
    int links(const QUuid &target, const QUuid &profile)
    {
        return db.count(QStringLiteral("TargetSystemToValidationProfile"),
                        QStringLiteral("TargetSystemId = ? AND ValidationProfileId = ?"),
                        {db.uuid(target), db.uuid(profile)});
    }
    // The profile model's row of a profile id.
    static int profileRow(FormTargetSystems &form, const QUuid &id)
    {
        // Searches by id because the profile table is not emptied by this class, so the position
        // of a profile is not fixed. Returns -1 when the id is not listed.
        OV_SelectValidationProfileEntryModel *model = form.profileModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(OV_SelectValidationProfileEntryModel::FieldId).toUuid() == id)
                return row;
        }
        return -1;
    }
    static Qt::CheckState checkOf(FormTargetSystems &form, const QUuid &profile)
    {
        const int row = profileRow(form, profile);
        return Qt::CheckState(form.profileModel()->index(row, 0).data(Qt::CheckStateRole).toInt());
    }
    // Sets the current index through the view, so the form reacts as it would to a user's choice.
    // The row counts in the displayed order, type then name, not in the order of insertion.
    static void makeCurrent(FormTargetSystems &form, int row)
    {
        auto *view = form.findChild<QTreeView *>(QStringLiteral("tvTargetSystems"));
        view->setCurrentIndex(view->model()->index(row, 1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Each later step runs only while problem is empty, so the text kept is that of the first
        // failure and not of one that followed from it.
        problem = db.setUp(QStringLiteral("guitarget"));
        if (!problem.isEmpty())
            return;
        // The link tables are named before TargetSystem, so that no link is left pointing at a
        // removed target system.
        problem = db.clear({QStringLiteral("TargetSystemToValidationProfile"), QStringLiteral("AssortmentXTargetSystem"),
                            QStringLiteral("TargetSystem")});
        profileA = QUuid::createUuid();
        profileB = QUuid::createUuid();
        if (problem.isEmpty())
            problem = addProfile(profileA, QStringLiteral("Prüfprofil A"));
        if (problem.isEmpty())
            problem = addProfile(profileB, QStringLiteral("Prüfprofil B"));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Tests count rows over the whole link table, so each has to start with it empty.
        QCOMPARE(db.clear({QStringLiteral("TargetSystemToValidationProfile"), QStringLiteral("TargetSystem")}),
                 QString());
    }
    void cleanupTestCase() { db.tearDown(); }

    // Type ascending, then name by character codes.
    void listedByTypeThenName_data()
    {
        QTest::addColumn<QList<TargetRow>>("stored");
        QTest::addColumn<QStringList>("shown");
        // Sorted, the rows are 10 a, 10 b, 40 a. The blank before the bar belongs to the type text
        // of the view; the bar is added by the test between type and name.
        QTest::newRow("40 a, 10 b, 10 a") << QList<TargetRow>{{40, "a"}, {10, "b"}, {10, "a"}}
                                          << QStringList{"Target System |a", "Target System |b", "Group |a"};
        // Each known type once: 10 shows as Target System, 20 as Abo, 30 as Download and 40 as
        // Group. The names run against the insertion order, so an unsorted list would fail.
        QTest::newRow("all types") << QList<TargetRow>{{30, "d"}, {20, "c"}, {40, "b"}, {10, "a"}}
                                   << QStringList{"Target System |a", "Abo |c", "Download |d", "Group |b"};
        // By code, B is 66, a is 97 and b is 98, so B comes first; a comparison that ignores case
        // would put a in front.
        QTest::newRow("upper case before lower") << QList<TargetRow>{{10, "b"}, {10, "B"}, {10, "a"}}
                                                 << QStringList{"Target System |B", "Target System |a",
                                                                "Target System |b"};
        // The row must still be listed, sorted by its number 99 behind 10, with an empty type text
        // before the bar.
        QTest::newRow("unknown type shows no type") << QList<TargetRow>{{99, "x"}, {10, "y"}}
                                                    << QStringList{"Target System |y", "|x"};
        QTest::newRow("none") << QList<TargetRow>{} << QStringList{};
    }
    void listedByTypeThenName()
    {
        QFETCH(QList<TargetRow>, stored);
        QFETCH(QStringList, shown);
        // The rows are stored before the form is built, as the test never asks the form to reload.
        for (const TargetRow &row : std::as_const(stored))
            QCOMPARE(addTarget(QUuid::createUuid(), row.type, row.name), QString());
        FormTargetSystems form;
        auto *view = form.findChild<QTreeView *>(QStringLiteral("tvTargetSystems"));
        QVERIFY(view);
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 0).data().toString() + QLatin1Char('|')
                         + view->model()->index(row, 1).data().toString();
        QCOMPARE(texts, shown);
    }

    // Before a target system is current nothing can be ticked; a tick
    // through the model is refused and stores no link with a null id.
    void noTickBeforeATargetSystemIsCurrent()
    {
        const QUuid target = QUuid::createUuid();
        QCOMPARE(addTarget(target, 10, QStringLiteral("Shop")), QString());
        FormTargetSystems form;
        auto *profiles = form.findChild<QTableView *>(QStringLiteral("tvValidationProfiles"));
        QVERIFY(profiles);
        // The disabled view keeps the user from ticking; the setData() call below goes past the
        // view and checks that the model refuses by itself.
        QVERIFY(!profiles->isEnabled());
        const int row = profileRow(form, profileA);
        // With no such row the index would be invalid and setData() would fail for that reason,
        // proving nothing about the missing target system.
        QVERIFY(row >= 0);
        QVERIFY(!form.profileModel()->setData(form.profileModel()->index(row, 0), Qt::Checked, Qt::CheckStateRole));
        // Counts without a condition, so a link stored under any id, null included, would show up.
        QCOMPARE(db.count(QStringLiteral("TargetSystemToValidationProfile")), 0);
        makeCurrent(form, 0);
        QVERIFY(profiles->isEnabled());
    }

    // Each tick writes or deletes its link row at once; another target
    // system shows its own ticks; OK writes nothing further.
    void ticksAreLinksOfTheCurrentTargetSystem()
    {
        // Shop has type 10 and Gruppe type 40, so they are rows 0 and 1 for makeCurrent(). The
        // link of Gruppe to profile B is written by SQL before the dialog exists, which shows that
        // stored links are read and not only those ticked here.
        const QUuid shop = QUuid::createUuid();
        const QUuid group = QUuid::createUuid();
        QCOMPARE(addTarget(shop, 10, QStringLiteral("Shop")), QString());
        QCOMPARE(addTarget(group, 40, QStringLiteral("Gruppe")), QString());
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO TargetSystemToValidationProfile (TargetSystemId, "
                                        "ValidationProfileId) VALUES (?, ?)"),
                         {db.uuid(group), db.uuid(profileB)}),
                 QString());

        DialogTargteSystems dialog;
        auto *form = dialog.findChild<FormTargetSystems *>();
        QVERIFY(form);
        makeCurrent(*form, 0);
        QCOMPARE(checkOf(*form, profileA), Qt::Unchecked);
        QCOMPARE(checkOf(*form, profileB), Qt::Unchecked);

        // The same model object is used while the current target system changes, so its ticks have
        // to follow the change. Rows are looked up again by id before each write.
        OV_SelectValidationProfileEntryModel *model = form->profileModel();
        QVERIFY(model->setData(model->index(profileRow(*form, profileA), 0), Qt::Checked, Qt::CheckStateRole));
        // Checked right after setData() and long before OK, so the link must have been written by
        // the tick itself.
        QCOMPARE(links(shop, profileA), 1);
        QCOMPARE(checkOf(*form, profileA), Qt::Checked);

        // Gruppe shows its own stored link to B, and the tick just given to A must not carry over.
        makeCurrent(*form, 1);
        QCOMPARE(checkOf(*form, profileA), Qt::Unchecked);
        QCOMPARE(checkOf(*form, profileB), Qt::Checked);

        // Coming back has to restore the tick of Shop; removing it then deletes the link row.
        makeCurrent(*form, 0);
        QCOMPARE(checkOf(*form, profileA), Qt::Checked);
        QVERIFY(model->setData(model->index(profileRow(*form, profileA), 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(links(shop, profileA), 0);
        // This link is left in place for the final count.
        QVERIFY(model->setData(model->index(profileRow(*form, profileB), 0), Qt::Checked, Qt::CheckStateRole));

        auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(box && box->button(QDialogButtonBox::Ok));
        box->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Shop to A was added and removed, Shop to B was added and Gruppe to B was there from the
        // start: two rows. A second write on OK would change this number.
        QCOMPARE(db.count(QStringLiteral("TargetSystemToValidationProfile")), 2);
        QCOMPARE(links(shop, profileB), 1);
        QCOMPARE(links(group, profileB), 1);
    }
};

IV_TEST_CLASS(TestTargetSystems)
#include "tst_target_systems.moc"
