/*
 * Answers HTTP requests on the loopback address and keeps the heads of the accepted ones for the
 * tests to look at. A new connection leads to onReadable(), which gathers bytes until the head is
 * complete, records it, takes the reply from the fixed routes, the fallback or a plain 404, emits
 * requestReceived() and calls answer(). That writes the reply and closes, breaks the connection
 * off, or parks the socket until stop() aborts it. All of it runs in the event loop of the
 * object's thread, so a test has to let that loop run while it waits.
 */
#include "LoopbackServer.h"

#include <QHostAddress>
#include <QTcpSocket>

// The first match wins, without regard to case. A missing header and one with an empty value both
// give an empty array; hasHeader() tells them apart.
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

LoopbackResponse LoopbackResponse::never()
{
    LoopbackResponse r;
    r.silent = true;
    return r;
}

LoopbackResponse LoopbackResponse::drop()
{
    LoopbackResponse r;
    r.dropped = true;
    return r;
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
    // Port 0 lets the system pick a free port, so several servers can run side by side; port()
    // gives the number afterwards.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackServer::stop()
{
    // A client that hung up has had its socket deleted, and its QPointer is then null.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_silent)) {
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
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + path;
}

void LoopbackServer::route(const QByteArray &target, const LoopbackResponse &response)
{
    m_routes.insert(target, response);
}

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

void LoopbackServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackServer::onReadable(QTcpSocket *socket)
{
    // A head may arrive in pieces. What came so far waits in the socket's "buffer" property until
    // the blank line turns up in the joined bytes.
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
    // A head that arrives whole within one read skips the check above, so its length is measured
    // here as well.
    if (end > maxRequestBytes) {
        answer(socket, LoopbackResponse::json("{\"error\":\"request too large\"}", 431));
        return;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    LoopbackRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    m_requests.append(request);
    LoopbackResponse response;
    // The whole target has to match, query included: a route for "/a" does not answer "/a?x=1".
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
        m_silent.append(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + response.body);
    // Bytes still waiting are sent before the connection closes; abort() would discard them.
    socket->disconnectFromHost();
}
