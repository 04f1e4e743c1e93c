/*
 * Merges a CSV file into three nested tables, in memory first and in the database last.
 * importFile() drives the order: readRows() parses and checks the lines, load() fetches the
 * products with their stored rows into a Run, apply() merges one line after another into that Run,
 * and write() saves what is new or changed. The steps share the Run's record lists and the hashes
 * of indexes into them, so records are appended but never removed. An error in a late row
 * therefore ends the import before the transaction begins.
 */
#include "import/eclass/OV_eClassImport.h"

#include "import/eclass/OV_eClassValueFile.h"

#include "core/OV_CsvReader.h"
#include "core/OV_TextLength.h"
#include "core/Uuid.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QTextCodec>

#include <memory>

namespace {
namespace eclassimport {

using Table = Orvelo_DB_Object<OrveloItem>;

// These names go to the table factory. The ids given to newRecord() are separate strings: the
// attribute table's records, for example, are made with "ClassifiAttribs".
const QString classificationTable = QStringLiteral("Classification");
const QString attributeTable = QStringLiteral("ClassificationAttributes");
const QString valueTable = QStringLiteral("AttributesValues");

// Rows between two progress signals.
constexpr int progressStep = 50;

// The first header column named by one of the names, or -1; names compare
// by their heading keys.
int columnOf(const QStringList &header, const QStringList &names)
{
    QStringList keys;
    for (const QString &name : names)
        keys << OV_eClassValueFile::headingKey(name);
    // The header is walked from the left, so in a file with both "EAN" and "GTIN" the leftmost of
    // the two is taken, whatever the order of the names.
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (keys.contains(OV_eClassValueFile::headingKey(header.at(i))))
            return int(i);
    }
    return -1;
}

// The names of a column: its heading in the value-file layout (as written
// and untranslated) and the further names files may use.
QStringList columnNames(OV_eClassValueFile::Column column, const char *heading,
                        std::initializer_list<const char *> aliases = {})
{
    QStringList names{OV_eClassValueFile::heading(column), QLatin1String(heading)};
    for (const char *alias : aliases)
        names << QLatin1String(alias);
    return names;
}

// A line may be shorter than the header and an optional column may be absent (-1); both read as an
// empty string, just like a blank cell.
QString cell(const QStringList &row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column).trimmed() : QString();
}

} // namespace eclassimport
} // namespace

// One data line with its cells trimmed. The number is the file line where the row begins and
// serves the error messages.
struct OV_eClassImport::Row
{
    int number = 0;
    QString gtin;
    QString system;
    QString classCode;
    QString attributeId;
    QString value;
    QString unit;
    QString description;
    QString language;
};

// The state of one importFile() call. The hashes hold indexes into the record lists and not
// pointers, because appending to a list may move its records.
struct OV_eClassImport::Run
{
    // A stored or new row of one of the three tables.
    struct Record
    {
        OrveloItem item;
        QUuid id;
        // A new record is inserted and a changed one updated. write() tests isNew first, so a new
        // record needs no changed flag.
        bool isNew = false;
        bool changed = false;
    };

    // Column ids of one table, and the column lengths rows are checked by.
    struct Columns
    {
        // Without a table both hashes stay empty and each lookup gives -1; importFile() replaces
        // these empty objects once it has the tables.
        explicit Columns(const eclassimport::Table *table = nullptr)
        {
            if (!table)
                return;
            const OV_TableDef def = table->tableDef();
            for (const OV_SqlField &field : def.fields()) {
                ids.insert(field.name(), def.fieldId(field.name()));
                // Only a positive length is a limit. For other fields length() gives -1, which
                // apply() passes on to the length check.
                if (field.length() > 0)
                    lengths.insert(field.name(), int(field.length()));
            }
        }
        int id(const char *name) const { return ids.value(QLatin1String(name), -1); }
        int length(const char *name) const { return lengths.value(QLatin1String(name), -1); }
        QHash<QString, int> ids;
        QHash<QString, int> lengths;
    };

    Orvelo_DB_Connection connection;
    std::unique_ptr<eclassimport::Table> classes;
    std::unique_ptr<eclassimport::Table> attributes;
    std::unique_ptr<eclassimport::Table> values;
    Columns classColumns;
    Columns attributeColumns;
    Columns valueColumns;

    QList<Row> rows;
    // Several products of the pool can share a GTIN; a file row is then applied to each of them.
    QHash<QString, QList<QUuid>> articlesByGtin;

    QList<Record> classRecords;
    // Article id -> indexes into classRecords. A product can have several classifications, told
    // apart by their System.
    QHash<QUuid, QList<int>> classesByArticle;
    QList<Record> attributeRecords;
    // Classification row id -> attribute code -> index into attributeRecords. If two rows of a
    // classification reduce to the same code, the one added last is found.
    QHash<QUuid, QHash<QString, int>> attributesByClass;
    // The highest Sequence per classification row, from which a new attribute gets the next
    // number.
    QHash<QUuid, int> lastAttributeSequence;
    QList<Record> valueRecords;
    // Attribute row id -> language (upper case) -> sequence -> record.
    QHash<QUuid, QHash<QString, QMap<int, int>>> valuesByAttribute;

    // Values of the file so far per attribute row and language.
    QHash<QString, int> fileSequence;
    // The class the file gave per classification row.
    QHash<QUuid, QString> fileClass;
    // Being a set, it counts a product once however many rows touch it.
    QSet<QUuid> updatedArticles;

    QString text(const Record &record, const Columns &columns, const char *name) const
    {
        return record.item.value(columns.id(name)).toString();
    }
    // Writes the item only; whoever alters a stored record must also set its changed flag, or
    // write() passes it over.
    void set(Record &record, const Columns &columns, const char *name, const QVariant &value)
    {
        record.item.setValue(columns.id(name), value);
    }
    // The id is made here and not by the database, so a child record can refer to its parent
    // before either is written.
    Record newRecord(const QString &dataDefId, const Columns &columns)
    {
        Record record;
        record.item = OrveloItem(dataDefId);
        record.id = createUuid(1);
        record.isNew = true;
        set(record, columns, "Id", record.id);
        return record;
    }

    // The record is copied and indexed by its ArticleId, which must therefore be set before the
    // call.
    void addClass(const Record &record)
    {
        const QUuid articleId = OV_UuidValue::read(record.item.value(classColumns.id("ArticleId")));
        classRecords.append(record);
        classesByArticle[articleId].append(int(classRecords.size()) - 1);
    }
    // InternalClassId, AttributeId and Sequence must be set before, as the indexes are built from
    // them. Stored sequences 1, 2 and 5 leave 5 as the last, so the next new attribute becomes 6;
    // without stored attributes the first becomes 1.
    void addAttribute(const Record &record)
    {
        const QUuid classId = OV_UuidValue::read(record.item.value(attributeColumns.id("InternalClassId")));
        attributeRecords.append(record);
        attributesByClass[classId].insert(OV_eClassValueFile::attributeCode(text(record, attributeColumns, "AttributeId")),
                                          int(attributeRecords.size()) - 1);
        const int sequence = record.item.value(attributeColumns.id("Sequence")).toInt();
        if (sequence > lastAttributeSequence.value(classId))
            lastAttributeSequence.insert(classId, sequence);
    }
    // The language is brought to upper case for the key only, so that a stored "de" is found by a
    // file row with "DE". The item keeps its own spelling.
    void addValue(const Record &record)
    {
        const QUuid attributeId = OV_UuidValue::read(record.item.value(valueColumns.id("InternalAttrId")));
        const QString language = text(record, valueColumns, "Language").trimmed().toUpper();
        const int sequence = record.item.value(valueColumns.id("Sequence")).toInt();
        valueRecords.append(record);
        valuesByAttribute[attributeId][language].insert(sequence, int(valueRecords.size()) - 1);
    }
};

OV_eClassImport::OV_eClassImport(QObject *parent)
    : QObject(parent)
{
}

OV_eClassImport::~OV_eClassImport() = default;

void OV_eClassImport::setAssortmentId(const QUuid &assortmentId)
{
    m_assortmentId = assortmentId;
}

void OV_eClassImport::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    // Tells a connection that was set from the default-constructed member; importFile() chooses by
    // this flag.
    m_hasConnection = true;
}

void OV_eClassImport::setDefaultLanguage(const QString &language)
{
    const QString code = language.trimmed().toUpper();
    if (!code.isEmpty())
        m_defaultLanguage = code;
}

bool OV_eClassImport::importFile(const QString &fileName, OV_eClassImportResult &result)
{
    result = OV_eClassImportResult();
    // Also drops what was collected before the failure, such as the list of GTINs without a
    // product, which is filled before apply() can fail.
    const auto fail = [&result](const QString &error) {
        result = OV_eClassImportResult();
        result.errorText = error;
        return false;
    };
    if (m_assortmentId.isNull())
        return fail(tr("The article pool is not known!!!"));

    Q_EMIT progressTextChanged(tr("reading file ..."));
    Run run;
    OV_Result<QList<Row>> rows = readRows(fileName);
    if (!rows)
        return fail(rows.errorMessage());
    run.rows = std::move(*rows);
    if (run.rows.isEmpty())
        return fail(tr("The file contains no data!!!"));

    run.connection = m_hasConnection ? m_connection : ORV_Db_Controller::instance()->connection();
    run.classes = OV_TableObjectFactory::itemTable(eclassimport::classificationTable, run.connection);
    run.attributes = OV_TableObjectFactory::itemTable(eclassimport::attributeTable, run.connection);
    run.values = OV_TableObjectFactory::itemTable(eclassimport::valueTable, run.connection);
    if (!run.classes || !run.attributes || !run.values)
        return fail(tr("The classification tables are not known."));
    // Column ids and lengths are taken from the table definitions, hence after the check that all
    // three tables exist.
    run.classColumns = Run::Columns(run.classes.get());
    run.attributeColumns = Run::Columns(run.attributes.get());
    run.valueColumns = Run::Columns(run.values.get());

    Q_EMIT progressTextChanged(tr("looking up products ..."));
    if (const OV_Result<> loaded = load(run); !loaded)
        return fail(loaded.errorMessage());
    // Each unknown GTIN is listed once, in the order of the file. It is no error: apply() passes
    // over its rows.
    QSet<QString> listed;
    for (const Row &row : std::as_const(run.rows)) {
        if (!row.gtin.isEmpty() && !run.articlesByGtin.contains(row.gtin) && !listed.contains(row.gtin)) {
            listed.insert(row.gtin);
            result.gtinsWithoutProduct.append(row.gtin);
        }
    }

    Q_EMIT progressTextChanged(tr("importing values ..."));
    const int rowCount = int(run.rows.size());
    Q_EMIT progressMaximum(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        // The first bad row ends the import. Nothing has been written by then, so the changes in
        // the Run are simply dropped.
        if (const OV_Result<> applied = apply(run, run.rows.at(i), result); !applied)
            return fail(applied.errorMessage());
        // With 120 rows the loop signals 50 and 100, and the signal after the loop gives 120.
        if ((i + 1) % eclassimport::progressStep == 0)
            Q_EMIT progressValueChanged(i + 1);
    }
    Q_EMIT progressValueChanged(rowCount);

    Q_EMIT progressTextChanged(tr("writing values ..."));
    OV_Result<> written;
    {
        OV_TransactionScope scope(run.connection);
        written = write(run);
        // The scope has to know of the failure before end(), or classifications already inserted
        // could be kept without their attributes and values.
        if (!written)
            scope.fail();
        // end() is called in both cases, but its error is taken only if write() succeeded;
        // otherwise the earlier and more exact message stays.
        if (!scope.end() && written)
            written = OV_ResultError(tr("The transaction failed: %1").arg(scope.lastError()));
    }
    if (!written)
        return fail(written.errorMessage());
    // A product whose rows all match the stored data is not in the set and does not count as
    // updated.
    result.updatedProducts = int(run.updatedArticles.size());
    return true;
}

// Works in two passes: the scan collects the lines with content, then the header fixes the column
// positions and the other lines become Rows. A file without data lines gives an empty list, which
// importFile() turns into an error.
OV_Result<QList<OV_eClassImport::Row>> OV_eClassImport::readRows(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(tr("The file \"%1\" could not be opened: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // Without a byte-order mark: UTF-8 when the bytes are valid UTF-8,
    // else Windows-1252.
    QTextCodec *fallback = QTextCodec::codecForName("UTF-8");
    {
        // Stateless makes a character cut off at the end of the bytes count as an error; otherwise
        // the decoder would keep the rest and wait for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder works only when its result is converted to a QString, so hasError() would
        // tell nothing without this variable. A lone byte 0xFC, "ü" in Windows-1252, is invalid
        // UTF-8 and selects the fallback.
        const QString probe = utf8(bytes);
        Q_UNUSED(probe);
        if (utf8.hasError())
            fallback = QTextCodec::codecForName("windows-1252");
    }
    const QString text = OV_CsvReader::decode(bytes, nullptr, fallback);

    QList<QStringList> cells;
    // Runs parallel to cells. Blank lines are left out and a quoted field may span lines, so an
    // index in cells says nothing about the line in the file.
    QList<int> numbers;
    OV_CsvReader reader;
    int quoteLine = 0;
    const bool closed = reader.scanImport(text, QStringLiteral(";"), true,
                                          [&](QStringList &row, int) {
        // One field with more than blanks is enough to keep the line. A line such as ";;;" is
        // dropped, even ahead of the header, so the header is the first line with content.
        for (const QString &field : std::as_const(row)) {
            if (!field.trimmed().isEmpty()) {
                cells.append(row);
                // Messages name the line where the row begins.
                numbers.append(reader.rowLine());
                break;
            }
        }
        return true;
    }, &quoteLine);
    if (!closed)
        return OV_ResultError(tr("The quote opened in line %1 is not closed.").arg(quoteLine));
    QList<Row> rows;
    if (cells.isEmpty())
        return rows;

    const QStringList header = cells.first();
    using F = OV_eClassValueFile::Column;
    const auto column = [&header](F column, const char *heading, std::initializer_list<const char *> aliases = {}) {
        return eclassimport::columnOf(header, eclassimport::columnNames(column, heading, aliases));
    };
    // The layout's "Classification name", "Attribute name" and "DataType"
    // come from the dictionary and are not read back.
    const int gtin = column(F::ColumnGtin, "GTIN", {"EAN"});
    const int system = column(F::ColumnSystem, "System");
    const int classCode = column(F::ColumnGroupId, "Group Id", {"Class"});
    const int attribute = column(F::ColumnAttributeId, "Attribute Id", {"IRDI"});
    const int value = column(F::ColumnValue, "Value", {"Wert"});
    const int unit = column(F::ColumnUnit, "Unit");
    const int description = eclassimport::columnOf(header, {QStringLiteral("Description")});
    const int language = column(F::ColumnLanguage, "Sprache", {"Language"});
    // Only these three columns must exist. Any other may stay at -1, and its cells then read as
    // empty.
    const QList<std::pair<int, const char *>> required{
        {gtin, "\"GTIN\" (or \"EAN\")"}, {attribute, "\"AttributeId\" (or \"IRDI\")"}, {value, "\"Value\" (or \"Wert\")"}};
    for (const auto &[column, names] : required) {
        if (column < 0)
            return OV_ResultError(tr("The file has no column %1!").arg(QLatin1String(names)));
    }

    for (qsizetype i = 1; i < cells.size(); ++i) {
        const QStringList &line = cells.at(i);
        Row row;
        row.number = numbers.at(i);
        row.gtin = eclassimport::cell(line, gtin);
        row.system = eclassimport::cell(line, system);
        row.classCode = eclassimport::cell(line, classCode);
        row.attributeId = eclassimport::cell(line, attribute);
        row.value = eclassimport::cell(line, value);
        row.unit = eclassimport::cell(line, unit);
        row.description = eclassimport::cell(line, description);
        // Upper case matches the language keys that addValue() builds for the stored values.
        row.language = eclassimport::cell(line, language).toUpper();
        // A line of a template left unfilled.
        if (row.gtin.isEmpty() && row.value.isEmpty()) {
            // Added ahead of the checks below, so an unfilled line cannot fail the file, yet still
            // reaches the count in apply().
            rows.append(row);
            continue;
        }
        // A value without a GTIN is an error, while a GTIN without a value passes as long as the
        // row names an attribute.
        if (row.gtin.isEmpty())
            return OV_ResultError(tr("Row %1: the GTIN is empty.").arg(row.number));
        if (row.attributeId.isEmpty())
            return OV_ResultError(tr("Row %1: the attribute id is empty.").arg(row.number));
        rows.append(row);
    }
    return rows;
}

// Reads from the top down: products by GTIN, classifications by article id, attributes by
// classification id, values by attribute id. Each step collects the ids the next one searches by,
// so the order is fixed, and a failed read ends it.
OV_Result<> OV_eClassImport::load(Run &run)
{
    QStringList gtins;
    QSet<QString> seen;
    for (const Row &row : std::as_const(run.rows)) {
        if (!row.gtin.isEmpty() && !seen.contains(row.gtin)) {
            seen.insert(row.gtin);
            gtins.append(row.gtin);
        }
    }
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(run.connection);
    QList<Orvelo_Artikel> found;
    if (!articles.selectByEans(gtins, found, m_assortmentId, false))
        return OV_ResultError(tr("The products could not be read: %1").arg(articles.lastError()));
    QList<QUuid> articleIds;
    for (const Orvelo_Artikel &article : std::as_const(found)) {
        const QUuid id = OV_UuidValue::read(article.value(int(Orvelo_Artikel_Db_Object::FieldId)));
        const QString ean = article.value(int(Orvelo_Artikel_Db_Object::FieldEan)).toString();
        // A product returned twice for the same EAN must be entered once, or each file row would
        // be applied to it twice and use up two value sequences.
        if (id.isNull() || run.articlesByGtin.value(ean).contains(id))
            continue;
        run.articlesByGtin[ean].append(id);
        articleIds.append(id);
    }

    // The stored rows below the products, table by table.
    const auto stored = [](const OrveloItem &item, const Run::Columns &columns) {
        // isNew and changed stay false, so a stored row is written only if apply() alters it.
        Run::Record record;
        record.item = item;
        record.id = OV_UuidValue::read(item.value(columns.id("Id")));
        return record;
    };
    QList<QUuid> classIds;
    const OV_Result<> classesRead = OV_eClassValueFile::readByKeys(
        run.classes.get(), QStringLiteral("ArticleId"), articleIds, [&](const OrveloItem &item) {
            const Run::Record record = stored(item, run.classColumns);
            run.addClass(record);
            classIds.append(record.id);
        });
    if (!classesRead)
        return classesRead;
    QList<QUuid> attributeIds;
    const OV_Result<> attributesRead = OV_eClassValueFile::readByKeys(
        run.attributes.get(), QStringLiteral("InternalClassId"), classIds, [&](const OrveloItem &item) {
            const Run::Record record = stored(item, run.attributeColumns);
            run.addAttribute(record);
            attributeIds.append(record.id);
        });
    if (!attributesRead)
        return attributesRead;
    return OV_eClassValueFile::readByKeys(
        run.values.get(), QStringLiteral("InternalAttrId"), attributeIds,
        [&](const OrveloItem &item) { run.addValue(stored(item, run.valueColumns)); });
}

// Applies one file row to each product with its GTIN: finds or creates the classification, then
// the attribute below it, then the value. An error can leave the Run half changed, so the Run must
// not be written after one.
OV_Result<> OV_eClassImport::apply(Run &run, const Row &row, OV_eClassImportResult &result)
{
    // Tested before the GTIN, so an empty value counts even for an unknown product, and it creates
    // neither a classification nor an attribute.
    if (row.value.isEmpty()) {
        ++result.attributesWithoutValue;
        return {};
    }
    const QList<QUuid> articleIds = run.articlesByGtin.value(row.gtin);
    if (articleIds.isEmpty())
        return {};

    const QString language = row.language.isEmpty() ? m_defaultLanguage : row.language;
    // Each text is measured against the column it would go to, before any record is touched. The
    // list holds pointers, so language has to be a variable that outlives it.
    const QList<std::tuple<const QString *, int, const char *>> checks{
        {&row.system, run.classColumns.length("System"), "System"},
        {&row.classCode, run.classColumns.length("GroupId"), "GroupId"},
        {&row.attributeId, run.attributeColumns.length("AttributeId"), "AttributeId"},
        {&row.unit, run.attributeColumns.length("Unit"), "Unit"},
        {&row.description, run.attributeColumns.length("Description"), "Description"},
        {&language, run.valueColumns.length("Language"), "Language"},
        {&row.value, run.valueColumns.length("Value"), "Value"}};
    for (const auto &[text, length, name] : checks) {
        if (OV_TextLength::exceeds(*text, length))
            return OV_ResultError(tr("Row %1: the %2 of GTIN %3 is longer than %4 characters.")
                                      .arg(row.number)
                                      .arg(QLatin1String(name), row.gtin)
                                      .arg(length));
    }
    // Counts file rows, not products: a row whose GTIN belongs to two products adds 1 here but can
    // add 2 to writtenValues.
    ++result.importedRows;

    for (const QUuid &articleId : articleIds) {
        // The classification row of the class system.
        const QList<int> classes = run.classesByArticle.value(articleId);
        int classIndex = -1;
        // Without a system exactly one ECLASS classification must exist. With two the choice would
        // be open, and with none there is no system name to create one with. A classification
        // added by an earlier row counts as well.
        if (row.system.isEmpty()) {
            for (int index : classes) {
                if (!OV_eClassValueFile::isEclassSystem(run.text(run.classRecords.at(index), run.classColumns, "System")))
                    continue;
                if (classIndex >= 0)
                    return OV_ResultError(tr("Row %1: the product with GTIN %2 has several ECLASS classifications; "
                                             "the file has to name the class system (column \"System\").")
                                              .arg(row.number)
                                              .arg(row.gtin));
                classIndex = index;
            }
            if (classIndex < 0)
                return OV_ResultError(tr("Row %1: the product with GTIN %2 has no ECLASS classification; "
                                         "the file has to name the class system (column \"System\").")
                                          .arg(row.number)
                                          .arg(row.gtin));
        } else {
            for (int index : classes) {
                const QString system = run.text(run.classRecords.at(index), run.classColumns, "System");
                // Case is ignored and the stored spelling stays, so "eclass" in the file does not
                // alter a stored "ECLASS".
                if (system.compare(row.system, Qt::CaseInsensitive) == 0) {
                    classIndex = index;
                    break;
                }
            }
        }
        // Reached only when the row names a system, as the branch without one has returned an
        // error by now.
        if (classIndex < 0) {
            if (row.classCode.isEmpty())
                return OV_ResultError(tr("Row %1: the product with GTIN %2 has no class in %3; the file has to "
                                         "name it (column \"GroupId\").")
                                          .arg(row.number)
                                          .arg(row.gtin, row.system));
            Run::Record record = run.newRecord(QStringLiteral("Classification"), run.classColumns);
            run.set(record, run.classColumns, "ArticleId", articleId);
            run.set(record, run.classColumns, "System", row.system);
            run.set(record, run.classColumns, "GroupId", row.classCode);
            run.addClass(record);
            classIndex = int(run.classRecords.size()) - 1;
            run.updatedArticles.insert(articleId);
        }
        // The reference stays valid because classRecords does not grow again for this product.
        Run::Record &classification = run.classRecords[classIndex];
        // A classification has one class, so rows of the file must not contradict each other. With
        // class A stored, a first row with B replaces A, and a later row with C is an error; a
        // later row without a class is accepted.
        if (!row.classCode.isEmpty()) {
            const auto given = run.fileClass.constFind(classification.id);
            if (given != run.fileClass.constEnd() && given.value() != row.classCode)
                return OV_ResultError(tr("Row %1: GTIN %2 has the class %3 here and %4 in an earlier row.")
                                          .arg(row.number)
                                          .arg(row.gtin, row.classCode, given.value()));
            run.fileClass.insert(classification.id, row.classCode);
            // A record created above already has this code, so only a stored one is marked here.
            if (run.text(classification, run.classColumns, "GroupId") != row.classCode) {
                run.set(classification, run.classColumns, "GroupId", row.classCode);
                classification.changed = true;
                run.updatedArticles.insert(articleId);
            }
        }
        const QUuid classId = classification.id;

        // The attribute row.
        // A stored attribute is found by its property code, whether it or
        // the file names it by code or by IRDI.
        int attributeIndex =
            run.attributesByClass.value(classId).value(OV_eClassValueFile::attributeCode(row.attributeId), -1);
        if (attributeIndex < 0) {
            Run::Record record = run.newRecord(QStringLiteral("ClassifiAttribs"), run.attributeColumns);
            run.set(record, run.attributeColumns, "InternalClassId", classId);
            // Kept as the file writes it, code or IRDI; addAttribute() reduces it for the lookup
            // key only.
            run.set(record, run.attributeColumns, "AttributeId", row.attributeId);
            if (!row.description.isEmpty())
                run.set(record, run.attributeColumns, "Description", row.description);
            if (!row.unit.isEmpty())
                run.set(record, run.attributeColumns, "Unit", row.unit);
            run.set(record, run.attributeColumns, "Sequence", run.lastAttributeSequence.value(classId) + 1);
            run.addAttribute(record);
            attributeIndex = int(run.attributeRecords.size()) - 1;
            ++result.newAttributes;
            run.updatedArticles.insert(articleId);
        } else {
            Run::Record &attribute = run.attributeRecords[attributeIndex];
            // An empty cell does not clear a stored text, and among several rows of an attribute
            // the last filled cell wins. The flag may also land on a new record, where write()
            // ignores it.
            for (const auto &[text, name] : {std::pair {&row.unit, "Unit"}, std::pair {&row.description, "Description"}}) {
                if (!text->isEmpty() && run.text(attribute, run.attributeColumns, name) != *text) {
                    run.set(attribute, run.attributeColumns, name, *text);
                    attribute.changed = true;
                    run.updatedArticles.insert(articleId);
                }
            }
        }
        const QUuid attributeId = run.attributeRecords.at(attributeIndex).id;

        // The value: the n-th row of an attribute and language is sequence n.
        const QString sequenceKey = attributeId.toString() + QLatin1Char('|') + language;
        // A missing counter starts at 0, so the first row gets 1. Three "DE" rows of an attribute
        // become 1, 2 and 3, while an "EN" row between them starts its own count at 1. With four
        // values stored, the fourth then stays as it was.
        const int sequence = ++run.fileSequence[sequenceKey];
        const int valueIndex = run.valuesByAttribute.value(attributeId).value(language).value(sequence, -1);
        if (valueIndex < 0) {
            Run::Record record = run.newRecord(QStringLiteral("ClassAttribValues"), run.valueColumns);
            run.set(record, run.valueColumns, "InternalAttrId", attributeId);
            run.set(record, run.valueColumns, "Language", language);
            run.set(record, run.valueColumns, "Sequence", sequence);
            run.set(record, run.valueColumns, "Value", row.value);
            run.addValue(record);
            ++result.writtenValues;
            run.updatedArticles.insert(articleId);
        } else {
            Run::Record &value = run.valueRecords[valueIndex];
            // An equal value leaves the record alone, so importing the same values again replaces
            // none.
            if (run.text(value, run.valueColumns, "Value") != row.value) {
                run.set(value, run.valueColumns, "Value", row.value);
                if (!value.isNew) {
                    value.changed = true;
                    ++result.replacedValues;
                }
                run.updatedArticles.insert(articleId);
            }
        }
    }
    return {};
}

// Expects an open transaction from the caller, since a failure in a later table leaves the earlier
// ones already written. The first failure ends the chain.
OV_Result<> OV_eClassImport::write(Run &run)
{
    // One id for all three tables, so the history ties the updates of one import together.
    const QUuid changeId = createUuid(1);
    const auto save = [&changeId](eclassimport::Table *table, const QList<Run::Record> &records) -> OV_Result<> {
        QList<OrveloItem> inserts;
        QList<OrveloItem> updates;
        for (const Run::Record &record : records) {
            // Records that are neither new nor changed were loaded for the lookups only and are
            // left out.
            if (record.isNew)
                inserts.append(record.item);
            else if (record.changed)
                updates.append(record.item);
        }
        // A lambda, so that lastError() is read after the statement has failed and not before.
        const auto failed = [table] {
            return OV_ResultError(tr("Writing into %1 failed: %2").arg(table->tableName(), table->lastError()));
        };
        if (!inserts.isEmpty() && !table->insertMulti(inserts))
            return failed();
        if (!updates.isEmpty() && !table->updateWithHistory(updates, changeId))
            return failed();
        return {};
    };
    // Parents before their children (foreign keys).
    OV_Result<> saved = save(run.classes.get(), run.classRecords);
    if (saved)
        saved = save(run.attributes.get(), run.attributeRecords);
    if (saved)
        saved = save(run.values.get(), run.valueRecords);
    return saved;
}
