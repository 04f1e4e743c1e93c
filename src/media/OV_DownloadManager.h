#pragma once
// Fetches the web sources (QUELLE) of media items into the media folder, one
// request at a time: http and https only (checked again after every
// redirect, never from https down to http), at most maxRedirects redirects
// and maxAttempts attempts per item, a size limit and a transfer timeout
// from the settings. A body streams into a pending file that replaces the
// target only when it arrived whole, so a failed download keeps the old
// file. Items fetched are updated (DownloadedFileName, Resolution,
// AssetExists, Downloaded, QUELLE as before redirects); items given up are
// listed with their reason; a semicolon-separated report goes to the
// system folder. One manager serves one run.

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Medien.h"

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <memory>

class QNetworkReply;
class QFile;

class OV_DownloadManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxAttempts = 3;
    static constexpr int maxRedirects = 5;
    // Settings keys and defaults of the limits.
    static constexpr const char *maxBytesKey = "media/downloadMaxBytes";
    static constexpr qint64 defaultMaxBytes = 512LL * 1024 * 1024;
    static constexpr const char *timeoutKey = "media/downloadTimeoutMs";
    static constexpr int defaultTimeoutMs = 30000;

    explicit OV_DownloadManager(QObject *parent = nullptr);
    ~OV_DownloadManager() override;

    // Appends the item unless an equal item is queued.
    void enqueue(const Orvelo_Medien &item);
    void setTotalCount(int total) { m_total = total; }
    void setMediaPath(const QString &folder) { m_mediaFolder = folder; }
    QString mediaPath() const { return m_mediaFolder; }
    // Writes the report of the lines so far; the file's path, or why it
    // could not be written (logged and kept in reportErrors).
    OV_Result<QString> writeReport();
    QString lastReportFile() const { return m_lastReport; }
    // "Report not written: <path>: <reason>" for each report of the run
    // that could not be written.
    QStringList reportErrors() const { return m_reportErrors; }

    // From any thread: the run stops, the request in flight is aborted and
    // canceled follows; what was fetched stays in the lists.
    void requestCancel();
    bool isCancelRequested() const { return m_cancelRequested.load(); }

    QList<Orvelo_Medien> downloadedMedia() const { return m_downloaded; }
    QHash<QUuid, QList<Orvelo_Medien>> downloadedByArticle() const { return m_byArticle; }
    QList<Orvelo_Medien> failedMedia() const { return m_failed; }
    QHash<Orvelo_Medien, QString> failureReasons() const { return m_reasons; }
    int succeededCount() const { return m_succeeded; }

    static qint64 maxBytes();
    static int transferTimeoutMs();
    // The URL as logs and reports show it: without user name and password.
    static QString shownUrl(const QUrl &url);

public Q_SLOTS:
    void startNextDownload(bool skipFinish = false);

Q_SIGNALS:
    void finished();
    void success();
    void failure();
    void downloaded(int succeeded);
    void canceled();

private:
    struct Entry
    {
        Orvelo_Medien item;
        QString originalSource; // before the first redirect; empty without one
        int attempt = 1;
        int redirects = 0;
        bool secure = false; // https was used on the way
    };

    enum Step { Requested, Skipped };
    void append(const Entry &entry);
    Entry takeFirst();
    Step startItem(Entry entry);
    void onReadyRead();
    void onReplyFinished(QNetworkReply *reply);
    void followRedirect(QNetworkReply *reply);
    void connectionLost(const QString &error);
    void succeed();
    void failItem(const QString &reason);
    void markDownloaded(Entry &entry, const QString &savePath);
    void endRun(bool cancelled);
    void abortCurrent();
    void dropOutput();
    // A new pending file beside the save path, open for writing.
    OV_Result<> openOutput();
    // Closes the pending file and renames it over the target.
    OV_Result<> commitOutput();
    void addReportLine(const QString &result, const QString &error);

    QNetworkAccessManager m_network;
    QList<Entry> m_queue;
    // The items of the queue, for the equality test of enqueue.
    QHash<Orvelo_Medien, int> m_queued;
    // The items of the downloaded-by-article lists.
    QSet<Orvelo_Medien> m_inByArticle;
    QNetworkReply *m_reply = nullptr;
    std::unique_ptr<QFile> m_output;
    QString m_mediaFolder;
    std::atomic_bool m_cancelRequested{false};
    Entry m_current;
    QString m_savePath;
    QString m_sourceText;
    QString m_fileName;
    QString m_replyError;
    bool m_oversized = false;
    bool m_ended = false;
    QList<Orvelo_Medien> m_failed;
    QHash<Orvelo_Medien, QString> m_reasons;
    QList<Orvelo_Medien> m_downloaded;
    QHash<QUuid, QList<Orvelo_Medien>> m_byArticle;
    int m_succeeded = 0;
    int m_total = 0;
    QStringList m_reportLines;
    QSet<QString> m_doneSources;
    QString m_lastReport;
    QStringList m_reportErrors;
    qint64 m_maxBytes = defaultMaxBytes;
    int m_timeoutMs = defaultTimeoutMs;
    quint32 m_pendingCounter = 0;
};
