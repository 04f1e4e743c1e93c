/*
 * Shows a group system as a tree and stores what the user changes in it. loadGroupSystem reads the
 * rows and links them by GroupId. An edit in setData or a drop in dropMimeData changes the nodes
 * in memory, writes them in one transaction and then loads the whole system again; after a failure
 * failed() does the loading. Entry pointers and indexes taken before such a call must therefore
 * not be used after it. The table objects share the connection of entryTable(), which is what puts
 * their writes into the same transaction.
 */
#include "groupsystem/OV_GroupSystemTreeModel.h"

#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_GroupSystemEntryTreeItem_Db_Object.h"
#include "groupsystem/OV_GroupSystemRows.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <functional>

// Despite its name the payload holds no pointers but a count and entry ids, so a drag that
// outlives a reload still finds its entries.
const QString OV_GroupSystemTreeModel::mimeType = QStringLiteral("application/internalPointers");

namespace {

using Entry = OV_GroupSystemEntry;
using EntryTable = OV_GroupSystemEntryTreeItem_Db_Object;

// The cast is unchecked: the nodes put into this model must be entries. Null stays null.
Entry *asEntry(OV_TreeItem *node)
{
    return static_cast<Entry *>(node);
}

// Empty or non-numeric text counts as 0, so an entry without a Sequence sorts before one with 1.
int sequenceNumber(const QVariant &value)
{
    return value.toString().toInt();
}

bool isLeaf(const Entry *entry)
{
    return entry->groupType().compare(QLatin1String("leaf"), Qt::CaseInsensitive) == 0;
}

bool isNode(const Entry *entry)
{
    return entry->groupType().compare(QLatin1String("node"), Qt::CaseInsensitive) == 0;
}

void appendOnce(QList<Entry *> &list, Entry *entry)
{
    if (!list.contains(entry))
        list.append(entry);
}

} // namespace

// The order of the fields fixes the column numbers: 0 GroupId, 1 name, 2 description, 3 Sequence.
// setData, writeColumnEdit and flags test these numbers and must change along with it.
OV_GroupSystemTreeModel::OV_GroupSystemTreeModel(QObject *parent)
    : OV_TreeItemModel(parent)
{
    const int defNo = OV_DefinitionLookup::numberOf(QStringLiteral("GroupSystemEntry"), -1);
    m_columnTable.insert(defNo, {Entry::groupIdField(), Entry::groupNameField(), Entry::descriptionField(),
                                 Entry::sequenceField()});
    m_headerKey = defNo;
    m_headerTexts.insert(Entry::groupIdField(), OV_TreeItemModel::tr("Id"));
    m_headerTexts.insert(Entry::groupNameField(), OV_TreeItemModel::tr("Name"));
    m_headerTexts.insert(Entry::descriptionField(), OV_TreeItemModel::tr("Description"));
    m_headerTexts.insert(Entry::sequenceField(), OV_TreeItemModel::tr("Sequence"));
    m_columnCount = 4;
}

OV_GroupSystemTreeModel::~OV_GroupSystemTreeModel() = default;

// Created on first use, which is also when the connection is taken. The other table objects get
// theirs from here.
OV_GroupSystemEntryTreeItem_Db_Object *OV_GroupSystemTreeModel::entryTable()
{
    if (!m_entries) {
        m_entries = std::make_unique<EntryTable>();
        m_entries->setDataDefId(QStringLiteral("GroupSystemEntry"));
        m_entries->setConnection(OV_TableObjectFactory::connection());
    }
    return m_entries.get();
}

// Can return null when no table object is available, so callers test it before use. The next call
// then tries again.
Orvelo_DB_Object<OrveloItem> *OV_GroupSystemTreeModel::mapTable()
{
    if (!m_mapEntries)
        m_mapEntries = OV_TableObjectFactory::itemTable(QStringLiteral("GroupMapEntry"), entryTable()->connection());
    return m_mapEntries.get();
}

// Works in two passes, first making the nodes and then linking them, because a child's row can
// come before its parent's. A failed read or a system without a root returns before a member is
// changed, and the tree shown so far stays.
void OV_GroupSystemTreeModel::loadGroupSystem(const QUuid &groupSystemId)
{
    QList<Entry> rows;
    if (!entryTable()->select(rows, {groupSystemId}, EntryTable::WhereGroupSystem))
        return;
    QHash<QString, OV_TreeItemPtr> registry;
    QList<OV_TreeItemPtr> loaded;
    QVariantList ids;
    for (const Entry &row : std::as_const(rows)) {
        // Deleted rows get no node, so a live entry below a deleted one finds no parent later and
        // is left out as well.
        if (row.isDeletedEntry())
            continue;
        OV_TreeItemPtr node(new Entry(row));
        loaded.append(node);
        ids.append(row.value(Entry::idField()));
        // Rows name their parent by GroupId and not by Id, hence this key. Of two live rows with
        // the same GroupId the later one takes the place.
        registry.insert(row.groupId(), node);
    }
    const auto root = registry.constFind(QStringLiteral("1"));
    if (root == registry.constEnd())
        return;
    m_groupSystemId = groupSystemId;
    m_registry = registry;
    m_byId.clear();
    // Siblings are held in Sequence order, the order the views show, so that
    // a drop between rows numbers them as seen.
    std::stable_sort(loaded.begin(), loaded.end(), [](const OV_TreeItemPtr &a, const OV_TreeItemPtr &b) {
        return sequenceNumber(a->value(Entry::sequenceField())) < sequenceNumber(b->value(Entry::sequenceField()));
    });
    for (const OV_TreeItemPtr &node : std::as_const(loaded)) {
        Entry *entry = asEntry(node.data());
        // Entries that end up without a parent are listed here too, which is why decodePayload
        // also checks that a node hangs in the tree.
        m_byId.insert(OV_UuidValue::read(entry->value(Entry::idField())), entry);
        if (node == root.value())
            continue;
        const auto up = registry.constFind(entry->parentGroupId());
        if (up == registry.constEnd())
            continue;
        // A parent chain that leads back to the entry is cut here.
        bool cycle = false;
        // If A names B and B names A, A is linked under B first. For B the walk then starts at A,
        // reaches B and refuses the link, so the pair stays outside the tree. An entry naming
        // itself is caught in the first step. Without this the recursive walks over the tree would
        // not end.
        for (const OV_TreeItem *above = up.value().data(); above; above = above->parentItem())
            cycle = cycle || above == entry;
        if (!cycle)
            up.value()->appendChild(node);
    }
    // Texts are loaded for all live entries at once; documents are read when entryDocuments asks
    // for them, so here their cache is just emptied.
    loadEntryTexts(ids);
    m_documents.clear();
    // The root is handed over last, when the children are linked and the texts are there.
    setRootItem(root.value());
}

// A failed read gives an empty list, which the callers cannot tell from an entry without rows.
QList<OrveloItem> OV_GroupSystemTreeModel::readByEntryIds(const QString &table, const QVariantList &entryIds)
{
    const OV_Result<QList<OrveloItem>> rows = OV_GroupSystemRows::selectByEntryIds(table, entryTable()->connection(), entryIds);
    return rows.value_or(QList<OrveloItem>());
}

void OV_GroupSystemTreeModel::loadEntryTexts(const QVariantList &entryIds)
{
    m_texts.clear();
    for (const OrveloItem &text : readByEntryIds(QStringLiteral("GroupSystemEntryText"), entryIds))
        m_texts[OV_UuidValue::read(text.value(QStringLiteral("GroupSystemEntryId")))].append(text);
}

// Replaces the whole cache: afterwards it holds the documents of the given entries and of no
// others.
void OV_GroupSystemTreeModel::loadEntryDocuments(const QVariantList &entryIds)
{
    m_documents.clear();
    for (const OrveloItem &document : readByEntryIds(QStringLiteral("GroupSystemEntryDocument"), entryIds))
        m_documents[OV_UuidValue::read(document.value(QStringLiteral("GroupSystemEntryId")))].append(document);
}

// Keeps a failed read apart from an absent GroupId. groupIdExists gives up that difference and
// answers false to both.
OV_Result<bool> OV_GroupSystemTreeModel::findGroupId(const QUuid &groupSystemId, const QString &groupId)
{
    QList<Entry> rows;
    if (!entryTable()->select(rows, {groupSystemId, groupId}, EntryTable::WhereGroupSystemGroupId))
        return OV_TableFailure(*entryTable());
    return !rows.isEmpty();
}

bool OV_GroupSystemTreeModel::groupIdExists(const QUuid &groupSystemId, const QString &groupId)
{
    return findGroupId(groupSystemId, groupId).value_or(false);
}

// The entry goes into both lookups as well as into the tree; decodePayload finds dragged entries
// through m_byId and would skip one missing there.
bool OV_GroupSystemTreeModel::insertEntry(int row, const OV_TreeItemPtr &entry, const QModelIndex &parent)
{
    if (!entry)
        return false;
    Entry *node = asEntry(entry.data());
    m_registry.insert(node->groupId(), entry);
    m_byId.insert(OV_UuidValue::read(node->value(Entry::idField())), node);
    if (parent.column() > 0 || !itemFor(parent))
        return false;
    return insertItem(row, entry, parent);
}

QList<OrveloItem> OV_GroupSystemTreeModel::entryTexts(const QUuid &entryId) const
{
    return m_texts.value(entryId);
}

// Changes the cache alone. The next load replaces it with the stored texts.
void OV_GroupSystemTreeModel::addEntryText(const QUuid &entryId, const OrveloItem &text)
{
    m_texts[entryId].append(text);
}

// Reads from the table on each call, so the result follows changes made elsewhere since the last
// one.
QList<OrveloItem> OV_GroupSystemTreeModel::entryDocuments(const QUuid &entryId)
{
    loadEntryDocuments({entryId});
    return m_documents.value(entryId);
}

QList<OV_GroupSystemEntry *> OV_GroupSystemTreeModel::findEntries(const QRegularExpression &pattern) const
{
    QList<Entry *> found;
    if (!rootItem())
        return found;
    // Anchoring makes the pattern cover the whole text: "12" finds the GroupId "12" but not "112",
    // while ".*12" finds both. The options, such as case-insensitivity, are carried over.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern.pattern()), pattern.patternOptions());
    // A std::function is needed because the lambda calls itself by name. A parent is listed before
    // its children, and the root is searched too.
    const std::function<void(OV_TreeItem *)> visit = [&](OV_TreeItem *node) {
        Entry *entry = asEntry(node);
        if (whole.match(entry->groupId()).hasMatch()
            || whole.match(entry->value(Entry::groupNameField()).toString()).hasMatch())
            found.append(entry);
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i));
    };
    visit(rootItem());
    return found;
}

// Text that is a whole number is returned as int, so that sorting puts 9 before 10, which as text
// would come the other way round. Text such as "1.2" is passed on unchanged.
QVariant OV_GroupSystemTreeModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = OV_TreeItemModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return value;
    bool isNumber = false;
    const int number = value.toString().toInt(&isNumber);
    return isNumber ? QVariant(number) : value;
}

bool OV_GroupSystemTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Entry *entry = index.isValid() ? asEntry(itemFor(index)) : nullptr;
    if (!entry)
        return false;
    // Values under user roles are set in memory and reported to the views; nothing is stored and
    // nothing is reloaded.
    if (role >= Qt::UserRole) {
        if (!entry->changeValue(role, value, true))
            return false;
        Q_EMIT dataChanged(index, index);
        return true;
    }
    if ((role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole) || index.column() < 0
        || index.column() > 3)
        return false;
    const QVariant before = entry->value(m_columnTable.value(entry->dataDefNo()).value(index.column()));
    // The comparison is made on text, so the number 5 and "5" count as equal and cause no write.
    const bool changed = before.toString() != value.toString();
    const OV_Result<> written = changed ? writeColumnEdit(entry, index.column(), value) : OV_Result<>();
    Q_EMIT dataChanged(index, index);
    // Read before failed() or the reload below, since both replace the nodes and entry is not to
    // be used afterwards.
    const QUuid system = OV_UuidValue::read(entry->value(Entry::groupSystemIdField()));
    if (!written) {
        failed(written.errorMessage());
        return false;
    }
    loadGroupSystem(system);
    // The reload built new nodes, so the views are asked to open again what was expanded.
    Q_EMIT restoreExpanded();
    return changed;
}

// An error returned from the lambda ends the transaction as failed, so a rename is stored with all
// its rows or not at all. The nodes in memory can be changed by then; setData puts them right
// through failed().
OV_Result<> OV_GroupSystemTreeModel::writeColumnEdit(Entry *entry, int column, const QVariant &value)
{
    Orvelo_DB_Connection connection(entryTable()->connection());
    const OV_Result<> written = OV_TransactionScope::run(connection, [&]() -> OV_Result<> {
        if (column == 0)
            return renameGroupId(entry, value.toString());
        if (column == 3) {
            static const QRegularExpression digits(QStringLiteral("\\A\\d*\\z"));
            // The pattern accepts digits or an empty text: "12" passes, "-1" and "1.5" do not. A
            // refused number or one held by a sibling ends without an error and without a write,
            // and the reload shows the stored value again.
            if (!digits.match(value.toString()).hasMatch() || sequenceTaken(entry, value))
                return {};
            entry->changeValue(Entry::sequenceField(), value, true);
            return writeEntries({entry});
        }
        entry->changeValue(column == 1 ? Entry::groupNameField() : Entry::descriptionField(), value, true);
        return writeEntries({entry});
    });
    return written;
}

// A GroupId is also kept as Parent in the children and as Group in the map rows, so all three are
// rewritten. Renaming "10" to "20" turns the children's Parent "10" into "20"; otherwise the next
// load would find no parent for them.
OV_Result<> OV_GroupSystemTreeModel::renameGroupId(Entry *entry, const QString &newGroupId)
{
    EntryTable *table = entryTable();
    const QVariant id = entry->value(Entry::idField());
    QList<Entry> stored;
    // The old GroupId comes from the stored row, because that is the value the children's rows
    // still name.
    if (!table->select(stored, {id}, EntryTable::WhereId))
        return OV_TableFailure(*table);
    if (stored.isEmpty())
        return {};
    const QString oldGroupId = stored.first().groupId();
    const QUuid system = OV_UuidValue::read(entry->value(Entry::groupSystemIdField()));
    entry->changeValue(Entry::groupIdField(), newGroupId, true);
    if (isNode(entry)) {
        QList<Entry> children;
        if (!table->select(children, {system, oldGroupId}, EntryTable::WhereGroupSystemParent))
            return OV_TableFailure(*table);
        for (Entry &child : children)
            child.changeValue(Entry::parentField(), newGroupId, true);
        if (!children.isEmpty() && !table->update(children, EntryTable::WhereUpdateById))
            return OV_TableFailure(*table);
        // The children above are copies read from the table; the nodes in the tree need the same
        // change.
        for (int i = 0; i < entry->childCount(); ++i)
            entry->child(i)->changeValue(Entry::parentField(), newGroupId, true);
    }
    const OV_Result<> written = writeEntries({entry});
    if (!written)
        return written;
    Orvelo_DB_Object<OrveloItem> *maps = mapTable();
    if (!maps)
        return OV_ResultError(tr("No table object for %1").arg(QStringLiteral("GroupMapEntry")));
    QList<OrveloItem> rows;
    if (!maps->select(rows, {id}, maps->tableDef().whereNumber(QStringLiteral("byGroupSystemEntryId"))))
        return OV_TableFailure(*maps);
    if (rows.isEmpty())
        return {};
    for (OrveloItem &row : rows)
        row.changeValue(QStringLiteral("Group"), newGroupId, true);
    // One new change id covers all map rows of this rename.
    return OV_TableResult(maps->updateWithHistory(rows, QUuid::createUuid()), *maps);
}

// An entry without an Id counts as taken, which keeps writeColumnEdit from writing it. Null, and
// an entry without a parent, have nothing to clash with.
bool OV_GroupSystemTreeModel::sequenceTaken(const Entry *entry, const QVariant &value) const
{
    if (value.isNull())
        return false;
    if (OV_UuidValue::read(entry->value(Entry::idField())).isNull())
        return true;
    const OV_TreeItem *up = entry->parentItem();
    if (!up)
        return false;
    // Compared as numbers, so "07" clashes with a sibling's 7, and an empty text, read as 0,
    // clashes with a sibling that has no Sequence.
    const int wanted = sequenceNumber(value);
    for (int i = 0; i < up->childCount(); ++i) {
        const OV_TreeItem *sibling = up->child(i);
        if (sibling != entry && sequenceNumber(sibling->value(Entry::sequenceField())) == wanted)
            return true;
    }
    return false;
}

Qt::ItemFlags OV_GroupSystemTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // The GroupId column is not editable in a view. setData does accept column 0, so a rename has
    // to come from code that calls it.
    if (index.column() > 0)
        result |= Qt::ItemIsEditable;
    return result;
}

QStringList OV_GroupSystemTreeModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *OV_GroupSystemTreeModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    QList<QUuid> ids;
    for (const QModelIndex &index : indexes) {
        const OV_TreeItem *node = index.isValid() ? itemFor(index) : nullptr;
        const QUuid id = node ? OV_UuidValue::read(node->value(Entry::idField())) : QUuid();
        // A selected row supplies one index per column, and they all lead to the same entry. Two
        // rows over four columns are eight indexes but two ids.
        if (!id.isNull() && !ids.contains(id))
            ids.append(id);
    }
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // decodePayload reads the same types in the same order, a qint32 count and then that many
    // QUuid values; both sides must change together.
    stream << qint32(ids.size());
    for (const QUuid &id : std::as_const(ids))
        stream << id;
    auto *data = new QMimeData;
    data->setData(mimeType, payload);
    return data;
}

Qt::DropActions OV_GroupSystemTreeModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::TargetMoveAction;
}

// Climbs to the topmost node and compares it with the root, so an entry cut off while loading is
// recognised as outside.
bool OV_GroupSystemTreeModel::isEntryOfTree(const Entry *entry) const
{
    const OV_TreeItem *node = entry;
    while (node && node->parentItem())
        node = node->parentItem();
    return node && node == rootItem();
}

QList<OV_GroupSystemEntry *> OV_GroupSystemTreeModel::decodePayload(const QMimeData *data) const
{
    QList<Entry *> entries;
    QDataStream stream(data->data(mimeType));
    qint32 count = 0;
    stream >> count;
    // The status is tested as well as the count, so a count larger than the data ends the loop at
    // the first missing id, and the whole payload is then dropped.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QUuid id;
        stream >> id;
        if (stream.status() != QDataStream::Ok)
            return {};
        Entry *entry = m_byId.value(id);
        // Ids unknown to this tree are passed over without an error, and the root cannot be
        // dragged.
        if (entry && isEntryOfTree(entry) && entry != rootItem())
            appendOnce(entries, entry);
    }
    return stream.status() == QDataStream::Ok ? entries : QList<Entry *>();
}

bool OV_GroupSystemTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                           const QModelIndex &parent)
{
    if (action != Qt::MoveAction && action != Qt::TargetMoveAction)
        return false;
    if (!data || !data->hasFormat(mimeType) || !parent.isValid())
        return false;
    Entry *target = asEntry(itemFor(parent));
    const QList<Entry *> dragged = decodePayload(data);
    // A payload without an entry of this tree is not ours.
    if (!target || dragged.isEmpty())
        return false;
    // An entry dropped on itself or on something below it would cut its branch off from the root.
    // One such entry refuses the whole drop, before anything is written.
    for (Entry *entry : dragged) {
        for (const OV_TreeItem *up = target; up; up = up->parentItem()) {
            if (up == entry)
                return false;
        }
    }
    // A negative row means the drop was on the target itself and not between its children. A leaf
    // that carries map rows is then refused, since taking a child would make it a node.
    if (row < 0) {
        const OV_Result<bool> carries = hasMapRows(target);
        if (!carries) {
            failed(carries.errorMessage());
            return false;
        }
        if (*carries && target->groupType() == QLatin1String("leaf"))
            return false;
    }
    // Taken before the move, because the reload needs it and replaces the nodes in dragged.
    const QUuid system = OV_UuidValue::read(dragged.first()->value(Entry::groupSystemIdField()));
    const OV_Result<> moved = moveEntries(dragged, target, row);
    if (!moved) {
        failed(moved.errorMessage());
        return false;
    }
    loadGroupSystem(system);
    Q_EMIT restoreExpanded();
    return true;
}

OV_Result<bool> OV_GroupSystemTreeModel::hasMapRows(const Entry *entry)
{
    Orvelo_DB_Object<OrveloItem> *maps = mapTable();
    if (!maps)
        return OV_ResultError(tr("No table object for %1").arg(QStringLiteral("GroupMapEntry")));
    QList<OrveloItem> rows;
    if (!maps->select(rows, {entry->value(Entry::idField())},
                      maps->tableDef().whereNumber(QStringLiteral("byGroupSystemEntryId"))))
        return OV_TableFailure(*maps);
    return !rows.isEmpty();
}

// All dragged entries share one transaction: if the third cannot be written, the first two are not
// stored either.
OV_Result<> OV_GroupSystemTreeModel::moveEntries(const QList<Entry *> &dragged, Entry *target, int row)
{
    Orvelo_DB_Connection connection(entryTable()->connection());
    return OV_TransactionScope::run(connection, [&]() { return moveInTransaction(dragged, target, row); });
}

// Handles the entries one after another, moving each in the tree first and then writing the rows
// this changed. Each step thus sees the positions the previous one left.
OV_Result<> OV_GroupSystemTreeModel::moveInTransaction(const QList<Entry *> &dragged, Entry *target, int row)
{
    const QModelIndex targetIndex = indexForItem(target);
    for (Entry *entry : dragged) {
        // The old parent and its index are taken before moveRows, after which parentItem() gives
        // the target.
        Entry *from = asEntry(entry->parentItem());
        const QModelIndex fromIndex = indexForItem(from);
        QList<Entry *> writes {entry};
        entry->changeValue(Entry::parentField(), target->groupId(), true);
        if (row < 0) {
            // One more than the largest Sequence among the live children: 2 and 5 give 6, no
            // children give 1. It is worked out before the move, so an entry already under the
            // target counts its own number too.
            int sequence = 1;
            for (int i = 0; i < target->childCount(); ++i) {
                const OV_TreeItem *child = target->child(i);
                if (child->value(Entry::deletedField()).toInt() == 0)
                    sequence = qMax(sequence, sequenceNumber(child->value(Entry::sequenceField())) + 1);
            }
            moveRows(fromIndex, entry->row(), 1, targetIndex, target->childCount());
            entry->changeValue(Entry::sequenceField(), QString::number(sequence), true);
        } else {
            // A row past the end is cut to the end: row 7 among three children of another parent
            // becomes 3, and the entry gets Sequence 4.
            const int destination = qMin(row, target->childCount());
            moveRows(fromIndex, entry->row(), 1, targetIndex, destination);
            entry->changeValue(Entry::sequenceField(), QString::number(destination + 1), true);
            // Siblings are numbered by position, and those that changeValue reports as changed are
            // written. With A 1, B 2, C 3 and X from elsewhere dropped at row 1, X gets 2, B 3 and
            // C 4, while A keeps 1.
            for (int i = 0; i < target->childCount(); ++i) {
                Entry *child = asEntry(target->child(i));
                if (child != entry && child->changeValue(Entry::sequenceField(), QString::number(i + 1), true))
                    appendOnce(writes, child);
            }
        }
        if (isLeaf(target)) {
            target->changeValue(Entry::groupTypeField(), QStringLiteral("node"), true);
            appendOnce(writes, target);
        }
        // A parent that lost its last child becomes a leaf again. The root keeps its type even
        // when empty, and a move within the same parent is no loss.
        if (from && from != target && from->childCount() == 0 && from != rootItem()) {
            from->changeValue(Entry::groupTypeField(), QStringLiteral("leaf"), true);
            appendOnce(writes, from);
        }
        const OV_Result<> written = writeEntries(writes);
        if (!written)
            return written;
    }
    return {};
}

// Writes through the plain item table on the shared connection, so the update belongs to the
// transaction the caller has opened. The table object is made on first use.
OV_Result<> OV_GroupSystemTreeModel::writeEntries(const QList<Entry *> &entries)
{
    if (!m_rows)
        m_rows = OV_TableObjectFactory::itemTable(QStringLiteral("GroupSystemEntry"), entryTable()->connection());
    if (!m_rows)
        return OV_ResultError(tr("No table object for %1").arg(QStringLiteral("GroupSystemEntry")));
    return OV_GroupSystemRows::updateEntries(*m_rows, entries);
}

// The reload discards what was changed in memory before the write failed. The id is null until a
// system has been loaded, and then there is nothing to return to. The signal needs this-> because
// the parameter has the same name.
void OV_GroupSystemTreeModel::failed(const QString &error)
{
    Q_EMIT this->error(tr("Could not save the group system."), error, -1);
    if (!m_groupSystemId.isNull())
        loadGroupSystem(m_groupSystemId);
}

// After a move a Qt view can ask the source model to remove the dragged rows. dropMimeData has
// already moved them, so the request is refused.
bool OV_GroupSystemTreeModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}
