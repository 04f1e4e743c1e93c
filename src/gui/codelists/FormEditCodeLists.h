#pragma once

#include "classsystem/Orvelo_Codelist_Model.h"
#include "codelists/Orvelo_CodeList.h"

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QUuid>
#include <QWidget>

#include <memory>

class PendingEdits;

namespace Ui {
class FormEditCodeLists;
}

// Maintains the code lists of one kind (system or user): their fields and
// entries, new and deleted lists, lists from CSV files and from code-list
// files, and the export of a list. Changes of the shown list are written
// with Save (or when another list is chosen); a failed write keeps them in
// the form and says why.
class FormEditCodeLists : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditCodeLists(QWidget *parent = nullptr);
    ~FormEditCodeLists() override;

    // Reads every stored list again; the shown list stays when it still exists.
    void reload();
    // Writes the shown list when it has changes; false (after a message)
    // when the write failed or the fields are not valid.
    bool save();
    bool isModified() const;
    // The shown list as last read or written.
    Orvelo_CodeList currentList() const { return m_current; }
    // Shows the list with the key (switching to its kind); false when it
    // is not stored.
    bool showList(const QUuid &key);
    // What the buttons do with the files the user chose.
    void importCsvFiles(const QStringList &paths);
    void loadCodeListFile(const QString &path);
    void exportCurrentList(const QString &path);

public Q_SLOTS:
    void currentCodeListChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_rbSystem_clicked();
    void on_rbUser_clicked();
    void on_btAddCodeList_clicked();
    void on_btDeleteCodelist_clicked();
    void on_btImportCsv_clicked();
    void on_btLoadCodeList_clicked();
    void on_btExportCodeList_clicked();
    void on_btAddEntry_clicked();
    void on_btDeleteCurrententry_clicked();
    void on_btSave_clicked();

private:
    enum Role { KeyRole = 356, TypeRole = 358 };

    void applyFilter();
    void showRow(const QModelIndex &proxyIndex);
    void clearFields();
    void setModified(bool modified);
    void markModified();
    // Writes the shown list's fields (the right already checked); false
    // after a message.
    bool writeList();
    int checkedType() const;
    QStandardItem *rowOf(const QUuid &key) const;
    void putRow(const Orvelo_CodeList &list, bool atTop);
    // Inserts a new list and shows it; false after a message.
    bool insertList(const Orvelo_CodeList &list);
    // Writes pending changes before another step; false when they could
    // not be written.
    bool settle();
    void importCsvFile(const QString &path);
    void critical(const QString &title, const QString &text);

    Ui::FormEditCodeLists *ui;
    QStandardItemModel m_lists;
    QSortFilterProxyModel m_proxy;
    Orvelo_Codelist_Model m_entries;
    QHash<QUuid, Orvelo_CodeList> m_stored;
    Orvelo_CodeList m_current;
    std::unique_ptr<PendingEdits> m_edits;
};
