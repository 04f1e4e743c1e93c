#pragma once
// Deletes a chosen detail list (prices of a type, media entries of document
// types) of the products selected in the article list, after asking.

#include "gui/datastate/CleanUpListsDialogBase.h"

#include <QList>
#include <QUuid>

namespace Ui {
class CleanupSelectedProductsListsDialog;
}

class CleanupSelectedProductsListsDialog : public CleanUpListsDialogBase
{
    Q_OBJECT
public:
    explicit CleanupSelectedProductsListsDialog(QWidget *parent = nullptr);
    ~CleanupSelectedProductsListsDialog() override;

    void setArticleIds(const QList<QUuid> &ids) { m_articleIds = ids; }
    QList<QUuid> articleIds() const { return m_articleIds; }

private Q_SLOTS:
    void on_cbLists_currentIndexChanged(int row);
    void on_addBtn_clicked();
    void on_delBtn_clicked();
    void on_selectAllBtn_clicked();
    void on_deselectAllBtn_clicked();
    void on_executeBtn_clicked();
    void on_cancelBtn_clicked();

private:
    Ui::CleanupSelectedProductsListsDialog *ui;
    QList<QUuid> m_articleIds;
};
