/*
 * Lets the user enter a new mapping group and inserts it into the database. The constructor reads
 * the group types and the names already taken; the name is checked against that set when its field
 * is left and again on Add. Once the insert has succeeded the group is kept in m_group and the
 * dialog accepts, so the caller can read it.
 */
#include "gui/codelists/AddGroupDialog.h"
#include "ui_AddGroupDialog.h"

#include "gui/users/OV_RightsGuard.h"

#include "codelists/OV_CodeListTables.h"

#include <QMessageBox>
#include <QUuid>

#include <algorithm>

namespace {
namespace addgroupdialog {

using G = OV_CodeListMappingGroupTableObject;

} // namespace addgroupdialog
} // namespace

using namespace addgroupdialog;

QList<std::pair<int, QString>> AddGroupDialog::groupTypes()
{
    QList<std::pair<int, QString>> types;
    const QHash<int, QString> &rows = OV_CodeListMappingGroup::groupTypeNames();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        types.append({it.key(), it.value()});
    // A QHash has no fixed order; pairs sort by their first member, the id.
    std::sort(types.begin(), types.end());
    return types;
}

AddGroupDialog::AddGroupDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AddGroupDialog)
{
    ui->setupUi(this);
    // The id travels as item data and comes back through currentData on Add.
    for (const auto &[id, name] : groupTypes())
        ui->grouptype_cb->addItem(name, id);
    // Read once, so both name checks compare with the groups stored when the dialog was created.
    for (const OV_CodeListMappingGroup &group : G::instance()->select({}, -2))
        m_names.insert(group.name());
}

AddGroupDialog::~AddGroupDialog()
{
    delete ui;
}

void AddGroupDialog::on_groupname_tb_editingFinished()
{
    const QString name = ui->groupname_tb->text().trimmed();
    // An empty name passes here, so the field can be left without a message; Add refuses it.
    if (name.isEmpty() || !m_names.contains(name))
        return;
    QMessageBox::critical(this, tr("Orvelo Itemvault - Add Group"),
                          tr("Error! the given name already exists. Please give another name to this group."));
    ui->groupname_tb->clear();
}

void AddGroupDialog::on_add_btn_clicked()
{
    const QString name = ui->groupname_tb->text().trimmed();
    if (name.isEmpty() || m_names.contains(name) || ui->grouptype_cb->currentIndex() < 0) {
        QMessageBox::critical(this, tr("Error"),
                              tr("Please fill the name field with a non-existand name and choose a grouptype before "
                                 "adding a group into DB!!!"));
        return;
    }
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    OV_CodeListMappingGroup group;
    // The key is made here and not by the database, so the caller can look the new group up by it.
    group.setGroupId(QUuid::createUuid());
    group.setName(name);
    group.setDescription(ui->desc_tb->toPlainText());
    group.setGroupTypeId(ui->grouptype_cb->currentData().toInt());
    if (!G::instance()->insertItem(group)) {
        QMessageBox::critical(this, tr("Error"),
                              tr("error while adding new codelistmappinggroup in DB!!!") + QLatin1Char('\n')
                                  + G::instance()->lastError());
        return;
    }
    m_group = group;
    accept();
}

void AddGroupDialog::on_cancel_btn_clicked()
{
    reject();
}
