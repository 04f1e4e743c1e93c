// The class selection dialog on class rows written through the table
// objects of the run's back end: the tree by class code, the last-level
// rule, Cancel, the class cache, orphans and cycles, no connection.

#include "DialogDbFixture.h"
#include "TestMain.h"

#include "core/items/OV_ClassSystem.h"
#include "core/items/OV_ClassSystemTranslations.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "gui/editor/OV_EClasses.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// Only the first number is given and the rest count up from it, so CParent is 10309 and CName
// 10312. A new enumerator in the middle would shift those after it onto other fields.
enum ClassField { CId = 10306, CSystem, CClassId, CParent, CCode, CText, CName };

// One class row: code, name, parent code ("" for none).
struct ClassRow
{
    // Also the key into classIds, so a code used twice, even in two class systems, would lose the
    // id of its first row.
    const char *code;
    const char *name;
    // Must not be null: addClasses looks at the first character to tell whether there is a parent.
    const char *parent;
};

// The tree as the view shows it: "code name" per row, indented by level.
void dumpTree(const QAbstractItemModel &model, const QModelIndex &parent, int level, QStringList &out)
{
    // Pre-order walk: a row is written before its children, so the list reads from top to bottom
    // like the fully expanded view.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex code = model.index(row, 0, parent);
        // Two blanks per level: a row at level 2 starts with four, as "    27020101" in
        // treeByClassCode.
        out << QString(level * 2, QLatin1Char(' ')) + code.data().toString() + QLatin1Char(' ')
                + model.index(row, 1, parent).data().toString();
        // Children hang on the index of column 0, which is why the code index and not the name
        // index is handed down.
        dumpTree(model, code, level + 1, out);
    }
}

// The proxy index of a code, searched through the whole tree.
QModelIndex findCode(const QAbstractItemModel &model, const QString &code, const QModelIndex &parent = {})
{
    // Depth first, and the first match wins. The default parent is the invalid index, which stands
    // for the invisible root, so a plain call covers the whole model.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == code)
            return index;
        const QModelIndex below = findCode(model, code, index);
        if (below.isValid())
            return below;
    }
    // An invalid index means "not found", both for the recursive call above and for choose(),
    // which verifies it before using the row.
    return QModelIndex();
}

} // namespace

// The database is filled once in initTestCase and stays for the whole run. Tests that add rows do
// so under a fresh class system id and with codes of their own, so they do not change what the
// other tests see in the two shared systems.
class TestEClasses : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // Empty after a good set-up, otherwise the first error text; init() checks it before each test
    // function and data row.
    QString problem;
    QUuid system;
    // The second system serves as the one to switch to, and its class 23000000 is the foreign
    // parent in orphansAndCycles.
    QUuid otherSystem;
    // Row id by class code, filled by addClasses and kept over all systems. That lets a later call
    // name a parent written by an earlier one.
    QHash<QString, QUuid> classIds;
    // Counts the addSystem calls. Each row has the same system text "ECLASS", so the version must
    // differ: the first call writes "1.0", the second "2.0".
    int releases = 0;

    // Writes the class system row and its classes (in the given order).
    QString addSystem(const QUuid &id, const QString &name, const QList<ClassRow> &rows)
    {
        // Returns an empty string on success and the table object's last error otherwise, the same
        // convention as addClasses.
        OV_ClassSystem row;
        row.setValue(OV_ClassSystem::FieldId, id);
        row.setValue(OV_ClassSystem::FieldName, name);
        row.setValue(OV_ClassSystem::FieldSystem, QStringLiteral("ECLASS"));
        // System and version make a row unique.
        row.setValue(OV_ClassSystem::FieldVersion, QString(QString::number(++releases) + QStringLiteral(".0")));
        // A null name skips the class system row and writes the classes alone; an empty name that
        // is not null would still write the row.
        if (!name.isNull() && !OV_ClassSystem_Db_Object::instance()->insertItem(row))
            return OV_ClassSystem_Db_Object::instance()->lastError();
        // The classes come after the row of the system they point to.
        return addClasses(id, rows);
    }
    QString addClasses(const QUuid &systemId, const QList<ClassRow> &rows)
    {
        // The first pass gives each code its id before any row is written, so a parent from the
        // same list can be looked up below. It does not free the caller from listing parents
        // first, because the rows are inserted in list order.
        for (const ClassRow &row : rows) {
            const QString code = QString::fromUtf8(row.code);
            classIds.insert(code, QUuid::createUuid());
        }
        for (const ClassRow &row : rows) {
            OrveloItem item;
            const QString code = QString::fromUtf8(row.code);
            item.setValue(CId, classIds.value(code));
            item.setValue(CSystem, systemId);
            item.setValue(CClassId, QString(QStringLiteral("0173-1#01-") + code));
            item.setValue(CCode, code);
            item.setValue(CName, QString::fromUtf8(row.name));
            // With "" the parent field stays unset. A code that classIds does not know would give
            // a null id here, not an error.
            if (*row.parent)
                item.setValue(CParent, classIds.value(QString::fromUtf8(row.parent)));
            // Stops at the first row that fails; the rows before it stay in the table. The code in
            // front of the message tells which row it was.
            if (!OV_ClassSystemClasses_Db_Object::instance()->insertItem(item))
                return code + QStringLiteral(": ") + OV_ClassSystemClasses_Db_Object::instance()->lastError();
        }
        return QString();
    }
    // Found by object name, so renaming the view in the dialog makes this return null and the
    // callers that dereference it crash.
    static QTreeView *view(OV_EClasses &dialog) { return dialog.findChild<QTreeView *>(QStringLiteral("eClasses_tv")); }
    static QStringList tree(OV_EClasses &dialog)
    {
        // Reads the model set on the view, which is the sorting proxy, so the lines come in the
        // order the user sees and not in the order of the source model.
        QStringList out;
        dumpTree(*view(dialog)->model(), QModelIndex(), 0, out);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An error is kept in problem instead of being asserted here, and the early return leaves
        // it for init() to report.
        problem = db.setUp(QStringLiteral("eclassdlg"));
        if (!problem.isEmpty())
            return;
        system = QUuid::createUuid();
        otherSystem = QUuid::createUuid();
        // Codes out of order; each parent written before its children (the
        // table refers to itself).
        problem = addSystem(system, QStringLiteral("ECLASS 13.0 – Größen 🔧"),
                            {{"27000000", "Elektro-, Automatisierungs- und Prozessleittechnik", ""},
                             {"27270000", "Sensorik", "27000000"},
                             {"27020000", "Elektrische Maschine", "27000000"},
                             {"27270900", "Näherungsschalter", "27270000"},
                             {"27270100", "Optischer Sensor", "27270000"},
                             {"27270101", "Lichttaster 光电传感器", "27270100"},
                             {"27020100", "Generator", "27020000"},
                             {"27270102", "Reflexlichtschranke 🔦", "27270100"},
                             {"27020101", "Notstromaggregat\tmobil", "27020100"}});
        // Runs only when the first system was written, so that its error text is not overwritten.
        if (problem.isEmpty())
            problem = addSystem(otherSystem, QStringLiteral("Other system"),
                                {{"23000000", "Maschinenelement", ""}, {"23010000", "Lager", "23000000"}});
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase() { db.tearDown(); }

    void form()
    {
        // Constructed but not loaded: the id is already known, while the title and the selected
        // code are still empty. Filling the tree takes a call of loadEClasses.
        OV_EClasses dialog(system);
        QCOMPARE(dialog.size(), QSize(730, 497));
        QCOMPARE(dialog.windowTitle(), QString());
        QCOMPARE(dialog.classSystemId(), system);
        QTreeView *tv = view(dialog);
        QVERIFY(tv->header()->isSortIndicatorShown());
        QCOMPARE(tv->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Both columns and their headings exist before any class is read.
        QCOMPARE(tv->model()->columnCount(), 2);
        QCOMPARE(tv->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Class Code"));
        QCOMPARE(tv->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QVERIFY(dialog.selectedClassCode().isEmpty());
    }

    // The top of the chain is the root; below it every level in code order.
    void treeByClassCode()
    {
        OV_EClasses dialog(system);
        dialog.loadEClasses(system);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Select ECLASS 13.0 – Größen 🔧"));
        // 27000000 is missing on purpose: as the top of the chain it is the root item, which has
        // no row, so its children stand at level 0. 27020000 comes before 27270000 although it was
        // written after it, which shows that the order comes from the code.
        const QStringList expected{"27020000 Elektrische Maschine",
                                   "  27020100 Generator",
                                   "    27020101 Notstromaggregat\tmobil",
                                   "27270000 Sensorik",
                                   "  27270100 Optischer Sensor",
                                   "    27270101 Lichttaster 光电传感器",
                                   "    27270102 Reflexlichtschranke 🔦",
                                   "  27270900 Näherungsschalter"};
        QCOMPARE(tree(dialog), expected);
        // The top row's own fields sit on the root.
        auto *model = qobject_cast<QSortFilterProxyModel *>(view(dialog)->model())->sourceModel();
        // The root item cannot be reached through an index of the view, so the test goes through
        // the proxy to the source model. The static_cast is unchecked and relies on the dialog
        // using OV_TreeItemModel there.
        QCOMPARE(static_cast<OV_TreeItemModel *>(model)->rootItem()->value(CCode).toString(),
                 QStringLiteral("27000000"));
        // Another system replaces the tree and the title.
        dialog.loadEClasses(otherSystem);
        // A single row is left: nothing of the first system remains, and 23000000 has become the
        // root.
        QCOMPARE(tree(dialog), QStringList{"23010000 Lager"});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Select Other system"));
    }

    void choose_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("boxes");
        // The answerer's "title|text" form of the one message box that a group brings up on OK.
        const QStringList refused{"eClasses wrong selections|Please, select the last level eClass"};
        QTest::newRow("last level, ok") << "27270102" << true << "27270102" << QStringList();
        QTest::newRow("last level below a group, ok") << "27020101" << true << "27020101" << QStringList();
        QTest::newRow("group ending in 00, ok") << "27270100" << true << "" << refused;
        QTest::newRow("upper group, ok") << "27270000" << true << "" << refused;
        QTest::newRow("last level, cancel") << "27270101" << false << "" << QStringList();
        // 27270900 ends in "00" like the refused groups, yet no box is expected: the last-level
        // check belongs to OK, not to Cancel.
        QTest::newRow("group, cancel") << "27270900" << false << "" << QStringList();
        // The empty code makes choose() leave the selection alone. OK then gives an empty result
        // without a box, unlike OK on a group.
        QTest::newRow("nothing chosen, ok") << "" << true << "" << QStringList();
    }
    void choose()
    {
        QFETCH(QString, code);
        QFETCH(bool, ok);
        QFETCH(QString, result);
        QFETCH(QStringList, boxes);
        OV_EClasses dialog(system);
        dialog.loadEClasses(system);
        dialog.show();
        QTreeView *tv = view(dialog);
        if (!code.isEmpty()) {
            tv->expandAll();
            const QModelIndex index = findCode(*tv->model(), code);
            QVERIFY(index.isValid());
            // Sets the current row as a click in the tree would; the dialog's code must follow at
            // once, without waiting for OK.
            tv->setCurrentIndex(index);
            // The code follows the current row while the dialog is open.
            QCOMPARE(dialog.selectedClassCode(), code);
        }
        // Must exist before the click: mouseClick delivers the click synchronously, so a modal box
        // opened by the button would hold the test inside that call with nobody to answer it.
        ModalAnswerer answerer;
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // OK on a group also ends as Accepted. Callers can therefore not rely on the dialog result
        // alone; the empty class code is what tells them that nothing was chosen.
        QCOMPARE(dialog.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.selectedClassCode(), result);
        QCOMPARE(answerer.seen, boxes);
    }

    // Only an eight-character code whose rest from position 6 is "00" is a group.
    void lastLevelRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lastLevel");
        QTest::newRow("eight digits") << "27270102" << true;
        QTest::newRow("eight digits, 00") << "27270100" << false;
        // The rest from position 6 is "0000", which is not "00", and the length is ten.
        QTest::newRow("ten digits, four zeros") << "2727010000" << true;
        // The code ends in "00", but from position 6 on there is just one "0" and the length is
        // seven.
        QTest::newRow("seven digits ending 00") << "2727100" << true;
        QTest::newRow("short") << "2700" << true;
        QTest::newRow("empty") << "" << true;
        // The rule looks at characters, not digits: "AB-CD-" fills positions 0 to 5 and "00" is
        // the rest.
        QTest::newRow("eight characters, letters") << "AB-CD-00" << false;
    }
    void lastLevelRule()
    {
        QFETCH(QString, code);
        QFETCH(bool, lastLevel);
        // A static call, so no dialog is needed.
        QCOMPARE(OV_EClasses::isLastLevelCode(code), lastLevel);
    }

    // A class system's rows are read once per dialog: classes added later
    // show in a new dialog only.
    void classesReadOnce()
    {
        const QUuid id = QUuid::createUuid();
        QCOMPARE(addSystem(id, QStringLiteral("Cache"), {{"40000000", "Top", ""}, {"40010000", "Erste", "40000000"}}),
                 QString());
        OV_EClasses dialog(id);
        dialog.loadEClasses(id);
        QCOMPARE(tree(dialog), QStringList{"40010000 Erste"});
        // 40000000 is not in this list; its id is still in classIds from the addSystem call above.
        QCOMPARE(addClasses(id, {{"40020000", "Zweite", "40000000"}}), QString());
        // Without an argument the load uses the class system the dialog already has. The tree is
        // built again from the rows kept at the first load, so 40020000 does not appear.
        dialog.loadEClasses();
        QCOMPARE(tree(dialog), QStringList{"40010000 Erste"});
        // A second dialog starts without kept rows and reads both classes, which also proves that
        // 40020000 really reached the table.
        OV_EClasses fresh(id);
        fresh.loadEClasses();
        QCOMPARE(tree(fresh), (QStringList{"40010000 Erste", "40020000 Zweite"}));
    }

    // A class with texts in two languages comes once per language from the
    // joined read; the tree shows it once.
    void translatedClassOnce()
    {
        const QUuid id = QUuid::createUuid();
        QCOMPARE(addSystem(id, QStringLiteral("Texts"), {{"50000000", "Top", ""}, {"50010000", "Schrauben", "50000000"}}),
                 QString());
        const QUuid text = QUuid::createUuid();
        for (const auto &[language, translation] :
             QList<std::pair<QString, QString>>{{"de", "Schrauben"}, {"en", "Screws"}}) {
            OV_ClassSystemTranslations row;
            // The numbers equal those of ClassField but belong to a translation row here: 10308
            // takes the language and 10309 the text, not a class id and a parent. Both rows share
            // one text id and differ in language.
            row.setValue(10306, text);
            row.setValue(10307, id);
            row.setValue(10308, language);
            row.setValue(10309, translation);
            QVERIFY2(OV_ClassSystemTranslations_Db_Object::instance()->insertItem(row),
                     qPrintable(OV_ClassSystemTranslations_Db_Object::instance()->lastError()));
        }
        QList<OrveloItem> rows = OV_ClassSystemClasses_Db_Object::instance()->select({id, QStringLiteral("50010000")}, 3);
        QVERIFY(!rows.isEmpty());
        // Changing a copy of the row that was read leaves its other fields as they were when
        // update writes it back.
        OrveloItem child = rows.first();
        child.setValue(CText, text);
        QVERIFY2(OV_ClassSystemClasses_Db_Object::instance()->update({child}),
                 qPrintable(OV_ClassSystemClasses_Db_Object::instance()->lastError()));
        // Two classes but three rows: 50000000 once and 50010000 once per language. Without this
        // check the tree test below could pass merely because the join gave no duplicate.
        QCOMPARE(OV_ClassSystemClasses_Db_Object::instance()->select({id}, 1).size(), 3);
        OV_EClasses dialog(id);
        dialog.loadEClasses();
        QCOMPARE(tree(dialog), QStringList{"50010000 Schrauben"});
    }

    // Parent chains: a parent outside the class system's rows makes the row
    // the top of its chain; a row that is its own parent ends its walk.
    void orphansAndCycles_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QStringList>("expected");
        // 61000001 becomes the top and thus the root, so only its child is listed.
        QTest::newRow("parent in another system") << "orphan" << QStringList{"61010000 Kind"};
        // 62000000 is its own parent and ends up as the root, again with only the child listed.
        QTest::newRow("own parent") << "self" << QStringList{"62010000 Kind"};
    }
    void orphansAndCycles()
    {
        QFETCH(QString, chain);
        QFETCH(QStringList, expected);
        const QUuid id = QUuid::createUuid();
        if (chain == QLatin1String("orphan")) {
            // The parent lives in the other system: unknown to this one.
            QCOMPARE(addSystem(id, QStringLiteral("Orphans"), {}), QString());
            // classIds still holds the id of 23000000 from initTestCase, so the parent field
            // refers to a row that exists, only under another class system.
            QCOMPARE(addClasses(id, {{"61000001", "Oben", "23000000"}, {"61010000", "Kind", "61000001"}}), QString());
        } else {
            QCOMPARE(addSystem(id, QStringLiteral("Cycle"), {{"62000000", "Oben", ""}}), QString());
            // 62000000 becomes its own parent.
            QList<OrveloItem> rows = OV_ClassSystemClasses_Db_Object::instance()->select({id}, 1);
            // Checked before rows[0] is used below.
            QCOMPARE(rows.size(), 1);
            rows[0].setValue(CParent, rows[0].value(CId));
            QVERIFY2(OV_ClassSystemClasses_Db_Object::instance()->update({rows[0]}),
                     qPrintable(OV_ClassSystemClasses_Db_Object::instance()->lastError()));
            // Added after the update, so the child hangs on a row that already refers to itself.
            QCOMPARE(addClasses(id, {{"62010000", "Kind", "62000000"}}), QString());
        }
        OV_EClasses dialog(id);
        // A walk up the parents without a stop for the self reference would not come back from
        // this call.
        dialog.loadEClasses();
        QCOMPARE(tree(dialog), expected);
    }

    // A class system without its own row: the prefix and one blank.
    void systemWithoutRow()
    {
        // No row is written for this id, neither a class system nor a class.
        const QUuid id = QUuid::createUuid();
        OV_EClasses dialog(id);
        dialog.loadEClasses();
        // The load does go through and sets a title, ending in the blank after "Select". Without a
        // connection the title would not be touched, see notConnected.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Select "));
        QVERIFY(tree(dialog).isEmpty());
    }

    // A read that fails is told and not kept: the next load reads again.
    void failedReadIsNotCached()
    {
        OV_ClassSystemClasses_Db_Object *classes = OV_ClassSystemClasses_Db_Object::instance();
        // The table object is shared by the whole run. Its connection must be back before the
        // first check, since a failing QCOMPARE leaves the function at once and would leave later
        // tests without a connection.
        const Orvelo_DB_Connection kept = classes->connection();
        classes->setConnection(Orvelo_DB_Connection());
        OV_EClasses dialog(otherSystem);
        QStringList seen;
        {
            // The block limits the answerer to this one load; what it saw is copied out before it
            // is destroyed.
            ModalAnswerer answerer;
            dialog.loadEClasses();
            seen = answerer.seen;
        }
        classes->setConnection(kept);
        QCOMPARE(seen.size(), 1);
        // "Error|" has six characters, so a size above 6 means that some error text follows the
        // title.
        QVERIFY2(seen.first().startsWith(QLatin1String("Error|")) && seen.first().size() > 6, qPrintable(seen.first()));
        QVERIFY(tree(dialog).isEmpty());
        // The same dialog again: had the failed read been kept as an empty list, the tree would
        // stay empty here.
        dialog.loadEClasses();
        QCOMPARE(tree(dialog), QStringList{"23010000 Lager"});
    }

    // Without a connection nothing is read; the tree and title stay.
    void notConnected()
    {
        OV_EClasses dialog(system);
        dialog.loadEClasses();
        const QStringList shown = tree(dialog);
        const QString title = dialog.windowTitle();
        QVERIFY(!shown.isEmpty());
        Orvelo_DB_Connection kept = ORV_Db_Controller::instance()->connection();
        // connection() gives a reference, so the assignment replaces the controller's own
        // connection. As above, it is put back before any check can leave the function.
        ORV_Db_Controller::instance()->connection() = Orvelo_DB_Connection();
        dialog.loadEClasses(otherSystem);
        // The first dialog shows that loaded content survives a load without connection; this one
        // shows that a dialog never filled stays blank, title included.
        OV_EClasses fresh(otherSystem);
        fresh.loadEClasses();
        ORV_Db_Controller::instance()->connection() = kept;
        QCOMPARE(tree(dialog), shown);
        QCOMPARE(dialog.windowTitle(), title);
        QVERIFY(tree(fresh).isEmpty());
        QCOMPARE(fresh.windowTitle(), QString());
        // Connected again, the same dialog loads.
        dialog.loadEClasses(otherSystem);
        // The attempt made without a connection left no empty row list behind for this class
        // system.
        QCOMPARE(tree(dialog), QStringList{"23010000 Lager"});
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output has to be included here, after the class
// definition it refers to.
IV_TEST_CLASS(TestEClasses)
#include "tst_eclasses.moc"
