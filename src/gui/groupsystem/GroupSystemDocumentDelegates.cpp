/*
 * Implements the cell editors of the document table: a combo box that turns a chosen text into its
 * code, and a spin box for numbers. Values run from the model's edit role into the editor and back
 * through setModelData.
 */
#include "gui/groupsystem/GroupSystemDocumentDelegates.h"

#include <QComboBox>
#include <QSpinBox>

void OV_CodeChoiceDelegate::setChoices(const QStringList &texts, const QHash<QString, int> &codes)
{
    m_texts = texts;
    m_codes = codes;
}

QWidget *OV_CodeChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->addItems(m_texts);
    return box;
}

void OV_CodeChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    // Compares the cell's edit text with the offered texts, not with the codes. Without a match
    // the box stays at its first entry.
    const int position = box ? box->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly) : -1;
    if (position >= 0)
        box->setCurrentIndex(position);
}

void OV_CodeChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    // key() searches the hash by value: with A at 0 and B at 1, position 1 stores B. A position
    // without a code stores an empty string.
    model->setData(index, m_codes.key(box->currentIndex(), QStringLiteral("")), Qt::EditRole);
}

void OV_CodeChoiceDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

QWidget *OnlyNumbersColumn_Delegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QSpinBox(parent);
    box->setFrame(false);
    box->setRange(1, 99999);
    return box;
}

void OnlyNumbersColumn_Delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // setValue clamps to the range, so an empty cell, read as 0, opens as 1.
    if (auto *box = qobject_cast<QSpinBox *>(editor))
        box->setValue(index.data(Qt::EditRole).toInt());
}

void OnlyNumbersColumn_Delegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QSpinBox *>(editor);
    if (!box)
        return;
    // Takes over digits typed but not yet committed, which value() could otherwise miss.
    box->interpretText();
    model->setData(index, box->value(), Qt::EditRole);
}

void OnlyNumbersColumn_Delegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
