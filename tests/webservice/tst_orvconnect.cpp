// The web-service client against the loopback server: the headers and the
// Basic authentication of a service request, that the request token and the
// service's headers never reach another host (also not through a redirect),
// how finished replies read, the time-out, the login replies, and the
// refusal of plain http to any host but the loopback one.

#include "LoopbackServer.h"
#include "TestMain.h"
#include "WebTestSupport.h"

#include "publishing/ORVConnect.h"
#include "publishing/OV_CredentialScrambler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace WebTest;

namespace {

using HeaderHash = QHash<QByteArray, QByteArray>;

// Our headers of a recorded request, in the order they arrived.
QList<QByteArray> serviceHeaderNames(const LoopbackRequest &request)
{
    // Drops the headers the network library adds by itself, such as Host, so that the rest can be
    // compared as an ordered list. The names are matched with their case, so a different spelling
    // would be missing from the result.
    QList<QByteArray> names;
    for (const QByteArray &name : request.headerNames()) {
        if (name.startsWith("X-ORV-") || name == "Accept-Type" || name == "Authorization" || name == "X-Token")
            names.append(name);
    }
    return names;
}

// Runs a login request whose answer the server gives and hands the reply to
// the slot; waits for the slot's result signal.
template<typename Slot, typename Signal>
bool runLogin(ORVConnect &client, LoopbackServer &server, const LoopbackResponse &answer, Slot slot, Signal signal,
              QList<QVariant> *result)
{
    // The route has to be in place before the request goes out, or the server would answer 404. It
    // stays set afterwards, and the login request stays in the server's list, so callers that
    // count requests clear that list first.
    server.route("/service/login", answer);
    QNetworkReply *reply = client.get(QStringLiteral("login"));
    if (!reply)
        return false;
    // Slot and spy are both connected before the event loop runs again in wait(), so neither the
    // finished signal nor the result can be missed. More than one result signal counts as a
    // failure, just like none within 15 seconds.
    QObject::connect(reply, &QNetworkReply::finished, &client, slot);
    QSignalSpy spy(&client, signal);
    if (!spy.wait(15000) || spy.size() != 1)
        return false;
    *result = spy.takeFirst();
    return true;
}

} // namespace

class TestOrvConnect : public QObject
{
    Q_OBJECT
    LoopbackServer service;
    // Plays the foreign host. It has the same address as the service and differs only in its port,
    // so the token tests also require that the client tells two ports of one address apart.
    LoopbackServer other;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(service.start());
        QVERIFY(other.start());
        QVERIFY(service.port() != other.port());
    }
    void init()
    {
        // Both servers live as long as the class; each data row starts without routes and without
        // recorded requests.
        service.clearRoutes();
        service.clearRequests();
        other.clearRoutes();
        other.clearRequests();
    }

    // A service request goes to the base URL + path and carries the API key,
    // the client and version headers, then the caller's extra headers (one of
    // the same name replaces the earlier), then the authorization.
    void serviceRequestHeaders_data()
    {
        QTest::addColumn<HeaderHash>("extra");
        QTest::addColumn<QList<QByteArray>>("order");
        QTest::addColumn<QByteArray>("clientHeader");
        QTest::newRow("no extra headers")
            << HeaderHash{} << QList<QByteArray>{"X-ORV-APIKEY", "X-ORV-CLIENT", "X-ORV-VERSION", "Authorization"}
            << QByteArray("ORV-SYNC-CLIENT");
        QTest::newRow("Accept-Type after the fixed ones")
            << HeaderHash{{"Accept-Type", "application/xml"}}
            << QList<QByteArray>{"X-ORV-APIKEY", "X-ORV-CLIENT", "X-ORV-VERSION", "Accept-Type", "Authorization"}
            << QByteArray("ORV-SYNC-CLIENT");
        // The replaced header does not keep its place: the old entry goes and the new one is added
        // at the end, so X-ORV-CLIENT now follows X-ORV-VERSION. The value arrives as the UTF-8
        // bytes of the literal.
        QTest::newRow("extra header replaces the client header")
            << HeaderHash{{"X-ORV-CLIENT", "Prüfstand"}}
            << QList<QByteArray>{"X-ORV-APIKEY", "X-ORV-VERSION", "X-ORV-CLIENT", "Authorization"}
            << QByteArray("Prüfstand");
    }
    void serviceRequestHeaders()
    {
        // The alias HeaderHash is needed here: the comma in the full QHash type would split the
        // macro's arguments.
        QFETCH(HeaderHash, extra);
        QFETCH(QList<QByteArray>, order);
        QFETCH(QByteArray, clientHeader);
        const ORVConnectSettings settings = settingsFor(service);
        ORVConnect client(settings);
        service.route("/service/v2/customers", LoopbackResponse::json("{\"businessRelations\":[]}"));
        // A refused request gives a null reply, which await() returns as not finished. The check
        // of finished therefore covers both a request that was not sent and one that got no answer
        // in time.
        const Answer answer = await(client.get(QStringLiteral("v2/customers"), extra));
        QVERIFY(answer.finished);
        QCOMPARE(answer.status, 200);
        QCOMPARE(service.requests().size(), 1);
        const LoopbackRequest &request = service.requests().first();
        QCOMPARE(request.target, QByteArray("/service/v2/customers"));
        QCOMPARE(serviceHeaderNames(request), order);
        // The key made by settingsFor() is a SHA-1 in hexadecimal digits, so turning it into
        // Latin-1 loses nothing.
        QCOMPARE(request.header("X-ORV-APIKEY"), settings.apiKey.toLatin1());
        QCOMPARE(request.header("X-ORV-VERSION"), QByteArray("1.0"));
        QCOMPARE(request.header("X-ORV-CLIENT"), clientHeader);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            QCOMPARE(request.header(it.key()), it.value());
        // This client has made no application login and so has no request token to send.
        QVERIFY(!request.hasHeader("X-Token"));
    }

    // The Basic credential is the deciphered user, ":" and the backend token
    // of the last backend login.
    void basicAuthentication_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("token");
        // The user in the scrambled form (with a checksum) under the test
        // settings' key.
        QTest::addColumn<QString>("scrambled");
        // Without a user and a token the credential is the colon alone, so the header reads "Basic
        // Og==". The header is sent even then.
        QTest::newRow("no user, no token") << QString() << QString() << QString();
        QTest::newRow("umlauts and a token") << QStringLiteral("Jürgen Groß") << QStringLiteral("abc-123_XYZ")
                                             << QStringLiteral("AwIqJIFQqRl0TUAKV4vDoHy9");
        QTest::newRow("CJK user") << QStringLiteral("山田太郎") << QStringLiteral("t0k3n")
                                  << QStringLiteral("AwIqAyJc12qSWIBBmKl69WQ=");
        QTest::newRow("emoji user, no token") << QStringLiteral("lager 📦") << QString()
                                              << QStringLiteral("AwIq5E654onz35dDoak1");
        // A user the key does not read: the request goes out with an empty
        // user name.
        QTest::newRow("unreadable user") << QString() << QStringLiteral("t") << QStringLiteral("AwIqJIFQqRl0TUAKV4vDoHy8");
    }
    void basicAuthentication()
    {
        QFETCH(QString, user);
        QFETCH(QString, token);
        QFETCH(QString, scrambled);
        const ORVConnectSettings settings = settingsFor(service);
        ORVConnect client(settings);
        client.setEncipheredUser(scrambled);
        // The backend token can only come from a login, so the client runs through a real one.
        // Rows without a token skip it and expect nothing after the colon.
        if (!token.isEmpty()) {
            QList<QVariant> result;
            QVERIFY(runLogin(client, service,
                             LoopbackResponse::json(QJsonDocument(QJsonObject{{"token", token}}).toJson()),
                             &ORVConnect::orvBackendLoginFinished, &ORVConnect::backendLoginResult, &result));
            QCOMPARE(result.value(0).toBool(), true);
            QCOMPARE(client.backendToken(), token.toLatin1());
        }
        // The login was a request of its own and has been recorded; without the clearing the count
        // below would be 2.
        service.clearRequests();
        service.route("/service/v2/customers", LoopbackResponse::json("{}"));
        QVERIFY(await(client.get(QStringLiteral("v2/customers"))).finished);
        QCOMPARE(service.requests().size(), 1);
        // The two halves are encoded differently: the user as UTF-8, the token as Latin-1. For the
        // row with the unreadable user the expected text is ":t", which gives "Basic OnQ=".
        const QByteArray credential = user.toUtf8() + ':' + token.toLatin1();
        QCOMPARE(service.requests().first().header("Authorization"), QByteArray("Basic ") + credential.toBase64());
    }

    // The request token goes only to the service's own host; another host,
    // and a redirect to another host, see neither the token nor the service
    // headers.
    void tokenOnlyToServiceHost_data()
    {
        // tokenRequestsOnService counts the requests that reached the service with an X-Token
        // header, not all that reached it. requestsOnOther counts everything the second server
        // saw, with or without a token.
        QTest::addColumn<bool>("serviceRequest");
        QTest::addColumn<bool>("onOtherHost");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tokenRequestsOnService");
        QTest::addColumn<int>("requestsOnOther");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("media on the service host") << false << false << QStringLiteral("/media/bild.jpg") << 1 << 0 << true;
        QTest::newRow("media on another host") << false << true << QStringLiteral("/media/bild.jpg") << 0 << 1 << true;
        // Both steps stay on the service host, and both carry the token: first alt.jpg, then
        // bild.jpg, which makes 2.
        QTest::newRow("redirect within the service host")
            << false << false << QStringLiteral("/media/alt.jpg") << 2 << 0 << true;
        // The first request is still addressed to the service and carries the token, hence 1. The
        // client then does not follow the redirect, so the other server sees nothing and the
        // request fails.
        QTest::newRow("media redirected to another host")
            << false << false << QStringLiteral("/media/weg.jpg") << 1 << 0 << false;
        // A request made with get() carries the service headers but no X-Token, so the count is 0
        // although the service was asked.
        QTest::newRow("service request redirected to another host")
            << true << false << QStringLiteral("v2/weg") << 0 << 0 << false;
    }
    void tokenOnlyToServiceHost()
    {
        QFETCH(bool, serviceRequest);
        QFETCH(bool, onOtherHost);
        QFETCH(QString, path);
        QFETCH(int, tokenRequestsOnService);
        QFETCH(int, requestsOnOther);
        QFETCH(bool, succeeds);
        ORVConnect client(settingsFor(service));
        // The ö lies within Latin-1, so the token may be sent as a header. It travels as a single
        // byte, which is why the recorded header is compared with toLatin1().
        const QString token = QStringLiteral("tök-42");
        QList<QVariant> result;
        QVERIFY(runLogin(client, service,
                         LoopbackResponse::json(QJsonDocument(QJsonObject{{"token", token}}).toJson()),
                         &ORVConnect::applicationLoginFinished, &ORVConnect::applicationLoginResult, &result));
        QCOMPARE(client.requestToken(), token);
        // Removes the login request, which is not part of the counts.
        service.clearRequests();

        // The bytes are no valid UTF-8 and contain line ends, so a body that was treated as text
        // on the way would not compare equal. The length 13 covers the eight bytes up to the
        // second line feed and "-bild".
        const QByteArray picture("\x89PNG\r\n\x1a\n-bild", 13);
        // Both servers offer the same picture, so the body does not tell who sent it; the request
        // counts do. If the client followed the redirect to the other host, the download would
        // succeed and the row would fail.
        for (LoopbackServer *server : {&service, &other})
            server->route("/media/bild.jpg", LoopbackResponse::xml(picture));
        // The Location is relative here and is resolved against the service; the two below name
        // the other server with its port in full.
        service.route("/media/alt.jpg", LoopbackResponse::redirect("/media/bild.jpg"));
        service.route("/media/weg.jpg", LoopbackResponse::redirect(other.url(QStringLiteral("/media/bild.jpg")).toLatin1()));
        service.route("/service/v2/weg", LoopbackResponse::redirect(other.url(QStringLiteral("/media/bild.jpg")).toLatin1()));

        // get() takes a path below the base URL, getWithToken() a complete address.
        QNetworkReply *reply = serviceRequest ? client.get(path)
                                              : client.getWithToken((onOtherHost ? other : service).url(path));
        const Answer answer = await(reply);
        QVERIFY(answer.finished);
        QCOMPARE(ORVConnect::isSuccess(answer.status), succeeds);
        if (succeeds)
            QCOMPARE(answer.body, picture);

        int withToken = 0;
        // Every token that was sent must be the whole, unchanged one; requests without the header
        // are passed over and only lower the count.
        for (const LoopbackRequest &request : service.requests()) {
            if (request.hasHeader("X-Token")) {
                QCOMPARE(request.header("X-Token"), token.toLatin1());
                ++withToken;
            }
        }
        QCOMPARE(withToken, tokenRequestsOnService);
        QCOMPARE(other.requests().size(), requestsOnOther);
        // The loop matters for the row that asks the other server directly: that request is
        // allowed, but must arrive bare.
        for (const LoopbackRequest &request : other.requests()) {
            QVERIFY(!request.hasHeader("X-Token"));
            QVERIFY(!request.hasHeader("Authorization"));
            QVERIFY(!request.hasHeader("X-ORV-APIKEY"));
        }
    }

    // A finished reply reads as its status and body; the error text of a
    // failed one is the body's "error" member, or the whole body.
    void replyStatusAndErrorText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorText");
        // The text function looks only at the body and does not know the status, so a successful
        // answer without an "error" member comes back whole as well.
        QTest::newRow("200 JSON") << 200 << QByteArray("{\"a\":1}") << QStringLiteral("{\"a\":1}");
        QTest::newRow("401 with an error member")
            << 401 << QStringLiteral("{\"error\":\"Zugang verweigert – ✋\"}").toUtf8()
            << QStringLiteral("Zugang verweigert – ✋");
        QTest::newRow("404 JSON without error member")
            << 404 << QByteArray("{\"status\":\"missing\"}") << QStringLiteral("{\"status\":\"missing\"}");
        QTest::newRow("500 plain text") << 500 << QStringLiteral("Interner Fehler: Größe ü").toUtf8()
                                        << QStringLiteral("Interner Fehler: Größe ü");
        // An empty "error" member counts as a missing one; otherwise the user would see an empty
        // message.
        QTest::newRow("error member empty") << 400 << QByteArray("{\"error\":\"\"}") << QStringLiteral("{\"error\":\"\"}");
    }
    void replyStatusAndErrorText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorText);
        ORVConnect client(settingsFor(service));
        service.route("/service/v2/status", LoopbackResponse::json(body, status));
        const Answer answer = await(client.get(QStringLiteral("v2/status")));
        QVERIFY(answer.finished);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body, body);
        QCOMPARE(ORVConnect::replyErrorText(answer.body), errorText);
    }

    // Transport failures have no HTTP status: 120 and " : " with the reply's
    // error text. A server that never answers is cut off by the time-out.
    void transportFailure_data()
    {
        QTest::addColumn<bool>("silentServer");
        QTest::addColumn<int>("networkError");
        QTest::newRow("connection refused") << false << int(QNetworkReply::ConnectionRefusedError);
        // The client's own time-out cancels the request, so the reply ends as cancelled and not
        // with TimeoutError.
        QTest::newRow("server never answers") << true << int(QNetworkReply::OperationCanceledError);
    }
    void transportFailure()
    {
        QFETCH(bool, silentServer);
        QFETCH(int, networkError);
        LoopbackServer gone;
        QVERIFY(gone.start());
        // The settings take the address while the server still listens, since stop() would leave
        // it with port 0. The 300 ms lie far below the 15 seconds of await(), so it is the
        // client's time-out that ends the request and not the helper's.
        const ORVConnectSettings settings = settingsFor(gone, 300);
        if (silentServer)
            gone.setFallback([](const LoopbackRequest &) { return LoopbackResponse::never(); });
        else
            gone.stop();
        ORVConnect client(settings);
        const Answer answer = await(client.get(QStringLiteral("v2/customers")));
        // Tells the two time-outs apart: finished stays false when await() gave up before the
        // reply ended.
        QVERIFY(answer.finished);
        QCOMPARE(int(answer.error), networkError);
        QCOMPARE(answer.status, ORVConnect::TransportFailure);
        // The separator alone has three characters, so a longer body proves that an error text
        // follows it.
        QVERIFY2(answer.body.startsWith(" : ") && answer.body.size() > 3, answer.body.constData());
    }

    // Both logins report through their signal; only a 2xx reply logs in and
    // takes the token; a failed backend login says the description of an
    // "ERROR" status, else the whole body.
    void loginReplies_data()
    {
        QTest::addColumn<bool>("backend");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("token");
        // Serves both kinds of login. From the same answer the backend login reports only the
        // description, while the application login reports the whole body.
        const QByteArray denied = QStringLiteral("{\"status\":\"ERROR\",\"description\":\"Passwort falsch – ä\"}").toUtf8();
        const QByteArray other = QByteArray("{\"status\":\"DENIED\",\"description\":\"x\"}");
        QTest::newRow("backend ok") << true << 200 << QByteArray("{\"token\":\"neu-1\"}") << true << QString()
                                    << QStringLiteral("neu-1");
        QTest::newRow("backend ERROR status") << true << 401 << denied << false
                                              << QStringLiteral("Passwort falsch – ä") << QString();
        QTest::newRow("backend other status") << true << 403 << other << false << QString::fromUtf8(other) << QString();
        QTest::newRow("backend no JSON") << true << 500 << QByteArray("kaputt") << false << QStringLiteral("kaputt")
                                         << QString();
        // A successful application login hands on the body as its message, whereas the successful
        // backend login above leaves the message empty.
        QTest::newRow("application ok") << false << 200 << QByteArray("{\"token\":\"app-7\"}") << true
                                        << QStringLiteral("{\"token\":\"app-7\"}") << QStringLiteral("app-7");
        QTest::newRow("application refused") << false << 401 << denied << false << QString::fromUtf8(denied)
                                             << QString();
        // The doubled backslashes leave \r\n as an escape in the JSON, so the token read from it
        // holds a real line break. Put into a header, it would start a second line, "X-Evil: 1".
        // The login therefore fails in spite of the status 200, and no token is kept.
        QTest::newRow("application token with a line break")
            << false << 200 << QByteArray("{\"token\":\"abc\\r\\nX-Evil: 1\"}") << false
            << QStringLiteral("The token of the login answer cannot be sent as a header.") << QString();
        // The ö would fit into Latin-1, the euro sign (U+20AC) does not, since Latin-1 ends at
        // U+00FF. Converting it would silently change the token, so the login is refused instead.
        QTest::newRow("application token beyond Latin-1") << false << 200
                                                          << QStringLiteral("{\"token\":\"tök€n\"}").toUtf8() << false
                                                          << QStringLiteral("The token of the login answer cannot be sent as a header.")
                                                          << QString();
    }
    void loginReplies()
    {
        QFETCH(bool, backend);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QString, token);
        // Each row has a client of its own, so a login of an earlier row cannot make isLoggedIn()
        // true.
        ORVConnect client(settingsFor(service));
        QList<QVariant> result;
        if (backend)
            QVERIFY(runLogin(client, service, LoopbackResponse::json(body, status), &ORVConnect::orvBackendLoginFinished,
                             &ORVConnect::backendLoginResult, &result));
        else
            QVERIFY(runLogin(client, service, LoopbackResponse::json(body, status),
                             &ORVConnect::applicationLoginFinished, &ORVConnect::applicationLoginResult, &result));
        QCOMPARE(result.value(0).toBool(), ok);
        QCOMPARE(result.value(1).toString(), message);
        QCOMPARE(client.isLoggedIn(), ok);
        // The two logins keep their tokens apart, one as bytes and one as text. After a refused
        // login the expected token is empty.
        QCOMPARE(backend ? QString::fromLatin1(client.backendToken()) : client.requestToken(), token);
    }

    // Requests go over https, plain http only to the loopback host; a refused
    // address sends nothing and says why.
    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        // The allowed addresses are only checked and not contacted, so neither the host of this
        // row nor port 9 of the next ones has to answer.
        QTest::newRow("https") << QStringLiteral("https://dienst.example.com/service/") << true;
        QTest::newRow("http loopback") << QStringLiteral("http://127.0.0.1:9/service/") << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost:9/service/") << true;
        QTest::newRow("http IPv6 loopback") << QStringLiteral("http://[::1]:9/service/") << true;
        QTest::newRow("http other host") << QStringLiteral("http://dienst.example.com/service/") << false;
        // The host name begins with the loopback address but belongs to another host. A check that
        // compared only the beginning of the text would let it through.
        QTest::newRow("http host that starts like loopback") << QStringLiteral("http://127.0.0.1.example.com/service/")
                                                             << false;
        QTest::newRow("http private address") << QStringLiteral("http://10.1.2.3/service/") << false;
        // The loopback host does not help here: the scheme has to be http or https as well.
        QTest::newRow("ftp loopback") << QStringLiteral("ftp://127.0.0.1/service/") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/service/") << false;
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(ORVConnectSettings::allowedUrl(QUrl(address)).ok(), allowed);
        // Going on would send real requests to the allowed addresses; the rest of the test
        // concerns refusals.
        if (allowed)
            return;
        // Two clients check two ways in. The first has a valid base URL, so its refusal can only
        // come from the address handed to the call. The second gets the refused address as its
        // base URL and a harmless path.
        ORVConnectSettings settings = settingsFor(service);
        ORVConnect media(settings);
        QVERIFY(!media.getWithToken(address + QStringLiteral("bild.jpg")));
        // Of the two forms of the call, the one above shows a refusal as a null reply, while this
        // one also carries the reason.
        const OV_Result<QNetworkReply *> mediaSent = media.requestWithToken(address + QStringLiteral("bild.jpg"));
        QVERIFY(!mediaSent);
        QVERIFY(!mediaSent.errorMessage().isEmpty());
        settings.baseUrl = address;
        ORVConnect client(settings);
        QVERIFY(!client.get(QStringLiteral("v2/customers")));
        const OV_Result<QNetworkReply *> sent = client.request(QStringLiteral("v2/customers"));
        QVERIFY(!sent);
        const QString why = sent.errorMessage();
        // The reason depends on the address: it either names https as the way to go or says that
        // the address is not valid.
        QVERIFY2(why.contains(QLatin1String("https")) || why.contains(QLatin1String("valid")), qPrintable(why));
        QVERIFY(service.requests().isEmpty());
    }
};

// Tests the reading side against fixed byte vectors, without a server. A reader needs a key first;
// afterwards lastError() says why a result is empty.
class TestCredentialScrambler : public QObject
{
    Q_OBJECT

    static constexpr quint64 key = Q_UINT64_C(0x0123456789abcdef);

private Q_SLOTS:
    // Byte vectors made from the format: version 3, flags, then the chain
    // over (random byte, checksum or digest, payload) with the key parts
    // ef cd ab 89 67 45 23 01.
    void readsEachForm_data()
    {
        QTest::addColumn<QByteArray>("cipher");
        QTest::addColumn<QByteArray>("plain");
        // Key 0x11 (parts 11 00 ...), no flag, random byte 00, payload "A":
        // 00^00^11 = 11, 'A'(41)^11^00 = 50.
        QTest::newRow("smallest, worked by hand") << QByteArray::fromHex("03001150") << QByteArray("A");
        QTest::newRow("checksum") << QByteArray::fromHex("0302b559967274494428b20cd33f2a") << QByteArray("max.muster");
        QTest::newRow("SHA-1") << QByteArray::fromHex("030448ecc4a7a0536a799f28641a8df816bbc6addee65d52b20f9238f611")
                               << QByteArray("Jürgen");
        // The vector has 21 bytes for 64 bytes of plain text, so this row can only pass if the
        // payload is unpacked after the chain has been undone.
        QTest::newRow("compressed with checksum") << QByteArray::fromHex("0303eef7c24b2c690a730086614c2762415436e309")
                                                  << QByteArray(64, 'a');
        QTest::newRow("compressed with SHA-1")
            << QByteArray::fromHex("0305dca5eabe9c43399951fa7821bbcb1506e16558d681c4e7e605b08775a89c5cae68be8b2c12a2"
                                   "338b6ba637dbb451")
            << QByteArray("山田太郎");
        QTest::newRow("no check") << QByteArray::fromHex("030010ad6a828ca7") << QByteArray("plain");
    }
    void readsEachForm()
    {
        QFETCH(QByteArray, cipher);
        QFETCH(QByteArray, plain);
        OV_CredentialScrambler scrambler;
        // The row worked by hand has a key of its own, small enough to follow; the other rows
        // share the class key. The comparison with a QByteArray compares the text of the tag and
        // not its pointer.
        scrambler.setKey(QTest::currentDataTag() == QByteArray("smallest, worked by hand") ? quint64(0x11) : key);
        QCOMPARE(scrambler.decryptToByteArray(cipher), plain);
        QCOMPARE(scrambler.lastError(), int(OV_CredentialScrambler::NoError));
        // The text form: Base64 in, UTF-8 out; the key as the settings
        // write it.
        OV_CredentialScrambler reader;
        // A second reader takes the same key as text. The format pads it to 16 lower-case digits,
        // so 0x11 becomes "0000000000000011"; an unpadded "11" would be refused as too short.
        QVERIFY(reader.setKey(QStringLiteral("%1").arg(scrambler.key(), 16, 16, QLatin1Char('0'))));
        QCOMPARE(reader.decryptToString(QString::fromLatin1(cipher.toBase64())), QString::fromUtf8(plain));
        QCOMPARE(reader.lastError(), int(OV_CredentialScrambler::NoError));
    }

    // What cannot be read gives nothing and says why; a wrong key fails
    // the checksum or the digest.
    void refusals_data()
    {
        QTest::addColumn<bool>("keySet");
        QTest::addColumn<quint64>("readKey");
        QTest::addColumn<QByteArray>("cipher");
        QTest::addColumn<int>("error");
        const QByteArray checksummed = QByteArray::fromHex("0302b559967274494428b20cd33f2a");
        const QByteArray hashed = QByteArray::fromHex("030448ecc4a7a0536a799f28641a8df816bbc6addee65d52b20f9238f611");
        QByteArray tampered = checksummed;
        // The vector has five bytes before the payload (version, flags, the random one and two of
        // checksum), so index 8 is a payload byte. Because each byte is chained to the one before
        // it, the flipped bit spoils this plain byte and the next one.
        tampered[8] = char(tampered.at(8) ^ 0x20);
        QByteArray otherVersion = checksummed;
        // Only the version changes and the rest stays intact, so the error must come from the
        // version check.
        otherVersion[0] = 2;
        QTest::newRow("no key") << false << quint64(0) << checksummed << int(OV_CredentialScrambler::NoKeySet);
        QTest::newRow("version 2") << true << key << otherVersion << int(OV_CredentialScrambler::UnknownVersion);
        // The lowest bit changes the first key part from ef to ee, the top bit in the row after
        // next the last part from 01 to 81. Together the rows show that both ends of the key take
        // part.
        QTest::newRow("checksum, key one bit off") << true << (key ^ 1) << checksummed
                                                   << int(OV_CredentialScrambler::IntegrityFailed);
        QTest::newRow("checksum, top bit of the key off") << true << (key ^ Q_UINT64_C(0x8000000000000000)) << checksummed
                                                          << int(OV_CredentialScrambler::IntegrityFailed);
        QTest::newRow("SHA-1, key one bit off") << true << (key ^ 1) << hashed << int(OV_CredentialScrambler::IntegrityFailed);
        QTest::newRow("checksum, one data bit changed") << true << key << tampered
                                                        << int(OV_CredentialScrambler::IntegrityFailed);
        // The checksum takes two bytes, and only one is left after the random one. The reader has
        // to notice this before it compares anything.
        QTest::newRow("checksum flag, one byte after the random one")
            << true << key << QByteArray::fromHex("0302b559") << int(OV_CredentialScrambler::IntegrityFailed);
        // Version, flags and the random byte take three of the 21 bytes, which leaves 18 for a
        // digest of 20.
        QTest::newRow("SHA-1 flag, digest cut short") << true << key << hashed.left(21)
                                                      << int(OV_CredentialScrambler::IntegrityFailed);
    }
    void refusals()
    {
        QFETCH(bool, keySet);
        QFETCH(quint64, readKey);
        QFETCH(QByteArray, cipher);
        QFETCH(int, error);
        OV_CredentialScrambler reader;
        // Leaving the key out is not the same as setting it to 0, so the first row makes no call
        // at all.
        if (keySet)
            reader.setKey(readKey);
        QCOMPARE(reader.decryptToByteArray(cipher), QByteArray());
        QCOMPARE(reader.lastError(), error);
    }

    // Fewer than three bytes give nothing and leave the last error alone.
    void shortInputKeepsTheLastError()
    {
        OV_CredentialScrambler reader;
        reader.setKey(key);
        // Three bytes are just enough to be examined, and the version 2 sets an error. That gives
        // the short inputs below something to leave alone: had they reset it, the later checks
        // would find NoError instead.
        QCOMPARE(reader.decryptToByteArray(QByteArray::fromHex("0202b5")), QByteArray());
        QCOMPARE(reader.lastError(), int(OV_CredentialScrambler::UnknownVersion));
        QCOMPARE(reader.decryptToByteArray(QByteArray::fromHex("0302")), QByteArray());
        QCOMPARE(reader.lastError(), int(OV_CredentialScrambler::UnknownVersion));
        QCOMPARE(reader.decryptToString(QString()), QString());
        QCOMPARE(reader.lastError(), int(OV_CredentialScrambler::UnknownVersion));
    }

    void keyTextsOfAnotherFormAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        // Each row breaks one rule of the accepted form, which is exactly 16 lower-case
        // hexadecimal digits: the length, the case, and the last character "g".
        QTest::newRow("too short") << QStringLiteral("0123");
        QTest::newRow("upper case") << QStringLiteral("0123456789ABCDEF");
        QTest::newRow("not hexadecimal") << QStringLiteral("0123456789abcdeg");
        QTest::newRow("empty") << QString();
    }
    void keyTextsOfAnotherFormAreRefused()
    {
        // The fetched text hides the class constant of the same name, so the number is written out
        // again below.
        QFETCH(QString, key);
        OV_CredentialScrambler scrambler;
        // A valid key is set first to show what a refused text does to it: the old key does not
        // stay in use. The vector that follows is well formed, yet reading it ends with NoKeySet.
        scrambler.setKey(Q_UINT64_C(0x0123456789abcdef));
        QVERIFY(!scrambler.setKey(key));
        QCOMPARE(scrambler.decryptToByteArray(QByteArray::fromHex("03001150")), QByteArray());
        QCOMPARE(scrambler.lastError(), int(OV_CredentialScrambler::NoKeySet));
    }
};

IV_TEST_CLASS(TestOrvConnect)
IV_TEST_CLASS(TestCredentialScrambler)
#include "tst_orvconnect.moc"
