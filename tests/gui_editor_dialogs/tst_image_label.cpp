// The editor's picture label and the preview dialog, on picture files
// written at test time: PNG with alpha, JPEG, a file that is no picture and
// a missing one.

#include "TestMain.h"

#include "gui/editor/uikit/OV_ImageLabel.h"
#include "gui/editor/uikit/OV_ImageViewerDialog.h"
#include "media/OV_ImportMediaController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

// Writes a picture of the size: a transparent one with a red disc (PNG), or
// an opaque blue one (JPEG).
bool writePicture(const QString &path, const QSize &size, bool alpha)
{
    // Format_ARGB32 carries an alpha channel and Format_RGB32 does not; the tests for the
    // checkerboard depend on this difference.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    image.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::blue));
    QPainter painter(&image);
    painter.setBrush(Qt::red);
    // Drawn in both formats, 2 pixels inside the edge: at 200 x 100 it covers 196 x 96. The
    // corners keep the background, so the PNG really has transparent pixels.
    painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(2, 2, -2, -2));
    // The painter must let go of the image before it is saved.
    painter.end();
    // The format is passed explicitly and does not depend on the file suffix. False means that the
    // file could not be written.
    return image.save(path, alpha ? "PNG" : "JPEG");
}

// Runs action while polling for modal windows: each one is recorded as
// "title|text" and closed.
QStringList closeModals(const std::function<void()> &action, int waitMs = 3000)
{
    // Declared before the timer whose slot refers to it, so it outlives the timer.
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen]() {
        QWidget *modal = QApplication::activeModalWidget();
        // A window that is not visible yet is left for the next tick, 10 ms later.
        if (!modal || !modal->isVisible())
            return;
        // QMessageBox is itself a QDialog, so it must be tested first; otherwise its text would be
        // lost and only the title recorded.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            seen << dialog->windowTitle();
            dialog->reject();
        }
    });
    // Started before the action because the action may block in a modal event loop. The timer goes
    // on firing inside that loop and closes the window, which lets the action return.
    poll.start(10);
    action();
    QElapsedTimer clock;
    clock.start();
    // Covers actions that return before their window is up. When no window comes, the whole waitMs
    // passes, so callers that expect none should pass a short time.
    while (seen.isEmpty() && clock.elapsed() < waitMs)
        QTest::qWait(10);
    // Two more poll intervals, so that a second window following the first is recorded and closed
    // too.
    QTest::qWait(20);
    return seen;
}

} // namespace

// The tests share one temporary media folder and one controller. The label holds its controller
// statically, so a change made by one test would reach the next if init() did not set it again.
class TestImageLabel : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // The labels get a pointer to this member, which lives as long as the test object and so
    // longer than the labels in the test functions.
    OV_ImportMediaController controller;
    const QUuid client = QUuid::createUuid();

    // Absolute path of a file in the media folder; name may hold a subfolder, with forward
    // slashes.
    QString media(const QString &name) const { return dir.filePath(QStringLiteral("media/") + name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // mkpath creates the media folder along with sub. QImage::save creates no folders, so this
        // has to come first.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("media/sub")));
        QVERIFY(writePicture(media(QStringLiteral("alpha.png")), QSize(200, 100), true));
        QVERIFY(writePicture(media(QStringLiteral("photo.jpg")), QSize(300, 300), false));
        QVERIFY(writePicture(media(QStringLiteral("sub/Größe 🙂.jpg")), QSize(120, 60), false));
        // Has the suffix of a picture but plain text inside, which separates "cannot be decoded"
        // from "does not exist".
        QFile broken(media(QStringLiteral("broken.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("this is no picture\n");
        broken.close();
        // The folder belongs to a client, and that client is then made the current one; the
        // relative sources in the tests are found through this pair.
        controller.setMediaPath(client, dir.filePath(QStringLiteral("media")));
        controller.setCurrentClient(client);
    }
    // Runs before each test function and data row, and so undoes the nullptr that
    // withoutController sets.
    void init() { OV_ImageLabel::setMediaController(&controller); }

    void withoutController()
    {
        OV_ImageLabel::setMediaController(nullptr);
        OV_ImageLabel label;
        label.setImage(QStringLiteral("photo.jpg"));
        QCOMPARE(label.text(), QStringLiteral("MediaController not set !!"));
        // The request is dropped, not remembered: the source stays empty and no load is under way,
        // so setting a controller later has nothing to resume.
        QVERIFY(label.source().isEmpty());
        QVERIFY(!label.isLoading());
    }

    void shows_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("checkerboard");
        QTest::addColumn<QSize>("pictureSize");
        // The label is 204 x 104: pictures fit into 200 x 100.
        QTest::newRow("png with alpha") << "alpha.png" << true << "" << true << QSize(200, 100);
        // 300 x 300 has to fit a height of 100, so it shrinks to a third and keeps its
        // proportions.
        QTest::newRow("jpeg") << "photo.jpg" << true << "" << false << QSize(100, 100);
        // The file is 120 x 60 and grows by 200/120 to 200 x 100: small pictures are scaled up.
        // The backslash in the source has to find the file in the folder sub.
        QTest::newRow("windows path, umlaut and emoji") << "sub\\Größe 🙂.jpg" << true << "" << false
                                                       << QSize(200, 100);
        QTest::newRow("missing file") << "gone.jpg" << false << OV_ImageLabel::missingPictureText() << false
                                      << QSize();
        QTest::newRow("no picture inside") << "broken.jpg" << false << OV_ImageLabel::unreadablePictureText()
                                           << false << QSize();
        // A path that climbs out of the media folder gets the same text as a missing file.
        QTest::newRow("leaves the media folder")
            << "../../etc/passwd" << false << OV_ImageLabel::missingPictureText() << false << QSize();
        QTest::newRow("web without a web client") << "https://example.invalid/a.jpg" << false
                                                  << OV_ImageLabel::missingPictureText() << false << QSize();
    }
    void shows()
    {
        QFETCH(QString, source);
        QFETCH(bool, shown);
        QFETCH(QString, placeholder);
        QFETCH(bool, checkerboard);
        QFETCH(QSize, pictureSize);
        OV_ImageLabel label;
        // The size comes before setImage, since the picture is fitted to the label; the expected
        // sizes count on 204 x 104.
        label.resize(204, 104);
        // Connected before setImage so that no signal can be missed.
        QSignalSpy loaded(&label, &OV_ImageLabel::imageLoaded);
        label.setImage(source);
        QCOMPARE(label.source(), source);
        QTRY_COMPARE(loaded.size(), 1);
        // imageLoaded comes after a failed load too; its argument tells whether a picture is
        // shown.
        QCOMPARE(loaded.first().first().toBool(), shown);
        QVERIFY(!label.isLoading());
        QCOMPARE(label.text(), placeholder);
        QCOMPARE(label.pixmap().isNull(), !shown);
        if (shown)
            QCOMPARE(label.pixmap().size(), pictureSize);
        // The checkerboard belongs to pictures with transparency; a JPEG and both placeholders
        // leave the style sheet empty.
        QCOMPARE(label.styleSheet(), checkerboard ? OV_ImageLabel::checkerboardStyleSheet() : QString());
    }

    // The window goes on while a picture loads: setImage returns before the
    // picture is there, and the picture arrives through the event loop.
    void loadsInTheBackground()
    {
        OV_ImageLabel label;
        label.resize(204, 104);
        QSignalSpy loaded(&label, &OV_ImageLabel::imageLoaded);
        label.setImage(QStringLiteral("photo.jpg"));
        // No event loop has run since setImage, so a finished load could not have been delivered
        // yet, however fast it was. A wait placed before these three checks would make them fail
        // at random.
        QVERIFY(label.isLoading());
        QVERIFY(label.pixmap().isNull());
        QVERIFY(loaded.isEmpty());
        // Runs the event loop until the signal arrives, for at most five seconds.
        QVERIFY(loaded.wait(5000));
        QVERIFY(!label.pixmap().isNull());
    }

    // Only the latest source is shown, whichever load ends first.
    void latestRequestWins_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture after picture") << QStringList{"photo.jpg", "alpha.png"} << true;
        QTest::newRow("missing after picture") << QStringList{"photo.jpg", "gone.jpg"} << false;
        QTest::newRow("picture after missing") << QStringList{"gone.jpg", "alpha.png"} << true;
        // An empty source clears the label and also drops the load still running for photo.jpg.
        QTest::newRow("empty after picture") << QStringList{"photo.jpg", ""} << false;
    }
    void latestRequestWins()
    {
        QFETCH(QStringList, sources);
        QFETCH(bool, shown);
        OV_ImageLabel label;
        label.resize(204, 104);
        QSignalSpy loaded(&label, &OV_ImageLabel::imageLoaded);
        // No event loop runs between the two calls, so the second request arrives before the
        // result of the first can be delivered.
        for (const QString &source : std::as_const(sources))
            label.setImage(source);
        // Let every load end.
        QTest::qWait(300);
        // The fixed wait before this gives the superseded load time to finish. Without it a late
        // extra signal would come after the checks and go unnoticed.
        QTRY_VERIFY(!label.isLoading());
        QCOMPARE(label.source(), sources.last());
        QCOMPARE(label.pixmap().isNull(), !shown);
        if (sources.last().isEmpty()) {
            // Clearing is no load, so no signal comes, not even for the picture asked for first.
            QVERIFY(loaded.isEmpty());
            QCOMPARE(label.text(), QString());
        } else {
            // Two requests, one signal: the replaced load reports nothing.
            QCOMPARE(loaded.size(), 1);
            QCOMPARE(loaded.first().first().toBool(), shown);
        }
        // Tells which picture won: of the two files only alpha.png has an alpha channel.
        if (shown)
            QCOMPARE(label.pixmap().hasAlphaChannel(), sources.last().endsWith(QLatin1String(".png")));
    }

    void previewPath_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file name") << "a.jpg" << "/m/a.jpg";
        // Everything up to the last backslash is dropped, the drive included; only the file name
        // is looked for in the media folder.
        QTest::newRow("windows path") << "C:\\Bilder\\Größe\\b 🙂.png" << "/m/b 🙂.png";
        QTest::newRow("mixed separators") << "x/y\\z.jpg" << "/m/z.jpg";
        // The last path segment is "c%20d.jpg": the query is cut off and the escape decoded, which
        // gives "c d.jpg".
        QTest::newRow("web address") << "https://cdn.example.com/p/q/c%20d.jpg?x=1" << "/m/c d.jpg";
        // In a web address only "/" separates, so "a\b.jpg" stays one name, whereas a plain path
        // would be cut down to "b.jpg".
        QTest::newRow("web address keeps backslash in the URL") << "http://h/a\\b.jpg" << "/m/a\\b.jpg";
    }
    void previewPath()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // Only text is computed, so neither the folder nor the files have to exist.
        QCOMPARE(OV_ImageLabel::previewPath(source, QStringLiteral("/m")), expected);
    }

    // A click opens the preview of the local copy (a Windows path or a web
    // address name a file in the media folder); an undecodable copy tells
    // so; a missing one opens nothing.
    void clickOpensPreview_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");
        // The error text names the full local path, while the title of a good preview has the file
        // name alone.
        const QString brokenPath = media(QStringLiteral("broken.jpg"));
        QTest::newRow("windows path") << "D:\\Daten\\photo.jpg" << QStringList{"Preview of \"photo.jpg\""};
        QTest::newRow("web address") << "https://cdn.example.com/alpha.png"
                                     << QStringList{"Preview of \"alpha.png\""};
        QTest::newRow("undecodable copy") << "broken.jpg"
                                          << QStringList{"Error|Can't load \"" + brokenPath + "\""};
        // The empty list means that no window may appear at all.
        QTest::newRow("no local copy") << "nowhere.jpg" << QStringList();
    }
    void clickOpensPreview()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        QWidget window;
        // Owned by the window, which deletes it at the end of the test.
        auto *label = new OV_ImageLabel(&window);
        label->resize(204, 104);
        window.show();
        label->setImage(source);
        // The click waits until the load has ended, with or without a picture.
        QTRY_VERIFY(!label->isLoading());
        // A row without an expected window waits the full time, hence 300 ms instead of 3000.
        const QStringList seen = closeModals([label]() { QTest::mouseClick(label, Qt::LeftButton); },
                                             expected.isEmpty() ? 300 : 3000);
        QCOMPARE(seen, expected);
        // The closed preview is gone.
        QTRY_VERIFY(label->findChildren<OV_ImageViewerDialog *>().isEmpty());
    }

    void dropsAreHandedOn()
    {
        OV_ImageLabel label;
        // The binding switches drops on where the element asks for them.
        label.setAcceptDrops(true);
        // Keeps the pointers just to compare them; the data they point to is the local object
        // below.
        QList<const QMimeData *> dropped;
        connect(&label, &OV_ImageLabel::dropImageDataFromLabel, this,
                [&dropped](const QMimeData *data) { dropped << data; });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(media(QStringLiteral("photo.jpg")))});
        // The enter event goes first, as in a real drag, and must be accepted. sendEvent delivers
        // directly, so the result can be read on the next line.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &drop);
        // Exactly one signal, carrying the very same object and not a copy.
        QCOMPARE(dropped, QList<const QMimeData *>{&data});
    }
};

// The preview dialog: zoom within its limits, normal size, the checkerboard
// behind transparent pictures, files it cannot show.
class TestImageViewer : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString png;
    QString jpg;

    // The picture label is resized with the zoom, so its size is the size of the picture on
    // screen.
    static QSize shown(const OV_ImageViewerDialog &viewer) { return viewer.imageLabel()->size(); }
    // Rounds each side by itself: 100 x 50 at 1.2^8 = 4.2998 gives 430 x 215, at 0.8^7 = 0.2097 it
    // gives 21 x 10.
    static QSize times(const QSize &size, double factor)
    {
        return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        png = dir.filePath(QStringLiteral("Transparenz ✓.png"));
        jpg = dir.filePath(QStringLiteral("foto.jpg"));
        QVERIFY(writePicture(png, QSize(100, 50), true));
        QVERIFY(writePicture(jpg, QSize(80, 80), false));
    }

    void opens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkerboard");
        QTest::newRow("png with alpha") << "Transparenz ✓.png" << "Preview of \"Transparenz ✓.png\"" << true;
        QTest::newRow("jpeg") << "foto.jpg" << "Preview of \"foto.jpg\"" << false;
    }
    void opens()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(bool, checkerboard);
        OV_ImageViewerDialog viewer(dir.filePath(file));
        QCOMPARE(viewer.windowTitle(), title);
        QCOMPARE(viewer.styleSheet(), checkerboard ? OV_ImageLabel::checkerboardStyleSheet() : QString());
        // Pictures open at their own size and are not fitted to the window, which is 750 x 600 for
        // both files.
        QCOMPARE(viewer.scaleFactor(), 1.0);
        QCOMPARE(shown(viewer), QImage(dir.filePath(file)).size());
        QVERIFY(viewer.isModal());
        QCOMPARE(viewer.size(), QSize(750, 600));
    }

    void zoom_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("pictureScale");
        QTest::newRow("in") << "+" << 1.2 << 1.2;
        QTest::newRow("out") << "-" << 0.8 << 0.8;
        // The steps do not cancel each other: 1.2 * 0.8 = 0.96. Only normalSize leads back to
        // exactly 1.
        QTest::newRow("in, out") << "+-" << 0.96 << 0.96;
        // 1.2^8 = 4.2998; the ninth step would pass 5: the factor stops at 5,
        // the picture keeps its size; one step out shows it at 4.
        QTest::newRow("in ten times") << "++++++++++" << 5.0 << std::pow(1.2, 8);
        // The step goes from the stopped factor, 5 * 0.8 = 4, and not from the 4.2998 still on
        // screen; the label then takes its size from the factor again.
        QTest::newRow("in ten times, out") << "++++++++++-" << 4.0 << 4.0;
        // 0.8^7 = 0.2097; the eighth step would pass 0.2.
        QTest::newRow("out ten times") << "----------" << 0.2 << std::pow(0.8, 7);
        // The same at the lower end: 0.2 * 1.2 = 0.24, while the picture was last shown at 0.2097.
        QTest::newRow("out ten times, in") << "----------+" << 0.24 << 0.24;
    }
    void zoom()
    {
        QFETCH(QString, clicks);
        QFETCH(double, factor);
        QFETCH(double, pictureScale);
        OV_ImageViewerDialog viewer(png);
        viewer.show();
        auto *in = viewer.findChild<QPushButton *>(QStringLiteral("pbZoomIn"));
        auto *out = viewer.findChild<QPushButton *>(QStringLiteral("pbZoomOut"));
        QVERIFY(in && out);
        for (QChar c : clicks)
            QTest::mouseClick(c == QLatin1Char('+') ? in : out, Qt::LeftButton);
        // Repeated products of 1.2 and 0.8 are not exact in binary, so a small tolerance replaces
        // the exact comparison.
        QVERIFY(qAbs(viewer.scaleFactor() - factor) < 1e-9);
        QVERIFY(viewer.scaleFactor() >= OV_ImageViewerDialog::minimumScale());
        QVERIFY(viewer.scaleFactor() <= OV_ImageViewerDialog::maximumScale());
        // Checked apart from the factor because the two differ once a limit is reached.
        QCOMPARE(shown(viewer), times(QSize(100, 50), pictureScale));
        // Must work from any state, also from a limit where factor and picture size have parted.
        viewer.normalSize();
        QCOMPARE(viewer.scaleFactor(), 1.0);
        QCOMPARE(shown(viewer), QSize(100, 50));
    }

    // Zooming in a scrolled view keeps the centre where it was.
    void zoomKeepsCentre()
    {
        const QString big = dir.filePath(QStringLiteral("big.jpg"));
        // Much larger than the 750 x 600 window, so that the scroll bar has a range to move in.
        QVERIFY(writePicture(big, QSize(2000, 2000), false));
        OV_ImageViewerDialog viewer(big);
        viewer.show();
        auto *area = viewer.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        QVERIFY(area);
        QScrollBar *bar = area->horizontalScrollBar();
        // Needs the shown dialog: a scroll bar clamps its value to its range, and the range comes
        // from the layout.
        bar->setValue(500);
        const int page = bar->pageStep();
        viewer.zoomIn();
        // With a page of 700 the centre lies at 500 + 350 = 850 and moves to 1020 at 1.2. The new
        // value is 600 + 70 = 670, and 670 + 350 is 1020 again.
        QCOMPARE(bar->value(), int(1.2 * 500 + 0.2 * page / 2));
    }

    void missingFileCloses()
    {
        const QString path = dir.filePath(QStringLiteral("fehlt.png"));
        QStringList seen;
        auto *viewer = new OV_ImageViewerDialog(QString());
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        // Turns null if the dialog deletes itself on closing, so the delete below frees it at most
        // once.
        QPointer<OV_ImageViewerDialog> alive(viewer);
        // The QVERIFY stands inside the lambda, so on failure it leaves only the lambda; the test
        // function goes on.
        seen = closeModals([viewer, path]() { QVERIFY(!viewer->loadFile(path)); });
        QCOMPARE(seen, QStringList{"Orvelo® Itemvault - Image Preview|file " + path + " not found."});
        delete alive.data();
        // Opened on the missing file, it closes by itself.
        QStringList boxes;
        OV_ImageViewerDialog *opened = nullptr;
        // The box already comes up in the constructor, so the dialog has to be created inside
        // closeModals.
        boxes = closeModals([&opened, path]() { opened = new OV_ImageViewerDialog(path); });
        QCOMPARE(boxes.size(), 1);
        // Set up before show(), because the dialog finishes soon after it is shown, without a
        // click.
        QSignalSpy finished(opened, &QDialog::finished);
        opened->show();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!opened->isVisible());
        delete opened;
    }

    void closeButtonCloses()
    {
        OV_ImageViewerDialog viewer(jpg);
        viewer.show();
        QVERIFY(viewer.isVisible());
        QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("pbClose")), Qt::LeftButton);
        QVERIFY(!viewer.isVisible());
    }
};

IV_TEST_CLASS(TestImageLabel)
IV_TEST_CLASS(TestImageViewer)
#include "tst_image_label.moc"
