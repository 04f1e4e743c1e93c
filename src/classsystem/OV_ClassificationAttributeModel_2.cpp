/*
 * Shows the attributes of an article as a tree of one row per attribute, with a column per
 * language for the values, and writes edits back to two database tables. A build starts from the
 * article's records and the properties that the class system manager hands out: class rows come
 * first, the article's records are merged into them, and attributes outside the class are
 * appended. The records, their index by attribute id and the stored values are shared state, which
 * building, reading back and saving must keep in step. An edit goes through setData to saveItem,
 * which wraps writeItem in a transaction and puts the old state back if it fails.
 */
#include "classsystem/OV_ClassificationAttributeModel_2.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "core/QtCompat.h"
#include "core/Uuid.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_DefinitionLookup.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"

#include <QBrush>
#include <QMap>

#include <algorithm>

namespace {
namespace classattrmodel {

// The first two names find table objects through the data object manager, the next two find field
// definitions. They are not interchangeable: tableObject takes a table name, byName a definition
// name.
const QString attributeTable = QStringLiteral("ClassificationAttributes");
const QString valuesTable = QStringLiteral("AttributesValues");
const QString attributeDef = QStringLiteral("ClassifiAttribs");
const QString valueDef = QStringLiteral("ClassAttribValues");
// Upper limit of ids in one select: 1200 attribute ids are read in three statements of 500, 500
// and 200.
constexpr int chunkSize = 500;

// One table for the whole process, not one per model: constructing a model empties it for the
// others too.
QHash<QString, QString> &codeLists()
{
    static QHash<QString, QString> table;
    return table;
}

// Gives null when the manager's object is not a table of OrveloItem, so the result has to be
// checked before use.
Orvelo_DB_Object<OrveloItem> *tableObject(const QString &name)
{
    return dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(OV_DataObjectManager::instance()->getDbObject(name));
}

// Gives -1 for a name the definition does not have.
int attributeFieldId(const QString &name)
{
    return OV_DefinitionLookup::byName(attributeDef).fieldIdsByName().value(name, -1);
}

int valueId(const QString &name)
{
    return OV_ClassificationAttribute_2::valueFieldId(name);
}

// Decides what becomes of an entry: writeItem updates or inserts a filled one and deletes a stored
// one that was emptied, and items() leaves unfilled ones out.
bool hasValue(const OrveloItem &record)
{
    return !Qt5Compat::isNull(record.value(valueId(QStringLiteral("Value"))));
}

} // namespace classattrmodel
} // namespace

OV_ClassificationAttributeModel_2::OV_ClassificationAttributeModel_2()
{
    m_valuesTable = classattrmodel::tableObject(classattrmodel::valuesTable);
    m_valueDef = OV_DefinitionLookup::byName(classattrmodel::valueDef);
    // The same number is the key under which setupColumns files the column list in m_columnTable.
    m_headerKey = -1;
    classattrmodel::codeLists().clear();
    setupColumns();
}

OV_ClassificationAttributeModel_2::~OV_ClassificationAttributeModel_2() = default;

// Returns a copy. dataTypeText fills the table as type cells are displayed, so an attribute whose
// type was not yet asked for is missing here.
QHash<QString, QString> OV_ClassificationAttributeModel_2::codeListAttributes()
{
    return classattrmodel::codeLists();
}

// Resolves the field ids by name and lays out the columns: the definition's table view fields
// first, then one column per language. It runs again on each build, so nothing may rely on a
// column list taken before a reset.
void OV_ClassificationAttributeModel_2::setupColumns()
{
    m_headerTexts.clear();
    const OV_DataDef attributes = OV_DefinitionLookup::byName(classattrmodel::attributeDef);
    s_attributeId = classattrmodel::attributeFieldId(QStringLiteral("AttributeId"));
    s_length = classattrmodel::attributeFieldId(QStringLiteral("Length"));
    s_dataType = classattrmodel::attributeFieldId(QStringLiteral("DataType"));
    s_description = classattrmodel::attributeFieldId(QStringLiteral("Description"));
    s_mandatory = classattrmodel::attributeFieldId(QStringLiteral("Mandatory"));
    s_unit = classattrmodel::attributeFieldId(QStringLiteral("Unit"));
    s_attributeSequence = classattrmodel::attributeFieldId(QStringLiteral("Sequence"));
    s_multivalent = classattrmodel::attributeFieldId(QStringLiteral("Multivalent"));
    // A value field's id is shifted by ValueFieldOffset before it is used on a row. The test keeps
    // an unknown field at -1; adding the offset to it would give a number that looks like a real
    // field.
    const auto raised = [](const QString &name) {
        const int id = classattrmodel::valueId(name);
        return id > 0 ? id + OV_ClassificationAttribute_2::ValueFieldOffset : -1;
    };
    s_value = raised(QStringLiteral("Value"));
    s_language = raised(QStringLiteral("Language"));
    s_sequence = raised(QStringLiteral("Sequence"));

    QList<int> columns;
    const QHash<int, QString> &names = attributes.fieldNamesById();
    for (int fieldId : attributes.tableViewFieldIds()) {
        if (fieldId < 0)
            continue;
        columns.append(fieldId);
        m_headerTexts.insert(fieldId, names.value(fieldId));
    }
    m_languageColumns.clear();
    const QStringList languages = OV_ClassificationAttribute_2::languageCodes();
    // Column numbers in m_languageColumns count from 1, while m_columns is indexed from 0. With
    // seven view fields and two languages, the languages get the numbers 8 and 9 but sit at the
    // indexes 7 and 8.
    const int firstNumber = int(columns.size()) + 1;
    for (int k = 0; k < languages.size(); ++k) {
        const int fieldId = OV_ClassificationAttribute_2::FirstLanguageField + k;
        columns.append(fieldId);
        m_headerTexts.insert(fieldId, languages.at(k));
        m_languageColumns.insert(firstNumber + k, languages.at(k));
    }
    m_columns = columns;
    m_columnTable.insert(-1, columns);
}

// Takes the number counted from 1, not a model column index. A number that belongs to no language
// column gives an empty string.
QString OV_ClassificationAttributeModel_2::languageOfColumn(int number) const
{
    return m_languageColumns.value(number);
}

// ---- building the tree ----

void OV_ClassificationAttributeModel_2::setItems(const QList<OrveloItem> &records)
{
    // Replaces the article's records and drops the edits still held in the tree. The index is only
    // cleared here, because mergeArticleAttributes fills it while it walks the records.
    m_records = records;
    m_index.clear();
    buildTree();
}

// Rebuilds the tree without losing what was entered. items() has to run first, because it reads
// the old tree with the old records and index; only then may the index be made to match the new
// list.
void OV_ClassificationAttributeModel_2::updateModelData()
{
    m_records = items();
    rebuildIndex();
    buildTree();
}

// Maps an attribute id to its position in m_records. When two records have the same attribute id,
// the later position wins.
void OV_ClassificationAttributeModel_2::rebuildIndex()
{
    m_index.clear();
    for (int i = 0; i < m_records.size(); ++i)
        m_index.insert(m_records.at(i).value(s_attributeId).toString(), i);
}

// The order matters: the columns give the field ids the other steps read with, the stored values
// feed the summaries made while merging, and the class rows must exist before the article's
// records can be matched to them. The columns change as well, so the whole build sits inside one
// model reset.
void OV_ClassificationAttributeModel_2::buildTree()
{
    beginResetModel();
    setupColumns();
    loadStoredValues();
    OV_TreeItemPtr root(new OV_ClassificationAttribute_2);
    addClassAttributes(root.data());
    mergeArticleAttributes(root.data());
    m_root = root;
    endResetModel();
}

// Reads the stored values of the article's attributes, grouped by attribute id. They are needed
// beside the records' own value lists to count how many values a language has. After a failed
// select the error is reported and the remaining chunks are not read.
void OV_ClassificationAttributeModel_2::loadStoredValues()
{
    m_storedValues.clear();
    const int idField = OrveloItem(classattrmodel::attributeDef).fieldId(QStringLiteral("Id"));
    QVariantList ids;
    for (const OrveloItem &record : std::as_const(m_records)) {
        const QUuid id = record.value(idField).toUuid();
        // A record without an Id was not saved yet, so no stored value can refer to it.
        if (!id.isNull())
            ids.append(id);
    }
    if (ids.isEmpty())
        return;
    if (!m_valuesTable) {
        reportMissingTable(classattrmodel::valuesTable);
        return;
    }
    // One statement for the article's values (in chunks of ids).
    const int parentField = classattrmodel::valueId(QStringLiteral("InternalAttrId"));
    const int sequence = classattrmodel::valueId(QStringLiteral("Sequence"));
    for (qsizetype start = 0; start < ids.size(); start += classattrmodel::chunkSize) {
        const QVariantList chunk = ids.mid(start, classattrmodel::chunkSize);
        QList<OrveloItem> rows;
        if (!m_valuesTable->selectByValues(rows, {{QStringLiteral("InternalAttrId"), chunk}}, int(chunk.size()), -1)) {
            reportSqlError(m_valuesTable);
            return;
        }
        for (const OrveloItem &row : std::as_const(rows))
            m_storedValues[row.value(parentField).toUuid()].append(row);
    }
    // The chunks arrive in no order this code relies on, so each attribute's values are sorted by
    // sequence here. The stable sort leaves values of equal sequence in the order they were read,
    // which fixes the order of the joined texts.
    for (QList<OrveloItem> &rows : m_storedValues) {
        std::stable_sort(rows.begin(), rows.end(), [sequence](const OrveloItem &a, const OrveloItem &b) {
            return a.value(sequence).toInt() < b.value(sequence).toInt();
        });
    }
}

// Condenses an attribute's stored values for display. Values "a" and "b" in "en" and one value in
// "de" give the text "de(1) || en(2)", multiValued true and, for the language "en", the joined
// text "a || b". With at most one value per language the text is "U". Without stored values the
// text stays empty, which mergeArticleAttributes takes as the sign that nothing is stored.
OV_ClassificationAttributeModel_2::Summary
OV_ClassificationAttributeModel_2::storedValueSummary(const QUuid &attributeId, const QString &language) const
{
    Summary summary;
    const auto rows = m_storedValues.constFind(attributeId);
    if (rows == m_storedValues.constEnd() || rows->isEmpty())
        return summary;
    const int languageField = classattrmodel::valueId(QStringLiteral("Language"));
    const int valueField = classattrmodel::valueId(QStringLiteral("Value"));
    // Languages by code: a stable order.
    QMap<QString, int> counts;
    QStringList joined;
    for (const OrveloItem &row : *rows) {
        const QString code = row.value(languageField).toString();
        ++counts[code];
        if (code == language)
            joined.append(row.value(valueField).toString());
    }
    summary.joined = joined.join(QStringLiteral(" || "));
    // One language with more than one value makes the attribute multi-valued. Several languages
    // with one value each do not.
    for (int count : std::as_const(counts))
        summary.multiValued = summary.multiValued || count > 1;
    if (!summary.multiValued) {
        summary.text = QStringLiteral("U");
        return summary;
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(QStringLiteral("%1(%2)").arg(it.key()).arg(it.value()));
    summary.text = parts.join(QStringLiteral(" || "));
    return summary;
}

// Creates a row for each property of the class, whether or not the article has a value for it.
// m_classRows keeps the rows by code so that the merge can find them.
void OV_ClassificationAttributeModel_2::addClassAttributes(OV_TreeItem *root)
{
    m_classRows.clear();
    OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
    const QHash<QString, OrveloItem> properties = manager->classProperties();
    // By the class's sequence, then by code.
    QList<std::pair<QString, OrveloItem>> ordered;
    // A QHash has no dependable order, so the pairs are copied to a list for sorting. The code as
    // second key gives properties of equal sequence the same order on each build.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        ordered.append({it.key(), it.value()});
    constexpr int mandatoryColumn = 10310;
    constexpr int sequenceColumn = 10312;
    constexpr int classIdColumn = 10308;
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        const int left = a.second.value(sequenceColumn).toInt();
        const int right = b.second.value(sequenceColumn).toInt();
        return left != right ? left < right : a.first < b.first;
    });
    using P = OV_ClassSystemClassesXProperties;
    for (const auto &[code, property] : std::as_const(ordered)) {
        OrveloItem record(classattrmodel::attributeDef);
        // The null Id marks a class attribute the article does not have yet: items() leaves such a
        // row out while it is empty, and writeItem creates the attribute record when a value is
        // first saved.
        record.setValue(QStringLiteral("Id"), QVariant());
        record.setValue(QStringLiteral("InternalClassId"), property.value(classIdColumn));
        record.setValue(s_attributeId, code);
        const QString name = property.value(P::propertyNameFieldId).toString();
        record.setValue(s_description, name);
        const QUuid unitId = property.value(P::unitIdFieldId).toUuid();
        const QString unit = unitId.isNull() ? QString() : manager->unitName(unitId);
        if (!unitId.isNull())
            record.setValue(s_unit, unit);
        OV_TreeItemPtr node(new OV_ClassificationAttribute_2);
        auto *row = static_cast<OV_ClassificationAttribute_2 *>(node.data());
        row->setAttributeItem(record);
        // These figures are kept on the row itself, because the merge may replace the row's record
        // with the article's, while data() still has to show what the class says about the
        // attribute.
        row->setUnit(unit);
        row->setMandatory(property.value(mandatoryColumn).toBool());
        row->setSequence(property.value(sequenceColumn).toInt());
        row->setLength(property.value(P::lengthFieldId).toString());
        row->setDescription(name);
        const QUuid dataTypeId = property.value(P::dataTypeIdFieldId).toUuid();
        const int type = manager->dataTypeOf(dataTypeId);
        // A type of 0 means the manager has no type number for this id, so its name for the data
        // type is shown instead. dataTypeText later compares this text with "string" and "bool".
        row->setDataType(type != 0 ? OV_DataObjectManager::typeName(type) : manager->dataTypeName(dataTypeId));
        row->setClassAttribute(true);
        root->appendChild(node);
        m_classRows.insert(code, node);
    }
}

// Brings the article's values into the tree. A value of a class attribute goes to the language
// entry of the existing row, and a value of another attribute gets a top-level row of its own. A
// record without values adds no row, but it is still indexed.
void OV_ClassificationAttributeModel_2::mergeArticleAttributes(OV_TreeItem *root)
{
    const int idField = OrveloItem(classattrmodel::attributeDef).fieldId(QStringLiteral("Id"));
    const int languageField = classattrmodel::valueId(QStringLiteral("Language"));
    for (int i = 0; i < m_records.size(); ++i) {
        const OrveloItem &record = m_records.at(i);
        const QString attributeId = record.value(s_attributeId).toString();
        m_index.insert(attributeId, i);
        const QList<OrveloItem> values = record.list(classattrmodel::valueDef);
        const auto classRow = m_classRows.constFind(attributeId);
        for (const OrveloItem &value : values) {
            const QString language = value.value(languageField).toString();
            if (classRow == m_classRows.constEnd()) {
                // Outside the class: one row per stored value.
                OV_TreeItemPtr node(new OV_ClassificationAttribute_2);
                auto *row = static_cast<OV_ClassificationAttribute_2 *>(node.data());
                row->setAttributeItem(record);
                OV_TreeItemPtr entry(new OV_ClassificationAttribute_2);
                static_cast<OV_ClassificationAttribute_2 *>(entry.data())->setItem(value);
                row->addLanguageNode(entry);
                root->appendChild(node);
                continue;
            }
            auto *row = static_cast<OV_ClassificationAttribute_2 *>(classRow->data());
            row->setAttributeItem(record);
            OV_ClassificationAttribute_2 *entry = row->ensureLanguageNode(language);
            const Summary summary = storedValueSummary(record.value(idField).toUuid(), language);
            // An empty summary means no stored value was loaded for the attribute; the entry then
            // keeps the item it already has.
            if (!summary.text.isEmpty())
                entry->setItem(value);
            // The row and the entry both get the flag: the row's one blocks editing in flags() and
            // makes items() keep the record's value list.
            row->setMultivalentInfo(summary.text);
            row->setHasSeveralValues(summary.multiValued);
            entry->setHasSeveralValues(summary.multiValued);
            entry->setValuesText(summary.joined);
        }
    }
}

// ---- reading back ----

QList<OrveloItem> OV_ClassificationAttributeModel_2::items() const
{
    // Turns the tree back into attribute records with their value lists, without touching the
    // database. The lists are built from a hash of language entries, so the order of the values is
    // not fixed.
    QList<OrveloItem> result;
    const OV_TreeItem *root = rootItem();
    if (!root)
        return result;
    const int idField = OrveloItem(classattrmodel::attributeDef).fieldId(QStringLiteral("Id"));
    for (int r = 0; r < root->childCount(); ++r) {
        const auto *row = static_cast<const OV_ClassificationAttribute_2 *>(root->child(r));
        OrveloItem record = row->attributeItem();
        // The indexed record is preferred to the row's own, since writeItem also takes its
        // attribute record from m_records when there is one.
        const auto indexed = m_index.constFind(record.value(s_attributeId).toString());
        if (indexed != m_index.constEnd())
            record = m_records.at(indexed.value());
        // A multi-valued row shows one value per language: it keeps its list.
        if (!row->hasSeveralValues()) {
            QList<OrveloItem> values;
            if (classattrmodel::hasValue(row->item()))
                values.append(row->item());
            const QHash<QString, OV_TreeItemPtr> entries = row->languageNodes();
            for (const OV_TreeItemPtr &entry : entries) {
                const OrveloItem value = static_cast<const OV_ClassificationAttribute_2 *>(entry.data())->item();
                if (classattrmodel::hasValue(value))
                    values.append(value);
            }
            // A class row nobody filled is no attribute of the article.
            if (values.isEmpty() && Qt5Compat::isNull(record.value(idField)))
                continue;
            record.setList(m_valueDef.id(), values);
        }
        result.append(record);
    }
    return result;
}

// Unlike items(), this starts from the row's own record and includes entries without a value, so a
// caller may find empty values in the list. A multi-valued row returns its record with the list
// untouched.
OrveloItem OV_ClassificationAttributeModel_2::attributeRecord(const OV_ClassificationAttribute_2 *row) const
{
    OrveloItem record = row->attributeItem();
    if (row->hasSeveralValues())
        return record;
    QList<OrveloItem> values;
    const QHash<QString, OV_TreeItemPtr> entries = row->languageNodes();
    for (const OV_TreeItemPtr &entry : entries)
        values.append(static_cast<const OV_ClassificationAttribute_2 *>(entry.data())->item());
    record.setList(m_valueDef.id(), values);
    return record;
}

// Works per index, not per row: two selected cells of one row give its record twice. Indexes of no
// row in this model are skipped.
QList<OrveloItem> OV_ClassificationAttributeModel_2::attributeRecords(const QModelIndexList &indexes) const
{
    QList<OrveloItem> result;
    for (const QModelIndex &index : indexes) {
        if (const OV_ClassificationAttribute_2 *row = rowNode(index))
            result.append(attributeRecord(row));
    }
    return result;
}

// Refuses invalid indexes and those of another model, such as a proxy, which must be mapped to
// this model first. The cast holds because the build creates its nodes as
// OV_ClassificationAttribute_2.
OV_ClassificationAttribute_2 *OV_ClassificationAttributeModel_2::rowNode(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<OV_ClassificationAttribute_2 *>(itemFor(index));
}

// ---- display and editing ----

QString OV_ClassificationAttributeModel_2::dataTypeText(const OV_ClassificationAttribute_2 *row) const
{
    // Adds " - Codelist" to a type whose values come from a list, keeping the type's own spelling:
    // "String" becomes "String - Codelist". A string needs at least one listed value. A bool needs
    // exactly two with CAA017 among them, so other bools stay plain. Other types return before the
    // manager is asked.
    const QString type = row->dataType();
    const QString lower = type.toLower();
    if (lower != QLatin1String("string") && lower != QLatin1String("bool"))
        return type;
    const QString attributeId = row->value(s_attributeId).toString();
    OV_ClassificationAttributeValueModel *values =
        OV_ClassSystemManager::instance()->valueModelForAttribute(attributeId);
    if (!values)
        return type;
    const bool codeList = lower == QLatin1String("string")
                              ? values->valueCount() > 0
                              : values->valueCount() == 2 && values->hasCode(QStringLiteral("CAA017"));
    if (!codeList)
        return type;
    const QString text = type + QStringLiteral(" - Codelist");
    // Displaying the cell also records the attribute for codeListAttributes(). The first text
    // noted for an attribute stays until the table is cleared.
    QHash<QString, QString> &table = classattrmodel::codeLists();
    if (!table.contains(attributeId))
        table.insert(attributeId, text);
    return text;
}

QVariant OV_ClassificationAttributeModel_2::data(const QModelIndex &index, int role) const
{
    const OV_ClassificationAttribute_2 *row = rowNode(index);
    if (!row)
        return QVariant();
    // A column outside the list gives -1.
    const int fieldId = m_columns.value(index.column(), -1);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The class's demand shows as "*"; without it the cell falls back to the value in the
        // attribute's record.
        if (fieldId == s_mandatory)
            return row->isMandatory() ? QVariant(QStringLiteral("*")) : row->value(s_mandatory);
        if (fieldId == s_attributeSequence)
            return row->sequence();
        if (fieldId == s_unit) {
            // The cell prefers the unit stored with the attribute, the tooltip gives the one set
            // on the row. With "kg" stored and "g" from the class, the cell reads "kg" and its
            // tooltip "g".
            const QString stored = row->value(s_unit).toString();
            return role == Qt::ToolTipRole || stored.isEmpty() ? row->unit() : stored;
        }
        if (fieldId == s_multivalent)
            return row->multivalentInfo();
        if (fieldId == s_length)
            return row->length();
        if (fieldId == s_dataType)
            return dataTypeText(row);
        if (fieldId == s_description)
            return row->description();
        if (role == Qt::ToolTipRole)
            return QVariant();
        return OV_DynamicTreeModel::data(index, Qt::DisplayRole);
    }
    if (role == Qt::ForegroundRole) {
        const QHash<QString, OrveloItem> properties = OV_ClassSystemManager::instance()->classProperties();
        // Greys attributes that the class does not have. Without the first test, an empty property
        // list would turn the whole tree grey.
        if (!properties.isEmpty() && !properties.contains(row->value(s_attributeId).toString()))
            return QBrush(Qt::lightGray);
        return QVariant();
    }
    return OV_DynamicTreeModel::data(index, role);
}

Qt::ItemFlags OV_ClassificationAttributeModel_2::flags(const QModelIndex &index) const
{
    const OV_ClassificationAttribute_2 *row = rowNode(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = OV_DynamicTreeModel::flags(index);
    const int fieldId = m_columns.value(index.column(), -1);
    // Language columns have ids from FirstLanguageField upwards, so this one comparison covers
    // them. A multi-valued row is left out, because its cell stands for several values and one
    // typed text could not replace them properly.
    if (fieldId >= OV_ClassificationAttribute_2::FirstLanguageField && !row->hasSeveralValues())
        result |= Qt::ItemIsEditable;
    return result;
}

bool OV_ClassificationAttributeModel_2::setData(const QModelIndex &index, const QVariant &value, int role)
{
    OV_ClassificationAttribute_2 *row = rowNode(index);
    if (!row)
        return false;
    // A role from Qt::UserRole upwards is taken as the field id itself and the column is then
    // ignored. Display, edit and check-state roles use the column's field, and the remaining
    // built-in roles are refused.
    int fieldId = role;
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::CheckStateRole)
        fieldId = m_columns.value(index.column(), -1);
    else if (role < Qt::UserRole)
        return false;
    if (fieldId < 0)
        return false;
    const bool changed = row->changeValue(fieldId, value, true);
    // The save runs at once unless m_manualSave is set. Its outcome is not part of the return
    // value, which tells whether the row changed; a failed save is announced through error().
    if (m_manualSave == 0)
        saveItem(row);
    Q_EMIT dataChanged(index, index);
    return changed;
}

// ---- writing ----

void OV_ClassificationAttributeModel_2::reportMissingTable(const QString &name)
{
    Q_EMIT error(QStringLiteral("fatal error :  table %1  not defined !").arg(name), QString(), -1);
}

// Returns whether the table had an error text to pass on. On false nothing was emitted, so the
// caller can send a message of its own.
bool OV_ClassificationAttributeModel_2::reportSqlError(Orvelo_DB_BaseObject *table)
{
    const QString text = table->lastError();
    if (text.isEmpty())
        return false;
    Q_EMIT error(text, table->lastErrorDetail(), -1);
    return true;
}

// Saves one attribute row with its language entries as a unit. The copies are taken before the
// transaction opens, and the cache and the change signal wait until it has ended well.
bool OV_ClassificationAttributeModel_2::saveItem(OV_TreeItem *item)
{
    auto *row = static_cast<OV_ClassificationAttribute_2 *>(item);
    if (!row)
        return false;
    const QString attributeId = row->attributeItem().value(s_attributeId).toString();
    const QHash<QString, OV_TreeItemPtr> entries = row->languageNodes();

    // The writes below change payloads the model shares; a failed save puts
    // back detached copies taken here.
    auto detached = [](OrveloItem copy) {
        copy.detach();
        return copy;
    };
    const OrveloItem rowRecord = detached(row->attributeItem());
    QList<QPair<OV_ClassificationAttribute_2 *, OrveloItem>> entryItems;
    for (const OV_TreeItemPtr &pointer : entries) {
        auto *entry = static_cast<OV_ClassificationAttribute_2 *>(pointer.data());
        entryItems.append({entry, detached(entry->item())});
    }
    const auto indexed = m_index.constFind(attributeId);
    const bool wasIndexed = indexed != m_index.constEnd();
    const int indexedRow = wasIndexed ? indexed.value() : -1;
    // The record in m_records needs its own copy beside the row's, because writeItem works on the
    // indexed one when it exists.
    const OrveloItem indexedRecord = wasIndexed ? detached(m_records.at(indexedRow)) : OrveloItem();

    bool valuesChanged = false;
    bool attributeDeleted = false;
    QUuid deletedId;
    bool saved = false;
    {
        Orvelo_DB_BaseObject *anyTable = m_valuesTable;
        if (!anyTable)
            anyTable = classattrmodel::tableObject(classattrmodel::attributeTable);
        if (!anyTable) {
            reportMissingTable(classattrmodel::valuesTable);
            return false;
        }
        OV_TransactionScope scope(anyTable->connection());
        saved = writeItem(row, entries, &valuesChanged, &attributeDeleted, &deletedId);
        // Marks the transaction as failed before it is ended, so that an attribute inserted ahead
        // of a failing value write does not stay behind.
        if (!saved)
            scope.fail();
        // The end can fail although each write worked. That counts as a failed save too, so the
        // model is put back below.
        if (!scope.end() && saved) {
            saved = false;
            Q_EMIT error(QStringLiteral("transaction failed: ") + scope.lastError(), QString(), -1);
        }
    }
    if (!saved) {
        for (const auto &entry : std::as_const(entryItems))
            entry.first->setItem(entry.second);
        row->setAttributeItem(rowRecord);
        if (wasIndexed) {
            m_records[indexedRow] = indexedRecord;
        } else {
            // The attribute was not indexed before, so a record found now was appended by
            // writeItem. It is the last one, so removing it leaves the other positions in the
            // index valid.
            const auto added = m_index.constFind(attributeId);
            if (added != m_index.constEnd()) {
                m_records.removeAt(added.value());
                m_index.erase(added);
            }
        }
        return false;
    }
    if (attributeDeleted)
        m_storedValues.remove(deletedId);
    if (valuesChanged)
        Q_EMIT classificationAttribValueChanged();
    return true;
}

// Runs inside saveItem's transaction and returns false at the first failure, leaving the model
// half changed for saveItem to restore. The attribute record is written before its values, because
// they carry its id as their parent. The output flags count only when the result is true.
bool OV_ClassificationAttributeModel_2::writeItem(OV_ClassificationAttribute_2 *row,
                                                  const QHash<QString, OV_TreeItemPtr> &entries,
                                                  bool *valuesChanged, bool *attributeDeleted, QUuid *deletedId)
{
    const int idField = OrveloItem(classattrmodel::attributeDef).fieldId(QStringLiteral("Id"));
    const int valueIdField = classattrmodel::valueId(QStringLiteral("Id"));
    const int valueParentField = classattrmodel::valueId(QStringLiteral("InternalAttrId"));
    OrveloItem record = row->attributeItem();
    const QString attributeId = record.value(s_attributeId).toString();
    int entryCount = int(entries.size());

    // Edited entries; their current values count as unchanged from here.
    QList<OV_ClassificationAttribute_2 *> edited;
    for (const OV_TreeItemPtr &pointer : entries) {
        auto *entry = static_cast<OV_ClassificationAttribute_2 *>(pointer.data());
        OrveloItem value = entry->item();
        if (!value.isModified())
            continue;
        value.clearOriginalValues();
        entry->setItem(value);
        edited.append(entry);
    }

    // Returns false so that a caller can report and leave in one statement. The given text is used
    // only when the table has no error text.
    auto failed = [this](Orvelo_DB_BaseObject *table, const QString &what) {
        if (!reportSqlError(table))
            Q_EMIT error(what, QString(), -1);
        return false;
    };

    if (!edited.isEmpty()) {
        const auto indexed = m_index.constFind(attributeId);
        if (indexed != m_index.constEnd())
            record = m_records.at(indexed.value());
        QUuid id = record.value(idField).toUuid();
        if (id.isNull()) {
            Orvelo_DB_Object<OrveloItem> *attributes = classattrmodel::tableObject(classattrmodel::attributeTable);
            if (!attributes) {
                reportMissingTable(classattrmodel::attributeDef);
                return false;
            }
            // The id is made here and not left to the database, because the values below need it
            // as their parent field.
            id = createUuid(1);
            record.setValueShared(idField, id);
            // A parent field of -1 means there is no parent to record.
            if (m_parentField != -1)
                record.setValueShared(m_parentField, m_parentValue);
            record.setState(OrveloItem::StateNew);
            if (!attributes->insertItem(record))
                return failed(attributes, QStringLiteral("insert of the attribute failed"));
            record.setState(OrveloItem::StateUnchanged);
            // Keeps m_records and m_index in step, so that the next save of this attribute finds
            // the id and does not insert it again.
            if (indexed == m_index.constEnd()) {
                m_records.append(record);
                m_index.insert(attributeId, int(m_records.size()) - 1);
            }
            row->setAttributeItem(record);
        }

        QList<OrveloItem> inserts;
        QList<OrveloItem> updates;
        QList<OrveloItem> deletes;
        for (OV_ClassificationAttribute_2 *entry : std::as_const(edited)) {
            OrveloItem value = entry->item();
            if (Qt5Compat::isNull(value.value(valueIdField)))
                value.setValueShared(valueIdField, createUuid(1));
            value.setValueShared(valueParentField, id);
            // State and content together choose the write: stored and filled is updated, stored
            // and emptied is deleted, new and filled is inserted, and new and empty needs no
            // write. Only a deletion lowers entryCount.
            const bool isNew = value.state() == OrveloItem::StateNew;
            const bool filled = classattrmodel::hasValue(value);
            if (!isNew && filled) {
                updates.append(value);
            } else if (!isNew) {
                deletes.append(value);
                --entryCount;
            } else if (filled) {
                inserts.append(value);
            }
        }
        if (!m_valuesTable) {
            reportMissingTable(classattrmodel::valuesTable);
            return false;
        }
        if (!inserts.isEmpty()) {
            if (!m_valuesTable->insertMulti(inserts))
                return failed(m_valuesTable, QStringLiteral("insert of the attribute values failed"));
            // From now on the value counts as stored, so the next edit leads to an update and not
            // to a second insert.
            for (OrveloItem &value : inserts)
                value.setState(OrveloItem::StateUnchanged);
            *valuesChanged = true;
        }
        if (!updates.isEmpty()) {
            // The updates of one save share a single new id.
            if (!m_valuesTable->updateWithHistory(updates, createUuid(1)))
                return failed(m_valuesTable, QStringLiteral("update of the attribute values failed"));
            *valuesChanged = true;
        }
        if (!deletes.isEmpty()) {
            for (OrveloItem &value : deletes) {
                if (!m_valuesTable->deleteRecords(value, -1))
                    return failed(m_valuesTable, QStringLiteral("delete of the attribute values failed"));
                // The value is no longer stored, so filling it again has to lead to an insert.
                value.setState(OrveloItem::StateNew);
            }
            *valuesChanged = true;
        }
    }
    // Some language entry is left, so the attribute stays. With two languages, clearing one brings
    // the count from 2 to 1 and ends here; clearing both brings it to 0 and the attribute record
    // is deleted as well.
    if (entryCount != 0)
        return true;

    // No value left: the attribute row goes (its values with it).
    const QUuid id = record.value(idField).toUuid();
    // The attribute was never stored, so there is nothing to delete.
    if (id.isNull())
        return true;
    Orvelo_DB_Object<OrveloItem> *attributes = classattrmodel::tableObject(classattrmodel::attributeTable);
    if (!attributes) {
        reportMissingTable(classattrmodel::attributeDef);
        return false;
    }
    if (!attributes->deleteRecords(record, -1))
        return failed(attributes, QStringLiteral("delete of the attribute failed"));
    // Without its id the record counts as unsaved, and a later value creates the attribute anew.
    record.setValueShared(idField, QUuid());
    *attributeDeleted = true;
    *deletedId = id;
    return true;
}

// Deletes the attributes of the given rows from the database and empties the rows, which stay in
// the tree. It does not go through saveItem: each row is handled by itself, and one that is
// skipped after an error does not stop the others.
void OV_ClassificationAttributeModel_2::removeAttributeValues(const QModelIndexList &indexes)
{
    const int idField = OrveloItem(classattrmodel::attributeDef).fieldId(QStringLiteral("Id"));
    bool removed = false;
    for (const QModelIndex &index : indexes) {
        OV_ClassificationAttribute_2 *row = rowNode(index);
        if (!row)
            continue;
        Orvelo_DB_Object<OrveloItem> *attributes = classattrmodel::tableObject(classattrmodel::attributeTable);
        if (!attributes) {
            reportMissingTable(classattrmodel::attributeDef);
            continue;
        }
        OrveloItem record = row->attributeItem();
        const QUuid id = record.value(idField).toUuid();
        // A row without an id has nothing stored, so it skips the delete and is just emptied.
        if (!id.isNull() && !attributes->deleteRecords(record, -1) && reportSqlError(attributes))
            continue;
        record.setValueShared(idField, QUuid());
        m_storedValues.remove(id);
        // The item of a fresh row serves as the blank value.
        row->setItem(OV_ClassificationAttribute_2().item());
        row->setLanguageNodes({});
        row->setHasSeveralValues(false);
        row->setMultivalentInfo(QString());
        const QModelIndex first = this->index(index.row(), 0, index.parent());
        // The reset touches several columns at once, so the whole row is announced as changed.
        const QModelIndex last = this->index(index.row(), columnCount() - 1, index.parent());
        Q_EMIT dataChanged(first, last);
        removed = removed || !id.isNull();
    }
    // One signal covers the whole selection, and it is sent only if at least one row had a stored
    // attribute.
    if (removed)
        Q_EMIT classificationAttribValueChanged();
}
