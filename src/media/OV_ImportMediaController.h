#pragma once

#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"
#include "media/OV_MediaPublication.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <functional>
#include <memory>

class OV_ArticlePublishState_Db_Object;
class OV_LoadRequest;
class QNetworkReply;
class Orvelo_Medien_DB_Object;

// Knows where the media files of the current client live and how a media
// source (QUELLE) maps to a file there: checks and copies files into the
// media folder, refreshes the file attributes of media rows, copies an
// assortment's media into a folder and loads pictures for display.
class OV_ImportMediaController : public QObject
{
    Q_OBJECT
public:
    // Fields of media rows beyond the stored ones: the image import's
    // target path, the checksum of the file already there, its status text
    // and whether the row is skipped.
    enum ImportField { FieldTargetPath = 375, FieldTargetChecksum = 376, FieldStatus = 378, FieldSkip = 379 };
    enum MediaField {
        FieldChecksum = 362,
        FieldFileCreated = 364,
        FieldFileLastChanged = 365,
        FieldFileSize = 366,
        FieldAssetExists = 368,
        FieldDownloadedFileName = 381,
        FieldResolution = 382
    };
    // What importMedia records for an article whose media reached the folder.
    static constexpr int MediaPublishedAction = OV_MediaPublication::MediaPublishedAction;
    // A copied file: its source, document kind and document type.
    using CopiedMedium = std::array<QString, 3>;

    explicit OV_ImportMediaController(QObject *parent = nullptr);
    ~OV_ImportMediaController() override;

    // Inserts or replaces the media folder of a client.
    void setMediaPath(const QUuid &clientId, const QString &folder);
    void setCurrentClient(const QUuid &clientId);
    // Sends a GET of a full URL for a picture from the web; the owner's web
    // client, which sends its token only to its service's host.
    using WebGet = std::function<QNetworkReply *(const QString &url)>;
    void setWebClient(const WebGet &get) { m_webGet = get; }
    // The table objects made from now on work on this connection; without
    // one they use the database controller's main connection.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    // importMedia copies only rows whose source is in a non-empty filter.
    void setSourceFilter(const QSet<QString> &sources) { m_sourceFilter = sources; }
    // Off: importMedia leaves its publication (publication()) to the
    // caller, who records it in its own transaction. On by default.
    void setRecordPublication(bool record) { m_recordPublication = record; }

    // The current client's media folder; empty when none is set.
    QString currentMediaPath() const;
    // Where a source lives in the media folder (the one source-to-file rule
    // of the path helper, a file of another letter case standing in for a
    // missing one). Empty without a folder, and for a source that would
    // leave the folder.
    QString localMediaPath(const QString &source) const;
    // Where a file of that name is written into the media folder: the name
    // exactly (no other file of another letter case stands in).
    QString mediaTargetPath(const QString &name) const;
    // Whether the current client's media folder exists; errors() says when not.
    bool checkMediaPath();

    // Image import: document types from the file suffixes; each row's
    // status against a file of its name in the media folder (false when
    // the folder is missing); the row's file copied into the folder with
    // its attributes filled in (a web source or missing file is left alone).
    bool setDocumentTypes(QList<Orvelo_Medien> &rows) const;
    bool checkExistingFiles(QList<Orvelo_Medien> &rows);
    bool copyMediaFile(Orvelo_Medien &row, bool overwrite);

    // The file attributes of the media rows of an assortment's articles and
    // their base articles anew from the media folder; emits
    // assortmentMediaChanged. False (errors() says why) when the folder is
    // missing or the rows could not be read or written.
    bool refreshAssortmentMedia(const QUuid &assortmentId);

    // Copies the media files of an assortment's articles (only those changed
    // since their last publication on the channel when onlyChanged) into
    // the folder and records their publication. False when the publication
    // could not be recorded; files that could not be copied are counted.
    bool importMedia(const QUuid &assortmentId, const QString &folder, bool onlyChanged,
                     const QUuid &channelId);
    // With onlyChanged, importMedia also leaves out media whose change time
    // is before this one (an invalid time bounds nothing).
    void setChangedSince(const QDateTime &since) { m_changedSince = since; }
    // Called by importMedia before the first copy (done 0) and after each;
    // false stops the run before the next file (publication of the files
    // copied so far still recorded).
    using Progress = std::function<bool(int done, int total)>;
    void setProgress(const Progress &progress) { m_progress = progress; }
    // Whether the last importMedia was stopped by its progress callback.
    bool wasStopped() const { return m_stopped; }
    // The publication of the last importMedia.
    OV_MediaPublication publication() const { return m_publication; }
    QStringList exportedSources() const { return m_exportedSources; }
    QList<CopiedMedium> copiedMedia() const { return m_copiedMedia; }
    int copiedCount() const { return m_copiedCount; }
    int failedCount() const { return m_failedCount; }

    // A new request (owned by the caller) holding the picture scaled to fit
    // the size; none for another scheme, an empty path or a web source
    // without web client. A missing file or one that is no picture gives a
    // request with a null pixmap. Pictures are cached by size, path and
    // content checksum. A web source gives a pending request.
    OV_LoadRequest *loadImage(const QString &source, const QSize &size);
    OV_LoadRequest *loadImage(const QUrl &url, const QSize &size);
    // The local file loadImage reads for a source: empty for a web source,
    // another scheme or a source without a file.
    QString localImagePath(const QUrl &url) const;

    QStringList errors() const { return m_errors; }

    static bool isWebSource(const QString &source);
    // The source text of a media row (mediaSourceText).
    static QString sourceText(const Orvelo_Medien &row);
    // "width x height" from the picture's header; empty for no picture.
    static QString resolutionText(const QString &path);
    // The MD5 digest of the file in upper-case hex; empty when unreadable.
    static QString checksum(const QString &path);

Q_SIGNALS:
    void articleDataChanged();
    void assortmentMediaChanged(QUuid assortmentId);

private:
    // The file a row of the image import names: the local file of a file
    // URL, else the URL's text.
    static QString importSourcePath(const Orvelo_Medien &row);
    OV_LoadRequest *loadLocalImage(const QString &path, const QSize &size);
    Orvelo_Medien_DB_Object *mediaTable();
    OV_ArticlePublishState_Db_Object *publishStateTable();
    Orvelo_DB_Connection &activeConnection();
    // Rows whose file attributes changed, changed in place; a row whose
    // file is missing is changed once. The rows not changed are dropped.
    QList<Orvelo_Medien> refreshMediaFileInfo(const QList<Orvelo_Medien> &rows) const;
    // 0 failed, 1 copied, 2 already there.
    int copyMediaToFolder(const Orvelo_Medien &row, const QString &folder, QStringList &errors) const;
    bool deletedArticleIds(QSet<QUuid> &ids);
    bool recordPublication();
    static QString fileNameOf(const QString &path);

    QHash<QUuid, QString> m_mediaPaths;
    WebGet m_webGet;
    Orvelo_DB_Connection m_connection;
    bool m_hasConnection = false;
    std::unique_ptr<Orvelo_Medien_DB_Object> m_mediaTable;
    std::unique_ptr<OV_ArticlePublishState_Db_Object> m_publishStateTable;
    QStringList m_errors;
    QUuid m_currentClientId;
    int m_failedCount = 0;
    int m_copiedCount = 0;
    QStringList m_exportedSources;
    QList<CopiedMedium> m_copiedMedia;
    QSet<QString> m_sourceFilter;
    bool m_recordPublication = true;
    QDateTime m_changedSince;
    Progress m_progress;
    bool m_stopped = false;
    OV_MediaPublication m_publication;
};
