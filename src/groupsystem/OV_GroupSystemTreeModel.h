#pragma once

#include "core/items/OV_GroupSystemEntry.h"
#include "core/items/OV_Result.h"
#include "models/OV_TreeItemModel.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUuid>

#include <memory>

class OV_GroupSystemEntryTreeItem_Db_Object;
class QMimeData;
template <class T>
class Orvelo_DB_Object;

// The editable tree of one group system. The root is the entry with GroupId
// "1" (not shown as a row). Edits of GroupId, GroupName, Description and
// Sequence and every drop are written at once, each in one transaction, and
// the whole group system is read again afterwards; a failed write rolls back,
// is reported through error() and also reloads.
//
// The drag payload "application/internalPointers" carries entry ids: a
// 32-bit count, then that many UUIDs (QDataStream).
class OV_GroupSystemTreeModel : public OV_TreeItemModel
{
public:
    static const QString mimeType;

    explicit OV_GroupSystemTreeModel(QObject *parent = nullptr);
    ~OV_GroupSystemTreeModel() override;

    // Rebuilds the tree from the database; a group system without a "1"
    // entry (or a failed read) leaves the tree shown before.
    void loadGroupSystem(const QUuid &groupSystemId);
    // Whether the group system has a stored entry (deleted ones included)
    // with this GroupId; the table's error when it could not be read.
    OV_Result<bool> findGroupId(const QUuid &groupSystemId, const QString &groupId);
    // findGroupId, false when the read failed.
    bool groupIdExists(const QUuid &groupSystemId, const QString &groupId);
    // Adds an unsaved entry in memory under parent (the root for an invalid
    // index); false for a parent of another column than 0 or without root.
    bool insertEntry(int row, const OV_TreeItemPtr &entry, const QModelIndex &parent);
    QList<OrveloItem> entryTexts(const QUuid &entryId) const;
    void addEntryText(const QUuid &entryId, const OrveloItem &text);
    // Reads the entry's documents afresh.
    QList<OrveloItem> entryDocuments(const QUuid &entryId);
    // Entries whose GroupId, or else GroupName, matches the pattern as a
    // whole, in pre-order from the root (the root included).
    QList<OV_GroupSystemEntry *> findEntries(const QRegularExpression &pattern) const;
    OV_GroupSystemEntry *entryById(const QUuid &id) const { return m_byId.value(id); }
    QUuid groupSystemId() const { return m_groupSystemId; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    OV_GroupSystemEntryTreeItem_Db_Object *entryTable();
    Orvelo_DB_Object<OrveloItem> *mapTable();
    void loadEntryTexts(const QVariantList &entryIds);
    void loadEntryDocuments(const QVariantList &entryIds);
    QList<OrveloItem> readByEntryIds(const QString &table, const QVariantList &entryIds);
    // The column path of setData, in one transaction.
    OV_Result<> writeColumnEdit(OV_GroupSystemEntry *entry, int column, const QVariant &value);
    OV_Result<> renameGroupId(OV_GroupSystemEntry *entry, const QString &newGroupId);
    bool sequenceTaken(const OV_GroupSystemEntry *entry, const QVariant &value) const;
    OV_Result<bool> hasMapRows(const OV_GroupSystemEntry *entry);
    // Moves and writes the entries in one transaction.
    OV_Result<> moveEntries(const QList<OV_GroupSystemEntry *> &dragged, OV_GroupSystemEntry *target, int row);
    OV_Result<> moveInTransaction(const QList<OV_GroupSystemEntry *> &dragged, OV_GroupSystemEntry *target, int row);
    OV_Result<> writeEntries(const QList<OV_GroupSystemEntry *> &entries);
    // Reports a failed write and reads the group system again.
    void failed(const QString &error);
    QList<OV_GroupSystemEntry *> decodePayload(const QMimeData *data) const;
    bool isEntryOfTree(const OV_GroupSystemEntry *entry) const;

    std::unique_ptr<OV_GroupSystemEntryTreeItem_Db_Object> m_entries;
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> m_mapEntries;
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> m_rows;
    QHash<QString, OV_TreeItemPtr> m_registry;
    QHash<QUuid, OV_GroupSystemEntry *> m_byId;
    QHash<QUuid, QList<OrveloItem>> m_texts;
    QHash<QUuid, QList<OrveloItem>> m_documents;
    QUuid m_groupSystemId;
};
