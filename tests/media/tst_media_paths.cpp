/*
 * Tests how the import controller finds the media folder of the current client, joins a source to
 * it and loads the picture found there. TestMediaPaths works on path text alone and creates no
 * files. TestLoadImage writes pictures once into a temporary folder and gives each run a new
 * controller; its sources end in one of three ways: a request with a pixmap, a request with a null
 * pixmap, or no request at all.
 */
#include "MediaTestFiles.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "media/OV_ImportMediaController.h"
#include "media/OV_LoadRequest.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// Pixmaps need a QGuiApplication; a QCoreApplication would not do for the requests' pixmap().
IV_TEST_APPLICATION(QGuiApplication)

namespace {

const QUuid mediaClient = QUuid::fromString(QStringLiteral("{6f1c7a52-1d1e-4c55-9a0e-2b8f3d0c9a11}"));
// Lets a test switch clients; TestLoadImage sets no path for this one and uses it as the client
// without a folder.
const QUuid otherClient = QUuid::fromString(QStringLiteral("{0b5e2d14-8a7c-4f0e-b3a1-5d9c6e7f8a22}"));

using MediaTestFiles::writePicture;

} // namespace

class TestMediaPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void currentMediaPathFollowsTheClient()
    {
        OV_ImportMediaController controller;
        QVERIFY(controller.currentMediaPath().isEmpty());
        controller.setMediaPath(mediaClient, QStringLiteral("/srv/media/kunde-ä"));
        controller.setMediaPath(otherClient, QStringLiteral("/srv/other"));
        // Two paths are known, but none counts until a client is chosen.
        QVERIFY(controller.currentMediaPath().isEmpty());
        controller.setCurrentClient(mediaClient);
        QCOMPARE(controller.currentMediaPath(), QStringLiteral("/srv/media/kunde-ä"));
        controller.setCurrentClient(otherClient);
        QCOMPARE(controller.currentMediaPath(), QStringLiteral("/srv/other"));
        // Replacing the path of the current client takes effect at once, without choosing the
        // client again.
        controller.setMediaPath(otherClient, QStringLiteral("/srv/replaced"));
        QCOMPARE(controller.currentMediaPath(), QStringLiteral("/srv/replaced"));
        controller.setCurrentClient(QUuid());
        QVERIFY(controller.currentMediaPath().isEmpty());
    }

    void localMediaPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes") << "/m" << "img\\x.png" << "/m/img/x.png";
        QTest::newRow("web source with query") << "/m" << "http://h.example/a/b.jpg?size=2" << "/m/b.jpg";
        QTest::newRow("https") << "/m" << "https://h.example/%C3%BC%20x.jpg" << "/m/ü x.jpg";
        QTest::newRow("capital HTTP is local") << "/m" << "HTTP_bilder/c.jpg" << "/m/HTTP_bilder/c.jpg";
        QTest::newRow("folder ends in slash") << "/m/" << "a.jpg" << "/m/a.jpg";
        // The folder is used as given: its backslashes stay, unlike those of a source, and a
        // trailing separator of either kind is not doubled.
        QTest::newRow("folder ends in backslash") << "C:\\media\\" << "a.jpg" << "C:\\media\\a.jpg";
        // Joined without cleaning: /m, a slash and /etc/passwd give the double slash, which still
        // names a file below /m.
        QTest::newRow("absolute source stays below") << "/m" << "/etc/passwd" << "/m//etc/passwd";
        QTest::newRow("real-world name") << "/m" << "Größe 📦\\名称.png" << "/m/Größe 📦/名称.png";
        QTest::newRow("no folder") << "" << "a.jpg" << "";
        QTest::newRow("parent folder") << "/m" << "..\\geheim.jpg" << "";
        // Counted by depth: a goes down to 1, the two dot pairs go to 0 and then to -1, which is
        // above /m, so the result is empty. The next row reaches 0 and no lower, and keeps its
        // dots.
        QTest::newRow("deeper escape") << "/m" << "a/../../x/y.jpg" << "";
        QTest::newRow("inner dots stay") << "/m" << "a/../b.jpg" << "/m/a/../b.jpg";
        QTest::newRow("web file name with dots") << "/m" << "http://h.example/x/..%2F..%2Fz.jpg" << "/m/z.jpg";
    }
    void localMediaPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, source);
        OV_ImportMediaController controller;
        // The "no folder" row leaves the client current but without a path.
        if (!folder.isEmpty())
            controller.setMediaPath(mediaClient, folder);
        controller.setCurrentClient(mediaClient);
        QTEST(controller.localMediaPath(source), "expected");
    }
};

class TestLoadImage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString media;
    std::unique_ptr<OV_ImportMediaController> controller;

    // The caller owns the returned request, hence the unique_ptr. Null means the source was not
    // accepted for loading; a file that is missing or unreadable as a picture still gives a
    // request, with a null pixmap.
    std::unique_ptr<OV_LoadRequest> load(const QString &source, const QSize &size = QSize(20, 20))
    {
        return std::unique_ptr<OV_LoadRequest>(controller->loadImage(source, size));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        media = dir.filePath(QStringLiteral("medien"));
        QVERIFY(writePicture(media + QStringLiteral("/bild.png"), QSize(40, 20)));
        QVERIFY(writePicture(media + QStringLiteral("/Größe 📦/名称.png"), QSize(10, 30)));
        QVERIFY(writePicture(dir.filePath(QStringLiteral("ausserhalb.png")), QSize(8, 8)));
        QFile text(media + QStringLiteral("/kein-bild.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is no picture\n");
        text.close();
        // Opening a pipe for reading blocks until someone writes to it, and nobody does here. The
        // "pipe" row would hang if the loader opened whatever bears the name.
        QCOMPARE(::mkfifo(QFile::encodeName(media + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    }
    void init()
    {
        controller = std::make_unique<OV_ImportMediaController>();
        controller->setMediaPath(mediaClient, media);
        controller->setCurrentClient(mediaClient);
    }

    void localSources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("expected");
        // Pictures are fitted into 20 x 20 with their proportions kept: 40 x 20 is halved to 20 x
        // 10.
        QTest::newRow("file name") << "bild.png" << QSize(20, 10);
        // 10 x 30 is limited by its height: the width is 10 * 20 / 30 = 6.67, cut to 6.
        QTest::newRow("backslash path") << "Größe 📦\\名称.png" << QSize(6, 20);
        QTest::newRow("encoded name") << "Gr%C3%B6%C3%9Fe%20%F0%9F%93%A6/%E5%90%8D%E7%A7%B0.png" << QSize(6, 20);
        // A default QSize is invalid and stands for a null pixmap.
        QTest::newRow("missing file") << "fehlt.png" << QSize();
        QTest::newRow("no picture") << "kein-bild.png" << QSize();
        QTest::newRow("pipe") << "pipe.png" << QSize();
    }
    void localSources()
    {
        QFETCH(QString, source);
        QFETCH(QSize, expected);
        std::unique_ptr<OV_LoadRequest> request = load(source);
        QVERIFY(request);
        // Local files are read before loadImage returns, so the pixmap can be used straight away.
        QVERIFY(!request->isPending());
        QCOMPARE(request->pixmap().isNull(), !expected.isValid());
        if (expected.isValid())
            QCOMPARE(request->pixmap().size(), expected);
    }

    void fileUrls()
    {
        const QUrl absolute = QUrl::fromLocalFile(media + QStringLiteral("/bild.png"));
        std::unique_ptr<OV_LoadRequest> request(controller->loadImage(absolute, QSize(10, 10)));
        QVERIFY(request);
        QCOMPARE(request->pixmap().size(), QSize(10, 5));
        // The same as text.
        request = load(absolute.toString(), QSize(40, 40));
        QVERIFY(request);
        // The same 40 x 20 picture in a 40 x 40 box keeps its full size; in the 10 x 10 box above
        // it shrank to 10 x 5.
        QCOMPARE(request->pixmap().size(), QSize(40, 20));
        request = load(QUrl::fromLocalFile(media + QStringLiteral("/fehlt.png")).toString());
        QVERIFY(request);
        QVERIFY(request->pixmap().isNull());
    }

    void sourcesThatLoadNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withFolder");
        // init sets no web client, so http and https sources give no request here; with one set,
        // loadImage returns a pending request.
        QTest::newRow("web") << "http://bilder.example/bild.png" << true;
        QTest::newRow("https") << "https://bilder.example/bild.png" << true;
        QTest::newRow("ftp") << "ftp://bilder.example/bild.png" << true;
        QTest::newRow("mailto") << "mailto:a@b.example" << true;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << true;
        QTest::newRow("no folder") << "bild.png" << false;
        // This file does exist beside the media folder, so the refusal comes from its place and
        // not from a missing file.
        QTest::newRow("outside the folder") << "../ausserhalb.png" << true;
        QTest::newRow("the folder itself") << "" << true;
    }
    void sourcesThatLoadNothing()
    {
        QFETCH(QString, source);
        QFETCH(bool, withFolder);
        if (!withFolder)
            controller->setCurrentClient(otherClient);
        QVERIFY(!load(source));
    }

    void picturesAreCachedBySizeAndContent()
    {
        const QString name = QStringLiteral("wechsel.png");
        QVERIFY(writePicture(media + QLatin1Char('/') + name, QSize(40, 40)));
        std::unique_ptr<OV_LoadRequest> first = load(name);
        std::unique_ptr<OV_LoadRequest> second = load(name);
        QCOMPARE(first->pixmap().size(), QSize(20, 20));
        // Equal cache keys mean that both pixmaps share the same data, so the second load made no
        // new picture.
        QCOMPARE(second->pixmap().cacheKey(), first->pixmap().cacheKey());
        std::unique_ptr<OV_LoadRequest> larger = load(name, QSize(30, 30));
        QCOMPARE(larger->pixmap().size(), QSize(30, 30));
        // The size belongs to the cache entry: the 20 x 20 picture must not be handed out for 30 x
        // 30.
        QVERIFY(larger->pixmap().cacheKey() != first->pixmap().cacheKey());
        // A changed file under the same name is read again.
        QVERIFY(writePicture(media + QLatin1Char('/') + name, QSize(40, 10), Qt::blue));
        std::unique_ptr<OV_LoadRequest> changed = load(name);
        // The new file is 40 x 10 and fits as 20 x 5; a stale entry would show itself as 20 x 20.
        QCOMPARE(changed->pixmap().size(), QSize(20, 5));
    }

    // A caller has to ask isPending() before waiting for finished: for a local picture the signal
    // does not come, and the wait would not end.
    void localRequestNeverEmitsFinished()
    {
        std::unique_ptr<OV_LoadRequest> request = load(QStringLiteral("bild.png"));
        QSignalSpy finished(request.get(), &OV_LoadRequest::finished);
        // Lets a queued emission through, so the count of 0 does not just mean "not yet".
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
    }
};

IV_TEST_CLASS(TestMediaPaths)
IV_TEST_CLASS(TestLoadImage)
#include "tst_media_paths.moc"
