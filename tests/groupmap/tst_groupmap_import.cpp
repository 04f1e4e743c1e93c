// The group-map CSV import on the run's back end: the file's checks and
// warnings, the three options on stored entries, one transaction for the
// option step, and the pool job with a connection of its own.

#include "GroupMapSeed.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "import/OV_GroupMapImport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace GroupMapSeed;

namespace {

// What one run told through its signals.
struct Outcome
{
    // Collects the texts in order of arrival; a run that succeeds leaves it empty.
    QStringList errors;
    QStringList warnings;
    // Tells an empty warning list that was sent from a run that stopped before sending one.
    bool warningsSent = false;
    bool done = false;
    QList<int> progress;
    QStringList labels;
};

const QString kWrongFormat = QStringLiteral("Wrong csv format!\nPlease use the template.");
// Arrives as an error and ends the run without done, whereas kNoArticle arrives as a warning of a
// run that still ends with done.
const QString kNoLeaves = QStringLiteral("No group system entries found for the selected groupsystem!");
const QString kNoArticle = QStringLiteral("No article of the file is a usable article of the article pool.");

} // namespace

class TestGroupMapImport : public QObject
{
    Q_OBJECT
    ImportWorkerDb db;
    // Later setup steps run only while this is empty, so it keeps the first failure.
    QString problem;
    Data data;
    // One folder for the whole class: writeFile() overwrites the same map.csv for each run.
    QTemporaryDir dir;

    // Returns an empty path when opening or writing fails, so that a caller can tell a test-side
    // failure from one of the import. Truncating keeps the tail of a longer earlier file out.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("map.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // Ends the last line with LF too. An empty string in the list becomes an empty line, which the
    // line-number rows of lines_data() rely on.
    static QByteArray csv(const QStringList &lines)
    {
        return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    }
    // Options as the rows of lines_data() use them: 0 creates, 1 deletes the file's pairs, 2
    // deletes the stored entries and then creates, -1 changes nothing.
    OV_GroupMapImportParams params(const QString &path, int option) const
    {
        OV_GroupMapImportParams p;
        p.groupSystemId = data.groupSystemId;
        p.assortmentId = data.shopId;
        p.filePath = path;
        p.option = option;
        p.codecName = QStringLiteral("UTF-8");
        return p;
    }
    // Direct connections let the same handlers serve a run in this thread and one in the pool,
    // where queued signals would not be delivered during waitForDone(). The outcome has to outlive
    // the run.
    template <class Job>
    static void listen(Job *job, Outcome *out)
    {
        QObject::connect(job, &Job::error, job, [out](const QString &e) { out->errors << e; }, Qt::DirectConnection);
        QObject::connect(
            job, &Job::sendWarnings, job,
            [out](const QStringList &w) {
                // Replaces the list, so a second signal would overwrite the first and not add to
                // it.
                out->warnings = w;
                out->warningsSent = true;
            },
            Qt::DirectConnection);
        QObject::connect(job, &Job::done, job, [out] { out->done = true; }, Qt::DirectConnection);
        QObject::connect(job, &Job::itemsProcessed, job, [out](int v) { out->progress << v; }, Qt::DirectConnection);
        QObject::connect(job, &Job::sendLabelText, job, [out](const QString &t) { out->labels << t; },
                         Qt::DirectConnection);
    }
    // Runs in this thread on the test's own connection, with the pool id handed in; poolJob()
    // covers the case where the job has to find the pool.
    Outcome runImport(const QString &path, int option)
    {
        OV_GroupMapImport import(params(path, option));
        import.setDbConnection(db.connection);
        import.setClientId(data.clientId);
        import.setPoolId(data.poolId);
        Outcome out;
        listen(&import, &out);
        import.importGroupMap();
        return out;
    }
    // Looked up after a run, since the import may have created the map. It is null while the shop
    // has none.
    QUuid shopMap() { return linkedMap(db, data.shopId); }
    // Each active entry carries the shop article of its EAN (an outer
    // packaging none) and the entry of its group.
    void verifyEntryLinks()
    {
        const auto &d = db.fixture.dialect();
        QSqlQuery query(db.connection.database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = 0")
                               .arg(d.quote("EAN"), d.quote("Group"), d.quote("ArticleId"), d.quote("GroupSystemEntryId"),
                                    d.quote("GroupMapEntry"), d.quote("Deleted"))));
        while (query.next()) {
            const QString ean = query.value(0).toString();
            // QHash::value() gives a null QUuid for an EAN without a shop article, which is what
            // an outer packaging is expected to carry.
            QCOMPARE(OV_SqlDialect::variantToUuid(query.value(2)), data.shopArticles.value(ean));
            QCOMPARE(OV_SqlDialect::variantToUuid(query.value(3)), data.entries.value(query.value(1).toString()));
        }
    }
    // A trigger that refuses every new group-map entry; on false drops it.
    QString refuseEntryInserts(bool on)
    {
        if (!on)
            return db.exec(QStringLiteral("DROP TRIGGER IF EXISTS iv_refuse_entry"));
        const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        const QString table = db.fixture.dialect().quote(QStringLiteral("GroupMapEntry"));
        // Both forms fail just the INSERT with a text the test looks for later. RAISE(ABORT)
        // undoes the current statement but keeps the transaction open, so undoing earlier steps is
        // left to the import.
        return db.exec(sqlite ? QStringLiteral("CREATE TRIGGER iv_refuse_entry BEFORE INSERT ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                    .arg(table)
                              : QStringLiteral("CREATE TRIGGER iv_refuse_entry BEFORE INSERT ON %1 FOR EACH ROW "
                                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'")
                                    .arg(table));
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gmap"));
        if (problem.isEmpty())
            problem = createTables(db);
        // Checked last so that a database problem found earlier is not overwritten.
        if (problem.isEmpty() && !dir.isValid())
            problem = QStringLiteral("no temporary folder");
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QCOMPARE(seed(db, data), QString());
    }
    void cleanupTestCase() { db.tearDown(); }

    void headers_data()
    {
        QTest::addColumn<QString>("header");
        QTest::newRow("swapped") << "EAN;Group";
        QTest::newRow("lower case") << "group;ean";
        QTest::newRow("trailing separator") << "Group;EAN;";
        QTest::newRow("third column") << "Group;EAN;Name";
        // Blanks around the fields of a data line are trimmed, but the header has to match
        // exactly.
        QTest::newRow("blank") << "Group; EAN";
        // No header line at all counts as a wrong format, not as a file without entries.
        QTest::newRow("empty file") << "";
    }
    // A header other than the template's stops before any lookup.
    void headers()
    {
        QFETCH(QString, header);
        // The line after the header is a valid pair, so only the header can be the reason for the
        // stop.
        const QString path = writeFile(header.isEmpty() ? QByteArray() : csv({header, "L1;" + E1}));
        QVERIFY(!path.isEmpty());
        const Outcome out = runImport(path, 0);
        QCOMPARE(out.errors, QStringList{kWrongFormat});
        QVERIFY(!out.done);
        QVERIFY(!out.warningsSent);
        // A null id means that no map was linked to the shop, so the run stopped before creating
        // one.
        QCOMPARE(linkedMap(db, data.shopId), QUuid());
    }

    void lines_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("errors");

        const QStringList none;
        QTest::newRow("blanks trimmed, third field ignored")
            << 0 << none << QStringList{" L1 ;\t" + E1 + " ", "L2;" + E2 + ";ignored"}
            << QStringList{"L1/" + E1, "L2/" + E2} << none << none;
        // The third line repeats the first and is warned about; E1 in L2 is a pair of its own and
        // is kept.
        QTest::newRow("duplicate pair, one EAN in two leaves")
            << 0 << none << QStringList{"L1;" + E1, "L2;" + E1, "L1;" + E1}
            << QStringList{"L1/" + E1, "L2/" + E1} << QStringList{"EAN " + E1 + " is already in group L1"} << none;
        // E3 is warned about once per line, so twice here. The E1 line gives the file a usable
        // article; without one the run reports kNoArticle instead.
        QTest::newRow("deleted article, article outside the shop")
            << 0 << none << QStringList{"L1;" + E3, "L2;" + E3, "L1;" + E5, "L1;" + E1} << QStringList{"L1/" + E1}
            << QStringList{"EAN " + E3 + " not in assortment", "EAN " + E3 + " not in assortment",
                           "EAN " + E5 + " not in assortment"}
            << none;
        // Both pairs are stored although the article is warned about, and the two lines give a
        // single warning.
        QTest::newRow("outer packaging")
            << 0 << none << QStringList{"L1;" + E4, "L2;" + E4, "L1;" + E1}
            << QStringList{"L1/" + E1, "L1/" + E4, "L2/" + E4} << QStringList{E4 + " is UMVERPACKUNG"} << none;
        // The node N is warned about once for its two lines, the unknown X once for each line.
        QTest::newRow("node and unknown group")
            << 0 << none << QStringList{"N;" + E1, "X;" + E1, "N;" + E2, "X;" + E2, "L1;" + E2}
            << QStringList{"L1/" + E2}
            << QStringList{"Group N is no leaf", "Group X not in groupsystem", "Group X not in groupsystem"} << none;
        QTest::newRow("short lines")
            << 0 << none << QStringList{"L1;" + E1, "L2", "", "L2;" + E2} << QStringList{"L1/" + E1, "L2/" + E2}
            << QStringList{"Line 3 has fewer than two fields", "Line 4 has fewer than two fields"} << none;
        QTest::newRow("lone CR is text, empty line counted")
            << 0 << none << QStringList{"L2\rL1;" + E1 + "\r", "", "L2;" + E2} << QStringList{"L2/" + E2}
            << QStringList{"Line 3 has fewer than two fields", "Group L2\rL1 not in groupsystem"} << none;
        // Without a usable leaf the run fails, and the warnings about N and X are not sent.
        QTest::newRow("only nodes and unknown groups")
            << 0 << none << QStringList{"N;" + E1, "X;" + E2} << none << none << QStringList{kNoLeaves};
        QTest::newRow("no usable article") << 0 << none << QStringList{"L1;" + E3} << none << QStringList{kNoArticle}
                                           << none;
        // No lines at all ends like a file without a usable article: a warning and done, not the
        // error about missing leaves.
        QTest::newRow("header only") << 0 << none << QStringList() << none << QStringList{kNoArticle} << none;
        // L1/E1 goes from deleted to active, and L2/E2, which the file does not name, stays
        // active.
        QTest::newRow("create revives a deleted pair, keeps others")
            << 0 << QStringList{"L1/" + E1 + "/d", "L2/" + E2} << QStringList{"L1;" + E1}
            << QStringList{"L1/" + E1, "L2/" + E2} << none << none;
        // The file names both groups and both EANs, but only as L1;E1 and L2;E2. Matching groups
        // and EANs separately would delete all four entries; L1/E2 and L2/E1 have to survive.
        QTest::newRow("delete only pairs on one line")
            << 1 << QStringList{"L1/" + E1, "L2/" + E2, "L1/" + E2, "L2/" + E1} << QStringList{"L1;" + E1, "L2;" + E2}
            << QStringList{"L1/" + E2, "L2/" + E1} << none << none;
        QTest::newRow("delete without a match") << 1 << QStringList{"L1/" + E1} << QStringList{"L2;" + E2}
                                                << QStringList{"L1/" + E1} << none << none;
        // The active L1/E1 and L2/E2 are deleted first, then L1/E2 is created. L2/E1 was deleted
        // before and is not in the file, so it stays deleted.
        QTest::newRow("delete and create")
            << 2 << QStringList{"L1/" + E1, "L2/" + E2, "L2/" + E1 + "/d"} << QStringList{"L1;" + E2}
            << QStringList{"L1/" + E2} << none << none;
        QTest::newRow("delete and create without a map")
            << 2 << none << QStringList{"L1;" + E1} << QStringList{"L1/" + E1} << none << none;
        // The run still ends with warnings and done, but L2;E2 is not stored although it is
        // usable, and E3 brings no warning.
        QTest::newRow("no option: lookups only")
            << -1 << QStringList{"L1/" + E1} << QStringList{"N;" + E1, "L1;" + E3, "L2;" + E2}
            << QStringList{"L1/" + E1} << QStringList{"Group N is no leaf"} << none;
    }
    // One file against the stored entries: the active pairs afterwards, the
    // warnings in order, the errors.
    void lines()
    {
        QFETCH(int, option);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, active);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, errors);
        // Rows without stored entries start with no map at all, so the import has to create and
        // link one.
        if (!stored.isEmpty()) {
            QCOMPARE(addGroupMap(db, data), QString());
            QCOMPARE(addEntries(db, data, stored), QString());
        }
        const QString path = writeFile(csv(QStringList{"Group;EAN"} + lines));
        QVERIFY(!path.isEmpty());
        const Outcome out = runImport(path, option);
        QCOMPARE(out.errors, errors);
        QCOMPARE(out.done, errors.isEmpty());
        QCOMPARE(out.warningsSent, errors.isEmpty());
        QCOMPARE(out.warnings, warnings);
        // last() needs a non-empty list, and a run that failed may have sent no progress.
        if (out.done)
            QCOMPARE(out.progress.last(), 5);
        QCOMPARE(activePairs(db, shopMap()), active);
        verifyEntryLinks();
    }

    // The pool as the assortment: its own rows decide, the outer packaging
    // is warned once.
    void poolAsAssortment()
    {
        const QString path = writeFile(csv({"Group;EAN", "L1;" + E5, "L1;" + E4, "L2;" + E3}));
        // Built by hand because runImport() uses the shop as the assortment.
        OV_GroupMapImportParams p = params(path, 0);
        p.assortmentId = data.poolId;
        OV_GroupMapImport import(p);
        import.setDbConnection(db.connection);
        import.setPoolId(data.poolId);
        Outcome out;
        listen(&import, &out);
        import.importGroupMap();
        QCOMPARE(out.errors, QStringList());
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        QCOMPARE(out.warnings, (QStringList{E4 + " is UMVERPACKUNG", "EAN " + E3 + " not in assortment"}));
        QCOMPARE(activePairs(db, linkedMap(db, data.poolId)), (QStringList{"L1/" + E4, "L1/" + E5}));
        // Two entries are stored but only E5's has an article id; the outer packaging E4 is saved
        // without one.
        QCOMPARE(db.count("GroupMapEntry", QStringLiteral(" WHERE ") + db.fixture.dialect().quote("ArticleId")
                                               + QStringLiteral(" IS NOT NULL")),
                 1);
    }

    // Option 2's soft delete is undone when the save fails later; the error
    // names the database's reason.
    void failedSaveChangesNothing()
    {
        QCOMPARE(addGroupMap(db, data), QString());
        // The file's L1/E2 is neither active nor deleted here, so saving it takes a new row, which
        // the trigger refuses.
        QCOMPARE(addEntries(db, data, {"L1/" + E1, "L2/" + E2 + "/d"}), QString());
        const QStringList before = allPairs(db, data.groupMapId);
        // Set after addEntries(), whose own inserts would be refused too.
        QCOMPARE(refuseEntryInserts(true), QString());
        const QString path = writeFile(csv({"Group;EAN", "L1;" + E2}));
        const Outcome out = runImport(path, 2);
        // Dropped before the outcome is checked: a failing check leaves the function, and the
        // trigger would then break the rows that follow.
        QCOMPARE(refuseEntryInserts(false), QString());
        QVERIFY(!out.done);
        QVERIFY(!out.errors.isEmpty());
        QVERIFY2(out.errors.last().startsWith("Failed to import or update the groupmapentries!\n"),
                 qPrintable(out.errors.last()));
        QVERIFY2(out.errors.last().contains("refused by test"), qPrintable(out.errors.last()));
        QCOMPARE(allPairs(db, data.groupMapId), before);
        // allPairs() shows only the deleted flag, so the date is checked separately. The entry
        // seeded as deleted has no date either, hence 0.
        QCOMPARE(db.count("GroupMapEntry", QStringLiteral(" WHERE ") + db.fixture.dialect().quote("DeleteDate")
                                               + QStringLiteral(" IS NOT NULL")),
                 0);
    }

    // A byte-order mark and CR LF line ends, read as the given codec.
    void encodings_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<bool>("bom");
        QTest::newRow("UTF-8 with BOM") << "UTF-8" << true;
        QTest::newRow("UTF-16LE with BOM") << "UTF-16LE" << true;
        QTest::newRow("ISO-8859-1") << "ISO-8859-1" << false;
    }
    void encodings()
    {
        QFETCH(QString, codec);
        QFETCH(bool, bom);
        // A CR left on the header line would make its second field differ from EAN and stop the
        // run with kWrongFormat.
        const QString text = QStringLiteral("Group;EAN\r\nL1;%1\r\n").arg(E1);
        QByteArray bytes;
        // size() counts 16-bit units, so the byte length is twice that.
        if (codec == QLatin1String("UTF-16LE"))
            bytes = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        else
            bytes = codec == QLatin1String("UTF-8") ? text.toUtf8() : text.toLatin1();
        // If the mark stayed in the text, the first header field would no longer equal Group and
        // the import would stop.
        if (bom)
            bytes.prepend(codec == QLatin1String("UTF-8") ? QByteArray("\xEF\xBB\xBF") : QByteArray("\xFF\xFE"));
        const QString path = writeFile(bytes);
        const Outcome out = runImport(path, 0);
        QCOMPARE(out.errors, QStringList());
        QCOMPARE(activePairs(db, shopMap()), QStringList{"L1/" + E1});
    }

    // The pool job works on a connection of its own, finds the client's
    // pool itself, and ends with done.
    void poolJob()
    {
        // The unknown L9 gives the job a warning to send besides the pair it stores.
        const QString path = writeFile(csv({"Group;EAN", "L1;" + E1, "L9;" + E2}));
        // Gets the client's id and no pool id. It is created with new since the pool by default
        // deletes a QRunnable after its run.
        auto *job = new OV_GroupMapImport_Async(params(path, 0), db.connection, data.clientId);
        Outcome out;
        listen(job, &out);
        QSignalSpy finished(job, &OV_GroupMapImport_Async::done);
        QThreadPool::globalInstance()->start(job);
        // Has to come before the outcome is read: the handlers write to it from the pool's thread.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(IvTest::scaledTimeout(30000)));
        QCOMPARE(out.errors, QStringList());
        QVERIFY(out.done);
        QCOMPARE(out.warnings, QStringList{"Group L9 not in groupsystem"});
        // Read through the test's connection, so the job has to have committed its work on its own
        // one.
        QCOMPARE(activePairs(db, shopMap()), QStringList{"L1/" + E1});
    }
};

IV_TEST_CLASS(TestGroupMapImport)
#include "tst_groupmap_import.moc"
