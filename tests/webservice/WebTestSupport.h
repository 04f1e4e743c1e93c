#pragma once
// Shared helpers of the web-service tests: client settings for a loopback
// server and waiting for a reply with its outcome read while it exists.

#include "LoopbackServer.h"
#include "publishing/ORVConnect.h"
#include "publishing/ORVConnectSettings.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace WebTest {

constexpr char scramblerKey[] = "5e1f0c3a9b7d2468";

inline ORVConnectSettings settingsFor(const LoopbackServer &server, int timeoutMs = 10000)
{
    ORVConnectSettings s;
    s.baseUrl = server.url(QStringLiteral("/service/"));
    s.apiKey = QString::fromLatin1(
        QCryptographicHash::hash("Itemvault Testschlüssel", QCryptographicHash::Sha1).toHex().toUpper());
    s.scramblerKey = QString::fromLatin1(scramblerKey);
    s.requestTimeoutMs = timeoutMs;
    return s;
}

struct Answer
{
    bool finished = false;
    int status = -1;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Waits at most ms for the reply (null: nothing to wait for).
inline Answer await(QNetworkReply *reply, int ms = 15000)
{
    Answer a;
    if (!reply)
        return a;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&a, &loop, reply] {
        a.finished = true;
        a.error = reply->error();
        a.status = ORVConnect::replyBody(reply, a.body);
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return a;
}

} // namespace WebTest
