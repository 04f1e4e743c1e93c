#pragma once

#include "codelists/OV_CodeListDataDefModel.h"
#include "datadefadmin/OV_MapExportDataProxyModel.h"

#include <QUuid>
#include <QWidget>

namespace Ui {
class FormMapCodeListsToDatatype;
}

// The mappings of one mapping group: the code lists on the left with the
// group's mappings below them, the data items of the data definitions on
// the right. Data items dragged onto a code list are mapped to it; the
// Delete key takes the current mapping off the page. Nothing is written
// here: Save asks the owner to write the page's mappings; until then the
// page counts as modified.
class FormMapCodeListsToDatatype : public QWidget
{
    Q_OBJECT
public:
    explicit FormMapCodeListsToDatatype(QWidget *parent = nullptr);
    ~FormMapCodeListsToDatatype() override;

    void setGroupId(const QUuid &id);
    QUuid groupId() const { return m_groupId; }
    // Code-list nodes from the stored lists, the mappings under them.
    void loadMappings(const QList<OV_CodeListMapping> &mappings);
    // The page's mappings, each of the group.
    QList<OV_CodeListMapping> collectMappings() const;
    OV_CodeListDataDefModel *treeModel() { return &m_tree; }
    OV_MapExportDataProxyModel *dataItemsModel() { return &m_dataItems; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Asks, then deletes the mapping of the row from the database and the
    // page; rows that are no mapping are left alone. True when deleted.
    bool deleteMapping(const QModelIndex &index);
    // Mappings dropped or taken off since the page was loaded or saved.
    bool isModified() const { return m_modified; }
    // The page's mappings are what is stored (saved, or dropped by the owner).
    void clearModified() { m_modified = false; }

Q_SIGNALS:
    void save();
    void cancel();

public Q_SLOTS:
    void on_btSave_clicked();
    void on_btCancel_clicked();
    void on_edSearchDataItems_textChanged(const QString &text);
    void ShowDeleteCodelistContextMenu(const QPoint &pos);

private:
    Ui::FormMapCodeListsToDatatype *ui;
    OV_CodeListDataDefModel m_tree;
    OV_MapExportDataProxyModel m_dataItems;
    QUuid m_groupId;
    bool m_modified = false;
    // Set while the page itself changes the tree to match the database.
    bool m_quiet = false;
};
