// The thumbnail cache: loads on the pool, kept scaled, bounded by bytes with
// the least recently used dropped, the source cell behind proxies
// repainted; the delegate's picture placement and frame.

#include "MediaTestFiles.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "gui/media/OV_ImageDelegate.h"
#include "media/OV_ImageCache.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

// Runs the cache against real picture files and a real item model. A request is answered at once,
// with null while the picture still has to be loaded, and its arrival shows as dataChanged on the
// model. A helper waits for that signal, so a test can ask for an image as if the load were
// immediate; where the miss itself matters, a test calls image() directly with its own spy. Caches
// are local to a test, while the model is shared and rebuilt before each one.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

class TestImageCache : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QStandardItemModel model;

    QString picture(const QString &name, const QSize &size, Qt::GlobalColor colour = Qt::red)
    {
        const QString path = dir.filePath(name);
        MediaTestFiles::writePicture(path, size, colour);
        return QUrl::fromLocalFile(path).toString();
    }
    // The key's image once its load has finished.
    const QImage *loaded(OV_ImageCache &cache, const QString &key, const QModelIndex &index)
    {
        if (const QImage *image = cache.image(key, index))
            return image;
        // The call above has started the load and the spy is attached afterwards, which relies on
        // the change being signalled from the event loop, run again inside wait(). A timeout gives
        // null, which callers check.
        QSignalSpy repainted(index.model(), &QAbstractItemModel::dataChanged);
        if (!repainted.wait(10000))
            return nullptr;
        return cache.image(key, index);
    }

private Q_SLOTS:
    void init()
    {
        // Drops the picture keys and sort values of earlier tests along with the rows. The proxy
        // test needs all four rows and both columns, as it expects cell (3, 1).
        model.clear();
        model.setRowCount(4);
        model.setColumnCount(2);
    }

    void imagesAreKeptScaled()
    {
        OV_ImageCache cache;
        cache.setThumbnailSize(QSize(64, 64));
        const QString big = picture(QStringLiteral("gross.png"), QSize(400, 100));
        const QString small = picture(QStringLiteral("klein.png"), QSize(10, 20));
        const QImage *image = loaded(cache, big, model.index(0, 1));
        QVERIFY(image);
        // 400 x 100 shrinks by 64/400 to 64 x 16, keeping its proportions; the 10 x 20 picture
        // below already fits and is not enlarged.
        QCOMPARE(image->size(), QSize(64, 16));
        image = loaded(cache, small, model.index(1, 1));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(10, 20));
        // Unreadable: a null image, cached like any other.
        const QImage *none = loaded(cache, QUrl::fromLocalFile(dir.filePath(QStringLiteral("fehlt.png"))).toString(),
                                    model.index(2, 1));
        QVERIFY(none);
        QVERIFY(none->isNull());
    }

    void boundedByBytes()
    {
        OV_ImageCache cache;
        cache.setThumbnailSize(QSize(64, 64));
        // 64 x 64 RGB32 pictures of 16 KiB each; room for three.
        cache.setMaxBytes(3 * 16 * 1024);
        QStringList keys;
        for (int i = 0; i < 4; ++i)
            keys.append(picture(QStringLiteral("b%1.png").arg(i), QSize(64, 64)));
        for (int i = 0; i < 3; ++i)
            QVERIFY(loaded(cache, keys.at(i), model.index(0, 0)));
        QCOMPARE(cache.bytes(), 3 * 16 * 1024);
        // The first one used again: the second is the least recently used.
        QVERIFY(cache.image(keys.at(0), model.index(0, 0)));
        // The limit was exactly reached, so the fourth picture needs room. The order of use is now
        // 1, 2, 0: picture 1 goes and 0 survives.
        QVERIFY(loaded(cache, keys.at(3), model.index(0, 0)));
        QVERIFY(cache.bytes() <= cache.maxBytes());
        QVERIFY(cache.image(keys.at(0), model.index(0, 0)));
        // The spy comes before the request here, because asking for the dropped picture both
        // proves the miss and starts its reload.
        QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(!cache.image(keys.at(1), model.index(0, 0)));
        QVERIFY(repainted.wait(10000));
        QVERIFY(cache.image(keys.at(1), model.index(0, 0)));
    }

    void twoPaintsBeforeTheLoadGiveOneEntry()
    {
        OV_ImageCache cache;
        const QString key = picture(QStringLiteral("zwei.png"), QSize(8, 8));
        QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(!cache.image(key, model.index(0, 0)));
        QVERIFY(!cache.image(key, model.index(0, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(repainted.count(), 2, 10000);
        // An 8 x 8 picture takes 256 bytes at four bytes a pixel, but one entry counts as 1024; a
        // second entry would make it 2048.
        QCOMPARE(cache.bytes(), 1024);
    }

    void sourceCellBehindProxiesIsRepainted()
    {
        OV_ImageCache cache;
        QSortFilterProxyModel inner;
        inner.setSourceModel(&model);
        QSortFilterProxyModel outer;
        outer.setSourceModel(&inner);
        outer.sort(0, Qt::DescendingOrder);
        // The proxy re-sorts as values arrive, so source row 3 with the highest value ends up on
        // top. The spy is set later, because setData() emits dataChanged too.
        for (int r = 0; r < 4; ++r)
            model.setData(model.index(r, 0), r);
        const QModelIndex shown = outer.index(0, 1);
        QCOMPARE(inner.mapToSource(outer.mapToSource(shown)).row(), 3);
        QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(!cache.image(picture(QStringLiteral("proxy.png"), QSize(4, 4)), shown));
        QVERIFY(repainted.wait(10000));
        QCOMPARE(repainted.first().at(0).toModelIndex(), model.index(3, 1));
    }

    void delegatePaintsScaledAndFramed_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("withImage");
        QTest::newRow("unselected with image") << false << true;
        QTest::newRow("selected with image") << true << true;
        QTest::newRow("selected without cache") << true << false;
        QTest::newRow("unselected without cache") << false << false;
    }
    void delegatePaintsScaledAndFramed()
    {
        QFETCH(bool, selected);
        QFETCH(bool, withImage);
        OV_ImageCache cache;
        const QString key = picture(QStringLiteral("blau.png"), QSize(200, 100), Qt::blue);
        model.setData(model.index(0, 0), key, OV_ImageDelegate::SourceRole);
        // Loading beforehand lets the single paint() below find the picture; a miss would only
        // start the load.
        if (withImage)
            QVERIFY(loaded(cache, key, model.index(0, 0)));
        OV_ImageDelegate delegate;
        if (withImage)
            delegate.setImageCache(&cache);
        QImage canvas(QSize(70, 70), QImage::Format_RGB32);
        // Black is neither a frame colour nor the picture's, so the colours matched below must
        // come from the delegate.
        canvas.fill(Qt::black);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 10, 50, 50);
        option.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
        option.decorationSize = QSize(48, 32);
        {
            QPainter painter(&canvas);
            delegate.paint(&painter, option, model.index(0, 0));
        }
        // The frame one pixel inside the cell.
        const QColor frame = selected ? QColor(Qt::gray) : QColor(Qt::white);
        QCOMPARE(canvas.pixelColor(11, 30), frame);
        QCOMPARE(canvas.pixelColor(35, 11), frame);
        if (withImage) {
            // 200 x 100 into 50 x 50: 50 x 25, centred vertically.
            QCOMPARE(canvas.pixelColor(35, 35), QColor(Qt::blue));
            // The picture starts near y = 10 + (50 - 25) / 2 = 22 and ends near 47, so 23 lies
            // inside while 20 and 49 fall in the bands above and below it.
            QCOMPARE(canvas.pixelColor(35, 23), QColor(Qt::blue));
            QVERIFY(canvas.pixelColor(35, 20) != QColor(Qt::blue));
            QVERIFY(canvas.pixelColor(35, 49) != QColor(Qt::blue));
        } else {
            QVERIFY(canvas.pixelColor(35, 35) != QColor(Qt::blue));
        }
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(48, 32));
    }
};

IV_TEST_CLASS(TestImageCache)
#include "tst_image_cache.moc"
