/*
 * Edits user groups and the scopes linked to them. m_group is the copy of the chosen group that
 * the dialog works from, and a null id in it means none is chosen. A click on a group fills
 * m_group, the fields and the scope ticks; after that a scope click writes one link, and leaving a
 * field writes the group if it differs from m_group. Adding and a completed delete end in
 * refresh(), which drops the choice and reloads both lists. The second dialog creates groups with
 * fresh ids.
 */
#include "gui/users/OV_UserGroupDialog.h"

#include "core/Uuid.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "db/OV_TableFailure.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "gui/users/OV_UserFields.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "users/OV_UserAdmin.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A group without an id value gives a null QUuid here, which callers test to see whether a group
// is chosen.
QUuid groupIdOf(const Orvelo_UserGroup &group)
{
    return group.value(Orvelo_UserGroup::FieldId).toUuid();
}

} // namespace

using OV_UsersForm::textButton;

OV_UserGroupDialog::OV_UserGroupDialog(QWidget *parent)
    : QDialog(parent)
{
    // The widgets and their object names must exist before connectSlotsByName, which pairs
    // "Usergroup_lv" with on_Usergroup_lv_clicked, for example. A renamed widget loses its slot
    // with no compile error.
    buildForm();
    OV_NewEntryRow::attachWithButton(m_groupView, m_add, tr("+ New user group"));
    QMetaObject::connectSlotsByName(this);
    // QTextEdit has no editingFinished signal, so eventFilter() watches for the loss of focus
    // instead.
    m_description->installEventFilter(this);
    m_groupView->setModel(&m_groups);
    m_scopeView->setModel(&m_scopes);
    refresh();
}

OV_UserGroupDialog::~OV_UserGroupDialog()
{
    // The models are members and die before the base class deletes the child views, so the views
    // let go of them first.
    m_groupView->setModel(nullptr);
    m_scopeView->setModel(nullptr);
}

// Fills five grid columns: groups, line, fields, line, scopes. The dialog is the parent of the
// widgets and deletes them.
void OV_UserGroupDialog::buildForm()
{
    setObjectName(QStringLiteral("OV_UserGroupDialog"));
    resize(873, 528);
    setWindowTitle(tr("Orvelo® Itemvault - Usergroups"));
    auto *grid = new QGridLayout(this);

    auto *groups = new QVBoxLayout;
    groups->addWidget(OV_UsersForm::label(this, "usergroup_lb", tr("User groups:")));
    m_groupView = new QTreeView(this);
    m_groupView->setObjectName(QStringLiteral("Usergroup_lv"));
    m_groupView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups->addWidget(m_groupView);
    auto *groupButtons = new QHBoxLayout;
    groupButtons->addStretch();
    m_delete = OV_UsersForm::iconButton(this, "pushButton_Delete", QStringLiteral(":/images/Icons/other/minus_1.png"),
                                        tr("Delete user group"));
    m_add = OV_UsersForm::iconButton(this, "pushButton_Add", QStringLiteral(":/images/Icons/other/plus_1.png"),
                                     tr("Add new user group"));
    m_add->setDefault(true);
    groupButtons->addWidget(m_delete);
    groupButtons->addWidget(m_add);
    groups->addLayout(groupButtons);
    grid->addLayout(groups, 0, 0);
    grid->addWidget(OV_UsersForm::verticalLine(this, "line"), 0, 1);

    auto *fields = new QFormLayout;
    fields->addRow(OV_UsersForm::label(this, "label_3", tr("User group:")));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name_tb"));
    fields->addRow(OV_UsersForm::label(this, "label_2", tr("Name:")), m_name);
    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("UsergroupDesc_tb"));
    fields->addRow(OV_UsersForm::label(this, "label", tr("Description:")), m_description);
    grid->addLayout(fields, 0, 2);
    grid->addWidget(OV_UsersForm::verticalLine(this, "line_2"), 0, 3);

    auto *scopes = new QVBoxLayout;
    scopes->addWidget(OV_UsersForm::label(this, "scope_lb", tr("Scopes:")));
    m_scopeView = new QTreeView(this);
    m_scopeView->setObjectName(QStringLiteral("Scopes_lv"));
    scopes->addWidget(m_scopeView);
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch();
    exitRow->addWidget(
        textButton(this, "pushB_Exit", tr("Close"), QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")));
    scopes->addLayout(exitRow);
    grid->addLayout(scopes, 0, 4);
}

bool OV_UserGroupDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The description is written when its editing ends, not per keystroke.
    if (watched == m_description && event->type() == QEvent::FocusOut)
        saveUserGroup();
    // The event still goes on to the text edit, which needs it for its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void OV_UserGroupDialog::refresh()
{
    // Emptied first: disabling a field that has the focus can end its editing, and saveUserGroup()
    // then stops at the null id instead of storing blank fields.
    m_group = Orvelo_UserGroup();
    m_name->clear();
    m_description->clear();
    loadUserGroups();
    loadScopes();
    enableEditing();
}

// Call this after each change of m_group, since the fields, the delete button and the scope ticks
// all follow from its id.
void OV_UserGroupDialog::enableEditing()
{
    const bool hasGroup = !groupIdOf(m_group).isNull();
    m_name->setEnabled(hasGroup);
    m_description->setEnabled(hasGroup);
    m_delete->setEnabled(hasGroup);
    m_scopes.checksEnabled = hasGroup;
}

// Leaves m_group alone, so the chosen group can still be edited after a reload.
void OV_UserGroupDialog::loadUserGroups()
{
    m_groups.resetRows(OV_UserGroups_Db_Object::instance()->select(QVariantList()));
}

void OV_UserGroupDialog::loadScopes()
{
    // The flags start off; the model writes nothing back.
    m_scopes.resetRows(OV_Scope_Db_Object::instance()->select(QVariantList()));
}

void OV_UserGroupDialog::on_Usergroup_lv_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Clears the ticks of the group shown before; the loop below only sets ticks and never removes
    // one.
    loadScopes();
    // Taken as a copy, so a later reload of m_groups does not touch it.
    m_group = *m_groups.item(index.row());
    enableEditing();
    m_name->setText(m_group.value(Orvelo_UserGroup::FieldName).toString());
    m_description->setPlainText(m_group.value(Orvelo_UserGroup::FieldDescription).toString());
    const QList<OV_UsergroupXscopes> assignments =
        OV_UserGroups_X_Scope_Db_Object::instance()->select({QVariant::fromValue(groupIdOf(m_group))}, 0);
    // With scopes A, B, C in rows 0 to 2 and assignments to C and A, row 2 is ticked, then row 0,
    // and B stays off. An assignment whose scope is not listed ticks nothing.
    for (const OV_UsergroupXscopes &assignment : assignments) {
        const QUuid scopeId = assignment.value(OV_UsergroupXscopes::FieldScopeId).toUuid();
        for (int row = 0; row < m_scopes.rowCount(); ++row)
            if (m_scopes.item(row)->value(OV_ScopeDefinition::FieldId).toUuid() == scopeId)
                m_scopes.setData(m_scopes.index(row, 0), true, Qt::EditRole);
    }
}

void OV_UserGroupDialog::on_Scopes_lv_clicked(const QModelIndex &index)
{
    const QUuid groupId = groupIdOf(m_group);
    // Column 0 carries the tick, so clicks in other columns write nothing, nor does a click while
    // no group is chosen.
    if (!index.isValid() || index.column() != 0 || groupId.isNull())
        return;
    const QUuid scopeId = m_scopes.item(index.row())->value(OV_ScopeDefinition::FieldId).toUuid();
    // The state the box has now is the wanted one: ticked asks for the link, unticked for its
    // removal.
    const bool checked = m_scopes.data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    const OV_Result<> linked = OV_UserAdmin::setLink(OV_UserAdmin::Link::GroupScope, groupId, scopeId, checked);
    if (!linked) {
        // The write was refused, so a box just ticked is unticked again, before the message opens.
        m_scopes.setData(index, !checked, Qt::EditRole);
        QMessageBox::information(this, tr("Error updating Usergroup"),
                                 tr("The scope could not be assigned: %1").arg(linked.errorMessage()));
    }
}

void OV_UserGroupDialog::saveUserGroup()
{
    if (groupIdOf(m_group).isNull())
        return;
    // The edits go into a copy; m_group keeps the last known values for the comparison below.
    Orvelo_UserGroup group = m_group;
    group.setValue(Orvelo_UserGroup::FieldName, m_name->text());
    group.setValue(Orvelo_UserGroup::FieldDescription, m_description->toPlainText());
    // Editing also ends when a field is left unchanged, and that must not cause a write.
    if (group.value(Orvelo_UserGroup::FieldName) == m_group.value(Orvelo_UserGroup::FieldName)
        && group.value(Orvelo_UserGroup::FieldDescription) == m_group.value(Orvelo_UserGroup::FieldDescription))
        return;
    auto *groups = OV_UserGroups_Db_Object::instance();
    // The update runs only if the administration check passes; saved carries the error of
    // whichever step failed to the message below.
    OV_Result<> saved = OV_UserAdmin::requireAdministration();
    if (saved)
        saved = OV_TableResult(groups->update(QList<Orvelo_UserGroup>{group}, -1), *groups);
    // After a failure m_group keeps the old values. With "Sales" stored and "Sales EU" typed, the
    // next end of editing sees the difference again and retries.
    if (saved)
        m_group = group;
    else
        QMessageBox::critical(this, tr("Error updating usergroup"), saved.errorMessage());
    loadUserGroups();
}

void OV_UserGroupDialog::on_name_tb_editingFinished()
{
    saveUserGroup();
}

void OV_UserGroupDialog::on_pushButton_Add_clicked()
{
    OV_Usergroup_Add_Dialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Add Usergroup"));
    // Returns once the dialog is closed, after one, several or no additions, so a single refresh
    // covers them all.
    dialog.exec();
    refresh();
}

void OV_UserGroupDialog::on_pushButton_Delete_clicked()
{
    if (groupIdOf(m_group).isNull())
        return;
    const QString question = tr("Delete the user group \"%1\"? Its memberships and scope assignments go with it.")
                                 .arg(m_group.value(Orvelo_UserGroup::FieldName).toString());
    if (QMessageBox::question(this, tr("Deleting Usergroup"), question) != QMessageBox::Yes)
        return;
    // There are three outcomes: an error leaves the group chosen and the lists as they are, true
    // is announced, and false brings no message but still reloads.
    const OV_Result<bool> deleted = OV_UserAdmin::deleteUserGroup(groupIdOf(m_group));
    if (!deleted) {
        QMessageBox::critical(this, tr("error"),
                              tr("delete usergroup entry failed , error : %1").arg(deleted.errorMessage()));
        return;
    }
    if (*deleted)
        QMessageBox::information(this, tr("Deleting Usergroup"), tr("Usergroup succesfull deleted"));
    refresh();
}

void OV_UserGroupDialog::on_pushB_Exit_clicked()
{
    close();
}

OV_Usergroup_Add_Dialog::OV_Usergroup_Add_Dialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OV_Usergroup_Add_Dialog"));
    resize(451, 226);
    setWindowTitle(tr("Orvelo® Itemvault - Add Usergroup"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("UsergroupName_tb"));
    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("Description_te"));
    auto *form = new QFormLayout;
    form->addRow(OV_UsersForm::label(this, "label", tr("Name:")), m_name);
    form->addRow(OV_UsersForm::label(this, "label_2", tr("Description:")), m_description);
    QPushButton *add = textButton(this, "add_btn", tr("Add"), QStringLiteral(":/images/Icons/other_rightspacer/plus.png"));
    add->setDefault(true);
    QPushButton *cancel =
        textButton(this, "pB_Cancel", tr("Cancel"), QStringLiteral(":/images/Icons/other_rightspacer/cancel.png"));
    // Connected by hand because there is no slot named after "pB_Cancel"; "add_btn" is paired by
    // name at the end.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void OV_Usergroup_Add_Dialog::on_add_btn_clicked()
{
    // Checked before a group is built; on refusal the typed text stays and can be corrected.
    const OV_Result<> nameAllowed = OV_UserAdmin::checkUserGroupName(m_name->text());
    if (!nameAllowed) {
        QMessageBox::critical(this, tr("Error adding usergroup"), nameAllowed.errorMessage());
        return;
    }
    Orvelo_UserGroup group;
    // Each press makes its own id, even when the fields still hold the text of the last group.
    group.setValue(Orvelo_UserGroup::FieldId, createUuid(1));
    group.setValue(Orvelo_UserGroup::FieldName, m_name->text());
    group.setValue(Orvelo_UserGroup::FieldDescription, m_description->toPlainText());
    auto *groups = OV_UserGroups_Db_Object::instance();
    // As in saveUserGroup(), the table is written only after the administration check has passed.
    OV_Result<> added = OV_UserAdmin::requireAdministration();
    if (added)
        added = OV_TableResult(groups->insertMulti(10, QList<Orvelo_UserGroup>{group}), *groups);
    if (added)
        QMessageBox::information(this, tr("Add Usergroup"), tr("Usergroup succesfull added"));
    else
        QMessageBox::critical(this, tr("Error adding usergroup"), added.errorMessage());
}
