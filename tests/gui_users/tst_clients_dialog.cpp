// "User X Client" of the real main window: users' fields written when editing
// ends (passwords only as stored forms), client links ticked and unticked,
// clients added and deleted, and the refusals that write nothing.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "TableTestSupport.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "MainWindowFixture.h"
#include "RightsUsers.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_UserXClient.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/users/OV_Client_Add_Dialog.h"
#include "gui/users/OV_ClientsDialog.h"
#include "gui/users/OV_UserDialog.h"
#include "gui/users/OV_ScopeDialog.h"
#include "gui/users/OV_SignInDialog.h"
#include "gui/users/OV_UserGroupDialog.h"
#include "users/OV_AccessRights.h"
#include "users/OV_UserAdmin.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include <QTextEdit>
#include "gui/users/ov_User_Add_Dialog.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/Orvelo_UserGroup.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// With IV_SHOT_DIR set, the window as a PNG of that name there.
void shoot(QWidget *window, const QString &name)
{
    // Without the variable the function returns before it touches the window, so a normal run
    // neither pumps events nor writes files. With it, the directory must exist already, because
    // saving a pixmap creates no folders and the check below would fail.
    if (qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
        return;
    // Events still pending, such as a repaint after a tick, are handled first so that the picture
    // shows the state the test has just set.
    QApplication::processEvents();
    // QVERIFY returns only from the function it stands in. A shot that can't be saved marks the
    // test as failed, but the caller goes on with its next step, and the same holds for the check
    // in click().
    QVERIFY(window->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QLatin1Char('/') + name));
}


// Answers what the dialog shows: message boxes (recorded as "title|text",
// questions answered with the chosen button) and the client add dialog (one
// name per press of "Save", then closed).
class DialogUser
{
public:
    // A modal dialog keeps the test's own code waiting until it closes, so the answers have to
    // come from a timer that runs in the dialog's event loop. Create the object before the step
    // that opens a dialog, and let it live until that dialog has closed.
    DialogUser()
    {
        // The lambda holds this object's address. That works because the timer is a member and
        // ends with the object, so a DialogUser must stay where it was created.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    // Kept in order of appearance. The tests check both the length and the positions, so a box
    // more or less anywhere shifts what they compare.
    QStringList boxes;
    // Read at the moment a box shows up, so a test may change it between two steps, as scopes()
    // does to decline a delete and then confirm it.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Taken from the front, one per press. An empty string in the list is a name to be typed,
    // while an empty list means there is nothing more to enter and the add dialog gets closed.
    QStringList clientNames;
    // Name per press of "Add" in the add user group dialog.
    QStringList groupNames;
    // Name per press of "Save" in the add scope dialog.
    QStringList scopeNames;
    // User name and password per press of "Add" in the add user dialog.
    QList<QStringList> newUsers;

private:
    // One tick does one step on whatever is modal at that moment. With no modal widget, or one of
    // a type not listed here, the casts give null and the tick does nothing. This is why
    // firstAdministratorAsksForSignIn() brings a timer of its own.
    void act()
    {
        // The topmost modal widget is the one returned. While a message box lies over an add
        // dialog the box is answered first, and a later tick finds the add dialog again and types
        // the next name.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Recorded before the click, since clicking closes the box and its texts may not be
            // there afterwards.
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // The box returns null for a button it does not have. A plain notice with just "Ok" is
            // therefore closed by "Ok" even when the chosen answer is Yes or No.
            QAbstractButton *button = box->button(answer);
            if (!button)
                button = box->button(QMessageBox::Ok);
            button->click();
        } else if (auto *addGroup = qobject_cast<OV_Usergroup_Add_Dialog *>(modal)) {
            // Closing the add dialog ends its event loop. Only then does the click on "Add" in the
            // test return and the test's next line run.
            if (groupNames.isEmpty()) {
                addGroup->close();
                return;
            }
            addGroup->findChild<QLineEdit *>(QStringLiteral("UsergroupName_tb"))->setText(groupNames.takeFirst());
            // A direct click would not return until the box it raises is closed, and this slot
            // would still be running then. Queued, the click starts after the slot has returned,
            // so the next tick is free to answer the box.
            QMetaObject::invokeMethod(addGroup->findChild<QPushButton *>(QStringLiteral("add_btn")), "click",
                                      Qt::QueuedConnection);
        } else if (auto *addScope = qobject_cast<OV_ScopeAddDeleteDialog *>(modal)) {
            if (scopeNames.isEmpty()) {
                addScope->close();
                return;
            }
            // The title goes into the same list as the boxes, once per name typed and not when the
            // dialog is closed. Two names thus add two "dialog|" entries, which scopes() counts
            // along with the message boxes.
            boxes << QStringLiteral("dialog|") + addScope->windowTitle();
            addScope->findChild<QLineEdit *>(QStringLiteral("lineE_Name"))->setText(scopeNames.takeFirst());
            QMetaObject::invokeMethod(addScope->findChild<QPushButton *>(QStringLiteral("pb_Ok")), "click",
                                      Qt::QueuedConnection);
        } else if (auto *addUser = qobject_cast<ov_User_Add_Dialog *>(modal)) {
            if (newUsers.isEmpty()) {
                addUser->close();
                return;
            }
            // An entry is user name, then password. value() gives an empty string where an entry
            // is too short, instead of reading past its end.
            const QStringList texts = newUsers.takeFirst();
            addUser->findChild<QLineEdit *>(QStringLiteral("username_tb"))->setText(texts.value(0));
            addUser->findChild<QLineEdit *>(QStringLiteral("password_tb"))->setText(texts.value(1));
            if (newUsers.isEmpty())
                shoot(addUser, QStringLiteral("users-add-user-dialog.png"));
            QMetaObject::invokeMethod(addUser->findChild<QPushButton *>(QStringLiteral("Add_btn")), "click",
                                      Qt::QueuedConnection);
        } else if (auto *add = qobject_cast<OV_Client_Add_Dialog *>(modal)) {
            if (clientNames.isEmpty()) {
                add->close();
                return;
            }
            // The name is removed as it is typed, so the check after it sees an empty list exactly
            // when this was the last one, and one picture is taken with the last name filled in.
            add->findChild<QLineEdit *>(QStringLiteral("name_tb"))->setText(clientNames.takeFirst());
            if (clientNames.isEmpty())
                shoot(add, QStringLiteral("users-add-client-dialog.png"));
            // Queued: the box that "Save" shows is answered by this timer.
            QMetaObject::invokeMethod(add->findChild<QPushButton *>(QStringLiteral("ok_btn")), "click",
                                      Qt::QueuedConnection);
        }
    }
    QTimer m_timer;
};

// Reads the table anew on each call, so a test compares what was written and not what a dialog
// shows. With no match it returns a default user, whose null id the tests take as "not stored".
OV_UserDefinition storedUser(const QUuid &id)
{
    for (const OV_UserDefinition &user : OV_User_Db_Object::instance()->select(QVariantList()))
        if (user.id() == id)
            return user;
    return OV_UserDefinition();
}

// The user's id is passed as the key to select by, and the clients' ids come back in the order of
// the select. The tests compare lists of at most one entry, or just size and membership, so they
// don't depend on that order.
QList<QUuid> linkedClients(const QUuid &userId)
{
    QList<QUuid> ids;
    for (const OV_UserXClient &link :
         OV_User_X_Clients_Db_Object::instance()->select({QVariant::fromValue(userId)}, 0))
        ids << link.value(OV_UserXClient::FieldClientsId).toUuid();
    return ids;
}

// The code must match exactly, including case. The callers pass upper case, as in "NORTHSTAR". An
// unknown code gives a default client, whose null id tells deleteClient() to create it first.
Orvelo_Client storedClient(const QString &code)
{
    for (const Orvelo_Client &client : Orvelo_Client_Db_Object::instance()->select(QVariantList()))
        if (client.value(Orvelo_Client::FieldClientId).toString() == code)
            return client;
    return Orvelo_Client();
}

// The row of the view's model whose column shows the text.
QModelIndex rowOf(QTreeView *view, const QString &text, int column)
{
    // The text is looked for in columns 1 and 0 whatever column is asked for; the argument only
    // picks the cell returned. So rowOf(clients, "Linkpartner", 0) finds the name in column 1 and
    // returns the check box beside it. The first match wins, and no match gives an invalid index.
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 1).data().toString() == text || model->index(row, 0).data().toString() == text)
            return model->index(row, column);
    return QModelIndex();
}

// Emits the view's signal by name instead of sending mouse events. No check box changes by this
// alone, so a test that ticks something sets the state in the model first and then calls this.
void click(QTreeView *view, const QModelIndex &index)
{
    // An index that rowOf() did not find stops here, before the dialog's slot could get it.
    QVERIFY(index.isValid());
    QMetaObject::invokeMethod(view, "clicked", Q_ARG(QModelIndex, index));
}

} // namespace

// The slots run in the order they are declared and share one database, one window and the users
// anna and ben. Rows left by one test are there for the next: membershipsAndUserDelete() expects
// exactly one user group in the table, so it has to run before scopes(), which leaves the group
// "Versand" behind.
class TestClientsDialog : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Opened once in initTestCase() and used by inDialog() to find the menu actions. It is null
    // when opening failed.
    std::unique_ptr<MainWindow> window;
    QUuid anna;
    QUuid ben;

    // Runs the test's steps on the dialog the menu entry opens, then closes it.
    template <class Dialog = OV_ClientsDialog>
    void inDialog(const std::function<void(std::type_identity_t<Dialog> *)> &steps,
                  const QString &actionName = QStringLiteral("actionUser_X_Client"))
    {
        // The dialog is opened the way a user does it, through the main window's action, so an
        // action that is renamed or disabled fails here. The dialog type is not deduced from the
        // lambda: it is OV_ClientsDialog unless the caller names another, as in
        // inDialog<OV_UserDialog>.
        QAction *action = window->findChild<QAction *>(actionName);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        // Stays false when no dialog of the expected type was modal, so a test can't pass just
        // because its steps were never run.
        bool ran = false;
        // Has to be set up before the action is triggered: trigger() does not come back while the
        // dialog is open, and the zero timer fires in the dialog's event loop. The captures by
        // reference hold for the same reason, as this frame is still waiting then.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (dialog) {
                // A check that fails inside the steps returns from the lambda only. The dialog is
                // still closed below, and the test goes on with its checks after inDialog()
                // although it is already marked as failed.
                steps(dialog);
                ran = true;
                dialog->close();
            }
        });
        action->trigger();
        QVERIFY(ran);
    }

    // Writes the row straight through the table object, past the dialogs and their checks. A null
    // id as the result means the insert failed, so callers should test for it.
    QUuid addUser(const QString &userName)
    {
        OV_UserDefinition user;
        user.setId(QUuid::createUuid());
        user.setUserName(userName);
        // The column holds a derived form and not the password, so a test user needs one too. The
        // form for "alt" is also what userFieldsSave() later expects to have been replaced.
        user.setValue(OV_UserDefinition::FieldPassword, OV_UserDefinition::hashPassword(QStringLiteral("alt"), 1000));
        return OV_User_Db_Object::instance()->insertItem(user) ? user.id() : QUuid();
    }

    // The code is the name in upper case with its blanks kept, so "Linkpartner" becomes
    // "LINKPARTNER". The add dialog also drops blanks, as addClients() shows, so names with blanks
    // get different codes on the two ways. A null id means the insert failed.
    QUuid addClient(const QString &name)
    {
        Orvelo_Client client;
        client.setId(QUuid::createUuid());
        client.setValue(Orvelo_Client::FieldClientId, name.toUpper());
        client.setValue(Orvelo_Client::FieldName, name);
        return Orvelo_Client_Db_Object::instance()->insertItem(client) ? client.id() : QUuid();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The backend has to stand before the window opens on it. A setup that fails hands on the
        // fixture's own text, one that works an empty string.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guiusers")) ? QString() : fixture.problem());
        // The helper returns an error text, so comparing with an empty string prints the reason
        // when the window can't be opened.
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        anna = addUser(QStringLiteral("anna"));
        ben = addUser(QStringLiteral("ben"));
        QVERIFY(!anna.isNull() && !ben.isNull());
    }
    void cleanupTestCase()
    {
        // Null when initTestCase() did not get as far as opening the window.
        if (window)
            window->close();
        // The window works on the fixture's database, so it is destroyed before the fixture is
        // taken down.
        window.reset();
        fixture.tearDown();
    }

    // Until a user is clicked nothing can be edited or linked; until a
    // client is clicked nothing can be deleted.
    void nothingSelectedWritesNothing()
    {
        // Kept to show at the end that merely opening the dialog and clicking a user leaves the
        // stored password form as it was.
        const OV_UserDefinition before = storedUser(anna);
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *users = dialog->findChild<QTreeView *>(QStringLiteral("User_tv"));
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("name_tb"));
            auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("pwd_tb"));
            auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("delete_btn"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Clients"));
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            QVERIFY(!name->isEnabled());
            QVERIFY(!password->isEnabled());
            QVERIFY(!remove->isEnabled());
            // Makes sure that a first row exists, since the checks that follow read cell (0, 0)
            // and would say nothing about the dialog on an empty list.
            QVERIFY(clients->model()->rowCount() > 0);
            QVERIFY(!(clients->model()->index(0, 0).flags() & Qt::ItemIsUserCheckable));
            // The box shows, unticked, without the flag as text.
            QCOMPARE(clients->model()->index(0, 0).data().toString(), QString());
            QCOMPARE(clients->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            // Only column 0 (the user name) is shown: never the stored form.
            QCOMPARE(users->model()->columnCount(), 1);
            // From here on a user is chosen: the fields open and the boxes can be ticked. The
            // password field stays empty, so the stored form is not loaded into it, and "Delete"
            // stays off because it waits for a client and not for a user.
            click(users, rowOf(users, QStringLiteral("anna"), 0));
            QVERIFY(name->isEnabled());
            QVERIFY(clients->model()->index(0, 0).flags() & Qt::ItemIsUserCheckable);
            QVERIFY(password->text().isEmpty());
            QVERIFY(!remove->isEnabled());
        });
        QCOMPARE(storedUser(anna).value(OV_UserDefinition::FieldPassword),
                 before.value(OV_UserDefinition::FieldPassword));
    }

    // Typed passwords are stored as salted forms; an empty field keeps the
    // stored one; a taken or empty user name is refused.
    void userFieldsSave()
    {
        // Lives outside the steps so that the boxes it recorded can still be checked after the
        // dialog has closed.
        DialogUser user;
        const QString annaBefore = storedUser(anna).value(OV_UserDefinition::FieldPassword).toString();
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *users = dialog->findChild<QTreeView *>(QStringLiteral("User_tv"));
            auto *nickname = dialog->findChild<QLineEdit *>(QStringLiteral("nickname_tb"));
            auto *userName = dialog->findChild<QLineEdit *>(QStringLiteral("username_tb"));
            auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("pwd_tb"));
            // Both users get the same password on purpose. Equal inputs with different stored
            // forms, checked below, show that the salt differs from user to user.
            for (const char *name : {"anna", "ben"}) {
                click(users, rowOf(users, QString::fromLatin1(name), 0));
                password->setText(QStringLiteral("Geheim 7"));
                // setText() does not emit editingFinished, and the dialog saves on that signal, so
                // the test emits it itself. This also works without the window having the keyboard
                // focus.
                Q_EMIT password->editingFinished();
                // The field is emptied once the password is stored, so a later save of another
                // field does not find the old text in it.
                QVERIFY(password->text().isEmpty());
            }
            click(users, rowOf(users, QStringLiteral("anna"), 0));
            // Taken after the new password and before the nickname is saved. The comparison below
            // then shows that saving with an empty password field leaves the form alone.
            const QString stored = storedUser(anna).value(OV_UserDefinition::FieldPassword).toString();
            nickname->setText(QStringLiteral("Nanni"));
            Q_EMIT nickname->editingFinished();
            QCOMPARE(storedUser(anna).nickname(), QStringLiteral("Nanni"));
            QCOMPARE(storedUser(anna).value(OV_UserDefinition::FieldPassword).toString(), stored);

            click(users, rowOf(users, QStringLiteral("ben"), 0));
            // "ANNA" differs from the stored "anna" in case only, and "  " is blanks only. The
            // first must count as taken and the second as empty, and the stored name stays "ben"
            // after both.
            for (const QString &taken : {QStringLiteral("ANNA"), QStringLiteral("  ")}) {
                userName->setText(taken);
                Q_EMIT userName->editingFinished();
                QCOMPARE(storedUser(ben).userName(), QStringLiteral("ben"));
            }
        });
        const QString annaForm = storedUser(anna).value(OV_UserDefinition::FieldPassword).toString();
        const QString benForm = storedUser(ben).value(OV_UserDefinition::FieldPassword).toString();
        // The prefix names the scheme in which the form was made. Plain text in the column would
        // fail here and print what was stored instead.
        QVERIFY2(annaForm.startsWith(QStringLiteral("pbkdf2-sha256$")), qPrintable(annaForm));
        QVERIFY(annaForm != annaBefore);
        QVERIFY(annaForm != benForm);
        // The forms can't be compared with a freshly made one, as the salt changes the result.
        // verifyPassword() checks the typed password against the stored form instead.
        QVERIFY(OV_UserDefinition::verifyPassword(QStringLiteral("Geheim 7"), annaForm));
        QVERIFY(OV_UserDefinition::verifyPassword(QStringLiteral("Geheim 7"), benForm));
        // One box for each of the two refused names, and none for the two passwords and the
        // nickname that were saved. The first box belongs to "ANNA", since the names were tried in
        // that order.
        QCOMPARE(user.boxes.size(), 2);
        QVERIFY2(user.boxes.first().contains(QStringLiteral("taken")), qPrintable(user.boxes.join('\n')));
    }

    // Ticking a client writes the link, unticking removes it, a click on
    // the user shows the stored links.
    void clientLinks()
    {
        // Added before the dialog opens, so that the client is in the list the dialog loads.
        const QUuid north = addClient(QStringLiteral("Linkpartner"));
        QVERIFY(!north.isNull());
        DialogUser user;
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *users = dialog->findChild<QTreeView *>(QStringLiteral("User_tv"));
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            click(users, rowOf(users, QStringLiteral("anna"), 0));
            QModelIndex box = rowOf(clients, QStringLiteral("Linkpartner"), 0);
            QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            // A tick with the mouse has two halves, the state in the model and the click on the
            // view. Both are needed here, because click() only emits the signal.
            clients->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
            click(clients, box);
            // Exactly one link for anna and none for ben: the tick must go to the clicked user and
            // to nobody else.
            QCOMPARE(linkedClients(anna), QList<QUuid>{north});
            QVERIFY(linkedClients(ben).isEmpty());

            // Going to ben and back to anna makes the dialog show the ticks from the stored links.
            // Without the change of user, the tick seen could just be the one set by hand above.
            click(users, rowOf(users, QStringLiteral("ben"), 0));
            QCOMPARE(rowOf(clients, QStringLiteral("Linkpartner"), 0).data(Qt::CheckStateRole).toInt(),
                     int(Qt::Unchecked));
            click(users, rowOf(users, QStringLiteral("anna"), 0));
            // Looked up again because an index should not be kept over a change of the model, and
            // clicking a user can change it.
            box = rowOf(clients, QStringLiteral("Linkpartner"), 0);
            QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            shoot(dialog, QStringLiteral("users-clients-dialog.png"));
            // A click beside the box writes nothing new.
            click(clients, box);
            // The state was not changed before this click, so the stored links must be the same
            // single entry and not a second one.
            QCOMPARE(linkedClients(anna), QList<QUuid>{north});
            clients->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole);
            click(clients, box);
            QVERIFY(linkedClients(anna).isEmpty());
        });
        // Ticking and unticking work silently; a box here would mean that a write was refused.
        QCOMPARE(user.boxes, QStringList());
    }

    // A link the database refuses (its client went meanwhile) is not
    // shown as written: the box goes back and the reason is shown.
    void refusedLinkPutsTheBoxBack()
    {
        const QUuid gone = addClient(QStringLiteral("Verschwunden"));
        QVERIFY(!gone.isNull());
        DialogUser user;
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *users = dialog->findChild<QTreeView *>(QStringLiteral("User_tv"));
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            click(users, rowOf(users, QStringLiteral("ben"), 0));
            const QModelIndex box = rowOf(clients, QStringLiteral("Verschwunden"), 0);
            // The client is deleted behind the open dialog's back. Its list still has the row, so
            // the tick leads to a link to a client that no longer exists. Setting the id is enough
            // to say which row to delete.
            Orvelo_Client row;
            row.setId(gone);
            QVERIFY(Orvelo_Client_Db_Object::instance()->deleteRecords(row, -1));
            clients->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
            click(clients, box);
            QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        });
        // Checks the table as well as the box: neither may claim the link. Exactly one box is
        // expected, so the refusal is told once.
        QVERIFY(!linkedClients(ben).contains(gone));
        QCOMPARE(user.boxes.size(), 1);
        QVERIFY2(user.boxes.first().startsWith(QStringLiteral("Error updating user client|")),
                 qPrintable(user.boxes.first()));
    }

    // A new client gets its code from the name; an empty name is refused.
    void addClients()
    {
        DialogUser user;
        // All three names are entered during one opening of the add dialog. "North star" and
        // "North Star" both lead to the code "NORTHSTAR", so the third must fail although its text
        // differs from the first.
        user.clientNames = {QStringLiteral("North star"), QString(), QStringLiteral("North Star")};
        inDialog([&](OV_ClientsDialog *dialog) {
            // Returns only when DialogUser has run out of names and closed the add dialog, so the
            // list can be checked on the next line.
            dialog->findChild<QPushButton *>(QStringLiteral("add_btn"))->click();
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            QVERIFY(rowOf(clients, QStringLiteral("North star"), 0).isValid());
        });
        // Found by the derived code and not by the name, which proves both: upper case without the
        // blank in the code, the name kept as it was typed.
        QCOMPARE(storedClient(QStringLiteral("NORTHSTAR")).value(Orvelo_Client::FieldName).toString(),
                 QStringLiteral("North star"));
        // One box per press of "Save": one success, then the empty name, then the code that exists
        // already.
        QCOMPARE(user.boxes.size(), 3);
        QCOMPARE(user.boxes.at(0), QStringLiteral("Add Client|Client succesfull added"));
        QVERIFY2(user.boxes.at(1).startsWith(QStringLiteral("Error adding client|")), qPrintable(user.boxes.at(1)));
        // The same code in other case and blanks: the unique code refuses it.
        QVERIFY2(user.boxes.at(2).startsWith(QStringLiteral("Error adding client|")), qPrintable(user.boxes.at(2)));
    }

    // Deletes that are refused or declined keep the client; a confirmed one
    // takes the client's links with it and clears the current user.
    void deleteClient_data()
    {
        // An empty client stands for the one in use. The text only has to occur in the last box
        // shown: in the declined case this is the question itself, in the confirmed case the
        // message after the delete.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("current client") << QString() << true << false << "The client in use cannot be deleted.";
        QTest::newRow("declined") << "Leaving" << false << false << "its links to 1 user(s)";
        QTest::newRow("confirmed") << "Leaving" << true << true << "Client succesfull deleted";
    }
    void deleteClient()
    {
        QFETCH(QString, client);
        QFETCH(bool, confirm);
        QFETCH(bool, gone);
        QFETCH(QString, boxText);
        const QUuid current = ORV_Db_Controller::instance()->clientId();
        QUuid target = current;
        // The rows "declined" and "confirmed" share the client "Leaving", stored under the code
        // "LEAVING". The first one creates it, the second finds it still there because the delete
        // was declined. Run alone, either row creates what it needs.
        if (!client.isEmpty()) {
            target = storedClient(client.toUpper()).id();
            if (target.isNull())
                target = addClient(client);
            OV_UserXClient link;
            link.setValue(OV_UserXClient::FieldUserId, anna);
            link.setValue(OV_UserXClient::FieldClientsId, target);
            // After the declined row the link from anna is still stored, so it is inserted only
            // when it is not there yet.
            if (!linkedClients(anna).contains(target))
                QVERIFY(OV_User_X_Clients_Db_Object::instance()->insertItem(link));
        }
        // The view is searched by the text it shows, and for the client in use the test knows only
        // the id.
        QString shownName;
        for (const Orvelo_Client &row : Orvelo_Client_Db_Object::instance()->select(QVariantList()))
            if (row.id() == target)
                shownName = row.value(Orvelo_Client::FieldName).toString();
        // Compared at the end, after an edit was finished on emptied fields. A dialog that still
        // held anna as its user would have written an empty nickname over this.
        const QString nicknameBefore = storedUser(anna).nickname();
        DialogUser user;
        user.answer = confirm ? QMessageBox::Yes : QMessageBox::No;
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *users = dialog->findChild<QTreeView *>(QStringLiteral("User_tv"));
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            auto *nickname = dialog->findChild<QLineEdit *>(QStringLiteral("nickname_tb"));
            click(users, rowOf(users, QStringLiteral("anna"), 0));
            // Column 1 holds the name, so this click chooses the client for "Delete" without
            // ticking its box.
            click(clients, rowOf(clients, shownName, 1));
            dialog->findChild<QPushButton *>(QStringLiteral("delete_btn"))->click();
            if (gone) {
                // The emptied fields belong to no user any more.
                QVERIFY(!nickname->isEnabled());
                // Sent although the field is disabled, since a signal can still arrive then. With
                // no current user it must not write anything.
                Q_EMIT nickname->editingFinished();
            }
        });
        QVERIFY2(user.boxes.last().contains(boxText), qPrintable(user.boxes.join('\n')));
        bool exists = false;
        for (const Orvelo_Client &row : Orvelo_Client_Db_Object::instance()->select(QVariantList()))
            exists = exists || row.id() == target;
        QCOMPARE(exists, !gone);
        // The link stays exactly when the client stays and the test had made a link. Declined:
        // gone is false and the name is set, so true is expected. Confirmed: gone is true, so
        // false. For the client in use no link from anna was made, so false.
        QCOMPARE(linkedClients(anna).contains(target), !gone && !client.isEmpty());
        QCOMPARE(storedUser(anna).nickname(), nicknameBefore);
    }

    // A client with rows: the question names what goes with it; a confirmed
    // delete takes its assortments, their articles with the rows below them
    // (details, classifications down to their values), its profiles and user
    // links, and nothing of another client; a write refused anywhere on the
    // way leaves every row.
    void deleteClientWithRows_data()
    {
        // The table whose deletes the database is told to refuse, empty for none. The rows put the
        // refusal at different depths: a detail of an article, the end of the classification
        // chain, a profile, and the client's own row.
        QTest::addColumn<QString>("refusedTable");
        QTest::newRow("deleted") << QString();
        // A defined table the database does not have is passed over.
        QTest::newRow("defined table missing") << QString();
        QTest::newRow("price refused") << "Prices";
        QTest::newRow("attribute value refused") << "AttributesValues";
        QTest::newRow("import profile refused") << "ImportProfiles";
        QTest::newRow("client refused") << "Clients";
    }
    void deleteClientWithRows()
    {
        QFETCH(QString, refusedTable);
        // Keeps its value over the data rows and gives each round its own names and seeds: round 1
        // uses "Kept1" with 101 and "Gone1" with 201. The kept clients, and those whose delete was
        // refused, stay in the database, so fixed names would meet the unique code again.
        static int round = 0;
        ++round;
        QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        const QStringList tables{"Clients", "Assortments", "Article", "ArticleXAssortment", "ArticleAttributes",
                                 "Texts", "Prices", "Medien", "Classification", "ClassificationAttributes",
                                 "AttributesValues", "ExportProfiles", "ImportProfiles", "User_X_Clients"};
        // The counts stand in the order of the table list, so the entry at tables.indexOf(table)
        // belongs to that table in each snapshot.
        const auto totals = [&] {
            QList<int> counts;
            for (const QString &table : tables)
                counts << TableTestSupport::countRows(db, fixture.dialect().quote(table));
            return counts;
        };
        // Gives back an error text, empty when the row was written, so it can be chained with the
        // other steps of seedClient.
        const auto insert = [&](const QString &table, const TableTestSupport::RowValues &row) {
            return TableTestSupport::insertRows(db, fixture.dialect(), fixture.dialect().quote(table), {row});
        };
        // A client with a pool and an assortment of articles with details,
        // one classification chain, an assortment reference, an export and an import profile, a link to anna.
        const auto seedClient = [&](const QString &name, quint32 seed, int *articles) -> QString {
            // Builds a whole client and returns the first error text, or an empty string. The
            // number of generated articles goes out through the pointer, so the expected question
            // is built from what was really made and not from a fixed number.
            const QUuid client = addClient(name);
            if (client.isNull())
                return QStringLiteral("client not added");
            ArticleGenerator::Profile profile;
            profile.poolArticles = 4;
            profile.sparePartPercent = 100;
            profile.seed = seed;
            profile.clientId = client;
            const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
            *articles = int(data.all().size());
            Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
            QString error = ArticleGenerator::write(connection, data);
            const QUuid classId = QUuid::createUuid();
            const QUuid attributeId = QUuid::createUuid();
            // The order matters: a classification comes before its attribute and the attribute
            // before its value, as each names the id of the one above. The export profile hangs on
            // the client itself, the import profile on an assortment, so the delete has to reach
            // them by different ways.
            for (const auto &[table, row] : QList<std::pair<QString, TableTestSupport::RowValues>>{
                     {"Classification", {{"Id", classId}, {"ArticleId", data.pool.first().id}, {"System", "ECLASS"}}},
                     {"ClassificationAttributes", {{"Id", attributeId}, {"InternalClassId", classId}, {"AttributeId", "AAA001"}}},
                     {"AttributesValues", {{"Id", QUuid::createUuid()}, {"InternalAttrId", attributeId}, {"Value", "7"}}},
                     {"ArticleXAssortment", {{"ArticleId", data.pool.first().id}, {"AssortmentId", data.assortmentId}, {"ArticleType", 1}}},
                     {"ExportProfiles", {{"Id", QUuid::createUuid()}, {"ClientId", client}, {"Name", name}}},
                     {"ImportProfiles", {{"Id", QUuid::createUuid()}, {"AssortmentId", data.poolAssortmentId}, {"Name", name}}},
                     {"User_X_Clients", {{"UserId", anna}, {"ClientsId", client}}}}) {
                // After a first error, from the generator or an insert, the remaining rows are
                // skipped and that error is the one returned.
                if (error.isEmpty())
                    error = insert(table, row);
            }
            return error;
        };
        int articles = 0;
        // A second client with the same kind of rows is there before the first count. If the
        // delete took anything of this one, the totals would fall below that count.
        QCOMPARE(seedClient(QStringLiteral("Kept%1").arg(round), 100 + round, &articles), QString());
        const QList<int> withoutTarget = totals();
        const QString name = QStringLiteral("Gone%1").arg(round);
        // The same variable is filled again, so from here on it holds the article count of the
        // client to be deleted and not that of the kept one.
        QCOMPARE(seedClient(name, 200 + round, &articles), QString());
        const QList<int> withTarget = totals();
        // Every listed table must have grown by the second client. Otherwise the comparisons after
        // the delete would hold for a table that never had a row at stake.
        for (const QString &table : tables)
            QVERIFY2(withTarget.at(tables.indexOf(table)) > withoutTarget.at(tables.indexOf(table)), qPrintable(table));

        if (!refusedTable.isEmpty())
            QCOMPARE(BackendFixture::refuseWrites(db, refusedTable, QStringLiteral("DELETE"), true), QString());
        // Registers a definition with a cascading key to Assortments for a table that is never
        // created. It is not taken out again, so the data rows after this one run with it as well.
        if (QTest::currentDataTag() == QLatin1String("defined table missing")) {
            OV_TableDef missing;
            missing.setTableName(QStringLiteral("NeverCreated"));
            missing.addField(QStringLiteral("AssortmentId"), 1, QMetaType::QUuid);
            missing.addForeignKey(OV_ForeignKeyDef(QStringLiteral("AssortmentId"), QStringLiteral("Assortments"),
                                                   QStringLiteral("Id"), OV_ForeignKeyAction::Cascade,
                                                   OV_ForeignKeyAction::Cascade));
            OV_TableDefRegistry::insert(QStringLiteral("NeverCreated"), missing);
        }
        DialogUser user;
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            // No user is clicked here: choosing a client is enough to delete it.
            click(clients, rowOf(clients, name, 1));
            dialog->findChild<QPushButton *>(QStringLiteral("delete_btn"))->click();
        });
        // Lifted right after the dialog and before any check on the outcome. A failing check would
        // end the function, and the refusal would then still be on for the rows that follow.
        if (!refusedTable.isEmpty())
            QCOMPARE(BackendFixture::refuseWrites(db, refusedTable, QStringLiteral("DELETE"), false), QString());

        QVERIFY2(user.boxes.size() == 2, qPrintable(user.boxes.join('\n')));
        // The two assortments are the pool and the one generated beside it, and the one user is
        // anna. The article number is the one seedClient counted, so the question must name the
        // whole set and not just the pool.
        QCOMPARE(user.boxes.at(0),
                 QStringLiteral("Deleting Client|Delete the client \"%1\"? Its 2 assortment(s) with %2 article(s), "
                                "its links to 1 user(s) and its 1 export profile(s) go with it.")
                     .arg(name)
                     .arg(articles));
        // With n clients before "Gone1" was added, the snapshots hold n and n + 1. A delete that
        // went through must bring back n, a refused one must leave n + 1, and the same goes for
        // the other tables. A partial delete fits neither.
        const QList<int> after = totals();
        if (refusedTable.isEmpty()) {
            QCOMPARE(user.boxes.at(1), QStringLiteral("Deleting Client|Client succesfull deleted"));
            for (const QString &table : tables)
                QVERIFY2(after.at(tables.indexOf(table)) == withoutTarget.at(tables.indexOf(table)), qPrintable(table));
        } else {
            // Only the beginning is compared; what follows it in the box is left open.
            QVERIFY2(user.boxes.at(1).startsWith(QStringLiteral("error|delete Client entry failed")),
                     qPrintable(user.boxes.at(1)));
            for (const QString &table : tables)
                QVERIFY2(after.at(tables.indexOf(table)) == withTarget.at(tables.indexOf(table)), qPrintable(table));
        }
    }

    // New users: refused without a name or password or with a taken name;
    // otherwise stored with a salted form that signs in.
    void addUsers()
    {
        DialogUser user;
        // No name, no password, a name that differs from "anna" in case only, and one good entry.
        // They are typed in this order during one opening of the add dialog, so the boxes come in
        // this order too.
        user.newUsers = {{"", "pw"}, {"carla", ""}, {"Anna", "pw"}, {"carla", "Sommer 24"}};
        const int before = int(OV_User_Db_Object::instance()->select(QVariantList()).size());
        inDialog<OV_UserDialog>(
            [&](OV_UserDialog *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Users"));
                QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("pushB_Delete"))->isEnabled());
                // The click comes back after the last entry has been handled and the add dialog
                // closed. The list must show the new user without the dialog being opened again.
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Add"))->click();
                auto *users = dialog->findChild<QTreeView *>(QStringLiteral("treeView_User"));
                QVERIFY(rowOf(users, QStringLiteral("carla"), 0).isValid());
            },
            QStringLiteral("actionUser"));
        const QList<OV_UserDefinition> after = OV_User_Db_Object::instance()->select(QVariantList());
        // Exactly one more than before: none of the three refused entries may leave a row, not
        // even an incomplete one.
        QCOMPARE(int(after.size()), before + 1);
        // Stays empty when no "carla" was stored, and the check of the prefix then fails.
        QString form;
        for (const OV_UserDefinition &row : after)
            if (row.userName() == QLatin1String("carla"))
                form = row.value(OV_UserDefinition::FieldPassword).toString();
        QVERIFY2(form.startsWith(QStringLiteral("pbkdf2-sha256$")), qPrintable(form));
        QVERIFY(OV_UserDefinition::verifyPassword(QStringLiteral("Sommer 24"), form));
        QCOMPARE(user.boxes.size(), 4);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(user.boxes.at(i).startsWith(QStringLiteral("Error adding user|")), qPrintable(user.boxes.at(i)));
        QCOMPARE(user.boxes.at(3), QStringLiteral("Add User|User succesfull added"));
    }

    // Ticking a group writes the membership, unticking removes it; a
    // deleted user takes its memberships and client links with it.
    void membershipsAndUserDelete()
    {
        // Inserted directly, as the user dialog only assigns groups. The count near the end
        // expects this to be the sole group in the table.
        Orvelo_UserGroup group;
        const QUuid groupId = QUuid::createUuid();
        group.setValue(Orvelo_UserGroup::FieldId, groupId);
        group.setValue(Orvelo_UserGroup::FieldName, QStringLiteral("Einkauf"));
        QVERIFY(OV_UserGroups_Db_Object::instance()->insertItem(group));
        // A user of its own for the delete, since anna and ben are still needed by other tests.
        // The client link is made so that the delete has one to take along.
        const QUuid dora = addUser(QStringLiteral("dora"));
        OV_UserXClient link;
        link.setValue(OV_UserXClient::FieldUserId, dora);
        link.setValue(OV_UserXClient::FieldClientsId, ORV_Db_Controller::instance()->clientId());
        QVERIFY(OV_User_X_Clients_Db_Object::instance()->insertItem(link));
        // Reads the memberships of one user from the table. 357 is the field that holds the
        // group's id; userGroups() fills it beside 356, which takes the user's.
        const auto groupsOf = [](const QUuid &userId) {
            QList<QUuid> ids;
            for (const OV_UserXUsergroup &row :
                 OV_User_X_UserGroups_Db_Object::instance()->select({QVariant::fromValue(userId)}, 0))
                ids << row.value(357).toUuid();
            return ids;
        };
        DialogUser user;
        inDialog<OV_UserDialog>(
            [&](OV_UserDialog *dialog) {
                auto *users = dialog->findChild<QTreeView *>(QStringLiteral("treeView_User"));
                auto *groups = dialog->findChild<QTreeView *>(QStringLiteral("Usergroups_lv"));
                QVERIFY(!(groups->model()->index(0, 0).flags() & Qt::ItemIsUserCheckable));
                QCOMPARE(groups->model()->index(0, 0).data().toString(), QString());
                click(users, rowOf(users, QStringLiteral("dora"), 0));
                QModelIndex box = rowOf(groups, QStringLiteral("Einkauf"), 0);
                groups->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
                QCOMPARE(box.data().toString(), QString());
                click(groups, box);
                QCOMPARE(groupsOf(dora), QList<QUuid>{groupId});
                // Anna has no membership, so her view must show the box empty. Back on dora it
                // must be ticked, which then comes from the stored row.
                click(users, rowOf(users, QStringLiteral("anna"), 0));
                QCOMPARE(rowOf(groups, QStringLiteral("Einkauf"), 0).data(Qt::CheckStateRole).toInt(),
                         int(Qt::Unchecked));
                click(users, rowOf(users, QStringLiteral("dora"), 0));
                box = rowOf(groups, QStringLiteral("Einkauf"), 0);
                QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
                shoot(dialog, QStringLiteral("users-user-dialog.png"));
                groups->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole);
                click(groups, box);
                QVERIFY(groupsOf(dora).isEmpty());
                // Ticked once more after the untick, so that a membership exists when the user is
                // deleted. Without it the check that memberships are gone would prove nothing.
                groups->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
                click(groups, box);
                QCOMPARE(groupsOf(dora), QList<QUuid>{groupId});
                // The delete asks first, and DialogUser answers with its default, Yes. By the next
                // line the user is gone, the fields are closed and the list no longer has the row.
                dialog->findChild<QPushButton *>(QStringLiteral("pushB_Delete"))->click();
                QVERIFY(!dialog->findChild<QLineEdit *>(QStringLiteral("name_tb"))->isEnabled());
                QVERIFY(!rowOf(users, QStringLiteral("dora"), 0).isValid());
            },
            QStringLiteral("actionUser"));
        QVERIFY(storedUser(dora).id().isNull());
        QVERIFY(groupsOf(dora).isEmpty());
        QVERIFY(linkedClients(dora).isEmpty());
        // Only the membership goes with the user; the group itself has to stay.
        QCOMPARE(int(OV_UserGroups_Db_Object::instance()->select(QVariantList()).size()), 1);
        // The question and the success message. The three ticks and unticks before them show no
        // box.
        QCOMPARE(user.boxes.size(), 2);
        QVERIFY2(user.boxes.at(0).contains(QStringLiteral("go with it")), qPrintable(user.boxes.at(0)));
        QCOMPARE(user.boxes.at(1), QStringLiteral("Deleting User|User succesfull deleted"));
    }

    // Groups added (an empty name refused), scopes assigned and taken away,
    // the description written when its editing ends, and a deleted group
    // taking its memberships and assignments with it.
    void userGroups()
    {
        // The scope is made directly in the table because the group dialog only assigns scopes. It
        // is not deleted by this test, so later tests find it too, and scopes() therefore counts
        // from what is there when it starts.
        OV_ScopeDefinition scope;
        const QUuid scopeId = QUuid::createUuid();
        scope.setValue(OV_ScopeDefinition::FieldId, scopeId);
        scope.setValue(OV_ScopeDefinition::FieldName, QStringLiteral("Pflege"));
        QVERIFY(OV_Scope_Db_Object::instance()->insertItem(scope));
        const auto scopesOf = [](const QUuid &groupId) {
            QList<QUuid> ids;
            for (const OV_UsergroupXscopes &row :
                 OV_UserGroups_X_Scope_Db_Object::instance()->select({QVariant::fromValue(groupId)}, 0))
                ids << row.value(OV_UsergroupXscopes::FieldScopeId).toUuid();
            return ids;
        };
        // Compares names exactly, so " redaktion" can be looked for apart from "Redaktion".
        // Without a match a default group comes back, which has no id.
        const auto groupNamed = [](const QString &name) {
            for (const Orvelo_UserGroup &row : OV_UserGroups_Db_Object::instance()->select(QVariantList()))
                if (row.value(Orvelo_UserGroup::FieldName).toString() == name)
                    return row;
            return Orvelo_UserGroup();
        };
        DialogUser user;
        // The second "Redaktion" (other case, a blank before) is refused.
        user.groupNames = {QString(), QStringLiteral("Redaktion"), QStringLiteral(" redaktion")};
        // Declared outside the steps because the checks after the dialog has closed still need it,
        // when the group itself can no longer be looked up.
        QUuid groupId;
        inDialog<OV_UserGroupDialog>(
            [&](OV_UserGroupDialog *dialog) {
                auto *groups = dialog->findChild<QTreeView *>(QStringLiteral("Usergroup_lv"));
                auto *scopes = dialog->findChild<QTreeView *>(QStringLiteral("Scopes_lv"));
                auto *description = dialog->findChild<QTextEdit *>(QStringLiteral("UsergroupDesc_tb"));
                QVERIFY(!description->isEnabled());
                QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Delete"))->isEnabled());
                QVERIFY(!(rowOf(scopes, QStringLiteral("Pflege"), 0).flags() & Qt::ItemIsUserCheckable));
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Add"))->click();
                // The dialog creates the group and its id, so the id has to be read back from the
                // table.
                groupId = groupNamed(QStringLiteral("Redaktion")).value(Orvelo_UserGroup::FieldId).toUuid();
                QVERIFY(!groupId.isNull());
                QVERIFY(!groupNamed(QStringLiteral(" redaktion")).value(Orvelo_UserGroup::FieldId).isValid());
                // The group list is names only: no check box beside them.
                QCOMPARE(groups->model()->columnCount(), 1);
                QCOMPARE(groups->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Usergroup Name"));
                QVERIFY(!rowOf(groups, QStringLiteral("Redaktion"), 0).data(Qt::CheckStateRole).isValid());
                click(groups, rowOf(groups, QStringLiteral("Redaktion"), 0));
                // Typing writes nothing until the editing ends.
                description->setPlainText(QStringLiteral("Texte und Bilder"));
                QVERIFY(groupNamed(QStringLiteral("Redaktion")).value(Orvelo_UserGroup::FieldDescription).toString().isEmpty());
                // QTextEdit has no signal for the end of editing, so losing the focus is what
                // counts as the end. The event is sent straight to the editor and doesn't depend
                // on the test window being active.
                QFocusEvent focusOut(QEvent::FocusOut);
                QApplication::sendEvent(description, &focusOut);
                QCOMPARE(groupNamed(QStringLiteral("Redaktion")).value(Orvelo_UserGroup::FieldDescription).toString(),
                         QStringLiteral("Texte und Bilder"));
                QModelIndex box = rowOf(scopes, QStringLiteral("Pflege"), 0);
                QCOMPARE(box.data().toString(), QString());
                scopes->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
                // The tick is the flag: the box shows it, no text beside it.
                QCOMPARE(box.data().toString(), QString());
                // The tick must also be readable under the field's own role as a plain bool, not
                // just as a check state.
                QCOMPARE(box.data(OV_ScopeDefinition::FieldFlag), QVariant(true));
                click(scopes, box);
                QCOMPARE(scopesOf(groupId), QList<QUuid>{scopeId});
                // Clicking the group again shows its scopes from the stored assignments, and the
                // box is looked up anew for the same reason.
                click(groups, rowOf(groups, QStringLiteral("Redaktion"), 0));
                box = rowOf(scopes, QStringLiteral("Pflege"), 0);
                QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
                shoot(dialog, QStringLiteral("users-usergroup-dialog.png"));
                scopes->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole);
                click(scopes, box);
                QVERIFY(scopesOf(groupId).isEmpty());
                // The assignment is made again, and anna is put into the group below, so that the
                // delete has one row of each kind to take along.
                scopes->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
                click(scopes, box);
                OV_UserXUsergroup membership;
                membership.setValue(356, anna);
                membership.setValue(357, groupId);
                QVERIFY(OV_User_X_UserGroups_Db_Object::instance()->insertItem(membership));
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Delete"))->click();
                QVERIFY(!rowOf(groups, QStringLiteral("Redaktion"), 0).isValid());
                QVERIFY(!description->isEnabled());
            },
            QStringLiteral("actionUsergroup"));
        QVERIFY(groupNamed(QStringLiteral("Redaktion")).value(Orvelo_UserGroup::FieldId).isNull()
                || groupNamed(QStringLiteral("Redaktion")).value(Orvelo_UserGroup::FieldId).toUuid().isNull());
        QVERIFY(scopesOf(groupId).isEmpty());
        // Only this group's row must be gone; the loop also passes when anna has no membership at
        // all.
        for (const OV_UserXUsergroup &row :
             OV_User_X_UserGroups_Db_Object::instance()->select({QVariant::fromValue(anna)}, 0))
            QVERIFY(row.value(357).toUuid() != groupId);
        // "Pflege" beside the built-in scopes the connect seeded.
        QCOMPARE(int(OV_Scope_Db_Object::instance()->select(QVariantList()).size()),
                 1 + int(OV_AccessRights::scopes().size()));
        // One box for each of the three names typed, then the question and the success message of
        // the delete.
        QCOMPARE(user.boxes.size(), 5);
        QVERIFY2(user.boxes.at(0).startsWith(QStringLiteral("Error adding usergroup|")), qPrintable(user.boxes.at(0)));
        QCOMPARE(user.boxes.at(1), QStringLiteral("Add Usergroup|Usergroup succesfull added"));
        // The blank before the name is gone in the message: the name is trimmed before it is
        // compared, and the comparison ignores case.
        QCOMPARE(user.boxes.at(2),
                 QStringLiteral("Error adding usergroup|A user group named \"redaktion\" exists already."));
        QVERIFY2(user.boxes.at(3).contains(QStringLiteral("go with it")), qPrintable(user.boxes.at(3)));
        QCOMPARE(user.boxes.at(4), QStringLiteral("Deleting Usergroup|Usergroup succesfull deleted"));
    }

    // Scopes: nothing editable until one is clicked, an empty name refused,
    // the description written when its editing ends (and never over an
    // earlier scope after a reload), and a delete that asks and takes the
    // scope's group assignments with it.
    void scopes()
    {
        const auto scopeNamed = [](const QString &name) {
            for (const OV_ScopeDefinition &row : OV_Scope_Db_Object::instance()->select(QVariantList()))
                if (row.value(OV_ScopeDefinition::FieldName).toString() == name)
                    return row;
            return OV_ScopeDefinition();
        };
        const auto descriptionOf = [&](const QString &name) {
            return scopeNamed(name).value(OV_ScopeDefinition::FieldDescription).toString();
        };
        // Goes through the whole table and counts by scope, since the select by key elsewhere in
        // these tests is by group.
        const auto assignmentsOf = [](const QUuid &scopeId) {
            int count = 0;
            for (const OV_UsergroupXscopes &row : OV_UserGroups_X_Scope_Db_Object::instance()->select(QVariantList()))
                count += row.value(OV_UsergroupXscopes::FieldScopeId).toUuid() == scopeId ? 1 : 0;
            return count;
        };
        QVERIFY(window->findChild<QAction *>(QStringLiteral("actionScopes"))->isVisible());
        const int scopesBefore = int(OV_Scope_Db_Object::instance()->select(QVariantList()).size());
        DialogUser user;
        user.scopeNames = {QStringLiteral("  "), QStringLiteral("Export")};
        // These refer to the DialogUser's own members, so the steps can hand it another name and
        // switch its answer while it is running.
        QStringList &scopeNames = user.scopeNames;
        QMessageBox::StandardButton &answer = user.answer;
        QUuid exportId;
        inDialog<OV_ScopeDialog>(
            [&](OV_ScopeDialog *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Scopes"));
                auto *view = dialog->findChild<QTreeView *>(QStringLiteral("Scope_tv"));
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("name_tb"));
                auto *description = dialog->findChild<QTextEdit *>(QStringLiteral("description_tb"));
                auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Delete"));
                QVERIFY(view && name && description && remove);
                QVERIFY(!name->isEnabled() && !description->isEnabled() && !remove->isEnabled());
                // Nothing selected: finished edits and Delete write nothing.
                name->setText(QStringLiteral("Nobody"));
                Q_EMIT name->editingFinished();
                QFocusEvent focusOut(QEvent::FocusOut);
                QApplication::sendEvent(description, &focusOut);
                // Clicking a disabled button does nothing, so the slot is called by its name. This
                // tests that the slot itself does nothing without a selection, and not just that
                // the button is off.
                QMetaObject::invokeMethod(dialog, "on_pushButton_Delete_clicked");
                QCOMPARE(int(OV_Scope_Db_Object::instance()->select(QVariantList()).size()), scopesBefore);

                // Two names wait for this one click: the blank one is refused and the dialog
                // stays, then "Export" goes through. The count below must rise by one only.
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Add"))->click();
                exportId = scopeNamed(QStringLiteral("Export")).value(OV_ScopeDefinition::FieldId).toUuid();
                QVERIFY(!exportId.isNull());
                QCOMPARE(int(OV_Scope_Db_Object::instance()->select(QVariantList()).size()), scopesBefore + 1);
                // Adding does not select the new scope: the editors are empty and closed until a
                // row is clicked.
                QVERIFY(name->text().isEmpty() && !name->isEnabled());

                click(view, rowOf(view, QStringLiteral("Export"), 0));
                QCOMPARE(name->text(), QStringLiteral("Export"));
                QVERIFY(description->isEnabled() && remove->isEnabled());
                // The text alone must not reach the table; the check after it still finds an empty
                // description. Only the focus event that follows writes it.
                description->setPlainText(QStringLiteral("Profile und Läufe"));
                QVERIFY(descriptionOf(QStringLiteral("Export")).isEmpty());
                QApplication::sendEvent(description, &focusOut);
                QCOMPARE(descriptionOf(QStringLiteral("Export")), QStringLiteral("Profile und Läufe"));
                // An emptied name is refused and shown back.
                name->setText(QString());
                Q_EMIT name->editingFinished();
                QCOMPARE(name->text(), QStringLiteral("Export"));
                QVERIFY(!scopeNamed(QStringLiteral("Export")).value(OV_ScopeDefinition::FieldId).isNull());

                // After a reload the emptied editors belong to no scope.
                scopeNames = {QStringLiteral("Import")};
                // Adding "Import" reloads the list while "Export" was being edited. Both editors
                // then report finished edits with nothing in them, and the description of "Export"
                // must survive that.
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Add"))->click();
                QApplication::sendEvent(description, &focusOut);
                Q_EMIT name->editingFinished();
                QCOMPARE(descriptionOf(QStringLiteral("Export")), QStringLiteral("Profile und Läufe"));

                // The group and its assignment are written directly, so that the delete has one
                // assignment to name in its question and to take along. The group stays in the
                // table after the test.
                Orvelo_UserGroup group;
                const QUuid groupId = QUuid::createUuid();
                group.setValue(Orvelo_UserGroup::FieldId, groupId);
                group.setValue(Orvelo_UserGroup::FieldName, QStringLiteral("Versand"));
                QVERIFY(OV_UserGroups_Db_Object::instance()->insertItem(group));
                OV_UsergroupXscopes assignment;
                assignment.setValue(OV_UsergroupXscopes::FieldUserGroupsId, groupId);
                assignment.setValue(OV_UsergroupXscopes::FieldScopeId, exportId);
                QVERIFY(OV_UserGroups_X_Scope_Db_Object::instance()->insertItem(assignment));
                QCOMPARE(assignmentsOf(exportId), 1);

                click(view, rowOf(view, QStringLiteral("Export"), 0));
                // The same delete is first declined and then confirmed. After the first the
                // assignment must still be there, after the second the row has to leave the list
                // and the button turns off.
                answer = QMessageBox::No;
                remove->click();
                QCOMPARE(assignmentsOf(exportId), 1);
                answer = QMessageBox::Yes;
                remove->click();
                QVERIFY(!rowOf(view, QStringLiteral("Export"), 0).isValid());
                QVERIFY(!remove->isEnabled());
                shoot(dialog, QStringLiteral("users-scope-dialog.png"));
            },
            QStringLiteral("actionScopes"));
        QVERIFY(scopeNamed(QStringLiteral("Export")).value(OV_ScopeDefinition::FieldId).toUuid().isNull());
        QCOMPARE(assignmentsOf(exportId), 0);
        // Counted up: a title and a box for the blank name, the same for "Export", one box for the
        // emptied name, a title and a box for "Import", the question twice and the final message.
        // That is 2 + 2 + 1 + 2 + 2 + 1 = 10.
        QCOMPARE(user.boxes.size(), 10);
        QCOMPARE(user.boxes.at(0), QStringLiteral("dialog|Add scope"));
        QCOMPARE(user.boxes.at(1), QStringLiteral("Error adding Scope|A scope needs a name."));
        QCOMPARE(user.boxes.at(2), QStringLiteral("dialog|Add scope"));
        QCOMPARE(user.boxes.at(3), QStringLiteral("Add Scope|Scope succesfull added"));
        QVERIFY2(user.boxes.at(4).startsWith(QStringLiteral("Error updating Scope|")), qPrintable(user.boxes.at(4)));
        QCOMPARE(user.boxes.at(5), QStringLiteral("dialog|Add scope"));
        QCOMPARE(user.boxes.at(6), QStringLiteral("Add Scope|Scope succesfull added"));
        QVERIFY2(user.boxes.at(7).contains(QStringLiteral("\"Export\"")) && user.boxes.at(7).contains(QStringLiteral("1 user group")),
                 qPrintable(user.boxes.at(7)));
        // The question is the same the second time, because declining it changed neither the scope
        // nor its one assignment.
        QCOMPARE(user.boxes.at(8), user.boxes.at(7));
        QCOMPARE(user.boxes.last(), QStringLiteral("Deleting Scope|Scope succesfull deleted"));
        // "Import" is removed without a dialog, which leaves the scopes as they were before this
        // test. The error text is compared before the value is read, so a failure prints its
        // reason.
        const OV_Result<bool> deleted =
            OV_UserAdmin::deleteScope(scopeNamed(QStringLiteral("Import")).value(OV_ScopeDefinition::FieldId).toUuid());
        QCOMPARE(deleted.errorMessage(), QString());
        QVERIFY(*deleted);
    }

    // A built-in scope is refused at once: no question before the refusal,
    // and the scope stays.
    void builtInScopeRefusedBeforeAsking()
    {
        // Taken from the list of built-in scopes and not typed in, so the test follows a change of
        // names.
        const QString builtIn = OV_AccessRights::scopeName(OV_AccessRights::scopes().first());
        DialogUser user;
        inDialog<OV_ScopeDialog>(
            [&](OV_ScopeDialog *dialog) {
                auto *view = dialog->findChild<QTreeView *>(QStringLiteral("Scope_tv"));
                click(view, rowOf(view, builtIn, 0));
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Delete"))->click();
                QVERIFY(rowOf(view, builtIn, 0).isValid());
            },
            QStringLiteral("actionScopes"));
        // Comparing the whole list is what shows that nothing was asked: a question would be
        // recorded as a second entry, even though DialogUser would have answered it.
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Deleting Scope|The built-in scope \"%1\" cannot be deleted.")
                                             .arg(builtIn)});
    }

    // Linking the first holder of "Administration" to the client puts the
    // rights in force: the sign-in is asked for as soon as the dialog
    // closes, and the session goes on signed in instead of refused.
    void firstAdministratorAsksForSignIn()
    {
        OV_AccessRights *rights = OV_AccessRights::instance();
        // Starts from a known state: nobody is signed in and the rights are worked out afresh. The
        // check below is the precondition of the whole test, since rights already in force could
        // not come into force by the tick.
        rights->signOut();
        rights->refresh();
        QVERIFY(!rights->inForceAtRefresh());
        // The administrator is first linked to a different client. She exists with her rights but
        // not for the client in use, so the link ticked in the dialog is the step that changes
        // things.
        const QUuid elsewhere = addClient(QStringLiteral("Anderswo"));
        QUuid chief;
        QVERIFY(RightsUsers::addUser(QStringLiteral("chefin"), QStringLiteral("Administration"), QStringLiteral("geheim"),
                                     elsewhere, &chief));
        // Needed to find the row in the dialog, which shows names, while the controller gives only
        // the id.
        QString current;
        for (const Orvelo_Client &client : Orvelo_Client_Db_Object::instance()->select(QVariantList()))
            if (client.id() == ORV_Db_Controller::instance()->clientId())
                current = client.value(Orvelo_Client::FieldName).toString();
        QVERIFY(!current.isEmpty());
        int asked = 0;
        QTimer signer;
        // DialogUser does not know the sign-in dialog, so this second timer fills it in and leaves
        // whatever else is modal alone. The count shows how often the dialog had to be answered.
        QObject::connect(&signer, &QTimer::timeout, [&asked] {
            auto *dialog = qobject_cast<OV_SignInDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++asked;
            dialog->findChild<QLineEdit *>(QStringLiteral("userName_tb"))->setText(QStringLiteral("chefin"));
            dialog->findChild<QLineEdit *>(QStringLiteral("password_tb"))->setText(QStringLiteral("geheim"));
            dialog->findChild<QPushButton *>(QStringLiteral("signIn_btn"))->click();
        });
        signer.start(20);
        DialogUser user;
        inDialog([&](OV_ClientsDialog *dialog) {
            auto *users = dialog->findChild<QTreeView *>(QStringLiteral("User_tv"));
            auto *clients = dialog->findChild<QTreeView *>(QStringLiteral("Clients_tv"));
            click(users, rowOf(users, QStringLiteral("chefin"), 0));
            const QModelIndex box = rowOf(clients, current, 0);
            QVERIFY(box.isValid());
            clients->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
            click(clients, box);
            // The link to "Anderswo" and the new one. The sign-in has not been needed for this
            // write, as it is asked for only when the dialog closes.
            QCOMPARE(linkedClients(chief).size(), 2);
        });
        // No event loop runs between the return of inDialog() and this line, so the sign-in must
        // have happened before the menu action came back.
        signer.stop();
        // The results are copied before the clean-up, which would change them, and compared after
        // it. A failing comparison ends the function, and done earlier it would leave the rights
        // in force for what runs next.
        const QString signedIn = rights->signedInUserName();
        const bool inForce = rights->inForceAtRefresh();
        const bool mayAdminister = rights->may(OV_AccessRights::Scope::Administration);
        // The rights out of force again for the tests after this one.
        rights->signOut();
        OV_UserXClient link;
        link.setValue(OV_UserXClient::FieldUserId, chief);
        link.setValue(OV_UserXClient::FieldClientsId, ORV_Db_Controller::instance()->clientId());
        // Removing the link to the client in use is enough, and the refresh then works out the
        // rights without it. The user and her link to "Anderswo" stay in the database.
        QVERIFY(OV_User_X_Clients_Db_Object::instance()->deleteRecords(link, -1));
        rights->refresh();
        QCOMPARE(asked, 1);
        QVERIFY(inForce);
        QCOMPARE(signedIn, QStringLiteral("chefin"));
        QVERIFY(mayAdminister);
        QCOMPARE(user.boxes, QStringList());
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
IV_TEST_CLASS(TestClientsDialog)
#include "tst_clients_dialog.moc"
