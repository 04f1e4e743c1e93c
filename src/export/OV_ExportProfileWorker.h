#pragma once
// Writes one assortment as an exchange XML file: selects its articles,
// completes them (details, base articles, package prices, texts of the
// packed articles), validates them, and writes header, articles, groups,
// group system and group map. The file goes to a temporary name next to the
// job's output file; the publish state rows and group-map marks it implies
// are collected in the job, for the publish step to commit together with
// the renaming of the file (OV_AssortmentPublisher).
//
// Runs profile jobs too (exportProfile): every entry of the profile is
// exported and published by an assortment publisher.

#include "core/items/OV_Error.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/Orvelo_DB_Connection.h"
#include "export/OV_PublishSettings.h"
#include "import/OV_WorkerInfo.h"
#include "validation/OV_JSObjects.h"
#include "xml/Orvelo_Header.h"
#include "xml/Xsd_Info.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>

class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;
class Orvelo_DB_BaseObject;
class Orveloxml_StreamWriter;
class OV_ArticlePublishState_Db_Object;
class OV_DynamicDbObject;
class OV_ExportProfileEntry;
class QSqlQuery;

class OV_ExportProfileWorker : public QObject
{
    Q_OBJECT
public:
    using ArticleList = QList<Orvelo_Artikel>;
    using Progress = std::function<void(int done, int total)>;

    // Publish actions of a publish state row.
    static constexpr int PublishedAction = 20;
    static constexpr int PublishedDeletedAction = 30;
    // Group rows per writeItems call.
    static constexpr int GroupBatchSize = 500;
    // Articles per batch of the article export: each batch is loaded with
    // its details, completed, validated and written, then released.
    static constexpr int DetailSlice = 1000;

    explicit OV_ExportProfileWorker(QObject *parent = nullptr);
    ~OV_ExportProfileWorker() override;

    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setMode(int mode) { m_mode = mode; }
    void setUpdatePublishState(bool on) { m_updatePublishState = on; }
    void setTrimTexts(bool on) { m_trimTexts = on; }
    void setJobId(const QUuid &id) { m_jobId = id; }
    QUuid jobId() const { return m_jobId; }
    void setXsdInfo(const Xsd_Info &info) { m_xsdInfo = info; }
    OV_Error lastError() const { return m_lastError; }

    // Asks the running export to stop; may be called from any thread. It is
    // checked between pages and between the articles of a page: a cancelled
    // export leaves no file, reports cancelledText() as its error and sends
    // JobCancelled; a profile job runs no further entry. A profile job
    // starts uncancelled.
    void cancel() { m_cancelled.store(true); }
    // An owner's check that cancels this worker as cancel() does.
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }
    // Called after each batch is written, with the job that collected the
    // batch's publish states and published articles (the hook may take
    // them out).
    void setBatchWritten(std::function<void(OV_PublishJob &)> hook) { m_batchWritten = std::move(hook); }
    // False for the rest of the job once a publish has begun storing.
    bool isCancelled() const
    {
        return !m_cancelClosed.load() && (m_cancelled.load() || (m_cancelCheck && m_cancelCheck()));
    }
    static QString cancelledText();
    // The log line naming where characters were written as U+FFFD.
    static QString replacedCharactersText(const QStringList &places);
    // One line: how many characters were written as U+FFFD, and the log
    // that names their places.
    static QString replacedCountText(qsizetype count, const QString &logPath);
    // The header elements the import's header check needs that the header
    // leaves empty, one warning each.
    static QStringList headerWarnings(const Orvelo_Header &header);
    Orvelo_DB_Connection &connection() { return m_connection; }

    // Step texts of the progress infos (1..6).
    static QString exportStepText(int step);

    // ---- assortment and header ----
    bool loadAssortment(const QUuid &assortmentId, Orvelo_Assortment &assortment);
    // The header of the assortment. With publish states updated the
    // reference number is the stored one + 1 (stored by the publish step).
    bool createHeader(Orvelo_Assortment &assortment, Orvelo_Header &header);
    // The assortment, its header and sender: the first steps of loadArticles.
    bool loadHeader(const QUuid &assortmentId, Orvelo_Header &header);
    bool loadArticles(const QUuid &assortmentId, bool deltaExport, const QUuid &channelId,
                      bool exportDeletedArticles, bool exportPackages, bool inheritPackages,
                      Orvelo_Header &header, ArticleList &articles);
    // Appends the pool's packages of the articles' base articles.
    bool inheritPoolPackages(ArticleList &articles);
    // Copies of the articles that come from an origin assortment, by EAN
    // (the first of an EAN wins); sets hasOriginAssortment().
    QHash<QString, Orvelo_Artikel> originAssortmentArticles(const ArticleList &articles);
    // Puts the snapshot copies back in place of the articles of an origin
    // assortment.
    void restoreOriginArticles(ArticleList &articles, const QHash<QString, Orvelo_Artikel> &snapshot) const;
    bool hasOriginAssortment() const { return m_hasOriginAssortment; }

    // ---- articles ----
    // Writes the file (job.outputFile's folder, temporary name in
    // job.pendingFile) and collects the publish states. The list is taken
    // over. False on an empty list and on every failure; a failure leaves
    // no file.
    bool exportArticles(const QUuid &assortmentId, const Orvelo_Header &header, ArticleList &articles,
                        OV_PublishJob &job, bool skipDeletedInValidation);
    // The assortment's articles (all, or those not deleted) exported as
    // exportArticles does, read in pages of DetailSlice in the order of
    // EAN and id: one page is held at a time, whatever the assortment's
    // size.
    // job.articleCount is the total the progress counts with; it ends as
    // the number of articles written. False on every failure (no file).
    // Without withPackages the outer packages are left out as loadArticles
    // leaves them out (an article is one when it, or its base article, has
    // an UMVERPACKUNGEAN; a reference article whose base is missing goes
    // too).
    bool exportAssortmentArticles(const QUuid &assortmentId, bool withDeleted, const Orvelo_Header &header,
                                  OV_PublishJob &job, bool skipDeletedInValidation, bool withPackages = true);
    // The number of those articles; -1 (error reported) when the count
    // fails.
    int countAssortmentArticles(const QUuid &assortmentId, bool withDeleted, bool withPackages = true);

    // ---- package prices and lookups ----
    bool calculatePackagePrices(ArticleList &articles, const QHash<QUuid, Orvelo_Artikel> &baseArticlesById);
    // Adds the assortment's articles of these EANs (over their pool
    // articles) that the cache does not hold yet, in slices of batchSize().
    // The articles come with the detail lists of detailDefs (definition
    // ids of "article"; none by default).
    void loadArticlesByEan(QHash<QString, Orvelo_Artikel> &cache, QStringList eans, const QUuid &assortmentId,
                           const QStringList &detailDefs = QStringList());
    // EANs per statement of loadArticlesByEan: the driver's bound-value
    // limit - 2, at most 1000, at least 1.
    int batchSize() const;
    static int batchSizeFor(int boundValueLimit);
    int eanQueryCount() const { return m_eanQueries; }

    // ---- texts ----
    void inheritPackageTexts(ArticleList &articles, const QUuid &assortmentId);
    // Fields by id, each in its article's definition.
    static void copyFieldIfEmpty(Orvelo_Artikel &target, int targetField, const Orvelo_Artikel &source,
                                 int sourceField);

    // ---- classifications ----
    // Class names into GroupDescription and property names into the
    // attributes' Description, from the class-system dictionary.
    void completeClassifications(ArticleList &articles);
    // Keeps the attributes that have a value and that the class defines.
    void filterClassificationAttributes(ArticleList &articles);

    // ---- groups ----
    bool writeGroups(const QUuid &assortmentId, Orveloxml_StreamWriter &writer);
    // The entries of one price-tier (10) or calculation (20) group; other
    // types write nothing.
    bool writeGroup(const QUuid &groupId, int type, Orveloxml_StreamWriter &writer);
    // A document with the group system and group map of the assortment
    // alone, written to a temporary name next to job.outputFile (in
    // job.pendingFile, for the publish step to rename). A run that writes
    // no entry, or fails, leaves no file.
    bool exportGroups(const QUuid &assortmentId, OV_PublishJob &job);
    // Drops the rows whose "Id" is not in ids when restrict is set.
    static void removeRowsNotIn(bool restrict, QList<OrveloItem> &rows, const QSet<QUuid> &ids);
    void addPublishedGroupSystemEntries(const QList<OrveloItem> &rows, const QUuid &groupSystemId, const QString &mode,
                                        OV_PublishJob &job) const;
    void addPublishedGroupMapEntries(const QList<OrveloItem> &rows, const QUuid &groupMapId, const QString &mode,
                                     OV_PublishJob &job) const;
    bool writeGroupMaps(const QUuid &assortmentId, OV_PublishJob &job, Orveloxml_StreamWriter &writer,
                        const Progress &progress);
    void writeRowsInBatches(Orveloxml_StreamWriter &writer, const QString &element, const QString &type,
                            const QList<OrveloItem> &rows, const QString &mode, int &done, int total,
                            const Progress &progress);

    void reportError(const OV_Error &error);
    // Reports the cancel of the run (error and JobCancelled); false.
    bool reportCancelled();
    // Each value the writer left out as its schema type does not allow it,
    // as an error; true when there was none.
    // Adds the warning to the job and reports it (LogText).
    void warn(const QString &warning, OV_PublishJob &job);
    void warnAboutHeader(const Orvelo_Header &header, OV_PublishJob &job);
    // The article field the data model stores and the schema has no
    // element for; the articles holding a value for it, by EAN (id without).
    static QString unwritableField();
    static void noteUnwritableValues(const ArticleList &articles, QStringList &labels);
    static QString unwritableValuesText(const QStringList &labels);
    bool reportRefusedValues(const Orveloxml_StreamWriter &writer, const QString &fileName);

    // The whole assortment (deleted articles and packages included) into
    // fileName, written under a temporary name beside it and renamed into
    // place; nothing is recorded as published and the reference number
    // stays. False, with the error reported, when nothing was written.
    bool exportAssortment(const QString &fileName, const QUuid &assortmentId);

public Q_SLOTS:
    void exportProfile(const QUuid &profileId, const QUuid &jobId);
    bool exportProfileEntry(const OV_ExportProfileEntry &entry);

Q_SIGNALS:
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    void jobError(const QUuid &jobId, const OV_Error &error);
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void sendLabelText(const QString &text);

private:
    bool checkTableError(const Orvelo_DB_BaseObject *table);
    Orvelo_Artikel_Db_Object *articleTable();
    Orvelo_Assortment_Db_Object *assortmentTable();
    Orvelo_DB_BaseObject *dynamicTable(const QString &name);
    void addPublishedArticles(const ArticleList &articles, OV_PublishJob &job) const;
    using PublishStates = QHash<QUuid, OrveloItem>;
    bool loadPublishStates(const QUuid &assortmentId, const OV_PublishJob &job, PublishStates &states);
    void collectPublishStates(const QUuid &assortmentId, const ArticleList &articles, const PublishStates &states,
                              OV_PublishJob &job);
    // The packages the validation sees, over the whole list (read in
    // slices against their base articles without details).
    bool packageMapOf(const ArticleList &articles, bool merge, OV_JSArticle::PackageMap &packages);
    // Adds the packages of these articles to packages.
    bool addPackagesOf(const ArticleList &articles, bool merge, OV_JSArticle::PackageMap &packages);
    // A batch of an export: its articles, followed (from size on) by their
    // base articles, all with their detail lists.
    struct Batch
    {
        ArticleList articles;
        qsizetype size = 0;
    };
    // Hands out the next batch of an export (at most DetailSlice articles;
    // none at the end); false when a read failed (error reported). On entry
    // batch holds the articles of the batch before, no longer needed.
    using BatchSource = std::function<bool(Batch &batch)>;
    // Appends the base articles of the batch's articles and loads the detail
    // lists of all, through these table objects; the error of a failed
    // select, else none.
    static OV_Error completeBatch(Orvelo_Artikel_Db_Object &articles, OV_DynamicDbObject &details, Batch &batch);
    // Drops the outer packages from the batch's articles (its base articles
    // stay behind them).
    static void dropPackages(Batch &batch);
    // The validation's packages of all articles an export goes through.
    using PackageSource = std::function<bool(bool merge, OV_JSArticle::PackageMap &packages)>;
    bool exportBatches(const QUuid &assortmentId, const Orvelo_Header &header, int total, const BatchSource &next,
                       const PackageSource &packagesOfAll, OV_PublishJob &job, bool skipDeletedInValidation);
    // Where the paged read of an assortment stands: in the articles
    // without EAN (by id), then in those with one (by EAN and id), after
    // the row of ean and id (none yet: null id).
    struct PageKey
    {
        bool withoutEan = true;
        bool done = false;
        QString ean;
        QUuid id;
    };
    // The next page (at most DetailSlice articles; none at the end), read
    // through articles; false when the select failed (its error there).
    static bool readAssortmentPage(Orvelo_Artikel_Db_Object &articles, const QUuid &assortmentId, bool withDeleted,
                                   PageKey &key, ArticleList &page);
    // The key after a read of rows from key (the last of them of lastEan
    // and lastId).
    static void advanceKey(PageKey &key, qsizetype rows, const QString &lastEan, const QUuid &lastId);
    // Hands the keys the pages start at to found, in page order, read from
    // the key columns alone: page 0, and each page that follows a full one,
    // up to the last full page of the articles with EAN (the chain goes on
    // from there); false with the error reported.
    bool pageStarts(const QUuid &assortmentId, bool withDeleted, const std::function<void(const PageKey &)> &found);
    // Runs "SELECT what" over the assortment's articles (all, or those not
    // deleted); false with the error reported.
    // Without withPackages the outer packages are left out.
    bool assortmentArticleQuery(QSqlQuery &query, const QString &what, const QUuid &assortmentId, bool withDeleted,
                                bool withPackages = true);
    QString vatText(const QUuid &assortmentId, const OV_PublishJob &job);
    void info(int type, int value1, int value2 = 0);
    void setSender(const Orvelo_Assortment &assortment, Orvelo_Header &header);
    // A class of the dictionary; a null id when unknown.
    struct ClassRow
    {
        QUuid id;
        QString name;
        QString translation;
    };
    QUuid classSystemIdOf(const QString &name);
    ClassRow classOf(const QUuid &systemId, const QString &code);
    // Property code -> name of the class's properties.
    QHash<QString, QString> propertyNamesOf(const QUuid &systemId, const QUuid &classId);
    // The property names of the class a classification row names; empty
    // when the system or class is unknown.
    QHash<QString, QString> classPropertiesOf(const OrveloItem &row);
    OV_DynamicDbObject *detailLoader();
    int jobTime() const;
    // The schema the writers follow: the one given, else the built-in one
    // (without a schema the writer knows no price, text or media element).
    Xsd_Info writerSchema() const;

    Orvelo_DB_Connection m_connection;
    Xsd_Info m_xsdInfo;
    OV_Error m_lastError;
    QUuid m_jobId;
    int m_mode = 0;
    int m_progressBase = 0;
    int m_eanQueries = 0;
    int m_errorCount = 0;
    bool m_hasOriginAssortment = false;
    bool m_updatePublishState = true;
    bool m_trimTexts = true;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_cancelClosed{false};
    std::function<bool()> m_cancelCheck;
    std::function<void(OV_PublishJob &)> m_batchWritten;
    std::unique_ptr<QElapsedTimer> m_timer;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortments;
    std::unique_ptr<OV_ArticlePublishState_Db_Object> m_publishStates;
    std::unique_ptr<OV_DynamicDbObject> m_detailLoader;
    QHash<QString, Orvelo_DB_BaseObject *> m_tables;
    // Class-system dictionary rows, kept for the worker's life (also when
    // nothing was found).
    QHash<QString, QUuid> m_classSystemsByName;
    QHash<QString, ClassRow> m_classesByKey;
    QHash<QString, QHash<QString, QString>> m_propertyNamesByKey;
};
