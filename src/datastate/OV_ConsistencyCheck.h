#pragma once
// Repairs rows that still point at deleted articles: in the client's article
// pool the references and the EAN list entries (main article, accessory,
// cross selling, components) naming a deleted pool article's EAN, in the
// client's other assortments the group-map entries of deleted articles,
// which are marked deleted. Every step is reported as a progress text and
// collected into the log.
//
// The repair of one deleted article is one transaction on the run's
// connection: when a write of it fails, nothing of that article's repair
// stays, the log says so and the run goes on. Each deleted row is first
// written to its table's history under the run's one change id. An EAN that a live
// pool article still carries names that article, not the deleted one: its
// rows stay.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Orvelo_Artikel;
class Orvelo_DB_BaseObject;
class OrveloItem;

class OV_ConsistencyCheck : public QObject
{
    Q_OBJECT
public:
    // EAN list types of references to other articles; the others (the
    // article's own further EANs, non-public GLNs) are never touched.
    static const QList<int> &referenceEanTypes();

    OV_ConsistencyCheck();
    ~OV_ConsistencyCheck() override;

    // The check of the main window, made on first use, kept for the process.
    static OV_ConsistencyCheck *instance();

    // Every progress text of every run of this object, one per line.
    QString log() const;

    // The connection of the thread that runs the check; the program's main
    // connection when none is given.
    void setConnection(const Orvelo_DB_Connection &connection);
    // Back to the program's main connection (drops the given one).
    void useMainConnection();
    // The client whose assortments checkCurrentClient() loads; the database
    // controller's current client when null.
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }

    // The whole check for the pool and the other assortments (id -> name).
    // Each article's repair is one transaction: a failing step leaves that
    // article's rows as they were and the run goes on. The error gives the
    // first reason a repair was rolled back.
    OV_Result<> repairAll(const QUuid &poolId, const QHash<QUuid, QString> &assortments);
    // Loads the client's pool and assortments, then repairAll.
    OV_Result<> repairCurrentClient();
    // repairAll and repairCurrentClient: false when a repair failed.
    bool checkAll(const QUuid &poolId, const QHash<QUuid, QString> &assortments);
    bool checkCurrentClient();

    // The step of an import profile on the worker's connection: the client
    // that owns the pool is checked.
    static OV_Result<> checkForImport(Orvelo_DB_Connection &connection, const QUuid &poolId);

    // ---- steps, public for their tests ----
    // Pool id and other assortments (id -> name) of the client.
    void loadAssortments(QUuid &poolId, QHash<QUuid, QString> &assortments);
    QList<QUuid> articleIds(const QUuid &assortmentId);
    QList<Orvelo_Artikel> deletedArticles(const QUuid &assortmentId);
    bool checkPool(const QUuid &poolId);
    bool checkReferences(const Orvelo_Artikel &article, const QSet<QUuid> &poolArticleIds);
    bool checkEanList(const Orvelo_Artikel &article, const QSet<QUuid> &poolArticleIds);
    void checkAssortments(const QHash<QUuid, QString> &assortments);
    bool checkGroupMapEntries(const Orvelo_Artikel &article);
    void appendToLog(const QString &text);

Q_SIGNALS:
    void setMaximum(int maximum);
    void setValue(int value);
    void setLabelText(QString text);
    void canceled();
    void progressValueChanged(int progressValue);
    void progressTextChanged(QString text);
    void finished();

private:
    // Reports the text (progress and log).
    void say(const QString &text);
    void advance(int step);
    // Counts a failed repair; the first reason becomes the run's error.
    void fail(const QString &reason);
    // The row's history row under the run's change, then the row deleted by
    // its key; the table's failure when either write fails.
    OV_Result<> deleteWithHistory(Orvelo_DB_BaseObject &table, const OrveloItem &row);
    // The table objects of the run, bound to its connection.
    struct Tables;
    Tables &tables();
    Orvelo_DB_Connection &connection();
    // Runs repair (one article's steps) in one transaction, rolled back
    // when a write of it failed; repair's result.
    bool repairInOneTransaction(const std::function<bool()> &repair);

    mutable QMutex m_logLock;
    QString m_log;
    Orvelo_DB_Connection m_connection;
    bool m_ownConnection = false;
    QUuid m_clientId;
    std::unique_ptr<Tables> m_tables;
    QSet<QString> m_liveEans;
    std::optional<OV_Error> m_runFailure; // the first failed repair of the run
    QUuid m_changeId;
    QDateTime m_changeDate;
    int m_failures = 0; // failed writes of the run
    int m_counter = 0;
    int m_value = 0;
};
