// The table definition editor: what it loads comes back as it was unless
// edited; edits, removals, moves and drops reach what it stores; bad names,
// unusable drops and failed reads store nothing.

#include "BackendFixture.h"
#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "ModalDialogSteps.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_TableDefTreeItemModel.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_ConfigManager.h"
#include "gui/datadefadmin/FormEditTableDefItems.h"
#include "gui/datadefadmin/OV_TableDefItemDelegate.h"
#include "gui/datadefadmin/TableDefinitionDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

using Node = OV_TableDefTreeItem;

// Two tables in the form the editor writes, with the keys it does not show
// and field ids that are not the reader's own numbering.
const char *const kTables = R"({"sqlTables":[
 {"tableName":"Orders","createHistory":true,"createHistoryForeignKey":false,"dataDefId":"orders",
  "primaryKey":[{"name":"Id","length":-1,"type":"Uuid","auto":false}],
  "fields":[{"name":"Id","length":-1,"type":"Uuid","auto":false},
            {"name":"CustomerId","length":-1,"type":"Uuid","auto":false},
            {"name":"Note","length":40,"type":"String","defaultValue":"none","auto":false},
            {"name":"Amount","length":-1,"type":"Int","auto":false}],
  "foreignKeys":[{"name":"fkCustomer","referenceTable":"Customer","referenceFields":{"CustomerId":"Id"},
                  "sequence":["CustomerId"],"onDelete":"CASCADE","onUpdate":"NO ACTION"}],
  "indexList":[{"unique":true,"name":"ixNote","fields":["Note"]}],
  "fieldToKey":{"Id":5,"CustomerId":7,"Note":9,"Amount":11,"Customer.Name":30308},
  "selectWhere":["Note"],"historyUpdateFields":["Amount"],
  "updateWhere":["Id"],"additionalSelectWhere":[{"byCustomer":["CustomerId"]}],
  "joins":[{"name":"joinCustomer","tableName":"Customer","tableField":"Id","field":"CustomerId",
            "fields":[{"name":"Name","type":"String","length":80}]}]},
 {"tableName":"Customer","createHistory":false,"createHistoryForeignKey":false,"dataDefId":"",
  "primaryKey":[{"name":"Id","length":-1,"type":"Uuid","auto":false}],
  "fields":[{"name":"Id","length":-1,"type":"Uuid","auto":false},
            {"name":"Name","length":80,"type":"String","auto":false}],
  "foreignKeys":[],"indexList":[],"fieldToKey":{"Id":10307,"Name":10308}}
]})";

// Parses the text anew on each call, so it serves both as input and as the untouched expected
// value. In the paths used below Orders is row 0 and Customer row 1. Under a table the groups are
// 0 fields, 1 foreign keys, 2 indexes, 3 history fields and 4 select-where fields.
QJsonArray fixtureTables()
{
    return QJsonDocument::fromJson(kTables).object().value(QStringLiteral("sqlTables")).toArray();
}

// The value at "a/0/b" of a JSON value; undefined when missing.
QJsonValue at(QJsonValue value, const QString &path)
{
    // Empty steps are skipped, so an empty path gives the value itself. "0/fields/2/name" goes to
    // the first table, its field list, the third entry and then "Note".
    for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        bool number = false;
        const int position = step.toInt(&number);
        // A step that reads as a number is taken as an array position, any other as an object key.
        // A wrong position or key gives an undefined value, and the steps after it stay undefined.
        value = number ? value.toArray().at(position) : value.toObject().value(step);
    }
    return value;
}

// The names of a list: the "name" of objects, strings as they are.
QStringList names(const QJsonValue &list)
{
    QStringList result;
    // A value that is no array is read as an empty one, so a missing list and an empty list both
    // give no names.
    for (const QJsonValue &entry : list.toArray())
        result << (entry.isObject() ? entry.toObject().value(QStringLiteral("name")).toString() : entry.toString());
    return result;
}

// The path holds the row numbers from the root down. The column applies to the last step, while
// the parents are taken in column 0, where the children hang. {0, 0, 2} with column 3 is the
// length cell of Note in Orders. An empty path gives the invalid root index.
QModelIndex indexAt(const QAbstractItemModel &model, const QList<int> &path, int column = 0)
{
    QModelIndex index;
    for (int i = 0; i < path.size(); ++i)
        index = model.index(path.at(i), i + 1 == path.size() ? column : 0, index);
    return index;
}

// Answers the modal dialogs as they come: a file dialog with file, a message
// box with button, an input dialog with value (cancelled when negative);
// records message boxes as "title|text".
class Answerer
{
public:
    Answerer()
    {
        // A modal dialog blocks the click that opened it, but its event loop still runs timers,
        // and that is how the answer gets in. The Answerer must therefore exist before the click.
        // Its timer ends with it, and so does the connection.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }
    // The answers are public and read anew for each dialog, so a test can change them between two
    // clicks.
    QString file;
    QMessageBox::StandardButton button = QMessageBox::Ok;
    int value = 1;
    QStringList boxes;

private:
    void answer()
    {
        // At most one dialog is answered per tick. Without a modal window, or with one of another
        // kind such as the TableDefinitionDialog itself, all three casts give null and nothing
        // happens.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            chooseInFileDialog(files, file);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The text is recorded before the box is closed, so a test can tell from the number of
            // entries how many boxes came up, whichever button was pressed.
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // A box that lacks the wanted button is closed all the same. Otherwise it would stay
            // open and the test would hang.
            if (QAbstractButton *pressed = box->button(button))
                pressed->click();
            else
                box->done(QMessageBox::Ok);
        } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            if (value < 0) {
                input->reject();
            } else {
                input->setIntValue(value);
                input->accept();
            }
        }
    }
    QTimer m_timer;
};

// The painting of the delegate, reachable.
class PaintedDelegate : public OV_TableDefItemDelegate
{
public:
    using OV_TableDefItemDelegate::initStyleOption;
};

} // namespace

// One window on one backend serves all tests and is opened in initTestCase. The tests at the end
// store tables in that database, and one of them replaces the window, so the order of the slots
// matters.
class TestTableDefs : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // The forms in the tests are given this window, so a form has to be gone before the window is
    // reset.
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    // The connection is fetched on each call and not kept, because the window is reopened on the
    // backend during the run.
    QSqlDatabase db() const { return ORV_Db_Controller::instance()->connection().database(); }
    QString writeFixture() const
    {
        // Returns an empty path when the file cannot be opened or written, which the caller
        // checks. The file object is closed when the method returns, so the content is on disk
        // before the editor reads it.
        const QString path = dir.filePath(QStringLiteral("tables.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kTables) < 0)
            return QString();
        return path;
    }
    static QJsonArray savedTables(const QString &path)
    {
        // A file that cannot be opened gives an empty array, which cannot equal the two fixture
        // tables and so fails the comparison.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("sqlTables")).toArray();
    }
    static QJsonArray storedTables()
    {
        QJsonArray tables;
        // A failed read gives an array with one text and not an empty array. One test expects an
        // empty array to prove that nothing was stored, and a failed read would otherwise pass for
        // that.
        if (!OV_ConfigManager::instance()->loadSqlTablesArray(tables))
            return QJsonArray{QJsonValue(QStringLiteral("read failed: ") + OV_ConfigManager::instance()->lastError())};
        return tables;
    }
    static QPushButton *button(FormEditTableDefItems &form, const char *name)
    {
        // Finds the button by its object name and gives null for an unknown one. The names have to
        // be written exactly as in the form, including "btLoadConfigFormDB".
        return form.findChild<QPushButton *>(QLatin1String(name));
    }
    QString renameConfigItems(bool away) const
    {
        // Renames the table ConfigItems away or back and returns the database's error text, empty
        // on success. While it is away, a read of the stored tables really fails. The names are
        // quoted by the dialect of the backend in use.
        const QString stored = fixture.dialect().quote(QStringLiteral("ConfigItems"));
        const QString moved = fixture.dialect().quote(QStringLiteral("ConfigItems_away"));
        return BackendFixture::exec(db(), QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                              .arg(away ? stored : moved, away ? moved : stored));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A failed setUp is turned into the fixture's problem text and a successful one into an
        // empty string, so the macro has a reason to report.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guitabledefs")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
    }
    void cleanupTestCase()
    {
        // The window is null when initTestCase did not get as far as opening it. It is closed and
        // destroyed before tearDown, because it works on the backend that tearDown takes away.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // Through the menu: a file loads and saves back as it was, with the keys
    // the tree does not show and the stored field ids.
    void fileRoundTripThroughMenu()
    {
        const QString in = writeFixture();
        QVERIFY(!in.isEmpty());
        const QString out = dir.filePath(QStringLiteral("saved.json"));
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionTable_Definitions"));
        QVERIFY(action && action->isEnabled());
        // Set inside the dialog and verified after it has closed. It stays false if the steps
        // never ran, and a failing check inside the lambda would leave just the lambda.
        bool loaded = false;
        QVERIFY(runInModalDialog<TableDefinitionDialog>(action, [&](TableDefinitionDialog *dialog) {
            FormEditTableDefItems &form = *dialog->editor();
            Answerer answerer;
            // The file has to be set before each click, since the click does not return until the
            // file dialog has been answered. The same answerer first gives the input path and then
            // the output path.
            answerer.file = in;
            button(form, "btLoadConfigFromfile")->click();
            loaded = form.model()->rowCount() == 2 && button(form, "btSaveConfig")->isEnabled();
            answerer.file = out;
            button(form, "btSaveConfigToFile")->click();
            // No recorded box means that loading and saving went through without an error or a
            // question.
            QCOMPARE(answerer.boxes, QStringList());
            if (IvTest::shotsWanted()) {
                dialog->resize(900, 560);
                dialog->show();
                auto *view = form.findChild<QTreeView *>(QStringLiteral("tvTableDefItems"));
                view->expandToDepth(1);
                for (int column = 0; column < 6; ++column)
                    view->resizeColumnToContents(column);
                IvTest::shoot(dialog, "table-definitions.png");
            }
        }));
        QVERIFY(loaded);
        // The parsed values are compared, so spacing and the order of keys in an object do not
        // matter, while the order in arrays does. The comparison covers entries such as "joins"
        // and the field ids, for example 9 for Note.
        QCOMPARE(savedTables(out), fixtureTables());
    }

    // A file that is no JSON is reported and changes nothing.
    void brokenFileIsReported()
    {
        const QString path = dir.filePath(QStringLiteral("broken.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The array and the object are left open, so parsing fails at the end of the text. The
        // file is closed before the click, because the form reads it through a file object of its
        // own.
        file.write("{\"sqlTables\": [");
        file.close();
        FormEditTableDefItems form(window.get());
        // The form starts with known tables, so that the last comparison can show that the failed
        // load did not replace them.
        form.model()->setDocument(fixtureTables());
        Answerer answerer;
        answerer.file = path;
        button(form, "btLoadConfigFromfile")->click();
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY2(answerer.boxes.first().startsWith(QStringLiteral("error|OV_ConfigManager datatypes json parse error : ")),
                 qPrintable(answerer.boxes.first()));
        QCOMPARE(form.model()->document(), fixtureTables());
    }

    // What the rows show.
    void shownValues_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("table") << QList<int>{1} << QStringList{"Customer", "", "", "", "", ""};
        QTest::newRow("columns group") << QList<int>{0, 0}
                                       << QStringList{"Fields", "primary key", "Type", "Length", "Autovalue", ""};
        QTest::newRow("column") << QList<int>{0, 0, 2} << QStringList{"Note", "", "String", "40", "false", ""};
        // The two actions are shown as numbers, which are positions in the list NO ACTION,
        // CASCADE, RESTRICT, SET NULL. CASCADE on delete is 1 and NO ACTION on update is 0. The
        // delegate turns them into names when painting.
        QTest::newRow("foreign key") << QList<int>{0, 1, 0}
                                     << QStringList{"fkCustomer", "", "Customer", "1", "0", "false"};
        // A pair lies two levels below its key. Column 2 holds the referenced column Id and column
        // 3 the table's own column CustomerId.
        QTest::newRow("key column pair") << QList<int>{0, 1, 0, 0, 0} << QStringList{"", "", "Id", "CustomerId", "", ""};
        QTest::newRow("index") << QList<int>{0, 2, 0} << QStringList{"ixNote", "", "true", "", "", ""};
        QTest::newRow("index column") << QList<int>{0, 2, 0, 0, 0} << QStringList{"Note", "", "", "", "", ""};
        QTest::newRow("history field") << QList<int>{0, 3, 0} << QStringList{"Amount", "", "", "", "", ""};
        QTest::newRow("select-where field") << QList<int>{0, 4, 0} << QStringList{"Note", "", "", "", "", ""};
    }
    void shownValues()
    {
        QFETCH(QList<int>, path);
        QFETCH(QStringList, shown);
        OV_TableDefTreeItemModel model;
        model.setDocument(fixtureTables());
        QStringList cells;
        // Goes through the model's own column count, so an added or removed column fails the
        // comparison as well.
        for (int column = 0; column < model.columnCount(); ++column)
            cells << indexAt(model, path, column).data().toString();
        QCOMPARE(cells, shown);
    }

    // The menu entries remove the rows that have a selected cell, each once.
    void deleteSelectedRows_data()
    {
        QTest::addColumn<QList<QList<int>>>("cells");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("foreignKeys");
        // In each cell the last number is the column and the numbers before it are the path. Both
        // cells lie in row 1, CustomerId. Deleting once per cell would also remove Note, which
        // moves up into row 1 after the first removal.
        QTest::newRow("two cells of one row") << QList<QList<int>>{{0, 0, 1, 0}, {0, 0, 1, 2}}
                                              << QStringList{"Id", "Note", "Amount"} << 1;
        // Row numbers shift during the removal. If row 1 went first and then row 2 by its old
        // number, Amount would be removed and Note would stay.
        QTest::newRow("rows 1 and 2") << QList<QList<int>>{{0, 0, 1, 0}, {0, 0, 2, 0}} << QStringList{"Id", "Amount"}
                                      << 1;
        // Both cells are in row 0, but under different groups. Rows therefore have to be told
        // apart by their parent as well as their number.
        QTest::newRow("rows of two groups") << QList<QList<int>>{{0, 0, 0, 3}, {0, 1, 0, 0}}
                                            << QStringList{"CustomerId", "Note", "Amount"} << 0;
    }
    void deleteSelectedRows()
    {
        QFETCH(QList<QList<int>>, cells);
        QFETCH(QStringList, fields);
        QFETCH(int, foreignKeys);
        FormEditTableDefItems form(window.get());
        OV_TableDefTreeItemModel &model = *form.model();
        model.setDocument(fixtureTables());
        auto *view = form.findChild<QTreeView *>(QStringLiteral("tvTableDefItems"));
        // The cell is a copy because takeLast removes the column from it, which leaves the path
        // for indexAt.
        for (QList<int> cell : cells) {
            const int column = cell.takeLast();
            // Select adds this one cell to the selection without clearing the earlier ones or
            // widening it to the row, so the form has to work out the rows itself.
            view->selectionModel()->select(indexAt(model, cell, column), QItemSelectionModel::Select);
        }
        // The slot is called by its name. The call gives false if there is no such slot, and
        // otherwise it has finished when it returns, so the document can be read at once.
        QVERIFY(QMetaObject::invokeMethod(&form, "deleteFields"));
        QCOMPARE(names(at(model.document(), QStringLiteral("0/fields"))), fields);
        QCOMPARE(at(model.document(), QStringLiteral("0/foreignKeys")).toArray().size(), foreignKeys);
    }

    // "add table" puts the new table at the current table's row.
    void addTableAtCurrentRow()
    {
        FormEditTableDefItems form(window.get());
        OV_TableDefTreeItemModel &model = *form.model();
        model.setDocument(fixtureTables());
        // The current index is Customer in row 1. The new table is expected in that row, with
        // Customer pushed to row 2.
        form.findChild<QTreeView *>(QStringLiteral("tvTableDefItems"))->setCurrentIndex(indexAt(model, {1}));
        QVERIFY(QMetaObject::invokeMethod(&form, "addNewTable"));
        QStringList tables;
        for (const QJsonValue &table : model.document())
            tables << table.toObject().value(QStringLiteral("tableName")).toString();
        QCOMPARE(tables, (QStringList{"Orders", "new_table", "Customer"}));
    }

    // An edit of a cell reaches the written document, or (a refused name, a
    // cell that stores nothing) leaves it as it was and is not editable.
    void editsReachDocument_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("editable");
        // An empty path marks an edit that must be refused. In that case the expected value is not
        // looked at, and the whole document is compared with the loaded one.
        QTest::addColumn<QString>("jsonPath");
        QTest::addColumn<QJsonValue>("expected");
        const QList<int> note{0, 0, 2};
        const QList<int> pair{0, 1, 0, 0, 0};
        QTest::newRow("rename column") << note << 0 << QVariant("Remark") << true << "0/fields/2/name" << QJsonValue("Remark");
        // The id is stored under the column's name, so a rename has to move the entry: 9 stood
        // under Note and must now stand under Remark. Otherwise the column would lose its id.
        QTest::newRow("renamed column keeps its id") << note << 0 << QVariant("Remark") << true << "0/fieldToKey/Remark"
                                                     << QJsonValue(9);
        QTest::newRow("rename key column") << QList<int>{0, 0, 0} << 0 << QVariant("OrderId") << true << "0/primaryKey/0/name"
                                           << QJsonValue("OrderId");
        QTest::newRow("length") << note << 3 << QVariant(80) << true << "0/fields/2/length" << QJsonValue(80);
        // The edit value is the number of a Qt metatype, and 10 is QMetaType::QString. The
        // document holds the type's name, here "String".
        QTest::newRow("type") << QList<int>{0, 0, 3} << 2 << QVariant(10) << true << "0/fields/3/type" << QJsonValue("String");
        QTest::newRow("key column type") << QList<int>{0, 0, 0} << 2 << QVariant(10) << true << "0/primaryKey/0/type"
                                         << QJsonValue("String");
        QTest::newRow("primary key off") << QList<int>{0, 0, 0} << 1 << QVariant(false) << true << "0/primaryKey"
                                         << QJsonValue(QJsonArray());
        QTest::newRow("table name") << QList<int>{1} << 0 << QVariant("Client") << true << "1/tableName" << QJsonValue("Client");
        // The edit value is a position in the list of actions, and position 3 is written as "SET
        // NULL".
        QTest::newRow("on delete") << QList<int>{0, 1, 0} << 3 << QVariant(3) << true << "0/foreignKeys/0/onDelete"
                                   << QJsonValue("SET NULL");
        QTest::newRow("referenced table") << QList<int>{0, 1, 0} << 2 << QVariant("Client") << true
                                          << "0/foreignKeys/0/referenceTable" << QJsonValue("Client");
        // referenceFields maps the table's own column to the referenced one. Column 2 of the pair
        // changes the value stored under CustomerId, while column 3, in the next case, changes the
        // own column in "sequence".
        QTest::newRow("referenced column") << pair << 2 << QVariant("Code") << true << "0/foreignKeys/0/referenceFields/CustomerId"
                                           << QJsonValue("Code");
        QTest::newRow("key column") << pair << 3 << QVariant("Note") << true << "0/foreignKeys/0/sequence/0" << QJsonValue("Note");
        QTest::newRow("index name") << QList<int>{0, 2, 0} << 0 << QVariant("ixRemark") << true << "0/indexList/0/name"
                                    << QJsonValue("ixRemark");
        // Refused: the document stays as loaded.
        const QJsonValue unchanged(QJsonValue::Undefined);
        // These cells remain editable and the value itself is turned down in setData. The last
        // three cases differ: their cells store nothing, so they must not offer an editor at all.
        QTest::newRow("table name with blank") << QList<int>{1} << 0 << QVariant("Cus tomer") << true << "" << unchanged;
        QTest::newRow("table name with statement") << QList<int>{1} << 0 << QVariant("C;DROP TABLE x") << true << "" << unchanged;
        QTest::newRow("empty table name") << QList<int>{1} << 0 << QVariant("") << true << "" << unchanged;
        QTest::newRow("column with digit first") << note << 0 << QVariant("1Note") << true << "" << unchanged;
        // Amount is a good name in itself, but Orders already has a column called that.
        QTest::newRow("column name taken") << note << 0 << QVariant("Amount") << true << "" << unchanged;
        QTest::newRow("key name with dash") << QList<int>{0, 1, 0} << 0 << QVariant("fk-1") << true << "" << unchanged;
        QTest::newRow("referenced table quoted") << QList<int>{0, 1, 0} << 2 << QVariant("`x`") << true << "" << unchanged;
        QTest::newRow("referenced column blank") << pair << 2 << QVariant("a b") << true << "" << unchanged;
        QTest::newRow("index name blank") << QList<int>{0, 2, 0} << 0 << QVariant("ix x") << true << "" << unchanged;
        QTest::newRow("index unique stores nothing") << QList<int>{0, 2, 0} << 2 << QVariant(false) << false << "" << unchanged;
        QTest::newRow("index column stores nothing") << QList<int>{0, 2, 0, 0, 0} << 0 << QVariant("Amount") << false << ""
                                                     << unchanged;
        QTest::newRow("system field stores nothing") << note << 5 << QVariant(true) << false << "" << unchanged;
    }
    void editsReachDocument()
    {
        QFETCH(QList<int>, path);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(bool, editable);
        QFETCH(QString, jsonPath);
        QFETCH(QJsonValue, expected);
        OV_TableDefTreeItemModel model;
        // setDocument returns a list of texts, and it has to be empty for the fixture, so that a
        // refusal below comes from the edit and not from the load.
        QCOMPARE(model.setDocument(fixtureTables()), QStringList());
        const QModelIndex index = indexAt(model, path, column);
        QVERIFY(index.isValid());
        const bool stores = !jsonPath.isEmpty();
        QCOMPARE(bool(model.flags(index) & Qt::ItemIsEditable), editable);
        // The return value has to tell truly whether the edit was stored. It is compared for
        // refused edits too, before the document is looked at.
        QCOMPARE(model.setData(index, value, Qt::EditRole), stores);
        if (stores)
            QCOMPARE(at(model.document(), jsonPath), expected);
        else
            QCOMPARE(model.document(), fixtureTables());
    }

    // Removing a row takes its entry out of the stored definition; the rows
    // left show the entries left.
    void removalsReachDocument_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("column") << QList<int>{0, 0, 1} << "0/fields" << QStringList{"Id", "Note", "Amount"};
        // An empty list together with a path longer than one step stands for the keys of
        // fieldToKey. QJsonObject returns its keys sorted, which explains the order here. The id
        // of CustomerId must go with its column, while that of the joined Customer.Name stays.
        QTest::newRow("column's id") << QList<int>{0, 0, 1} << "" << QStringList{"Amount", "Customer.Name", "Id", "Note"};
        QTest::newRow("key column") << QList<int>{0, 0, 0} << "0/primaryKey" << QStringList{};
        QTest::newRow("foreign key") << QList<int>{0, 1, 0} << "0/foreignKeys" << QStringList{};
        // Taking away the key's last column leaves the foreign key in place with an empty
        // sequence.
        QTest::newRow("key's column") << QList<int>{0, 1, 0, 0, 0} << "0/foreignKeys/0/sequence" << QStringList{};
        QTest::newRow("index") << QList<int>{0, 2, 0} << "0/indexList" << QStringList{};
        QTest::newRow("index column") << QList<int>{0, 2, 0, 0, 0} << "0/indexList/0/fields" << QStringList{};
        QTest::newRow("history field") << QList<int>{0, 3, 0} << "0/historyUpdateFields" << QStringList{};
        QTest::newRow("select-where field") << QList<int>{0, 4, 0} << "0/selectWhere" << QStringList{};
        // A path of one step is a table, so the names of the remaining tables are compared.
        QTest::newRow("table") << QList<int>{0} << "" << QStringList{"Customer"};
    }
    void removalsReachDocument()
    {
        QFETCH(QList<int>, path);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        OV_TableDefTreeItemModel model;
        model.setDocument(fixtureTables());
        const QModelIndex gone = indexAt(model, path);
        // The parent is taken before the removal because the index of the removed row must not be
        // used afterwards. The parent itself stays in its place and can still be used to read the
        // rows left. For a table it is the invalid root index.
        const QModelIndex group = gone.parent();
        QVERIFY(model.removeRow(gone.row(), group));
        const QJsonArray tables = model.document();
        QStringList found;
        if (!list.isEmpty()) {
            found = names(at(tables, list));
        } else if (path.size() == 1) {
            for (const QJsonValue &table : tables)
                found << table.toObject().value(QStringLiteral("tableName")).toString();
        } else {
            found = at(tables, QStringLiteral("0/fieldToKey")).toObject().keys();
        }
        QCOMPARE(found, expected);
        // For columns the rows of the tree are compared too, which shows that the model's items
        // and the stored definition stay in step.
        if (list == QLatin1String("0/fields")) {
            QStringList shown;
            for (int row = 0; row < model.rowCount(group); ++row)
                shown << model.index(row, 0, group).data().toString();
            QCOMPARE(shown, expected);
        }
    }

    // A move changes the stored order; out-of-range moves change nothing.
    void movesReachDocument_data()
    {
        QTest::addColumn<QList<int>>("group");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        // The target is the row where the entry ends up, not the gap in front of a row. Moving 0
        // to 2 gives CustomerId, Note, Id, Amount, with Id in row 2.
        QTest::newRow("column down") << QList<int>{0, 0} << 0 << 2 << "0/fields"
                                     << QStringList{"CustomerId", "Note", "Id", "Amount"};
        QTest::newRow("column up") << QList<int>{0, 0} << 3 << 0 << "0/fields"
                                   << QStringList{"Amount", "Id", "CustomerId", "Note"};
        // Orders has four columns in rows 0 to 3, so row 4 is outside the group. The order must
        // stay as it was.
        QTest::newRow("past the end") << QList<int>{0, 0} << 1 << 4 << "0/fields"
                                      << QStringList{"Id", "CustomerId", "Note", "Amount"};
        QTest::newRow("table") << QList<int>{} << 1 << 0 << "" << QStringList{"Customer", "Orders"};
    }
    void movesReachDocument()
    {
        QFETCH(QList<int>, group);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        OV_TableDefTreeItemModel model;
        model.setDocument(fixtureTables());
        const QModelIndex parent = group.isEmpty() ? QModelIndex() : indexAt(model, group);
        // The answer has to be true in each case, even for the move past the end that changes
        // nothing. What really moved is seen from the names compared below.
        QVERIFY(model.moveRows(parent, from, 1, parent, to));
        QStringList found;
        if (list.isEmpty()) {
            for (const QJsonValue &table : model.document())
                found << table.toObject().value(QStringLiteral("tableName")).toString();
        } else {
            found = names(at(model.document(), list));
            QStringList shown;
            for (int row = 0; row < model.rowCount(parent); ++row)
                shown << model.index(row, 0, parent).data().toString();
            QCOMPARE(shown, expected);
        }
        QCOMPARE(found, expected);
    }

    // Drops within the tree: the usable ones move (and answer false so the
    // view removes nothing), the others are refused and change nothing.
    void drops_data()
    {
        QTest::addColumn<QList<QList<int>>>("dragged");
        QTest::addColumn<QList<int>>("target");
        // A row of -1 means a drop onto the target itself. Any other value is a drop between the
        // target's children, in front of that row.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        const QStringList columns{"Id", "CustomerId", "Note", "Amount"};
        const QStringList tables{"Orders", "Customer"};
        const int move = Qt::MoveAction;
        // Dropped onto Orders, Customer takes its row 0 and Orders moves down. The next case drops
        // the same table at row 0 of the root, between the tables, and is refused.
        QTest::newRow("table onto table") << QList<QList<int>>{{1}} << QList<int>{0} << -1 << move << true << ""
                                          << QStringList{"Customer", "Orders"};
        QTest::newRow("table between tables") << QList<QList<int>>{{1}} << QList<int>{} << 0 << move << false << ""
                                              << tables;
        QTest::newRow("column onto column") << QList<QList<int>>{{0, 0, 3}} << QList<int>{0, 0, 0} << -1 << move << true
                                            << "0/fields" << QStringList{"Amount", "Id", "CustomerId", "Note"};
        // Row 4 is one past the last of the four columns, so this is a drop at the end. Both
        // columns go there and keep their order, Id before CustomerId.
        QTest::newRow("columns between columns")
            << QList<QList<int>>{{0, 0, 0}, {0, 0, 1}} << QList<int>{0, 0} << 4 << move << true << "0/fields"
            << QStringList{"Note", "Amount", "Id", "CustomerId"};
        QTest::newRow("column copied") << QList<QList<int>>{{0, 0, 3}} << QList<int>{0, 0, 0} << -1
                                       << int(Qt::CopyAction) << false << "0/fields" << columns;
        QTest::newRow("column onto indexes") << QList<QList<int>>{{0, 0, 3}} << QList<int>{0, 2} << 0 << move << false
                                             << "0/fields" << columns;
        QTest::newRow("column into another table") << QList<QList<int>>{{0, 0, 3}} << QList<int>{1, 0, 0} << -1 << move
                                                   << false << "0/fields" << columns;
        // A drag that mixes a table with a column is refused as a whole, although the column alone
        // could be dropped on this target.
        QTest::newRow("table and column") << QList<QList<int>>{{1}, {0, 0, 3}} << QList<int>{0, 0, 0} << -1 << move
                                          << false << "0/fields" << columns;
    }
    void drops()
    {
        QFETCH(QList<QList<int>>, dragged);
        QFETCH(QList<int>, target);
        QFETCH(int, row);
        QFETCH(int, action);
        QFETCH(bool, usable);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        OV_TableDefTreeItemModel model;
        model.setDocument(fixtureTables());
        QModelIndexList indexes;
        // Two cells are taken from each dragged row, as happens when whole rows are selected. The
        // model has to count such a row once.
        for (const QList<int> &path : dragged)
            indexes << indexAt(model, path) << indexAt(model, path, 1);
        std::unique_ptr<QMimeData> payload(model.mimeData(indexes));
        QVERIFY(payload);
        const QModelIndex parent = target.isEmpty() ? QModelIndex() : indexAt(model, target);
        const auto dropAction = Qt::DropAction(action);
        // Whether the drop is usable is asked before it is made, since the drop itself changes the
        // rows. As dropMimeData answers false in each case, a move that worked shows just in the
        // order compared below.
        QCOMPARE(model.canDropMimeData(payload.get(), dropAction, row, 0, parent), usable);
        QVERIFY(!model.dropMimeData(payload.get(), dropAction, row, 0, parent));
        QStringList found;
        if (list.isEmpty()) {
            for (const QJsonValue &table : model.document())
                found << table.toObject().value(QStringLiteral("tableName")).toString();
        } else {
            found = names(at(model.document(), list));
        }
        QCOMPARE(found, expected);
    }

    // A payload not made by this model's drags now is refused.
    void strangePayloadsAreRefused()
    {
        OV_TableDefTreeItemModel model;
        model.setDocument(fixtureTables());
        const QModelIndex target = indexAt(model, {0, 0, 0});
        QMimeData forged;
        // The payload has the right format name but a content that no drag produced, so checking
        // the format alone would not be enough.
        forged.setData(OV_TableDefTreeItemModel::mimeType, QByteArray(40, 'x'));
        QVERIFY(!model.canDropMimeData(&forged, Qt::MoveAction, -1, 0, target));
        QVERIFY(!model.dropMimeData(&forged, Qt::MoveAction, -1, 0, target));
        OV_TableDefTreeItemModel other;
        other.setDocument(fixtureTables());
        // The second model holds the same tables, so the dragged path would fit here as well. The
        // payload must be refused because it comes from another model.
        std::unique_ptr<QMimeData> foreign(other.mimeData({indexAt(other, {0, 0, 3})}));
        QVERIFY(!model.canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, target));
        // The dragged rows went with a reload.
        std::unique_ptr<QMimeData> stale(model.mimeData({indexAt(model, {0, 0, 3})}));
        // Loading the same tables again still makes the earlier drag void, because its items are
        // gone even though the content is equal. The target index is made anew below, since the
        // old one went with the reload too.
        model.setDocument(fixtureTables());
        QVERIFY(!model.canDropMimeData(stale.get(), Qt::MoveAction, -1, 0, indexAt(model, {0, 0, 0})));
        QVERIFY(!model.dropMimeData(stale.get(), Qt::MoveAction, -1, 0, indexAt(model, {0, 0, 0})));
        QCOMPARE(model.document(), fixtureTables());
    }

    // "add fields" adds the number asked for at the top of the group; Cancel
    // adds none.
    void addFields_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        // Each new column is put at the top, so the one made last, new_field_1, comes first. The
        // highest id in Orders is 30308, which belongs to the joined Customer.Name, so new_field_0
        // gets 30309.
        QTest::newRow("two") << 2 << QStringList{"new_field_1", "new_field_0", "Id", "CustomerId", "Note", "Amount"};
        QTest::newRow("cancel") << -1 << QStringList{"Id", "CustomerId", "Note", "Amount"};
    }
    void addFields()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, expected);
        FormEditTableDefItems form(window.get());
        form.model()->setDocument(fixtureTables());
        auto *view = form.findChild<QTreeView *>(QStringLiteral("tvTableDefItems"));
        // The current index is the fields group of Orders, which tells the form where to add the
        // columns.
        view->setCurrentIndex(indexAt(*form.model(), {0, 0}));
        Answerer answerer;
        answerer.value = answer;
        QVERIFY(QMetaObject::invokeMethod(&form, "addFields"));
        QCOMPARE(names(at(form.model()->document(), QStringLiteral("0/fields"))), expected);
        // New columns take ids above the table's highest.
        if (answer > 0)
            QCOMPARE(at(form.model()->document(), QStringLiteral("0/fieldToKey/new_field_0")), QJsonValue(30309));
    }

    // The list editors: what they offer and start at, and what a choice
    // stores. An empty choice leaves the editor as it started.
    void delegateEditors_data()
    {
        // An empty name leaves the foreign key with the table from the fixture. Any other name is
        // set as the referenced table before the editor is created.
        QTest::addColumn<QString>("referencedTable");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("jsonPath");
        QTest::addColumn<QJsonValue>("expected");
        // The order matters, because the position of an action in this list is the number that the
        // model stores for it.
        const QStringList actions{"NO ACTION", "CASCADE", "RESTRICT", "SET NULL"};
        // These are the labels of the editor, compared exactly as spelled. They differ from the
        // names in the document: "Integer" is written as "Int".
        const QStringList types{"Unkown", "Bool", "Integer", "float", "String", "Date", "Time", "DateTime", "Uuid"};
        const QList<int> key{0, 1, 0};
        const QList<int> pair{0, 1, 0, 0, 0};
        QTest::newRow("on delete") << "" << key << 3 << actions << "CASCADE" << "SET NULL" << "0/foreignKeys/0/onDelete"
                                   << QJsonValue("SET NULL");
        QTest::newRow("on update") << "" << key << 4 << actions << "NO ACTION" << "RESTRICT"
                                   << "0/foreignKeys/0/onUpdate" << QJsonValue("RESTRICT");
        QTest::newRow("type chosen") << "" << QList<int>{0, 0, 2} << 2 << types << "String" << "Integer"
                                     << "0/fields/2/type" << QJsonValue("Int");
        // The editor is opened and closed without a choice. Writing it back must store the same
        // type again and not the first entry of the list.
        QTest::newRow("type kept when left") << "" << QList<int>{0, 0, 3} << 2 << types << "Integer" << ""
                                             << "0/fields/3/type" << QJsonValue("Int");
        // The columns are offered in alphabetical order, although Supplier is registered with Id,
        // Name and Code in that order.
        QTest::newRow("referenced column of a registered table")
            << "Supplier" << pair << 2 << QStringList{"Code", "Id", "Name"} << "Id" << "Code"
            << "0/foreignKeys/0/referenceFields/CustomerId" << QJsonValue("Code");
        // Nothing can be offered for a table that the registry does not know, but the box still
        // starts at the stored column and takes a typed name.
        QTest::newRow("referenced column of an unknown table")
            << "Nowhere" << pair << 2 << QStringList{} << "Id" << "Code"
            << "0/foreignKeys/0/referenceFields/CustomerId" << QJsonValue("Code");
        QTest::newRow("key column of an unregistered table") << "" << pair << 3 << QStringList{} << "CustomerId"
                                                             << "Note" << "0/foreignKeys/0/sequence/0" << QJsonValue("Note");
    }
    void delegateEditors()
    {
        QFETCH(QString, referencedTable);
        QFETCH(QList<int>, path);
        QFETCH(int, column);
        QFETCH(QStringList, offered);
        QFETCH(QString, startsAt);
        QFETCH(QString, choice);
        QFETCH(QString, jsonPath);
        QFETCH(QJsonValue, expected);
        // A registered table to refer to.
        OV_TableDef supplier;
        // The registry is a singleton that outlives this test, and the same definition is added
        // again for each data row.
        supplier.setTableName(QStringLiteral("Supplier"));
        supplier.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::QUuid);
        supplier.addField(QStringLiteral("Name"), 2, QMetaType::QString, 80);
        supplier.addField(QStringLiteral("Code"), 3, QMetaType::QString, 20);
        OV_DataObjectManager::instance()->addTableDefs({supplier});
        FormEditTableDefItems form(window.get());
        OV_TableDefTreeItemModel &model = *form.model();
        model.setDocument(fixtureTables());
        if (!referencedTable.isEmpty())
            QVERIFY(model.setData(indexAt(model, {0, 1, 0}, 2), referencedTable));
        auto *view = form.findChild<QTreeView *>(QStringLiteral("tvTableDefItems"));
        QAbstractItemDelegate *delegate = view->itemDelegate();
        const QModelIndex index = indexAt(model, path, column);
        // The editor is a child of the viewport and is also held by the pointer. The pointer is
        // declared after the form, so the editor is deleted first and leaves its parent, and it is
        // not deleted twice.
        std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box);
        // The calls follow the order in which a view uses a delegate: create the editor, fill it
        // from the index, then write it back to the model.
        delegate->setEditorData(box, index);
        QStringList items;
        for (int row = 0; row < box->count(); ++row)
            items << box->itemText(row);
        QCOMPARE(items, offered);
        QCOMPARE(box->currentText(), startsAt);
        // An editable box takes any text, including a name that is not offered. A plain list has
        // to be set by position, and an empty choice leaves it untouched.
        if (box->isEditable())
            box->setCurrentText(choice.isEmpty() ? startsAt : choice);
        else if (!choice.isEmpty())
            box->setCurrentIndex(box->findText(choice));
        delegate->setModelData(box, &model, index);
        QCOMPARE(at(model.document(), jsonPath), expected);
        // The lookups only read the registry.
        QVERIFY(!OV_DataObjectManager::instance()->tableDefsByName().contains(QStringLiteral("Nowhere")));
    }

    // The actions are painted by name.
    void actionsPaintedByName()
    {
        OV_TableDefTreeItemModel model;
        model.setDocument(fixtureTables());
        PaintedDelegate delegate;
        // The same option is used for both calls. After the first it holds "CASCADE", so the
        // second has to clear the text actively to come out empty.
        QStyleOptionViewItem option;
        delegate.initStyleOption(&option, indexAt(model, {0, 1, 0}, 3));
        QCOMPARE(option.text, QStringLiteral("CASCADE"));
        // The model takes the number 7, but there are four actions, at positions 0 to 3. A number
        // without a name is painted as empty text.
        QVERIFY(model.setData(indexAt(model, {0, 1, 0}, 4), 7));
        delegate.initStyleOption(&option, indexAt(model, {0, 1, 0}, 4));
        QCOMPARE(option.text, QString());
    }

    // Storing in the database asks first, names the tables that change, and
    // the program reads what was stored at its next connect.
    void databaseSaveIsReadAtNextConnect()
    {
        // Starts with no stored tables, so that the first question has to list both fixture tables
        // as added.
        QCOMPARE(OV_ConfigManager::instance()->saveSqlTablesArray({}), true);
        {
            // The block ends the life of the form and the answerer before the window that the form
            // was given is closed and reset.
            FormEditTableDefItems form(window.get());
            // Storing is disabled until tables have been read from somewhere. Reading an empty
            // list from the database is enough to enable it.
            QVERIFY(!button(form, "btSaveConfig")->isEnabled());
            button(form, "btLoadConfigFormDB")->click();
            QVERIFY(button(form, "btSaveConfig")->isEnabled());
            form.model()->setDocument(fixtureTables());
            Answerer answerer;
            // With No the question appears but the stored tables have to stay empty.
            answerer.button = QMessageBox::No;
            button(form, "btSaveConfig")->click();
            QCOMPARE(answerer.boxes.size(), 1);
            // The names are listed in alphabetical order, although Orders comes first in the
            // document.
            QVERIFY2(answerer.boxes.first().endsWith(QStringLiteral("\n\nAdded: Customer, Orders")),
                     qPrintable(answerer.boxes.first()));
            QCOMPARE(storedTables(), QJsonArray());
            answerer.button = QMessageBox::Yes;
            button(form, "btSaveConfig")->click();
            // The count goes on from the earlier click. Two means that this click brought up the
            // question and no further box.
            QCOMPARE(answerer.boxes.size(), 2);
            QCOMPARE(storedTables(), fixtureTables());
            // A second store names only the edited table.
            QVERIFY(form.model()->setData(indexAt(*form.model(), {1, 0, 1}), QStringLiteral("FullName")));
            // The edit before this renamed the column Name of Customer. The answer is still Yes,
            // so the change is stored, and Orders must not be named because it is the same as in
            // the database.
            button(form, "btSaveConfig")->click();
            QCOMPARE(answerer.boxes.size(), 3);
            QVERIFY2(answerer.boxes.last().endsWith(QStringLiteral("\n\nChanged: Customer")),
                     qPrintable(answerer.boxes.last()));
        }
        // The stored tables are read when the program connects, so the window is closed and a new
        // one is opened on the same backend.
        window->close();
        window.reset();
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        // value() gives a default definition when the table is missing, so the name is compared
        // first to show that Orders was really read.
        const OV_TableDef orders = OV_DataObjectManager::instance()->tableDefsByName().value(QStringLiteral("Orders"));
        QCOMPARE(orders.tableName(), QStringLiteral("Orders"));
        QCOMPARE(orders.fields().size(), 4);
        const OV_TableDef customer =
            OV_DataObjectManager::instance()->tableDefsByName().value(QStringLiteral("Customer"));
        QCOMPARE(customer.fields().value(1).name(), QStringLiteral("FullName"));
        // Loaded again, the stored tables come back with what the tree hides.
        FormEditTableDefItems form(window.get());
        button(form, "btLoadConfigFormDB")->click();
        // Just Orders is compared with the fixture, since the column of Customer was renamed in
        // the database.
        QCOMPARE(form.model()->document().at(0), fixtureTables().at(0));
    }

    // A failed read is shown and leaves nothing that could be stored over
    // the stored tables.
    void failedReadCannotStore()
    {
        QVERIFY(OV_ConfigManager::instance()->saveSqlTablesArray(fixtureTables()));
        FormEditTableDefItems form(window.get());
        // The first read succeeds and enables storing. The check at the end then shows that the
        // failed read disabled it again, and that it had not simply stayed disabled from the
        // start.
        button(form, "btLoadConfigFormDB")->click();
        QVERIFY(button(form, "btSaveConfig")->isEnabled());
        QCOMPARE(renameConfigItems(true), QString());
        QStringList boxes;
        {
            Answerer answerer;
            // Yes is set so that a question, if one came up, would lead to a real store over the
            // saved tables. With No the test could not tell the difference.
            answerer.button = QMessageBox::Yes;
            button(form, "btLoadConfigFormDB")->click();
            // A click on a disabled button does nothing, so just the box of the failed read is
            // expected.
            button(form, "btSaveConfig")->click();
            // The recorded boxes are kept for later because the checks wait until the table has
            // its name back. A check that failed before that would leave the test with ConfigItems
            // still renamed.
            boxes = answerer.boxes;
        }
        QCOMPARE(renameConfigItems(false), QString());
        QCOMPARE(boxes.size(), 1);
        // "Load config from DB|" has 20 characters, so a size above 21 means that at least two
        // characters of message follow the title.
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Load config from DB|")) && boxes.first().size() > 21,
                 qPrintable(boxes.first()));
        QVERIFY(!button(form, "btSaveConfig")->isEnabled());
        QCOMPARE(storedTables(), fixtureTables());
    }
};

IV_TEST_CLASS(TestTableDefs)
#include "tst_tabledefs.moc"
