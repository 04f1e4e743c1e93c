/*
 * Drives the settings dialog through its widgets, found by object name, and checks both what it
 * shows and what reaches the settings store. The store is emptied before each test, which then
 * saves its own profiles and constructs the dialog afterwards, because the dialog reads the store
 * while it is constructed. Clicks that open message boxes need a living ModalAnswerer, or the
 * click would wait for a user. Its list of seen boxes is then compared with the expected ones, in
 * order.
 */
#include "GuiTestSupport.h"

#include "core/shell/OV_TextCipher.h"
#include "db/profiles/OV_ProfileStore.h"
#include "gui/dialogs/formDatabaseSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// The profile dialog driven as a user would, message boxes included.
class TestProfileDialog : public QObject
{
    Q_OBJECT

    static QSettings store() { return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")); }

    // Finds a widget by type and object name at any depth. It never returns null: qFatal ends the
    // process and names the missing widget, so callers can use the result directly.
    template<typename T>
    static T *child(formDatabaseSettings &d, const char *name)
    {
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

    // Stores a profile with fixed values for the rest: database "shop", host "h", port 3306 and
    // user "user". Several tests compare against these values. A failing QVERIFY here marks the
    // test as failed but returns from this helper only.
    static void saveProfile(const QString &name, const QString &type, const QString &password = QString())
    {
        QVERIFY(OV_ProfileStore::save({name, type, QStringLiteral("shop"), QStringLiteral("h"), QStringLiteral("3306"),
                                       QStringLiteral("user"), password}));
    }

    // Fills the fields and presses Save; the message boxes shown.
    static QStringList pressSave(formDatabaseSettings &d, const QHash<QString, QString> &fields)
    {
        // QHash has no fixed order, so the fields are filled in an arbitrary sequence and the
        // result must not depend on it.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() == QLatin1String("DatabaseCb"))
                child<QComboBox>(d, "DatabaseCb")->setCurrentText(it.value());
            else
                child<QLineEdit>(d, qPrintable(it.key()))->setText(it.value());
        }
        // Created just before the click and gone on return, so it records only the boxes of this
        // one save. The list can be read right after the click because the boxes run inside it.
        ModalAnswerer answer;
        QTest::mouseClick(child<QPushButton>(d, "Save_btn"), Qt::LeftButton);
        return answer.seen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no profile or last choice
    // carries over.
    void init()
    {
        QSettings s = store();
        s.clear();
        // Writes the cleared state to the file at once instead of leaving it to a later event loop
        // pass.
        s.sync();
    }

    void form()
    {
        formDatabaseSettings d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo® Itemvault - Database Settings"));
        QCOMPARE(child<QLabel>(d, "labelDBVersion")->text(), QStringLiteral("DB Version of executable: 1"));
        QComboBox *types = child<QComboBox>(d, "DatabaseCb");
        QCOMPARE(types->count(), 4);
        // Checks the two ends of the list: "MySQL" is entry 0 and "SQLITE" entry 3 of four.
        QCOMPARE(types->itemText(0), QStringLiteral("MySQL"));
        QCOMPARE(types->itemText(3), QStringLiteral("SQLITE"));
        // As the default button, Connect is what the Enter key triggers.
        QVERIFY(child<QPushButton>(d, "Connect_btn")->isDefault());
        QCOMPARE(child<QLineEdit>(d, "PwdTb")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(d, "PwdConfTb")->echoMode(), QLineEdit::Password);
        d.show();
        QVERIFY(!d.grab().isNull());
    }

    // An empty store proposes SQLite, stores nothing and still connects.
    void emptyStore()
    {
        formDatabaseSettings d;
        d.show();
        QCOMPARE(child<QComboBox>(d, "cbProfile")->count(), 0);
        QCOMPARE(child<QComboBox>(d, "DatabaseCb")->currentText(), QStringLiteral("SQLITE"));
        // isHidden() tells whether the widget itself was hidden, even when its window is not
        // shown. isVisible() also needs a shown window, which is why tests using it call show()
        // first.
        QVERIFY(child<QPushButton>(d, "Save_btn")->isHidden());
        QVERIFY(child<QLineEdit>(d, "PwdConfTb")->isHidden());
        // Constructing and showing the dialog must not write its proposed values to the store; the
        // same check after Connect covers accepting it.
        QVERIFY(store().allKeys().isEmpty());
        QSignalSpy user(&d, &formDatabaseSettings::userNameChosen);
        QTest::mouseClick(child<QPushButton>(d, "Connect_btn"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Without a server there is no host, user or password to carry, so the text is this one
        // word.
        QCOMPARE(d.connectionString(), QStringLiteral("sqlite"));
        // The signal is sent once even though no user name was entered.
        QCOMPARE(user.size(), 1);
        QVERIFY(store().allKeys().isEmpty());
    }

    // Uses the second of two profiles as the last one, so a dialog that simply took the first
    // entry would fail.
    void lastProfileChosen()
    {
        saveProfile(QStringLiteral("a"), QStringLiteral("SQLITE"));
        saveProfile(QStringLiteral("b"), QStringLiteral("MySQL"), QStringLiteral("pw-b"));
        OV_ProfileStore::setLastProfile(QStringLiteral("b"));
        formDatabaseSettings d;
        QCOMPARE(child<QComboBox>(d, "cbProfile")->currentText(), QStringLiteral("b"));
        QCOMPARE(child<QComboBox>(d, "DatabaseCb")->currentText(), QStringLiteral("MySQL"));
        QCOMPARE(child<QLineEdit>(d, "PwdTb")->text(), QStringLiteral("pw-b"));
        QVERIFY(child<QPushButton>(d, "Save_btn")->isHidden());
    }

    // A last profile that no longer exists falls back to the first entry. The dialog also writes
    // that choice back, so the stored name is valid again.
    void lastProfileDeleted()
    {
        saveProfile(QStringLiteral("first"), QStringLiteral("MySQL"), QStringLiteral("one"));
        saveProfile(QStringLiteral("second"), QStringLiteral("SQLITE"));
        OV_ProfileStore::setLastProfile(QStringLiteral("gone"));
        formDatabaseSettings d;
        QCOMPARE(child<QComboBox>(d, "cbProfile")->currentText(), QStringLiteral("first"));
        QCOMPARE(child<QLineEdit>(d, "PwdTb")->text(), QStringLiteral("one"));
        QCOMPARE(OV_ProfileStore::lastProfile(), QStringLiteral("first"));
    }

    // Picking another entry loads it, remembers it and shows the stored
    // values as saved; an unknown stored type leaves the type list alone.
    void chooseOtherProfile()
    {
        saveProfile(QStringLiteral("a"), QStringLiteral("SQL Server"), QStringLiteral("pa"));
        // "Oracle" is not in the type list, which is what the check on the type further down
        // relies on.
        saveProfile(QStringLiteral("b"), QStringLiteral("Oracle"), QStringLiteral("pb"));
        OV_ProfileStore::setLastProfile(QStringLiteral("a"));
        formDatabaseSettings d;
        d.show();
        // An unsaved edit makes Save appear; choosing the other profile has to discard it.
        child<QLineEdit>(d, "HostTb")->setText(QStringLiteral("edited"));
        QVERIFY(child<QPushButton>(d, "Save_btn")->isVisible());
        QComboBox *profiles = child<QComboBox>(d, "cbProfile");
        profiles->setCurrentIndex(1);
        // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test sends it itself.
        Q_EMIT profiles->activated(1);
        QCOMPARE(OV_ProfileStore::lastProfile(), QStringLiteral("b"));
        QCOMPARE(d.currentProfileName(), QStringLiteral("b"));
        // "edited" has given way to the stored host, and the password is that of "b".
        QCOMPARE(child<QLineEdit>(d, "HostTb")->text(), QStringLiteral("h"));
        QCOMPARE(child<QLineEdit>(d, "PwdTb")->text(), QStringLiteral("pb"));
        // Still the type of "a", since the type stored with "b" has no entry to select.
        QCOMPARE(child<QComboBox>(d, "DatabaseCb")->currentText(), QStringLiteral("SQL Server"));
        QVERIFY(child<QPushButton>(d, "Save_btn")->isHidden());
        QVERIFY(child<QLabel>(d, "unsavedChangesLb")->text().isEmpty());
        // One edit after loading is enough to bring back the notice and the confirmation field.
        child<QLineEdit>(d, "PortTb")->setText(QStringLiteral("1"));
        QCOMPARE(child<QLabel>(d, "unsavedChangesLb")->text(), QStringLiteral("You have unsaved changes! - "));
        QVERIFY(child<QLineEdit>(d, "PwdConfTb")->isVisible());
    }

    // An entry without PwdE holds its password as plain text. The dialog shows it unchanged and,
    // merely by being opened, replaces it in the store with the enciphered form and sets PwdE to
    // 1.
    void legacyPasswordShownAndEnciphered()
    {
        {
            // The block destroys the QSettings object, which writes its values out before the
            // dialog reads them.
            QSettings s = store();
            s.setValue(QStringLiteral("Profiles/legacy/Database"), QStringLiteral("MySQL"));
            s.setValue(QStringLiteral("Profiles/legacy/Pwd"), QStringLiteral("old{pw}"));
        }
        formDatabaseSettings d;
        QCOMPARE(child<QLineEdit>(d, "PwdTb")->text(), QStringLiteral("old{pw}"));
        QCOMPARE(store().value(QStringLiteral("Profiles/legacy/PwdE")).toString(), QStringLiteral("1"));
        // Compares after decrypting, so the check does not depend on what the enciphered text
        // looks like.
        QCOMPARE(OV_TextCipher::instance()->decrypt(store().value(QStringLiteral("Profiles/legacy/Pwd")).toString()),
                 QStringLiteral("old{pw}"));
    }

    // Each row breaks one rule and gives the message expected for it. The first row uses SQLITE,
    // which needs neither host nor port, so only the differing confirmation can be refused.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmation differs")
            << "SQLITE" << "" << "" << "a" << "b" << "Password and Password Confirmation are different.";
        QTest::newRow("mysql without host")
            << "MySQL" << "" << "3306" << "a" << "a" << "No given Host for Database connection.";
        QTest::newRow("odbc without port")
            << "SQL Server" << "h" << "" << "a" << "a" << "No given Port for Database connection.";
        QTest::newRow("port text") << "MySQL" << "h" << "x" << "a" << "a" << "The Port must be a number from 1 to 65535.";
        // Cyrillic letters lie outside Latin-1. An umlaut lies inside it, and
        // saveSqliteWithoutHost() saves one successfully.
        QTest::newRow("password outside latin-1")
            << "MySQL" << "h" << "3306" << "пароль" << "пароль" << "The password may only hold Latin-1 characters.";
    }
    // Tries to save invalid fields over a valid profile. One error box must appear and the stored
    // profile must stay as it was.
    void saveRefusals()
    {
        QFETCH(QString, type);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        saveProfile(QStringLiteral("p"), QStringLiteral("SQLITE"), QStringLiteral("kept"));
        // The stored form is compared as it is, without decrypting, so even a rewrite that
        // produced a different text would be noticed.
        const QString before = store().value(QStringLiteral("Profiles/p/Pwd")).toString();
        formDatabaseSettings d;
        d.show();
        // The dialog also prints the message as debug output. ignoreMessage() keeps it out of the
        // log and fails the test if it does not come.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        const QStringList seen = pressSave(d, {{"DatabaseCb", type}, {"HostTb", host}, {"PortTb", port},
                                               {"PwdTb", password}, {"PwdConfTb", confirmation}});
        QCOMPARE(seen, QStringList{QStringLiteral("Orvelo Itemvault - Error|") + message});
        QCOMPARE(store().value(QStringLiteral("Profiles/p/Pwd")).toString(), before);
        QCOMPARE(store().value(QStringLiteral("Profiles/p/Database")).toString(), QStringLiteral("SQLITE"));
        // The fields still differ from the store, so Save stays available for another try.
        QVERIFY(child<QPushButton>(d, "Save_btn")->isVisible());
    }

    // SQLite needs neither host nor port.
    void saveSqliteWithoutHost()
    {
        // Starts from a MySQL profile with host and port, so the save has to accept both being
        // emptied together with the change of type.
        saveProfile(QStringLiteral("p"), QStringLiteral("MySQL"));
        formDatabaseSettings d;
        d.show();
        const QStringList seen = pressSave(d, {{"DatabaseCb", "SQLITE"}, {"HostTb", ""}, {"PortTb", ""},
                                               {"PwdTb", "Grüß"}, {"PwdConfTb", "Grüß"}});
        QCOMPARE(seen, QStringList{QStringLiteral("Orvelo Itemvault - Info|Database Settings saved successfully.")});
        OV_DbProfile p;
        QVERIFY(OV_ProfileStore::load(QStringLiteral("p"), &p));
        QCOMPARE(p.type, QStringLiteral("SQLITE"));
        // Reading the password back shows that its non-ASCII letters survive enciphering and
        // deciphering.
        QCOMPARE(p.password, QStringLiteral("Grüß"));
        QVERIFY(child<QPushButton>(d, "Save_btn")->isHidden());
        // After a successful save the dialog is back in its saved state, with Save hidden and the
        // confirmation cleared.
        QVERIFY(child<QLineEdit>(d, "PwdConfTb")->text().isEmpty());
    }

    // With an empty store no profile is selected, so both buttons end in the same error and
    // nothing is written.
    void saveAndDeleteNeedAProfile()
    {
        formDatabaseSettings d;
        d.show();
        QTest::ignoreMessage(QtDebugMsg, "No profile selected.");
        QCOMPARE(pressSave(d, {{"HostTb", "h"}}), QStringList{"Orvelo Itemvault - Error|No profile selected."});
        QVERIFY(store().allKeys().isEmpty());
        ModalAnswerer answer;
        // An ignored message counts for one occurrence, so the second click needs its own entry.
        QTest::ignoreMessage(QtDebugMsg, "No profile selected.");
        QTest::mouseClick(child<QPushButton>(d, "btDeleteProfile"), Qt::LeftButton);
        QCOMPARE(answer.seen, QStringList{"Orvelo Itemvault - Error|No profile selected."});
        QVERIFY(store().allKeys().isEmpty());
    }

    // entries is the length of the profile list afterwards, counting "existing", and boxes lists
    // the expected boxes in order, starting with the name prompt. A refused or empty name leaves
    // the list at one entry.
    void addProfile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("boxes");
        const QString ask = QStringLiteral("Save login info|Save the login info under this profile name:");
        QTest::newRow("new") << "Test 🧪" << 2 << "Test 🧪" << QStringList{ask};
        QTest::newRow("duplicate selects existing") << "existing" << 1 << "existing" << QStringList{ask};
        QTest::newRow("slash refused") << "a/b" << 1 << "existing"
                                       << QStringList{ask, "Orvelo Itemvault - Error|A profile name must not contain \"/\" or \"\\\"."};
        QTest::newRow("backslash refused") << "a\\b" << 1 << "existing"
                                           << QStringList{ask, "Orvelo Itemvault - Error|A profile name must not contain \"/\" or \"\\\"."};
        // An empty name ends the action quietly: the prompt is the only box, with no error after
        // it.
        QTest::newRow("empty ignored") << "" << 1 << "existing" << QStringList{ask};
    }
    void addProfile()
    {
        QFETCH(QString, name);
        QFETCH(int, entries);
        QFETCH(QString, current);
        QFETCH(QStringList, boxes);
        saveProfile(QStringLiteral("existing"), QStringLiteral("SQLITE"));
        formDatabaseSettings d;
        d.show();
        // A second box means an error, whose text is also printed. section() takes what follows
        // the first separator, so "Orvelo Itemvault - Error|A profile name..." gives "A profile
        // name...".
        if (boxes.size() > 1)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(boxes.last().section(QLatin1Char('|'), 1)));
        // The answerer types this name into the prompt and accepts it; an error box that follows
        // is closed with OK.
        ModalAnswerer answer(name);
        QTest::mouseClick(child<QPushButton>(d, "btAddProfile"), Qt::LeftButton);
        QCOMPARE(answer.seen, boxes);
        QComboBox *profiles = child<QComboBox>(d, "cbProfile");
        QCOMPARE(profiles->count(), entries);
        QCOMPARE(profiles->currentText(), current);
        // Nothing is stored until Save.
        QCOMPARE(OV_ProfileStore::profileNames(), QStringList{"existing"});
    }

    void addThenSave()
    {
        saveProfile(QStringLiteral("existing"), QStringLiteral("SQLITE"));
        formDatabaseSettings d;
        d.show();
        {
            // The block ends this answerer before pressSave() creates its own. With two timers
            // running, the first could close the save box and leave the second one's list empty.
            ModalAnswerer answer(QStringLiteral("Neu"));
            QTest::mouseClick(child<QPushButton>(d, "btAddProfile"), Qt::LeftButton);
        }
        // The added profile counts as unsaved, so the confirmation is asked for although no field
        // was edited.
        QVERIFY(child<QLineEdit>(d, "PwdConfTb")->isVisible());
        const QStringList seen = pressSave(d, {{"DatabaseCb", "MySQL"}, {"HostTb", "db"}, {"PortTb", "3306"},
                                               {"PwdTb", "x"}, {"PwdConfTb", "x"}});
        QCOMPARE(seen, QStringList{"Orvelo Itemvault - Info|Database Settings saved successfully."});
        // The expected order puts the capital "N" before the small "e", so the new profile comes
        // first.
        QCOMPARE(OV_ProfileStore::profileNames(), (QStringList{"Neu", "existing"}));
        OV_DbProfile p;
        // Saving under the new name must leave the previously selected profile alone.
        QVERIFY(OV_ProfileStore::load(QStringLiteral("existing"), &p));
        QCOMPARE(p.type, QStringLiteral("SQLITE"));
    }

    void deleteProfile_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteProfile()
    {
        QFETCH(bool, yes);
        saveProfile(QStringLiteral("a"), QStringLiteral("SQLITE"), QStringLiteral("pa"));
        saveProfile(QStringLiteral("b"), QStringLiteral("MySQL"), QStringLiteral("pb"));
        OV_ProfileStore::setLastProfile(QStringLiteral("a"));
        formDatabaseSettings d;
        d.show();
        // One answerer handles both boxes: it presses Yes or No on the question, and OK on the
        // information box that follows a Yes.
        ModalAnswerer answer(QString(), yes);
        QTest::mouseClick(child<QPushButton>(d, "btDeleteProfile"), Qt::LeftButton);
        // After No there is no second box, and both profiles are still stored.
        if (!yes) {
            QCOMPARE(answer.seen, QStringList{"Delete Profile|Delete Profile?"});
            QCOMPARE(OV_ProfileStore::profileNames(), (QStringList{"a", "b"}));
            return;
        }
        QCOMPARE(answer.seen, (QStringList{"Delete Profile|Delete Profile?",
                                           "Orvelo Itemvault - Info|Database Settings removed successfully."}));
        QCOMPARE(OV_ProfileStore::profileNames(), QStringList{"b"});
        QCOMPARE(child<QComboBox>(d, "cbProfile")->count(), 1);
        // The dialog moves on to the remaining profile, loads its fields and records it as the
        // last one.
        QCOMPARE(child<QLineEdit>(d, "PwdTb")->text(), QStringLiteral("pb"));
        QCOMPARE(OV_ProfileStore::lastProfile(), QStringLiteral("b"));
    }

    void cancelRejects()
    {
        // With a complete profile loaded there would be something to connect to, so the empty
        // connection text below comes from cancelling.
        saveProfile(QStringLiteral("a"), QStringLiteral("MySQL"), QStringLiteral("pw"));
        formDatabaseSettings d;
        d.show();
        QSignalSpy user(&d, &formDatabaseSettings::userNameChosen);
        QTest::mouseClick(child<QPushButton>(d, "Cancel_btn"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.connectionString().isEmpty());
        QCOMPARE(user.size(), 0);
    }

    // Connect takes the fields as shown, saved or not.
    void connectUsesFields()
    {
        saveProfile(QStringLiteral("a"), QStringLiteral("MySQL"), QStringLiteral("pw"));
        formDatabaseSettings d;
        d.show();
        // The user name mixes a non-ASCII letter with delimiters, to show that the dialog hands it
        // on unchanged.
        child<QLineEdit>(d, "UsernameTb")->setText(QStringLiteral("ü@:/;{}"));
        child<QLineEdit>(d, "PwdTb")->setText(QStringLiteral("new pw"));
        QSignalSpy user(&d, &formDatabaseSettings::userNameChosen);
        QTest::mouseClick(child<QPushButton>(d, "Connect_btn"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.userName(), QStringLiteral("ü@:/;{}"));
        // value(0) yields an empty list if the signal never came, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(user.value(0).value(0).toString(), QStringLiteral("ü@:/;{}"));
        // Host, port and database come from saveProfile(), user and password from the edited
        // fields. The expected text is built by the store's own function, so this checks which
        // values the dialog passes, not the format.
        QCOMPARE(d.connectionString(),
                 OV_ProfileStore::connectionString("MySQL", "h", "3306", "ü@:/;{}", "new pw", "shop"));
        OV_DbProfile stored;
        // Connecting must not save: the store keeps "pw" although "new pw" was used.
        QVERIFY(OV_ProfileStore::load(QStringLiteral("a"), &stored));
        QCOMPARE(stored.password, QStringLiteral("pw"));
    }
};

// Hands a new object to main(), which deletes it after the run.
QObject *newProfileDialogTest()
{
    return new TestProfileDialog;
}

#include "tst_profile_dialog.moc"
