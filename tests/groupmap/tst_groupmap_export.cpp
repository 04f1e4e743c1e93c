// The group-map CSV export on the run's back end: the assortment's own
// map's active entries in the import's format, the failures that leave the
// file alone, and the round trip through the import.

#include "GroupMapSeed.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "import/OV_GroupMapExport.h"
#include "import/OV_GroupMapImport.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace GroupMapSeed;

namespace {

// Filled by the handlers that listen() installs. They hold a pointer to it, so it has to outlive
// the job's run.
struct ExportOutcome
{
    QStringList errors;
    bool done = false;
};

// Used as the expected start of the error. It has no %1, so the arg(target) call in
// failuresLeaveTheFile() leaves it unchanged.
const QString kNoMap = QStringLiteral("This assortment does not have a group system assigned to!\nPlease first assign "
                                      "a group system in the assortment configuration!");

// A file that cannot be opened reads as "<missing>", so a comparison tells an absent file from an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestGroupMapExport : public QObject
{
    Q_OBJECT
    ImportWorkerDb db;
    // First setup failure, kept from initTestCase() so that init() can check it before a test row
    // touches the database.
    QString problem;
    Data data;
    // Replaced in init(), which also removes the previous folder. failuresLeaveTheFile() compares
    // the whole listing and needs a folder without leftovers.
    std::unique_ptr<QTemporaryDir> dir;

    // Direct connections run the handlers in the emitting thread. The job object belongs to the
    // test thread, so automatic ones would queue the signals of a pool run, and waitForDone() does
    // not process queued events.
    template <class Job>
    static void listen(Job *job, ExportOutcome *out)
    {
        QObject::connect(job, &Job::error, job, [out](const QString &e) { out->errors << e; }, Qt::DirectConnection);
        QObject::connect(job, &Job::done, job, [out] { out->done = true; }, Qt::DirectConnection);
    }
    // The values go in by position and the first two are both QUuid, so swapping them would still
    // compile. The import's parameters take the same two ids in the opposite order.
    OV_GroupMapExportParams params(const QString &path) const
    {
        return OV_GroupMapExportParams{data.shopId, data.groupSystemId, path};
    }
    // Runs in the calling thread, so the outcome is complete on return. The handlers are connected
    // before the export starts, or early signals would be lost.
    ExportOutcome runExport(const QString &path)
    {
        OV_GroupMapExport job(params(path), db.connection);
        ExportOutcome out;
        listen(&job, &out);
        job.exportGroupMap();
        return out;
    }
    // Finds rows by group and EAN without the map, so it suits a test that has stored one map
    // only. The value is a QVariant so that NULL can be bound as well as a number. Group is a
    // reserved word in SQL and has to be quoted.
    QString setDeleted(const QString &group, const QString &ean, const QVariant &deleted)
    {
        const auto &d = db.fixture.dialect();
        return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                           .arg(d.quote("GroupMapEntry"), d.quote("Deleted"), d.quote("Group"), d.quote("EAN")),
                       {deleted, group, ean});
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gmapx"));
        if (problem.isEmpty())
            problem = createTables(db);
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QCOMPARE(seed(db, data), QString());
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanupTestCase() { db.tearDown(); }

    void entries_data()
    {
        QTest::addColumn<QStringList>("stored");
        // Deleted values to set afterwards: "group/EAN/value", value "null"
        // for NULL.
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("lines");
        // Nothing active is still a success: done arrives and the file holds the header alone.
        QTest::newRow("no active entries") << QStringList{"L1/" + E1 + "/d"} << QStringList() << QStringList();
        // Four active entries are stored, then three are changed: L2/E1 gets 2, L1/E2 gets 1 and
        // L2/E2 gets NULL. With L1/E1 untouched, the lines left are L1;E1 and L2;E2, so NULL
        // counts as active and a value above 1 as deleted.
        QTest::newRow("deleted 1 and 2 left out, NULL written")
            << QStringList{"L1/" + E1, "L2/" + E1, "L1/" + E2, "L2/" + E2}
            << QStringList{"L2/" + E1 + "/2", "L1/" + E2 + "/1", "L2/" + E2 + "/null"}
            << QStringList{"L1;" + E1, "L2;" + E2};
    }
    // The file holds the header and one line per active entry, each ended
    // by a single LF, without byte-order mark.
    void entries()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, states);
        QFETCH(QStringList, lines);
        QCOMPARE(addGroupMap(db, data), QString());
        QCOMPARE(addEntries(db, data, stored), QString());
        for (const QString &state : states) {
            const QStringList p = state.split('/');
            // "null" needs a typed null variant, because toInt() would turn the word into 0 and
            // the row would no longer test NULL.
            QCOMPARE(setDeleted(p.at(0), p.at(1), p.at(2) == "null" ? QVariant(QMetaType(QMetaType::Int)) : QVariant(p.at(2).toInt())),
                     QString());
        }
        const QString path = dir->filePath("map.csv");
        const ExportOutcome out = runExport(path);
        QCOMPARE(out.errors, QStringList());
        QVERIFY(out.done);
        const QByteArray bytes = readAll(path);
        // This also rules out a byte-order mark, which would stand before the G.
        QVERIFY(bytes.startsWith("Group;EAN\n"));
        QVERIFY(bytes.endsWith('\n') && !bytes.endsWith("\n\n") && !bytes.contains('\r'));
        // mid(1) drops the header. The lines are sorted because the test demands no row order; the
        // expected lists are written in sorted order.
        QStringList body = QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts).mid(1);
        body.sort();
        QCOMPARE(body, lines);
    }

    // Another assortment's map of the same group system is not exported.
    void ownMapOnly()
    {
        QCOMPARE(addGroupMap(db, data), QString());
        QCOMPARE(addEntries(db, data, {"L1/" + E1}), QString());
        // The copy with the pool's id as shopId makes addGroupMap() link a second map, under the
        // same group system, to the pool. An export that selected by group system alone would also
        // write L2;E2.
        Data other = data;
        other.shopId = data.poolId;
        QCOMPARE(addGroupMap(db, other), QString());
        QCOMPARE(addEntries(db, other, {"L2/" + E2}), QString());
        const QString path = dir->filePath("map.csv");
        QVERIFY(runExport(path).done);
        QCOMPARE(readAll(path), ("Group;EAN\nL1;" + E1 + "\n").toUtf8());
    }

    // Failures leave an existing file as it was and create none.
    void failuresLeaveTheFile_data()
    {
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("no group map") << false << QString() << kNoMap;
        // Only the start of the message is fixed, as the text after "Error:" comes from the
        // system.
        QTest::newRow("folder missing") << true << "missing" << "Cannot open file %1!Error:\n";
    }
    void failuresLeaveTheFile()
    {
        QFETCH(bool, withMap);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        // The map takes the run past the check for a missing group map, so that opening the file
        // is what fails.
        if (withMap) {
            QCOMPARE(addGroupMap(db, data), QString());
            QCOMPARE(addEntries(db, data, {"L1/" + E1}), QString());
        }
        const QString existing = dir->filePath("old.csv");
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep\n");
        }
        // Without a folder the target is the existing file itself; otherwise it is a path below a
        // folder that does not exist.
        const QString target = folder.isEmpty() ? existing : dir->filePath(folder + "/old.csv");
        const ExportOutcome out = runExport(target);
        QVERIFY(!out.done);
        QCOMPARE(out.errors.size(), 1);
        QVERIFY2(out.errors.first().startsWith(message.arg(target)), qPrintable(out.errors.first()));
        QCOMPARE(readAll(existing), QByteArray("keep\n"));
        // Shows that neither a new file nor the missing folder was created.
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"old.csv"});
    }

    // An existing file is replaced; the exported file imports back into
    // the same active pairs.
    void roundTrip()
    {
        QCOMPARE(addGroupMap(db, data), QString());
        QCOMPARE(addEntries(db, data, {"L1/" + E1, "L2/" + E1, "L2/" + E2, "L1/" + E2 + "/d"}), QString());
        // Taken before the entries are removed: L1/E1, L2/E1 and L2/E2, without the deleted L1/E2.
        const QStringList before = activePairs(db, data.groupMapId);
        const QString path = dir->filePath("map.csv");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old content that is longer than the export will be, to show truncation\n");
        }
        // Allocated with new because a QRunnable is by default deleted by the pool after its run;
        // the job is not touched after start().
        auto *job = new OV_GroupMapExport_Async(params(path), db.connection);
        ExportOutcome out;
        listen(job, &out);
        QThreadPool::globalInstance()->start(job);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(IvTest::scaledTimeout(30000)));
        QCOMPARE(out.errors, QStringList());
        QVERIFY(out.done);

        const auto &d = db.fixture.dialect();
        // Only the entries go; the map and its link to the shop stay. The last check reads the
        // same map id, so the import has to fill the linked map and not a new one.
        QCOMPARE(db.exec(QStringLiteral("DELETE FROM ") + d.quote("GroupMapEntry")), QString());
        // Group system first, then the shop. Option 0 only creates, so the pairs found afterwards
        // come from the file.
        OV_GroupMapImportParams p{data.groupSystemId, data.shopId, path, 0, QStringLiteral("UTF-8")};
        OV_GroupMapImport import(p);
        import.setDbConnection(db.connection);
        import.setPoolId(data.poolId);
        QStringList errors;
        connect(&import, &OV_GroupMapImport::error, this, [&errors](const QString &e) { errors << e; });
        import.importGroupMap();
        QCOMPARE(errors, QStringList());
        QCOMPARE(activePairs(db, data.groupMapId), before);
    }
};

IV_TEST_CLASS(TestGroupMapExport)
#include "tst_groupmap_export.moc"
