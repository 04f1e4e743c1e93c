// Picture packages: the import file, the pictures of the source folder, and
// the product-format images made, renewed or skipped for the articles of the
// POOL assortment on the back end.

#include "PictureDb.h"
#include "TestMain.h"

#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Pictures = OV_LIB_Import_Orvelo_Pictures;

// The message boxes a run asks for.
struct Boxes
{
    QStringList texts;
    // The lambda keeps a pointer to this object and has no context object to end the connection,
    // so the Boxes must stay in place as long as p can still emit.
    void follow(Pictures &p)
    {
        QObject::connect(&p, &Pictures::message_to_Box,
                         [this](const QString &text, Pictures::MessageBox) { texts.append(text); });
    }
};

// The header counts as a line: manyLines(5000) gives the header and 4999 articles. The EANs all
// differ, so none is dropped as a duplicate.
QByteArray manyLines(int count)
{
    QByteArray bytes("GTIN;Picture\n");
    for (int i = 1; i < count; ++i)
        bytes += QByteArray::number(4000000000000LL + i) + ";p.jpg\n";
    return bytes;
}

} // namespace

using EanTable = Pictures::EanTable;
// Lets the table travel through QVariant as a test data column and come back with QFETCH.
Q_DECLARE_METATYPE(EanTable)

class TestPicturePackage : public QObject
{
    Q_OBJECT
    PictureDb db;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    int importRun = 0;

    // Callers deal with a missing back end first, so that it can skip; a false that reaches their
    // QVERIFY then means that the media rows could not be cleared.
    bool ready()
    {
        if (!problem.isEmpty())
            return false;
        return db.clearMedia().isEmpty();
    }
    // The two arguments frame the number in the file names, as in ab00000b.jpg. The reader and
    // filter tests build their own object without connection or client, as they need neither.
    std::unique_ptr<Pictures> pictures()
    {
        auto p = std::make_unique<Pictures>(QStringLiteral("ab"), QStringLiteral("b"));
        p->setDbConnection(db.connection);
        p->setClientId(clientId);
        return p;
    }
    // Copies every pair from src into the media folder; the pairs written.
    static QList<QStringList> copyAll(const QList<QStringList> &pairs, const QTemporaryDir &dir)
    {
        QList<QStringList> written;
        QFile file;
        for (const QStringList &pair : pairs) {
            if (Pictures::copyPicture(pair.at(0), pair.at(1), dir.filePath(QStringLiteral("src")),
                                      dir.filePath(QStringLiteral("media")), file))
                written.append(pair);
        }
        return written;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("package"));
        if (!problem.isEmpty())
            return;
        clientId = db.addClient(QStringLiteral("ab"));
        poolId = db.addAssortment(clientId, QStringLiteral("POOL"), QStringLiteral("Pool"), &problem);
    }
    void cleanupTestCase() { db.tearDown(); }

    void readImportFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<EanTable>("table");
        QTest::addColumn<QString>("box");
        const EanTable three {{"1", "a.jpg"}, {"2", "b.jpg"}, {"3", "c.jpg"}};
        QTest::newRow("header and three lines") << QByteArray("GTIN;Picture\n1;a.jpg\n2;b.jpg\n3;c.jpg\n") << true
                                                << three << "";
        // The first line is dropped only when it is recognised as a header; "Code" is not, so it
        // becomes an entry. The last line also has no line end here and still counts.
        QTest::newRow("no header") << QByteArray("Code;Picture\n1;a.jpg\n2;b.jpg\n3;c.jpg") << true
                                   << EanTable {{"Code", "Picture"}, {"1", "a.jpg"}, {"2", "b.jpg"}, {"3", "c.jpg"}}
                                   << "";
        QTest::newRow("EAN in a later line is data")
            << QByteArray("EAN;Bild\n1;a.jpg\n2;EAN.jpg\n") << true << EanTable {{"1", "a.jpg"}, {"2", "EAN.jpg"}} << "";
        QTest::newRow("CR LF") << QByteArray("GTIN;Picture\r\n1;a.jpg\r\n2;b.jpg\r\n3;c.jpg\r\n") << true << three << "";
        QTest::newRow("CR alone") << QByteArray("GTIN;Picture\r1;a.jpg\r2;b.jpg\r3;c.jpg\r") << true << three << "";
        QTest::newRow("first of an EAN counts") << QByteArray("1;a.jpg\n1;b.jpg\n2;c.jpg\n") << true
                                                << EanTable {{"1", "a.jpg"}, {"2", "c.jpg"}} << "";
        QTest::newRow("blank line") << QByteArray("GTIN;Picture\n1;a.jpg\n\n2;b.jpg\n") << false << EanTable()
                                    << "No valid import file.\nError in line 3";
        QTest::newRow("third field") << QByteArray("1;a.jpg\n2;b.jpg;x\n") << false << EanTable()
                                     << "No valid import file.\nError in line 2";
        // Line numbers must also be right for files that separate lines with CR alone.
        QTest::newRow("third field after CR") << QByteArray("1;a.jpg\r2;b.jpg;x\r") << false << EanTable()
                                              << "No valid import file.\nError in line 2";
        // The byte order mark must neither hide the header nor end up in the first EAN.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfGTIN;Bild\n1;B\xc3\xa4r.jpg\n") << true
                                        << EanTable {{"1", QStringLiteral("Bär.jpg")}} << "";
        QTest::newRow("UTF-8") << QByteArray("1;\xe7\x8c\xab.jpg\n") << true << EanTable {{"1", QStringLiteral("猫.jpg")}}
                               << "";
        // The byte E4 followed by a plain r is not valid UTF-8, so the text has to be read as
        // Windows-1252. The byte 80 tells that apart from Latin-1, where it would be a control
        // character and not the euro sign.
        QTest::newRow("Windows-1252") << QByteArray("1;B\xe4r \x80.jpg\n") << true
                                      << EanTable {{"1", QStringLiteral("Bär €.jpg")}} << "";
        QTest::newRow("keeps blanks") << QByteArray(" 1 ; a.jpg\n") << true << EanTable {{" 1 ", " a.jpg"}} << "";
        // The limit is on lines, header included: 5000 lines pass with 4999 articles, 5001 are
        // refused although they hold 5000. The empty table is not compared in this row; the test
        // checks the size instead.
        QTest::newRow("5000 lines") << manyLines(5000) << true << EanTable() << "";
        QTest::newRow("5001 lines") << manyLines(5001) << false << EanTable() << "Too many articles!\n(Max. 5000)";
    }
    void readImportFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(EanTable, table);
        QFETCH(QString, box);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("import.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes; the reader opens the file by name and could
        // otherwise see only part of it.
        file.close();
        Pictures p(QStringLiteral("ab"), QStringLiteral("b"));
        Boxes boxes;
        boxes.follow(p);
        EanTable result;
        QCOMPARE(p.readImportFile(file.fileName(), result), read);
        if (QByteArray(QTest::currentDataTag()) == "5000 lines")
            QCOMPARE(result.size(), 4999);
        else
            QCOMPARE(result, table);
        // A readable file must not bring up any box, and a refused one exactly one.
        QCOMPARE(boxes.texts, box.isEmpty() ? QStringList() : QStringList {box});
    }

    void filterAvailablePictures()
    {
        Pictures p(QStringLiteral("ab"), QStringLiteral("b"));
        QSignalSpy log(&p, &Pictures::log_output);
        EanTable table {{"1", "a.jpg"}, {"2", "B.jpg"}, {"3", "c.jpg"}};
        QVERIFY(p.filterAvailablePictures(table, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        // Names are compared with case, so B.jpg does not match b.jpg and its entry goes. The file
        // d.jpg, which no entry names, adds nothing.
        QCOMPARE(table, (EanTable {{"1", "a.jpg"}, {"3", "c.jpg"}}));
        QCOMPARE(log.count(), 1);
        // The second call works on the two entries left by the first. With no files at all the
        // table ends up empty, which is what the false reports.
        QVERIFY(!p.filterAvailablePictures(table, {}));
        QVERIFY(table.isEmpty());
    }

    // New pictures for articles without one (after the article's highest
    // sequence), a skip or a renewal for those with one, nothing for EANs
    // outside the pool.
    void importPictures_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("withImage");
        QTest::addColumn<QStringList>("withTwo");
        QTest::addColumn<int>("pairs");
        // Option 0 leaves out the articles that have a picture, so three pairs remain: the one
        // without media, the one with three documents and the one whose picture has a foreign
        // name.
        QTest::newRow("skip") << 0 << false << QStringList {"3:ab00007b.jpg"}
                              << QStringList {"3:ab00005b.jpg", "4:ab00006b.jpg"} << 3;
        QTest::newRow("replace, keep both") << 1 << false << QStringList {"3:ab00007b.jpg"}
                                            << QStringList {"3:ab00005b.jpg", "4:ab00006b.jpg"} << 5;
        // The deleted rows 3 and 4 still count for the sequence, so the new row gets 5. It also
        // gets a new file number, 2, and does not reuse 5 or 6.
        QTest::newRow("replace, delete both") << 1 << true << QStringList {"3:ab00007b.jpg"}
                                              << QStringList {"5:ab00002b.jpg"} << 5;
    }
    void importPictures()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY(ready());
        QFETCH(int, option);
        QFETCH(bool, yes);
        QFETCH(QStringList, withImage);
        QFETCH(QStringList, withTwo);
        QFETCH(int, pairs);
        // EANs of their own per row: the articles of earlier rows stay.
        const QString tag = QStringLiteral("r%1-").arg(++importRun);
        const QUuid bare = db.addArticle(tag + QStringLiteral("1"), poolId);
        const QUuid three = db.addArticle(tag + QStringLiteral("2"), poolId);
        const QUuid image = db.addArticle(tag + QStringLiteral("3"), poolId);
        const QUuid two = db.addArticle(tag + QStringLiteral("4"), poolId);
        const QUuid wrong = db.addArticle(tag + QStringLiteral("5"), poolId);
        for (int s = 1; s <= 3; ++s)
            QVERIFY(db.addMedia(three, s, QStringLiteral("B"), QStringLiteral("d%1.pdf").arg(s)).isEmpty());
        QVERIFY(db.addMedia(image, 3, QStringLiteral("ORV"), QStringLiteral("ab00007b.jpg")).isEmpty());
        QVERIFY(db.addMedia(two, 3, QStringLiteral("ORV"), QStringLiteral("ab00005b.jpg")).isEmpty());
        QVERIFY(db.addMedia(two, 4, QStringLiteral("ORV"), QStringLiteral("ab00006b.jpg")).isEmpty());
        // This name has another prefix and ending, so it does not count as a picture of this
        // client: the article gets a new one even with option 0, and the old row stays. Its number
        // 1 does not block ab00001b.jpg.
        QVERIFY(db.addMedia(wrong, 1, QStringLiteral("ORV"), QStringLiteral("xy00001z.jpg")).isEmpty());

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("media")));
        EanTable table;
        // Six entries for five articles: the sixth EAN has no article and must give no pair.
        for (int i = 1; i <= 6; ++i) {
            const QString name = QStringLiteral("p%1.png").arg(i);
            QImage picture(QSize(20, 10), QImage::Format_RGB32);
            picture.fill(Qt::green);
            QVERIFY(picture.save(dir.filePath(QStringLiteral("src/") + name)));
            table.insert(tag + QString::number(i), name);
        }
        auto p = pictures();
        QStringList asked;
        p->setQuestion([&](const QString &, const QString &text) {
            asked.append(text);
            return yes;
        });
        // Only plans the run: the pairs name the pictures to copy, and no row is written yet. The
        // copying comes next, and saveImport() stores the rows last, so its result decides whether
        // the run stands.
        const QList<QStringList> made = p->importPictures(table, option);
        QCOMPARE(made.size(), pairs);
        QVERIFY(p->saveImport(copyAll(made, dir), dir.filePath(QStringLiteral("media"))));

        // Skipping asks nothing. Replacing asks once, and the answer decides about the two
        // pictures of the fourth article.
        QCOMPARE(asked.size(), option == 0 ? 0 : 1);
        QCOMPARE(db.mediaSourcesOf(bare), QStringList {"1:ab00000b.jpg"});
        QCOMPARE(db.mediaSourcesOf(three).last(), QStringLiteral("4:ab00001b.jpg"));
        QCOMPARE(db.mediaSourcesOf(image), withImage);
        // Numbers are given out in the order of the EANs. If the fourth article gets a new picture
        // it takes 2 and this one 3; if it keeps its pictures, 2 is still free here.
        QCOMPARE(db.mediaSourcesOf(wrong), (QStringList {"1:xy00001z.jpg", yes ? "2:ab00003b.jpg" : "2:ab00002b.jpg"}));
        QCOMPARE(db.mediaSourcesOf(two), withTwo);
        const QStringList files = QDir(dir.filePath(QStringLiteral("media"))).entryList(QDir::Files);
        // The earlier rows were added without files, so whatever is in the media folder was copied
        // by this run, one file per pair.
        QCOMPARE(files.size(), pairs);
        QVERIFY(files.contains(QStringLiteral("ab00000b.jpg")));
        QCOMPARE(files.contains(QStringLiteral("ab00007b.jpg")), option != 0);
    }

    // When the rows cannot be saved nothing of the run stands: no row, no
    // deletion, no new picture.
    void failedSaveKeepsEverything()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY(ready());
        const QUuid bare = db.addArticle(QStringLiteral("f1"), poolId);
        const QUuid two = db.addArticle(QStringLiteral("f2"), poolId);
        QVERIFY(db.addMedia(two, 1, QStringLiteral("ORV"), QStringLiteral("ab00005b.jpg")).isEmpty());
        QVERIFY(db.addMedia(two, 2, QStringLiteral("ORV"), QStringLiteral("ab00006b.jpg")).isEmpty());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("media")));
        QImage picture(QSize(20, 10), QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("src/p.png"))));
        auto p = pictures();
        // Yes to the question plans the deletion of both pictures of f2, so the failure below also
        // has to prove that a planned deletion is undone.
        p->setQuestion([](const QString &, const QString &) { return true; });
        Boxes boxes;
        boxes.follow(*p);
        const QList<QStringList> made = p->importPictures({{"f1", "p.png"}, {"f2", "p.png"}}, 1);
        QCOMPARE(made.size(), 2);
        // Another writer takes the sequence the new row of the first article gets.
        QVERIFY(db.addMedia(bare, 1, QStringLiteral("B"), QStringLiteral("late.pdf")).isEmpty());
        QVERIFY(!p->saveImport(copyAll(made, dir), dir.filePath(QStringLiteral("media"))));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().startsWith(QLatin1String("Insert / Update error:")));
        QCOMPARE(db.mediaSourcesOf(bare), QStringList {"1:late.pdf"});
        // The rows of f2 had no conflict of their own; they stay because the failure for f1 undoes
        // the run as a whole.
        QCOMPARE(db.mediaSourcesOf(two), (QStringList {"1:ab00005b.jpg", "2:ab00006b.jpg"}));
        // Both pictures were copied before the save, so an empty folder means that saveImport()
        // removed them again. That is why it is given the media folder.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("media"))).entryList(QDir::Files), QStringList());
    }

    void missingPoolIsAnError()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY(ready());
        auto p = pictures();
        // A random id belongs to no client, so no POOL assortment can be found for it. The message
        // box is the sign of the error, as the empty list alone could also mean that there was
        // nothing to import.
        p->setClientId(QUuid::createUuid());
        Boxes boxes;
        boxes.follow(*p);
        QVERIFY(p->importPictures({{"1", "a.png"}}, 0).isEmpty());
        QCOMPARE(boxes.texts, QStringList {"The client has no POOL assortment: no picture can be imported."});
    }
};

IV_TEST_CLASS(TestPicturePackage)
#include "tst_picture_package.moc"
