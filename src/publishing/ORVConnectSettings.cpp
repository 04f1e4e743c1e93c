/*
 * Reads the web-service settings and decides which addresses may be contacted. load() takes the
 * values as they are stored, and usable() judges them afterwards, so a loaded object may still be
 * unfit for requests. The static address checks serve both usable() and the client, which applies
 * them to requests and redirects alike.
 */
#include "publishing/ORVConnectSettings.h"

#include "core/shell/OV_TextCipher.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>

ORVConnectSettings ORVConnectSettings::load()
{
    QSettings store(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    store.beginGroup(group());
    ORVConnectSettings s;
    s.baseUrl = store.value(QStringLiteral("BaseUrl")).toString().trimmed();
    s.apiKey = store.value(QStringLiteral("ApiKey")).toString().trimmed();
    s.scramblerKey = store.value(QStringLiteral("ScramblerKey")).toString().trimmed();
    bool ok = false;
    const int timeout = store.value(QStringLiteral("RequestTimeoutMs")).toInt(&ok);
    // A missing, non-numeric, zero or negative entry, such as "30s", keeps the default of 30000.
    if (ok && timeout > 0)
        s.requestTimeoutMs = timeout;
    const OV_TextCipher *cipher = OV_TextCipher::instance();
    s.stageSecret = cipher->decrypt(store.value(QStringLiteral("StageSecret")).toString());
    s.productionSecret = cipher->decrypt(store.value(QStringLiteral("ProductionSecret")).toString());
    return s;
}

bool ORVConnectSettings::isApiKey(const QString &text)
{
    // The pattern is anchored, so the whole text has to match: 39 digits or a lower-case "a" fail.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-F]{40}")));
    return form.match(text).hasMatch();
}

// Reports the first problem found. The two secrets are not examined.
OV_Result<> ORVConnectSettings::usable() const
{
    if (baseUrl.isEmpty())
        return OV_ResultError(QStringLiteral("The web-service address (%1/BaseUrl) is not set.").arg(group()));
    const OV_Result<> allowed = allowedUrl(QUrl(baseUrl, QUrl::StrictMode));
    if (!allowed)
        return allowed;
    if (!baseUrl.endsWith(QLatin1Char('/')))
        return OV_ResultError(QStringLiteral("The web-service address %1 does not end with \"/\".").arg(baseUrl));
    if (!isApiKey(apiKey))
        return OV_ResultError(
            QStringLiteral("The API key (%1/ApiKey) must be 40 upper-case hexadecimal characters.").arg(group()));
    // An empty key passes, since the client then falls back to the text cipher's key.
    if (!scramblerKey.isEmpty() && !OV_TextCipher::isWellFormedKey(scramblerKey))
        return OV_ResultError(
            QStringLiteral("The scrambler key (%1/ScramblerKey) must be 16 lower-case hexadecimal characters.")
                .arg(group()));
    return {};
}

bool ORVConnectSettings::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

OV_Result<> ORVConnectSettings::allowedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return OV_ResultError(QStringLiteral("The address %1 is not valid.").arg(url.toDisplayString()));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
        return {};
    // User name and password are left out of the message, which may be shown or logged.
    return OV_ResultError(QStringLiteral("The address %1 is refused: only https addresses are allowed.")
                              .arg(url.toDisplayString(QUrl::RemoveUserInfo)));
}

bool ORVConnectSettings::sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) {
        return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(defaultPort(a)) == b.port(defaultPort(b));
}
