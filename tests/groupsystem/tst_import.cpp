// The group-system CSV import on a stored tree with texts, documents and
// group-map rows: the rows options 0, 1 and 2 change, a write that fails
// part-way changing nothing, the job's signals and its error log.

#include "GroupSystemDb.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "core/items/KQ_LaguageListModel.h"
#include "core/shell/OV_PathSettings.h"
#include "groupsystem/OV_GroupSystemCSVImport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// Against the tree of init(): 10 gets new texts, 11 has no description or texts, 12 is stored as
// deleted, 20 is missing and 30 is new. The language codes are in lower case here, while the
// export writes them in upper case; the import reads both.
const QByteArray kEntries = "GroupId;GroupName;Parent;Description;Sequence;GroupName-de;GroupName-fr\n"
                            "10;Werkzeuge;1;;1;Werkzeuge;Outils\n"
                            "11;Hammer;10;;1;;\n"
                            "12;Zangen;10;Neu;2;;\n"
                            "30;Garten;1;G;3;Garten;\n";
// a.jpg is already stored for entry 10, with the description "alt"; g.png belongs to the new entry
// 30.
const QByteArray kDocuments = "GroupId;DokArt;Sequence;Quelle;DokTyp;Description\n"
                              "10;KMZ;1;a.jpg;JPG;neu\n"
                              "30;HLO;1;g.png;PNG;\n";

// Gives the id of the first language with this code, or -1 if there is none.
int languageId(const QString &iso)
{
    for (const KQ_Language &language : KQ_LaguageListModel::loadLanguages()) {
        if (language.iso() == iso)
            return language.id();
    }
    return -1;
}

// Overwrites a file of the same name. The local QFile closes on return, so the bytes are written
// out before the import opens the path. An empty result means that the file could not be opened.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return file.fileName();
}

} // namespace

// init() stores the same small tree before every test. A test writes its CSV files through
// params(), runs a job on them and compares the database by single values or, where nothing may
// change, by state() before and after.
class TestGroupSystemImport : public QObject
{
    Q_OBJECT
    GroupSystemDb db;
    QString problem;
    QTemporaryDir dir;
    QUuid system;
    QUuid deletedArticle;

    // Everything of the system that an import may change, as sorted texts.
    QStringList state()
    {
        const QString e = db.q("GroupSystemEntry");
        // Deleted entries are listed too, with their flag, so both deleting and restoring an entry
        // change the result.
        QStringList out = db.rows("GroupSystemEntry",
                                  QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                                      .arg(db.q("GroupId"), db.q("Deleted"), db.q("GroupName"), db.q("GroupType"), db.q("Parent"),
                                           db.q("Description"), db.q("Sequence")),
                                  db.q("GroupSystemId") + " = ?", {system}, db.q("GroupId"));
        for (const char *table : {"GroupSystemEntryText", "GroupSystemEntryDocument", "GroupMapEntry"}) {
            // Documents are listed with their own id, so a row deleted and written anew counts as
            // a change. For map rows it only matters whether a delete date is set, not which one.
            QString columns;
            if (QByteArray(table) == "GroupSystemEntryText")
                columns = QStringLiteral("%1,%2,%3").arg(db.q("LanguageId"), db.q("TextTypeId"), db.q("Text"));
            else if (QByteArray(table) == "GroupSystemEntryDocument")
                columns = QStringLiteral("%1,%2,%3,%4").arg(db.q("DocumentGroup"), db.q("Source"), db.q("Description"), db.q("Id"));
            else
                columns = QStringLiteral("%1,%2,CASE WHEN %3 IS NULL THEN 'no date' ELSE 'date' END")
                              .arg(db.q("EAN"), db.q("Deleted"), db.q("DeleteDate"));
            const QStringList rows = db.rows(QLatin1String(table), columns,
                                             db.q("GroupSystemEntryId") + QStringLiteral(" IN (SELECT %1 FROM %2 WHERE %3 = ?)")
                                                 .arg(db.q("Id"), e, db.q("GroupSystemId")),
                                             {system}, columns);
            // The table name in front keeps rows of different tables apart in the common list.
            for (const QString &row : rows)
                out.append(QLatin1String(table) + QLatin1Char(':') + row);
        }
        // Sorted once more here, so that the result does not depend on how the database orders
        // text.
        out.sort();
        return out;
    }
    QString entry(const QString &groupId, const QString &column) { return db.entryValue(system, groupId, column); }
    // Counts by group number alone, not by system. That is enough while init() stores a single
    // system.
    int mapRows(const QString &group, int deleted)
    {
        return db.count("GroupMapEntry", db.q("Group") + " = ? AND " + db.q("Deleted") + " = ?", {group, deleted});
    }
    // A text that is not stored reads as an empty string; the option 2 case relies on this for
    // French. A stored empty text would look the same.
    QString text(const QString &groupId, int language, int type)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
                             .arg(db.q("Text"), db.q("GroupSystemEntryText"), db.q("GroupSystemEntryId"), db.q("LanguageId"),
                                  db.q("TextTypeId")),
                         {db.entryId(system, groupId), language, type})
            .toString();
    }
    // The file names are fixed, so a second call replaces the files of the first. Without document
    // lines documentsFilePath stays unset and the import runs on the entries alone.
    OV_GroupSystemCSVImportParams params(int option, const QByteArray &entries, const QByteArray &documents)
    {
        OV_GroupSystemCSVImportParams p;
        p.option = option;
        p.groupSystemId = system;
        p.codecName = QStringLiteral("UTF-8");
        p.filePath = write(dir, QStringLiteral("entries.csv"), entries);
        if (!documents.isEmpty())
            p.documentsFilePath = write(dir, QStringLiteral("documents.csv"), documents);
        return p;
    }
    // Makes the database refuse one particular insert, a document with the source boom.png, while
    // every other write goes through. The two backends need different syntax, but both raise the
    // message "boom", which the log is searched for. Returns the error of creating the trigger,
    // empty if it worked.
    QString createFailingTrigger()
    {
        const QString sql = db.fixture.backend() == BackendFixture::Sqlite
                                ? QStringLiteral("CREATE TRIGGER gs_boom BEFORE INSERT ON \"GroupSystemEntryDocument\" "
                                                 "WHEN NEW.\"Source\" = 'boom.png' BEGIN SELECT RAISE(ABORT, 'boom'); END")
                                : QStringLiteral("CREATE TRIGGER gs_boom BEFORE INSERT ON `GroupSystemEntryDocument` FOR EACH ROW "
                                                 "BEGIN IF NEW.`Source` = 'boom.png' THEN SIGNAL SQLSTATE '45000' "
                                                 "SET MESSAGE_TEXT = 'boom'; END IF; END");
        return BackendFixture::exec(db.connection.database(), sql);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        problem = db.setUp(QStringLiteral("gsimport"));
        // The import puts its error logs into a folder below this path, which init() empties
        // through logFolder().
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, dir.path());
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // The trigger of failedWriteChangesNothing() is not dropped by that test and would outlast
        // it, so it goes here. IF EXISTS covers the tests that never made one.
        BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TRIGGER IF EXISTS gs_boom"));
        QDir(OV_GroupSystemCSVImport::logFolder(dir.path())).removeRecursively();
        system = db.addSystem(QStringLiteral("Warengruppen"));
        // 10 has the children 11 and 12, and 20 stands beside it under the root. 12 is deleted but
        // keeps its sequence 2, which evaluation() uses to show that a deleted sibling does not
        // block a number.
        const QUuid n10 = db.addEntry(system, "10", "1", "node", "1");
        const QUuid n11 = db.addEntry(system, "11", "10", "leaf", "1");
        const QUuid n12 = db.addEntry(system, "12", "10", "leaf", "2", 1);
        const QUuid n20 = db.addEntry(system, "20", "1", "leaf", "2");
        db.addText(n10, db.germanId, 361, "Werkzeug");
        db.addText(n10, db.englishId, 361, "Tools");
        db.addDocument(n10, 1, "KMZ", "a.jpg", "JPG", "alt");
        // Of the rows of 11 one is active and one deleted, and both rows of 12 are deleted. The
        // deleted rows are stored without a date, so a date found later was set by the import.
        db.addMapRow(system, n11, "11", "4000000000011");
        db.addMapRow(system, n11, "11", "4000000000012", 1);
        db.addMapRow(system, n12, "12", "4000000000021", 1);
        // The row of a deleted article is never restored.
        db.addMapRow(system, n12, "12", "4000000000022", 1, db.addArticle("4000000000022", true));
        db.addMapRow(system, n20, "20", "4000000000031");
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    }

    // The three options run on the same stored tree. Options 0 and 1 get the same entries file, so
    // their rows differ only by what the option does with what the file leaves out and with
    // deleted map rows.
    void options_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("entries");
        // "GroupId:Deleted" of every entry.
        QTest::addColumn<QStringList>("deleted");
        // "Group:active rows:deleted rows" of the map.
        QTest::addColumn<QStringList>("maps");
        QTest::addColumn<QString>("name10");
        QTest::addColumn<QString>("french10");
        // Deleted map rows that carry a date after the run. Option 0 deletes none and expects 0,
        // although two rows are still deleted at the end.
        QTest::addColumn<int>("datedNow");
        // 0: only the map rows of an entry that was deleted come back (11's
        // deleted row stays); 1: only the rows of entries it deletes go.
        QTest::newRow("0 create or update") << 0 << kEntries << QStringList{"1:0", "10:0", "11:0", "12:0", "20:0", "30:0"}
                                            << QStringList{"11:1:1", "12:1:1", "20:1:0"} << "Werkzeuge" << "Outils" << 0;
        // 20 is not in the file and is deleted with its one map row, the single dated one. 12
        // comes back as an entry, but unlike under option 0 both of its map rows stay deleted.
        QTest::newRow("1 delete and create") << 1 << kEntries << QStringList{"1:0", "10:0", "11:0", "12:0", "20:1", "30:0"}
                                             << QStringList{"11:1:1", "12:0:2", "20:0:1"} << "Werkzeuge" << "Outils" << 1;
        // The file names 10 alone, yet 11 and 12 below it go as well, while 20 stays. The 4 dated
        // rows are the two of 11 and the two of 12: rows that were deleted before without a date
        // get one too.
        QTest::newRow("2 delete existing") << 2 << QByteArray("GroupId;GroupName;Parent;Description;Sequence\n10;;1;;\n")
                                           << QStringList{"1:0", "10:1", "11:1", "12:1", "20:0"}
                                           << QStringList{"11:0:2", "12:0:2", "20:1:0"} << "Gruppe 10" << "" << 4;
    }
    void options()
    {
        QFETCH(int, option);
        QFETCH(QByteArray, entries);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, maps);
        QFETCH(QString, name10);
        QFETCH(QString, french10);
        QFETCH(int, datedNow);
        OV_GroupSystemCSVImport job(params(option, entries, kDocuments), db.connection);
        QSignalSpy errors(&job, &OV_GroupSystemCSVImport::error);
        QSignalSpy logs(&job, &OV_GroupSystemCSVImport::errorLogFile);
        QVERIFY(job.readEntriesFile());
        QCOMPARE(errors.size(), 0);
        QCOMPARE(logs.size(), 0);
        QStringList flags;
        // The backends give a flag as 0 and 1 or as false and true. Both are brought into one
        // form, so "12|false" and "12|0" become "12:0".
        for (const QString &row : db.rows("GroupSystemEntry", db.q("GroupId") + "," + db.q("Deleted"), db.q("GroupSystemId") + " = ?",
                                          {system}, db.q("GroupId")))
            flags.append(QString(row).replace('|', ':').replace(":true", ":1").replace(":false", ":0"));
        QCOMPARE(flags, deleted);
        QStringList mapState;
        // Group, active rows and deleted rows: "11:1:1" is one of each.
        for (const char *group : {"11", "12", "20"})
            mapState.append(QStringLiteral("%1:%2:%3").arg(group).arg(mapRows(group, 0)).arg(mapRows(group, 1)));
        QCOMPARE(mapState, maps);
        // A restored row has no date; a row deleted now has one.
        QCOMPARE(db.count("GroupMapEntry", db.q("Deleted") + " = 0 AND " + db.q("DeleteDate") + " IS NOT NULL"), 0);
        QCOMPARE(db.count("GroupMapEntry", db.q("Deleted") + " = 1 AND " + db.q("DeleteDate") + " IS NOT NULL"), datedNow);
        QCOMPARE(entry("10", "GroupName"), name10);
        // A stored text the file does not name stays.
        QCOMPARE(text("10", db.englishId, 361), QStringLiteral("Tools"));
        QCOMPARE(text("10", languageId("fr"), 361), french10);
        // Option 2 writes no texts, entries or documents, although it was given the documents file
        // with a line for 30. The German text keeps its old value and a.jpg stays the only
        // document.
        if (option == 2) {
            QCOMPARE(text("10", db.germanId, 361), QStringLiteral("Werkzeug"));
            QCOMPARE(db.entryId(system, "30"), QUuid());
            QCOMPARE(db.count("GroupSystemEntryDocument"), 1);
            return;
        }
        QCOMPARE(text("10", db.germanId, 361), QStringLiteral("Werkzeuge"));
        // The stored description stays when the file's is empty.
        QCOMPARE(entry("10", "Description"), QStringLiteral("Beschreibung 10"));
        // A description that is not empty does replace the stored one, here on an entry that the
        // same run restores.
        QCOMPARE(entry("12", "Description"), QStringLiteral("Neu"));
        // The file has no column for the type, so the import has to work it out: 30 has no
        // children and becomes a leaf, 10 has some and stays a node.
        QCOMPARE(entry("30", "GroupType"), QStringLiteral("leaf"));
        QCOMPARE(entry("10", "GroupType"), QStringLiteral("node"));
        QCOMPARE(text("30", db.germanId, 361), QStringLiteral("Garten"));
        // The stored document is updated in place, the new one added.
        QCOMPARE(db.count("GroupSystemEntryDocument"), 2);
        QCOMPARE(db.count("GroupSystemEntryDocument", db.q("Source") + " = ? AND " + db.q("Description") + " = ?",
                          {QStringLiteral("a.jpg"), QStringLiteral("neu")}),
                 1);
    }

    // Every row gives lines to follow the header. warnings come by signal, errors stand in the log
    // file, and inserted lists the group numbers that are new afterwards.
    void evaluation_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("inserted");
        // Both lines name the missing parent, but it is reported once.
        QTest::newRow("unknown parent") << 0 << QByteArray("40;X;99;;1\n41;Y;99;;2\n")
                                        << QStringList{"Parent 99 does not exist! Will be skipped."} << QStringList()
                                        << QStringList();
        // 11 has an active map row, so under option 0 it cannot turn into a node.
        QTest::newRow("parent a leaf with map rows, 0")
            << 0 << QByteArray("40;X;11;;1\n")
            << QStringList{"Parent 11 is a leaf with assigned group map entries and cannot get children! Will be skipped."}
            << QStringList() << QStringList();
        // Under option 1 the same child of 11 is taken, without a warning.
        QTest::newRow("parent a leaf with map rows, 1") << 1 << QByteArray("10;A;1;;1\n11;B;10;;1\n40;X;11;;1\n") << QStringList()
                                                        << QStringList() << QStringList{"40"};
        // Within one file the first entry keeps the number and the second is skipped with a
        // warning.
        QTest::newRow("sequence twice, 0") << 0 << QByteArray("40;X;1;;5\n41;Y;1;;5\n")
                                           << QStringList{"Entry 41 has a sequence 5 that already exists for parent 1"}
                                           << QStringList() << QStringList{"40"};
        // Option 2 creates nothing, so neither the double sequence nor the unknown groups 40 and
        // 41 are reported.
        QTest::newRow("sequence twice, 2") << 2 << QByteArray("40;X;1;;5\n41;Y;1;;5\n") << QStringList() << QStringList()
                                           << QStringList();
        // An empty line is not passed over silently; it fails on its missing sequence.
        QTest::newRow("empty line") << 0 << QByteArray("\n") << QStringList{"Sequence can only be a number!"} << QStringList()
                                    << QStringList();
        // 20 already holds sequence 2 under the root. A clash with a stored entry goes to the
        // error log, while a clash inside the file is a warning.
        QTest::newRow("stored sibling's sequence") << 0 << QByteArray("40;X;1;;2\n") << QStringList()
                                                   << QStringList{"Sequence 2 already existing for parent 1"} << QStringList();
        // Sequence 2 under 10 belongs to the deleted 12 and is free to be used again.
        QTest::newRow("deleted sibling's sequence") << 0 << QByteArray("40;X;10;;2\n") << QStringList() << QStringList()
                                                    << QStringList{"40"};
        // Lines are counted from 1 after the header, columns from 0. An error in one line does not
        // stop the others: 42 is still imported.
        QTest::newRow("conversion errors") << 0 << QByteArray(QByteArray(61, 'x') + ";X;1;;7\n41;" + QByteArray(61, 'y') + ";1;;8\n42;Z;1;;9\n")
                                           << QStringList()
                                           << QStringList{"Error in line 1 column 0. Value " + QString(61, 'x') + " not valid for GroupId.",
                                                          "Error in line 2 column 1. Value " + QString(61, 'y') + " not valid for GroupName."}
                                           << QStringList{"42"};
        // A refused entry takes its new children with it, wherever they
        // stand in the file.
        const QStringList refusedParent{"Sequence 2 already existing for parent 1",
                                        "Entry 41 was not imported: its parent 40 was refused",
                                        "Entry 42 was not imported: its parent 41 was refused"};
        // 40 fails on the sequence that 20 holds, 41 goes with it and 42 with 41. 43 hangs under
        // the root and is not affected.
        QTest::newRow("refused parent, children after it")
            << 0 << QByteArray("40;A1;1;;2\n41;A11;40;;1\n42;A111;41;;1\n43;B;1;;9\n") << QStringList() << refusedParent
            << QStringList{"43"};
        QTest::newRow("refused parent, children before it")
            << 0 << QByteArray("42;A111;41;;1\n41;A11;40;;1\n40;A1;1;;2\n") << QStringList() << refusedParent
            << QStringList();
        // A 50 MB field is quoted by its start only.
        QTest::newRow("huge field") << 0 << QByteArray("40;" + QByteArray(5000, 'x') + ";1;;7\n") << QStringList()
                                    << QStringList{"Error in line 1 column 1. Value " + QString(99, 'x') + QChar(0x2026)
                                                   + " not valid for GroupName."}
                                    << QStringList();
    }
    void evaluation()
    {
        QFETCH(int, option);
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, inserted);
        // Taken before the run, because the new entries are found by comparing the lists of group
        // numbers.
        const QStringList before = db.rows("GroupSystemEntry", db.q("GroupId"), db.q("GroupSystemId") + " = ?", {system}, db.q("GroupId"));
        OV_GroupSystemCSVImport job(params(option, "GroupId;GroupName;Parent;Description;Sequence\n" + lines, {}), db.connection);
        QSignalSpy sentWarnings(&job, &OV_GroupSystemCSVImport::warnings);
        QSignalSpy logs(&job, &OV_GroupSystemCSVImport::errorLogFile);
        QVERIFY(job.readEntriesFile());
        // The signal comes once per run even when its list is empty.
        QCOMPARE(sentWarnings.size(), 1);
        QCOMPARE(sentWarnings.first().first().toStringList(), warnings);
        QStringList logged;
        // Without an error there is no signal and logged stays empty, so the comparison below also
        // fails if an expected log is missing.
        if (!logs.isEmpty()) {
            // The second argument of the signal is the path of the log file, the first is the text
            // for the window.
            QFile log(logs.first().at(1).toString());
            QVERIFY(log.open(QIODevice::ReadOnly));
            logged = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
            // The window names the errors themselves, not only their number.
            QCOMPARE(logs.first().first().toString(),
                     (QStringList{QStringLiteral("Encountered %1 errors!").arg(logged.size())} + logged).join('\n'));
        }
        // For the field of 5000 characters the log has to hold 99 of them and an ellipsis, 100
        // characters in place of the whole value.
        QCOMPARE(logged, errors);
        QStringList added = db.rows("GroupSystemEntry", db.q("GroupId"), db.q("GroupSystemId") + " = ?", {system}, db.q("GroupId"));
        // Takes one occurrence out for each old entry. Deleting only sets a flag, so old entries
        // are in both lists and what remains was inserted.
        for (const QString &old : before)
            added.removeOne(old);
        QCOMPARE(added, inserted);
    }

    void jobSignals_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("documents");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("sequence");
        // The count is announced before the first step, and every step follows the label of its
        // work. After step 5 come the warnings, as a number, and then done.
        const QStringList full {"label:Reading the CSV file...", "count:5", "step:1", "label:Creating db objetcs...", "step:2",
                                "label:Evaluate group entries...", "step:3", "label:Processing the option...", "step:4",
                                "label:Finished", "step:5", "warnings:0", "done"};
        QTest::newRow("success") << kEntries << kDocuments << 0 << full;
        // An option outside 0 to 2 is not reported as an error: the job goes through all steps and
        // sends done, but writes nothing.
        QTest::newRow("option out of range") << kEntries << QByteArray() << 7 << full;
        // A wrong header in the entries file ends the run after step 1, with neither warnings nor
        // done behind the error.
        QTest::newRow("invalid header") << QByteArray("Group;Name\n") << QByteArray() << 0
                                        << QStringList{"label:Reading the CSV file...", "count:5", "step:1",
                                                       "error:No valid file. Please use the template."};
        // The first nine signals reach up to step 4, so the header of the documents file is
        // refused only after the entries were evaluated. The stored state still has to be the same
        // afterwards.
        QStringList documents = full.mid(0, 9);
        documents.append(QStringLiteral("error:Invalid header for dokuments csv!"));
        QTest::newRow("documents header") << kEntries << QByteArray("GroupId;DokArt\n") << 0 << documents;
    }
    void jobSignals()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, documents);
        QFETCH(int, option);
        QFETCH(QStringList, sequence);
        const QStringList before = state();
        QStringList seen;
        // The job on the pool, on its own connection; its signals queued here.
        auto *job = new OV_GroupSystemCSVImport_Async(params(option, entries, documents), db.connection);
        using A = OV_GroupSystemCSVImport_Async;
        // Lives in the test's thread, so the queued calls run here and seen is never touched from
        // the pool's thread. It is declared after seen and destroyed before it, so a late signal
        // cannot reach a list that is gone.
        QObject receiver;
        // All connections are made before the job starts, or its first signals could be lost.
        connect(job, &A::sendLabelString, &receiver, [&](const QString &t) { seen << "label:" + t; }, Qt::QueuedConnection);
        connect(job, &A::itemsToProcess, &receiver, [&](int n) { seen << "count:" + QString::number(n); }, Qt::QueuedConnection);
        connect(job, &A::itemsProcessed, &receiver, [&](int n) { seen << "step:" + QString::number(n); }, Qt::QueuedConnection);
        connect(job, &A::warnings, &receiver, [&](const QStringList &w) { seen << "warnings:" + QString::number(w.size()); },
                Qt::QueuedConnection);
        // Keeps the first line of the message; details may follow after a line break.
        connect(job, &A::error, &receiver, [&](const QString &e) { seen << "error:" + e.section('\n', 0, 0); }, Qt::QueuedConnection);
        // No expected sequence has a "log:" item, so an error log in one of these runs fails the
        // comparison.
        connect(job, &A::errorLogFile, &receiver, [&](const QString &m, const QString &) { seen << "log:" + m; }, Qt::QueuedConnection);
        connect(job, &A::done, &receiver, [&] { seen << "done"; }, Qt::QueuedConnection);
        QThreadPool pool;
        // From here on the job belongs to the pool, which may delete it as soon as it has run, so
        // it is not used again.
        pool.start(job);
        // Waiting here does not run the event loop, so the signals are still queued when it
        // returns. The next line handles events until the expected number has arrived.
        QVERIFY(pool.waitForDone(IvTest::scaledTimeout(60000)));
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), sequence.size(), IvTest::scaledTimeout(5000));
        QCOMPARE(seen, sequence);
        // Only the successful run writes.
        if (QByteArray(QTest::currentDataTag()) == "success")
            QVERIFY(state() != before);
        else
            QCOMPARE(state(), before);
    }

    // The last write of the run fails: what was written before it is rolled
    // back and the failure is logged.
    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
    }
    // The trigger is made before the state is read and the job runs. With it in place the entries,
    // texts and the first two documents can be written, and the failure comes at the very end.
    void failedWriteChangesNothing()
    {
        QFETCH(int, option);
        const QString trigger = createFailingTrigger();
        QVERIFY2(trigger.isEmpty(), qPrintable(trigger));
        const QStringList before = state();
        // The added line is the last of the documents file, so there are earlier writes for the
        // rollback to undo.
        OV_GroupSystemCSVImport job(params(option, kEntries, kDocuments + "30;KMZ;2;boom.png;PNG;\n"), db.connection);
        QSignalSpy logs(&job, &OV_GroupSystemCSVImport::errorLogFile);
        QSignalSpy done(&job, &OV_GroupSystemCSVImport::done);
        // The failed write is not reported by the result: the call returns true and done is sent
        // as usual. The log is where it shows.
        QVERIFY(job.readEntriesFile());
        QCOMPARE(done.size(), 1);
        // Covers entries, texts, documents and map rows, so a part of the run written outside the
        // transaction would be noticed.
        QCOMPARE(state(), before);
        QCOMPARE(logs.size(), 1);
        QFile log(logs.first().at(1).toString());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(log.readAll());
        // The text raised by the trigger has to reach the log, together with the note that the
        // changes were rolled back.
        QVERIFY2(content.contains(QStringLiteral("boom")), qPrintable(content));
        QVERIFY(content.contains(QStringLiteral("rolled back")));
    }
};

IV_TEST_CLASS(TestGroupSystemImport)
#include "tst_import.moc"
