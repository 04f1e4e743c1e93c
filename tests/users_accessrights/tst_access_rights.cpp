// Access rights on the real main window's database: the built-in scopes,
// everything allowed before set-up, the rights as a table of users and
// scopes, sign-in, the last administrator, and the guarded menu actions.

#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"
#include "MessageBoxCloser.h"
#include "TableTestSupport.h"

#include "ArticleGenerator.h"
#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/OV_MainWindowUsersArea.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_UserGroup.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "core/items/Orvelo_Artikel.h"
#include "gui/articletools/OV_FlagsDialog.h"
#include "gui/articletools/insertDeleteEntriesDialog.h"
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"
#include "gui/profileeditors/ImportProfileDialog.h"
#include "gui/users/OV_Client_Add_Dialog.h"
#include "gui/users/OV_SignInDialog.h"
#include "gui/users/OV_UserGroupDialog.h"
#include "gui/datadefadmin/TableDefinitionDialog.h"
#include "users/OV_AccessRights.h"
#include "users/OV_ClientAdmin.h"
#include "users/OV_UserAdmin.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

using Scope = OV_AccessRights::Scope;
using SignIn = OV_AccessRights::SignIn;
using Change = OV_AccessRights::Change;

// The default for addUser() and the password signInAs() types. The row for olga holds this same
// text unhashed, which is what her refused sign-in depends on.
const QString password = QStringLiteral("Pa55 wort");
const QString administration = QStringLiteral("Administration");

// Selecting with an empty list of conditions gives all rows, so the result is the size of the
// table.
template <class Item, class Table> int linkCount(Table *table)
{
    return int(table->select(QVariantList()).size());
}

// One sum over the three link tables and the users, groups and scopes. Tests take it before and
// after a refused change; a row added or removed in one of the six tables moves it. A changed
// value inside a row does not, so such cases need a check of their own.
int allLinks()
{
    return linkCount<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance())
        + linkCount<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance())
        + linkCount<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance())
        + int(OV_User_Db_Object::instance()->select(QVariantList()).size())
        + int(OV_UserGroups_Db_Object::instance()->select(QVariantList()).size())
        + int(OV_Scope_Db_Object::instance()->select(QVariantList()).size());
}

// Sorted, so a comparison with a fixed list does not depend on the order in which the database
// returns the rows.
QStringList scopeNames()
{
    QStringList names;
    for (const OV_ScopeDefinition &scope : OV_Scope_Db_Object::instance()->select(QVariantList()))
        names << scope.value(OV_ScopeDefinition::FieldName).toString();
    names.sort();
    return names;
}

// Looks the id up by exact name, case included, and gives a null id when no scope has it. Tests
// ask again each time instead of keeping ids, since a scope that was deleted and seeded again is a
// new row.
QUuid scopeId(const QString &name)
{
    for (const OV_ScopeDefinition &scope : OV_Scope_Db_Object::instance()->select(QVariantList()))
        if (scope.value(OV_ScopeDefinition::FieldName).toString() == name)
            return scope.value(OV_ScopeDefinition::FieldId).toUuid();
    return QUuid();
}

// The three link item types take their two ids under the same field numbers, so one template
// serves them all. The order of the arguments matters: user then client, user then group, group
// then scope.
template <class Item, class Table> bool insertLink(Table *table, const QUuid &first, const QUuid &second)
{
    Item link;
    link.setValue(356, first);
    link.setValue(357, second);
    return table->insertItem(link);
}

// Drives the sign-in dialog: one name and password per attempt, the
// message shown after each refused one; Cancel when no attempt is left.
class SignInUser
{
public:
    // Create the object before the call that opens the dialog. That call blocks until the dialog
    // closes, and the timer, firing inside the dialog's own event loop, is what gets the fields
    // filled in meanwhile.
    explicit SignInUser(QList<QStringList> attempts) : m_attempts(std::move(attempts))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    // Holds one text for each refusal seen while the dialog was still open. The refusal that
    // closes the dialog leaves none here.
    QStringList messages;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString title;

private:
    // One tick of the timer. It notes what the dialog shows, waits while the last click is still
    // unanswered, and otherwise makes the next attempt or cancels. Ticks before the dialog opens
    // or after it closes find no modal sign-in dialog and do nothing.
    void act()
    {
        auto *dialog = qobject_cast<OV_SignInDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("userName_tb"));
        auto *secret = dialog->findChild<QLineEdit *>(QStringLiteral("password_tb"));
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("message_lb"));
        echo = secret->echoMode();
        // Several ticks can see the same refusal. Comparing the dialog's count with the number of
        // stored messages records it once: with 1 failed attempt and 0 messages the text is taken,
        // and on the next tick 1 is not greater than 1.
        if (dialog->failedAttempts() > messages.size())
            messages << message->text();
        // m_done counts the clicks made. With 2 clicks and 1 failed attempt the second click is
        // not answered yet, and typing now would overwrite the name and password it is about to
        // read.
        if (dialog->failedAttempts() < m_done)
            return;
        if (m_attempts.isEmpty()) {
            dialog->findChild<QPushButton *>(QStringLiteral("cancel_btn"))->click();
            return;
        }
        const QStringList attempt = m_attempts.takeFirst();
        name->setText(attempt.value(0));
        secret->setText(attempt.value(1));
        // The list is already empty on the first attempt only when a single attempt was given, so
        // the picture shows a dialog with no refusal in it. The events are processed first so that
        // the typed text is painted.
        if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR") && m_attempts.isEmpty() && m_done == 0) {
            QApplication::processEvents();
            dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/users-sign-in-dialog.png"));
        }
        ++m_done;
        // Queued, so act() has returned before the click is handled. A sign-in that closes the
        // dialog or opens another window then does not run in the middle of this function.
        QMetaObject::invokeMethod(dialog->findChild<QPushButton *>(QStringLiteral("signIn_btn")), "click",
                                  Qt::QueuedConnection);
    }
    QList<QStringList> m_attempts;
    int m_done = 0;
    QTimer m_timer;
};

} // namespace

// The test functions run in the order they are declared and build on each other's data.
// allAllowedBeforeSetUp() creates the users and groups, linkingAnAdministratorSetsUp() puts the
// rights in force, and the later ones rely on both. A new test has to leave the memberships and
// client links as it found them, or come after the tests that need them.
class TestAccessRights : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Owned here and released in cleanupTestCase(), ahead of the backend. Some tests have a local
    // named window, which hides this member inside them.
    std::unique_ptr<MainWindow> window;
    // Points to the shared instance and is not owned. The signed-in user lives there and carries
    // over from one test to the next, so each test signs in or out first.
    OV_AccessRights *rights = nullptr;
    QUuid client;
    // Ids by user name, filled in allAllowedBeforeSetUp(). Looking up a name that is not in the
    // map gives a null id and no error, so a misspelt name shows up only in the call that uses it.
    QHash<QString, QUuid> users;
    QHash<QString, QUuid> groups;

    // A null storedForm, the default, means the hash of the shared password; any other text is
    // stored exactly as given. The result is the new user's id, or a null id when the insert
    // failed.
    QUuid addUser(const QString &name, const QString &storedForm = QString())
    {
        OV_UserDefinition user;
        user.setId(QUuid::createUuid());
        user.setUserName(name);
        user.setValue(OV_UserDefinition::FieldPassword,
                      storedForm.isNull() ? OV_UserDefinition::hashPassword(password, 1000) : storedForm);
        return OV_User_Db_Object::instance()->insertItem(user) ? user.id() : QUuid();
    }
    // Creates the group first, because the scope links need its id. A null id stands for a failed
    // group insert as well as for a failed link to one of the scopes.
    QUuid addGroup(const QString &name, const QStringList &scopes)
    {
        Orvelo_UserGroup group;
        group.setValue(Orvelo_UserGroup::FieldId, QUuid::createUuid());
        group.setValue(Orvelo_UserGroup::FieldName, name);
        if (!OV_UserGroups_Db_Object::instance()->insertItem(group))
            return QUuid();
        const QUuid id = group.value(Orvelo_UserGroup::FieldId).toUuid();
        for (const QString &scope : scopes)
            if (!insertLink<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), id, scopeId(scope)))
                return QUuid();
        return id;
    }
    // Writes the link row straight into the table, past the checks of OV_UserAdmin::setLink().
    // That allows memberships to be arranged whoever is signed in, but both names must already be
    // in the maps.
    bool join(const QString &user, const QString &group)
    {
        return insertLink<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), users.value(user),
                                             groups.value(group));
    }
    bool linkClient(const QString &user)
    {
        return insertLink<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), users.value(user), client);
    }
    // Searches by object name and gives null for an unknown one. The callers use the result
    // unchecked, so renaming an action in the window means changing the names here as well.
    QAction *action(const char *name) const { return window->findChild<QAction *>(QString::fromLatin1(name)); }
    QString accessNote() const
    {
        return window->findChild<QLabel *>(QStringLiteral("lbAccessRights"))->text();
    }
    // Signs in with the shared password and replaces whoever was signed in before, with no
    // sign-out needed between. It gives false for a refused user and also for one not linked to
    // the client, such as otto.
    bool signInAs(const QString &name)
    {
        return rights->signIn(name, password) == SignIn::SignedIn;
    }

    // Runs steps on a profile editor window: "import", "csv" and "xml" as
    // the main window's menu opens them, "xml entry" as the xml window's
    // entry editor. False when the window did not open.
    bool inProfileWindow(const QString &name, const std::function<void(QWidget *)> &steps)
    {
        // This editor is built directly and never shown; the steps work on the hidden dialog.
        if (name == QLatin1String("xml entry")) {
            EditExportProfileEntryDialog dialog(window.get());
            steps(&dialog);
            return true;
        }
        // The import window does not block, so trigger() returns while it is open and it can be
        // found as a child of the main window.
        if (name == QLatin1String("import")) {
            action("actionCSV_Import_Profiles")->trigger();
            auto *dialog = window->findChild<ImportProfileDialog *>();
            if (!dialog || !dialog->isVisible())
                return false;
            steps(dialog);
            dialog->close();
            // A deletion queued by close() would otherwise wait for the event loop. Carrying it
            // out now keeps the next findChild() from returning the closed dialog instead of a new
            // one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return true;
        }
        bool ran = false;
        // The two export windows are modal and trigger() returns only after they close. The steps
        // are therefore queued beforehand and run inside the window's event loop, and the close()
        // after them is what lets trigger() return. The captured locals are still alive then,
        // because this function is waiting in trigger().
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                steps(modal);
                ran = true;
                modal->close();
            }
        });
        action(name == QLatin1String("csv") ? "actionCSV_Export_Profiles" : "actionEdit_Export_Profiles")->trigger();
        return ran;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty text lets the run go on. When the backend cannot be set up, its problem text
        // makes the whole class skip on a developer's machine and fail in CI.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("rights")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        rights = OV_AccessRights::instance();
        client = ORV_Db_Controller::instance()->clientId();
        QVERIFY(!client.isNull());
    }
    // The window goes first because it works on the fixture's database, which has to exist until
    // the window is destroyed. The pointer is null when set-up stopped before the window was
    // opened.
    void cleanupTestCase()
    {
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // The connect seeded the six scopes; a seed again adds none, and a
    // missing one comes back.
    void builtInScopesSeeded()
    {
        // Written in alphabetical order, the order scopeNames() returns.
        const QStringList builtIn = {QStringLiteral("Administration"), QStringLiteral("Bulk changes"),
                                     QStringLiteral("Data model"),     QStringLiteral("Export setup"),
                                     QStringLiteral("Import setup"),   QStringLiteral("Maintenance")};
        QCOMPARE(scopeNames(), builtIn);
        QCOMPARE(OV_AccessRights::seedScopes().errorMessage(), QString());
        QCOMPARE(scopeNames(), builtIn);
        OV_ScopeDefinition key;
        key.setValue(OV_ScopeDefinition::FieldId, scopeId(QStringLiteral("Maintenance")));
        // The row is deleted through the table object, since OV_UserAdmin::deleteScope() is the
        // path that refuses built-in scopes. The seed must then bring back this one name and leave
        // the other five single.
        QVERIFY(OV_Scope_Db_Object::instance()->deleteRecords(key, -1));
        QCOMPARE(OV_AccessRights::seedScopes().errorMessage(), QString());
        QCOMPARE(scopeNames(), builtIn);
    }

    // Users and groups exist, but nobody linked to the client holds
    // "Administration": nothing is asked, everything is allowed.
    void allAllowedBeforeSetUp()
    {
        // The users cover the cases of the later tests. root will be the administrator, dora and
        // ivo hold different scopes, nils is in no group, otto is an administrator without a
        // client, and olga's password is stored as plain text.
        users.insert(QStringLiteral("root"), addUser(QStringLiteral("root")));
        users.insert(QStringLiteral("dora"), addUser(QStringLiteral("dora")));
        users.insert(QStringLiteral("ivo"), addUser(QStringLiteral("ivo")));
        users.insert(QStringLiteral("nils"), addUser(QStringLiteral("nils")));
        users.insert(QStringLiteral("otto"), addUser(QStringLiteral("otto")));
        users.insert(QStringLiteral("olga"), addUser(QStringLiteral("olga"), QStringLiteral("Pa55 wort")));
        // addUser() reports a failed insert as a null id, so this stops the run before later tests
        // look for a user that is missing.
        for (const QUuid &id : std::as_const(users))
            QVERIFY(!id.isNull());
        groups.insert(QStringLiteral("Admins"), addGroup(QStringLiteral("Admins"), {administration}));
        groups.insert(QStringLiteral("Modellers"), addGroup(QStringLiteral("Modellers"), {QStringLiteral("Data model")}));
        groups.insert(QStringLiteral("Importers"), addGroup(QStringLiteral("Importers"), {QStringLiteral("Import setup")}));
        groups.insert(QStringLiteral("Exporters"),
                      addGroup(QStringLiteral("Exporters"), {QStringLiteral("Export setup"), QStringLiteral("Bulk changes")}));
        for (const QUuid &id : std::as_const(groups))
            QVERIFY(!id.isNull());
        // otto holds "Administration" but is linked to no client.
        QVERIFY(join(QStringLiteral("otto"), QStringLiteral("Admins")));
        // root joins the group but is left out of the client links below. It is the missing link
        // that keeps the rights out of force until the next test adds it.
        QVERIFY(join(QStringLiteral("root"), QStringLiteral("Admins")));
        QVERIFY(join(QStringLiteral("dora"), QStringLiteral("Modellers")));
        QVERIFY(join(QStringLiteral("ivo"), QStringLiteral("Importers")));
        // A second group for ivo, so that the rights table can show the scopes of both groups
        // being added together.
        QVERIFY(join(QStringLiteral("ivo"), QStringLiteral("Exporters")));
        for (const char *name : {"dora", "ivo", "nils", "olga"})
            QVERIFY(linkClient(QString::fromLatin1(name)));

        // With nobody signed in, what is allowed below can only come from the rights not being in
        // force.
        rights->signOut();
        QVERIFY(!rights->inForce());
        QVERIFY(!rights->inForceAtRefresh());
        for (Scope scope : OV_AccessRights::scopes()) {
            QVERIFY(rights->may(scope));
            QCOMPARE(rights->require(scope).errorMessage(), QString());
        }
        // Must return true without opening the dialog. Nothing here would answer one, so an opened
        // dialog would hold the test up.
        QVERIFY(OV_SignInDialog::signInAfterConnect(window.get()));
        QCOMPARE(accessNote(), QStringLiteral("Access rights are not set up"));
        QVERIFY(action("actionUser")->isEnabled());
        // Allowed writes go through: a scope with a new name.
        OV_ScopeDefinition scope;
        // This scope stays in the table, and scopeNames() returns it besides the six built-in ones
        // from here on. builtInScopesSeeded() compares the complete list and therefore has to run
        // earlier.
        scope.setValue(OV_ScopeDefinition::FieldName, QStringLiteral("Reporting"));
        QCOMPARE(OV_UserAdmin::addScope(scope).errorMessage(), QString());
    }

    // Linking root (an "Administration" holder) puts the rights in force.
    void linkingAnAdministratorSetsUp()
    {
        // Nobody is signed in, yet the write is allowed, because the rights are not in force until
        // this very link exists. From then on the same call would need "Administration".
        QCOMPARE(OV_UserAdmin::setLink(OV_UserAdmin::Link::UserClient, users.value(QStringLiteral("root")), client, true)
                     .errorMessage(),
                 QString());
        // The change must be seen at once, in the rights and in the window's note, without a new
        // connect or a sign-in.
        QVERIFY(rights->inForce());
        QVERIFY(rights->inForceAtRefresh());
        QCOMPARE(accessNote(), QString());
        // Nobody has signed in in this session: every scope is refused.
        for (Scope scope : OV_AccessRights::scopes()) {
            QVERIFY(!rights->may(scope));
            QCOMPARE(rights->require(scope).errorMessage(), OV_AccessRights::refusalText(scope));
        }
    }

    // Scopes x users: a user holds the scopes of all its groups; the four
    // administration actions follow "Administration".
    void rightsTable_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("allowed");
        // What each user should hold through its groups. ivo is in Importers and Exporters and so
        // gets three scopes, while nils, linked to the client but in no group, gets none.
        const QList<std::pair<const char *, QStringList>> held = {
            {"root", {QStringLiteral("Administration")}},
            {"dora", {QStringLiteral("Data model")}},
            {"ivo", {QStringLiteral("Import setup"), QStringLiteral("Export setup"), QStringLiteral("Bulk changes")}},
            {"nils", {}},
        };
        // Makes a row for each pair of user and scope, the refused ones included. "ivo Export
        // setup" expects true because the name is in ivo's list; "dora Export setup" expects
        // false.
        for (const auto &[user, scopes] : held)
            for (Scope scope : OV_AccessRights::scopes()) {
                const QString name = OV_AccessRights::scopeName(scope);
                QTest::addRow("%s %s", user, qPrintable(name)) << QString::fromLatin1(user) << name << scopes.contains(name);
            }
    }
    void rightsTable()
    {
        QFETCH(QString, user);
        QFETCH(QString, scope);
        QFETCH(bool, allowed);
        QVERIFY(signInAs(user));
        // The row carries the scope as text, which is turned back into the enum value here. A text
        // that matches no scope would leave the starting value in place and test "Administration"
        // instead.
        Scope asked = Scope::Administration;
        for (Scope candidate : OV_AccessRights::scopes())
            if (OV_AccessRights::scopeName(candidate) == scope)
                asked = candidate;
        QCOMPARE(rights->may(asked), allowed);
        QCOMPARE(rights->require(asked).ok(), allowed);
        // The menu entries each scope guards.
        const QHash<Scope, QStringList> guarded = {
            {Scope::Administration,
             {"actionUser_X_Client", "actionUser", "actionUsergroup", "actionScopes", "actionManage_languages",
              "actionClient"}},
            {Scope::BulkChanges, {"actionReplace", "actionMassdata_change"}},
            {Scope::DataModel, {"actionDataTypes", "actionTable_Definitions"}},
        };
        const QString tip = QStringLiteral("This needs the access right \"%1\".").arg(scope);
        for (const QString &name : guarded.value(asked)) {
            QCOMPARE(action(qPrintable(name))->isEnabled(), allowed);
            // Compares two truth values: the tool tip must be the refusal text when the user is
            // refused, and must be something else when allowed. A tip left over from an earlier,
            // refused user fails here.
            QCOMPARE(action(qPrintable(name))->toolTip() == tip, !allowed);
        }
        // The editor's list-entries dialog: refused before it opens (without
        // a current product the allowed call says so), and its Save checks
        // again.
        if (asked == Scope::BulkChanges) {
            const QString refusal = OV_AccessRights::refusalText(asked);
            // Call this before the code that may open a box, since that code blocks until the box
            // is closed. The text is shared with the timer's function, so it is still valid if the
            // timer fires late. It stays empty when no message box is open at that moment.
            const auto answered = [] {
                auto text = std::make_shared<QString>();
                QTimer::singleShot(0, [text] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        *text = box->text();
                        box->accept();
                    }
                });
                return text;
            };
            auto shown = answered();
            window->insertDeleteEntries(QStringLiteral("Komponenten"));
            // An allowed user also gets a box, but a different one. The complaint about the
            // missing product shows that the rights check was passed and the next check reached.
            QCOMPARE(*shown, allowed ? QStringLiteral("No Product is selected. Please select a product.") : refusal);
            MainController *controller = MainController::instance();
            // Built directly, which goes round the check made before opening. A refused user can
            // reach Save this way, and the refusal below must come from Save itself.
            insertDeleteEntriesDialog entries(QStringLiteral("Komponenten"), QUuid(), -1, Orvelo_Artikel(),
                                              &controller->articleListModel(), &controller->assortmentCache(),
                                              window.get());
            shown = answered();
            entries.findChild<QPushButton *>(QStringLiteral("save_btn"))->click();
            // No box: the answer is not left for a later one.
            QCoreApplication::processEvents();
            QCOMPARE(*shown, allowed ? QString() : refusal);
        }
        // The flags editor's delete.
        if (asked == Scope::BulkChanges) {
            MainController *controller = MainController::instance();
            // The button has to be right as soon as the dialog is built; the dialog is not shown
            // and no sign-in happens after it opens.
            OV_FlagsDialog flags(controller->flagEntriesModel(), &controller->flagEntries(), window.get());
            auto *remove = flags.findChild<QPushButton *>(QStringLiteral("deleteBtn"));
            QCOMPARE(remove->isEnabled(), allowed);
            QCOMPARE(remove->toolTip() == tip, !allowed);
        }
    }

    // The handlers of guarded menu entries refuse on their own (a shortcut
    // or a stale enabled state reaches them): only the refusal box shows.
    void guardedSlotsRefuse_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("replace") << QStringLiteral("actionReplace");
        QTest::newRow("mass data change") << QStringLiteral("actionMassdata_change");
    }
    void guardedSlotsRefuse()
    {
        QFETCH(QString, action);
        // dora holds "Data model" but not "Bulk changes", the scope both actions need.
        QVERIFY(signInAs(QStringLiteral("dora")));
        QStringList shown;
        QTimer closer;
        // Takes note of each modal window and closes it, so trigger() can return. A window that is
        // not a message box is recorded by its class name; if the guarded dialog opened after all,
        // the comparison fails and shows which one it was.
        connect(&closer, &QTimer::timeout, [&shown] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto *box = qobject_cast<QMessageBox *>(modal);
            shown << (box ? box->text() : QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        });
        closer.start(10);
        // The fetched text is also called action and hides the helper of that name, hence the
        // direct search.
        QAction *entry = window->findChild<QAction *>(action);
        QVERIFY(entry);
        // A stale enabled state.
        const bool enabled = entry->isEnabled();
        // trigger() does nothing on a disabled action. Without this line the handler would not run
        // and its own check would stay untested.
        entry->setEnabled(true);
        entry->trigger();
        // Put back before the comparison, because a failed QCOMPARE leaves the function at once
        // and would leave the action enabled for the tests that follow.
        entry->setEnabled(enabled);
        QCOMPARE(shown, QStringList{OV_AccessRights::refusalText(Scope::BulkChanges)});
    }

    // The profile editors open for everyone; their write controls are
    // disabled with the scope's tool tip without the scope and enabled with it.
    void profileEditorWriteControls_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("scope");
        // Each entry holds the window as inProfileWindow() names it, the path to the control, and
        // the scope that unlocks it. The 18 entries run for two users and give 36 rows.
        const QList<std::tuple<const char *, const char *, const char *>> controls = {
            {"import", "mappingProfiles/btNewProfile", "Import setup"},
            {"import", "mappingProfiles/btDeleteProfile", "Import setup"},
            {"import", "mappingProfiles/btImportProfile", "Import setup"},
            {"import", "mappingProfiles/edName", "Import setup"},
            {"import", "mappingProfiles/edImportPath", "Import setup"},
            {"import", "mappingProfiles/cbProfileActive", "Import setup"},
            {"import", "mappingProfiles/btNewProfileentry", "Import setup"},
            {"import", "mappingProfiles/btClearAll", "Import setup"},
            {"import", "FormEditImportMapping/btSave", "Import setup"},
            {"csv", "btNewMapping", "Export setup"},
            {"csv", "btDeleteMapping", "Export setup"},
            {"csv", "teMappingDescription", "Export setup"},
            {"csv", "btSave", "Export setup"},
            {"xml", "btAddProfile", "Export setup"},
            {"xml", "btDeleteCurrentProfile", "Export setup"},
            {"xml", "btAddProfileEntry", "Export setup"},
            {"xml", "btDeleteCurrentProfileEntry", "Export setup"},
            {"xml entry", "btSave", "Export setup"},
        };
        // ivo holds both scopes, dora neither.
        for (const char *user : {"ivo", "dora"})
            for (const auto &[window, control, scope] : controls)
                QTest::addRow("%s %s %s", user, window, control) << QString::fromLatin1(user) << window << control << scope;
    }
    void profileEditorWriteControls()
    {
        QFETCH(QString, user);
        // This text hides the window member inside the test. inProfileWindow() still works on the
        // member.
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, scope);
        QVERIFY(signInAs(user));
        const bool held = user == QLatin1String("ivo");
        const QString tip = QStringLiteral("This needs the access right \"%1\".").arg(scope);
        // The checks in the function below only leave that function when they fail, and a missing
        // control leaves it with no failure at all. This flag makes a renamed or removed control
        // fail the test.
        bool found = false;
        QVERIFY(inProfileWindow(window, [&](QWidget *shown) {
            // "form/control": the control inside that form.
            QWidget *widget = shown;
            // Goes down one name at a time. For "mappingProfiles/btNewProfile" it finds the form
            // first and then the button inside it, so a control of the same name in another form
            // is not taken by mistake. Once a name is missing the pointer stays null.
            for (const QString &name : control.split(QLatin1Char('/')))
                widget = widget ? widget->findChild<QWidget *>(name) : nullptr;
            if (!widget)
                return;
            found = true;
            QCOMPARE(widget->isEnabled(), held);
            QCOMPARE(widget->toolTip() == tip, !held);
        }));
        QVERIFY2(found, qPrintable(control));
    }

    // The window's own enabling does not beat the guard: the SQL timing
    // choice, which the window enables for a profile with an SQL file, stays
    // disabled without the scope and follows the rights as they change.
    void guardOutlastsOwnEnabling()
    {
        QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Two profiles that differ in the SQL file: the empty path gives the window no reason to
        // enable the choice, the other path does. The rows are written before the window opens so
        // that its list can show them.
        for (const auto &[name, sql] : {std::pair{"AAA plain", ""}, std::pair{"AAB with sql", "/srv/after.sql"}})
            QCOMPARE(TableTestSupport::insertRows(db, fixture.dialect(), fixture.dialect().quote(QStringLiteral("ImportProfiles")),
                                                  {{{"Id", QUuid::createUuid()}, {"Name", name}, {"SqlfilePath", sql}}}),
                     QString());
        QVERIFY(signInAs(QStringLiteral("dora")));
        QVERIFY(inProfileWindow(QStringLiteral("import"), [&](QWidget *shown) {
            QWidget *form = shown->findChild<QWidget *>(QStringLiteral("mappingProfiles"));
            auto *profiles = form->findChild<QTreeView *>(QStringLiteral("tvImportProfiles"));
            QWidget *choice = form->findChild<QWidget *>(QStringLiteral("rbBeforeImport"));
            const auto show = [&](const QString &name) {
                // By default match() looks for texts that start with the given one and returns at
                // most one hit. The two names differ in their third letter, so neither can be
                // found in place of the other.
                const QModelIndexList found = profiles->model()->match(profiles->model()->index(0, 0), Qt::DisplayRole, name);
                QVERIFY(!found.isEmpty());
                profiles->setCurrentIndex(found.first());
            };
            // The selected profile has an SQL file, so the window itself would enable the choice.
            // Only dora's missing scope keeps it disabled.
            show(QStringLiteral("AAB with sql"));
            QVERIFY(!choice->isEnabled());
            QVERIFY(signInAs(QStringLiteral("ivo")));
            // The control follows the new rights a moment after the sign-in, so the check is
            // repeated until it holds or its time runs out.
            QTRY_VERIFY(choice->isEnabled());
            QVERIFY(signInAs(QStringLiteral("dora")));
            QTRY_VERIFY(!choice->isEnabled());
            // Now the other way round: the scope arrives while a profile without an SQL file is
            // selected. Holding the scope must not enable a control that the window itself wants
            // disabled.
            show(QStringLiteral("AAA plain"));
            QVERIFY(signInAs(QStringLiteral("ivo")));
            // The queued re-enabling has its turn before the look.
            QCoreApplication::processEvents();
            QVERIFY(!choice->isEnabled());
            show(QStringLiteral("AAB with sql"));
            // With the scope held, the window's own enabling works again and takes effect at once
            // on selection.
            QVERIFY(choice->isEnabled());
        }));
    }

    // A write path reached without the scope (its control disabled or not)
    // says why and writes nothing.
    void profileEditorWritesRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("scope");
        // The slots are given by name together with the form that has them. The last columns hold
        // the table the slot would write to and the scope it needs.
        QTest::newRow("new import profile") << "import" << "mappingProfiles" << "on_btNewProfile_clicked" << "ImportProfiles" << "Import setup";
        QTest::newRow("import profile file") << "import" << "mappingProfiles" << "on_btImportProfile_clicked" << "ImportProfiles" << "Import setup";
        QTest::newRow("new xml profile") << "xml" << "widget" << "on_btAddProfile_clicked" << "ExportProfiles" << "Export setup";
    }
    void profileEditorWritesRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, editor);
        QFETCH(QString, slot);
        QFETCH(QString, table);
        QFETCH(QString, scope);
        QVERIFY(signInAs(QStringLiteral("dora")));
        QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + fixture.dialect().quote(table);
        // Counted straight from the database and not from the window's list, so a row that was
        // written but not yet shown would be noticed.
        const int before = BackendFixture::scalar(db, count).toInt();
        // Has to exist before the slot runs, as the refusal box blocks until somebody closes it.
        // Each box is kept as its title and text joined by "|".
        MessageBoxCloser boxes;
        bool invoked = false;
        QVERIFY(inProfileWindow(window, [&](QWidget *shown) {
            QWidget *target = shown->findChild<QWidget *>(editor);
            // Calling the slot by name does not go through the button, so the button's disabled
            // state cannot stop it and the check inside the slot is what answers.
            invoked = target && QMetaObject::invokeMethod(target, qPrintable(slot));
        }));
        // Without this a misspelt form or slot name would leave the row count unchanged for the
        // wrong reason.
        QVERIFY(invoked);
        QCOMPARE(boxes.boxes, QStringList{QStringLiteral("Access rights|This needs the access right \"%1\".").arg(scope)});
        QCOMPARE(BackendFixture::scalar(db, count).toInt(), before);
    }

    // A refused user's writes change nothing.
    void refusedWritesWriteNothing()
    {
        QVERIFY(signInAs(QStringLiteral("dora")));
        const int before = allLinks();
        const QString refusal = OV_AccessRights::refusalText(Scope::Administration);
        OV_UserDefinition user;
        user.setUserName(QStringLiteral("mallory"));
        QCOMPARE(OV_UserAdmin::addUser(user, password).errorMessage(), refusal);
        // dora tries to put herself into the administrators' group, which would give her the scope
        // she is being refused for.
        QCOMPARE(OV_UserAdmin::setLink(OV_UserAdmin::Link::UserGroup, users.value(QStringLiteral("dora")),
                                       groups.value(QStringLiteral("Admins")), true)
                     .errorMessage(),
                 refusal);
        QCOMPARE(OV_UserAdmin::deleteUser(users.value(QStringLiteral("nils"))).errorMessage(), refusal);
        OV_UserDefinition nils;
        nils.setId(users.value(QStringLiteral("nils")));
        nils.setUserName(QStringLiteral("nils"));
        // A changed password would not show in allLinks(), which counts rows. It would show later,
        // when secondAdministratorMayRemoveFirst() signs nils in with the shared password.
        QCOMPARE(OV_UserAdmin::saveUser(&nils, QStringLiteral("new one")).errorMessage(), refusal);
        // No client has this new id. Getting the refusal text and not a complaint about the id
        // shows that the rights are checked first.
        QCOMPARE(OV_ClientAdmin::deleteClient(QUuid::createUuid()).errorMessage(), refusal);
        QCOMPARE(allLinks(), before);
        // The dialog's own check before it opens.
        bool boxShown = false;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Set only when a message box with exactly this text was open, so a missing box
                // and a box with another text both fail the check below.
                boxShown = box->text() == refusal;
                box->accept();
            }
        });
        window->area<OV_MainWindowUsersArea>()->editUsers();
        QVERIFY(boxShown);
    }

    // The table definition editor's own check before it opens: refused
    // without "Data model", opened with it.
    void tableDefinitionsCheckBeforeOpening_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("allowed");
        // The roles are swapped compared with the other refusal tests: here dora holds the scope
        // and ivo does not.
        QTest::newRow("without") << QStringLiteral("ivo") << false;
        QTest::newRow("with") << QStringLiteral("dora") << true;
    }
    void tableDefinitionsCheckBeforeOpening()
    {
        QFETCH(QString, user);
        QFETCH(bool, allowed);
        QVERIFY(signInAs(user));
        QString shown;
        bool opened = false;
        // Whichever window appears is closed here, the box or the editor, because the call below
        // does not return before that. At most one of shown and opened is set.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown = box->text();
                box->accept();
            } else if (auto *dialog = qobject_cast<TableDefinitionDialog *>(modal)) {
                opened = true;
                dialog->reject();
            }
        });
        // Calls the slot directly, so the disabled menu action cannot answer in its place.
        window->on_actionTable_Definitions_triggered();
        QCOMPARE(opened, allowed);
        QCOMPARE(shown, allowed ? QString() : OV_AccessRights::refusalText(Scope::DataModel));
    }

    // The add dialogs check again when "Add" is pressed: the rights may have
    // changed since the dialog opened.
    void addDialogsCheckBeforeWriting_data()
    {
        QTest::addColumn<bool>("client");
        QTest::newRow("user group") << false;
        QTest::newRow("client") << true;
    }
    void addDialogsCheckBeforeWriting()
    {
        QFETCH(bool, client);
        QVERIFY(signInAs(QStringLiteral("dora")));
        // Adds the rows of both tables together, so one number serves the user group row and the
        // client row of this test.
        const auto rows = [] {
            return OV_UserGroups_Db_Object::instance()->select(QVariantList()).size()
                + Orvelo_Client_Db_Object::instance()->select(QVariantList()).size();
        };
        const qsizetype before = rows();
        std::unique_ptr<QDialog> dialog;
        // Creating the dialog here instead of through the menu puts a user without
        // "Administration" in front of a working "Add" button, as if the scope had been lost while
        // the dialog was open. The fetched flag hides the client member in this test.
        if (client)
            dialog = std::make_unique<OV_Client_Add_Dialog>(window.get());
        else
            dialog = std::make_unique<OV_Usergroup_Add_Dialog>(window.get());
        const QString edit = client ? QStringLiteral("name_tb") : QStringLiteral("UsergroupName_tb");
        const QString button = client ? QStringLiteral("ok_btn") : QStringLiteral("add_btn");
        // A name is filled in so that the answer can only be about the rights and not about an
        // empty field.
        dialog->findChild<QLineEdit *>(edit)->setText(QStringLiteral("Sneaky"));
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        dialog->findChild<QPushButton *>(button)->click();
        QCOMPARE(shown, OV_AccessRights::refusalText(Scope::Administration));
        QCOMPARE(rows(), before);
    }

    // One message for an unknown name and a wrong password; a stored form of
    // another kind does not sign in; the user must be linked to the client.
    void signIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        // The expected result travels as an int, and both the rows and the comparison convert the
        // enum to it.
        QTest::addColumn<int>("result");
        const QString refused = OV_AccessRights::signInRefusedText();
        QTest::newRow("right") << "dora" << password << int(SignIn::SignedIn);
        // Case does not matter in the user name but does in the password: "DORA" signs in, while
        // "pa55 wort" for "Pa55 wort" is refused.
        QTest::newRow("name in other case") << "DORA" << password << int(SignIn::SignedIn);
        QTest::newRow("unknown name") << "doro" << password << int(SignIn::Refused);
        QTest::newRow("wrong password") << "dora" << "pa55 wort" << int(SignIn::Refused);
        QTest::newRow("empty password") << "dora" << "" << int(SignIn::Refused);
        QTest::newRow("empty name") << "" << password << int(SignIn::Refused);
        // The typed password equals the stored text letter for letter and is refused all the same,
        // because the stored text is not a hash. This row needs olga as she was created, so it has
        // to run before resetPasswordSignsIn().
        QTest::newRow("plain stored form") << "olga" << password << int(SignIn::Refused);
        // Name and password are right here; only the link to the client is missing. That is why
        // the result is NotLinked and not Refused.
        QTest::newRow("holder of no client") << "otto" << password << int(SignIn::NotLinked);
    }
    void signIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, result);
        // Starts with nobody signed in, so the null user expected after a refusal is not blurred
        // by the sign-in of the row before.
        rights->signOut();
        QString message;
        QCOMPARE(int(rights->signIn(name, typed, &message)), result);
        switch (SignIn(result)) {
        case SignIn::SignedIn:
            // Both rows that succeed mean dora. Typing "DORA" has to end at the same user id.
            QCOMPARE(rights->signedInUser(), users.value(QStringLiteral("dora")));
            QVERIFY(message.isEmpty());
            break;
        case SignIn::Refused:
            QCOMPARE(message, QStringLiteral("Unknown user name or wrong password."));
            QVERIFY(rights->signedInUser().isNull());
            break;
        default:
            QCOMPARE(message, QStringLiteral("The user \"otto\" is not linked to this client."));
            QVERIFY(rights->signedInUser().isNull());
        }
    }

    // After an administrator sets a new password the other stored form's
    // user signs in.
    void resetPasswordSignsIn()
    {
        QVERIFY(signInAs(QStringLiteral("root")));
        OV_UserDefinition olga;
        // Loads the stored row before saving, so that saveUser() gets the complete user and only
        // the password is new. If olga were not found, the item would stay empty and the checks
        // below would fail.
        for (const OV_UserDefinition &user : OV_User_Db_Object::instance()->select(QVariantList()))
            if (user.id() == users.value(QStringLiteral("olga")))
                olga = user;
        QCOMPARE(OV_UserAdmin::saveUser(&olga, password).errorMessage(), QString());
        QCOMPARE(int(rights->signIn(QStringLiteral("olga"), password)), int(SignIn::SignedIn));
    }

    // The dialog after the connect: a refused attempt shows the one message,
    // the third ends the sign-in; a right one signs in and enables the
    // actions.
    void signInDialog_data()
    {
        QTest::addColumn<QList<QStringList>>("attempts");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("messages");
        const QStringList wrong{QStringLiteral("root"), QStringLiteral("nope")};
        const QStringList unknown{QStringLiteral("nobody"), password};
        const QStringList unlinked{QStringLiteral("otto"), password};
        const QStringList right{QStringLiteral("root"), password};
        // Three attempts leave only two messages, since the third closes the dialog before the
        // next tick can read its text. otto's refusal has a wording of its own and therefore
        // stands last, where it is not collected.
        QTest::newRow("three failures") << QList<QStringList>{wrong, unknown, unlinked} << false << 2;
        QTest::newRow("two failures then right") << QList<QStringList>{wrong, unknown, right} << true << 2;
        QTest::newRow("right at once") << QList<QStringList>{right} << true << 0;
        // With no attempt to make, the first tick that finds the dialog presses Cancel.
        QTest::newRow("cancel") << QList<QStringList>{} << false << 0;
    }
    void signInDialog()
    {
        QFETCH(QList<QStringList>, attempts);
        QFETCH(bool, signedIn);
        QFETCH(int, messages);
        // The rights are in force by now, so signing out must disable the guarded actions. The
        // check after the dialog then shows whether the sign-in enabled them again.
        rights->signOut();
        QVERIFY(!action("actionUser")->isEnabled());
        // Created before the dialog opens, since the next call returns only after the sign-in has
        // ended.
        SignInUser user(attempts);
        QCOMPARE(OV_SignInDialog::signInAfterConnect(window.get()), signedIn);
        QCOMPARE(user.title, QStringLiteral("Orvelo® Itemvault - Sign in"));
        QCOMPARE(user.echo, QLineEdit::Password);
        QCOMPARE(user.messages.size(), messages);
        for (const QString &message : std::as_const(user.messages))
            QCOMPARE(message, QStringLiteral("Unknown user name or wrong password."));
        // Both sides are truth values: root must be the signed-in user when the row expects
        // success and must not be when it expects a refusal or a cancel.
        QCOMPARE(rights->signedInUser() == users.value(QStringLiteral("root")), signedIn);
        QCOMPARE(action("actionUser")->isEnabled(), signedIn);
    }

    // Built-in scopes keep their names and rows; no change leaves the client
    // without an "Administration" holder; each refusal writes nothing.
    void lastAdministrator_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("refusal");
        const QString last = QStringLiteral("No user of this client would hold \"Administration\" any more.");
        // The number selects the branch of the switch in lastAdministrator(). Rows 0 to 4 each cut
        // a different part of the one chain that makes root an administrator: user, client link,
        // group, and the group's scope.
        QTest::newRow("unlink from client") << 0 << last;
        QTest::newRow("leave group") << 1 << last;
        QTest::newRow("scope from group") << 2 << last;
        QTest::newRow("delete user") << 3 << last;
        QTest::newRow("delete group") << 4 << last;
        QTest::newRow("delete built-in scope") << 5 << QStringLiteral("The built-in scope \"Administration\" cannot be deleted.");
        QTest::newRow("rename built-in scope") << 6 << QStringLiteral("The built-in scope \"Administration\" cannot be renamed.");
        QTest::newRow("new scope named built-in") << 7 << QStringLiteral("The name \"data MODEL\" belongs to a built-in scope.");
    }
    void lastAdministrator()
    {
        QFETCH(int, change);
        QFETCH(QString, refusal);
        QVERIFY(signInAs(QStringLiteral("root")));
        const QUuid root = users.value(QStringLiteral("root"));
        const QUuid admins = groups.value(QStringLiteral("Admins"));
        const QUuid scope = scopeId(administration);
        const int before = allLinks();
        QString error;
        OV_ScopeDefinition renamed;
        switch (change) {
        case 0:
            // otto is in the administrators' group as well, but without a link to the client he
            // does not count as a holder. Removing root's link would therefore leave none.
            error = OV_UserAdmin::setLink(OV_UserAdmin::Link::UserClient, root, client, false).errorMessage();
            break;
        case 1:
            error = OV_UserAdmin::setLink(OV_UserAdmin::Link::UserGroup, root, admins, false).errorMessage();
            break;
        case 2:
            error = OV_UserAdmin::setLink(OV_UserAdmin::Link::GroupScope, admins, scope, false).errorMessage();
            break;
        case 3:
            error = OV_UserAdmin::deleteUser(root).errorMessage();
            break;
        case 4:
            error = OV_UserAdmin::deleteUserGroup(admins).errorMessage();
            break;
        case 5:
            error = OV_UserAdmin::deleteScope(scope).errorMessage();
            break;
        case 6:
            // Id and new name are both set, so this is a rename of the existing row and not a new
            // scope.
            renamed.setValue(OV_ScopeDefinition::FieldId, scope);
            renamed.setValue(OV_ScopeDefinition::FieldName, QStringLiteral("Admin"));
            error = OV_UserAdmin::saveScope(renamed).errorMessage();
            break;
        default:
            // Differs from "Data model" only in case, which must be enough to count as the
            // built-in name.
            renamed.setValue(OV_ScopeDefinition::FieldName, QStringLiteral("data MODEL"));
            error = OV_UserAdmin::addScope(renamed).errorMessage();
        }
        QCOMPARE(error, refusal);
        QCOMPARE(allLinks(), before);
        // The name must still lead to the same row. A scope that was deleted and seeded again, or
        // renamed and added anew, could keep the row count but would have another id.
        QCOMPARE(scopeId(administration), scope);
        QVERIFY(rights->require(Scope::Administration).ok());
    }

    // With a second holder the first may go; the second then is the last.
    void secondAdministratorMayRemoveFirst()
    {
        QVERIFY(signInAs(QStringLiteral("root")));
        // nils is already linked to the client, so joining the group makes him the second holder
        // at once.
        QVERIFY(join(QStringLiteral("nils"), QStringLiteral("Admins")));
        const QUuid root = users.value(QStringLiteral("root"));
        const QUuid nils = users.value(QStringLiteral("nils"));
        // Allowed because nils remains as a holder. root even removes its own link here, and the
        // sign-in as root does not outlive it.
        QCOMPARE(OV_UserAdmin::setLink(OV_UserAdmin::Link::UserClient, root, client, false).errorMessage(), QString());
        // root is no longer linked: its rights go at once.
        QVERIFY(!rights->may(Scope::Administration));
        QVERIFY(signInAs(QStringLiteral("nils")));
        QVERIFY(rights->may(Scope::Administration));
        // Now nils is the last one: root has no client link, and otto never had one. The same rule
        // that protected root applies to him.
        QCOMPARE(OV_UserAdmin::setLink(OV_UserAdmin::Link::UserGroup, nils, groups.value(QStringLiteral("Admins")), false)
                     .errorMessage(),
                 QStringLiteral("No user of this client would hold \"Administration\" any more."));
        // Linking root again makes two holders, and the step just refused goes through. Afterwards
        // root is the only administrator again, as before this test.
        QCOMPARE(OV_UserAdmin::setLink(OV_UserAdmin::Link::UserClient, root, client, true).errorMessage(), QString());
        QCOMPARE(OV_UserAdmin::setLink(OV_UserAdmin::Link::UserGroup, nils, groups.value(QStringLiteral("Admins")), false)
                     .errorMessage(),
                 QString());
        // nils is still signed in, but the scope went with the group. The rights follow the change
        // without a new sign-in.
        QVERIFY(!rights->may(Scope::Administration));
    }

    // The counts a client's delete asks about fail with the failure of the
    // table that could not be read.
    void deleteCountsNameTheUnreadTable()
    {
        QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        const QString links = fixture.dialect().quote(QStringLiteral("User_X_Clients"));
        const QString away = fixture.dialect().quote(QStringLiteral("User_X_Clients_away"));
        // A first count with the table in place shows that the failure further down comes from the
        // renaming alone.
        const OV_Result<OV_ClientAdmin::DeleteCounts> before = OV_ClientAdmin::deleteCounts(client);
        QCOMPARE(before.errorMessage(), QString());
        QVERIFY(before->users > 0);
        // Renaming the table makes it unreadable under its usual name without losing its rows.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(links, away)), QString());
        const OV_Result<OV_ClientAdmin::DeleteCounts> counted = OV_ClientAdmin::deleteCounts(client);
        // The old name is restored before any result is checked. A failed check leaves the
        // function at once and would otherwise leave the table under the wrong name.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, links)), QString());
        QVERIFY(!counted);
        QVERIFY2(counted.errorMessage().contains(QLatin1String("User_X_Clients")), qPrintable(counted.errorMessage()));
    }
};

IV_TEST_CLASS(TestAccessRights)

#include "tst_access_rights.moc"
