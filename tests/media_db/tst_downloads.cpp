/*
 * Runs downloads against a loopback HTTP server and compares the returned media, the files in the
 * media folder, the saved rows, the CSV report and the requests the server counted. One database
 * serves the whole class and is put into the global controller, because the download job is given
 * no connection of its own. Before each test the folders are new and routes, requests and limits
 * are cleared. A test then sets its routes, builds rows with item(), passes them to run() and
 * checks the returned Run. The table is not emptied between tests, so rows are told apart by a
 * sequence number that keeps counting up.
 */
#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "LoopbackServer.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_DownloadManager.h"
#include "media/OV_Execute_Download.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSettings>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <memory>

namespace {

// Field numbers passed to value() and setValue() like the constants of Orvelo_Medien. They have to
// match that type's numbering, or the checks would look at another field.
enum MediaField { FieldAssetExists = 368, FieldDownloadedFileName = 381, FieldResolution = 382 };

// Encodes a real picture instead of dummy bytes, because fetchesAFile expects a resolution in the
// row: a size of 100 by 50 has to come back as "100 x 50".
QByteArray jpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is encoded.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which the writer could take it.
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison can tell a
// missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Stands in for a progress dialog.
class ProgressRecorder : public QObject
{
    Q_OBJECT
public:
    // Stays -1 until setMaximum is called, which tells "not called" from a maximum of 0.
    int maximum = -1;
    QList<int> values;
public Q_SLOTS:
    // The class is local to this file and run() passes it on as a plain QObject, so the job can
    // reach the slots and the signal only by name through the meta-object. Renaming one of them
    // cuts the link without a compile error.
    void setMaximum(int m) { maximum = m; }
    void setValue(int v) { values.append(v); }
Q_SIGNALS:
    void canceled();
};

class TestDownloads : public QObject
{
    Q_OBJECT
private:
    BackendFixture m_fixture;
    Orvelo_DB_Connection m_connection;
    // The connection the global controller held before the tests; cleanupTestCase puts it back.
    Orvelo_DB_Connection m_before;
    // Text of the first set-up step that failed. Empty means that the database is ready, and init
    // checks it before each test.
    QString m_problem;
    // Replaced in init, which deletes the previous test's folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_media;
    QString m_system;
    LoopbackServer m_server;
    // One article for the rows of all tests, so a select by article also returns the rows of
    // earlier tests.
    QUuid m_article;
    // Not reset in init: a number used twice would address a row that an earlier test has saved.
    int m_nextSequence = 1;

    // Builds a row in memory only; it reaches the table when a run saves it.
    Orvelo_Medien item(const QString &source, const QString &fileName = QString(), const QString &kind = QString())
    {
        Orvelo_Medien m;
        m.setValue(Orvelo_Medien::FieldArticleId, m_article);
        // Each call takes a new number, so two items are two rows even with the same source, while
        // copies of one item stay the same row.
        m.setValue(Orvelo_Medien::FieldSequence, m_nextSequence++);
        m.setValue(Orvelo_Medien::FieldQuelle, source);
        m.setValue(Orvelo_Medien::FieldDokumentArt, kind.isEmpty() ? QStringLiteral("B_1") : kind);
        // Without a name the field stays unset and the job takes the name from the source:
        // /p/a.jpg is stored as a.jpg.
        if (!fileName.isEmpty())
            m.setValue(Orvelo_Medien::FieldFileName, fileName);
        return m;
    }
    QString url(const QString &path) const { return m_server.url(path); }

    // Holds everything a test checks after a run, because the job itself ends with run().
    struct Run
    {
        QList<Orvelo_Medien> fetched;
        QList<Orvelo_Medien> failed;
        QHash<Orvelo_Medien, QString> reasons;
        QString report;
        int finishedSignals = 0;
        QStringList errors;
    };
    Run run(const QList<Orvelo_Medien> &media, QObject *progress = nullptr)
    {
        OV_Execute_Download job;
        Run r;
        // Both connections are made before download(), since the signals come while it runs and
        // would otherwise be missed.
        connect(&job, &OV_Execute_Download::finished, this, [&r] { ++r.finishedSignals; });
        connect(&job, &OV_Execute_Download::error, this, [&r](const QString &e) { r.errors.append(e); });
        // The call returns when the run is over, so the failures, reasons and report name are read
        // after it.
        r.fetched = job.download(media, progress);
        r.failed = job.failedMedia();
        r.reasons = job.failureReasons();
        r.report = job.reportFile();
        return r;
    }
    // Reads the rows back through the table class instead of trusting the returned media. Callers
    // search the result by sequence number.
    QList<Orvelo_Medien> storedMedia()
    {
        Orvelo_Medien_DB_Object table;
        table.setConnection(m_connection);
        QList<Orvelo_Medien> rows;
        table.select(rows, {m_article}, Orvelo_Medien_DB_Object::WhereArticle);
        return rows;
    }
    // An invalid QVariant removes the key, so the download code is back at its own default; any
    // other value is stored.
    static void setLimit(const char *key, const QVariant &value)
    {
        QSettings s(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        if (value.isValid())
            s.setValue(QLatin1String(key), value);
        else
            s.remove(QLatin1String(key));
        // Writes the change out at once instead of at a later turn of the event loop.
        s.sync();
    }

private Q_SLOTS:
    // Each step runs only while m_problem is empty, so the text that is reported belongs to the
    // first step that failed.
    void initTestCase()
    {
        // Redirects the standard paths to test locations and therefore comes before anything that
        // might ask for them.
        QStandardPaths::setTestModeEnabled(true);
        // Only the media table, without its article: foreign keys are off
        // in this session, which also the saves use.
        m_problem = ArticleGenerator::loadModel();
        if (m_problem.isEmpty() && !m_fixture.setUp(QStringLiteral("mdl")))
            m_problem = m_fixture.problem();
        if (m_problem.isEmpty()) {
            OV_SqlDialect::setSqlDialect(m_fixture.expectedKind());
            m_connection = m_fixture.open();
            m_problem = BackendFixture::exec(m_connection.database(),
                                             BackendFixture::backend() == BackendFixture::Sqlite
                                                 ? QStringLiteral("PRAGMA foreign_keys = OFF")
                                                 : QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
        }
        if (m_problem.isEmpty()) {
            Orvelo_Medien_DB_Object media;
            media.setConnection(m_connection);
            m_problem = TableTestSupport::createNamedTable(media, m_connection.database());
        }
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_before = ORV_Db_Controller::instance()->connection();
        // This replaces the connection for the whole process, so the old one is kept first and put
        // back in cleanupTestCase.
        ORV_Db_Controller::instance()->connection() = m_connection;
        m_article = QUuid::createUuid();
        QVERIFY(m_server.start());
    }
    void cleanupTestCase()
    {
        // With a set-up problem m_before was not filled, and assigning it would overwrite the
        // controller's connection with an empty one.
        if (m_problem.isEmpty())
            ORV_Db_Controller::instance()->connection() = m_before;
        // Comes last, after the controller has let go of the fixture's connection.
        m_fixture.tearDown();
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_dir = std::make_unique<QTemporaryDir>();
        m_media = m_dir->filePath(QStringLiteral("Media"));
        m_system = m_dir->filePath(QStringLiteral("System"));
        // Only the media folder is created. The system folder is left out on purpose of the
        // checks: emptyListDoesNothing expects that no report folder appears in it.
        QDir().mkpath(m_media);
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, m_media);
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, m_system);
        m_server.clearRoutes();
        m_server.clearRequests();
        // Clearing the limits here and not at the end of a test also covers a test that set one
        // and stopped at a failed check.
        setLimit(OV_DownloadManager::maxBytesKey, QVariant());
        setLimit(OV_DownloadManager::timeoutKey, QVariant());
    }

    void fetchesAFile()
    {
        const QByteArray picture = jpeg(QSize(100, 50));
        m_server.route("/p/a.jpg", LoopbackResponse::file(picture, "image/jpeg"));
        // A file of the same name is already there, so the comparison below shows that it is
        // replaced and the download is not stored under another name.
        QFile old(m_media + QStringLiteral("/a.jpg"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();
        const Run r = run({item(url(QStringLiteral("/p/a.jpg")))});
        QCOMPARE(r.fetched.size(), 1);
        QCOMPARE(readFile(m_media + QStringLiteral("/a.jpg")), picture);
        const Orvelo_Medien &m = r.fetched.first();
        QCOMPARE(m.value(Orvelo_Medien::FieldDownloaded).toBool(), true);
        QCOMPARE(m.value(FieldAssetExists).toBool(), true);
        QCOMPARE(m.value(FieldResolution).toString(), QStringLiteral("100 x 50"));
        QCOMPARE(m.value(FieldDownloadedFileName).toString(), QStringLiteral("a.jpg"));
        QCOMPARE(r.finishedSignals, 1);
        QCOMPARE(r.errors, QStringList());
        // The two numbers in the report name are the fetched items and the items passed in, here 1
        // of 1.
        QVERIFY2(QFileInfo(r.report).fileName().startsWith(QLatin1String("IV_Download_Media_(1)_(1)")),
                 qPrintable(r.report));
        QCOMPARE(QFileInfo(r.report).absolutePath(), m_system + QStringLiteral("/Download_Information"));
        // Compared byte for byte: the header, one line per item, and an empty error column after a
        // success.
        QCOMPARE(readFile(r.report), QByteArray("Filename;Successful;Error\na.jpg;Yes;\n"));
        // The row is saved.
        const QList<Orvelo_Medien> stored = storedMedia();
        // Searched by sequence number, because the select may also return rows of other tests for
        // the same article.
        const auto found = std::find_if(stored.cbegin(), stored.cend(), [&m](const Orvelo_Medien &s) {
            return s.sequence() == m.sequence();
        });
        QVERIFY(found != stored.cend());
        QCOMPARE(found->value(Orvelo_Medien::FieldDownloaded).toBool(), true);
        QCOMPARE(found->value(FieldDownloadedFileName).toString(), QStringLiteral("a.jpg"));
        QCOMPARE(found->value(FieldResolution).toString(), QStringLiteral("100 x 50"));
    }

    void savesByKeyAgain()
    {
        m_server.route("/p/c.bin", LoopbackResponse::file("c-bytes"));
        Orvelo_Medien first = item(url(QStringLiteral("/p/c.bin")));
        QCOMPARE(run({first}).fetched.size(), 1);
        // The same row fetched again is updated, not refused as a duplicate.
        m_server.route("/p/c.bin", LoopbackResponse::file("c-bytes-2"));
        // The changed kind makes the second save visible in the row; with equal values a skipped
        // update would go unnoticed.
        first.setValue(Orvelo_Medien::FieldDokumentArt, QStringLiteral("B_2"));
        const Run again = run({first});
        QCOMPARE(again.errors, QStringList());
        QCOMPARE(again.fetched.size(), 1);
        // Counting the matches shows that the second save did not add another row beside the
        // first.
        int rows = 0;
        for (const Orvelo_Medien &s : storedMedia()) {
            if (s.sequence() == first.sequence()) {
                ++rows;
                QCOMPARE(s.dokumentArt(), QStringLiteral("B_2"));
            }
        }
        QCOMPARE(rows, 1);
        QCOMPARE(readFile(m_media + QStringLiteral("/c.bin")), QByteArray("c-bytes-2"));
    }

    void relativeRedirectRestoresTheSource()
    {
        // The target is relative and resolves against /r/b.png, which gives /p/other.png.
        m_server.route("/r/b.png", LoopbackResponse::redirect("../p/other.png", 302));
        m_server.route("/p/other.png", LoopbackResponse::file("png-bytes"));
        const QString source = url(QStringLiteral("/r/b.png"));
        const Run r = run({item(source)});
        QCOMPARE(r.fetched.size(), 1);
        QCOMPARE(r.fetched.first().value(Orvelo_Medien::FieldQuelle).toString(), source);
        // The name follows the original source, not the redirect target: b.png, although the bytes
        // came from other.png.
        QCOMPARE(r.fetched.first().value(FieldDownloadedFileName).toString(), QStringLiteral("b.png"));
        QCOMPARE(readFile(m_media + QStringLiteral("/b.png")), QByteArray("png-bytes"));
        QCOMPARE(m_server.targets(), (QList<QByteArray>{"/r/b.png", "/p/other.png"}));
    }

    // Items that fail, each with the requests the server sees for it.
    void failures_data()
    {
        // The kind is also the last part of the path below /f/, so each data row selects its route
        // by its name.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("reason");
        QTest::newRow("304 is no redirect") << "304" << 1 << "status 304";
        // A server error is tried again up to three requests in all, while the 304 above is given
        // up after one.
        QTest::newRow("server error, three attempts") << "500" << 3 << "three times";
        QTest::newRow("redirect to file:") << "file" << 1 << "not http or https";
        QTest::newRow("redirect to qrc:") << "qrc" << 1 << "not http or https";
        // The first request plus the five redirects that are followed make six requests.
        QTest::newRow("redirect loop") << "loop" << 6 << "More than 5 redirects";
        QTest::newRow("redirect without target") << "empty" << 1 << "without a target";
        // No request at all: the name is checked before anything is fetched.
        QTest::newRow("file name leaves the folder") << "outside" << 0 << "leaves the media folder";
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(int, requests);
        QFETCH(QString, reason);
        m_server.route("/f/304", LoopbackResponse::withStatus(304));
        m_server.route("/f/500", LoopbackResponse::withStatus(500));
        m_server.route("/f/file", LoopbackResponse::redirect("file:///etc/passwd"));
        m_server.route("/f/qrc", LoopbackResponse::redirect("qrc:/files/x"));
        m_server.route("/f/loop", LoopbackResponse::redirect("/f/loop", 301));
        // Built by hand because redirect() takes a target, and this answer must have the redirect
        // status without one.
        LoopbackResponse empty;
        empty.status = 302;
        m_server.route("/f/empty", empty);
        m_server.route("/f/outside", LoopbackResponse::file("x"));
        m_server.route("/ok/good.bin", LoopbackResponse::file("good"));
        // The query makes this a second address with the same content, so the two good items do
        // not share one download.
        m_server.route("/ok/good.bin?2", LoopbackResponse::file("good"));
        const QString fileName = kind == QLatin1String("outside") ? QStringLiteral("../../x") : QStringLiteral("f.bin");
        // The failing item would be written as f.bin, so this content shows whether a failure
        // leaves the present file alone.
        QFile old(m_media + QStringLiteral("/f.bin"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();
        const Orvelo_Medien failing = item(url(QStringLiteral("/f/") + kind), fileName);
        // A good item before and after: the failing one gets its attempts
        // whatever else happens in the run.
        const Run r = run({item(url(QStringLiteral("/ok/good.bin")), QStringLiteral("g1.bin")), failing,
                           item(url(QStringLiteral("/ok/good.bin")) + QStringLiteral("?2"), QStringLiteral("g2.bin"))});
        QCOMPARE(m_server.requestCount(("/f/" + kind).toUtf8()), requests);
        QCOMPARE(r.fetched.size(), 2);
        QCOMPARE(r.failed.size(), 1);
        QVERIFY(r.failed.first().isEqual(failing));
        // The row itself is the key of the reasons, so the lookup works only while the failing row
        // still equals the one passed in.
        QVERIFY2(r.reasons.value(failing).contains(reason), qPrintable(r.reasons.value(failing)));
        QCOMPARE(readFile(m_media + QStringLiteral("/f.bin")), QByteArray("kept"));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x"))));
        QVERIFY(!QFile::exists(m_media + QStringLiteral("/../x")));
    }

    void twoFailingItemsEachGetThreeAttempts()
    {
        m_server.route("/f/a", LoopbackResponse::withStatus(503));
        m_server.route("/f/b", LoopbackResponse::withStatus(404));
        const Run r = run({item(url(QStringLiteral("/f/a")), QStringLiteral("a")),
                           item(url(QStringLiteral("/f/b")), QStringLiteral("b"))});
        // Attempts are counted per item and not per run: two items with three requests each make
        // six. A 404 is tried again just like a 503.
        QCOMPARE(m_server.requestCount("/f/a"), 3);
        QCOMPARE(m_server.requestCount("/f/b"), 3);
        QCOMPARE(r.failed.size(), 2);
        QCOMPARE(r.fetched.size(), 0);
        QCOMPARE(r.finishedSignals, 1);
    }

    // A report that cannot be written (a file in the way of its folder) is
    // logged and reaches the run as an error; the rows are saved all the
    // same. A given-up item writes a report of its own.
    void reportThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("fetched");
        // One entry for each report that is expected to fail, in the order of the error signals,
        // holding the numbers from its file name.
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("the run's report") << "/ok/r.bin" << 1 << QStringList {"(1)_(1)"};
        // Two entries: one report for the given-up item and one for the run, both named with 0
        // fetched of 1.
        QTest::newRow("a given-up item's report too") << "/f/r" << 0 << QStringList {"(0)_(1)", "(0)_(1)"};
    }
    void reportThatCannotBeWritten()
    {
        QFETCH(QString, path);
        QFETCH(int, fetched);
        QFETCH(QStringList, counts);
        m_server.route("/ok/r.bin", LoopbackResponse::file("r"));
        m_server.route("/f/r", LoopbackResponse::withStatus(500));
        QVERIFY(QDir().mkpath(m_system));
        // A plain file under the folder's name keeps the folder from being created without
        // depending on access rights.
        QFile blocker(m_system + QStringLiteral("/Download_Information"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The message shows native separators, so the expected start is converted in the same way.
        const QString start = QStringLiteral("Report not written: ")
                              + QDir::toNativeSeparators(blocker.fileName() + QStringLiteral("/IV_Download_Media_"));
        // Each call covers one warning, and Qt Test fails the test when an expected one does not
        // come. The path is escaped because dots and backslashes have a meaning in a pattern.
        for (qsizetype i = 0; i < counts.size(); ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(start)));
        const Orvelo_Medien medium = item(url(path));
        const Run r = run({medium});
        QCOMPARE(r.fetched.size(), fetched);
        QCOMPARE(r.report, QString());
        QCOMPARE(r.errors.size(), counts.size());
        for (qsizetype i = 0; i < counts.size(); ++i) {
            QVERIFY2(r.errors.at(i).startsWith(start + counts.at(i)), qPrintable(r.errors.at(i)));
            // Something has to follow the file name, so the message also gives a cause.
            QVERIFY2(r.errors.at(i).section(QStringLiteral(".csv: "), 1).size() > 0, qPrintable(r.errors.at(i)));
        }
        const QList<Orvelo_Medien> stored = storedMedia();
        const bool saved = std::any_of(stored.cbegin(), stored.cend(), [&medium](const Orvelo_Medien &row) {
            return row.sequence() == medium.sequence();
        });
        // The fetched row is saved although its report failed; the given-up row is not in the
        // table.
        QCOMPARE(saved, fetched > 0);
    }

    void oversizedBodyKeepsTheOldFile()
    {
        // The limit lies between the two bodies: 9000 bytes pass, 30000 do not.
        setLimit(OV_DownloadManager::maxBytesKey, 10000);
        m_server.route("/big.bin", LoopbackResponse::file(QByteArray(30000, 'b')));
        m_server.route("/small.bin", LoopbackResponse::file(QByteArray(9000, 's')));
        QFile old(m_media + QStringLiteral("/big.bin"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const Run r = run({item(url(QStringLiteral("/big.bin"))), item(url(QStringLiteral("/small.bin")))});
        QCOMPARE(r.failed.size(), 1);
        QCOMPARE(r.fetched.size(), 1);
        QCOMPARE(readFile(m_media + QStringLiteral("/big.bin")), QByteArray("old"));
        QCOMPARE(readFile(m_media + QStringLiteral("/small.bin")), QByteArray(9000, 's'));
        // A body that is too large is given up after one request, unlike a server error.
        QCOMPARE(m_server.requestCount("/big.bin"), 1);
        // Only big.bin and small.bin may be there. Hidden files are counted too, so a partial
        // download left behind would show up.
        QCOMPARE(QDir(m_media).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void slowTransferTimesOut()
    {
        // A short limit, because the test waits for it to run out in each of the three attempts.
        setLimit(OV_DownloadManager::timeoutKey, 300);
        m_server.route("/slow.bin", LoopbackResponse::never());
        const Run r = run({item(url(QStringLiteral("/slow.bin")))});
        QCOMPARE(r.failed.size(), 1);
        // A timeout is tried again like a server error.
        QCOMPARE(m_server.requestCount("/slow.bin"), 3);
    }

    void httpsDownToHttpIsRefused()
    {
        QTemporaryDir certDir;
        const LoopbackCertificate certificate = LoopbackCertificate::make(certDir.path());
        QVERIFY2(certificate.error.isEmpty(), qPrintable(certificate.error));
        LoopbackServer secure;
        QVERIFY(secure.startTls(certificate));
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = before;
        // The certificate was made for this test, so it is added as an authority; otherwise the
        // connection would fail before the redirect is reached.
        trusted.addCaCertificate(certificate.certificate);
        QSslConfiguration::setDefaultConfiguration(trusted);
        secure.route("/s/ok.bin", LoopbackResponse::file("secret"));
        // The secure server points to the plain one, which makes the step from https to http.
        secure.route("/s/down", LoopbackResponse::redirect(url(QStringLiteral("/p/plain.bin")).toUtf8()));
        m_server.route("/p/plain.bin", LoopbackResponse::file("plain"));
        const Orvelo_Medien down = item(secure.url(QStringLiteral("/s/down")), QStringLiteral("down.bin"));
        const Run r = run({item(secure.url(QStringLiteral("/s/ok.bin"))), down});
        // The default configuration belongs to the whole process. It is put back before the
        // checks, because a failed check leaves the function at once.
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(r.fetched.size(), 1);
        QCOMPARE(readFile(m_media + QStringLiteral("/ok.bin")), QByteArray("secret"));
        QCOMPARE(r.failed.size(), 1);
        QVERIFY2(r.reasons.value(down).contains(QLatin1String("https to http")), qPrintable(r.reasons.value(down)));
        // The plain server has the route ready but sees no request, so the redirect is refused
        // before it is followed.
        QCOMPARE(m_server.requestCount("/p/plain.bin"), 0);
    }

    void plainRequests()
    {
        m_server.route("/p/t.bin", LoopbackResponse::file("t"));
        QString source = url(QStringLiteral("/p/t.bin"));
        // Puts a user name and password into the address; the download has to work with them, and
        // the password must not show up in the report.
        source.replace(QLatin1String("http://"), QLatin1String("http://user:pw@"));
        const Run r = run({item(source)});
        QCOMPARE(r.fetched.size(), 1);
        QCOMPARE(m_server.requests().size(), 1);
        const LoopbackRequest &request = m_server.requests().first();
        for (const QByteArray &name : request.headerNames()) {
            QVERIFY2(name.compare("Cookie", Qt::CaseInsensitive) != 0, name.constData());
            QVERIFY2(!name.contains("Token") && !name.contains("token"), name.constData());
        }
        QVERIFY(!readFile(r.report).contains("pw"));
    }

    void whatIsFetched()
    {
        m_server.route("/p/one.bin", LoopbackResponse::file("1"));
        const Orvelo_Medien web = item(url(QStringLiteral("/p/one.bin")));
        ProgressRecorder progress;
        // Six entries lead to one request: the same row twice, a Windows path, an empty source,
        // the same address with an upper-case scheme and a video page.
        const Run r = run({web, web, item(QStringLiteral("C:\\bilder\\x.jpg")), item(QString()),
                           item(url(QStringLiteral("/p/one.bin")).replace(QLatin1String("http"), QLatin1String("HTTP"))),
                           item(QStringLiteral("https://www.youtube.com/watch?v=1"))},
                          &progress);
        QCOMPARE(m_server.requestCount("/p/one.bin"), 1);
        QCOMPARE(r.fetched.size(), 1);
        // Entries that are left out do not count as failed.
        QCOMPARE(r.failed.size(), 0);
        // The maximum counts the six entries passed in, while the last value counts the one that
        // was fetched.
        QCOMPARE(progress.maximum, 6);
        QCOMPARE(progress.values.last(), 1);
        QVERIFY(QFileInfo(r.report).fileName().startsWith(QLatin1String("IV_Download_Media_(1)_(6)")));
    }

    void emptyListDoesNothing()
    {
        const Run r = run({});
        QCOMPARE(r.fetched.size(), 0);
        // The signal comes for an empty list too, so a caller waiting for it does not hang.
        QCOMPARE(r.finishedSignals, 1);
        QCOMPARE(r.report, QString());
        QVERIFY(!QDir(m_system + QStringLiteral("/Download_Information")).exists());
    }

    void cancelEndsTheWaitAndKeepsWhatWasFetched()
    {
        m_server.route("/p/first.bin", LoopbackResponse::file("first"));
        m_server.route("/p/hang.bin", LoopbackResponse::never());
        m_server.route("/p/third.bin", LoopbackResponse::file("third"));
        ProgressRecorder progress;
        const Orvelo_Medien first = item(url(QStringLiteral("/p/first.bin")));
        QElapsedTimer clock;
        clock.start();
        // The hanging request is in flight when the dialog is cancelled.
        QTimer::singleShot(300, &progress, [&progress] { Q_EMIT progress.canceled(); });
        // The timer can fire only if download() lets events through while it waits for the hanging
        // answer.
        const Run r = run({first, item(url(QStringLiteral("/p/hang.bin"))), item(url(QStringLiteral("/p/third.bin")))},
                          &progress);
        // A wide bound that only shows that cancelling ended the wait; it does not measure speed.
        QVERIFY(clock.elapsed() < IvTest::scaledTimeout(20000));
        QCOMPARE(r.fetched.size(), 1);
        // The third item is behind the hanging one and is not requested after the cancel.
        QCOMPARE(m_server.requestCount("/p/third.bin"), 0);
        // The first item was finished before the cancel, so its row must be in the table marked as
        // downloaded.
        bool saved = false;
        for (const Orvelo_Medien &s : storedMedia())
            saved = saved || (s.sequence() == first.sequence() && s.value(Orvelo_Medien::FieldDownloaded).toBool());
        QVERIFY(saved);
        QCOMPARE(r.finishedSignals, 1);
    }

    void sourceText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("shown");
        // The encoded backslashes are decoded for display.
        QTest::newRow("windows path") << "C:%5Cbilder%5Cx.jpg" << "" << "C:\\bilder\\x.jpg";
        // The downloaded name replaces the source only for a web source; the last row shows that a
        // local source keeps its own text.
        QTest::newRow("downloaded web source") << "http://h/a/b.jpg" << "b.jpg" << "b.jpg";
        QTest::newRow("web source not downloaded") << "http://h/a/b.jpg" << "" << "http://h/a/b.jpg";
        QTest::newRow("local file with a downloaded name") << "bilder/x.jpg" << "y.jpg" << "bilder/x.jpg";
    }
    void sourceText()
    {
        QFETCH(QString, source);
        QFETCH(QString, downloaded);
        QFETCH(QString, shown);
        Orvelo_Medien m = item(source);
        if (!downloaded.isEmpty())
            m.setValue(FieldDownloadedFileName, downloaded);
        QCOMPARE(mediaSourceText(m), shown);
    }
};

} // namespace

IV_TEST_CLASS(TestDownloads)

#include "tst_downloads.moc"
