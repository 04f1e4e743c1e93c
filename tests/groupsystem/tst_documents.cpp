// The documents of group-system entries: the extension of a file name, the
// code tables of the code lists, rows prepared from picked files, and files
// copied into the media folder with their rows written in one transaction.

#include "GroupSystemDb.h"
#include "TestMain.h"

#include "groupsystem/OV_GroupSystemDocuments.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace OV_GroupSystemDocuments;

// True only when every byte was written. The folder must already exist, so tests create the media
// folder before they write into it.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be opened gives a marker text instead of nothing, so a missing file is not
// mistaken for an empty one.
QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// 32 hex digits in upper case, the form in which the Checksum column is expected.
QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace

// The database is opened once for the class. init runs before every test and every data row,
// empties the tables and builds the same small tree, so each case starts without documents.
class TestGroupSystemDocuments : public QObject
{
    Q_OBJECT
    GroupSystemDb db;
    QString problem;
    // The leaf "10" that init creates; its id is new for each case.
    QUuid entry;

    // Hidden files are listed too, so a leftover of a copy would show up in the comparison. A
    // missing folder gives an empty list.
    QStringList mediaFiles(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("gsdocs")); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Has to come before db.clear(), which needs the connection that a failed setUp may not
        // have opened.
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        const QUuid system = db.addSystem(QStringLiteral("Baum"));
        entry = db.addEntry(system, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("leaf"), QStringLiteral("1"));
        // The add helpers only record their failures. Checked here, a broken tree shows up as such
        // and not as a puzzling result in the test itself.
        QVERIFY(db.errors.isEmpty());
    }

    // The extension is what follows the last dot of the file name, in upper case and without the
    // dot. Dots in folder names do not count, so "/in.pdf/readme" has none.
    void extension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three letters") << "/in/a.jpg" << "JPG";
        QTest::newRow("jpeg kept") << "/in/b.jpeg" << "JPEG";
        QTest::newRow("tiff kept") << "/in/c.Tiff" << "TIFF";
        QTest::newRow("last dot") << "/in/d.tar.gz" << "GZ";
        QTest::newRow("none") << "/in/readme" << "";
        QTest::newRow("dot in folder only") << "/in.pdf/readme" << "";
        QTest::newRow("two letters") << "e.ai" << "AI";
    }
    void extension()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // The namespace has to be written out, because inside the class the plain name would find
        // this test method. The same holds for addDocuments and removeDocuments below.
        QCOMPARE(OV_GroupSystemDocuments::extension(path), expected);
    }

    void codeTables_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<QStringList>("codePositions");
        // The code is the text before the dash without blanks, or the whole value when there is no
        // dash: "PDF - Portable" gives PDF and "TIFF" stays. Its number is the position in the
        // sorted list.
        QTest::newRow("codes before dash")
            << QStringList{"PDF - Portable", "JPG-Picture", "TIFF"} << QStringList{"JPG-Picture", "PDF - Portable", "TIFF"}
            << QStringList{"JPG=0", "PDF=1", "TIFF=2"};
        // A blank sorts before a dash, so "B1 - second" gets position 1 and "B1-first" position 2.
        // Both have the code B1, and the later position replaces the earlier one.
        QTest::newRow("same code: later wins")
            << QStringList{"B1 - second", "B1-first", "A"} << QStringList{"A", "B1 - second", "B1-first"}
            << QStringList{"A=0", "B1=2"};
        // Characters are compared by their code, so upper-case letters come before all lower-case
        // ones.
        QTest::newRow("case-sensitive order") << QStringList{"b", "B", "a"} << QStringList{"B", "a", "b"}
                                              << QStringList{"B=0", "a=1", "b=2"};
        QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
    }
    void codeTables()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, sorted);
        QFETCH(QStringList, codePositions);
        QCOMPARE(sortedValues(values), sorted);
        const QHash<QString, int> table = codeTable(sorted);
        QStringList got;
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            got << it.key() + QLatin1Char('=') + QString::number(it.value());
        // A QHash has no fixed order, so the pairs are sorted before the comparison.
        got.sort();
        QCOMPARE(got, codePositions);
    }

    void prepare_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected"); // Sequence|Source|DocumentType
        const QStringList two{"/p/a.jpg", "/p/b.txt", "/p/c.PDF"};
        // The text file has no entry in the code table and is left out without using up a number:
        // with 7 as the last sequence, the other two get 8 and 9.
        QTest::newRow("unknown skipped") << two << QStringList{"8|/p/a.jpg|JPG", "9|/p/c.PDF|PDF"};
        QTest::newRow("four letters") << QStringList{"/p/x.jpeg", "/p/y.tiff"}
                                      << QStringList{"8|/p/x.jpeg|JPEG", "9|/p/y.tiff|TIFF"};
        // The whole extension has to be in the table. AJPG is not matched by its last three
        // letters, and a file without an extension is left out.
        QTest::newRow("last three not enough") << QStringList{"/p/x.ajpg", "/p/noext"} << QStringList();
    }
    void prepare()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        const QHash<QString, int> types = codeTable(sortedValues({"JPG - Bild", "PDF - Dokument", "JPEG", "TIFF"}));
        // 7 is the highest sequence already in use, so numbering goes on at 8.
        const QList<OrveloItem> rows = prepareDocuments(entry, files, 7, types);
        QStringList got;
        for (const OrveloItem &row : rows) {
            got << QStringList{row.value(QStringLiteral("Sequence")).toString(), row.value(QStringLiteral("Source")).toString(),
                               row.value(QStringLiteral("DocumentType")).toString()}
                       .join(QLatin1Char('|'));
            QCOMPARE(row.value(QStringLiteral("GroupSystemEntryId")).toUuid(), entry);
            // The rows are marked as new and already have an id, but nothing has been written yet,
            // and Source still holds the full path of the picked file.
            QCOMPARE(row.state(), int(OrveloItem::StateNew));
            QVERIFY(!row.value(QStringLiteral("Id")).toUuid().isNull());
        }
        QCOMPARE(got, expected);
    }

    // A picked file into the media folder with its row: a new name is
    // copied, the same file is referenced, another file of the name stays
    // and the copy gets a free name, a failed copy adds no row.
    void addDocuments_data()
    {
        QTest::addColumn<QString>("existing"); // content of media/pic.jpg before; "-" none
        QTest::addColumn<QString>("source");   // "pic": in/pic.jpg holding "new"; else a path under in/
        QTest::addColumn<bool>("mediaFolderExists");
        QTest::addColumn<QString>("storedName"); // empty: no row
        QTest::addColumn<QStringList>("folderAfter");
        QTest::newRow("new name copied") << "-" << "pic" << true << "pic.jpg" << QStringList{"pic.jpg"};
        QTest::newRow("same content referenced") << "new" << "pic" << true << "pic.jpg" << QStringList{"pic.jpg"};
        // The file already there holds "old" and must keep it. The picked file is stored beside it
        // with a number before the extension, and the row names that copy.
        QTest::newRow("other file of the name kept") << "old" << "pic" << true << "pic-2.jpg"
                                                     << QStringList{"pic-2.jpg", "pic.jpg"};
        QTest::newRow("missing source") << "-" << "gone.jpg" << true << "" << QStringList();
        QTest::newRow("missing media folder") << "-" << "pic" << false << "" << QStringList();
    }
    void addDocuments()
    {
        QFETCH(QString, existing);
        QFETCH(QString, source);
        QFETCH(bool, mediaFolderExists);
        QFETCH(QString, storedName);
        QFETCH(QStringList, folderAfter);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("in")));
        const QString media = dir.filePath(QStringLiteral("media"));
        if (mediaFolderExists)
            QVERIFY(QDir().mkpath(media));
        if (existing != QLatin1String("-"))
            QVERIFY(writeFile(media + QStringLiteral("/pic.jpg"), existing.toUtf8()));
        const QString picked = dir.filePath(QStringLiteral("in/") + (source == QLatin1String("pic") ? QStringLiteral("pic.jpg") : source));
        if (source == QLatin1String("pic"))
            QVERIFY(writeFile(picked, "new"));

        // prepareDocuments goes by the name alone. That is why a missing source still gives one
        // row here, and the failure shows only when the file is to be copied.
        const QList<OrveloItem> prepared = prepareDocuments(entry, {picked}, 0, codeTable({QStringLiteral("JPG")}));
        QCOMPARE(prepared.size(), 1);
        const AddResult result = OV_GroupSystemDocuments::addDocuments(db.connection, media, prepared);
        // A file that cannot be copied is a problem, not an error: error stays empty in every case
        // of this test, the two failing copies included.
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(mediaFiles(media), folderAfter);
        if (existing != QLatin1String("-"))
            QCOMPARE(content(media + QStringLiteral("/pic.jpg")), existing.toUtf8());
        const QStringList stored = db.rows(QStringLiteral("GroupSystemEntryDocument"),
                                           QStringLiteral("Source, Checksum, DocumentType, Sequence"), QStringLiteral("1=1"), {},
                                           db.q(QStringLiteral("Source")));
        if (storedName.isEmpty()) {
            QVERIFY(result.added.isEmpty());
            QCOMPARE(result.problems.size(), 1);
            // The message must contain the path of the picked file, so that a user who picked
            // several can tell which one failed.
            QVERIFY2(result.problems.first().contains(picked), qPrintable(result.problems.first()));
            QCOMPARE(stored, QStringList());
            return;
        }
        QVERIFY(result.problems.isEmpty());
        // The row holds the name within the media folder, not the picked path. The checksum is
        // that of "new" in all cases that get here, whether the file was copied, renamed or only
        // referenced. The sequence is 1 because numbering started from 0.
        QCOMPARE(stored, QStringList{storedName + QLatin1Char('|') + md5("new") + QStringLiteral("|JPG|1")});
        QCOMPARE(content(media + QLatin1Char('/') + storedName), QByteArray("new"));
        QCOMPARE(result.added.size(), 1);
        QCOMPARE(result.added.first().value(QStringLiteral("Source")).toString(), storedName);
        // The returned item matches the stored row: it no longer counts as new, and Changed has
        // been filled in.
        QCOMPARE(result.added.first().state(), int(OrveloItem::StateUnchanged));
        QVERIFY(result.added.first().value(QStringLiteral("Changed")).toDateTime().isValid());
    }

    // One copied, one failed: the good one is added, the other named.
    void addDocumentsPartly()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("media"));
        QVERIFY(QDir().mkpath(media));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.jpg")), "a"));
        // b.jpg is never written, so its copy fails, but it still gets a prepared row.
        const QList<OrveloItem> prepared = prepareDocuments(
            entry, {dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("b.jpg"))}, 0, codeTable({QStringLiteral("JPG")}));
        const AddResult result = OV_GroupSystemDocuments::addDocuments(db.connection, media, prepared);
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.added.size(), 1);
        QCOMPARE(result.problems.size(), 1);
        QVERIFY(result.problems.first().contains(QStringLiteral("b.jpg")));
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntryDocument")), 1);
    }

    // A row that cannot be written: no row of the call stands, and the
    // files it copied are gone again; a file that was there stays.
    void addDocumentsFailedWrite()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("media"));
        QVERIFY(QDir().mkpath(media));
        // The same name and content as the picked kept.jpg, so the call only refers to this file.
        // Because the call did not copy it, undoing the call must not delete it.
        QVERIFY(writeFile(media + QStringLiteral("/kept.jpg"), "k"));
        for (const char *name : {"a.jpg", "kept.jpg"})
            QVERIFY(writeFile(dir.filePath(QLatin1String(name)), name == QByteArray("a.jpg") ? "a" : "k"));
        // a.jpg comes first and is the valid one, and the row spoiled below is the second. The
        // test thus shows that a good row and its copied file are undone as well.
        QList<OrveloItem> prepared = prepareDocuments(
            entry, {dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("kept.jpg"))}, 0, codeTable({QStringLiteral("JPG")}));
        QCOMPARE(prepared.size(), 2);
        db.addDocument(entry, 5, QStringLiteral("B"), QStringLiteral("other.jpg"));
        // DocumentGroup may not be null.
        prepared[1].setValue(QStringLiteral("DocumentGroup"), QVariant());
        const AddResult result = OV_GroupSystemDocuments::addDocuments(db.connection, media, prepared);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.added.isEmpty());
        // The one row left is other.jpg, added before the call, so undoing the call does not reach
        // rows that were already there.
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntryDocument")), 1);
        QCOMPARE(mediaFiles(media), QStringList{"kept.jpg"});
    }

    void removeDocuments()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("media"));
        QVERIFY(QDir().mkpath(media));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.jpg")), "a"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.jpg")), "b"));
        // A document of the same entry that is not passed for removal. It shows that only the
        // given rows are deleted, not all documents of the entry.
        db.addDocument(entry, 9, QStringLiteral("B"), QStringLiteral("stays.jpg"));
        const AddResult added = OV_GroupSystemDocuments::addDocuments(
            db.connection, media,
            prepareDocuments(entry, {dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("b.jpg"))}, 0,
                             codeTable({QStringLiteral("JPG")})));
        QCOMPARE(added.added.size(), 2);
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntryDocument")), 3);
        // The items go in just as addDocuments returned them, so its result can be used for the
        // removal without reading the rows again.
        const OV_Result<> removed = OV_GroupSystemDocuments::removeDocuments(db.connection, added.added);
        QVERIFY2(removed.ok(), qPrintable(removed.errorMessage()));
        QCOMPARE(db.rows(QStringLiteral("GroupSystemEntryDocument"), QStringLiteral("Source"), QStringLiteral("1=1"), {},
                         db.q(QStringLiteral("Source"))),
                 QStringList{"stays.jpg"});
    }
};

IV_TEST_CLASS(TestGroupSystemDocuments)
#include "tst_documents.moc"
