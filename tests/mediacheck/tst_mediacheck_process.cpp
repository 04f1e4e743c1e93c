// A whole media check of the current client: which rows are read and
// written, the result value and the dated report files; the summary text;
// a download job given through the seam; reports that cannot be written.

#include "LoopbackServer.h"
#include "MediaCheckDb.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "media/OV_MediaCheckController.h"
#include "media/OV_MediaCheck_Process.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTest>

namespace {

using C = OV_MediaCheckController;
using M = Orvelo_Medien;
using P = OV_MediaCheck_Process;

// How runs() repeats the check: Twice starts it again on the same file, TouchedBetween first sets
// the file's modification time two days back. The row's expectations then apply to the last run.
enum Run { Once, Twice, TouchedBetween };

// The report files of the folder by suffix ("_changedMedia.txt" -> content).
QHash<QString, QString> reports(const QString &folder)
{
    // The capture starts at the second underscore, so "20240102_030405_changedMedia.txt" becomes
    // "_changedMedia.txt" and the tests need not know the time of the run. Two files with the same
    // suffix would share one key, which is why a repeated run gets a folder of its own.
    static const QRegularExpression stamp(QStringLiteral("^\\d{8}_\\d{6}(_.*)$"));
    QHash<QString, QString> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch match = stamp.match(info.fileName());
        QFile file(info.filePath());
        // A file without the time stamp, or one that cannot be opened, stays in the result under
        // its full name with empty content. An unexpected file therefore breaks the comparison of
        // the keys instead of going unnoticed.
        if (match.hasMatch() && file.open(QIODevice::ReadOnly))
            files.insert(match.captured(1), QString::fromUtf8(file.readAll()));
        else
            files.insert(info.fileName(), QString());
    }
    return files;
}

// QHash has no fixed order, so the keys are sorted before they are compared with a list.
QStringList sortedKeys(const QHash<QString, QString> &hash)
{
    QStringList keys = hash.keys();
    keys.sort();
    return keys;
}

// A download job that "downloads" by writing the file named by the URL.
class FakeDownloads : public OV_MediaCheckDownloads
{
public:
    // Must be the media folder of the run, otherwise the check that follows the download does not
    // find the written files.
    QString folder;
    QList<M> ok;
    // Maps a medium to its error text. An empty text stands for a failure without a known reason.
    QHash<M, QString> failed;
    QList<M> download(const QList<M> &media, QObject *) override
    {
        // Taken by value, because a successful medium is changed below before it goes into the
        // result; the caller's list stays as it was.
        for (M medium : media) {
            const QString name = medium.quelle().fileName();
            // The file name decides the outcome: "fail-silent.png" fails without a reason, other
            // names starting with "fail" fail with "404", and the rest are written to the folder.
            if (name.startsWith(QLatin1String("fail"))) {
                failed.insert(medium, name == QLatin1String("fail-silent.png") ? QString() : QStringLiteral("404"));
                continue;
            }
            QFile file(folder + QLatin1Char('/') + name);
            // "downloaded" has 10 characters, so a different return value means a short or failed
            // write. Such a medium ends up neither in ok nor in failed, and the counts in
            // downloads() would show it.
            if (!file.open(QIODevice::WriteOnly) || file.write("downloaded") != 10)
                continue;
            // Closing flushes the content to disk before the medium is reported as downloaded,
            // since the same run goes on to read the file.
            file.close();
            medium.setValue(C::FieldDownloadedFileName, name);
            medium.setDownloaded(true);
            ok.append(medium);
        }
        return ok;
    }
    QList<M> downloadedMedia() const override { return ok; }
    QHash<QUuid, QList<M>> downloadedByArticle() const override
    {
        // Groups the successful media by article id and keeps their download order within an
        // article. Articles without a successful download have no entry.
        QHash<QUuid, QList<M>> byArticle;
        for (const M &medium : ok)
            byArticle[medium.articleId()].append(medium);
        return byArticle;
    }
    QList<M> failedMedia() const override { return failed.keys(); }
    QHash<M, QString> failureReasons() const override { return failed; }
};

} // namespace

// Needed for the QTest column of type Run. The macro has to stand at global scope, so the unnamed
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Run)

namespace {

// The tests share one database, one report root and the process-wide path settings; init() empties
// or resets these before every test. A typical test adds articles and media rows, runs the check,
// and then compares up to three outcomes: the returned result, the report files and the stored
// row.
class TestMediaCheckProcess : public QObject
{
    Q_OBJECT
    MediaCheckDb db;
    // The error text of the database setup, empty on success. It is kept because init() has to
    // test it before each test uses the database.
    QString problem;
    // Holds the folders r1, r2 and so on, and also the plain files that block a path.
    // QTemporaryDir removes it all when the test object is destroyed.
    QTemporaryDir reportRoot;
    QString reportFolder;
    // It only grows during the test program, so a folder name is not used twice and no report of
    // an earlier run can be counted again.
    int reportRuns = 0;
    const QUuid client = QUuid::fromString(QStringLiteral("{3d4c2b1a-0000-4000-8000-00000000c11e}"));
    const QUuid otherClient = QUuid::fromString(QStringLiteral("{3d4c2b1a-0000-4000-8000-0000000001e2}"));

    // A fresh report folder for the next run.
    void newReportFolder()
    {
        // The first call gives "/r1", the next "/r2". The folder is named here but not created;
        // that is left to the check, so the report comparisons also cover its creation.
        reportFolder = reportRoot.path() + QStringLiteral("/r") + QString::number(++reportRuns);
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath, reportFolder);
    }

    OV_MediaCheckProcess_Result run(const OV_MediaCheckOptions &options)
    {
        // Declared before the process that gets its address, so that it is destroyed after it.
        C controller;
        P process(db.connection, client);
        process.setController(&controller);
        OV_MediaCheckProcess_Result result;
        runMediaCheck(process, options, result, nullptr);
        return result;
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("mcproc")); }
    void cleanupTestCase()
    {
        // The factory is static state of the process class and would otherwise outlive this test
        // class together with what its lambda captured.
        P::setDownloadsFactory({});
        db.tearDown();
    }
    void init()
    {
        IV_REQUIRE_SETUP(problem);
        // clear() reports an error as text, so the empty string is the success case.
        QCOMPARE(db.clear(), QString());
        // The settings are a singleton, and tests such as reportsCannotBeWritten() point them
        // elsewhere. Setting the paths here keeps the tests independent of their order.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, db.mediaFolder());
        newReportFolder();
        // Drops a factory left by an earlier test. With an empty one the check uses the media
        // download job, which webMediaThroughTheDownloadJob() relies on.
        P::setDownloadsFactory({});
    }

    void runs_data()
    {
        QTest::addColumn<bool>("ownClient");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<Run>("runs");
        // The number of changed media expected under the article's EAN, and also the number in the
        // summary.
        QTest::addColumn<int>("changed");
        QTest::addColumn<QStringList>("notFound");
        QTest::addColumn<QStringList>("files");
        // Whether the check is expected to write its findings into the media row. False means the
        // row was not part of the check at all.
        QTest::addColumn<bool>("written");
        const QString summary = QStringLiteral("_checkMediaResult.txt");
        const QString changedFile = QStringLiteral("_changedMedia.txt");
        const QString notFoundFile = QStringLiteral("_notFoundMedia.txt");
        QTest::newRow("first") << true << "4000000000017" << true << false << Once << 1 << QStringList()
                               << QStringList {changedFile, summary} << true;
        // No changed-media report is expected the second time: the first run has stored the values
        // that the second one compares with.
        QTest::newRow("unchanged second") << true << "4000000000017" << true << false << Twice << 0
                                          << QStringList() << QStringList {summary} << true;
        // A different modification time with the same content does not count as a change.
        QTest::newRow("touched") << true << "4000000000017" << true << false << TouchedBetween << 0
                                 << QStringList() << QStringList {summary} << true;
        // A file that is not there still leads to a written row: the existence field is filled
        // while the checksum stays empty.
        QTest::newRow("missing") << true << "4000000000017" << false << false << Once << 0
                                 << QStringList {"a.png from product with ean = 4000000000017"}
                                 << QStringList {notFoundFile, summary} << true;
        // The row is checked and written, but with no EAN to list it under, the medium is not
        // counted as changed and gets no changed-media report.
        QTest::newRow("article without EAN") << true << "" << true << false << Once << 0 << QStringList()
                                             << QStringList {summary} << true;
        // The article belongs to another client, so its row must stay untouched although its file
        // exists.
        QTest::newRow("other client") << false << "4000000000017" << true << false << Once << 0 << QStringList()
                                      << QStringList {summary} << false;
        // The file exists here too, so the only thing that keeps the row from being written is the
        // deleted state of its article, together with the option set in runs().
        QTest::newRow("deleted article left out") << true << "4000000000017" << true << true << Once << 0
                                                  << QStringList() << QStringList {summary} << false;
    }
    void runs()
    {
        QFETCH(bool, ownClient);
        QFETCH(QString, ean);
        QFETCH(bool, file);
        QFETCH(bool, deleted);
        QFETCH(Run, runs);
        QFETCH(int, changed);
        QFETCH(QStringList, notFound);
        QFETCH(QStringList, files);
        QFETCH(bool, written);
        const QUuid article = db.addClientArticle(ownClient ? client : otherClient, ean, deleted);
        QVERIFY(!article.isNull());
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png"))}));
        if (file)
            QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(8, 6)));
        OV_MediaCheckOptions options;
        // With this option on, deleted articles are left out of the check; the last data row
        // depends on it.
        options.deletedArticles = true;
        // Although this download option is on, no download report is expected: "a.png" is a plain
        // file name and not a web address, so there is nothing to fetch.
        options.downloadNotUrl = true;
        OV_MediaCheckProcess_Result result = run(options);
        if (runs != Once) {
            if (runs == TouchedBetween) {
                QFile touched(db.path(QStringLiteral("a.png")));
                // ReadWrite keeps the content, whereas WriteOnly would truncate the file and turn
                // the touch into a real change. setFileTime() needs the file to be open.
                QVERIFY(touched.open(QIODevice::ReadWrite));
                QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                            QFileDevice::FileModificationTime));
            }
            // The second run reports into its own folder. In a shared one, the "_changedMedia.txt"
            // of the first run would still be there and spoil the comparison of the files.
            newReportFolder();
            result = run(options);
        }
        // value() returns an empty list for an EAN without an entry, so an expected 0 also covers
        // the case that nothing was recorded for it.
        QCOMPARE(result.changedByEan.value(ean).size(), changed);
        QCOMPARE(result.notFound, notFound);
        QCOMPARE(result.writeErrors, QStringList());
        const QHash<QString, QString> found = reports(reportFolder);
        // The data rows list the files in a readable order; sorting puts them in the order of
        // sortedKeys().
        files.sort();
        QCOMPARE(sortedKeys(found), files);
        // The line ends on both sides make this an exact match of the line: "Changed media: 1"
        // would otherwise also be found in "Changed media: 10".
        QVERIFY(found.value(QStringLiteral("_checkMediaResult.txt"))
                    .contains(QStringLiteral("\r\nChanged media: %1\r\n").arg(changed)));
        // This report has two blanks after the equals sign and no line end after its last entry.
        // The not-found report below has one blank and ends with CR LF.
        if (changed)
            QCOMPARE(found.value(QStringLiteral("_changedMedia.txt")),
                     QStringLiteral("a.png from product with ean =  ") + ean);
        if (!notFound.isEmpty())
            QCOMPARE(found.value(QStringLiteral("_notFoundMedia.txt")), notFound.join(QStringLiteral("\r\n")) + "\r\n");
        const M row = db.stored(article, 1);
        // The existence field is null until a check has written the row, so it tells a row that
        // was left out from one whose file was not found.
        QCOMPARE(!row.value(C::FieldAssetExists).isNull(), written);
        // A checksum needs both a checked row and a readable file. For the row "missing" this
        // gives true && false, so the checksum must be empty.
        QCOMPARE(!row.value(C::FieldChecksum).toString().isEmpty(), written && file);
    }

    // With product-format images on, an article with a KMZ main image gets
    // an ORV picture and row in the first check; the second check writes it
    // again and finds it unchanged. Without the source file nothing is made.
    void productImages_data()
    {
        QTest::addColumn<bool>("file");
        // The expected entries of failedImages, compared literally, including the two blanks after
        // the file name.
        QTest::addColumn<QStringList>("failed");
        QTest::newRow("KMZ main image") << true << QStringList();
        QTest::newRow("source file missing") << false << QStringList {"k.jpg  not found in Media directory"};
    }
    void productImages()
    {
        QFETCH(bool, file);
        QFETCH(QStringList, failed);
        const QString ean = QStringLiteral("4000000000079");
        const QUuid article = db.addClientArticle(client, ean);
        QVERIFY(!article.isNull());
        M kmz = MediaCheckDb::row(article, 1, QStringLiteral("k.jpg"));
        // This flag marks the row as the source from which the product-format picture is made.
        kmz.setValue(C::FieldKmzMainImage, true);
        QVERIFY(db.insert({kmz}));
        if (file)
            QVERIFY(db.writePicture(QStringLiteral("k.jpg"), QSize(12, 9), "JPG"));
        OV_MediaCheckOptions options;
        options.productImages = true;
        OV_MediaCheckProcess_Result result = run(options);
        QCOMPARE(result.failedImages, failed);
        QCOMPARE(result.writeErrors, QStringList());
        QList<M> orvelo;
        // Generated pictures are recognised in the table by their document type "ORV"; the source
        // row has another one and is skipped.
        for (const M &row : db.all()) {
            if (row.dokumentArt() == QLatin1String("ORV"))
                orvelo.append(row);
        }
        // Without the source there is neither a picture nor a row for it, so the checks below,
        // which read the first generated row, must not be reached.
        if (!file) {
            QCOMPARE(result.createdImages, QStringList());
            QCOMPARE(orvelo.size(), 0);
            return;
        }
        QCOMPARE(orvelo.size(), 1);
        const QString picture = orvelo.first().quelle().toString();
        QVERIFY2(picture.startsWith(QLatin1String("mc")), qPrintable(picture));
        // The source row holds sequence 1 of this article, and the generated row takes the next
        // number.
        QCOMPARE(orvelo.first().sequence(), 2);
        QCOMPARE(orvelo.first().articleId(), article);
        QVERIFY(QFileInfo(db.path(picture)).isFile());
        QCOMPARE(result.createdImages, QStringList {picture + QStringLiteral(" from k.jpg")});
        QHash<QString, QString> found = reports(reportFolder);
        // With a single entry the report equals the text in createdImages, without a line end
        // after it.
        QCOMPARE(found.value(QStringLiteral("_createdOrveloImages.txt")), picture + QStringLiteral(" from k.jpg"));
        QVERIFY(found.value(QStringLiteral("_checkMediaResult.txt")).contains(QStringLiteral("Generated Orvelo Images: 1\r\n")));

        newReportFolder();
        result = run(options);
        QCOMPARE(result.failedImages, QStringList());
        QCOMPARE(result.writeErrors, QStringList());
        // Asks only about the generated picture. On failure the message lists the media that were
        // reported as changed for this EAN.
        QVERIFY2(!result.changedByEan.value(ean).contains(picture),
                 qPrintable(result.changedByEan.value(ean).join(QLatin1Char(','))));
        int rows = 0;
        for (const M &row : db.all())
            rows += row.dokumentArt() == QLatin1String("ORV") ? 1 : 0;
        // Still one row after two checks: the second one uses the existing row again instead of
        // adding another.
        QCOMPARE(rows, 1);
    }

    void summaryWithoutFindings_data()
    {
        QTest::addColumn<bool>("downloadUrl");
        QTest::addColumn<bool>("downloadNotUrl");
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("text");
        // With both download options off the summary has one common line for downloads, and the
        // counts of downloads and transparent pictures are left out.
        QTest::newRow("nothing on")
            << false << false << false
            << "Downloading images not activated \r\nCreating Orvelo Images not activated \r\n"
               "Creating GS1 derivates not activated \r\nChecking PNG Transparency not activated \r\n"
               "Changed media: 0\r\nNot found media: 0\r\n";
        // One download option is enough to replace the common line with a line for each option and
        // to add both download counts, even when these are 0. The PNG option adds its own count in
        // the same way.
        QTest::newRow("not URL downloads, PNG check")
            << false << true << true
            << "Downloading images with docArt is URL not activated \r\n"
               "Downloading images with docArt is not URL activated \r\n"
               "Creating Orvelo Images not activated \r\nCreating GS1 derivates not activated \r\n"
               "Checking PNG Transparency activated \r\nChanged media: 0\r\nNot found media: 0\r\n"
               "Downloaded Media: 0\r\nNot downloaded Media: 0\r\nPNG transparency media: 0\r\n";
    }
    void summaryWithoutFindings()
    {
        QFETCH(bool, downloadUrl);
        QFETCH(bool, downloadNotUrl);
        QFETCH(bool, png);
        QFETCH(QString, text);
        OV_MediaCheckOptions options;
        options.downloadUrl = downloadUrl;
        options.downloadNotUrl = downloadNotUrl;
        options.pngTransparency = png;
        const OV_MediaCheckProcess_Result result = run(options);
        // init() has emptied the database and no article is added here, so the run has no media to
        // report on.
        QVERIFY(result.isEmpty());
        const QHash<QString, QString> found = reports(reportFolder);
        // The summary is written even when there are no findings; the other reports appear only
        // when they have entries.
        QCOMPARE(sortedKeys(found), QStringList {QStringLiteral("_checkMediaResult.txt")});
        // Compared as a whole, so the order of the lines, the blank before some line ends and the
        // closing CR LF all count.
        QCOMPARE(found.value(QStringLiteral("_checkMediaResult.txt")), text);
    }

    void downloads()
    {
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000024"));
        // One medium for each outcome: w.png is fetched, fail.png fails with a reason,
        // fail-silent.png fails without one. skip.png has a web address too, but its type is JPG,
        // so with downloadUrl alone it is not handed to the job.
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("http://h.example/x/w.png"), QStringLiteral("KMZ"), QStringLiteral("URL")),
                           MediaCheckDb::row(article, 2, QStringLiteral("http://h.example/x/fail.png"), QStringLiteral("KMZ"), QStringLiteral("URL")),
                           MediaCheckDb::row(article, 3, QStringLiteral("http://h.example/x/fail-silent.png"), QStringLiteral("KMZ"), QStringLiteral("URL")),
                           MediaCheckDb::row(article, 4, QStringLiteral("http://h.example/x/skip.png"), QStringLiteral("KMZ"), QStringLiteral("JPG"))}));
        const QString folder = db.mediaFolder();
        // The folder is captured by value, since the factory is stored beyond this function and is
        // replaced only by the next init() or by cleanupTestCase().
        P::setDownloadsFactory([folder] {
            auto job = std::make_unique<FakeDownloads>();
            job->folder = folder;
            return job;
        });
        OV_MediaCheckOptions options;
        options.downloadUrl = true;
        const OV_MediaCheckProcess_Result result = run(options);
        QCOMPARE(result.downloaded.size(), 1);
        QCOMPARE(result.downloadedByEan.value(QStringLiteral("4000000000024")).size(), 1);
        // The two failing media. If skip.png had been handed over, it would have been written and
        // the count of downloaded media above would be 2.
        QCOMPARE(result.notDownloadedReasons.size(), 2);
        const QHash<QString, QString> found = reports(reportFolder);
        QCOMPARE(found.value(QStringLiteral("_downloadedMedia.txt")),
                 QStringLiteral("w.png from product with ean =  4000000000024"));
        QStringList failed = found.value(QStringLiteral("_notDownloadedMedia.txt")).split(QStringLiteral("\r\n"));
        // The failures come from a QHash, so their order in the report is not fixed. After
        // sorting, "fail-silent.png" comes first because "-" sorts before ".".
        failed.sort();
        // The part " - Error: " is added only when there is a reason. The list also shows that the
        // report has no line end after its last entry, as the split would give an extra empty
        // string.
        QCOMPARE(failed, QStringList({QStringLiteral("http://h.example/x/fail-silent.png"),
                                      QStringLiteral("http://h.example/x/fail.png - Error: 404")}));
        // The downloaded file is checked in the same run.
        QCOMPARE(result.changedByEan.value(QStringLiteral("4000000000024")), QStringList {QStringLiteral("w.png")});
        QVERIFY(found.value(QStringLiteral("_checkMediaResult.txt")).contains(QStringLiteral("Downloaded Media: 1\r\n")));
    }

    // Web media through the media download job: fetched into the media
    // folder, reported, and checked in the same run; a failing one is
    // reported with its error.
    void webMediaThroughTheDownloadJob()
    {
        LoopbackServer server;
        QVERIFY(server.start());
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImage picture(5, 4, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        picture.fill(Qt::yellow);
        QVERIFY(picture.save(&buffer, "PNG"));
        server.route("/p/w.png", LoopbackResponse::file(png, "image/png"));
        server.route("/p/missing.png", LoopbackResponse::withStatus(404));
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000062"));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, server.url(QStringLiteral("/p/w.png")), QStringLiteral("KMZ"), QStringLiteral("URL")),
                           MediaCheckDb::row(article, 2, server.url(QStringLiteral("/p/missing.png")), QStringLiteral("KMZ"), QStringLiteral("URL"))}));
        OV_MediaCheckOptions options;
        options.downloadUrl = true;
        // No factory is set in this test, so the request really goes to the loopback server.
        const OV_MediaCheckProcess_Result result = run(options);
        QCOMPARE(result.downloaded.size(), 1);
        QVERIFY(QFileInfo::exists(db.path(QStringLiteral("w.png"))));
        QCOMPARE(result.notDownloadedReasons.size(), 1);
        const QHash<QString, QString> found = reports(reportFolder);
        QVERIFY2(found.value(QStringLiteral("_downloadedMedia.txt")).endsWith(QStringLiteral(" from product with ean =  4000000000062")),
                 qPrintable(found.value(QStringLiteral("_downloadedMedia.txt"))));
        QVERIFY(found.value(QStringLiteral("_notDownloadedMedia.txt")).contains(QStringLiteral(" - Error: ")));
        const M row = db.stored(article, 1);
        // The resolution can only come from reading the fetched picture, which is 5 wide and 4
        // high, so it proves that the check ran after the download.
        QCOMPARE(row.value(C::FieldResolution).toString(), QStringLiteral("5 x 4"));
        QCOMPARE(row.value(C::FieldAssetExists).toBool(), true);
    }

    // The download job's errors (here its report, below a plain file) are
    // write errors of the check.
    void downloadReportNotWritten()
    {
        LoopbackServer server;
        QVERIFY(server.start());
        server.route("/p/v.bin", LoopbackResponse::file("v"));
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000079"));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, server.url(QStringLiteral("/p/v.bin")), QStringLiteral("KMZ"), QStringLiteral("URL"))}));
        // A plain file takes the place of the system folder. No directory can be created below it,
        // so writing the job's report must fail.
        QFile blocker(reportRoot.path() + QStringLiteral("/system"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // init() does not set this path, so the old value is kept here and put back below.
        const QVariant system = OV_PathSettings::instance()->value(OV_PathSettings::SystemPath);
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, blocker.fileName());
        // The job saves its rows on the main connection.
        const Orvelo_DB_Connection before = ORV_Db_Controller::instance()->connection();
        // connection() returns a reference, and the assignment replaces the connection for the
        // whole process. The copy taken before it is needed to undo this.
        ORV_Db_Controller::instance()->connection() = db.connection;
        // The warning is expected: QTest keeps it out of the log and fails the test if it does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Report not written: ")));
        OV_MediaCheckOptions options;
        options.downloadUrl = true;
        const OV_MediaCheckProcess_Result result = run(options);
        // Both global values are restored before the first comparison, because a failing QCOMPARE
        // leaves the function at once and would pass the changed values on to later tests.
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, system);
        ORV_Db_Controller::instance()->connection() = before;
        // The report that could not be written does not undo the download itself.
        QCOMPARE(result.downloaded.size(), 1);
        QCOMPARE(result.writeErrors.size(), 1);
        QVERIFY2(result.writeErrors.first().startsWith(QStringLiteral("Report not written: ")
                                                       + QDir::toNativeSeparators(blocker.fileName())),
                 qPrintable(result.writeErrors.first()));
    }

    // An export's media preparation hands the download job the web media of
    // the assortment's articles that the flags select, not yet downloaded.
    void assortmentDownloads_data()
    {
        QTest::addColumn<bool>("downloadUrl");
        QTest::addColumn<bool>("downloadNotUrl");
        // The file names the job is expected to receive, in sorted order.
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("URL") << true << false << QStringList {QStringLiteral("u.png")};
        QTest::newRow("not URL") << false << true << QStringList {QStringLiteral("j.png")};
        QTest::newRow("both") << true << true << QStringList({QStringLiteral("j.png"), QStringLiteral("u.png")});
        QTest::newRow("neither") << false << false << QStringList();
    }
    void assortmentDownloads()
    {
        QFETCH(bool, downloadUrl);
        QFETCH(bool, downloadNotUrl);
        QFETCH(QStringList, handed);
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000079"));
        const QUuid elsewhere = db.addClientArticle(otherClient, QStringLiteral("4000000000086"));
        // This row matches the URL flag in everything but its downloaded mark, so it shows that
        // media already fetched are not requested again.
        M done = MediaCheckDb::row(article, 4, QStringLiteral("http://h/d.png"), QStringLiteral("KMZ"), QStringLiteral("URL"));
        done.setDownloaded(true);
        // Only u.png and j.png can be selected. local.png has no web address, d.png is already
        // downloaded, and o.png belongs to an article of another client.
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("http://h/u.png"), QStringLiteral("KMZ"), QStringLiteral("URL")),
                           MediaCheckDb::row(article, 2, QStringLiteral("http://h/j.png"), QStringLiteral("KMZ"), QStringLiteral("JPG")),
                           MediaCheckDb::row(article, 3, QStringLiteral("local.png")), done,
                           MediaCheckDb::row(elsewhere, 1, QStringLiteral("http://h/o.png"), QStringLiteral("KMZ"), QStringLiteral("URL"))}));
        // Shared between the test and the job, because the job is owned by the code under test and
        // may be gone by the time the list is compared.
        auto received = std::make_shared<QStringList>();
        P::setDownloadsFactory([received] {
            struct Recorder : FakeDownloads
            {
                std::shared_ptr<QStringList> seen;
                QList<M> download(const QList<M> &media, QObject *) override
                {
                    // Records what was requested and fetches nothing; the empty result stands for
                    // a job without a successful download.
                    for (const M &medium : media)
                        seen->append(medium.quelle().fileName());
                    return {};
                }
            };
            auto job = std::make_unique<Recorder>();
            job->seen = received;
            return std::unique_ptr<OV_MediaCheckDownloads>(std::move(job));
        });
        P::downloadAssortmentMedia(db.connection, db.assortmentOfClient.value(client), downloadUrl, downloadNotUrl);
        // The test is about which media are handed over, not in which order.
        received->sort();
        QCOMPARE(*received, handed);
    }

    // Media that cannot be read reach the caller's errors; nothing is fetched.
    void assortmentDownloadsWithoutMedia()
    {
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000093"));
        // With both flags on this medium would be selected, so an empty result below comes from
        // the failed reading and not from a lack of media.
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("http://h/u.png"), QStringLiteral("KMZ"), QStringLiteral("URL"))}));
        // Counts the calls of the factory, which shows whether a download job was created at all.
        auto asked = std::make_shared<int>(0);
        P::setDownloadsFactory([asked] {
            ++*asked;
            return std::unique_ptr<OV_MediaCheckDownloads>(std::make_unique<FakeDownloads>());
        });
        QSqlDatabase database = db.connection.database();
        // Renaming the table makes the query for the media fail while the connection stays usable.
        // exec() returns the error text, empty on success.
        QCOMPARE(BackendFixture::exec(database, QStringLiteral("ALTER TABLE Medien RENAME TO Medien_away")), QString());
        // Gives the table its name back on every way out, including a failing comparison; later
        // tests need it. The database handle is declared earlier, so it still exists when the
        // guard runs.
        const auto restore = qScopeGuard([&database] {
            BackendFixture::exec(database, QStringLiteral("ALTER TABLE Medien_away RENAME TO Medien"));
        });
        QStringList errors;
        const QList<M> fetched =
            P::downloadAssortmentMedia(db.connection, db.assortmentOfClient.value(client), true, true, &errors);
        QVERIFY(fetched.isEmpty());
        QCOMPARE(*asked, 0);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Loading the assortment's media failed: ")), qPrintable(errors.first()));
    }

    void reportsCannotBeWritten()
    {
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000031"));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png"))}));
        QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(2, 2)));
        // The report folder lies below a plain file: it cannot be made.
        QFile blocker(reportRoot.path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Replaces the folder set by init(). The next init() names a new one, so nothing has to be
        // restored here.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath, QVariant(blocker.fileName() + QStringLiteral("/r")));
        OV_MediaCheckOptions options;
        options.downloadNotUrl = true;
        const OV_MediaCheckProcess_Result result = run(options);
        // The changed-media report and the summary.
        QCOMPARE(result.writeErrors.size(), 2);
        // The errors keep the order of writing, with the summary last.
        QVERIFY(result.writeErrors.first().contains(QStringLiteral("_changedMedia.txt")));
        // The findings are still returned to the caller when their reports could not be written.
        QCOMPARE(result.changedByEan.value(QStringLiteral("4000000000031")), QStringList {QStringLiteral("a.png")});
    }

    void selectMediaToDownload_data()
    {
        QTest::addColumn<bool>("downloadUrl");
        QTest::addColumn<bool>("downloadNotUrl");
        QTest::addColumn<QList<int>>("sequences");
        // The input holds the STR medium twice, but sequence 1 is expected once: a repeated medium
        // is selected a single time.
        QTest::newRow("both, STR once") << true << true << QList<int> {1, 2, 3};
        // The type is compared without regard to case: the medium has "url", not "URL".
        QTest::newRow("URL, lower case") << true << false << QList<int> {2};
        // A type other than URL falls under this flag: STR for sequence 1, and the default type of
        // row() for sequence 3.
        QTest::newRow("not URL") << false << true << QList<int> {1, 3};
    }
    void selectMediaToDownload()
    {
        QFETCH(bool, downloadUrl);
        QFETCH(bool, downloadNotUrl);
        QFETCH(QList<int>, sequences);
        // The selection works on the list alone, so no article has to exist in the database.
        const QUuid article = QUuid::createUuid();
        const M str = MediaCheckDb::row(article, 1, QStringLiteral("http://h/s.png"), QStringLiteral("KMZ"), QStringLiteral("STR"));
        const QList<M> media {str, MediaCheckDb::row(article, 2, QStringLiteral("http://h/u.png"), QStringLiteral("KMZ"), QStringLiteral("url")),
                              str, MediaCheckDb::row(article, 3, QStringLiteral("http://h/j.png"))};
        QList<int> chosen;
        // The result is compared unsorted, so the selection must also keep the order of the input.
        for (const M &medium : P::selectMediaToDownload(media, downloadUrl, downloadNotUrl))
            chosen.append(medium.sequence());
        QCOMPARE(chosen, sequences);
    }

    // Each downloaded row replaces the first row of the same article, source
    // and sequence; rows without a match and foreign downloads change nothing.
    void mergeDownloadedMedia()
    {
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        // The second and the fourth row are equal in article, source and sequence, which tests
        // that only the first of them is replaced.
        const QList<M> media {MediaCheckDb::row(a, 1, QStringLiteral("http://h/1.png")),
                              MediaCheckDb::row(a, 2, QStringLiteral("http://h/2.png")),
                              MediaCheckDb::row(b, 1, QStringLiteral("http://h/1.png")),
                              MediaCheckDb::row(a, 2, QStringLiteral("http://h/2.png")),
                              MediaCheckDb::row(b, 2, QStringLiteral("http://h/x.png"))};
        // Takes the row by value and returns the changed copy, so each downloaded row can be told
        // apart by its name.
        const auto loaded = [](M medium, const QString &name) {
            medium.setValue(C::FieldDownloadedFileName, name);
            return medium;
        };
        // "a2" matches the second and "b1" the third row. "no" has the article and sequence of the
        // last row but another source, and "none" has an article that does not occur.
        const QList<M> downloaded {loaded(MediaCheckDb::row(a, 2, QStringLiteral("http://h/2.png")), QStringLiteral("a2")),
                                   loaded(MediaCheckDb::row(b, 1, QStringLiteral("http://h/1.png")), QStringLiteral("b1")),
                                   loaded(MediaCheckDb::row(b, 2, QStringLiteral("http://h/other.png")), QStringLiteral("no")),
                                   loaded(MediaCheckDb::row(QUuid::createUuid(), 1, QStringLiteral("http://h/1.png")),
                                          QStringLiteral("none"))};
        QStringList names;
        for (const M &medium : P::mergeDownloadedMedia(media, downloaded))
            names.append(medium.value(C::FieldDownloadedFileName).toString());
        // The rows keep their places, and unmatched ones have no file name. The extra parentheses
        // are needed because the preprocessor would split the macro argument at the commas inside
        // the braces.
        QCOMPARE(names, (QStringList {QString(), QStringLiteral("a2"), QStringLiteral("b1"), QString(), QString()}));
        // An empty download list must give back all five rows.
        QCOMPARE(P::mergeDownloadedMedia(media, {}).size(), media.size());
    }
};

} // namespace

IV_TEST_CLASS(TestMediaCheckProcess)
#include "tst_mediacheck_process.moc"
