// The rows of a profile run that are not CSV source files: exchange-XML
// files through the embedded XML worker, the maintenance steps installed by
// the program, and the splitting of list columns.

#include "import/OV_ImportCSVWorker.h"

#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_GroupMapImport.h"
#include "import/OV_ImportXMLWorker.h"
#include "xml/Xsd_Info.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace {
namespace csvsteps {

// Consistency check, prices clean-up, data status (operations 3 to 5).
std::array<OV_ImportCSVWorker::MaintenanceStep, 3> &maintenanceSteps()
{
    // One table for the whole process: a step set later also applies to workers that already
    // exist, because runMaintenanceRow reads the table on each call.
    static std::array<OV_ImportCSVWorker::MaintenanceStep, 3> steps;
    return steps;
}

OV_ImportError rowError(int type, const QString &message, const QString &fileName)
{
    OV_ImportError error;
    error.setErrorType(type);
    error.setMessage(message);
    error.setFileName(fileName);
    return error;
}

// The list columns of the entries and their children, children first; a
// later entry of a column replaces the separator of an earlier one.
void collectListColumns(const QList<ORVMapEntry> &entries, QList<std::pair<int, QString>> &columns)
{
    for (const ORVMapEntry &entry : entries) {
        // Children go first so that a parent entry wins over them: a child with "," and its parent
        // with ";" on column 2 leave one pair, 2 with ";".
        collectListColumns(entry.childList(), columns);
        const QString separator = entry.listSeperator();
        // An entry without a separator or with a negative column is no list column itself, but its
        // children have already been collected. This test also keeps negative indexes out of
        // splitListColumns.
        if (separator.isEmpty() || entry.column() < 0)
            continue;
        auto it = std::find_if(columns.begin(), columns.end(),
                               [&](const std::pair<int, QString> &c) { return c.first == entry.column(); });
        if (it == columns.end())
            columns.append({entry.column(), separator});
        else
            it->second = separator;
    }
}

} // namespace csvsteps
} // namespace

// The slot numbers of the three setters must follow the order of the operation values, since
// runMaintenanceRow finds a slot by subtracting ConsistencyCheck from the row's operation.
void OV_ImportCSVWorker::setConsistencyCheck(const MaintenanceStep &step)
{
    csvsteps::maintenanceSteps()[0] = step;
}

void OV_ImportCSVWorker::setPricesCleanup(const MaintenanceStep &step)
{
    csvsteps::maintenanceSteps()[1] = step;
}

void OV_ImportCSVWorker::setDataStatusCalculation(const MaintenanceStep &step)
{
    csvsteps::maintenanceSteps()[2] = step;
}

// ---------------------------------------------------------------------------
// Maintenance rows

bool OV_ImportCSVWorker::runMaintenanceRow(int index, OV_ImportCsvEntry &row)
{
    // With ConsistencyCheck as 3, operation 4 gives slot 1, the prices clean-up. The row must hold
    // one of the three maintenance operations: at() throws std::out_of_range for any other slot,
    // and a negative one becomes a huge size_t and throws too.
    const int slot = row.operation() - OV_ImportCsvEntry::ConsistencyCheck;
    const QString name = OV_ImportCsvEntry::operationNameOf(row.operation());
    const MaintenanceStep &step = csvsteps::maintenanceSteps().at(size_t(slot));
    if (!step) {
        // Not built into this program: said once, not an error of the run.
        row.setStatus(tr("%1: not available").arg(name));
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, row.status(), index));
        return true;
    }
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("%1 ...").arg(name), index));
    const OV_Result<> done = step(dbConnection(), resolvePoolId());
    if (!done) {
        const OV_ImportError error =
            csvsteps::rowError(ReadErrorType, tr("%1 failed: %2").arg(name, done.errorMessage()), QString());
        reportRowErrors(index, row, {error});
        row.setStatus(error.message());
        return false;
    }
    // The step is given only the connection and the pool, with no way to report progress, so the
    // detail bar goes to full in one move once it has succeeded.
    setDetailMaximum(100);
    setDetailValue(100);
    row.setStatus(tr("Finished"));
    return true;
}

// ---------------------------------------------------------------------------
// Exchange-XML rows

OV_ImportXMLWorker *OV_ImportCSVWorker::xmlWorker()
{
    // Built for the first XML row and kept for the later ones, so the signals are connected only
    // once. What may differ between rows is set again in importXmlFileRow.
    if (!m_xmlWorker) {
        m_xmlWorker = std::make_unique<OV_ImportXMLWorker>();
        // The address is passed, not the value, so both workers look at the same cancel flag.
        m_xmlWorker->setCancelFlag(&m_cancelled);
        // Its commit closes the run's cancel as a block's commit does.
        m_xmlWorker->setCancelCloser([this] { return closeCancel(); });
        connect(m_xmlWorker.get(), &OV_ImportWorker::refresh_articles, this, &OV_ImportWorker::refresh_articles);
        // Its texts and detail progress show under the row; its own job
        // start, end and overall progress belong to the row, not the run.
        connect(m_xmlWorker.get(), &OV_ImportWorker::progressInfo, this,
                [this](const QUuid &, const OV_WorkerInfo &info) {
                    switch (info.type()) {
                    case OV_WorkerInfo::LogText:
                    case OV_WorkerInfo::DetailMessage:
                    case OV_WorkerInfo::DetailMaximum:
                    case OV_WorkerInfo::DetailValue:
                        // Sent on under this worker's own job id; the id that came with the signal
                        // is ignored.
                        Q_EMIT progressInfo(jobId(), info);
                        break;
                    default:
                        break;
                    }
                });
    }
    return m_xmlWorker.get();
}

// Checks file, schema and target before the XML worker is set up, then runs the import and copies
// its counts into the row. False means the row failed. A cancelled import returns true, so the
// result alone does not tell a finished row from a cancelled one.
bool OV_ImportCSVWorker::importXmlFileRow(int index, OV_ImportCsvEntry &row)
{
    if (row.fileName().isEmpty()) {
        const OV_ImportError error = csvsteps::rowError(FileErrorType, tr("No file path!"), row.filePath());
        reportRowErrors(index, row, {error});
        row.setStatus(error.message());
        return false;
    }
    const QFileInfo file(row.filePath());
    // isFile() turns down directories as well as missing paths. The suffix is what follows the
    // last dot of the file name and is compared with case, so "a.b.xml" passes and "a.XML" does
    // not.
    if (!file.isFile() || QFileInfo(row.fileName()).suffix() != QLatin1String("xml")) {
        const OV_ImportError error = csvsteps::rowError(FileErrorType, tr("No valid file name!"), row.fileName());
        reportRowErrors(index, row, {error});
        row.setStatus(error.message());
        return false;
    }
    const Xsd_Info &schema = Xsd_Info::current();
    // A schema object may be present and still carry an error text; either condition stops the row
    // before anything is loaded.
    if (!schema.schema() || !schema.errorText().isEmpty()) {
        const OV_ImportError error = csvsteps::rowError(
            FileErrorType, tr("The exchange-XML schema could not be loaded: %1").arg(schema.errorText()),
            row.fileName());
        reportRowErrors(index, row, {error});
        row.setStatus(error.message());
        return false;
    }
    // Stays null when the assortment is to come from the file's header, and is passed to
    // importXMLFile like that. A row that names its own assortment must have a valid id.
    QUuid target;
    if (row.assortmentNotFromHeader()) {
        target = row.assortmentId();
        if (target.isNull()) {
            const OV_ImportError error = csvsteps::rowError(
                4, tr("Assortment is not valid or not set correctly."), row.fileName());
            reportRowErrors(index, row, {error});
            row.setStatus(error.message());
            return false;
        }
    }

    OV_ImportXMLWorker *xml = xmlWorker();
    xml->setDbConnection(dbConnection());
    xml->setClientId(clientId());
    xml->setPoolId(resolvePoolId());
    xml->setLogFolder(logFolder());
    xml->setProfileName(profileName());
    // The worker is reused between rows, so its counters are cleared here for the counts read
    // below to belong to this row.
    xml->resetCounters();
    xml->setSuppressImportLog(false);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("Loading XML ..."), index));
    QList<OV_ImportError> errors;
    xml->importXMLFile(row.filePath(), schema, jobId(), &errors, true, &row, m_consistencyCheck, target);
    // Errors that already name a file keep it; the others get the row's path before they are
    // reported.
    for (OV_ImportError &error : errors) {
        if (error.fileName().isEmpty())
            error.setFileName(row.filePath());
    }
    reportRowErrors(index, row, errors);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("Done loading XML ..."), index));

    const bool ok = xml->lastRunSucceeded();
    // Success is looked at first: an import that went through is reported as finished even if the
    // cancel flag is set by now.
    if (!ok && m_cancelled) {
        // Rolled back by the cancel: the run ends, no error of the row.
        row.setStatus(tr("Import cancelled, nothing was written."));
        return true;
    }
    // A failed import shows zeros, whatever the worker had counted up to the failure.
    row.setItemsProcessed(ok ? xml->articleCount() : 0);
    row.setNewItems(ok ? xml->newArticleCount() : 0);
    row.setChangedItems(ok ? xml->changedArticleCount() : 0);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(OV_WorkerInfo::RowFinalStatistics, index, row.itemsProcessed(),
                                               row.newItems(), row.changedItems(), int(errors.size())));
    if (ok && !xml->lastImportLog().isEmpty())
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(OV_WorkerInfo::ChangeLogFile, xml->lastImportLog(), index));
    row.setStatus(ok ? tr("Finished") : tr("XML import failed"));
    return ok;
}

// ---------------------------------------------------------------------------
// Group-map rows

bool OV_ImportCSVWorker::importGroupMapRow(int index, OV_ImportCsvEntry &row)
{
    // A row without a path has nothing to do and succeeds, unlike an XML row, where a missing file
    // name is an error.
    if (row.filePath().isEmpty())
        return true;
    auto fail = [&](const QString &message) {
        const OV_ImportError error = csvsteps::rowError(FileErrorType, message, row.fileName());
        reportRowErrors(index, row, {error});
        row.setStatus(message);
        return false;
    };
    if (QFileInfo(row.filePath()).suffix() != QLatin1String("csv"))
        return fail(tr("No CSV file!"));
    // Start of a chain of lookups: assortment, its link to a group map, the map itself, then the
    // map's group system. A gap in the chain ends the row with its own message. The row's UUID is
    // preferred, its textual id is used only when the UUID is null, and the first match is taken.
    const QList<Orvelo_Assortment> assortments =
        row.assortmentId().isNull()
            ? assortmentTable()->select({row.assortment()}, Orvelo_Assortment_Db_Object::ByAssortmentId)
            : assortmentTable()->select({row.assortmentId()}, Orvelo_Assortment_Db_Object::ById);
    if (assortments.isEmpty())
        return fail(tr("No assortment found for id \"%1\"!").arg(row.assortment()));
    const QUuid assortmentId = assortments.first().id();
    QList<OrveloItem> links;
    tableObject(QStringLiteral("AssortmentXGroupMap"))->select(links, {QVariant(assortmentId)});
    // No link and a link with a null map id lead to the same null value, so the one test below
    // covers both. With several links the first counts.
    const QUuid groupMapId = links.isEmpty()
                                 ? QUuid()
                                 : OV_SqlDialect::variantToUuid(links.first().value(QStringLiteral("GroupMapId")));
    if (groupMapId.isNull())
        return fail(tr("No groupmap found for assortment \"%1\"!").arg(assortmentId.toString(QUuid::WithBraces)));
    OV_DynamicDbObject *maps = tableObject(QStringLiteral("GroupMap"));
    QList<OrveloItem> found;
    // Selects through the where clause named "byGroupMapId", because the value at hand is the id
    // of the map.
    maps->select(found, {QVariant(groupMapId)}, maps->tableDef().whereNumber(QStringLiteral("byGroupMapId")));
    if (found.isEmpty())
        return fail(tr("No groupsystem found for mapid \"%1\"!").arg(groupMapId.toString()));

    OV_GroupMapImportParams params;
    params.groupSystemId = OV_SqlDialect::variantToUuid(found.first().value(QStringLiteral("GroupSystemId")));
    params.assortmentId = assortmentId;
    params.filePath = row.filePath();
    params.option = row.articleXGroupOption();
    params.codecName = row.codePage();
    OV_GroupMapImport import(params);
    import.setDbConnection(dbConnection());
    import.setClientId(clientId());
    import.setPoolId(resolvePoolId());
    import.setJobId(jobId());
    connect(&import, &OV_GroupMapImport::itemsToProcess, this, &OV_ImportWorker::setDetailMaximum);
    connect(&import, &OV_GroupMapImport::itemsProcessed, this, &OV_ImportWorker::setDetailValue);
    QList<OV_ImportError> errors;
    // The errors collected here are the only measure of success: the row is finished if the list
    // is still empty after importGroupMap().
    connect(&import, &OV_GroupMapImport::error, this, [&errors, &row](const QString &message) {
        errors.append(csvsteps::rowError(SqlErrorType, message, row.fileName()));
    });
    // The import's option step is one transaction of its own.
    import.importGroupMap();
    const bool ok = errors.isEmpty();
    // Warnings are shown as progress texts of the row and do not make it fail.
    for (const QString &warning : import.warnings())
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, warning, index));
    reportRowErrors(index, row, errors);
    row.setStatus(ok ? tr("Finished") : tr("group map import failed"));
    return ok;
}

// ---------------------------------------------------------------------------
// List columns

OV_ImportCSVWorker::ListColumns OV_ImportCSVWorker::listColumns(const QList<ORVMapEntry> &entries)
{
    // Starts empty, since collectListColumns adds to the list it is given, also across its own
    // recursion.
    ListColumns columns;
    csvsteps::collectListColumns(entries, columns);
    return columns;
}

QList<QStringList> OV_ImportCSVWorker::splitListColumns(const QList<ORVMapEntry> &entries,
                                                        const QList<QStringList> &rows)
{
    // Collects the columns anew on each call; a caller with several blocks of rows can call
    // listColumns() once and use the other overload.
    return splitListColumns(listColumns(entries), rows);
}

// Turns a row with list values into several rows and repeats its other cells. The lists are walked
// side by side, not combined with each other: with "," on columns 1 and 2, the row A | x,y,z | 1,2
// becomes A | x | 1, A | y | 2 and A | z | 1. The order of the rows is kept.
QList<QStringList> OV_ImportCSVWorker::splitListColumns(const ListColumns &columns, const QList<QStringList> &rows)
{
    if (columns.isEmpty())
        return rows;
    QList<QStringList> result;
    result.reserve(rows.size());
    QList<std::pair<int, QStringList>> parts;
    for (const QStringList &row : rows) {
        parts.clear();
        qsizetype count = 1;
        for (const auto &[column, separator] : std::as_const(columns)) {
            // Short rows may lack the column altogether. A cell without the separator is left out
            // of the parts, so it is copied unchanged into each resulting row.
            if (column >= row.size() || !row.at(column).contains(separator))
                continue;
            // Empty parts are kept so that positions still match between columns: "a,,b" gives
            // three values, the second one empty, and "b" stays in the third row.
            const QStringList values = row.at(column).split(separator, Qt::KeepEmptyParts);
            // The longest list sets the number of rows.
            count = qMax(count, values.size());
            parts.append({column, values});
        }
        // No list value in this row, so it goes through once as it is.
        if (parts.isEmpty()) {
            result.append(row);
            continue;
        }
        // Row i takes the i-th value of every list column, the first one
        // where a column has fewer values.
        for (qsizetype i = 0; i < count; ++i) {
            QStringList copy = row;
            for (const auto &[column, values] : std::as_const(parts))
                copy[column] = i < values.size() ? values.at(i) : values.first();
            result.append(copy);
        }
    }
    return result;
}
