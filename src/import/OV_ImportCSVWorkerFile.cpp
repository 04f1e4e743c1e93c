// Reading one source file of an import row, turning its rows into
// articles through the row's mapping, and the master-file deletion.

#include "import/OV_ImportCSVWorker.h"

#include "core/OV_CsvReader.h"
#include "core/OV_EanCheck.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportManager.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"
#include "profiles/OV_MapEntryFiller.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringConverter>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <memory>

namespace {
namespace csvfile {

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

// A source row as the key of the duplicate check: rows are duplicates when
// every cell is equal, an empty cell differing from a missing (null) one.
// Refers to the row in the read rows; no key text is built.
struct RowKey
{
    const QStringList *cells;
};

bool operator==(const RowKey &a, const RowKey &b)
{
    const QStringList &x = *a.cells;
    const QStringList &y = *b.cells;
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x.at(i).isNull() != y.at(i).isNull() || x.at(i) != y.at(i))
            return false;
    }
    return true;
}

size_t qHash(const RowKey &key, size_t seed = 0)
{
    return qHashRange(key.cells->cbegin(), key.cells->cend(), seed);
}

// 11- and 12-digit EANs padded to 13 digits.
QString withLeadingZeros(const QString &ean)
{
    if ((ean.size() == 11 || ean.size() == 12) && isAllNumeric(ean))
        return ean.rightJustified(13, QLatin1Char('0'));
    return ean;
}

} // namespace csvfile
} // namespace

// ---------------------------------------------------------------------------
// Mapping

bool OV_ImportCSVWorker::loadMappingDefinition(const QUuid &mappingId, OV_MappingDefinition &mapping, QString *error)
{
    auto cached = m_mappings.constFind(mappingId);
    if (cached != m_mappings.constEnd()) {
        mapping = *cached;
        return true;
    }
    const QList<OrveloItem> found = mappingTable()->select({mappingId}, OV_Mapping_Db_Object::WhereById);
    if (found.isEmpty()) {
        *error = mappingTable()->lastError().isEmpty()
                     ? tr("Mapping %1 not found").arg(mappingId.toString())
                     : mappingTable()->lastError();
        return false;
    }
    const OrveloItem &row = found.first();
    OV_MappingDefinition read;
    if (!read.setJsonDocument(row.value(int(OV_Mapping_Db_Object::FieldJson)).toByteArray())) {
        *error = tr("Mapping %1 can not be read: %2").arg(mappingId.toString(), read.readError());
        return false;
    }
    read.setId(mappingId);
    read.setName(row.value(int(OV_Mapping_Db_Object::FieldName)).toString());
    if (read.encoding().isEmpty())
        read.setEncoding(row.value(int(OV_Mapping_Db_Object::FieldEncoding)).toString());
    if (read.eanColumn() < 0) {
        *error = tr("Mapping %1 has no EAN column").arg(read.name());
        return false;
    }
    OV_MapEntryFiller::primeFieldLengths(read.mappingEntries());
    m_mappings.insert(mappingId, read);
    mapping = read;
    return true;
}

// ---------------------------------------------------------------------------
// Reading

bool OV_ImportCSVWorker::readRows(const OV_ImportCsvEntry &row, const OV_MappingDefinition &mapping,
                                  QList<QStringList> &rows, QString *error)
{
    OV_ImportManager manager;
    connect(&manager, &OV_ImportManager::kbytesToRead, this, &OV_ImportCSVWorker::setDetailMaximum);
    connect(&manager, &OV_ImportManager::kbytesRead, this, &OV_ImportCSVWorker::setDetailValue);
    connect(&manager, &OV_ImportManager::s_error, this, &OV_ImportCSVWorker::addError);
    const QString codePage = row.codePage().isEmpty() ? mapping.encoding() : row.codePage();
    const QList<int> ignored = mapping.rowsToIgnore();
    const QSet<int> rowsToIgnore(ignored.cbegin(), ignored.cend());
    QTextCodec *codec = codePage.isEmpty() ? nullptr : OV_CsvReader::codecForCodePage(codePage);
    const QString path = row.filePath();
    const QString lower = path.toLower();
    const int eanColumn = mapping.eanColumn();
    QList<int> emptyKeyRows;
    bool ok = false;
    if (mapping.fixLengthFile()) {
        OV_ImportReadOptions options;
        options.fixedLengths = OV_ImportReadOptions::fixedLengthsOf(mapping.importColumns());
        ok = manager.readFixedLengthFile(path, options, rows, eanColumn, &codec, mapping.startRow(), rowsToIgnore);
    } else if (lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"))) {
        ok = manager.readExcelFile(path, qMax(0, mapping.excelSheet()), rows, eanColumn, &codec, &emptyKeyRows,
                                   mapping.startRow(), rowsToIgnore);
    } else {
        OV_ImportReadOptions options;
        options.separator = mapping.csvSeparator().isEmpty() ? QStringLiteral(";") : mapping.csvSeparator();
        options.quoted = mapping.quoted();
        options.keyColumn = eanColumn;
        options.firstRow = mapping.startRow();
        options.rowsToIgnore = rowsToIgnore;
        ok = manager.readQuotedCsvFile(path, rows, codec, &emptyKeyRows, options);
    }
    if (!ok)
        *error = manager.errorText();
    return ok;
}

QList<OV_ImportError> OV_ImportCSVWorker::importSourceFile(int rowIndex, const OV_ImportCsvEntry &row,
                                                           const OV_MappingDefinition &mapping,
                                                           QHash<QString, Orvelo_Artikel> &fileArticles)
{
    return importSourceFile(rowIndex, row, mapping, std::numeric_limits<int>::max(),
                            [&fileArticles](QList<Orvelo_Artikel> &articles) {
        for (Orvelo_Artikel &article : articles)
            fileArticles.insert(article.ean(), std::move(article));
        return true;
    });
}

QList<OV_ImportError> OV_ImportCSVWorker::importSourceFile(int rowIndex, const OV_ImportCsvEntry &row,
                                                           const OV_MappingDefinition &mapping, int sliceSize,
                                                           const ArticleSink &sink)
{
    m_fileErrors.clear();
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(3, tr("read csv file ..."), rowIndex));
    QList<QStringList> rows;
    QString readError;
    if (!readRows(row, mapping, rows, &readError)) {
        const OV_ImportError error = csvfile::makeError(
            ReadErrorType, tr("Error read csv file %1 , error : %2").arg(row.filePath(), readError),
            QString(), row.fileName());
        m_fileErrors.append(error);
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("error: %1").arg(error.message()), rowIndex));
        return m_fileErrors;
    }
    const int eanColumn = mapping.eanColumn();

    if (row.action() == ActionDeleteNotInMaster) {
        QList<OV_ImportError> errors;
        if (!checkMasterFileGtins(row.filePath(), mapping, rows, errors)) {
            m_fileErrors += errors;
            return m_fileErrors;
        }
    }

    // Duplicate rows: the later row of the file wins; the same key with
    // other values merges into one article.
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(12, tr("update articles"), rowIndex, 0));
    QHash<csvfile::RowKey, int> keptByKey;
    keptByKey.reserve(rows.size());
    QList<int> keep;
    for (int r = int(rows.size()) - 1; r >= 0; --r) {
        const QStringList &cells = rows.at(r);
        if (eanColumn >= cells.size()) {
            m_fileErrors.append(csvfile::makeError(
                ColumnRangeType,
                tr("Column %1 out of range %2 at row: %3").arg(eanColumn).arg(cells.size()).arg(r)));
            continue;
        }
        const csvfile::RowKey whole{&cells};
        auto seen = keptByKey.constFind(whole);
        if (seen != keptByKey.constEnd()) {
            const QString key = cells.at(eanColumn);
            m_fileErrors.append(csvfile::makeError(
                DuplicateRowsType, tr("Duplicate rows!!: row %1 and row %2,   IGNORE row %3 - key:  %4")
                                       .arg(mapping.startRow() + *seen + 1)
                                       .arg(mapping.startRow() + r + 1)
                                       .arg(mapping.startRow() + r + 1)
                                       .arg(key),
                key));
            continue;
        }
        keptByKey.insert(whole, r);
        keep.append(r);
    }
    keptByKey = {};
    std::reverse(keep.begin(), keep.end());

    QHash<QUuid, OV_ImportColumnDef> columns = mapping.importColumnsById();
    for (const OV_ImportColumnDef &c : mapping.constValues())
        columns.insert(c.id(), c);

    QList<QStringList> kept;
    kept.reserve(keep.size());
    for (int r : std::as_const(keep))
        kept.append(rows.at(r));
    rows = {};
    keep = {};
    kept = splitListColumns(mapping.mappingEntries(), kept);

    const auto eanOf = [&](const QStringList &cells) {
        const QString ean = cells.at(eanColumn).trimmed();
        return row.addLeadingZeros() ? csvfile::withLeadingZeros(ean) : ean;
    };
    // The EANs named by more than one row, with the rows not built yet: the
    // article of such an EAN is finished with the first of its rows.
    QHash<QString, int> rowsLeft;
    {
        QSet<QString> seen;
        seen.reserve(kept.size());
        for (const QStringList &cells : std::as_const(kept)) {
            const QString ean = eanOf(cells);
            if (seen.contains(ean))
                ++rowsLeft[ean];
            else
                seen.insert(ean);
        }
        for (auto it = rowsLeft.begin(); it != rowsLeft.end(); ++it)
            ++it.value();
    }
    QHash<QString, Orvelo_Artikel> unfinished;
    QList<Orvelo_Artikel> finished;
    bool taking = true;
    const auto handOver = [&](bool all) {
        if (finished.isEmpty() || (!all && finished.size() < sliceSize))
            return;
        if (taking)
            taking = sink(finished);
        finished.clear();
    };

    const int step = qMax(1, int(kept.size()) / 3);
    setDetailMaximum(int(kept.size()));
    int processed = 0;
    // From the last row to the first, so that a later row's values win;
    // each row is let go once it is an article.
    while (!kept.isEmpty()) {
        const QStringList cells = kept.takeLast();
        const QString ean = eanOf(cells);
        // Whether this is the EAN's first row, which finishes its article.
        bool first = true;
        const auto left = rowsLeft.find(ean);
        if (left != rowsLeft.end()) {
            first = --left.value() == 0;
            if (first)
                rowsLeft.erase(left);
        }
        const auto finishRow = [&]() {
            if (!first)
                return;
            const auto open = unfinished.find(ean);
            if (open == unfinished.end())
                return;
            finished.append(std::move(open.value()));
            unfinished.erase(open);
            handOver(false);
        };
        QList<OV_ImportError> eanErrors;
        if (ean.isEmpty() || !checkEan(eanErrors, ean)) {
            if (eanErrors.isEmpty())
                eanErrors.append(csvfile::makeError(OV_EanCheck::EanErrorType, tr("EAN is empty, row ignored"), ean));
            for (OV_ImportError &e : eanErrors) {
                e.setEan(ean);
                e.setFileName(row.fileName());
            }
            m_fileErrors += eanErrors;
            finishRow();
            continue;
        }
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.setEan(ean);
        article.setAssortmentId(poolId());
        if (!fillArticle(article, mapping, columns, cells, ean, m_fileErrors)) {
            finishRow();
            continue;
        }
        if (taking) {
            auto it = unfinished.find(ean);
            if (it != unfinished.end()) {
                OrveloItem::mergeFromItem(it.value(), article, 1, false);
            } else if (first) {
                finished.append(std::move(article));
                handOver(false);
            } else {
                unfinished.insert(ean, std::move(article));
            }
        }
        finishRow();
        if (++processed % step == 0) {
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(17, rowIndex, processed, 0, 0, int(m_fileErrors.size())));
            setDetailValue(processed);
        }
    }
    handOver(true);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(18, rowIndex, processed, 0, 0, int(m_fileErrors.size())));
    return m_fileErrors;
}

// ---------------------------------------------------------------------------
// Filling an article from a row

bool OV_ImportCSVWorker::fillArticle(Orvelo_Artikel &article, const OV_MappingDefinition &mapping,
                                     const QHash<QUuid, OV_ImportColumnDef> &columns, const QStringList &row,
                                     const QString &ean, QList<OV_ImportError> &errors)
{
    bool skipRow = false;
    const qsizetype before = errors.size();
    for (const ORVMapEntry &entry : mapping.mappingEntries())
        OV_MapEntryFiller::fillItem(entry, article, columns, row, ean, errors, skipRow, &dbConnection());
    article.setEan(ean);
    return !skipRow && errors.size() == before;
}

// ---------------------------------------------------------------------------
// Deleting products not in a master file

bool OV_ImportCSVWorker::checkMasterFileGtins(const QString &filePath, const OV_MappingDefinition &mapping,
                                              const QList<QStringList> &rows, QList<OV_ImportError> &errors)
{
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
    if (!excel && lines - mapping.startRow() != rows.size()) {
        errors.append(csvfile::makeError(
            0, tr("Rows with missing GTIN in file! Please check your CSV file! No products deleted!")));
        return false;
    }
    if (rows.isEmpty()) {
        errors.append(csvfile::makeError(0, tr("No GTINs found in import file! No products deleted!")));
        return false;
    }
    const int column = mapping.eanColumn();
    bool ok = true;
    for (int r = 0; r < rows.size(); ++r) {
        const QString value = column >= 0 && column < rows.at(r).size() ? rows.at(r).at(column).trimmed() : QString();
        QList<OV_ImportError> ignored;
        if (value.isEmpty() || !checkEan(ignored, value)) {
            errors.append(csvfile::makeError(
                0, tr("Failed EAN check!! Failed at row %1 and column %2").arg(r + 1).arg(column + 1), value));
            ok = false;
        }
    }
    return ok;
}

bool OV_ImportCSVWorker::deleteProductsNotInMaster(const QSet<QString> &masterEans, const QUuid &assortmentId,
                                                   int *deleted, QList<OV_ImportError> &errors)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    Orvelo_Artikel_Db_Object::ArticleList stored;
    if (!table->selectArticles(stored, assortmentId, false)) {
        errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(table->lastError())));
        return false;
    }
    const QString outerField = QStringLiteral("UMVERPACKUNGEAN");
    const int deletedField = int(Orvelo_Artikel_Db_Object::FieldDeleted);
    QList<Orvelo_Artikel> deletions;
    QSet<QString> deletedEans;
    for (Orvelo_Artikel &a : stored) {
        const bool base = a.value(outerField).toString().isEmpty();
        if (!base || a.value(deletedField).toBool() || masterEans.contains(a.ean()))
            continue;
        a.detach();
        Orvelo_Artikel_Db_Object::markArticleDeleted(a);
        deletions.append(a);
        deletedEans.insert(a.ean());
    }
    for (Orvelo_Artikel &a : stored) {
        const QString outer = a.value(outerField).toString();
        if (outer.isEmpty() || a.value(deletedField).toBool() || !deletedEans.contains(outer))
            continue;
        a.detach();
        Orvelo_Artikel_Db_Object::markArticleDeleted(a);
        deletions.append(a);
    }
    if (deletions.isEmpty())
        return true;
    // Joins the save's transaction when called inside one.
    OV_TransactionScope scope(dbConnection());
    QList<QUuid> ids;
    for (const Orvelo_Artikel &a : std::as_const(deletions))
        ids.append(a.id());
    if (!table->saveArticles(deletions) || !table->markGroupMapEntriesDeleted(ids)) {
        scope.fail();
        scope.end();
        errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(table->lastError())));
        return false;
    }
    if (!scope.end()) {
        errors.append(csvfile::makeError(-1, tr("SQL Error: %1").arg(scope.lastError())));
        return false;
    }
    *deleted += int(deletions.size());
    return true;
}
