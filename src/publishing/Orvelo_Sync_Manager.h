#pragma once
// Keeps the assortments of the current client that are marked AutoSync in
// step with the web service. A run asks for the customers, then assortment
// by assortment for the GTINs changed since the last run, records them as
// pending items ("AssortmentSync", "AssortmentSyncItems"), fetches each
// changed article as exchange XML, stores it in the assortment (a stored
// article of the same EAN is updated, each detail list of the answer
// replaces its stored rows) and marks its item done, all in one transaction.
//
// Runs never stall: a failed article request is tried once more at the end
// of the queue; an article that still fails stays pending, the assortment's
// run record stays open and the next run continues with it, while this run
// goes on with the next assortment. Every request is asynchronous and
// bounded by the client's time-out; everything runs on the owner's thread
// with a database connection of the manager's own.
//
// startSync starts a timer (5000 ms): each tick while started starts a run
// when none is going; requestStop ends the run at its next step.

#include "core/items/ORV_BusinessRelation.h"
#include "core/items/OV_Result.h"
#include "core/items/OV_AssortmentSync.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"
#include "publishing/ORVConnect.h"
#include "xml/Xsd_Info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class OV_AssortmentSync_Db_Object;
class OV_AssortmentSync_Items_Db_Object;
class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;
class QNetworkReply;
class QTimer;

class Orvelo_Sync_Manager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool SyncRunning READ isRunning NOTIFY SyncRunningChanged)
public:
    // Error codes of the error signal.
    enum ErrorCode {
        JsonError = 2,
        ItemsInsertError = 3,
        RequestError = 4,
        DatabaseError = 5,
        ArticleStoreError = 6,
        RecordUpdateError = 7,
        SchemaError = 8
    };
    static constexpr int timerIntervalMs = 5000;
    // Tries of one article request within a run.
    static constexpr int articleAttempts = 2;

    explicit Orvelo_Sync_Manager(QObject *parent = nullptr);
    ~Orvelo_Sync_Manager() override;

    bool init(const QString &schemaPath, bool createTimer);
    void setWebClient(ORVConnect *client) { m_webClient = client; }
    void setConnection(const Orvelo_DB_Connection &connection);
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }

    void startSync();
    void requestStop() { m_stopRequested = true; }
    bool isRunning() const { return m_running; }
    // A run is going (from getAssortments to loadAssortmentfinished or a stop).
    bool isInRun() const { return m_inRun; }

    // The base folder of downloaded media and the relative folder template
    // below it (the local settings "syncDir" and "syncDirTemplate"); a
    // change is announced with syncFoldersChanged, for the owner to store.
    QString syncDir() const { return m_syncDir; }
    void setSyncDir(const QString &dir);
    QString syncDirTemplate() const { return m_syncDirTemplate; }
    void setSyncDirTemplate(const QString &text);

    // Media files of synchronised articles: each media's QUELLE URL is
    // fetched (getWithToken) one after the other and saved in the folder
    // syncDir + template, the placeholders of the template replaced by the
    // named fields of the first article (each value one folder name: it
    // cannot add levels or leave the folder). When the last media is
    // handled the articles are marked done and mediaJobFinished follows.
    struct MediaJob
    {
        QList<Orvelo_Medien> media;
        QList<Orvelo_Artikel> articles;
        QString folderTemplate;
        // placeholder text -> article field name
        QList<std::pair<QString, QString>> placeholders;
    };
    // False when no request went out (no media, no articles, or every
    // address refused).
    bool startMediaDownload(const MediaJob &job);
    int pendingMediaJobs() const { return int(m_downloadJobs.size()); }

    QString lastError() const { return m_lastError; }
    int lastErrorCode() const { return m_lastErrorCode; }
    // The business relations of the last customers reply.
    QList<ORV_BusinessRelation> businessRelations() const { return m_relations; }

public Q_SLOTS:
    void loadArticlesFinished() {}
    void businessRelationUpdate(const QList<ORV_BusinessRelation> &relations) { m_relations = relations; }
    // Starts a run; nothing when one is going.
    void getAssortments();
    void syncTimer();
    void syncAssortments();
    void loadNextAssortment();
    void LoadAssortmentData(const QString &gln, const QUuid &internalId);
    void getCustomerFinished(QNetworkReply *pReply);
    // Stores the articles of a finished article reply; false when the
    // requested article was not stored.
    bool loadNextArticleFinished(QNetworkReply *pReply);
    bool setArticlesDone(const QList<Orvelo_Artikel> &artikelList);
    // The reply of a media request that sent finished().
    void downloadMediaFinished();

Q_SIGNALS:
    void syncLogMessage(QString message);
    void error(int errorCode, QString error);
    void assortmentListUpdated();
    void SyncRunningChanged(bool bRunning);
    void assortmentUpdated(Orvelo_Assortment entry);
    void loadAssortmentfinished();
    void mediaJobFinished();
    void syncFoldersChanged(const QString &dir, const QString &dirTemplate);

private:
    bool openTables();
    void stopSync();
    void log(const QString &text) { Q_EMIT syncLogMessage(text); }
    // A request of the web client; "No web client." without one.
    OV_Result<QNetworkReply *> serviceRequest(const QString &path, const QHash<QByteArray, QByteArray> &headers = {});
    OV_Result<QNetworkReply *> mediaRequest(const QString &url);
    void reportError(int code, const QString &text);
    QString changesPath(const QString &gln, qint64 modified) const;
    QStringList readChanges(QNetworkReply *reply);
    void storeChanges(QNetworkReply *reply, const QUuid &syncId);
    void changesReceived(QNetworkReply *reply, const QUuid &syncId, const QUuid &assortmentId, const QString &gln);
    void loadSyncItems(const QUuid &assortmentId, const QString &gln, const QUuid &syncId);
    void loadNextArticle();
    void articleFailed(const QString &gtin);
    void continueAssortment();
    void finishAssortment();
    // Stores the articles of one answer with their detail lists and marks
    // their items done in one transaction.
    OV_Result<> storeArticles(QList<Orvelo_Artikel> &articles);
    bool requestMedia(const std::shared_ptr<MediaJob> &job);
    QString mediaFolder(const MediaJob &job) const;
    void saveMedia(const MediaJob &job, const QByteArray &bytes);

    Xsd_Info m_schema;
    Orvelo_DB_Connection m_mainConnection;
    Orvelo_DB_Connection m_ownConnection;
    QString m_cloneName;
    std::unique_ptr<OV_AssortmentSync_Db_Object> m_syncTable;
    std::unique_ptr<OV_AssortmentSync_Items_Db_Object> m_itemsTable;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articleTable;
    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortmentTable;
    QTimer *m_timer = nullptr;

    QStringList m_gtinQueue;
    QHash<QString, int> m_attempts;
    QSet<QString> m_pendingGtins;
    bool m_stopRequested = false;
    bool m_running = false;
    bool m_inRun = false;
    QString m_currentGln;
    QUuid m_currentAssortmentId;
    QUuid m_currentSyncId;
    OV_AssortmentSync m_currentSync;
    QPointer<QNetworkReply> m_articleInFlight;
    QList<Orvelo_Assortment> m_assortmentQueue;
    QString m_lastError;
    int m_lastErrorCode = 0;
    QUuid m_clientId;
    QPointer<ORVConnect> m_webClient;
    QList<ORV_BusinessRelation> m_relations;
    QString m_syncDir;
    QString m_syncDirTemplate;
    QHash<QNetworkReply *, std::shared_ptr<MediaJob>> m_downloadJobs;
};
