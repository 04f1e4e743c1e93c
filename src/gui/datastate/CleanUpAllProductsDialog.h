#pragma once
// Deletes a chosen detail list (prices of a type, media entries of document
// types, texts of a language and text types) of every product of one
// assortment, after asking.

#include "gui/datastate/CleanUpListsDialogBase.h"

#include <QUuid>

class QAbstractItemModel;

namespace Ui {
class CleanUpAllProductsDialog;
}

class CleanUpAllProductsDialog : public CleanUpListsDialogBase
{
    Q_OBJECT
public:
    // assortments: column 0 answers the id (role 357), column 1 the name;
    // languages: the language list, answering the numeric id with role 362.
    CleanUpAllProductsDialog(QAbstractItemModel *assortments, QAbstractItemModel *languages, QWidget *parent = nullptr);
    ~CleanUpAllProductsDialog() override;

    QUuid assortmentId() const { return m_assortmentId; }

private Q_SLOTS:
    void on_assortments_cb_currentIndexChanged(int row);
    void on_lists_cb_currentIndexChanged(int row);
    void on_add_btn_clicked();
    void on_del_btn_clicked();
    void on_select_all_btn_clicked();
    void on_deselectAll_btn_clicked();
    void on_execute_btn_clicked();
    void on_cancel_btn_clicked();

private:
    Ui::CleanUpAllProductsDialog *ui;
    QUuid m_assortmentId;
};
