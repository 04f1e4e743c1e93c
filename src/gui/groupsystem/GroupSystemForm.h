#pragma once

#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

class GroupSystemDocumentsTab;
class GroupSystemFormTools;
class GroupSystemTextPanes;
class OV_GroupSystemEntry;
class OV_GroupSystemModel;
class OV_GroupSystemTreeModel;
class OV_GroupSystemTreeProxyModel;
class QComboBox;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTreeView;

// The group-system editor: a group system chosen in cbGroupSystem shown as
// a tree in tvGroupSystem, its entries added, deleted and moved among their
// siblings. Every edit is stored when it is made; a failed one is reported
// and the tree read again. The "Text" and "Medien" tabs hold the entry's
// texts and documents.
class GroupSystemForm : public QWidget
{
    Q_OBJECT
public:
    // groupSystems: the rows of "GroupSystem", shared with the list editor;
    // they are read again with a placeholder row first, which the first
    // choice removes and the form's end brings back.
    explicit GroupSystemForm(OV_GroupSystemModel *groupSystems, QWidget *parent = nullptr);
    ~GroupSystemForm() override;

    QUuid groupSystemId() const { return m_groupSystemId; }
    QString groupSystemName() const { return m_groupSystemName; }
    QUuid currentEntryId() const { return m_currentEntryId; }
    bool entryLoaded() const { return m_entryLoaded; }
    QSet<QString> expandedEntries() const { return m_expanded; }
    OV_GroupSystemTreeModel *treeModel() const { return m_model; }
    GroupSystemTextPanes *textPanes() const { return m_textPanes; }
    GroupSystemFormTools *tools() const { return m_tools; }
    GroupSystemDocumentsTab *documentsTab() const { return m_documents; }

    // The entry menu's actions: asks for the GroupId; as child of the
    // current entry, else at the top level.
    void addEntry(bool asChild);
    // Asks, then deletes the selected entries with their descendants.
    void deleteSelectedEntries();

public Q_SLOTS:
    void restoreTreeViewExpandedItems();

private Q_SLOTS:
    void on_cbGroupSystem_activated(int index);
    void on_tvGroupSystem_customContextMenuRequested(const QPoint &pos);
    void on_collapseAll_clicked();
    void on_btExpandAll_clicked();
    void on_editGroupSystemBtn_clicked();
    void on_upBtn_clicked();
    void on_downBtn_clicked();
    void on_tvGroupSystem_expanded(const QModelIndex &index);
    void on_tvGroupSystem_collapsed(const QModelIndex &index);
    void on_refreshBtn_clicked();
    void on_tvGroupSystem_clicked(const QModelIndex &index);
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    OV_GroupSystemEntry *entryAt(const QModelIndex &viewIndex) const;
    QString askGroupId();
    void move(bool up);
    void reloadTree();
    void expandWalk(const QModelIndex &index);
    void selectEntryByGroupId();
    void reportFailure(const QString &error);

    OV_GroupSystemModel *m_groupSystems = nullptr;
    OV_GroupSystemTreeModel *m_model = nullptr;
    OV_GroupSystemTreeProxyModel *m_proxy = nullptr;
    QComboBox *m_cbGroupSystem = nullptr;
    QTreeView *m_tree = nullptr;
    QTabWidget *m_tabs = nullptr;
    GroupSystemTextPanes *m_textPanes = nullptr;
    GroupSystemFormTools *m_tools = nullptr;
    GroupSystemDocumentsTab *m_documents = nullptr;
    QUuid m_groupSystemId;
    QString m_groupSystemName;
    QUuid m_currentEntryId;
    bool m_entryLoaded = false;
    QSet<QString> m_expanded;
    QString m_movedEntry;
};
