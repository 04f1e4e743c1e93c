#pragma once
// Runs an import profile: turns the profile into job rows (load an
// assortment, import each source file, save), reads CSV, fixed-length and
// Excel files through the import readers, maps every row onto an article by
// the row's mapping, merges the articles into the pool and links them into
// the target assortment, and keeps the import log of the run.
//
// Lives on one thread with its own connection; reports only through the
// signals of its base. Every save of a block is one transaction: a failed
// block leaves no half-imported article, and a file imported twice writes
// nothing the second time. Articles are saved in slices (sliceSize) inside
// that transaction; a file alone in its block is saved as it is built, so
// its articles are never all held at once.

#include "core/OV_CsvReader.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_Result.h"
#include "import/OV_ImportColumnDef.h"
#include "import/OV_ImportCsvEntry.h"
#include "import/OV_ImportWorker.h"
#include "profiles/OV_MapEntryFiller.h"
#include "profiles/OV_MappingDefinition.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class OV_ImportXMLWorker;
class OV_PartnerArticleReader;
class OV_ImportLog_Db_Object;
class OV_ImportLogEntry_Db_Object;
class OV_Mapping_Db_Object;
class OV_ImportProfile_DB_Object;

class OV_ImportCSVWorker : public OV_ImportWorker
{
    Q_OBJECT
public:
    // Actions of a profile entry.
    enum Action {
        ActionDelete = 10,
        ActionUpdate = 20,
        ActionUpdateCreate = 30,
        ActionCreate = 40,
        ActionUpdateCreateByPool = 50,
        ActionDeleteNotInMaster = 60
    };
    // When the profile's SQL file runs.
    enum SqlExecution { SqlNever = 0, SqlBefore = 1, SqlAfter = 2 };
    // Error types of this worker.
    static constexpr int ReadErrorType = 1;
    static constexpr int FileErrorType = 2;
    static constexpr int MappingErrorType = 7;
    static constexpr int DuplicateRowsType = 9;
    static constexpr int ColumnRangeType = 11;
    static constexpr int SqlErrorType = 12;
    static constexpr int SqlFileType = 14;
    // SQL files larger than this are not run.
    static constexpr qint64 maxSqlFileBytes = 4 * 1024 * 1024;

    explicit OV_ImportCSVWorker(QObject *parent = nullptr);
    ~OV_ImportCSVWorker() override;

    // ---- settings (only while no job runs) ----
    // Also drops the tables opened on the previous connection.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    // Replaces the import folder of the profile when not empty.
    void setImportPath(const QString &path) { m_importPath = path; }
    QString importPath() const { return m_importPath; }
    void setSqlFile(const QString &path, int execution)
    {
        m_sqlFilePath = path;
        m_sqlExecution = execution;
    }
    // After a row with errors, asks through errorInfo whether to go on;
    // "no" ends the run before its next row.
    void setAskOnErrors(bool on) { m_askOnErrors = on; }
    bool askOnErrors() const { return m_askOnErrors; }
    // CSV files are read and decoded this many bytes at a time.
    void setReadChunkBytes(int bytes) { m_readChunkBytes = qMax(1, bytes); }
    int readChunkBytes() const { return m_readChunkBytes; }
    // Thread-safe; read between job rows, and by an exchange-XML row at
    // its next article. Once a block's commit has begun the cancel comes
    // too late: the run goes on to its end and reports what it stored.
    void cancel();

    // ---- maintenance steps a profile may run after its files ----
    // The jobs live above the import layer; the program installs them once
    // at start-up, before any worker runs. A step gets the worker's
    // connection and the pool id and returns its failure, if any. A row
    // whose step is not installed only reports that.
    using MaintenanceStep = std::function<OV_Result<>(Orvelo_DB_Connection &connection, const QUuid &poolId)>;
    static void setConsistencyCheck(const MaintenanceStep &step);
    static void setPricesCleanup(const MaintenanceStep &step);
    static void setDataStatusCalculation(const MaintenanceStep &step);

    // ---- job rows of a profile ----
    // False only when the profile could not be read; rows are appended.
    bool buildJobRows(const QUuid &profileId, QList<OV_ImportCsvEntry> &rows, OV_ImportProfile &profile);
    bool buildJobRows(const QUuid &profileId, QList<OV_ImportCsvEntry> &rows);
    QUuid profileId() const { return m_profileId; }

    // ---- running ----
    // Runs the rows in order; false when the run had errors or was cancelled.
    bool runEntries(QList<OV_ImportCsvEntry> &rows);
    // Errors of the last run (failed rows, file errors, job errors).
    int jobErrorCount() const { return m_jobErrors; }
    // Every error of the last run, in order.
    QList<OV_ImportError> runErrors() const { return m_runErrors; }

    // One source file into the articles of the block, keyed by EAN.
    QList<OV_ImportError> importSourceFile(int rowIndex, const OV_ImportCsvEntry &row, const OV_MappingDefinition &mapping,
                                           QHash<QString, Orvelo_Artikel> &fileArticles);
    // Receives finished articles of a file (one per EAN); false: it takes
    // no more.
    using ArticleSink = std::function<bool(QList<Orvelo_Artikel> &articles)>;
    // The same, the articles handed over as they are finished, at most
    // sliceSize at a time: the article of an EAN once the file's last row
    // with the EAN is in it. The file is read twice, row by row: first for
    // what the whole file decides (duplicate rows, EANs of several rows),
    // then to build the articles. After the sink said no, the rows are
    // still checked for errors.
    QList<OV_ImportError> importSourceFile(int rowIndex, const OV_ImportCsvEntry &row, const OV_MappingDefinition &mapping,
                                           int sliceSize, const ArticleSink &sink);
    // The article of one source row; false when the row is to be skipped.
    bool fillArticle(Orvelo_Artikel &article, const OV_MapEntryFiller::Plan &plan, const QStringList &row,
                     const QString &ean, QList<OV_ImportError> &errors);
    // Rows whose list columns (mapping entries with a list separator) hold
    // several values become one row per value index; a list column with
    // fewer values than another repeats its first value.
    static QList<QStringList> splitListColumns(const QList<ORVMapEntry> &entries, const QList<QStringList> &rows);
    // The list columns of the entries and their children (column and
    // separator), found once for the rows of a file.
    using ListColumns = QList<std::pair<int, QString>>;
    static ListColumns listColumns(const QList<ORVMapEntry> &entries);
    static QList<QStringList> splitListColumns(const ListColumns &columns, const QList<QStringList> &rows);
    // The mapping with the id; false (error tells why) when there is none.
    OV_Result<OV_MappingDefinition> loadMappingDefinition(const QUuid &mappingId);

    // ---- deleting products not in a master file ----
    // The file's line count (less the start row) must match the parsed
    // rows, and every row must carry a valid EAN.
    // eanCells: the EAN cell of each parsed row (null where a row is too
    // short for it).
    bool checkMasterFileGtins(const QString &filePath, const OV_MappingDefinition &mapping, const QStringList &eanCells,
                              QList<OV_ImportError> &errors);
    // Marks the target's articles whose EAN the master list lacks deleted
    // (with the packages of deleted base articles); false after an error.
    bool deleteProductsNotInMaster(const QSet<QString> &masterEans, const QUuid &assortmentId, int *deleted,
                                   QList<OV_ImportError> &errors);
    // A file "<time>_<profile>_Deleted_Products_For_Assortment_<code>.log"
    // in the log folder: "EAN", then the EAN of each article.
    void writeDeletedProductsLog(const QList<Orvelo_Artikel> &articles, const QUuid &assortmentId);

    // ---- SQL files ----
    // Runs the file's statements in order in one transaction; false with
    // one error appended when the file is refused or a statement fails.
    bool executeSqlFile(const QString &path, QList<OV_ImportError> &errors);
    // Why the file may not run; empty when it may.
    static QString sqlFileProblem(const QString &path);
    // The statements of a script: split at ";" outside quotes and comments.
    static QStringList splitSqlStatements(const QString &script);

    // ---- import log ----
    void recordLogEntry(const OV_ImportProfileEntry &entry, const QString &defaultFolder, bool filesFound);
    void openImportLog(const QList<OV_ImportCsvEntry> &rows);
    void startLogEntry(int rowIndex);
    void finishLogEntry(int rowIndex, int changedArticles, int errors);
    void closeImportLog();
    // Names the pending logs in the run's row, inside the block's transaction.
    void recordPendingLogs();
    // A file row's import-log entry while the run goes: what the profile
    // entry's row does not give (the full row is made when it is written).
    struct LogEntryState
    {
        QUuid id;
        QUuid profileEntryId;
        QString folder;
        QString fileName;
        QDateTime start;
        QDateTime end;
        int changedArticles = -1;
        int errors = -1;
    };
    // The entry's row as it is written: the profile entry's row completed.
    OrveloItem logEntryRow(const LogEntryState &state);

    // The entry list of a profile, for the job table.
    static QString entryFolder(const OV_ImportProfileEntry &entry, const QString &defaultFolder);

public Q_SLOTS:
    // Builds the rows and sends them as an info of type 19.
    void loadProfile(const QUuid &jobId, const QUuid &profileId);
    // Runs the rows of the info under the job id; ends with an info of type 9.
    void importEntries(const QUuid &jobId, const OV_WorkerInfo &info);
    // Appends an error of the file being read and echoes it.
    void addError(const QString &message, int type);

private:
    struct Block;
    struct BlockStep;
    struct BlockSave;
    bool loadAssortmentRow(int index, OV_ImportCsvEntry &row, Block &block);
    // Keeps the articles the row's action takes: update only those the
    // block's assortment and its target hold, create only new ones.
    bool keepByAction(int action, Block &block, QList<Orvelo_Artikel> &articles);
    // Update or create by pool: keeps the articles whose EAN the pool holds
    // as a base article, or an earlier file of the block brings; the others
    // are neither created nor linked.
    bool keepPoolArticles(Block &block, QList<Orvelo_Artikel> &articles);
    // Type-20 errors of the articles' values missing from their code lists.
    QList<OV_ImportError> codeListErrors(const OV_ImportCsvEntry &row, QList<Orvelo_Artikel> &articles);
    // Publish states of all articles after the rows; false after reporting.
    bool updatePublishStates();
    // alone: the file is the only active row of its block, so its articles
    // are saved as they are built instead of with the block's save row.
    bool importFileRow(int index, OV_ImportCsvEntry &row, Block &block, bool alone);
    bool importAndSaveFileRow(int index, OV_ImportCsvEntry &row, Block &block, const OV_MappingDefinition &mapping);
    bool saveBlock(int index, OV_ImportCsvEntry &row, Block &block);
    // Saves the block's steps and ends its transaction (once); its result.
    bool writeBlock(int index, OV_ImportCsvEntry &row, Block &block);
    // The block's save (its transaction), begun when missing.
    BlockSave &blockSave(Block &block);
    // Merges the articles into the pool and links them into the target,
    // within the block's transaction; false after reporting a failure.
    bool saveArticleSlice(Block &block, QList<Orvelo_Artikel> &articles);
    // Undeletes the step's deleted target articles that its files named
    // (state "recovered"), with their outer packagings and pool articles.
    bool recoverDeletedArticles(const Block &block, const BlockStep &step, int *changedCount);
    // The stored articles of the given EANs in the block's deleted-from
    // assortment, by EAN.
    bool loadDeletedFromArticles(const Block &block, const QStringList &eans,
                                 QHash<QString, Orvelo_Artikel> *stored);
    // Marks the step's articles deleted as they are stored now and writes
    // them with the references to deleted articles of their own, and marks
    // their group-map entries deleted.
    bool saveDeletions(const Block &block, const BlockStep &step, int *changedCount);
    bool importXmlFileRow(int index, OV_ImportCsvEntry &row);
    // ---- partner documents (the partner import switched on) ----
    struct PartnerRun;
    // A fresh importer and empty run state for the run.
    void startPartnerRun();
    // Reads the row's partner file (or the files of its folder) into the
    // run's partner articles; false when the row was refused or a file
    // was not imported.
    bool importPartnerXmlFileRow(int index, OV_ImportCsvEntry &row);
    bool readPartnerFile(int index, OV_ImportCsvEntry &row, const QString &path);
    // Keeps what the finish decides on of each article of an imported
    // document, and the articles in the run's store.
    void keepPartnerArticles(QList<Orvelo_Artikel> &articles);
    // Writes the run's partner articles into the pool and links them into
    // their assortments in one transaction; false after a failure, which
    // leaves none of them. Writes the product-data protocol.
    bool finishPartnerRun();
    // The partner check of the selected articles (key indices, in list
    // order): the accepted ones, those without origin first; the check's
    // errors appended, its protocol rows added to the run's. False when an
    // article could not be read back.
    bool checkPartnerArticles(const QList<int> &selected, OV_PartnerArticleReader &reader, QList<int> *accepted,
                              QSet<int> *withOrigin, QList<OV_ImportError> *errors);
    // Writes the accepted articles slice by slice (sliceSize) in one
    // transaction with their links, their GS1 media and the undelivered
    // packages' status; false after a failure, which leaves none of them.
    bool writePartnerArticles(const QList<int> &accepted, const QSet<int> &withOrigin, OV_PartnerArticleReader &reader,
                              const QMap<QString, QSet<QString>> &delivered,
                              const QMap<QString, QList<Orvelo_Artikel>> &poolPackages, QList<OV_ImportError> *errors);
    // Holds the log entry of the partner row being read (true) to write it
    // with the next ones: at most every logEntryInterval, before the
    // finish and when the run ends.
    bool holdPartnerLogEntry(int rowIndex);
    void writeHeldLogEntries();
    // The duplicate product-number report of the run against the pool.
    void reportPartnerDuplicates(const QUuid &pool);
    bool importGroupMapRow(int index, OV_ImportCsvEntry &row);
    bool runMaintenanceRow(int index, OV_ImportCsvEntry &row);
    OV_ImportXMLWorker *xmlWorker();
    // Hands the file's rows to onRow; CSV and fixed-length text are read
    // row by row, a workbook is read once into held and handed from there
    // on each call.
    // While onRow runs, m_sourceLine and m_sourceOffset tell where its row
    // is in the file. withProgress: progress, reader errors and row issues
    // are reported (the first of the two reads).
    struct HeldRows
    {
        QList<QStringList> rows;
        QList<int> lines;
    };
    OV_Result<> readRows(const OV_ImportCsvEntry &row, const OV_MappingDefinition &mapping,
                         const OV_CsvReader::RowHandler &onRow, bool withProgress, std::optional<HeldRows> &held,
                         QList<int> *emptyKeyRows = nullptr);
    // The row being read, for its errors: line (from 1) and characters
    // before it (-1: not known).
    int m_sourceLine = -1;
    int m_sourceOffset = -1;
    // Sets file, line and offset of the errors from index on, and the
    // column and field of those that have none.
    void placeErrors(QList<OV_ImportError> &errors, qsizetype from, const QString &fileName) const;
    // One error (type 8) naming the rows whose EAN cell was empty, unless
    // the EAN column ignores such rows.
    void reportEmptyEanRows(const OV_MappingDefinition &mapping, const QList<int> &rows);
    // Names the worksheet read in the job log; a warning when it is hidden.
    void reportSheetRead(const OV_ImportCsvEntry &row, const QString &sheet, bool hidden);
    // Takes out the articles whose key fields (of the article or of its
    // detail entries) are not all set, with one error (type 8) each.
    static void dropIncompleteArticles(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    // What the message of missing key fields adds: how to set them.
    static QString keyFieldsHint();
    // The inactive job row that tells why an entry without assortment
    // does not run.
    static OV_ImportCsvEntry entryWithoutAssortmentRow(const OV_ImportProfileEntry &entry);
    void reportRowErrors(int index, OV_ImportCsvEntry &row, const QList<OV_ImportError> &errors);
    OV_ImportLog_Db_Object *importLogTable();
    OV_ImportLogEntry_Db_Object *importLogEntryTable();
    OV_Mapping_Db_Object *mappingTable();
    QString mappingName(const QUuid &id);
    QUuid resolvePoolId();

    // Closes the cancel for the rest of the run before a commit; false
    // when the cancel came first.
    bool closeCancel();
    // The row's errors through errorInfo; the answer.
    bool askToGoOn(const OV_ImportCsvEntry &row);

    std::atomic_bool m_cancelled{false};
    // Guards the cancel against a commit that is about to begin.
    std::mutex m_cancelLock;
    bool m_cancelClosed = false;
    // A block of the run was not stored.
    bool m_blockFailed = false;
    // Why the run did not complete: cancelled or stopped.
    QString m_endReason;
    // The run ended on a cancel: its reason, whatever the cancel took back.
    bool m_endCancelled = false;
    QString m_importPath;
    QString m_sqlFilePath;
    int m_sqlExecution = SqlNever;
    bool m_askOnErrors = false;
    int m_readChunkBytes = OV_CsvReader::DefaultChunkBytes;
    QUuid m_profileId;
    QUuid m_profileAssortmentId;
    int m_jobErrors = 0;
    int m_currentRow = -1;
    QList<OV_ImportError> m_fileErrors;
    QList<OV_ImportError> m_runErrors;
    std::unique_ptr<OV_ImportProfile_DB_Object> m_profileTable;
    std::unique_ptr<OV_ImportLog_Db_Object> m_importLogTable;
    std::unique_ptr<OV_ImportLogEntry_Db_Object> m_importLogEntryTable;
    std::unique_ptr<OV_Mapping_Db_Object> m_mappingTable;
    QHash<QUuid, OV_MappingDefinition> m_mappings;
    QHash<QUuid, QString> m_mappingNames;
    // Import log of the run.
    QHash<QUuid, OrveloItem> m_entryLogRows;
    QList<OrveloItem> m_entriesWithoutFiles;
    OrveloItem m_importLog;
    // Those not yet written in full, by row (freed as they are).
    QMap<int, LogEntryState> m_importLogEntries;
    bool m_runCompleted = false;
    bool m_consistencyCheck = false;
    bool m_deleteOldPrices = false;
    bool m_dataStatusCheck = false;
    std::unique_ptr<OV_ImportXMLWorker> m_xmlWorker;
    std::unique_ptr<PartnerRun> m_partnerRun;
};
