// Reading one source file of an import row, turning its rows into
// articles through the row's mapping, and the master-file deletion.

#include "import/OV_ImportCSVWorker.h"

#include "core/OV_CsvReader.h"
#include "core/OV_EanCheck.h"
#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_DefinitionLookup.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportManager.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"
#include "profiles/OV_MapEntryFiller.h"

#include <QBitArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringConverter>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {
namespace csvfile {

// The EAN and the file name stay unset when they are empty. For errors of built rows placeErrors
// relies on this: it fills in the file name only where none stands yet.
OV_ImportError makeError(int type, const QString &message, const QString &ean = QString(),
                         const QString &fileName = QString())
{
    OV_ImportError error;
    error.setErrorType(type);
    error.setMessage(message);
    if (!ean.isEmpty())
        error.setEan(ean);
    if (!fileName.isEmpty())
        error.setFileName(fileName);
    return error;
}

// What the first read keeps of a source row.
struct RowTrace
{
    // Compared with the index of the EAN column to leave out short rows: with the EAN in column 4,
    // a row of 4 cells is too short and a row of 5 is long enough.
    int cellCount = 0;
    // The reader's position for the row, kept because the error for a short row is made after the
    // read, when m_sourceLine no longer belongs to that row. -1 stands for unknown.
    int line = -1;
    // The EAN cell as read; null when the row is too short for it.
    QString eanCell;
    // The EANs of the rows it splits into, when it splits (list columns).
    QStringList splitEans;
};

// The fields of a mapping in which two articles built from rows differ: a
// column entry by its field's value, an entry with children by the list
// it fills.
QStringList differingFields(const QList<ORVMapEntry> &entries, const Orvelo_Artikel &a, const Orvelo_Artikel &b)
{
    // Names come out in mapping order, each one once. Values are compared as text, lists element
    // by element in their order, so the same elements in another order count as a difference.
    QStringList fields;
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (const ORVMapEntry &entry : entries) {
        const QString name = entry.dataDefinition();
        // When several entries fill the same field and it was already found to differ, it is not
        // compared again.
        if (name.isEmpty() || fields.contains(name))
            continue;
        bool same = true;
        if (entry.childList().isEmpty()) {
            same = a.value(name).toString() == b.value(name).toString();
        } else {
            const int number = manager->dataDefNo(name);
            const QList<OrveloItem> left = a.list(number);
            const QList<OrveloItem> right = b.list(number);
            same = left.size() == right.size();
            for (qsizetype i = 0; same && i < left.size(); ++i)
                same = left.at(i).hasSameContent(right.at(i));
        }
        if (!same)
            fields << name;
    }
    return fields;
}

// The names of the columns by their position; empty for a position no
// column takes.
QStringList columnNamesByPosition(const QList<OV_ImportColumnDef> &columns)
{
    // Columns at positions 0 and 3 give four names, with those at 1 and 2 empty. Of two columns at
    // the same position, the later one in the list gives the name.
    QStringList names;
    for (const OV_ImportColumnDef &column : columns) {
        if (column.position() < 0)
            continue;
        // The list has to reach the position before it is indexed, since the columns need not come
        // in the order of their positions.
        while (names.size() <= column.position())
            names.append(QString());
        names[column.position()] = column.name();
    }
    return names;
}

// 11- and 12-digit EANs padded to 13 digits.
QString withLeadingZeros(const QString &ean)
{
    // The zeros go in front: "12345678901" becomes "0012345678901", and a 12-digit number gets one
    // zero. Other lengths, and texts with anything but digits, come back unchanged.
    if ((ean.size() == 11 || ean.size() == 12) && isAllNumeric(ean))
        return ean.rightJustified(13, QLatin1Char('0'));
    return ean;
}

// The field that tells the two kinds of article apart in the deletion: empty for a base article,
// otherwise the EAN of the outer package the article is tied to.
const QString outerPackageField = QStringLiteral("UMVERPACKUNGEAN");

bool isDeleted(const Orvelo_Artikel &article)
{
    return article.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool();
}

// Marked deleted and taken into the list.
void takeDeleted(Orvelo_Artikel &article, QList<Orvelo_Artikel> &into)
{
    // The article is changed in place, in the caller's list, and a copy of the changed article
    // goes into the result.
    article.detach();
    Orvelo_Artikel_Db_Object::markArticleDeleted(article);
    into.append(article);
}

// In the pool: the base articles the master lacks, and every package
// whose outer package is one of them.
void poolDeletions(QList<Orvelo_Artikel> &stored, const QSet<QString> &master, QList<Orvelo_Artikel> &deletions,
                   QList<Orvelo_Artikel> &packages)
{
    // Two passes are needed because a package may be stored ahead of its base article; the set of
    // EANs must be complete before packages are matched with it.
    QSet<QString> deletedEans;
    for (Orvelo_Artikel &a : stored) {
        if (!a.value(outerPackageField).toString().isEmpty() || isDeleted(a) || master.contains(a.ean()))
            continue;
        takeDeleted(a, deletions);
        deletedEans.insert(a.ean());
    }
    // A package follows its base article here without a look at the master. The set is not
    // extended in this pass, so a package whose outer package is itself a package is not reached
    // through it.
    for (Orvelo_Artikel &a : stored) {
        const QString outer = a.value(outerPackageField).toString();
        if (!outer.isEmpty() && !isDeleted(a) && deletedEans.contains(outer))
            takeDeleted(a, packages);
    }
}

// In another assortment, by the base articles of its articles: those of
// products the master lacks, and those of their packages the master lacks
// too. False (nothing to judge) when no article has a product as its base.
bool assortmentDeletions(QList<Orvelo_Artikel> &stored, const QList<Orvelo_Artikel> &bases,
                         const QSet<QString> &master, QList<Orvelo_Artikel> &deletions,
                         QList<Orvelo_Artikel> &packages)
{
    // Filled from the back, so that where several stored articles share an EAN the insert of the
    // first one comes last and stands. The values are indexes into stored, which must not change
    // its size while they are in use.
    QHash<QString, qsizetype> byEan;
    for (qsizetype i = stored.size() - 1; i >= 0; --i)
        byEan.insert(stored.at(i).ean(), i);
    QList<qsizetype> products;
    QList<std::pair<qsizetype, QString>> packed;
    for (const Orvelo_Artikel &b : bases) {
        // The base article only tells which kind it is; what gets marked is the stored article
        // with the same EAN. A base whose EAN no stored article carries is passed over.
        const auto at = byEan.constFind(b.ean());
        if (at == byEan.constEnd())
            continue;
        const QString outer = b.value(outerPackageField).toString();
        if (outer.isEmpty())
            products.append(at.value());
        else
            packed.append({at.value(), outer});
    }
    // Several base articles can lead to the same stored article. The set keeps its EAN from being
    // taken twice, and then decides which packages follow.
    QSet<QString> deletedEans;
    for (const qsizetype i : std::as_const(products)) {
        Orvelo_Artikel &a = stored[i];
        if (master.contains(a.ean()) || isDeleted(a) || deletedEans.contains(a.ean()))
            continue;
        takeDeleted(a, deletions);
        deletedEans.insert(a.ean());
    }
    // Having no products is told apart from having products that are all in the master. The caller
    // ends without a log file in the first case and goes on to write one in the second.
    if (products.isEmpty())
        return false;
    if (deletions.isEmpty())
        return true;
    // Unlike in the pool, a package that the master names itself stays, even when its product is
    // deleted.
    for (const auto &[i, outer] : std::as_const(packed)) {
        Orvelo_Artikel &a = stored[i];
        if (!master.contains(a.ean()) && !isDeleted(a) && deletedEans.contains(outer))
            takeDeleted(a, packages);
    }
    return true;
}

} // namespace csvfile
} // namespace

// ---------------------------------------------------------------------------
// Mapping

OV_Result<OV_MappingDefinition> OV_ImportCSVWorker::loadMappingDefinition(const QUuid &mappingId)
{
    // Only a mapping that passed the checks below gets into the cache. A failed load is not
    // remembered, so the next call asks the table again.
    auto cached = m_mappings.constFind(mappingId);
    if (cached != m_mappings.constEnd())
        return *cached;
    const QList<OrveloItem> found = mappingTable()->select({mappingId}, OV_Mapping_Db_Object::WhereById);
    // An empty result can mean a failed query or an unknown id. The table's error text decides
    // which of the two is reported.
    if (found.isEmpty()) {
        return OV_ResultError(mappingTable()->lastError().isEmpty() ? tr("Mapping %1 not found").arg(mappingId.toString())
                                                                     : mappingTable()->lastError());
    }
    const OrveloItem &row = found.first();
    OV_MappingDefinition read;
    if (!read.setJsonDocument(row.value(int(OV_Mapping_Db_Object::FieldJson)).toByteArray())) {
        return OV_ResultError(tr("Mapping %1 can not be read: %2").arg(mappingId.toString(), read.readError()));
    }
    read.setId(mappingId);
    read.setName(row.value(int(OV_Mapping_Db_Object::FieldName)).toString());
    // Refused before anything is read or built for its columns.
    if (const OV_Result<> limit = read.checkColumnLimit(); !limit)
        return limit.error();
    // The encoding inside the JSON document has precedence; the column of the table row is used
    // only where the document names none.
    if (read.encoding().isEmpty())
        read.setEncoding(row.value(int(OV_Mapping_Db_Object::FieldEncoding)).toString());
    // The readers of the rows index the cells with this column and check just the upper end, so a
    // negative position must not get past this point.
    if (read.eanColumn() < 0)
        return OV_ResultError(tr("Mapping %1 has no EAN column").arg(read.name()));
    // Done ahead of the insert, hence once per cached mapping: later calls for the same id return
    // from the cache above.
    OV_MapEntryFiller::primeFieldLengths(read.mappingEntries());
    m_mappings.insert(mappingId, read);
    return read;
}

// ---------------------------------------------------------------------------
// Reading

void OV_ImportCSVWorker::placeErrors(QList<OV_ImportError> &errors, qsizetype from, const QString &fileName) const
{
    // Works on the errors from index "from" on and fills only what is unset. The position is that
    // of the row now being handled, so this must run before the next row is read.
    for (qsizetype i = from; i < errors.size(); ++i) {
        OV_ImportError &e = errors[i];
        if (e.fileName().isEmpty())
            e.setFileName(fileName);
        if (e.lineNumber() < 0)
            e.setLineNumber(m_sourceLine);
        if (e.characterOffset() < 0)
            e.setCharacterOffset(m_sourceOffset);
    }
}

// Hands the rows of the file to onRow one after another and keeps m_sourceLine and m_sourceOffset
// in step with them. A handler that returns false from a sheet row ends the loop without making
// the read a failure. The caller passes the same "held" to both reads of a file, so that a
// workbook is parsed once.
OV_Result<> OV_ImportCSVWorker::readRows(const OV_ImportCsvEntry &row, const OV_MappingDefinition &mapping,
                                         const OV_CsvReader::RowHandler &onRow, bool withProgress,
                                         std::optional<HeldRows> &held, QList<int> *emptyKeyRows)
{
    OV_ImportManager manager;
    // A file is read twice. With the signals connected in just one of the reads, its issues are
    // not entered into m_fileErrors a second time.
    if (withProgress) {
        connect(&manager, &OV_ImportManager::kbytesToRead, this, &OV_ImportCSVWorker::setDetailMaximum);
        connect(&manager, &OV_ImportManager::kbytesRead, this, &OV_ImportCSVWorker::setDetailValue);
        connect(&manager, &OV_ImportManager::s_error, this, &OV_ImportCSVWorker::addError);
        // The lambda holds a reference to row. That is sound because the manager is local, and its
        // connections end with it before row goes out of scope.
        connect(&manager, &OV_ImportManager::rowIssue, this, [this, &row](const OV_ImportError &issue) {
            OV_ImportError placed = issue;
            placed.setFileName(row.fileName());
            m_fileErrors.append(placed);
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("error: %1").arg(issue.message()), m_currentRow));
        });
    }
    // The position is stored ahead of the call, since the handler reads it for its traces and for
    // placing errors.
    const auto placedRow = [&](QStringList &cells, int index) {
        m_sourceLine = manager.rowLine();
        m_sourceOffset = manager.rowOffset();
        return onRow(cells, index);
    };
    // The code page of the import row wins over the encoding of the mapping. With neither set, the
    // reader is given a null codec.
    const QString codePage = row.codePage().isEmpty() ? mapping.encoding() : row.codePage();
    const QList<int> ignored = mapping.rowsToIgnore();
    const QSet<int> rowsToIgnore(ignored.cbegin(), ignored.cend());
    QTextCodec *codec = codePage.isEmpty() ? nullptr : OV_CsvReader::codecForCodePage(codePage);
    const QString path = row.filePath();
    const QString lower = path.toLower();
    const int eanColumn = mapping.eanColumn();
    QList<int> emptyKeys;
    bool ok = true;
    // The ending counts only when the mapping is not for fixed lengths: that test comes first
    // below, so a fixed-length file named .xls is still read as text.
    const bool excel = lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"));
    // Text files are read row by row, never held whole.
    if (mapping.fixLengthFile()) {
        // This branch collects no rows with an empty key, so the caller gets an empty list for
        // emptyKeyRows.
        OV_ImportReadOptions options;
        options.fixedLengths = OV_ImportReadOptions::fixedLengthsOf(mapping.importColumns());
        ok = manager.readFixedLengthRows(path, options, eanColumn, &codec, mapping.startRow(), rowsToIgnore,
                                         placedRow, m_readChunkBytes);
    } else if (!excel) {
        OV_ImportReadOptions options;
        options.separator = mapping.csvSeparator().isEmpty() ? QStringLiteral(";") : mapping.csvSeparator();
        options.quoted = mapping.quoted();
        options.keyColumn = eanColumn;
        options.firstRow = mapping.startRow();
        options.rowsToIgnore = rowsToIgnore;
        options.checkFieldCounts = true;
        options.columnNames = csvfile::columnNamesByPosition(mapping.importColumns());
        ok = manager.readQuotedCsvRows(path, codec, &emptyKeys, options, placedRow, m_readChunkBytes);
    } else {
        // Filled by the first read and reused by the second. In the second read emptyKeys
        // therefore stays empty and the sheet is not reported again.
        if (!held) {
            HeldRows rows;
            ok = manager.readExcelFile(path, qMax(0, mapping.excelSheet()), rows.rows, eanColumn, &codec,
                                       &emptyKeys, mapping.startRow(), rowsToIgnore, &rows.lines);
            // Set only after a successful read, so a workbook that failed half way leaves nothing
            // behind that a later call would take for its rows.
            if (ok) {
                held = std::move(rows);
                reportSheetRead(row, manager.sheetRead(), manager.sheetHidden());
            }
        }
        if (ok) {
            // Rows of a sheet have no character offset, so one left over from an earlier text file
            // must not stay in the member.
            m_sourceOffset = -1;
            for (int i = 0; i < held->rows.size(); ++i) {
                m_sourceLine = held->lines.value(i, -1);
                if (!onRow(held->rows[i], i))
                    break;
            }
        }
    }
    // Written before the result is judged, so the caller's list is replaced on a failed read as
    // well.
    if (emptyKeyRows)
        *emptyKeyRows = emptyKeys;
    if (!ok)
        return OV_ResultError(manager.errorText());
    return {};
}

void OV_ImportCSVWorker::reportSheetRead(const OV_ImportCsvEntry &row, const QString &sheet, bool hidden)
{
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(OV_WorkerInfo::LogText,
                                               tr("%1: worksheet \"%2\" read").arg(row.fileName(), sheet),
                                               m_currentRow));
    // A hidden sheet is still imported. The warning joins the errors of the file, so it also
    // counts in the error totals sent with the progress.
    if (!hidden)
        return;
    OV_ImportError warning = csvfile::makeError(
        OV_ImportManager::RowWarningType,
        tr("Warning: %1: the worksheet \"%2\" read is hidden in the workbook").arg(row.fileName(), sheet),
        QString(), row.fileName());
    m_fileErrors.append(warning);
}

void OV_ImportCSVWorker::reportEmptyEanRows(const OV_MappingDefinition &mapping, const QList<int> &rows)
{
    // A mapping may declare rows with an empty EAN as ones to ignore; then they are no error and
    // nothing is reported.
    if (rows.isEmpty() || mapping.ignoreRowIfEmpty(mapping.eanColumn()))
        return;
    QStringList numbers;
    numbers.reserve(rows.size());
    for (int row : rows)
        numbers.append(QString::number(row));
    // One error covers the whole file and lists the rows in its text, for example "3,7,12".
    m_fileErrors.append(csvfile::makeError(KeyFieldsMissingType, tr("Error : key field \"EAN\" empty in csv !\r\n rows:")
                                                                     + numbers.join(QLatin1Char(','))));
}

QString OV_ImportCSVWorker::keyFieldsHint()
{
    return tr(" (key fields of their table: map each to a column of the file or set it as a constant value in the "
              "import mapping)");
}

void OV_ImportCSVWorker::dropIncompleteArticles(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    // Compacts the list in place and keeps its order. With five articles of which the one at index
    // 1 fails, those at 2, 3 and 4 move to 1, 2 and 3, and the list is cut to 4.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        Orvelo_Artikel &article = articles[i];
        QHash<QString, QStringList> missing;
        if (article.checkKeyFields(missing)) {
            // Skipped while nothing has been dropped yet, since the article would otherwise be
            // moved onto itself.
            if (kept != i)
                articles[kept] = std::move(article);
            ++kept;
            continue;
        }
        QString text;
        for (auto it = missing.cbegin(); it != missing.cend(); ++it)
            text += it.key() + QLatin1Char(':') + it.value().join(QLatin1Char(','));
        errors.append(csvfile::makeError(KeyFieldsMissingType, tr("fields not set : %1").arg(text) + keyFieldsHint(),
                                         article.ean()));
    }
    articles.resize(kept);
}

QList<OV_ImportError> OV_ImportCSVWorker::importSourceFile(int rowIndex, const OV_ImportCsvEntry &row,
                                                           const OV_MappingDefinition &mapping,
                                                           QHash<QString, Orvelo_Artikel> &fileArticles)
{
    // With the largest int as slice size, the articles are in practice handed over in one go after
    // the last row. An article whose EAN is already in fileArticles replaces the one there.
    return importSourceFile(rowIndex, row, mapping, std::numeric_limits<int>::max(),
                            [&fileArticles](QList<Orvelo_Artikel> &articles) {
        for (Orvelo_Artikel &article : articles)
            fileArticles.insert(article.ean(), std::move(article));
        return true;
    });
}

// Reads the source twice. The first read collects light traces, from which it is known which EANs
// have several rows; the second builds articles and passes them on in slices, so text files of any
// length need no full copy in memory. Once the sink returns false no more articles are handed
// over, but the remaining rows are still read and checked so that their errors are reported.
QList<OV_ImportError> OV_ImportCSVWorker::importSourceFile(int rowIndex, const OV_ImportCsvEntry &row,
                                                           const OV_MappingDefinition &mapping, int sliceSize,
                                                           const ArticleSink &sink)
{
    m_fileErrors.clear();
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(3, tr("read csv file ..."), rowIndex));
    const int eanColumn = mapping.eanColumn();
    const QList<ORVMapEntry> &entries = mapping.mappingEntries();
    const ListColumns listed = listColumns(entries);
    const auto eanOf = [&](const QStringList &cells) {
        // Needs a row that reaches the EAN column, which both reads make sure of beforehand.
        // Blanks go first, because the padding depends on the length of the text.
        const QString ean = cells.at(eanColumn).trimmed();
        return row.addLeadingZeros() ? csvfile::withLeadingZeros(ean) : ean;
    };
    const auto readFailed = [&](const QString &readError) {
        const OV_ImportError error = csvfile::makeError(
            ReadErrorType, tr("Error read csv file %1 , error : %2").arg(row.filePath(), readError),
            QString(), row.fileName());
        m_fileErrors.append(error);
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("error: %1").arg(error.message()), rowIndex));
        return m_fileErrors;
    };

    // First read: only what the whole file decides per row (EANs named by
    // several rows, the master-file check) is kept.
    std::optional<HeldRows> held;
    QList<csvfile::RowTrace> traces;
    QList<int> emptyEanRows;
    {
        // The handler returns true for short rows too: traces needs one element per row, as its
        // index is later matched with the row index of the second read.
        const OV_Result<> read = readRows(row, mapping, [&](QStringList &cells, int) {
            csvfile::RowTrace trace;
            trace.cellCount = int(cells.size());
            trace.line = m_sourceLine;
            if (eanColumn < cells.size()) {
                trace.eanCell = cells.at(eanColumn);
                // Most of the row is dropped after this, but a list column can turn one row into
                // several articles, and their EANs must be counted now for the grouping to work.
                const QList<QStringList> split = listed.isEmpty() ? QList<QStringList>()
                                                                  : splitListColumns(listed, {cells});
                if (split.size() > 1) {
                    for (const QStringList &part : split)
                        trace.splitEans.append(eanOf(part));
                }
            }
            traces.append(std::move(trace));
            return true;
        }, true, held, &emptyEanRows);
        if (!read)
            return readFailed(read.errorMessage());
    }
    const int rowCount = int(traces.size());

    // The check covers the whole file before anything is built: one bad EAN, including the null
    // one of a short row, ends the import of this file with the errors found.
    if (row.action() == ActionDeleteNotInMaster) {
        QStringList eanCells;
        eanCells.reserve(rowCount);
        for (const csvfile::RowTrace &trace : std::as_const(traces))
            eanCells.append(trace.eanCell);
        QList<OV_ImportError> errors;
        if (!checkMasterFileGtins(row.filePath(), mapping, eanCells, errors)) {
            m_fileErrors += errors;
            return m_fileErrors;
        }
    }

    reportEmptyEanRows(mapping, emptyEanRows);

    // Rows too short for the EAN column are left out here; duplicate rows
    // are found among the rows of an EAN when its article is finished.
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(12, tr("update articles"), rowIndex, 0));
    // One bit per row of the first read, set where the row will be built. Running from the last
    // row to the first puts these errors in the same order as those of the built rows further
    // down.
    QBitArray keep(rowCount);
    for (int r = rowCount - 1; r >= 0; --r) {
        const csvfile::RowTrace &trace = traces.at(r);
        if (eanColumn >= trace.cellCount) {
            OV_ImportError error = csvfile::makeError(
                ColumnRangeType, tr("Column %1 out of range %2 at row: %3").arg(eanColumn).arg(trace.cellCount).arg(r),
                QString(), row.fileName());
            error.setLineNumber(trace.line);
            m_fileErrors.append(error);
            continue;
        }
        keep.setBit(r);
    }

    // The EANs named by more than one built row, with the count of their
    // rows: such an article is finished with the last of its rows.
    QHash<QString, int> rowsLeft;
    // Counts articles to build rather than source rows: a row that splits into three EANs adds
    // three. It sets the scale of the progress.
    int builtRows = 0;
    {
        QHash<QString, int> counts;
        counts.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            if (!keep.testBit(r))
                continue;
            const csvfile::RowTrace &trace = traces.at(r);
            // The EAN must be formed exactly as eanOf does it. buildRow looks its own EAN up in
            // these counts, and a different spelling would keep a group from ever reaching its
            // last row.
            if (trace.splitEans.isEmpty()) {
                const QString ean = trace.eanCell.trimmed();
                ++counts[row.addLeadingZeros() ? csvfile::withLeadingZeros(ean) : ean];
                ++builtRows;
            } else {
                for (const QString &ean : trace.splitEans)
                    ++counts[ean];
                builtRows += int(trace.splitEans.size());
            }
        }
        // With the EANs A, B, A only A gets an entry, with the count 2. The article of B is
        // finished as soon as it is built, while that of A waits for the third row.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > 1)
                rowsLeft.insert(it.key(), it.value());
        }
    }
    // The traces have served their purpose; they are freed before the second read starts to build
    // articles.
    traces = {};

    QHash<QUuid, OV_ImportColumnDef> columns = mapping.importColumnsById();
    // Constant values are added after the columns, so one with the id of a column takes that
    // column's place in the plan.
    for (const OV_ImportColumnDef &c : mapping.constValues())
        columns.insert(c.id(), c);
    // The rows' articles have the definition an article is given below.
    const OV_MapEntryFiller::Plan plan(mapping.mappingEntries(), columns,
                                       OV_DefinitionLookup::byName(QStringLiteral("article")));

    // The duplicate check's key of a row: its EAN and the cells of the
    // key columns (those of a definition with alternate keys give way to
    // them), then the alternate-key cells in lower case.
    QList<int> keyColumns;
    QList<int> alternateColumns;
    {
        const QHash<QString, QSet<int>> keys = mapping.keyColumnsByDataDef();
        const QHash<QString, QSet<int>> alternates = mapping.alternateKeyColumnsByDataDef();
        QSet<int> keySet;
        QSet<int> alternateSet;
        // Where a definition has alternate key columns, its ordinary ones are left out; the
        // alternates of each definition are gathered in the second loop.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (!alternates.value(it.key()).isEmpty())
                continue;
            keySet.unite(it.value());
        }
        for (auto it = alternates.cbegin(); it != alternates.cend(); ++it)
            alternateSet.unite(it.value());
        // The EAN already leads the key in its trimmed and padded form. Its raw cell would make
        // rows differ that name the same article.
        keySet.remove(eanColumn);
        keyColumns = keySet.values();
        alternateColumns = alternateSet.values();
        // The order in which a QSet gives its values is not fixed. Sorting puts the parts of the
        // key in column order, and the key appears in the messages.
        std::sort(keyColumns.begin(), keyColumns.end());
        std::sort(alternateColumns.begin(), alternateColumns.end());
    }
    // With the EAN 123, a key cell "ST" and an alternate cell "Red" the key is "123,ST,red". A
    // column beyond the end of a short row gives an empty part instead of failing.
    const auto keyOf = [&](const QStringList &cells, const QString &ean) {
        QStringList parts{ean};
        for (int c : std::as_const(keyColumns))
            parts << cells.value(c);
        for (int c : std::as_const(alternateColumns))
            parts << cells.value(c).toLower();
        return parts.join(QLatin1Char(','));
    };
    // A row of an EAN named by several rows, waiting for the EAN's last.
    struct GroupRow
    {
        Orvelo_Artikel article;
        QString key;
        int line = -1;
        // Index of the source row it was built from. Parts split from one row share it, which is
        // how mergeGroup knows not to compare them with each other.
        int sourceRow = -1;
    };
    // Grows only by rows of EANs with several rows, and an entry goes as soon as the last row of
    // its EAN has come.
    QHash<QString, QList<GroupRow>> open;
    QList<OV_ImportError> duplicateErrors;
    // From the EAN's last row to its first: a row with the key and the
    // values of a later row is dropped; one with the key of a later row
    // and other values is merged into the article, and the pair is
    // reported with the fields that differ.
    const auto mergeGroup = [&](QList<GroupRow> &rows) {
        // Both containers hold indexes into rows, byKey for the comparison and kept for the merge,
        // with the later rows first.
        QHash<QString, QList<qsizetype>> byKey;
        QList<qsizetype> kept;
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            const GroupRow &current = rows.at(i);
            QList<qsizetype> &same = byKey[current.key];
            const GroupRow *conflict = nullptr;
            const GroupRow *duplicate = nullptr;
            for (qsizetype k : std::as_const(same)) {
                const GroupRow &later = rows.at(k);
                // Parts of one list row may well share the key; they belong together and are
                // merged without a report.
                if (later.sourceRow == current.sourceRow)
                    continue;
                if (later.article.hasSameContent(current.article)) {
                    duplicate = &later;
                    break;
                }
                // The search goes on after a conflict, because a row further on may still match
                // exactly, and then the row is a plain duplicate. The conflict kept is the one
                // nearest to the end of the file.
                if (!conflict)
                    conflict = &later;
            }
            const QString ean = current.article.ean();
            if (duplicate) {
                const GroupRow &later = *duplicate;
                OV_ImportError error = csvfile::makeError(
                    DuplicateRowsType, tr("Duplicate rows!!: row %1 and row %2,   IGNORE row %3 - key:  %4")
                                           .arg(later.line)
                                           .arg(current.line)
                                           .arg(current.line)
                                           .arg(current.key),
                    ean, row.fileName());
                error.setLineNumber(current.line);
                // Held apart from m_fileErrors, so that the reports of all groups follow each
                // other once the read is over.
                duplicateErrors.append(error);
                continue;
            }
            if (conflict) {
                const QStringList fields = csvfile::differingFields(entries, conflict->article, current.article);
                OV_ImportError error = csvfile::makeError(
                    DuplicateRowsType,
                    tr("Rows %1 and %2 have the same key %3 and different values in %4; both are merged into "
                       "one article, the values of row %1 stand where both rows set a field")
                        .arg(current.line)
                        .arg(conflict->line)
                        .arg(current.key, fields.isEmpty() ? tr("their details") : fields.join(QStringLiteral(", "))),
                    ean, row.fileName());
                error.setLineNumber(current.line);
                error.setFieldName(fields.join(QLatin1Char(',')));
                duplicateErrors.append(error);
            }
            // Only rows that are kept become partners for the earlier ones. A dropped row need not
            // be, since a row with the same content already stands in the list.
            same.append(i);
            kept.append(i);
        }
        // There is always a first entry: the last row has no later one to be compared with, so it
        // is never dropped. Its article may be moved out because the loop below starts with the
        // second entry.
        Orvelo_Artikel merged = std::move(rows[kept.first()].article);
        for (qsizetype k = 1; k < kept.size(); ++k)
            OrveloItem::mergeFromItem(merged, rows.at(kept.at(k)).article, 1, false);
        return merged;
    };
    QList<Orvelo_Artikel> finished;
    // Errors per built row; reported from the last row to the first.
    QList<QList<OV_ImportError>> rowErrors;
    // Errors that wait in rowErrors and are not in m_fileErrors yet; added to the count shown in
    // the progress.
    qsizetype pendingErrors = 0;
    QList<OV_ImportError> keyErrors;
    bool taking = true;
    const auto handOver = [&](bool all) {
        // Called after each finished article. With a slice size of 100 nothing happens until the
        // hundredth; the final call with "all" passes on whatever is left.
        if (finished.isEmpty() || (!all && finished.size() < sliceSize))
            return;
        // Incomplete articles are taken out just before the sink, so a slice can arrive with fewer
        // articles than sliceSize, and not at all when none is left.
        dropIncompleteArticles(finished, keyErrors);
        if (taking && !finished.isEmpty())
            taking = sink(finished);
        finished.clear();
    };

    // Progress is sent about three times: with 10 rows the step is 3, which reports at 3, 6 and 9.
    // The lower bound of 1 keeps the modulo below from dividing by zero when there are fewer than
    // 3 rows.
    const int step = qMax(1, builtRows / 3);
    setDetailMaximum(builtRows);
    int processed = 0;
    const auto buildRow = [&](const QStringList &cells, int sourceRow) {
        const QString ean = eanOf(cells);
        // Whether this is the EAN's last row, which finishes its article:
        // the last row's article with the earlier ones merged into it from
        // the last to the first.
        bool grouped = false;
        bool last = true;
        // Counted down before anything can return early. A last row with a bad EAN or a failed
        // fill must still close its group, or the good rows before it would never become an
        // article.
        const auto left = rowsLeft.find(ean);
        if (left != rowsLeft.end()) {
            grouped = true;
            last = --left.value() == 0;
            if (last)
                rowsLeft.erase(left);
        }
        const auto finishGroup = [&]() {
            if (!grouped || !last)
                return;
            const auto group = open.find(ean);
            // No group is open when none of the earlier rows could be filled; then there is
            // nothing to finish.
            if (group == open.end())
                return;
            // Taken out of the hash before the erase, which would destroy the rows while they are
            // still needed.
            QList<GroupRow> rows = std::move(group.value());
            open.erase(group);
            finished.append(mergeGroup(rows));
            handOver(false);
        };
        QList<OV_ImportError> errors;
        const auto keepErrors = [&]() {
            if (errors.isEmpty())
                return;
            // Counted before the move, as the list is given away with it. One element per built
            // row lets the rows be reported backwards while the errors within a row keep their
            // order.
            pendingErrors += errors.size();
            rowErrors.append(std::move(errors));
        };
        if (ean.isEmpty() || !checkEan(errors, ean)) {
            if (errors.isEmpty())
                errors.append(csvfile::makeError(OV_EanCheck::EanErrorType, tr("EAN is empty, row ignored"), ean));
            for (OV_ImportError &e : errors)
                e.setEan(ean);
            // Has to come before keepErrors, which empties the list.
            placeErrors(errors, 0, row.fileName());
            keepErrors();
            finishGroup();
            return;
        }
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.setEan(ean);
        article.setAssortmentId(poolId());
        const bool filled = fillArticle(article, plan, cells, ean, errors);
        placeErrors(errors, 0, row.fileName());
        keepErrors();
        // A row that failed is left out of its group, but the group's other rows still form an
        // article.
        if (filled && taking) {
            if (grouped) {
                open[ean].append(GroupRow{std::move(article), keyOf(cells, ean), m_sourceLine, sourceRow});
            } else {
                finished.append(std::move(article));
                handOver(false);
            }
        }
        // Stands outside the condition above, so that a last row which was not filled closes its
        // group as well.
        finishGroup();
        // Only filled rows count, so with faulty rows in the file the value ends below the maximum
        // set at the start.
        if (filled && ++processed % step == 0) {
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(17, rowIndex, processed, 0, 0,
                                                       int(m_fileErrors.size() + pendingErrors)));
            setDetailValue(processed);
        }
    };

    // Second read: each kept row built into its article as it comes.
    const OV_Result<> read = readRows(row, mapping, [&](QStringList &cells, int index) {
        // Should the file have grown since the first read, the additional rows have no bit and are
        // skipped rather than read past the end of the array.
        if (index >= keep.size() || !keep.testBit(index))
            return true;
        if (listed.isEmpty()) {
            buildRow(cells, index);
            return true;
        }
        // The split has to give the same EANs as in the first read, since the counts in rowsLeft
        // were taken from that one.
        const QList<QStringList> split = splitListColumns(listed, {cells});
        for (const QStringList &part : split)
            buildRow(part, index);
        return true;
    }, false, held);
    // For a workbook this frees the complete sheet before the last articles are handed over.
    held.reset();
    // Slices the sink already took are not called back when the read fails; articles still in
    // finished or open are dropped.
    if (!read)
        return readFailed(read.errorMessage());
    // Must run before keyErrors is copied below, because the check of the last slice can still add
    // to it.
    handOver(true);
    m_fileErrors += duplicateErrors;
    for (auto it = rowErrors.crbegin(); it != rowErrors.crend(); ++it)
        m_fileErrors += *it;
    // dropIncompleteArticles does not know the file, so its name is added here. These errors carry
    // an EAN but no line, as an article may come from several rows.
    for (OV_ImportError &error : keyErrors) {
        error.setFileName(row.fileName());
        m_fileErrors.append(error);
    }
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(18, rowIndex, processed, 0, 0, int(m_fileErrors.size())));
    return m_fileErrors;
}

// ---------------------------------------------------------------------------
// Filling an article from a row

bool OV_ImportCSVWorker::fillArticle(Orvelo_Artikel &article, const OV_MapEntryFiller::Plan &plan,
                                     const QStringList &row, const QString &ean, QList<OV_ImportError> &errors)
{
    bool skipRow = false;
    // The caller's list may already hold errors. Only those added by the fill decide whether the
    // article counts as filled.
    const qsizetype before = errors.size();
    // Room for the values in one step, not one growth after another.
    article.reserveValues(article.values().size() + plan.valueCount());
    OV_MapEntryFiller::fill(plan, article, row, ean, errors, skipRow, &dbConnection());
    // Set again after the fill, so that the trimmed and padded EAN stands even if an entry of the
    // mapping wrote the field from the raw cell.
    article.setEan(ean);
    return !skipRow && errors.size() == before;
}

// ---------------------------------------------------------------------------
// Deleting products not in a master file

bool OV_ImportCSVWorker::checkMasterFileGtins(const QString &filePath, const OV_MappingDefinition &mapping,
                                              const QStringList &eanCells, QList<OV_ImportError> &errors)
{
    // Counts the lines of the text apart from the CSV reader, as a second opinion on how many rows
    // there should be. If the file can not be opened the count stays 0.
    qsizetype lines = 0;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        if (const auto encoding = QStringConverter::encodingForName(mapping.encoding().toLatin1()))
            in.setEncoding(*encoding);
        QString line;
        while (in.readLineInto(&line))
            ++lines;
    }
    const bool excel = filePath.toLower().endsWith(QLatin1String(".xlsx"))
                       || filePath.toLower().endsWith(QLatin1String(".xls"));
    // With 101 lines and a start row of 1, 100 EAN cells are expected; with 99 the file is
    // refused. Workbooks are exempt, since their content is not made of text lines.
    if (!excel && lines - mapping.startRow() != eanCells.size()) {
        errors.append(csvfile::makeError(
            0, tr("Rows with missing GTIN in file! Please check your CSV file! No products deleted!")));
        return false;
    }
    if (eanCells.isEmpty()) {
        errors.append(csvfile::makeError(0, tr("No GTINs found in import file! No products deleted!")));
        return false;
    }
    const int column = mapping.eanColumn();
    bool ok = true;
    for (int r = 0; r < eanCells.size(); ++r) {
        const QString value = eanCells.at(r).trimmed();
        // The details from checkEan are discarded; the message below gives row and column instead,
        // both counted from 1. The loop goes on after a failure so that one run names all the bad
        // rows.
        QList<OV_ImportError> ignored;
        if (value.isEmpty() || !checkEan(ignored, value)) {
            errors.append(csvfile::makeError(
                0, tr("Failed EAN check!! Failed at row %1 and column %2").arg(r + 1).arg(column + 1), value));
            ok = false;
        }
    }
    return ok;
}

// Marks what is stored in the assortment and absent from masterEans. The set must be complete:
// with an empty one, each base article of the pool not yet deleted would be taken. Returns false
// only after a database error; true can also mean that nothing was to be deleted. The counter is
// added to, not reset, so it can run over several assortments.
bool OV_ImportCSVWorker::deleteProductsNotInMaster(const QSet<QString> &masterEans, const QUuid &assortmentId,
                                                   int *deleted, QList<OV_ImportError> &errors)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    Orvelo_Artikel_Db_Object::ArticleList stored;
    if (!table->selectArticles(stored, assortmentId, false)) {
        errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(table->lastError())));
        return false;
    }
    if (stored.isEmpty())
        return true;
    QList<Orvelo_Artikel> deletions;
    QList<Orvelo_Artikel> packages;
    if (assortmentId == resolvePoolId()) {
        csvfile::poolDeletions(stored, masterEans, deletions, packages);
    } else {
        // The references carry no data of their own: their base articles
        // tell products from packages.
        QList<QUuid> baseIds;
        for (const Orvelo_Artikel &a : std::as_const(stored)) {
            if (!a.baseArticleId().isNull())
                baseIds.append(a.baseArticleId());
        }
        Orvelo_Artikel_Db_Object::ArticleList bases;
        // With no base ids the query is skipped and bases stays empty, which assortmentDeletions
        // answers with false, so the function ends without a change or a log.
        if (!baseIds.isEmpty() && !table->selectByIds(baseIds, bases, false)) {
            errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(table->lastError())));
            return false;
        }
        if (!csvfile::assortmentDeletions(stored, bases, masterEans, deletions, packages))
            return true;
    }
    // Copied before the packages are appended, because the log names the products alone while the
    // save covers both.
    const QList<Orvelo_Artikel> products = deletions;
    deletions += packages;
    // A log is written in this case too; it then holds just its heading and shows that the
    // comparison took place.
    if (deletions.isEmpty()) {
        writeDeletedProductsLog(products, assortmentId);
        return true;
    }
    // Joins the save's transaction when called inside one.
    OV_TransactionScope scope(dbConnection());
    // The articles and their group entries are written within one scope, so that no group keeps
    // pointing to an article that is marked deleted.
    QList<QUuid> ids;
    for (const Orvelo_Artikel &a : std::as_const(deletions))
        ids.append(a.id());
    if (!table->saveArticles(deletions) || !table->markGroupMapEntriesDeleted(ids)) {
        scope.fail();
        scope.end();
        errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(table->lastError())));
        return false;
    }
    // The end of the scope can fail as well. The counter is raised only after it, so a failed
    // deletion never shows up in the total.
    if (!scope.end()) {
        errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(scope.lastError())));
        return false;
    }
    *deleted += int(deletions.size());
    writeDeletedProductsLog(products, assortmentId);
    return true;
}

void OV_ImportCSVWorker::writeDeletedProductsLog(const QList<Orvelo_Artikel> &articles, const QUuid &assortmentId)
{
    const QList<Orvelo_Assortment> found =
        assortmentTable()->select({assortmentId}, Orvelo_Assortment_Db_Object::ById);
    // An assortment that is not found, or has no GLN, does not stop the log; its file name then
    // ends right after the fixed text.
    const QString code = found.isEmpty() ? QString() : found.first().gln();
    // A folder set on the worker goes before the one from the path settings.
    const QString folder = logFolder().isEmpty()
                               ? OV_PathSettings::instance()->value(OV_PathSettings::LogImportCSV).toString()
                               : logFolder();
    // The time is written with hyphens, since a colon is not allowed in file names on Windows.
    // Profile name and GLN are free text and are cleaned before they become part of the name.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd--hh-mm-ss"))
                         + QLatin1Char('_') + OV_PathHelper::cleanPart(profileName())
                         + QStringLiteral("_Deleted_Products_For_Assortment_")
                         + (code.isEmpty() ? QString() : OV_PathHelper::cleanPart(code)) + QStringLiteral(".log");
    QByteArray content("EAN\n");
    for (const Orvelo_Artikel &article : articles)
        content += article.ean().toUtf8() + '\n';
    const QString path = OV_PathHelper::childPath(folder, name);
    QString error;
    // When the path is empty or the folder can not be made, nothing is written and the message
    // below carries no error text.
    if (!path.isEmpty() && QDir().mkpath(folder)) {
        const OV_Result<QString> written = OV_PathHelper::writeNewFile(path, content);
        if (written)
            return;
        error = written.errorMessage();
    }
    // By now the deletion is finished, so a log that can not be written becomes an error of the
    // job and does not undo anything. Without a usable path the message shows the folder with the
    // intended name.
    setJobError(jobId(), OV_Error(tr("Failed to open file\n\"%1\".\nError:%2")
                                      .arg(path.isEmpty() ? QDir(folder).filePath(name) : path, error),
                                  QString(), OV_Error::WorkerErrorCode));
}
