#pragma once

#include <QDialog>

class GroupSystemForm;
class OV_GroupSystemModel;

// The modal frame of the group-system editor; OK only closes it, the edits
// are stored already.
class GroupSystemDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GroupSystemDialog(OV_GroupSystemModel *groupSystems, QWidget *parent = nullptr);
    GroupSystemForm *form() const { return m_form; }

private Q_SLOTS:
    void on_pushButton_clicked();

private:
    GroupSystemForm *m_form = nullptr;
};

// The group-system list editor: adds a group system with its root entry,
// deletes the selected ones with their entries, on the shared list.
class manageGroupSystemDialog : public QDialog
{
    Q_OBJECT
public:
    manageGroupSystemDialog(OV_GroupSystemModel *groupSystems, QWidget *parent = nullptr);

    void addGroupSystem();
    void deleteSelected();

private:
    void reload();

    OV_GroupSystemModel *m_groupSystems = nullptr;
    OV_GroupSystemModel *m_list = nullptr;
    class QListView *m_view = nullptr;
};
