/*
 * Builds two dialogs in code, without a form file: a frame around the group-system editor, and a
 * list in which group systems are added and deleted. The frame finds its button slot by object
 * name, the list connects its buttons directly. The list works on a model of its own; changes go
 * to the database through OV_GroupSystemEditing, after which that model and the caller's are both
 * reloaded.
 */
#include "gui/groupsystem/GroupSystemDialog.h"

#include "gui/widgets/OV_TextInput.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/OV_GroupSystemEditing.h"
#include "gui/groupsystem/GroupSystemForm.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

GroupSystemDialog::GroupSystemDialog(OV_GroupSystemModel *groupSystems, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GroupSystemDialog"));
    resize(950, 500);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWindowTitle(QStringLiteral("Orvelo® Itemvault  - Groupsystem"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_form = new GroupSystemForm(groupSystems, this);
    m_form->setObjectName(QStringLiteral("groupSystemForm"));
    // The stretch of 10 against 0 for the button row gives the form the spare height.
    layout->addWidget(m_form, 10);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("pushButton"));
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);
    // Ties the button named pushButton to on_pushButton_clicked. It has to run after the button
    // has its name, and renaming only one of the two breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void GroupSystemDialog::on_pushButton_clicked()
{
    accept();
}

// Keeps the caller's model only to refresh it after a change, and accepts null for it. The view
// shows m_list, which belongs to this dialog.
manageGroupSystemDialog::manageGroupSystemDialog(OV_GroupSystemModel *groupSystems, QWidget *parent)
    : QDialog(parent)
    , m_groupSystems(groupSystems)
    , m_list(new OV_GroupSystemModel(this))
{
    setObjectName(QStringLiteral("manageGroupSystemDialog"));
    setWindowTitle(QStringLiteral("Orvelo® Itemvault - Edit groupsystems"));
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("manageGroupSystemForm"));
    m_view = new QListView(form);
    m_view->setObjectName(QStringLiteral("lvGroupSystems"));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setModel(m_list);
    auto *add = new QPushButton(tr("Add"), form);
    add->setObjectName(QStringLiteral("addGroupSystemBtn"));
    auto *remove = new QPushButton(tr("Delete"), form);
    remove->setObjectName(QStringLiteral("deleteGroupSystemBtn"));
    auto *close = new QPushButton(tr("Close"), form);
    close->setObjectName(QStringLiteral("closeBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->addWidget(m_view);
    formLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    connect(add, &QPushButton::clicked, this, &manageGroupSystemDialog::addGroupSystem);
    connect(remove, &QPushButton::clicked, this, &manageGroupSystemDialog::deleteSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_list->reload(false);
}

// Refreshes the dialog's list first, then the caller's, passing the caller's own placeholder
// setting back so that it stays as it was.
void manageGroupSystemDialog::reload()
{
    m_list->reload(false);
    if (m_groupSystems)
        m_groupSystems->reload(m_groupSystems->hasPlaceholder());
}

void manageGroupSystemDialog::addGroupSystem()
{
    // Trimmed before the test, so a name of blanks only counts as empty and adds nothing.
    const QString name = OV_TextInput::getText(this, windowTitle(), tr("Groupsystem Name:")).trimmed();
    if (name.isEmpty())
        return;
    const OV_Result<QUuid> added = OV_GroupSystemEditing::addGroupSystem(OV_TableObjectFactory::connection(), name);
    if (!added)
        QMessageBox::critical(this, tr("error"), added.errorMessage());
    // Also runs after a failure, so both lists are read again in either case.
    reload();
}

// Asks once for the whole selection, then deletes one group system per call. The first failure
// ends the loop: with five selected and the third failing, two calls have succeeded and the last
// two are not tried.
void manageGroupSystemDialog::deleteSelected()
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    if (QMessageBox::question(this, windowTitle(),
                              tr("Are you sure, you want to delete %1 group system and all his/their group system entries?")
                                  .arg(rows.size()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The reload waits until after the loop, because these indexes hold row numbers of the model
    // as it was when they were taken; a reload in between could make them name other group
    // systems.
    for (const QModelIndex &index : rows) {
        const OV_Result<> deleted
            = OV_GroupSystemEditing::deleteGroupSystem(OV_TableObjectFactory::connection(), m_list->idAt(index.row()));
        if (!deleted) {
            QMessageBox::critical(this, tr("error"), deleted.errorMessage());
            break;
        }
    }
    reload();
}
