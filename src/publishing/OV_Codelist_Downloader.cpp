#include "publishing/OV_Codelist_Downloader.h"

#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"
#include "publishing/ORVConnectSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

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
    const OV_Result<> allowed = ORVConnectSettings::allowedUrl(url);
    if (!allowed) {
        fail(tr("Error: %1").arg(allowed.errorMessage()));
        return;
    }
    m_request = QNetworkRequest(url);
    m_request.setTransferTimeout(transferTimeoutMs);
    // A redirect must stay on https (or the loopback host).
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_reply = m_manager->get(m_request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (ORVConnectSettings::allowedUrl(reply->url().resolved(target)))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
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
    // Written to a temporary file and renamed into place; a name already
    // taken (a download of the same second) gets "-2", "-3", ...
    const OV_Result<QString> written
        = OV_PathHelper::writeNewFile(QDir(m_folder).filePath(fileNameAt(QDateTime::currentDateTime())), body);
    if (!written) {
        fail(tr("Could not create Codelist: %1").arg(written.errorMessage()));
        return;
    }
    const QString &saved = *written;
    m_savedPath = saved;
    Q_EMIT downloaded(1);
    Q_EMIT done(saved);
    Q_EMIT finished();
}
