/*
 * Runs the script checks of validation profiles over articles and gives back the findings. Loading
 * profiles compiles their checks in this worker's engine and installs them in the script article,
 * which a later validation calls for one article after another. A long list is cut into chunks
 * that this worker and helper workers take from a shared counter; a script function belongs to its
 * engine, so helpers compile the checks themselves. Errors leave through the error signal, and
 * checks that cannot run also become findings. Cancelling sets a flag that is polled between
 * articles; a run that sees it returns nothing.
 */
#include "validation/OV_ValidationWorker.h"

#include "articlelist/OV_ArticleCache.h"
#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_TableFailure.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "validation/OV_ValidationStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QThread>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
namespace valworker {

constexpr int workerCode = OV_Error::WorkerErrorCode;

// A name part taken from data, safe as part of a file name.
QString namePart(const QString &text)
{
    // Empty text does not go through cleanPart, so it stays empty in the file name.
    return text.isEmpty() ? text : OV_PathHelper::cleanPart(text);
}

// A finding of the run, not of an article: a check that could not run.
OV_ValidationError runFinding(const QUuid &checkId, const QString &checkName, const QString &message)
{
    // No article fields are set, so the finding points at a check and at no article.
    OV_ValidationError finding;
    finding.setValue(OV_ValidationError::FieldEntryId, checkId);
    finding.setValue(OV_ValidationError::FieldEntryName, checkName);
    finding.setValue(OV_ValidationError::FieldError, message);
    finding.setValue(OV_ValidationError::FieldErrorId, -1);
    return finding;
}

// Why a check's final script gives no function.
QString compileFailure(const QJSValue &result, OV_ScriptWatchdog::Stop stop)
{
    // The stop is asked first: an interrupted evaluation can come back as an error too, and its
    // text would hide which limit was hit.
    if (stop != OV_ScriptWatchdog::NotStopped)
        return OV_JSArticle::stopMessage(stop);
    if (result.isError()) {
        QString text = result.toString();
        const QJSValue line = result.property(QStringLiteral("lineNumber"));
        if (line.isNumber())
            text += QStringLiteral(" (line %1)").arg(line.toInt());
        return text;
    }
    return QStringLiteral("the script gives no function");
}

// Takes the names that cannot be enumerated as well. compileChecks compares the sets from before
// and after a script to find what it added.
QSet<QString> globalNames(QJSEngine &engine)
{
    QSet<QString> names;
    const QJSValue keys = engine.evaluate(QStringLiteral("Object.getOwnPropertyNames(this)"), QString(), 1);
    const int count = keys.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        names.insert(keys.property(quint32(i)).toString());
    return names;
}

} // namespace valworker
} // namespace

using namespace valworker;

OV_ValidationWorker::OV_ValidationWorker()
{
    const OV_ValidationScript::Globals globals = OV_ValidationScript::install(m_engine, false);
    m_scriptArticle = globals.article;
    // Every check call leaves short-lived objects only. Without objects that
    // stay, the collector hands each emptied heap chunk back to the system
    // and the next calls fault it in again (page faults and TLB flushes on
    // every core of the process, so parallel workers slow each other down).
    // Kept objects spread over many chunks hold them, whose free slots are
    // then reused: all objects stay alive until every chunk has some (else
    // the collector would pack the kept ones into a few chunks), then one
    // in 64 stays. The heap then collects rather than grows. Invisible to
    // scripts (no global names it).
    m_heapAnchors = m_engine.evaluate(QStringLiteral(
        "(function () { var all = [], kept = []; for (var i = 0; i < 131072; ++i) all.push({ n: i });"
        " for (var j = 0; j < all.length; j += 64) kept.push(all[j]); return kept; })()"));
    // The collector also runs whenever the text held by script strings has
    // grown by its limit since the last run, 128 KiB at the least; checks
    // make that much in strings every few articles (a trimmed copy of every
    // value they test), and each run visits the whole heap. A string counted
    // at 2 MiB that stays raises that limit to 4 MiB. Its characters are
    // never read; they are zero pages the process does not touch.
    static char16_t room[1 << 20];
    // The array has 1 << 20 characters of 2 bytes, which makes the 2 MiB. fromRawData does not
    // copy them, so the array is static and outlives every engine. As a property of the anchors
    // the string stays reachable for the collector.
    m_heapAnchors.setProperty(QStringLiteral("room"),
                              m_engine.toScriptValue(QString::fromRawData(reinterpret_cast<const QChar *>(room),
                                                                          qsizetype(std::size(room)))));
}

OV_ValidationWorker::~OV_ValidationWorker()
{
    // The script article was given a plain pointer to the cache this worker owns. It is taken back
    // before the members are destroyed, so their order does not matter.
    if (m_scriptArticle)
        m_scriptArticle->setArticleCache(nullptr);
}

// The store and the tables belong to the old connection, so they are dropped and made again when
// next needed. Call this before ensureArticleCache, as the helpers do: the cache is handed
// pointers to these tables.
void OV_ValidationWorker::setDbConnection(const Orvelo_DB_Connection &connection)
{
    OV_ImportWorker::setDbConnection(connection);
    m_store.reset();
    m_assortmentTable.reset();
    m_articleTable.reset();
}

// Made at the first use, with the connection set by then.
OV_ValidationStore &OV_ValidationWorker::store()
{
    if (!m_store)
        m_store = std::make_unique<OV_ValidationStore>(dbConnection());
    return *m_store;
}

void OV_ValidationWorker::report(const QString &text, const QString &detail)
{
    m_lastError = OV_Error(text, detail, workerCode);
    Q_EMIT error(m_lastError);
}

// Only sets the flag: the article being checked is finished, and the loop stops before the next
// one. The flag is atomic because the call can come from another thread while the worker is busy.
void OV_ValidationWorker::canceled()
{
    Q_EMIT setLabelText(tr("Canceling..."));
    m_cancelled.store(true);
}

// An unknown id and a failed read both give an empty list; the failed read also emits an error.
QList<OV_ValidationProfileEntry> OV_ValidationWorker::geValidationProfile(const QUuid &profileId)
{
    const OV_Result<QList<OV_ValidationProfileEntry>> profiles = store().profile(profileId);
    if (!profiles)
        report(QStringLiteral("OV_ValidationWorker::geValidationProfile error : %1").arg(profiles.errorMessage()),
               profiles.errorMessage());
    return profiles.value_or(QList<OV_ValidationProfileEntry>());
}

// The result is keyed by check id, so a check is in it once, and its order by id is the order in
// which the checks are compiled.
QMap<QUuid, OV_ValidationDefEntry>
OV_ValidationWorker::loadValidationProfile(const QList<OV_ValidationProfileEntry> &profiles)
{
    QMap<QUuid, OV_ValidationDefEntry> checks;
    if (profiles.isEmpty())
        return checks;
    // Every profile's links (one read per profile: a driver-independent result).
    QList<QUuid> groupIds;
    // Profiles can share groups: links to groups 1, 2 and 2, 3 give the list 1, 2, 3, and the
    // checks of group 2 are asked for once.
    QSet<QUuid> seen;
    for (const OV_ValidationProfileEntry &profile : profiles) {
        const OV_Result<QList<OV_ValidationProfileToGroup>> links = store().links(profile.id());
        if (!links) {
            report(QStringLiteral("OV_ValidationWorker::loadValidationProfile error : %1").arg(links.errorMessage()),
                   links.errorMessage());
            // One failed read drops the whole result, not just this profile's part, so no run goes
            // ahead with some of its checks silently missing.
            return {};
        }
        for (const OV_ValidationProfileToGroup &link : *links) {
            if (!seen.contains(link.groupId())) {
                seen.insert(link.groupId());
                groupIds.append(link.groupId());
            }
        }
    }
    const OV_Result<QList<OV_ValidationDefEntry>> rows = store().checksOfGroups(groupIds);
    if (!rows) {
        report(QStringLiteral("OV_ValidationWorker::loadValidationProfile error : %1").arg(rows.errorMessage()),
               rows.errorMessage());
        return checks;
    }
    for (const OV_ValidationDefEntry &check : *rows)
        checks.insert(check.id(), check);
    return checks;
}

// Evaluates each final script to a function of this engine. A check that gives none is left out,
// reported with its script as the detail, and kept in m_brokenChecks for the next withRunFindings;
// the remaining checks are still installed.
QMap<QUuid, QJSValue> OV_ValidationWorker::compileChecks(const QMap<QUuid, OV_ValidationDefEntry> &checks)
{
    QMap<QUuid, QJSValue> compiled;
    // A new load starts its own list; broken checks of an earlier load would otherwise turn up in
    // its findings.
    m_brokenChecks.clear();
    for (auto it = checks.cbegin(); it != checks.cend(); ++it) {
        m_scriptArticle->addVariables(it.value().variables());
        // Taken after the variables are added, so that names they may bring are not cleaned up
        // below as leftovers of the script.
        const QSet<QString> before = globalNames(m_engine);
        const QJSValue function = m_scriptArticle->evaluate(it.value().finalScript());
        // Read right after the evaluation it belongs to.
        const OV_ScriptWatchdog::Stop stop = m_scriptArticle->lastStop();
        if (stop == OV_ScriptWatchdog::NotStopped && function.isCallable()) {
            compiled.insert(it.key(), function);
            continue;
        }
        // What a broken check left in the global scope goes with it (a
        // runaway's memory, names other checks would see).
        QJSValue global = m_engine.globalObject();
        for (const QString &name : globalNames(m_engine)) {
            // A top-level var cannot be deleted; its value can go.
            if (!before.contains(name) && !global.deleteProperty(name))
                global.setProperty(name, QJSValue());
        }
        // Frees what was just released now, not at some later collection in the middle of a run.
        m_engine.collectGarbage();
        const QString why = compileFailure(function, stop);
        m_brokenChecks.append(runFinding(it.key(), it.value().name(), QStringLiteral("check does not compile: %1").arg(why)));
        report(QStringLiteral("Validation check \"%1\" does not compile: %2").arg(it.value().name(), why),
               it.value().finalScript());
    }
    return compiled;
}

// Replaces the checks of the load before. When no profile is found or its checks cannot be read,
// the maps are empty, so no earlier check stays installed.
void OV_ValidationWorker::loadProfiles(const QList<QUuid> &profileIds)
{
    QList<OV_ValidationProfileEntry> profiles;
    for (const QUuid &id : profileIds)
        profiles.append(geValidationProfile(id));
    const QMap<QUuid, OV_ValidationDefEntry> checks = loadValidationProfile(profiles);
    const QMap<QUuid, QJSValue> compiled = compileChecks(checks);
    ensureArticleCache();
    // Holds the broken checks too. What gets called is decided by the compiled map alone.
    QHash<QUuid, OV_ValidationDefEntry> definitions;
    for (auto it = checks.cbegin(); it != checks.cend(); ++it)
        definitions.insert(it.key(), it.value());
    m_scriptArticle->setChecks(compiled);
    m_scriptArticle->setDefinitions(definitions);
}

// Makes the cache once; a cache that is already set on the script article is left in place.
void OV_ValidationWorker::ensureArticleCache()
{
    if (m_articleCache || m_scriptArticle->articleCache())
        return;
    m_articleCache = std::make_unique<OV_ArticleCache>();
    if (!m_articleTable) {
        m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articleTable->setConnection(dbConnection());
    }
    if (!m_assortmentTable) {
        m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
        m_assortmentTable->setConnection(dbConnection());
    }
    // Plain pointers: the worker goes on owning the tables and the cache, and the destructor
    // relies on that.
    m_articleCache->setTableObjects(m_articleTable.get(), m_assortmentTable.get());
    m_scriptArticle->setArticleCache(m_articleCache.get());
}

// Goes from the assortment to its target systems and from these to their profiles. The tables are
// local and use the given connection; no state of a worker is read or changed.
OV_Result<QList<QUuid>> OV_ValidationWorker::targetSystemProfileIds(const Orvelo_DB_Connection &connection,
                                                                    const QUuid &assortmentId)
{
    const auto failure = [](const Orvelo_DB_BaseObject &table) {
        return OV_Error(QStringLiteral("OV_ValidationWorker::loadTargetSystemProfiles error : %1").arg(table.lastError()),
                        table.lastErrorDetail(), workerCode);
    };
    OV_AssortmentXTargetSystem_DB_Object assortmentSystems;
    assortmentSystems.setConnection(connection);
    QList<OrveloItem> links;
    if (!assortmentSystems.select(links, {assortmentId}, OV_AssortmentXTargetSystem_DB_Object::WhereByAssortment))
        return failure(assortmentSystems);
    QVariantList systems;
    for (const OrveloItem &link : std::as_const(links))
        systems.append(link.value(OV_AssortmentXTargetSystem_DB_Object::FieldTargetSystemId));
    QList<QUuid> profileIds;
    // An assortment without target systems is an empty success, not a failure.
    if (systems.isEmpty())
        return profileIds;
    OV_TargetSystemToValidationProfile_Db_Object systemProfiles;
    systemProfiles.setConnection(connection);
    QList<OV_TargetSystemToValidationProfile> rows;
    if (!systemProfiles.selectByValues(rows, {{QStringLiteral("TargetSystemId"), systems}}, int(systems.size()), 1))
        return failure(systemProfiles);
    // Rows without a profile id are skipped, and a profile named by two target systems is taken
    // once, in the order of the rows.
    for (const OV_TargetSystemToValidationProfile &row : std::as_const(rows)) {
        const QUuid id = row.value(OV_TargetSystemToValidationProfile::FieldValidationProfileId).toUuid();
        if (!id.isNull() && !profileIds.contains(id))
            profileIds.append(id);
    }
    return profileIds;
}

QList<QUuid> OV_ValidationWorker::loadTargetSystemProfiles(const QUuid &assortmentId)
{
    // On this thread's connection, not through the main thread's objects.
    const OV_Result<QList<QUuid>> found = targetSystemProfileIds(dbConnection(), assortmentId);
    // A failed read is reported and then goes the same way as an assortment without profiles.
    if (!found)
        report(found.error().message(), found.error().detail());
    const QList<QUuid> profileIds = found.value_or(QList<QUuid>());
    // The checks of the previous assortment must go, or they would run on this one.
    if (profileIds.isEmpty()) {
        m_scriptArticle->setChecks({});
        m_scriptArticle->setDefinitions({});
        return profileIds;
    }
    loadProfiles(profileIds);
    return profileIds;
}

// Groups the articles by their UMVERPACKUNGEAN value; articles without one are in no group. Two
// articles with the same value and the counts 6 and 12 give one key with two entries. A count that
// is not a number becomes 0.
OV_JSArticle::PackageMap OV_ValidationWorker::packagesOf(const QList<Orvelo_Artikel> &articles)
{
    OV_JSArticle::PackageMap packages;
    for (const Orvelo_Artikel &article : articles) {
        const QString outer = article.value(QStringLiteral("UMVERPACKUNGEAN")).toString();
        if (outer.isEmpty())
            continue;
        packages[outer].append({article.id(), article.value(QStringLiteral("UMVERPACKUNGANZAHL")).toInt(),
                                article.value(QStringLiteral("UMVERPACKUNGEINHEIT")).toString()});
    }
    return packages;
}

// From now on prepareList uses this map and does not build one from its own list, which can be
// just a batch of a larger one. A flag says so, because a fixed map may be empty.
void OV_ValidationWorker::setPackages(const OV_JSArticle::PackageMap &packages)
{
    m_packages = packages;
    m_fixedPackages = true;
}

void OV_ValidationWorker::clearPackages()
{
    m_packages.clear();
    m_fixedPackages = false;
}

void OV_ValidationWorker::setWorkerCount(int count)
{
    // Zero and negative counts become 1, which keeps validation and loading on this thread.
    m_workerCount = std::max(1, count);
}

// A helper has no one calling its canceled(), so it watches the flag of the worker that started
// it. Relaxed loads are enough: no other data is published through the flags.
bool OV_ValidationWorker::cancelRequested() const
{
    return m_cancelled.load(std::memory_order_relaxed)
        || (m_ownerCancelled && m_ownerCancelled->load(std::memory_order_relaxed));
}

// Has to run before the first article of a list: it empties the findings, fills the cache and
// installs the packages. False means cancelled, with the packages not installed.
bool OV_ValidationWorker::prepareList(const QList<Orvelo_Artikel> &articles)
{
    m_scriptArticle->clearFindings();
    if (m_scriptArticle->articleCache())
        m_scriptArticle->articleCache()->preload(m_fixedWholeList ? m_wholeList : articles);
    // A copy, so the sorting below leaves the fixed map as it was given.
    OV_JSArticle::PackageMap packages = m_fixedPackages ? m_packages : packagesOf(articles);
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        if (cancelRequested())
            return false;
        // Ascending by count; entries of equal count keep their list order, so the same list gives
        // the same result every time: 12, 6a, 6b becomes 6a, 6b, 12.
        std::stable_sort(it->begin(), it->end(), [](const OV_JSArticle::PackageEntry &l, const OV_JSArticle::PackageEntry &r) {
            return l.count < r.count;
        });
    }
    m_scriptArticle->setPackages(packages);
    return true;
}

// Checks the articles from first up to, but not including, last. They are changeable because a
// check may write to its article. passed is touched only with keepPassed and may otherwise be
// null.
bool OV_ValidationWorker::runArticles(QList<Orvelo_Artikel> &articles, qsizetype first, qsizetype last,
                                      bool keepPassed, QList<Orvelo_Artikel> *passed)
{
    const int total = int(articles.size());
    for (qsizetype j = first; j < last; ++j) {
        if (cancelRequested())
            break;
        // In a sliced run j counts within one chunk only, so the callback counts over all threads
        // instead.
        if (m_articleStarted)
            m_articleStarted();
        else
            Q_EMIT articlesValidated(int(j), total);
        Orvelo_Artikel &article = articles[j];
        bool ok = true;
        // A deleted article that is skipped keeps ok at true and so counts as passed.
        if (!(m_skipDeleted && article.value(QStringLiteral("Deleted")).toBool())) {
            m_scriptArticle->setArticle(&article, &m_engine);
            m_scriptArticle->setAssortmentId(article.assortmentId());
            ok = m_scriptArticle->runChecks();
        }
        if (keepPassed && ok)
            passed->append(article);
    }
    // The article under test (and the wrappers of its last checks) must not
    // outlive the caller's list.
    m_scriptArticle->setArticle(nullptr, nullptr);
    // A cancel during the last article gives false as well, although every article was run.
    return !cancelRequested();
}

// With keepPassed the list is cut down to the articles that passed, but only after a full run. An
// empty list returns at once, and pending broken checks wait for the next run.
QList<OV_ValidationError> OV_ValidationWorker::validateArticles(QList<Orvelo_Artikel> &articles, bool keepPassed)
{
    if (!m_scriptArticle || articles.isEmpty())
        return {};
    // Each worker must have at least minArticlesPerWorker articles: with 8 workers allowed and
    // articles for three and a half, 3 are used. A short list gives 0 and stays on this thread, as
    // does a list without installed checks.
    const int workers = int(std::min<qsizetype>(m_workerCount, articles.size() / minArticlesPerWorker));
    if (workers > 1 && !m_scriptArticle->checks().isEmpty())
        return validateInSlices(articles, keepPassed, workers);
    if (!prepareList(articles))
        return {};
    Q_EMIT setLabelText(tr("Validating articles..."));
    QList<Orvelo_Artikel> passed;
    // Findings gathered before the cancel are dropped, since they cover only part of the list.
    if (!runArticles(articles, 0, articles.size(), keepPassed, &passed)) {
        m_scriptArticle->clearFindings();
        return {};
    }
    if (keepPassed)
        articles = passed;
    return withRunFindings(m_scriptArticle->takeFindings(), m_scriptArticle->stoppedChecks());
}

// Puts the findings about the checks themselves together with those of the articles: broken checks
// come first, then the articles' findings, then the stopped checks.
QList<OV_ValidationError> OV_ValidationWorker::withRunFindings(QList<OV_ValidationError> findings,
                                                               const QList<OV_JSArticle::StoppedCheck> &stopped)
{
    // The broken checks go with the first run after their load only (a
    // caller that validates in batches gets them once).
    QList<OV_ValidationError> all = std::exchange(m_brokenChecks, {});
    if (all.isEmpty())
        all = std::move(findings);
    else
        all.append(findings);
    // A stopped check is uninstalled: later batches do not call it again.
    QMap<QUuid, QJSValue> kept = m_scriptArticle->checks();
    for (const OV_JSArticle::StoppedCheck &check : stopped) {
        // Several threads can stop the same check, and each of them lists it. Only the first entry
        // still finds it in the map, so it is noted once.
        if (!kept.remove(check.id))
            continue;
        const QString why = QStringLiteral("stopped after %1 stops (%2), not called for the rest of the run")
                                .arg(OV_JSArticle::stopsBeforeDropped)
                                .arg(check.reason);
        all.append(runFinding(check.id, check.name, QStringLiteral("check %1").arg(why)));
        report(QStringLiteral("Validation check \"%1\" %2").arg(check.name, why), QString());
    }
    // Entries are only ever removed from the copy, so a different size means that something
    // changed.
    if (kept.size() != m_scriptArticle->checks().size())
        m_scriptArticle->setChecks(kept);
    return all;
}

namespace {
namespace valworker {

// A run of consecutive articles of the list and what validating them gave.
// The threads take the next one not taken yet, so a thread that is slowed
// down (a busy machine) takes fewer; joined in list order, the result is
// that of one thread.
struct SliceChunk
{
    QList<Orvelo_Artikel> articles;
    QList<Orvelo_Artikel> passed;
    QList<OV_ValidationError> findings;
    // Set once the whole chunk was run; tells a chunk without findings from one that was broken
    // off or not taken.
    bool ran = false;
};

// Articles per chunk: small enough to even out the threads at the end,
// large enough that taking one costs nothing next to its checks.
qsizetype chunkSize(qsizetype articles, int workers)
{
    // Aims at 32 chunks per worker. With 4 workers, 10000 articles give 10000 / 128 = 78 per
    // chunk; 1000 give 7, raised to 8; 100000 give 781, cut to 256.
    return std::clamp<qsizetype>(articles / (qsizetype(workers) * 32), 8, 256);
}

} // namespace valworker
} // namespace

// First copies out of this engine what the helpers need, then lets all threads take chunks, then
// joins the chunks in list order. The caller's list is replaced at the very end, so a cancelled
// run leaves it as it was.
QList<OV_ValidationError> OV_ValidationWorker::validateInSlices(QList<Orvelo_Artikel> &articles, bool keepPassed,
                                                                int workers)
{
    // The helpers read this copy for their caches while the checks write to the articles of the
    // chunks.
    const QList<Orvelo_Artikel> whole = articles;
    if (!prepareList(whole))
        return {};
    Q_EMIT setLabelText(tr("Validating articles..."));
    const OV_JSArticle::PackageMap packages = m_scriptArticle->packages();
    const QHash<QUuid, OV_ValidationDefEntry> definitions = m_scriptArticle->definitions();
    // Helpers get the definitions of the checks installed now, not the functions, which work in
    // this engine only. Checks that are broken or were stopped earlier are not in the map and are
    // not compiled again.
    QMap<QUuid, OV_ValidationDefEntry> checks;
    const QMap<QUuid, QJSValue> compiled = m_scriptArticle->checks();
    for (auto it = compiled.cbegin(); it != compiled.cend(); ++it)
        checks.insert(it.key(), definitions.value(it.key()));
    const QStringList variables(m_scriptArticle->variables().cbegin(), m_scriptArticle->variables().cend());
    const bool withCache = m_scriptArticle->articleCache() != nullptr;
    const int timeLimit = m_scriptArticle->timeLimit();
    const qint64 memoryLimit = m_scriptArticle->memoryLimit();
    // The checks the threads stopped calling.
    std::mutex stoppedMutex;
    QList<OV_JSArticle::StoppedCheck> stopped;

    // Progress counts the articles of every thread, in one sequence.
    const int total = int(whole.size());
    std::mutex progressMutex;
    int started = 0;
    // The signal is emitted under the lock, so the numbers 0, 1, 2 and so on go out in order. A
    // slot connected directly runs in the emitting thread and holds up the others meanwhile.
    const std::function<void()> articleStarted = [&] {
        std::lock_guard<std::mutex> lock(progressMutex);
        Q_EMIT articlesValidated(started++, total);
    };

    const qsizetype size = chunkSize(whole.size(), workers);
    // Rounded up: 1001 articles in chunks of 8 give 126 chunks, the last with one article. The
    // vector does not grow afterwards, so references into it stay valid while the threads run.
    std::vector<SliceChunk> chunks(size_t((whole.size() + size - 1) / size));
    for (size_t c = 0; c < chunks.size(); ++c)
        chunks[c].articles = whole.mid(qsizetype(c) * size, size);
    std::atomic<size_t> nextChunk{0};
    // Runs chunks until none is left or the run is cancelled.
    const auto takeChunks = [&](OV_ValidationWorker &runner) {
        // fetch_add gives each index to one thread only, so a chunk needs no lock. An index past
        // the end finishes the thread's loop.
        for (size_t c = nextChunk.fetch_add(1); c < chunks.size(); c = nextChunk.fetch_add(1)) {
            SliceChunk &chunk = chunks[c];
            runner.m_scriptArticle->clearFindings();
            // A cancelled chunk keeps ran at false, which later voids the whole run.
            if (!runner.runArticles(chunk.articles, 0, chunk.articles.size(), keepPassed, &chunk.passed))
                return;
            chunk.findings = runner.m_scriptArticle->takeFindings();
            chunk.ran = true;
        }
    };

    // A thread of its own: its own connection (when the checks can read
    // articles from the database) and engine.
    std::vector<QList<OV_Error>> errors(static_cast<size_t>(workers));
    // Each helper writes to its own list of errors, so these need no lock. Helpers count from 1,
    // and the first list stays empty.
    const auto runHelper = [&](QList<OV_Error> &helperErrors) {
        Orvelo_DB_Connection connection;
        QString cloneName;
        // A Qt database connection may be used only in the thread that opened it, so the helper
        // clones one here.
        if (withCache) {
            connection = dbConnection();
            cloneName = connection.cloneConnection();
            // Without a clone the helper takes no chunk; the other threads do its share.
            if (cloneName.isEmpty())
                return;
        }
        {
            // In a block of its own: the helper and its tables must be gone before the cloned
            // connection is removed below.
            OV_ValidationWorker helper;
            // The direct connection collects the errors in the helper's thread. They are emitted
            // later, from the thread of the calling worker.
            connect(&helper, &OV_ValidationWorker::error, &helper,
                    [&helperErrors](const OV_Error &error) { helperErrors.append(error); }, Qt::DirectConnection);
            if (withCache)
                helper.setDbConnection(connection);
            helper.m_ownerCancelled = &m_cancelled;
            helper.m_skipDeleted = m_skipDeleted;
            // The limits and variables come before compileChecks, which already runs script code.
            helper.m_scriptArticle->setTimeLimit(timeLimit);
            helper.m_scriptArticle->setMemoryLimit(memoryLimit);
            helper.m_scriptArticle->addVariables(variables);
            if (withCache)
                helper.ensureArticleCache();
            helper.m_scriptArticle->setChecks(helper.compileChecks(checks));
            helper.m_scriptArticle->setDefinitions(definitions);
            // The packages of the whole list, already sorted; the stable sort in prepareList
            // leaves their order alone.
            helper.setPackages(packages);
            helper.m_wholeList = whole;
            helper.m_fixedWholeList = true;
            helper.m_articleStarted = articleStarted;
            if (helper.prepareList(whole))
                takeChunks(helper);
            // The helpers finish at different times and append to one list.
            std::lock_guard<std::mutex> lock(stoppedMutex);
            stopped.append(helper.m_scriptArticle->stoppedChecks());
        }
        // The handle must be given up first: removeDatabase expects that no copy of the connection
        // is still in use.
        connection = Orvelo_DB_Connection();
        if (!cloneName.isEmpty())
            QSqlDatabase::removeDatabase(cloneName);
    };

    {
        QThreadPool pool;
        // One thread fewer than workers, because this thread works too: 4 workers are 3 helpers
        // and this one.
        pool.setMaxThreadCount(workers - 1);
        for (int s = 1; s < workers; ++s)
            pool.start([&runHelper, &errors, s] { runHelper(errors[size_t(s)]); });
        // This worker's engine takes chunks too, and runs whatever a helper
        // without a connection of its own left.
        m_articleStarted = articleStarted;
        takeChunks(*this);
        // The helpers use local variables of this method by reference, and the chunks may be read
        // only once all of them are done.
        pool.waitForDone();
        // The callback refers to locals of this call; left in place, the next run would use them
        // after they are gone.
        m_articleStarted = nullptr;
    }
    // Clears what a cancelled chunk left behind; the findings of finished chunks have already been
    // taken.
    m_scriptArticle->clearFindings();
    for (const QList<OV_Error> &helperErrors : errors) {
        for (const OV_Error &e : helperErrors) {
            m_lastError = e;
            Q_EMIT error(e);
        }
    }
    // All or nothing: a single chunk that was not run would leave a gap in the findings.
    if (cancelRequested()
        || std::any_of(chunks.cbegin(), chunks.cend(), [](const SliceChunk &chunk) { return !chunk.ran; }))
        return {};

    // The chunks' articles (a check may have written to them) back into the
    // list, and the findings in list order.
    QList<OV_ValidationError> findings;
    qsizetype findingCount = 0;
    for (const SliceChunk &chunk : chunks)
        findingCount += chunk.findings.size();
    findings.reserve(findingCount);
    QList<Orvelo_Artikel> merged;
    // How many articles passed is not known yet, so room is reserved only when all are kept.
    merged.reserve(keepPassed ? 0 : whole.size());
    for (SliceChunk &chunk : chunks) {
        // Moved out: a finding's texts change hands without being counted.
        for (OV_ValidationError &finding : chunk.findings)
            findings.append(std::move(finding));
        chunk.findings = QList<OV_ValidationError>();
        merged.append(keepPassed ? chunk.passed : chunk.articles);
    }
    articles = merged;
    // Adds this worker's own stopped checks to those of the helpers; withRunFindings sorts out
    // duplicates.
    stopped.append(m_scriptArticle->stoppedChecks());
    return withRunFindings(std::move(findings), stopped);
}

// Does a whole run for one assortment: the profile's options, the articles, the checks, the
// validation. A null profile id takes the checks from the profiles of the assortment's target
// systems.
QList<OV_ValidationError> OV_ValidationWorker::loadAssortmentArticles(const QUuid &assortmentId, const QUuid &profileId)
{
    const QList<OV_ValidationProfileEntry> profiles = geValidationProfile(profileId);
    // Without a stored profile: all articles, pool and assortment data merged.
    const bool withoutDeleted = profiles.isEmpty() ? false : profiles.first().withoutDeletedArticles();
    const bool merge = profiles.isEmpty() ? true : profiles.first().mergePoolAndAssortmentData();
    QHash<QString, Orvelo_Artikel> loaded;
    bool found = false;
    // With one worker the parallel loader is not tried, and found stays false. The other loader
    // below then does the work, as it does when the parallel one finds no such assortment. After a
    // failed parallel load it is not tried.
    bool ok = m_workerCount < 2 || loadAssortmentInParallel(assortmentId, withoutDeleted, merge, &loaded, &found);
    if (ok && !found) {
        Orvelo_Assortment assortment;
        assortment.setId(assortmentId);
        ok = prepareAssortment(assortment, &loaded, true, true, withoutDeleted, merge ? 1 : 0);
    }
    if (!ok)
        report(QStringLiteral("load Assortment failed "), QString());
    // Asked here so that a cancel during loading does not go on to read and compile the checks.
    if (m_cancelled.load())
        return {};
    if (profileId.isNull())
        loadTargetSystemProfiles(assortmentId);
    else
        loadProfiles({profileId});
    // In EAN order (the loader's map has no order of its own).
    QMap<QString, Orvelo_Artikel> byEan;
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        byEan.insert(it.key(), it.value());
    QList<Orvelo_Artikel> articles = byEan.values();
    return validateArticles(articles, false);
}

// True with found false means that no such assortment is stored; false means a failure that has
// already been reported.
bool OV_ValidationWorker::loadAssortmentInParallel(const QUuid &assortmentId, bool notDeletedOnly, bool merge,
                                                   QHash<QString, Orvelo_Artikel> *loaded, bool *found)
{
    // The steps of the import worker's loader with details, the details
    // read last, before the base articles' data is merged in.
    *found = false;
    Q_EMIT setLabelText(tr("Preparing assortment..."));
    forwardArticleProgress();
    Orvelo_Assortment_Db_Object *assortments = assortmentTable();
    QList<Orvelo_Assortment> stored;
    if (!assortments->select(stored, QVariantList{QVariant(assortmentId)}, Orvelo_Assortment_Db_Object::ByIdAll)) {
        reportTableError(assortments->lastError(), assortments->lastErrorDetail());
        return false;
    }
    if (stored.isEmpty())
        return true;
    *found = true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    QList<Orvelo_Artikel> articles;
    const bool ok = notDeletedOnly ? table->selectActiveArticles(articles, assortmentId, false)
                                   : table->selectArticles(articles, assortmentId, false);
    if (!ok) {
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    // Many articles can share a base article: bases A, A and none give the one id A.
    QList<QUuid> baseIds;
    QSet<QUuid> seen;
    for (const Orvelo_Artikel &article : std::as_const(articles)) {
        const QUuid base = article.baseArticleId();
        if (!base.isNull() && !seen.contains(base)) {
            seen.insert(base);
            baseIds.append(base);
        }
    }
    Q_EMIT setLabelText(tr("Loading assortment..."));
    QList<Orvelo_Artikel> bases;
    if (!table->selectByIds(baseIds, bases, false)) {
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    // Both lists need their details before the merge below, which draws on the base articles. When
    // the first read fails, the second is not started.
    if (!loadDetailsInParallel(articles) || !loadDetailsInParallel(bases))
        return false;
    QHash<QUuid, Orvelo_Artikel> basesById;
    for (const Orvelo_Artikel &base : std::as_const(bases))
        basesById.insert(base.id(), base);
    Orvelo_Artikel::resolveOriginAndPackages(articles, basesById, 2, merge);
    // The map is keyed by EAN: of two articles with the same EAN the later one stays.
    for (const Orvelo_Artikel &article : std::as_const(articles))
        loaded->insert(article.ean(), article);
    return true;
}

// When the list is split, it is replaced only after every part was read; after a failure it still
// holds the articles without the parts' details.
bool OV_ValidationWorker::loadDetailsInParallel(QList<Orvelo_Artikel> &articles)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    const int parts = int(std::min<qsizetype>(m_workerCount, articles.size() / minArticlesPerWorker));
    // Too few articles for two parts, or one worker: read in place on this worker's connection.
    if (parts < 2) {
        if (table->loadDynamicArticleData(articles))
            return true;
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    // Consecutive parts, each read on a connection of its own; a part whose
    // thread got no connection is read here afterwards.
    struct Part
    {
        QList<Orvelo_Artikel> articles;
        QString error;
        QString detail;
        // Two flags, because a part without a connection is tried again here, while one whose read
        // failed ends the load.
        bool connected = false;
        bool read = false;
    };
    std::vector<Part> pieces(static_cast<size_t>(parts));
    // The bounds are computed from the whole size, so rounding loses no article: 10 articles in 3
    // parts start at 0, 3 and 6 and have 3, 3 and 4.
    for (int p = 0; p < parts; ++p) {
        const qsizetype first = articles.size() * p / parts;
        pieces[size_t(p)].articles = articles.mid(first, articles.size() * (p + 1) / parts - first);
    }
    const auto readPart = [this](Part &part) {
        Orvelo_DB_Connection connection = dbConnection();
        const QString cloneName = connection.cloneConnection();
        if (cloneName.isEmpty())
            return;
        part.connected = true;
        {
            // In an inner block, so the table is gone before its connection is removed; its error
            // texts are copied out for the same reason.
            Orvelo_Artikel_Db_Object own;
            own.setConnection(connection);
            part.read = own.loadDynamicArticleData(part.articles);
            if (!part.read) {
                part.error = own.lastError();
                part.detail = own.lastErrorDetail();
            }
        }
        connection = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(cloneName);
    };
    {
        QThreadPool pool;
        pool.setMaxThreadCount(parts - 1);
        for (int p = 1; p < parts; ++p)
            pool.start([&readPart, &pieces, p] { readPart(pieces[size_t(p)]); });
        // The first part is read on this thread with the worker's own table, while the pool reads
        // the others.
        Part &own = pieces.front();
        own.connected = true;
        own.read = table->loadDynamicArticleData(own.articles);
        pool.waitForDone();
    }
    QList<Orvelo_Artikel> joined;
    joined.reserve(articles.size());
    for (Part &part : pieces) {
        // Parts without a connection are read now, one after another. A helper's failure is in the
        // part itself, as its table is gone; the failure of the first part, or of a part read
        // here, is still in this worker's table and is reported below.
        if (!part.connected)
            part.read = table->loadDynamicArticleData(part.articles);
        else if (!part.read && &part != &pieces.front()) {
            reportTableError(part.error, part.detail);
            return false;
        }
        if (!part.read) {
            reportTableError(table->lastError(), table->lastErrorDetail());
            return false;
        }
        joined.append(part.articles);
    }
    articles = joined;
    return true;
}

// Makes the setting ready for a file name to be appended: "reports" becomes "reports/". An ending
// slash of either kind stays, and so does an empty or one-character setting.
QString OV_ValidationWorker::reportFolder(const QString &setting)
{
    QString path = setting;
    if (path.size() > 1 && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

// A null name leaves its part out together with the underscore, while an empty one keeps the
// underscore. Profile "A" without an assortment and number 2 gives "A_", the time, and then
// "_2_validation.csv".
QString OV_ValidationWorker::reportFileName(const QString &profileName, const QString &sortimentsId,
                                            const QString &herstellerKuerzel, const QDateTime &time, int number)
{
    QString name;
    if (!profileName.isNull())
        name += namePart(profileName) + QLatin1Char('_');
    if (!sortimentsId.isNull())
        name += namePart(sortimentsId) + QLatin1Char('_') + namePart(herstellerKuerzel) + QLatin1Char('_');
    name += time.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QLatin1Char('_') + QString::number(number)
        + QStringLiteral("_validation.csv");
    return name;
}

// Writes findings that are already there and returns the path of the report, or an empty text when
// none was written. A null assortment id is such a case and is not reported as an error.
QString OV_ValidationWorker::validateAndReport(const QList<OV_ValidationError> &findings, const QUuid &assortmentId,
                                               const QList<QUuid> &profileIds, int number)
{
    if (assortmentId.isNull())
        return QString();
    const QString folder = reportFolder(OV_PathSettings::instance()->value(OV_PathSettings::ValidationReport).toString());
    // The report's name comes from the profile and the assortment: a failed
    // read of either writes no report.
    QString profileName;
    // Only the first profile gives the report its name, however many were run.
    if (!profileIds.isEmpty()) {
        const OV_Result<QList<OV_ValidationProfileEntry>> profiles = store().profile(profileIds.first());
        if (!profiles) {
            report(tr("The validation report was not written: the validation profile could not be read: %1")
                       .arg(profiles.errorMessage()),
                   profiles.error().detail());
            return QString();
        }
        // A stored profile without a name gives empty text, not null, because reportFileName takes
        // null as no profile at all.
        if (!profiles->isEmpty())
            profileName = profiles->first().name().isNull() ? QStringLiteral("") : profiles->first().name();
    }
    if (!m_assortmentTable) {
        m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
        m_assortmentTable->setConnection(dbConnection());
    }
    QString sortimentsId;
    QString kuerzel;
    QList<Orvelo_Assortment> assortments;
    if (!m_assortmentTable->select(assortments, {assortmentId}, Orvelo_Assortment_Db_Object::ByIdAll)) {
        report(tr("The validation report was not written: the assortment could not be read: %1")
                   .arg(OV_TableFailure(*m_assortmentTable).message()),
               m_assortmentTable->lastErrorDetail());
        return QString();
    }
    if (!assortments.isEmpty()) {
        sortimentsId = assortments.first().sortimentsId();
        // The same distinction for the assortment: found without an id is empty, not found stays
        // null.
        if (sortimentsId.isNull())
            sortimentsId = QStringLiteral("");
        kuerzel = assortments.first().herstellerKuerzel();
    }
    const QString path =
        folder + reportFileName(profileName, sortimentsId, kuerzel, QDateTime::currentDateTime(), number);
    return writeReport(findings, path) ? path : QString();
}

bool OV_ValidationWorker::writeReport(const QList<OV_ValidationError> &findings, const QString &path)
{
    Q_EMIT setLabelText(tr("Writing log file..."));
    // Written under a temporary name and renamed: a failed write leaves no file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        report(QStringLiteral("Can not write to file: %1").arg(path), QString());
        return false;
    }
    // UTF-8 pieces into a buffer written out when full: one text of the
    // whole report would hold every line twice over (UTF-16, then UTF-8).
    constexpr qsizetype flushAt = 1 << 20;
    QByteArray buffer;
    // The extra 4096 bytes give the line that crosses the limit room to fit without the buffer
    // growing.
    buffer.reserve(flushAt + 4096);
    // The columns stand in the order in which the loop appends the values.
    buffer += "EAN;ArtikelNummerHst;TEXT1;ErrorMessage;UserDefinedErrorMessage;ValidationEntryName\r\n";
    bool written = true;
    for (const OV_ValidationError &finding : findings) {
        buffer += finding.ean().toUtf8();
        buffer += ';';
        buffer += finding.value(OV_ValidationError::FieldManufacturerNumber).toString().toUtf8();
        buffer += ';';
        buffer += finding.value(OV_ValidationError::FieldText1).toString().toUtf8();
        buffer += ';';
        buffer += finding.error().toUtf8();
        buffer += ';';
        buffer += finding.customerError().toUtf8();
        buffer += ';';
        buffer += finding.entryName().toUtf8();
        buffer += "\r\n";
        // resize(0) keeps the reserved memory for the next lines, where clear() would give it
        // back.
        if (buffer.size() >= flushAt) {
            // After one failed write no other is tried, and the failure is kept until the end.
            written = written && file.write(buffer) == buffer.size();
            buffer.resize(0);
        }
    }
    written = written && file.write(buffer) == buffer.size();
    // After cancelWriting, commit() returns false and drops the temporary file, so failed writes
    // and a failed rename are reported in the same place.
    if (!written)
        file.cancelWriting();
    if (!file.commit()) {
        report(QStringLiteral("Can not write to file: %1").arg(path), QString());
        return false;
    }
    return true;
}
