#pragma once

#include <QDialog>
#include <QUuid>

class QAbstractItemModel;
class QComboBox;

// Chooses one assortment from a list of assortments.
class SelectAssortment : public QDialog
{
    Q_OBJECT
public:
    explicit SelectAssortment(QWidget *parent = nullptr);

    // The assortments: the text of `column` is shown, the id is the item
    // data `idRole` of column 0.
    void setAssortments(QAbstractItemModel *model, int column, int idRole);
    // The chosen assortment; null before a choice.
    QUuid assortmentId() const;
    QComboBox *comboBox() const { return m_combo; }

private:
    QComboBox *m_combo = nullptr;
    int m_idRole = Qt::UserRole;
};
