/*
 * Edits the values of one attribute and collects what has to be saved. With m_valueListMode set,
 * rows are allowed values to tick; without it, rows hold free text. Either way a ticked row is one
 * that has a value record. setData() passes an edit to setCheckState() or setValueText(), which
 * update the row and note the record in m_added, m_changed or m_deleted. setEntries() starts a new
 * round by emptying those three lists.
 */
#include "articletools/OV_MultivalentModel.h"

#include "core/datadef/OV_DataObjectManager.h"

namespace {

const QString multivalentValueDef = QStringLiteral("ClassAttribValues");

} // namespace

OV_MultivalentModel::OV_MultivalentModel(QObject *parent)
    : OV_ItemModel<OV_MultivalentEntry>(parent)
{
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // Looked up once, so that valueFieldId() can turn field names into ids without asking the
    // manager again.
    m_valueDef = manager->dataDefById(manager->dataDefNo(multivalentValueDef));
    headerTexts.insert(CheckedKey, tr("Checked"));
    headerTexts.insert(ValueKey, tr("Value"));
    setupColumns();
}

OV_MultivalentModel::~OV_MultivalentModel() = default;

// Gives -1 when the definition has no field of that name.
int OV_MultivalentModel::valueFieldId(const char *name) const
{
    return m_valueDef.fieldIdsByName().value(QLatin1String(name), -1);
}

// Brings columns, check column and editability in line with m_valueListMode, so it has to run
// again whenever the mode changes. The reset is needed because the number of columns differs
// between the modes.
void OV_MultivalentModel::setupColumns()
{
    beginResetModel();
    if (m_valueListMode) {
        columns = {CheckedKey, ValueKey};
        checkColumn = 0;
        editable = false;
    } else {
        columns = {ValueKey};
        checkColumn = -1;
        editable = true;
    }
    endResetModel();
}

void OV_MultivalentModel::setEntries(const QList<OV_MultivalentEntry> &entries, int hiddenSequence)
{
    // The lowest starting point for new sequence numbers, which keeps them above values not shown
    // as rows.
    m_hiddenSequence = hiddenSequence;
    m_added.clear();
    m_changed.clear();
    m_deleted.clear();
    resetRows(entries);
}

void OV_MultivalentModel::appendEmptyEntry()
{
    beginResetModel();
    rows.append(OV_MultivalentEntry());
    endResetModel();
}

void OV_MultivalentModel::removeEntry(int row)
{
    if (row < 0 || row >= rows.size())
        return;
    beginResetModel();
    // Has to come before removeAt(), since the record is referenced inside the row.
    dropRecord(rows.at(row).record());
    rows.removeAt(row);
    endResetModel();
}

// Notes a record for deletion only if it has an id; a row that never received a value leaves
// nothing to delete.
void OV_MultivalentModel::dropRecord(const OrveloItem &record)
{
    const int idField = valueFieldId("Id");
    if (idField != -1 && !record.value(idField).toUuid().isNull())
        m_deleted.append(record);
}

int OV_MultivalentModel::highestSequence() const
{
    // Ticked rows hold the values that stay after OK.
    const int sequenceField = valueFieldId("Sequence");
    // With a hidden sequence of 4, ticked rows at 2 and 7 and an unticked row at 9, the result is
    // 7 and the next record gets 8.
    int highest = m_hiddenSequence;
    for (const OV_MultivalentEntry &entry : rows)
        if (entry.ticked())
            highest = qMax(highest, entry.record().value(sequenceField).toInt());
    return highest;
}

// Counts the ticked rows as they are now. Callers therefore store the record and tick its row
// afterwards, so that the following call yields the next higher number.
OrveloItem OV_MultivalentModel::newValueRecord(const QString &value)
{
    OrveloItem record(multivalentValueDef);
    record.setValue(valueFieldId("Id"), QUuid::createUuid());
    record.setValue(valueFieldId("InternalAttrId"), m_attributeId);
    record.setValue(valueFieldId("Sequence"), highestSequence() + 1);
    record.setValue(valueFieldId("Language"), m_language);
    record.setValue(valueFieldId("Value"), value);
    record.setState(OrveloItem::StateNew, false);
    return record;
}

QVariant OV_MultivalentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= columns.size())
        return QVariant();
    const OV_MultivalentEntry &entry = rows.at(index.row());
    // A cleared row still holds its old record, marked for removal; without this test its old text
    // would remain visible.
    if (entry.record().state() == OrveloItem::StateRemove)
        return QVariant();
    const int key = columns.at(index.column());
    if (key == CheckedKey)
        return role == Qt::CheckStateRole ? QVariant(int(entry.ticked() ? Qt::Checked : Qt::Unchecked)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (m_valueListMode)
        return entry.text();
    return entry.record().value(valueFieldId("Value"));
}

Qt::ItemFlags OV_MultivalentModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= columns.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int key = columns.at(index.column());
    if (key == CheckedKey)
        result |= Qt::ItemIsUserCheckable;
    else if (!m_valueListMode)
        result |= Qt::ItemIsEditable;
    return result;
}

bool OV_MultivalentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    const int row = index.row();
    bool handled = false;
    // Roles from Qt::UserRole upwards serve as field ids of the value record, so any of its fields
    // can be written whatever the mode.
    if (role >= Qt::UserRole) {
        OrveloItem &record = item(row)->record();
        if (!record.changeValue(role, value, true))
            return false;
        // The value is already in the record here; returning false only skips submitting the row
        // and notifying the views.
        if (record.state() == OrveloItem::StateNew && !hasCompleteViewKey(record))
            return false;
        handled = true;
    } else if (role == Qt::CheckStateRole) {
        handled = m_valueListMode && setCheckState(row, value);
    } else if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Trimming makes a text of blanks count as empty, which removes the value.
        handled = !m_valueListMode && setValueText(row, value.toString().trimmed());
    }
    if (handled) {
        submitRow(row);
        // An empty role list tells views that all roles may have changed, as an edit can alter
        // both text and tick.
        Q_EMIT dataChanged(index, index, {});
    }
    return handled;
}

bool OV_MultivalentModel::setCheckState(int row, const QVariant &value)
{
    OV_MultivalentEntry *entry = item(row);
    const int state = value.toInt();
    // A tick that is already there (or already gone) changes nothing: a
    // second record of the same value would be inserted.
    if (state == Qt::Checked && !entry->ticked()) {
        const OrveloItem record = newValueRecord(entry->code());
        entry->setRecord(record);
        m_added.append(record);
        entry->setTicked(true);
        return true;
    }
    // The old record stays in the row but is not reused: tick, untick and tick again leaves two
    // records with different ids in m_added and one in m_deleted.
    if (state == Qt::Unchecked && entry->ticked()) {
        dropRecord(entry->record());
        entry->setTicked(false);
        return true;
    }
    return false;
}

bool OV_MultivalentModel::setValueText(int row, const QString &text)
{
    OV_MultivalentEntry *entry = item(row);
    // Clearing a row that has no value is refused, so nothing is submitted.
    if (text.isEmpty()) {
        if (!entry->ticked())
            return false;
        // Set before dropRecord() so that the copy in m_deleted carries the state too.
        entry->record().setState(OrveloItem::StateRemove, false);
        dropRecord(entry->record());
        entry->setTicked(false);
        return true;
    }
    if (entry->ticked()) {
        OrveloItem &record = entry->record();
        record.setValue(valueFieldId("Value"), text);
        // A record added in this run stays new: it is inserted first and
        // then takes its latest value by the update.
        if (record.state() != OrveloItem::StateNew)
            record.setState(OrveloItem::StateModified, false);
        // Each edit appends another entry: changing a value to B and then to C leaves both, in
        // that order, so the order has to be kept when saving.
        m_changed.append(record);
        return true;
    }
    // First text in a row without a value, or new text after clearing: a fresh record replaces
    // whatever the row held.
    const OrveloItem record = newValueRecord(text);
    entry->setRecord(record);
    m_added.append(record);
    entry->setTicked(true);
    return true;
}
