/*
 * Changes group systems and their entry trees in the database, with each change that spans several
 * rows run in one transaction. The functions read the tree's nodes but write through copies, so
 * the nodes in memory stay as they were and the caller has to bring them up to date after success.
 * Entries are marked as deleted and stay in their table, while deleteGroupSystem() really removes
 * the rows of a whole system. GroupType is kept in step with the children: a leaf becomes a node
 * with its first child and a leaf again when its last live child goes.
 */
#include "groupsystem/OV_GroupSystemEditing.h"

#include "core/items/OV_GroupSystemEntry.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_GroupSystemEntryTreeItem_Db_Object.h"
#include "groupsystem/OV_GroupSystemRows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

using Entry = OV_GroupSystemEntry;
using Table = Orvelo_DB_Object<OrveloItem>;

QString text(const char *source)
{
    return QCoreApplication::translate("OV_GroupSystemEditing", source);
}

OV_Error noTable(const QString &name)
{
    return OV_ResultError(text("No table object for %1").arg(name));
}

// Runs work in one transaction on the connection.
OV_Result<> inTransaction(const Orvelo_DB_Connection &connection, const std::function<OV_Result<>()> &work)
{
    Orvelo_DB_Connection handle(connection);
    return OV_TransactionScope::run(handle, work);
}

// Opens no transaction itself; the callers here run it inside inTransaction(), together with their
// other writes.
OV_Result<> updateEntries(const Orvelo_DB_Connection &connection, const QList<Entry *> &entries)
{
    const std::unique_ptr<Table> rows = OV_TableObjectFactory::itemTable(QStringLiteral("GroupSystemEntry"), connection);
    if (!rows)
        return noTable(QStringLiteral("GroupSystemEntry"));
    return OV_GroupSystemRows::updateEntries(*rows, entries);
}

// Adds the entry and everything below it, parents before children. The test for known entries
// keeps the list free of duplicates when a selection holds both an entry and one of its
// descendants. A known entry's subtree was collected along with it, so returning early loses
// nothing. Each node below entry must be an Entry, as the cast is not checked.
void collect(Entry *entry, QList<Entry *> &out)
{
    if (out.contains(entry))
        return;
    out.append(entry);
    for (int i = 0; i < entry->childCount(); ++i)
        collect(static_cast<Entry *>(entry->child(i)), out);
}

// Entries about to be deleted do not carry the flag in memory yet, so they have to be looked up in
// deleted as well.
bool hasLiveChild(const OV_TreeItem *node, const QList<Entry *> &deleted)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const auto *child = static_cast<const Entry *>(node->child(i));
        if (!deleted.contains(child) && !child->isDeletedEntry())
            return true;
    }
    return false;
}

// Marks the mapping rows that point to the entries as deleted instead of removing them. Rows are
// gathered over all entries first and written in one update, so they share one DeleteDate and one
// history id.
OV_Result<> markMapRowsDeleted(const Orvelo_DB_Connection &connection, const QList<Entry *> &entries)
{
    const std::unique_ptr<Table> maps = OV_TableObjectFactory::itemTable(QStringLiteral("GroupMapEntry"), connection);
    if (!maps)
        return noTable(QStringLiteral("GroupMapEntry"));
    const int where = maps->tableDef().whereNumber(QStringLiteral("byGroupSystemEntryId"));
    const QDateTime now = QDateTime::currentDateTime();
    QList<OrveloItem> changed;
    for (const Entry *entry : entries) {
        QList<OrveloItem> rows;
        if (!maps->select(rows, {entry->value(Entry::idField())}, where))
            return OV_TableFailure(*maps);
        for (OrveloItem &row : rows) {
            row.changeValue(QStringLiteral("Deleted"), 1, true);
            row.changeValue(QStringLiteral("DeleteDate"), now, true);
            changed.append(row);
        }
    }
    // An entry without mappings is normal, so an empty list counts as success and no update is
    // sent.
    return OV_TableResult(changed.isEmpty() || maps->updateWithHistory(changed, QUuid::createUuid()), *maps);
}

} // namespace

namespace OV_GroupSystemEditing {

// One more than the highest sequence among the live children: 1 and 5 next to a deleted 9 give 6.
// Gaps are not filled. Without a parent or live children the result is 1, and a sequence that is
// not a number counts as 0.
int nextSequence(const OV_TreeItem *parent)
{
    int next = 1;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        const auto *child = static_cast<const Entry *>(parent->child(i));
        if (!child->isDeletedEntry())
            next = qMax(next, child->value(Entry::sequenceField()).toString().toInt() + 1);
    }
    return next;
}

// Counts all levels below node but not node itself, and includes entries marked as deleted. Two
// children, one of them with three children of its own, give 5. A null node gives 0.
int descendantCount(const OV_TreeItem *node)
{
    int count = 0;
    for (int i = 0; node && i < node->childCount(); ++i)
        count += 1 + descendantCount(node->child(i));
    return count;
}

// Inserts a leaf and, if needed, turns its parent into a node. Both writes share a transaction, so
// a parent cannot become a node without its new child. Returns the new entry's Id.
OV_Result<QUuid> addEntry(const Orvelo_DB_Connection &connection, const QUuid &groupSystemId, Entry *parent,
                          bool topLevel, const QString &groupId)
{
    const QUuid newId = QUuid::createUuid();
    // "1" is the GroupId that addGroupSystem() gives the root, so top-level entries hang below it.
    // A parent that has no GroupId itself passes on the GroupId of its own parent.
    QString parentGroupId = QStringLiteral("1");
    if (!topLevel && parent)
        parentGroupId = parent->groupId().isEmpty() ? parent->parentGroupId() : parent->groupId();
    Entry row(groupId);
    row.setValue(Entry::idField(), newId);
    row.setValue(Entry::groupSystemIdField(), groupSystemId);
    row.setValue(Entry::groupNameField(), QString());
    row.setValue(Entry::groupTypeField(), QStringLiteral("leaf"));
    row.setValue(Entry::parentField(), parentGroupId);
    row.setValue(Entry::deletedField(), 0);
    // Taken from the children loaded in memory, so the tree must be current for the number to be
    // free.
    row.setValue(Entry::sequenceField(), QString::number(nextSequence(parent)));
    const OV_Result<> stored = inTransaction(connection, [&]() -> OV_Result<> {
        OV_GroupSystemEntryTreeItem_Db_Object entries;
        entries.setDataDefId(QStringLiteral("GroupSystemEntry"));
        entries.setConnection(connection);
        if (!entries.insert(QList<Entry>{row}))
            return OV_TableFailure(entries, text("The entry was not saved."));
        // Only a leaf needs the second write; a root or a parent that is already a node keeps its
        // type.
        if (topLevel || !parent || parent->groupType().compare(QLatin1String("leaf"), Qt::CaseInsensitive) != 0)
            return {};
        // Changing a copy keeps the parent in the tree untouched if the transaction fails.
        Entry asNode(*parent);
        asNode.changeValue(Entry::groupTypeField(), QStringLiteral("node"), true);
        return updateEntries(connection, {&asNode});
    });
    if (!stored)
        return stored.error();
    return newId;
}

// Deletes the given entries with all their descendants, turns parents left without live children
// into leaves, and marks the mappings of the deleted entries. All rows are prepared before the
// transaction starts.
OV_Result<> deleteEntries(const Orvelo_DB_Connection &connection, const QList<Entry *> &entries)
{
    QList<Entry *> deleted;
    for (Entry *entry : entries)
        collect(entry, deleted);
    QList<Entry> rows;
    for (const Entry *entry : std::as_const(deleted)) {
        Entry row(*entry);
        row.changeValue(Entry::deletedField(), 1, true);
        rows.append(row);
    }
    // Parents outside the deleted ones that keep no live child; the tree's
    // root (an entry without parent) stays as it is.
    for (const Entry *entry : std::as_const(deleted)) {
        auto *parent = static_cast<Entry *>(entry->parentItem());
        // A parent that is deleted itself already has its row in the first part of rows and must
        // not get a second one that writes it back as a live leaf.
        if (!parent || !parent->parentItem() || deleted.contains(parent) || hasLiveChild(parent, deleted))
            continue;
        bool listed = false;
        // Siblings deleted together share a parent. If A and B are the only children of P, A adds
        // the row for P and B finds it here by its Id.
        for (const Entry &row : std::as_const(rows))
            listed = listed || row.value(Entry::idField()) == parent->value(Entry::idField());
        if (listed)
            continue;
        Entry row(*parent);
        row.changeValue(Entry::groupTypeField(), QStringLiteral("leaf"), true);
        rows.append(row);
    }
    // Pointers are taken only once rows is complete, since a further append could move its
    // elements and leave them dangling.
    QList<Entry *> pointers;
    for (Entry &row : rows)
        pointers.append(&row);
    return inTransaction(connection, [&]() -> OV_Result<> {
        const OV_Result<> updated = updateEntries(connection, pointers);
        // Mappings are marked only after the entries were updated. deleted still holds the tree's
        // own nodes, of which only the Ids are needed here.
        return updated ? markMapRowsDeleted(connection, deleted) : updated;
    });
}

// Both numbers are read before either copy is changed. With 2 for a and 5 for b, a is stored with
// 5 and b with 2, in one update, so the two cannot end up with the same number halfway.
OV_Result<> swapSequences(const Orvelo_DB_Connection &connection, Entry *a, Entry *b)
{
    Entry first(*a);
    Entry second(*b);
    const int sequenceA = a->value(Entry::sequenceField()).toString().toInt();
    const int sequenceB = b->value(Entry::sequenceField()).toString().toInt();
    first.changeValue(Entry::sequenceField(), QString::number(sequenceB), true);
    second.changeValue(Entry::sequenceField(), QString::number(sequenceA), true);
    return inTransaction(connection, [&]() { return updateEntries(connection, {&first, &second}); });
}

// Creates the system together with its root entry, as addEntry() places top-level entries below
// GroupId "1" and needs that root to exist. If the root cannot be saved, the system is not kept
// either.
OV_Result<QUuid> addGroupSystem(const Orvelo_DB_Connection &connection, const QString &name)
{
    const QUuid newId = QUuid::createUuid();
    const OV_Result<> stored = inTransaction(connection, [&]() -> OV_Result<> {
        const std::unique_ptr<Table> systems = OV_TableObjectFactory::itemTable(QStringLiteral("GroupSystem"), connection);
        if (!systems)
            return noTable(QStringLiteral("GroupSystem"));
        OrveloItem system(QStringLiteral("GroupSystem"));
        system.setValue(QStringLiteral("Id"), newId);
        system.setValue(QStringLiteral("Name"), name);
        if (!systems->insert(QList<OrveloItem>{system}))
            return OV_TableFailure(*systems, text("The group system was not saved."));
        Entry root(QStringLiteral("1"));
        root.setValue(Entry::idField(), QUuid::createUuid());
        root.setValue(Entry::groupSystemIdField(), newId);
        root.setValue(Entry::groupNameField(), QStringLiteral("root"));
        root.setValue(Entry::groupTypeField(), QStringLiteral("root"));
        // "0" is no entry's GroupId here but the mark of the root; OV_GroupSystemCsvReader skips
        // lines with this parent for the same reason.
        root.setValue(Entry::parentField(), QStringLiteral("0"));
        root.setValue(Entry::sequenceField(), QStringLiteral("1"));
        root.setValue(Entry::deletedField(), 0);
        OV_GroupSystemEntryTreeItem_Db_Object entries;
        entries.setDataDefId(QStringLiteral("GroupSystemEntry"));
        entries.setConnection(connection);
        if (!entries.insert(QList<Entry>{root}))
            return OV_TableFailure(entries, text("The root entry was not saved."));
        return {};
    });
    if (!stored)
        return stored.error();
    return newId;
}

// Works with direct SQL on whole sets of rows, so no entries have to be loaded. Mappings are only
// marked as deleted; texts, documents, entries and the system itself are removed.
OV_Result<> deleteGroupSystem(const Orvelo_DB_Connection &connection, const QUuid &id)
{
    Orvelo_DB_Connection handle(connection);
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(handle.dialectKind());
    const OV_SqlDriver driver(handle.driverName());
    const auto q = [&dialect](const char *name) { return dialect.quote(QLatin1String(name)); };
    // Used as a subselect in the first three statements, so it brings its own placeholder, to be
    // filled with the system's id.
    const QString entriesOf = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("Id"), q("GroupSystemEntry"), q("GroupSystemId"));
    const QVariant when = OV_SqlValue::toSql(QDateTime::currentDateTime(), QMetaType::QDateTime, dialect, driver);
    const QVariant system = OV_SqlValue::toSql(id, QMetaType::QUuid, dialect, driver);
    // The order matters: the first three statements find their rows through GroupSystemEntry, so
    // the entries may go only after them, and the system goes last. The values of each statement
    // stand in the order of its placeholders; in the first one the date comes before the id from
    // the subselect.
    const QList<std::pair<QString, QVariantList>> statements{
        {QStringLiteral("UPDATE %1 SET %2 = 1, %3 = ? WHERE %4 IN (%5)")
             .arg(q("GroupMapEntry"), q("Deleted"), q("DeleteDate"), q("GroupSystemEntryId"), entriesOf),
         {when, system}},
        {QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(q("GroupSystemEntryText"), q("GroupSystemEntryId"), entriesOf),
         {system}},
        {QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(q("GroupSystemEntryDocument"), q("GroupSystemEntryId"), entriesOf),
         {system}},
        {QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q("GroupSystemEntry"), q("GroupSystemId")), {system}},
        {QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q("GroupSystem"), q("Id")), {system}},
    };
    return OV_TransactionScope::run(handle, [&]() -> OV_Result<> {
        for (const auto &[sql, values] : statements) {
            // A fresh query per statement, so no bound values carry over. The first failure ends
            // the loop and its message names the statement.
            QSqlQuery query(handle.database());
            if (!query.prepare(sql))
                return OV_ResultError(
                    text("Error while preparing sql statement: %1\nError: %2").arg(sql, query.lastError().text()));
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                return OV_ResultError(
                    text("Error while executing sql statement: %1\nError: %2").arg(sql, query.lastError().text()));
        }
        return {};
    });
}

// The row's state chooses between insert, update and delete. No transaction is opened here. The
// parameter hides the helper text(), so that function cannot be called by its plain name in this
// body.
OV_Result<> writeEntryText(const Orvelo_DB_Connection &connection, const OrveloItem &text)
{
    const QString name = QStringLiteral("GroupSystemEntryText");
    const std::unique_ptr<Table> rows = OV_TableObjectFactory::itemTable(name, connection);
    if (!rows)
        return noTable(name);
    bool stored = true;
    switch (text.state()) {
    case OrveloItem::StateNew:
        stored = rows->updateWithHistory(QUuid::createUuid(), 1, QList<OrveloItem>{text});
        break;
    case OrveloItem::StateModified:
        stored = rows->updateWithHistory(QList<OrveloItem>{text}, QUuid::createUuid());
        break;
    case OrveloItem::StateRemove:
        stored = rows->deleteRecords(text);
        break;
    // Any other state means there is nothing to write, and stored stays true, so the call reports
    // success.
    default:
        break;
    }
    return OV_TableResult(stored, *rows);
}

} // namespace OV_GroupSystemEditing
