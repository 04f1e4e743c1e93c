// Reading one source file of an import row, turning its rows into
// articles through the row's mapping, and the master-file deletion.

#include "import/OV_ImportCSVWorker.h"

#include "core/OV_CsvReader.h"
#include "core/OV_EanCheck.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_DetailKey.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportManager.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringConverter>
#include <QTextStream>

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

bool OV_ImportCSVWorker::SourceMapping::readJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    const QJsonObject o = document.object();
    if (o.contains(QStringLiteral("id")))
        id = QUuid::fromString(o.value(QStringLiteral("id")).toString());
    name = o.value(QStringLiteral("name")).toString(name);
    encoding = o.value(QStringLiteral("encoding")).toString(encoding);
    separator = o.value(QStringLiteral("csvSeparator")).toString(separator);
    quoted = o.value(QStringLiteral("Quoted")).toBool(quoted);
    fixedLength = o.value(QStringLiteral("fixLengthFile")).toBool(fixedLength);
    startRow = o.value(QStringLiteral("startRow")).toInt(startRow);
    excelSheet = o.value(QStringLiteral("excelSheetname")).toInt(excelSheet);
    for (const QJsonValue &v : o.value(QStringLiteral("rowsToIgnore")).toArray())
        rowsToIgnore.insert(v.toInt());
    importColumns = OV_ImportColumnDef::listFromJson(o.value(QStringLiteral("importColumns")).toArray());
    constValues = OV_ImportColumnDef::listFromJson(o.value(QStringLiteral("constValues")).toArray());
    entries.clear();
    ORVMapEntry::listFromJson(o.value(QStringLiteral("mappingEntries")).toArray(), entries);
    return true;
}

int OV_ImportCSVWorker::SourceMapping::eanColumn() const
{
    for (const ORVMapEntry &entry : entries) {
        if (entry.dataDefinition() == QLatin1String("EAN"))
            return entry.column();
    }
    return -1;
}

bool OV_ImportCSVWorker::loadMappingDefinition(const QUuid &mappingId, SourceMapping &mapping, QString *error)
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
    SourceMapping read;
    QString parseError;
    if (!read.readJson(row.value(int(OV_Mapping_Db_Object::FieldJson)).toByteArray(), &parseError)) {
        *error = tr("Mapping %1 can not be read: %2").arg(mappingId.toString(), parseError);
        return false;
    }
    read.id = mappingId;
    read.name = row.value(int(OV_Mapping_Db_Object::FieldName)).toString();
    if (read.encoding.isEmpty())
        read.encoding = row.value(int(OV_Mapping_Db_Object::FieldEncoding)).toString();
    if (read.eanColumn() < 0) {
        *error = tr("Mapping %1 has no EAN column").arg(read.name);
        return false;
    }
    m_mappings.insert(mappingId, read);
    mapping = read;
    return true;
}

// ---------------------------------------------------------------------------
// Reading

bool OV_ImportCSVWorker::readRows(const OV_ImportCsvEntry &row, const SourceMapping &mapping,
                                  QList<QStringList> &rows, QString *error)
{
    OV_ImportManager manager;
    connect(&manager, &OV_ImportManager::kbytesToRead, this, &OV_ImportCSVWorker::setDetailMaximum);
    connect(&manager, &OV_ImportManager::kbytesRead, this, &OV_ImportCSVWorker::setDetailValue);
    connect(&manager, &OV_ImportManager::s_error, this, &OV_ImportCSVWorker::addError);
    const QString codePage = row.codePage().isEmpty() ? mapping.encoding : row.codePage();
    QTextCodec *codec = codePage.isEmpty() ? nullptr : OV_CsvReader::codecForCodePage(codePage);
    const QString path = row.filePath();
    const QString lower = path.toLower();
    const int eanColumn = mapping.eanColumn();
    QList<int> emptyKeyRows;
    bool ok = false;
    if (mapping.fixedLength) {
        OV_ImportReadOptions options;
        options.fixedLengths = OV_ImportReadOptions::fixedLengthsOf(mapping.importColumns);
        ok = manager.readFixedLengthFile(path, options, rows, eanColumn, &codec, mapping.startRow,
                                         mapping.rowsToIgnore);
    } else if (lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"))) {
        ok = manager.readExcelFile(path, qMax(0, mapping.excelSheet), rows, eanColumn, &codec, &emptyKeyRows,
                                   mapping.startRow, mapping.rowsToIgnore);
    } else {
        OV_ImportReadOptions options;
        options.separator = mapping.separator.isEmpty() ? QStringLiteral(";") : mapping.separator;
        options.quoted = mapping.quoted;
        options.keyColumn = eanColumn;
        options.firstRow = mapping.startRow;
        options.rowsToIgnore = mapping.rowsToIgnore;
        ok = manager.readQuotedCsvFile(path, rows, codec, &emptyKeyRows, options);
    }
    if (!ok)
        *error = manager.errorText();
    return ok;
}

QList<OV_ImportError> OV_ImportCSVWorker::importSourceFile(int rowIndex, const OV_ImportCsvEntry &row,
                                                           const SourceMapping &mapping,
                                                           QHash<QString, Orvelo_Artikel> &fileArticles)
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
    QHash<QString, int> keptByKey;
    QList<int> keep;
    for (int r = int(rows.size()) - 1; r >= 0; --r) {
        const QStringList &cells = rows.at(r);
        if (eanColumn >= cells.size()) {
            m_fileErrors.append(csvfile::makeError(
                ColumnRangeType,
                tr("Column %1 out of range %2 at row: %3").arg(eanColumn).arg(cells.size()).arg(r)));
            continue;
        }
        QVariantList keyParts;
        keyParts.reserve(cells.size());
        for (const QString &cell : cells)
            keyParts.append(cell);
        const QString whole = OV_DetailKey::make(keyParts);
        auto seen = keptByKey.constFind(whole);
        if (seen != keptByKey.constEnd()) {
            const QString key = cells.at(eanColumn);
            m_fileErrors.append(csvfile::makeError(
                DuplicateRowsType, tr("Duplicate rows!!: row %1 and row %2,   IGNORE row %3 - key:  %4")
                                       .arg(mapping.startRow + *seen + 1)
                                       .arg(mapping.startRow + r + 1)
                                       .arg(mapping.startRow + r + 1)
                                       .arg(key),
                key));
            continue;
        }
        keptByKey.insert(whole, r);
        keep.prepend(r);
    }

    QHash<QUuid, OV_ImportColumnDef> columns;
    for (const OV_ImportColumnDef &c : mapping.importColumns)
        columns.insert(c.id(), c);
    for (const OV_ImportColumnDef &c : mapping.constValues)
        columns.insert(c.id(), c);

    const int step = qMax(1, int(keep.size()) / 3);
    setDetailMaximum(int(keep.size()));
    int processed = 0;
    // From the last row to the first, so that a later row's values win.
    for (int k = int(keep.size()) - 1; k >= 0; --k) {
        const QStringList &cells = rows.at(keep.at(k));
        QString ean = cells.at(eanColumn).trimmed();
        if (row.addLeadingZeros())
            ean = csvfile::withLeadingZeros(ean);
        QList<OV_ImportError> eanErrors;
        if (ean.isEmpty() || !checkEan(eanErrors, ean)) {
            if (eanErrors.isEmpty())
                eanErrors.append(csvfile::makeError(OV_EanCheck::EanErrorType, tr("EAN is empty, row ignored"), ean));
            for (OV_ImportError &e : eanErrors) {
                e.setEan(ean);
                e.setFileName(row.fileName());
            }
            m_fileErrors += eanErrors;
            continue;
        }
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.setEan(ean);
        article.setAssortmentId(poolId());
        if (!fillArticle(article, mapping, columns, cells, ean, m_fileErrors))
            continue;
        auto it = fileArticles.find(ean);
        if (it == fileArticles.end())
            fileArticles.insert(ean, article);
        else
            OrveloItem::mergeFromItem(it.value(), article, 1, false);
        if (++processed % step == 0) {
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(17, rowIndex, processed, 0, 0, int(m_fileErrors.size())));
            setDetailValue(processed);
        }
    }
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(18, rowIndex, processed, 0, 0, int(m_fileErrors.size())));

    if (row.action() == ActionDeleteNotInMaster) {
        QSet<QString> master;
        for (auto it = fileArticles.cbegin(); it != fileArticles.cend(); ++it)
            master.insert(it.key());
        int deleted = 0;
        deleteProductsNotInMaster(master, row.assortmentId().isNull() ? poolId() : row.assortmentId(), &deleted,
                                  m_fileErrors);
    }
    return m_fileErrors;
}

// ---------------------------------------------------------------------------
// Filling an article from a row

QString OV_ImportCSVWorker::fillValue(const ORVMapEntry &entry, const QHash<QUuid, OV_ImportColumnDef> &columns,
                                      const QStringList &row, const QString &ean, QList<OV_ImportError> &errors,
                                      bool *store, bool *skipRow)
{
    *store = false;
    const OV_ImportColumnDef column = columns.value(entry.importColumnId());
    QString value;
    if (entry.column() < 0) {
        value = entry.constValue();
        if (value.isNull())
            value = column.constValue();
        if (value.isNull())
            return QString();
    } else {
        value = entry.column() < row.size() ? row.at(entry.column()).trimmed() : QString();
        if (entry.dataDefinition() == QLatin1String("EAN"))
            value = ean;
    }
    const QUuid constraintId = !entry.constraintId().isNull() ? entry.constraintId() : column.constraintId();
    if (!constraintId.isNull()) {
        OV_ImportConstraint constraint;
        if (!OV_ImportMappingController::instance()->constraint(constraintId, &constraint, &dbConnection())) {
            errors.append(csvfile::makeError(MappingErrorType,
                                             tr("constraint Id %1 not found !").arg(constraintId.toString()), ean));
            return QString();
        }
        if (!constraint.matches(row))
            return QString();
    }
    if (!column.mappingId().isNull()) {
        OV_ImportReplaceList rule;
        if (OV_ImportMappingController::instance()->replaceList(column.mappingId(), &rule, &dbConnection())) {
            const QString format = column.format();
            if (rule.mapAction() == 1) {
                QString second;
                if (rule.secondOperandKind() == 1 || rule.secondOperandKind() == 2) {
                    const OV_ImportColumnDef other = columns.value(rule.columnId());
                    const int pos = other.position();
                    second = pos >= 0 && pos < row.size() ? row.at(pos).trimmed() : QString();
                }
                bool ok = false;
                const QString before = value;
                if (rule.secondOperandKind() == 1)
                    ok = rule.calculateWithColumn(value, second, format);
                else if (rule.secondOperandKind() == 2)
                    ok = rule.calculateCombined(value, second, rule.constantText(format), format);
                else
                    ok = rule.calculateWithConstant(value, format);
                if (!ok) {
                    errors.append(csvfile::makeError(
                        MappingErrorType,
                        tr("can not calculate value : %1 , format string : %2").arg(before, format), ean));
                    return QString();
                }
            } else {
                rule.applyReplacement(value);
            }
        }
    }
    if (value.isEmpty()) {
        if (column.ignoreRowIfEmpty())
            *skipRow = true;
        if (column.ignoreEmptyFields())
            return QString();
    }
    *store = true;
    return value;
}

void OV_ImportCSVWorker::fillNode(OrveloItem &item, const ORVMapEntry &node,
                                  const QHash<QUuid, OV_ImportColumnDef> &columns, const QStringList &row,
                                  const QString &ean, QList<OV_ImportError> &errors, bool *skipRow)
{
    const QList<ORVMapEntry> children = node.childList();
    if (children.isEmpty()) {
        bool store = false;
        const QString value = fillValue(node, columns, row, ean, errors, &store, skipRow);
        if (store)
            item.setValue(node.dataDefinition(), value);
        return;
    }
    const QString name = node.dataDefinition();
    std::unique_ptr<OrveloItem> sub(OV_DataObjectManager::instance()->createItem(name));
    if (!sub) {
        errors.append(csvfile::makeError(5, tr("Object for DataDefId: %1 not created !").arg(name), ean));
        return;
    }
    sub->removeAllValues();
    bool subSkip = false;
    for (const ORVMapEntry &child : children)
        fillNode(*sub, child, columns, row, ean, errors, &subSkip);
    if (subSkip || !sub->hasData())
        return;
    sub->setDataDef(name);
    const int number = OV_DataObjectManager::instance()->dataDefNo(name);
    item.addToList(number, sub.release());
}

bool OV_ImportCSVWorker::fillArticle(Orvelo_Artikel &article, const SourceMapping &mapping,
                                     const QHash<QUuid, OV_ImportColumnDef> &columns, const QStringList &row,
                                     const QString &ean, QList<OV_ImportError> &errors)
{
    bool skipRow = false;
    const qsizetype before = errors.size();
    for (const ORVMapEntry &entry : mapping.entries)
        fillNode(article, entry, columns, row, ean, errors, &skipRow);
    article.setEan(ean);
    return !skipRow && errors.size() == before;
}

// ---------------------------------------------------------------------------
// Deleting products not in a master file

bool OV_ImportCSVWorker::checkMasterFileGtins(const QString &filePath, const SourceMapping &mapping,
                                              const QList<QStringList> &rows, QList<OV_ImportError> &errors)
{
    qsizetype lines = 0;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        if (const auto encoding = QStringConverter::encodingForName(mapping.encoding.toLatin1()))
            in.setEncoding(*encoding);
        QString line;
        while (in.readLineInto(&line))
            ++lines;
    }
    const bool excel = filePath.toLower().endsWith(QLatin1String(".xlsx"))
                       || filePath.toLower().endsWith(QLatin1String(".xls"));
    if (!excel && lines - mapping.startRow != rows.size()) {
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
