#pragma once

#include "core/TreeModel.h"
#include "editor/OV_UiEntry.h"

class QMimeData;

// The UI description as an item model: column 0 the control type, column 1
// the description; every role of an entry is read and written through the
// model. Entries move by drag and drop as "uiElement" (a JSON array of the
// entries with their subtrees, in binary JSON) and may be dropped onto the
// root and onto container entries only.
class OV_UiTreeModel : public TreeModel<OV_UiEntry>
{
    Q_OBJECT
public:
    static inline const QString MimeType = QStringLiteral("uiElement");

    // Starts with a new empty root entry.
    explicit OV_UiTreeModel(QObject *parent = nullptr);

    OV_UiEntry rootEntry() const { return root(); }
    // The entry of an index; null for the invalid index.
    OV_UiEntry entry(const QModelIndex &index) const;

    // Sets a role of the index's entry (any column).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    // Inserts the dropped entries at row (before the first child for -1) in
    // the order they were dragged; refused beside column 0.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    // Inserts count new default entries.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // Removes and drops the entries that exist in the range.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The entries as the MIME data a drag carries.
    static QByteArray encodeEntries(const QList<OV_UiEntry> &entries);
    static QList<OV_UiEntry> decodeEntries(const QByteArray &bytes);
};
