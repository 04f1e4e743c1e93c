#pragma once

#include "models/OV_ItemModel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// The conditions of a search by field values (match with role 257): the
// i-th value belongs to the i-th field id.
struct OV_DynamicObjectModeltListEntry
{
    QList<int> fieldIds;
    QList<QVariant> values;
};
Q_DECLARE_METATYPE(OV_DynamicObjectModeltListEntry)
Q_DECLARE_METATYPE(OrveloItem *)

// The table model over rows of a definition known only at run time: its
// columns are the definition's table-view fields, new rows are made through
// the definition's item class, rows are written at once, and role 256
// answers a pointer to the row's item.
class OV_DynamicObjectModel : public OV_ItemModel<OrveloItem>
{
public:
    // Role of the search by field values in match.
    static constexpr int SearchRole = 257;
    // Role answering the row item's address.
    static constexpr int ItemRole = 256;

    explicit OV_DynamicObjectModel(QObject *parent = nullptr);

    // The columns become the table-view fields of that definition (none for
    // an unknown name).
    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }
    void setColor(const QColor &color) { m_readOnlyColor = color; }
    // Values every new row receives (after the parent value).
    void setDefaultValues(const QHash<int, QVariant> &values) override { m_defaultValues = values; }
    // Header text of a column by position; wins over the text by field id.
    void setSectionHeader(int section, const QString &text) { m_sectionHeaders.insert(section, text); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // One new row of the definition's item class, written at once.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool insertRow(int row, const OrveloItem &item, bool submit) override;
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
    QStringList mimeTypes() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;

private:
    // Sequence, parent value and the default values on a new row.
    void prepareNewRow(OrveloItem &item) const;

    QHash<int, QString> m_sectionHeaders;
    QColor m_readOnlyColor;
    QHash<int, QVariant> m_defaultValues;
    QString m_tableName;
};
