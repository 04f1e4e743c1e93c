#pragma once

#include "core/items/OV_Result.h"
#include "codelists/OV_CodeListMapping.h"
#include "codelists/OV_CodeListMappingGroupModel.h"

#include <QHash>
#include <QStandardItemModel>
#include <QUuid>
#include <QWidget>

#include <memory>

class PendingEdits;

namespace Ui {
class FormEditCodeListMappingGroups;
}

// The code-list mapping groups: add, rename, retype and delete groups, edit
// the mappings of a group (code list to data-definition field), export a
// group with its lists and import such files. Changes of the shown group,
// its mappings included, are written with Save (or when another group is
// chosen); a failed write keeps them in the form and says why.
class FormEditCodeListMappingGroups : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditCodeListMappingGroups(QWidget *parent = nullptr);
    ~FormEditCodeListMappingGroups() override;

    // Reads the groups and the code lists again.
    void loadGroups();
    bool save();
    bool isModified() const;
    QUuid currentGroupId() const { return m_groupId; }
    // The stored name of the current group; empty without one.
    QString currentGroupName() const;
    // Selects the group; false when it is not stored.
    bool showGroup(const QUuid &id);
    // What the buttons do with the files the user chose.
    void exportGroup(const QString &path);
    void importFiles(const QStringList &paths);
    // Shows the current group as stored (its unsaved changes are dropped).
    void reloadGroup();
    // Replaces the stored mappings of the group by these, in the caller's
    // transaction; the error or empty.
    static OV_Result<> replaceMappings(const QUuid &groupId, const QList<OV_CodeListMapping> &mappings);
    // Writes the mappings of the group (and the group's own row when given)
    // in one transaction and reloads the program's mappings; false after
    // the message.
    static bool storeMappings(QWidget *owner, const QUuid &groupId, const QList<OV_CodeListMapping> &mappings,
                              const OV_CodeListMappingGroup *group = nullptr);

Q_SIGNALS:
    void requestClose();
    // The mappings page of the group is asked for (pending changes written).
    void editCodeListMappingGroup(const QUuid &id);

public Q_SLOTS:
    void currentGroupChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btAddGroup_clicked();
    void on_pbDeleteGroup_clicked();
    void on_export_btn_clicked();
    void on_import_btn_clicked();
    void on_btAddMapping_clicked();
    void on_btDeleteMapping_clicked();
    void on_btSaveGroup_clicked();
    void on_btClose_clicked();
    void on_btEditMappings_clicked();

private:
    // Roles of the mapping rows.
    enum Role { IdRole = 356, ListRole = 357, FreeContentRole = 361, RadioRole = 362 };

    void showGroupRow(const QModelIndex &index);
    void clearGroup();
    void setModified(bool modified);
    void markModified();
    // Writes the shown group and its mappings (the right already checked);
    // false after a message.
    bool writeGroup();

    Ui::FormEditCodeListMappingGroups *ui;
    OV_CodeListMappingGroupModel m_groups;
    QStandardItemModel m_mappings;
    QHash<QUuid, QString> m_listNames;
    QUuid m_groupId;
    std::unique_ptr<PendingEdits> m_edits;
};
