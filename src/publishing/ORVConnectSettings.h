#pragma once
// The deployment's settings of the web service, read from the settings store
// of "ORVNetwork"/"Itemvault" (the user's file, falling back to the
// system-wide one), group "WebService":
//   "BaseUrl"          scheme, host and path ending with "/", e.g.
//                      "https://service.example.com/service/"
//   "ApiKey"           40 upper-case hexadecimal characters
//   "ScramblerKey"     16 lower-case hexadecimal characters: the key of the
//                      credential scrambler; the text cipher's key when unset
//   "RequestTimeoutMs" abort time of every request, 30000 when unset
//   "StageSecret", "ProductionSecret"
//                      the heartbeat plug-in's fixed secrets, enciphered by
//                      the text cipher
//
// Addresses are accepted only over https; plain http only to the loopback
// host (a service on the same machine).

#include "core/items/OV_Result.h"

#include <QString>
#include <QUrl>

class ORVConnectSettings
{
public:
    static constexpr int defaultRequestTimeoutMs = 30000;

    QString baseUrl;
    QString apiKey;
    QString scramblerKey;
    int requestTimeoutMs = defaultRequestTimeoutMs;
    // Plain texts once read (the store keeps them enciphered).
    QString stageSecret;
    QString productionSecret;

    static QString group() { return QStringLiteral("WebService"); }
    // Reads the settings store.
    static ORVConnectSettings load();

    // Success when the settings can be used; otherwise what is wrong.
    OV_Result<> usable() const;
    static bool isApiKey(const QString &text);

    // Success when a request may go to the address: https, or http to the
    // loopback host. Otherwise the reason it is refused.
    static OV_Result<> allowedUrl(const QUrl &url);
    static bool isLoopbackHost(const QString &host);
    // Scheme, host and port (the scheme's default port when none is given)
    // are the same.
    static bool sameOrigin(const QUrl &a, const QUrl &b);
};
