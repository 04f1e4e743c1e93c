// The group-system CSV import dialog on the run's back end: the option
// buttons by their effect on a stored tree, the refusals before a job
// starts, the preselection, a job error that allows a second start, the
// error-log dialog and warnings window in their order, and the file
// choosers' start folder.

#include "ComboFit.h"
#include "DialogDbFixture.h"
#include "ScreenShot.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "core/shell/OV_PathSettings.h"
#include "gui/groupsystem/GroupMapImportWarnings.h"
#include "gui/groupsystem/GroupSystemCSVImport.h"
#include "gui/groupsystem/GroupSystemErrorLogDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// ModalAnswerer's seen list is compared as one string per box, with the bar between caption and
// message, so one comparison covers both.
const QString kDone = QStringLiteral("Done|Import finished!");
// Rows added by the tests follow this column order: "10;Werkzeug;1;;1" is group 10 named Werkzeug
// under parent 1, with an empty description and sequence 1.
const QByteArray kHeader = "GroupId;GroupName;Parent;Description;Sequence\n";
// The document table has to be emptied too, because the tests count its rows without a filter and
// expect exactly 0 or 1.
const QStringList kTables{QStringLiteral("GroupSystem"), QStringLiteral("GroupSystemEntry"),
                          QStringLiteral("GroupSystemEntryText"), QStringLiteral("GroupSystemEntryDocument")};

// Matches type and name together, so a widget that exists under the name but has another class
// also counts as missing. qFatal ends the whole run, which is why callers use the result without a
// null check.
template <class T>
T *child(QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Closes the error-log dialog and the warnings window when they run and
// keeps what they showed, in order.
class WindowReader : public QObject
{
public:
    // The windows it serves are modal, so the test itself cannot go on to click them. The timer
    // fires in whichever event loop is running, and so reaches them from inside. Create the reader
    // before the click that starts the import.
    WindowReader()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // A window can still be the active modal one on a later tick. The property set below,
            // before anything is read, keeps it from being recorded and clicked twice.
            if (!modal || !modal->isVisible() || modal->property("ivRead").toBool())
                return;
            if (auto *log = qobject_cast<GroupSystemErrorLogDialog *>(modal)) {
                log->setProperty("ivRead", true);
                seen << "log|" + child<QLabel>(*log, "lbl_errorText")->text();
                // Copied while the dialog exists; the test looks at the path after the import has
                // ended.
                logFile = log->logFile();
                // Must come before the OK button, which ends the dialog. The click leads to
                // openUrl() through the handler set in initTestCase().
                child<QPushButton>(*log, "btn_showLogFile")->click();
                child<QPushButton>(*log, "btn_okButton")->click();
            } else if (auto *warnings = qobject_cast<GroupMapImportWarnings *>(modal)) {
                warnings->setProperty("ivRead", true);
                // Drawn before pbOk is clicked, while the warnings window is still open.
                IvTest::shoot(shotDialog, "group-system-import-dialog.png");
                IvTest::shoot(warnings, "group-system-import-warnings.png");
                seen << "warnings|" + child<QTextEdit>(*warnings, "teWarnings")->toPlainText();
                child<QPushButton>(*warnings, "pbOk")->click();
            }
        });
        // The timer is a member, so it stops when the reader goes out of scope and the lambda does
        // not run on a destroyed object.
        m_timer.start(10);
    }
    QStringList seen;
    QString logFile;
    // Drawn beside the warnings window when shots are wanted.
    QWidget *shotDialog = nullptr;

private:
    QTimer m_timer;
};

// Cancels each file dialog and records the folder it started in.
class FileDialogCanceller : public QObject
{
public:
    // Serves choosers that run inside the click that opens them: the test checks its fields
    // directly after click(), so the cancelling has to happen from this timer.
    FileDialogCanceller()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // The folder is noted once per dialog, but reject() below is repeated on every tick
            // until the dialog has gone. Without the mark one chooser could add several entries to
            // folders.
            if (!dialog->property("ivSeen").toBool()) {
                dialog->setProperty("ivSeen", true);
                folders << dialog->directory().absolutePath();
            }
            dialog->reject();
        });
        m_timer.start(10);
    }
    QStringList folders;

private:
    QTimer m_timer;
};

} // namespace

// The tests share one database and one set of members. init() runs before every test function and
// every data row and rebuilds the tree, so a test may change rows freely but must not rely on
// those of an earlier one.
class TestGroupSystemCSVImportDialog : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // The result of setUp(), kept so that init() can check it before each test. Empty means there
    // was no problem.
    QString problem;
    // UTF-8 stands last on purpose of the check in preselection(): finding it current there shows
    // that the default is not just the first item. The dialogs get a pointer to this model, so it
    // has to outlive them.
    QStringListModel codecs{QStringList{"ISO-8859-1", "UTF-16LE", "UTF-8"}};
    // New on each seed(), so an id must not be kept from one test to the next.
    QUuid alphaId, shopId;
    // Replacing the pointer in init() deletes the previous folder together with the files written
    // there.
    std::unique_ptr<QTemporaryDir> dir;
    QStringList openedUrls;

    QString q(const QString &name) { return db.dialect().quote(name); }
    // Returns the error text of the insert, empty on success, as do addSystem() and seed(). The
    // name is derived from the id, so group 10 starts as "Gruppe 10".
    QString addEntry(const QUuid &system, const QString &groupId, const QString &type, const QString &parent,
                     const QString &sequence)
    {
        // Eight columns but seven bound values: Deleted is the literal 0. The order of the list
        // below must match the columns.
        return db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, ?, ?, ?, ?, ?, ?, 0)")
                           .arg(q("GroupSystemEntry"), q("Id"), q("GroupSystemId"), q("GroupId"), q("GroupName"),
                                q("GroupType"), q("Parent"), q("Sequence"), q("Deleted")),
                       QVariantList{db.uuid(QUuid::createUuid()), db.uuid(system), groupId, QString("Gruppe " + groupId),
                                    type, parent, sequence});
    }
    // A system is created with its root, entry "1" with parent "0". That is the "1:0" at the head
    // of the expected lists. The id is set even when the insert fails.
    QString addSystem(QUuid *id, const QString &name)
    {
        *id = QUuid::createUuid();
        QString p = db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(q("GroupSystem"), q("Id"), q("Name")),
                            {db.uuid(*id), name});
        if (p.isEmpty())
            p = addEntry(*id, "1", "root", "0", "1");
        return p;
    }
    // Each step runs only if the ones before it gave no error, so the first error is the one
    // returned. Alpha gets just its root and serves as the system that an import into Shop must
    // leave alone; Shop has 10 and 20 under the root.
    QString seed()
    {
        QString p = db.clear(kTables);
        if (p.isEmpty())
            p = addSystem(&alphaId, "Alpha");
        if (p.isEmpty())
            p = addSystem(&shopId, "Shop");
        if (p.isEmpty())
            p = addEntry(shopId, "10", "leaf", "1", "1");
        if (p.isEmpty())
            p = addEntry(shopId, "20", "leaf", "1", "2");
        return p;
    }
    // "GroupId:Deleted" of the system's entries, by GroupId.
    QStringList entries(const QUuid &system)
    {
        QSqlQuery query(db.db());
        query.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                          .arg(q("GroupId"), q("Deleted"), q("GroupSystemEntry"), q("GroupSystemId")));
        query.addBindValue(db.uuid(system));
        // A failed query returns a text no test expects, so the comparison fails visibly instead
        // of looking like an empty system.
        if (!query.exec())
            return {"query failed"};
        QStringList out;
        // Passing Deleted through toBool() gives 0 or 1 whatever type the database driver returns
        // for the column.
        while (query.next())
            out << query.value(0).toString() + ':' + QString::number(query.value(1).toBool() ? 1 : 0);
        return out;
    }
    // Returns an empty path if the file cannot be opened or is not written in full. The QFile
    // closes on return, so the bytes are flushed before the dialog reads them.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    }

public Q_SLOTS:
    // QDesktopServices calls this slot by its name, given as a string in initTestCase(), so both
    // must be renamed together. The local path is kept to be comparable with absolutePath().
    void openUrl(const QUrl &url) { openedUrls << url.toLocalFile(); }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gsimportdlg"));
        // While the handler is set, file URLs end up in openUrl() and no file manager is started.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QCOMPARE(seed(), QString());
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The setting is shared by the whole program and has to follow the new folder, since the
        // one of the test before has been deleted.
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, dir->path());
        // A member outlives the single test, so URLs from an earlier one would otherwise be
        // counted again.
        openedUrls.clear();
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // A test that ran into its timeout can leave a job in the pool. It gets time to finish
        // before tearDown() takes the database away.
        QThreadPool::globalInstance()->waitForDone(IvTest::scaledTimeout(30000));
        db.tearDown();
    }

    // Each radio button runs its option on the stored tree (10 and 20
    // under the root); the file names 10 and a new 30.
    void options_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("shop");
        // Group 20 is not in the file and stays as it is; 30 is added.
        QTest::newRow("create or update") << "rbCreateOrUpdate" << "groups.csv"
                                          << QStringList{"1:0", "10:0", "20:0", "30:0"};
        // Group 20 is missing from the file and gets marked deleted. The root is missing too but
        // stays.
        QTest::newRow("delete and create") << "rbDeleteCreate" << "groups.csv"
                                           << QStringList{"1:0", "10:0", "20:1", "30:0"};
        // Only the named group 10 is marked; 30 does not exist and is not created.
        QTest::newRow("delete existing") << "rbDelete" << "groups.csv" << QStringList{"1:0", "10:1", "20:0"};
        QTest::newRow("suffix in capitals") << "rbCreateOrUpdate" << "GROUPS.CSV"
                                            << QStringList{"1:0", "10:0", "20:0", "30:0"};
        QTest::newRow("csv after another dot") << "rbCreateOrUpdate" << "groups.backup.csv"
                                               << QStringList{"1:0", "10:0", "20:0", "30:0"};
    }
    void options()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QStringList, shop);
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        dialog.show();
        dialog.selectGroupSystem("Shop");
        child<QLineEdit>(dialog, "leImportPath")->setText(writeFile(file, kHeader + "10;Werkzeug;1;;1\n30;Garten;1;;3\n"));
        child<QRadioButton>(dialog, qPrintable(button))->setChecked(true);
        ModalAnswerer answers;
        WindowReader windows;
        // No event loop runs between this click and the two checks below, so an end of the job
        // that is reported through the loop cannot have released the buttons yet.
        child<QPushButton>(dialog, "pbImport")->click();
        // One job per dialog: both buttons are held while it runs.
        QVERIFY(!child<QPushButton>(dialog, "pbImport")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "pbCancel")->isEnabled());
        // The dialog closes by itself after a finished run. The final box is answered during this
        // wait, so the checks on the lists have to follow it.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), IvTest::scaledTimeout(20000));
        QCOMPARE(answers.seen, QStringList{kDone});
        QCOMPARE(windows.seen, QStringList());
        QCOMPARE(entries(shopId), shop);
        // Alpha has a group 1 as well, so this shows that the import kept to the chosen system.
        QCOMPARE(entries(alphaId), QStringList{"1:0"});
        QCOMPARE(db.count("GroupSystemEntryDocument"), 0);
    }

    // Input refused before any job starts; both buttons stay enabled.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("box");
        const QString noFile = "No file|Please select a csv file.";
        QTest::newRow("empty path") << "" << "Shop" << noFile;
        QTest::newRow("no suffix") << "groups" << "Shop" << noFile;
        QTest::newRow("other suffix") << "groups.txt" << "Shop" << noFile;
        // The counterpart of groups.backup.csv in options_data(): what counts is the part after
        // the last dot.
        QTest::newRow("csv before the last dot") << "groups.csv.bak" << "Shop" << noFile;
        // The file is a good one here, so the refusal can come only from the system. No system has
        // this name, which leaves the combo box without a current item.
        QTest::newRow("no group system") << "groups.csv" << "nothing" << "No System|Please select a group system.";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, system);
        QFETCH(QString, box);
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        dialog.show();
        dialog.selectGroupSystem(system);
        if (!file.isEmpty())
            child<QLineEdit>(dialog, "leImportPath")->setText(writeFile(file, kHeader + "30;Garten;1;;3\n"));
        ModalAnswerer answers;
        child<QPushButton>(dialog, "pbImport")->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen, QStringList{box}, IvTest::scaledTimeout(5000));
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QPushButton>(dialog, "pbImport")->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "pbCancel")->isEnabled());
        // The file would have added group 30, so its absence shows that nothing was imported.
        QCOMPARE(entries(shopId), (QStringList{"1:0", "10:0", "20:0"}));
    }

    // Opened without a name the first group system is current and UTF-8
    // is the encoding; a name selects its system.
    void preselection()
    {
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString("Alpha"));
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->count(), 2);
        QCOMPARE(child<QComboBox>(dialog, "cbEncoding")->currentText(), QString("UTF-8"));
        dialog.selectGroupSystem("Shop");
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentText(), QString("Shop"));
        // Names are matched with their case. A name that is not found clears the choice instead of
        // keeping Shop, which the refusal "No System" relies on.
        dialog.selectGroupSystem("shop");
        QCOMPARE(child<QComboBox>(dialog, "cbGroupSystem")->currentIndex(), -1);
    }

    // A long name with emoji is shown whole in the group-system combo box.
    void longNameShownWhole()
    {
        const QString name = QStringLiteral("Werkzeug 🔧 Regale 🛒 Garten 🌻 Küche 🍳 Bürobedarf ✏️ Spielwaren 🧸");
        QUuid id;
        QCOMPARE(addSystem(&id, name), QString());
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        dialog.show();
        // The check on the visible text needs a window that has been laid out and shown at its
        // real size.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.selectGroupSystem(name);
        auto *combo = child<QComboBox>(dialog, "cbGroupSystem");
        QCOMPARE(combo->currentText(), name);
        QCOMPARE(combo->toolTip(), name);
        QVERIFY(comboShowsWholeText(combo));
    }

    // A job error clears the progress and re-enables both buttons; a
    // second start with a good file then imports, with its documents and
    // the chosen encoding.
    void errorThenSecondStart()
    {
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        dialog.show();
        dialog.selectGroupSystem("Shop");
        auto *path = child<QLineEdit>(dialog, "leImportPath");
        // The header does not have the columns of kHeader, so the job starts and then fails,
        // unlike the input in refusals().
        path->setText(writeFile("bad.csv", "GroupId;Name\n"));
        ModalAnswerer answers;
        child<QPushButton>(dialog, "pbImport")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!answers.seen.isEmpty(), IvTest::scaledTimeout(20000));
        QVERIFY(answers.seen.first().startsWith("Error|"));
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QPushButton>(dialog, "pbImport")->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "pbCancel")->isEnabled());
        QCOMPARE(child<QLabel>(dialog, "labelProgress")->text(), QString());
        QCOMPARE(child<QProgressBar>(dialog, "progressBar")->value(), 0);

        child<QComboBox>(dialog, "cbEncoding")->setCurrentText("ISO-8859-1");
        // In ISO-8859-1 the "ä" is a single byte that is not valid UTF-8 at this place. The name
        // read back below is right only if the changed encoding was used.
        path->setText(writeFile("good.csv", (QString::fromUtf8(kHeader) + "30;Gärten;1;;3\n").toLatin1()));
        // The document belongs to group 30, which the first file creates in the same run. No g.png
        // is written to the folder, yet the row is expected to be stored.
        child<QLineEdit>(dialog, "leImportPath_2")
            ->setText(writeFile("docs.csv", "GroupId;DokArt;Sequence;Quelle;DokTyp;Description\n30;KMZ;1;g.png;PNG;\n"));
        child<QPushButton>(dialog, "pbImport")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), IvTest::scaledTimeout(20000));
        // The same answerer lives through both starts, so the list holds the error first and the
        // end second.
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(answers.seen.at(1), kDone);
        QCOMPARE(entries(shopId), (QStringList{"1:0", "10:0", "20:0", "30:0"}));
        // No filter on the system is needed: after seed() neither system has a group 30, so the
        // import wrote the one that is found.
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '30'")
                               .arg(q("GroupName"), q("GroupSystemEntry"), q("GroupId")))
                     .toString(),
                 QString::fromUtf8("Gärten"));
        QCOMPARE(db.count("GroupSystemEntryDocument"), 1);
    }

    // Errors and warnings of a finished run: the error-log dialog, then the
    // warnings window, then the end; the log's folder is offered.
    void errorLogAndWarnings()
    {
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        dialog.show();
        dialog.selectGroupSystem("Shop");
        child<QLineEdit>(dialog, "leImportPath")
            ->setText(writeFile("groups.csv", kHeader + QByteArray(61, 'x') + ";X;1;;7\n40;X;99;;8\n41;Y;1;;9\n"));
        ModalAnswerer answers;
        WindowReader windows;
        windows.shotDialog = &dialog;
        child<QPushButton>(dialog, "pbImport")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), IvTest::scaledTimeout(20000));
        QCOMPARE(windows.seen,
                 (QStringList{"log|Encountered 1 errors!\nError in line 1 column 0. Value " + QString(61, 'x')
                                  + " not valid for GroupId.",
                              "warnings|Parent 99 does not exist! Will be skipped.\n"}));
        QCOMPARE(answers.seen, QStringList{kDone});
        QVERIFY(QFile::exists(windows.logFile));
        // What gets opened is the folder that holds the log, not the log file itself.
        QCOMPARE(openedUrls, QStringList{QFileInfo(windows.logFile).absolutePath()});
        QCOMPARE(entries(shopId), (QStringList{"1:0", "10:0", "20:0", "41:0"}));
    }

    // A cancelled file choice empties its field; each chooser then starts
    // in /home.
    void cancelledFileChoice()
    {
        GroupSystemCSVImport dialog(QUuid(), &codecs);
        dialog.show();
        FileDialogCanceller files;
        // Both fields are filled so that each cancel can be seen to empty its own field and leave
        // the other. The path lies in the temporary folder, so a start in /home also shows that
        // the field's old content is not used.
        for (const char *field : {"leImportPath", "leImportPath_2"})
            child<QLineEdit>(dialog, field)->setText(dir->filePath("groups.csv"));
        child<QPushButton>(dialog, "pbFileSelect")->click();
        QCOMPARE(child<QLineEdit>(dialog, "leImportPath")->text(), QString());
        QCOMPARE(child<QLineEdit>(dialog, "leImportPath_2")->text(), dir->filePath("groups.csv"));
        child<QPushButton>(dialog, "pbFileSelect_2")->click();
        QCOMPARE(child<QLineEdit>(dialog, "leImportPath_2")->text(), QString());
        QCOMPARE(files.folders, (QStringList{"/home", "/home"}));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after its
// definition.
IV_TEST_CLASS(TestGroupSystemCSVImportDialog)
#include "tst_import_dialog.moc"
