#pragma once
// Imports one exchange-XML file: its articles go into the article pool and
// are mirrored into the file's assortment as references (BaseArticleId to
// the pool article). All database writes of one file run in one
// transaction, so a failed or cancelled run leaves nothing behind, and a
// second run of the same file writes nothing.
//
// Driven by the XML import thread (queued importXMLFile with three
// arguments) or called directly, e.g. by a batch import that reads the
// counters afterwards.

#include "core/items/OV_Result.h"
#include "import/OV_ImportCsvEntry.h"
#include "import/OV_ImportWorker.h"
#include "xml/Xsd_Info.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <mutex>

class OV_DynamicDbObject;
class Orvelo_Sortiment;
class Orveloxml_StreamReader;

class OV_ImportXMLWorker : public OV_ImportWorker
{
    Q_OBJECT
public:
    // Error type of a target assortment that is not stored.
    static constexpr int AssortmentNotFoundType = 4;

    explicit OV_ImportXMLWorker(QObject *parent = nullptr);
    ~OV_ImportXMLWorker() override;

    // Counters of the last complete run.
    int articleCount() const { return m_articleCount; }
    int newArticleCount() const { return m_newArticleCount; }
    int changedArticleCount() const { return m_changedArticleCount; }
    void resetCounters();
    void setSuppressImportLog(bool on) { m_suppressImportLog = on; }
    // Whether the last run ended with its writes committed.
    bool lastRunSucceeded() const { return m_lastRunSucceeded; }
    // The import log written by the last run (empty when none).
    QString lastImportLog() const { return m_lastImportLog; }
    const QHash<QString, QUuid> &eanToArticleId() const { return m_eanToArticleId; }
    const QList<QUuid> &poolDeletedIds() const { return m_poolDeletedIds; }

    // Checks the header's assortment: a stored GLN needs nothing more;
    // otherwise short name, manufacturer code, export GLN and country must
    // be set. False with the message of the first missing element.
    bool checkHeader(const Orvelo_Sortiment &sortiment, QString &message);

    // Merges the articles into the assortment (the pool merge for "POOL")
    // and saves the new and changed ones; logFile receives the import log.
    bool importArticles(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment, QString &logFile,
                        int &newCount, int &changedCount, int replaceOption);
    using OV_ImportWorker::importArticles;
    // The pool merge: an article marked deleted in the file never deletes
    // the pool article; its id is kept for the reference import.
    QList<Orvelo_Artikel> mergePoolArticles(const QUuid &poolId, QHash<QString, Orvelo_Artikel> &stored,
                                            QList<Orvelo_Artikel> &articles, int replaceOption, int &newCount,
                                            int &changedCount);
    bool importArticlesAsReference(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                   bool targetIsPool, bool incomingAreBase, QStringList flagIds) override;
    bool importArticlesAsReference(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                   bool targetIsPool, bool recoverDeletedArticles, bool incomingAreBase);

    // The file's group system (by the name of its root entry, else the
    // assortment id), the assortment's group map and its groups of one type
    // (10 tier, 20 calculation groups). False after reporting a failure.
    bool importGroupSystem(const QUuid &assortmentId, QList<OrveloItem> &entries, QUuid &groupSystemId);
    bool saveGroupMapEntries(const QUuid &assortmentId, QList<OrveloItem> &entries, const QUuid &groupSystemId);
    bool importGroups(const QUuid &assortmentId, int type, QList<OrveloItem> &entries);
    // The map of the group system the assortment is linked to (null when
    // none); false when the lookup failed.
    bool linkedGroupMap(const QUuid &assortmentId, const QUuid &groupSystemId, QUuid &groupMapId);

    // The consistency check a caller may ask for after an import: the
    // program installs it at start-up (it lives above the import layer) and
    // it runs on the worker's connection with the worker's pool id.
    using ConsistencyCheckStep = std::function<OV_Result<>(Orvelo_DB_Connection &connection, const QUuid &poolId)>;
    static void setConsistencyCheck(const ConsistencyCheckStep &step);

public Q_SLOTS:
    void importXMLFile(const QString &filePathName, const Xsd_Info &XSDInfo, const QUuid &jobId,
                       QList<OV_ImportError> *importErrors = nullptr, bool skipDialoge = false,
                       const OV_ImportCsvEntry *entry = nullptr, bool consistencyCheck = false,
                       const QUuid &assortmentId = QUuid());
    // Thread-safe: the running import stops at its next article or step
    // and rolls back what it wrote. Once its commit has begun the cancel
    // comes too late: the import ends stored, as it would without it.
    void cancel();
    // A flag of the owner (a profile run) that cancels this worker's
    // imports as its own cancel does; null for none. The flag must outlive
    // the imports it is set for.
    void setCancelFlag(const std::atomic_bool *flag) { m_ownerCancelled = flag; }
    // The owner's step before this worker commits: closes the owner's
    // cancel, false when the owner's cancel came first.
    void setCancelCloser(std::function<bool()> closer) { m_ownerCancelCloser = std::move(closer); }

protected:
    bool groupError(const QString &message, OV_DynamicDbObject *table);
    // Merges the entries into the stored ones of the key values and saves
    // the new and changed ones; with merged set, hands them over unsaved.
    bool mergeAndSave(OV_DynamicDbObject *table, const QVariantList &keyValues, QList<OrveloItem> &entries,
                      const QString &errorText, QList<OrveloItem> *merged = nullptr);
    bool saveMerged(OV_DynamicDbObject *table, QList<OrveloItem> &items, const QString &errorText);

private:
    // The installed consistency check after a committed import; false
    // after reporting its failure.
    bool runConsistencyCheck();
    bool readXmlFile(const QString &filePathName, Orveloxml_StreamReader &reader, Orvelo_Assortment &assortment);
    bool runImport(const QString &filePathName, Orveloxml_StreamReader &reader, Orvelo_Assortment &assortment,
                   const OV_ImportCsvEntry *entry, const QUuid &assortmentId);
    bool referenceImport(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment, bool targetIsPool,
                         bool incomingAreBase, bool withRecovery, bool recoverDeletedArticles);
    bool importGroupData(Orveloxml_StreamReader &reader, Orvelo_Assortment &assortment);

    int elapsed() const;
    void step(int type, const QString &text);
    bool cancelled();
    bool stopRequested() const override;
    // Closes the cancel (this worker's and the owner's) before the commit;
    // false when a cancel came first.
    bool closeCancel();

    int m_newArticleCount = 0;
    int m_changedArticleCount = 0;
    int m_articleCount = 0;
    QList<QUuid> m_poolDeletedIds;
    QHash<QString, QUuid> m_eanToArticleId;
    bool m_suppressImportLog = false;
    bool m_skipDialoge = false;
    bool m_lastRunSucceeded = false;
    QString m_lastImportLog;
    Xsd_Info m_schema;
    QElapsedTimer *m_elapsedTimer = nullptr;
    std::atomic<bool> m_cancelled{false};
    const std::atomic_bool *m_ownerCancelled = nullptr;
    std::function<bool()> m_ownerCancelCloser;
    // Guards the cancel against a commit that is about to begin.
    std::mutex m_cancelLock;
    std::atomic<bool> m_cancelClosed{false};
    bool m_running = false;
};
