/*
 * Shows import column definitions as a two-level tree: the definitions on top, the sample entries
 * of each below it. The meaning of a view column comes from contentOf(), which reads one of two
 * layouts depending on m_fixedLength; headers, data, editing and flags all go through it. The
 * internal id of an index tells the levels apart and names the parent row of a sample. Changes to
 * the layout or the list structure are wrapped in reset, insert or remove calls, so that views
 * drop or move their indexes.
 */
#include "profiles/OV_ImportColumnModel.h"

#include "core/Uuid.h"
#include "profiles/OV_ImportColumnDrag.h"

#include <QSet>

namespace {

// Marks an index of a definition. Any other internal id is the row of the definition a sample
// belongs to, so the samples of row 2 carry 2.
constexpr quintptr topLevelId = quintptr(-1);

// Both layouts need exactly ColumnCount entries: a shorter one would still compile and be filled
// up with zero values. Id takes the last place here.
const OV_ImportColumnModel::Content delimitedLayout[OV_ImportColumnModel::ColumnCount] = {
    OV_ImportColumnModel::Position,   OV_ImportColumnModel::Name,        OV_ImportColumnModel::Target,
    OV_ImportColumnModel::Format,     OV_ImportColumnModel::ReplaceList, OV_ImportColumnModel::Constraint,
    OV_ImportColumnModel::Sample,     OV_ImportColumnModel::ImportEmpty, OV_ImportColumnModel::IgnoreRow,
    OV_ImportColumnModel::IgnoreCodeList, OV_ImportColumnModel::Id,
};

// FieldLength at 3 moves the contents after it one place to the right, and Id has no column:
// Format is 3 in the delimited layout and 4 here.
const OV_ImportColumnModel::Content fixedLayout[OV_ImportColumnModel::ColumnCount] = {
    OV_ImportColumnModel::Position,    OV_ImportColumnModel::Name,        OV_ImportColumnModel::Target,
    OV_ImportColumnModel::FieldLength, OV_ImportColumnModel::Format,      OV_ImportColumnModel::ReplaceList,
    OV_ImportColumnModel::Constraint,  OV_ImportColumnModel::Sample,      OV_ImportColumnModel::ImportEmpty,
    OV_ImportColumnModel::IgnoreRow,   OV_ImportColumnModel::IgnoreCodeList,
};

bool isCheckBox(OV_ImportColumnModel::Content content)
{
    return content == OV_ImportColumnModel::ImportEmpty || content == OV_ImportColumnModel::IgnoreRow
        || content == OV_ImportColumnModel::IgnoreCodeList;
}

} // namespace

OV_ImportColumnModel::OV_ImportColumnModel(QObject *parent) : QAbstractItemModel(parent) {}

OV_ImportColumnModel::Content OV_ImportColumnModel::contentOf(int column) const
{
    // Nothing reaches the default branches of the switches, so a column out of range shows no
    // data.
    if (column < 0 || column >= ColumnCount)
        return Nothing;
    return m_fixedLength ? fixedLayout[column] : delimitedLayout[column];
}

bool OV_ImportColumnModel::isTopLevel(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() == topLevelId;
}

bool OV_ImportColumnModel::isEditable(Content content) const
{
    switch (content) {
    case Format:
    case ReplaceList:
    case Constraint:
        return true;
    case Name:
    case FieldLength:
        // Name follows the mode: editable with fixed length, read-only otherwise. setData()
        // repeats this test for it.
        return m_fixedLength;
    default:
        return isCheckBox(content);
    }
}

QModelIndex OV_ImportColumnModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_columns.size() ? createIndex(row, column, topLevelId) : QModelIndex();
    // Samples have no children, so a parent has to be a definition. value() gives a default
    // definition for a row out of range instead of asserting, as at() would.
    if (!isTopLevel(parent) || row >= m_columns.value(parent.row()).sampleEntries().size())
        return QModelIndex();
    return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex OV_ImportColumnModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == topLevelId)
        return QModelIndex();
    // The parent always lies in column 0, matching rowCount(), which gives children to column 0
    // only. A sample with internal id 2 yields row 2.
    return createIndex(int(child.internalId()), 0, topLevelId);
}

int OV_ImportColumnModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_columns.size());
    if (isTopLevel(parent) && parent.column() == 0)
        return int(m_columns.value(parent.row()).sampleEntries().size());
    return 0;
}

int OV_ImportColumnModel::columnCount(const QModelIndex &) const { return ColumnCount; }

// Shared by the header and the Format cells, so both tooltips stay the same.
QString OV_ImportColumnModel::formatHint()
{
    return tr("How the column's values are read:\n"
              "- decimal numbers: \",\" reads a decimal comma (12,50); empty reads a decimal point (12.50)\n"
              "- whole numbers: the grouping mark to drop (\".\" reads 1.000 as 1000)\n"
              "- dates: the date format, e.g. dd.MM.yyyy (the default when empty) or yyyy-MM-dd");
}

QVariant OV_ImportColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && contentOf(section) == Format)
        return formatHint();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    switch (contentOf(section)) {
    case Position: return tr("Column");
    case Name: return tr("Column Name");
    case Target: return tr("Target Fields");
    case FieldLength: return tr("Field length");
    case Format: return tr("Format String");
    case ReplaceList: return tr("Mapping");
    case Constraint: return tr("Constraints");
    case Sample: return tr("Sample entries");
    case ImportEmpty: return tr("Import Empty content");
    case IgnoreRow: return tr("Ignore Row if empty");
    case IgnoreCodeList: return tr("Ignore codelists");
    default: return QVariant();
    }
}

QVariant OV_ImportColumnModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Content content = contentOf(index.column());
    // Sample rows have text only in the Sample column, 6 in the delimited and 7 in the fixed
    // layout.
    if (!isTopLevel(index)) {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && content == Sample)
            return m_columns.value(int(index.internalId())).sampleEntries().value(index.row());
        return QVariant();
    }
    const OV_ImportColumnDef &column = m_columns.at(index.row());
    if (role > Qt::UserRole)
        return column.value(role);
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Sample and the check boxes end in the default: samples are child rows, and a box shows
        // its state without text.
        switch (content) {
        case Position: return column.position();
        case Name: return column.name();
        case Target: return column.targetField();
        case FieldLength: return column.fixedLength();
        case Format: return column.format();
        case ReplaceList: return QVariant::fromValue(column.mappingId());
        case Constraint: return QVariant::fromValue(column.constraintId());
        case Id: return column.id().toString(QUuid::WithBraces);
        default: return QVariant();
        }
    }
    if (role == Qt::CheckStateRole && isCheckBox(content)) {
        const bool on = content == ImportEmpty ? column.ignoreEmptyFields()
            : content == IgnoreRow             ? column.ignoreRowIfEmpty()
                                               : column.ignoreCodeList();
        return int(on ? Qt::Checked : Qt::Unchecked);
    }
    if (role == Qt::ToolTipRole && content == Format)
        return formatHint();
    return QVariant();
}

bool OV_ImportColumnModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (isTopLevel(index)) {
        OV_ImportColumnDef &column = m_columns[index.row()];
        const Content content = contentOf(index.column());
        if (role > Qt::UserRole) {
            column.setValue(role, value);
        } else if (role == Qt::DisplayRole || role == Qt::EditRole) {
            switch (content) {
            case Name:
                if (m_fixedLength)
                    column.setName(value.toString());
                break;
            case FieldLength:
                column.setFixedLength(value.toInt());
                break;
            case Format: column.setFormat(value.toString()); break;
            case ReplaceList: column.setMappingId(value.toUuid()); break;
            case Constraint: column.setConstraintId(value.toUuid()); break;
            default: break;
            }
        } else if (role == Qt::CheckStateRole && isCheckBox(content)) {
            // Checked arrives as the number 2 or as a bool. A true bool converts to 1, not 2, so
            // it needs its own test; a plain 1, partially checked, counts as off.
            const bool on = value.toInt() == Qt::Checked || (value.metaType().id() == QMetaType::Bool && value.toBool());
            if (content == ImportEmpty)
                column.setIgnoreEmptyFields(on);
            else if (content == IgnoreRow)
                column.setIgnoreRowIfEmpty(on);
            else
                column.setIgnoreCodeList(on);
        }
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags OV_ImportColumnModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
    const Content content = contentOf(index.column());
    if (isEditable(content))
        result |= Qt::ItemIsEditable;
    if (isCheckBox(content))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool OV_ImportColumnModel::removeRows(int row, int count, const QModelIndex &)
{
    // Checked as a whole: with 4 definitions, row 3 and count 2 would end at 4, so nothing is
    // removed. Samples go with their definition.
    if (row < 0 || count < 1 || row + count - 1 >= m_columns.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_columns.remove(row, count);
    endRemoveRows();
    return true;
}

QStringList OV_ImportColumnModel::mimeTypes() const { return {OV_ImportColumnDrag::columnMimeType()}; }

QMimeData *OV_ImportColumnModel::mimeData(const QModelIndexList &indexes) const
{
    QList<OV_ImportColumnDef> dragged;
    QSet<int> seen;
    for (const QModelIndex &index : indexes) {
        // A dragged sample stands for its definition. An invalid index has internal id 0 and would
        // pass as row 0, so isValid() is tested as well.
        const int row = isTopLevel(index) ? index.row() : int(index.internalId());
        if (!index.isValid() || row < 0 || row >= m_columns.size() || seen.contains(row))
            continue;
        // Keeps a definition from being added once per selected column or sample.
        seen.insert(row);
        dragged.append(m_columns.at(row));
    }
    return OV_ImportColumnDrag::mimeData(OV_ImportColumnDrag::columnMimeType(), this, dragged);
}

void OV_ImportColumnModel::setFixedLength(bool on)
{
    if (on == m_fixedLength)
        return;
    // The switch gives columns 3 to 10 another content while their count stays the same, so views
    // must reread headers and cells.
    beginResetModel();
    m_fixedLength = on;
    endResetModel();
}

void OV_ImportColumnModel::setColumns(const QList<OV_ImportColumnDef> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void OV_ImportColumnModel::updateColumns(const QList<OV_ImportColumnDef> &columns)
{
    // A reset covers both new definitions and changed sample counts under existing ones.
    beginResetModel();
    if (m_columns.isEmpty()) {
        m_columns = columns;
    } else {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i < m_columns.size()) {
                // Only name and samples are taken over, so target, format, mapping and constraint
                // survive. Definitions are matched by index: with 3 present and 5 given, 3 are
                // updated and 2 appended; with 2 given, the third stays as it was.
                m_columns[i].setValue(OV_ImportColumnDef::FieldName, columns.at(i).name());
                m_columns[i].setSampleEntries(columns.at(i).sampleEntries());
            } else {
                m_columns.append(columns.at(i));
            }
        }
    }
    endResetModel();
}

void OV_ImportColumnModel::insertColumn(int row, const OV_ImportColumnDef &column)
{
    beginResetModel();
    // With 3 definitions, row 9 becomes 3 and row -1 becomes 0. The id is taken as given, unlike
    // in duplicateColumn().
    m_columns.insert(qBound(0, row, int(m_columns.size())), column);
    endResetModel();
}

void OV_ImportColumnModel::duplicateColumn(int row)
{
    if (row < 0 || row >= m_columns.size())
        return;
    OV_ImportColumnDef copy = m_columns.at(row);
    // The copy keeps the position, so the fresh id is what lets setTargetFields() tell it from the
    // original.
    copy.setId(createUuid());
    beginInsertRows(QModelIndex(), row + 1, row + 1);
    m_columns.insert(row + 1, copy);
    endInsertRows();
}

void OV_ImportColumnModel::setTargetFields(int position, const QUuid &columnId, const QString &text)
{
    for (OV_ImportColumnDef &column : m_columns) {
        // Position alone can match several definitions after duplicateColumn(), so the id must
        // match too. Nothing changes when no definition fits both.
        if (column.position() == position && column.id() == columnId) {
            column.setTargetField(text);
            // The views are told about the rows from the position on.
            const QModelIndex top = index(position, 0);
            const QModelIndex bottom = index(qMin(position + 1, int(m_columns.size()) - 1), 0);
            if (top.isValid() && bottom.isValid())
                emit dataChanged(top, bottom);
            return;
        }
    }
}
