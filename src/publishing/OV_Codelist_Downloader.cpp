#include "publishing/OV_Codelist_Downloader.h"

#include "core/shell/OV_PathSettings.h"
#include "publishing/ORVConnectSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>

OV_Codelist_Downloader::OV_Codelist_Downloader(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &OV_Codelist_Downloader::fileDownloaded);
}

OV_Codelist_Downloader::~OV_Codelist_Downloader() = default;

QString OV_Codelist_Downloader::downloadFolder()
{
    return OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString()
           + QStringLiteral("/Downloaded_Codelist");
}

QString OV_Codelist_Downloader::fileNameAt(const QDateTime &time)
{
    return QStringLiteral("codelists_") + time.toString(QStringLiteral("dd-MM-yyyy--hh-mm-ss"))
           + QStringLiteral(".json");
}

void OV_Codelist_Downloader::fail(const QString &text)
{
    m_errorText = text;
    Q_EMIT error(text);
    Q_EMIT finished();
}

void OV_Codelist_Downloader::start(const QString &address)
{
    m_errorText.clear();
    m_savedPath.clear();
    m_folder = downloadFolder();
    QDir dir(m_folder);
    if (!dir.exists() && !QDir().mkdir(m_folder)) {
        fail(tr("Error while creating the dir: %1").arg(m_folder));
        return;
    }
    const QUrl url = QUrl::fromUserInput(address);
    const QString refused = ORVConnectSettings::refusedUrlReason(url);
    if (!refused.isEmpty()) {
        fail(tr("Error: %1").arg(refused));
        return;
    }
    m_request = QNetworkRequest(url);
    m_request.setTransferTimeout(transferTimeoutMs);
    // A redirect must stay on https (or the loopback host).
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_reply = m_manager->get(m_request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (ORVConnectSettings::refusedUrlReason(reply->url().resolved(target)).isEmpty())
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
}

QString OV_Codelist_Downloader::moveToFreeName(const QString &temporaryPath, QString *problem)
{
    const QString base = fileNameAt(QDateTime::currentDateTime());
    const QString stem = base.chopped(int(qstrlen(".json")));
    // QFile::rename never replaces an existing file: the first free name wins,
    // also against a download running at the same time.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? base : stem + QStringLiteral("_%1.json").arg(n);
        const QString target = QDir(m_folder).filePath(name);
        if (QFileInfo::exists(target))
            continue;
        QFile file(temporaryPath);
        if (file.rename(target))
            return QFileInfo(target).absoluteFilePath();
        *problem = file.errorString();
    }
    return QString();
}

void OV_Codelist_Downloader::fileDownloaded(QNetworkReply *pReply)
{
    pReply->deleteLater();
    if (pReply->error() != QNetworkReply::NoError) {
        fail(tr("Error: %1").arg(pReply->errorString()));
        return;
    }
    if (m_reply && m_reply != pReply && m_reply->error() != QNetworkReply::NoError) {
        fail(tr("Error: %1").arg(m_reply->errorString()));
        return;
    }
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        fail(tr("Error: the server answered with HTTP status %1").arg(status));
        return;
    }
    const QByteArray body = pReply->readAll();
    QTemporaryFile temporary(QDir(m_folder).filePath(QStringLiteral("codelists_XXXXXX.part")));
    if (!temporary.open()) {
        fail(tr("Could not create Codelist: %1").arg(temporary.errorString()));
        return;
    }
    if (temporary.write(body) != body.size() || !temporary.flush()) {
        fail(tr("Could not create Codelist: %1").arg(temporary.errorString()));
        return;
    }
    temporary.close();
    QString problem;
    const QString saved = moveToFreeName(temporary.fileName(), &problem);
    if (saved.isEmpty()) {
        fail(tr("Could not create Codelist: %1").arg(problem));
        return;
    }
    // Moved away: nothing left for the temporary file to remove.
    temporary.setAutoRemove(false);
    m_savedPath = saved;
    Q_EMIT downloaded(1);
    Q_EMIT done(saved);
    Q_EMIT finished();
}
