#pragma once
// The table definition editor: loads the table definitions stored in the
// database ("sqlTables") or in a JSON file into the table-definition tree,
// edits them there and stores them back. Storing in the database is offered
// only after a load that succeeded, asks first and names the tables that
// change; the program reads the stored definitions at its next connect.

#include "datadefadmin/OV_TableDefTreeItemModel.h"

#include <QPoint>
#include <QWidget>

namespace Ui {
class FormEditTableDefItems;
}

class QMenu;

class FormEditTableDefItems : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditTableDefItems(QWidget *parent = nullptr);
    ~FormEditTableDefItems() override;

    OV_TableDefTreeItemModel *model() { return &m_model; }

    // "Changed", "Added" and "Removed" lines for the tables of after that
    // differ from before (by table name); empty when none does.
    static QStringList changedTables(const QJsonArray &before, const QJsonArray &after);

private Q_SLOTS:
    void on_btSaveConfig_clicked();
    void on_tvTableDefItems_customContextMenuRequested(const QPoint &position);
    void addFields();
    void deleteFields();
    void deleteSelectedTables();
    void addForeignKey();
    void addNewTable();
    void on_btLoadConfigFormDB_clicked();
    void on_btSaveConfigToFile_clicked();
    void on_btLoadConfigFromfile_clicked();

private:
    int currentKind() const;
    QMenu *menu(QMenu *&menu, const QList<QPair<QString, void (FormEditTableDefItems::*)()>> &entries);
    void removeSelectedRows();
    void showLoaded(const QJsonArray &tables);

    Ui::FormEditTableDefItems *ui;
    OV_TableDefTreeItemModel m_model;
    QMenu *m_tableMenu = nullptr;
    QMenu *m_columnsMenu = nullptr;
    QMenu *m_columnMenu = nullptr;
    QMenu *m_foreignKeysMenu = nullptr;
};
