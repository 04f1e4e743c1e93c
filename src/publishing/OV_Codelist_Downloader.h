#pragma once
// Fetches one code-list file over https (plain http only from the loopback
// host) and saves it as "codelists_<dd-MM-yyyy--hh-mm-ss>.json" in the
// folder "Downloaded_Codelist" below the system folder of the path settings.
// The answer is written to a temporary file of that folder and renamed into
// place only when it arrived whole with a 2xx status: a failed or refused
// download leaves no file. A second download within the same second gets a
// name of its own ("...-2.json", "...-3.json", ...).
//
// Lives on the download thread: the request, the reply and fileDownloaded
// all run there.

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class OV_Codelist_Downloader : public QObject
{
    Q_OBJECT
public:
    // No byte moved for this long aborts the download.
    static constexpr int transferTimeoutMs = 5000;
    // A larger answer is no code-list file.
    static constexpr qint64 maxBytes = 64 * 1024 * 1024;

    explicit OV_Codelist_Downloader(QObject *parent = nullptr);
    ~OV_Codelist_Downloader() override;

    // The folder downloads are saved in.
    static QString downloadFolder();
    // The file name of a download at that time, before any suffix.
    static QString fileNameAt(const QDateTime &time);

    void start(const QString &address);
    QString savedPath() const { return m_savedPath; }
    QString errorText() const { return m_errorText; }

public Q_SLOTS:
    void fileDownloaded(QNetworkReply *pReply);

Q_SIGNALS:
    void downloaded(int count);
    void done(QString path);
    void finished();
    void error(QString error);
    void canceled();

private:
    void fail(const QString &text);

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QNetworkRequest m_request;
    QString m_folder;
    QString m_savedPath;
    QString m_errorText;
};
