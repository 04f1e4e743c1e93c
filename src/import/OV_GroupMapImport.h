#pragma once
// Reads a group-map CSV file ("Group;EAN", one assignment a line) and
// assigns the assortment's articles to the leaf groups of a group system:
// creates or updates the entries, soft-deletes the matching ones, or both
// (by the option). Runs on the calling thread on the worker's connection and
// reports only through its signals; the option step is one transaction.

#include "import/OV_ImportXMLWorker.h"

#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QRunnable>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

struct OV_GroupMapImportParams
{
    QUuid groupSystemId;
    QUuid assortmentId;
    QString filePath;
    // 0 create or update, 1 delete, 2 delete all and create; other values
    // do nothing.
    int option = -1;
    QString codecName;
};

class OV_GroupMapImport : public OV_ImportXMLWorker
{
    Q_OBJECT
public:
    enum Option { CreateOrUpdate = 0, Delete = 1, DeleteAndCreate = 2 };
    // The first line of every group-map file.
    static QString headerLine() { return QStringLiteral("Group;EAN"); }

    explicit OV_GroupMapImport(const OV_GroupMapImportParams &params, QObject *parent = nullptr);

    // Runs the whole import; the outcome is told by the signals.
    void importGroupMap();
    QStringList warnings() const { return m_warnings; }

Q_SIGNALS:
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void sendLabelText(const QString &text);
    void error(const QString &error);
    void sendWarnings(const QStringList &warnings);
    void done();

public Q_SLOTS:
    void stackError(const QUuid &jobId, const OV_Error &error);

private:
    void runSteps();
    bool readFile();
    bool loadArticles();
    bool runOption();
    bool loadGroups();
    bool loadEntryIds(QSet<QUuid> &ids, bool matchingOnly);
    bool softDelete(const QSet<QUuid> &ids);
    QList<OrveloItem> buildEntries();
    void warn(const QString &text) { m_warnings.append(text); }
    static QString pairKey(const QString &group, const QString &ean) { return group + QLatin1Char('\n') + ean; }
    void finish();

    OV_GroupMapImportParams m_params;
    QSet<QString> m_eans;
    QSet<QString> m_groups;
    QList<QStringList> m_lines;
    // pairKey of every line's group and EAN (trimmed).
    QSet<QString> m_pairs;
    QSet<QString> m_packagingEans;
    QSet<QString> m_nonLeafGroups;
    QHash<QString, QUuid> m_articleIds;
    // No EAN of the file is a usable article of the pool.
    bool m_noPoolArticle = false;
    QHash<QString, QUuid> m_leafIds;
    QStringList m_warnings;
    // The last error the save routine reported.
    QString m_lastError;
};

// The import as a job of the global thread pool: runs an OV_GroupMapImport
// on a connection cloned in the pool thread, for the client's pool, and
// passes its signals on. Deleted by the pool after the run.
class OV_GroupMapImport_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // connection: the handle the run's own connection is cloned from.
    OV_GroupMapImport_Async(const OV_GroupMapImportParams &params, const Orvelo_DB_Connection &connection,
                            const QUuid &clientId);
    void run() override;

Q_SIGNALS:
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void sendLabelText(const QString &text);
    void error(const QString &error);
    void sendWarnings(const QStringList &warnings);
    void done();

private:
    OV_GroupMapImportParams m_params;
    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
};
