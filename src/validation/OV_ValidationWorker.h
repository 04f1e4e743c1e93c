#pragma once

#include "core/items/OV_Error.h"
#include "core/items/OV_Result.h"
#include "core/items/OV_ValidationError.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportWorker.h"
#include "validation/OV_JSObjects.h"
#include "validation/OV_ValidationProfileEntry.h"

#include <QJSEngine>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class OV_ArticleCache;
class OV_ValidationStore;
class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;

// Runs validation profiles over articles on the thread that created it
// (an import worker for its assortment loader and progress signals):
// reads the checks, compiles them in its own engine, calls them for every
// article and returns the findings. Only canceled() may be called from
// another thread.
class OV_ValidationWorker : public OV_ImportWorker
{
    Q_OBJECT
public:
    OV_ValidationWorker();
    ~OV_ValidationWorker() override;

    // The base's connection; the worker's own table objects follow it.
    void setDbConnection(const Orvelo_DB_Connection &connection);

    // The stored profile with this id (0 or 1 entries).
    QList<OV_ValidationProfileEntry> geValidationProfile(const QUuid &profileId);
    // The checks of every group of the profiles, by id (a check in several
    // groups once).
    QMap<QUuid, OV_ValidationDefEntry> loadValidationProfile(const QList<OV_ValidationProfileEntry> &profiles);
    // The checks whose final script gives a function. Every other check is
    // reported (error) and becomes a finding of the next run (brokenChecks()
    // until then); what its script left in the global scope is removed.
    QMap<QUuid, QJSValue> compileChecks(const QMap<QUuid, OV_ValidationDefEntry> &checks);
    // Findings without article, one per check the last compile dropped.
    QList<OV_ValidationError> brokenChecks() const { return m_brokenChecks; }
    void loadProfiles(const QList<QUuid> &profileIds);
    // The profiles of the assortment's target systems, installed.
    QList<QUuid> loadTargetSystemProfiles(const QUuid &assortmentId);
    // The ids of those profiles, read on connection (nothing installed), or
    // the failure of a select.
    static OV_Result<QList<QUuid>> targetSystemProfileIds(const Orvelo_DB_Connection &connection,
                                                          const QUuid &assortmentId);
    void setSkipDeleted(bool on) { m_skipDeleted = on; }
    // The packages the checks see (outer EAN -> packed articles): by default
    // those of the list being validated; a caller that validates a long list
    // in slices hands the map of the whole list here.
    void setPackages(const OV_JSArticle::PackageMap &packages);
    void clearPackages();
    // Outer EAN -> the articles of the list packed in it, in list order.
    static OV_JSArticle::PackageMap packagesOf(const QList<Orvelo_Artikel> &articles);

    // Up to this many threads validate a list, each a slice of it in its own
    // engine with its own connection (the checks, packages and articles of
    // the whole list are the same in every slice); findings and kept
    // articles come in list order, as from one thread. With more than one,
    // articlesValidated comes from the threads of the slices. 1 (the
    // default) validates on the calling thread only.
    void setWorkerCount(int count);
    int workerCount() const { return m_workerCount; }
    // The fewest articles worth a thread of their own.
    static constexpr int minArticlesPerWorker = 100;

    // With keepPassed the list keeps only the passed (and skipped) articles.
    // A cancelled run gives no findings and leaves the list as it was. The
    // findings of the first run after a load start with those of the broken
    // checks; a run ends with one per check stopped in it (reported as
    // errors too), which is then uninstalled until the next load.
    QList<OV_ValidationError> validateArticles(QList<Orvelo_Artikel> &articles, bool keepPassed);
    QList<OV_ValidationError> loadAssortmentArticles(const QUuid &assortmentId, const QUuid &profileId);

    // Writes the report into the report folder; its path, or empty. A
    // profile or assortment that cannot be read writes none and is reported.
    QString validateAndReport(const QList<OV_ValidationError> &findings, const QUuid &assortmentId,
                              const QList<QUuid> &profileIds, int number);
    bool writeReport(const QList<OV_ValidationError> &findings, const QString &path);
    // The report's file name (without folder) from its parts; profile and
    // manufacturer parts are made safe as file-name parts.
    static QString reportFileName(const QString &profileName, const QString &sortimentsId,
                                  const QString &herstellerKuerzel, const QDateTime &time, int number);
    // The report folder as the path setting holds it, with a separator added
    // when it is longer than one character and ends in none.
    static QString reportFolder(const QString &setting);

    OV_Error lastError() const { return m_lastError; }
    OV_JSArticle *scriptArticle() const { return m_scriptArticle; }
    QJSEngine &engine() { return m_engine; }
    bool isCancelled() const { return m_cancelled.load(); }

public Q_SLOTS:
    void canceled();

Q_SIGNALS:
    void error(const OV_Error &error);
    void articlesValidated(int count, int total);

private:
    OV_ValidationStore &store();
    void report(const QString &text, const QString &detail);
    void ensureArticleCache();
    bool cancelRequested() const;
    // Sets up the article cache and packages for this list; false when
    // cancelled.
    bool prepareList(const QList<Orvelo_Artikel> &articles);
    // Calls the checks for articles [first, last); passed ones go to passed.
    // False when cancelled.
    bool runArticles(QList<Orvelo_Artikel> &articles, qsizetype first, qsizetype last, bool keepPassed,
                     QList<Orvelo_Artikel> *passed);
    QList<OV_ValidationError> withRunFindings(QList<OV_ValidationError> findings,
                                              const QList<OV_JSArticle::StoppedCheck> &stopped);
    QList<OV_ValidationError> validateInSlices(QList<Orvelo_Artikel> &articles, bool keepPassed, int workers);
    // The assortment's articles as the import worker's loader gives them,
    // keyed by EAN, with the details read by up to workerCount() threads on
    // connections of their own. found is false for an assortment that is
    // not stored (left to that loader). False after a failed read.
    bool loadAssortmentInParallel(const QUuid &assortmentId, bool notDeletedOnly, bool merge,
                                  QHash<QString, Orvelo_Artikel> *loaded, bool *found);
    bool loadDetailsInParallel(QList<Orvelo_Artikel> &articles);

    std::unique_ptr<OV_ValidationStore> m_store;
    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortmentTable;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articleTable;
    std::unique_ptr<OV_ArticleCache> m_articleCache;
    QJSEngine m_engine;
    // Objects that keep the engine's heap chunks in use (see constructor).
    QJSValue m_heapAnchors;
    OV_JSArticle *m_scriptArticle = nullptr;
    OV_Error m_lastError{OV_Error::WorkerErrorCode};
    QList<OV_ValidationError> m_brokenChecks;
    bool m_skipDeleted = false;
    bool m_fixedPackages = false;
    OV_JSArticle::PackageMap m_packages;
    std::atomic<bool> m_cancelled{false};
    int m_workerCount = 1;
    // Set in the worker of a slice: its owner's cancel flag, the list whose
    // articles the checks can reach, and where progress goes.
    const std::atomic<bool> *m_ownerCancelled = nullptr;
    QList<Orvelo_Artikel> m_wholeList;
    bool m_fixedWholeList = false;
    std::function<void()> m_articleStarted;
};
