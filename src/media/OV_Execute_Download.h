#pragma once
// Downloads the web sources of a list of media in one blocking call and
// saves the rows of the media fetched by their key (article, sequence). The
// download manager runs in the caller's thread under a local event loop; a
// progress object (any object with setMaximum(int) and setValue(int) slots
// and, optionally, a canceled() signal, such as a QProgressDialog) follows
// it. Cancel ends the wait; what was fetched until then is saved.

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Medien.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>

class OV_DownloadManager;

class OV_Execute_Download : public QObject
{
    Q_OBJECT
public:
    OV_Execute_Download();
    ~OV_Execute_Download() override;

    // The media fetched, with their fields updated and saved.
    QList<Orvelo_Medien> download(const QList<Orvelo_Medien> &media, QObject *progress = nullptr);

    QList<Orvelo_Medien> downloadedMedia() const;
    QHash<QUuid, QList<Orvelo_Medien>> downloadedByArticle() const;
    QList<Orvelo_Medien> failedMedia() const;
    QHash<Orvelo_Medien, QString> failureReasons() const;
    // The report of the run; empty before the run ended or without one.
    QString reportFile() const;
    // What went wrong besides the items, each also sent as error: rows not
    // saved, reports not written.
    QStringList errors() const { return m_errors; }
    bool wasCancelled() const { return m_cancelled; }

    // Saves the media rows by key in one transaction on the connection of
    // the calling thread.
    static OV_Result<> saveMedia(const QList<Orvelo_Medien> &media);

public Q_SLOTS:
    // From any thread.
    void cancel();

Q_SIGNALS:
    void finished();
    void error(const QString &error);

private:
    OV_DownloadManager *m_manager = nullptr;
    std::atomic_bool m_cancelRequested{false};
    bool m_cancelled = false;
    QStringList m_errors;

    void fail(const QString &message);
};

// A media item's source as users and logs see it: the URL text with "%5C"
// read as "\", or for a downloaded web source its DownloadedFileName.
QString mediaSourceText(const Orvelo_Medien &item);
