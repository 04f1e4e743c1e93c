// Product-format pictures: numbers and names against the media rows of the
// back end, and the conversion of picture files into 640-pixel JPEGs.

#include "PictureDb.h"
#include "TestApplication.h"
#include "TestMain.h"
#include "TestPictures.h"

#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

IV_TEST_APPLICATION(QGuiApplication)

namespace {

using Pictures = OV_LIB_Import_Orvelo_Pictures;
using TestPictures::encoded;
using TestPictures::halfTransparent;
using TestPictures::opaque;

// Builds the set 0 to end - 1. Called with Pictures::numberCount - 1 it leaves just the last
// usable number free, with Pictures::numberCount it covers the whole range.
QSet<int> numbersUpTo(int end)
{
    QSet<int> numbers;
    for (int i = 0; i < end; ++i)
        numbers.insert(i);
    return numbers;
}

// Takes the first argument of each recorded signal in the order of emission, so a test can search
// the log as plain text. The spy has to exist before the calls whose log it should hold.
QStringList logLines(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &call : spy)
        lines.append(call.at(0).toString());
    return lines;
}

// An eight-bit palette picture whose second colour is transparent.
QImage paletteTransparent(const QSize &size)
{
    QImage image(size, QImage::Format_Indexed8);
    // The colour table has to be there before the pixels are set, because setPixel refuses an
    // index that the table does not hold.
    image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 0, 0)});
    // A new QImage has undefined content, so the loops set every pixel. At a width of 100 the
    // columns 0 to 49 get index 0 (opaque red) and 50 to 99 get index 1 (transparent).
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? 0 : 1);
    }
    return image;
}

// PNG signature and an IHDR chunk (with its checksum) claiming
// 60,000 x 60,000 RGBA pixels, the start of a compressed stream and the end.
QByteArray hugePngHeader()
{
    // At four bytes a pixel the claimed picture would need 14.4 billion bytes, while the array has
    // fewer than 100. A reader therefore has to refuse it by the claimed size, before it asks for
    // the memory.
    return QByteArray::fromHex("89504e470d0a1a0a"
                               "0000000d49484452" "0000ea60" "0000ea60" "0806000000" "80d27542"
                               "00000002494441547801ec1a7ed2" "0000000049454e44ae426082");
}

// A 2 x 1 GIF: a red pixel, then one of the transparent colour index 1.
QByteArray transparentGif()
{
    // The 2:1 shape scales to 640 x 320 like the 100 x 50 test pictures, with the red pixel as the
    // left half and the transparent one as the right, so the same corner checks fit.
    return QByteArray::fromHex("474946383961" "02000100" "800000" "ff0000" "000000"
                               "21f90401000001" "00" "2c00000000020001" "0000" "02" "02440a00" "3b");
}

// Opening with WriteOnly cuts off older content, and a short write counts as a failure. The folder
// must exist already. An empty array succeeds and leaves an empty file. The file is closed on
// return, so the bytes are there for the next reader.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The limits leave room because JPEG is lossy and pure white may come back slightly off. White
// needs green and blue above 240, isRed needs them below 60, so no pixel is both.
bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

// One database serves the whole class. Tests that need it start with ready(), which empties the
// media rows; the tests of names, numbers and file conversion do without it and still run when no
// database can be opened.
class TestProductPictures : public QObject
{
    Q_OBJECT
    PictureDb db;
    // The set-up error kept from initTestCase; empty means the database can be used.
    QString problem;

    // Makes a new object for each call, because the numbers an object has handed out stay taken in
    // it and would change the results of the next data row. The second argument "b" is the letter
    // that ends each name before ".jpg".
    std::unique_ptr<Pictures> pictures(const QString &prefix = QStringLiteral("ab"))
    {
        auto p = std::make_unique<Pictures>(prefix, QStringLiteral("b"));
        p->setDbConnection(db.connection);
        return p;
    }
    // Must come first in a database test, before rows are added. The macros in here return from
    // this helper and not from the test that called it, so the caller has to look at problem and
    // currentTestFailed() itself before it goes on.
    void ready()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        const QString cleared = db.clearMedia();
        QVERIFY2(cleared.isEmpty(), qPrintable(cleared));
    }

private Q_SLOTS:
    // The error is stored and not raised here, because QtTest runs no test function at all after a
    // failure in initTestCase.
    void initTestCase() { problem = db.setUp(QStringLiteral("pictures")); }
    void cleanupTestCase() { db.tearDown(); }

    // The expected name is the folder of the path, the prefix in lower case, the number padded to
    // five digits, the letter "b" and ".jpg", whatever suffix the path had. With "ab" and 4711
    // that gives ab04711b.jpg.
    void nextImageName_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("lower-cased prefix, zero") << "AB" << "x.png" << 0 << "ab00000b.jpg";
        QTest::newRow("four digits padded") << "ab" << "x.png" << 4711 << "ab04711b.jpg";
        QTest::newRow("five digits") << "ab" << "x.png" << 12345 << "ab12345b.jpg";
        // Backslashes of the folder come back as forward slashes.
        QTest::newRow("windows folder") << "ab" << "D:\\pics\\x.png" << 7 << "D:/pics/ab00007b.jpg";
        QTest::newRow("relative folder") << "ab" << "sub/dir/x.jpg" << 7 << "sub/dir/ab00007b.jpg";
        // The folder of a web address is no place for a local file, so the bare name is expected.
        QTest::newRow("web address") << "ab" << "https://host/pics/x.png" << 7 << "ab00007b.jpg";
        QTest::newRow("bare file name") << "ab" << "x.png" << 7 << "ab00007b.jpg";
        // Replacing the text "x.png" throughout the path would rename the folder too. Just the
        // last part may change.
        QTest::newRow("folder named like the file") << "ab" << "x.png/x.png" << 1 << "x.png/ab00001b.jpg";
    }
    void nextImageName()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, path);
        QFETCH(int, number);
        QFETCH(QString, name);
        // No database connection is set: building a name must not need one.
        Pictures p(prefix, QStringLiteral("b"));
        QCOMPARE(p.nextImageName(path, number), name);
    }

    // Every number handed out stays taken; the numbers given are marked.
    void firstFreeNumberHandsOutEachNumberOnce()
    {
        Pictures p(QStringLiteral("ab"), QStringLiteral("b"));
        // The given numbers add up over the calls. After {0, 1, 3} the lowest free number is 2,
        // which is then taken as well, so the next call gives 4, and with 5 and 7 marked the one
        // after gives 6.
        QCOMPARE(p.firstFreeNumber({0, 1, 3}), 2);
        QCOMPARE(p.firstFreeNumber(), 4);
        QCOMPARE(p.firstFreeNumber({5, 7}), 6);
        // -4 and 100000 have no five-digit form and must not disturb the search. 0 to 7 are taken
        // by now, so the answer is 8.
        QCOMPARE(p.firstFreeNumber({99999, -4, 100000}), 8);
        // Taken numbers belong to one object, so a new one without loaded rows starts at 0 again.
        Pictures fresh(QStringLiteral("ab"), QStringLiteral("b"));
        QCOMPARE(fresh.firstFreeNumber(), 0);
        QCOMPARE(fresh.firstFreeNumber(), 1);
    }

    // With every number used there is no number, not a second 0.
    void allNumbersUsedGivesNone()
    {
        Pictures p(QStringLiteral("ab"), QStringLiteral("b"));
        QSignalSpy log(&p, &Pictures::log_output);
        // All numbers but the last are marked, so the last one is handed out and the range is full
        // from here on.
        QCOMPARE(p.firstFreeNumber(numbersUpTo(Pictures::numberCount - 1)), Pictures::numberCount - 1);
        // Asked twice, because the exhausted state has to last: a search that wraps around would
        // hand out a number a second time.
        QCOMPARE(p.firstFreeNumber(), -1);
        QCOMPARE(p.firstFreeNumber(), -1);
        QVERIFY(logLines(log).contains(QStringLiteral("No more free numbers. You cannot import any more Orvelo images.")));
    }

    // The sources of the first list are stored with the default kind of addMedia, those of the
    // second with the kind "KMZ", which must not count. The last column holds the numbers expected
    // to be read from the names.
    void loadUsedNumbers_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("productSources");
        QTest::addColumn<QStringList>("otherSources");
        QTest::addColumn<QList<int>>("used");
        QTest::newRow("none") << "ab" << QStringList() << QStringList {"ab00001b.jpg"} << QList<int>();
        // The folder may be divided off by either kind of slash, and the suffix may be in
        // capitals.
        QTest::newRow("names and folders")
            << "ab" << QStringList {"ab00000b.jpg", "media/ab00042b.jpg", "sub\\ab00043b.jpg", "ab99999b.JPG"}
            << QStringList() << QList<int> {0, 42, 43, 99999};
        // Each source misses the name pattern in at least one way: too few digits, no digits, too
        // many digits, another prefix, no prefix, another end letter, an empty text, and an
        // address without end letter and suffix.
        QTest::newRow("no numbers") << "ab"
                                    << QStringList {"ab0042b.jpg", "abxxxxxb.jpg", "ab000421b.jpg", "xy00044z.jpg",
                                                    "00045.jpg", "ab00046c.jpg", "", "https://h/p/ab00047"}
                                    << QStringList() << QList<int>();
        QTest::newRow("other kinds do not count")
            << "ab" << QStringList {"ab00002b.jpg"} << QStringList {"ab00001b.jpg", "ab00000b.jpg"} << QList<int> {2};
        // The prefix matches in any case, both in the argument and in the stored name.
        QTest::newRow("capital prefix") << "AB" << QStringList {"ab00007b.jpg", "AB00008b.jpg"} << QStringList()
                                        << QList<int> {7, 8};
        // The query part behind the file name must not hide the number.
        QTest::newRow("web address") << "ab" << QStringList {"https://host/p/ab00009b.jpg?x=1"} << QStringList()
                                     << QList<int> {9};
    }
    void loadUsedNumbers()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        QFETCH(QString, prefix);
        QFETCH(QStringList, productSources);
        QFETCH(QStringList, otherSources);
        QFETCH(QList<int>, used);
        QString error = db.addMedia(productSources);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = db.addMedia(otherSources, QStringLiteral("KMZ"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto p = pictures(prefix);
        QSignalSpy log(p.get(), &Pictures::log_output);
        const QSet<int> expected(used.begin(), used.end());
        QCOMPARE(p->loadUsedNumbers(), expected);
        // Without product rows the one message is that nothing was found. With numbers, the count
        // has to be among the messages. Rows that hold no number leave the log unchecked.
        if (productSources.isEmpty())
            QCOMPARE(logLines(log), QStringList {"No Orvelo pictures found!"});
        else if (!used.isEmpty())
            QVERIFY(logLines(log).contains(QStringLiteral("Found %1 numbers in the DB").arg(used.size())));
        // Works out the lowest free number independently of the tested class: {0, 42, 43, 99999}
        // gives 1 and {2} gives 0. That shows the loaded numbers are also marked for
        // firstFreeNumber and not merely returned.
        int lowest = 0;
        while (expected.contains(lowest))
            ++lowest;
        QCOMPARE(p->firstFreeNumber(), lowest);
    }

    // Names come from the rows read once: rows written later do not count,
    // names given out by the object do.
    void imageNameExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // An empty name counts as existing, so code that looks for a free name cannot settle on
        // it.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a product row's source") << "ab00000b.jpg" << true;
        QTest::newRow("in a folder") << "sub/ab00001b.jpg" << true;
        // The folder is part of the name: a row holds sub/ab00001b.jpg, which does not occupy
        // ab00001b.jpg.
        QTest::newRow("other folder") << "ab00001b.jpg" << false;
        QTest::newRow("only another kind's source") << "ab00005b.jpg" << false;
        QTest::newRow("written after the load") << "ab00006b.jpg" << false;
    }
    void imageNameExists()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QString error = db.addMedia({"ab00000b.jpg", "sub/ab00001b.jpg"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = db.addMedia({"ab00005b.jpg"}, QStringLiteral("KMZ"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto p = pictures();
        // Has to stand between the two inserts. The row added after it is the one that the data
        // row "written after the load" expects not to be seen.
        p->loadUsedNumbers();
        error = db.addMedia({"ab00006b.jpg"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(p->imageNameExists(name), exists);
    }

    // A name a row already holds is skipped for the next free number; every
    // name is given once; with no number left there is no name.
    void nextFreeImageNameSkipsTakenNames()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        // Both numbers count whatever folder they stand in: 0 and 2 are used, which leaves 1 for
        // the first name, then 3, then 4. The change from "pics" to no folder does not start the
        // count again.
        const QString error = db.addMedia({"ab00002b.jpg", "pics/ab00000b.jpg"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto p = pictures();
        QSignalSpy log(p.get(), &Pictures::log_output);
        // loadUsedNumbers is not called in this test, so nextFreeImageName has to take the stored
        // rows into account by itself.
        QCOMPARE(p->nextFreeImageName(QStringLiteral("pics/one.png")), QStringLiteral("pics/ab00001b.jpg"));
        QCOMPARE(p->nextFreeImageName(QStringLiteral("pics/one.png")), QStringLiteral("pics/ab00003b.jpg"));
        QCOMPARE(p->nextFreeImageName(QStringLiteral("two.png")), QStringLiteral("ab00004b.jpg"));
        QVERIFY(p->imageNameExists(QStringLiteral("pics/ab00003b.jpg")));
        // Called for its side effect of marking the whole range. The result does not matter here.
        p->firstFreeNumber(numbersUpTo(Pictures::numberCount));
        QCOMPARE(p->nextFreeImageName(QStringLiteral("three.png")), QString());
        QVERIFY(logLines(log).contains(QStringLiteral("No more free numbers. You cannot import any more Orvelo images.")));
    }

    // A prefix with a dot makes names whose number is not read back: the
    // name a row holds is still not given again.
    void nameTakenWithoutItsNumberMovesOn()
    {
        ready();
        // A skip or a failure in the helper ends the test here.
        if (!problem.isEmpty() || QTest::currentTestFailed())
            return;
        // The prefix "v.1" with number 0 makes exactly this name. As the 0 is not read back, the
        // search offers number 0 first, meets the row that holds v.100000b.jpg and has to go on to
        // number 1.
        const QString error = db.addMedia({"v.100000b.jpg"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto p = pictures(QStringLiteral("v.1"));
        QCOMPARE(p->loadUsedNumbers(), QSet<int>());
        QCOMPARE(p->nextFreeImageName(QStringLiteral("a.png")), QStringLiteral("v.100001b.jpg"));
    }

    // The width is expected to become 640 for small and large sources alike, with the height
    // following the ratio: 100 x 50 and 1600 x 800 both give 640 x 320, 64 x 64 gives 640 x 640.
    // whiteRight marks sources whose right side is transparent and must turn white, since JPEG has
    // no transparency.
    void copyPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("whiteRight");
        const QSize wide(100, 50);
        QTest::newRow("jpeg 100x50") << encoded(opaque(wide), "jpeg") << "a.jpg" << QSize(640, 320) << false;
        QTest::newRow("png with alpha") << encoded(halfTransparent(wide), "png") << "a.png" << QSize(640, 320) << true;
        QTest::newRow("png palette transparency")
            << encoded(paletteTransparent(wide), "png") << "a.png" << QSize(640, 320) << true;
        QTest::newRow("gif transparency") << transparentGif() << "a.gif" << QSize(640, 320) << true;
        QTest::newRow("tiff") << encoded(opaque(QSize(64, 64)), "tiff") << "a.tif" << QSize(640, 640) << false;
        QTest::newRow("webp with alpha") << encoded(halfTransparent(wide), "webp") << "a.webp" << QSize(640, 320)
                                         << true;
        // The rectangle covers the left half of the drawing. The uncovered right half is
        // transparent and has to come out white.
        QTest::newRow("svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                                           "<rect width='100' height='100' fill='red'/></svg>")
                             << "a.svg" << QSize(640, 320) << true;
        QTest::newRow("large png scaled down") << encoded(opaque(QSize(1600, 800)), "png") << "a.png" << QSize(640, 320)
                                               << false;
        // The content decides the format, so a PNG is read correctly under a .jpg name.
        QTest::newRow("png named .jpg") << encoded(opaque(wide), "png") << "a.jpg" << QSize(640, 320) << false;
        QTest::newRow("windows separators") << encoded(opaque(wide), "png") << "sub\\a.png" << QSize(640, 320) << false;
    }
    void copyPicture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sourceName);
        QFETCH(QSize, size);
        QFETCH(bool, whiteRight);
        // An empty array means the test picture itself was not made. Stopping here keeps that
        // apart from a failure of copyPicture.
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src/sub")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
        // The file is written under forward slashes, while copyPicture gets the source name
        // unchanged and has to translate "sub\a.png" itself.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("src/") + QString(sourceName).replace('\\', '/')), bytes));
        QFile file;
        QVERIFY(Pictures::copyPicture(sourceName, QStringLiteral("ab00001b.jpg"), dir.filePath(QStringLiteral("src")),
                                      dir.filePath(QStringLiteral("out")), file));
        QImageReader reader(dir.filePath(QStringLiteral("out/ab00001b.jpg")));
        // Needed before format() is asked: the answer must come from the bytes written and not
        // from the .jpg name.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        QCOMPARE(written.size(), size);
        QVERIFY(!isWhite(written.pixel(5, 5)));
        // Five pixels in from the corner, at 640 x 320 the point (635, 315), to keep clear of the
        // blending that scaling causes at edges.
        const QRgb right = written.pixel(size.width() - 5, size.height() - 5);
        QCOMPARE(isWhite(right), whiteRight);
        if (whiteRight)
            QVERIFY(isRed(written.pixel(5, 5)));
    }

    // A source that is no picture writes nothing and an older picture under
    // the target name stays as it was.
    void copyPictureRefuses_data()
    {
        // The last column is a part of the message that copyPicture must log, so a refusal for the
        // wrong reason fails too.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("why");
        const QByteArray png = encoded(opaque(QSize(20, 20)), "png");
        QTest::newRow("text named .jpg") << QByteArray("just some text\n") << "a.jpg" << "null image";
        // The first half keeps the header intact, so the damage shows only once the pixels are
        // decoded.
        QTest::newRow("truncated png") << png.left(png.size() / 2) << "a.png" << "null image";
        QTest::newRow("empty file") << QByteArray() << "a.png" << "null image";
        QTest::newRow("header claims 60000 x 60000") << hugePngHeader() << "a.png" << "60000 x 60000 pixels exceeds the limit";
        QTest::newRow("missing file") << QByteArray() << "missing.png" << "can not be read";
        // A valid picture does exist at this path, beside the source folder. Only the folder rule
        // can refuse it.
        QTest::newRow("source leaves its folder") << png << "../outside.png" << "not inside its folder";
        QTest::newRow("web source") << png << "http://host/a.png" << "not inside its folder";
    }
    void copyPictureRefuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sourceName);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("outside.png")), bytes));
        // Must stand before the call. It expects one info message that contains the text, and
        // QtTest fails the test if the message does not come.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(why)));
        // missing.png is left unwritten so that it really is missing, and a web address is no path
        // to write to.
        if (sourceName != QLatin1String("missing.png") && !sourceName.startsWith(QLatin1String("http")))
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("src/") + sourceName), bytes));
        const QString target = dir.filePath(QStringLiteral("out/ab00001b.jpg"));
        // A valid older JPEG under the target name. Writing straight into the target, or deleting
        // it before the source has been read, would show in the comparison below.
        const QByteArray old = encoded(opaque(QSize(8, 8)), "jpeg");
        QVERIFY(writeBytes(target, old));
        QFile file;
        QVERIFY(!Pictures::copyPicture(sourceName, QStringLiteral("ab00001b.jpg"), dir.filePath(QStringLiteral("src")),
                                       dir.filePath(QStringLiteral("out")), file));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);
        // Hidden files are listed as well, so a temporary file left behind after a refusal would
        // be found.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList {"ab00001b.jpg"});
    }

    // A target name from data cannot lead out of the target folder.
    void copyPictureKeepsTheTargetInside()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
        // The source is a good picture, so the target name is the one reason left to refuse.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("src/a.png")), encoded(opaque(QSize(20, 20)), "png")));
        QFile file;
        QVERIFY(!Pictures::copyPicture(QStringLiteral("a.png"), QStringLiteral("../escaped.jpg"),
                                       dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out")), file));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escaped.jpg"))));
    }
};

// The .moc file has to be included after the class, because a class with Q_OBJECT is declared in
// this source file and not in a header.
IV_TEST_CLASS(TestProductPictures)
#include "tst_product_pictures.moc"
