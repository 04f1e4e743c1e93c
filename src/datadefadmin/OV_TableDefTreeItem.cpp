/*
 * Shows and edits a table definition through tree nodes, each placed by a kind and a position in
 * the list its group displays. A read goes through data(), which maps the cell to an id, and on to
 * value(), which fetches the entry from the shared definition; a write goes through setData() to
 * the setter for the kind. buildChildren() makes the nodes from the definition, and later changes
 * must keep nodes and lists in step. Because entries are found by position, entry siblings have to
 * be renumbered after an insert, removal or move. removeEntry() changes the definition alone and
 * needs the node still in its tree.
 */
#include "datadefadmin/OV_TableDefTreeItem.h"

#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_TypeNames.h"

#include <QCoreApplication>
#include <QHash>

#include <functional>

namespace {

using TdNode = OV_TableDefTreeItem;

// The texts are translated once, at the first call, and then kept, so a translator installed later
// does not change them.
const QHash<int, QString> &tdCaptionTable()
{
    static const QHash<int, QString> captions = [] {
        const auto tr = [](const char *text) { return QCoreApplication::translate("OV_TableDefTreeItem", text); };
        return QHash<int, QString>{
            {TdNode::Table, tr("TableName")},
            {TdNode::Columns, tr("Fields")},
            {TdNode::Column, tr("Field")},
            {TdNode::ColumnName, tr("Fieldname")},
            {TdNode::ColumnType, tr("Type")},
            {TdNode::ColumnLength, tr("Length")},
            {TdNode::ColumnAuto, tr("Autovalue")},
            {TdNode::ForeignKeys, tr("Foreign Keys")},
            {TdNode::ForeignKey, tr("Name")},
            {TdNode::OnDelete, tr("OnDelete")},
            {TdNode::OnUpdate, tr("OnUpdate")},
            {TdNode::KeyColumns, tr("Refrenced Fields")},
            {TdNode::ReferencedColumn, tr("Field")},
            {TdNode::KeyColumn, tr("Foreign Field")},
            {TdNode::ReferencedTable, tr("Referenced Table")},
            {TdNode::IgnoreOnHistory, tr("Ignore Foreignkey on Historytable")},
            {TdNode::Indexes, tr("Index List")},
            {TdNode::Index, tr("Name")},
            {TdNode::Unique, tr("Unique")},
            {TdNode::IndexColumns, tr("Index Fields")},
            {TdNode::IndexColumn, QString()},
            {TdNode::HistoryFields, tr("historyUpdateFields")},
            {TdNode::HistoryField, QString()},
            {TdNode::SelectWhereFields, tr("SelectWhereFields")},
            {TdNode::SelectWhereField, QString()},
        };
    }();
    return captions;
}

// Gives a pointer into the live list, or null for a position outside it, which includes the -1 of
// group nodes. The pointer holds only until the list is next changed.
template <typename T> T *tdEntryAt(QList<T> &list, int position)
{
    return position >= 0 && position < list.size() ? &list[position] : nullptr;
}

// A position outside the list gives an invalid QVariant, which a view shows as an empty cell.
QVariant tdNameAt(const QStringList &list, int position)
{
    return position >= 0 && position < list.size() ? QVariant(list.at(position)) : QVariant();
}

// The empty name is refused here, before isPlain() is asked.
bool tdPlainName(const QVariant &value)
{
    const QString name = value.toString();
    return !name.isEmpty() && OV_Identifier::isPlain(name);
}

// Table names have their own rule, isPlainTableName(); the names of columns, keys and indexes go
// through tdPlainName().
bool tdPlainTableName(const QVariant &value)
{
    const QString name = value.toString();
    return !name.isEmpty() && OV_Identifier::isPlainTableName(name);
}

} // namespace

OV_TableDefTreeItem::OV_TableDefTreeItem() = default;

OV_TableDefTreeItem::OV_TableDefTreeItem(const OV_TableDef &def, int kind, int index)
    : m_def(def), m_kind(kind), m_index(index)
{
}

QString OV_TableDefTreeItem::caption(int kind)
{
    return tdCaptionTable().value(kind);
}

// For a column node the parent is the Columns group with index -1, so its own index counts: the
// node at row 2 reads field 2. This is one reason why group nodes must keep -1.
int OV_TableDefTreeItem::columnPosition(int id) const
{
    const bool columnValue = id == ColumnType || id == ColumnLength || id == ColumnAuto;
    if (columnValue && parent() && parent()->m_index != -1)
        return parent()->m_index;
    return m_index;
}

// Works from the key node itself, from its KeyColumns group and from a key column, since the
// search climbs the parents. Without such an ancestor the position is -1 and the result null.
OV_ForeignKeyDef *OV_TableDefTreeItem::key() const
{
    return tdEntryAt(m_def.foreignKeys(), ancestorIndex(ForeignKey));
}

OV_IndexDef *OV_TableDefTreeItem::indexDef() const
{
    return tdEntryAt(m_def.indexList(), ancestorIndex(Index));
}

// Reads the definition anew at each call, so an edit made through another node of the table is
// seen at once. An id whose entry does not exist gives an invalid QVariant.
QVariant OV_TableDefTreeItem::value(int id) const
{
    // Looked up for every id but used only by the column cases; null when the position is -1 or
    // past the end.
    const OV_SqlField *column = tdEntryAt(m_def.fields(), columnPosition(id));
    switch (id) {
    case Table:
        return m_def.tableName();
    case Column:
    case ColumnName:
        return column ? QVariant(column->name()) : QVariant();
    case ColumnType:
        return column ? QVariant(OV_TypeNames::nameForType(column->type())) : QVariant();
    case ColumnLength:
        return column ? QVariant(column->length()) : QVariant();
    case ColumnAuto:
        return column ? QVariant(column->isAutoValue()) : QVariant();
    case SystemColumn:
        return column ? QVariant(!column->isUserField()) : QVariant();
    case ReferencedColumn:
    case KeyColumn: {
        const OV_ForeignKeyDef *k = key();
        // Two positions meet here: key() finds the foreign key by the ancestor's index, while
        // m_index counts within that key's field list.
        if (!k || m_index < 0 || m_index >= k->fields().size())
            return QVariant();
        const QString field = k->fields().at(m_index);
        // The referenced field is looked up by the name of the key's own field, not by position.
        return id == KeyColumn ? field : k->referenceField(field);
    }
    case IndexColumn: {
        const OV_IndexDef *index = indexDef();
        return index ? tdNameAt(index->fieldNames(), m_index) : QVariant();
    }
    case HistoryField:
        return tdNameAt(m_def.historyUpdateFields(), m_index);
    case SelectWhereField:
        return tdNameAt(m_def.selectWhereNames(), m_index);
    case KindRole:
        return m_kind;
    default:
        break;
    }
    // The range test relies on the numbering of Kind: 365 to 372 holds the key properties.
    // ReferencedColumn and KeyColumn also lie in it but were answered above, and KeyColumns ends
    // in the inner default. Here m_index is taken as the position of the key itself.
    if (id >= ForeignKey && id <= IgnoreOnHistory) {
        const OV_ForeignKeyDef *k = tdEntryAt(m_def.foreignKeys(), m_index);
        if (!k)
            return QVariant();
        switch (id) {
        case ForeignKey:
            return k->name;
        case OnDelete:
            return k->onDelete();
        case OnUpdate:
            return k->onUpdate();
        case ReferencedTable:
            return k->referenceTable();
        case IgnoreOnHistory:
            return k->ignoreForHistoryTables();
        default:
            return QVariant();
        }
    }
    if (id == Index || id == Unique) {
        const OV_IndexDef *index = tdEntryAt(m_def.indexList(), m_index);
        if (!index)
            return QVariant();
        return id == Index ? QVariant(index->name()) : QVariant(index->isUnique());
    }
    return QVariant();
}

// Turns a view column into an id by the table below. For example, column 2 of a column node gives
// ColumnType and so the type name, while column 2 of the Columns group gives -360 and so the
// caption "Type".
QVariant OV_TableDefTreeItem::data(int column, int role) const
{
    // Only the primary-key cell of a column node has a check box; an invalid value keeps the view
    // from drawing one elsewhere.
    if (role == Qt::CheckStateRole) {
        if (m_kind != Column || column != 1)
            return QVariant();
        return m_def.isPrimaryKeyColumn(value(Column).toString()) ? Qt::Checked : Qt::Unchecked;
    }
    // Kind starts at 356, above Qt::UserRole (256), so no built-in role of Qt is taken for an id
    // here.
    if (role >= Table)
        return value(role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Per kind, the id each column shows; 0 for the caption of the node,
    // a negative id for the caption of -id.
    static const QHash<int, QList<int>> columns{
        {Table, {Table}},
        {Columns, {0, 1, -ColumnType, -ColumnLength, -ColumnAuto}},
        {Column, {Column, 1, ColumnType, ColumnLength, ColumnAuto, SystemColumn}},
        {ForeignKeys, {0, -1, -ReferencedTable, -OnDelete, -OnUpdate, -IgnoreOnHistory}},
        {ForeignKey, {ForeignKey, -1, ReferencedTable, OnDelete, OnUpdate, IgnoreOnHistory}},
        {KeyColumns, {0, -1, -ReferencedColumn, -KeyColumn}},
        {KeyColumn, {-1, -1, ReferencedColumn, KeyColumn}},
        {Indexes, {0, -1, -Unique}},
        {Index, {Index, -1, Unique}},
        {IndexColumn, {IndexColumn}},
        {HistoryField, {HistoryField}},
        {SelectWhereField, {SelectWhereField}},
    };
    // Kinds without an entry, such as IndexColumns or HistoryFields, fall back to their caption in
    // column 0 and nothing to the right of it.
    const QList<int> ids = columns.value(m_kind, {0});
    // -1 stands for an empty cell. It cannot clash with a negated id, as those begin at -356.
    if (column < 0 || column >= ids.size() || ids.at(column) == -1)
        return QVariant();
    const int id = ids.at(column);
    if (id == 0)
        return caption(m_kind);
    // The primary-key mark of a column is its check box; the edit role keeps the value.
    if (id == 1 && m_kind == Column && role == Qt::DisplayRole)
        return QVariant();
    // On a column node only the edit role arrives here, as the display role has returned above;
    // the Columns group shows the heading of the check boxes.
    if (id == 1)
        return m_kind == Column ? QVariant(m_def.isPrimaryKeyColumn(value(Column).toString()))
                                : QVariant(QCoreApplication::translate("OV_TableDefTreeItem", "primary key"));
    if (id < 0)
        return caption(-id);
    // The flag is turned into a text: a system column shows the words, a user field leaves the
    // cell empty.
    if (id == SystemColumn)
        return value(SystemColumn).toBool()
                   ? QVariant(QCoreApplication::translate("OV_TableDefTreeItem", "system field"))
                   : QVariant();
    return value(id);
}

// Has to match the column layout in data() and the setters below, since setData() relies on it to
// keep other columns out and the model derives the editable flag from it. Column 5 of a column
// node, for instance, is shown but not stored.
bool OV_TableDefTreeItem::storesColumn(int column) const
{
    switch (m_kind) {
    case Table:
    case Index:
        return column == 0;
    case Column:
        return column >= 0 && column <= 4;
    case ForeignKey:
        return column == 0 || (column >= 2 && column <= 5);
    case KeyColumn:
        return column == 2 || column == 3;
    default:
        return false;
    }
}

bool OV_TableDefTreeItem::setData(int column, const QVariant &value, int role)
{
    // Edit and check-state values take the same path; a check box delivers Qt::Checked (2) or
    // Qt::Unchecked (0), which toBool() in setColumn() reads correctly.
    Q_UNUSED(role);
    if (!storesColumn(column))
        return false;
    // Table and Index need no look at the column, because storesColumn() has let through only
    // column 0 for them.
    switch (m_kind) {
    case Table:
        if (!tdPlainTableName(value))
            return false;
        m_def.setTableName(value.toString());
        return true;
    case Column:
        return setColumn(column, value);
    case ForeignKey:
        return setForeignKey(column, value);
    case KeyColumn:
        return setKeyColumn(column, value);
    case Index: {
        OV_IndexDef *index = tdEntryAt(m_def.indexList(), m_index);
        if (!index || !tdPlainName(value))
            return false;
        index->setName(value.toString());
        return true;
    }
    default:
        return false;
    }
}

bool OV_TableDefTreeItem::setColumn(int column, const QVariant &value)
{
    OV_SqlField *field = tdEntryAt(m_def.fields(), m_index);
    if (!field)
        return false;
    // Copied before any change, because the primary-key entries still have to be found under the
    // old name after the rename.
    const QString name = field->name();
    if (column == 0) {
        const QString newName = value.toString();
        // Nothing has been written yet when the name is refused, either as not plain or by
        // renameField().
        if (!tdPlainName(value) || !m_def.renameField(m_index, newName))
            return false;
        // primaryKey() holds copies of the fields, so entries with the old name are renamed too,
        // and only then are the key ids updated.
        for (OV_SqlField &keyColumn : m_def.primaryKey())
            if (keyColumn.name() == name)
                keyColumn.setName(newName);
        m_def.updatePrimaryKeyIds();
        return true;
    }
    if (column == 1)
        return value.toBool() ? m_def.addPrimaryKey(name) : m_def.removePrimaryKeyColumn(name);
    // The column is kept in the list, by name and in the primary key.
    const std::function<void(OV_SqlField &)> change = [column, &value](OV_SqlField &f) {
        // Only columns 2 to 4 reach this point. The type is written as a number although
        // value(ColumnType) reads it as a name, so an editor has to pass the number.
        if (column == 2)
            f.setType(value.toInt());
        else if (column == 3)
            f.setLength(value.toInt());
        else
            f.setAutoValue(value.toBool());
    };
    // The list entry is changed first; its copy then replaces the one stored under the name.
    // Without the insert and the loop below, the three places would hold different values for one
    // column.
    change(*field);
    m_def.fieldsByName().insert(name, *field);
    for (OV_SqlField &keyColumn : m_def.primaryKey())
        if (keyColumn.name() == name)
            change(keyColumn);
    return true;
}

// The column numbers follow the ForeignKey row in data(). The default branch is column 5, because
// storesColumn() admits only 0 and 2 to 5.
bool OV_TableDefTreeItem::setForeignKey(int column, const QVariant &value)
{
    OV_ForeignKeyDef *k = tdEntryAt(m_def.foreignKeys(), m_index);
    if (!k)
        return false;
    switch (column) {
    case 0:
        if (!tdPlainName(value))
            return false;
        k->name = value.toString();
        return true;
    case 2:
        if (!tdPlainTableName(value))
            return false;
        k->setReferenceTable(value.toString());
        return true;
    case 3:
        k->setOnDelete(value.toInt());
        return true;
    case 4:
        k->setOnUpdate(value.toInt());
        return true;
    default:
        k->setIgnoreForHistoryTables(value.toBool());
        return true;
    }
}

// Column 2 replaces the referenced field and column 3 the key's own field, as laid out for
// KeyColumn in data(). The result is whatever the key definition reports.
bool OV_TableDefTreeItem::setKeyColumn(int column, const QVariant &value)
{
    OV_ForeignKeyDef *k = key();
    if (!k || m_index < 0 || m_index >= k->fields().size() || !tdPlainName(value))
        return false;
    return column == 2 ? k->setReferenceField(m_index, value.toString()) : k->setField(m_index, value.toString());
}

// Adds one level and recurses down to the entries. A table with two columns and one key of one
// field gets five groups, two column nodes, a key node, its KeyColumns group and one key column:
// ten nodes. It only appends, so it must run on a node without children.
void OV_TableDefTreeItem::buildChildren()
{
    // The node is put below its parent before its own children are built, since key() and
    // indexDef() climb the parents to find their entry.
    const auto add = [this](int kind, int index = -1) {
        auto *node = new OV_TableDefTreeItem(m_def, kind, index);
        appendChild(node);
        return node;
    };
    const auto addEntries = [&add](int kind, qsizetype count) {
        for (int i = 0; i < count; ++i)
            add(kind, i);
    };
    switch (m_kind) {
    case Table:
        // The order of this list is the order of the groups below a table.
        for (int kind : {Columns, ForeignKeys, Indexes, HistoryFields, SelectWhereFields})
            add(kind)->buildChildren();
        break;
    case Columns:
        addEntries(Column, m_def.fields().size());
        break;
    case ForeignKeys:
        for (int i = 0; i < m_def.foreignKeys().size(); ++i)
            add(ForeignKey, i)->buildChildren();
        break;
    case ForeignKey:
        add(KeyColumns)->buildChildren();
        break;
    case KeyColumns:
        if (const OV_ForeignKeyDef *k = key())
            addEntries(KeyColumn, k->fields().size());
        break;
    case Indexes:
        for (int i = 0; i < m_def.indexList().size(); ++i)
            add(Index, i)->buildChildren();
        break;
    case Index:
        add(IndexColumns)->buildChildren();
        break;
    case IndexColumns:
        if (const OV_IndexDef *index = indexDef())
            addEntries(IndexColumn, index->fieldNames().size());
        break;
    case HistoryFields:
        addEntries(HistoryField, m_def.historyUpdateFields().size());
        break;
    case SelectWhereFields:
        addEntries(SelectWhereField, m_def.selectWhereNames().size());
        break;
    default:
        break;
    }
}

// Key column 1 below foreign key 2 gives 2 for ForeignKey and 1 for KeyColumn; the group between
// them is passed over because its kind differs.
int OV_TableDefTreeItem::ancestorIndex(int kind) const
{
    for (const OV_TableDefTreeItem *node = this; node; node = node->parent())
        if (node->m_kind == kind)
            return node->m_index;
    return -1;
}

// Meant for groups of entries only. After child 1 of three is gone, the last one changes from 2 to
// 1 and again reads its own entry. Groups and tables must keep -1.
void OV_TableDefTreeItem::renumberChildren()
{
    const QList<OV_TableDefTreeItem *> nodes = children();
    for (int row = 0; row < nodes.size(); ++row)
        nodes.at(row)->m_index = row;
}

// Hands out the live list of the shared definition for editing in place. IndexColumns gives null:
// index columns are changed by rebuilding the OV_IndexDef.
QStringList *OV_TableDefTreeItem::nameList() const
{
    switch (m_kind) {
    case HistoryFields:
        return &m_def.historyUpdateFields();
    case SelectWhereFields:
        return &m_def.selectWhereNames();
    default:
        return nullptr;
    }
}

// The target is the row the child has afterwards: moving 0 to 2 in A B C gives B C A.
// QList::move() counts the same way, so both numbers serve for the list as well.
bool OV_TableDefTreeItem::moveChild(int from, int to)
{
    const int count = childCount();
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    if (from == to)
        return true;
    insertChild(to, takeChild(from));
    // Below a group the list entries follow the nodes.
    switch (m_kind) {
    case Columns:
        m_def.fields().move(from, to);
        break;
    case ForeignKeys:
        m_def.foreignKeys().move(from, to);
        break;
    case Indexes:
        m_def.indexList().move(from, to);
        break;
    case KeyColumns:
        // The list is changed as a copy and set back. The referenced fields are looked up by name
        // and therefore need no move.
        if (OV_ForeignKeyDef *k = key()) {
            QStringList fields = k->fields();
            fields.move(from, to);
            k->setFields(fields);
        }
        break;
    case IndexColumns:
        // The index is replaced by a new one with the reordered names; its name and unique flag
        // have to be carried over.
        if (OV_IndexDef *index = indexDef()) {
            QStringList names = index->fieldNames();
            names.move(from, to);
            *index = OV_IndexDef(index->name(), names, index->isUnique());
        }
        break;
    default:
        if (QStringList *names = nameList())
            names->move(from, to);
        break;
    }
    // The root is of kind Table too. Its children are tables and those of a table are groups, and
    // both keep the index -1.
    if (m_kind != Table)
        renumberChildren();
    return true;
}

int OV_TableDefTreeItem::indexOfTable(const QString &name) const
{
    const QList<OV_TableDefTreeItem *> nodes = children();
    for (int row = 0; row < nodes.size(); ++row)
        if (nodes.at(row)->m_kind == Table && nodes.at(row)->m_def.tableName() == name)
            return row;
    return -1;
}

// The definition decides first; when it refuses the field, no node is made. The nodes behind the
// new one still carry their old indexes, so the caller has to call renumberChildren().
bool OV_TableDefTreeItem::insertFieldNode(int position, const OV_SqlField &column, int fieldId)
{
    if (!m_def.insertField(position, column, fieldId))
        return false;
    insertChild(position, new OV_TableDefTreeItem(m_def, Column, position));
    return true;
}

void OV_TableDefTreeItem::removeColumn(int position)
{
    OV_SqlField *column = tdEntryAt(m_def.fields(), position);
    if (!column)
        return;
    // A copy is needed, as the pointer refers into the list that is shortened at the end.
    const QString name = column->name();
    m_def.removePrimaryKeyColumn(name);
    // The id is read from the map by name, so this has to come before the name is dropped from
    // that map.
    m_def.fieldNamesById().remove(m_def.fieldIdsByName().value(name, -1));
    m_def.fieldIdsByName().remove(name);
    m_def.fieldsByName().remove(name);
    m_def.fields().removeAt(position);
}

// Must be called before the node is taken out: key columns, index columns and names find their
// list through the parents. For groups and tables it does nothing.
void OV_TableDefTreeItem::removeEntry()
{
    switch (m_kind) {
    case Column:
        removeColumn(m_index);
        break;
    case ForeignKey:
        if (tdEntryAt(m_def.foreignKeys(), m_index))
            m_def.foreignKeys().removeAt(m_index);
        break;
    case Index:
        if (tdEntryAt(m_def.indexList(), m_index))
            m_def.indexList().removeAt(m_index);
        break;
    case KeyColumn:
        if (OV_ForeignKeyDef *k = key(); k && m_index >= 0 && m_index < k->fields().size()) {
            QStringList fields = k->fields();
            // takeAt() shortens the list and returns the field name, which is the key of its
            // referenced field; both go together.
            k->referenceFields().remove(fields.takeAt(m_index));
            k->setFields(fields);
        }
        break;
    case IndexColumn:
        if (OV_IndexDef *index = indexDef(); index && m_index >= 0 && m_index < index->fieldNames().size()) {
            QStringList names = index->fieldNames();
            names.removeAt(m_index);
            *index = OV_IndexDef(index->name(), names, index->isUnique());
        }
        break;
    case HistoryField:
    case SelectWhereField:
        // A name entry has no list of its own and asks its group for it.
        if (QStringList *names = parent() ? parent()->nameList() : nullptr; names && m_index >= 0
                                                                             && m_index < names->size())
            names->removeAt(m_index);
        break;
    default:
        break;
    }
}

void OV_TableDefTreeItem::appendTables(const QList<OV_TableDef> &defs)
{
    // The loop takes each handle by copy and detaches it before the first node is made, so all
    // nodes of the table share the same detached definition.
    for (OV_TableDef def : defs) {
        def.detach();
        auto *node = new OV_TableDefTreeItem(def, Table);
        node->buildChildren();
        appendChild(node);
    }
}

// Collected in row order, so a moved table is also moved in the result. The definitions are the
// nodes' own handles, not detached copies.
QList<OV_TableDef> OV_TableDefTreeItem::tableDefinitions() const
{
    QList<OV_TableDef> defs;
    for (const OV_TableDefTreeItem *node : children())
        if (node->m_kind == Table)
            defs.append(node->m_def);
    return defs;
}
