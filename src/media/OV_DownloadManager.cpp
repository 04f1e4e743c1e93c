/*
 * Downloads queued media one at a time into a pending file, which is renamed to the final name
 * once the body is complete. startNextDownload takes an entry, startItem sends its request, and
 * onReplyFinished commits it, fails it or queues it again, then moves on. m_current, m_reply and
 * m_output describe the one transfer in progress, so a second request must not start beside it.
 * Redirects and lost connections go back to the end of the queue as changed copies of the entry.
 * endRun closes the run with either finished or canceled.
 */
#include "media/OV_DownloadManager.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/OV_PictureReader.h"
#include "core/shell/OV_PathSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSslError>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {
namespace downloadmanager {

Q_LOGGING_CATEGORY(lcDownload, "itemvault.media.download", QtInfoMsg)

enum MediaField { FieldAssetExists = 368, FieldDownloadedFileName = 381, FieldResolution = 382 };

const QString separator = QStringLiteral(";");
// The host of YouTube's web site: its videos are not files.
const QString youtubeHost = QStringLiteral("youtube.com");

// Other 3xx answers, such as 304, are not followed and fail in the status check of
// onReplyFinished.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// QUrl stores the scheme in lower case, so "HTTPS" matches too. A relative address has no scheme
// and is refused.
bool webScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

QSettings userSettings()
{
    // QSettings cannot be copied; this return relies on C++17 building the object directly in the
    // caller.
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}

} // namespace downloadmanager
} // namespace

using namespace downloadmanager;

// Size limit, timeout and folder are read once, so later changes of the settings do not reach an
// existing manager.
OV_DownloadManager::OV_DownloadManager(QObject *parent)
    : QObject(parent)
    , m_mediaFolder(OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString())
    , m_maxBytes(maxBytes())
    , m_timeoutMs(transferTimeoutMs())
{
    // Redirects are checked here, not followed by Qt.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // This also arrives for aborted replies, so cancelling and exceeding the size limit both end
    // in onReplyFinished.
    connect(&m_network, &QNetworkAccessManager::finished, this, &OV_DownloadManager::onReplyFinished);
    // TLS errors are never ignored: the reply fails and is retried as a lost
    // connection; its errors are logged.
    connect(&m_network, &QNetworkAccessManager::sslErrors, this, [](QNetworkReply *, const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qCInfo(lcDownload).noquote() << error.errorString();
    });
}

OV_DownloadManager::~OV_DownloadManager()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    dropOutput();
}

qint64 OV_DownloadManager::maxBytes()
{
    bool ok = false;
    const qint64 value = userSettings().value(QLatin1String(maxBytesKey)).toLongLong(&ok);
    // A text such as "abc" fails the conversion and "0" fails the range test; both give the
    // default.
    return ok && value > 0 ? value : defaultMaxBytes;
}

int OV_DownloadManager::transferTimeoutMs()
{
    bool ok = false;
    const int value = userSettings().value(QLatin1String(timeoutKey)).toInt(&ok);
    // Zero must not get through, since Qt takes it as no timeout at all.
    return ok && value > 0 ? value : defaultTimeoutMs;
}

QString OV_DownloadManager::shownUrl(const QUrl &url)
{
    // Keeps a user name and password in the address out of logs and messages.
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// Ignores an item that is already waiting. The item being transferred has left m_queued, so it can
// be queued again. Nothing is started here.
void OV_DownloadManager::enqueue(const Orvelo_Medien &item)
{
    if (m_queued.contains(item))
        return;
    Entry entry;
    entry.item = item;
    append(entry);
}

// Does not look for duplicates, because retries and redirects must get in. m_queued therefore
// counts entries per item.
void OV_DownloadManager::append(const Entry &entry)
{
    m_queue.append(entry);
    ++m_queued[entry.item];
}

// The queue must not be empty. With two equal items waiting, the first take lowers the count to 1
// and the second removes the key, so m_queued matches m_queue.
OV_DownloadManager::Entry OV_DownloadManager::takeFirst()
{
    Entry entry = m_queue.takeFirst();
    const auto it = m_queued.find(entry.item);
    if (it != m_queued.end() && --it.value() <= 0)
        m_queued.erase(it);
    return entry;
}

// The flag takes effect at the next check, while the abort is posted to this object's thread,
// where the reply has to be used.
void OV_DownloadManager::requestCancel()
{
    m_cancelRequested.store(true);
    QMetaObject::invokeMethod(this, &OV_DownloadManager::abortCurrent, Qt::QueuedConnection);
}

// The abort ends the reply with an error, and onReplyFinished then sees the flag and ends the run.
// Without a running reply, the flag waits for the next startNextDownload.
void OV_DownloadManager::abortCurrent()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

// Does nothing when no file is open. commitOutput resets m_output after the rename, so a later
// call cannot delete the finished file.
void OV_DownloadManager::dropOutput()
{
    if (!m_output)
        return;
    m_output->close();
    m_output->remove();
    m_output.reset();
}

OV_Result<> OV_DownloadManager::openOutput()
{
    const QString pattern = pendingFileTemplate(m_savePath);
    QString error;
    for (int tries = 0; tries < 8; ++tries) {
        // The counter in base 36 is followed by a random number below 36^4, at most four digits:
        // counter 37 and random 35 give "11z".
        const QString unique = QString::number(++m_pendingCounter, 36)
                               + QString::number(QRandomGenerator::global()->generate() % 1679616u, 36);
        m_output = std::make_unique<QFile>(QString(pattern).replace(QLatin1String("XXXXXX"), unique));
        // NewOnly makes the open fail on an existing file instead of emptying it.
        if (m_output->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {};
        error = m_output->errorString();
        // Only a name already taken is worth another try; a missing folder or denied access would
        // fail again.
        if (m_output->exists())
            continue;
        break;
    }
    m_output.reset();
    return OV_ResultError(error);
}

// Puts the pending file in place of the final one. If the flush fails, m_output stays set and the
// caller drops it.
OV_Result<> OV_DownloadManager::commitOutput()
{
    // Flushing first brings out a write error, such as a full disk, while the old file is still
    // untouched.
    if (!m_output->flush())
        return OV_ResultError(m_output->errorString());
    // Windows does not rename a file that is held open like this.
    m_output->close();
    // Like a file saved in place: a replaced file keeps its permissions.
    const QFileInfo old(m_savePath);
    if (old.exists())
        m_output->setPermissions(old.permissions());
    std::error_code error;
    // Unlike QFile::rename this replaces an existing target, and with the error code it reports
    // failure without throwing.
    std::filesystem::rename(QFile::encodeName(m_output->fileName()).toStdString(),
                            QFile::encodeName(m_savePath).toStdString(), error);
    if (error) {
        m_output->remove();
        m_output.reset();
        return OV_ResultError(QString::fromLocal8Bit(error.message().c_str()));
    }
    m_output.reset();
    return {};
}

// Runs until a request is under way or the run is over. skipFinish keeps an empty queue from
// ending the run, and holds for the first pass only.
void OV_DownloadManager::startNextDownload(bool skipFinish)
{
    // A loop, so that a long run of skipped items does not nest calls.
    for (;;) {
        if (m_ended)
            return;
        if (isCancelRequested()) {
            endRun(true);
            return;
        }
        if (m_queue.isEmpty()) {
            if (!skipFinish)
                endRun(false);
            return;
        }
        skipFinish = false;
        if (m_reply) {
            // This can run inside the reply's own finished signal, so the reply must not be
            // deleted directly.
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        if (startItem(takeFirst()) == Requested)
            return;
    }
}

// Returns Requested when a reply will carry on the work, or Skipped when the item is settled and
// the loop should take the next one.
OV_DownloadManager::Step OV_DownloadManager::startItem(Entry entry)
{
    m_current = std::move(entry);
    m_replyError.clear();
    m_oversized = false;
    m_sourceText = m_current.item.value(Orvelo_Medien::FieldQuelle).toString();
    const QUrl url(m_sourceText);
    const QString named = m_current.item.fileName();
    // After a redirect the file keeps the name of the first address, which
    // DownloadedFileName will show.
    const QUrl first(m_current.originalSource.isEmpty() ? m_sourceText : m_current.originalSource);
    // Without a name of its own the item takes the last part of the path: "/a/b.jpg?x=1" gives
    // "b.jpg".
    m_fileName = named.isEmpty() ? first.fileName() : named;
    // Such an item counts neither as downloaded nor as failed and gets no report line.
    if (m_sourceText.contains(youtubeHost))
        return Skipped;
    const OV_Result<QString> target
        = OV_PathHelper::mediaFile(m_mediaFolder, m_fileName, OV_PathHelper::MediaFileUse::NewFile);
    m_savePath = target.value_or(QString());
    // While more entries wait, a source already fetched in this run is marked as downloaded
    // without a new request. It raises the count but adds no report line.
    if (m_doneSources.contains(m_sourceText) && !m_queue.isEmpty() && !m_savePath.isEmpty()) {
        ++m_succeeded;
        markDownloaded(m_current, m_savePath);
        return Skipped;
    }
    if (m_savePath.isEmpty()) {
        failItem(target.errorMessage());
        return Skipped;
    }
    if (!webScheme(url)) {
        failItem(tr("Only http and https sources are fetched: %1").arg(shownUrl(url)));
        return Skipped;
    }
    // Once https has been used the mark stays with the entry, so a chain from http to https and
    // back to http is refused at the last step.
    m_current.secure = m_current.secure || url.scheme() == QLatin1String("https");
    QDir().mkpath(QFileInfo(m_savePath).absolutePath());
    const OV_Result<> opened = openOutput();
    if (!opened) {
        std::fprintf(stderr, "Problem opening save file '%s' for download '%s': %s\n",
                     qPrintable(QDir::toNativeSeparators(m_savePath)),
                     shownUrl(url).toLocal8Bit().constData(), qPrintable(opened.errorMessage()));
        failItem(opened.errorMessage());
        return Skipped;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A plain GET: no cookies, no stored credentials, no token.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(m_timeoutMs);
    // Its finished signal is already handled through m_network, so just readyRead is connected for
    // each reply.
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &OV_DownloadManager::onReadyRead);
    return Requested;
}

// Runs for each arriving block and once more from onReplyFinished for what is left in the buffer.
void OV_DownloadManager::onReadyRead()
{
    if (!m_reply || !m_output || m_oversized)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300)
        return; // only a successful answer's body is kept
    const QByteArray data = m_reply->readAll();
    // Tested before writing: with a limit of 100 and 90 bytes stored, 10 more pass and 11 stop the
    // transfer.
    if (m_output->size() + data.size() > m_maxBytes) {
        // Must be set before the abort, which can call onReplyFinished before it returns.
        m_oversized = true;
        m_reply->abort();
        return;
    }
    // A short write is only noted here. Later blocks do not clear it, and onReplyFinished then
    // refuses to commit.
    if (m_output->write(data) != data.size())
        m_replyError = m_output->errorString();
}

void OV_DownloadManager::onReplyFinished(QNetworkReply *reply)
{
    if (reply != m_reply || m_ended)
        return;
    // Comes before the error check, because the abort shows up as an error and would otherwise be
    // retried as a lost connection.
    if (m_oversized) {
        dropOutput();
        failItem(tr("The file is larger than %1 bytes").arg(m_maxBytes));
        startNextDownload(false);
        return;
    }
    // Qt also reports statuses from 400 up as errors, so those take the retry path and do not
    // reach the range check below.
    if (reply->error() != QNetworkReply::NoError) {
        if (isCancelRequested()) {
            dropOutput();
            endRun(true);
            return;
        }
        qCInfo(lcDownload).noquote() << "Error:" << reply->errorString();
        connectionLost(reply->errorString());
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(status)) {
        followRedirect(reply);
        return;
    }
    if (status < 200 || status >= 300) {
        dropOutput();
        failItem(tr("The server answered with status %1").arg(status));
        startNextDownload(false);
        return;
    }
    // Bytes may still be waiting when the reply finishes. They must be written before the commit
    // and can still exceed the limit.
    onReadyRead();
    if (m_oversized) {
        dropOutput();
        failItem(tr("The file is larger than %1 bytes").arg(m_maxBytes));
        startNextDownload(false);
        return;
    }
    // After a write error the commit is left out, so a truncated file does not replace a good one.
    if (m_replyError.isEmpty())
        m_replyError = commitOutput().errorMessage();
    if (!m_replyError.isEmpty()) {
        std::fprintf(stderr, "Failed: %s\n", m_replyError.toLocal8Bit().constData());
        dropOutput();
        failItem(m_replyError);
    } else {
        succeed();
    }
    startNextDownload(false);
}

void OV_DownloadManager::succeed()
{
    ++m_succeeded;
    markDownloaded(m_current, m_savePath);
    Q_EMIT downloaded(m_succeeded);
    Q_EMIT success();
    // After a redirect this is the address that delivered the file, not the one the item started
    // with.
    m_doneSources.insert(m_sourceText);
    addReportLine(tr("Yes"), QString());
}

// Only records the failure. startItem's loop goes on by itself, while the reply handlers must call
// startNextDownload afterwards.
void OV_DownloadManager::failItem(const QString &reason)
{
    m_failed.append(m_current.item);
    m_reasons.insert(m_current.item, reason);
    qCInfo(lcDownload).noquote() << "Download failed:" << shownUrl(QUrl(m_sourceText)) << reason;
    addReportLine(tr("No"), reason);
    Q_EMIT failure();
}

void OV_DownloadManager::addReportLine(const QString &result, const QString &error)
{
    // The order of the columns must match the header line in writeReport.
    m_reportLines.append(m_fileName + separator + result + separator + error);
}

void OV_DownloadManager::followRedirect(QNetworkReply *reply)
{
    // The body of a redirect is not wanted, and startItem opens a new pending file for the next
    // address.
    dropOutput();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl from = reply->request().url();
    std::fprintf(stderr, "Request: %s was redirected with code: %d\n", shownUrl(from).toLocal8Bit().constData(),
                 status);
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (target.isEmpty()) {
        failItem(tr("Redirect without a target"));
        startNextDownload(false);
        return;
    }
    // A relative target is completed from the old address: "c.jpg" requested from "/a/b.jpg"
    // becomes "/a/c.jpg".
    const QUrl resolved = from.resolved(target);
    std::fprintf(stderr, "Redirected to: %s\n", shownUrl(resolved).toLocal8Bit().constData());
    QString refused;
    if (!webScheme(resolved))
        refused = tr("Redirect to a source that is not http or https refused: %1").arg(shownUrl(resolved));
    else if (m_current.secure && resolved.scheme() == QLatin1String("http"))
        refused = tr("Redirect from https to http refused: %1").arg(shownUrl(resolved));
    else if (m_current.redirects >= maxRedirects)
        refused = tr("More than %1 redirects").arg(maxRedirects);
    if (!refused.isEmpty()) {
        failItem(refused);
        startNextDownload(false);
        return;
    }
    Entry next = m_current;
    // Set at the first hop only, so after several redirects it still holds the address the item
    // came with.
    if (next.originalSource.isEmpty())
        next.originalSource = m_sourceText;
    ++next.redirects;
    next.item.setValue(Orvelo_Medien::FieldQuelle, resolved.toString());
    append(next);
    startNextDownload(true);
}

// Starts the file again from its first byte, after the entries already waiting. The attempt number
// travels with the copied entry and ends the retries at maxAttempts.
void OV_DownloadManager::connectionLost(const QString &error)
{
    dropOutput();
    if (m_current.attempt < maxAttempts) {
        qCInfo(lcDownload) << "Connection timeout. Trying again.";
        Entry again = m_current;
        ++again.attempt;
        append(again);
        startNextDownload(true);
        return;
    }
    // The final failure does its own bookkeeping instead of calling failItem, and writes the
    // report at once with the lines gathered so far.
    const QString reason = tr("Tried to connect to %1 three times. Failed! Check internet connection!")
                               .arg(shownUrl(QUrl(m_sourceText)));
    qCInfo(lcDownload) << "Connection failed after 3 tries";
    m_failed.append(m_current.item);
    m_reasons.insert(m_current.item, reason);
    m_reportLines.append(m_fileName + separator + tr("False") + separator + reason);
    qCInfo(lcDownload).noquote() << m_reportLines.constLast() << "(" << error << ")";
    // A failure is logged and kept for the job.
    static_cast<void>(writeReport());
    Q_EMIT failure();
    startNextDownload(false);
}

void OV_DownloadManager::markDownloaded(Entry &entry, const QString &savePath)
{
    Orvelo_Medien &item = entry.item;
    // The row gets its own address back, so a redirect target is not left in it.
    if (!entry.originalSource.isEmpty())
        item.setValue(Orvelo_Medien::FieldQuelle, entry.originalSource);
    QUrl url(item.value(Orvelo_Medien::FieldQuelle).toString());
    const QString named = item.fileName();
    if (!named.isEmpty())
        url = QUrl(named);
    // For MOV the whole name or address is kept, for other kinds the last part: "x/a.jpg" becomes
    // "a.jpg".
    if (item.dokumentArt().toUpper() == QLatin1String("MOV"))
        item.setValue(FieldDownloadedFileName, url.toString());
    else
        item.setValue(FieldDownloadedFileName, url.fileName());
    const OV_PictureReader::Header header = OV_PictureReader::header(savePath);
    // A file that is not a readable picture leaves the resolution as it was.
    if (header.isValid())
        item.setValue(FieldResolution,
                      QStringLiteral("%1 x %2").arg(header.size.width()).arg(header.size.height()));
    item.setValue(FieldAssetExists, QFileInfo::exists(savePath));
    item.setValue(Orvelo_Medien::FieldDownloaded, true);
    m_downloaded.append(item);
    // m_downloaded may list an item twice, the list of its article may not.
    if (!m_inByArticle.contains(item)) {
        m_inByArticle.insert(item);
        m_byArticle[item.articleId()].append(item);
    }
}

void OV_DownloadManager::endRun(bool cancelled)
{
    if (m_ended)
        return;
    // Set before the signals, so a slot that calls back into startNextDownload finds the run
    // closed.
    m_ended = true;
    m_queue.clear();
    m_queued.clear();
    dropOutput();
    if (cancelled) {
        Q_EMIT downloaded(m_succeeded);
        Q_EMIT canceled();
        return;
    }
    qCInfo(lcDownload).noquote() << "Download finished"
                                 << QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy--hh-mm-ss"));
    qCInfo(lcDownload).noquote() << QStringLiteral("Total medias %1").arg(m_total);
    qCInfo(lcDownload).noquote() << QStringLiteral("Successfull downloads %1").arg(m_succeeded);
    std::fprintf(stdout, "%d/%d files downloaded successfully\n", m_succeeded, m_total);
    std::fflush(stdout);
    Q_EMIT downloaded(m_succeeded);
    Q_EMIT finished();
}

OV_Result<QString> OV_DownloadManager::writeReport()
{
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString()
                           + QStringLiteral("/Download_Information");
    QDir().mkpath(folder);
    // arg works on the literal alone, so a percent sign in the folder path is left as it is. With
    // 3 of 5 files done the name contains "(3)_(5)".
    const QString path = folder + QStringLiteral("/IV_Download_Media_(%1)_(%2)").arg(m_succeeded).arg(m_total)
                         + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy__hh-mm-ss"))
                         + QStringLiteral(".csv");
    QByteArray data = (tr("Filename") + separator + tr("Successful") + separator + tr("Error")).toUtf8() + '\n';
    for (const QString &line : std::as_const(m_reportLines))
        data += line.toUtf8() + '\n';
    const OV_Result<> saved = saveFileContent(path, data);
    if (!saved) {
        const QString text = QStringLiteral("Report not written: ") + QDir::toNativeSeparators(path)
                             + QStringLiteral(": ") + saved.errorMessage();
        qCWarning(lcDownload).noquote() << text;
        // Kept as well as returned, since connectionLost discards the result.
        m_reportErrors.append(text);
        return OV_ResultError(text);
    }
    m_lastReport = path;
    return path;
}
