// The group-system export dialog on the program's database: its checks and
// questions, the file names built from the group system's name, and an
// export run on the pool with the buttons held while it runs.

#include "DialogDbFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "db/ORV_Db_Controller.h"
#include "gui/groupsystem/GroupSystemExportDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

// Runs the export dialog against two stored group systems, with dir as the output folder.
// setUpDialog() fills in the folder, a click on the export button starts the checks, and a
// ModalAnswerer created before the click answers and records the boxes. After a refusal or a "No"
// the test ends there; after a "Yes" the work goes on in the thread pool, so the test waits for
// the final box before it reads the files.
class TestGroupSystemExportDialog : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    QString problem;
    QTemporaryDir dir;
    // Loaded once and shared by the dialogs; the test object owns it as its parent.
    OV_GroupSystemModel *systems = nullptr;
    // Holds a slash, a colon and a letter outside ASCII, so it cannot serve as a file name
    // unchanged. The same text is stored in the database and used to preselect the system.
    const QString name = QStringLiteral("Shop/Ä:1");

    // Stores a group system with a root entry and the leaf 10 "Werkzeug" below it. Returns the
    // first error and skips the steps after it; empty means success.
    QString insertSystem(const QString &systemName)
    {
        const QUuid id = QUuid::createUuid();
        QString error = db.exec(QStringLiteral("INSERT INTO GroupSystem (Id, Name) VALUES (?, ?)"), {db.uuid(id), systemName});
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntry (Id, GroupSystemId, GroupId, GroupName, GroupType, "
                                           "Parent, Sequence, Deleted) VALUES (?, ?, '1', 'root', 'root', '0', '1', 0)"),
                            {db.uuid(QUuid::createUuid()), db.uuid(id)});
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntry (Id, GroupSystemId, GroupId, GroupName, GroupType, "
                                           "Parent, Sequence, Deleted) VALUES (?, ?, '10', 'Werkzeug', 'leaf', '1', '1', 0)"),
                            {db.uuid(QUuid::createUuid()), db.uuid(id)});
        return error;
    }
    void setUpDialog(GroupSystemExportDialog &dialog, const QString &folder)
    {
        dialog.findChild<QLineEdit *>(QStringLiteral("lePath"))->setText(folder);
    }
    QPushButton *exportButton(GroupSystemExportDialog &dialog)
    {
        return dialog.findChild<QPushButton *>(QStringLiteral("pbExport"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gsexportdlg"));
        if (!problem.isEmpty())
            return;
        problem = insertSystem(name);
        if (problem.isEmpty())
            problem = insertSystem(QStringLiteral("Zweites"));
        // Reloaded only after the inserts, so that the model contains both systems.
        systems = new OV_GroupSystemModel(this);
        if (problem.isEmpty() && !systems->reload(true))
            problem = systems->lastError;
    }
    void cleanupTestCase()
    {
        // A job may still be running if a test stopped early or timed out, so the pool is drained
        // before the database is torn down.
        QThreadPool::globalInstance()->waitForDone(IvTest::scaledTimeout(30000));
        db.tearDown();
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }

    void fileNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("documents");
        QTest::newRow("plain") << "Shop" << "GroupSystem_Shop.csv" << "GroupSystem_Shop_Dokuments.csv";
        // "../" ends up as a single underscore, and the later "/", "\" and ":" as one each. After
        // the fixed "GroupSystem_" this gives "_a_b_c_d", with nothing left that could lead out of
        // the folder.
        QTest::newRow("separators") << "../a/b\\c:d" << "GroupSystem__a_b_c_d.csv" << "GroupSystem__a_b_c_d_Dokuments.csv";
    }
    void fileNamesStayInTheFolder()
    {
        // This local name hides the member of the same name.
        QFETCH(QString, name);
        QFETCH(QString, entries);
        QFETCH(QString, documents);
        const QStringList paths = GroupSystemExportDialog::filePaths(dir.path(), name);
        // The order matters: the entries file comes first and the documents file second, and the
        // export test relies on these positions.
        QCOMPARE(paths, (QStringList{dir.filePath(entries), dir.filePath(documents)}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("preselect");
        QTest::addColumn<QString>("shown");
        // Only one thing is missing in each row, so the message can be traced to that check.
        QTest::newRow("no path") << "" << name << "No path|No path selected!\nPlease enter a output path!";
        QTest::newRow("no system") << dir.path() << "" << "Missing system|No system selected!\nPlease select a system!";
        QTest::newRow("placeholder row") << dir.path() << OV_GroupSystemModel::placeholderText()
                                         << "Missing system|No system selected!\nPlease select a system!";
    }
    void refusals()
    {
        QFETCH(QString, folder);
        QFETCH(QString, preselect);
        QFETCH(QString, shown);
        GroupSystemExportDialog dialog(systems, ORV_Db_Controller::instance()->connection(), preselect);
        dialog.show();
        setUpDialog(dialog, folder);
        ModalAnswerer answerer;
        QTest::mouseClick(exportButton(dialog), Qt::LeftButton);
        QCOMPARE(answerer.seen, QStringList{shown});
        // After a refusal the button must be usable again, so that the user can correct the input
        // and retry.
        QVERIFY(exportButton(dialog)->isEnabled());
        // Holds only while dir has no files yet. The export test leaves some behind, so it has to
        // stay declared after this one, as the slots run in the order of declaration.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void exportsAfterAskingToOverwrite_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }
    void exportsAfterAskingToOverwrite()
    {
        QFETCH(int, answer);
        const QStringList paths = GroupSystemExportDialog::filePaths(dir.path(), name);
        // Only the documents file is left in place: one existing file of the two is enough to
        // bring up the question. It also means that an entries file found after "No" would have
        // been written by the export.
        QFile::remove(paths.at(0));
        QFile existing(paths.at(1));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old\n");
        existing.close();
        GroupSystemExportDialog dialog(systems, ORV_Db_Controller::instance()->connection(), name);
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cbGroupSystem"))->currentText(), name);
        dialog.show();
        setUpDialog(dialog, dir.path());
        ModalAnswerer answerer(answer);
        QTest::mouseClick(exportButton(dialog), Qt::LeftButton);
        if (answer == QMessageBox::No) {
            QCOMPARE(answerer.seen, QStringList{"File exists|One of the files already exists!\nOverwrite them?"});
            QVERIFY(!QFile::exists(paths.at(0)));
            return;
        }
        // The job runs: no second export can be started meanwhile.
        QVERIFY(!exportButton(dialog)->isEnabled());
        // The first box is the question and the second the end message, which arrives through the
        // event loop once the job is done.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 2, IvTest::scaledTimeout(20000));
        QCOMPARE(answerer.seen.at(1), QStringLiteral("Done|Export finihsed!"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QFile entries(paths.at(0));
        QVERIFY(entries.open(QIODevice::ReadOnly));
        // The leading line break ties the match to the start of a line after the header: GroupId
        // 10, its name, then its parent 1.
        QVERIFY(entries.readAll().contains("\n10;Werkzeug;1;"));
        QFile documents(paths.at(1));
        QVERIFY(documents.open(QIODevice::ReadOnly));
        // The system has no documents, so only the header is written, and the earlier "old" line
        // is gone.
        QCOMPARE(documents.readAll(), QByteArray("GroupId;DokArt;Sequence;Quelle;DokTyp;Description\n"));
    }
};

IV_TEST_CLASS(TestGroupSystemExportDialog)
#include "tst_export_dialog.moc"
