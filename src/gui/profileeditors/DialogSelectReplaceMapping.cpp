/*
 * Wraps the replace-list editor in a dialog and turns the button pressed into a result code. Both
 * "use" buttons go through finish, which saves the list shown before the dialog ends; the caller
 * then asks for the id of the selected list.
 */
#include "gui/profileeditors/DialogSelectReplaceMapping.h"
#include "gui/profileeditors/ChooserButtons.h"

#include "gui/profileeditors/FormEditImportReplaceMapping.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

DialogSelectReplaceMapping::DialogSelectReplaceMapping(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogSelectReplaceMapping"));
    setWindowTitle(tr("Orvelo® Itemvault - Select/Replace Mapping"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    m_editor = new FormEditImportReplaceMapping(this);
    m_editor->setObjectName(QStringLiteral("EditImportReplaceMapping"));
    layout->addWidget(m_editor, 10);
    auto *row = new QHBoxLayout;
    addChooserButton(this, row, "btUseWithoutMapping", tr("Use without mapping"));
    addChooserButton(this, row, "btUseSelectedMapping", tr("Use selected mapping"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addChooserButton(this, row, "btCancel", tr("Cancel"), true);
    layout->addLayout(row);
    // Connects the on_..._clicked slots through the object names given above, so it has to come
    // after the buttons are made.
    QMetaObject::connectSlotsByName(this);
}

void DialogSelectReplaceMapping::setColumnModel(QAbstractItemModel *model)
{
    m_editor->setColumnModel(model);
}

// Meant to be read after UseSelected; the dialog object must still exist, as the id comes from its
// editor.
QUuid DialogSelectReplaceMapping::selectedReplaceListId() const
{
    return m_editor->currentList().id();
}

void DialogSelectReplaceMapping::finish(int code)
{
    // A failed write keeps the dialog open with its message shown.
    if (m_editor->saveCurrentList())
        done(code);
}

void DialogSelectReplaceMapping::on_btUseSelectedMapping_clicked()
{
    finish(UseSelected);
}

void DialogSelectReplaceMapping::on_btUseWithoutMapping_clicked()
{
    finish(UseWithout);
}

// Ends with 100, while Escape or closing the window rejects with 0. A caller that tests for 101
// and 102 treats both as no choice.
void DialogSelectReplaceMapping::on_btCancel_clicked()
{
    // Cancel stores nothing.
    done(Canceled);
}
