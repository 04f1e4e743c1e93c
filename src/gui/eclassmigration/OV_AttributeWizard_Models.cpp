/*
 * Holds the models behind the attribute value page: a read-only article list with columns made
 * from the data, a search filter over it, and an editable table of values to decide. setRows()
 * groups the attributes by label, article and language, and data() looks the cells up under the
 * same key. In the value table, setData() and setNoValue() record decisions in the entries only.
 * Nothing reaches the database until saveValues() collects the records of all entries and writes
 * them in one transaction; allValuesSet() is meant to be asked first, since saveValues() does not
 * check for undecided entries.
 */
#include "gui/eclassmigration/OV_AttributeWizard_Models.h"

#include "core/QtCompat.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QSet>
#include <QUuid>

namespace {

// Looks the field up by name in the definition, so the definition passed has to be the one the row
// belongs to: classification, attribute or value.
QString fieldText(const OrveloItem &row, const OV_DataDef &def, const char *name)
{
    return row.value(OV_eClassMigration::fieldId(def, QLatin1String(name))).toString();
}

void setField(OrveloItem &row, const OV_DataDef &def, const char *name, const QVariant &value)
{
    row.setValue(OV_eClassMigration::fieldId(def, QLatin1String(name)), value);
}

// Going through QUuid gives one spelling whether the variant holds a QUuid or its text. setRows()
// and attributeCell() both build their keys with it, and differing spellings would leave cells
// empty.
QString uuidText(const QVariant &value)
{
    return value.toUuid().toString();
}

// An item's "Id" as text, for keeping one row per record.
QString idText(const OrveloItem &row, const OV_DataDef &def)
{
    return fieldText(row, def, "Id");
}

} // namespace

// ---- article list ----

OV_AttributeWizard_Article_Model::OV_AttributeWizard_Article_Model(QObject *parent)
    : OV_ItemModel<OV_ClassMigration_Item>(parent)
    , classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
    , attributesDef(OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName()))
    , valuesDef(OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName()))
{
    // These are column ids, not positions. setRows() appends further ids for the attributes, and
    // headerTexts is keyed by id.
    columns = {ColumnEan, ColumnText1, ColumnGroupId, ColumnLanguage};
    headerTexts = {{ColumnEan, tr("EAN")}, {ColumnText1, tr("Text1")}, {ColumnGroupId, tr("GroupId")},
                   {ColumnLanguage, tr("Language")}};
}

// An id the manager does not know is answered from a default-made article instead of failing;
// articleText1() works the same way.
QString OV_AttributeWizard_Article_Model::articleEan(const QUuid &articleId)
{
    return OV_eClassMigration_Manager::instance()->state().articles.value(articleId).ean();
}

QString OV_AttributeWizard_Article_Model::articleText1(const QUuid &articleId)
{
    return OV_eClassMigration_Manager::instance()->state().articles.value(articleId).value(QStringLiteral("TEXT1")).toString();
}

// Replaces the rows and works out the attribute columns anew. All of it happens between
// beginResetModel() and endResetModel(), because the number of columns changes along with the
// rows.
void OV_AttributeWizard_Article_Model::setRows(const QList<OV_ClassMigration_Item> &items)
{
    beginResetModel();
    rows = items;
    incompatibleAttributes.clear();
    otherAttributes.clear();
    incompatibleColumnIds.clear();
    otherColumnIds.clear();
    columns = {ColumnEan, ColumnText1, ColumnGroupId, ColumnLanguage};
    // Attribute column ids are given out again from the start on each call, so header texts of the
    // former columns have to go. erase() already returns the next entry, which is why only the
    // other branch advances the iterator.
    for (auto it = headerTexts.begin(); it != headerTexts.end();) {
        if (columns.contains(it.key()))
            ++it;
        else
            it = headerTexts.erase(it);
    }
    // Labels in the order met, so that the columns keep one order.
    QStringList incompatibleLabels;
    // Labels of attributes that need no decision but have a value in the row's language; those
    // without one get no column on their own account.
    QStringList otherLabels;
    for (const OV_ClassMigration_Item &row : std::as_const(rows)) {
        const QString articleId = uuidText(row.value(OV_ClassMigration_Item::FieldArticleId));
        for (const OV_AttributeMigration_Item &attribute : row.attributes) {
            const bool toDecide = attribute.kind == OV_AttributeMigration_Item::KindUserValues;
            // An attribute to decide is labelled from its incompatible source record, any other
            // from its ordinary source item.
            const OrveloItem &shown = toDecide ? attribute.incompatibleSource : attribute.sourceItem;
            const QString label = fieldText(shown, attributesDef, "AttributeId") + QStringLiteral(" - ")
                                  + fieldText(shown, attributesDef, "Description");
            // The language is part of the key because the same article can be listed once per
            // language with different values.
            const QStringList key{label, articleId, row.language};
            if (toDecide) {
                incompatibleAttributes[key].append(attribute);
                if (!incompatibleLabels.contains(label))
                    incompatibleLabels.append(label);
            } else if (!attribute.valuesByLanguage.value(row.language).isEmpty()) {
                otherAttributes[key].append(attribute);
                if (!otherLabels.contains(label))
                    otherLabels.append(label);
            }
        }
    }
    // Shared by both calls of addColumns, so a label found in both lists gets a single column,
    // placed with the incompatible ones because they are added first.
    QStringList shownLabels;
    const auto addColumns = [this, &shownLabels](const QStringList &labels, QList<int> &ids) {
        for (const QString &label : labels) {
            if (shownLabels.contains(label))
                continue;
            // The id equals the column's position: after the four fixed columns the first
            // attribute gets 4, the next 5. data() recognises attribute columns by ids below
            // ColumnEan, so the two ranges must not meet.
            const int id = int(columns.size());
            columns.append(id);
            headerTexts.insert(id, label);
            ids.append(id);
            shownLabels.append(label);
        }
    };
    addColumns(incompatibleLabels, incompatibleColumnIds);
    addColumns(otherLabels, otherColumnIds);
    endResetModel();
}

// Finds the label through the column id, then the attribute through label, article and language.
// The key must be built exactly as in setRows(). A fixed column, or an article without this
// attribute, gives an empty text; several values are joined, such as "10, 12".
QString OV_AttributeWizard_Article_Model::attributeCell(const OV_ClassMigration_Item &row, int column) const
{
    const int id = columns.value(column, -1);
    const QHash<QStringList, QList<OV_AttributeMigration_Item>> *attributes =
        incompatibleColumnIds.contains(id) ? &incompatibleAttributes
        : otherColumnIds.contains(id)      ? &otherAttributes
                                           : nullptr;
    if (!attributes)
        return QString();
    const QStringList key{headerTexts.value(id), uuidText(row.value(OV_ClassMigration_Item::FieldArticleId)),
                          row.value(OV_ClassMigration_Item::FieldLanguage).toString()};
    const auto found = attributes->constFind(key);
    if (found == attributes->constEnd() || found->isEmpty())
        return QString();
    QStringList texts;
    for (const OrveloItem &value : found->first().valuesByLanguage.value(row.language))
        texts.append(fieldText(value, valuesDef, "Value"));
    return texts.join(QStringLiteral(", "));
}

// EAN and Text1 are fetched from the manager's articles at each call, as the rows hold only the
// article id. The remaining fixed columns and the other roles are left to the base model.
QVariant OV_AttributeWizard_Article_Model::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.row() < rows.size()) {
        const OV_ClassMigration_Item &row = rows.at(index.row());
        const int id = columns.value(index.column(), -1);
        const QUuid articleId = row.value(OV_ClassMigration_Item::FieldArticleId).toUuid();
        if (id == ColumnEan)
            return articleEan(articleId);
        if (id == ColumnText1)
            return articleText1(articleId);
        if (id >= 0 && id < ColumnEan)
            return attributeCell(row, index.column());
    }
    return OV_ItemModel<OV_ClassMigration_Item>::data(index, role);
}

bool OV_AttributeWizard_Article_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    // Roles from UserRole upwards are taken as field ids, and only the wizard flag can be written
    // this way. No dataChanged is sent on this path, so the caller has to repaint the view.
    if (role >= Qt::UserRole) {
        if (role == OV_ClassMigration_Item::FieldNeedsValueWizard)
            rows[index.row()].needsValueWizard = value.toBool();
        return false;
    }
    return OV_ItemModel<OV_ClassMigration_Item>::setData(index, value, role);
}

// Leaves out the editable flag, so the list can be selected from but not typed into.
Qt::ItemFlags OV_AttributeWizard_Article_Model::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// ---- search filter ----

void OV_AttributeWizard_Article_Model_Proxy::setFilterPattern(const QString &pattern)
{
    // The plain pattern is kept beside the expression because filterAcceptsRow() tests it for
    // being empty, the case in which all rows stay.
    m_pattern = pattern;
    m_expression = Qt5Compat::wildcardToRegularExpression(pattern, Qt::CaseSensitive);
    invalidateFilter();
}

// A row stays if its EAN, Text1 or GroupId matches; language and attribute columns are not
// searched. Matching respects case, so "abc" does not find "ABC".
bool OV_AttributeWizard_Article_Model_Proxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *articles = qobject_cast<const OV_AttributeWizard_Article_Model *>(sourceModel());
    if (!articles || m_pattern.isEmpty())
        return true;
    if (sourceParent.isValid() || sourceRow < 0 || sourceRow >= articles->rows.size())
        return false;
    const OV_ClassMigration_Item &row = articles->rows.at(sourceRow);
    const QUuid articleId = row.value(OV_ClassMigration_Item::FieldArticleId).toUuid();
    for (const QString &text : {OV_AttributeWizard_Article_Model::articleEan(articleId),
                                OV_AttributeWizard_Article_Model::articleText1(articleId),
                                row.value(OV_ClassMigration_Item::FieldGroupId).toString()}) {
        if (m_expression.match(text).hasMatch())
            return true;
    }
    return false;
}

// ---- incompatible values ----

OV_AttributeWizard_Incompatible_Model_Entry::~OV_AttributeWizard_Incompatible_Model_Entry() = default;

// Brings fields of the article row, the attribute and the entry itself under one set of ids. Type
// and length are read from the attribute at the time of the call, and an unknown id gives an
// invalid variant.
QVariant OV_AttributeWizard_Incompatible_Model_Entry::value(int fieldId) const
{
    switch (fieldId) {
    case FieldNeedsValueWizard:
        return migrationRow.needsValueWizard;
    case FieldTargetDataType:
        return attributeRow.targetDataType;
    case FieldTargetLength:
        return attributeRow.targetLength;
    case FieldTargetGroupId:
        return targetGroupId;
    case FieldPropertyCode:
        return propertyCode;
    case FieldHasValueList:
        return hasValueList;
    default:
        return QVariant();
    }
}

OV_AttributeWizard_Incompatible_Model::OV_AttributeWizard_Incompatible_Model(QObject *parent)
    : OV_ItemModel<OV_AttributeWizard_Incompatible_Model_Entry>(parent)
    , classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
    , attributesDef(OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName()))
    , valuesDef(OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName()))
{
    columns = {ColumnAttributeId, ColumnDescription, ColumnUnit, ColumnIncompatibleValue, ColumnNewValue};
    headerTexts = {{ColumnAttributeId, tr("AttributeId")},
                   {ColumnDescription, tr("Description")},
                   {ColumnUnit, tr("Unit")},
                   {ColumnIncompatibleValue, tr("Incompatible Value")},
                   {ColumnNewValue, tr("New Value")}};
}

// Cuts at the first dash, so "A01 - red" gives "A01". A text without a dash is returned unchanged
// and is not trimmed.
QString OV_AttributeWizard_Incompatible_Model::valueCodeOf(const QString &text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash < 0 ? text : text.left(dash).trimmed();
}

QString OV_AttributeWizard_Incompatible_Model::valueText(const OrveloItem &value) const
{
    return fieldText(value, valuesDef, "Value");
}

QVariant OV_AttributeWizard_Incompatible_Model::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.row() < rows.size()) {
        const OV_AttributeWizard_Incompatible_Model_Entry &entry = rows.at(index.row());
        switch (columns.value(index.column(), -1)) {
        case ColumnAttributeId:
        case ColumnDescription:
        case ColumnUnit:
            // The column id is used here as the field id of the attribute row, so these three ids
            // have to remain valid as both.
            return entry.attributeRow.value(columns.at(index.column()));
        case ColumnIncompatibleValue:
            return valueText(entry.oldValue);
        case ColumnNewValue:
            // Tested first because an entry set to no value may still hold a value typed earlier,
            // which must not be shown.
            if (entry.noValue)
                return tr("<Empty Value>");
            // With a value list the record holds only the code, "A01", while the cell shows the
            // full choice, "A01 - red", kept in newValueText.
            return entry.hasValueList ? entry.newValueText : valueText(entry.newValue);
        default:
            return QVariant();
        }
    }
    return OV_ItemModel<OV_AttributeWizard_Incompatible_Model_Entry>::data(index, role);
}

Qt::ItemFlags OV_AttributeWizard_Incompatible_Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags plain = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return columns.value(index.column(), -1) == ColumnNewValue ? plain | Qt::ItemIsEditable : plain;
}

// Returns an empty text if the code is free. With row 0 holding "A01 - red", choosing it again in
// row 1 is refused if both have the same property code.
QString OV_AttributeWizard_Incompatible_Model::duplicateCodeMessage(int row, const QString &code) const
{
    const OV_AttributeWizard_Incompatible_Model_Entry &entry = rows.at(row);
    for (int other = 0; other < rows.size(); ++other) {
        const OV_AttributeWizard_Incompatible_Model_Entry &held = rows.at(other);
        // The row itself is skipped so that its present choice can be entered again. Entries set
        // to no value are skipped too, which frees the code they held before.
        if (other == row || !held.hasValueList || held.noValue || held.propertyCode != entry.propertyCode
            || held.newValueText.isEmpty())
            continue;
        if (valueCodeOf(held.newValueText) == code)
            return tr("Dupplicate value for attribute code \"%1\"").arg(entry.propertyCode);
    }
    return QString();
}

// Turns the typed text into a new value record and marks the entry as decided. Only EditRole
// changes anything; an empty text is refused, so a value is left out through setNoValue() and not
// by clearing the cell.
bool OV_AttributeWizard_Incompatible_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return true;
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    const QString text = value.toString();
    if (text.isEmpty())
        return false;
    const int row = index.row();
    // Worked on as a copy and written back at the end, so a refused duplicate leaves the stored
    // entry untouched.
    OV_AttributeWizard_Incompatible_Model_Entry entry = rows.at(row);
    const QVariant attributeId =
        entry.attributeRow.targetItem.value(OV_eClassMigration::fieldId(attributesDef, QStringLiteral("Id")));
    // The new value takes over the sequence of the old one and so keeps its place among the
    // attribute's values.
    const QVariant sequence = entry.oldValue.value(OV_eClassMigration::fieldId(valuesDef, QStringLiteral("Sequence")));

    OrveloItem fresh;
    fresh.setState(OrveloItem::StateNew, false);
    fresh.setDataDef(OV_eClassMigration::valueDefName());
    // A first entry gets a new id; a later edit of the same row reuses it and is marked as
    // modified. A fresh id each time would leave an already saved value behind as a second record.
    QUuid id = entry.newValue.value(OV_eClassMigration::fieldId(valuesDef, QStringLiteral("Id"))).toUuid();
    if (id.isNull())
        id = QUuid::createUuid();
    else
        fresh.setState(OrveloItem::StateModified, false);

    QString code = text;
    if (entry.hasValueList) {
        code = valueCodeOf(text);
        const QString refusal = duplicateCodeMessage(row, code);
        if (!refusal.isEmpty()) {
            Q_EMIT errorMessage(refusal);
            return false;
        }
        entry.newValueText = text;
    }
    setField(fresh, valuesDef, "Id", QVariant::fromValue(id));
    setField(fresh, valuesDef, "InternalAttrId", attributeId);
    setField(fresh, valuesDef, "Language", entry.migrationRow.language);
    setField(fresh, valuesDef, "Sequence", sequence);
    setField(fresh, valuesDef, "Value", code);
    setField(fresh, valuesDef, "MigrationStatus", OV_eClassMigration::createdStatus());
    // Only the copies held in this entry change here; they are written when saveValues() runs.
    setField(entry.migrationRow.sourceItem, classificationDef, "MigrationStatus", OV_eClassMigration::migratedStatus());
    setField(entry.attributeRow.incompatibleSource, attributesDef, "MigrationStatus",
             OV_eClassMigration::migratedStatus());
    entry.newValue = fresh;
    entry.migrationRow.needsValueWizard = false;
    entry.noValue = false;
    rows[row] = entry;
    // Announces the whole row, and the page also relies on this signal to update its count of done
    // values.
    Q_EMIT dataChanged(this->index(row, 0), this->index(row, int(columns.size()) - 1));
    return true;
}

// Decides the entry without a value. newValue is kept on purpose, since saveValues() needs its id
// to delete a record that an earlier save may have written. No dataChanged is sent, so the caller
// refreshes the view.
void OV_AttributeWizard_Incompatible_Model::setNoValue(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= rows.size())
        return;
    OV_AttributeWizard_Incompatible_Model_Entry &entry = rows[index.row()];
    entry.migrationRow.needsValueWizard = false;
    setField(entry.migrationRow.sourceItem, classificationDef, "MigrationStatus", OV_eClassMigration::migratedStatus());
    setField(entry.attributeRow.incompatibleSource, attributesDef, "MigrationStatus",
             OV_eClassMigration::migratedStatus());
    entry.noValue = true;
}

bool OV_AttributeWizard_Incompatible_Model::allValuesSet() const
{
    // An empty model counts as not set, which keeps the page from saving when no article is
    // current.
    if (rows.isEmpty())
        return false;
    for (const OV_AttributeWizard_Incompatible_Model_Entry &entry : rows) {
        if (!entry.noValue && valueText(entry.newValue).isEmpty())
            return false;
    }
    return true;
}

int OV_AttributeWizard_Incompatible_Model::doneCount() const
{
    int done = 0;
    for (const OV_AttributeWizard_Incompatible_Model_Entry &entry : rows)
        done += !entry.noValue && !valueText(entry.newValue).isEmpty() ? 1 : 0;
    return done;
}

// Sorts the records of all entries into lists first, then writes them in one transaction. Returns
// true only if no table failed and the scope ended well; otherwise error holds the reason.
bool OV_AttributeWizard_Incompatible_Model::saveValues(QString &error)
{
    QList<OrveloItem> classifications;
    QList<OrveloItem> sourceAttributes;
    QList<OrveloItem> targetAttributes;
    QList<OrveloItem> values;
    QList<OrveloItem> removed;
    QSet<QString> seen;
    // Each record once, however many values name it.
    const auto once = [&seen](QList<OrveloItem> &list, const OrveloItem &row, const OV_DataDef &def, const char *kind) {
        // The prefix keeps the kinds apart: an attribute with the same id as source and as target
        // is remembered as "s" plus id and "t" plus id, and so lands in both lists.
        if (seen.contains(QLatin1String(kind) + idText(row, def)))
            return;
        seen.insert(QLatin1String(kind) + idText(row, def));
        list.append(row);
    };
    for (const OV_AttributeWizard_Incompatible_Model_Entry &entry : std::as_const(rows)) {
        once(classifications, entry.migrationRow.sourceItem, classificationDef, "c");
        once(sourceAttributes, entry.attributeRow.incompatibleSource, attributesDef, "s");
        if (entry.noValue) {
            // An id exists only if a text was accepted for this entry before; without one there is
            // nothing to delete.
            if (!entry.newValue.value(OV_eClassMigration::fieldId(valuesDef, QStringLiteral("Id"))).toUuid().isNull())
                removed.append(entry.newValue);
            // Skips the target attribute as well, so it is written only if another of its values
            // was given a new text.
            continue;
        }
        values.append(entry.newValue);
        once(targetAttributes, entry.attributeRow.targetItem, attributesDef, "t");
    }
    OV_eClassMigration_Tables tables;
    // Declared after tables, whose connection it uses, and therefore destroyed before it.
    OV_TransactionScope scope(tables.connection());
    OV_DynamicDbObject *failed = nullptr;
    for (const OrveloItem &value : std::as_const(removed)) {
        if (!failed && !tables.values()->deleteRecords(value))
            failed = tables.values();
    }
    // The chain stops at the first failure, and empty lists are passed over. Target attributes go
    // in before the values, which refer to them through InternalAttrId.
    if (failed) {
    } else if (!classifications.isEmpty() && !tables.classifications()->update(classifications)) {
        failed = tables.classifications();
    } else if (!sourceAttributes.isEmpty() && !tables.attributes()->update(sourceAttributes)) {
        failed = tables.attributes();
    } else if (!targetAttributes.isEmpty() && !tables.attributes()->insertOrUpdate(targetAttributes)) {
        failed = tables.attributes();
    } else if (!values.isEmpty() && !tables.values()->insertOrUpdate(values)) {
        failed = tables.values();
    }
    if (failed) {
        error = failed->lastError();
        scope.fail();
    }
    // The scope's own message is used only if no table failed, so that it does not replace the
    // first cause.
    if (!scope.end() && !failed)
        error = scope.lastError();
    return scope.ok() && !failed;
}
