/*
 * Drives the view configuration dialog like a user and compares its widgets, the model of views
 * and the database table. Message boxes, input dialogs and menus block in their own event loop, so
 * the helper that answers one has to be started before the click or call that opens it. For each
 * test init empties the table and builds the models and the dialog anew, and cleanup takes them
 * down with the dialog first. Dragging is played through mime data, without the mouse.
 */
#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "datadefadmin/OV_DataDefItemTreeModel.h"
#include "db/tables/OV_UserDefinedViews_Db_Object.h"
#include "gui/datadefadmin/FormConfigAnsicht.h"
#include "models/OV_ViewDefinitionModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// Acts on the next modal dialog or popup menu that opens (polled, since the
// code under test blocks in its own event loop meanwhile).
void onNextModal(std::function<void(QWidget *)> act)
{
    // Lives on the heap because this function returns before the dialog opens. It deletes itself
    // once it has acted; until then it keeps polling and would take whatever matching dialog comes
    // next.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        // A menu is looked for first, as it can be open on top of a modal dialog.
        QWidget *widget = QApplication::activePopupWidget();
        if (!widget) {
            widget = QApplication::activeModalWidget();
            // Other modal windows are passed over, so the timer does not act on a window that is
            // merely the parent of the expected box.
            if (widget && !qobject_cast<QMessageBox *>(widget) && !qobject_cast<QInputDialog *>(widget))
                widget = nullptr;
        }
        if (!widget)
            return;
        // Stopped before act runs, because act may enter an event loop of its own, in which the
        // timer would fire a second time.
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start();
}

// Answers the next message box with a button and records its title and text.
void answerMessage(QMessageBox::StandardButton button, QString *title = nullptr, QString *text = nullptr)
{
    // The lambda copies the two pointers, not the strings, so the caller's strings have to live
    // until the box has been answered.
    onNextModal([=](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box) {
            // Closing a widget of the wrong kind ends the event loop that is blocking, so the test
            // goes on to its checks instead of hanging.
            widget->close();
            return;
        }
        // Title and text are read before the click, since the box may be gone after it.
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        // The box has to offer this button, as button() returns null for one it does not have.
        box->button(button)->click();
    });
}

// With accept set to false the text is still entered before the dialog is cancelled, which shows
// that a typed name alone creates nothing.
void enterName(const QString &name, bool accept = true)
{
    onNextModal([=](QWidget *widget) {
        auto *dialog = qobject_cast<QInputDialog *>(widget);
        if (!dialog) {
            widget->close();
            return;
        }
        dialog->setTextValue(name);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

// Records the texts of the next popup menu and chooses the entry of that
// text (none: closes it).
void chooseFromMenu(const QString &choice, QStringList *texts)
{
    onNextModal([=](QWidget *widget) {
        auto *menu = qobject_cast<QMenu *>(widget);
        if (!menu) {
            widget->close();
            return;
        }
        // The texts are collected before anything is chosen, because choosing closes the menu.
        // Unlike the pointers of answerMessage, this list has to be given.
        for (QAction *action : menu->actions())
            texts->append(action->text());
        for (QAction *action : menu->actions()) {
            if (action->text() == choice) {
                // Return on the active entry makes the menu close and report its choice, as it
                // does for a user. Triggering the action directly would leave the menu open and
                // its event loop running.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
}

// Id and description are the same text, so the sort order and the shown names can be read off the
// field ids.
OV_DataDefItemPtr editorFieldTree(const QStringList &fields)
{
    OV_DataDefItemPtr root(new OV_DataDefItem);
    root->setDataDef(QStringLiteral("article"));
    for (const QString &field : fields) {
        OV_DataDefItemPtr node(new OV_DataDefItem);
        node->setDataDef(field);
        node->setDescription(field);
        root->appendChild(OV_TreeItemPtr(node.data()));
    }
    return root;
}

} // namespace

class TestViewEditor : public QObject
{
    Q_OBJECT
private:
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    OV_UserDefinedViews_Db_Object *table = nullptr;
    // The dialog holds plain pointers to both models. It is declared after them so that it is
    // destroyed before them.
    std::unique_ptr<OV_ViewDefinitionModel> views;
    std::unique_ptr<OV_DataDefItemTreeModel> fields;
    std::unique_ptr<FormConfigAnsicht> dialog;
    // Takes the place of the stored setting: the dialog reads and writes it through the two
    // functions passed in init.
    bool poolFirst = true;
    // Keeps every write, so a test can tell "not written" from "written again with the same
    // value".
    QList<bool> poolFirstWrites;

    // Finds a child of the dialog by object name and type. When either does not match, the result
    // is null, and the warning names the widget before a caller uses the pointer.
    template<typename W>
    W *widget(const char *name)
    {
        W *found = dialog->findChild<W *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }
    QTreeView *viewList() { return widget<QTreeView>("tvView"); }

    // Changes the current row as a click in the list would, which makes the dialog switch views. A
    // failing QVERIFY leaves only this helper; the calling test runs on.
    void makeCurrent(const QString &name)
    {
        const int row = views->rowOfName(name);
        QVERIFY(row >= 0);
        viewList()->setCurrentIndex(views->index(row, 0));
    }
    // Reads the table, not the model. When no row matches, the result is a new view with an empty
    // name, which the tests use as the sign that the view is not stored.
    OV_ViewDefinition stored(const QString &name)
    {
        for (const OV_ViewDefinition &view : table->select(QVariantList())) {
            if (view.name() == name)
                return view;
        }
        return OV_ViewDefinition();
    }
    // Drops the available field of that name on the layout.
    void dropField(const QString &field)
    {
        QModelIndex index;
        // The index has to come from the fields model itself, because that model makes the payload
        // below.
        for (int row = 0; row < fields->rowCount(); ++row) {
            if (fields->index(row, 0).data(OV_DataDefItem::FieldDataDefId).toString() == field)
                index = fields->index(row, 0);
        }
        QVERIFY(index.isValid());
        std::unique_ptr<QMimeData> mime(fields->mimeData({index}));
        // Dropped on the empty area, so the field goes to the end: EAN and then TEXT1 give the
        // columns EAN, TEXT1.
        QVERIFY(dialog->layoutModel()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, QModelIndex()));
    }
    // The name is prepared before the click, since click() returns only after the input dialog has
    // closed. Tests that need the new view to be current call makeCurrent afterwards.
    void createView(const QString &name)
    {
        enterName(name);
        widget<QPushButton>("btNewView")->click();
        QVERIFY(views->rowOfName(name) >= 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("viewed")) ? QString() : fixture.problem());
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
        table = OV_UserDefinedViews_Db_Object::instance();
        table->setConnection(connection);
        const QString error = TableTestSupport::createTable(*table, connection.database());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase()
    {
        connection.close();
        fixture.tearDown();
    }
    void init()
    {
        // The table has to be emptied before loadViews, or views of the previous test would be
        // loaded again.
        QVERIFY(BackendFixture::exec(connection.database(),
                                     QStringLiteral("DELETE FROM ") + fixture.dialect().quote("UserDefinedViews"))
                    .isEmpty());
        views = std::make_unique<OV_ViewDefinitionModel>();
        OV_ViewDefinition builtin;
        builtin.setName(QStringLiteral("default"));
        QVERIFY(views->loadViews(builtin));
        fields = std::make_unique<OV_DataDefItemTreeModel>();
        // The fields are handed over unsorted, TEXT1 before EAN, which lets formAsBuilt see the
        // sorting.
        fields->setRootItem(OV_TreeItemPtr(editorFieldTree({"TEXT1", "EAN", "HERSTELLER"}).data()));
        // Reset before the dialog is built, because its checkbox has to show this value from the
        // start.
        poolFirst = true;
        poolFirstWrites.clear();
        dialog = std::make_unique<FormConfigAnsicht>(
            views.get(), fields.get(), [this] { return poolFirst; },
            [this](bool on) {
                poolFirst = on;
                poolFirstWrites.append(on);
            });
        dialog->show();
    }
    void cleanup()
    {
        if (dialog && dialog->isVisible()) {
            // Closing the dialog can ask whether to save. Without an answer prepared here, close()
            // would block and the test run would hang.
            answerMessage(QMessageBox::No);
            dialog->close();
        }
        // The dialog goes first, as it still points to both models.
        dialog.reset();
        fields.reset();
        views.reset();
    }

    void formAsBuilt()
    {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - View Configuration"));
        QCOMPARE(dialog->size(), QSize(960, 583));
        QVERIFY(widget<QCheckBox>("cbShowPoolFirst")->isChecked());
        QCOMPARE(widget<QPushButton>("btNewView")->toolTip(), QStringLiteral("Create new view"));
        // Either the model has one column, or its second one has to be hidden.
        QVERIFY(widget<QTreeView>("tvItems")->isColumnHidden(1) || fields->columnCount() == 1);
        // The available fields are sorted by their description.
        QAbstractItemModel *available = widget<QTreeView>("tvItems")->model();
        // Read through the model of the view, because fields itself keeps the order TEXT1, EAN,
        // HERSTELLER.
        QCOMPARE(available->index(0, 0).data().toString(), QStringLiteral("EAN"));
        QCOMPARE(available->index(2, 0).data().toString(), QStringLiteral("TEXT1"));
    }

    void builtinViewCannotBeDeleted()
    {
        createView(QStringLiteral("Preise"));
        makeCurrent(QStringLiteral("Preise"));
        QVERIFY(widget<QPushButton>("btDeleteView")->isEnabled());
        makeCurrent(QStringLiteral("default"));
        QVERIFY(!widget<QPushButton>("btDeleteView")->isEnabled());

        QStringList texts;
        // An empty choice is used here just to read the entries and close the menu again.
        chooseFromMenu(QString(), &texts);
        const QRect defaultRow = viewList()->visualRect(views->index(0, 0));
        // The slot is called by name and runs directly, being in the same thread, so the menu has
        // come and gone when this returns. The point is the middle of the row, in the coordinates
        // of the list's viewport.
        QMetaObject::invokeMethod(dialog.get(), "ShowDeleteViewContextMenu", Q_ARG(QPoint, defaultRow.center()));
        QCOMPARE(texts, QStringList{"Create view"});

        texts.clear();
        chooseFromMenu(QString(), &texts);
        const QRect otherRow = viewList()->visualRect(views->index(views->rowOfName("Preise"), 0));
        QMetaObject::invokeMethod(dialog.get(), "ShowDeleteViewContextMenu", Q_ARG(QPoint, otherRow.center()));
        QCOMPARE(texts, QStringList({"Delete view", "Create view"}));
        // The button was disabled before the menus were opened; the one over "Preise" has enabled
        // it.
        QVERIFY(widget<QPushButton>("btDeleteView")->isEnabled());

        // Even when the button is enabled by the menu, the built-in view stays.
        QMetaObject::invokeMethod(dialog.get(), "on_btDeleteView_clicked");
        // No answer was prepared for this call, so the slot has to return without asking; a
        // question here would block the test.
        QCOMPARE(views->rowOfName(QStringLiteral("default")), 0);
    }

    // Names are compared with their case: "default" is taken by the built-in view, while "Default"
    // is free.
    void createViewChecksNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("real-world name") << "Ansicht 🚀 名称 الاسم" << true;
        QTest::newRow("built-in name") << "default" << false;
        QTest::newRow("other case") << "Default" << true;
        QTest::newRow("existing") << "Preise" << false;
        QTest::newRow("empty") << "" << false;
    }
    void createViewChecksNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, created);
        createView(QStringLiteral("Preise"));
        const int before = views->rowCount();
        const int storedBefore = table->select(QVariantList()).size();
        QString title;
        QString text;
        // Both helpers may wait at the same time, so they are started in the order in which their
        // dialogs open. A message helper that met the input dialog first would close it.
        enterName(name);
        // An empty name is refused without a message, so a helper started for it would go on
        // waiting and could answer a later box.
        if (!created && !name.isEmpty())
            answerMessage(QMessageBox::Ok, &title, &text);
        widget<QPushButton>("btNewView")->click();
        QCOMPARE(views->rowCount(), before + (created ? 1 : 0));
        // Model and table are counted apart, as the model also holds the built-in view; both have
        // to grow by one or not at all.
        QCOMPARE(table->select(QVariantList()).size(), storedBefore + (created ? 1 : 0));
        if (created) {
            QCOMPARE(stored(name).name(), name);
            // A new view is stored at once, but without a layout.
            QVERIFY(!stored(name).layout());
        } else if (!name.isEmpty()) {
            QCOMPARE(title, QStringLiteral("Orvelo Itemvault - Add new View"));
            QCOMPARE(text, QStringLiteral("Error! The given name already exists. Please choose another name to this view."));
        }
    }

    void cancelledNameCreatesNothing()
    {
        const int before = views->rowCount();
        enterName(QStringLiteral("abgebrochen"), false);
        widget<QPushButton>("btNewViewRow")->click();
        // The count is unchanged although a name had been typed in before the dialog was
        // cancelled.
        QCOMPARE(views->rowCount(), before);
        // The new-view row under the list runs the same creation.
        enterName(QStringLiteral("über die Zeile"));
        widget<QPushButton>("btNewViewRow")->click();
        QCOMPARE(views->rowCount(), before + 1);
    }

    // Shows when a layout is saved: dropping fields changes only the layout model, and leaving the
    // view for another one writes it to the table.
    void switchingViewsStoresTheLayout()
    {
        createView(QStringLiteral("A"));
        createView(QStringLiteral("B"));
        makeCurrent(QStringLiteral("A"));
        dropField(QStringLiteral("EAN"));
        dropField(QStringLiteral("TEXT1"));
        QCOMPARE(dialog->layoutModel()->rowCount(), 2);
        // Two fields are already in the layout, yet the stored row still has none.
        QVERIFY(!stored(QStringLiteral("A")).layout());
        makeCurrent(QStringLiteral("B"));
        // B is new and has to start empty instead of taking over the fields of A.
        QCOMPARE(dialog->layoutModel()->rowCount(), 0);
        QCOMPARE(stored(QStringLiteral("A")).columnNames(), QStringList({"EAN", "TEXT1"}));
        dropField(QStringLiteral("HERSTELLER"));
        // Back to A: its layout shows again.
        makeCurrent(QStringLiteral("A"));
        QCOMPARE(dialog->layoutModel()->rowCount(), 2);
        // Going back to A has stored B in the same way.
        QCOMPARE(stored(QStringLiteral("B")).columnNames(), QStringList{"HERSTELLER"});
    }

    void closingAsksWhetherToSave_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void closingAsksWhetherToSave()
    {
        QFETCH(bool, save);
        createView(QStringLiteral("A"));
        makeCurrent(QStringLiteral("A"));
        dropField(QStringLiteral("EAN"));
        QString title;
        QString text;
        // Has to be ready before the click, because the click does not return until the question
        // has been answered.
        answerMessage(save ? QMessageBox::Yes : QMessageBox::No, &title, &text);
        widget<QPushButton>("pbCloseWindow")->click();
        QCOMPARE(title, QStringLiteral("Save"));
        QCOMPARE(text, QStringLiteral("Do you want to save the view?"));
        QVERIFY(!dialog->isVisible());
        // After "No" the row of A is still there from its creation, but without a layout, hence
        // the empty list. The dialog closes with either answer.
        QCOMPARE(stored(QStringLiteral("A")).columnNames(), save ? QStringList{"EAN"} : QStringList{});
    }

    void deleteViewAsks_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteViewAsks()
    {
        QFETCH(bool, confirm);
        createView(QStringLiteral("weg"));
        makeCurrent(QStringLiteral("weg"));
        QString title;
        QString text;
        answerMessage(confirm ? QMessageBox::Yes : QMessageBox::No, &title, &text);
        widget<QPushButton>("btDeleteView")->click();
        QCOMPARE(title, QStringLiteral("Orvelo Itemvault - Delete View"));
        QCOMPARE(text, QStringLiteral("Do you really want to delete the selected view?"));
        // rowOfName gives -1 for an unknown name, so the view stays in the model exactly when the
        // deletion was not confirmed.
        QCOMPARE(views->rowOfName(QStringLiteral("weg")) >= 0, !confirm);
        // A missing row comes back from stored as a view with an empty name, so this is true only
        // when the row is gone.
        QCOMPARE(stored(QStringLiteral("weg")).name().isEmpty(), confirm);
    }

    // The menu is opened over "zwei" while "eins" is current, so the two possible targets of the
    // deletion differ.
    void deleteViewFromMenu()
    {
        createView(QStringLiteral("eins"));
        createView(QStringLiteral("zwei"));
        makeCurrent(QStringLiteral("eins"));
        QStringList texts;
        chooseFromMenu(QStringLiteral("Delete view"), &texts);
        // Started after the menu helper because the question follows the menu. A message helper
        // that met the menu first would close it.
        answerMessage(QMessageBox::Yes);
        const QRect row = viewList()->visualRect(views->index(views->rowOfName("zwei"), 0));
        QMetaObject::invokeMethod(dialog.get(), "ShowDeleteViewContextMenu", Q_ARG(QPoint, row.center()));
        // The row under the mouse goes, not the current one.
        QCOMPARE(views->rowOfName(QStringLiteral("zwei")), -1);
        QVERIFY(views->rowOfName(QStringLiteral("eins")) >= 0);
        QVERIFY(stored(QStringLiteral("zwei")).name().isEmpty());
    }

    void removeField()
    {
        createView(QStringLiteral("A"));
        makeCurrent(QStringLiteral("A"));
        dropField(QStringLiteral("EAN"));
        dropField(QStringLiteral("TEXT1"));
        dropField(QStringLiteral("HERSTELLER"));
        auto *layoutView = widget<QTreeView>("tvDefinedFields");
        // Row 1 is TEXT1, the middle one of three, so HERSTELLER has to move up into its place.
        layoutView->setCurrentIndex(dialog->layoutModel()->index(1, 0));
        widget<QPushButton>("pbRemoveField")->click();
        QCOMPARE(dialog->layoutModel()->rowCount(), 2);
        QCOMPARE(dialog->layoutModel()->index(1, 0).data().toString(), QStringLiteral("HERSTELLER"));
        // From the menu.
        QStringList texts;
        chooseFromMenu(QStringLiteral("Remove"), &texts);
        // Row 0 is EAN now, and removing it leaves HERSTELLER alone.
        const QRect row = layoutView->visualRect(dialog->layoutModel()->index(0, 0));
        QMetaObject::invokeMethod(dialog.get(), "ShowDeleteItemContextMenu", Q_ARG(QPoint, row.center()));
        QCOMPARE(texts, QStringList{"Remove"});
        QCOMPARE(dialog->layoutModel()->rowCount(), 1);
        QCOMPARE(dialog->layoutModel()->index(0, 0).data().toString(), QStringLiteral("HERSTELLER"));
        // Nothing current: nothing removed.
        layoutView->setCurrentIndex(QModelIndex());
        // Without a current index the button must leave the last field in place instead of falling
        // back to some row.
        widget<QPushButton>("pbRemoveField")->click();
        QCOMPARE(dialog->layoutModel()->rowCount(), 1);
    }

    // A click on the box has to reach the setting once and send one signal, and only when the new
    // state differs from the setting.
    void showPoolFirst()
    {
        QSignalSpy changed(dialog.get(), &FormConfigAnsicht::showPoolFirstChanged);
        auto *box = widget<QCheckBox>("cbShowPoolFirst");
        QVERIFY(box->isChecked());
        box->click();
        // The box started checked, so the first click switches it off and writes false.
        QCOMPARE(poolFirstWrites, QList<bool>{false});
        QCOMPARE(changed.count(), 1);
        // A click that ends in the setting's state changes nothing.
        poolFirst = true;
        // The setting was changed to true without the dialog, while its box is still off. This
        // click turns the box on, which already matches, so the list still holds just the first
        // write and the signal count stays at 1.
        box->click();
        QCOMPARE(box->isChecked(), true);
        QCOMPARE(poolFirstWrites, QList<bool>{false});
        QCOMPARE(changed.count(), 1);
    }
};

IV_TEST_CLASS(TestViewEditor)
#include "tst_view_editor.moc"
