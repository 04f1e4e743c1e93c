#include "LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

// The first match in order of arrival wins. A missing header and one without a value both look
// empty; hasHeader() tells them apart.
QByteArray LoopbackRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

bool LoopbackRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Keeps the order, the spelling and repeated names as the client sent them.
QList<QByteArray> LoopbackRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &entry : headers)
        names.append(entry.first);
    return names;
}

LoopbackResponse LoopbackResponse::json(const QByteArray &body, int status)
{
    LoopbackResponse r;
    r.status = status;
    r.body = body;
    return r;
}

LoopbackResponse LoopbackResponse::xml(const QByteArray &body)
{
    LoopbackResponse r;
    r.body = body;
    r.contentType = "application/xml";
    return r;
}

LoopbackResponse LoopbackResponse::redirect(const QByteArray &location, int status)
{
    LoopbackResponse r;
    r.status = status;
    r.headers.append({"Location", location});
    return r;
}

// The client keeps an open connection without a reply until it gives up or stop() aborts it.
LoopbackResponse LoopbackResponse::never()
{
    LoopbackResponse r;
    r.silent = true;
    return r;
}

// The connection is aborted before a single byte of a response is sent.
LoopbackResponse LoopbackResponse::drop()
{
    LoopbackResponse r;
    r.dropped = true;
    return r;
}

LoopbackResponse LoopbackResponse::file(const QByteArray &body, const QByteArray &contentType)
{
    LoopbackResponse r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

LoopbackResponse LoopbackResponse::withStatus(int status)
{
    LoopbackResponse r;
    r.status = status;
    r.body = "status " + QByteArray::number(status);
    r.contentType = "text/plain";
    return r;
}

LoopbackResponse LoopbackResponse::slow(const QByteArray &body, int chunkBytes, int chunkDelayMs)
{
    LoopbackResponse r = file(body);
    // At least 1, because with 0 writeChunks() would take nothing off the rest and never end. The
    // delay must be above 0, otherwise answer() sends the body in one piece.
    r.chunkBytes = qMax(1, chunkBytes);
    r.chunkDelayMs = chunkDelayMs;
    return r;
}

LoopbackCertificate LoopbackCertificate::make(const QString &folder)
{
    LoopbackCertificate made;
    const QString certPath = QDir(folder).filePath(QStringLiteral("cert.pem"));
    const QString keyPath = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // openssl writes its messages to the error channel; merged, they reach readAll() and so the
    // error text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), keyPath,
                   QStringLiteral("-out"), certPath});
    // waitForFinished() also returns false when openssl could not be started; errorString() then
    // tells why.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        made.error = QStringLiteral("openssl failed: ") + openssl.errorString() + QLatin1Char(' ')
                     + QString::fromLocal8Bit(openssl.readAll());
        return made;
    }
    QFile cert(certPath);
    QFile key(keyPath);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        made.error = QStringLiteral("the certificate files cannot be read");
        return made;
    }
    made.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
    made.key = QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem);
    // The constructors report no error; unreadable data shows only as a null object.
    if (made.certificate.isNull() || made.key.isNull())
        made.error = QStringLiteral("the certificate made by openssl does not load");
    return made;
}

// The plain case keeps Qt's own handling. For TLS a QSslSocket takes its place, whose readyRead
// delivers decrypted data, so onReadable() needs no case for it.
void LoopbackTcpServer::incomingConnection(qintptr descriptor)
{
    if (!tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Certificate and key have to be in place before startServerEncryption() begins the handshake.
    socket->setLocalCertificate(certificate);
    socket->setPrivateKey(key);
    addPendingConnection(socket);
    socket->startServerEncryption();
}

LoopbackServer::LoopbackServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

bool LoopbackServer::start()
{
    // Port 0 lets the system choose a free port, so servers running at once do not collide. port()
    // and url() are useful only after this.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

bool LoopbackServer::startTls(const LoopbackCertificate &certificate)
{
    if (!certificate.error.isEmpty())
        return false;
    // Set before listening, because incomingConnection() reads these fields for each connection.
    // The tls flag stays on after stop().
    m_server.certificate = certificate.certificate;
    m_server.key = certificate.key;
    m_server.tls = true;
    return start();
}

void LoopbackServer::stop()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_silent)) {
        // The pointer is null when the client has already left and its socket was deleted.
        if (socket)
            socket->abort();
    }
    m_silent.clear();
    m_server.close();
}

quint16 LoopbackServer::port() const
{
    return m_server.serverPort();
}

QString LoopbackServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_server.tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port())
           + path;
}

// The target is compared whole, including the query: "/a?x=1" does not match a route for "/a".
void LoopbackServer::route(const QByteArray &target, const LoopbackResponse &response)
{
    m_routes.insert(target, response);
}

// Removes the fallback too, so requests then get a 404. The recorded requests stay.
void LoopbackServer::clearRoutes()
{
    m_routes.clear();
    m_fallback = nullptr;
}

QList<QByteArray> LoopbackServer::targets() const
{
    QList<QByteArray> list;
    for (const LoopbackRequest &request : m_requests)
        list.append(request.target);
    return list;
}

int LoopbackServer::requestCount(const QByteArray &target) const
{
    int n = 0;
    for (const LoopbackRequest &request : m_requests) {
        if (request.target == target)
            ++n;
    }
    return n;
}

void LoopbackServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // Deletes the socket once the connection ends, which also clears the QPointers in m_silent
        // and writeChunks().
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackServer::onReadable(QTcpSocket *socket)
{
    // A head may arrive in pieces, so the unfinished part is kept as a property of its socket.
    // "GET /a HT" is stored, and the next call joins it to the rest.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > maxRequestBytes) {
            answer(socket, LoopbackResponse::json("{\"error\":\"request too large\"}", 431));
            return;
        }
        socket->setProperty("buffer", buffer);
        return;
    }
    // A head that is complete on its first read never passes the size check above, so its length
    // is tested here as well.
    if (end > maxRequestBytes) {
        answer(socket, LoopbackResponse::json("{\"error\":\"request too large\"}", 431));
        return;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    LoopbackRequest request;
    // value() gives an empty array where at() would fail, so a broken request line leads to an
    // empty target rather than a crash.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Recorded before the fallback runs and the signal is sent, so both can already find the
    // request in the list.
    m_requests.append(request);
    LoopbackResponse response;
    if (m_routes.contains(request.target))
        response = m_routes.value(request.target);
    else if (m_fallback)
        response = m_fallback(request);
    else
        response = LoopbackResponse::json("{\"error\":\"not found\"}", 404);
    Q_EMIT requestReceived();
    answer(socket, response);
}

void LoopbackServer::answer(QTcpSocket *socket, const LoopbackResponse &response)
{
    if (response.dropped) {
        socket->abort();
        return;
    }
    if (response.silent) {
        // Remembered so that stop() can end the wait.
        m_silent.append(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    // The head with the full length goes out at once and the body follows in pieces, so the client
    // knows from the start how much to expect.
    if (response.chunkDelayMs > 0) {
        socket->write(head);
        writeChunks(socket, response.body, response.chunkBytes, response.chunkDelayMs);
        return;
    }
    socket->write(head + response.body);
    // Closes only after the written data has been sent; abort() would discard it.
    socket->disconnectFromHost();
}

// Sends one piece and calls itself again by timer until nothing is left. A body of 10 bytes with
// pieces of 4 and a delay of 50 ms goes out as 4, 4 and 2 bytes at about 0, 50 and 100 ms, and the
// connection closes at about 150 ms.
void LoopbackServer::writeChunks(QPointer<QTcpSocket> socket, QByteArray rest, int chunkBytes, int delayMs)
{
    // The client may leave between two pieces and its socket be deleted; the chain then ends here.
    if (!socket)
        return;
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(chunkBytes));
    rest.remove(0, qMin<qsizetype>(chunkBytes, rest.size()));
    QTimer::singleShot(delayMs, this, [this, socket, rest, chunkBytes, delayMs] {
        writeChunks(socket, rest, chunkBytes, delayMs);
    });
}
