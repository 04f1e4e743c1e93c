/*
 * Declares delegates that give table cells their editors. The choice delegate carries its texts
 * and codes as state, the number delegate has none.
 */
#pragma once
// Editors of the document columns: a code-list choice that stores the code
// of the chosen text, and whole numbers from 1 to 99999.

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>

// setChoices has to come before the first edit: an editor takes the texts held at its creation,
// and a box built earlier would be empty.
class OV_CodeChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // texts: what the combo box offers; codes: code to position in texts.
    void setChoices(const QStringList &texts, const QHash<QString, int> &codes);
    QStringList texts() const { return m_texts; }
    // The documents tab also uses the keys of this hash as file suffixes when it builds its file
    // filter.
    QHash<QString, int> codes() const { return m_codes; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QStringList m_texts;
    // Searched by value when a choice is stored, so positions must be unique; with two codes at
    // one position, which one is stored would be arbitrary.
    QHash<QString, int> m_codes;
};

// Adds no behaviour of its own; the documents tab sets it on column 1.
class DocArt_Delegate : public OV_CodeChoiceDelegate
{
    Q_OBJECT
public:
    using OV_CodeChoiceDelegate::OV_CodeChoiceDelegate;
};

// Adds no behaviour of its own; the documents tab sets it on column 3.
class DocType_Delegate : public OV_CodeChoiceDelegate
{
    Q_OBJECT
public:
    using OV_CodeChoiceDelegate::OV_CodeChoiceDelegate;
};

class OnlyNumbersColumn_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
