/*
 * Shows the users, the fields of the selected one and the groups it belongs to. m_user holds a
 * copy of the clicked user, and a null id there means that none is selected, which turns off
 * fields, Delete and group ticks. Field edits are saved as a whole when any of the five fields
 * ends its editing, while a click on a group tick is written at once through
 * OV_UserAdmin::setLink(). Adding and deleting end in refresh(), which drops the selection and
 * reloads both lists.
 */
#include "gui/users/OV_UserDialog.h"

#include "core/items/OV_UserXUsergroup.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "gui/users/ov_User_Add_Dialog.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "users/OV_UserAdmin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

OV_UserDialog::OV_UserDialog(QWidget *parent)
    : QDialog(parent)
{
    // Creates the widgets that the next calls need: the view and button for the new-entry row, and
    // the named children for the slot wiring.
    buildForm();
    OV_NewEntryRow::attachWithButton(m_userView, m_add, tr("+ New user"));
    // Slots are matched to children by object name, so "treeView_User" or "pwd_tb" in buildForm()
    // must stay in step with the slot names in the header.
    QMetaObject::connectSlotsByName(this);
    m_userView->setModel(&m_users);
    m_groupView->setModel(&m_groups);
    refresh();
}

OV_UserDialog::~OV_UserDialog()
{
    // Both models are members and are destroyed before the base class deletes the views, so the
    // views are detached first.
    m_userView->setModel(nullptr);
    m_groupView->setModel(nullptr);
}

void OV_UserDialog::buildForm()
{
    setObjectName(QStringLiteral("OV_UserDialog"));
    resize(770, 467);
    setWindowTitle(tr("Orvelo® Itemvault - Users"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));

    auto *users = new QVBoxLayout;
    users->setObjectName(QStringLiteral("verticalLayout_2"));
    users->addWidget(OV_UsersForm::label(this, "user_lb", tr("Users:")));
    m_userView = new QTreeView(this);
    m_userView->setObjectName(QStringLiteral("treeView_User"));
    m_userView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    users->addWidget(m_userView);
    auto *userButtons = new QHBoxLayout;
    userButtons->setObjectName(QStringLiteral("horizontalLayout_2"));
    userButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_delete = OV_UsersForm::iconButton(this, "pushB_Delete", QStringLiteral(":/images/Icons/other/minus_1.png"),
                                        tr("Delete user"));
    m_add = OV_UsersForm::iconButton(this, "pushButton_Add", QStringLiteral(":/images/Icons/other/plus_1.png"),
                                     tr("Add new user"));
    m_add->setDefault(true);
    userButtons->addWidget(m_delete);
    userButtons->addWidget(m_add);
    users->addLayout(userButtons);
    grid->addLayout(users, 0, 0);
    grid->addWidget(OV_UsersForm::verticalLine(this, "line"), 0, 1);

    auto *fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout"));
    fields->addWidget(OV_UsersForm::label(this, "label_2", tr("User")), 0, 1);
    fields->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    // Puts the label in column 1 and the edit in column 3, with the narrow spacer of column 2
    // between them. editName is also the name through which the editingFinished slot is found.
    const auto addField = [&](int row, const char *labelName, const QString &text, const char *editName) {
        fields->addWidget(OV_UsersForm::label(this, labelName, text), row, 1);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        fields->addWidget(edit, row, 3);
        return edit;
    };
    m_fields.userName = addField(1, "label_UserName", tr("UserName:"), "username_tb");
    m_fields.password = addField(2, "label_Password", tr("Password:"), "pwd_tb");
    m_fields.name = addField(3, "label", tr("Voname:"), "name_tb");
    m_fields.familyName = addField(4, "label_Nachname", tr("Nachname:"), "familyname_tb");
    m_fields.nickname = addField(5, "label_User", tr("User:"), "nickname_tb");
    // Works on the password edit, so it has to follow the assignments above.
    m_fields.maskPassword();
    // An expanding row below the last field takes up spare height and keeps the fields together at
    // the top.
    fields->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 1);
    grid->addLayout(fields, 0, 2);
    grid->addWidget(OV_UsersForm::verticalLine(this, "line_2"), 0, 3);

    auto *groups = new QVBoxLayout;
    groups->setObjectName(QStringLiteral("verticalLayout"));
    groups->addWidget(OV_UsersForm::label(this, "usergroup_lb", tr("User groups:")));
    m_groupView = new QTreeView(this);
    m_groupView->setObjectName(QStringLiteral("Usergroups_lv"));
    groups->addWidget(m_groupView);
    auto *groupButtons = new QHBoxLayout;
    groupButtons->setObjectName(QStringLiteral("horizontalLayout"));
    groupButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *exit = new QPushButton(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")), tr("Close"), this);
    exit->setObjectName(QStringLiteral("pushB_Exit"));
    exit->setIconSize(QSize(24, 16));
    groupButtons->addWidget(exit);
    groups->addLayout(groupButtons);
    grid->addLayout(groups, 0, 4);
}

// The user is emptied before the fields and lists, so an editingFinished raised while the fields
// are being disabled finds a null id and saveUser() writes nothing.
void OV_UserDialog::refresh()
{
    m_user = OV_UserDefinition();
    m_fields.clear();
    loadUsers();
    loadGroups();
    enableEditing();
}

void OV_UserDialog::enableEditing()
{
    const bool hasUser = !m_user.id().isNull();
    m_fields.setEnabled(hasUser);
    m_delete->setEnabled(hasUser);
    // A tick stands for a link between user and group, so without a user there is nothing it could
    // be written to.
    m_groups.checksEnabled = hasUser;
}

void OV_UserDialog::loadUsers()
{
    m_users.resetRows(OV_User_Db_Object::instance()->select(QVariantList()));
}

void OV_UserDialog::loadGroups()
{
    // The flags start off; the model writes nothing back.
    m_groups.resetRows(OV_UserGroups_Db_Object::instance()->select(QVariantList()));
}

// Rebuilds the right-hand side for the clicked user: first a group list without ticks, then one
// tick for each membership found in the list.
void OV_UserDialog::on_treeView_User_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Clears the ticks of the previous user. Example: the first user is in groups A and B, the
    // next one just in B; without this reload A would stay ticked for the second user.
    loadGroups();
    // A copy, so the later loadUsers() calls can replace the rows without touching the current
    // user.
    m_user = *m_users.item(index.row());
    enableEditing();
    m_fields.show(m_user);
    const QList<OV_UserXUsergroup> memberships =
        OV_User_X_UserGroups_Db_Object::instance()->select({QVariant::fromValue(m_user.id())}, 0);
    for (const OV_UserXUsergroup &membership : memberships) {
        const QUuid groupId = membership.value(357).toUuid();
        // Looks for the group by id, because the order of memberships says nothing about the rows.
        // A membership whose group is not in the list ticks nothing.
        for (int row = 0; row < m_groups.rowCount(); ++row)
            if (m_groups.item(row)->value(Orvelo_UserGroup::FieldId).toUuid() == groupId)
                m_groups.setData(m_groups.index(row, 0), true, Qt::EditRole);
    }
}

// The view handles the tick before it emits clicked, so the check state read here is already the
// new one: Checked asks for the link, anything else for its removal.
void OV_UserDialog::on_Usergroups_lv_clicked(const QModelIndex &index)
{
    // The tick sits in column 0; clicks on other columns, or without a selected user, must not
    // write a link.
    if (!index.isValid() || index.column() != 0 || m_user.id().isNull())
        return;
    const QUuid groupId = m_groups.item(index.row())->value(Orvelo_UserGroup::FieldId).toUuid();
    const bool checked = m_groups.data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    const OV_Result<> linked = OV_UserAdmin::setLink(OV_UserAdmin::Link::UserGroup, m_user.id(), groupId, checked);
    if (!linked) {
        // Puts the tick back so that the list shows what is stored: after a failed tick checked is
        // true and the flag returns to false, after a failed untick the reverse.
        m_groups.setData(index, !checked, Qt::EditRole);
        QMessageBox::information(this, tr("Error updating user"),
                                 tr("The membership could not be written: %1").arg(linked.errorMessage()));
    }
}

void OV_UserDialog::on_pushButton_Add_clicked()
{
    ov_User_Add_Dialog dialog(this);
    dialog.exec();
    // Runs however the dialog ended, so the list is current even if it was closed in an unusual
    // order.
    refresh();
}

// Asks first, then deletes, and reloads just when the call did not fail; after an error or any
// answer but Yes the selected user and its fields stay as they are.
void OV_UserDialog::on_pushB_Delete_clicked()
{
    if (m_user.id().isNull())
        return;
    const QString question = tr("Delete the user \"%1\"? Its client links and group memberships go with it.")
                                 .arg(m_user.userName());
    if (QMessageBox::question(this, tr("Deleting User"), question) != QMessageBox::Yes)
        return;
    const OV_Result<bool> deleted = OV_UserAdmin::deleteUser(m_user.id());
    if (!deleted) {
        QMessageBox::critical(this, tr("error"), tr("delete user entry failed , error : %1").arg(deleted.errorMessage()));
        return;
    }
    // The call can succeed and still hold false; then there is no success message, but the lists
    // are reloaded all the same.
    if (*deleted)
        QMessageBox::information(this, tr("Deleting User"), tr("User succesfull deleted"));
    refresh();
}

// save() gets the address of m_user, so it can bring the current user up to date itself. Only the
// user list is reloaded afterwards; the group ticks belong to the same user and stay.
void OV_UserDialog::saveUser()
{
    if (m_user.id().isNull())
        return;
    m_fields.save(&m_user, this);
    loadUsers();
}

// The five slots differ just in the field that triggers them: each hands the whole set of fields
// to saveUser().
void OV_UserDialog::on_username_tb_editingFinished() { saveUser(); }
void OV_UserDialog::on_pwd_tb_editingFinished() { saveUser(); }
void OV_UserDialog::on_name_tb_editingFinished() { saveUser(); }
void OV_UserDialog::on_familyname_tb_editingFinished() { saveUser(); }
void OV_UserDialog::on_nickname_tb_editingFinished() { saveUser(); }
void OV_UserDialog::on_pushB_Exit_clicked() { close(); }
