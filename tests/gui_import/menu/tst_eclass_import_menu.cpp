/*
 * Runs the eClass import of a real main window against a database file and checks the message
 * boxes, the progress dialog and the stored values. The import call returns only after its message
 * box is closed, so a helper on a 10 ms timer answers the dialogs from inside the running event
 * loop and keeps what it saw for the checks afterwards. The test slots share one window and one
 * database and run in the order they are declared: the value stored by the first data row is read
 * again by later slots. Products are put into the article pool before their file is imported,
 * because rows for unknown GTINs are only listed in the outcome.
 */
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "app/mainwindow/OV_MainWindowEClassImportArea.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// One message box as the user saw it.
struct SeenBox
{
    // The fields are copies, because the box itself may be gone by the time a test compares them.
    QString title;
    QString text;
    QString details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the file dialog with cancel and records and closes every message
// box.
class EClassMenuUser
{
public:
    // An object must exist before the call that opens a dialog, since that call blocks the test;
    // the timer then fires from the event loop that runs meanwhile.
    EClassMenuUser()
    {
        // The lambda keeps a plain pointer to this object. That holds because the timer is a
        // member and stops with it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(10);
    }
    // In the order the boxes were closed, one entry per box.
    QList<SeenBox> boxes;
    // Stays empty as long as no file dialog was seen, which tests use to prove that none was
    // opened.
    QString fileDialogTitle;
    QString progressTitle;
    // Run once when the progress dialog is first seen.
    std::function<void()> onProgress;

private:
    void act()
    {
        // With no modal widget this is null, each cast then gives null too, and the tick does
        // nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            fileDialogTitle = files->windowTitle();
            files->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Recorded before the box is closed, while its texts can still be read.
            boxes.append({box->windowTitle(), box->text(), box->detailedText(), box->icon()});
            // Ends the box's event loop, so the blocked import call can return to the test.
            box->done(QMessageBox::Ok);
        } else if (auto *progress = qobject_cast<QProgressDialog *>(modal)) {
            progressTitle = progress->windowTitle();
            // The callback is taken out before it is called. Later ticks that find the same
            // progress dialog see an empty function and do not run it a second time.
            if (onProgress)
                std::exchange(onProgress, nullptr)();
        }
    }
    QTimer m_timer;
};

// Gives an id the form the SQLite dialect uses for binding, so that ids written here match those
// the application looks up.
QVariant uuid(const QUuid &id)
{
    return OV_SqlDialect::dialect(OV_SqlDialect::Sqlite).uuidValue(id);
}

// Returns an empty string on success and the database's error text otherwise, so comparing with
// QString() prints the reason when the insert fails. The id is new on each call.
QString addPoolArticle(const QString &ean)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("INSERT INTO Article (Id, AssortmentId, EAN, ArticleState, Deleted, Published, CreateDate, "
                                 "LastChanged) VALUES (?, ?, ?, 0, 0, 0, ?, ?)"));
    query.addBindValue(uuid(QUuid::createUuid()));
    query.addBindValue(uuid(MainController::instance()->poolAssortmentId()));
    query.addBindValue(ean);
    query.addBindValue(QDateTime::currentDateTime());
    query.addBindValue(QDateTime::currentDateTime());
    return query.exec() ? QString() : query.lastError().text();
}

// Walks from the value over its attribute and classification to the article with this EAN. A
// failed query, no matching row and an empty value all give an empty string, so callers compare
// with a text that is not empty.
QString storedValue(const QString &ean, const QString &attributeId)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT v.Value FROM AttributesValues v INNER JOIN ClassificationAttributes a ON "
                                 "a.Id = v.InternalAttrId INNER JOIN Classification c ON c.Id = a.InternalClassId "
                                 "INNER JOIN Article r ON r.Id = c.ArticleId WHERE r.EAN = ? AND a.AttributeId = ?"));
    query.addBindValue(ean);
    query.addBindValue(attributeId);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

} // namespace

// "Import eClass" of the real main window: the file is imported while the
// progress dialog runs, and the outcome is told in one message box.
class TestEClassImportMenu : public QObject
{
    Q_OBJECT
private:
    // Declared before the window, so it is destroyed after it.
    MainWindowFixture fixture;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;
    int fileNumber = 0;

    QString writeFile(const QString &text)
    {
        // The counter gives each file its own name, "eclass Ä 1.csv" first. The space and the
        // umlaut also take such a path through the import.
        const QString name = dir.filePath(QStringLiteral("eclass Ä %1.csv").arg(++fileNumber));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // The file is closed when the function returns, so the import finds the complete text. An
        // empty text leaves a file of zero bytes.
        file.write(text.toUtf8());
        return name;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        window = fixture.open();
        QVERIFY(!MainController::instance()->poolAssortmentId().isNull());
    }
    void cleanupTestCase()
    {
        // The window is still null when initTestCase stopped before opening it.
        if (window)
            window->close();
        window.reset();
    }

    // The rows run in this order on the same database. Those that import something use different
    // GTINs, so the counts of one row do not depend on the values of another.
    void tellsOutcome_data()
    {
        QTest::addColumn<QStringList>("poolEans");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");

        const QString head = QStringLiteral("GTIN;System;GroupId;AttributeId;Value\n");
        QTest::newRow("every GTIN known, every value set: five lines")
            << QStringList{QStringLiteral("4006381333931")}
            << head + QStringLiteral("4006381333931;ECLASS-13.0;27-14-11-01;0173-1#02-AAA001#001;Größe 🔩 螺丝\n") << true
            << int(QMessageBox::Information) << QStringLiteral("eClass import finished")
            << QStringLiteral("Imported rows: 1\r\nUpdated products: 1\r\nWritten values: 1\r\nReplaced values: 0\r\n"
                              "New attributes: 1");
        // Five data lines: "rot" and "grün" are two values of one attribute, giving 2 rows, 2
        // values and 1 new attribute. The line with nothing after its last semicolon counts as an
        // attribute without a value, and the two GTINs not in the pool are listed in file order.
        // The attribute counts as new although the row before stored the same attribute id for
        // another product.
        QTest::newRow("unknown GTINs and empty values: warning with the list")
            << QStringList{QStringLiteral("4012345678901")}
            << head + QStringLiteral("4012345678901;ECLASS-13.0;27-14-11-01;0173-1#02-AAA001#001;rot\n"
                                     "4012345678901;ECLASS-13.0;27-14-11-01;0173-1#02-AAA001#001;grün\n"
                                     "4000000000009;ECLASS-13.0;27-14-11-01;0173-1#02-AAA001#001;x\n"
                                     "4012345678901;ECLASS-13.0;27-14-11-01;0173-1#02-BAB002#005;\n"
                                     "4000000000016;ECLASS-13.0;27-14-11-01;0173-1#02-AAA001#001;y\n")
            << true << int(QMessageBox::Warning) << QStringLiteral("eClass import finished")
            << QStringLiteral("Imported rows: 2\r\nUpdated products: 1\r\nWritten values: 2\r\nReplaced values: 0\r\n"
                              "New attributes: 1\r\nAttributes without a value (not imported): 1\r\n"
                              "GTINs without a product in the article pool: 2\r\n4000000000009\r\n4000000000016");
        // System and GroupId are missing here as well, but the expected reason names the value
        // column alone.
        QTest::newRow("a column missing: failed with the reason")
            << QStringList{} << QStringLiteral("GTIN;AttributeId\n4006381333931;0173-1#02-AAA001#001\n") << false
            << int(QMessageBox::Critical) << QStringLiteral("eClass import failed !!!")
            << QStringLiteral("The file has no column \"Value\" (or \"Wert\")!");
        QTest::newRow("empty file: failed, no data")
            << QStringList{} << QString() << false << int(QMessageBox::Critical) << QStringLiteral("eClass import failed !!!")
            << QStringLiteral("The file contains no data!!!");
    }

    void tellsOutcome()
    {
        QFETCH(QStringList, poolEans);
        QFETCH(QString, csv);
        QFETCH(bool, succeeds);
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(QString, details);
        for (const QString &ean : poolEans)
            QCOMPARE(addPoolArticle(ean), QString());
        const QString file = writeFile(csv);
        QVERIFY(!file.isEmpty());

        EClassMenuUser user;
        QCOMPARE(window->area<OV_MainWindowEClassImportArea>()->importEClassFile(file), succeeds);
        // A failed comparison leaves the slot, so first() below is not reached with an empty list.
        QCOMPARE(user.boxes.size(), 1);
        const SeenBox box = user.boxes.first();
        QCOMPARE(box.title, QStringLiteral("Import eClass"));
        QCOMPARE(box.text, text);
        QCOMPARE(int(box.icon), icon);
        // The box shows the lines joined by "\r\n" as plain text lines.
        QCOMPARE(box.details.split(QRegularExpression(QStringLiteral("\r?\n"))), details.split(QStringLiteral("\r\n")));
        // A short import can end between two ticks of the timer, so the progress dialog may never
        // have been seen.
        if (!user.progressTitle.isEmpty())
            QCOMPARE(user.progressTitle, QStringLiteral("Import eClass"));
        if (succeeds && !poolEans.isEmpty())
            QVERIFY(!storedValue(poolEans.first(), QStringLiteral("0173-1#02-AAA001#001")).isEmpty());
    }

    void importedValueReachesTheDatabase()
    {
        // Relies on the first row of tellsOutcome, which put this text into the database. Umlaut,
        // emoji and Chinese characters must come back unchanged.
        QCOMPARE(storedValue(QStringLiteral("4006381333931"), QStringLiteral("0173-1#02-AAA001#001")),
                 QStringLiteral("Größe 🔩 螺丝"));
    }

    // The import waits for a lock another connection holds on the database;
    // only the main thread's event loop can release it: the window keeps
    // running (and shows the progress dialog) while the import works.
    void windowRunsWhileTheImportWaits()
    {
        QCOMPARE(addPoolArticle(QStringLiteral("4005556667778")), QString());
        const QString file = writeFile(QStringLiteral("GTIN;System;GroupId;AttributeId;Value\n"
                                                      "4005556667778;ECLASS-13.0;27-14-11-01;0173-1#02-AAA001#001;wartend\n"));
        const QString name = QStringLiteral("eclass-lock-holder");
        {
            // The connection and its query live in this inner block because removeDatabase() below
            // needs them destroyed first.
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            holder.setDatabaseName(fixture.databaseFile());
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            // While this transaction is open, the import's own connection cannot write to the
            // file.
            QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
            EClassMenuUser user;
            bool released = false;
            // Runs on a timer tick inside importEClassFile() below. If the import blocked the main
            // thread, no tick would come, the lock would stay and released would remain false.
            user.onProgress = [&lock, &released] { released = lock.exec(QStringLiteral("COMMIT")); };
            const bool imported = window->area<OV_MainWindowEClassImportArea>()->importEClassFile(file);
            // Comes before the checks, as a failing check leaves the slot at once and the lock
            // should not depend on that.
            if (!released)
                lock.exec(QStringLiteral("COMMIT"));
            QVERIFY(released);
            QCOMPARE(user.progressTitle, QStringLiteral("Import eClass"));
            QVERIFY(imported);
            QCOMPARE(user.boxes.size(), 1);
            QCOMPARE(user.boxes.first().text, QStringLiteral("eClass import finished"));
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(storedValue(QStringLiteral("4005556667778"), QStringLiteral("0173-1#02-AAA001#001")),
                 QStringLiteral("wartend"));
    }

    // Without an article pool nothing is asked and nothing imported.
    void refusesWithoutPool()
    {
        MainController *controller = MainController::instance();
        const QUuid pool = controller->poolAssortmentId();
        // A null id stands for an unknown pool. The real id is kept above, since the other slots
        // need it.
        controller->setPoolAssortmentId(QUuid());
        const QString file = writeFile(QStringLiteral("GTIN;AttributeId;Value\n4006381333931;0173-1#02-AAA001#001;neu\n"));
        EClassMenuUser user;
        const bool imported = window->area<OV_MainWindowEClassImportArea>()->importEClassFile(file);
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionImport_eClass"));
        if (action)
            action->trigger();
        // Restored before the first check, because a failing check would leave the slot and the
        // shared controller without a pool.
        controller->setPoolAssortmentId(pool);
        QVERIFY(!imported);
        QVERIFY(action);
        // One box from the direct call and one from the menu entry.
        QCOMPARE(user.boxes.size(), 2);
        for (const SeenBox &box : std::as_const(user.boxes)) {
            QCOMPARE(box.title, QStringLiteral("Import eClass"));
            QCOMPARE(box.text, QStringLiteral("The article pool is not known!"));
            QCOMPARE(int(box.icon), int(QMessageBox::Critical));
        }
        QVERIFY(user.fileDialogTitle.isEmpty());
        // The file offered "neu" for this product, so the old text shows that nothing was written.
        QCOMPARE(storedValue(QStringLiteral("4006381333931"), QStringLiteral("0173-1#02-AAA001#001")),
                 QStringLiteral("Größe 🔩 螺丝"));
    }

    // The menu entry asks for the file; cancelling imports nothing.
    void menuEntryAsksForTheFile()
    {
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionImport_eClass"));
        // Triggering a disabled action does nothing, so its state is checked first.
        QVERIFY(action && action->isEnabled());
        QCOMPARE(action->text(), QStringLiteral("Import eClass"));
        EClassMenuUser user;
        // Returns once the helper has cancelled the file dialog, so the title can be compared
        // right after it.
        action->trigger();
        QCOMPARE(user.fileDialogTitle, QStringLiteral("Import eClass"));
        QVERIFY(user.boxes.isEmpty());
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp file.
IV_TEST_CLASS(TestEClassImportMenu)
#include "tst_eclass_import_menu.moc"
