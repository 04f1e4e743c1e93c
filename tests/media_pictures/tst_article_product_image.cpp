// One article's product-format image from its KMZ main image, on the back
// end: the checks in their order, the row made and a row that cannot be saved.

#include "PictureDb.h"
#include "TestMain.h"

#include "core/FileHelpers.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_ArticleProductImage.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Image = OV_ArticleProductImage;

// A picture "x.png" of that size and colour in the folder.
bool writeSourcePicture(const QTemporaryDir &folder, const QSize &size, Qt::GlobalColor colour)
{
    // A new QImage has undefined pixels, so it must be filled before it is saved.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(folder.filePath(QStringLiteral("x.png")));
}

// "kind|source|sequence|main" per row.
QList<Orvelo_Medien> mediaRows(const QUuid &article, const QStringList &rows)
{
    // Builds the rows in memory only. They are what the caller of generate() claims to know about
    // the article; nothing is written to the database.
    QList<Orvelo_Medien> media;
    for (const QString &text : rows) {
        // Every text needs all three bars. "B|d.pdf|3|" splits into four parts, the last one
        // empty; without the final bar, reading the fourth part would be out of range.
        const QStringList parts = text.split(QLatin1Char('|'));
        Orvelo_Medien row;
        row.setValue(Orvelo_Medien::FieldArticleId, article);
        row.setDokumentArt(parts.at(0));
        row.setValue(Orvelo_Medien::FieldQuelle, parts.at(1));
        row.setValue(Orvelo_Medien::FieldSequence, parts.at(2).toInt());
        // Set to true or false in every row, true for the word "main" alone.
        row.setValue(380, parts.at(3) == QLatin1String("main"));
        media.append(row);
    }
    return media;
}

} // namespace

// Each test creates an article of its own and hands generate() a list of media rows that the
// database does not have. Whatever is then found in the table or the folder was written by
// generate() or put there by the test on purpose.
class TestArticleProductImage : public QObject
{
    Q_OBJECT
    PictureDb db;
    // Tested at the start of each test function, because the clients below exist only if the
    // set-up worked.
    QString problem;
    QUuid withPrefix;
    QUuid withoutPrefix;


private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("articleimage"));
        if (!problem.isEmpty())
            return;
        withPrefix = db.addClient(QStringLiteral("AB"));
        // This client exists but has an empty prefix, unlike one that cannot be read at all.
        withoutPrefix = db.addClient(QString());
    }
    void cleanupTestCase() { db.tearDown(); }

    void generate_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("inPool");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("made");
        // Enough for an image to be made: a main KMZ picture that exists in the folder. The
        // sequences have gaps, 1, 3 and 5, and the highest one is not that of the picture.
        const QStringList usable {"KMZ|x.png|1|main", "B|d.pdf|3|", "KMZ|y.png|5|"};
        QTest::newRow("no media") << QStringList() << true << true << int(Image::NoMedia) << "";
        // The same rows that succeed in the last case, so the pool flag alone is what stops it.
        QTest::newRow("not in the pool") << usable << false << true << int(Image::NotInPool) << "";
        QTest::newRow("product image first") << QStringList {"ORV|ab00001b.jpg|2|", "B|d.pdf|1|"} << true << true
                                             << int(Image::AlreadyPresent) << "";
        // The existing product image comes after a usable main picture, so the whole list has to
        // be searched before anything is made.
        QTest::newRow("product image after KMZ") << QStringList {"KMZ|x.png|1|main", "ORV|ab00001b.jpg|2|"} << true
                                                 << true << int(Image::AlreadyPresent) << "";
        QTest::newRow("no KMZ image") << QStringList {"B|d.pdf|1|"} << true << true << int(Image::NoKmzImage) << "";
        // A KMZ row is there but not flagged as main, which is told apart from having no KMZ row
        // at all.
        QTest::newRow("no main image") << QStringList {"KMZ|x.png|1|"} << true << true << int(Image::NoMainImage) << "";
        QTest::newRow("picture missing") << QStringList {"KMZ|gone.png|1|main"} << true << true
                                         << int(Image::PictureMissing) << "";
        // A source that leads out of the media folder is reported like a missing picture.
        QTest::newRow("picture outside the folder") << QStringList {"KMZ|../x.png|1|main"} << true << true
                                                    << int(Image::PictureMissing) << "";
        // Everything else is in order here, so the missing prefix alone decides the outcome.
        QTest::newRow("no prefix") << usable << true << false << int(Image::NoPrefix) << "";
        // The highest sequence is 5, so the new row gets 6, not the free 2 or the count of rows
        // plus one. The prefix AB appears in lower case in the file name.
        QTest::newRow("made after the highest sequence") << usable << true << true << int(Image::Made)
                                                         << "6:ab00000b.jpg";
    }
    void generate()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        // Leaves no media rows of earlier cases behind.
        QVERIFY(db.clearMedia().isEmpty());
        QFETCH(QStringList, rows);
        QFETCH(bool, inPool);
        QFETCH(bool, prefix);
        QFETCH(int, outcome);
        QFETCH(QString, made);
        QTemporaryDir folder;
        QVERIFY(writeSourcePicture(folder, QSize(100, 50), Qt::darkCyan));
        // The name of the case, cut to 20 characters, serves as EAN: the last case becomes "made
        // after the highe". The cut names still differ from each other.
        const QUuid article = db.addArticle(QString::fromLatin1(QTest::currentDataTag()).left(20));
        const QList<Orvelo_Medien> list = mediaRows(article, rows);
        Image image(db.connection, prefix ? withPrefix : withoutPrefix, folder.path());
        const Image::Result result = image.generate(article, inPool, list);
        QCOMPARE(int(result.outcome), outcome);
        // An empty expectation means that nothing may be made: no row in the table and no file
        // beside the source picture.
        if (made.isEmpty()) {
            QVERIFY(db.mediaSourcesOf(article).isEmpty());
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {"x.png"});
            return;
        }
        QCOMPARE(db.mediaSourcesOf(article), QStringList {made});
        // Takes the part after the colon, so "6:ab00000b.jpg" gives the file ab00000b.jpg.
        const QString written = folder.filePath(made.section(QLatin1Char(':'), 1));
        // The checksum in the row has to be that of the finished file on disk, as upper case hex
        // digits.
        QCOMPARE(result.row.value(362).toString(),
                 QString::fromLatin1(fileChecksum(written, QCryptographicHash::Md5).toHex().toUpper()));
        // The source of 100 x 50 is enlarged by 6.4 to 640 x 320, so the sides keep their ratio of
        // 2 to 1.
        QCOMPARE(result.row.value(382).toString(), QStringLiteral("640 x 320"));
    }

    // A client table that cannot be read is no client without a prefix: the
    // error is told and nothing is named or written.
    void unreadableClientMakesNothing()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY(db.clearMedia().isEmpty());
        QTemporaryDir folder;
        QVERIFY(writeSourcePicture(folder, QSize(10, 10), Qt::red));
        const QUuid article = db.addArticle(QStringLiteral("unread"));
        // With the table under another name, the query for the client fails instead of finding no
        // row.
        QCOMPARE(BackendFixture::exec(db.connection.database(), QStringLiteral("ALTER TABLE Clients RENAME TO Clients_away")),
                 QString());
        // Set up only once the renaming has worked. It puts the name back on every way out, also
        // when a check below returns early; otherwise later tests would find no client table.
        const auto restore = qScopeGuard([this] {
            BackendFixture::exec(db.connection.database(), QStringLiteral("ALTER TABLE Clients_away RENAME TO Clients"));
        });
        Image image(db.connection, withPrefix, folder.path());
        const Image::Result result = image.generate(article, true, mediaRows(article, {"KMZ|x.png|1|main"}));
        // The client does have a prefix, so an answer of NoPrefix would hide the failed read.
        QCOMPARE(int(result.outcome), int(Image::ClientUnreadable));
        QVERIFY(!result.detail.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {"x.png"});
        QVERIFY(db.mediaSourcesOf(article).isEmpty());
    }

    // The row's key taken by a row the caller did not know: the picture goes.
    void failedSaveRemovesThePicture()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY(db.clearMedia().isEmpty());
        QTemporaryDir folder;
        QVERIFY(writeSourcePicture(folder, QSize(10, 10), Qt::red));
        const QUuid article = db.addArticle(QStringLiteral("taken"));
        // Stored in the database but not in the list given to generate(). That list ends at
        // sequence 1, so the new row is given 2 and meets this one.
        QVERIFY(db.insertRows(QStringLiteral("Medien"),
                              {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("DOKUMENTART"),
                               QStringLiteral("QUELLE")},
                              {{article, 2, QStringLiteral("B"), QStringLiteral("late.pdf")}})
                    .isEmpty());
        Image image(db.connection, withPrefix, folder.path());
        const Image::Result result = image.generate(article, true, mediaRows(article, {"KMZ|x.png|1|main"}));
        QCOMPARE(int(result.outcome), int(Image::SaveFailed));
        QVERIFY(!result.detail.isEmpty());
        // The picture is written before the row is saved, so it has to be removed again when
        // saving fails. The source picture stays.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {"x.png"});
        // The row that was there first is neither replaced nor changed.
        QCOMPARE(db.mediaSourcesOf(article), QStringList {"2:late.pdf"});
    }
};

IV_TEST_CLASS(TestArticleProductImage)
#include "tst_article_product_image.moc"
