// The ECLASS menu entries of the real main window: the rule import refused
// without a stored release, the rule import dialog storing a release's rules
// and refusing a wrong file, and a group system made from the classes of the
// window's assortment.

#include "MainWindowFixture.h"
#include "ReleaseSeed.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "core/items/OrveloItem.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableObjectFactory.h"
#include "gui/eclass/EClassGroupSystemDialog.h"
#include "gui/eclass/OV_ECLASSRuleImportDialog.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// While it lives: records every message box ("title|text") and closes it;
// hands a dialog of the watched class to the handler once (the handler's
// clicks run after it returns), then rejects it once a box has shown above
// it (at once without a handler). Busy dialogs are left alone.
class DialogDriver
{
public:
    using Handler = std::function<void(QDialog *)>;
    // Create the driver before the action is triggered: a modal dialog holds up the caller, and
    // only the timer running in the dialog's event loop can then answer it. The class name must
    // match exactly; a subclass is not handed over.
    DialogDriver(const char *className, Handler handler) : m_class(className), m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }
    QStringList boxes;
    QStringList dialogs;
    int boxesWhenDone = -1;

private:
    // Deals with the active modal widget, one step per tick. A box above a dialog is therefore
    // answered first, and the dialog gets its turn on a later tick.
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // Has to come before the QDialog cast, because a QMessageBox is a QDialog too and would
        // otherwise be listed among the dialogs.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
            return;
        }
        auto *dialog = qobject_cast<QDialog *>(modal);
        // A progress dialog is also a QDialog. Without this test it would be recorded and could be
        // rejected in the middle of the work it shows.
        if (!dialog || qobject_cast<QProgressDialog *>(dialog))
            return;
        if (dialog != m_handled) {
            // Remembered before the handler runs, so the same dialog is not handed over twice.
            m_handled = dialog;
            dialogs << QString::fromLatin1(dialog->metaObject()->className());
            // Only boxes that come after this point count as the dialog's answer. If one box was
            // recorded earlier, the value is 1 and the dialog is rejected once the list holds 2.
            m_seenBoxes = int(boxes.size());
            if (QLatin1String(dialog->metaObject()->className()) == QLatin1String(m_class) && m_handler)
                m_handler(dialog);
            return;
        }
        // Handled; once its boxes were answered, leave it.
        if (int(boxes.size()) > m_seenBoxes || !m_handler)
            dialog->reject();
    }
    // Only the pointer is kept, so the text must outlive the driver; the tests pass string
    // literals.
    const char *m_class;
    Handler m_handler;
    // Becomes null when the dialog is deleted, so a later dialog that gets the same address still
    // counts as new.
    QPointer<QDialog> m_handled;
    int m_seenBoxes = 0;
    QTimer m_timer;
};

QString ruleFixture(const char *name)
{
    return QStringLiteral(IV_SOURCE_DIR "/tests/data/eclass/rules/") + QLatin1String(name);
}

// Asks the controller on each call instead of keeping a connection, as the tests open a window of
// their own each time.
Orvelo_DB_Connection programConnection()
{
    return ORV_Db_Controller::instance()->connection();
}

// Gives -1 when the statement fails or returns no row, so an SQL error cannot pass for a count of
// 0.
int countRows(const QString &sql)
{
    QSqlQuery query(programConnection().database());
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Posts the click to the event loop instead of making it inside the handler. The handler runs
// within the driver's timeout, and Qt does not deliver a timer again while its timeout is still
// being handled. A box opened by a direct click would therefore wait for an answer that could not
// come. With the button as context, the click is dropped if the button is deleted first.
void clickLater(QDialog *dialog, const char *button)
{
    if (auto *b = dialog->findChild<QPushButton *>(QLatin1String(button)))
        QTimer::singleShot(0, b, &QPushButton::click);
}

} // namespace

class EClassRuleDialogsTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    // Filled once by initTestCase(). The last test takes its assortment and article ids from here.
    ArticleGenerator::Dataset data;
    // Ids of the stored releases, shared between the tests. They stay null until a test has added
    // the release.
    QUuid release10;
    QUuid release11;

    // Takes dialect and schema from the live connection, so the counting statements name the same
    // table as the program.
    QString rulesTable(const char *table) const
    {
        const Orvelo_DB_Connection connection = programConnection();
        return OV_SqlDialect::dialect(connection.dialectKind()).qualified(connection.schemaName(), QLatin1String(table));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // These helpers return an error text that is empty on success. Comparing with an empty
        // string puts the text into the test log when something fails.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        // This window lives only to the end of the function. The data seeded through it stays in
        // the database for the windows that later tests open.
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        QCOMPARE(MainWindowFixture::seedPool(3, 5, &data), QString());
    }

    // Without a stored ECLASS release the menu entry explains, and no
    // dialog opens.
    void ruleImportIsRefusedWithoutARelease()
    {
        auto w = fixture.open();
        QAction *action = w->form()->actionImport_ECLASS_rules;
        QVERIFY(action->isEnabled());
        // Without a handler, a dialog that did open would be recorded and rejected, so the test
        // would fail on the check below instead of hanging. This test depends on running before
        // any release is stored.
        DialogDriver driver("OV_ECLASSRuleImportDialog", {});
        action->trigger();
        QCOMPARE(driver.boxes, QStringList {QStringLiteral("No rule import|Before you can import the rules\nplease import ECLASS to the new DB.")});
        QVERIFY(driver.dialogs.isEmpty());
    }

    // With releases stored: the dialog offers them (the newest chosen),
    // imports both files for the release chosen and shows what it holds; a
    // property file given as class rules is refused with the columns
    // expected and writes nothing.
    void ruleImportDialogStoresTheRules()
    {
        auto w = fixture.open();
        release10 = QUuid::createUuid();
        release11 = QUuid::createUuid();
        // The newer release goes in first, yet the list is expected to start with 10.1, so the
        // order shown cannot simply be that of insertion. The two spellings of the system name
        // check that both are offered.
        QCOMPARE(ReleaseSeed::addRelease(programConnection(), release11, QStringLiteral("eClass 11.1"), QStringLiteral("eClass"), QStringLiteral("11.1")), QString());
        QCOMPARE(ReleaseSeed::addRelease(programConnection(), release10, QStringLiteral("eClass 10.1"), QStringLiteral("ECLASS"), QStringLiteral("10.1")), QString());

        QStringList releases;
        {
            // The inner block ends this driver before the second part starts. Two live drivers
            // would compete for the same boxes, and the counts below would no longer be reliable.
            DialogDriver driver("OV_ECLASSRuleImportDialog", [&](QDialog *dialog) {
                auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cbSourceRelease"));
                for (int i = 0; box && i < box->count(); ++i)
                    releases << box->itemText(i);
                // Moves from the preselected 11.1 to 10.1, the release the two files start from.
                if (box)
                    box->setCurrentIndex(0);
                dialog->findChild<QLineEdit *>(QStringLiteral("edClassRules"))->setText(ruleFixture("eClass-10.1_to_11.1_classes.csv"));
                dialog->findChild<QLineEdit *>(QStringLiteral("edPropertyRules"))->setText(ruleFixture("eClass-10.1_to_11.1_properties.csv"));
                clickLater(dialog, "pbImport");
            });
            w->form()->actionImport_ECLASS_rules->trigger();
            // Can be checked at once because the dialog is modal: trigger() comes back only after
            // the driver has seen it closed.
            QCOMPARE(driver.dialogs, QStringList {QStringLiteral("OV_ECLASSRuleImportDialog")});
            QCOMPARE(releases, (QStringList {QStringLiteral("eClass 10.1 (10.1)"), QStringLiteral("eClass 11.1 (11.1)")}));
            QCOMPARE(driver.boxes, QStringList {QStringLiteral("Import ECLASS rules|Class rules imported: 7\nProperty rules imported: 13")});
            // Counts the stored rows as well, so the figures in the message are not taken on
            // trust.
            QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM ") + rulesTable("sys_class_system_tu_cc")), 7);
            QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM ") + rulesTable("sys_class_system_tu_pr")), 13);
        }

        // The dialog itself, on the release that has the rules now.
        OV_ECLASSRuleImportDialog dialog(programConnection(), w.get());
        auto *box = dialog.findChild<QComboBox *>(QStringLiteral("cbSourceRelease"));
        // A new dialog starts on the newest release again. Rules belong to their source release,
        // so 11.1 shows none although the import from 10.1 has just succeeded.
        QCOMPARE(box->currentText(), QStringLiteral("eClass 11.1 (11.1)"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbStoredRules"))->text(), QStringLiteral("Stored: 0 class rules, 0 property rules"));
        box->setCurrentIndex(0);
        QCOMPARE(dialog.sourceReleaseId(), release10);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbStoredRules"))->text(), QStringLiteral("Stored: 7 class rules, 13 property rules"));
        dialog.findChild<QLineEdit *>(QStringLiteral("edClassRules"))->setText(ruleFixture("eClass-10.1_to_11.1_properties.csv"));
        // Leaves the wrong file in the class field as the only one given, so the single box
        // expected below can only be about that file.
        dialog.findChild<QLineEdit *>(QStringLiteral("edPropertyRules"))->clear();
        // This dialog is never shown, so the driver has only the message boxes to answer. It must
        // exist before importRules(), which waits until its box is closed.
        DialogDriver boxes("", {});
        QVERIFY(!dialog.importRules());
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().startsWith(QStringLiteral("Import ECLASS rules|The rules were not imported.")), qPrintable(boxes.boxes.first()));
        // The refusal has to name the expected header. The text between the opening sentence and
        // the header is left open.
        QVERIFY2(boxes.boxes.first().contains(QStringLiteral("Command;IrdiSourceRelease;CodedNameSourceRelease;IrdiTargetRelease;CodedNameTargetRelease")),
                 qPrintable(boxes.boxes.first()));
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM ") + rulesTable("sys_class_system_tu_cc")), 7);

        // The 10.1 to 11.1 files for the source release 11.1: refused by
        // their names before anything is read, the stored rules stay.
        box->setCurrentIndex(1);
        dialog.findChild<QLineEdit *>(QStringLiteral("edClassRules"))->setText(ruleFixture("eClass-10.1_to_11.1_classes.csv"));
        dialog.findChild<QLineEdit *>(QStringLiteral("edPropertyRules"))->setText(ruleFixture("eClass-10.1_to_11.1_properties.csv"));
        QVERIFY(!dialog.importRules());
        QCOMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes.last(), QStringLiteral("Import ECLASS rules|The rules were not imported.\neClass-10.1_to_11.1_classes.csv "
                                                    "holds the rules from release 10.1 to 11.1, not those of the source release 11.1."));
        // The label counts the rules of the chosen release, the query below those of the whole
        // table. So 0 here and 7 there are both right.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbStoredRules"))->text(), QStringLiteral("Stored: 0 class rules, 0 property rules"));
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM ") + rulesTable("sys_class_system_tu_cc")), 7);
    }

    // From the menu: a group system of the window's assortment in the
    // release and language chosen, under the name proposed.
    void groupSystemFromTheAssortmentsClasses()
    {
        auto w = fixture.open();
        const QUuid assortment = w->currentAssortmentId();
        // The window shows the pool, the only assortment.
        QCOMPARE(assortment, data.poolAssortmentId);
        // The loop below gives each of its two codes an article of its own and reads the pool at
        // positions 0 and 1.
        QVERIFY(data.pool.size() >= 2);
        // The release is already stored when the rule test has run before. Adding it only when the
        // id is null also lets this test run alone.
        if (release11.isNull()) {
            release11 = QUuid::createUuid();
            QCOMPARE(ReleaseSeed::addRelease(programConnection(), release11, QStringLiteral("eClass 11.1"), QStringLiteral("eClass"), QStringLiteral("11.1")), QString());
        }
        // The class gets different default and German names, so the last check can tell which one
        // ended up in the group system.
        QCOMPARE(ReleaseSeed::addClass(programConnection(), release11, QStringLiteral("27010101"), QStringLiteral("Sample motor A"),
                                       {{QStringLiteral("de"), QStringLiteral("Beispielmotor A")}}),
                 QString());
        const auto classifications = OV_TableObjectFactory::itemTable(QStringLiteral("Classification"), programConnection());
        QVERIFY(classifications);
        QList<OrveloItem> rows;
        for (const QString &code : {QStringLiteral("27010101"), QStringLiteral("27010201")}) {
            OrveloItem row(QStringLiteral("Classification"));
            row.setValue(QStringLiteral("Id"), QUuid::createUuid());
            // The number of rows collected so far serves as the index: the first code goes to
            // article 0, the second to article 1.
            row.setValue(QStringLiteral("ArticleId"), data.pool.at(int(rows.size())).id);
            // The classification names its system by text, so this must be the exact name under
            // which the release was added.
            row.setValue(QStringLiteral("System"), QStringLiteral("eClass 11.1"));
            row.setValue(QStringLiteral("GroupId"), code);
            rows.append(row);
        }
        QVERIFY2(classifications->insert(rows), qPrintable(classifications->lastError()));

        QString proposed;
        QUuid created;
        DialogDriver driver("EClassGroupSystemDialog", [&](QDialog *dialog) {
            auto *releases = dialog->findChild<QComboBox *>(QStringLiteral("cbRelease"));
            // Chosen by text, since the rule test may have left a second release in the list and
            // the position is not fixed.
            releases->setCurrentIndex(releases->findText(QStringLiteral("eClass 11.1")));
            auto *languages = dialog->findChild<QComboBox *>(QStringLiteral("cbLanguage"));
            for (int i = 0; i < languages->count(); ++i) {
                if (languages->itemText(i).startsWith(QStringLiteral("DE"), Qt::CaseInsensitive))
                    languages->setCurrentIndex(i);
            }
            // Read only after release and language are set, because the proposed name contains
            // both.
            proposed = dialog->findChild<QLineEdit *>(QStringLiteral("edName"))->text();
            // The id is fetched while the dialog still exists; it may be gone once trigger()
            // returns. The cast holds because the driver hands over only a dialog with exactly
            // this class name.
            QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &created] {
                created = static_cast<EClassGroupSystemDialog *>(dialog)->createdGroupSystemId();
            });
            clickLater(dialog, "pbCreate");
        });
        w->form()->actionCreate_group_system_from_eCLASS->trigger();
        QCOMPARE(driver.dialogs, QStringList {QStringLiteral("EClassGroupSystemDialog")});
        QCOMPARE(proposed, QStringLiteral("eClass 11.1 DE"));
        // Six groups come from two codes, with two digits for each level: 27 and 2701 are shared,
        // then 270101 with 27010101, and 270102 with 27010201.
        QCOMPARE(driver.boxes, QStringList {QStringLiteral("Create group system from eCLASS|The group system \"eClass 11.1 DE\" was created with 6 groups.")});
        QVERIFY(!created.isNull());
        // Finding the German name instead of "Sample motor A" shows that the chosen language was
        // used for the group.
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM \"GroupSystemEntry\" WHERE \"GroupId\" = '27010101' AND \"GroupName\" = 'Beispielmotor A'")), 1);
    }
};

IV_TEST_CLASS(EClassRuleDialogsTest)
#include "tst_eclass_rule_dialogs.moc"
