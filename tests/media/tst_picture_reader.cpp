/*
 * Checks how a picture is recognised, measured, decoded and scaled, using pictures built in memory
 * rather than stored samples. The helpers at the top make valid pictures and damage chosen header
 * bytes, and the data functions turn them into rows that state what must come out. Header and
 * decoder are tested on the same bytes, and the header also against Qt's own reader. The
 * allocation limit sits in persistent settings that the tests share, so a test that changes it
 * removes the key again at its end.
 */
#include "TestMain.h"
#include "TestPictures.h"

#include "core/OV_PictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using TestPictures::halfTransparent;
using TestPictures::opaque;
using TestPictures::encoded;

// Index 0 is fully transparent and index 1 opaque red, so the transparency sits in the colour
// table. Only the left half of the top row is red: 6 x 3 gives three red pixels and fifteen clear
// ones.
QImage palette(const QSize &size)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 255)});
    image.fill(0);
    for (int x = 0; x < size.width() / 2; ++x)
        image.setPixel(x, 0, 1);
    return image;
}

// A 2 x 1 GIF made by hand (Qt writes no GIF).
QByteArray handMadeGif()
{
    return QByteArray::fromHex("474946383961" "02000100" "800000" "000000" "ffffff"
                               "2c00000000020001000002024c01003b");
}

// A real JPEG whose frame header claims another size.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray jpeg = encoded(opaque(QSize(8, 8)), "jpeg");
    // FFC0 marks a baseline frame header. Two marker bytes, two length bytes and one precision
    // byte put the height at offset 5 and the width at offset 7, each with the high byte first:
    // 60000 is 0xEA60 and is stored as EA 60.
    const qsizetype sof = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    if (sof < 0)
        return QByteArray();
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xff);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xff);
    return jpeg;
}

// A linear congruential generator with a fixed start value gives the same pixels in each run. They
// compress badly, so half of such a file still ends inside the pixel data, and 300 x 300 pixels
// carry 270,000 bytes of colour.
QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

// Adds progressive scan and a text to plain encoding. A failed write gives an empty array, which
// headerAgreesWithQtReader rejects before it compares anything, so a missing image plugin can't
// pass for a refused header.
QByteArray written(const QImage &image, const char *format, bool progressive = false, const QString &text = QString())
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!text.isEmpty())
        writer.setText(QStringLiteral("Description"), text);
    return writer.write(image) ? bytes : QByteArray();
}

// bytes with the byte at the offset from the first marker (or chunk name) set.
QByteArray patched(QByteArray bytes, const QByteArray &at, int offset, char value)
{
    // Only the first match counts, and the offset may be negative to reach data ahead of it. No
    // match gives an empty array, which a nested call passes on.
    const qsizetype found = bytes.indexOf(at);
    if (found < 0)
        return QByteArray();
    bytes[found + offset] = value;
    return bytes;
}

// A PNG without its chunk of that name.
QByteArray withoutChunk(const QByteArray &png, const QByteArray &name)
{
    // The type follows a four-byte length, so a position below 4 means either no match (-1) or no
    // room for the length.
    const qsizetype type = png.indexOf(name);
    if (type < 4)
        return QByteArray();
    const qsizetype start = type - 4;
    const quint32 length = (quint32(uchar(png[start])) << 24) | (quint32(uchar(png[start + 1])) << 16)
                           | (quint32(uchar(png[start + 2])) << 8) | uchar(png[start + 3]);
    // The 12 stands for length, type and checksum at four bytes each, which the stored length does
    // not count. A palette of two colours has 6 data bytes, so 18 bytes are cut out.
    return png.left(start) + png.mid(start + 12 + length);
}

QImage grey16(const QSize &size)
{
    QImage image(size, QImage::Format_Grayscale16);
    image.fill(Qt::gray);
    return image;
}

const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                       "<rect width=\"40\" height=\"20\" fill=\"red\"/></svg>";

} // namespace

class TestPictureReader : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Returns an empty string when the file can't be opened or is written short. An empty array is
    // valid input and makes an empty file.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).remove(QLatin1String(OV_PictureReader::allocationLimitKey));
        QVERIFY(m_dir.isValid());
    }

    // An empty format means the header is not compared for that row. The alpha column counts only
    // where readable is true, so the false in the failing rows is just a filler.
    void reads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<bool>("readable");

        const QByteArray png = encoded(halfTransparent(QSize(30, 10)), "png");
        const QByteArray jpeg = encoded(opaque(QSize(100, 50)), "jpeg");
        QTest::newRow("jpeg") << "a.jpg" << jpeg << QByteArray("jpeg") << QSize(100, 50) << false << true;
        QTest::newRow("jpeg named png") << "a.png" << jpeg << QByteArray("jpeg") << QSize(100, 50) << false << true;
        QTest::newRow("png with alpha") << "b.png" << png << QByteArray("png") << QSize(30, 10) << true << true;
        QTest::newRow("png palette transparency") << "c.png" << encoded(palette(QSize(6, 3)), "png")
                                                  << QByteArray("png") << QSize(6, 3) << true << true;
        QTest::newRow("gif") << "d.gif" << handMadeGif() << QByteArray("gif") << QSize(2, 1) << false << true;
        QTest::newRow("tiff") << "e.tif" << encoded(opaque(QSize(12, 7)), "tiff") << QByteArray("tiff")
                              << QSize(12, 7) << false << true;
        QTest::newRow("webp") << "f.webp" << encoded(opaque(QSize(16, 9)), "webp") << QByteArray("webp")
                              << QSize(16, 9) << false << true;
        QTest::newRow("svg") << "g.svg" << svg << QByteArray("svg") << QSize(40, 20) << true << true;
        const QByteArray noisyPng = encoded(noise(QSize(64, 64)), "png");
        const QByteArray noisyJpeg = encoded(noise(QSize(64, 64)), "jpeg");
        // Half of the file still holds the complete header, so format and size are reported, but
        // decoding has to fail instead of handing out a partly filled picture.
        QTest::newRow("truncated png") << "h.png" << noisyPng.left(noisyPng.size() / 2) << QByteArray("png")
                                       << QSize(64, 64) << false << false;
        QTest::newRow("truncated jpeg") << "h.jpg" << noisyJpeg.left(noisyJpeg.size() / 2) << QByteArray("jpeg")
                                        << QSize(64, 64) << false << false;
        QTest::newRow("text named jpg") << "i.jpg" << QByteArray("no picture here\n") << QByteArray() << QSize()
                                        << false << false;
        QTest::newRow("bmp not accepted") << "j.bmp" << encoded(opaque(QSize(4, 4)), "bmp") << QByteArray()
                                          << QSize() << false << false;
        QTest::newRow("empty file") << "k.jpg" << QByteArray() << QByteArray() << QSize() << false << false;
        // The header is still reported as it stands in the file. At four bytes a pixel the claim
        // would need 14.4 billion bytes, so the read must end in an error.
        QTest::newRow("header claims 60000 x 60000") << "l.jpg" << jpegClaiming(60000, 60000) << QByteArray("jpeg")
                                                     << QSize(60000, 60000) << false << false;
    }
    void reads()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        QFETCH(bool, readable);
        const QString path = file(name, bytes);
        QVERIFY(!path.isEmpty());
        const OV_PictureReader::Header h = OV_PictureReader::header(path);
        if (!format.isEmpty()) {
            QCOMPARE(h.format, format);
            QCOMPARE(h.size, size);
        }
        const OV_Result<QImage> read = OV_PictureReader::read(path);
        // A failure becomes a null image here, so picture, ok flag and error text can all be
        // checked against one column: only a failure may carry a text.
        const QImage image = read.value_or(QImage());
        QCOMPARE(!image.isNull(), readable);
        QCOMPARE(read.ok(), readable);
        QCOMPARE(read.errorMessage().isEmpty(), readable);
        if (readable) {
            QVERIFY(h.isValid());
            QCOMPARE(image.size(), size);
            QCOMPARE(image.hasAlphaChannel(), alpha);
        }
    }

    // The header's size is the one Qt's reader states, for plain headers
    // and for the ones the reader refuses.
    void headerAgreesWithQtReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("qtStatesSize");

        const QByteArray jpeg = encoded(opaque(QSize(21, 13)), "jpeg");
        const QByteArray sof = QByteArray::fromHex("ffc0");
        QTest::newRow("jpeg") << jpeg << QByteArray("jpeg") << true;
        QTest::newRow("progressive jpeg") << written(opaque(QSize(33, 17)), "jpeg", true) << QByteArray("jpeg")
                                          << true;
        QTest::newRow("grey jpeg with comment")
            << written(opaque(QSize(9, 30)).convertToFormat(QImage::Format_Grayscale8), "jpeg", false,
                       QStringLiteral("a comment"))
            << QByteArray("jpeg") << true;
        // The array is copied because insert changes it in place. Index 2 lies right behind the
        // start marker, where extra FF bytes are legal padding.
        QTest::newRow("jpeg with fill bytes")
            << QByteArray(jpeg).insert(2, QByteArray::fromHex("ffff")) << QByteArray("jpeg") << true;
        // The explicit length 2 is needed: without it the literal would end at its first zero byte
        // and nothing would be inserted.
        QTest::newRow("jpeg with bytes between markers")
            << QByteArray(jpeg).insert(jpeg.indexOf(sof), QByteArray("\0\0", 2)) << QByteArray("jpeg") << true;
        // The frame header with the size is present here, but Qt states no size until it has
        // reached the start of the scan.
        QTest::newRow("jpeg cut before the scan") << jpeg.left(jpeg.indexOf(QByteArray::fromHex("ffda")))
                                                  << QByteArray("jpeg") << false;
        QTest::newRow("lossless jpeg frame") << patched(jpeg, sof, 1, char(0xc3)) << QByteArray("jpeg") << false;
        QTest::newRow("12-bit jpeg frame") << patched(jpeg, sof, 4, 12) << QByteArray("jpeg") << false;
        QTest::newRow("jpeg of width 0") << patched(patched(jpeg, sof, 7, 0), sof, 8, 0) << QByteArray("jpeg")
                                         << false;
        // Two bytes can express 65535, but libjpeg accepts at most 65500.
        QTest::newRow("jpeg 65535 wide") << jpegClaiming(65535, 8) << QByteArray("jpeg") << false;
        // Offset 11 holds the sampling factors of the first component, horizontal in the upper
        // four bits. 0x51 asks for 5 by 1, while 4 is the largest factor allowed.
        QTest::newRow("jpeg sampling 5") << patched(jpeg, sof, 11, 0x51) << QByteArray("jpeg") << false;
        // Offset 4 follows the marker and the length, and its lower four bits name the table. Only
        // 0 to 3 exist.
        QTest::newRow("jpeg huffman table 5") << patched(jpeg, QByteArray::fromHex("ffc4"), 4, 0x05)
                                              << QByteArray("jpeg") << false;

        const QByteArray png = encoded(opaque(QSize(19, 11)), "png");
        const QByteArray indexed = encoded(palette(QSize(6, 3)), "png");
        QTest::newRow("png") << png << QByteArray("png") << true;
        QTest::newRow("png with alpha") << encoded(halfTransparent(QSize(30, 10)), "png") << QByteArray("png")
                                        << true;
        QTest::newRow("png with palette") << indexed << QByteArray("png") << true;
        QTest::newRow("16-bit grey png") << encoded(grey16(QSize(7, 5)), "png") << QByteArray("png") << true;
        QTest::newRow("png data beyond 128 KiB") << encoded(noise(QSize(300, 300)), "png") << QByteArray("png")
                                                 << true;
        const QByteArray texted = written(opaque(QSize(8, 4)), "png", false, QStringLiteral("a text"));
        QTest::newRow("png with text") << texted << QByteArray("png") << true;
        // Offset -5 goes back over the four length bytes of the IDAT chunk to the last checksum
        // byte of the chunk in front of it. A damaged text chunk can be skipped, so the size must
        // still be found.
        QTest::newRow("png text with a bad checksum") << patched(texted, "IDAT", -5, 0x55) << QByteArray("png")
                                                      << true;
        // Four type bytes and 13 data bytes put the checksum at offset 17. This chunk is critical,
        // so damage to it is not forgiven.
        QTest::newRow("png header with a bad checksum") << patched(png, "IHDR", 17, 0x55) << QByteArray("png")
                                                        << false;
        QTest::newRow("png cut before the data") << png.left(png.indexOf("IDAT") - 4) << QByteArray("png") << false;
        QTest::newRow("palette png without palette") << withoutChunk(indexed, "PLTE") << QByteArray("png") << false;
    }
    void headerAgreesWithQtReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(bool, qtStatesSize);
        QVERIFY(!bytes.isEmpty());
        QBuffer qtBuffer(&bytes);
        QVERIFY(qtBuffer.open(QIODevice::ReadOnly));
        QImageReader qt(&qtBuffer, format);
        const QSize qtSize = qt.size();
        QCOMPARE(qtSize.isValid() && !qtSize.isEmpty(), qtStatesSize);
        // A second buffer over the same bytes starts at position 0, wherever Qt's reader left the
        // first one.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const OV_PictureReader::Header h = OV_PictureReader::header(&buffer);
        QCOMPARE(h.isValid(), qtStatesSize);
        if (qtStatesSize) {
            QCOMPARE(h.format, format);
            QCOMPARE(h.size, qtSize);
        }
    }

    void refusedBeforeDecodingAboveTheLimit()
    {
        // 1100 x 1000 pixels at four bytes each are 4,400,000 bytes, about 4.2 MiB: too much for a
        // limit of 4 and within a limit of 5.
        const QString path = file(QStringLiteral("limit.png"), encoded(opaque(QSize(1100, 1000)), "png"));
        QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        settings.setValue(QLatin1String(OV_PictureReader::allocationLimitKey), 4);
        settings.sync();
        const QString error = OV_PictureReader::read(path).errorMessage();
        QVERIFY2(error.contains(QLatin1String("4 MB")), qPrintable(error));
        // The file's header is intact, but it counts as invalid while the decoded picture would
        // exceed the limit.
        QVERIFY(!OV_PictureReader::header(path).isValid());
        settings.setValue(QLatin1String(OV_PictureReader::allocationLimitKey), 5);
        settings.sync();
        QCOMPARE(OV_PictureReader::read(path).value_or(QImage()).size(), QSize(1100, 1000));
        settings.remove(QLatin1String(OV_PictureReader::allocationLimitKey));
        QCOMPARE(OV_PictureReader::allocationLimitMb(), OV_PictureReader::defaultAllocationLimitMb);
    }

    // Inside a scope the limit stays as read when the scope was made, on
    // that thread only; after it, the setting counts again.
    void limitReadOncePerScope()
    {
        const QString path = file(QStringLiteral("scoped.png"), encoded(opaque(QSize(1100, 1000)), "png"));
        QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        const auto setLimit = [&settings](int mb) {
            settings.setValue(QLatin1String(OV_PictureReader::allocationLimitKey), mb);
            settings.sync();
        };
        setLimit(4);
        {
            const OV_PictureReader::LimitScope scope;
            setLimit(5);
            QCOMPARE(OV_PictureReader::allocationLimitMb(), 4);
            const QString error = OV_PictureReader::read(path).errorMessage();
            QVERIFY2(error.contains(QLatin1String("4 MB")), qPrintable(error));
            QVERIFY(!OV_PictureReader::header(path).isValid());
            {
                // The stored setting is already 5, so a nested scope that read it afresh would
                // show here. It takes over the outer 4, and its end must not end the outer scope.
                const OV_PictureReader::LimitScope inner;
                QCOMPARE(OV_PictureReader::allocationLimitMb(), 4);
            }
            QCOMPARE(OV_PictureReader::allocationLimitMb(), 4);
            int otherThread = 0;
            std::unique_ptr<QThread> thread(
                QThread::create([&otherThread] { otherThread = OV_PictureReader::allocationLimitMb(); }));
            thread->start();
            // Waiting comes before the comparison, because otherThread is written by the other
            // thread without a lock.
            QVERIFY(thread->wait());
            QCOMPARE(otherThread, 5);
        }
        QCOMPARE(OV_PictureReader::allocationLimitMb(), 5);
        QCOMPARE(OV_PictureReader::read(path).value_or(QImage()).size(), QSize(1100, 1000));
        settings.remove(QLatin1String(OV_PictureReader::allocationLimitKey));
        settings.sync();
        QCOMPARE(OV_PictureReader::allocationLimitMb(), OV_PictureReader::defaultAllocationLimitMb);
    }

    // The expected size is the largest one with the picture's proportions that fits the box: for
    // 100 x 50 in 40 x 40 the factor is min(0.4, 0.8) = 0.4, giving 40 x 20. Small pictures are
    // enlarged as well.
    void scales_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("jpeg down") << encoded(opaque(QSize(100, 50)), "jpeg") << QSize(40, 40) << QSize(40, 20);
        QTest::newRow("png up") << encoded(opaque(QSize(100, 50)), "png") << QSize(640, 640) << QSize(640, 320);
        QTest::newRow("svg drawn large") << svg << QSize(4000, 4000) << QSize(4000, 2000);
    }
    void scales()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const OV_Result<QImage> image = OV_PictureReader::read(&buffer, box);
        QVERIFY2(image.ok(), qPrintable(image.errorMessage()));
        QCOMPARE(image->size(), expected);
    }
};

IV_TEST_CLASS(TestPictureReader)

#include "tst_picture_reader.moc"
