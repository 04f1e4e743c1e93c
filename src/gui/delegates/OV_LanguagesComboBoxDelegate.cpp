/*
 * Shows the offered texts in a box and writes back the key whose value equals the chosen row. With
 * "de" mapped to 0 and "en" to 1, choosing the second text stores "en". Both tables must be set
 * before an editor opens, and their row numbers must agree.
 */
#include "gui/delegates/OV_LanguagesComboBoxDelegate.h"

#include <QComboBox>

OV_LanguagesComboBoxDelegate::OV_LanguagesComboBoxDelegate(QObject *parent)
    : OV_ComboEditorDelegate(parent)
{
}

void OV_LanguagesComboBoxDelegate::setItems(const QStringList &items)
{
    m_items = items;
}

void OV_LanguagesComboBoxDelegate::setItemValues(const QHash<QString, int> &values)
{
    m_values = values;
}

QWidget *OV_LanguagesComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                    const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->addItems(m_items);
    if (!m_items.isEmpty())
        box->setCurrentIndex(0);
    return box;
}

void OV_LanguagesComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                const QModelIndex &index) const
{
    const int chosen = static_cast<QComboBox *>(editor)->currentIndex();
    // Stays empty when no key maps to the chosen row, and the cell is then set to an empty text.
    QString stored;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (it.value() == chosen) {
            stored = it.key();
            break;
        }
    }
    model->setData(index, stored, Qt::EditRole);
}
