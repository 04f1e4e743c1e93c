// The media check's product-format images: pictures made from the KMZ main
// images of the articles, their rows inserted or renewed on the back end.

#include "PictureDb.h"
#include "TestMain.h"

#include "core/FileHelpers.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_MediaCheck_ProductImages.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the step that makes product-format pictures against a real database and a temporary media
// folder, then compares the rows, files and report lists it leaves behind. A test clears the
// shared state with ready(), adds articles, media rows and source pictures, and passes the loaded
// rows to a fresh step built by images(). The step sorts those rows through collect(), which
// stands in as its collector. Results are read back with rowsOf(), so what counts is the stored
// row and not the list in memory. The enumerators are the column numbers that value() takes for
// fields checked here.
enum Field { Checksum = 362, FileSize = 366, AssetExists = 368, StandIn = 370, MainImage = 380, Resolution = 382 };

using Images = OV_MediaCheck_ProductImages;

// KMZ main images and product-format images of the list, per article.
bool collect(const QList<Orvelo_Medien> &media, Images::MediaByArticle &kmz, Images::MediaByArticle &orvelo)
{
    // A KMZ row without the main image flag matches neither branch and is dropped, since its kind
    // is not exactly ORV. So kmz/other.png of the first article below never becomes a source.
    for (const Orvelo_Medien &row : media) {
        if (row.dokumentArt().contains(QLatin1String("KMZ")) && row.value(MainImage).toBool())
            kmz.insert(row.articleId(), row);
        else if (row.dokumentArt() == QLatin1String("ORV"))
            orvelo.insert(row.articleId(), row);
    }
    // False means there is nothing to make pictures from; the step then logs "no valid KMZ image."
    // Product-format rows alone do not change that.
    return !kmz.isEmpty();
}

// Upper-case hex, because the stored checksum is compared as text and a lower-case digest would
// not match.
QString md5Of(const QString &path)
{
    return QString::fromLatin1(fileChecksum(path, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace

class TestCheckProductImages : public QObject
{
    Q_OBJECT
    PictureDb db;
    // Empty while the back end is usable. Otherwise it holds the reason, and the tests skip or
    // fail with it.
    QString problem;
    QTemporaryDir folder;
    QUuid clientId;

    Orvelo_Medien_DB_Object media;

    // Must run first in a test: the file numbers expected below hold only when no media rows of an
    // earlier test occupy them. The macros in here return from this helper and not from the test,
    // so callers check the outcome themselves.
    void ready()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY(db.clearMedia().isEmpty());
        QDir(folder.path()).removeRecursively();
        // removeRecursively() has deleted the temporary folder itself too. mkpath() creates it
        // again along with kmz; without that, saving a picture into either would fail.
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("kmz"))));
    }
    QString addMedia(const QUuid &article, int sequence, const QString &kind, const QString &source, bool main)
    {
        return db.insertRows(QStringLiteral("Medien"),
                             {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("DOKUMENTART"),
                              QStringLiteral("QUELLE"), QStringLiteral("KMZMainImage"), QStringLiteral("STELLVERTRETER")},
                             {{article, sequence, kind, source, main, main}});
    }
    void writePicture(const QString &name, const QSize &size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QVERIFY(image.save(folder.filePath(name)));
    }
    // Reads the rows afresh from the back end. Callers take last() as the row with the highest
    // sequence, so the order of the select matters.
    QList<Orvelo_Medien> rowsOf(const QUuid &article)
    {
        QList<Orvelo_Medien> rows;
        media.select(rows, {article}, Orvelo_Medien_DB_Object::WhereArticle);
        return rows;
    }
    // A new step per run, so that errors, createdImages and failedImages hold the results of that
    // run alone. The client decides the prefix of the file names.
    std::unique_ptr<Images> images(const QUuid &client)
    {
        auto step = std::make_unique<Images>();
        step->setDbConnection(db.connection);
        step->setClientId(client);
        step->setMediaFolder(folder.path());
        step->setKmzCollector(collect);
        return step;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("checkpictures"));
        if (problem.isEmpty()) {
            // The table object can read only after the connection is set, which needs a successful
            // setUp(); rowsOf() depends on this.
            media.setConnection(db.connection);
            clientId = db.addClient(QStringLiteral("AB"));
        }
    }
    void cleanupTestCase() { db.tearDown(); }

    // New pictures get the next free numbers and rows that describe them;
    // an article with a product-format image keeps its row, renewed; a
    // missing source makes nothing.
    void createsAndRenewsPictures()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        const QUuid first = db.addArticle(QStringLiteral("1"));
        const QUuid second = db.addArticle(QStringLiteral("2"));
        const QUuid third = db.addArticle(QStringLiteral("3"));
        const QUuid fourth = db.addArticle(QStringLiteral("4"));
        // The first article has a gap in its sequences (1, 2, 5), the second already owns a
        // product-format row, the third names a source that is never written, and the fourth is a
        // plain new case without the kmz folder.
        for (const auto &[article, sequence, kind, source, main] :
             {std::tuple {first, 1, "KMZ", "kmz/a.png", true}, std::tuple {first, 2, "B", "x.pdf", false},
              std::tuple {first, 5, "KMZ", "kmz/other.png", false}, std::tuple {second, 1, "KMZ", "b.png", true},
              std::tuple {second, 3, "ORV", "ab00000b.jpg", false}, std::tuple {third, 1, "KMZ", "gone.png", true},
              std::tuple {fourth, 1, "KMZ", "d.png", true}})
            QVERIFY(addMedia(article, sequence, QLatin1String(kind), QLatin1String(source), main).isEmpty());
        writePicture(QStringLiteral("kmz/a.png"), QSize(100, 50));
        writePicture(QStringLiteral("b.png"), QSize(50, 100));
        writePicture(QStringLiteral("d.png"), QSize(10, 10));
        QList<Orvelo_Medien> list;
        for (const QUuid &article : {first, second, third, fourth})
            list += rowsOf(article);
        // Taken before the run because the step appends its new rows to this same list.
        const qsizetype loaded = list.size();

        auto step = images(clientId);
        step->createProductImages(list);
        QVERIFY2(step->errors.isEmpty(), qPrintable(step->errors.join('\n')));
        QCOMPARE(step->failedImages, QStringList {"gone.png  not found in Media directory"});
        // Three pictures but two more rows: the first and fourth article get a new row, while the
        // second gets a new file for the row it has.
        QCOMPARE(step->createdImages.size(), 3);
        QCOMPARE(list.size(), loaded + 2);

        // The first and fourth article: numbers 1 and 2 (0 is used), in the
        // folder of the source; sequence after the article's highest.
        const QList<Orvelo_Medien> firstRows = rowsOf(first);
        QCOMPARE(firstRows.size(), 4);
        const Orvelo_Medien made = firstRows.last();
        const QString firstName = made.value(Orvelo_Medien::FieldQuelle).toString();
        const QString fourthName = rowsOf(fourth).last().value(Orvelo_Medien::FieldQuelle).toString();
        // Which of the two articles is served first is not fixed, so both assignments pass. The
        // prefix AB appears in lower case in the names.
        QVERIFY2((firstName == QLatin1String("kmz/ab00001b.jpg") && fourthName == QLatin1String("ab00002b.jpg"))
                     || (firstName == QLatin1String("kmz/ab00002b.jpg") && fourthName == QLatin1String("ab00001b.jpg")),
                 qPrintable(firstName + QLatin1Char(' ') + fourthName));
        // The highest sequence is 5, so the new row gets 5 + 1 = 6; the free numbers 3 and 4 are
        // not filled.
        QCOMPARE(made.sequence(), 6);
        QCOMPARE(made.dokumentArt(), QStringLiteral("ORV"));
        QCOMPARE(made.dokumentTyp(), QStringLiteral("JPG"));
        QCOMPARE(made.value(MainImage).toBool(), false);
        QCOMPARE(made.value(StandIn).toBool(), true);
        const QString madePath = folder.filePath(firstName);
        QCOMPARE(made.value(Checksum).toString(), md5Of(madePath));
        QCOMPARE(made.value(FileSize).toLongLong(), QFileInfo(madePath).size());
        // The longer side becomes 640 and the ratio is kept: 100 x 50 is scaled by 6.4 to 640 x
        // 320. The upright 50 x 100 of the second article becomes 320 x 640.
        QCOMPARE(made.value(Resolution).toString(), QStringLiteral("640 x 320"));
        QCOMPARE(made.value(AssetExists).toBool(), true);

        // The second article: its row renewed, not a second one.
        const QList<Orvelo_Medien> secondRows = rowsOf(second);
        QCOMPARE(secondRows.size(), 2);
        const Orvelo_Medien renewed = secondRows.last();
        QCOMPARE(renewed.value(Orvelo_Medien::FieldQuelle).toString(), QStringLiteral("ab00000b.jpg"));
        QCOMPARE(renewed.sequence(), 3);
        // The test wrote only the row for ab00000b.jpg, never the file, so a matching checksum
        // shows that the step made the picture under the old name.
        QCOMPARE(renewed.value(Checksum).toString(), md5Of(folder.filePath(QStringLiteral("ab00000b.jpg"))));
        QCOMPARE(renewed.value(Resolution).toString(), QStringLiteral("320 x 640"));

        // The third: nothing.
        QCOMPARE(rowsOf(third).size(), 1);
        QVERIFY(step->createdImages.contains(firstName + QStringLiteral(" from kmz/a.png")));
    }

    // Without a prefix (or a client that cannot be read), or without KMZ
    // main images, nothing is made.
    void needsPrefixAndKmzImages_data()
    {
        QTest::addColumn<bool>("withPrefix");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("line");
        QTest::newRow("no prefix") << false << true << false << "Client has no prefix set.";
        QTest::newRow("no kmz main image") << true << false << false << "no valid KMZ image.";
        QTest::newRow("client not read") << true << true << true << "Can not read the client: ";
    }
    void needsPrefixAndKmzImages()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        QFETCH(bool, withPrefix);
        QFETCH(bool, main);
        QFETCH(bool, unreadable);
        QFETCH(QString, line);
        const QUuid article = db.addArticle(QStringLiteral("5"));
        QVERIFY(addMedia(article, 1, QStringLiteral("KMZ"), QStringLiteral("e.png"), main).isEmpty());
        writePicture(QStringLiteral("e.png"), QSize(10, 10));
        QList<Orvelo_Medien> list = rowsOf(article);
        // Runs before the table is renamed below, as addClient() needs it. A client added with an
        // empty string is the case without a prefix.
        auto step = images(withPrefix ? clientId : db.addClient(QString()));
        QSignalSpy log(step.get(), &Images::logOutput);
        if (unreadable)
            QCOMPARE(BackendFixture::exec(db.connection.database(), QStringLiteral("ALTER TABLE Clients RENAME TO Clients_away")),
                     QString());
        step->createProductImages(list);
        // The table gets its name back before the results are checked: a failing check leaves the
        // function at once, and later tests would then find no Clients table.
        if (unreadable)
            QCOMPARE(BackendFixture::exec(db.connection.database(), QStringLiteral("ALTER TABLE Clients_away RENAME TO Clients")),
                     QString());
        QCOMPARE(log.count(), 1);
        QVERIFY2(log.at(0).at(0).toString().startsWith(line), qPrintable(log.at(0).at(0).toString()));
        // A client that cannot be read is an error as well as a log line; a missing prefix or
        // missing KMZ image is only logged.
        QCOMPARE(step->errors, unreadable ? QStringList {log.at(0).at(0).toString()} : QStringList());
        QCOMPARE(rowsOf(article).size(), 1);
        // QDir::Files leaves out the kmz folder that ready() made, so the source is the one entry
        // expected.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {"e.png"});
    }

    // A row that cannot be saved takes its new picture with it and is
    // reported; nothing of the run is kept half.
    void failedSaveRemovesNewPictures()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        const QUuid article = db.addArticle(QStringLiteral("6"));
        QVERIFY(addMedia(article, 1, QStringLiteral("KMZ"), QStringLiteral("f.png"), true).isEmpty());
        writePicture(QStringLiteral("f.png"), QSize(10, 10));
        QList<Orvelo_Medien> list = rowsOf(article);
        const qsizetype loaded = list.size();
        auto step = images(clientId);
        // After the sequences were read, another writer takes sequence 2.
        step->setFileCheck([&](const QString &source, const QString &mediaFolder) {
            addMedia(article, 2, QStringLiteral("B"), QStringLiteral("late.pdf"), false);
            return QFileInfo::exists(mediaFolder + QLatin1Char('/') + source);
        });
        step->createProductImages(list);
        QCOMPARE(step->errors.size(), 1);
        QVERIFY(step->errors.first().startsWith(QLatin1String("Error ")));
        QVERIFY(step->createdImages.isEmpty());
        QCOMPARE(step->failedImages, QStringList {"ab00000b.jpg not saved"});
        // The unsaved row must not stay in the caller's list either, or the list would name a
        // picture that exists neither as a row nor as a file.
        QCOMPARE(list.size(), loaded);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("ab00000b.jpg"))));
        // The source row and late.pdf of the other writer; the failed run added none and took none
        // away.
        QCOMPARE(rowsOf(article).size(), 2);
    }
};

IV_TEST_CLASS(TestCheckProductImages)
#include "tst_check_product_images.moc"
