#pragma once
// The group-system CSV import: reads the entries file (and the documents
// file), checks the candidates against the stored tree and applies the
// option: 0 create or update, 1 delete and create, 2 delete existing. All
// writes of a run (entries, texts, documents, group-map rows) are one
// transaction: a failed write rolls the run back and is logged.
//
// OV_GroupSystemCSVImport_Async runs it on the global thread pool on a clone
// of the given connection; the worker runs on the connection it is given.

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"
#include "groupsystem/OV_GroupSystemCsvReader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

template <class T>
class Orvelo_DB_Object;

struct OV_GroupSystemCSVImportParams
{
    enum Option { CreateOrUpdate = 0, DeleteAndCreate = 1, DeleteExisting = 2 };
    int option = -1;
    QString filePath;
    QUuid groupSystemId;
    QString codecName;
    QString documentsFilePath;
};

class OV_GroupSystemCSVImport : public QObject
{
    Q_OBJECT
public:
    OV_GroupSystemCSVImport(const OV_GroupSystemCSVImportParams &params, const Orvelo_DB_Connection &connection);
    ~OV_GroupSystemCSVImport() override;

    // The whole run; false when it stopped early (error sent).
    bool readEntriesFile();

    // The folder of the error logs under the given system folder.
    static QString logFolder(const QString &systemPath);

Q_SIGNALS:
    void errorLogFile(QString message, QString path);
    void error(QString error);
    void sendLabelString(QString label);
    void itemsToProcess(int count);
    void itemsProcessed(int count);
    void done();
    void warnings(QStringList warnings);

private:
    using Table = Orvelo_DB_Object<OrveloItem>;
    struct Stored
    {
        OrveloItem entry;
        bool wasDeleted = false;
    };

    bool evaluateEntries();
    bool loadStoredState();
    void checkCandidates();
    bool isLeafWithGroupMapEntries(const QString &groupId) const;
    // The option's writes; the first failure's text, or empty.
    QString applyCreateOrUpdate();
    QString applyDeleteAndCreate();
    QString applyDeleteExisting();
    void copyCandidate(Stored &stored, const OV_GroupSystemCsvReader::Candidate &candidate);
    void sortTexts(const QList<OrveloItem> &texts, const QVariant &entryId);
    void sortDocuments(const QList<OrveloItem> &documents, const QVariant &entryId);
    // The not yet accepted stored... new candidates of step 2 of options 0 and 1.
    void takeNewEntries(QList<OrveloItem> &inserts);
    QString writeTexts();
    QString writeDocuments();
    QString writeRows(Table *table, const QList<OrveloItem> &updates, const QList<OrveloItem> &inserts);
    QString setGroupMapEntriesDeleted(const QSet<QUuid> &ids, bool deleted);
    bool registerSequence(const OrveloItem &entry);
    void finish();
    // "Encountered n errors!" and the first errors, for the window.
    QString errorSummary() const;
    void writeErrorLog();
    Table *table(const QString &name);

    OV_GroupSystemCSVImportParams m_params;
    Orvelo_DB_Connection m_connection;
    OV_GroupSystemCsvReader m_reader;
    QHash<QString, std::shared_ptr<Table>> m_tables;

    QList<Stored> m_stored;
    QHash<QString, int> m_storedByGroupId;
    QHash<QString, QList<int>> m_storedByParent;
    QSet<QString> m_leavesWithMapRows;
    QHash<QString, OrveloItem> m_storedTexts;
    QHash<QString, OrveloItem> m_storedDocuments;
    // GroupId -> index into the reader's candidates.
    QHash<QString, int> m_accepted;
    QSet<QString> m_knownGroupIds;
    QHash<QString, QSet<int>> m_sequences;
    QList<OrveloItem> m_textsToInsert;
    QList<OrveloItem> m_textsToUpdate;
    QList<OrveloItem> m_documentsToInsert;
    QList<OrveloItem> m_documentsToUpdate;
    QStringList m_errors;
    QStringList m_warnings;
};

class OV_GroupSystemCSVImport_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    OV_GroupSystemCSVImport_Async(const OV_GroupSystemCSVImportParams &params, const Orvelo_DB_Connection &connection);
    void run() override;

Q_SIGNALS:
    void errorLogFile(QString message, QString path);
    void error(QString error);
    void sendLabelString(QString label);
    void itemsToProcess(int count);
    void itemsProcessed(int count);
    void done();
    void warnings(QStringList warnings);

private:
    OV_GroupSystemCSVImportParams m_params;
    Orvelo_DB_Connection m_connection;
};
