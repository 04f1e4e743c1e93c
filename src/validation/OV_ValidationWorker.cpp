#include "validation/OV_ValidationWorker.h"

#include "articlelist/OV_ArticleCache.h"
#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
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

#include <algorithm>

namespace {
namespace valworker {

constexpr int workerCode = OV_Error::WorkerErrorCode;

// A name part taken from data, safe as part of a file name.
QString namePart(const QString &text)
{
    return text.isEmpty() ? text : OV_PathHelper::cleanPart(text);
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
    // A sparse set of kept objects holds the chunks, whose free slots are
    // then reused; it is invisible to scripts (no global names it).
    m_heapAnchors = m_engine.evaluate(QStringLiteral(
        "(function () { var kept = []; for (var i = 0; i < 131072; ++i) {"
        " var o = { n: i }; if ((i & 63) === 0) kept.push(o); } return kept; })()"));
}

OV_ValidationWorker::~OV_ValidationWorker()
{
    if (m_scriptArticle)
        m_scriptArticle->setArticleCache(nullptr);
}

void OV_ValidationWorker::setDbConnection(const Orvelo_DB_Connection &connection)
{
    OV_ImportWorker::setDbConnection(connection);
    m_store.reset();
    m_assortmentTable.reset();
    m_articleTable.reset();
}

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

void OV_ValidationWorker::canceled()
{
    Q_EMIT setLabelText(tr("Canceling..."));
    m_cancelled.store(true);
}

QList<OV_ValidationProfileEntry> OV_ValidationWorker::geValidationProfile(const QUuid &profileId)
{
    const QList<OV_ValidationProfileEntry> profiles = store().profile(profileId);
    if (!store().lastError().isEmpty())
        report(QStringLiteral("OV_ValidationWorker::geValidationProfile error : %1").arg(store().lastError()),
               store().lastError());
    return profiles;
}

QMap<QUuid, OV_ValidationDefEntry>
OV_ValidationWorker::loadValidationProfile(const QList<OV_ValidationProfileEntry> &profiles)
{
    QMap<QUuid, OV_ValidationDefEntry> checks;
    if (profiles.isEmpty())
        return checks;
    // Every profile's links (one read per profile: a driver-independent result).
    QList<QUuid> groupIds;
    QSet<QUuid> seen;
    for (const OV_ValidationProfileEntry &profile : profiles) {
        const QList<OV_ValidationProfileToGroup> links = store().links(profile.id());
        if (!store().lastError().isEmpty()) {
            report(QStringLiteral("OV_ValidationWorker::loadValidationProfile error : %1").arg(store().lastError()),
                   store().lastError());
            return {};
        }
        for (const OV_ValidationProfileToGroup &link : links) {
            if (!seen.contains(link.groupId())) {
                seen.insert(link.groupId());
                groupIds.append(link.groupId());
            }
        }
    }
    const QList<OV_ValidationDefEntry> rows = store().checksOfGroups(groupIds);
    for (const OV_ValidationDefEntry &check : rows)
        checks.insert(check.id(), check);
    if (!store().lastError().isEmpty())
        report(QStringLiteral("OV_ValidationWorker::loadValidationProfile error : %1").arg(store().lastError()),
               store().lastError());
    return checks;
}

QMap<QUuid, QJSValue> OV_ValidationWorker::compileChecks(const QMap<QUuid, OV_ValidationDefEntry> &checks)
{
    QMap<QUuid, QJSValue> compiled;
    for (auto it = checks.cbegin(); it != checks.cend(); ++it) {
        m_scriptArticle->addVariables(it.value().variables());
        const QJSValue function = m_scriptArticle->evaluate(it.value().finalScript());
        if (function.isCallable())
            compiled.insert(it.key(), function);
    }
    return compiled;
}

void OV_ValidationWorker::loadProfiles(const QList<QUuid> &profileIds)
{
    QList<OV_ValidationProfileEntry> profiles;
    for (const QUuid &id : profileIds)
        profiles.append(geValidationProfile(id));
    const QMap<QUuid, OV_ValidationDefEntry> checks = loadValidationProfile(profiles);
    const QMap<QUuid, QJSValue> compiled = compileChecks(checks);
    if (!m_articleCache && !m_scriptArticle->articleCache()) {
        m_articleCache = std::make_unique<OV_ArticleCache>();
        if (!m_articleTable) {
            m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
            m_articleTable->setConnection(dbConnection());
        }
        if (!m_assortmentTable) {
            m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
            m_assortmentTable->setConnection(dbConnection());
        }
        m_articleCache->setTableObjects(m_articleTable.get(), m_assortmentTable.get());
        m_scriptArticle->setArticleCache(m_articleCache.get());
    }
    QHash<QUuid, OV_ValidationDefEntry> definitions;
    for (auto it = checks.cbegin(); it != checks.cend(); ++it)
        definitions.insert(it.key(), it.value());
    m_scriptArticle->setChecks(compiled);
    m_scriptArticle->setDefinitions(definitions);
}

QList<QUuid> OV_ValidationWorker::loadTargetSystemProfiles(const QUuid &assortmentId)
{
    // On this thread's connection, not through the main thread's objects.
    OV_AssortmentXTargetSystem_DB_Object assortmentSystems;
    assortmentSystems.setConnection(dbConnection());
    QList<OrveloItem> links;
    if (!assortmentSystems.select(links, {assortmentId}, OV_AssortmentXTargetSystem_DB_Object::WhereByAssortment))
        report(QStringLiteral("OV_ValidationWorker::loadTargetSystemProfiles error : %1").arg(assortmentSystems.lastError()),
               assortmentSystems.lastErrorDetail());
    QVariantList systems;
    for (const OrveloItem &link : std::as_const(links))
        systems.append(link.value(OV_AssortmentXTargetSystem_DB_Object::FieldTargetSystemId));
    QList<QUuid> profileIds;
    if (!systems.isEmpty()) {
        OV_TargetSystemToValidationProfile_Db_Object systemProfiles;
        systemProfiles.setConnection(dbConnection());
        QList<OV_TargetSystemToValidationProfile> rows;
        if (!systemProfiles.selectByValues(rows, {{QStringLiteral("TargetSystemId"), systems}}, int(systems.size()), 1))
            report(QStringLiteral("OV_ValidationWorker::loadTargetSystemProfiles error : %1").arg(systemProfiles.lastError()),
                   systemProfiles.lastErrorDetail());
        for (const OV_TargetSystemToValidationProfile &row : std::as_const(rows)) {
            const QUuid id = row.value(OV_TargetSystemToValidationProfile::FieldValidationProfileId).toUuid();
            if (!id.isNull() && !profileIds.contains(id))
                profileIds.append(id);
        }
    }
    if (profileIds.isEmpty()) {
        m_scriptArticle->setChecks({});
        m_scriptArticle->setDefinitions({});
        return profileIds;
    }
    loadProfiles(profileIds);
    return profileIds;
}

QList<OV_ValidationError> OV_ValidationWorker::validateArticles(QList<Orvelo_Artikel> &articles, bool keepPassed)
{
    if (!m_scriptArticle || articles.isEmpty())
        return {};
    m_scriptArticle->clearFindings();
    if (m_scriptArticle->articleCache())
        m_scriptArticle->articleCache()->preload(articles);

    OV_JSArticle::PackageMap packages;
    for (const Orvelo_Artikel &article : std::as_const(articles)) {
        const QString outer = article.value(QStringLiteral("UMVERPACKUNGEAN")).toString();
        if (outer.isEmpty())
            continue;
        packages[outer].append({article.id(), article.value(QStringLiteral("UMVERPACKUNGANZAHL")).toInt(),
                                article.value(QStringLiteral("UMVERPACKUNGEINHEIT")).toString()});
    }
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        if (m_cancelled.load())
            return {};
        std::stable_sort(it->begin(), it->end(), [](const OV_JSArticle::PackageEntry &l, const OV_JSArticle::PackageEntry &r) {
            return l.count < r.count;
        });
    }
    m_scriptArticle->setPackages(packages);
    Q_EMIT setLabelText(tr("Validating articles..."));

    const int total = int(articles.size());
    QList<Orvelo_Artikel> passed;
    for (int j = 0; j < total; ++j) {
        if (m_cancelled.load())
            break;
        Q_EMIT articlesValidated(j, total);
        Orvelo_Artikel &article = articles[j];
        bool ok = true;
        if (!(m_skipDeleted && article.value(QStringLiteral("Deleted")).toBool())) {
            m_scriptArticle->setArticle(&article, &m_engine);
            m_scriptArticle->setAssortmentId(article.assortmentId());
            ok = m_scriptArticle->runChecks();
        }
        if (keepPassed && ok)
            passed.append(article);
    }
    // The article under test (and the wrappers of its last checks) must not
    // outlive the caller's list.
    m_scriptArticle->setArticle(nullptr, nullptr);
    if (m_cancelled.load()) {
        m_scriptArticle->clearFindings();
        return {};
    }
    if (keepPassed)
        articles = passed;
    return m_scriptArticle->findings();
}

QList<OV_ValidationError> OV_ValidationWorker::loadAssortmentArticles(const QUuid &assortmentId, const QUuid &profileId)
{
    const QList<OV_ValidationProfileEntry> profiles = geValidationProfile(profileId);
    // Without a stored profile: all articles, pool and assortment data merged.
    const bool withoutDeleted = profiles.isEmpty() ? false : profiles.first().withoutDeletedArticles();
    const bool merge = profiles.isEmpty() ? true : profiles.first().mergePoolAndAssortmentData();
    Orvelo_Assortment assortment;
    assortment.setId(assortmentId);
    QHash<QString, Orvelo_Artikel> loaded;
    if (!prepareAssortment(assortment, &loaded, true, true, withoutDeleted, merge ? 1 : 0))
        report(QStringLiteral("load Assortment failed "), QString());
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

QString OV_ValidationWorker::reportFolder(const QString &setting)
{
    QString path = setting;
    if (path.size() > 1 && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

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

QString OV_ValidationWorker::validateAndReport(const QList<OV_ValidationError> &findings, const QUuid &assortmentId,
                                               const QList<QUuid> &profileIds, int number)
{
    if (assortmentId.isNull())
        return QString();
    const QString folder = reportFolder(OV_PathSettings::instance()->value(OV_PathSettings::ValidationReport).toString());
    QString profileName;
    if (!profileIds.isEmpty()) {
        const QList<OV_ValidationProfileEntry> profiles = store().profile(profileIds.first());
        if (!profiles.isEmpty())
            profileName = profiles.first().name().isNull() ? QStringLiteral("") : profiles.first().name();
    }
    if (!m_assortmentTable) {
        m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
        m_assortmentTable->setConnection(dbConnection());
    }
    QString sortimentsId;
    QString kuerzel;
    const QList<Orvelo_Assortment> assortments =
        m_assortmentTable->select({assortmentId}, Orvelo_Assortment_Db_Object::ByIdAll);
    if (!assortments.isEmpty()) {
        sortimentsId = assortments.first().sortimentsId();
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
    const QString sep = QStringLiteral(";");
    QString text = QStringLiteral("EAN%1ArtikelNummerHst%1TEXT1%1ErrorMessage%1UserDefinedErrorMessage%1ValidationEntryName\r\n")
                       .arg(sep);
    for (const OV_ValidationError &finding : findings) {
        text += finding.ean() + sep + finding.value(OV_ValidationError::FieldManufacturerNumber).toString() + sep
            + finding.value(OV_ValidationError::FieldText1).toString() + sep + finding.error() + sep
            + finding.customerError() + sep + finding.entryName() + QStringLiteral("\r\n");
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        report(QStringLiteral("Can not write to file: %1").arg(path), QString());
        return false;
    }
    return true;
}
