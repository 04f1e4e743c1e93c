// The group-system CSV export: the two files' layout, a round trip through
// the import into an empty group system, values the format cannot carry
// refused, and both files written or neither.

#include "GroupSystemDb.h"
#include "TestMain.h"

#include "core/items/KQ_LaguageListModel.h"
#include "core/shell/OV_PathSettings.h"
#include "groupsystem/OV_GroupSystemCSVImport.h"
#include "groupsystem/OV_GroupSystemExport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives -1 when no language in languageList() carries the code, the same value enGb starts with.
int isoId(const QString &iso)
{
    for (const KQ_Language &language : KQ_LaguageListModel::languageList()) {
        if (language.iso() == iso)
            return language.id();
    }
    return -1;
}

// A file that cannot be opened gives "<missing>" and not an empty array, so a comparison tells an
// absent file from an empty one.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Every test starts from the fresh system that init() makes, exports it through runExport() and
// then looks at the two files. roundTrip() also reads the stored rows back through content().
class TestGroupSystemExport : public QObject
{
    Q_OBJECT
    GroupSystemDb db;
    // Set once by initTestCase() and looked at in init(), so a database that could not be set up
    // is reported at each test.
    QString problem;
    // Holds both exported files and also serves as the system path. Two tests count the files
    // directly in it, so a helper that leaves another file there would break them.
    QTemporaryDir dir;
    QUuid system;
    int enGb = -1;

    QString entriesPath() const { return dir.filePath(QStringLiteral("GroupSystem_Warengruppen.csv")); }
    QString documentsPath() const { return dir.filePath(QStringLiteral("GroupSystem_Warengruppen_Dokuments.csv")); }
    // True needs both a true result of run() and exactly one done signal. error is overwritten on
    // every call, with an empty string if no error was sent; warned is touched only if a warnings
    // signal came, so the caller has to pass an empty list.
    bool runExport(const QUuid &id, QString *error = nullptr, QStringList *warned = nullptr)
    {
        OV_GroupSystemExport job(entriesPath(), documentsPath(), id, db.connection);
        // A spy records from its construction on, so all three have to exist before run() is
        // called.
        QSignalSpy errors(&job, &OV_GroupSystemExport::error);
        QSignalSpy warnings(&job, &OV_GroupSystemExport::warnings);
        QSignalSpy done(&job, &OV_GroupSystemExport::done);
        const bool ok = job.run();
        if (error)
            *error = errors.isEmpty() ? QString() : errors.first().first().toString();
        if (warned && !warnings.isEmpty())
            *warned = warnings.first().first().toStringList();
        return ok && done.size() == 1;
    }
    // Tree, texts and documents of a system, independent of ids.
    QStringList content(const QUuid &id)
    {
        // The multi-argument arg() replaces all places in one pass and does not look at the
        // inserted text again. The "%1" put in for %4 therefore survives as a place for the table
        // name, filled in below with GroupSystemEntryText or GroupSystemEntryDocument.
        const QString owner = QStringLiteral("(SELECT %1 FROM %2 WHERE %2.%3 = %4.%5)")
                                  .arg(db.q("GroupId"), db.q("GroupSystemEntry"), db.q("Id"), "%1", db.q("GroupSystemEntryId"));
        // Limits texts and documents to entries of the system that are not deleted; the one ? is
        // bound to the system's id.
        const QString inSystem = db.q("GroupSystemEntryId") + QStringLiteral(" IN (SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 0)")
                                                                  .arg(db.q("Id"), db.q("GroupSystemEntry"), db.q("GroupSystemId"),
                                                                       db.q("Deleted"));
        // The root, GroupId 1, is left out because the export writes no line for it, as rootOnly()
        // shows.
        QStringList out = db.rows("GroupSystemEntry",
                                  QStringList{db.q("GroupId"), db.q("GroupName"), db.q("Parent"), db.q("Description"),
                                              db.q("Sequence"), db.q("GroupType")}
                                      .join(','),
                                  db.q("GroupSystemId") + " = ? AND " + db.q("Deleted") + " = 0 AND " + db.q("GroupId") + " <> '1'",
                                  {id}, db.q("GroupId"));
        // The subselect puts the entry's GroupId in place of its database id, which differs
        // between the original and the copy. A row reads like "text 10|<language>|361|Tools (UK)".
        for (const QString &row : db.rows("GroupSystemEntryText",
                                          QString(owner).arg(db.q("GroupSystemEntryText")) + "," + db.q("LanguageId") + ","
                                              + db.q("TextTypeId") + "," + db.q("Text"),
                                          inSystem, {id}, "1,2,3"))
            out.append("text " + row);
        for (const QString &row : db.rows("GroupSystemEntryDocument",
                                          QString(owner).arg(db.q("GroupSystemEntryDocument")) + "," + db.q("DocumentGroup") + ","
                                              + db.q("Sequence") + "," + db.q("Source") + "," + db.q("DocumentType") + ","
                                              + db.q("Description"),
                                          inSystem, {id}, "1,2,4"))
            out.append("document " + row);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before anything asks for a standard path: from here on Qt gives test
        // locations and the user's own settings and data stay untouched.
        QStandardPaths::setTestModeEnabled(true);
        problem = db.setUp(QStringLiteral("gsexport"));
        // What a job puts below the system path lands in the temporary folder and goes away with
        // it.
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, dir.path());
        // Active: de, en and en-GB.
        QList<KQ_Language> languages = KQ_LaguageListModel::loadLanguages();
        // Sets the flag on every language, so the ones active by default are switched off too. The
        // header in rootOnly() depends on exactly these three.
        for (KQ_Language &language : languages)
            language.setActive(language.iso() == "de" || language.iso() == "en" || language.iso() == "en-GB");
        KQ_LaguageListModel::instance()->setLanguages(languages);
        enGb = isoId(QStringLiteral("en-GB"));
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        QFile::remove(entriesPath());
        QFile::remove(documentsPath());
        // bothOrNeither() leaves a folder under the name of the documents file. QFile::remove()
        // does not delete a folder, so it needs its own call.
        QDir(documentsPath()).removeRecursively();
        system = db.addSystem(QStringLiteral("Warengruppen"));
    }

    // A system with nothing but its root gives two files with a header line each. Every active
    // language adds a name and a description column, with its code in upper case.
    void rootOnly()
    {
        QVERIFY(runExport(system));
        QCOMPARE(fileContent(entriesPath()), QByteArray("GroupId;GroupName;Parent;Description;Sequence;GroupName-DE;"
                                                        "GroupDescription-DE;GroupName-EN;GroupDescription-EN;"
                                                        "GroupName-EN-GB;GroupDescription-EN-GB\n"));
        QCOMPARE(fileContent(documentsPath()), QByteArray("GroupId;DokArt;Sequence;Quelle;DokTyp;Description\n"));
    }

    void roundTrip()
    {
        const QUuid n10 = db.addEntry(system, "10", "1", "node", "1");
        const QUuid n11 = db.addEntry(system, "11", "10", "leaf", "1", 0, QString::fromUtf8("Zangen & Größe \"X\""));
        // The last argument marks the entry as deleted; the export must leave it out.
        db.addEntry(system, "12", "10", "leaf", "2", 1);
        db.addEntry(system, "20", "1", "leaf", "2");
        db.addText(n10, db.germanId, 361, "Werkzeug");
        db.addText(n10, db.englishId, 362, "All tools");
        db.addText(n10, enGb, 361, "Tools (UK)");
        db.addText(n11, db.germanId, 362, QString::fromUtf8("Zangen für alles"));
        // A language that is not active and another text type are not exported.
        db.addText(n11, isoId(QStringLiteral("fr")), 361, "Pinces");
        db.addText(n11, db.germanId, 999, "other");
        db.addDocument(n10, 1, "KMZ", "bilder/a.jpg", "JPG", "Bild");
        db.addDocument(n10, 2, "HLO", "https://example.com/logo.png");
        db.addDocument(n11, 1, "MLO", "b.svg", "SVG", "");
        // The fixture collects its errors. Looking at them here keeps a failed insert from showing
        // up later as a difference in the export.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
        QVERIFY(runExport(system));
        const QByteArray entries = fileContent(entriesPath());
        // The file has plain LF line ends, no UTF-8 byte order mark and a line end after its last
        // line.
        QVERIFY2(!entries.contains("\r") && !entries.startsWith("\xef\xbb\xbf") && entries.endsWith("\n"), entries.constData());
        // The line break in front ties the match to the start of a line, so a 12 inside another
        // column does not count.
        QVERIFY2(!entries.contains("\n12;"), entries.constData());

        // The import goes into a second, empty system, so everything found there later came out of
        // the files.
        const QUuid copy = db.addSystem(QStringLiteral("Kopie"));
        OV_GroupSystemCSVImportParams params;
        params.option = 0;
        params.groupSystemId = copy;
        params.codecName = QStringLiteral("UTF-8");
        params.filePath = entriesPath();
        params.documentsFilePath = documentsPath();
        OV_GroupSystemCSVImport job(params, db.connection);
        QSignalSpy warnings(&job, &OV_GroupSystemCSVImport::warnings);
        QSignalSpy logs(&job, &OV_GroupSystemCSVImport::errorLogFile);
        QVERIFY(job.readEntriesFile());
        QCOMPARE(logs.size(), 0);
        // The signal is expected even with nothing to warn about, then with an empty list. Without
        // any signal first() would have nothing to return.
        QCOMPARE(warnings.first().first().toStringList(), QStringList());
        QStringList expected = content(system);
        // Not active, or not a name or description: not carried over.
        expected.removeIf([this](const QString &row) {
            // The bars around 999 tie the match to a whole column; the French row is recognised by
            // its text.
            return row.contains(QStringLiteral("|999|")) || row.contains(QStringLiteral("Pinces"));
        });
        QCOMPARE(content(copy), expected);
        // Two equal lists could both lack a row. This line and the next make sure that the en-GB
        // text and the three documents were there to be compared.
        QVERIFY(expected.contains(QStringLiteral("text 10|%1|361|Tools (UK)").arg(enGb)));
        QCOMPARE(expected.filter(QStringLiteral("document ")).size(), 3);
    }

    // A semicolon separates columns and a line break ends a line, so neither can stand in a value.
    // table says where the value is stored, field which name the error has to give: the CSV column
    // for a text, but the database column Source for a document.
    void unsafeValuesRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("name with ;") << "GroupName" << "Zangen; Scheren" << "GroupName";
        QTest::newRow("description with LF") << "Description" << "eins\nzwei" << "Description";
        QTest::newRow("text with ;") << "text" << "a;b" << "GroupName-DE";
        QTest::newRow("text with CR") << "text" << "a\rb" << "GroupName-DE";
        QTest::newRow("source with ;") << "document" << "a;b.jpg" << "Source";
    }
    void unsafeValuesRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, value);
        QFETCH(QString, field);
        const QUuid n10 = db.addEntry(system, "10", "1", "leaf", "1",  0,
                                      table == "GroupName" ? value : QStringLiteral("Gruppe"));
        // The UPDATE has no WHERE, so the root gets the value too. The error still has to name
        // entry 10, since the root is not written.
        if (table == "Description")
            BackendFixture::exec(db.connection.database(),
                                 QStringLiteral("UPDATE %1 SET %2 = ?").arg(db.q("GroupSystemEntry"), db.q("Description")), {value});
        if (table == "text")
            db.addText(n10, db.germanId, 361, value);
        if (table == "document")
            db.addDocument(n10, 1, "KMZ", value);
        // Files of an earlier export stay as they were.
        QFile old(entriesPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\n");
        // Closing writes the buffered bytes out before the export looks at the folder.
        old.close();
        QString error;
        QVERIFY(!runExport(system, &error));
        // Only the start of the message is compared, for example "Entry 10: the value of
        // GroupName-DE holds"; what follows is left open.
        QVERIFY2(error.startsWith(QStringLiteral("Entry 10: the value of %1 holds").arg(field)), qPrintable(error));
        QCOMPARE(fileContent(entriesPath()), QByteArray("old\n"));
        QVERIFY(!QFile::exists(documentsPath()));
        // The one file is the old entries file, so the refused export left no partial or temporary
        // file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    // The documents file cannot be written (a folder of that name): the
    // entries file is not written either.
    void bothOrNeither()
    {
        db.addEntry(system, "10", "1", "leaf", "1");
        // A folder under the file's name makes opening it for writing fail on every platform,
        // whatever rights the user has.
        QVERIFY(QDir().mkpath(documentsPath()));
        QString error;
        QVERIFY(!runExport(system, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Could not open file!\n")), qPrintable(error));
        QVERIFY(!QFile::exists(entriesPath()));
        // QDir::Files does not count the folder made above, so 0 means that nothing of the entries
        // file is left, under any name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }

    // 166 characters is one more than the 165 named in the message. Unlike a separator in a value
    // this does not stop the export: both files are written and the warning is sent with them.
    void longNameWarned()
    {
        const QUuid n10 = db.addEntry(system, "10", "1", "leaf", "1");
        db.addText(n10, db.germanId, 361, QString(166, 'n'));
        QStringList warned;
        QVERIFY(runExport(system, nullptr, &warned));
        QCOMPARE(warned, QStringList{"Entry 10: the name in GroupName-DE is longer than 165 characters; the import will refuse it."});
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so its moc output has to be included
// after it.
IV_TEST_CLASS(TestGroupSystemExport)
#include "tst_export.moc"
