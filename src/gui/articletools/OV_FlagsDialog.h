#pragma once
// The product flags: add, rename and delete them. Rows are written at once
// through the flags model; the caller's flag list follows its rows.

#include "core/items/OV_FlagEntry.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QSortFilterProxyModel>

#include <memory>

class OV_FlagEntriesModel;
class OV_NewEntryRow;

namespace Ui {
class OV_FlagsDialog;
}

class OV_FlagsDialog : public QDialog
{
    Q_OBJECT
public:
    // model and flagList belong to the caller and outlive the dialog; the
    // model writes through the process-wide flags table object.
    OV_FlagsDialog(OV_FlagEntriesModel *model, QList<OV_FlagEntry> *flagList, QWidget *parent = nullptr);
    ~OV_FlagsDialog() override;

private Q_SLOTS:
    void on_addBtn_clicked();
    void on_deleteBtn_clicked();
    void on_ok_btn_clicked();
    void updateData(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void showError(const QString &error, const QString &detail);

private:
    std::unique_ptr<Ui::OV_FlagsDialog> ui;
    OV_FlagEntriesModel *m_model;
    QList<OV_FlagEntry> *m_flagList;
    QSortFilterProxyModel m_proxy;
    OV_NewEntryRow *m_newRow = nullptr;
    bool m_wasEditable = false;
};
