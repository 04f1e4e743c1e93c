// A new user's first job in the real main window, step by step through its
// menus and dialogs: Configuration > Import > Import Profiles makes a
// profile, its entry and its mapping from scratch; Standard Import (Ctrl+I)
// reads the supplier's Windows-1252 file with decimal commas; a new XML
// profile and Multiple Publish (Ctrl+Q) write the assortment; Expert Search
// (Ctrl+F) and the list's search field find an imported article. Each step
// checks what reached the database or the file.

#include "BackendFixture.h"
#include "ExportProfileRunSteps.h"
#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "ScreenShot.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "gui/articletools/ExpertSearch.h"
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"
#include "gui/exportprofiles/ExportProgressDialog.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"
#include "gui/import/CsvImportSelectProfileDialog.h"
#include "gui/import/ImportCsvDialog.h"
#include "gui/profileeditors/EditNameDescDialog.h"
#include "gui/profileeditors/FormEditImportMapping.h"
#include "gui/profileeditors/FormMappingProfileEntry.h"
#include "gui/profileeditors/FormMappingProfiles.h"
#include "gui/profileeditors/ImportProfileDialog.h"
#include "models/OV_ImportCsvEntryModel.h"
#include "profiles/OV_DefinedConstValuesModel.h"
#include "profiles/OV_ImportColumnModel.h"
#include "profiles/OV_MappingStore.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The steps share these values, so the file that is written and the results that are expected
// change together. The prices are the exception: 12,50 and 3,99 are literals in supplierFile() and
// come back as 12.5 and 3.99 in the checks of standardImport() and multiplePublish(). A new kEanB
// must not contain the middle digits of kEanA, and "Größe" must stay in kTextB alone, because
// findTheArticle() expects one hit for each.
const QString kProfile = QStringLiteral("Lieferant Nord");
const QString kMapping = QStringLiteral("Lieferant Nord CSV");
const QString kPublish = QStringLiteral("Shop");
const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");
const QString kTextA = QStringLiteral("Schraube Müller");
const QString kTextB = QStringLiteral("Dübel Größe 8");

// The supplier's file: Windows-1252, ";", a header row, decimal commas.
QByteArray supplierFile()
{
    // The first data row becomes "4006381333931;Schraube Müller;12,50": the comma stays inside its
    // value because ";" is the separator. toLatin1() cannot carry characters above U+00FF, so a
    // text with a euro sign would not survive it, although Windows-1252 has one. Keep the
    // constants within Latin-1.
    const QString text = QStringLiteral("EAN;Bezeichnung;Preis\r\n%1;%2;12,50\r\n%3;%4;3,99\r\n")
                             .arg(kEanA, kTextA, kEanB, kTextB);
    // The umlauts of the file are Latin-1 code points, as Windows-1252 has them.
    return text.toLatin1();
}

template<typename T>
T *child(const QObject *parent, const char *name)
{
    // The search goes through all descendants, not just direct children, and returns null when
    // none has both this type and this object name. Most callers use the result directly, so the
    // names have to match those of the forms.
    return parent->findChild<T *>(QLatin1String(name));
}

// The action reached as a user does: the menus of the path, each an entry
// of the one before, from the window's menu bar on.
QAction *menuAction(MainWindow *window, const QStringList &menus, const QString &action)
{
    QWidget *at = window->menuBar();
    for (const QString &name : menus) {
        auto *menu = window->findChild<QMenu *>(name);
        // A menu that exists somewhere in the window is not enough. It must be an entry of the
        // menu or bar reached so far, otherwise the path is one a user could not click through,
        // and the result is null.
        if (!menu || !at->actions().contains(menu->menuAction()))
            return nullptr;
        at = menu;
    }
    // Only direct entries of the last menu count. An action that sits one submenu deeper gives
    // null, so the path has to name that submenu too.
    for (QAction *entry : at->actions()) {
        if (entry->objectName() == action)
            return entry;
    }
    return nullptr;
}

// Answers the modal windows as a user: an input dialog gets the next name
// typed and Return, the mapping name dialog the mapping's name, ";" and
// the start row 1, a file dialog the file, a message box OK ("title|text"
// kept).
class User
{
public:
    User()
    {
        // A modal dialog runs an event loop of its own inside the click that opened it, and this
        // timer ticks in that loop. The object must therefore exist, with its names and file set,
        // before the click; once the click returns, the dialog has been answered and the recorded
        // values can be read.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    // Used up from the front, one name for each input dialog. An input dialog that finds the list
    // empty is rejected, so an unexpected question is cancelled instead of blocking the test.
    QStringList names;
    QString file;
    QStringList boxes;
    // Stays -1 as long as no mapping name dialog was answered, which tells "not shown" apart from
    // a real start row.
    int startRowShown = -1;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // One tick answers at most the one window that is modal at that moment. Without a modal
        // window each cast gives null and the tick does nothing.
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            if (names.isEmpty()) {
                input->reject();
                return;
            }
            auto *edit = input->findChild<QLineEdit *>();
            QTest::keyClicks(edit, names.takeFirst());
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto *dialog = qobject_cast<EditNameDescDialog *>(modal)) {
            QTest::keyClicks(child<QLineEdit>(dialog, "edName"), kMapping);
            QTest::mouseClick(child<QAbstractButton>(dialog, "rbSemi"), Qt::LeftButton);
            auto *start = child<QSpinBox>(dialog, "spStartRow");
            // Presses Up until the box shows at least 1: from 0 that is one press, and a box
            // already at 1 or more is left alone. The value kept afterwards is the one really
            // shown, so a dialog starting at 2 would be noticed by the caller's comparison with 1.
            while (start->value() < 1)
                QTest::keyClick(start, Qt::Key_Up);
            startRowShown = start->value();
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            chooseInFileDialog(files, file);
            // QFileDialog declares done() protected while QDialog has it public, so the call goes
            // through the base class. It is virtual and still runs the file dialog's own version,
            // which needs the file chosen in the line before.
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QTimer m_timer;
};

// Types the text key by key; letters outside ASCII as the keyboard sends
// them, a key event with the text.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // For "Dübel" the letters D, b, e and l go through keyClick() and ü is sent as a key event
        // with its text. The loop works on UTF-16 units, so a character outside the basic plane
        // would arrive as two halves.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks the middle of the first cell of the row.
void clickRow(QAbstractItemView *view, const QModelIndex &row)
{
    // The click position is computed in viewport coordinates. A row scrolled out of sight has a
    // rectangle outside the viewport, and the click would miss it.
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
}

// Compares the displayed text of column 0 exactly, for top-level rows only, and takes the first
// match. Without one the index is invalid, which callers can test with isValid().
QModelIndex rowNamed(const QAbstractItemModel *model, const QString &name)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return QModelIndex();
}

// F2 on the cell, the text typed into its editor, Return.
bool typeIntoCell(QAbstractItemView *view, const QModelIndex &cell, const QString &text)
{
    view->scrollTo(cell);
    // F2 opens the editor of the current cell, so the cell has to be made current before the key
    // is sent.
    view->setCurrentIndex(cell);
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    // The editor is a child of the viewport. A closed editor is hidden first and deleted later, so
    // one from the cell edited before may still be among the children; the visibility test passes
    // over it.
    for (QLineEdit *edit : view->viewport()->findChildren<QLineEdit *>()) {
        if (edit->isVisible())
            editor = edit;
    }
    if (!editor)
        return false;
    // With the old content selected, the first typed letter replaces it. Otherwise the text would
    // be added to what the cell already held and the wait below would time out and give false.
    editor->selectAll();
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text queued.
    return QTest::qWaitFor([&] { return cell.data(Qt::EditRole).toString() == text; }, 2000);
}

// The item's context menu, and its entry of the text triggered.
bool chooseFromContextMenu(QAbstractItemView *view, const QString &entry)
{
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    // This works for a menu that is shown without blocking: sendEvent() has returned and the popup
    // is still open. The event is sent to the viewport, where an item view receives its mouse and
    // menu events.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction *action : menu->actions()) {
        // The text is compared exactly, including trailing blanks, so the caller passes "Add new
        // const value " with its blank at the end.
        if (action->text() == entry) {
            // The menu is closed before the action runs, as when a user picks an entry, so no
            // popup is open while the action works. Even a menu that deletes itself on closing
            // does so later in the event loop, so the action is still there to trigger.
            menu->close();
            action->trigger();
            return true;
        }
    }
    menu->close();
    return false;
}

// The drag of the rows ends on the field's row of the tree view: enter,
// move and drop events there, as the view receives them.
bool dropOnField(QTreeView *view, QMimeData *mime, const QModelIndex &field)
{
    view->scrollTo(field);
    const QPoint at = view->visualRect(field).center();
    // The three events use the same point and must come in this order, because an item view works
    // out the drop position while it handles the move. The events do not take over the mime data;
    // the caller keeps it alive until this function returns.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dropped);
    // True says that the view took the drop, not what it did with it. What was assigned has to be
    // checked in the model, as profileAndMapping() does with targetField().
    return enter.isAccepted() && dropped.isAccepted();
}

} // namespace

// The steps build on each other and run in the order of their declaration, on one database and one
// window set up in initTestCase(). profileAndMapping() makes the profile, standardImport() uses it
// to bring in two articles, and multiplePublish() and findTheArticle() expect exactly those two. A
// step run by itself or moved up finds its data missing.
class TestFirstJob : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_dir;
    QUuid m_poolId;
    // Null until profileAndMapping() has made and selected the profile. standardImport() tests it
    // first, so a failure there points at the earlier step.
    QUuid m_profileId;

    QString sourceDir() const { return m_dir.path() + QStringLiteral("/lieferant"); }
    Orvelo_DB_Connection connection() const { return ORV_Db_Controller::instance()->connection(); }
    const OV_SqlDialect &dialect() const { return OV_SqlDialect::dialect(connection().dialectKind()); }

    // EAN -> the column's value, of the pool's articles.
    QMap<QString, QString> articles(const QString &column)
    {
        // Table and column names are quoted and the id is converted by the dialect of the open
        // connection, so the same query text fits the different backends the fixture may run on.
        const OV_SqlDialect &d = dialect();
        QSqlQuery query(connection().database());
        query.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                          .arg(d.quote(QStringLiteral("EAN")), d.quote(column), d.quote(QStringLiteral("Article")),
                               d.quote(QStringLiteral("AssortmentId"))));
        query.addBindValue(d.uuidValue(m_poolId));
        QMap<QString, QString> out;
        // A failed query comes back as a single entry "error" with the database's message. The
        // caller's comparison then fails and does not mistake the failure for an empty table.
        if (!query.exec())
            return {{QStringLiteral("error"), query.lastError().text()}};
        // The map is keyed by EAN, so two articles with the same EAN would appear as one. The
        // number of articles is checked separately in standardImport(), by the job's "New Items"
        // and the rows of the list.
        while (query.next())
            out.insert(query.value(0).toString(), query.value(1).toString());
        return out;
    }

    // EAN -> the sales price, of the pool's articles.
    QMap<QString, double> prices()
    {
        const OV_SqlDialect &d = dialect();
        QSqlQuery query(connection().database());
        // The inner join leaves out articles without a price, so a missing price shows as a
        // missing key. Several prices of one article would collapse into the last one read.
        query.prepare(QStringLiteral("SELECT a.%1, p.%2 FROM %3 a JOIN %4 p ON p.%5 = a.%6 WHERE a.%7 = ?")
                          .arg(d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("PREIS")),
                               d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("Prices")),
                               d.quote(QStringLiteral("ArticleId")), d.quote(QStringLiteral("Id")),
                               d.quote(QStringLiteral("AssortmentId"))));
        query.addBindValue(d.uuidValue(m_poolId));
        QMap<QString, double> out;
        if (query.exec()) {
            while (query.next())
                out.insert(query.value(0).toString(), query.value(1).toDouble());
        }
        return out;
    }

    // Called before the shortcuts Ctrl+I, Ctrl+Q and Ctrl+F: a window shortcut reaches its action
    // only while its window is the active one, and a dialog closed just before may have taken that
    // away.
    bool activateWindow()
    {
        QApplication::setActiveWindow(m_window.get());
        return QTest::qWaitForWindowActive(m_window.get());
    }

    // The field's row in the editor's tree, as the view shows it: "VK_PREIS/PREIS".
    static QModelIndex fieldRow(FormEditImportMapping *editor, const QString &path)
    {
        OV_DataDefinitionItemModel *tree = editor->targetModel();
        // The path starts below the first top-level item of the model. "VK_PREIS/PREIS" goes from
        // there to the child VK_PREIS and on to its child PREIS; once a name is not found the node
        // stays null to the end.
        OV_DataDefinitionItem *node = tree->item(tree->index(0, 0));
        for (const QString &name : path.split(QLatin1Char('/'))) {
            node = node ? node->child(name, 0) : nullptr;
        }
        // The tree view shows the proxy model, so the source index must be mapped before the view
        // can scroll to it or give its rectangle. An unknown path gives an invalid index.
        return node ? editor->targetProxy()->mapFromSource(tree->indexOfItem(node)) : QModelIndex();
    }

    static int columnRow(const OV_ImportColumnModel *columns, const QString &name)
    {
        for (int row = 0; row < columns->rowCount(); ++row) {
            if (columns->columnAt(row).name() == name)
                return row;
        }
        return -1;
    }

    // Finds the column by its shown title, so the checks do not depend on the order of the
    // columns. Gives -1 when no title matches exactly.
    static int headerColumn(const QAbstractItemModel *model, const QString &title)
    {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The order matters here: the backend is set up first, the window is opened on it, and the
        // pool's id is read after that from the controller of the opened window.
        IV_REQUIRE_NO_PROBLEM(m_fixture.setUp(QStringLiteral("firstjob")) ? QString() : m_fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(m_fixture, m_window), QString());
        m_poolId = MainController::instance()->poolAssortmentId();
        QVERIFY(!m_poolId.isNull());
        QVERIFY(QDir().mkpath(sourceDir()));
        QFile file(sourceDir() + QStringLiteral("/artikel_2026.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(supplierFile()), qint64(supplierFile().size()));
        // Closing writes out what is still buffered, so the complete file is on disk before the
        // editor or the import reads it.
        file.close();
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(activateWindow());
    }

    void cleanupTestCase()
    {
        // The window may still be null when initTestCase() stopped early. It is closed and
        // destroyed before the fixture it was opened on is torn down.
        if (m_window)
            m_window->close();
        m_window.reset();
        m_fixture.tearDown();
    }

    // Configuration > Import > Import Profiles: "+" (a profile), "New profile
    // entry", "Create" mapping (name, ";", start row 1), the file loaded into the
    // editor, columns dropped onto EAN, TEXT1 and VK_PREIS/PREIS, the
    // price's format string ",", its key fields as constants; saved; the
    // entry's folder, file pattern and Windows-1252 by its common name.
    void profileAndMapping()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        QAction *action = menuAction(m_window.get(), {QStringLiteral("menuValidation"), QStringLiteral("menuImport_2")},
                                     QStringLiteral("actionCSV_Import_Profiles"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        ImportProfileDialog *dialog = m_window->findChild<ImportProfileDialog *>();
        // The dialog may be a child of the main window or a top-level window without a parent, so
        // both are searched. trigger() has returned while the dialog is open, so it can be driven
        // directly here, without a timer.
        if (!dialog) {
            for (QWidget *widget : QApplication::topLevelWidgets())
                dialog = dialog ? dialog : qobject_cast<ImportProfileDialog *>(widget);
        }
        QVERIFY(dialog && dialog->isVisible());
        dialog->resize(1280, 800);
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        FormMappingProfiles *form = dialog->profilesForm();

        // Answers each modal window until the end of this method. It holds one name, for the new
        // profile; should the new entry ask for a name as well, that dialog would be rejected and
        // the count of entry widgets would not be 1.
        User user;
        user.names << kProfile;
        user.file = sourceDir() + QStringLiteral("/artikel_2026.csv");
        QPushButton *newProfile = child<QPushButton>(form, "btNewProfile");
        newProfile->click();
        auto *profiles = child<QTreeView>(form, "tvImportProfiles");
        const QModelIndex profileRow = rowNamed(profiles->model(), kProfile);
        QVERIFY2(profileRow.isValid(), qPrintable(user.boxes.join(QLatin1Char('\n'))));
        // The new row is clicked because the form takes its current profile from the selection,
        // and the entry made next belongs to that profile.
        clickRow(profiles, profileRow);
        m_profileId = form->currentProfileId();
        QVERIFY(!m_profileId.isNull());

        QPushButton *newEntry = child<QPushButton>(form, "btNewProfileentry");
        newEntry->click();
        QCOMPARE(form->entryWidgets().size(), 1);
        FormMappingProfileEntry *entry = form->entryWidgets().first();

        // The mapping: its name dialog, then the editor in the window.
        QPushButton *create = child<QPushButton>(entry, "btCreateMapping");
        create->click();
        QCOMPARE(user.startRowShown, 1);
        FormEditImportMapping *editor = dialog->mappingEditor();
        QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->currentWidget(), editor);
        QCOMPARE(child<QSpinBox>(editor, "spStartRow")->value(), 1);
        QPushButton *load = child<QPushButton>(editor, "btLoadCsv");
        load->click();
        OV_ImportColumnModel *columns = editor->columnModel();
        // The header "EAN;Bezeichnung;Preis" gives three columns when it is split at the ";"
        // chosen in the name dialog. With a wrong separator it would stay one column.
        QCOMPARE(columns->rowCount(), 3);
        auto *fields = child<QTreeView>(editor, "tvMappingEntries");
        auto *columnView = child<QTreeView>(editor, "tvImportColumns");
        const QList<std::pair<QString, QString>> drops{{QStringLiteral("EAN"), QStringLiteral("EAN")},
                                                       {QStringLiteral("Bezeichnung"), QStringLiteral("TEXT1")},
                                                       {QStringLiteral("Preis"), QStringLiteral("VK_PREIS/PREIS")}};
        for (const auto &[column, field] : drops) {
            const int row = columnRow(columns, column);
            QVERIFY2(row >= 0, qPrintable(column));
            const QModelIndex target = fieldRow(editor, field);
            QVERIFY2(target.isValid(), qPrintable(field));
            // mimeData() hands its result to the caller, who must delete it. It is the data a real
            // drag of this row would carry, so the drop takes the same way through the view as a
            // user's.
            std::unique_ptr<QMimeData> mime(columns->mimeData({columns->index(row, 0)}));
            QVERIFY2(dropOnField(fields, mime.get(), target), qPrintable(field));
            QCOMPARE(columns->columnAt(row).targetField(), field);
        }
        // The price's format string: "," reads the decimal comma.
        const int format = headerColumn(columns, QStringLiteral("Format String"));
        QVERIFY(format >= 0);
        QVERIFY(typeIntoCell(columnView, columns->index(columnRow(columns, QStringLiteral("Preis")), format),
                             QStringLiteral(",")));
        // The price's key fields as constants: added in the list's menu,
        // named and valued, dropped onto the field.
        auto *constantsView = child<QTreeView>(editor, "tvDefaultValues");
        OV_DefinedConstValuesModel *constants = editor->constValuesModel();
        const QList<std::tuple<QString, QString, QString>> keys{
            {QStringLiteral("Gültig ab"), QStringLiteral("01.01.2026"), QStringLiteral("VK_PREIS/GUELTIGKEITSBEGINN")},
            {QStringLiteral("Country"), QStringLiteral("DE"), QStringLiteral("VK_PREIS/LAND")},
            {QStringLiteral("From quantity"), QStringLiteral("1"), QStringLiteral("VK_PREIS/UNTERGRENZE")}};
        for (const auto &[name, value, field] : keys) {
            // The new constant is expected at the end, so its row is the old row count: with two
            // constants present it is row 2. The check after the menu makes sure that exactly one
            // was added before anything is typed into that row.
            const int row = constants->rowCount();
            QVERIFY(chooseFromContextMenu(constantsView, QStringLiteral("Add new const value ")));
            QCOMPARE(constants->rowCount(), row + 1);
            QVERIFY(typeIntoCell(constantsView, constants->index(row, 0), name));
            QVERIFY(typeIntoCell(constantsView, constants->index(row, 1), value));
            // The row is dragged after both cells are filled; typeIntoCell() has waited until the
            // model holds the text.
            std::unique_ptr<QMimeData> mime(constants->mimeData({constants->index(row, 0)}));
            QVERIFY2(dropOnField(fields, mime.get(), fieldRow(editor, field)), qPrintable(field));
        }
        if (IvTest::shotsWanted()) {
            // Widened as a user drags the column borders: the names read whole.
            constantsView->resizeColumnToContents(0);
            fields->resizeColumnToContents(0);
            fields->scrollTo(fieldRow(editor, QStringLiteral("VK_PREIS")), QAbstractItemView::PositionAtTop);
            IvTest::shoot(dialog, "firstjob-mapping-editor.png");
        }

        QPushButton *save = child<QPushButton>(editor, "btSave");
        save->click();
        QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->currentWidget(), form);
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Mapping saved|Successfully saved mapping!")});
        // Cleared so that the check after the entry's fields covers the messages of that part
        // alone.
        user.boxes.clear();

        // The entry: folder, file pattern, codec by its common name; the
        // assortment box as it is shown.
        entry = form->entryWidgets().first();
        auto *folder = child<QLineEdit>(entry, "edSourceDirectory");
        folder->clear();


        QTest::keyClicks(folder, sourceDir());
        // Return makes the line edit report that editing has finished. Text set by typing alone
        // would leave that signal out until the field loses the focus.
        QTest::keyClick(folder, Qt::Key_Return);
        auto *pattern = child<QLineEdit>(entry, "edWildCard");
        pattern->clear();
        QTest::keyClicks(pattern, QStringLiteral("artikel_*.csv"));
        QTest::keyClick(pattern, Qt::Key_Return);
        auto *codec = child<QComboBox>(entry, "cbCodec");
        const int western = codec->findText(QStringLiteral("Western European (Windows-1252)"));
        QVERIFY(western >= 0);
        codec->setCurrentIndex(western);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user. It is sent by hand so that the handlers of a real choice run too.
        Q_EMIT codec->activated(western);
        // The assortment box shows the pool; the user leaves it so.
        QCOMPARE(child<QComboBox>(entry, "cbAssortments")->currentText(), QStringLiteral("Article pool"));
        IvTest::shoot(dialog, "firstjob-import-profile.png");
        QVERIFY2(user.boxes.isEmpty(), qPrintable(user.boxes.join(QLatin1Char('\n'))));
        QPointer<ImportProfileDialog> guard(dialog);
        dialog->close();

        // Reads the entry back from the database and not from the widgets, so a value that was
        // shown but not stored is noticed. The codec is stored as "windows-1252", not by the
        // longer name in the box.
        OV_ImportProfileEntry_DB_Object table;
        table.setConnection(connection());
        const QList<OV_ImportProfileEntry> stored = table.select({QVariant(m_profileId)});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().importPath(), sourceDir());
        QCOMPARE(stored.first().wildcard(), QStringLiteral("artikel_*.csv"));
        QCOMPARE(stored.first().codec(), QStringLiteral("windows-1252"));
        QCOMPARE(stored.first().assortmentId(), m_poolId);
        const OV_Result<std::optional<OV_MappingDefinition>> loaded
            = OV_MappingStore(connection()).load(stored.first().mappingId());
        // Two things can go wrong: loading may fail, or it may succeed without finding a mapping.
        // Both are ruled out before the optional is read.
        QVERIFY2(loaded && loaded.value(), qPrintable(loaded.errorMessage()));
        const OV_MappingDefinition mapping = *loaded.value();
        QCOMPARE(mapping.name(), kMapping);
        QCOMPARE(mapping.csvSeparator(), QStringLiteral(";"));
        QCOMPARE(mapping.startRow(), 1);
        QCOMPARE(mapping.constValues().size(), 3);
    }

    // Functions > Import > Standard Import (Ctrl+I): the profile, "Start
    // Import"; the articles hold their texts with umlauts and their prices.
    void standardImport()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        QVERIFY(!m_profileId.isNull());
        // Checks that the action can be reached through the menus; the import itself is started
        // below with the shortcut.
        QVERIFY(menuAction(m_window.get(), {QStringLiteral("menuFile"), QStringLiteral("menuImport")},
                           QStringLiteral("actionCsv_Txt")));
        QStringList listed;
        QStringList boxes;
        QList<OV_ImportCsvEntry> rows;
        QStringList jobRows;
        QString closeText;
        bool started = false;
        QPointer<ImportCsvDialog> job;
        QTimer poll;
        // Drives the import across its windows, one step per tick: choose the profile, press the
        // start button, wait for the end, record the result, close the job, then cancel the
        // chooser that is modal again. The flag started, the pointer job and the list rows hold
        // how far it has come.
        connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *chooser = qobject_cast<CsvImportSelectProfileDialog *>(modal)) {
                if (started) {
                    // The pointer becomes null by itself when the job window is deleted, which
                    // shows that the chooser is back after the job and can be left.
                    if (job.isNull())
                        child<QPushButton>(chooser, "cancelBtn")->click();
                    return;
                }
                started = true;
                auto *box = child<QComboBox>(chooser, "ProfileCb");
                for (int i = 0; i < box->count(); ++i)
                    listed << box->itemText(i);
                box->setCurrentIndex(box->findText(kProfile));
                // The click is queued because it opens the job's window modally. Clicked directly,
                // it would keep this handler on the stack, and Qt does not fire a timer again
                // while its handler is still running, so the job window would get no answer.
                QTimer::singleShot(0, child<QPushButton>(chooser, "OkBtn"), &QPushButton::click);
            } else if (auto *dialog = qobject_cast<ImportCsvDialog *>(modal)) {
                job = dialog;
                auto *button = child<QPushButton>(dialog, "btImportButton");
                // True just before the start. While the job runs, the ticks end at the next check,
                // and after its end rows is filled, so the result is recorded once.
                if (!dialog->isFinished() && !dialog->isRunning() && button->isEnabled()) {
                    button->click();
                    return;
                }
                if (!dialog->isFinished() || !rows.isEmpty())
                    return;
                rows = dialog->jobModel()->rows;
                QAbstractItemModel *status = child<QTreeView>(dialog, "tvImportStatus")->model();
                for (int r = 0; r < status->rowCount(); ++r) {
                    QStringList cells;
                    // Each row becomes "title=value|title=value", so the checks below can look for
                    // a column by its title. The bar after "New Items=2" keeps 20 from matching.
                    for (int c = 0; c < status->columnCount(); ++c)
                        cells << status->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=')
                                     + status->index(r, c).data().toString();
                    jobRows << cells.join(QLatin1Char('|'));
                }
                closeText = button->text();
                dialog->resize(1280, dialog->height());
                IvTest::shoot(dialog, "firstjob-import-job.png");
                QTimer::singleShot(0, button, &QPushButton::click);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        poll.start(20);
        // A way out if the job hangs: closing the modal windows lets the key press below return,
        // and the checks then fail instead of the test waiting forever.
        QTimer::singleShot(IvTest::scaledTimeout(50000), [] {
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QVERIFY(activateWindow());
        // Returns after the last modal window has closed, so what the timer recorded is complete
        // on the next line.
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        poll.stop();
        QVERIFY(started);
        QVERIFY(listed.contains(kProfile));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        // At its end the job's button closes the window.
        QCOMPARE(closeText, QStringLiteral("Close"));
        // Load assortment, the file, save data: each finished without errors;
        // the save made the two articles.
        const QString jobText = jobRows.join(QLatin1Char('\n'));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(jobRows.filter(QStringLiteral("|Status=Finished|")).size(), 3);
        QCOMPARE(jobRows.filter(QStringLiteral("|Errors=0")).size(), 3);
        QVERIFY2(jobRows.at(1).contains(QStringLiteral("|File name=artikel_2026.csv|Mapping name=") + kMapping),
                 qPrintable(jobText));
        QVERIFY2(jobRows.at(2).contains(QStringLiteral("|New Items=2|")), qPrintable(jobText));

        const QMap<QString, QString> texts = articles(QStringLiteral("TEXT1"));
        QCOMPARE(texts, (QMap<QString, QString>{{kEanA, kTextA}, {kEanB, kTextB}}));
        // The prices are compared without a tolerance: "12,50" and "3,99" have to come back as the
        // same doubles as 12.5 and 3.99. A decimal comma read wrongly would show here.
        QCOMPARE(prices(), (QMap<QString, double>{{kEanA, 12.5}, {kEanB, 3.99}}));

        // The window's list shows them after the import.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindowListLoaded(), IvTest::scaledTimeout(20000));
        auto *list = child<QTreeView>(m_window.get(), "tvArticles");
        // The list is filled after the import has ended, so the count is polled with a timeout and
        // not read once.
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, IvTest::scaledTimeout(20000));
        if (IvTest::shotsWanted()) {
            list->resizeColumnToContents(headerColumn(list->model(), QStringLiteral("TEXT1")));
            IvTest::shoot(m_window.get(), "firstjob-article-list.png");
        }
    }

    // Configuration > Export > XML Profiles: a profile and an entry on the
    // pool; Multiple Publish (Ctrl+Q) writes the articles with their prices.
    void multiplePublish()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        QAction *profilesAction = menuAction(m_window.get(), {QStringLiteral("menuValidation"), QStringLiteral("menuExport")},
                                             QStringLiteral("actionEdit_Export_Profiles"));
        QVERIFY(profilesAction);
        bool edited = false;
        QStringList boxes;
        // Queued before the action is triggered, because trigger() blocks until the modal dialog
        // closes. The lambda runs inside that dialog's event loop, and an early return leaves
        // edited false.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<EditExportProfilesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *profiles = child<QTableView>(dialog, "tvExportProfiles");
            {
                // Each User lives in its own block, so one answerer is at work at a time and its
                // messages are complete when they are copied.
                User user;
                user.names << kPublish;
                child<QPushButton>(dialog, "btAddProfile")->click();
                boxes << user.boxes;
            }
            clickRow(profiles, rowNamed(profiles->model(), kPublish));
            auto *entries = child<QTableView>(dialog, "tvExportProfileEntries");
            {
                User user;
                user.names << QStringLiteral("Pool");
                child<QPushButton>(dialog, "btAddProfileEntry")->click();
                boxes << user.boxes;
            }
            clickRow(entries, rowNamed(entries->model(), QStringLiteral("Pool")));
            child<QPushButton>(dialog, "btEditProfileEntry")->click();
            auto *entryDialog = dialog->findChild<EditExportProfileEntryDialog *>();
            if (!entryDialog)
                return;
            auto *assortments = child<QComboBox>(entryDialog, "cbAssortment");
            for (int i = 0; i < assortments->count(); ++i) {
                // The pool is found by its id and not by its shown name, which may be translated
                // or changed.
                if (OV_UuidValue::read(assortments->model()->index(i, 0).data(int(Orvelo_Assortment::FieldIdUuid)))
                    == m_poolId)
                    assortments->setCurrentIndex(i);
            }
            User user;
            child<QPushButton>(entryDialog, "btSave")->click();
            boxes << user.boxes;
            edited = entries->model()->rowCount() == 1;
            // Closed from the inside out: the entry editor first, then the profile dialog, which
            // lets trigger() return.
            child<QPushButton>(entryDialog, "btClose")->click();
            child<QPushButton>(dialog, "pushButton")->click();
        });
        profilesAction->trigger();
        QVERIFY(edited);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));

        QVERIFY(activateWindow());
        const ExportProfileRun run = runExportProfileByMenu(
            m_window.get(), [](QTableView *profiles) { clickRow(profiles, rowNamed(profiles->model(), kPublish)); },
            IvTest::scaledTimeout(50000));
        const QStringList &log = run.log;
        QVERIFY(run.started);
        QVERIFY2(!log.isEmpty(), "the job did not end");
        const QString logText = log.join(QLatin1Char('\n'));
        QVERIFY2(log.last().contains(QStringLiteral(" finished after ")), qPrintable(logText));
        // The new database's pool has no supplier yet: the one error the
        // user guide tells of, and the file is written all the same.
        const QStringList errors = log.filter(QRegularExpression(QStringLiteral("^\\d+: Error: ")));
        QVERIFY2(errors.size() == 1
                     && errors.first().contains(
                         QStringLiteral("Supplier with id 00000000-0000-0000-0000-000000000000 not found")),
                 qPrintable(logText));

        const QDir folder(QDir::homePath() + QStringLiteral("/ORVDaten/Export"));
        const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
        // Expects the folder to hold no other XML file, so one left by an earlier export would
        // fail here.
        QCOMPARE(files.size(), 1);
        QFile file(folder.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // EAN -> PREIS of the sales price, per article of the file.
        QMap<QString, double> written;
        QString ean;
        // The names of the open elements, outermost first. With ARTIKEL, VK_PREIS, PREIS open, the
        // text is a sales price and is stored under the EAN read last, so an article's EAN must
        // come before its prices in the file.
        QStringList path;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                path << xml.name().toString();
            } else if (xml.isEndElement()) {
                path.removeLast();
            } else if (xml.isCharacters() && !xml.isWhitespace() && path.size() >= 2) {
                if (path.last() == QLatin1String("EAN") && path.at(path.size() - 2) == QLatin1String("ARTIKEL"))
                    ean = xml.text().toString();
                else if (path.last() == QLatin1String("PREIS") && path.contains(QLatin1String("VK_PREIS")))
                    written.insert(ean, xml.text().toString().toDouble());
            }
        }
        // The loop also ends at a parse error, so a broken or cut-off file has to be told apart
        // from a complete one here.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(written, (QMap<QString, double>{{kEanA, 12.5}, {kEanB, 3.99}}));
    }

    // Functions > Expert Search (Ctrl+F): EAN contains a part of the first
    // article's EAN; then the list's search field with a word of its text.
    void findTheArticle()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        QVERIFY(activateWindow());
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        auto *search = m_window->findChild<ExpertSearch *>();
        QVERIFY(search && search->isVisible());
        child<QPushButton>(search, "btReset")->click();
        auto *field = child<QComboBox>(search, "cbField");
        const int ean = field->findText(QStringLiteral("EAN"), Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY(ean >= 0);
        field->setCurrentIndex(ean);
        // As with the codec box, setting the index does not send activated(), so the choice is
        // signalled by hand.
        Q_EMIT field->activated(ean);
        auto *op = child<QComboBox>(search, "cbOperator");
        op->setCurrentIndex(op->findText(QStringLiteral("contains")));
        // Refuses -1, when the operator is missing from the list, and also the first entry.
        QVERIFY(op->currentIndex() > 0);
        // Takes six digits from the fifth on: "381333" out of 4006381333931. 4012345000016 does
        // not contain them, so one of the two articles is found.
        QTest::keyClicks(child<QLineEdit>(search, "edValue"), kEanA.mid(4, 6));
        child<QPushButton>(search, "btSearch")->click();
        QCOMPARE(child<QLabel>(search, "lbDisplayCount")->text(),
                 QStringLiteral("The search resulted in 1 products (2 total)"));
        auto *list = child<QTreeView>(m_window.get(), "tvArticles");
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, IvTest::scaledTimeout(20000));
        QCOMPARE(list->model()->index(0, headerColumn(list->model(), QStringLiteral("EAN"))).data().toString(), kEanA);
        child<QPushButton>(search, "btnResetSearch")->click();
        search->close();
        // Waits until both articles are back, so the next search starts from the full list and its
        // single hit is not owed to the expert search.
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, IvTest::scaledTimeout(20000));

        // The list's search field: a word of the second article's text, Return.
        auto *words = child<QLineEdit>(m_window.get(), "edSearch");
        typeText(words, QStringLiteral("Größe"));
        QTest::keyClick(words, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, IvTest::scaledTimeout(20000));
        QCOMPARE(list->model()->index(0, headerColumn(list->model(), QStringLiteral("EAN"))).data().toString(), kEanB);
        // Clearing the field is enough to bring back the full list; no Return is sent here.
        words->clear();
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, IvTest::scaledTimeout(20000));
    }
};

IV_TEST_CLASS(TestFirstJob)
#include "tst_firstjob.moc"
