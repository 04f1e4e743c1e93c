// "Company Settings" of the real main window: the current client's settings
// stored in its row (the main ECLASS version in the "eClassSettings"
// document), the mail check on entry, stored addresses the check refuses
// kept and marked, the restart question, and a refused write.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/Uuid.h"
#include "core/items/OV_ClassSystem.h"
#include "core/items/Orvelo_Client.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/users/ClientSettingDialog.h"
#include "import/OV_ImportWorker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Answers text inputs with the given texts in turn (none left: cancel) and
// message boxes with the chosen button; records each box as "title|text".
class Answerer
{
public:
    // The timer fires inside the nested event loop that a modal dialog runs, so the test can call
    // blocking code and still have its dialogs answered. An Answerer must exist before the action
    // that opens a dialog, and answering ends with its scope.
    explicit Answerer(QMessageBox::StandardButton answer, QStringList inputs = {})
        : m_answer(answer)
        , m_inputs(std::move(inputs))
    {
        // The connection belongs to m_timer and ends with it, so the captured this stays valid for
        // each call.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                // A box without the chosen button is closed with OK. With No as the answer, the
                // plain success box is thus confirmed and the restart question after it is
                // declined.
                QAbstractButton *button = box->button(m_answer);
                (button ? button : box->button(QMessageBox::Ok))->click();
            } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                // takeFirst() must not be called on an empty list, so the dialog is cancelled
                // instead.
                if (m_inputs.isEmpty()) {
                    input->reject();
                    return;
                }
                input->setTextValue(m_inputs.takeFirst());
                input->accept();
            }
        });
        // The timer repeats, so several dialogs opened one after the other by a single action are
        // all answered.
        m_timer.start(20);
    }
    // In the order of appearance, for the test to compare after the action has returned; text
    // inputs are not recorded.
    QStringList boxes;

private:
    QMessageBox::StandardButton m_answer;
    QStringList m_inputs;
    // Declared last and therefore destroyed first, while the members used by its handler still
    // exist.
    QTimer m_timer;
};

// The expected boxes, written in the "title|text" form of Answerer::boxes.
const QString kUpdated = QStringLiteral("Orvelo® Itemvault|Client updated successfully.");
const QString kRestart =
    QStringLiteral("Restart App|Changes are only active after a restart.\nDo you want to restart now?");

// The entries from top to bottom, so that a comparison also covers their order.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

} // namespace

// All tests share one main window, one database and one client row, and a saved change stays for
// the tests after it. A test that needs certain addresses writes them with store() before it opens
// a dialog. The dialogs are mostly built directly, without the main window as parent; results are
// read back through storedClient().
class TestClientSettingsDialog : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Owned here so that cleanupTestCase() can destroy it before the database goes away.
    std::unique_ptr<MainWindow> window;

    // Selects the row anew on each call, so the result is what the table holds and not what the
    // controller or a dialog keeps. Without a row it is a default-constructed client.
    static Orvelo_Client storedClient()
    {
        const QList<Orvelo_Client> rows = Orvelo_Client_Db_Object::instance()->select(
            {ORV_Db_Controller::instance()->clientId()}, Orvelo_Client_Db_Object::ById);
        return rows.isEmpty() ? Orvelo_Client() : rows.first();
    }
    // Changes one field past the dialog: reads the whole client, sets the value and writes it
    // back. This is how addresses get into the row that the dialog's own check would refuse. False
    // means that the write failed.
    static bool store(int field, const QVariant &value)
    {
        Orvelo_Client client = storedClient();
        client.setValue(field, value);
        return Orvelo_Client_Db_Object::instance()->updateItem(client, -1, {});
    }
    // A dialog of its own, with the mail section shown (the partner import on).
    static std::unique_ptr<ClientSettingDialog> openDialog(bool partnerImport = true)
    {
        // The switch is global to OV_ImportWorker, so it is changed only around the construction
        // and then put back. The dialog has to read it in its constructor; by the time of show()
        // the old value is in force again.
        const bool before = OV_ImportWorker::partnerImportEnabled();
        OV_ImportWorker::setPartnerImportEnabled(partnerImport);
        auto dialog = std::make_unique<ClientSettingDialog>();
        OV_ImportWorker::setPartnerImportEnabled(before);
        dialog->show();
        return dialog;
    }
    // Finds a child by type and object name. The warning names the one that is absent or of
    // another type, which a null pointer alone would not tell.
    template<typename T>
    static T *child(QObject *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    // The click runs the whole save before it returns, including its message boxes, so an Answerer
    // has to be alive at the call.
    static void save(QObject *dialog) { child<QPushButton>(dialog, "save_tbn")->click(); }

    // Makes the database itself refuse updates of Clients, so the error takes the real path up to
    // the dialog. Returns the error text of the statement, empty on success. The trigger stops
    // every update of the table, store() included, until it is dropped with false.
    QString refuseUpdates(bool on)
    {
        const QSqlDatabase db = Orvelo_Client_Db_Object::instance()->connection().database();
        if (!on)
            return BackendFixture::exec(db, QStringLiteral("DROP TRIGGER ivRefuseClientUpdate"));
        // Each backend has its own way to fail inside a trigger: RAISE(ABORT) in SQLite, SIGNAL
        // with a message text in the other. Both carry the words "write refused", which the test
        // looks for in the box.
        const bool sqlite = fixture.backend() == BackendFixture::Sqlite;
        return BackendFixture::exec(
            db, QStringLiteral("CREATE TRIGGER ivRefuseClientUpdate BEFORE UPDATE ON Clients ")
                    + (sqlite ? QStringLiteral("BEGIN SELECT RAISE(ABORT, 'write refused'); END")
                              : QStringLiteral("FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'write refused'")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guiclientsettings")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        QVERIFY(!ORV_Db_Controller::instance()->clientId().isNull());
        int release = 0;
        // The two rows become the choices of the version box; with its blank entry it has three.
        // The counter gives them the versions 1 and 2.
        for (const QString &name : {QStringLiteral("ECLASS 11.1"), QStringLiteral("ECLASS 12.0")}) {
            OV_ClassSystem row;
            row.setValue(OV_ClassSystem::FieldId, createUuid(1));
            row.setValue(OV_ClassSystem::FieldName, name);
            row.setValue(OV_ClassSystem::FieldSystem, QStringLiteral("ECLASS"));
            row.setValue(OV_ClassSystem::FieldVersion, QString::number(++release));
            QVERIFY2(OV_ClassSystem_Db_Object::instance()->insertItem(row),
                     qPrintable(OV_ClassSystem_Db_Object::instance()->lastError()));
        }
    }
    void cleanupTestCase()
    {
        // The window is null when the set-up stopped early. It is closed and destroyed before
        // tearDown(), while its database is still there.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // The menu entry opens the dialog on the current client.
    void openedFromTheMenu()
    {
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionClient"));
        QVERIFY(action && action->isEnabled());
        QCOMPARE(action->text(), QStringLiteral("Company Settings"));
        QString title;
        QString code;
        // Queued before trigger(), which does not return while the modal dialog is open; the call
        // then runs in the dialog's event loop. Capturing by reference works because title and
        // code outlive that loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<ClientSettingDialog *>(QApplication::activeModalWidget());
            // If another widget is modal, title stays empty and the comparison below fails.
            if (!dialog)
                return;
            title = dialog->windowTitle();
            code = child<QLineEdit>(dialog, "id_tb")->text();
            // Ends the modal loop, so that trigger() returns.
            dialog->reject();
        });
        action->trigger();
        QCOMPARE(title, QStringLiteral("Orvelo® Itemvault - Client Settings"));
        QCOMPARE(code, storedClient().value(Orvelo_Client::FieldClientId).toString());
    }

    // Entered addresses pass the check or are refused with a message.
    void mailCheck_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        // The ending after the last dot may have 2 to 63 letters. Both limits are tested from each
        // side: "de" and 63 letters pass, "c" and 64 letters are refused.
        const QString tld63 = QString(63, QLatin1Char('x'));
        QTest::newRow("plain") << "anna@example.com" << true;
        QTest::newRow("capitals") << "ANNA.B@EXAMPLE.DE" << true;
        QTest::newRow("plus and hyphen") << "a+b@my-shop.example.org" << true;
        QTest::newRow("2-letter domain") << "a@b.de" << true;
        QTest::newRow("5-letter domain") << "info@shop.store" << true;
        QTest::newRow("63-letter domain") << QStringLiteral("a@b.") + tld63 << true;
        QTest::newRow("64-letter domain") << QStringLiteral("a@b.") + tld63 + QLatin1Char('x') << false;
        QTest::newRow("1-letter domain") << "a@b.c" << false;
        QTest::newRow("digit in domain ending") << "a@b.c0m" << false;
        QTest::newRow("no @") << "example.com" << false;
        QTest::newRow("two @") << "a@b@example.com" << false;
        QTest::newRow("leading dot") << ".anna@example.com" << false;
        QTest::newRow("blank inside") << "an na@example.com" << false;
        // The blank is not trimmed away before the check; the address is refused as entered.
        QTest::newRow("trailing blank") << "anna@example.com " << false;
    }
    void mailCheck()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        auto dialog = openDialog();
        auto *list = child<QListWidget>(dialog.get(), "technicalMailsCC_lv");
        // The list is compared with its own earlier content, so the test does not depend on which
        // addresses the client has. The dialog is never saved, so nothing entered here reaches the
        // row.
        const QStringList before = texts(list);
        {
            // The block ends this Answerer before the edit below creates its own; two alive at
            // once would both answer the same dialog.
            Answerer answerer(QMessageBox::Ok, {address});
            child<QPushButton>(dialog.get(), "addTechnicalMailCC_btn")->click();
            // A valid address gives no box at all; a refused one gives exactly one, which quotes
            // the address.
            const QStringList boxes = valid ? QStringList()
                                            : QStringList{QStringLiteral("Error adding email|The email adress %1 is not valid.").arg(address)};
            QCOMPARE(answerer.boxes, boxes);
        }
        QCOMPARE(texts(list), valid ? before + QStringList{address} : before);
        // An edit is checked the same way.
        if (list->count() > 0) {
            list->setCurrentRow(0);
            const QString first = list->item(0)->text();
            Answerer answerer(QMessageBox::Ok, {address});
            child<QPushButton>(dialog.get(), "editTechnicalMailCC_btn")->click();
            // A valid text replaces the entry and a refused one leaves it. If the entry already
            // equals the address, both outcomes read the same.
            QCOMPARE(list->item(0)->text(), valid || first == address ? address : first);
        }
    }

    // Stored addresses the check refuses stay, marked, and are written back;
    // empty parts are dropped. The hidden mail section is saved alike.
    void storedRefusedAddressesKept_data()
    {
        QTest::addColumn<bool>("partnerImport");
        QTest::newRow("mail section shown") << true;
        QTest::newRow("mail section hidden") << false;
    }
    void storedRefusedAddressesKept()
    {
        QFETCH(bool, partnerImport);
        // Split at the semicolons this gives four parts: a valid address, an empty part, a text
        // that is no address, and a valid address with a six-letter ending.
        const QString stored = QStringLiteral("anna@example.com;;no mail here;b@shop.museum");
        QVERIFY(store(Orvelo_Client::FieldReceiverNotTechnicalMailsBCC, stored));
        auto dialog = openDialog(partnerImport);
        auto *list = child<QListWidget>(dialog.get(), "nonTechnicalMailsBCC_lv");
        QCOMPARE(list->isVisible(), partnerImport);
        // split() keeps empty parts, so the list must show four entries, the blank one included.
        QCOMPARE(texts(list), stored.split(QLatin1Char(';')));
        QCOMPARE(list->item(0)->toolTip(), QString());
        // The empty part gets no mark, although it is not an address; it is left out on saving.
        QCOMPARE(list->item(1)->toolTip(), QString());
        QCOMPARE(list->item(2)->toolTip(), ClientSettingDialog::refusedMailTip());
        // A valid foreground value means that the entry has a colour of its own besides the tool
        // tip.
        QVERIFY(list->item(2)->data(Qt::ForegroundRole).isValid());
        QCOMPARE(list->item(3)->toolTip(), QString());
        // Saving drops the empty part and so changes the row, which brings up the restart
        // question; it is declined here.
        Answerer answerer(QMessageBox::No);
        save(dialog.get());
        QCOMPARE(storedClient().value(Orvelo_Client::FieldReceiverNotTechnicalMailsBCC).toString(),
                 QStringLiteral("anna@example.com;no mail here;b@shop.museum"));
    }

    // Deleting asks first; "No" keeps the selection.
    void deleteAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsks()
    {
        QFETCH(bool, yes);
        // Stored before the dialog is opened, as an open dialog is not told of later changes to
        // the row.
        QVERIFY(store(Orvelo_Client::FieldReceiverTechnicalMails, QStringLiteral("a@example.com;b@example.com")));
        auto dialog = openDialog();
        auto *list = child<QListWidget>(dialog.get(), "technicalMails_lv");
        // Only the first address is selected, so "Yes" must leave exactly the second one.
        list->item(0)->setSelected(true);
        Answerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
        child<QPushButton>(dialog.get(), "deleteTechnicalMail_btn")->click();
        QCOMPARE(answerer.boxes, QStringList{QStringLiteral(
                                     "Delete eMail|Are you sure you want to delete the seletected emails ?")});
        const QStringList kept = yes ? QStringList{QStringLiteral("b@example.com")}
                                     : QStringList{QStringLiteral("a@example.com"), QStringLiteral("b@example.com")};
        QCOMPARE(texts(list), kept);
        // Nothing is written before "Save".
        QCOMPARE(storedClient().value(Orvelo_Client::FieldReceiverTechnicalMails).toString(),
                 QStringLiteral("a@example.com;b@example.com"));
    }

    // The edited fields and the "eClassSettings" document reach the row; the
    // controller takes the version when it loads the client (at start-up).
    void settingsStored()
    {
        auto dialog = openDialog();
        auto *versions = child<QComboBox>(dialog.get(), "maineClass_cb");
        QCOMPARE(versions->count(), 3);
        // The blank entry stands for no main version.
        QCOMPARE(versions->itemText(0), QString());
        versions->setCurrentIndex(versions->findText(QStringLiteral("ECLASS 12.0")));
        // Typing sends single key events, so the field treats the text as user input. "ABC" is
        // stored as "ab": lower case, and the third letter is dropped.
        child<QLineEdit>(dialog.get(), "le_orvelo_prefix")->clear();
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "le_orvelo_prefix"), QStringLiteral("ABC"));
        // Angle brackets and the ampersand must come back as typed, neither read as markup nor
        // escaped.
        child<QTextEdit>(dialog.get(), "description_tb")->setPlainText(QStringLiteral("Tools <b> & more"));
        child<QLineEdit>(dialog.get(), "PartnerSN_tb")->setText(QStringLiteral("NS"));
        {
            // The block ends this Answerer before the second save, whose boxes are collected
            // separately.
            Answerer answerer(QMessageBox::No);
            save(dialog.get());
            QCOMPARE(answerer.boxes, (QStringList{kUpdated, kRestart}));
        }
        const Orvelo_Client client = storedClient();
        QCOMPARE(client.value(Orvelo_Client::FieldPrefix).toString(), QStringLiteral("ab"));
        QCOMPARE(client.value(Orvelo_Client::FieldDescription).toString(), QStringLiteral("Tools <b> & more"));
        QCOMPARE(client.value(Orvelo_Client::FieldPartnerShortname).toString(), QStringLiteral("NS"));
        const QJsonDocument document = QJsonDocument::fromJson(client.value(Orvelo_Client::FieldClientSettings).toByteArray());
        // The section is an array of key and value pairs, not a plain object; the chosen name is
        // the value under "mainVersion".
        const QJsonArray expected{QJsonObject{{QStringLiteral("key"), QStringLiteral("mainVersion")},
                                              {QStringLiteral("value"), QStringLiteral("ECLASS 12.0")}}};
        QCOMPARE(document.object().value(QStringLiteral("eClassSettings")).toArray(), expected);
        // No other section may appear in the document when only the version is set.
        QCOMPARE(document.object().keys(), QStringList{QStringLiteral("eClassSettings")});

        QVERIFY(ORV_Db_Controller::instance()->loadCurrentClient());
        QCOMPARE(ORV_Db_Controller::instance()->eClassMainVersion(), QStringLiteral("ECLASS 12.0"));
        // The new dialog fills its fields from the row, so finding the saved values in it covers
        // reading as well as writing.
        dialog = openDialog();
        QCOMPARE(child<QComboBox>(dialog.get(), "maineClass_cb")->currentText(), QStringLiteral("ECLASS 12.0"));
        QCOMPARE(child<QLineEdit>(dialog.get(), "le_orvelo_prefix")->text(), QStringLiteral("ab"));
        // Saved unchanged: no question.
        Answerer answerer(QMessageBox::No);
        // Nothing was edited, so only the success box may appear: the question depends on a
        // changed row, not on the click.
        save(dialog.get());
        QCOMPARE(answerer.boxes, QStringList{kUpdated});
    }

    // The question comes after a save that changed the row; "Yes" asks for
    // the restart (the main window restarts on that signal: here the dialog
    // stands alone).
    void restartQuestion_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asks");
        // The rows build on each other and must run in this order: the third is unchanged only
        // because the second has stored "second text". Its answer would be Yes, so a question
        // asked by mistake would show up as a restart signal as well.
        QTest::newRow("changed, yes") << "first text" << true << true;
        QTest::newRow("changed, no") << "second text" << false << true;
        QTest::newRow("unchanged") << "second text" << true << false;
    }
    void restartQuestion()
    {
        QFETCH(QString, description);
        QFETCH(bool, yes);
        QFETCH(bool, asks);
        auto dialog = openDialog();
        // A spy counts only what is emitted after its creation, so it is set up before the save.
        QSignalSpy restart(dialog.get(), &ClientSettingDialog::restartRequested);
        child<QTextEdit>(dialog.get(), "description_tb")->setPlainText(description);
        Answerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
        save(dialog.get());
        const QStringList boxes = asks ? QStringList{kUpdated, kRestart} : QStringList{kUpdated};
        QCOMPARE(answerer.boxes, boxes);
        // One signal is expected in the first row only; the second is asked and declines, the
        // third is never asked.
        QCOMPARE(restart.count(), asks && yes ? 1 : 0);
        // Saving leaves the dialog open, even when the restart was accepted.
        QVERIFY(dialog->isVisible());
    }

    // The data-status switch is applied at once and announced.
    void dataStatusApplied()
    {
        ORV_Db_Controller *controller = ORV_Db_Controller::instance();
        const bool before = controller->calcDataStatus();
        // Switches away from the present value and back again, for example false to true and then
        // true to false. This covers both directions and leaves the setting as it was for the
        // later tests.
        for (const bool target : {!before, before}) {
            auto dialog = openDialog();
            QSignalSpy changed(dialog.get(), &ClientSettingDialog::calcDataStatusChanged);
            // Each pass opens a new dialog that shows the current value, so one click always leads
            // to target.
            child<QCheckBox>(dialog.get(), "cbDataStatusCalc")->click();
            Answerer answerer(QMessageBox::No);
            save(dialog.get());
            QCOMPARE(changed.count(), 1);
            // Read without loadCurrentClient(), so the save itself must have passed the value to
            // the controller.
            QCOMPARE(controller->calcDataStatus(), target);
            QCOMPARE(storedClient().value(Orvelo_Client::FieldCalcDataStatus).toBool(), target);
        }
    }

    // A refused write says why, applies nothing and offers no restart.
    void refusedWrite()
    {
        ORV_Db_Controller *controller = ORV_Db_Controller::instance();
        const bool before = controller->calcDataStatus();
        // Taken from the row before the attempt, as earlier tests have changed the description.
        const QString description = storedClient().value(Orvelo_Client::FieldDescription).toString();
        auto dialog = openDialog();
        QSignalSpy changed(dialog.get(), &ClientSettingDialog::calcDataStatusChanged);
        child<QCheckBox>(dialog.get(), "cbDataStatusCalc")->click();
        child<QTextEdit>(dialog.get(), "description_tb")->setPlainText(QStringLiteral("not stored"));
        // The trigger is created only after the dialog is open and edited, and dropped right after
        // the save, before any result is checked. A failing check leaves the slot at once, and a
        // trigger still in place would make the saves of later tests fail.
        QCOMPARE(refuseUpdates(true), QString());
        // With Yes as the answer, a restart question would be accepted and not go unnoticed: its
        // box would break the count of one below.
        Answerer answerer(QMessageBox::Yes);
        save(dialog.get());
        QCOMPARE(refuseUpdates(false), QString());
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(answerer.boxes.first().startsWith(QStringLiteral("Orvelo® Itemvault|")));
        QVERIFY2(answerer.boxes.first().contains(QLatin1String("write refused")), qPrintable(answerer.boxes.first()));
        // The switch was clicked before the save, but a refused write must neither announce it nor
        // pass it to the controller.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(controller->calcDataStatus(), before);
        QCOMPARE(storedClient().value(Orvelo_Client::FieldDescription).toString(), description);
    }

    void screenshot()
    {
        if (qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
            return;
        // The second entry is no address, so the picture also shows how a refused one is marked.
        QVERIFY(store(Orvelo_Client::FieldReceiverTechnicalMails, QStringLiteral("it@example.com;no mail here")));
        auto dialog = openDialog();
        dialog->resize(665, 665);
        // The window has to be on screen before it is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/users-client-settings-dialog.png")));
    }
};

IV_TEST_CLASS(TestClientSettingsDialog)
#include "tst_client_settings_dialog.moc"
