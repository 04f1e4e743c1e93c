#pragma once

#include "import/OV_ImportColumnDef.h"

#include <QAbstractItemModel>
#include <QList>

// The source columns of an import mapping with what each maps to: one
// top-level row per column definition, one child row per sample value.
// Always 11 columns; the fixed-length layout adds "Field length" at 3 and
// drops the id column. Drags hand out the definitions as "ovColumnDef".
class OV_ImportColumnModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 11;

    explicit OV_ImportColumnModel(QObject *parent = nullptr);

    // What the "Format String" column decides (its header's and cells'
    // tooltip).
    static QString formatHint();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    bool fixedLength() const { return m_fixedLength; }
    void setFixedLength(bool on);
    void setColumns(const QList<OV_ImportColumnDef> &columns);
    // Renames the rows present and takes their new samples, keeping their
    // mappings; appends the rest; rows past the new list stay.
    void updateColumns(const QList<OV_ImportColumnDef> &columns);
    void insertColumn(int row, const OV_ImportColumnDef &column);
    // A copy with a new id below the row; nothing for a row out of range.
    void duplicateColumn(int row);
    // The first definition of that position and id gets the text.
    void setTargetFields(int position, const QUuid &columnId, const QString &text);
    QList<OV_ImportColumnDef> columns() const { return m_columns; }
    OV_ImportColumnDef columnAt(int row) const { return m_columns.value(row); }

    // What a column shows in the current layout.
    enum Content {
        Position,
        Name,
        Target,
        FieldLength,
        Format,
        ReplaceList,
        Constraint,
        Sample,
        ImportEmpty,
        IgnoreRow,
        IgnoreCodeList,
        Id,
        Nothing
    };
    Content contentOf(int column) const;

private:
    bool isTopLevel(const QModelIndex &index) const;
    bool isEditable(Content content) const;

    QList<OV_ImportColumnDef> m_columns;
    bool m_fixedLength = false;
};
