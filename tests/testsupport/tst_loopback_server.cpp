/*
 * Checks a local HTTP and HTTPS test server by sending it real requests through Qt's network
 * classes. Each test starts its own server, registers routes and reads the answers through
 * fetch(), which blocks until the reply finishes or a timeout passes. Request counts belong to one
 * server, so the tests do not affect each other.
 */
#include "LoopbackServer.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

struct Fetched
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Spins a local event loop so that the test reads like synchronous code. After a timeout the
// status is 0 if no response header has arrived.
Fetched fetch(const QString &url, const QList<QSslCertificate> &trusted = {})
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // Qt 6 follows redirects by default; without this the test for /moved would see the target's
    // status instead of 301.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Replaces the whole CA list for this request, so only the given certificates are accepted
        // as roots.
        ssl.setCaCertificates(trusted);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(IvTest::scaledTimeout(20000), &loop, &QEventLoop::quit);
    loop.exec();
    Fetched out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.error = reply->error();
    delete reply;
    return out;
}

} // namespace

// The shared loopback server of the web and download tests.
class TestLoopbackServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersAndCounts()
    {
        LoopbackServer server;
        QVERIFY(server.start());
        server.route("/a.bin", LoopbackResponse::file(QByteArray(3000, 'a')));
        server.route("/moved", LoopbackResponse::redirect("/a.bin", 301));
        server.route("/gone", LoopbackResponse::withStatus(410));
        QCOMPARE(fetch(server.url(QStringLiteral("/a.bin"))).body, QByteArray(3000, 'a'));
        const Fetched moved = fetch(server.url(QStringLiteral("/moved")));
        QCOMPARE(moved.status, 301);
        QCOMPARE(fetch(server.url(QStringLiteral("/gone"))).status, 410);
        fetch(server.url(QStringLiteral("/a.bin")));
        // Both fetches of /a.bin count, and the redirect adds none because it was not followed.
        QCOMPARE(server.requestCount("/a.bin"), 2);
        QCOMPARE(server.requestCount("/moved"), 1);
        QCOMPARE(server.requestCount("/never"), 0);
        QVERIFY(server.requests().first().hasHeader("Host"));
    }

    void slowBodyArrivesWhole()
    {
        LoopbackServer server;
        QVERIFY(server.start());
        QByteArray body;
        // The numbers 0 to 199 with commas make 690 bytes (20 + 270 + 400), and a lost or swapped
        // chunk would show in the comparison.
        for (int i = 0; i < 200; ++i)
            body += QByteArray::number(i) + ',';
        server.route("/slow", LoopbackResponse::slow(body, 100, 20));
        const Fetched got = fetch(server.url(QStringLiteral("/slow")));
        QCOMPARE(got.error, QNetworkReply::NoError);
        QCOMPARE(got.body, body);
    }

    void httpsWithAMadeCertificate()
    {
        QTemporaryDir dir;
        // The files go to a temporary directory that is removed when the test ends, so it must
        // stay in scope while the server runs.
        const LoopbackCertificate certificate = LoopbackCertificate::make(dir.path());
        QVERIFY2(certificate.error.isEmpty(), qPrintable(certificate.error));
        LoopbackServer server;
        QVERIFY(server.startTls(certificate));
        QVERIFY(server.url().startsWith(QLatin1String("https://127.0.0.1:")));
        server.route("/secret", LoopbackResponse::file("hidden"));
        const Fetched trusted = fetch(server.url(QStringLiteral("/secret")), {certificate.certificate});
        QCOMPARE(trusted.error, QNetworkReply::NoError);
        QCOMPARE(trusted.body, QByteArray("hidden"));
        // Without trust the client refuses the certificate.
        QCOMPARE(fetch(server.url(QStringLiteral("/secret"))).error, QNetworkReply::SslHandshakeFailedError);
    }
};

IV_TEST_CLASS(TestLoopbackServer)

#include "tst_loopback_server.moc"
