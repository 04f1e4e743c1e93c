// The editors the main window opens from its menus, on the real window over
// a test database of the back end the run names: what is typed in them
// reaches the database. Every modal window the code under test opens is
// found and closed, so a dialog nobody expected fails the test instead of
// blocking it.

#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "core/Uuid.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/articlelist/DialogEditAssortments.h"
#include "gui/articlelist/FormEditAssortments.h"
#include "gui/datadefadmin/FormConfigAnsicht.h"
#include "datadefadmin/OV_DataDefItemTreeModel.h"
#include "core/shell/OV_PathSettings.h"
#include "db/tables/OV_UserDefinedViews_Db_Object.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDriver.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QMimeData>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Watches the modal windows while an action runs: the first modal of the
// wanted class is handed to `drive` once; any other modal is recorded as
// "class|title|text" and closed (a message box with OK). After the time
// limit every modal is closed, the wanted one too, and "timeout" recorded.
class EditorModalWatch
{
public:
    // Has to be created before the action that opens the modal window, because that action blocks
    // until the window closes while the timers run in its event loop. The class name is kept as a
    // pointer, so it has to outlive the object, as a string literal does. The time limit counts
    // from here.
    EditorModalWatch(const char *wantedClass, std::function<void(QDialog *)> drive, int limitMs = 20000)
        : m_wanted(wantedClass), m_drive(std::move(drive)), m_limit(limitMs)
    {
        m_clock.start();
        // Two timers: a timer does not fire again while its own slot runs,
        // and `drive` may block in a nested modal loop.
        QObject::connect(&m_driveTimer, &QTimer::timeout, [this] { driveWanted(); });
        QObject::connect(&m_guardTimer, &QTimer::timeout, [this] { closeOthers(); });
        m_driveTimer.start(20);
        m_guardTimer.start(20);
    }
    // Answers an expected modal (true: done); it is recorded as well.
    std::function<bool(QWidget *)> answer;
    // Tests check this after the action: without it, a dialog that did not open would go
    // unnoticed, since `drive` and the checks in it would not have run.
    bool driven = false;
    // Entries in the order of appearance, expected modals included, so a test compares the whole
    // list with what it expects.
    QStringList others;

private:
    void driveWanted()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // inherits() compares class names, so a dialog can be watched without including its
        // header, as with addArticleDialog; a subclass matches too.
        if (driven || !modal || !modal->inherits(m_wanted))
            return;
        // Set and stopped before `drive` runs, because `drive` may itself block while further
        // windows open and close.
        driven = true;
        m_driveTimer.stop();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            m_drive(dialog);
    }
    // Runs while `drive` is blocked, which is how a message box opened by a click in there gets
    // closed and lets `drive` continue. `answer` is called from this slot, so it should not block
    // in a modal loop of its own: the guard timer would not fire meanwhile.
    void closeOthers()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const bool late = m_clock.elapsed() > m_limit;
        // Until the limit the wanted window belongs to `drive`. After it, this window is closed
        // like the others, so a `drive` that got stuck still lets the action return.
        if (modal->inherits(m_wanted) && !late)
            return;
        // The entry starts with the runtime class. A plain box titled "Save" gives
        // "QMessageBox|Save|Do you want to save the view?"; a window that is no message box has no
        // third part.
        QString entry = QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char('|')
            + modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            entry += QLatin1Char('|') + box->text();
        others << (late ? QStringLiteral("timeout: ") + entry : entry);
        // The entry is already recorded at this point, so answering a modal does not hide it from
        // the test. After the limit `answer` is no longer asked and the window is simply closed.
        if (!late && answer && answer(modal))
            return;
        // A message box ends with the Ok code whatever its buttons are, and another dialog is
        // rejected so that it does not act on its input.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Ok);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    const char *m_wanted;
    std::function<void(QDialog *)> m_drive;
    int m_limit;
    QElapsedTimer m_clock;
    QTimer m_driveTimer;
    QTimer m_guardTimer;
};

// Reads the row from the database through the table object, not from the model the editor shows,
// so it proves what was written. An unknown id gives a default-constructed assortment.
Orvelo_Assortment editorsStoredAssortment(const QUuid &id)
{
    const QList<Orvelo_Assortment> rows = Orvelo_Assortment_Db_Object::instance()->select(
        QVariantList{QVariant(id)}, Orvelo_Assortment_Db_Object::ByIdAll);
    return rows.isEmpty() ? Orvelo_Assortment() : rows.first();
}


// A stored id as the back end returns it: 16 bytes or text.
QUuid editorsUuid(const QVariant &value)
{
    // Exactly 16 bytes are taken as a binary id in RFC 4122 byte order. An id as text has 36
    // characters, or 38 with braces, so the length tells the two apart. A NULL gives a null id.
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() == 16)
        return QUuid::fromRfc4122(bytes);
    return QUuid::fromString(value.toString());
}

// Assortment id -> base article id of every stored article with the EAN.
QHash<QUuid, QUuid> editorsArticlesWithEan(const BackendFixture &fixture, const QString &ean)
{
    // Keyed by assortment, so the size counts the assortments that hold the EAN, and a null value
    // means an article without a base article.
    QHash<QUuid, QUuid> found;
    const OV_SqlDialect &sql = fixture.dialect();
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    // The names are quoted by the dialect of the back end, while the EAN is bound as a value in
    // the form its driver expects.
    query.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(sql.quote(QStringLiteral("AssortmentId")), sql.quote(QStringLiteral("BaseArticleId")),
                           sql.quote(QStringLiteral("Article")), sql.quote(QStringLiteral("EAN"))));
    query.addBindValue(OV_SqlDriver(fixture.qtDriverName()).bindValue(ean, fixture.expectedKind()));
    // After a failed query next() returns false and the result is empty, as it is for an unknown
    // EAN; the warning in the log tells the two apart.
    if (!query.exec())
        qWarning() << "article query failed:" << query.lastError().text();
    while (query.next())
        found.insert(editorsUuid(query.value(0)), editorsUuid(query.value(1)));
    return found;
}

} // namespace

// The order of the cases counts. viewEditorMakesAView() goes back to the built-in columns,
// mediaPathFollowsTheSetting() replaces the window, and referenceThroughTheMenu() works with the
// article that addArticleThroughTheDialog() has stored.
class MainWindowEditorsTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;
    // Id of "Zweitsortiment", the assortment the editor case changes and the target that
    // referenceThroughTheMenu() adds the article to.
    QUuid otherAssortment;

    // Returns once the attempt to connect is over, or after 20 seconds with a warning. Whether it
    // succeeded is left to the caller, which checks isConnected().
    std::unique_ptr<MainWindow> openWindow()
    {
        auto w = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = MainController::instance();
        // The connection comes in the background.
        if (!QTest::qWaitFor([controller] { return !controller->connectionPending(); }, 20000))
            qWarning("connection still pending");
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("mweditors")) ? QString() : fixture.problem());
        // The class-system tables go to this run's own schema, dropped with
        // the test database, not to the shared default one.
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        window = openWindow();
        MainController *controller = MainController::instance();
        QVERIFY(controller->isConnected());
        QVERIFY(!controller->poolAssortmentId().isNull());
        // A second assortment stored behind the window's back and then
        // announced to the controller, as an import does: the editor writes
        // its edits as updates of that row.
        Orvelo_Assortment assortment;
        assortment.setId(createUuid(1));
        assortment.setClientId(controller->clientId());
        assortment.setName(QStringLiteral("Zweitsortiment"));
        // The assortment editor case relies on this GLN: a refused entry has to leave it in place,
        // and edits of other fields must not change it.
        assortment.setGln(QStringLiteral("4012345000009"));
        Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
        // This writes to the table alone. The window learns of the new row through
        // assortmentUpdated() below, and without that the editor might not list it.
        QVERIFY2(table->insertAssortment(assortment), qPrintable(table->lastError()));
        otherAssortment = assortment.id();
        controller->assortmentUpdated(otherAssortment);
    }
    void cleanupTestCase()
    {
        window.reset();
        fixture.tearDown();
    }

    // A field typed in the assortment editor opened from the menu is written
    // to that assortment's row when the field is left with Return; a GTIN
    // that fails its check is refused with its message and not written.
    void assortmentEditorWrites_data()
    {
        // "editName" is the object name of the line edit, "field" the value read back from the
        // row, and "messages" the exact entries expected from the modal watch.
        QTest::addColumn<QString>("editName");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("label, umlauts and emoji")
            << QStringLiteral("le_Label") << int(Orvelo_Assortment::FieldLabel)
            << QStringLiteral("Sortiment Ümlaut ✓ 🏷") << QStringLiteral("Sortiment Ümlaut ✓ 🏷") << QStringList();
        QTest::newRow("description, right to left")
            << QStringLiteral("Description_tb") << int(Orvelo_Assortment::FieldDescription)
            << QStringLiteral("وصف التشكيلة") << QStringLiteral("وصف التشكيلة") << QStringList();
        QTest::newRow("short name, Cyrillic and CJK")
            << QStringLiteral("edKatalogKurzname") << int(Orvelo_Assortment::FieldKurzName)
            << QStringLiteral("Каталог 目录") << QStringLiteral("Каталог 目录") << QStringList();
        QTest::newRow("catalogue GLN, valid")
            << QStringLiteral("CatalogILN_tb") << int(Orvelo_Assortment::FieldSortimentsIln)
            << QStringLiteral("4006381333931") << QStringLiteral("4006381333931") << QStringList();
        // For 400638133393 the digits weighted 1 and 3 in turn add up to 89, so the check digit is
        // 1 and the final 2 is wrong. The field held nothing before, so it has to read back empty.
        QTest::newRow("export GLN, wrong check digit")
            << QStringLiteral("ExportIln__tb") << int(Orvelo_Assortment::FieldExportIln)
            << QStringLiteral("4006381333932") << QString()
            << QStringList{QStringLiteral("QMessageBox|Orvelo Itemvault - Error|Invalid EAN: 4006381333932")};
        // Five digits are reported for their length, not for their check digit. The stored value
        // expected here is the GLN given in initTestCase().
        QTest::newRow("assortment GLN, too short")
            << QStringLiteral("le_AssortmentId") << int(Orvelo_Assortment::FieldGln) << QStringLiteral("12345")
            << QStringLiteral("4012345000009")
            << QStringList{QStringLiteral("QMessageBox|Orvelo Itemvault - Error|Invalid length of EAN: 12345")};
    }
    void assortmentEditorWrites()
    {
        QFETCH(QString, editName);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QVERIFY(window);
        // trigger() does nothing on a disabled action, so this check separates a disabled menu
        // entry from an editor that fails to open.
        QVERIFY(window->form()->actionAssortment->isEnabled());
        // Each case edits a field of its own, not yet holding the text.
        QVERIFY(editorsStoredAssortment(otherAssortment).value(field).toString() != text);

        // The text is replaced as the steps are reached and cleared once the field has been typed
        // and left, so on a failure it names the step that was not passed.
        QString problem = QStringLiteral("the editor did not open");
        // The lambda works on the locals of this function by reference. That holds because it runs
        // inside trigger(), which does not return before the dialog has closed.
        EditorModalWatch watch("DialogEditAssortments", [&](QDialog *modal) {
            auto *dialog = qobject_cast<DialogEditAssortments *>(modal);
            FormEditAssortments *form = dialog->form();
            QSortFilterProxyModel *proxy = form->assortmentProxy();
            auto *tree = form->findChild<QTreeView *>(QStringLiteral("tvAssortments"));
            auto *edit = form->findChild<QLineEdit *>(editName);
            problem = !tree || !edit ? QStringLiteral("editor widgets missing")
                                     : QStringLiteral("assortment not listed");
            // The tree shows the proxy model, so the row is searched there, by id and not by
            // position, which sorting could change. The loop does not run when a widget is
            // missing.
            for (int row = 0; tree && edit && row < proxy->rowCount(); ++row) {
                const QModelIndex index = proxy->index(row, 0);
                if (index.data(Orvelo_Assortment::FieldIdUuid).toUuid() != otherAssortment)
                    continue;
                // The row has to be current before anything is typed, so that the fields belong to
                // this assortment. The focus goes to the edit because the value is written when
                // the field is left.
                tree->setCurrentIndex(index);
                edit->setFocus();
                // With the old text selected, insert() replaces it; otherwise the new text would
                // be added to what is there.
                edit->selectAll();
                // Typed as input (keyClicks knows ASCII only).
                edit->insert(text);
                // One key press both finishes the field and presses the default button. A refused
                // GTIN can open its message box inside this call, and the guard timer of the watch
                // then closes it.
                QTest::keyClick(edit, Qt::Key_Return);
                problem.clear();
                break;
            }
            // Return ends the editor through its default button "Ok".
            if (dialog->isVisible()) {
                problem += QStringLiteral(" (Return left the editor open)");
                dialog->reject();
            }
        });
        window->form()->actionAssortment->trigger();
        QVERIFY(watch.driven);
        // Joined into one text so that a failure prints the complete lists and not just the first
        // entry that differs.
        QCOMPARE(watch.others.join(QLatin1Char('\n')), messages.join(QLatin1Char('\n')));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(editorsStoredAssortment(otherAssortment).value(field).toString(), stored);
        // The row keeps its other values.
        const Orvelo_Assortment row = editorsStoredAssortment(otherAssortment);
        QCOMPARE(row.gln(), QStringLiteral("4012345000009"));
        QCOMPARE(row.value(Orvelo_Assortment::FieldName).toString(), QStringLiteral("Zweitsortiment"));
    }

    // A view made in the view editor is stored, offered in cbViews and,
    // chosen there, gives the list its columns; the pool-first switch of the
    // editor reaches the controller.
    void viewEditorMakesAView()
    {
        QVERIFY(window);
        MainController *controller = MainController::instance();
        OV_DataDefItemTreeModel &fields = controller->dataDefItemTreeModel();
        // The editor offers the fields of "article".
        QVERIFY(fields.rowCount() > 0);
        const QString name = QStringLiteral("Spalten – EAN ✓ 🚀 名称");
        const QStringList columns{QStringLiteral("TEXT1"), QStringLiteral("EAN")};
        // The switch is kept by the controller, which the following cases share, so the old value
        // is put back after the check.
        const bool poolFirst = controller->showPoolFirst();
        QString problem = QStringLiteral("the view editor did not open");
        EditorModalWatch watch("FormConfigAnsicht", [&](QDialog *modal) {
            auto *editor = qobject_cast<FormConfigAnsicht *>(modal);
            // The click blocks in the dialog that asks for the name, which `answer` fills in from
            // the guard timer. When it returns, the view has to be in the model already.
            editor->findChild<QPushButton *>(QStringLiteral("btNewView"))->click();
            const int row = controller->viewDefinitionModel().rowOfName(name);
            problem = row < 0 ? QStringLiteral("view not made") : QString();
            if (row >= 0) {
                editor->findChild<QTreeView *>(QStringLiteral("tvView"))
                    ->setCurrentIndex(controller->viewDefinitionModel().index(row, 0));
                for (const QString &column : columns) {
                    QModelIndex field;
                    // Searches the top-level fields by their data definition id; a field that is
                    // not found leaves the index invalid and is reported as not dropped.
                    for (int r = 0; r < fields.rowCount() && !field.isValid(); ++r) {
                        if (fields.index(r, 0).data(OV_DataDefItem::FieldDataDefId).toString() == column)
                            field = fields.index(r, 0);
                    }
                    // Takes the way of a drag with the mouse: mimeData() packs the field and the
                    // layout model receives the drop. Row and column -1 with an invalid parent
                    // mean the top level, and the order of the drops, TEXT1 and then EAN, becomes
                    // the column order.
                    std::unique_ptr<QMimeData> mime(field.isValid() ? fields.mimeData({field}) : nullptr);
                    if (!mime || !editor->layoutModel()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, {}))
                        problem += QStringLiteral(" field not dropped: ") + column;
                }
            }
            editor->findChild<QCheckBox *>(QStringLiteral("cbShowPoolFirst"))->click();
            // Closing with the new columns still unsaved brings up the question whether to save,
            // which `answer` confirms. Without that Yes the stored columns would not match below.
            editor->close();
        });
        // Set after the watch is created but before the click that opens the editor. It handles
        // the name dialog and a box that offers Yes; for other windows it returns false, and the
        // watch closes them.
        watch.answer = [&](QWidget *modal) {
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                input->setTextValue(name);
                input->accept();
                return true;
            }
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box && box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return true;
            }
            return false;
        };
        window->form()->btEditView->click();
        QVERIFY(watch.driven);
        // The name dialog comes first and the question about saving second. A third entry would be
        // a window nobody expected.
        QCOMPARE(watch.others.size(), 2);
        QVERIFY2(watch.others.at(0).startsWith(QStringLiteral("QInputDialog|")), qPrintable(watch.others.at(0)));
        QCOMPARE(watch.others.at(1), QStringLiteral("QMessageBox|Save|Do you want to save the view?"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(controller->showPoolFirst(), !poolFirst);
        controller->setShowPoolFirst(poolFirst);

        // Read back through the table object, so the check covers the stored view and not the
        // model the editor has just changed. It stays empty if no view has the name, and the
        // comparison fails.
        QStringList stored;
        for (const OV_ViewDefinition &view : OV_UserDefinedViews_Db_Object::instance()->select(QVariantList())) {
            if (view.name() == name)
                stored = view.columnNames();
        }
        QCOMPARE(stored, columns);

        QComboBox *views = window->form()->cbViews;
        const int index = views->findText(name);
        // Index 0 is the entry for the built-in columns, so a stored view has to be found after
        // it; -1 would mean it is not offered.
        QVERIFY(index > 0);
        views->setCurrentIndex(index);
        window->on_cbViews_activated(index);
        OV_ArticleListTreeModel &list = controller->articleListModel();
        QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading(), 20000);
        QStringList headers;
        // The column headers are the ids of the data fields, so they can be compared directly with
        // the names that were dropped.
        for (int c = 0; c < list.columnCount(); ++c)
            headers << list.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, columns);
        // Back to the built-in columns for the cases after this one.
        views->setCurrentIndex(0);
        window->on_cbViews_activated(0);
    }

    // The media folder of the client follows its "MediaPath" setting at
    // every connect.
    void mediaPathFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("umlauts and emoji") << QStringLiteral("/srv/Medien Ärger 📷");
        QTest::newRow("another folder") << QStringLiteral("/data/bilder/中文");
    }
    void mediaPathFollowsTheSetting()
    {
        QFETCH(QString, folder);
        MainController *controller = MainController::instance();
        OV_PathSettings *paths = OV_PathSettings::instance();
        // The folders are only compared as text and do not have to exist on the machine that runs
        // the test.
        QVERIFY(paths->setValue(OV_PathSettings::MediaPath, folder));
        paths->save();
        // Reset first so that the old window is gone before the new one connects; a plain
        // assignment would create the new window while the old one still exists.
        window.reset();
        window = openWindow();
        QVERIFY(controller->isConnected());
        QCOMPARE(controller->importMediaController().currentMediaPath(), folder);
        // A relative path with backslashes is joined to the folder with forward slashes:
        // "sub\bild.jpg" becomes the folder followed by "/sub/bild.jpg".
        QCOMPARE(controller->importMediaController().localMediaPath(QStringLiteral("sub\\bild.jpg")),
                 folder + QStringLiteral("/sub/bild.jpg"));
    }

    // The button beside the article count adds an article to the pool (the
    // current assortment) and the list shows it; refused input writes
    // nothing and leaves the dialog open.
    void addArticleThroughTheDialog_data()
    {
        QTest::addColumn<QString>("gtin");
        QTest::addColumn<QString>("vendorCode");
        QTest::addColumn<QStringList>("messages");
        const QString title = QStringLiteral("QMessageBox|Orvelo Itemvault - Add new product|");
        const QString question = title + QStringLiteral("Do you really want to add the new product?");
        QTest::newRow("added to the pool")
            << QStringLiteral("4006381333931") << QStringLiteral("Schraube M8 ✓ 螺丝")
            << QStringList{question, title + QStringLiteral("Product successfully added to pool.")};
        // The question comes before the input is checked, so a refused entry shows it as well.
        // "stayed open" is no window: the test adds it to the list itself after the dialog has
        // been driven.
        QTest::newRow("no vendor code")
            << QStringLiteral("4012345000016") << QString()
            << QStringList{question, QStringLiteral("QMessageBox|Orvelo Itemvault - Error|"
                                                    "GTIN and Vendor Code can't be empty."),
                           QStringLiteral("stayed open")};
    }
    void addArticleThroughTheDialog()
    {
        QFETCH(QString, gtin);
        QFETCH(QString, vendorCode);
        QFETCH(QStringList, messages);
        QVERIFY(window);
        MainController *controller = MainController::instance();
        const QUuid pool = controller->poolAssortmentId();
        // The dialog adds to the current assortment, so the article reaches the pool only if the
        // pool is the one shown.
        QCOMPARE(window->currentAssortmentId(), pool);
        // The EAN must not be stored beforehand, or the checks after the dialog could not tell an
        // added article from an old one.
        QVERIFY(editorsArticlesWithEan(fixture, gtin).isEmpty());
        QVERIFY(window->form()->addArticle_btn->isEnabled());

        bool stayedOpen = false;
        EditorModalWatch watch("addArticleDialog", [&](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("ean_tb"))->insert(gtin);
            dialog->findChild<QLineEdit *>(QStringLiteral("VendoProdNbr_tb"))->insert(vendorCode);
            // The click returns after the question and the message that follows have been answered
            // by the watch, so the visibility read next is the final outcome.
            dialog->findChild<QPushButton *>(QStringLiteral("add_tbn"))->click();
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        // Confirms a box that has a Yes button. Boxes that only inform get false here and are
        // closed with OK by the watch.
        watch.answer = [](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box && box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return true;
            }
            return false;
        };
        window->form()->addArticle_btn->click();
        QVERIFY(watch.driven);
        if (stayedOpen)
            watch.others << QStringLiteral("stayed open");
        QCOMPARE(watch.others.join(QLatin1Char('\n')), messages.join(QLatin1Char('\n')));

        const QHash<QUuid, QUuid> stored = editorsArticlesWithEan(fixture, gtin);
        if (stayedOpen) {
            QVERIFY(stored.isEmpty());
            return;
        }
        // One pool article, based on nothing.
        QCOMPARE(stored.keys(), QList<QUuid>{pool});
        // An article created directly in the pool has no base article; the NULL in that column
        // arrives here as a null id.
        QVERIFY(stored.value(pool).isNull());
        // The list loaded again and shows it.
        OV_ArticleListTreeModel &list = controller->articleListModel();
        QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading(), 20000);
        // Searches the source model and not the proxy, so the filters of the list have no
        // influence on the result.
        bool listed = false;
        for (int row = 0; row < list.rowCount(); ++row)
            listed = listed || list.index(row, 0).data(OV_ArticleListItem::FieldEan).toString() == gtin;
        QVERIFY(listed);
    }

    // "Add Products To Assortment" of the list's menu references the
    // selected pool article into the assortment chosen in the dialog.
    void referenceThroughTheMenu()
    {
        QVERIFY(window);
        MainController *controller = MainController::instance();
        const QUuid pool = controller->poolAssortmentId();
        const QString gtin = QStringLiteral("4006381333931");
        // The article comes from the "added to the pool" row of the case before. It has to be in
        // the pool alone, so that the second entry found at the end is the work of this case.
        QCOMPARE(editorsArticlesWithEan(fixture, gtin).keys(), QList<QUuid>{pool});
        OV_ArticleListTreeModel &list = controller->articleListModel();
        QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading(), 20000);
        // Found in the source model by its EAN, then mapped to the proxy, because the selection of
        // the view takes proxy indexes.
        QModelIndex source;
        for (int row = 0; row < list.rowCount() && !source.isValid(); ++row) {
            if (list.index(row, 0).data(OV_ArticleListItem::FieldEan).toString() == gtin)
                source = list.index(row, 0);
        }
        QVERIFY(source.isValid());
        const QUuid poolArticle = source.data(OV_ArticleListItem::FieldId).toUuid();
        const QModelIndex shown = controller->articleListProxyModel().mapFromSource(source);
        QVERIFY(shown.isValid());
        QTreeView *view = window->form()->tvArticles;
        // Exactly one row is selected, which is the 1 in the question that is compared below.
        view->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

        QString problem = QStringLiteral("the dialog did not open");
        EditorModalWatch watch("selectAssortmentAddArticleDialog", [&](QDialog *dialog) {
            auto *target = dialog->findChild<QComboBox *>(QStringLiteral("AssortmentCb"));
            const int index = target->findText(QStringLiteral("Zweitsortiment"));
            problem = index < 0 ? QStringLiteral("assortment not offered") : QString();
            // When the name is not offered the index is -1, which clears the choice. The dialog is
            // still driven to its end so that the action can return, and `problem` carries the
            // reason.
            target->setCurrentIndex(index);
            dialog->findChild<QPushButton *>(QStringLiteral("add_btn"))->click();
            if (dialog->isVisible()) {
                problem += QStringLiteral(" stayed open");
                dialog->reject();
            }
        });
        watch.answer = [](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box && box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return true;
            }
            return false;
        };
        // Blocks until the dialog and its message boxes are done, so the results can be checked
        // directly afterwards.
        window->runArticleMenuEntry(MainWindow::MenuAddToAssortment);
        QVERIFY(watch.driven);
        QCOMPARE(watch.others.join(QLatin1Char('\n')),
                 QStringList({QStringLiteral("QMessageBox|Orvelo Itemvault - add product(s) to assortment|"
                                             "Do you really want to add the 1 selected product(s) to an assortment?"),
                              QStringLiteral("QMessageBox|Orvelo Itemvault - add articles to assortment|"
                                             "article added successfully.")})
                     .join(QLatin1Char('\n')));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QHash<QUuid, QUuid> stored = editorsArticlesWithEan(fixture, gtin);
        // The pool article and its new reference: two assortments now hold the EAN, and the entry
        // in the second one names the pool article as its base.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.value(otherAssortment), poolArticle);
    }
};

IV_TEST_CLASS(MainWindowEditorsTest)
#include "tst_mainwindow_editors.moc"
