#pragma once

#include <QDialog>
#include <QUuid>

class QAbstractItemModel;
class QComboBox;

// Chooses one assortment from a list of assortments; the first row is
// chosen from the start. Callers set their own title and read
// assortmentId() after an accepted dialog.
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

private Q_SLOTS:
    void on_btOK_clicked();
    void on_btCancel_clicked();

private:
    QComboBox *m_combo = nullptr;
    int m_idRole = Qt::UserRole;
};
