#pragma once
// A small HTTP/1.1 server of the tests on 127.0.0.1 (a port the system
// picks): answers each GET by the route of its path (path and query as
// sent), records every request with its headers in arrival order, and closes
// the connection after each answer. A request whose head exceeds
// maxRequestBytes is answered with 431 and dropped. With startTls it speaks
// HTTPS with a certificate made by the openssl command (makeCertificate).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

struct LoopbackRequest
{
    QByteArray method;
    QByteArray target;   // path and query as sent
    QList<std::pair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The names in arrival order.
    QList<QByteArray> headerNames() const;
};

struct LoopbackResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Keeps the connection open without an answer.
    bool silent = false;
    // Closes the connection without an answer.
    bool dropped = false;
    // The body in pieces of chunkBytes, one piece every chunkDelayMs.
    int chunkDelayMs = 0;
    int chunkBytes = 1024;

    static LoopbackResponse json(const QByteArray &body, int status = 200);
    static LoopbackResponse xml(const QByteArray &body);
    static LoopbackResponse redirect(const QByteArray &location, int status = 302);
    static LoopbackResponse never();
    static LoopbackResponse drop();
    static LoopbackResponse file(const QByteArray &body, const QByteArray &contentType = "application/octet-stream");
    static LoopbackResponse withStatus(int status);
    static LoopbackResponse slow(const QByteArray &body, int chunkBytes, int chunkDelayMs);
};

// A self-signed certificate for 127.0.0.1 made with the openssl command.
struct LoopbackCertificate
{
    QSslCertificate certificate;
    QSslKey key;
    QString error; // empty when made
    // Made in folder (cert.pem, key.pem).
    static LoopbackCertificate make(const QString &folder);
};

class LoopbackTcpServer : public QTcpServer
{
public:
    QSslCertificate certificate;
    QSslKey key;
    bool tls = false;

protected:
    void incomingConnection(qintptr descriptor) override;
};

class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxRequestBytes = 16 * 1024;
    using Handler = std::function<LoopbackResponse(const LoopbackRequest &)>;

    explicit LoopbackServer(QObject *parent = nullptr);
    ~LoopbackServer() override;

    bool start();
    // HTTPS with the certificate.
    bool startTls(const LoopbackCertificate &certificate);
    void stop();
    quint16 port() const;
    // "http://127.0.0.1:<port>" + path ("https" with TLS).
    QString url(const QString &path = QString()) const;

    // Exact target (path with query); a handler sees every request that no
    // fixed route answers.
    void route(const QByteArray &target, const LoopbackResponse &response);
    void setFallback(Handler handler) { m_fallback = std::move(handler); }
    void clearRoutes();

    const QList<LoopbackRequest> &requests() const { return m_requests; }
    QList<QByteArray> targets() const;
    // Requests of the target so far.
    int requestCount(const QByteArray &target) const;
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived();

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const LoopbackResponse &response);
    void writeChunks(QPointer<QTcpSocket> socket, QByteArray rest, int chunkBytes, int delayMs);

    LoopbackTcpServer m_server;
    QHash<QByteArray, LoopbackResponse> m_routes;
    Handler m_fallback;
    QList<LoopbackRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_silent;
};
