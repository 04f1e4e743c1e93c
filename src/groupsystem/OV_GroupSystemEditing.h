#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>
#include <QUuid>

class OV_GroupSystemEntry;
class OV_TreeItem;
class OrveloItem;

// The writes of the group-system editor. Each call is one transaction: it
// stands, or fails with the reason, and then nothing of it is stored. The tree nodes given are the editor's; they are not changed
// in a way the next reload would not give.
namespace OV_GroupSystemEditing {

// The largest Sequence among the live children of parent, plus 1; 1 when
// there is none.
int nextSequence(const OV_TreeItem *parent);
// The entries below node, all levels.
int descendantCount(const OV_TreeItem *node);

// Stores a new leaf with that GroupId under parent (the tree's root for the
// top level, whose entries name "1" as Parent); a leaf parent becomes a node.
// Gives the new entry's Id.
OV_Result<QUuid> addEntry(const Orvelo_DB_Connection &connection, const QUuid &groupSystemId,
                          OV_GroupSystemEntry *parent, bool topLevel, const QString &groupId);
// Marks the entries and all entries below them deleted, together with their
// group-map rows; a parent left without live children becomes a leaf.
OV_Result<> deleteEntries(const Orvelo_DB_Connection &connection, const QList<OV_GroupSystemEntry *> &entries);
// Exchanges the Sequence of two entries.
OV_Result<> swapSequences(const Orvelo_DB_Connection &connection, OV_GroupSystemEntry *a, OV_GroupSystemEntry *b);

// Writes one "GroupSystemEntryText" row by its state: new rows are inserted
// and modified ones updated by their full key, both with a history row under
// a new change id; rows marked for removal are deleted by their key.
OV_Result<> writeEntryText(const Orvelo_DB_Connection &connection, const OrveloItem &text);

// A new group system with its root entry (GroupId "1", type "root"); gives
// the system's Id.
OV_Result<QUuid> addGroupSystem(const Orvelo_DB_Connection &connection, const QString &name);
// Removes a group system with its entries, their texts and documents; its
// group-map rows are marked deleted.
OV_Result<> deleteGroupSystem(const Orvelo_DB_Connection &connection, const QUuid &id);

} // namespace OV_GroupSystemEditing
