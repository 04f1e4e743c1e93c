// The replace-list and constraint choosers of the import mapping editor
// offscreen: Cancel, emptied pair tables, renames and deletes of replace
// lists; exact column names, quiet write-backs and asked deletes of
// constraints; and an import run on a mapping whose replace list and
// constraint were made in the choosers.

#include "ImportProfileSeed.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "ScreenShot.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "db/OV_ConstraintOperator.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/profileeditors/DialogSelectReplaceMapping.h"
#include "gui/profileeditors/FormEditImportMapping.h"
#include "gui/profileeditors/FormEditImportMappingConstraints.h"
#include "gui/profileeditors/FormEditImportReplaceMapping.h"
#include "gui/profileeditors/OV_ImportColumnDelegates.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportMappingController.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_DefinedConstValuesModel.h"
#include "profiles/OV_ImportColumnModel.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// Both are EAN-13 numbers with a matching check digit. In the first, the odd places sum to 20 and
// the even ones to 23, so 20 + 3 * 23 = 89, and the last digit 1 fills it up to 90.
const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");

// Answers the modal windows in turn: each step gets the active modal
// widget and returns true when it handled it. A step that never matches
// closes the modal window after the wait, so the test fails, not hangs.
class ModalSteps
{
public:
    using Step = std::function<bool(QWidget *)>;
    explicit ModalSteps(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        // Started once and not restarted per step, so the wait covers all steps together.
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Ticks without a modal window are normal, since the window may not be open yet. The
            // second test keeps first() away from an empty list.
            if (!modal || m_steps.isEmpty())
                return;
            // A step stays at the head until it returns true and is called again on each tick, so
            // it must change nothing before it returns false. It must also return before the next
            // step's window can be handled: a step that itself blocks in a new modal window never
            // leaves the head of the list.
            if (m_steps.first()(modal))
                m_steps.removeFirst();
            else if (m_clock.elapsed() > IvTest::scaledTimeout(20000))
                modal->close();
        });
        m_timer.start(10);
    }
    // Still false after a window was closed by the timeout, because closing does not remove the
    // step. Tests check it right after the blocking call.
    bool done() const { return m_steps.isEmpty(); }

private:
    QList<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// Answers a question box Yes or No and keeps its text.
ModalSteps::Step answer(bool yes, QString *text)
{
    // The text pointer is kept in the returned step, so the string must outlive the ModalSteps
    // that runs it. A null pointer means the text is not wanted.
    return [yes, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        if (text)
            *text = box->text();
        // button() gives null when the box has no such standard button. The box is then ended with
        // Cancel so that the blocked caller returns, and the step counts as handled; which answer
        // took effect shows only in what the test reads back.
        QAbstractButton *button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
        if (button)
            button->click();
        else
            box->done(QMessageBox::Cancel);
        return true;
    };
}

void click(QWidget *in, const char *button)
{
    auto *b = in->findChild<QPushButton *>(QLatin1String(button));
    // Records a failure naming the missing button and leaves this helper, so click() is not called
    // on null. By default the caller still goes on, since QVERIFY2 returns only from the function
    // it stands in.
    QVERIFY2(b, button);
    b->click();
}

// The outcome of the lookup is not passed on. A caller recognises a missing list by its null id,
// as replaceListDeleteAsks does.
OV_ImportReplaceList storedList(const QUuid &id)
{
    OV_ImportReplaceList list;
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    // The cache may hold the editor's copy; read the row.
    controller->setDbConnection(controller->dbConnection());
    controller->replaceList(id, &list);
    return list;
}

// The cached constraints are dropped first, so that the lookup cannot be answered from what an
// editor left there. The result tells whether the constraint still exists, and
// constraintDeletesAsk relies on that.
bool storedConstraint(const QUuid &id, OV_ImportConstraint *out)
{
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    controller->clearConstraints();
    return controller->constraint(id, out);
}

// Looks only at top-level rows and compares the id each one holds in role 356. When the id is
// absent the result is -1, and index(-1, 0) then gives an invalid index, so a view handed that
// index has no current row.
int rowOf(QAbstractItemModel *model, const QUuid &id)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(356).toUuid() == id)
            return row;
    }
    return -1;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each database test stores its lists and constraints through the one shared
// OV_ImportMappingController, drives an editor or a chooser as a user would, and then reads back
// what was stored. The controller outlives the single tests, so init empties the tables and hands
// it the connection again before each row. Blocking windows are answered by timers set up before
// the call that opens them.
class TestImportChoosers : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    // Text of the first setup step that failed, empty when all went well. The database tests check
    // it before they touch a table.
    QString problem;
    std::unique_ptr<QTemporaryDir> dir;

    // The id is made here and returned with the list, so tests can find the row again whatever its
    // name becomes. A failed insert only logs a warning; the checks that follow then miss the
    // list.
    OV_ImportReplaceList addList(const QString &name, const QHash<QString, QString> &pairs)
    {
        OV_ImportReplaceList list;
        list.setId(QUuid::createUuid());
        list.setName(name);
        list.setReplaceStrings(pairs);
        if (!OV_ImportMappingController::instance()->addReplaceList(list))
            qWarning() << OV_ImportMappingController::instance()->lastError();
        return list;
    }

    // No id is set here. Callers use the id that the returned object carries after the save, both
    // to load the constraint into an editor and to read it back.
    OV_ImportConstraint addConstraint(const QString &name, const QList<OV_ImportConstraintEntry> &entries)
    {
        OV_ImportConstraint constraint;
        constraint.setName(name);
        constraint.setEntries(entries);
        if (!OV_ImportMappingController::instance()->saveConstraint(constraint))
            qWarning() << OV_ImportMappingController::instance()->lastError();
        return constraint;
    }

    // Rows that refer to others go before the rows they refer to: log entries before the log,
    // profile entries before profiles, mappings before the replace lists and constraints that
    // their columns name.
    void emptyTables()
    {
        for (const QString &table : {QStringLiteral("ImportLogEntries"), QStringLiteral("ImportLog"),
                                     QStringLiteral("ArticlePublishState"), QStringLiteral("ImportProfileEntries"),
                                     QStringLiteral("ImportProfiles"), QStringLiteral("Mappings"),
                                     QStringLiteral("ImportReplaceLists"), QStringLiteral("ImportConstrains")})
            db.exec(QStringLiteral("DELETE FROM ") + db.fixture.dialect().quote(table));
        db.clear();
        // Handed over again after the deletes, so that the shared controller does not answer from
        // copies of rows that are gone.
        OV_ImportMappingController::instance()->setDbConnection(db.connection);
    }

    // Returns an empty string on success and the database error otherwise, so comparing it with
    // QString() prints the reason when it fails.
    QString addAssortment(const QUuid &id, const QUuid &clientId, const QString &code)
    {
        Orvelo_Assortment assortment;
        assortment.setId(id);
        assortment.setGln(code);
        assortment.setClientId(clientId);
        assortment.setName(code);
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        return table.insertAssortment(assortment) ? QString() : table.lastError();
    }

    QMap<QString, QString> stored(const QUuid &assortment, const QString &column)
    {
        return db.stored(assortment, column);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every later step runs only while problem is empty, so the first error is the one kept
        // and reported.
        problem = db.setUp(QStringLiteral("choosers"));
        if (problem.isEmpty())
            problem = ImportTables::create(db);
        for (const QString &table : {QStringLiteral("ImportReplaceLists"), QStringLiteral("ImportConstrains")}) {
            if (problem.isEmpty())
                problem = db.createTable(table);
        }
        // Empty rights tables: the rights are not set up and the editors write.
        for (const QString &table : {QStringLiteral("Clients"), QStringLiteral("Users"), QStringLiteral("UserGroups"),
                                     QStringLiteral("Scope"), QStringLiteral("User_X_Clients"),
                                     QStringLiteral("User_X_UserGroups"), QStringLiteral("UserGroups_X_Scope")}) {
            if (problem.isEmpty())
                problem = db.createTable(table);
        }
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // With a failed setup the tables are left alone. constraintColumnNames needs no database
        // and can still run then.
        if (problem.isEmpty())
            emptyTables();
    }

    void cleanupTestCase() { db.tearDown(); }

    // What each way out of the replace-list chooser stores of an edited
    // list: Cancel nothing, the use buttons the pairs as shown (an emptied
    // table as empty), and a rename in the list view at once.
    void replaceListStores_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("name");
        // The expected pairs are written as "key=value", the form the test builds from the stored
        // hash.
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("cancel keeps the pairs") << "change" << "btCancel" << int(DialogSelectReplaceMapping::Canceled)
                                                << "Farben" << QStringList{"rot=red"};
        QTest::newRow("use stores the change") << "change" << "btUseSelectedMapping"
                                               << int(DialogSelectReplaceMapping::UseSelected) << "Farben"
                                               << QStringList{"rot=rouge"};
        QTest::newRow("an emptied table stores empty") << "empty" << "btUseSelectedMapping"
                                                       << int(DialogSelectReplaceMapping::UseSelected) << "Farben"
                                                       << QStringList{};
        QTest::newRow("use without also stores") << "empty" << "btUseWithoutMapping"
                                                 << int(DialogSelectReplaceMapping::UseWithout) << "Farben"
                                                 << QStringList{};
        QTest::newRow("a rename is stored") << "rename" << "btCancel" << int(DialogSelectReplaceMapping::Canceled)
                                            << "Colours" << QStringList{"rot=red"};
    }

    void replaceListStores()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(QString, name);
        QFETCH(QStringList, pairs);
        const OV_ImportReplaceList list = addList(QStringLiteral("Farben"), {{QStringLiteral("rot"), QStringLiteral("red")}});

        DialogSelectReplaceMapping dialog;
        FormEditImportReplaceMapping *editor = dialog.editor();
        auto *view = editor->findChild<QListView *>(QStringLiteral("lvReplceListEntries"));
        QVERIFY(view);
        const int row = rowOf(editor->listModel(), list.id());
        QVERIFY(row >= 0);
        // Making the row current is what loads the list into the pair table. The two checks below
        // make sure that the edit lands in this list and not in another one.
        view->setCurrentIndex(editor->listModel()->index(row, 0));
        QCOMPARE(editor->currentList().id(), list.id());
        OV_StringPairModel *model = editor->pairModel();
        QCOMPARE(model->rowCount(), 1);
        // Column 0 of a pair is the text looked for and column 1 its replacement, so this edit
        // turns rot=red into rot=rouge. Any edit other than "change" and "empty" is taken as the
        // rename, which goes to the list model and not to the pair table.
        if (edit == QLatin1String("change"))
            QVERIFY(model->setData(model->index(0, 1), QStringLiteral("rouge")));
        else if (edit == QLatin1String("empty"))
            QVERIFY(model->removeRow(0));
        else
            editor->listModel()->setData(editor->listModel()->index(row, 0), QStringLiteral("Colours"));

        int code = -1;
        // Queued before exec() and delivered once the dialog's event loop runs; a direct click
        // here would come before exec() and could not end it. The temporary byte array lives until
        // click() has returned.
        QTimer::singleShot(0, &dialog, [&] { click(&dialog, button.toLatin1().constData()); });
        code = dialog.exec();
        QCOMPARE(code, result);
        const OV_ImportReplaceList after = storedList(list.id());
        QCOMPARE(after.name(), name);
        QStringList shown;
        const QHash<QString, QString> strings = after.replaceStrings();
        // The order of a QHash is not defined. With at most one pair in the list, the joined
        // strings can still be compared directly.
        for (auto it = strings.cbegin(); it != strings.cend(); ++it)
            shown << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(shown, pairs);
    }

    // Deleting a list asks and names the stored mappings that use it; No
    // keeps it.
    void replaceListDeleteAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps the list") << false;
        QTest::newRow("yes deletes it") << true;
    }

    void replaceListDeleteAsks()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(bool, yes);
        const OV_ImportReplaceList list = addList(QStringLiteral("Einheiten"), {{QStringLiteral("st"), QStringLiteral("PCE")}});
        OV_MappingController mappings;
        mappings.setDbConnection(db.connection);
        mappings.dbConnected();
        OV_MappingDefinition mapping = FormEditImportMapping::newMapping(QStringLiteral("Lieferant Nord"), QString());
        OV_ImportColumnDef column;
        column.setId(QUuid::createUuid());
        column.setName(QStringLiteral("Einheit"));
        column.setPosition(0);
        // The mapping id of an import column is the id of its replace list. This link is what
        // makes "Lieferant Nord" a user of the list.
        column.setMappingId(list.id());
        mapping.setImportColumns({column});
        mappings.insertImportMapping(mapping);
        // The counterpart: a stored mapping without the list. Its name must not turn up in the
        // question, which shows that users are picked out and not all mappings listed.
        OV_MappingDefinition other = FormEditImportMapping::newMapping(QStringLiteral("Lieferant Süd"), QString());
        mappings.insertImportMapping(other);
        QCOMPARE(db.count(QStringLiteral("Mappings")), 2);

        FormEditImportReplaceMapping editor;
        auto *view = editor.findChild<QListView *>(QStringLiteral("lvReplceListEntries"));
        view->setCurrentIndex(editor.listModel()->index(rowOf(editor.listModel(), list.id()), 0));
        QString text;
        // Set up before the click, because the question box blocks inside it. By the time click()
        // returns, the box has been answered.
        ModalSteps steps({answer(yes, &text)});
        click(&editor, "btDeleteReplaceEntry");
        QVERIFY(steps.done());
        QVERIFY2(text.contains(QStringLiteral("Lieferant Nord")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Lieferant Süd")), qPrintable(text));
        // Checked in two places: the editor's model must drop the row at once, and the stored row
        // must be gone as well.
        QCOMPARE(rowOf(editor.listModel(), list.id()) >= 0, !yes);
        QCOMPARE(storedList(list.id()).id().isNull(), yes);
    }

    // The column delegate names the column whose number the cell holds,
    // never one whose number merely begins with those digits.
    void constraintColumnNames_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        // The case a match on leading digits gets wrong: looking for "1" it would meet 10 first
        // and show "10  Spalte 10". The order is also swapped in the next row, so that neither
        // sequence passes by luck.
        QTest::newRow("1 after 10") << QList<int>{10, 1} << "1" << "1  Spalte 1";
        QTest::newRow("1 before 10") << QList<int>{1, 10} << "1" << "1  Spalte 1";
        QTest::newRow("10") << QList<int>{1, 10} << "10" << "10  Spalte 10";
        // A number without a column is shown as it stands, and so is text that is no number at
        // all.
        QTest::newRow("not there") << QList<int>{10, 11} << "1" << "1";
        QTest::newRow("no column") << QList<int>{-1, 0} << "-1" << "-1  Spalte -1";
        QTest::newRow("not a number") << QList<int>{1} << "x" << "x";
    }

    void constraintColumnNames()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        QStandardItemModel columns;
        for (int position : positions) {
            auto *item = new QStandardItem(QString::number(position));
            // The position goes in as an int under role 360 and the caption under role 359, while
            // the item's own text holds the number as a string.
            item->setData(position, 360);
            item->setData(QStringLiteral("Spalte %1").arg(position), 359);
            columns.appendRow(item);
        }
        OV_SelectColumnDelegate delegate;
        // The delegate only borrows the model. The model is declared first and therefore outlives
        // it.
        delegate.columnModel = &columns;
        QCOMPARE(delegate.shownText(cell), shown);
    }

    // A write-back whose value list holds the stored strings in another
    // order writes nothing; a changed list is written once, and the
    // write-backs that follow it end.
    void writeBackOfUnchangedValuesWritesNothing_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QStringList>("storedValues");
        QTest::newRow("same order") << QStringList{"a", "b", "c"} << 0 << QStringList{"a", "b", "c"};
        QTest::newRow("other order") << QStringList{"c", "a", "b"} << 0 << QStringList{"a", "b", "c"};
        // Four strings but still the set a, b, c, so a repeated value must not count as a change.
        QTest::newRow("duplicate") << QStringList{"c", "a", "b", "a"} << 0 << QStringList{"a", "b", "c"};
        QTest::newRow("one more") << QStringList{"c", "a", "b", "d"} << 1 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("one less") << QStringList{"b", "a"} << 1 << QStringList{"a", "b"};
    }

    void writeBackOfUnchangedValuesWritesNothing()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QStringList, values);
        QFETCH(int, writes);
        QFETCH(QStringList, storedValues);
        OV_ImportConstraintEntry entry;
        entry.setOp(OV_ConstraintOperator::Contains);
        entry.setValues({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        const OV_ImportConstraint constraint = addConstraint(QStringLiteral("Liste"), {entry});

        FormEditImportMappingConstraints editor;
        editor.loadConstraints(constraint.id());
        QCOMPARE(editor.currentConstraintId(), constraint.id());
        auto *entries = editor.findChild<QTreeView *>(QStringLiteral("tvConstraintEntries"));
        QCOMPARE(editor.conditionModel()->rowCount(), 1);
        // Making the condition current fills the value list; the three rows checked next are its
        // a, b and c.
        entries->setCurrentIndex(editor.conditionModel()->index(0, 0));
        QCOMPARE(editor.valueModel()->rowCount(), 3);
        // Created after loading and selecting, so that signals raised by opening the editor are
        // not counted as write-backs.
        QSignalSpy spy(&editor, &FormEditImportMappingConstraints::constraintStored);
        // As typed into the pane: the last string edited in place.
        QStringList typed = values;
        // For "one more" the model first holds c, a, b and an empty string, and then the last
        // string becomes d. That is two changes but one expected write, so the half-typed list
        // must not be stored in between.
        typed.last() = QString();
        editor.valueModel()->setStringList(typed);
        QVERIFY(editor.valueModel()->setData(editor.valueModel()->index(int(values.size()) - 1), values.last()));
        // The queued write-backs, and any they raise.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(spy.count(), writes);
        OV_ImportConstraint after;
        QVERIFY(storedConstraint(constraint.id(), &after));
        QStringList kept(after.entries().value(0).values().cbegin(), after.entries().value(0).values().cend());
        // Sorted because only the set of values matters here, not the order in which they are
        // stored.
        kept.sort();
        QCOMPARE(kept, storedValues);
    }

    // Deleting a constraint or a condition asks; No keeps it.
    void constraintDeletesAsk_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("yes");
        QTest::newRow("constraint, no") << "btDeleteConstraint" << false;
        QTest::newRow("constraint, yes") << "btDeleteConstraint" << true;
        QTest::newRow("condition, no") << "btDeleteConstraintEntry" << false;
        QTest::newRow("condition, yes") << "btDeleteConstraintEntry" << true;
    }

    void constraintDeletesAsk()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QString, button);
        QFETCH(bool, yes);
        const OV_ImportConstraint constraint = addConstraint(QStringLiteral("Nur Nord"), {OV_ImportConstraintEntry()});
        FormEditImportMappingConstraints editor;
        editor.loadConstraints(constraint.id());
        // The condition is made current because btDeleteConstraintEntry needs one to work on. For
        // the constraint button the selection makes no difference to the expected result.
        editor.findChild<QTreeView *>(QStringLiteral("tvConstraintEntries"))->setCurrentIndex(editor.conditionModel()->index(0, 0));
        QString text;
        ModalSteps steps({answer(yes, &text)});
        click(&editor, button.toLatin1().constData());
        QVERIFY(steps.done());
        QVERIFY(!text.isEmpty());
        // Gives queued write-backs the chance to run, since one that came late could bring a
        // deleted constraint or condition back.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        OV_ImportConstraint after;
        const bool constraintGone = yes && button == QLatin1String("btDeleteConstraint");
        const bool entryGone = yes && button == QLatin1String("btDeleteConstraintEntry");
        // This call also fills after, so it has to come before the entries are counted. Deleting
        // the only condition must leave the constraint itself in place, with 0 entries.
        QCOMPARE(storedConstraint(constraint.id(), &after), !constraintGone);
        if (!constraintGone)
            QCOMPARE(after.entries().size(), entryGone ? 0 : 1);
        QCOMPARE(editor.constraintModel()->rowCount(), constraintGone ? 0 : 1);
    }

    // A double-click on the chooser columns of the table opens the chooser
    // and no text editor over the id, which wrote its old text back once
    // the view moved on.
    void doubleClickChoosesWithoutEditor_data()
    {
        QTest::addColumn<bool>("constraint");
        QTest::addColumn<bool>("constant");
        QTest::newRow("replace list") << false << false;
        QTest::newRow("constraint") << true << false;
        QTest::newRow("constraint of a constant") << true << true;
    }

    void doubleClickChoosesWithoutEditor()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(bool, constraint);
        QFETCH(bool, constant);
        // The columns start with the "Alt" entries and the test picks the "Neu" ones. An id that
        // was never changed, or that was written back, therefore differs from the wanted one.
        const OV_ImportReplaceList oldList = addList(QStringLiteral("Alt"), {{QStringLiteral("a"), QStringLiteral("b")}});
        const OV_ImportReplaceList newList = addList(QStringLiteral("Neu"), {{QStringLiteral("c"), QStringLiteral("d")}});
        const OV_ImportConstraint oldConstraint = addConstraint(QStringLiteral("Alt"), {});
        const OV_ImportConstraint newConstraint = addConstraint(QStringLiteral("Neu"), {});
        OV_MappingDefinition mapping = FormEditImportMapping::newMapping(QStringLiteral("Klick"), QString());
        mapping.setCsvSeparator(QStringLiteral(";"));
        QList<OV_ImportColumnDef> defs;
        // Two columns, so that the view has a second row to move to after the chooser closes.
        for (int i = 0; i < 2; ++i) {
            OV_ImportColumnDef column;
            column.setId(QUuid::createUuid());
            column.setName(QStringLiteral("Spalte %1").arg(i));
            column.setPosition(i);
            column.setMappingId(oldList.id());
            column.setConstraintId(oldConstraint.id());
            defs << column;
        }
        mapping.setImportColumns(defs);
        OV_ImportColumnDef constValue;
        constValue.setId(QUuid::createUuid());
        // A constant has no column in the file; -1 is also the position that the column delegate
        // test treats as "no column".
        constValue.setPosition(-1);
        constValue.setConstValueDesc(QStringLiteral("Land"));
        constValue.setConstValue(QStringLiteral("DE"));
        constValue.setConstraintId(oldConstraint.id());
        mapping.setConstValues({constValue});
        FormEditImportMapping editor;
        editor.resize(1100, 640);
        editor.setMapping(mapping);
        editor.show();
        // The window must be shown and laid out before cell rectangles mean anything and simulated
        // mouse events can hit them.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        OV_ImportColumnModel *columns = editor.columnModel();
        int chooserColumn = -1;
        // The model is asked what each column holds, so the test does not depend on the order of
        // the columns. The table of constants uses a fixed column instead.
        for (int c = 0; c < columns->columnCount(); ++c) {
            if (columns->contentOf(c) == (constraint ? OV_ImportColumnModel::Constraint : OV_ImportColumnModel::ReplaceList))
                chooserColumn = c;
        }
        QAbstractItemModel *model = constant ? static_cast<QAbstractItemModel *>(editor.constValuesModel()) : columns;
        if (constant)
            chooserColumn = 2;
        auto *table = editor.findChild<QTreeView *>(constant ? QStringLiteral("tvDefaultValues") : QStringLiteral("tvImportColumns"));
        // Scrolled into view first, because a mouse event sent to a point outside the visible part
        // of the viewport would not hit the cell.
        table->scrollTo(model->index(0, chooserColumn));
        const QRect cell = table->visualRect(model->index(0, chooserColumn));
        QVERIFY(cell.isValid());
        const QUuid wanted = constraint ? newConstraint.id() : newList.id();
        // Accepts only the kind of chooser that belongs to the test row. If the other kind opens,
        // the step keeps returning false until the timeout closes the window, and the check on
        // done() fails.
        ModalSteps steps({[constraint, wanted](QWidget *modal) {
            if (auto *dialog = qobject_cast<DialogSelectReplaceMapping *>(modal); dialog && !constraint) {
                dialog->editor()->findChild<QListView *>(QStringLiteral("lvReplceListEntries"))
                    ->setCurrentIndex(dialog->editor()->listModel()->index(rowOf(dialog->editor()->listModel(), wanted), 0));
                click(dialog, "btUseSelectedMapping");
                return true;
            }
            if (auto *dialog = qobject_cast<DialogSelectConstraint *>(modal); dialog && constraint) {
                FormEditImportMappingConstraints *form = dialog->editor();
                form->findChild<QTableView *>(QStringLiteral("tvConstrainModel"))
                    ->setCurrentIndex(form->constraintModel()->index(rowOf(form->constraintModel(), wanted), 0));
                click(dialog, "btUseSelectedConstraint");
                return true;
            }
            return false;
        }});
        // As the user does it: a click, then the second press of the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // Does not return while the chooser is open; the step above runs from the timer in the
        // meantime. That is why done() can be checked without any further wait.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(steps.done());
        QCoreApplication::processEvents();
        // An open text editor would be a QLineEdit inside the viewport.
        QVERIFY(table->viewport()->findChildren<QLineEdit *>().isEmpty());
        // The view moves on: an open editor would commit now.
        table->setCurrentIndex(model->index(constant ? 0 : 1, 1));
        QCoreApplication::processEvents();
        const OV_ImportColumnDef after = constant ? editor.constValuesModel()->constValues().value(0) : columns->columnAt(0);
        QCOMPARE(constraint ? after.constraintId() : after.mappingId(), wanted);
    }

    // A replace list and a constraint made in the choosers of the mapping
    // editor, the mapping saved and run by the CSV import worker: the
    // replaced name arrives, and the constrained column feeds only the row
    // whose GTIN the condition names.
    void importAppliesWhatTheChoosersStored()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        const QUuid clientId = QUuid::createUuid();
        // The articles are expected in the pool, while the target assortment is what the import
        // profile is seeded with. Two ids keep the two roles apart in the checks.
        const QUuid poolId = QUuid::createUuid();
        const QUuid targetId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(addAssortment(poolId, clientId, QStringLiteral("POOL")), QString());
        QCOMPARE(addAssortment(targetId, clientId, QStringLiteral("LIEF")), QString());
        // The CSV file gets a folder of its own, because the profile is given a folder to import
        // from. The worker's logs go to a sibling folder and so do not land among the files to
        // import.
        const QString sourceDir = dir->path() + QStringLiteral("/quelle");
        QVERIFY(QDir().mkpath(sourceDir));
        const QString path = sourceDir + QStringLiteral("/lieferung.csv");
        QVERIFY(writeFile(path, QStringLiteral("GTIN;Bezeichnung;Artikelnummer\r\n%1;Müller;A-1\r\n%2;Kühn;B-2\r\n")
                                    .arg(kEanA, kEanB)
                                    .toUtf8()));

        FormEditImportMapping editor;
        editor.resize(1100, 640);
        OV_MappingDefinition mapping = FormEditImportMapping::newMapping(QStringLiteral("Choosers"), QString());
        mapping.setCsvSeparator(QStringLiteral(";"));
        mapping.setStartRow(1);
        mapping.setEncoding(QStringLiteral("UTF-8"));
        // Set before the file is loaded, since the separator and the encoding are needed to split
        // the lines into three columns and to read the umlauts.
        editor.setMapping(mapping);
        QVERIFY(editor.loadCsvFile(path));
        OV_ImportColumnModel *columns = editor.columnModel();
        QCOMPARE(columns->rowCount(), 3);
        // From the column number in the file to the name of the target field. The hash may be
        // walked in any order, which does no harm as each drop stands for itself.
        const QHash<int, QString> targets{{0, QStringLiteral("EAN")}, {1, QStringLiteral("ARTIKELNAME")},
                                          {2, QStringLiteral("ARTIKELNUMMERHST")}};
        for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
            // mimeData() hands ownership to the caller, so the unique_ptr frees the object once
            // the drop is done.
            std::unique_ptr<QMimeData> mime(columns->mimeData({columns->index(it.key(), 1)}));
            OV_DataDefinitionItemModel *tree = editor.targetModel();
            OV_DataDefinitionItem *node = tree->item(tree->index(0, 0))->child(it.value(), 0);
            QVERIFY(node);
            // Row and column -1 mean a drop onto the item itself, not between its children. The
            // node comes from the source model, so its index has to be mapped to the proxy that
            // receives the drop.
            QVERIFY(editor.targetProxy()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1,
                                                       editor.targetProxy()->mapFromSource(tree->indexOfItem(node))));
        }
        int mappingColumn = -1;
        int constraintColumn = -1;
        for (int c = 0; c < columns->columnCount(); ++c) {
            if (columns->contentOf(c) == OV_ImportColumnModel::ReplaceList)
                mappingColumn = c;
            if (columns->contentOf(c) == OV_ImportColumnModel::Constraint)
                constraintColumn = c;
        }
        auto *table = editor.findChild<QTreeView *>(QStringLiteral("tvImportColumns"));
        QVERIFY(!table->isColumnHidden(mappingColumn));
        QVERIFY(!table->isColumnHidden(constraintColumn));

        // Replace list on "Bezeichnung": made, filled and chosen in the dialog.
        {
            // Three steps for the windows in their order: the chooser, the name prompt over it,
            // and the chooser again. The braces end this ModalSteps, and with it its timer, before
            // the constraint chooser gets its own.
            ModalSteps steps({
                [](QWidget *modal) {
                    if (!qobject_cast<DialogSelectReplaceMapping *>(modal))
                        return false;
                    // The button opens a name prompt that blocks. Clicked directly, it would keep
                    // this step from returning, and the step for the prompt would never get its
                    // turn. Queued, the click happens after this step has been removed.
                    QTimer::singleShot(0, modal, [modal] { click(modal, "btAddReplaceEntry"); });
                    return true;
                },
                [](QWidget *modal) {
                    auto *input = qobject_cast<QInputDialog *>(modal);
                    if (!input)
                        return false;
                    input->setTextValue(QStringLiteral("Namen"));
                    input->accept();
                    return true;
                },
                [](QWidget *modal) {
                    auto *dialog = qobject_cast<DialogSelectReplaceMapping *>(modal);
                    // The chooser is the active window again once the prompt has closed, but the
                    // new list may not be there yet. Until its one row shows up, the step returns
                    // false and is tried again on the next tick.
                    if (!dialog || dialog->editor()->listModel()->rowCount() != 1)
                        return false;
                    FormEditImportReplaceMapping *form = dialog->editor();
                    form->findChild<QListView *>(QStringLiteral("lvReplceListEntries"))
                        ->setCurrentIndex(form->listModel()->index(0, 0));
                    // Adds an empty pair, which the two setData calls then fill as row 0.
                    click(form, "btAddReplaceText");
                    OV_StringPairModel *pairs = form->pairModel();
                    pairs->setData(pairs->index(0, 0), QStringLiteral("Müller"));
                    pairs->setData(pairs->index(0, 1), QStringLiteral("Mueller GmbH"));
                    dialog->show();
                    IvTest::shoot(dialog, "import-replace-list-editor.png");
                    click(dialog, "btUseSelectedMapping");
                    return true;
                },
            });
            // The slot is called directly with row 1, the "Bezeichnung" column, and returns only
            // when the steps have closed the chooser. The real double click is covered by
            // doubleClickChoosesWithoutEditor.
            editor.on_tvImportColumns_doubleClicked(columns->index(1, mappingColumn));
            QVERIFY(steps.done());
        }
        const QUuid listId = columns->columnAt(1).mappingId();
        QVERIFY(!listId.isNull());
        // The cell stores an id but has to show the list's name.
        QCOMPARE(OV_ImportColumnMappingDelegate::shownText(columns->index(1, mappingColumn)), QStringLiteral("Namen"));

        // Constraint on "Artikelnummer": only the row with GTIN A.
        int secondRows = -1;
        {
            // One step is enough here, because no name prompt comes up in between: the constraint
            // is named by writing to its model.
            ModalSteps steps({
                [&secondRows](QWidget *modal) {
                    auto *dialog = qobject_cast<DialogSelectConstraint *>(modal);
                    if (!dialog)
                        return false;
                    FormEditImportMappingConstraints *form = dialog->editor();
                    QAbstractItemModel *second = form->secondColumnDelegate()->columnModel;
                    // -1 stands for a delegate without a model, which then fails the comparison
                    // with 4 below instead of crashing here.
                    secondRows = second ? second->rowCount() : -1;
                    click(form, "btAddConstraint");
                    OV_ImportConstraintModel *constraints = form->constraintModel();
                    constraints->setData(constraints->index(0, 0), QStringLiteral("Nur A"));
                    // The new constraint is made current before the condition is added, so that
                    // the condition belongs to it.
                    form->findChild<QTableView *>(QStringLiteral("tvConstrainModel"))
                        ->setCurrentIndex(constraints->index(0, 0));
                    click(form, "btAddConstraintEntry");
                    OV_ImportConstraintEntryModel *conditions = form->conditionModel();
                    // Reads as "column 0 equals 4006381333931". Column 0 is GTIN, so the row of
                    // 4012345000016 does not meet it and its B-2 must not be imported.
                    conditions->setData(conditions->index(0, 0), 0, OV_ImportConstraintEntry::FieldColumn);
                    conditions->setData(conditions->index(0, 0), int(OV_ConstraintOperator::equal),
                                        OV_ImportConstraintEntry::FieldOperator);
                    conditions->setData(conditions->index(0, 0), kEanA, OV_ImportConstraintEntry::FieldValue);
                    dialog->show();
                    IvTest::shoot(dialog, "import-constraint-editor.png");
                    click(dialog, "btUseSelectedConstraint");
                    return true;
                },
            });
            editor.on_tvImportColumns_doubleClicked(columns->index(2, constraintColumn));
            QVERIFY(steps.done());
        }
        // The second column offers the previewed columns after "no column".
        QCOMPARE(secondRows, 4);
        const QUuid constraintId = columns->columnAt(2).constraintId();
        QVERIFY(!constraintId.isNull());
        QCOMPARE(OV_ImportColumnConstraintDelegate::shownText(columns->index(2, constraintColumn)), QStringLiteral("Nur A"));

        OV_MappingController controller;
        controller.setDbConnection(db.connection);
        controller.dbConnected();
        QVERIFY(editor.saveMapping(&controller));
        // Taken from the editor after saving; the profile entries are pointed at this id below.
        const QUuid mappingId = editor.editedMapping().id();

        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        options.assortmentId = targetId;
        options.importPath = sourceDir;
        QCOMPARE(ImportProfileSeed::seed(db.connection, options, &seeded), QString());
        const auto &d = db.fixture.dialect();
        // The seed brings a mapping of its own. It is deleted, and the seeded profile's entries
        // are switched to the mapping saved by the editor, so the import can only run on what the
        // choosers made.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 <> ?").arg(d.quote(QStringLiteral("Mappings")), d.quote(QStringLiteral("Id"))),
                {mappingId});
        QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(d.quote(QStringLiteral("ImportProfileEntries")), d.quote(QStringLiteral("MappingId")),
                                  d.quote(QStringLiteral("ProfileId"))),
                         {mappingId, seeded.profileId}),
                 QString());

        // The worker reads the stored rows, not what the editors cached.
        OV_ImportMappingController::instance()->setDbConnection(db.connection);
        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(dir->path() + QStringLiteral("/logs"));
        QList<OV_ImportCsvEntry> rows;
        // Turns the seeded profile into the list of files to import. runEntries is then called
        // directly on the test's thread, so its results can be read as soon as it returns.
        QVERIFY(worker.buildJobRows(seeded.profileId, rows));
        worker.runEntries(rows);
        QCOMPARE(worker.jobErrorCount(), 0);
        const QMap<QString, QString> names = stored(poolId, QStringLiteral("ARTIKELNAME"));
        QCOMPARE(names.value(kEanA), QStringLiteral("Mueller GmbH"));
        // "Kühn" is not in the replace list and must arrive unchanged, which shows that the list
        // replaces only the texts it names.
        QCOMPARE(names.value(kEanB), QStringLiteral("Kühn"));
        const QMap<QString, QString> numbers = stored(poolId, QStringLiteral("ARTIKELNUMMERHST"));
        QCOMPARE(numbers.value(kEanA), QStringLiteral("A-1"));
        // Passes both when no number is stored for this article and when an empty one is, since
        // value() gives an empty string for a missing key.
        QVERIFY2(numbers.value(kEanB).isEmpty(), qPrintable(numbers.value(kEanB)));
    }
};

IV_TEST_CLASS(TestImportChoosers)
#include "tst_import_choosers.moc"
