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
#include "xml/Orvelo_Header.h"
#include "xml/Xsd_Info.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;
class Orvelo_DB_BaseObject;
class Orveloxml_StreamWriter;
class OV_ArticlePublishState_Db_Object;
class OV_ExportProfileEntry;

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
    // Articles per detail load.
    static constexpr int DetailSlice = 1000;

    explicit OV_ExportProfileWorker(QObject *parent = nullptr);
    ~OV_ExportProfileWorker() override;

    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setMode(int mode) { m_mode = mode; }
    void setUpdatePublishState(bool on) { m_updatePublishState = on; }
    void setTrimTexts(bool on) { m_trimTexts = on; }
    void setJobId(const QUuid &id) { m_jobId = id; }
    void setXsdInfo(const Xsd_Info &info) { m_xsdInfo = info; }
    OV_Error lastError() const { return m_lastError; }
    Orvelo_DB_Connection &connection() { return m_connection; }

    // Step texts of the progress infos (1..6).
    static QString exportStepText(int step);

    // ---- assortment and header ----
    bool loadAssortment(const QUuid &assortmentId, Orvelo_Assortment &assortment);
    // The header of the assortment. With publish states updated the
    // reference number is the stored one + 1 (stored by the publish step).
    bool createHeader(Orvelo_Assortment &assortment, Orvelo_Header &header);
    bool loadArticles(const QUuid &assortmentId, bool deltaExport, const QUuid &channelId,
                      bool exportDeletedArticles, bool exportPackages, bool inheritPackages,
                      Orvelo_Header &header, ArticleList &articles);
    // Appends the pool's packages of the articles' base articles.
    bool inheritPoolPackages(ArticleList &articles);

    // ---- articles ----
    // Writes the file (job.outputFile's folder, temporary name in
    // job.pendingFile) and collects the publish states. The list is taken
    // over. False on an empty list and on every failure; a failure leaves
    // no file.
    bool exportArticles(const QUuid &assortmentId, const Orvelo_Header &header, ArticleList &articles,
                        OV_PublishJob &job, bool skipDeletedInValidation);

    // ---- package prices and lookups ----
    bool calculatePackagePrices(ArticleList &articles, const QHash<QUuid, Orvelo_Artikel> &baseArticlesById);
    // Adds the assortment's articles of these EANs (over their pool
    // articles) that the cache does not hold yet, in slices of batchSize().
    void loadArticlesByEan(QHash<QString, Orvelo_Artikel> &cache, QStringList eans, const QUuid &assortmentId);
    // EANs per statement of loadArticlesByEan: the driver's bound-value
    // limit - 2, at most 1000, at least 1.
    int batchSize() const;
    static int batchSizeFor(int boundValueLimit);
    int eanQueryCount() const { return m_eanQueries; }

    // ---- texts ----
    void inheritPackageTexts(ArticleList &articles, const QUuid &assortmentId);
    static void copyFieldIfEmpty(Orvelo_Artikel &target, const Orvelo_Artikel &source, const QString &field);

    // ---- groups ----
    bool writeGroups(const QUuid &assortmentId, Orveloxml_StreamWriter &writer);
    bool writeGroupMaps(const QUuid &assortmentId, OV_PublishJob &job, Orveloxml_StreamWriter &writer,
                        const Progress &progress);
    void writeRowsInBatches(Orveloxml_StreamWriter &writer, const QString &element, const QString &type,
                            const QList<OrveloItem> &rows, const QString &mode, int &done, int total,
                            const Progress &progress);

    void reportError(const OV_Error &error);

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
    bool collectPublishStates(const QUuid &assortmentId, const ArticleList &articles, OV_PublishJob &job);
    QString vatText(const QUuid &assortmentId, const OV_PublishJob &job);
    void info(int type, int value1, int value2 = 0);
    int jobTime() const;

    Orvelo_DB_Connection m_connection;
    Xsd_Info m_xsdInfo;
    OV_Error m_lastError;
    QUuid m_jobId;
    int m_mode = 0;
    int m_progressBase = 0;
    int m_eanQueries = 0;
    int m_errorCount = 0;
    bool m_updatePublishState = true;
    bool m_trimTexts = true;
    std::unique_ptr<QElapsedTimer> m_timer;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortments;
    std::unique_ptr<OV_ArticlePublishState_Db_Object> m_publishStates;
    QHash<QString, Orvelo_DB_BaseObject *> m_tables;
};
