#pragma once
// "Mass data Change": copies the ticked data groups (fields, detail lists,
// the product flags) of one source product to the ticked products of the
// article list. The write runs on a worker thread in batches, with progress
// and Cancel; a cancelled or failed batch is rolled back.

#include "articlelist/OV_MassDataChangeRun.h"
#include "core/items/OV_ArticleListItem.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <QUuid>

#include <memory>

class MassDataDataTypesModel;
class OV_ArticleListModel;
class OV_MassDataTypeProxyModel;
class OrveloItem;
class QProgressDialog;

namespace Ui {
class MassDataChangeDialog;
}

class MassDataChangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MassDataChangeDialog(QWidget *parent = nullptr);
    ~MassDataChangeDialog() override;

    // Borrowed, not copied; may be null.
    void setSourceArticle(OrveloItem *article);
    void setProducts(const QList<OV_ArticleListItem> &rows);
    // Targets per transaction.
    void setBatchSize(int size) { m_batchSize = size; }
    // A run of this dialog changed at least one product (also one that
    // failed or was cancelled after some committed batches).
    bool wroteData() const { return m_wroteData; }

private Q_SLOTS:
    void on_leSearchData_textChanged(const QString &text);
    void on_showOnlySelected_clicked();
    void on_pbSelectAll_clicked();
    void on_pbDeselectall_clicked();
    void on_btChangeData_clicked();
    void on_btCancel_clicked();

private:
    QModelIndexList shownTopLevelRows() const;
    QStringList checkedGroups() const;
    // The outcome of the plan's write on a worker thread with its own
    // connection; the progress dialog shows it and its Cancel stops it.
    OV_MassDataChangeRun::Outcome runOnWorker(const OV_MassDataChangeRun::Plan &plan);
    void report(const OV_MassDataChangeRun::Outcome &outcome, bool withTemplate, int total);

    std::unique_ptr<Ui::MassDataChangeDialog> ui;
    MassDataDataTypesModel *m_groupModel = nullptr;
    OV_MassDataTypeProxyModel *m_groupProxy = nullptr;
    OV_ArticleListModel *m_productModel = nullptr;
    QProgressDialog *m_progress = nullptr;
    OrveloItem *m_source = nullptr;
    QList<QUuid> m_productIds;
    int m_batchSize = OV_MassDataChangeRun::defaultBatchSize;
    bool m_wroteData = false;
};
