#pragma once

#include "gui/delegates/OV_ComboEditorDelegate.h"

#include <QHash>
#include <QStringList>

// Offers texts in a combo box and stores a code for the chosen one: the
// value table maps each stored value to the index of its offered text.
class OV_LanguagesComboBoxDelegate : public OV_ComboEditorDelegate
{
    Q_OBJECT
public:
    explicit OV_LanguagesComboBoxDelegate(QObject *parent = nullptr);

    void setItems(const QStringList &items);
    void setItemValues(const QHash<QString, int> &values);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QHash<QString, int> m_values;
    QStringList m_items;
};
