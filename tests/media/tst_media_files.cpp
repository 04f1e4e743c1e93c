// The file steps of the image import: document types from suffixes, the
// status of a picture against a file of its name in the media folder, the
// copy into the folder with its attributes; web pictures load through the
// web client's GET only.

#include "MediaTestFiles.h"
#include "TestMain.h"

#include "media/OV_ImportMediaController.h"
#include "media/OV_LoadRequest.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The folder's application is a QGuiApplication (tst_media_paths.cpp).

namespace ImportFiles {

// init stores the media path under this id and then makes it the current client; both must use the
// same id for the path to be found.
const QUuid importClient = QUuid::fromString(QStringLiteral("{1d2c7a52-1d1e-4c55-9a0e-2b8f3d0c9a11}"));

using MediaTestFiles::writeFile;
using MediaTestFiles::writePicture;

// The source goes in as a local file URL, which a successful copy later replaces with the bare
// file name. A null type leaves the document type unset, while an empty but non-null string would
// be written.
Orvelo_Medien importRow(const QString &path, const QString &type = QString())
{
    Orvelo_Medien row;
    row.setValue(Orvelo_Medien::FieldQuelle, QUrl::fromLocalFile(path));
    if (!type.isNull())
        row.setValue(Orvelo_Medien::FieldDokumentTyp, type);
    return row;
}

// Upper-case hex, the form the checksum fields are compared in; lower-case digits would not match.
QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace ImportFiles

using namespace ImportFiles;

// Each test works between two folders: pictures start in outside and are imported into media. Both
// folders and the controller are renewed by init before every test function and data row, so
// files, paths and errors of one run do not reach the next.
class TestMediaFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString media;
    QString outside;
    std::unique_ptr<OV_ImportMediaController> controller;

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        // Deletes the temporary folder itself along with its content; the mkpath calls below
        // create it again together with the two subfolders.
        QDir(dir.path()).removeRecursively();
        media = dir.filePath(QStringLiteral("medien"));
        outside = dir.filePath(QStringLiteral("neu"));
        QVERIFY(QDir().mkpath(media));
        QVERIFY(QDir().mkpath(outside));
        controller = std::make_unique<OV_ImportMediaController>();
        controller->setMediaPath(importClient, media);
        // The path set above takes effect through the current client; with a null id the
        // controller has no media path, as missingFolderIsReported shows.
        controller->setCurrentClient(importClient);
    }

    void documentTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("jpg in capitals") << "a.JPG" << "JPG";
        QTest::newRow("png") << "a.png" << "PNG";
        // Both spellings end in the same three-letter type, so html is mapped and not just put in
        // capitals.
        QTest::newRow("html") << "seite.html" << "HTM";
        QTest::newRow("htm") << "seite.htm" << "HTM";
        QTest::newRow("pdf") << "blatt.Pdf" << "PDF";
        QTest::newRow("svg") << "zeichen.svg" << "SVG";
        // An unlisted suffix is not an error: jpeg is not turned into JPG, and the row keeps the
        // type it came with, here "alt".
        QTest::newRow("jpeg stays") << "a.jpeg" << "alt";
        QTest::newRow("tiff stays") << "a.tiff" << "alt";
        QTest::newRow("no suffix stays") << "ohne" << "alt";
        QTest::newRow("last dot counts") << "a.png.gif" << "GIF";
    }
    void documentTypes()
    {
        QFETCH(QString, name);
        QList<Orvelo_Medien> rows {importRow(outside + QLatin1Char('/') + name, QStringLiteral("alt"))};
        // No file is written for these names, so the type has to come from the suffix alone.
        QVERIFY(controller->setDocumentTypes(rows));
        QTEST(rows.first().value(Orvelo_Medien::FieldDokumentTyp).toString(), "expected");
    }

    void existingFiles_data()
    {
        QTest::addColumn<QByteArray>("inFolder");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("skip");
        QTest::newRow("same content") << QByteArray("bild-1") << "Import new entry" << false;
        QTest::newRow("other content") << QByteArray("bild-2") << "not imported! different image with same name"
                                       << true;
        // A null array stands for "no file in the folder". existingFiles asks isNull(), so an
        // empty but non-null array would create an empty file instead.
        QTest::newRow("no such file") << QByteArray() << "Import new image" << false;
    }
    // The source always holds bild-1. Equal bytes under the same name mean the picture is there
    // already and just the entry is new; different bytes set the skip flag, so the picture in the
    // folder is not taken for the new one.
    void existingFiles()
    {
        QFETCH(QByteArray, inFolder);
        const QString source = outside + QStringLiteral("/foto.jpg");
        QVERIFY(writeFile(source, "bild-1"));
        if (!inFolder.isNull())
            QVERIFY(writeFile(media + QStringLiteral("/foto.jpg"), inFolder));
        QList<Orvelo_Medien> rows {importRow(source)};
        QVERIFY(controller->checkExistingFiles(rows));
        const Orvelo_Medien &row = rows.first();
        QTEST(row.value(OV_ImportMediaController::FieldStatus).toString(), "status");
        QTEST(row.value(OV_ImportMediaController::FieldSkip).toBool(), "skip");
        // Checksums and target path are checked when there was a file to compare with; nothing is
        // asserted about them for a new image.
        if (!inFolder.isNull()) {
            QCOMPARE(row.value(OV_ImportMediaController::FieldChecksum).toString(), md5("bild-1"));
            QCOMPARE(row.value(OV_ImportMediaController::FieldTargetChecksum).toString(), md5(inFolder));
            QCOMPARE(row.value(OV_ImportMediaController::FieldTargetPath).toString(), media + QStringLiteral("/foto.jpg"));
        }
    }

    void missingFolderIsReported()
    {
        controller->setMediaPath(importClient, dir.filePath(QStringLiteral("fehlt")));
        QList<Orvelo_Medien> rows {importRow(outside + QStringLiteral("/a.jpg"))};
        QVERIFY(!controller->checkExistingFiles(rows));
        // The check stops before it judges rows, so the status stays unset and cannot be mistaken
        // for a result.
        QVERIFY(rows.first().value(OV_ImportMediaController::FieldStatus).isNull());
        QCOMPARE(controller->errors(), QStringList {QStringLiteral("Media path: \"%1\" not found !")
                                                        .arg(dir.filePath(QStringLiteral("fehlt")))});
        Orvelo_Medien row = importRow(outside + QStringLiteral("/a.jpg"));
        QVERIFY(!controller->copyMediaFile(row, true));
        QVERIFY(!controller->refreshAssortmentMedia(QUuid::createUuid()));
        controller->setCurrentClient(QUuid());
        QVERIFY(!controller->checkMediaPath());
        // Three earlier calls failed, yet the list holds one message. Errors do not pile up, so a
        // caller has to read them before going on.
        QCOMPARE(controller->errors(), QStringList {QStringLiteral("Media path: \"\" not found !")});
    }

    void copyFillsTheRow_data()
    {
        QTest::addColumn<bool>("targetThere");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("targetAfter");
        // In the last column "neu" is a marker for the bytes of the source picture, while "alt" is
        // the literal content written to the target beforehand.
        QTest::newRow("new file") << false << false << true << QByteArray("neu");
        QTest::newRow("replaced with overwrite") << true << true << true << QByteArray("neu");
        QTest::newRow("kept without overwrite") << true << false << false << QByteArray("alt");
    }
    void copyFillsTheRow()
    {
        QFETCH(bool, targetThere);
        QFETCH(bool, overwrite);
        // The subfolder is not carried over: unter/bild 1.png lands as bild 1.png directly in the
        // media folder. The space in the name checks the way through the file URL.
        const QString source = outside + QStringLiteral("/unter/bild 1.png");
        QVERIFY(writePicture(source, QSize(12, 7)));
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray picture = file.readAll();
        const QString target = media + QStringLiteral("/bild 1.png");
        if (targetThere)
            QVERIFY(writeFile(target, "alt"));
        Orvelo_Medien row = importRow(source);
        QTEST(controller->copyMediaFile(row, overwrite), "result");
        QFETCH(QByteArray, targetAfter);
        QFile copied(target);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        // Translates the marker: for "neu" the target must equal the picture byte for byte,
        // otherwise it must still hold "alt".
        QCOMPARE(copied.readAll(), targetAfter == "neu" ? picture : targetAfter);
        if (targetAfter != "neu") {
            // A refused copy leaves the row pointing at the file outside, so the same row can be
            // tried again with overwrite.
            QCOMPARE(row.value(Orvelo_Medien::FieldQuelle).toUrl(), QUrl::fromLocalFile(source));
            return;
        }
        // From here on the field holds a name relative to the media folder and no longer a URL.
        QCOMPARE(row.value(Orvelo_Medien::FieldQuelle).toString(), QStringLiteral("bild 1.png"));
        QCOMPARE(row.value(OV_ImportMediaController::FieldChecksum).toString(), md5(picture));
        QCOMPARE(row.value(OV_ImportMediaController::FieldFileSize).toLongLong(), qint64(picture.size()));
        QCOMPARE(row.value(OV_ImportMediaController::FieldResolution).toString(), QStringLiteral("12 x 7"));
        // Compared in whole seconds, so a lost millisecond part does not fail the test. The time
        // is that of the source file.
        QCOMPARE(row.value(OV_ImportMediaController::FieldFileLastChanged).toDateTime().toSecsSinceEpoch(),
                 QFileInfo(source).lastModified().toSecsSinceEpoch());
        QVERIFY(row.value(Orvelo_Medien::FieldChanged).toDateTime().isValid());
    }

    void copyOfAFileAlreadyInTheFolder()
    {
        const QString inFolder = media + QStringLiteral("/Schon.png");
        QVERIFY(writePicture(inFolder, QSize(3, 4)));
        const QDateTime before = QFileInfo(inFolder).lastModified();
        // The picture dropped from the media folder itself: nothing is copied.
        Orvelo_Medien row = importRow(inFolder);
        // Overwrite is on, so clearing the target first would delete the only copy of the picture.
        // Source and target have to be recognised as one file before anything is removed.
        QVERIFY(controller->copyMediaFile(row, true));
        QCOMPARE(QDir(media).entryList(QDir::Files), QStringList {QStringLiteral("Schon.png")});
        QCOMPARE(QFileInfo(inFolder).lastModified(), before);
        // The row is filled as after a real copy, although no bytes moved.
        QCOMPARE(row.value(Orvelo_Medien::FieldQuelle).toString(), QStringLiteral("Schon.png"));
        QCOMPARE(row.value(OV_ImportMediaController::FieldResolution).toString(), QStringLiteral("3 x 4"));
    }

    // Data made on Windows names files in any case: a copy still writes its
    // own name and never replaces a file of another letter case.
    void copyWritesItsOwnName()
    {
        QVERIFY(writeFile(media + QStringLiteral("/bild.png"), "anderes Bild"));
        const QString source = outside + QStringLiteral("/Bild.PNG");
        QVERIFY(writePicture(source, QSize(2, 3)));
        // Reading a source of another case finds the one file.
        QCOMPARE(controller->localMediaPath(QStringLiteral("BILD.png")), media + QStringLiteral("/bild.png"));
        Orvelo_Medien row = importRow(source);
        QList<Orvelo_Medien> rows {row};
        QVERIFY(controller->checkExistingFiles(rows));
        // Reading and importing treat case differently: BILD.png was found as bild.png above, but
        // Bild.PNG does not count as already present, so neither a clash nor a skip is reported.
        QCOMPARE(rows.first().value(OV_ImportMediaController::FieldStatus).toString(), QStringLiteral("Import new image"));
        QVERIFY(controller->copyMediaFile(row, true));
        QFile kept(media + QStringLiteral("/bild.png"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("anderes Bild"));
        // Both names now exist side by side, which needs a case-sensitive file system.
        QVERIFY(QFileInfo(media + QStringLiteral("/Bild.PNG")).isFile());
    }

    void copyLeavesWebAndMissingSourcesAlone_data()
    {
        QTest::addColumn<QUrl>("source");
        QTest::newRow("web") << QUrl(QStringLiteral("https://bilder.example/a.png"));
        QTest::newRow("missing file") << QUrl::fromLocalFile(QStringLiteral("/nirgends/a.png"));
    }
    // Having nothing to copy is no failure: the call returns true, the source stays as it was, no
    // checksum is set and the folder stays empty.
    void copyLeavesWebAndMissingSourcesAlone()
    {
        QFETCH(QUrl, source);
        Orvelo_Medien row;
        row.setValue(Orvelo_Medien::FieldQuelle, source);
        QVERIFY(controller->copyMediaFile(row, true));
        QCOMPARE(row.value(Orvelo_Medien::FieldQuelle).toUrl(), source);
        QVERIFY(row.value(OV_ImportMediaController::FieldChecksum).isNull());
        QVERIFY(QDir(media).entryList(QDir::Files).isEmpty());
    }

    void failedCopyIsReported()
    {
        const QString source = outside + QStringLiteral("/a.png");
        QVERIFY(writePicture(source, QSize(2, 2)));
        // A folder in the way of the target: neither removable as a file
        // nor a copy target.
        QVERIFY(QDir().mkpath(media + QStringLiteral("/a.png/inhalt")));
        Orvelo_Medien row = importRow(source);
        // Overwrite is on, so the failure comes from the folder in the way and not from the rule
        // that keeps existing files.
        QVERIFY(!controller->copyMediaFile(row, true));
        QCOMPARE(controller->errors().size(), 1);
        // Just the opening words are checked, which leaves open whether removing or copying was
        // the step that failed.
        QVERIFY2(controller->errors().first().startsWith(QStringLiteral("Can not")), qPrintable(controller->errors().first()));
        QCOMPARE(row.value(Orvelo_Medien::FieldQuelle).toUrl(), QUrl::fromLocalFile(source));
    }

    void webPicturesGoThroughTheWebGet()
    {
        QNetworkAccessManager manager;
        QStringList asked;
        QImage image(QSize(5, 3), QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The inner block ends the buffer's life before png is read below.
            image.save(&buffer, "PNG");
        }
        // The client notes the address it was asked for and answers with the picture as a data:
        // URL. The controller thus gets a genuine QNetworkReply without any network.
        controller->setWebClient([&](const QString &url) {
            asked.append(url);
            return manager.get(QNetworkRequest(QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()))));
        });
        std::unique_ptr<OV_LoadRequest> request(controller->loadImage(QStringLiteral("https://bilder.example/ä b.png?x=1"), QSize(2, 2)));
        QVERIFY(request);
        // The reply completes through the event loop, which has not run yet. That leaves time to
        // attach the spy before the signal can come.
        QVERIFY(request->isPending());
        // The address reaches the client encoded: ä as its UTF-8 bytes %C3%A4, the space as %20,
        // and the query unchanged.
        QCOMPARE(asked, QStringList {QStringLiteral("https://bilder.example/%C3%A4%20b.png?x=1")});
        QSignalSpy finished(request.get(), &OV_LoadRequest::finished);
        QVERIFY(finished.wait(5000));
        // Gives a second emission the chance to arrive, so the count of 1 really means once.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        // The size asked for was 2 x 2, but a web picture arrives in its own 5 x 3. Local pictures
        // are fitted to the size, as TestLoadImage shows.
        QCOMPARE(request->pixmap().size(), QSize(5, 3));
        // Schemes other than http(s) never reach the web client.
        QVERIFY(!controller->loadImage(QStringLiteral("ftp://bilder.example/a.png"), QSize(2, 2)));
        QCOMPARE(asked.size(), 1);
    }
};

IV_TEST_CLASS(TestMediaFiles)
#include "tst_media_files.moc"
