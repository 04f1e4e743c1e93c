#pragma once

#include <QDialog>

class QAbstractItemDelegate;
class QAbstractItemModel;

namespace Ui {
class DeleteArticlesDlg;
}

// Lists, before the delete flag is set, the articles of other assortments
// that the flag hits as well; "Delete products" accepts, "Cancel" and
// closing the window reject. It changes nothing itself.
class DeleteArticlesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DeleteArticlesDlg(QWidget *parent = nullptr);
    ~DeleteArticlesDlg() override;

    void setModel(QAbstractItemModel *model);
    // Shows the column through the delegate (the assortment delegate, which
    // names the assortment of an id); -1 installs none. The dialog does not
    // own the delegate.
    void setAssortmentColumn(int column, QAbstractItemDelegate *delegate);

private Q_SLOTS:
    void on_btDeleteArticles_clicked();
    void on_btCancel_clicked();

private:
    Ui::DeleteArticlesDlg *ui;
};
