// The code-list download against the loopback server: where the answer is
// saved and under which name, that a non-2xx answer, a refused address or an
// unreachable server saves nothing (no file, no leftover), and that a second
// download never replaces the file of an earlier one.

#include "LoopbackServer.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "publishing/OV_Codelist_Download_Execute.h"
#include "publishing/OV_Codelist_Downloader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An empty result also stands for a file that cannot be opened, so comparing with a non-empty
// content checks at the same time that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of the folder, hidden ones included.
QStringList folderEntries(const QString &folder)
{
    // A folder that does not exist gives an empty list too, so the tests that expect no file pass
    // whether or not the download has created the folder.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Outcome of one run: the path is what start() returned, the lists hold what the signals brought.
// The tests expect the same path in donePaths after a success, and an empty path with one error
// after a failure.
struct Download
{
    QString path;
    QStringList errors;
    QStringList donePaths;
};

Download download(const QString &address)
{
    Download d;
    // The lambdas keep a reference to d, which is declared before the executor and so outlives it.
    // No event loop runs here after start(), so its signals must have come by the time it returns.
    OV_Codelist_Download_Execute executor;
    QObject::connect(&executor, &OV_Codelist_Download_Execute::error, [&d](const QString &e) { d.errors << e; });
    QObject::connect(&executor, &OV_Codelist_Download_Execute::done, [&d](const QString &p) { d.donePaths << p; });
    d.path = executor.start(address);
    return d;
}

// What a progress dialog offers the download: setValue and canceled.
class FakeProgress : public QObject
{
    Q_OBJECT
public:
    QList<int> values;
public Q_SLOTS:
    void setValue(int value) { values.append(value); }
Q_SIGNALS:
    void canceled();
};

} // namespace

class TestCodelistDownload : public QObject
{
    Q_OBJECT
    LoopbackServer server;
    QTemporaryDir system;

    QString folder() const { return OV_Codelist_Downloader::downloadFolder(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(system.isValid());
        QVERIFY(server.start());
        // The space and the umlaut in the folder name make the tests check such paths along the
        // way. The path is set before the first init(), which deletes folder().
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, system.filePath(QStringLiteral("System ä")));
        QVERIFY(QDir().mkpath(system.filePath(QStringLiteral("System ä"))));
    }
    void init()
    {
        // init() runs before each test function and each data row. The server is shared, so
        // without the clearing the routes and request counts of one row would reach into the next.
        server.clearRoutes();
        server.clearRequests();
        QDir(folder()).removeRecursively();
    }

    // The answer is saved byte for byte as "codelists_<time stamp>.json" in
    // the download folder, which the first download creates.
    void savesTheAnswer()
    {
        const QByteArray body = QStringLiteral("{\"version\":\"12\",\"codeLists\":[],\"note\":\"Größe 🧪 中文\"}").toUtf8();
        server.route("/files/codelists.json", LoopbackResponse::json(body));
        QVERIFY(!QFileInfo::exists(folder()));
        const Download d = download(server.url(QStringLiteral("/files/codelists.json")));
        QVERIFY2(d.errors.isEmpty(), qPrintable(d.errors.join(QLatin1Char('\n'))));
        QVERIFY(!d.path.isEmpty());
        QCOMPARE(d.donePaths, QStringList{d.path});
        QCOMPARE(QFileInfo(d.path).absolutePath(), QFileInfo(folder()).absoluteFilePath());
        // The time stamp has groups of two, two and four digits, then "--" and three groups of
        // two. A counter such as "-1" may follow. The anchored pattern must cover the whole name,
        // so a further ending after ".json" fails.
        static const QRegularExpression name(QRegularExpression::anchoredPattern(
            QStringLiteral("codelists_\\d{2}-\\d{2}-\\d{4}--\\d{2}-\\d{2}-\\d{2}(-\\d+)?\\.json")));
        QVERIFY2(name.match(QFileInfo(d.path).fileName()).hasMatch(), qPrintable(d.path));
        QCOMPARE(readAll(d.path), body);
        QCOMPARE(folderEntries(folder()), QStringList{QFileInfo(d.path).fileName()});
    }

    // An answer that is no success, a refused address and an unreachable
    // server leave the folder empty and report an error.
    void failureSavesNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("errorPart");
        QTest::addColumn<int>("requests");
        // "loopback:" and "closed:" are placeholders for servers whose ports are known only at run
        // time; the test function puts the real address in. The last column is the number of
        // requests the shared server must have seen: 1 when the answer failed, 0 when none was to
        // reach it.
        QTest::newRow("404") << QStringLiteral("loopback:/files/fehlt.json") << QStringLiteral("Error:") << 1;
        QTest::newRow("500 with a JSON body") << QStringLiteral("loopback:/files/kaputt.json") << QStringLiteral("Error:") << 1;
        // The 3xx rows check that a body alone does not make a success: without a Location there
        // is nothing to follow, and 399 is the upper end of the range.
        QTest::newRow("302 without a target") << QStringLiteral("loopback:/files/leer.json") << QStringLiteral("Error:") << 1;
        QTest::newRow("304 with a body") << QStringLiteral("loopback:/files/alt.json") << QStringLiteral("Error:") << 1;
        QTest::newRow("399 with a body") << QStringLiteral("loopback:/files/neu.json") << QStringLiteral("Error:") << 1;
        QTest::newRow("redirect to ftp") << QStringLiteral("loopback:/files/ftp.json") << QStringLiteral("Error:") << 1;
        QTest::newRow("http to another host") << QStringLiteral("http://codelists.example.com/codelists.json")
                                              << QStringLiteral("https") << 0;
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/codelists.json") << QStringLiteral("https") << 0;
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname") << QStringLiteral("Error:") << 0;
        QTest::newRow("unreachable") << QStringLiteral("closed:/files/codelists.json") << QStringLiteral("Error:") << 0;
    }
    void failureSavesNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, errorPart);
        QFETCH(int, requests);
        server.route("/files/fehlt.json", LoopbackResponse::json("{\"error\":\"nicht da\"}", 404));
        server.route("/files/kaputt.json", LoopbackResponse::json("{\"version\":\"99\",\"codeLists\":[]}", 500));
        server.route("/files/leer.json", LoopbackResponse::json("{\"version\":\"99\"}", 302));
        server.route("/files/alt.json", LoopbackResponse::json("{\"version\":\"98\"}", 304));
        server.route("/files/neu.json", LoopbackResponse::json("{\"version\":\"97\"}", 399));
        server.route("/files/ftp.json", LoopbackResponse::redirect("ftp://127.0.0.1/codelists.json"));
        // Started and stopped again, this server yields a port on which nothing listens any more,
        // so a connection to it is refused.
        LoopbackServer closed;
        QVERIFY(closed.start());
        // Read before stop(), because a closed QTcpServer reports port 0.
        const QString closedUrl = closed.url();
        closed.stop();
        if (address.startsWith(QLatin1String("loopback:")))
            address = server.url(address.mid(int(qstrlen("loopback:"))));
        else if (address.startsWith(QLatin1String("closed:")))
            address = closedUrl + address.mid(int(qstrlen("closed:")));

        const Download d = download(address);
        QCOMPARE(d.path, QString());
        QVERIFY(d.donePaths.isEmpty());
        QCOMPARE(d.errors.size(), 1);
        QVERIFY2(d.errors.first().contains(errorPart), qPrintable(d.errors.first()));
        QCOMPARE(folderEntries(folder()), QStringList());
        QCOMPARE(int(server.requests().size()), requests);
    }

    // With a progress object the download reports to it, and its cancel
    // ends a download the server never answers: nothing is saved and no
    // error follows.
    void progressAndCancel_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("answered") << false;
        QTest::newRow("cancelled while waiting") << true;
    }
    void progressAndCancel()
    {
        QFETCH(bool, cancel);
        if (cancel)
            server.setFallback([](const LoopbackRequest &) { return LoopbackResponse::never(); });
        else
            server.route("/files/codelists.json", LoopbackResponse::json("{\"version\":\"3\"}"));
        FakeProgress progress;
        OV_Codelist_Download_Execute executor;
        QStringList errors;
        connect(&executor, &OV_Codelist_Download_Execute::error, this, [&errors](const QString &e) { errors << e; });
        if (cancel) {
            // requestReceived is emitted before the server deals with its answer. The queued
            // connection delays the cancel until control is back in the event loop, when the
            // request has been handled and the download is really waiting.
            connect(&server, &LoopbackServer::requestReceived, &progress, &FakeProgress::canceled,
                    Qt::QueuedConnection);
        }
        const QString path = executor.start(server.url(QStringLiteral("/files/codelists.json")), &progress);
        QCOMPARE(path.isEmpty(), cancel);
        // An answered download reports the single value 1; a cancelled one reports no progress at
        // all.
        QCOMPARE(progress.values, cancel ? QList<int>() : QList<int>{1});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(folderEntries(folder()), cancel ? QStringList() : QStringList{QFileInfo(path).fileName()});
        disconnect(&server, &LoopbackServer::requestReceived, nullptr, nullptr);
    }

    // Files of earlier downloads keep their content: a download that finds
    // its name taken, within the same second or one of the next ones, takes
    // a name of its own. Two downloads in a row get two files.
    void laterDownloadKeepsEarlierFiles()
    {
        QVERIFY(QDir().mkpath(folder()));
        int count = 0;
        // The running number shows which request filled which file: the first download gets
        // version 1, the second version 2.
        server.setFallback([&count](const LoopbackRequest &) {
            return LoopbackResponse::json(QByteArray("{\"version\":\"") + QByteArray::number(++count) + "\"}");
        });
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        // Five names are taken, from the current second to four seconds later. If the clock moves
        // on before a download starts, say from :10 to :11, it still meets a name that is in use.
        for (int second = 0; second < 5; ++second) {
            const QString path = QDir(folder()).filePath(OV_Codelist_Downloader::fileNameAt(now.addSecs(second)));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("alt");
            taken << path;
        }
        const Download first = download(server.url(QStringLiteral("/files/a.json")));
        const Download second = download(server.url(QStringLiteral("/files/b.json")));
        QVERIFY(!first.path.isEmpty());
        QVERIFY(!second.path.isEmpty());
        QVERIFY(first.path != second.path);
        QVERIFY(!taken.contains(first.path));
        QVERIFY(!taken.contains(second.path));
        QCOMPARE(readAll(first.path), QByteArray("{\"version\":\"1\"}"));
        QCOMPARE(readAll(second.path), QByteArray("{\"version\":\"2\"}"));
        for (const QString &path : std::as_const(taken))
            QCOMPARE(readAll(path), QByteArray("alt"));
        QCOMPARE(folderEntries(folder()).size(), taken.size() + 2);
    }
};

IV_TEST_CLASS(TestCodelistDownload)
#include "tst_codelist_download.moc"
