// The group part of an export: group-system entries go out with their
// texts whatever their Deleted value, and the groups-only export writes the
// group system and group map of an assortment alone, to a temporary name,
// leaving no file when it writes nothing or fails.

#include "ExportFixture.h"
#include "TestMain.h"

#include "export/OV_ExportProfileWorker.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One GRUPPENSYSTEM element as read from the file.
struct WrittenEntry
{
    // Copied from the element's mode attribute. It stays empty when the attribute is missing, so a
    // comparison with "new" or "delete" then fails.
    QString mode;
    QStringList names;        // GRUPPENNAME of its GRUPPENTEXTE, sorted
    QStringList descriptions; // GRUPPENBESCHREIBUNG of its GRUPPENTEXTE, sorted
};

// What the tests compare of one exported document. The other members count only when error is
// empty, so callers check that first.
struct WrittenFile
{
    // Two elements with the same GRUPPENID would leave one entry here, the later one, so size()
    // counts distinct ids and not elements.
    QHash<QString, WrittenEntry> entries; // by GRUPPENID
    QStringList mapModes;                 // mode of each ARTIKELGRUPPENMAP
    // Repeats are dropped at any distance, so the list shows the order in which the element names
    // first appear, not whether equal elements stand together.
    QStringList topElements;              // children of the root, each once, in order
    QString error;
};

// Reads the document in one forward pass and tells elements apart by name and nesting depth: the
// root is 1, GRUPPENSYSTEM and ARTIKELGRUPPENMAP are 2, GRUPPENID is 3, and the name and
// description inside a text element are 4. A file that can't be opened or parsed is reported in
// error, with whatever was read up to that point.
WrittenFile readWritten(const QString &path)
{
    WrittenFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("cannot open ") + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    int depth = 0;
    WrittenEntry entry;
    QString groupId;
    QString inText;
    // The reader also counts as being at its end after a parse error, so a malformed file ends the
    // loop; the check behind the loop tells the two cases apart.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 2 && !out.topElements.contains(name))
                out.topElements.append(name);
            if (depth == 2 && name == QStringLiteral("GRUPPENSYSTEM")) {
                // One entry object is reused for the whole file. Without the reset, the texts of
                // one group would carry over into the next.
                entry = WrittenEntry();
                entry.mode = xml.attributes().value(QStringLiteral("mode")).toString();
                // An id left from an earlier element must not become the key of an entry that has
                // no GRUPPENID of its own; such an entry is stored under an empty key.
                groupId.clear();
            } else if (depth == 2 && name == QStringLiteral("ARTIKELGRUPPENMAP")) {
                out.mapModes.append(xml.attributes().value(QStringLiteral("mode")).toString());
            } else if (depth == 3 && name == QStringLiteral("GRUPPENID")) {
                groupId = xml.readElementText();
                // readElementText() has already consumed the closing tag, so the EndElement branch
                // never sees it and the depth is lowered here. Otherwise it would stay one too
                // high, and the end of GRUPPENSYSTEM would be met at 3 instead of 2 and the entry
                // lost.
                --depth;
            } else if (depth == 4 && (name == QStringLiteral("GRUPPENNAME") || name == QStringLiteral("GRUPPENBESCHREIBUNG"))) {
                const QString text = xml.readElementText();
                // Same correction as for GRUPPENID: the depth goes from 4 back to 3, the level of
                // the enclosing text element.
                --depth;
                (name == QStringLiteral("GRUPPENNAME") ? entry.names : entry.descriptions).append(text);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth is compared before it is lowered, so a closing tag is seen at the same
            // depth as its opening tag.
            if (depth == 2 && xml.name() == QStringLiteral("GRUPPENSYSTEM")) {
                // Sorting makes the comparison independent of the order in which the languages
                // were written.
                entry.names.sort();
                entry.descriptions.sort();
                out.entries.insert(groupId, entry);
            }
            --depth;
        }
    }
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

// Joins the messages of the recorded jobError signals for a failure text. The error is the
// signal's second argument, hence at(1); with no signal the result is empty.
QString errorsOf(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &call : spy)
        lines.append(call.at(1).value<OV_Error>().message());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// All tests share one database, set up once; init() seeds it again before each test row, and each
// test creates its own worker and job. The tests read their results from the job, which
// exportGroups() fills in, and from the file that its pendingFile names.
class TestExportGroups : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Kept as a member so that init() can check it again before each row when the setup had a
    // problem.
    QString m_problem;
    // Must hold at least two languages, which initTestCase() checks, because addEntry() reads
    // positions 0 and 1 without a check of its own.
    QList<int> m_languages;

    // A group-system entry with the given Deleted value (invalid: none) and
    // a name and a description text in each of the first two languages.
    QString addEntry(const QString &groupId, const QVariant &deleted, QUuid *id)
    {
        *id = QUuid::createUuid();
        QVariantHash row{{QStringLiteral("Id"), QVariant::fromValue(*id)},
                         {QStringLiteral("GroupSystemId"), m_db.groupSystemId},
                         {QStringLiteral("GroupId"), groupId},
                         {QStringLiteral("GroupName"), QString(groupId + QStringLiteral(" Name"))}};
        // For an invalid value the column is left out of the insert altogether, which keeps "never
        // deleted" apart from a stored false.
        if (deleted.isValid())
            row.insert(QStringLiteral("Deleted"), deleted);
        QString error = m_db.insertRow(QStringLiteral("GroupSystemEntry"), row);
        // The first failing insert ends both loops and its message is returned; otherwise four
        // text rows are written, two types in two languages.
        for (int i = 0; i < 2 && error.isEmpty(); ++i) {
            const int language = m_languages.at(i);
            // The text type is the group field the row fills.
            for (const auto &[type, prefix] : {std::pair{361, "Name"}, std::pair{362, "Beschreibung"}}) {
                if (!error.isEmpty())
                    break;
                // The last number is the position in m_languages, not the language id: for group
                // "R-1" and the first language the name is "Name R-1 0 ÄÖ 工具 ✓". Each text is
                // therefore unique, and one that lands at the wrong entry, type or language shows
                // up.
                const QString text = QStringLiteral("%1 %2 %3 ÄÖ 工具 ✓").arg(QLatin1String(prefix), groupId).arg(i);
                error = m_db.insertRow(QStringLiteral("GroupSystemEntryText"),
                                       {{QStringLiteral("GroupSystemEntryId"), QVariant::fromValue(*id)},
                                        {QStringLiteral("LanguageId"), language},
                                        {QStringLiteral("TextTypeId"), type},
                                        {QStringLiteral("Text"), text}});
            }
        }
        return error;
    }

    // Only the target name is set here; pendingFile, the counts and the published lists are read
    // from the job after exportGroups() has run.
    OV_PublishJob job(const QString &fileName) const
    {
        OV_PublishJob job;
        job.channelId = m_db.channelId;
        job.assortmentId = m_db.data.assortmentId;
        job.outputFile = m_db.exportFolder() + QLatin1Char('/') + fileName;
        return job;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportgrp"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QString error;
        m_languages = ArticleGenerator::textLanguages(m_db.connection, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_languages.size() >= 2);
    }

    // Qt Test calls this before every test function and again for each data row, so a row starts
    // with fresh folders and newly seeded data.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
        const QString error = m_db.seed(20);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // Every entry carries its texts: never deleted (Deleted empty),
    // deletion cleared (false) and deleted (true, written as "delete").
    void entryTexts_data()
    {
        // A QVariant column rather than bool, because the invalid value is a case of its own
        // beside false and true.
        QTest::addColumn<QVariant>("deleted");
        QTest::addColumn<QString>("mode");
        QTest::newRow("never deleted") << QVariant() << QStringLiteral("new");
        QTest::newRow("deletion cleared") << QVariant(false) << QStringLiteral("new");
        QTest::newRow("deleted") << QVariant(true) << QStringLiteral("delete");
    }
    void entryTexts()
    {
        QFETCH(QVariant, deleted);
        QFETCH(QString, mode);
        const QString groupId = QStringLiteral("T-Ä 🛠");
        QUuid id;
        const QString error = addEntry(groupId, deleted, &id);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        worker.setMode(2);
        // The spy records only what is emitted after it is created, so it has to exist before the
        // export starts.
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        OV_PublishJob j = job(QStringLiteral("Gruppen ✓.xml"));
        QVERIFY2(worker.exportGroups(m_db.data.assortmentId, j), qPrintable(errorsOf(errors)));
        QVERIFY2(errors.isEmpty(), qPrintable(errorsOf(errors)));
        const QString problems = xmllintProblems(j.pendingFile);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));

        const WrittenFile written = readWritten(j.pendingFile);
        QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
        // Checked before value(), which would return an empty entry for an unknown id and blur the
        // reason of the failure.
        QVERIFY(written.entries.contains(groupId));
        const WrittenEntry entry = written.entries.value(groupId);
        QCOMPARE(entry.mode, mode);
        QCOMPARE(entry.names, (QStringList{QStringLiteral("Name %1 0 ÄÖ 工具 ✓").arg(groupId), QStringLiteral("Name %1 1 ÄÖ 工具 ✓").arg(groupId)}));
        QCOMPARE(entry.descriptions, (QStringList{QStringLiteral("Beschreibung %1 0 ÄÖ 工具 ✓").arg(groupId),
                                                  QStringLiteral("Beschreibung %1 1 ÄÖ 工具 ✓").arg(groupId)}));
        // The fixture's entries have no texts and get none from this one.
        for (auto it = written.entries.cbegin(); it != written.entries.cend(); ++it) {
            if (it.key() != groupId)
                QVERIFY2(it.value().names.isEmpty(), qPrintable(it.key()));
        }
        // Id, mode and group id must match in the same record; separate checks would also accept
        // them spread over several records.
        bool published = false;
        for (const OV_PublishedGroupSystemEntry &e : std::as_const(j.publishedGroupSystemEntries))
            published = published || (e.entryId == id && e.mode == mode && e.groupId == groupId);
        QVERIFY(published);
        QFile::remove(j.pendingFile);
    }

    // The groups-only document: header, group system and group map, no
    // articles; counted entries; the target name itself stays free until
    // the publish step renames the file.
    void groupsOnlyDocument()
    {
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        worker.setMode(2);
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QSignalSpy values(&worker, &OV_ExportProfileWorker::itemsProcessed);
        OV_PublishJob j = job(QStringLiteral("Nur Gruppen Ö.xml"));
        QVERIFY2(worker.exportGroups(m_db.data.assortmentId, j), qPrintable(errorsOf(errors)));
        QVERIFY(!QFile::exists(j.outputFile));
        QVERIFY(QFile::exists(j.pendingFile));
        // With both names in one folder, the later rename stays within one file system and needs
        // no copy.
        QCOMPARE(QFileInfo(j.pendingFile).absolutePath(), QFileInfo(j.outputFile).absolutePath());
        const QString problems = xmllintProblems(j.pendingFile);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const WrittenFile written = readWritten(j.pendingFile);
        QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
        QCOMPARE(written.topElements, (QStringList{QStringLiteral("KOPF"), QStringLiteral("GRUPPENSYSTEM"), QStringLiteral("ARTIKELGRUPPENMAP")}));
        // Group map entries 0 (new), 1 (deletion to publish), 2 (published
        // deletion, written again in a complete export).
        QCOMPARE(written.mapModes, (QStringList{QStringLiteral("new"), QStringLiteral("delete"), QStringLiteral("delete")}));
        // One count covers both kinds: with the three group map elements expected above, it is the
        // number of group-system entries plus 3.
        QCOMPARE(j.groupEntryCount, int(written.entries.size() + written.mapModes.size()));
        QCOMPARE(j.publishedGroupMapEntries.size(), written.mapModes.size());
        // Three group map entries are written and listed as published, but just one of them is to
        // be marked.
        QCOMPARE(j.groupMapEntriesToMark.size(), 1);
        // Guards the next line, since last() must not be called on an empty list.
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.last().at(0).toInt(), 1000);
        QFile::remove(j.pendingFile);
    }

    // Repeat mode: only the entries named in the redo sets are written.
    void redoWritesOnlyNamedEntries()
    {
        QUuid id;
        const QString error = addEntry(QStringLiteral("R-1"), QVariant(), &id);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        OV_PublishJob j = job(QStringLiteral("redo.xml"));
        j.redoGroupSystemEntries = {id};
        // The first map entry of the fixture, the one expected as "new" in the groups-only
        // document, so the mode below is "new" here too.
        j.redoGroupMapEntries = {m_db.mapEntries.value(0)};
        QVERIFY(worker.exportGroups(m_db.data.assortmentId, j));
        const WrittenFile written = readWritten(j.pendingFile);
        QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
        QCOMPARE(QStringList(written.entries.keys()), QStringList{QStringLiteral("R-1")});
        QCOMPARE(written.mapModes, QStringList{QStringLiteral("new")});
        // One group-system entry and one group map entry; the fixture's other entries are not
        // counted.
        QCOMPARE(j.groupEntryCount, 2);
        QFile::remove(j.pendingFile);
    }

    // Runs that write nothing or fail leave no file in the folder.
    void nothingWrittenLeavesNoFile_data()
    {
        // The text selects a branch in the test function by exact comparison. A text that matches
        // none, a misspelt one for instance, would run an ordinary export.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("reportsError");
        QTest::newRow("assortment without group map") << QStringLiteral("pool") << true << false;
        // Failing and reporting are separate columns because this run returns false without
        // emitting jobError.
        QTest::newRow("job without channel") << QStringLiteral("no channel") << false << false;
        QTest::newRow("export folder is a file") << QStringLiteral("folder is a file") << false << true;
        QTest::newRow("assortment not found") << QStringLiteral("unknown assortment") << false << true;
        QTest::newRow("entry texts unreadable") << QStringLiteral("no text table") << false << true;
    }
    void nothingWrittenLeavesNoFile()
    {
        QFETCH(QString, setup);
        QFETCH(bool, result);
        QFETCH(bool, reportsError);
        OV_PublishJob j = job(QStringLiteral("leer ✓.xml"));
        // Only the argument of exportGroups() is varied below; the job keeps the fixture's
        // assortment id.
        QUuid assortmentId = m_db.data.assortmentId;
        QString folder = m_db.exportFolder();
        if (setup == QStringLiteral("pool"))
            assortmentId = m_db.data.poolAssortmentId;
        else if (setup == QStringLiteral("no channel"))
            j.channelId = QUuid();
        else if (setup == QStringLiteral("unknown assortment"))
            assortmentId = QUuid::createUuid();
        // An ordinary file takes the place of the folder, so nothing can be created beneath it and
        // the export can't open its output.
        if (setup == QStringLiteral("folder is a file")) {
            folder = m_db.dir->path() + QStringLiteral("/Datei");
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            j.outputFile = folder + QStringLiteral("/leer.xml");
        }
        if (setup == QStringLiteral("no text table")) {
            QUuid id;
            QString error = addEntry(QStringLiteral("X-1"), QVariant(), &id);
            // The table is dropped only after the entry is in, as addEntry() itself writes to it.
            if (error.isEmpty())
                error = m_db.exec(QStringLiteral("DROP TABLE ") + m_db.quote(QStringLiteral("GroupSystemEntryText")));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        // The result is stored and checked later, so that a failed check can't leave the function
        // before the dropped table is back.
        const bool ok = worker.exportGroups(assortmentId, j);
        // QVERIFY and QCOMPARE return from the function on failure. The table is therefore
        // recreated ahead of the checks on the export; later rows and tests need it in the shared
        // database.
        if (setup == QStringLiteral("no text table")) {
            const QString error = m_db.createTable(QStringLiteral("GroupSystemEntryText"));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QCOMPARE(ok, result);
        QCOMPARE(!errors.isEmpty(), reportsError);
        QCOMPARE(j.groupEntryCount, 0);
        QVERIFY(j.pendingFile.isEmpty());
        // Looks at the folder itself, since an empty pendingFile alone would not show a file that
        // was left behind.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
    }
};

IV_TEST_CLASS(TestExportGroups)
#include "tst_export_groups.moc"
