/*
 * Sends GET requests to the web service and evaluates its login answers. request() and
 * requestWithToken() check the address and collect the headers, and both hand over to send(),
 * which sets the time limits and the redirect rule. The login slots store the tokens that later
 * requests carry: the backend token goes into the Basic authentication of request(), the request
 * token into the header of requestWithToken(). Both slots write the same logged-in flag, so the
 * login that finished last decides it.
 */
#include "publishing/ORVConnect.h"

#include "core/shell/OV_TextCipher.h"
#include "publishing/OV_CredentialScrambler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

ORVConnect::ORVConnect(QObject *parent)
    : ORVConnect(ORVConnectSettings::load(), parent)
{
}

ORVConnect::ORVConnect(const ORVConnectSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

ORVConnect::~ORVConnect() = default;

// Takes effect with the next request; replies already under way keep their headers and time-out.
void ORVConnect::setSettings(const ORVConnectSettings &settings)
{
    m_settings = settings;
}

QNetworkAccessManager *ORVConnect::networkManager()
{
    // Made on first use, and made again if the manager was deleted elsewhere, since the QPointer
    // is null then.
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        // deleteLater() waits for the event loop, so other handlers of finished() can still read
        // the reply. Code that needs the body later has to copy it there.
        connect(m_manager, &QNetworkAccessManager::finished, this,
                [](QNetworkReply *reply) { reply->deleteLater(); });
    }
    return m_manager;
}

// Joins the deciphered user and the backend token: user "abc" and token "t1" make "abc:t1", sent
// as "Basic YWJjOnQx". Before a backend login the part after the colon is empty, and without an
// enciphered user the part before it.
QByteArray ORVConnect::authorization() const
{
    OV_CredentialScrambler scrambler;
    // Without a scrambler key of its own the client takes the text cipher's.
    if (!scrambler.setKey(m_settings.scramblerKey))
        scrambler.setKey(OV_TextCipher::configuredKey());
    const QString user = m_encipheredUser.isEmpty() ? QString() : scrambler.decryptToString(m_encipheredUser);
    const QByteArray credential = user.toLocal8Bit() + ':' + m_backendToken;
    return QByteArrayLiteral("Basic ") + credential.toBase64();
}

OV_Result<QNetworkReply *> ORVConnect::send(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Zero or a negative value is replaced by the default, because Qt takes a transfer time-out of
    // 0 as no time-out at all.
    const int timeout = m_settings.requestTimeoutMs > 0 ? m_settings.requestTimeoutMs
                                                        : ORVConnectSettings::defaultRequestTimeoutMs;
    request.setTransferTimeout(timeout);
    // Redirects are checked here: headers never follow one to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = networkManager()->get(request);
    if (!reply)
        return OV_ResultError(tr("The request to %1 could not be sent.").arg(url.toDisplayString(QUrl::RemoveUserInfo)));
    const QUrl origin = url;
    connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl &target) {
        const QUrl resolved = reply->url().resolved(target);
        if (ORVConnectSettings::sameOrigin(resolved, origin)
            && ORVConnectSettings::allowedUrl(resolved).ok())
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // The transfer time-out covers silence on the line; this timer also ends a reply that keeps
    // moving slowly. As a child of the reply it is deleted along with it.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(timeout);
    connect(reply, &QNetworkReply::uploadProgress, timer, qOverload<>(&QTimer::start));
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer->start();
    return reply;
}

// The reason for a null result is lost here; callers that want to show it use request().
QNetworkReply *ORVConnect::get(const QString &path, const QHash<QByteArray, QByteArray> &headers)
{
    return request(path, headers).value_or(nullptr);
}

QNetworkReply *ORVConnect::getWithToken(const QString &url)
{
    return requestWithToken(url).value_or(nullptr);
}

OV_Result<QNetworkReply *> ORVConnect::request(const QString &path, const QHash<QByteArray, QByteArray> &headers)
{
    // Checked before the address is built: it ensures that the base URL ends with "/", so the path
    // can be appended as plain text, "items/5" becoming ".../service/items/5".
    const OV_Result<> usable = m_settings.usable();
    if (!usable)
        return usable.error();
    const QUrl url = QUrl::fromUserInput(m_settings.baseUrl + path);
    const OV_Result<> allowed = ORVConnectSettings::allowedUrl(url);
    if (!allowed)
        return allowed.error();
    if (!ORVConnectSettings::sameOrigin(url, QUrl(m_settings.baseUrl)))
        return OV_ResultError(tr("The path %1 leaves the web service.").arg(path));
    QList<std::pair<QByteArray, QByteArray>> raw{
        {QByteArrayLiteral("X-ORV-APIKEY"), m_settings.apiKey.toLatin1()},
        {QByteArrayLiteral("X-ORV-CLIENT"), QByteArrayLiteral("ORV-SYNC-CLIENT")},
        {QByteArrayLiteral("X-ORV-VERSION"), QByteArrayLiteral("1.0")},
    };
    // Order matters, because setRawHeader() in send() replaces an earlier value of the same name.
    // A caller's "X-ORV-VERSION" thus overrides the one above, while Authorization, appended last,
    // cannot be overridden.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        raw.append({it.key(), it.value()});
    raw.append({QByteArrayLiteral("Authorization"), authorization()});
    return send(url, raw);
}

OV_Result<QNetworkReply *> ORVConnect::requestWithToken(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    // usable() is not asked here, so media can be fetched without a configured service; the
    // request then goes out without the token.
    const OV_Result<> allowed = ORVConnectSettings::allowedUrl(url);
    if (!allowed)
        return allowed.error();
    QList<std::pair<QByteArray, QByteArray>> raw{{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")}};
    // The token is the service's: another host never sees it.
    if (!m_settings.baseUrl.isEmpty() && ORVConnectSettings::sameOrigin(url, QUrl(m_settings.baseUrl)))
        raw.append({QByteArrayLiteral("X-Token"), m_requestToken.toLatin1()});
    return send(url, raw);
}

// A null reply gives 0 and an empty body, which isSuccess() counts as failure. The bytes are taken
// out of the reply, so a second call finds none left.
int ORVConnect::replyBody(QNetworkReply *reply, QByteArray &body)
{
    body.clear();
    if (!reply)
        return 0;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An answer such as 404 sets error() as well but has a status, so it goes on below and its
    // body is kept.
    if (!status.isValid() && reply->error() != QNetworkReply::NoError) {
        body = (QStringLiteral(" : ") + reply->errorString()).toUtf8();
        return TransportFailure;
    }
    body = reply->readAll();
    return status.toInt();
}

QString ORVConnect::replyErrorText(const QByteArray &body)
{
    // A body that is not JSON parses to an empty object and so comes back whole;
    // {"error":"locked"} gives "locked".
    const QString error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toString();
    return error.isEmpty() ? QString::fromUtf8(body) : error;
}

void ORVConnect::applicationLoginFinished()
{
    // sender() is set only while a signal of the reply runs this slot; called directly, it returns
    // without a result signal.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    QByteArray body;
    bool ok = isSuccess(replyBody(reply, body));
    QString message = QString::fromUtf8(body);
    if (ok) {
        const QString token = QJsonDocument::fromJson(body).object().value(QStringLiteral("token")).toString();
        // The token becomes a header value: line breaks would add headers.
        const bool usable = std::none_of(token.cbegin(), token.cend(), [](QChar c) {
            // Codes above 0xff are refused as well: they have no Latin-1 form, and
            // requestWithToken() sends the token through toLatin1().
            return c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() > 0xff;
        });
        if (usable) {
            m_applicationToken = token;
            m_requestToken = token;
        } else {
            // The login counts as failed although the status was a success, and the tokens of an
            // earlier login stay in place.
            ok = false;
            message = tr("The token of the login answer cannot be sent as a header.");
        }
    }
    m_loggedIn = ok;
    // On success the second argument is the body of the answer, not an error.
    Q_EMIT applicationLoginResult(ok, message);
    reply->deleteLater();
}

void ORVConnect::orvBackendLoginFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    QByteArray body;
    const bool ok = isSuccess(replyBody(reply, body));
    m_loggedIn = ok;
    QString error;
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    if (ok) {
        // Replaced on success only; a failed login keeps the previous backend token.
        m_backendToken = object.value(QStringLiteral("token")).toString().toLatin1();
    } else if (object.value(QStringLiteral("status")).toString() == QLatin1String("ERROR")) {
        error = object.value(QStringLiteral("description")).toString();
    } else {
        // This also carries the " : " text replyBody() makes when the connection failed, since
        // that is not JSON.
        error = QString::fromUtf8(body);
    }
    Q_EMIT backendLoginResult(ok, error);
    reply->deleteLater();
}
