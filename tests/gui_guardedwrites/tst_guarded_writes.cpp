// Every guarded write of the main window's dialogs checks the access rights
// when it writes, not only when its dialog opens: a signed-in user who held
// the scope when the dialog opened and lost it since is refused with the
// same message as Ctrl+L, and nothing is written. Ctrl+B without "Bulk
// changes" says why instead of doing nothing.

#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "ModalDialogSteps.h"
#include "RightsUsers.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_FlagEntry.h"
#include "profiles/OV_MappingDefinition.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "gui/eclass/OV_eClass_Import_XML.h"
#include "gui/profileeditors/ImportMappingDeleteDialog.h"
#include "models/OV_FlagEntriesModel.h"
#include "profiles/OV_MappingStore.h"
#include "users/OV_AccessRights.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using Scope = OV_AccessRights::Scope;

// Answers the boxes and input dialogs that come up: a message box is
// recorded as "title|text" and answered Yes (else OK), an input dialog gets
// a new name.
class Answerer
{
public:
    // The timer runs from construction on, so an Answerer has to exist before the call that opens
    // a box: that call blocks in the box's own event loop, and the timer ticks there. When the
    // object ends, the timer ends with it and no box is answered any more.
    Answerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // Recorded before it is answered, since answering closes the box. Yes is preferred
                // so that a question in front of a write lets the write go on to its rights check.
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->done(QMessageBox::Ok);
            } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                // An input dialog leaves no entry in boxes, so the list holds message boxes alone.
                input->setTextValue(QStringLiteral("Neu durch Rechte"));
                input->accept();
            }
        });
        m_timer.start(20);
    }
    QStringList boxes;

private:
    QTimer m_timer;
};

// How a case reaches its write.
enum class Reach {
    MenuDialog, // the menu entry's dialog opens; the scope goes; steps write
    Menu,       // the scope goes first; the menu entry writes (after its question)
    Dialog,     // a dialog of its own (opened from an editor); the scope goes; steps write
    Shortcut,   // the scope was never held; the key of the menu entry
};

// Filled by position in initTestCase(), so the order of the fields matters. For Menu and Shortcut
// the steps stay empty, and refusedAtTheWrite() does not call them there: calling an empty
// std::function throws.
struct GuardedCase
{
    const char *name;
    Scope scope;
    Reach reach;
    const char *action; // the menu entry, or the key for a shortcut
    QStringList tables;  // what must stay as it was
    std::function<void(QWidget *)> steps;
};

// The name is the view's object name in the dialog. The result is null if there is no such view,
// and the cases use it at once, so a renamed view has to be renamed here too.
QAbstractItemView *view(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAbstractItemView *>(QString::fromLatin1(name));
}

// QFAIL leaves this helper only: a missing button marks the test as failed, while the calling step
// goes on.
void click(QWidget *dialog, const char *button)
{
    if (auto *found = dialog->findChild<QPushButton *>(QString::fromLatin1(button)))
        found->click();
    else
        QFAIL(button);
}

} // namespace

class TestGuardedWrites : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Held by pointer because it can be opened only once the back end is up, and has to be gone
    // before the back end is torn down.
    std::unique_ptr<MainWindow> window;
    QTemporaryDir m_dir;
    QUuid m_mappingId;
    // Filled once in initTestCase() and not changed afterwards. QTest runs that before the data
    // function, which makes one row per entry, and the rows refer to the entries by index.
    QList<GuardedCase> m_cases;

    QSqlDatabase db() const { return ORV_Db_Controller::instance()->connection().database(); }
    // An id goes through the dialect before it is bound, so the SQL of the cases does not depend
    // on how a back end represents ids.
    QVariant uuid(const QUuid &id) const { return OV_SqlDialect::sqlDialect().uuidValue(id); }

    // The table's rows as text, sorted: equal before and after means
    // nothing was written.
    QString rows(const QString &table) const
    {
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("SELECT * FROM ") + OV_SqlDialect::sqlDialect().quote(table)))
            return QStringLiteral("unreadable ") + table;
        QStringList lines;
        while (query.next()) {
            QStringList values;
            // Takes in each column of the row, so a changed value shows as well as an added or
            // deleted row.
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // Raw bytes are turned into hex, as decoding them as text could make different
                // values look alike: the bytes 0A FF become "0aff".
                values << (value.metaType().id() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                          : value.toString());
            }
            lines << values.join(QLatin1Char('|'));
        }
        // The SELECT has no ORDER BY, so the database may return the same rows in another order
        // the second time.
        lines.sort();
        return table + QLatin1Char(':') + lines.join(QLatin1Char('\n'));
    }
    QStringList rows(const QStringList &tables) const
    {
        QStringList all;
        for (const QString &table : tables)
            all << rows(table);
        return all;
    }

    // A user holding only the scope, signed in; its id.
    QUuid signInHolding(Scope scope, const QString &name)
    {
        // A null id means that the user could not be added or not signed in; the caller checks for
        // it before going on.
        QUuid user;
        if (!RightsUsers::addUser(name, OV_AccessRights::scopeName(scope), QStringLiteral("pw"),
                                  ORV_Db_Controller::instance()->clientId(), &user))
            return QUuid();
        OV_AccessRights *rights = OV_AccessRights::instance();
        if (rights->signIn(name, QStringLiteral("pw")) != OV_AccessRights::SignIn::SignedIn)
            return QUuid();
        // Brings the rights state up to date with the new user, so that the window offers the
        // entries of the scope. This is the state that stays on show after revoke().
        rights->refresh();
        return user;
    }
    // Takes the user's scopes in the tables only, as another administrator
    // would: the window still shows the state of its last refresh.
    void revoke(const QUuid &user)
    {
        // Removes the scopes of each group the user is in; the user, the groups and the membership
        // stay. No refresh() may follow here: it would tell the window of the loss before the
        // write is tried.
        QSqlQuery query(db());
        query.prepare(QStringLiteral("DELETE FROM UserGroups_X_Scope WHERE UserGroupsId IN "
                                     "(SELECT UserGroupsId FROM User_X_UserGroups WHERE UserId = ?)"));
        query.addBindValue(uuid(user));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // Returns the error text, empty on success, so callers compare it with QString() and a failure
    // prints its reason.
    QString exec(const QString &sql, const QVariantList &values)
    {
        return BackendFixture::exec(db(), sql, values);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The back end comes first, as the window is opened on it and the data below is written
        // through its connection.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guiguarded")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        QCOMPARE(MainWindowFixture::seedPool(2, 69), QString());
        // What the cases write to: a flag, a target system and a
        // validation profile, an import mapping, an ECLASS file.
        OV_FlagEntry flag;
        // The case "flag renamed" edits row 0 of the flag list, so at least one flag has to exist.
        flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
        flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("Alt"));
        QVERIFY(OV_FlagEntry_DB_Object::instance()->insertItem(flag));
        MainController::instance()->flagEntriesModel()->resetRows({});
        // The case "target system linked" takes row 0 of both lists, so it needs one target system
        // and one validation profile, not yet linked.
        QCOMPARE(exec(QStringLiteral("INSERT INTO TargetSystem (Id, Type, Name) VALUES (?, ?, ?)"),
                      {uuid(QUuid::createUuid()), 10, QStringLiteral("Shop")}),
                 QString());
        QCOMPARE(exec(QStringLiteral("INSERT INTO ValidationProfileEntry (Id, Name, Description) VALUES (?, ?, ?)"),
                      {uuid(QUuid::createUuid()), QStringLiteral("Streng"), QStringLiteral("Streng")}),
                 QString());
        OV_MappingDefinition mapping;
        mapping.setId(QUuid::createUuid());
        mapping.setName(QStringLiteral("Weg"));
        mapping.setMappingType(OV_MappingDefinition::ImportMapping);
        mapping.setCsvSeparator(QStringLiteral(";"));
        QVERIFY(OV_MappingStore(ORV_Db_Controller::instance()->connection()).save(mapping).ok());
        // Kept for the case that builds the delete dialog itself and has to tell it which mapping
        // to delete.
        m_mappingId = mapping.id();
        // The file lies in m_dir, which lives as long as the test object, so the import step can
        // still open it long after this function has returned.
        const QString eclassFile = m_dir.filePath(QStringLiteral("eclass.xml"));
        QFile file(eclassFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<?xml version=\"1.0\"?><dictionary/>") > 0);
        // Closing writes out the buffered bytes, so the import finds the whole file.
        file.close();
        // The first holder of "Administration" puts the rights in force.
        QVERIFY(RightsUsers::addUser(QStringLiteral("root"), QStringLiteral("Administration"), QStringLiteral("pw"),
                                     ORV_Db_Controller::instance()->clientId()));

        const QStringList prices{QStringLiteral("Prices")};
        // The position of a case also numbers its user: the first one runs as "writer0". The steps
        // run after the rights were taken, with the dialog still open.
        m_cases = {
            {"flag added", Scope::BulkChanges, Reach::MenuDialog, "actionFlags", {QStringLiteral("Flags")},
             [](QWidget *dialog) { click(dialog, "addBtn"); }},
            {"flag renamed", Scope::BulkChanges, Reach::MenuDialog, "actionFlags", {QStringLiteral("Flags")},
             [](QWidget *dialog) {
                 QAbstractItemModel *model = view(dialog, "flags_tv")->model();
                 // Goes through the model, as a cell editor does when it commits, so no editor has
                 // to be opened.
                 model->setData(model->index(0, 0), QStringLiteral("Umbenannt"));
             }},
            {"target system linked", Scope::ExportSetup, Reach::MenuDialog, "actionTarget_Systems",
             {QStringLiteral("TargetSystemToValidationProfile")},
             [](QWidget *dialog) {
                 QAbstractItemView *targets = view(dialog, "tvTargetSystems");
                 // The target system is made current before the profile is ticked, as the tick is
                 // what links the two.
                 targets->setCurrentIndex(targets->model()->index(0, 0));
                 QAbstractItemModel *profiles = view(dialog, "tvValidationProfiles")->model();
                 profiles->setData(profiles->index(0, 0), Qt::Checked, Qt::CheckStateRole);
             }},
            {"data types saved", Scope::DataModel, Reach::MenuDialog, "actionDataTypes",
             {QStringLiteral("ConfigItems")},
             [](QWidget *dialog) {
                 auto *type = dialog->findChild<QComboBox *>(QStringLiteral("cbDataType"));
                 // Key_Down needs a second entry to move to; with one entry the choice would not
                 // change and there would be nothing to save.
                 QVERIFY(type && type->count() > 1);
                 type->setCurrentIndex(0);
                 // A key press counts as the user's choice and makes the combo box emit
                 // activated(), which setCurrentIndex() alone does not.
                 QTest::keyClick(type, Qt::Key_Down);
             }},
            {"code list added", Scope::DataModel, Reach::MenuDialog, "actionManage_codes",
             {QStringLiteral("CodeList")}, [](QWidget *dialog) { click(dialog, "btAddCodeList"); }},
            {"ECLASS dictionary imported", Scope::DataModel, Reach::MenuDialog, "action_eClass_XML_Import",
             {QStringLiteral("EClassDefVersion"), QStringLiteral("EClassDef")},
             [eclassFile](QWidget *dialog) {
                 // The cast gives access to setFileName(), which names the file without a file
                 // dialog.
                 auto *import = qobject_cast<OV_eClass_Import_XML *>(dialog);
                 QVERIFY(import);
                 import->setFileName(eclassFile);
                 click(dialog, "importButton");
                 // A refused import must not have been started: the click returns after the box
                 // was answered, and nothing may be running by then.
                 QVERIFY(!import->isRunning());
             }},
            {"outdated prices cleaned up", Scope::BulkChanges, Reach::Menu, "actionCleanPrices", prices, {}},
            {"classification properties cleaned up", Scope::BulkChanges, Reach::Menu,
             "actionClean_up_classification_properties", {QStringLiteral("Classification")}, {}},
            {"lists of all products cleaned up", Scope::BulkChanges, Reach::Menu, "actionClean_up_lists_all_products",
             prices, {}},
            {"import mapping deleted", Scope::ImportSetup, Reach::Dialog, "", {QStringLiteral("Mappings")},
             [](QWidget *dialog) { click(dialog, "pbDelete"); }},
            {"mass data change by its key", Scope::BulkChanges, Reach::Shortcut, "Ctrl+B", {QStringLiteral("Article")},
             {}},
        };
    }

    void cleanupTestCase()
    {
        // Signs out and destroys the window while the back end is still there, then tears the back
        // end down. The window may be missing if initTestCase() stopped early.
        OV_AccessRights::instance()->signOut();
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    void refusedAtTheWrite_data()
    {
        // The column holds the index, not the case: an int needs no metatype declaration.
        QTest::addColumn<int>("index");
        for (int i = 0; i < m_cases.size(); ++i)
            QTest::newRow(m_cases.at(i).name) << i;
    }

    void refusedAtTheWrite()
    {
        QFETCH(int, index);
        const GuardedCase &c = m_cases.at(index);
        // The shortcut's user never held the scope: another one instead.
        const Scope held = c.reach == Reach::Shortcut ? Scope::Maintenance : c.scope;
        // Each row gets a user of its own, so the scopes taken in one case do not affect the next.
        const QUuid user = signInHolding(held, QStringLiteral("writer%1").arg(index));
        QVERIFY(!user.isNull());
        // Read after the sign-in, so anything the sign-in itself writes is not taken for a write
        // of the case.
        const QStringList before = rows(c.tables);
        QStringList boxes;
        {
            Answerer answers;
            // Looked up for each case but used by the two menu ways alone; the others reach their
            // write without it.
            auto *action = window->findChild<QAction *>(QString::fromLatin1(c.action));
            switch (c.reach) {
            case Reach::MenuDialog:
                // The entry has to be enabled while the scope is still held: a disabled action
                // ignores trigger(), and the write would never be tried.
                QVERIFY(action && action->isEnabled());
                QVERIFY(runInModalDialog<QDialog>(action, [&](QDialog *dialog) {
                    // Taken once the dialog is up, so the check on opening has passed and the
                    // refusal can come only from the check at the write.
                    revoke(user);
                    c.steps(dialog);
                }));
                break;
            case Reach::Menu:
                QVERIFY(action && action->isEnabled());
                // Without a refresh the entry stays enabled after this, so trigger() still gets
                // through to the write.
                revoke(user);
                action->trigger();
                break;
            case Reach::Dialog: {
                // Built while the scope is still held and shown without exec(), so the steps can
                // be called directly. It ends with this block, before the tables are compared.
                ImportMappingDeleteDialog dialog(m_mappingId, ORV_Db_Controller::instance()->connection(), nullptr,
                                                 window.get());
                dialog.show();
                revoke(user);
                c.steps(&dialog);
                break;
            }
            case Reach::Shortcut:
                // A disabled action does not react to its shortcut either, so the message has to
                // come from the window by another way.
                QVERIFY(!window->findChild<QAction *>(QStringLiteral("actionMassdata_change"))->isEnabled());
                window->show();
                // Shortcuts go to the active window; without waiting for the activation the key
                // could be lost.
                QApplication::setActiveWindow(window.get());
                QVERIFY(QTest::qWaitForWindowActive(window.get()));
                QTest::keySequence(window.get(), QKeySequence(QString::fromLatin1(c.action)));
                // The lambda gets a pointer to the live list, as a copy would stay empty. The box
                // may come after keySequence() has returned; qWaitFor() runs the event loop, so
                // the Answerer can answer it meanwhile.
                const QStringList *shown = &answers.boxes;
                QVERIFY(QTest::qWaitFor([shown] { return !shown->isEmpty(); }, IvTest::scaledTimeout(5000)));
                break;
            }
            // Copied out because the Answerer ends with this block.
            boxes = answers.boxes;
        }
        // Done before the checks below, so that a failed one does not leave this user signed in
        // for the next row.
        OV_AccessRights::instance()->signOut();
        // Built in the "title|text" form of the Answerer. It names the scope of the case, which
        // for the shortcut is not the one the user holds.
        const QString refusal = QStringLiteral("Access rights|") + OV_AccessRights::refusalText(c.scope);
        QVERIFY2(boxes.contains(refusal), qPrintable(boxes.join(QLatin1Char('\n'))));
        // Nothing reported as done after the refusal.
        QCOMPARE(boxes.last(), refusal);
        QCOMPARE(rows(c.tables), before);
    }
};

IV_TEST_CLASS(TestGuardedWrites)
#include "tst_guarded_writes.moc"
