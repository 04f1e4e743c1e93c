#pragma once

#include "models/OV_ItemModel.h"
#include "core/items/OV_StringPairEntry.h"

#include <QHash>
#include <QString>

// An editable two-column list of text pairs, kept in memory.
class OV_StringPairModel : public OV_ItemModel<OV_StringPairEntry>
{
public:
    explicit OV_StringPairModel(QObject *parent = nullptr);

    // Replaces every row by the pairs (keys sorted when asked to) and clears
    // the modified flag.
    void setPairs(const QHash<QString, QString> &pairs, bool sorted);
    // First text -> second text over all rows; of equal first texts the last
    // row wins.
    QHash<QString, QString> toHash() const;

    bool isModified() const;
    void setModified(bool modified);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    bool m_modified = false;
};
