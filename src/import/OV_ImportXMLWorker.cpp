// The exchange-XML import: reading the file, the header check and the run
// of the article steps in one transaction.

#include "import/OV_ImportXMLWorker.h"

#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "xml/Orvelo_Header.h"
#include "xml/Orvelo_Sortiment.h"
#include "xml/Orveloxml_StreamReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

namespace {
namespace xmlimport {

// Copies a reader error into the record type of the import's error list. The file name comes from
// the caller; offset, line and column are narrowed to int.
OV_ImportError fromReadError(const Orveloxml_ReadError &read, const QString &fileName)
{
    OV_ImportError error(read.message, 0, read.ean);
    error.setErrorType(read.errorType);
    error.setObjectText(read.objectText);
    error.setFieldName(read.fieldName);
    error.setCharacterOffset(int(read.characterOffset));
    error.setLineNumber(int(read.lineNumber));
    error.setColumnNumber(int(read.columnNumber));
    error.setFileName(fileName);
    return error;
}

} // namespace xmlimport
} // namespace

OV_ImportXMLWorker::OV_ImportXMLWorker(QObject *parent)
    : OV_ImportWorker(parent)
{
}

OV_ImportXMLWorker::~OV_ImportXMLWorker()
{
    delete m_elapsedTimer;
}

void OV_ImportXMLWorker::resetCounters()
{
    // runImport sets the counters only at its end, so a run that stops earlier leaves the previous
    // numbers standing until this is called.
    m_articleCount = 0;
    m_newArticleCount = 0;
    m_changedArticleCount = 0;
}

int OV_ImportXMLWorker::elapsed() const
{
    return m_elapsedTimer ? int(m_elapsedTimer->elapsed()) : 0;
}

void OV_ImportXMLWorker::step(int type, const QString &text)
{
    // The time counts from the start of the run, not of the step: a step that begins at 400 ms and
    // takes 100 ms reports 500. Other message types carry 0.
    emit progressInfo(jobId(), OV_WorkerInfo(type, text, type == OV_WorkerInfo::StepFinished ? elapsed() : 0));
}

namespace {

OV_ImportXMLWorker::ConsistencyCheckStep &consistencyCheckStep()
{
    // Built on first use, so a check can be installed whatever the order of static initialisation.
    // Later assignments take no lock and must not overlap a running import.
    static OV_ImportXMLWorker::ConsistencyCheckStep step;
    return step;
}

} // namespace

void OV_ImportXMLWorker::setConsistencyCheck(const ConsistencyCheckStep &step)
{
    consistencyCheckStep() = step;
}

bool OV_ImportXMLWorker::runConsistencyCheck()
{
    // Runs after the commit: a failure is reported and makes the run's result false, but the
    // imported rows stay. Without an installed check the step counts as passed.
    const ConsistencyCheckStep &check = consistencyCheckStep();
    if (!check) {
        emit progressInfo(jobId(), OV_WorkerInfo(tr("consistency check: not available")));
        return true;
    }
    emit progressInfo(jobId(), OV_WorkerInfo(tr("consistency check ...")));
    const OV_Result<> checked = check(dbConnection(), poolId());
    if (checked)
        return true;
    setJobError(jobId(), OV_Error(tr("consistency check failed: %1").arg(checked.errorMessage()), QString(),
                                  OV_Error::WorkerErrorCode));
    return false;
}

bool OV_ImportXMLWorker::cancelled()
{
    return stopRequested();
}

bool OV_ImportXMLWorker::stopRequested() const
{
    // Once the cancel is closed both flags are ignored, so code running after that point cannot
    // mistake a late cancel for a stop.
    return !m_cancelClosed.load() && (m_cancelled.load() || (m_ownerCancelled && m_ownerCancelled->load()));
}

void OV_ImportXMLWorker::cancel()
{
    // The lock makes the test and the store one step against closeCancel(): a cancel is either
    // seen there before the commit or not recorded at all.
    std::lock_guard<std::mutex> locker(m_cancelLock);
    if (!m_cancelClosed.load())
        m_cancelled.store(true);
}

bool OV_ImportXMLWorker::closeCancel()
{
    std::lock_guard<std::mutex> locker(m_cancelLock);
    // The owner is asked only when no stop is pending, and its refusal leaves this worker's cancel
    // open. The lock is held during the call, so the closer must not call cancel() on this worker;
    // the mutex is not recursive and would deadlock.
    if (stopRequested() || (m_ownerCancelCloser && !m_ownerCancelCloser()))
        return false;
    m_cancelClosed.store(true);
    return true;
}

void OV_ImportXMLWorker::importXMLFile(const QString &filePathName, const Xsd_Info &XSDInfo, const QUuid &jobId,
                                       QList<OV_ImportError> *importErrors, bool skipDialoge,
                                       const OV_ImportCsvEntry *entry, bool consistencyCheck,
                                       const QUuid &assortmentId)
{
    // The progress slots let the thread handle its events, which may hold
    // the next queued job: jobs never nest.
    if (m_running) {
        // Only a call without caller-owned pointers can wait: importErrors and entry may be gone
        // by the time a queued call runs. Path and schema are copied for the same reason, as the
        // parameters are references. If an import is still running then, the call is queued again.
        if (!importErrors && !entry) {
            const QString path = filePathName;
            const Xsd_Info schema = XSDInfo;
            QMetaObject::invokeMethod(
                this,
                [this, path, schema, jobId, skipDialoge, consistencyCheck, assortmentId] {
                    importXMLFile(path, schema, jobId, nullptr, skipDialoge, nullptr, consistencyCheck, assortmentId);
                },
                Qt::QueuedConnection);
            return;
        }
        // A caller that passed pointers is refused at once. The signals use the jobId parameter,
        // because jobId() still names the running import, whose timer and error list must stay
        // untouched. JobFinished is sent here too, so a follower of the refused job gets its end.
        const OV_Error refused(tr("Another import is running; %1 was not imported.").arg(filePathName), QString(),
                               OV_Error::WorkerErrorCode);
        if (importErrors)
            importErrors->append(jobErrorRecord(refused.message()));
        emit jobError(jobId, refused);
        emit progressInfo(jobId, OV_WorkerInfo(OV_WorkerInfo::JobFinished, 0));
        return;
    }
    m_running = true;
    setErrorList(importErrors);
    setJobId(jobId);
    m_skipDialoge = skipDialoge;
    // Reset before anything can fail, so a run that ends early does not show the result or log of
    // the one before.
    m_lastRunSucceeded = false;
    m_lastImportLog.clear();
    // The three marks are 1 for reading, 2 for validating and writing, and 3 for the end of the
    // job, whether it succeeded or not.
    setMaximum(3);
    if (!m_elapsedTimer)
        m_elapsedTimer = new QElapsedTimer;
    m_elapsedTimer->start();
    m_schema = XSDInfo;
    Orvelo_Assortment assortment;
    Orveloxml_StreamReader reader;

    emit progressInfo(jobId, OV_WorkerInfo(OV_WorkerInfo::JobStarted, jobId.toString(QUuid::WithoutBraces), 0));
    // Reading and the header check come before the transaction is opened, so a long parse does not
    // hold one and a bad file never starts one.
    bool ok = readXmlFile(filePathName, reader, assortment);
    if (ok) {
        // Every write of the file stands or falls with the others.
        OV_TransactionScope scope(dbConnection());
        ok = runImport(filePathName, reader, assortment, entry, assortmentId);
        // A cancel that came before the commit takes the import back; after
        // this point none is taken.
        const bool stop = ok ? !closeCancel() : cancelled();
        // After a failed runImport the cancel is only queried, to tell a cancelled run from a
        // failed one in the message. fail() has to come before end(), which would otherwise commit
        // the partial writes.
        if (!ok || stop)
            scope.fail();
        const bool committed = scope.end();
        if (stop) {
            emit progressInfo(jobId, OV_WorkerInfo(tr("Import cancelled, nothing was written.")));
            ok = false;
        } else if (ok && !committed) {
            // All steps went through but the commit did not, so the run is turned into a failure
            // here; without it assortmentUpdated would announce rows that are not stored.
            setJobError(jobId, OV_Error(tr("The import could not be committed: %1").arg(scope.lastError()),
                                        QString(), OV_Error::WorkerErrorCode));
            ok = false;
        } else if (!ok) {
            emit progressInfo(jobId, OV_WorkerInfo(tr("Import failed, nothing was written.")));
        }
        // Sent after the commit, so a receiver that reads the assortment through another
        // connection can find the new rows.
        if (ok)
            emit assortmentUpdated(assortment.id());
        if (ok && consistencyCheck)
            ok = runConsistencyCheck();
    }
    m_lastRunSucceeded = ok;
    setValue(3);
    // The job always ends, so that whoever follows it is not left waiting;
    // nothing of the job comes after this message.
    emit progressInfo(jobId, OV_WorkerInfo(OV_WorkerInfo::JobFinished, elapsed()));
    // The list belongs to the caller and may not outlive this call, so the pointer is not kept.
    setErrorList(nullptr);
    {
        // The flags are reset at the end and not at the start, so a cancel given just before a job
        // begins still stops that job. Both change under the lock, so that cancel() sees them
        // together.
        std::lock_guard<std::mutex> locker(m_cancelLock);
        m_cancelled.store(false);
        m_cancelClosed.store(false);
    }
    // Cleared last: a slot called directly by the JobFinished message still finds the worker busy,
    // and an import it starts is queued or refused instead of nesting.
    m_running = false;
}

bool OV_ImportXMLWorker::runImport(const QString &filePathName, Orveloxml_StreamReader &reader,
                                   Orvelo_Assortment &assortment, const OV_ImportCsvEntry *entry,
                                   const QUuid &assortmentId)
{
    // A chosen target replaces the assortment built from the file's header, so the header's name
    // and codes are not used from here on. An unknown id ends the run before any article is
    // written.
    if (!assortmentId.isNull()) {
        Orvelo_Assortment_Db_Object *table = assortmentTable();
        QList<Orvelo_Assortment> rows;
        if (!table->select(rows, QVariantList{QVariant(assortmentId)}, Orvelo_Assortment_Db_Object::ByIdAll)) {
            reportTableError(table->lastError(), table->lastErrorDetail());
            return false;
        }
        if (rows.isEmpty()) {
            const QString message = tr("AssortmentId not found in DB.");
            OV_ImportError error(message, 0);
            error.setErrorType(AssortmentNotFoundType);
            error.setFileName(QFileInfo(filePathName).fileName());
            if (errorList())
                errorList()->append(error);
            emit progressInfo(jobId(), OV_WorkerInfo(message));
            return false;
        }
        assortment = rows.first();
    }

    setValue(2);
    step(OV_WorkerInfo::StepStarted, tr("validate articles ..."));
    // Validation needs a list to write to. Without one from the caller the entries go into this
    // local list and are dropped when the method returns.
    QList<OV_ImportError> scratch;
    QList<OV_ImportError> *errors = errorList() ? errorList() : &scratch;
    QList<Orvelo_Artikel> poolList;
    QList<Orvelo_Artikel> originList;
    const bool codeLists = entry && entry->checkCodelistEntries();
    // Splits the file's articles into two lists that take different ways below. Entries in the
    // error list do not stop the run by themselves; only the aborted result does.
    if (validateArticles(reader.articleList, &poolList, &originList, errors, codeLists, m_skipDialoge)
        == ValidationAborted)
        return false;
    step(OV_WorkerInfo::StepFinished, tr("validate articles"));
    if (cancelled())
        return false;

    Orvelo_Assortment pool;
    pool.setGln(Orvelo_Assortment_Db_Object::poolAssortmentCode());
    if (!poolId().isNull())
        pool.setId(poolId());
    QString logFile;
    int newCount = 0;
    int changedCount = 0;
    // Without an entry the defaults apply: replace option 0 and no recovery of deleted articles.
    const int replaceOption = entry ? entry->importOption() : 0;
    const bool recover = entry && entry->recoverDeletedArticles();

    if (!poolList.isEmpty()) {
        step(OV_WorkerInfo::StepStarted, tr("import articles in pool..."));
        // The pool comes first, because the reference import below links the assortment's articles
        // to the ids of these pool articles.
        if (!importArticles(poolList, pool, logFile, newCount, changedCount, replaceOption))
            return false;
        if (cancelled())
            return false;
        bool linked;
        // A file of the pool itself (as the pool's export names it) goes
        // into the pool as into a chosen pool: its articles refer to no
        // other article.
        const bool headerIsPool = assortmentId.isNull() && !poolId().isNull()
                                  && assortment.gln() == Orvelo_Assortment_Db_Object::poolAssortmentCode();
        if (headerIsPool) {
            assortment.setId(poolId());
            for (Orvelo_Artikel &article : poolList)
                article.setBaseArticleId(article.id());
            // The type of the last argument picks the overload and with it the meaning of the
            // fourth: with a bool there, the fourth is recoverDeletedArticles; with a QStringList,
            // it is incomingAreBase. Swapping the last argument would silently change both.
            linked = importArticlesAsReference(poolList, assortment, true, recover, true);
        } else if (assortmentId.isNull()) {
            for (Orvelo_Artikel &article : poolList)
                article.setBaseArticleId(article.id());
            // Here the base ids point from the assortment's articles to the pool's. The fourth
            // argument says that the incoming articles are the base ones, not that deleted ones
            // are recovered.
            linked = importArticlesAsReference(poolList, assortment, false, true, QStringList());
        } else {
            // A chosen target may be the pool itself; then each article is made its own base, as
            // in the first case.
            const bool intoPool = assortmentId == poolId();
            if (intoPool) {
                for (Orvelo_Artikel &article : poolList)
                    article.setBaseArticleId(article.id());
            }
            linked = importArticlesAsReference(poolList, assortment, intoPool, recover, true);
        }
        if (!linked)
            return false;
        step(OV_WorkerInfo::StepFinished, tr("import articles in pool"));
        emit progressInfo(jobId(), OV_WorkerInfo(tr("log file : %1").arg(logFile)));
        m_lastImportLog = logFile;
    }
    if (cancelled())
        return false;

    // Cleared so that the second log message cannot name the pool's log.
    logFile.clear();
    if (!originList.isEmpty()) {
        step(OV_WorkerInfo::StepStarted, tr("import articles in assortment..."));
        // The articles of this list take the opposite way: first as references into the pool, then
        // into the assortment itself. The replace option is fixed at 0 here, whatever the entry
        // says.
        if (!importArticlesAsReference(originList, pool, true, true, QStringList()))
            return false;
        if (!importArticles(originList, assortment, logFile, newCount, changedCount, 0))
            return false;
        step(OV_WorkerInfo::StepFinished, tr("import articles in assortment"));
        emit progressInfo(jobId(), OV_WorkerInfo(tr("log file : %1").arg(logFile)));
        // The pool's log takes precedence; this one is kept only when the pool step wrote none.
        if (m_lastImportLog.isEmpty())
            m_lastImportLog = logFile;
    }
    if (cancelled())
        return false;

    // These entries decide on all group data: without them the group map and both kinds of groups
    // are skipped as well.
    if (!reader.groupSystemEntries.isEmpty()) {
        step(OV_WorkerInfo::StepStarted, tr("saving assortment groupsystem..."));
        if (!importGroupData(reader, assortment))
            return false;
        step(OV_WorkerInfo::StepFinished, tr("saving assortment groupsystem"));
    }

    m_newArticleCount = newCount;
    m_changedArticleCount = changedCount;
    // Counts the pool list alone: 5 pool articles and 2 of the other list give 5.
    m_articleCount = int(poolList.size());
    return true;
}

bool OV_ImportXMLWorker::readXmlFile(const QString &filePathName, Orveloxml_StreamReader &reader,
                                     Orvelo_Assortment &assortment)
{
    setValue(1);
    step(OV_WorkerInfo::StepStarted, tr("read xml ..."));
    QFile file(filePathName);
    if (!file.open(QIODevice::ReadOnly)) {
        setJobError(jobId(), OV_Error(tr("Can not open file : %1").arg(filePathName), QString(),
                                      OV_Error::WorkerErrorCode));
        return false;
    }
    // The reader reports its byte counts as detail progress. Both connections are cut right after
    // the read, so the reader no longer moves the display in later steps.
    const auto available = connect(&reader, &Orveloxml_StreamReader::bytesAvailable, this,
                                   &OV_ImportWorker::setDetailMaximum);
    const auto read = connect(&reader, &Orveloxml_StreamReader::bytesRead, this, &OV_ImportWorker::setDetailValue);
    reader.schema = m_schema;
    const bool parsed = reader.read(&file);
    disconnect(available);
    disconnect(read);
    if (!parsed) {
        setJobError(jobId(), OV_Error(tr("Can not read XML file: %1 \r\n%2").arg(filePathName, reader.errorText()),
                                      QString(), OV_Error::WorkerErrorCode));
        return false;
    }
    // A file can parse and still hold faulty elements. These are collected for the caller first,
    // so its list is filled even when the run is aborted next.
    if (!reader.errors().isEmpty()) {
        const QString fileName = QFileInfo(filePathName).fileName();
        QList<OV_ImportError> found;
        for (const Orveloxml_ReadError &error : reader.errors())
            found.append(xmlimport::fromReadError(error, fileName));
        if (errorList())
            errorList()->append(found);
        // The slot's return value is the answer. With no slot connected the emit yields false, so
        // the import aborts unless m_skipDialoge is set, which goes on whatever the answer.
        const bool goOn = emit errorInfo(OV_WorkerInfo(found));
        if (!goOn && !m_skipDialoge) {
            emit progressInfo(jobId(), OV_WorkerInfo(tr("Import aborted ...")));
            return false;
        }
    }

    const Orvelo_Sortiment sortiment = reader.header().sortiment();
    QString message;
    if (!checkHeader(sortiment, message)) {
        setJobError(jobId(), OV_Error(tr("No scheme valid XML. No valid assortment found. Error: %1").arg(message),
                                      QString(), OV_Error::WorkerErrorCode));
        return false;
    }
    const QString catalogue = reader.header().katalogName();
    // The catalogue name wins and the short name fills in for an empty one; the short name is also
    // stored in its own field below.
    assortment.setName(catalogue.isEmpty() ? sortiment.sortimentsKurzname() : catalogue);
    assortment.setGln(sortiment.sortimentsIln());
    assortment.setSortimentsId(sortiment.sortimentsId());
    assortment.setHerstellerKuerzel(sortiment.herstellerKuerzel());
    assortment.setLabel(sortiment.label());
    assortment.setValue(int(Orvelo_Assortment::FieldKurzName), sortiment.sortimentsKurzname());
    assortment.setLand(sortiment.land());
    assortment.setSortimentsIln(sortiment.sortimentsIln());
    assortment.setExportIln(sortiment.exportIln());
    assortment.setSupplier(reader.supplierItem());

    QList<QUuid> targetSystems;
    const QMap<int, QString> &named = sortiment.numberedTexts();
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        QHash<QString, QUuid> ids;
        // The key selects a table of names and ids, and the text is looked up in it. A text
        // without an id is ignored, and an id named twice is kept once: ids A, none, B, A give A,
        // B.
        if (!targetSystemIds(it.key(), &ids))
            return false;
        const QUuid id = ids.value(it.value());
        if (!id.isNull() && !targetSystems.contains(id))
            targetSystems.append(id);
    }
    assortment.setTargetSystemIds(targetSystems);
    step(OV_WorkerInfo::StepFinished, tr("read xml ..."));
    return true;
}

bool OV_ImportXMLWorker::checkHeader(const Orvelo_Sortiment &sortiment, QString &message)
{
    const QString gln = sortiment.sortimentsIln();
    if (gln.isEmpty()) {
        message = tr("No \"SORTIMENTSILN\" found!");
        return false;
    }
    Orvelo_Assortment_Db_Object *table = assortmentTable();
    QList<Orvelo_Assortment> rows;
    // A failed lookup also comes back through message, so the caller reports a database error in
    // the same way as a missing element.
    if (!table->select(rows, QVariantList{gln}, Orvelo_Assortment_Db_Object::ByAssortmentId)) {
        message = table->lastError();
        return false;
    }
    if (!rows.isEmpty())
        return true;
    // The order decides which message is given: with manufacturer code and country both empty, the
    // manufacturer code is named.
    const QList<QPair<QString, QString>> required{
        {sortiment.sortimentsKurzname(), tr("No \"SORTIMENTSKURZNAME\" found!")},
        {sortiment.herstellerKuerzel(), tr("No \"HERSTELLERKUERZEL\" found!")},
        {sortiment.exportIln(), tr("No \"EXPORTILN\" found!")},
        {sortiment.land(), tr("No \"LAND\" found!")}};
    for (const auto &[value, missing] : required) {
        if (value.isEmpty()) {
            message = missing;
            return false;
        }
    }
    return true;
}

bool OV_ImportXMLWorker::importGroupData(Orveloxml_StreamReader &reader, Orvelo_Assortment &assortment)
{
    // A file without articles has not looked its assortment up yet.
    if (assortment.id().isNull() && !loadExistingArticles({}, assortment, nullptr, false))
        return false;
    // The order matters: the map entries need the group system id that importGroupSystem fills in,
    // and all calls need the assortment id secured above.
    QUuid groupSystemId;
    if (!importGroupSystem(assortment.id(), reader.groupSystemEntries, groupSystemId))
        return false;
    if (!saveGroupMapEntries(assortment.id(), reader.groupMapEntries, groupSystemId))
        return false;
    // The second type is not tried when the first fails; the false result makes importXMLFile roll
    // back the articles too.
    return importGroups(assortment.id(), 10, reader.staffelgruppen)
           && importGroups(assortment.id(), 20, reader.kalkulationsgruppen);
}
