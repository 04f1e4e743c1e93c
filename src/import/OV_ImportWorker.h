#pragma once
// The common base of the workers that bring articles into the database on a
// worker thread (CSV, exchange XML, group maps, validation). It holds the
// job's identity and the thread's own connection, creates its table objects
// on first use, relays progress as OV_WorkerInfo messages and job errors as
// OV_Error, and gives the subclasses the article import into an assortment,
// the check of imported articles and the import logs.
//
// A worker and everything it owns is used on one thread only; it reaches its
// controller only through its signals.

#include "core/items/OV_Error.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportLogRows.h"
#include "import/OV_WorkerInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

class OV_SqlField;
class OV_DynamicDbObject;
class OV_TargetSystem_DB_Object;
class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;
class QDebug;
class QElapsedTimer;
class QIODevice;
class QTemporaryFile;
class QSqlQuery;

class OV_ImportWorker : public QObject
{
    Q_OBJECT
public:
    // Code of an OV_ImportError that records a job error.
    static constexpr int JobErrorCode = OV_ImportError::JobErrorCode;
    // Error types of the article check.
    static constexpr int KeyFieldsMissingType = 8;
    static constexpr int DuplicateEntryType = 9;
    static constexpr int InvalidBaseType = 18;
    static constexpr int CodeListValueType = 20;
    // Results of validateArticles.
    enum ValidationResult { ValidationGoOn = 0, ValidationWarnings = 1, ValidationAborted = 2 };

    // The error-list record of a job error.
    static OV_ImportError jobErrorRecord(const QString &message);

    explicit OV_ImportWorker(QObject *parent = nullptr);
    ~OV_ImportWorker() override;

    // ---- job set-up (the owner calls these before a job) ----
    // A shared copy of the connection of the worker's thread; table objects
    // made earlier move to it.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection &dbConnection() { return m_connection; }
    void setJobId(const QUuid &jobId) { m_jobId = jobId; }
    QUuid jobId() const { return m_jobId; }
    QUuid clientId() const { return m_clientId; }
    QUuid poolId() const { return m_poolId; }
    void setLogFolder(const QString &folder) { m_logFolder = folder; }
    QString logFolder() const { return m_logFolder; }
    void setOptionFlag(bool on) { m_optionFlag = on; }
    bool optionFlag() const { return m_optionFlag; }
    void setSecondOptionFlag(bool on) { m_secondOptionFlag = on; }
    bool secondOptionFlag() const { return m_secondOptionFlag; }
    void setOptionText(const QString &text) { m_optionText = text; }
    QString optionText() const { return m_optionText; }
    void setOptionValue(int value) { m_optionValue = value; }
    int optionValue() const { return m_optionValue; }
    void setProfileName(const QString &name) { m_profileName = name; }
    QString profileName() const { return m_profileName; }
    // The caller's error list of the running job (not owned; may be null).
    void setErrorList(QList<OV_ImportError> *errors) { m_errorList = errors; }
    QList<OV_ImportError> *errorList() const { return m_errorList; }
    QString separator() const { return m_separator; }
    // Articles saved per statement round of a large import; the saves of
    // one block still share one transaction. At least 1.
    static constexpr int defaultSliceSize = 5000;
    void setSliceSize(int articles) { m_sliceSize = qMax(1, articles); }
    int sliceSize() const { return m_sliceSize; }

    // ---- table objects, bound to the worker's connection ----
    OV_DynamicDbObject *tableObject(const QString &tableName);
    Orvelo_Artikel_Db_Object *articleTable();
    Orvelo_Assortment_Db_Object *assortmentTable();
    OV_TargetSystem_DB_Object *targetSystemTable();
    // Target-system name -> id of one type (an empty hash for a type without
    // rows); filled once per worker. False after reporting a failed select.
    bool targetSystemIds(int type, QHash<QString, QUuid> *ids);

    // ---- the check of imported articles ----
    // Exchange-XML articles: accepted ones go to the list without or with
    // origin assortment (each EAN once per list), errors then code-list
    // warnings are appended to errors; errorInfo asks whether to go on.
    int validateArticles(QList<Orvelo_Artikel> &articles, QList<Orvelo_Artikel> *withoutOrigin,
                         QList<Orvelo_Artikel> *withOrigin, QList<OV_ImportError> *errors, bool checkCodeLists,
                         bool ignoreErrors);
    // Partner articles: also rejects articles with missing key fields and
    // packages whose base article is not imported; protocol rows for them.
    bool validatePartnerArticles(QList<Orvelo_Artikel> &articles, QList<Orvelo_Artikel> *withoutOrigin,
                                 QList<Orvelo_Artikel> *withOrigin, QList<OV_ImportError> *errors,
                                 QList<OV_ImportProtocol> *protocol);
    // The same one article at a time, in list order: what the articles
    // before it left (EANs seen, base EANs accepted) and the errors and
    // protocol rows found so far.
    struct PartnerCheck
    {
        QSet<QString> basicEans;
        QSet<QString> eansWithout;
        QSet<QString> eansWith;
        QList<OV_ImportError> found;
        QList<OV_ImportProtocol> rows;
    };
    enum class PartnerVerdict { Refused, WithoutOrigin, WithOrigin };
    PartnerVerdict checkPartnerArticle(Orvelo_Artikel &article, PartnerCheck &check);
    // After every article was checked: false (with its error) for a
    // package without origin whose base EAN no accepted base article has.
    bool partnerBaseAccepted(const QString &ean, const QString &outerEan, PartnerCheck &check);
    // One warning (type 20) listing the values missing from their code lists.
    void checkCodeListValues(Orvelo_Artikel &article, QList<OV_ImportError> *warnings);
    static OV_ImportError importError(int type, int code, const QString &ean, const QString &message,
                                      const QString &fieldName = QString(), const QVariant &value = QVariant(),
                                      bool basicArticle = false);

    // ---- logs and reports ----
    // Partner-import mode (process-wide): error lists become warning lists.
    static void setPartnerImportEnabled(bool on);
    static bool partnerImportEnabled();
    // The folder of the logs: logFolder, else the exchange-import log folder
    // of the path settings.
    QString currentLogFolder() const;
    // Deletes the logs of one kind ("_Article", "_Import", "_errors") that
    // this worker wrote into the folder and that were last changed days or
    // more calendar days ago. Other files are never touched; a folder text
    // shorter than 10 characters is never cleaned.
    static void removeOldLogFiles(const QString &folder, int days, const QString &kind);
    // Change logs of the items: every item (article log) or the changed
    // ones (import logs). logName in: the name tag, out: the file's path.
    bool writeArticleLog(QString &logName, QList<OrveloItem> &items, const QString &prefix);
    bool writeImportLog(QString &logName, QList<OrveloItem> &items, const QString &prefix);
    bool writeEntryImportLog(QStringList nameParts, QString &logName, QList<OrveloItem> &items,
                             const QString &prefix);
    // Message and detail; path receives the file's path.
    bool writeErrorLog(QStringList nameParts, QString &path, const QString &message, const QString &detail);
    // One row per import error.
    bool writeErrorList(QStringList nameParts, const QList<OV_ImportError> &errors);
    // Always into the exchange-import log folder.
    bool writeDuplicateReport(const QList<OV_ImportHstDuplicatesReport> &rows);
    bool writeProductDataProtocol(const QList<OV_ImportProtocol> &rows);

    // ---- paths of the last reports written ----
    QString errorListPath() const { return m_errorListPath; }
    QString protocolPath() const { return m_protocolPath; }
    QString duplicateReportPath() const { return m_duplicateReportPath; }
    QString errorLogPath() const { return m_errorLogPath; }

    // ---- virtual operations ----
    // Records the error in the attached error list (code 15) and emits
    // jobError.
    virtual void setJobError(const QUuid &jobId, const OV_Error &error);
    // Links the articles by EAN to the articles of the assortment (or the
    // assortment's articles to the sources) through BaseArticleId, with flag
    // rows for the base articles.
    virtual bool importArticlesAsReference(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                           bool linkSourcesToTarget, bool sourcesAreBase,
                                           QStringList flagIds);
    // Merges the articles into the assortment by EAN and saves the new and
    // changed ones; logName in: the tag of the import log, out: its path.
    virtual bool importArticles(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                QString &logName, int *newCount, int *changedCount);

    // ---- the assortment and its articles ----
    // Finds the assortment (by id, else by its AssortmentID text), creating
    // it when missing, and loads its articles keyed by EAN.
    bool prepareAssortment(Orvelo_Assortment &assortment, QHash<QString, Orvelo_Artikel> *existing,
                           bool loadDetails, bool withBaseArticles, bool notDeletedOnly, int originMode);
    // The assortment's articles with the EANs of the given articles.
    bool loadExistingArticles(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                              QHash<QString, Orvelo_Artikel> *existing, bool loadDetails);
    // What the merge leaves in the imported articles: Kept, the articles as
    // they were with the ids they are saved under; Taken, only those ids
    // valid (a new article is saved itself, not a copy, and shares what the
    // save writes into it).
    enum class MergeInput { Kept, Taken };
    // The new and changed articles to save; unchanged ones are left out.
    // The imported articles receive the ids they are saved under.
    static QList<Orvelo_Artikel> mergeArticles(const QUuid &assortmentId, QHash<QString, Orvelo_Artikel> *existing,
                                               QList<Orvelo_Artikel> &articles, int replaceOption,
                                               int *newCount, int *changedCount,
                                               MergeInput input = MergeInput::Kept);
    // Detail items merged by the key fields of their definition.
    QList<OrveloItem> mergeItemsByKey(const QList<OrveloItem> &existing, const QList<OrveloItem> &incoming,
                                      int importAction, int replaceOption);

Q_SIGNALS:
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    void jobError(const QUuid &jobId, const OV_Error &error);
    // Asks whether the job goes on despite the errors of the info; false
    // when no receiver answers directly.
    bool errorInfo(const OV_WorkerInfo &info);
    void assortmentUpdated(const QUuid &assortmentId);
    void refresh_articles(int newArticles, int changedArticles);
    void setProgressMaximum(int value);
    void setProgressValue(int value);
    void setLabelText(const QString &text);

public Q_SLOTS:
    // Each emits one progress message of its type, then lets the thread
    // handle its pending events.
    void setDetailStatus(const QString &status);
    void setDetailMaximum(int value);
    void setDetailValue(int value);
    void setMaximum(int value);
    void setValue(int value);
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }
    void setPoolId(const QUuid &poolId) { m_poolId = poolId; }

protected:
    // True when the running job is to stop; the article loops ask it per
    // article. The base never stops.
    virtual bool stopRequested() const { return false; }
    // The flag rows (flag ids as texts; empty or malformed ones name no
    // flag) the articles do not have yet; false after reporting.
    bool addArticleFlags(const QList<QUuid> &articleIds, const QStringList &flagIds);
    // Saves merged articles in one transaction; a failure writes the error
    // log and reports the table's error.
    bool saveMergedArticles(QList<Orvelo_Artikel> &toSave, const Orvelo_Assortment &assortment);
    // importArticles with the merge's input kept or taken.
    bool mergeAndSaveArticles(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment, QString &logName,
                              int *newCount, int *changedCount, MergeInput input);
    void emitProgress(int type, int value, const QString &text = QString());
    // Reports a failed step of a table object: code 10, its last error as
    // message and its detail text as error data.
    void reportTableError(const QString &message, const QString &detail);
    // The article table's item counters also drive the overall progress
    // signals (connected once per worker).
    void forwardArticleProgress();

private:
    bool lookupAssortment(Orvelo_Assortment &assortment, bool createMissing, bool *created);
    // Looks the assortment up (made when missing); *stored: whether it can
    // hold articles of the list (it existed and the list is not empty).
    bool lookupStoredAssortment(Orvelo_Assortment &assortment, const QList<Orvelo_Artikel> &articles,
                                bool *stored);
    bool loadMatching(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                      QHash<QString, Orvelo_Artikel> *existing, bool loadDetails);
    // The assortment's articles of the EANs for a link (made when missing):
    // id, EAN and base of those whose link stays (keepsLink with the source
    // and the stored base), whole rows of the others.
    bool loadLinkTargets(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                         const std::function<bool(const Orvelo_Artikel &, const QUuid &)> &keepsLink,
                         QHash<QString, Orvelo_Artikel> *targets);
    // Runs "SELECT columns FROM Article WHERE AssortmentId = ? AND EAN IN
    // (...)" over chunks of the EANs; what names the step in an error.
    // onRow gets each row's column values as the item values of the columns
    // (on SQLite read beneath Qt's driver, which would name every marker).
    using ColumnValue = std::function<QVariant(int column)>;
    bool selectByAssortmentEans(const QList<OV_SqlField> &columns, const QUuid &assortmentId, const QStringList &eans,
                                const QString &what, const std::function<void(const ColumnValue &)> &onRow);
    // The articles (by index) that the merge would leave unchanged, with
    // the ids of their stored articles: stored once in the assortment,
    // named once in the list and without details. Reads only the columns
    // of the fields the articles carry. notStored: the indexes of such
    // articles whose EAN the assortment does not have.
    bool findUnchangedArticles(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                               QHash<qsizetype, QUuid> *unchanged, QSet<qsizetype> *notStored);
    // Writes a new file into the folder (a taken name gets a number); its
    // path, or empty after reporting the failure as a job error.
    QString writeLogFile(const QString &folder, const QString &fileName, const QByteArray &content);
    // The same with the content written into the open file by write.
    QString writeLogFile(const QString &folder, const QString &fileName,
                         const std::function<void(QIODevice *)> &write);
    // A new file of the folder opened for writing under a pending name
    // (owned by the caller; the name claims nothing), target: the path it
    // is to get; null after reporting.
    QTemporaryFile *openLogFile(const QString &folder, const QString &fileName, QString *target);
    // Puts the complete file in place under target, or the next free name,
    // and deletes the object; the path it got, or empty after reporting.
    QString closeLogFile(QTemporaryFile *file, const QString &target);
    bool writeChangeLogFile(const QString &fileName, const QString &kind, int days, QString &logName,
                            QList<OrveloItem> &items, const QString &prefix, bool onlyChanged);
    bool writeReport(const QString &prefix, const QStringList &header, const QList<QStringList> &rows,
                     QString *pathOut);
    void writeErrorRow(QDebug &out, const OV_ImportError &error) const;

protected:
    // Between these two, the import logs written go into one file: the
    // first opens it under its name, the later ones add their articles.
    // endImportLog keeps it pending; false when it could not be opened.
    void beginImportLog();
    bool endImportLog();
    // Once the transaction the pending logs describe has ended: committed,
    // they are put in place; rolled back, they and their claimed names are
    // removed. False after reporting a failed write.
    bool settleImportLogs(bool committed);
    // The pending logs, flushed, as "pending<TAB>target" lines: what the
    // transaction records before it commits, so that a later run can put
    // them in place after a crash.
    QString pendingLogNames();

private:
    struct PendingLog
    {
        std::unique_ptr<QTemporaryFile> file;
        QString path;
    };
    void discardPendingLogs();

    bool m_holdingImportLog = false;
    bool m_heldLogFailed = false;
    std::unique_ptr<QTemporaryFile> m_heldLogFile;
    QString m_heldLogPath;
    std::vector<PendingLog> m_pendingLogs;
    int m_sliceSize = defaultSliceSize;

private:
    QString m_separator = QStringLiteral("|");
    QString m_profileName;
    QList<OV_ImportError> *m_errorList = nullptr;
    QHash<int, QHash<QString, QUuid>> m_targetSystemCache;
    QUuid m_jobId;
    QUuid m_clientId;
    QUuid m_poolId;
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<OV_TargetSystem_DB_Object> m_targetSystemTable;
    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortmentTable;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articleTable;
    bool m_optionFlag = false;
    bool m_secondOptionFlag = false;
    QString m_logFolder;
    QString m_optionText;
    int m_optionValue = -1;
    QHash<QString, OV_DynamicDbObject *> m_tableObjects;
    bool m_articleProgressForwarded = false;

protected:
    QString m_errorListPath;
    QString m_protocolPath;
    QString m_duplicateReportPath;
    QString m_errorLogPath;
};
