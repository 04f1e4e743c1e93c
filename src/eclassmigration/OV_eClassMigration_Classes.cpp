/*
 * Moves the class assignments of articles from one release of a class system to the next, one
 * release step at a time. A step reads the rules, sorts the articles into default, move, join and
 * split groups, loads the target classes of these groups and builds the new rows in memory; only
 * then does it write, inside one transaction. The groups live in members that a step fills in this
 * order, while the manager's shared state carries the articles in and the results out. A failed
 * step puts the shared state back. The runnable at the end runs all this with the tables of its
 * run.
 */
#include "eclassmigration/OV_eClassMigration_Classes.h"

#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_Batches.h"
#include "eclassmigration/OV_eClassMigration_Log.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The id fields of class rows and of system rows have the same number, 10306, but are read from
// rows of different tables. They are kept as two constants so that one can change without the
// other.
constexpr int classRowIdField = 10306;
constexpr int classRowCodeField = 10310;
constexpr int classRowNameField = 10312;
constexpr int classSystemIdField = 10306;
constexpr int classSystemNameField = 10308;

QUuid classUuid(const QVariant &value)
{
    return OV_SqlDialect::variantToUuid(value);
}

// QHash has no fixed order, so the ids are sorted to make processing order and log the same from
// run to run. The result is also a separate list, which lets a caller change the hash while it
// walks the ids.
template<typename Value>
QList<QUuid> sortedIds(const QHash<QUuid, Value> &table)
{
    QList<QUuid> ids = table.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList sortedKeys(const QHash<QString, int> &counts)
{
    QStringList keys = counts.keys();
    keys.sort();
    return keys;
}

// Returns a reference to the manager's live state, so whatever is written through it is at once
// visible to other users of the manager. Code that needs a snapshot has to copy it, as migrateStep
// does.
OV_eClassMigration_ManagerData &shared()
{
    return OV_eClassMigration_Manager::instance()->state();
}

} // namespace

OV_eClassMigration_Classes::OV_eClassMigration_Classes()
    : classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
{
}

OV_eClassMigration_Classes::~OV_eClassMigration_Classes() = default;

// Only sets a flag, which migrate looks at between two release steps. A step already under way
// still runs to its end, with its transaction either kept or given up as a whole.
void OV_eClassMigration_Classes::cancel()
{
    cancelled = true;
}

int OV_eClassMigration_Classes::field(const char *name) const
{
    return OV_eClassMigration::fieldId(classificationDef, QLatin1String(name));
}

QString OV_eClassMigration_Classes::sourceName() const
{
    return sourceSystem.value(classSystemNameField).toString();
}

QString OV_eClassMigration_Classes::targetName() const
{
    return targetSystem.value(classSystemNameField).toString();
}

bool OV_eClassMigration_Classes::isNineXClass(const QString &code)
{
    // The code must consist of exactly eight digits with a 9 in the seventh place: 27242690
    // matches, 27242609 does not, and neither does a code with separators.
    static const QRegularExpression nineX(QRegularExpression::anchoredPattern(QStringLiteral("\\d{6}[9]\\d{1}")));
    return nineX.match(code).hasMatch();
}

// ---- the run ----

void OV_eClassMigration_Classes::migrate(int fromVersion, int toVersion)
{
    OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
    // From 5 to 8 this makes the steps 5 to 6, 6 to 7 and 7 to 8. With fromVersion not below
    // toVersion there is no step and just the closing signal is sent. A cancel or an error returns
    // early, without that signal.
    for (int n = fromVersion; n < toVersion; ++n) {
        if (cancelled)
            return;
        const OrveloItem source = shared().systemsByVersion.value(n);
        const OrveloItem target = shared().systemsByVersion.value(n + 1);
        // Both ends of the step are checked before anything is changed. A release the manager does
        // not know comes out of the hash as a default item, whose id is null, and so ends here as
        // well.
        for (const auto &[release, row] : {std::pair{n, source}, std::pair{n + 1, target}}) {
            if (classUuid(row.value(classSystemIdField)).isNull()) {
                emit sendError(tr("The release %1 is not stored.").arg(release));
                emit sendErrorMessage(tr("Error while migration from \"%1\" to \"%2\"")
                                          .arg(shared().versionNames.value(n), shared().versionNames.value(n + 1)));
                return;
            }
        }
        // These two lists hold the results of a single step. Without the clearing, insertIntoDB
        // would write the rows of the previous step a second time, and its split cases would be
        // filed under the wrong release.
        newClassifications.clear();
        splitResults.clear();
        currentVersion = n;
        const QString s = source.value(classSystemNameField).toString();
        const QString t = target.value(classSystemNameField).toString();
        migratedInfos.append(s + QStringLiteral("---->") + t);
        migratedInfos.append(QStringLiteral("---------------------------"));
        if (!migrateStep(source, target)) {
            emit sendErrorMessage(tr("Error while migration from \"%1\" to \"%2\"").arg(s, t));
            return;
        }
        migratedInfos.append(QStringLiteral("\n"));
        // Results are handed to the manager only after the step has succeeded. Class ids are filed
        // under the id of their system, split cases under the number of the source release.
        OV_eClassMigration_ManagerData &state = shared();
        state.targetClassIds.insert(classUuid(target.value(classSystemIdField)), targetClassIds);
        state.pendingSplits.insert(n, splitResults);
        state.sourceClassIds.insert(classUuid(source.value(classSystemIdField)), sourceClassIds);
        // The step has written its new rows to the database but has not added them to the shared
        // classifications, from which checkArticles of the next step takes its source rows. The
        // reload therefore has to come before the next turn of the loop.
        if (!manager->loadClassificationData(tables())) {
            emit sendErrorMessage(tr("Error while migration from \"%1\" to \"%2\"").arg(s, t));
            return;
        }
        emit sendLabelMessage(tr("Finished classes to system %1").arg(t));
    }
    emit migratedSystemsAndItems(migratedInfos, showInfo);
}

bool OV_eClassMigration_Classes::migrateStep(const OrveloItem &source, const OrveloItem &target)
{
    sourceSystem = source;
    targetSystem = target;
    classificationTable = tables().classifications();
    emit sendLabelMessage(tr("Migrating classes..."));
    // Returns directly instead of through stop(), because at this point neither the shared state
    // nor the rule maps have been touched.
    if (!tables().isOpen() || !classificationTable) {
        emit sendError(tr("Error while reading from db:\n%1").arg(tables().opened().errorMessage()));
        return false;
    }
    OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
    // A full copy, taken before sortRules, checkArticles and migrateClasses write to the shared
    // state. stop() puts it back, so a failed step leaves no half-filled entries there; the
    // database side is covered by the transaction further down.
    const OV_eClassMigration_ManagerData saved = manager->state();
    const auto stop = [&]() {
        manager->restoreState(saved);
        clearRules();
        return false;
    };
    if (!loadTargetModelCodes())
        return stop();
    // The base reports read errors by its own signal. The relay passes them on as sendError and
    // notes that one was sent, so that a failure is not reported twice. The lambda holds
    // references to locals of this function, so it is disconnected right after the read.
    bool ruleError = false;
    const QMetaObject::Connection relay =
        connect(this, &OV_eClassMigration_Base::sendErrorFromBase, this, [&](const QString &message) {
            ruleError = true;
            emit sendError(message);
        });
    const bool rulesRead = loadRules(classUuid(source.value(classSystemIdField)), QStringLiteral("CC"));
    disconnect(relay);
    if (!rulesRead) {
        if (!ruleError)
            emit sendError(tr("Error while reading the class rules of \"%1\".").arg(sourceName()));
        return stop();
    }
    // An empty rule set is an error and not a step without changes: with no rules checkArticles
    // would treat each source class as DEFAULT and carry its code over unchanged.
    if (ruleRows.isEmpty()) {
        emit sendError(tr("No class rules of \"%1\" are stored: import the rules of this release first.")
                           .arg(sourceName()));
        return stop();
    }
    // The order matters: sortRules compares with the target codes read above, and checkArticles
    // groups the articles by the maps that sortRules fills.
    sortRules();
    checkArticles();
    // One unit of progress for each of the four groups. It advances even when a group is empty and
    // its query is left out, so the display still reaches 4.
    emit itemsToProcess(4);
    emit itemsProcessed(0);
    emit sendLabelMessage(tr("Loading default classes..."));
    if (!defaultByArticle.isEmpty() && !loadDefaultClasses())
        return stop();
    emit itemsProcessed(1);
    emit sendLabelMessage(tr("Loading move classes..."));
    if (!moveByArticle.isEmpty() && !loadMoveClasses())
        return stop();
    emit itemsProcessed(2);
    emit sendLabelMessage(tr("Loading join classes..."));
    if (!joinByArticle.isEmpty() && !loadJoinClasses())
        return stop();
    emit itemsProcessed(3);
    emit sendLabelMessage(tr("Loading split classes..."));
    if (!splitByArticle.isEmpty() && !loadSplitClasses())
        return stop();
    emit itemsProcessed(4);
    // Builds rows in memory only. The database writes of the step all lie in the transaction
    // below, after the last read that can fail.
    migrateClasses();
    if (!loadSourceClassIds())
        return stop();
    OV_TransactionScope scope(tables().connection());
    // Old target rows go before the new ones come in, and the chain stops at the first failure.
    // Each of the three calls reports its own error.
    bool ok = deleteExistingClasses() && insertIntoDB() && resetSplitClassen();
    if (!ok)
        scope.fail();
    // end() is called in both cases, as the scope has to be closed after a failure too. Its own
    // error is reported only if the writes had succeeded; otherwise the user already has the
    // message of the write that failed.
    if (!scope.end() && ok) {
        ok = writeFailed(QStringLiteral("bool OV_eClassMigration_Classes::migrateStep(OrveloItem, OrveloItem)"),
                         tr("Error while insert into db:\n%1"), scope.lastError());
    }
    if (!ok)
        return stop();
    clearRules();
    return true;
}

// Collects the codes of the target system's classes for checkNineXClass, so it has to run before
// sortRules.
bool OV_eClassMigration_Classes::loadTargetModelCodes()
{
    QList<OrveloItem> rows;
    OV_ClassSystemClasses_Db_Object *classes = tables().classes();
    if (!classes->select(rows, {QVariant::fromValue(classUuid(targetSystem.value(classSystemIdField)))}, 1)) {
        emit sendError(tr("Error while reading from db:\n%1").arg(classes->lastError()));
        return false;
    }
    for (const OrveloItem &row : std::as_const(rows))
        targetModelCodes.append(row.value(classRowCodeField).toString());
    return true;
}

void OV_eClassMigration_Classes::sortRules()
{
    // Looks up the column number by name. With the columns of kind "CC" this gives 2 for the
    // source and 4 for the target code; 0 is just the fallback for a name that is not there.
    const int sourceColumn = ruleColumns.key(QStringLiteral("CodedNameSourceRelease"), 0);
    const int targetColumn = ruleColumns.key(QStringLiteral("CodedNameTargetRelease"), 0);
    OV_eClassMigration_Log::debug(
        QStringLiteral("Column in file for \"CodedNameSourceRelease\" is %1").arg(sourceColumn));
    OV_eClassMigration_Log::debug(
        QStringLiteral("Column in file for \"CodedNameTargetRelease\" is %1").arg(targetColumn));
    OV_eClassMigration_ManagerData &state = shared();
    const int release = state.versionNumbers.value(sourceName(), currentVersion);
    QList<int> rows = ruleRows.keys();
    std::sort(rows.begin(), rows.end());
    for (int number : std::as_const(rows)) {
        const QHash<int, QString> &row = ruleRows[number];
        const QString source = row.value(sourceColumn);
        QString target = row.value(targetColumn);
        // Has to come before the command is looked at, since the check may replace target and the
        // maps below must store the replaced code. The contains test keeps a source class that
        // occurs in several rules from being listed twice for the release.
        if (checkNineXClass(source, target) && !state.nineXSourceClasses.value(release).contains(source))
            state.nineXSourceClasses[release].append(source);
        // Upper case lets "Move" count as "MOVE". For MOVE and JOIN a later row with the same
        // source replaces the earlier one, while SPLIT gathers: rows A to B and A to C give
        // splitRules[A] = B, C. Rows with another command are passed over, which leaves their
        // source class to be handled as DEFAULT.
        const QString command = row.value(0).toUpper();
        if (command == QLatin1String("MOVE"))
            moveRules.insert(source, target);
        else if (command == QLatin1String("JOIN"))
            joinRules.insert(source, target);
        else if (command == QLatin1String("SPLIT"))
            splitRules[source].append(target);
    }
    OV_eClassMigration_Log::info(QStringLiteral("%1 MOVE found in file").arg(moveRules.size()));
    OV_eClassMigration_Log::info(QStringLiteral("%1 JOIN found in file").arg(joinRules.size()));
    OV_eClassMigration_Log::info(QStringLiteral("%1 SPLIT found in file").arg(splitRules.size()));
}

// Keeps a class where it is if a rule would send it to a class with 9 in the seventh place
// although its own code still exists in the target system. Example: for source 27242601 and target
// 27242690, target becomes 27242601 if the target system has that code. True is returned only if
// target was changed.
bool OV_eClassMigration_Classes::checkNineXClass(const QString &source, QString &target)
{
    if (isNineXClass(source) || !isNineXClass(target))
        return false;
    OV_eClassMigration_Log::debug(QStringLiteral("Target is a 9X class: %1 -> %2").arg(source, target));
    if (targetModelCodes.contains(source)) {
        OV_eClassMigration_Log::debug(QStringLiteral("Changed %1 to %2").arg(target, source));
        target = source;
        return true;
    }
    OV_eClassMigration_Log::debug(QStringLiteral("Source class does not exists in model of the target version"));
    return false;
}

void OV_eClassMigration_Classes::checkArticles()
{
    const QString s = sourceName();
    const QString t = targetName();
    emit sendLabelMessage(tr("Checking for system %1 in articles").arg(s));
    alreadyMigratedCounts.clear();
    OV_eClassMigration_ManagerData &state = shared();
    const int systemField = field("System");
    const int statusField = field("MigrationStatus");
    const int codeField = field("GroupId");
    // The loop removes and replaces entries of state.classifications, so it walks a separate list
    // of ids and works on a copy of each article's rows.
    for (const QUuid &articleId : sortedIds(state.classifications)) {
        const QHash<QUuid, OrveloItem> rows = state.classifications.value(articleId);
        const QString ean = state.articles.value(articleId).ean();
        bool hasTarget = false;
        bool sourceMarked = false;
        for (const OrveloItem &row : rows) {
            const QString system = row.value(systemField).toString();
            hasTarget = hasTarget || system == t;
            sourceMarked = sourceMarked || (system == s && OV_eClassMigration::isMigrated(row.value(statusField)));
        }
        // Without deleteExisting an article that has a target row is left alone. With it, such an
        // article is skipped only if migrateMigrated is off and its source row is marked as
        // migrated; with both switches on, nothing is skipped.
        const bool skip = !deleteExisting ? hasTarget : (!state.migrateMigrated && hasTarget && sourceMarked);
        if (skip) {
            ++existingTargetCounts[tr("\"%1\" system already in %2 products").arg(t)];
            OV_eClassMigration_Log::info(tr("Product %1 already has system \"%2\"").arg(ean, t));
            continue;
        }
        bool hasSource = false;
        QHash<QUuid, OrveloItem> kept;
        for (const QUuid &id : sortedIds(rows)) {
            const OrveloItem &row = rows[id];
            const QString system = row.value(systemField).toString();
            // A source row already handled is left out of kept, so it disappears from the shared
            // classifications and gets into no group. It still counts as a source, or the article
            // would be reported as lacking the system. A resumed run logs these rows but does not
            // count them.
            if (system == s && state.alreadyMigrated.value(articleId).contains(id)) {
                const QString text = tr("\"%1\"  has already been migrated for %2 products").arg(s);
                if (!resumed)
                    ++alreadyMigratedCounts[text];
                OV_eClassMigration_Log::info(text);
                hasSource = true;
                continue;
            }
            kept.insert(id, row);
            if (system == s) {
                hasSource = true;
                const QString code = row.value(codeField).toString();
                // Filed by code across articles: the list for a code ends up with the source rows
                // of all articles in that class that were not skipped. appendCommand and
                // migrateSplit link this list to each new row.
                sourceClassificationsByCode[code].append(row);
                const auto info = [&](const char *text) {
                    if (OV_eClassMigration_Log::infoOn())
                        OV_eClassMigration_Log::info(QLatin1String(text).arg(code, articleId.toString()));
                };
                // The first map that knows the code decides, in the order MOVE, JOIN, SPLIT. A
                // code found in none keeps its value in the target system, which is what the
                // DEFAULT group stands for.
                if (moveRules.contains(code)) {
                    info("Class %1 will be MOVED for articleId %2");
                    moveByArticle.insert(articleId, {{code, moveRules.value(code)}});
                } else if (joinRules.contains(code)) {
                    info("Class %1 will be JOINED for articleId %2");
                    joinByArticle.insert(articleId, {{code, joinRules.value(code)}});
                } else if (splitRules.contains(code)) {
                    info("Class %1 will be SPLIT for articleId %2");
                    splitByArticle.insert(articleId, {{code, splitRules.value(code)}});
                } else {
                    info("Class %1 is DEFAULT for articleId %2");
                    defaultByArticle.insert(articleId, code);
                }
                sourceClassificationByArticle.insert(articleId, row);
                state.sourceClassificationsBySystem[s].append(row);
                if (!sourceCodes.contains(code))
                    sourceCodes.append(code);
            } else if (system == t) {
                // Remembered for deleteExistingClasses. With deleteExisting off the loop does not
                // get here for such an article, because it was skipped above.
                existingTargetsByArticle.insert(articleId, {{t, row}});
            }
        }
        // An article with no rows left is taken out altogether, so migrateClasses does not visit
        // it.
        if (kept.isEmpty())
            state.classifications.remove(articleId);
        else
            state.classifications.insert(articleId, kept);
        if (!hasSource) {
            ++missingSystemCounts[tr("System %1 not in %2 products").arg(s)];
            OV_eClassMigration_Log::info(QStringLiteral("Product %1 has no system %2").arg(ean, s));
        }
    }
    reportCounts();
}

void OV_eClassMigration_Classes::reportCounts()
{
    // The keys are texts with one placeholder left open, and the count fills it. "System %1 not in
    // %2 products" becomes "System X not in %2 products" when counted and, after three articles,
    // "System X not in 3 products" here.
    for (const QHash<QString, int> *counts : {&missingSystemCounts, &alreadyMigratedCounts, &existingTargetCounts}) {
        for (const QString &key : sortedKeys(*counts)) {
            const QString line = key.arg(counts->value(key));
            OV_eClassMigration_Log::info(line);
            migratedInfos.append(line);
        }
    }
}

bool OV_eClassMigration_Classes::loadTargetClasses(const QStringList &codes, QList<OrveloItem> &out)
{
    OV_ClassSystemClasses_Db_Object *classes = tables().classes();
    QVariantList values;
    for (const QString &code : codes)
        values.append(code);
    const QVariantList systemId{QVariant::fromValue(classUuid(targetSystem.value(classSystemIdField)))};
    // The 1 keeps room for the system id, which is bound in each statement beside the codes.
    for (const QVariantList &part : OV_eClassMigration::batches(values, OV_eClassMigration::keysPerBatch(*classes, 1))) {
        if (!classes->selectByValues(out, {{QStringLiteral("SystemId"), systemId}, {QStringLiteral("ClassCode"), part}},
                                     int(part.size()), 3)) {
            emit sendError(tr("Error while reading from db:\n%1").arg(classes->lastError()));
            return false;
        }
    }
    return true;
}

// Many articles share a class, so codes are made unique first to keep the query small. A code that
// the target system lacks is no error: it gets no entry in targets, and the new row later takes
// its description from a default item.
bool OV_eClassMigration_Classes::loadClassesInto(const QStringList &codes, QHash<QString, OrveloItem> &targets)
{
    QStringList unique = codes;
    unique.removeDuplicates();
    unique.sort();
    QList<OrveloItem> rows;
    if (!loadTargetClasses(unique, rows))
        return false;
    for (const OrveloItem &row : std::as_const(rows)) {
        targetClassIds.append(classUuid(row.value(classRowIdField)));
        targets.insert(row.value(classRowCodeField).toString(), row);
    }
    return true;
}

bool OV_eClassMigration_Classes::loadDefaultClasses()
{
    return loadClassesInto(defaultByArticle.values(), defaultTargets);
}

bool OV_eClassMigration_Classes::loadMoveClasses()
{
    QStringList codes;
    for (const auto &entry : std::as_const(moveByArticle))
        codes.append(entry.values());
    return loadClassesInto(codes, moveTargets);
}

bool OV_eClassMigration_Classes::loadJoinClasses()
{
    QStringList codes;
    for (const auto &entry : std::as_const(joinByArticle))
        codes.append(entry.values());
    return loadClassesInto(codes, joinTargets);
}

bool OV_eClassMigration_Classes::loadSplitClasses()
{
    // A split has several targets for one source, hence the inner loop; the classes of all
    // candidates are loaded, as each candidate row needs its description.
    QStringList codes;
    for (const auto &entry : std::as_const(splitByArticle)) {
        for (const QStringList &targets : entry)
            codes.append(targets);
    }
    return loadClassesInto(codes, splitTargets);
}

void OV_eClassMigration_Classes::migrateClasses()
{
    splitSourcesToReset.clear();
    emit sendLabelMessage(tr("Migrating classes..."));
    emit itemsToProcess(100);
    emit itemsProcessed(0);
    const QList<QUuid> articles = sortedIds(shared().classifications);
    const qsizetype step = articles.size() / 100;
    int copied = 0;
    int percent = 0;
    QList<OrveloItem> newRows;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        const QUuid &articleId = articles.at(i);
        // The record is a member that the commands fill in part, either with one target or with a
        // list. Starting afresh for each article keeps the targets of the previous one out of it.
        currentRecord = OV_ClassMigration_Item();
        if (OV_eClassMigration_Log::infoOn())
            OV_eClassMigration_Log::info(QStringLiteral("Migrate class for articleId \"%1\"").arg(articleId.toString()));
        // At most one branch runs for an article. Splits are not counted as copied, because they
        // yield candidates and add nothing to newRows.
        if (defaultByArticle.contains(articleId)) {
            ++copied;
            migrateDefault(articleId, newRows);
        } else if (moveByArticle.contains(articleId)) {
            ++copied;
            migrateMove(articleId, newRows);
        } else if (joinByArticle.contains(articleId)) {
            ++copied;
            migrateJoin(articleId, newRows);
        } else if (splitByArticle.contains(articleId)) {
            migrateSplit(articleId);
        }
        // Below 100 articles step is 0; the first test then avoids a modulo by zero, and no
        // progress is sent from the loop.
        if (step > 0 && (i + 1) % step == 0)
            emit itemsProcessed(++percent);
    }
    migratedInfos.append(tr("%1 classes copied").arg(copied));
    for (const QString &key : sortedKeys(splitCounts)) {
        const QString line = key.arg(splitCounts.value(key));
        OV_eClassMigration_Log::info(line);
        migratedInfos.append(line);
    }
    newClassifications.append(newRows);
}

// Reads the ids of the source classes met in checkArticles, which must have filled sourceCodes
// before. With no codes there is no batch and no query, and the result is still true.
bool OV_eClassMigration_Classes::loadSourceClassIds()
{
    OV_ClassSystemClasses_Db_Object *classes = tables().classes();
    const QVariantList systemId{QVariant::fromValue(classUuid(sourceSystem.value(classSystemIdField)))};
    QList<OrveloItem> rows;
    for (const QVariantList &part :
         OV_eClassMigration::batches(sourceCodes, OV_eClassMigration::keysPerBatch(*classes, 1))) {
        if (!classes->selectByValues(rows, {{QStringLiteral("SystemId"), systemId}, {QStringLiteral("ClassCode"), part}},
                                     int(part.size()), 3)) {
            emit sendError(tr("Error while reading from db:\n%1").arg(classes->lastError()));
            return false;
        }
    }
    for (const OrveloItem &row : std::as_const(rows))
        sourceClassIds.append(classUuid(row.value(classRowIdField)));
    return true;
}

// Always returns false, so that a write can log, report and fail in one return statement. The text
// needs a %1 for the error, and function names the caller in the error log.
bool OV_eClassMigration_Classes::writeFailed(const QString &function, const QString &text, const QString &error)
{
    OV_eClassMigration_Log::info(QStringLiteral("Error while writing classes: \"%1\"").arg(error));
    OV_eClassMigration_Log::instance()->writeError(function, error);
    emit sendError(text.arg(error));
    return false;
}

bool OV_eClassMigration_Classes::deleteExistingClasses()
{
    if (!deleteExisting || existingTargetsByArticle.isEmpty())
        return true;
    emit sendLabelMessage(tr("Deleting existing classes..."));
    const int idField = field("Id");
    QVariantList ids;
    // The row ids are turned into the form the table's SQL expects, since they are bound by hand
    // below and do not pass through the table object.
    for (const QUuid &articleId : sortedIds(existingTargetsByArticle)) {
        for (const OrveloItem &row : existingTargetsByArticle.value(articleId))
            ids.append(classificationTable->uuidToSqlValue(classUuid(row.value(idField))));
    }
    if (ids.isEmpty())
        return true;
    OV_eClassMigration_Log::info(QStringLiteral("Deleting %1 classifications from DB").arg(ids.size()));
    const QString function = QStringLiteral("bool OV_eClassMigration_Classes::deleteExistingClasses()");
    for (const QVariantList &part : OV_eClassMigration::batches(ids, OV_eClassMigration::keysPerBatch(*classificationTable))) {
        // The query uses the connection on which migrateStep opened its transaction, so the
        // deletes are undone together with a failed insert. The statement is prepared for each
        // batch because the last one may need fewer placeholders.
        QSqlQuery query(tables().connection().database());
        if (!query.prepare(classificationTable->deleteSql(-1, int(part.size()))))
            return writeFailed(function, tr("Error while deleting from db:\n%1"), query.lastError().text());
        for (qsizetype i = 0; i < part.size(); ++i)
            query.bindValue(int(i), part.at(i));
        if (!query.exec())
            return writeFailed(function, tr("Error while deleting from db:\n%1"), query.lastError().text());
    }
    return true;
}

bool OV_eClassMigration_Classes::insertIntoDB()
{
    // Nothing to insert counts as success: a step whose articles are all splits has no new rows
    // and must not fail for that.
    if (newClassifications.isEmpty())
        return true;
    emit sendLabelMessage(tr("Insert into DB..."));
    OV_eClassMigration_Log::info(QStringLiteral("Insert %1 classes into DB").arg(newClassifications.size()));
    if (classificationTable->insertMulti(newClassifications))
        return true;
    return writeFailed(QStringLiteral("bool OV_eClassMigration_Classes::insertIntoDB()"),
                       tr("Error while insert into db:\n%1"), classificationTable->lastError());
}

// Writes the source rows of splits back with the created status that migrateSplit gave them.
// Without migrateMigrated the stored sources stay as they are. It runs last and in the same
// transaction as the insert.
bool OV_eClassMigration_Classes::resetSplitClassen()
{
    if (!shared().migrateMigrated || splitSourcesToReset.isEmpty())
        return true;
    emit sendLabelMessage(tr("Insert into DB..."));
    OV_eClassMigration_Log::info(QStringLiteral("Updating %1 classes into DB").arg(splitSourcesToReset.size()));
    if (classificationTable->update(splitSourcesToReset, -1))
        return true;
    return writeFailed(QStringLiteral("bool OV_eClassMigration_Classes::resetSplitClassen()"),
                       tr("Error while insert into db:\n%1"), classificationTable->lastError());
}

// Called after success and failure alike, so that the next step does not find articles or rules of
// this one. The class ids and split results are left out on purpose: migrate still reads them
// after migrateStep has returned.
void OV_eClassMigration_Classes::clearRules()
{
    moveRules.clear();
    joinRules.clear();
    splitRules.clear();
    defaultByArticle.clear();
    moveByArticle.clear();
    joinByArticle.clear();
    splitByArticle.clear();
    defaultTargets.clear();
    moveTargets.clear();
    joinTargets.clear();
    splitTargets.clear();
    existingTargetsByArticle.clear();
}

QList<OrveloItem> OV_eClassMigration_Classes::classesOfSystemByCodes(const QString &systemName,
                                                                    const QStringList &classCodes,
                                                                    OV_eClassMigration_Tables &tables)
{
    // The first system with this name is used. An unknown name or an empty code list gives an
    // empty result without a query on the classes.
    const QList<OV_ClassSystem> systems = tables.classSystems()->select({systemName}, OV_ClassSystem_Db_Object::ByName);
    if (systems.isEmpty() || classCodes.isEmpty())
        return {};
    QVariantList codes;
    for (const QString &code : classCodes)
        codes.append(code);
    OV_ClassSystemClasses_Db_Object *classes = tables.classes();
    const QVariantList systemId{QVariant::fromValue(systems.first().id())};
    QList<OrveloItem> rows;
    for (const QVariantList &part : OV_eClassMigration::batches(codes, OV_eClassMigration::keysPerBatch(*classes, 1)))
        classes->selectByValues(rows, {{QStringLiteral("SystemId"), systemId}, {QStringLiteral("ClassCode"), part}},
                                int(part.size()), 3);
    return rows;
}

QList<OrveloItem> OV_eClassMigration_Classes::classesOfSystemByCodes(const QString &systemName,
                                                                    const QStringList &classCodes)
{
    // Makes a set of tables for this one call. A caller that already has a set for its thread
    // should pass it to the other overload.
    OV_eClassMigration_Tables tables;
    return classesOfSystemByCodes(systemName, classCodes, tables);
}

// ---- the commands ----

OrveloItem OV_eClassMigration_Classes::newClassification(const QUuid &articleId, const QString &groupId,
                                                         const QString &groupDescription)
{
    OrveloItem row(OV_eClassMigration::classificationDefName());
    // The id is made here and not by the database, because the callers use it as key in
    // sourceRowsByNewClassification before the row is written.
    row.setValue(field("Id"), QVariant::fromValue(QUuid::createUuid()));
    row.setValue(field("ArticleId"), QVariant::fromValue(articleId));
    row.setValue(field("System"), targetName());
    row.setValue(field("GroupId"), groupId);
    row.setValue(field("GroupDescription"), groupDescription);
    row.setState(OrveloItem::StateNew, false);
    row.setValue(field("MigrationStatus"), OV_eClassMigration::createdStatus());
    return row;
}

OrveloItem OV_eClassMigration_Classes::sourceClassification(const QString &systemName, const QUuid &articleId) const
{
    const QList<OrveloItem> rows = shared().sourceClassificationsBySystem.value(systemName);
    SourceIndex &index = m_sourceIndex;
    // The index is reused as long as the list is the same shared data. index.rows holds its own
    // reference, so the buffer cannot be freed and its address reused, and an append to the shared
    // list has to detach to a new address. Comparing pointer and size is therefore enough to
    // notice a change without comparing rows.
    if (!index.built || index.system != systemName || index.rows.constData() != rows.constData()
        || index.rows.size() != rows.size()) {
        const int articleField = field("ArticleId");
        index.byArticle.clear();
        for (const OrveloItem &row : rows) {
            const QUuid id = classUuid(row.value(articleField));
            // The first row of an article wins, the one a search from the front of the list would
            // find.
            if (!index.byArticle.contains(id))
                index.byArticle.insert(id, row);
        }
        index.system = systemName;
        index.rows = rows;
        index.built = true;
    }
    return index.byArticle.value(articleId);
}

// Common part of the three commands with one target. It makes the new row, links it to the source
// rows of its class, adds the source and target pair to the records of the current release and
// queues the row for the insert. Relies on currentRecord having been reset for the article.
void OV_eClassMigration_Classes::appendCommand(const QUuid &articleId, const QString &sourceCode,
                                               const QString &targetCode, const QHash<QString, OrveloItem> &targets,
                                               const char *logText, QList<OrveloItem> &newRows)
{
    const OrveloItem row =
        newClassification(articleId, targetCode, targets.value(targetCode).value(classRowNameField).toString());
    OV_eClassMigration_ManagerData &state = shared();
    state.sourceRowsByNewClassification.insert(classUuid(row.value(field("Id"))),
                                               sourceClassificationsByCode.value(sourceCode));
    const OrveloItem source = sourceClassification(sourceName(), articleId);
    currentRecord.sourceItem = source;
    currentRecord.targetItem = row;
    if (OV_eClassMigration_Log::infoOn())
        OV_eClassMigration_Log::info(QLatin1String(logText).arg(source.value(field("GroupId")).toString(), targetCode));
    state.classRows[currentVersion].append(currentRecord);
    newRows.append(row);
}

void OV_eClassMigration_Classes::migrateDefault(const QUuid &articleId, QList<OrveloItem> &newRows)
{
    const QString code = defaultByArticle.value(articleId);
    // Source and target code are the same, yet the description comes from the target system's
    // class, so a renamed class gets its new name.
    appendCommand(articleId, code, code, defaultTargets, "DEFAULT class migration %1 -> %2", newRows);
}

void OV_eClassMigration_Classes::migrateMove(const QUuid &articleId, QList<OrveloItem> &newRows)
{
    const QHash<QString, QString> entry = moveByArticle.value(articleId);
    for (auto it = entry.cbegin(); it != entry.cend(); ++it)
        appendCommand(articleId, it.key(), it.value(), moveTargets, "MOVE class migration %1 -> %2", newRows);
}

void OV_eClassMigration_Classes::migrateJoin(const QUuid &articleId, QList<OrveloItem> &newRows)
{
    const QHash<QString, QString> entry = joinByArticle.value(articleId);
    for (auto it = entry.cbegin(); it != entry.cend(); ++it)
        appendCommand(articleId, it.key(), it.value(), joinTargets, "JOIN class migration %1 -> %2", newRows);
}

// A split is not decided here: the candidates go to the records and to splitResults, which migrate
// hands on as pending, and none of them is inserted. A rule A to B, C gives two candidate rows and
// one case under A for the article.
void OV_eClassMigration_Classes::migrateSplit(const QUuid &articleId)
{
    OV_eClassMigration_ManagerData &state = shared();
    const QHash<QString, QStringList> entry = splitByArticle.value(articleId);
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        // Works on a copy, so the new status does not touch the row kept in the group map. It
        // reaches the database only through splitSourcesToReset.
        OrveloItem source = sourceClassificationByArticle.value(articleId);
        source.setValue(field("MigrationStatus"), OV_eClassMigration::createdStatus());
        if (state.migrateMigrated)
            splitSourcesToReset.append(source);
        QList<OrveloItem> candidates;
        QString targetsText;
        for (const QString &code : it.value()) {
            const OrveloItem row =
                newClassification(articleId, code, splitTargets.value(code).value(classRowNameField).toString());
            state.sourceRowsByNewClassification.insert(classUuid(row.value(field("Id"))),
                                                       sourceClassificationsByCode.value(it.key()));
            candidates.append(row);
            OV_eClassMigration_Log::info(QStringLiteral("SPLIT class migration %1 -> %2")
                                             .arg(source.value(field("GroupId")).toString(), code));
            targetsText = targetsText.isEmpty() ? code : targetsText + QStringLiteral(", ") + code;
        }
        // %3 stays open and is filled with the count in migrateClasses. Articles with the same
        // source and target codes share the text, so four of them give one line ending in "for 4
        // products".
        const QString text = tr("Split from classid %1 to classids \"%2\" for %3 products")
                                 .arg(source.value(field("GroupId")).toString(), targetsText);
        ++splitCounts[text];
        // Goes out with the closing signal of migrate, so one split in any step is enough to set
        // it for the whole run.
        showInfo = true;
        currentRecord.sourceItem = source;
        currentRecord.targetItems = candidates;
        state.classRows[currentVersion].append(currentRecord);
        splitResults[source.value(field("GroupId")).toString()].append(OV_eClassMigration_SplitCase{{source, candidates}});
    }
}

// ---- runnable ----

OV_eClassMigration_Classes_Async::OV_eClassMigration_Classes_Async(int from, int to)
    : fromVersion(from)
    , toVersion(to)
{
}

OV_eClassMigration_Classes_Async::~OV_eClassMigration_Classes_Async() = default;

void OV_eClassMigration_Classes_Async::run()
{
    // The worker is created inside the callback, so it lives on the thread that uses the tables
    // and is gone before they can be released.
    OV_eClassMigration_Run::withTables(migrationRun(), [&](OV_eClassMigration_Tables &tables) {
        OV_eClassMigration_Classes migration;
        migration.setTables(&tables);
        migration.setDeleteExisting(deleteExisting);
        migration.setResumed(resumed);
        using C = OV_eClassMigration_Classes;
        using A = OV_eClassMigration_Classes_Async;
        // Direct connections run the receiver at once on the emitting thread. The worker's thread
        // is busy in migrate and handles no events meanwhile, so a queued cancel would arrive only
        // after the work was done.
        connect(&migration, &C::migratedSystemsAndItems, this, &A::migratedSystemsAndItems, Qt::DirectConnection);
        connect(&migration, &C::itemsProcessed, this, &A::itemsProcessed, Qt::DirectConnection);
        connect(&migration, &C::itemsToProcess, this, &A::itemsToProcess, Qt::DirectConnection);
        connect(&migration, &C::sendLabelMessage, this, &A::sendLabelMessage, Qt::DirectConnection);
        connect(&migration, &C::sendError, this, &A::sendError, Qt::DirectConnection);
        connect(this, &A::canceled, &migration, &C::cancel, Qt::DirectConnection);
        // The manager is shared and outlives this run, so this connection has to be cut by hand;
        // otherwise its later errors would still be passed on through this object. The connections
        // to the worker end with the worker.
        const QMetaObject::Connection managerErrors =
            connect(OV_eClassMigration_Manager::instance(), &OV_eClassMigration_Manager::sendError, this, &A::sendError,
                    Qt::DirectConnection);
        migration.migrate(fromVersion, toVersion);
        disconnect(managerErrors);
    });
    // Sent after success, error and cancel alike, so it says only that the stage has ended. The
    // outcome has to be taken from the other signals.
    emit finished();
}
