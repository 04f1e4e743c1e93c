#pragma once
// The delegate of the table-definition tree: combo boxes for a column's type,
// a foreign key's referenced table and actions, and a key column pair's
// columns; the actions are painted by name. Everything else is standard.

#include <QStyledItemDelegate>

class QAbstractItemModel;

class OV_TableDefItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OV_TableDefItemDelegate(QObject *parent = nullptr);

    // The foreign-key actions: column 2 the name, column 3 and role 358 the
    // number.
    static QAbstractItemModel *actionModel();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
