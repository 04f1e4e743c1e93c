// The assortment editor on the run's back end: loading an assortment fills
// the form and writes nothing; each field is written on its own when its
// widget finishes; GTIN fields refuse bad numbers with the check's message
// and write nothing; supplier, country, target systems and the group system
// are stored in their tables; new assortments are added for the client.

#include "DialogDbFixture.h"
#include "TestMain.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "db/tables/OV_Country_Db_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/articlelist/DialogEditAssortments.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_Country_Model.h"
#include "models/OV_InputValidators.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using A = Orvelo_Assortment;
using ItemTable = Orvelo_DB_Object<OrveloItem>;

// Title half of the "title|text" record that badGtinIsRefused() expects from ModalAnswerer.
const QString kErrorTitle = QStringLiteral("Orvelo Itemvault - Error");

// Fetches a table from the object manager by its name. The cast gives null when the manager
// returns null or an object of another row type, so the caller has to test the result before use,
// as seed() does.
ItemTable *dynamicTable(const char *name)
{
    return dynamic_cast<ItemTable *>(OV_DataObjectManager::instance()->getDbObject(QString::fromLatin1(name)));
}

} // namespace

// One database serves the whole class: initTestCase() creates it, and init() empties and refills
// the tables before every test and every data row, so tests don't depend on their order. A test
// builds its own form over the shared member models, works its widgets or models, and then
// compares the database through column(), linkCount() or the fixture's count(). Tests that must
// prove that nothing was written also watch dataSaved with a signal spy.
class AssortmentEditorTest : public QObject
{
    Q_OBJECT
    DialogDbFixture f;
    // Outcome of the one-time set-up, kept as a member because init() looks at it again before
    // each test.
    QString problem;

    // Ids of the three seeded assortments. seed() makes new ones each time, so a value is good for
    // one test only.
    QUuid pool, umlaut, tokyo;
    // Each seeded assortment refers to suppliers[1]; suppliers[0] is left over as the one to
    // switch to.
    QUuid suppliers[2];
    // The first two are of type 10, the third of type 20, which the form's list has to leave out.
    QUuid targets[3];
    // systems[0] starts without a group map, systems[1] with existingMap, so both the creating and
    // the reusing path can be tested.
    QUuid systems[2];
    QUuid existingMap;

    // These models outlive the forms built on them. seed() refills assortments and countries; the
    // group systems aren't loaded by the test class and come with building a form.
    OV_AssortmentModel assortments;
    OV_Country_Model countries;
    OV_GroupSystemModel groupSystems;

    // Must be called after seed(), because the pool id is taken at this moment. The struct points
    // to the member models and owns none of them.
    OV_AssortmentEditorModels models()
    {
        OV_AssortmentEditorModels m;
        m.assortments = &assortments;
        m.countries = &countries;
        m.groupSystems = &groupSystems;
        m.poolAssortmentId = pool;
        m.clientId = f.clientId();
        return m;
    }

    // Inserts one assortment for the fixture's client and returns the table's error text, or an
    // empty string. Only id, GLN, name and short code differ between rows; label, short name and
    // description are derived from them: "Ümlaut-Sortiment" with "ÜM" gives the label "Etikett
    // Ümlaut-Sortiment" and the short name "Kurz ÜM", which the loading test compares. The
    // supplier ids must exist by then. The slot of the same name without parameters is a test.
    QString addAssortment(const QUuid &id, const QString &gln, const QString &name, const QString &kuerzel)
    {
        A row;
        row.setId(id);
        row.setClientId(f.clientId());
        row.setGln(gln);
        row.setName(name);
        row.setHerstellerKuerzel(kuerzel);
        row.setLabel(QStringLiteral("Etikett ") + name);
        // The explicit QString makes sure the variant gets a string even where concatenation
        // yields a string builder object.
        row.setValue(A::FieldKurzName, QString(QStringLiteral("Kurz ") + kuerzel));
        row.setLand(QStringLiteral("AT"));
        // Both codes have a correct check digit. With the weights 1 and 3 in turn the first twelve
        // digits of 4006381333931 add up to 89, so the last digit is 1 to reach 90; for 96385074
        // the weighted sum is 86 and the last digit 4.
        row.setSortimentsIln(QStringLiteral("4006381333931"));
        row.setExportIln(QStringLiteral("96385074"));
        row.setSortimentsId(QStringLiteral("123456789"));
        row.setValue(A::FieldDescription, QString(QStringLiteral("Beschreibung ") + name));
        row.setValue(A::FieldUmsatzsteuer, QStringLiteral("19"));
        // The switches start as on in every row, so that a first click in
        // checkBoxesWriteTheirState() has a visible effect. The pool gets the same values, which
        // lets the loading test show that its locked box doesn't follow the stored one.
        row.setValue(A::FieldUrsprungskatalog, 1);
        row.setValue(A::FieldGhKatalog, 1);
        row.setValue(A::FieldDoNotValidateDelProducts, true);
        row.setValue(A::FieldInternalSupplierId, suppliers[1]);
        Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
        return table->insertItem(row) ? QString() : table->lastError();
    }

    // Brings tables and models to a known state and returns the first error, or an empty string.
    // The order matters: suppliers come before the assortments that carry their ids, group systems
    // before the group map that refers to one, and the models are filled last, since they would
    // otherwise keep the rows of the test before.
    QString seed()
    {
        // clear() works from the end of this list, so the link tables are emptied before
        // Assortments and GroupMap before GroupSystem.
        const QString cleared = f.clear({QStringLiteral("Supplier"), QStringLiteral("TargetSystem"),
                                         QStringLiteral("GroupSystem"), QStringLiteral("GroupMap"),
                                         QStringLiteral("Assortments"), QStringLiteral("AssortmentXTargetSystem"),
                                         QStringLiteral("AssortmentXGroupMap")});
        if (!cleared.isEmpty())
            return cleared;
        // Umlauts, CJK text and, further down, an emoji have to survive the way through the back
        // end into the widgets. The arrays hold UTF-8 bytes, hence fromUtf8() when the rows are
        // filled.
        const char *companies[][3] = {{"Schrauben Müller", "Jörg", "Einkauf"}, {"大阪ボルト", "太郎", "営業"}};
        for (int i = 0; i < 2; ++i) {
            OV_Supplier row;
            suppliers[i] = QUuid::createUuid();
            row.setValue(OV_Supplier_DB_Object::FieldId, suppliers[i]);
            row.setValue(OV_Supplier_DB_Object::FieldCompany, QString::fromUtf8(companies[i][0]));
            row.setValue(OV_Supplier_DB_Object::FieldFirstname, QString::fromUtf8(companies[i][1]));
            row.setValue(OV_Supplier_DB_Object::FieldContact, QString::fromUtf8(companies[i][2]));
            if (!OV_Supplier_DB_Object::instance()->insertItem(row))
                return OV_Supplier_DB_Object::instance()->lastError();
        }
        const char *targetNames[] = {"Shop 🛒", "Marktplatz Ü", "Abo-Kanal"};
        // Two entries of type 10 are the reason why the form's target list is expected to have two
        // rows; "Abo-Kanal" with 20 must not show up there.
        const int types[] = {10, 10, 20};
        for (int i = 0; i < 3; ++i) {
            OrveloItem row;
            targets[i] = QUuid::createUuid();
            row.setValue(OV_TargetSystem_DB_Object::FieldId, targets[i]);
            row.setValue(OV_TargetSystem_DB_Object::FieldType, types[i]);
            row.setValue(OV_TargetSystem_DB_Object::FieldName, QString::fromUtf8(targetNames[i]));
            if (!OV_TargetSystem_DB_Object::instance()->insertItem(row))
                return OV_TargetSystem_DB_Object::instance()->lastError();
        }
        // These two tables are reached through the object manager, so their fields are addressed
        // by ids looked up from the column names and not by constants of a class.
        ItemTable *groupSystemTable = dynamicTable("GroupSystem");
        ItemTable *groupMapTable = dynamicTable("GroupMap");
        if (!groupSystemTable || !groupMapTable)
            return QStringLiteral("no group tables");
        const char *systemNames[] = {"ETIM Ü-Gruppen", "分類システム"};
        for (int i = 0; i < 2; ++i) {
            OrveloItem row;
            systems[i] = QUuid::createUuid();
            row.setValue(groupSystemTable->tableDef().fieldId(QStringLiteral("Id")), systems[i]);
            row.setValue(groupSystemTable->tableDef().fieldId(QStringLiteral("Name")), QString::fromUtf8(systemNames[i]));
            if (!groupSystemTable->insertItem(row))
                return groupSystemTable->lastError();
        }
        // The second group system has a group map already.
        existingMap = QUuid::createUuid();
        OrveloItem map;
        const OV_TableDef mapDef = groupMapTable->tableDef();
        map.setValue(mapDef.fieldId(QStringLiteral("Id")), existingMap);
        map.setValue(mapDef.fieldId(QStringLiteral("GroupSystemId")), systems[1]);
        map.setValue(mapDef.fieldId(QStringLiteral("Name")), QStringLiteral("Bestehende Zuordnung"));
        if (!groupMapTable->insertItem(map))
            return groupMapTable->lastError();

        pool = QUuid::createUuid();
        umlaut = QUuid::createUuid();
        tokyo = QUuid::createUuid();
        // A braced list evaluates its calls from left to right, so all three inserts have run
        // before the loop sees the first error. The insertion order pool, umlaut, tokyo differs
        // from the order by GLN, which makes the sorting check in constructionShowsTheChoices()
        // meaningful.
        for (const QString &error : {addAssortment(pool, QStringLiteral("POOL"), QStringLiteral("Article pool"), QString()),
                                     addAssortment(umlaut, QStringLiteral("4012345000009"),
                                                   QStringLiteral("Ümlaut-Sortiment"), QStringLiteral("ÜM")),
                                     addAssortment(tokyo, QStringLiteral("1234567000006"),
                                                   QStringLiteral("東京 Katalog 🗼"), QStringLiteral("TK"))}) {
            if (!error.isEmpty())
                return error;
        }
        // The rows are read back from the database and not taken from the inserted objects, so the
        // model starts from what was really stored for this client.
        assortments.resetRows(Orvelo_Assortment_Db_Object::instance()->select(QVariantList{QVariant(f.clientId())}));
        assortments.dbObject = Orvelo_Assortment_Db_Object::instance();
        assortments.updateWhereDefId = -1;
        // Countries are only read: seed() neither clears nor inserts them, they are there from the
        // set-up of the database.
        QList<OV_CountryObject> countryRows;
        if (!OV_Country_Db_Object::instance()->select(countryRows, QVariantList()))
            return OV_Country_Db_Object::instance()->lastError();
        countries.resetRows(countryRows);
        return QString();
    }

    // Reads one column of one assortment over the check connection, past the models, so that a
    // change held only in memory doesn't count as stored. Table and column names go through the
    // dialect's quoting, and the id is bound in the form the back end stores.
    QVariant column(const QUuid &id, const QString &name)
    {
        return f.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(f.dialect().quote(name), f.dialect().quote(QStringLiteral("Assortments")),
                                 f.dialect().quote(QStringLiteral("Id"))),
                        {f.uuid(id)});
    }

    // Finds a child widget by type and object name. Callers use the pointer directly, so for a
    // name that no longer fits the form, the warning in the log is what tells which widget was
    // meant.
    template<typename W>
    static W *widget(FormEditAssortments &form, const char *name)
    {
        W *w = form.findChild<W *>(QString::fromLatin1(name));
        if (!w)
            qWarning("no widget %s", name);
        return w;
    }

    // Makes an assortment current the way a click in the tree would, which causes the form to load
    // it. The row is searched by id because the proxy's order follows the sorting and not the
    // insertion. QFAIL returns from this helper only: the calling test is marked as failed but, by
    // default, goes on with the old selection.
    static void select(FormEditAssortments &form, const QUuid &id)
    {
        QSortFilterProxyModel *proxy = form.assortmentProxy();
        auto *tree = widget<QTreeView>(form, "tvAssortments");
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QModelIndex index = proxy->index(row, 0);
            // The field number serves as the item role, so the id is read from the first column's
            // index whatever text that column displays.
            if (index.data(A::FieldId).toUuid() == id) {
                tree->setCurrentIndex(index);
                return;
            }
        }
        QFAIL("assortment not in the tree");
    }

    // Types the text and finishes with Return, as the user does.
    static void type(QLineEdit *edit, const QString &text)
    {
        // setText() also takes text that a validator would stop during typing. Return then makes
        // the line edit emit editingFinished, provided its validator, if it has one, finds the
        // text acceptable.
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Without a condition this counts the links of all assortments, which is how a test tells a
    // replaced link (1) from an added one (2).
    int linkCount(const QString &where = QString(), const QVariantList &values = {})
    {
        return f.count(QStringLiteral("AssortmentXGroupMap"), where, values);
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = f.setUp(QStringLiteral("asdlg"));
        IV_REQUIRE_NO_PROBLEM(problem);
    }
    void cleanupTestCase() { f.tearDown(); }
    // Runs before each test and each data row. The set-up result is looked at first, because
    // seed() needs a connected controller; if seeding fails, QtTest doesn't run the test itself.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        const QString error = seed();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void dialogHostsTheForm()
    {
        DialogEditAssortments dialog(models());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Edit Assortments"));
        QCOMPARE(dialog.size(), QSize(1450, 633));
        QCOMPARE(dialog.form()->objectName(), QStringLiteral("editAssortmentsWidget"));
        // show() and not exec(), so the test goes on, can click the button itself and read
        // result() afterwards.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void constructionShowsTheChoices()
    {
        // The spy is set up before the form, so a save triggered while the constructor fills the
        // widgets would be counted too.
        QSignalSpy saved(&assortments, &OV_ItemModelBase::dataSaved);
        FormEditAssortments form(models());
        // Watches the proxy for the rest of the test and turns any breach of the item model rules
        // into a test failure.
        QAbstractItemModelTester tester(form.assortmentProxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(form.currentAssortmentId().isNull());
        // Sorted by the first column, the GLN.
        QStringList glns;
        for (int row = 0; row < form.assortmentProxy()->rowCount(); ++row)
            glns << form.assortmentProxy()->index(row, 0).data().toString();
        // The values are compared as text: "1" comes before "4", and digits come before the "P" of
        // POOL.
        QCOMPARE(glns, (QStringList{QStringLiteral("1234567000006"), QStringLiteral("4012345000009"),
                                    QStringLiteral("POOL")}));
        // Only target systems of type 10.
        auto *targetView = widget<QTableView>(form, "tvTargteSystem");
        QCOMPARE(targetView->model()->rowCount(), 2);
        QStringList targetNames;
        for (int row = 0; row < 2; ++row)
            targetNames << targetView->model()->index(row, 1).data().toString();
        // Sorted here because the order of the rows in the view isn't part of what is checked.
        targetNames.sort();
        QCOMPARE(targetNames, (QStringList{QStringLiteral("Marktplatz Ü"), QStringLiteral("Shop 🛒")}));
        QVERIFY(targetView->horizontalHeader()->isHidden());
        // Group systems behind their placeholder.
        auto *groups = widget<QComboBox>(form, "cbGroupSystem");
        // The placeholder and the two seeded group systems.
        QCOMPARE(groups->count(), 3);
        QCOMPARE(groups->itemText(0), QStringLiteral("Please select an group system..."));
        // Suppliers by contact; countries by ISO2 code in order.
        auto *supplierBox = widget<QComboBox>(form, "cbSupplier");
        QCOMPARE(supplierBox->count(), 2);
        // The order of the suppliers is left open: either contact may come first.
        QVERIFY(QStringList({QStringLiteral("Einkauf"), QStringLiteral("営業")}).contains(supplierBox->itemText(0)));
        auto *countryBox = widget<QComboBox>(form, "cbCountry");
        QCOMPARE(countryBox->count(), countries.rowCount());
        // Without this line an empty country table would pass, since the comparison above would
        // then be 0 with 0.
        QVERIFY(countryBox->count() > 100);
        QCOMPARE(countryBox->findText(QStringLiteral("DE")) >= 0, true);
        // Compares each entry with the one before it, so the loop starts at 1; equal neighbours
        // are allowed.
        for (int i = 1; i < countryBox->count(); ++i)
            QVERIFY(countryBox->itemText(i - 1) <= countryBox->itemText(i));
        QCOMPARE(saved.size(), 0);
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), 0);
    }

    void loadingFillsTheFormAndWritesNothing()
    {
        // Filling widgets from code can emit the same change signals as editing. The spy covers
        // all three selections of this test, and the checks at its end make sure that none of them
        // was taken for an edit.
        QSignalSpy saved(&assortments, &OV_ItemModelBase::dataSaved);
        FormEditAssortments form(models());
        select(form, umlaut);
        QCOMPARE(form.currentAssortmentId(), umlaut);
        QCOMPARE(widget<QLineEdit>(form, "le_AssortmentId")->text(), QStringLiteral("4012345000009"));
        QCOMPARE(widget<QLineEdit>(form, "le_sortimentsId")->text(), QStringLiteral("123456789"));
        QCOMPARE(widget<QLineEdit>(form, "le_Label")->text(), QStringLiteral("Etikett Ümlaut-Sortiment"));
        QCOMPARE(widget<QLineEdit>(form, "edHerstellerKuerzel")->text(), QStringLiteral("ÜM"));
        QCOMPARE(widget<QLineEdit>(form, "edKatalogKurzname")->text(), QStringLiteral("Kurz ÜM"));
        QCOMPARE(widget<QComboBox>(form, "cbCountry")->currentText(), QStringLiteral("AT"));
        QCOMPARE(widget<QLineEdit>(form, "CatalogILN_tb")->text(), QStringLiteral("4006381333931"));
        QCOMPARE(widget<QLineEdit>(form, "ExportIln__tb")->text(), QStringLiteral("96385074"));
        QCOMPARE(widget<QLineEdit>(form, "Description_tb")->text(), QStringLiteral("Beschreibung Ümlaut-Sortiment"));
        QCOMPARE(widget<QLineEdit>(form, "le_umsatzsteuer")->text(), QStringLiteral("19"));
        QVERIFY(widget<QCheckBox>(form, "SourceCatalog_cb")->isChecked());
        QVERIFY(widget<QCheckBox>(form, "GHCatalog_cb")->isChecked());
        QVERIFY(widget<QCheckBox>(form, "GHCatalog_cb")->isEnabled());
        QVERIFY(widget<QCheckBox>(form, "cbValidateDelProducts")->isChecked());
        auto *supplierBox = widget<QComboBox>(form, "cbSupplier");
        // The combo's rows run in step with the rows of supplierModel(), so the current index
        // leads to the id. The visible text is only the contact and wouldn't identify a supplier.
        QCOMPARE(form.supplierModel()->rows.at(supplierBox->currentIndex()).value(OV_SupplierModel::FieldId).toUuid(),
                 suppliers[1]);
        // No group map is linked to this assortment after seeding, so the placeholder is current.
        QCOMPARE(widget<QComboBox>(form, "cbGroupSystem")->currentIndex(), 0);

        // The pool: GH catalogue off and locked. Back to another: enabled.
        select(form, pool);
        // The pool's row has 1 stored like the others, so the unchecked box comes from its being
        // the pool and not from its data.
        QVERIFY(!widget<QCheckBox>(form, "GHCatalog_cb")->isChecked());
        QVERIFY(!widget<QCheckBox>(form, "GHCatalog_cb")->isEnabled());
        select(form, tokyo);
        QVERIFY(widget<QCheckBox>(form, "GHCatalog_cb")->isEnabled());
        QCOMPARE(widget<QLineEdit>(form, "le_Label")->text(), QStringLiteral("Etikett 東京 Katalog 🗼"));
        QCOMPARE(saved.size(), 0);
        QVERIFY(assortments.changedItems().isEmpty());
    }

    void unknownCountryAndSupplierLeaveTheCombosEmpty()
    {
        // Written by SQL past the form, because the combos can't offer these values: a country
        // code that isn't in the list and the id of a supplier that doesn't exist.
        QCOMPARE(f.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                            .arg(f.dialect().quote(QStringLiteral("Assortments")), f.dialect().quote(QStringLiteral("Land")),
                                 f.dialect().quote(QStringLiteral("InternalSupplierId")),
                                 f.dialect().quote(QStringLiteral("Id"))),
                        {QStringLiteral("XX"), f.uuid(QUuid::createUuid()), f.uuid(tokyo)}),
                 QString());
        // The model still holds the rows from seed() and has to be read again to see the update.
        assortments.resetRows(Orvelo_Assortment_Db_Object::instance()->select(QVariantList{QVariant(f.clientId())}));
        QSignalSpy saved(&assortments, &OV_ItemModelBase::dataSaved);
        FormEditAssortments form(models());
        // The first selection gives both combos a real entry. Loading the other assortment must
        // then set them to -1; leaving the earlier choice in place would show a wrong country and
        // supplier.
        select(form, umlaut);
        select(form, tokyo);
        QCOMPARE(widget<QComboBox>(form, "cbCountry")->currentIndex(), -1);
        QCOMPARE(widget<QComboBox>(form, "cbSupplier")->currentIndex(), -1);
        QCOMPARE(saved.size(), 0);
        // An empty combo must not be written back: the unknown code stays as it was stored.
        QCOMPARE(column(tokyo, QStringLiteral("Land")).toString(), QStringLiteral("XX"));
    }

    void noCurrentAssortmentAfterAResetWritesNothing()
    {
        FormEditAssortments form(models());
        select(form, umlaut);
        QCOMPARE(form.currentAssortmentId(), umlaut);
        // The controller reloads its assortments: the tree has no current row.
        assortments.resetRows(assortments.rows);
        QVERIFY(form.currentAssortmentId().isNull());
        QSignalSpy saved(&assortments, &OV_ItemModelBase::dataSaved);
        // The form and its widgets are still there after the reset, so the user could go on
        // typing; without a current assortment there is no row the text could belong to.
        type(widget<QLineEdit>(form, "le_Label"), QStringLiteral("Ohne Ziel"));
        QCOMPARE(saved.size(), 0);
        // Searches for the text in all assortments, so a write to the wrong row would be found as
        // well.
        QCOMPARE(f.count(QStringLiteral("Assortments"), QStringLiteral("Label = ?"), {QStringLiteral("Ohne Ziel")}), 0);
        // Nor do the target systems and the group system.
        ModalAnswerer answerer;
        // Setting the check state role is the way a tick in the view takes, so this stands for the
        // user's click.
        QVERIFY(!form.targetSystemModel()->setData(form.targetSystemModel()->index(0, 0), Qt::Checked,
                                                   Qt::CheckStateRole));
        auto *groups = widget<QComboBox>(form, "cbGroupSystem");
        groups->setCurrentIndex(1);
        // setCurrentIndex() emits currentIndexChanged but not activated, which QComboBox keeps for
        // choices made by the user. The test therefore has to emit it to imitate such a choice.
        Q_EMIT groups->activated(1);
        // One box for each of the two attempts, in their order: the target system's first, the
        // group system's second.
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen.at(1), QStringLiteral("Select a assortment|Please select a assortment!"));
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), 0);
        QCOMPARE(linkCount(), 0);
    }

    void failedTargetSystemLinkIsReported()
    {
        FormEditAssortments form(models());
        // Selected before the table is renamed, so that only writing the link fails and not the
        // loading.
        select(form, tokyo);
        const QString links = f.dialect().quote(QStringLiteral("AssortmentXTargetSystem"));
        const QString away = f.dialect().quote(QStringLiteral("AssortmentXTargetSystem_away"));
        // Renaming the table away makes the next write fail with a real database error. The
        // results are kept in variables and checked only after the table is back, because a
        // failing QCOMPARE leaves the test at once and the later tests would then miss the table.
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(links, away)), QString());
        QStringList seen;
        bool checked = true;
        {
            // The block ends the answerer's life as soon as the write is done; its record is
            // copied out before that.
            ModalAnswerer answerer;
            checked = form.targetSystemModel()->setData(form.targetSystemModel()->index(0, 0), Qt::Checked,
                                                        Qt::CheckStateRole);
            seen = answerer.seen;
        }
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, links)), QString());
        QVERIFY(!checked);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().startsWith(QStringLiteral("DB Error|")), qPrintable(seen.first()));
        // After a failed write the model has to show what is stored, so the tick must not remain.
        QCOMPARE(form.targetSystemModel()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), 0);
    }

    void fieldsAreWrittenOneByOne_data()
    {
        // Each row names a line edit, the text to enter and the column that must then hold exactly
        // this text.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("columnName");
        QTest::newRow("GTIN 13") << QStringLiteral("le_AssortmentId") << QStringLiteral("4006381333931")
                                 << QStringLiteral("AssortmentID");
        // Not a number at all, so it would fail the GTIN check; a code beginning with P_ has to be
        // stored without it.
        QTest::newRow("P_ passes unchecked") << QStringLiteral("le_AssortmentId") << QStringLiteral("P_12345")
                                             << QStringLiteral("AssortmentID");
        // The highest value the field's validator takes; 1000000000 is refused, as
        // sortimentsIdTakesNineDigits() shows.
        QTest::newRow("sortiments-id top") << QStringLiteral("le_sortimentsId") << QStringLiteral("999999999")
                                           << QStringLiteral("SortimentsId");
        QTest::newRow("label with emoji") << QStringLiteral("le_Label") << QStringLiteral("Etikett ✓ 🏷")
                                          << QStringLiteral("Label");
        QTest::newRow("short code umlauts") << QStringLiteral("edHerstellerKuerzel") << QStringLiteral("ÄÖ")
                                            << QStringLiteral("HerstellerKuerzel");
        QTest::newRow("short name CJK") << QStringLiteral("edKatalogKurzname") << QStringLiteral("東京カタログ")
                                        << QStringLiteral("KurzName");
        // The 13-digit code with a zero in front. The zero adds nothing to the weighted sum of 89,
        // so the check digit is still 1.
        QTest::newRow("catalogue ILN 14") << QStringLiteral("CatalogILN_tb") << QStringLiteral("04006381333931")
                                          << QStringLiteral("SortimentsIln");
        // Twelve digits with a correct check digit: the weighted sum of the first eleven is 58,
        // and 2 completes it to 60. The leading zero must survive, so the value has to be stored
        // as text.
        QTest::newRow("export ILN 12") << QStringLiteral("ExportIln__tb") << QStringLiteral("036000291452")
                                       << QStringLiteral("ExportIln");
        QTest::newRow("description RTL") << QStringLiteral("Description_tb") << QStringLiteral("وصف التشكيلة")
                                         << QStringLiteral("Description");
        QTest::newRow("VAT") << QStringLiteral("le_umsatzsteuer") << QStringLiteral("7") << QStringLiteral("Umsatzsteuer");
    }
    void fieldsAreWrittenOneByOne()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, columnName);
        FormEditAssortments form(models());
        select(form, umlaut);
        ModalAnswerer answerer;
        QSignalSpy saved(&assortments, &OV_ItemModelBase::dataSaved);
        // Taken before the edit, so that an update which also hits the other assortment is noticed
        // for whichever column the data row uses.
        const QString otherBefore = column(tokyo, columnName).toString();
        type(form.findChild<QLineEdit *>(edit), text);
        QCOMPARE(answerer.seen, QStringList());
        // Exactly one save, although both the new text and the Return key give the line edit
        // something to signal.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(column(umlaut, columnName).toString(), text);
        // Only that field of only that assortment.
        QCOMPARE(column(umlaut, QStringLiteral("AssortmentName")).toString(), QStringLiteral("Ümlaut-Sortiment"));
        // The row that edits the label itself can't expect the old one.
        if (columnName != QLatin1String("Label"))
            QCOMPARE(column(umlaut, QStringLiteral("Label")).toString(), QStringLiteral("Etikett Ümlaut-Sortiment"));
        QCOMPARE(column(tokyo, columnName).toString(), otherBefore);
        QCOMPARE(column(tokyo, QStringLiteral("Label")).toString(), QStringLiteral("Etikett 東京 Katalog 🗼"));
        // Finishing again without a change writes nothing more.
        QTest::keyClick(form.findChild<QLineEdit *>(edit), Qt::Key_Return);
        // Return makes the field report the end of editing again, so the form has to notice that
        // the text equals the stored value; otherwise the count would be 2.
        QCOMPARE(saved.size(), 1);
    }

    void badGtinIsRefused_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("message");
        // Two messages are told apart. Digits alone in a wrong number, none or seven, give the
        // length message. A wrong check digit or any character other than 0 to 9 gives "Invalid
        // EAN", even where the length is wrong too, as with the emoji followed by eight digits.
        QTest::newRow("cleared") << QStringLiteral("CatalogILN_tb") << QString() << QStringLiteral("SortimentsIln")
                                 << QStringLiteral("Invalid length of EAN: ");
        // The weighted sum of the first twelve digits is 89, which asks for 1 as the last digit
        // and not 2.
        QTest::newRow("wrong check digit") << QStringLiteral("le_AssortmentId") << QStringLiteral("4006381333932")
                                           << QStringLiteral("AssortmentID")
                                           << QStringLiteral("Invalid EAN: 4006381333932");
        QTest::newRow("seven digits") << QStringLiteral("ExportIln__tb") << QStringLiteral("1234567")
                                      << QStringLiteral("ExportIln") << QStringLiteral("Invalid length of EAN: 1234567");
        QTest::newRow("letters") << QStringLiteral("CatalogILN_tb") << QStringLiteral("40063813339ab")
                                 << QStringLiteral("SortimentsIln") << QStringLiteral("Invalid EAN: 40063813339ab");
        // The same number as the valid 4006381333931, written in other Unicode digits.
        // QChar::isDigit() accepts these, so a check built on it alone would let them through.
        QTest::newRow("Arabic-Indic digits")
            << QStringLiteral("le_AssortmentId") << QStringLiteral("٤٠٠٦٣٨١٣٣٣٩٣١") << QStringLiteral("AssortmentID")
            << QStringLiteral("Invalid EAN: ٤٠٠٦٣٨١٣٣٣٩٣١");
        QTest::newRow("emoji") << QStringLiteral("ExportIln__tb") << QStringLiteral("🛒12345678")
                               << QStringLiteral("ExportIln") << QStringLiteral("Invalid EAN: 🛒12345678");
        // A tab inside the number: it is hard to see in the field, but must neither be stripped
        // nor stored.
        QTest::newRow("control character") << QStringLiteral("CatalogILN_tb") << QStringLiteral("400638133393\t1")
                                           << QStringLiteral("SortimentsIln")
                                           << QStringLiteral("Invalid EAN: 400638133393\t1");
    }
    void badGtinIsRefused()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, columnName);
        QFETCH(QString, message);
        FormEditAssortments form(models());
        // Shown and activated, unlike most forms in these tests, because the case needs real
        // keyboard focus. The message box takes the focus from the line edit, and losing focus
        // ends editing a second time; on a hidden form a doubled message could go unnoticed.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        select(form, umlaut);
        // Read before typing, so the comparison below works for each of the three columns used in
        // the data.
        const QString stored = column(umlaut, columnName).toString();
        QSignalSpy saved(&assortments, &OV_ItemModelBase::dataSaved);
        auto *line = form.findChild<QLineEdit *>(edit);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        line->setFocus();
        QVERIFY(line->hasFocus());
        ModalAnswerer answerer;
        type(line, text);
        // One box, though the box takes the focus from the field.
        QCOMPARE(answerer.seen, QStringList{kErrorTitle + QLatin1Char('|') + message});
        QCOMPARE(saved.size(), 0);
        QCOMPARE(column(umlaut, columnName).toString(), stored);
        // The refused text stays in the field for the user to correct, while the database and the
        // model keep the old value.
        QCOMPARE(line->text(), text);
        QVERIFY(assortments.changedItems().isEmpty());
    }

    void sortimentsIdTakesNineDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // The accepted range is 0 to 999999999: -1 lies just below it, 1000000000 just above.
        QTest::newRow("negative") << QStringLiteral("-1") << int(QValidator::Invalid);
        QTest::newRow("ten digits") << QStringLiteral("1000000000") << int(QValidator::Invalid);
        QTest::newRow("top") << QStringLiteral("999999999") << int(QValidator::Acceptable);
        QTest::newRow("zero") << QStringLiteral("0") << int(QValidator::Acceptable);
        // Intermediate and not Invalid, so the field can be emptied while typing; as long as it is
        // empty, Return doesn't make the line edit report finished editing.
        QTest::newRow("empty") << QString() << int(QValidator::Intermediate);
        QTest::newRow("letters") << QStringLiteral("12a") << int(QValidator::Invalid);
    }
    void sortimentsIdTakesNineDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        FormEditAssortments form(models());
        const QValidator *validator = widget<QLineEdit>(form, "le_sortimentsId")->validator();
        QVERIFY(validator);
        // validate() takes its text by reference and may change it, so it gets a copy that isn't
        // const.
        QString input = text;
        int pos = 0;
        QCOMPARE(int(validator->validate(input, pos)), state);
    }

    void checkBoxesWriteTheirState()
    {
        FormEditAssortments form(models());
        select(form, tokyo);
        // click() toggles the box and emits the signals of a user's click. The seeded value is 1,
        // so the first click has to store 0; this box is clicked once more at the end to see the
        // way back to 1.
        widget<QCheckBox>(form, "SourceCatalog_cb")->click();
        QCOMPARE(column(tokyo, QStringLiteral("Ursprungskatalog")).toInt(), 0);
        widget<QCheckBox>(form, "GHCatalog_cb")->click();
        QCOMPARE(column(tokyo, QStringLiteral("GHKatalog")).toInt(), 0);
        widget<QCheckBox>(form, "cbValidateDelProducts")->click();
        QCOMPARE(column(tokyo, QStringLiteral("DoNotValidateDelProducts")).toInt(), 0);
        widget<QCheckBox>(form, "SourceCatalog_cb")->click();
        QCOMPARE(column(tokyo, QStringLiteral("Ursprungskatalog")).toInt(), 1);
        // The other assortment keeps its switches.
        QCOMPARE(column(umlaut, QStringLiteral("GHKatalog")).toInt(), 1);
        // Still the seeded 1, so the updates were limited to the selected assortment.
        QCOMPARE(column(umlaut, QStringLiteral("DoNotValidateDelProducts")).toInt(), 1);
    }

    void countryAndSupplierAreStored()
    {
        FormEditAssortments form(models());
        select(form, umlaut);
        auto *countryBox = widget<QComboBox>(form, "cbCountry");
        // For the country the change of the index alone has to store the value; activated is not
        // emitted here, unlike for the supplier below.
        countryBox->setCurrentIndex(countryBox->findText(QStringLiteral("JP")));
        QCOMPARE(column(umlaut, QStringLiteral("Land")).toString(), QStringLiteral("JP"));
        auto *supplierBox = widget<QComboBox>(form, "cbSupplier");
        // Stays -1 if the supplier isn't offered, which the QVERIFY after the loop catches before
        // the value is used as an index. The search goes by id because the order of the suppliers
        // isn't fixed.
        int other = -1;
        for (int row = 0; row < supplierBox->count(); ++row) {
            if (form.supplierModel()->rows.at(row).value(OV_SupplierModel::FieldId).toUuid() == suppliers[0])
                other = row;
        }
        QVERIFY(other >= 0);
        supplierBox->setCurrentIndex(other);
        Q_EMIT supplierBox->activated(other);
        // Back ends may store a UUID in different forms; read() turns the raw column value into a
        // QUuid, so the comparison doesn't depend on that.
        QCOMPARE(OV_UuidValue::read(column(umlaut, QStringLiteral("InternalSupplierId"))), suppliers[0]);
        QCOMPARE(OV_UuidValue::read(column(tokyo, QStringLiteral("InternalSupplierId"))), suppliers[1]);
        // Selecting again shows the stored choices.
        select(form, tokyo);
        // The detour over the other assortment is needed: selecting the row that is already
        // current wouldn't change the tree's index, and nothing would be loaded again.
        select(form, umlaut);
        QCOMPARE(countryBox->currentText(), QStringLiteral("JP"));
        QCOMPARE(supplierBox->currentIndex(), other);
    }

    void targetSystemsAreLinkedAtOnce()
    {
        FormEditAssortments form(models());
        select(form, tokyo);
        OV_SelectTargetSystemModel *model = form.targetSystemModel();
        QCOMPARE(model->rowCount(), 2);
        // Each setData() has to reach the database by itself, without a save step: two ticks give
        // two links, and taking the first one back leaves one.
        QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        const QString linksOfTokyo = QStringLiteral("AssortmentId = ?");
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem"), linksOfTokyo, {f.uuid(tokyo)}), 2);
        QVERIFY(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem"), linksOfTokyo, {f.uuid(tokyo)}), 1);
        // Another assortment shows its own links.
        select(form, umlaut);
        // The same model object serves every assortment, so its ticks have to be replaced with
        // each selection; ticks left over from the previous one would show here.
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        select(form, tokyo);
        // The second row was the one not taken back, so its link must be found again after the
        // change of assortment.
        QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void groupSystemChoice()
    {
        FormEditAssortments form(models());
        auto *groups = widget<QComboBox>(form, "cbGroupSystem");
        // seed() leaves one group map. The later checks count from this number, so they state the
        // change: plus one for the first group system, nothing more for the second.
        const int mapsBefore = f.count(QStringLiteral("GroupMap"));
        {
            // No assortment yet: the user is told, nothing is stored.
            ModalAnswerer answerer;
            // setCurrentIndex() only moves the combo; the emitted signal after it is what stands
            // for the user's choice.
            groups->setCurrentIndex(1);
            Q_EMIT groups->activated(1);
            QCOMPARE(answerer.seen, QStringList{QStringLiteral("Select a assortment|Please select a assortment!")});
            QCOMPARE(linkCount(), 0);
        }
        select(form, umlaut);
        // The refused choice above had moved the combo to row 1; loading an assortment without a
        // link has to bring it back to the placeholder.
        QCOMPARE(groups->currentIndex(), 0);
        QCOMPARE(groups->itemText(0), QStringLiteral("Please select an group system..."));
        // The placeholder stores nothing.
        Q_EMIT groups->activated(0);
        QCOMPARE(linkCount(), 0);
        QCOMPARE(f.count(QStringLiteral("GroupMap")), mapsBefore);

        // A group system without a group map gets one, named by its id.
        const int first = groups->findText(QStringLiteral("ETIM Ü-Gruppen"));
        groups->setCurrentIndex(first);
        Q_EMIT groups->activated(first);
        QCOMPARE(f.count(QStringLiteral("GroupMap")), mapsBefore + 1);
        QCOMPARE(f.count(QStringLiteral("GroupMap"), QStringLiteral("GroupSystemId = ?"), {f.uuid(systems[0])}), 1);
        // The form creates this id itself, so the test has to read it back. The query has a single
        // answer because the count above found exactly one group map for this system.
        const QUuid newMap = OV_UuidValue::read(
            f.scalar(QStringLiteral("SELECT Id FROM GroupMap WHERE GroupSystemId = ?"), {f.uuid(systems[0])}));
        QCOMPARE(f.scalar(QStringLiteral("SELECT Name FROM GroupMap WHERE GroupSystemId = ?"), {f.uuid(systems[0])})
                     .toString(),
                 newMap.toString(QUuid::WithoutBraces));
        QCOMPARE(linkCount(QStringLiteral("AssortmentId = ? AND GroupMapId = ?"), {f.uuid(umlaut), f.uuid(newMap)}), 1);
        // The placeholder is gone from the list.
        QCOMPARE(groups->count(), 2);
        // The list shrinks from three rows to two, and the systems move up by one. That is why the
        // entries are looked up by text before each choice and not by a remembered row.
        QVERIFY(groups->findText(QStringLiteral("Please select an group system...")) < 0);

        // Another group system replaces the link and reuses its group map.
        const int second = groups->findText(QStringLiteral("分類システム"));
        groups->setCurrentIndex(second);
        Q_EMIT groups->activated(second);
        // One link in total: the old one was replaced. An added link would make it 2.
        QCOMPARE(linkCount(), 1);
        QCOMPARE(linkCount(QStringLiteral("AssortmentId = ? AND GroupMapId = ?"), {f.uuid(umlaut), f.uuid(existingMap)}),
                 1);
        // The second system already had existingMap, so no further group map may appear.
        QCOMPARE(f.count(QStringLiteral("GroupMap")), mapsBefore + 1);

        // Loading shows the linked group system without the placeholder;
        // an assortment without a link shows the placeholder.
        select(form, tokyo);
        QCOMPARE(groups->currentIndex(), 0);
        QCOMPARE(groups->currentText(), QStringLiteral("Please select an group system..."));
        select(form, umlaut);
        QCOMPARE(groups->currentText(), QStringLiteral("分類システム"));
        // The placeholder had returned for the other assortment and must go again, which leaves
        // the two systems.
        QCOMPARE(groups->count(), 2);
        // Switching between the assortments has only read the link and not written another one.
        QCOMPARE(linkCount(), 1);
    }

    void failedGroupSystemStepsAreReportedAndStoreNothing()
    {
        FormEditAssortments form(models());
        auto *groups = widget<QComboBox>(form, "cbGroupSystem");
        const int mapsBefore = f.count(QStringLiteral("GroupMap"));
        const QString links = f.dialect().quote(QStringLiteral("AssortmentXGroupMap"));
        const QString away = f.dialect().quote(QStringLiteral("AssortmentXGroupMap_away"));
        // Renamed before an assortment is selected, unlike in failedTargetSystemLinkIsReported(),
        // so that reading the link while loading fails as well as writing it.
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(links, away)), QString());
        QStringList seen;
        {
            ModalAnswerer answerer;
            // Loading cannot read the link: told, and the list stays.
            select(form, umlaut);
            QCOMPARE(answerer.seen.size(), 1);
            // The placeholder and both systems are still offered, so a choice remains possible
            // after the failed read.
            QCOMPARE(groups->count(), 3);
            // Choosing cannot write the link: the new group map goes too.
            const int first = groups->findText(QStringLiteral("ETIM Ü-Gruppen"));
            groups->setCurrentIndex(first);
            Q_EMIT groups->activated(first);
            seen = answerer.seen;
        }
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, links)), QString());
        QCOMPARE(seen.size(), 2);
        // The title with its separator is nine characters long, so a size above 9 means that some
        // error text follows it.
        for (const QString &box : std::as_const(seen))
            QVERIFY2(box.startsWith(QStringLiteral("DB Error|")) && box.size() > 9, qPrintable(box));
        // GroupMap itself was never renamed, so a new group map could well be stored before the
        // link fails. The unchanged count shows that no such map without a link is left behind.
        QCOMPARE(f.count(QStringLiteral("GroupMap")), mapsBefore);
        QCOMPARE(linkCount(), 0);
    }

    void groupSystemModelReads()
    {
        // A model of its own, so the reloads here don't touch the one the forms use.
        OV_GroupSystemModel model;
        QVERIFY(model.reload(true));
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.hasPlaceholder());
        QCOMPARE(model.index(0, 0).data().toString(), OV_GroupSystemModel::placeholderText());
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("ETIM Ü-Gruppen"));
        QCOMPARE(model.idAt(2), systems[1]);
        // The placeholder takes row 0 and shifts the systems by one: systems[0] is in row 1,
        // systems[1] in row 2.
        QCOMPARE(model.rowOf(systems[0]), 1);
        QCOMPARE(model.index(2, 0).data(OV_GroupSystemModel::idRole()).toUuid(), systems[1]);
        QVERIFY(model.reload(false));
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!model.hasPlaceholder());

        const QString table = f.dialect().quote(QStringLiteral("GroupSystem"));
        const QString away = f.dialect().quote(QStringLiteral("GroupSystem_away"));
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, away)), QString());
        // The result is only kept here and checked after the table has its name back, so that a
        // failed check can't leave the table renamed.
        const bool read = model.reload(true);
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, table)), QString());
        QVERIFY(!read);
        // A failed reload empties the model: neither the two rows read before nor the requested
        // placeholder may remain.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.lastError.isEmpty());
    }

    void addAssortment_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("added");
        QTest::newRow("name with umlaut, dash and emoji") << QStringLiteral("Neues Sortiment — Ü 🧪") << 1;
        QTest::newRow("CJK name") << QStringLiteral("新しい品揃え") << 1;
        QTest::newRow("empty name") << QStringLiteral("") << 0;
        // The null string makes ModalAnswerer reject the dialog, the same as pressing Cancel.
        QTest::newRow("cancelled") << QString() << 0;
    }
    void addAssortment()
    {
        QFETCH(QString, answer);
        QFETCH(int, added);
        FormEditAssortments form(models());
        const int before = assortments.rowCount();
        {
            // Has to exist before the click, which opens the input dialog and comes back only when
            // the dialog has been answered.
            ModalAnswerer answerer(QMessageBox::Ok, answer);
            widget<QToolButton>(form, "btAddAssortment")->click();
            QCOMPARE(answerer.seen, QStringList{QStringLiteral("Assortment|Assortment name:")});
        }
        QCOMPARE(assortments.rowCount(), before + added);
        // Three assortments come from seed().
        QCOMPARE(f.count(QStringLiteral("Assortments")), 3 + added);
        if (!added)
            return;
        // The new row is expected at the end of the list. The reference points into the model's
        // own list, so it must not be used after the second assortment is added below.
        const A &row = assortments.rows.last();
        QCOMPARE(row.name(), answer);
        QCOMPARE(row.clientId(), f.clientId());
        // A time-based id.
        QCOMPARE(row.id().version(), QUuid::Time);
        QCOMPARE(column(row.id(), QStringLiteral("AssortmentName")).toString(), answer);
        QCOMPARE(OV_UuidValue::read(column(row.id(), QStringLiteral("ClientId"))), f.clientId());

        // A second one through the new-entry row: both without an
        // assortment code, both stored.
        {
            ModalAnswerer answerer(QMessageBox::Ok, QStringLiteral("Zweites"));
            auto *newRow = form.findChild<OV_NewEntryRow *>(QStringLiteral("ovNewEntryRow"));
            QVERIFY(newRow);
            // The Space key has to start the same question for a name as the button does, so one
            // dialog is recorded.
            QTest::keyClick(newRow, Qt::Key_Space);
            QCOMPARE(answerer.seen.size(), 1);
        }
        // Three seeded, one from the button and one from the new-entry row. The missing assortment
        // code must not make the second insert collide with the first.
        QCOMPARE(f.count(QStringLiteral("Assortments")), 5);
        QCOMPARE(assortments.rows.last().name(), QStringLiteral("Zweites"));
    }

    void failedWriteIsReportedAndStoresNothing()
    {
        FormEditAssortments form(models());
        // Loaded while the table still has its name, so the only step that can fail is the update.
        select(form, umlaut);
        const QString table = f.dialect().quote(QStringLiteral("Assortments"));
        const QString away = f.dialect().quote(QStringLiteral("Assortments_away"));
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, away)), QString());
        QStringList seen;
        {
            ModalAnswerer answerer;
            type(widget<QLineEdit>(form, "le_Label"), QStringLiteral("Nicht gespeichert"));
            seen = answerer.seen;
        }
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, table)), QString());
        // One box for one failed write; its text is only compared up to the fixed beginning, since
        // the rest differs between back ends.
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().startsWith(QStringLiteral("Error|General error: ")), qPrintable(seen.first()));
        // Read after the table is back under its name; the label is still the one from seed().
        QCOMPARE(column(umlaut, QStringLiteral("Label")).toString(), QStringLiteral("Etikett Ümlaut-Sortiment"));
    }
};

// A class with Q_OBJECT that is defined in a .cpp file needs its moc output included after the
// definition, hence the include that follows.
IV_TEST_CLASS(AssortmentEditorTest)
#include "tst_assortment_editor.moc"
