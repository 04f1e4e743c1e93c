// Admin / Classification / XML Import of the real main window: the dialog
// imports a committed dictionary file on its worker, shows the rows written
// and leaves them in the window's database; a broken file is reported with
// its line and writes nothing.
// IV_SHOT_DIR=<folder>: also saves the dialog after the import as PNG.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "gui/eclass/OV_eClass_Import_XML.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// IV_SOURCE_DIR has to be a macro that expands to a string literal, because it is joined with the
// path at compile time.
QString dictionaryFile(const char *name)
{
    return QStringLiteral(IV_SOURCE_DIR "/tests/data/eclass/") + QLatin1String(name);
}

// Counts through the controller's own connection, the one the running program uses. A query that
// fails gives -1, which keeps it apart from an empty table with 0.
int classRows()
{
    Orvelo_DB_Connection &c = ORV_Db_Controller::instance()->connection();
    QSqlQuery query(c.database());
    // The dialect is fixed to SQLite here, so the table name is built correctly only for an SQLite
    // database.
    const QString table = OV_SqlDialect::dialect(OV_SqlDialect::Sqlite)
                              .qualified(c.schemaName(), QStringLiteral("sys_class_system_classes"));
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toInt() : -1;
}

// Works like classRows() on the table of class systems. importedReleaseIsOfferedAtOnce() holds the
// result against the manager's list.
int systemRows()
{
    Orvelo_DB_Connection &c = ORV_Db_Controller::instance()->connection();
    QSqlQuery query(c.database());
    const QString table = OV_SqlDialect::dialect(OV_SqlDialect::Sqlite)
                              .qualified(c.schemaName(), QStringLiteral("sys_class_system"));
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toInt() : -1;
}

// Acts in the dialog as a user: file name typed, Import clicked, the outcome
// read once the import has ended, then Close.
class DialogUser
{
public:
    // Has to exist before the menu entry is clicked. The timer also fires inside a modal dialog's
    // own event loop, so act() gets its turn even while the click has not returned.
    explicit DialogUser(const QString &file)
        : m_file(file)
    {
        // The lambda holds a bare this. That works because the timer is a member and stops with
        // the object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QString status;
    QString report;
    bool sawDialog = false;
    bool cancelWasOffered = false;
    QString shotFile;

private:
    void act()
    {
        auto *dialog = qobject_cast<OV_eClass_Import_XML *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The flag is set before the click, so a later tick goes on to the waiting part instead of
        // starting a second import.
        if (!sawDialog) {
            sawDialog = true;
            dialog->findChild<QLineEdit *>(QStringLiteral("fileEdit"))->setText(m_file);
            dialog->findChild<QPushButton *>(QStringLiteral("importButton"))->click();
            // Read straight after the click, while the import is still under way: the close button
            // has to offer Cancel during that time.
            cancelWasOffered = dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->text()
                               == QLatin1String("Cancel");
            return;
        }
        // Ticks pass without effect until the worker has ended. The status and report read below
        // are therefore the final ones.
        if (dialog->isRunning())
            return;
        status = dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
        report = dialog->findChild<QPlainTextEdit *>(QStringLiteral("reportEdit"))->toPlainText();
        if (!shotFile.isEmpty())
            dialog->grab().save(shotFile);
        // Stopped before the dialog closes, so this object serves one dialog and leaves later ones
        // alone.
        m_timer.stop();
        dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    }
    QString m_file;
    QTimer m_timer;
};

// Opens the menu that shows the action and clicks it.
bool clickMenuEntry(QMenu *menu, QAction *action)
{
    menu->popup(QPoint(20, 20));
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    const QRect where = menu->actionGeometry(action);
    if (!where.isValid())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, where.center());
    return true;
}

} // namespace

class TestDictionaryImportMenu : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    // Declared after the fixture and so destroyed before it. cleanupTestCase() normally releases
    // the window earlier.
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    void runFromMenu(DialogUser &user)
    {
        QMenu *menu = window->findChild<QMenu *>(QStringLiteral("menuClassification_2"));
        QVERIFY(menu);
        QAction *action = window->findChild<QAction *>(QStringLiteral("action_eClass_XML_Import"));
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QVERIFY(clickMenuEntry(menu, action));
        // The status is filled only after the import has ended, so a non-empty text marks the end
        // of the run. The second wait lets the dialog disappear before the caller looks at the
        // database.
        QTRY_VERIFY_WITH_TIMEOUT(user.sawDialog && !user.status.isEmpty(), 60000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

private Q_SLOTS:
    // One window and one database serve all the tests, and rows imported by one test are still
    // there for the next. The tests therefore compare with a count taken beforehand instead of a
    // fixed total.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        window = fixture.open();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanupTestCase()
    {
        if (window)
            window->close();
        window.reset();
    }

    void brokenFileIsRefusedWithItsLine()
    {
        QFile source(dictionaryFile("eClass-9.1_en.xml"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Splitting and joining at the same character leaves the other lines and their numbers as
        // they were.
        QList<QByteArray> lines = source.readAll().split('\n');
        lines[19] = "</wrongTag>";
        const QString broken = dir.filePath(QStringLiteral("broken.xml"));
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        // Closing flushes the copy to disk before the dialog reads it.
        out.close();
        const int before = classRows();
        DialogUser user(broken);
        runFromMenu(user);
        QVERIFY(user.cancelWasOffered);
        QCOMPARE(user.status, QStringLiteral("The import failed; nothing was written."));
        QVERIFY2(user.report.startsWith(QStringLiteral("Line 20: ")), qPrintable(user.report));
        QCOMPARE(classRows(), before);
    }

    void importsADictionaryFile()
    {
        const int before = classRows();
        DialogUser user(dictionaryFile("eClass-11.1_de.xml"));
        const QString shots = qEnvironmentVariable("IV_SHOT_DIR");
        // shotFile stays empty when the variable is not set or the folder cannot be made, and
        // act() then takes no picture.
        if (!shots.isEmpty() && QDir().mkpath(shots))
            user.shotFile = QDir(shots).filePath(QStringLiteral("eclass-dictionary-import.png"));
        runFromMenu(user);
        QVERIFY2(user.status.startsWith(QStringLiteral("eClass 11.1 (DE) imported: ")), qPrintable(user.status));
        QVERIFY2(user.report.contains(QStringLiteral("sys_class_system_classes: 12")), qPrintable(user.report));
        // The report's figure is checked against the table itself: with 5 classes before, 17 must
        // be there afterwards.
        QCOMPARE(classRows(), before + 12);
    }

    // A release imported while the window runs is offered at once: the
    // class systems the editor lists are read again.
    void importedReleaseIsOfferedAtOnce()
    {
        // Held as a value of its own, so the manager's reload during the import does not change
        // it.
        const QHash<QString, OV_ClassSystem> before = OV_ClassSystemManager::instance()->classSystemsByName();
        QVERIFY(!before.isEmpty());
        DialogUser user(dictionaryFile("eClass-9.1_en.xml"));
        runFromMenu(user);
        QVERIFY2(user.status.contains(QStringLiteral(" imported: ")), qPrintable(user.status));
        const QHash<QString, OV_ClassSystem> after = OV_ClassSystemManager::instance()->classSystemsByName();
        // The map is keyed by name, so it grows by one only if this release was not listed before.
        // The comparison with the table then shows that the manager lists as many systems as are
        // stored.
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.size(), systemRows());
    }
};

IV_TEST_CLASS(TestDictionaryImportMenu)
#include "tst_dictionary_import_menu.moc"
