// The data types editor of the real main window on every back end: length
// edits (unlimited and the field's limit) are stored and read at the next
// connect, browsing keeps stored lengths the box could not show, a type
// choice reaches every selected row, only data-definition documents are
// installed, and the editor is refused without "Data model". The UI
// elements viewer is empty.

#include "BackendFixture.h"
#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "ModalDialogSteps.h"
#include "ScreenShot.h"
#include "RightsUsers.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_DataParameter.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_UserGroup.h"
#include "datadefadmin/OV_DataDefTreeItemModel.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_ConfigManager.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "gui/datadefadmin/DataDefItemsDialog.h"
#include "gui/datadefadmin/DataTypesDialog.h"
#include "gui/datadefadmin/FormEditDataDefintion.h"
#include "gui/datadefadmin/FormEditDataDefItems.h"
#include "users/OV_AccessRights.h"

#include <QAction>
#include <QApplication>
#include <QBinaryJson>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

using Scope = OV_AccessRights::Scope;

const QString kPassword = QStringLiteral("Typen 4 wort");
// Text fields of the article with their declared lengths.
const QString kLong = QStringLiteral("STAMMARTIKEL"); // 255
const QString kShort = QStringLiteral("ARTIKELEINHEIT"); // 75
// Mostly the row to move to when another one has to be left, since leaving a row is what stores
// its edit.
const QString kOther = QStringLiteral("SUBMARKE"); // 75

// Records message boxes as "title|text" and answers them with OK; file
// dialogs choose the file set.
class DialogUser
{
public:
    // Modal dialogs block the code that opens them but run an event loop of their own, in which
    // this timer still fires. An object created before the click can therefore answer boxes that
    // open during it. The timer is a member, so polling ends with the object.
    DialogUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(10);
    }
    // In the order in which the boxes appeared. Tests check the number too, so an unexpected extra
    // box fails them.
    QStringList boxes;
    // Path to choose in a file dialog. Left empty, the dialog is cancelled.
    QString file;

private:
    void act()
    {
        // The innermost modal window. While only the data types window is open, both casts below
        // give null and the tick does nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Recorded before the box is closed, because the code that opened it may destroy it
            // afterwards.
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (file.isEmpty()) {
                files->reject();
                return;
            }
            chooseInFileDialog(files, file);
            // QFileDialog declares done() as protected, so the call goes through the base class,
            // where it is public. It is virtual and still reaches the file dialog's own version.
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        }
    }
    QTimer m_timer;
};

// The row whose name (value 356) is the text, depth first.
QModelIndex rowNamed(const QAbstractItemModel *model, const QString &name, const QModelIndex &parent = QModelIndex())
{
    // Looks at column 0 only, and at a row itself before the rows below it. If a name occurs
    // twice, the first in this order wins. An invalid index means that no row has the name.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(356).toString() == name)
            return index;
        const QModelIndex below = rowNamed(model, name, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

QTreeView *treeOf(FormEditDataDefintion *form)
{
    return form->findChild<QTreeView *>(QStringLiteral("tvDataDefinitionItems"));
}

QSpinBox *lengthBoxOf(FormEditDataDefintion *form)
{
    return form->findChild<QSpinBox *>(QStringLiteral("spMaxLength"));
}

// Makes the row of the name current; false when the tree has none.
bool makeCurrent(FormEditDataDefintion *form, const QString &name)
{
    // Searches the model the view shows, so a row hidden by the filter counts as missing. Changing
    // the current row also leaves the previous one, and the form stores a pending edit at that
    // moment; tests call this for that effect as well. The form's own currentName() is compared at
    // the end, to make sure it has followed the tree.
    QTreeView *tree = treeOf(form);
    const QModelIndex index = rowNamed(tree->model(), name);
    if (!index.isValid())
        return false;
    tree->setCurrentIndex(index);
    return form->currentName() == name;
}

void chooseType(FormEditDataDefintion *form, const QString &text)
{
    auto *types = form->findChild<QComboBox *>(QStringLiteral("cbDataType"));
    const int row = types->findText(text);
    // Setting the index in code does not emit activated(), which QComboBox sends only for a user's
    // choice. It is emitted by hand so that the form reacts as it would to a click.
    types->setCurrentIndex(row);
    Q_EMIT types->activated(row);
}

// Reads through the config manager rather than from the objects in memory, so tests can tell what
// was stored from what is merely held by the process.
QByteArray storedValue(const QString &name)
{
    QByteArray data;
    OV_ConfigManager::instance()->readConfigValue(name, QStringLiteral("dataconfig"), data);
    return data;
}

// The stored data types by name.
QHash<QString, QJsonObject> storedTypes()
{
    // A value that cannot be parsed gives an empty hash, since each step of the Qt JSON chain
    // falls back to an empty object or array. If a name is listed twice, the later entry replaces
    // the earlier.
    QHash<QString, QJsonObject> byName;
    const QJsonArray list = QJsonDocument::fromJson(storedValue(QStringLiteral("datatypes")))
                                .object()
                                .value(QStringLiteral("DataTypes"))
                                .toArray();
    for (const QJsonValue &entry : list)
        byName.insert(entry.toObject().value(QStringLiteral("dataDefId")).toString(), entry.toObject());
    return byName;
}

void putParameter(const QString &name, int type, int length)
{
    // Changes only what the process holds. To have it stored, a test must call saveDataTypes()
    // afterwards. The parameter is built from scratch, so only name, type and length are given.
    OV_DataParameter parameter;
    parameter.setDataDefId(name);
    parameter.setVariantType(type);
    parameter.setMaxLength(length);
    OV_DataObjectManager::instance()->setDataParameters({parameter});
}

} // namespace

// All tests share one database and one main window, and nothing is reset between them. Each test
// therefore first sets the lengths and types it depends on. Steps run inside a modal dialog
// through inDataTypes(), and their effect is read back through storedTypes(), storedValue() or the
// data object manager.
class DataTypesTest : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Replaced by reconnect(), so pointers to the window or its children must not be kept across
    // that call.
    std::unique_ptr<MainWindow> window;
    // Holds the documents written for the install test and is removed together with the test
    // object.
    QTemporaryDir dir;

    // Looked up on every use, because the actions belong to the window and are gone once
    // reconnect() has replaced it.
    QAction *action(const QString &name) const { return window->findChild<QAction *>(name); }

    // Runs the steps in the data types window opened through the menu.
    bool inDataTypes(const std::function<void(DataTypesDialog *)> &steps)
    {
        // The menu action blocks until the dialog closes, so the steps run while it is open and
        // may refer to locals of the calling test. The result is false if they could not be run,
        // and callers have to check it: otherwise a dialog that never opened would pass unnoticed.
        return runInModalDialog<DataTypesDialog>(action(QStringLiteral("actionDataTypes")), steps);
    }

    // Opens a new main window on the same back end, which reads the stored configuration again.
    // The old window is closed and destroyed first, so the two never exist side by side. Returns
    // the problem as text, empty on success.
    QString reconnect()
    {
        window->close();
        window.reset();
        return MainWindowFixture::openOnBackend(fixture, window);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("datatypes")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
    }
    void cleanupTestCase()
    {
        // The window is null if the set-up failed before opening it. It goes before the fixture,
        // whose database it uses.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // A length typed into the box is stored when the row is left, held at
    // the field's declared length, and read again at the next connect.
    void lengthEditStoredAndReadAtNextConnect_data()
    {
        // The limit is the largest value the box is expected to allow, which is the field's
        // declared length; -1 stands for unlimited. The row with 400 expects 255, as the box cuts
        // the value down.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("entered");
        QTest::addColumn<int>("stored");
        QTest::newRow("unlimited") << kLong << 255 << -1 << -1;
        QTest::newRow("the field's limit") << kLong << 255 << 255 << 255;
        QTest::newRow("beyond the limit") << kLong << 255 << 400 << 255;
        QTest::newRow("shorter field") << kShort << 75 << 42 << 42;
    }
    void lengthEditStoredAndReadAtNextConnect()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(int, entered);
        QFETCH(int, stored);
        // Failures inside the steps are collected as text. A QVERIFY there would return from the
        // lambda only and let the test run on, so the check is made after the dialog has closed.
        QString failure;
        const bool ran = inDataTypes([&](DataTypesDialog *dialog) {
            FormEditDataDefintion *form = dialog->form();
            if (!makeCurrent(form, field)) {
                failure = QStringLiteral("no row ") + field;
                return;
            }
            QSpinBox *box = lengthBoxOf(form);
            // The minimum has to be -1, or the box could not show "unlimited" and would raise it
            // to its lowest value.
            if (box->minimum() != -1 || box->maximum() != limit)
                failure = QStringLiteral("range %1..%2").arg(box->minimum()).arg(box->maximum());
            // Only for pictures, and only in one data row. The type is set to "String" so that the
            // page with the length box shows; the checks below look at the length alone.
            if (IvTest::shotsWanted() && QTest::currentDataTag() == QByteArray("unlimited")) {
                chooseType(form, QStringLiteral("String"));
                dialog->resize(1100, 640);
                treeOf(form)->resizeColumnToContents(0);
                treeOf(form)->scrollTo(treeOf(form)->currentIndex(), QAbstractItemView::PositionAtCenter);
                IvTest::shoot(dialog, "data-types.png");
            }
            // QSpinBox holds a value within its range: 400 becomes 255 here, while -1 and 42 are
            // taken as they are.
            box->setValue(entered);
            // Moving to another row is what stores the new length; without it the entered value
            // would still be only in the box.
            if (!makeCurrent(form, kOther))
                failure = QStringLiteral("no row ") + kOther;
        });
        QVERIFY(ran);
        QCOMPARE(failure, QString());
        // -7 is returned if the entry or its length is missing. The plain toInt() would give 0
        // then, which could be taken for a stored length.
        QCOMPARE(storedTypes().value(field).value(QStringLiteral("maxLen")).toInt(-7), stored);

        // What the process holds is overwritten; the next connect reads the
        // stored value again.
        putParameter(field, 0, 3);
        // The length 3 set above was not saved, so it has to disappear. If it were still there,
        // the connect would not have read the stored types.
        QCOMPARE(reconnect(), QString());
        QCOMPARE(OV_DataObjectManager::instance()->dataParameters().value(field).maxLength(), stored);
    }

    // Making a row current and leaving it keeps a stored length, also one
    // a 0..99 box cannot show.
    void browsingKeepsStoredLength_data()
    {
        // Lengths that a narrow box would alter merely by showing them: one below zero, one above
        // 99, and 1000, which exceeds even the field's 255. Zero must not turn into -1 either.
        QTest::addColumn<int>("length");
        QTest::newRow("unlimited") << -1;
        QTest::newRow("zero") << 0;
        QTest::newRow("above 99") << 150;
        QTest::newRow("beyond the field's limit") << 1000;
    }
    void browsingKeepsStoredLength()
    {
        QFETCH(int, length);
        putParameter(kLong, 10, length);
        // Stored without the dialog, because the box would not accept a length like 1000.
        QVERIFY(OV_ConfigManager::instance()->saveDataTypes());
        const QByteArray before = storedValue(QStringLiteral("datatypes"));
        QString failure;
        QVERIFY(inDataTypes([&](DataTypesDialog *dialog) {
            FormEditDataDefintion *form = dialog->form();
            // Shows the row, leaves it and then leaves the next one as well. The operands run from
            // left to right, so the order of the visits is fixed.
            if (!makeCurrent(form, kLong) || !makeCurrent(form, kOther) || !makeCurrent(form, kShort))
                failure = QStringLiteral("rows missing");
        }));
        QCOMPARE(failure, QString());
        const QJsonObject entry = storedTypes().value(kLong);
        QCOMPARE(entry.value(QStringLiteral("maxLen")).toInt(-7), length);
        // Checked in memory as well as in the store, since a wrong value in only one of them would
        // spread with the next save or connect.
        QCOMPARE(OV_DataObjectManager::instance()->dataParameters().value(kLong).maxLength(), length);
        QVERIFY(!before.isEmpty());
    }

    // A type chosen with several rows selected reaches all of them, is
    // stored, and the text page shows for "String".
    void typeChoiceReachesSelectedRows()
    {
        // The lengths 10 and 11 differ on purpose: the last check can then tell whether the second
        // row kept its own length or was given that of the current row.
        putParameter(kShort, 2, 10);
        putParameter(kOther, 2, 11);
        QString failure;
        QVERIFY(inDataTypes([&](DataTypesDialog *dialog) {
            FormEditDataDefintion *form = dialog->form();
            QTreeView *tree = treeOf(form);
            if (!makeCurrent(form, kShort)) {
                failure = QStringLiteral("no row");
                return;
            }
            // Select without Clear adds this row and keeps the current one selected. The current
            // row stays kShort, so the form still works on that one when the type is chosen.
            tree->selectionModel()->select(rowNamed(tree->model(), kOther),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            chooseType(form, QStringLiteral("String"));
            auto *pages = form->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
            if (pages->currentWidget()->objectName() != QStringLiteral("pageStringParam"))
                failure = QStringLiteral("page ") + pages->currentWidget()->objectName();
        }));
        QCOMPARE(failure, QString());
        const QHash<QString, QJsonObject> stored = storedTypes();
        for (const QString &name : {kShort, kOther})
            QCOMPARE(stored.value(name).value(QStringLiteral("type")).toString(), QStringLiteral("String"));
        // Only the type is passed on to the other selected rows; the length of 11 stays.
        QCOMPARE(stored.value(kOther).value(QStringLiteral("maxLen")).toInt(), 11);
    }

    // "Update data types from DB definition" gives the rows the proxy
    // shows their field's type and length, leaves hidden rows alone and
    // stores nothing by itself.
    void updateFromDefinitionTakesShownRows()
    {
        // Both start with type 0 and with lengths that are not the declared ones, so each change
        // by the button is visible, and so is each row it left alone.
        putParameter(kLong, 0, 7);
        putParameter(kShort, 0, 8);
        QVERIFY(OV_ConfigManager::instance()->saveDataTypes());
        const QByteArray before = storedValue(QStringLiteral("datatypes"));
        OV_DataDefinitionItemSortFilterProxyModel *proxy = OV_DataDefinitionItemSortFilterProxyModel::instance();
        // The proxy is one shared instance that outlives the dialog. Its pattern is kept so that
        // the tests that follow see the rows they expect.
        const QString pattern = proxy->filterPattern();
        proxy->setFilterPattern(kLong);
        QString failure;
        QVERIFY(inDataTypes([&](DataTypesDialog *dialog) {
            // Makes sure that the filter really hides the row. If it were shown, its update would
            // be correct and the check below would fail for the wrong reason.
            if (rowNamed(treeOf(dialog->form())->model(), kShort).isValid())
                failure = QStringLiteral("the filter shows ") + kShort;
            dialog->findChild<QAbstractButton *>(QStringLiteral("btUpdateDataTypesFromDbDefinition"))->click();
        }));
        // Put back before the comparisons, because each of them leaves the function when it fails.
        proxy->setFilterPattern(pattern);
        QCOMPARE(failure, QString());
        const QHash<QString, OV_DataParameter> parameters = OV_DataObjectManager::instance()->dataParameters();
        QCOMPARE(parameters.value(kLong).variantType(), int(QMetaType::QString));
        // From 7 to the declared 255, while the hidden kShort keeps type 0 and length 8.
        QCOMPARE(parameters.value(kLong).maxLength(), 255);
        QCOMPARE(parameters.value(kShort).variantType(), 0);
        QCOMPARE(parameters.value(kShort).maxLength(), 8);
        // The new values are in memory only; the stored document has to be the same byte for byte
        // as before the click.
        QCOMPARE(storedValue(QStringLiteral("datatypes")), before);
    }

    // Only a document the definition loader takes is installed; everything
    // else is refused with a message and stores nothing.
    void installOnlyDefinitionDocuments_data()
    {
        // The message is only the start of the expected "title|text", so the details that follow,
        // such as the parser's error, are left open. The refused rows go from broken syntax over
        // wrong JSON types to names that do not fit a table or a field.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("error|The file is no data-definition document:");
        QTest::newRow("syntax error") << QByteArray("{\"tableDefs\": [") << false
                                      << QStringLiteral("error|Encountered an invalid JSON error while installing DB file: "
                                                        "Invalid json error : ");
        QTest::newRow("empty object") << QByteArray("{}") << false << refused;
        QTest::newRow("array") << QByteArray("[{\"tableDefs\": []}]") << false << refused;
        QTest::newRow("tables no array") << QByteArray("{\"tableDefs\": 5}") << false << refused;
        QTest::newRow("table entry no object") << QByteArray("{\"tableDefs\": [1]}") << false << refused;
        QTest::newRow("table name with SQL")
            << QByteArray("{\"tableDefs\": [{\"tableName\": \"x; DROP TABLE Article\"}]}") << false << refused;
        QTest::newRow("article field name with space")
            << QByteArray("{\"articleFields\": [{\"name\": \"a b\", \"type\": \"String\", \"length\": 5}]}") << false
            << refused;
        QTest::newRow("definition without name") << QByteArray("{\"dataDef\": [{}]}") << false << refused;
        QTest::newRow("small document")
            << QByteArray("{\"dataDef\": [{\"dataDefId\": \"extra\"}], \"articleFields\": "
                          "[{\"name\": \"EXTRA_TEXT\", \"type\": \"String\", \"length\": 20}]}")
            << true << QStringLiteral("Installed|config file Installed");
        QFile shipped(QStringLiteral(":/files/dbconf.json"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // Comes last, so that the shipped definition is the one stored when the later tests run,
        // and not the small document of the row before.
        QTest::newRow("shipped document") << shipped.readAll() << true << QStringLiteral("Installed|config file Installed");
    }
    void installOnlyDefinitionDocuments()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, installed);
        QFETCH(QString, message);
        // Named after the data row, so each row has a file of its own in the temporary folder.
        const QString path = dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        // Closing writes out what is still buffered; the dialog would otherwise read an incomplete
        // document.
        file.close();
        const QByteArray before = storedValue(QStringLiteral("dbdefinition"));

        // Created before the dialog opens, since it has to answer the file dialog and then the
        // message box, both of which come up during the click.
        DialogUser user;
        user.file = path;
        QVERIFY(inDataTypes([](DataTypesDialog *dialog) {
            dialog->findChild<QAbstractButton *>(QStringLiteral("btInstallDBConfigFile"))->click();
        }));
        // Exactly one box, whether the document is installed or refused.
        QCOMPARE(user.boxes.size(), 1);
        QVERIFY2(user.boxes.first().startsWith(message), qPrintable(user.boxes.first()));
        const QByteArray after = storedValue(QStringLiteral("dbdefinition"));
        // An installed document is kept in Qt's binary JSON form, so it is compared as a document
        // and not by its bytes. A refused one must leave the stored bytes as they were.
        if (installed)
            QCOMPARE(QBinaryJson::fromBinaryData(after), QJsonDocument::fromJson(content));
        else
            QCOMPARE(after, before);
    }

    // Cancel in the file dialog stores nothing and shows nothing.
    void installCancelledWritesNothing()
    {
        const QByteArray before = storedValue(QStringLiteral("dbdefinition"));
        // No file is set, so the file dialog is rejected.
        DialogUser user;
        QVERIFY(inDataTypes([](DataTypesDialog *dialog) {
            dialog->findChild<QAbstractButton *>(QStringLiteral("btInstallDBConfigFile"))->click();
        }));
        QCOMPARE(user.boxes, QStringList());
        QCOMPARE(storedValue(QStringLiteral("dbdefinition")), before);
    }

    // The UI elements viewer opens from the menu and shows an empty tree
    // of three columns without captions.
    void uiElementsViewerIsEmpty()
    {
        // The start values differ from the expected ones, so the checks cannot pass if the steps
        // never ran.
        int rows = -1;
        int columns = -1;
        QString caption = QStringLiteral("unset");
        QVERIFY(runInModalDialog<DataDefItemsDialog>(action(QStringLiteral("actionUI_Elements")),
                                                     [&](DataDefItemsDialog *dialog) {
                                                         auto *tree = dialog->findChild<QTreeView *>(
                                                             QStringLiteral("tvDataDefItems"));
                                                         rows = tree->model()->rowCount();
                                                         columns = tree->model()->columnCount();
                                                         caption = tree->model()->headerData(0, Qt::Horizontal).toString();
                                                         // An activation without a valid index must do no
                                                         // harm in the empty tree.
                                                         Q_EMIT tree->activated(QModelIndex());
                                                     }));
        QCOMPARE(rows, 0);
        QCOMPARE(columns, 3);
        QCOMPARE(caption, QString());
    }

    // Without "Data model" the entry is disabled, its slot refuses and
    // nothing is stored.
    void refusedWithoutDataModel()
    {
        // The users added here stay in the database, so this test has to be the last: with rights
        // in force, the earlier ones could be refused the editor.
        const QUuid client = ORV_Db_Controller::instance()->clientId();
        QVERIFY(RightsUsers::addUser(QStringLiteral("root"), QStringLiteral("Administration"), kPassword, client));
        QVERIFY(RightsUsers::addUser(QStringLiteral("ivo"), QStringLiteral("Import setup"), kPassword, client));
        OV_AccessRights *rights = OV_AccessRights::instance();
        // This user's group covers another area than "Data model", so the refusal below comes from
        // the missing right and not from a missing sign-in.
        QCOMPARE(rights->signIn(QStringLiteral("ivo"), kPassword), OV_AccessRights::SignIn::SignedIn);
        rights->refresh();
        // If the rights were not in force, the checks that follow would say nothing about them.
        QVERIFY(rights->inForce());

        const QByteArray before = storedValue(QStringLiteral("datatypes"));
        QVERIFY(!action(QStringLiteral("actionDataTypes"))->isEnabled());
        {
            DialogUser user;
            // The slot is called directly because a disabled action does not emit triggered(). The
            // slot has to refuse on its own account, not just rely on the disabled entry.
            window->on_actionDataTypes_triggered();
            QCOMPARE(user.boxes.size(), 1);
            // Only the part after the title is compared, with the separator, so the box must show
            // the whole refusal text and nothing else.
            QVERIFY2(user.boxes.first().endsWith(QLatin1Char('|') + OV_AccessRights::refusalText(Scope::DataModel)),
                     qPrintable(user.boxes.first()));
        }
        QCOMPARE(storedValue(QStringLiteral("datatypes")), before);
        // Ends the session, so the window is not closed under this user in cleanupTestCase().
        rights->signOut();
    }
};

IV_TEST_CLASS(DataTypesTest)
#include "tst_datatypes.moc"
