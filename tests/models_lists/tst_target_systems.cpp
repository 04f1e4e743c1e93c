// Target systems and the two selection models that tick links to them, on
// the run's back end: what the check boxes show after an owner is made
// current, the link rows ticking writes and deletes, and what is refused.

#include "ListsFixture.h"
#include "TestMain.h"

#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "models/OV_TargetSystemModels.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
using Tester = QAbstractItemModelTester;
// Inconsistencies found by the model tester are reported as failures of the running test.
constexpr auto kQtTest = QAbstractItemModelTester::FailureReportingMode::QtTest;
using Profiles = OV_ValidationProfileEntry_Db_Object;
using ProfileLinks = OV_TargetSystemToValidationProfile_Db_Object;
using AssortmentLinks = OV_AssortmentXTargetSystem_DB_Object;
} // namespace

// initTestCase() sets up the fixture once; init() then empties it and inserts fresh parent rows
// before each test, so a test starts without links and adds the ones it needs. Ticks go through
// the models, while the counts that check them come from the link tables themselves.
class TestTargetSystems : public QObject
{
    Q_OBJECT
    ListsFixture f;
    // Result of the set-up, kept as a member because initTestCase() stores it and init() checks it
    // before each test.
    QString problem;
    // Drawn anew by addRows() for each test. Index i matches row i of targetRows and profileRows,
    // so in a model filled from those lists row 2 is targets[2] or profiles[2].
    QUuid targets[3];
    QUuid profiles[3];
    QUuid assortments[2];
    // Copies of the inserted rows, used to fill the models without reading the tables back.
    QList<OrveloItem> targetRows;
    QList<OrveloItem> profileRows;

    template<typename T>
    T *table(const char *name)
    {
        // Type and table name are passed separately, so each caller has to pair them correctly.
        return f.table<T>(QString::fromLatin1(name));
    }

    // Inserts the rows that links refer to and returns an empty string, or the error of the first
    // insert that fails. The client comes before the assortments because they carry its id.
    QString addRows()
    {
        const QUuid client = QUuid::createUuid();
        Orvelo_Client clientRow;
        clientRow.setId(client);
        clientRow.setValue(Orvelo_Client::FieldClientId, QStringLiteral("TSCLIENT"));
        if (!table<Orvelo_Client_Db_Object>("Clients")->insertItem(clientRow))
            return table<Orvelo_Client_Db_Object>("Clients")->lastError();
        for (QUuid &id : assortments) {
            id = QUuid::createUuid();
            Orvelo_Assortment row;
            row.setId(id);
            row.setClientId(client);
            // The first eight hex digits of the fresh id give the two assortments different values
            // here, although they share one name.
            row.setGln(id.toString(QUuid::WithoutBraces).left(8));
            row.setName(QStringLiteral("Sortiment"));
            if (!table<Orvelo_Assortment_Db_Object>("Assortments")->insertItem(row))
                return table<Orvelo_Assortment_Db_Object>("Assortments")->lastError();
        }
        // Runs again before each test, so rows kept from the previous one must go first; otherwise
        // the row numbers would no longer match the id arrays.
        targetRows.clear();
        const char *names[] = {"Shop 🛒", "Abo-Kanal", "Download"};
        for (int i = 0; i < 3; ++i) {
            targets[i] = QUuid::createUuid();
            OrveloItem row;
            row.setValue(OV_TargetSystemModel::FieldId, targets[i]);
            // Gives the types 10, 20 and 30 for i = 0, 1 and 2.
            row.setValue(OV_TargetSystemModel::FieldType, 10 * (i + 1));
            row.setValue(OV_TargetSystemModel::FieldName, QString::fromUtf8(names[i]));
            if (!table<OV_TargetSystem_DB_Object>("TargetSystem")->insertItem(row))
                return table<OV_TargetSystem_DB_Object>("TargetSystem")->lastError();
            targetRows.append(row);
        }
        profileRows.clear();
        const char *profileNames[] = {"Standard", "Prüfung GS1", "تحقق"};
        for (int i = 0; i < 3; ++i) {
            profiles[i] = QUuid::createUuid();
            OrveloItem row;
            row.setValue(Profiles::FieldId, profiles[i]);
            row.setValue(Profiles::FieldName, QString::fromUtf8(profileNames[i]));
            row.setValue(Profiles::FieldDescription, QStringLiteral("Beschreibung %1").arg(i));
            // True for row 1 alone, which is why the tests of the boolean field read row 1.
            row.setValue(Profiles::FieldWithoutDeletedArticles, i == 1);
            row.setValue(Profiles::FieldVersion, 1);
            if (!table<Profiles>("ValidationProfileEntry")->insertItem(row))
                return table<Profiles>("ValidationProfileEntry")->lastError();
            profileRows.append(row);
        }
        return QString();
    }

    // Builds a condition with two placeholders, the names quoted as the current back end needs it.
    // The values must be bound in the order of the names: first, then second.
    QString bothEqual(const QString &first, const QString &second) const
    {
        const OV_SqlDialect &d = f.fixture.dialect();
        return d.quote(first) + QStringLiteral(" = ? AND ") + d.quote(second) + QStringLiteral(" = ?");
    }

    // Counts in the database rather than asking the model, so a mark without a stored link is
    // noticed. A result of 2 would mean a duplicate link.
    int profileLinks(const QUuid &target, const QUuid &profile)
    {
        return f.count(QStringLiteral("TargetSystemToValidationProfile"),
                       bothEqual(QStringLiteral("TargetSystemId"), QStringLiteral("ValidationProfileId")),
                       {f.uuid(target), f.uuid(profile)});
    }

    // Takes the assortment first and the target system second; in profileLinks() the target system
    // comes first.
    int assortmentLinks(const QUuid &assortment, const QUuid &target)
    {
        return f.count(QStringLiteral("AssortmentXTargetSystem"),
                       bothEqual(QStringLiteral("AssortmentId"), QStringLiteral("TargetSystemId")),
                       {f.uuid(assortment), f.uuid(target)});
    }

    // Writes the link past the model under test, as if it had been there before. Returns an empty
    // string on success, else the table's error, so callers test isEmpty().
    QString linkProfile(const QUuid &target, const QUuid &profile)
    {
        OV_TargetSystemToValidationProfile row;
        row.setValue(OV_TargetSystemToValidationProfile::FieldTargetSystemId, target);
        row.setValue(OV_TargetSystemToValidationProfile::FieldValidationProfileId, profile);
        auto *links = table<ProfileLinks>("TargetSystemToValidationProfile");
        return links->insertItem(row) ? QString() : links->lastError();
    }

    QString linkAssortment(const QUuid &assortment, const QUuid &target)
    {
        OrveloItem row;
        row.setValue(AssortmentLinks::FieldAssortmentId, assortment);
        row.setValue(AssortmentLinks::FieldTargetSystemId, target);
        auto *links = table<AssortmentLinks>("AssortmentXTargetSystem");
        return links->insertItem(row) ? QString() : links->lastError();
    }

    // Row numbers in ascending order whose first column is ticked. An invalid check state converts
    // to 0, which is Qt::Unchecked, so such a row is left out.
    static QList<int> checked(const QAbstractItemModel &model)
    {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
                rows.append(row);
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { problem = f.setUp(QStringLiteral("ivlists_targets")); }
    void cleanupTestCase() { f.tearDown(); }

    // Qt Test calls this before each test function and before each data row of typeTexts().
    // Clearing comes first, so links left by one test cannot change the counts of the next.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        f.clear();
        const QString error = addRows();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void typeTexts_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("text");
        // The trailing space is part of the expected text, here and in the other known types.
        QTest::newRow("10") << QVariant(10) << QStringLiteral("Target System ");
        // A type held as text must give the same result as the number; values outside 10 to 40 and
        // a missing value give an empty text.
        QTest::newRow("20 as text") << QVariant(QStringLiteral("20")) << QStringLiteral("Abo ");
        QTest::newRow("30") << QVariant(30) << QStringLiteral("Download ");
        QTest::newRow("40") << QVariant(40) << QStringLiteral("Group ");
        QTest::newRow("50") << QVariant(50) << QString();
        QTest::newRow("0") << QVariant(0) << QString();
        QTest::newRow("missing") << QVariant() << QString();
    }

    void typeTexts()
    {
        QFETCH(QVariant, type);
        QFETCH(QString, text);
        OV_TargetSystemModel model;
        Tester tester(&model, kQtTest);
        OrveloItem row;
        row.setValue(OV_TargetSystemModel::FieldType, type);
        row.setValue(OV_TargetSystemModel::FieldName, QStringLiteral("Kanal 🛰"));
        model.setItems({row});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), text);
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), text);
        // The row never sets FieldTypeText, so the model has to work the text out from FieldType.
        QCOMPARE(model.data(model.index(0, 0), OV_TargetSystemModel::FieldTypeText).toString(), text);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Kanal 🛰"));
        QVERIFY(!model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    }

    void profilesOfTargetSystem()
    {
        // The first target system gets profile 1, the second profile 0 and the third none, so each
        // change of owner below must show a different set of marks.
        QVERIFY(linkProfile(targets[0], profiles[1]).isEmpty());
        QVERIFY(linkProfile(targets[1], profiles[0]).isEmpty());
        OV_SelectValidationProfileEntryModel model;
        Tester tester(&model, kQtTest);
        model.setItems(profileRows);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
        // The link table is set before the owner, so that making the owner current can find its
        // links.
        model.setLinkTable(table<ProfileLinks>("TargetSystemToValidationProfile"));
        // Created after setItems(), so it counts only what setTargetSystem() emits: one reset for
        // the change of owner.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setTargetSystem(targets[0]);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(checked(model), QList<int>{1});
        model.setTargetSystem(targets[1]);
        QCOMPARE(checked(model), QList<int>{0});
        model.setTargetSystem(targets[2]);
        // An owner without links shows no marks; those of the previous owner must not stay.
        QCOMPARE(checked(model), QList<int>{});

        // Cells: no text in the check column, no text for a boolean field.
        QVERIFY(!model.data(model.index(0, 0)).isValid());
        // The check column shows no text, yet the edit role still gives the profile name.
        QCOMPARE(model.data(model.index(2, 0), Qt::EditRole).toString(), QStringLiteral("تحقق"));
        QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("Beschreibung 2"));
        QVERIFY(!model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
        // A field number serves as a role as well, so a field that no column shows can still be
        // read.
        QCOMPARE(model.data(model.index(1, 0), Profiles::FieldWithoutDeletedArticles), QVariant(true));
        QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    }

    void booleanColumnShowsNoText()
    {
        OV_SelectValidationProfileEntryModel model;
        // Replaces the columns before the rows are set and puts the boolean field in column 1,
        // where its display and edit roles can be tested.
        model.columns = {Profiles::FieldName, Profiles::FieldWithoutDeletedArticles};
        model.setItems(profileRows);
        QVERIFY(!model.data(model.index(1, 1)).isValid());
        QVERIFY(!model.data(model.index(1, 1), Qt::EditRole).isValid());
        // The value is hidden as text only; through its own field role it is still true.
        QCOMPARE(model.data(model.index(1, 1), Profiles::FieldWithoutDeletedArticles), QVariant(true));
    }

    void tickingWritesLinks()
    {
        // Both target systems link the same profile, so a delete that matched the profile alone
        // would also take the second owner's link and be noticed below.
        QVERIFY(linkProfile(targets[0], profiles[0]).isEmpty());
        QVERIFY(linkProfile(targets[1], profiles[0]).isEmpty());
        OV_SelectValidationProfileEntryModel model;
        Tester tester(&model, kQtTest);
        model.setItems(profileRows);
        model.setLinkTable(table<ProfileLinks>("TargetSystemToValidationProfile"));
        model.setTargetSystem(targets[0]);
        // Both spies start after the owner is set, so signals from filling the model are not
        // counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy errors(&model, &OV_ItemModelBase::error);

        // The link must be in the table as soon as setData() returns; there is no separate save
        // step.
        QVERIFY(model.setData(model.index(2, 0), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(profileLinks(targets[0], profiles[2]), 1);
        // Ticking again keeps one link.
        QVERIFY(model.setData(model.index(2, 0), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(profileLinks(targets[0], profiles[2]), 1);
        QVERIFY(model.setData(model.index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(profileLinks(targets[0], profiles[0]), 0);
        // Only the current owner's link went.
        QCOMPARE(profileLinks(targets[1], profiles[0]), 1);
        QCOMPARE(checked(model), QList<int>{2});
        // One signal for each of the three setData() calls, including the repeated tick that added
        // no link.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(errors.size(), 0);

        // Making the owner current once more must give the marks that match the stored links:
        // profile 2 linked, profile 0 no longer.
        model.setTargetSystem(targets[0]);
        QCOMPARE(checked(model), QList<int>{2});
    }

    void refusedLinksKeepTheMark()
    {
        OV_SelectValidationProfileEntryModel model;
        model.setItems(profileRows);
        model.setLinkTable(table<ProfileLinks>("TargetSystemToValidationProfile"));
        QSignalSpy errors(&model, &OV_ItemModelBase::error);

        // No target system made current: nothing to link to.
        QVERIFY(!model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
        // A refusal shows in three ways: setData() returns false, one error is emitted, and
        // neither mark nor link row appears.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(checked(model), QList<int>{});
        QCOMPARE(f.count(QStringLiteral("TargetSystemToValidationProfile")), 0);

        // A profile the database does not know: the reference refuses it.
        model.setTargetSystem(targets[0]);
        // A copy of a known profile under a fresh id, so the id is the one thing that can make the
        // insert fail.
        OrveloItem unknown = profileRows.at(0);
        unknown.setValue(Profiles::FieldId, QUuid::createUuid());
        model.setItems({unknown});
        QVERIFY(!model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(errors.size(), 2);
        // at(1) is the second error and at(0) its first argument, the message, which must not be
        // empty.
        QVERIFY(!errors.at(1).at(0).toString().isEmpty());
        QCOMPARE(checked(model), QList<int>{});
        QCOMPARE(f.count(QStringLiteral("TargetSystemToValidationProfile")), 0);
    }

    void withoutLinkTableOnlyTheMark()
    {
        OV_SelectValidationProfileEntryModel model;
        model.setItems(profileRows);
        // An owner is set but no link table, so this tick succeeds where the one without an owner
        // is refused; it changes the selection and writes nothing.
        model.setTargetSystem(targets[0]);
        QVERIFY(model.setData(model.index(1, 0), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(checked(model), QList<int>{1});
        // The selection holds profile ids, not row numbers.
        QVERIFY(model.selection().contains(profiles[1]));
        QCOMPARE(f.count(QStringLiteral("TargetSystemToValidationProfile")), 0);
    }

    void editingCells()
    {
        OV_SelectValidationProfileEntryModel model;
        model.setItems(profileRows);
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("neu ✓")));
        // Setting the value a cell already has returns false, since nothing changes.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("neu ✓")));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("neu ✓"));
        // A role that is neither edit nor check state is refused, and so is an invalid index even
        // for the check state.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x"), Qt::ToolTipRole));
        QVERIFY(!model.setData(QModelIndex(), true, Qt::CheckStateRole));
    }

    void targetSystemsOfAssortment()
    {
        // Both assortments link target system 1, so unticking it for the first must leave the
        // second one's link in place.
        QVERIFY(linkAssortment(assortments[0], targets[1]).isEmpty());
        QVERIFY(linkAssortment(assortments[1], targets[1]).isEmpty());
        OV_SelectTargetSystemModel model;
        Tester tester(&model, kQtTest);
        // Filled row by row before the link table is set: nothing written.
        for (const OrveloItem &row : std::as_const(targetRows))
            model.insertRow(model.rowCount(), row, true);
        // Still the two links inserted above: filling the model has added none.
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), 2);
        model.setLinkTable(table<AssortmentLinks>("AssortmentXTargetSystem"));
        model.setAssortment(assortments[0]);
        QCOMPARE(checked(model), QList<int>{1});
        QVERIFY(!model.data(model.index(0, 0)).isValid());
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Shop 🛒"));
        // Unlike the text cells of the profile model, the names of target systems cannot be edited
        // here.
        QVERIFY(!model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));

        QVERIFY(model.setData(model.index(2, 0), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(assortmentLinks(assortments[0], targets[2]), 1);
        QVERIFY(model.setData(model.index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(assortmentLinks(assortments[0], targets[1]), 0);
        QCOMPARE(assortmentLinks(assortments[1], targets[1]), 1);

        // Switching to the other owner and back shows that marks follow the owner: the second
        // assortment keeps target system 1, the first now has 2 instead of 1.
        model.setAssortment(assortments[1]);
        QCOMPARE(checked(model), QList<int>{1});
        model.setAssortment(assortments[0]);
        QCOMPARE(checked(model), QList<int>{2});
    }
};

IV_TEST_CLASS(TestTargetSystems)
#include "tst_target_systems.moc"
