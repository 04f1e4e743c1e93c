// Media download benchmark: N files of 50 KB fetched from a loopback HTTP
// server (its own thread, every GET answered with the same body) through
// the download manager, against a raw baseline: a plain sequential
// QNetworkAccessManager loop that writes each body to its file. Both sides
// write into a fresh folder each pass.
//
// Each side runs three passes (BENCH_PASSES for more), alternating which goes
// first; every pass is checked for N files of the right size. Prints per side
// the median time and rate with their spread and the process's CPU time, and
// the "ratio" of the manager's rate over the baseline's (target: 0.7 or more).
//
//   bench_downloads [N]      N from the argument, else BENCH_N, else 2000

#include "BenchStats.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Medien.h"
#include "media/OV_DownloadManager.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cstdio>

namespace {

constexpr int bodyBytes = 50 * 1024;

// Answers every request with the body and closes the connection.
class FileServer : public QTcpServer
{
public:
    explicit FileServer(const QByteArray &body)
        : m_answer("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            if (!head.contains("\r\n\r\n")) {
                socket->setProperty("head", head);
                return;
            }
            socket->write(m_answer);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QByteArray m_answer;
};

bool checkFolder(const QString &folder, int n)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    if (files.size() != n) {
        std::fprintf(stderr, "%s: %lld files, expected %d\n", qPrintable(folder), static_cast<long long>(files.size()), n);
        return false;
    }
    for (const QFileInfo &f : files) {
        if (f.size() != bodyBytes) {
            std::fprintf(stderr, "%s: %lld bytes\n", qPrintable(f.filePath()), static_cast<long long>(f.size()));
            return false;
        }
    }
    return true;
}

bool runManager(const QString &base, int n, const QString &folder, Bench::Side &side)
{
    QDir().mkpath(folder);
    const QUuid article = QUuid::createUuid();
    Bench::Stopwatch watch;
    OV_DownloadManager manager;
    manager.setMediaPath(folder);
    manager.setTotalCount(n);
    for (int i = 0; i < n; ++i) {
        Orvelo_Medien item;
        item.setValue(Orvelo_Medien::FieldArticleId, article);
        item.setValue(Orvelo_Medien::FieldSequence, i + 1);
        item.setValue(Orvelo_Medien::FieldQuelle, QString(base + QStringLiteral("/f/%1.bin").arg(i)));
        manager.enqueue(item);
    }
    QEventLoop loop;
    QObject::connect(&manager, &OV_DownloadManager::finished, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(&manager, "startNextDownload", Qt::QueuedConnection, Q_ARG(bool, false));
    loop.exec();
    side.add(watch);
    return manager.succeededCount() == n && checkFolder(folder, n);
}

bool runRaw(const QString &base, int n, const QString &folder, Bench::Side &side)
{
    QDir().mkpath(folder);
    Bench::Stopwatch watch;
    QNetworkAccessManager network;
    for (int i = 0; i < n; ++i) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(base + QStringLiteral("/f/%1.bin").arg(i))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QFile file(folder + QStringLiteral("/%1.bin").arg(i));
        if (reply->error() != QNetworkReply::NoError || !file.open(QIODevice::WriteOnly)
            || file.write(reply->readAll()) != bodyBytes)
            return false;
        delete reply;
    }
    side.add(watch);
    return checkFolder(folder, n);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Itemvault::initialize();
    int n = argc > 1 ? QByteArray(argv[1]).toInt() : qEnvironmentVariableIntValue("BENCH_N");
    if (n <= 0)
        n = 2000;

    // Files go to a memory file system when there is one: the figures are
    // about the program, not the disk.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir folder(QFileInfo(shm).isWritable() ? shm + QStringLiteral("/bench_downloads-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/bench_downloads-XXXXXX"));
    OV_DataObjectManager *m = OV_DataObjectManager::instance();
    m->setProgramFolder(folder.path());
    Orvelo_Artikel::registerArticleFields();
    if (!m->load()) {
        std::fprintf(stderr, "data definitions not loaded: %s\n", qPrintable(m->lastError()));
        return 1;
    }

    QByteArray body(bodyBytes, Qt::Uninitialized);
    for (int i = 0; i < bodyBytes; ++i)
        body[i] = char('a' + i % 26);
    QThread serverThread;
    FileServer server(body);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "no server\n");
        return 1;
    }
    server.moveToThread(&serverThread);
    serverThread.start();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());

    Bench::Side own;
    Bench::Side raw;
    own.rowsPerPass = n;
    raw.rowsPerPass = n;
    bool ok = true;
    for (int p = 0; p < Bench::passes() && ok; ++p) {
        const QString ownFolder = folder.filePath(QStringLiteral("own%1").arg(p));
        const QString rawFolder = folder.filePath(QStringLiteral("raw%1").arg(p));
        ok = Bench::alternate(p, [&] { return runManager(base, n, ownFolder, own); },
                              [&] { return runRaw(base, n, rawFolder, raw); });
        QDir(ownFolder).removeRecursively();
        QDir(rawFolder).removeRecursively();
    }
    QMetaObject::invokeMethod(&server, [&server] { server.close(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    if (!ok) {
        std::fprintf(stderr, "a pass failed\n");
        return 1;
    }
    Bench::printSide(QStringLiteral("download manager"), "files", own);
    Bench::printSide(QStringLiteral("plain QNetworkAccessManager loop"), "files", raw);
    Bench::printRatio(QStringLiteral("downloads"), own, raw);
    return 0;
}
