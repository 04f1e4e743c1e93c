/*
 * Lists the scopes and edits one at a time. A click copies the row into m_scope, the fields show
 * that copy, and saveScope() compares the fields with it before writing through OV_UserAdmin and
 * reloading the list. A null id in m_scope means that no scope is selected; enabling, saving and
 * deleting all depend on it. Adding goes through a second, small dialog, after which refresh()
 * drops the selection and reads the list again.
 */
#include "gui/users/OV_ScopeDialog.h"

#include "core/Uuid.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "gui/users/OV_UserFields.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "users/OV_UserAdmin.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Gives a null id for a scope that has none yet, such as the empty one set by refresh().
QUuid scopeIdOf(const OV_ScopeDefinition &scope)
{
    return scope.value(OV_ScopeDefinition::FieldId).toUuid();
}

} // namespace

using OV_UsersForm::textButton;

OV_ScopeDialog::OV_ScopeDialog(QWidget *parent)
    : QDialog(parent)
{
    // The widgets must exist first: the calls below use m_view, m_add and m_description, and the
    // slots are found through the children's object names.
    buildForm();
    OV_NewEntryRow::attachWithButton(m_view, m_add, tr("+ New scope"));
    // Connects slots by the pattern on_<objectName>_<signal>. The object names given in
    // buildForm() are therefore part of the wiring: renaming "name_tb" alone would leave
    // on_name_tb_editingFinished() without a caller.
    QMetaObject::connectSlotsByName(this);
    // QTextEdit has no editingFinished signal, so the end of editing is taken from its FocusOut
    // event.
    m_description->installEventFilter(this);
    m_view->setModel(&m_scopes);
    refresh();
}

OV_ScopeDialog::~OV_ScopeDialog()
{
    // m_scopes is a member and is destroyed before the QWidget base deletes the child view, so the
    // view lets go of the model while both still exist.
    m_view->setModel(nullptr);
}

void OV_ScopeDialog::buildForm()
{
    setObjectName(QStringLiteral("OV_ScopeDialog"));
    resize(717, 404);
    setWindowTitle(tr("Orvelo® Itemvault - Scopes"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));

    auto *list = new QVBoxLayout;
    list->addWidget(OV_UsersForm::label(this, "scope_lb", tr("Scopes:")));
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("Scope_tv"));
    // Cells are not edited in place; changes go through the fields, where saveScope() can check
    // and report them.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->addWidget(m_view);
    auto *listButtons = new QHBoxLayout;
    listButtons->addStretch();
    m_delete = OV_UsersForm::iconButton(this, "pushButton_Delete", QStringLiteral(":/images/Icons/other/minus_1.png"),
                                        tr("Delete scope"));
    m_add = OV_UsersForm::iconButton(this, "pushButton_Add", QStringLiteral(":/images/Icons/other/plus_1.png"),
                                     tr("Add new scope"));
    m_add->setDefault(true);
    listButtons->addWidget(m_delete);
    listButtons->addWidget(m_add);
    list->addLayout(listButtons);
    grid->addLayout(list, 0, 0);

    auto *fields = new QVBoxLayout;
    fields->addWidget(OV_UsersForm::label(this, "label_2", tr("Name:")));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name_tb"));
    fields->addWidget(m_name);
    fields->addWidget(OV_UsersForm::label(this, "label", tr("Description:")));
    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("description_tb"));
    // The text is shown with setPlainText() and stored with toPlainText(), so formatting from
    // pasted text would be lost anyway.
    m_description->setAcceptRichText(false);
    fields->addWidget(m_description);
    fields->addStretch();
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch();
    exitRow->addWidget(
        textButton(this, "pushButton_Exit", tr("Close"), QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")));
    fields->addLayout(exitRow);
    grid->addLayout(fields, 0, 1);
}

// Clicking another scope first takes the focus from the description, so the old scope is saved
// before on_Scope_tv_clicked() replaces m_scope. FocusOut also comes when the window merely loses
// activation; saveScope() then returns early if nothing has changed.
bool OV_ScopeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The description is written when its editing ends, not per keystroke.
    if (watched == m_description && event->type() == QEvent::FocusOut)
        saveScope();
    return QDialog::eventFilter(watched, event);
}

// m_scope is emptied first. Disabling a focused description raises FocusOut, and with a null id
// saveScope() returns instead of writing the emptied fields over the former scope.
void OV_ScopeDialog::refresh()
{
    m_scope = OV_ScopeDefinition();
    m_name->clear();
    m_description->clear();
    loadScopes();
    enableEditing();
}

void OV_ScopeDialog::loadScopes()
{
    m_scopes.resetRows(OV_Scope_Db_Object::instance()->select(QVariantList()));
}

void OV_ScopeDialog::enableEditing()
{
    const bool hasScope = !scopeIdOf(m_scope).isNull();
    m_name->setEnabled(hasScope);
    m_description->setEnabled(hasScope);
    m_delete->setEnabled(hasScope);
}

void OV_ScopeDialog::on_Scope_tv_clicked(const QModelIndex &index)
{
    // item() is dereferenced below, so an index without a matching row has to stop here.
    if (!index.isValid() || index.row() >= m_scopes.rowCount())
        return;
    // A copy, not a pointer into the model: loadScopes() may replace the rows while this scope is
    // still being edited.
    m_scope = *m_scopes.item(index.row());
    enableEditing();
    m_name->setText(m_scope.value(OV_ScopeDefinition::FieldName).toString());
    m_description->setPlainText(m_scope.value(OV_ScopeDefinition::FieldDescription).toString());
}

// Reached from both fields, and writes name and description together whichever of them ended its
// editing.
void OV_ScopeDialog::saveScope()
{
    if (scopeIdOf(m_scope).isNull())
        return;
    // The edits go into a copy, so m_scope keeps the last stored state for the comparison and for
    // putting the name back after a failure.
    OV_ScopeDefinition scope = m_scope;
    scope.setValue(OV_ScopeDefinition::FieldName, m_name->text());
    scope.setValue(OV_ScopeDefinition::FieldDescription, m_description->toPlainText());
    // Example: leaving the name field without typing finds both values equal and returns with no
    // write and no reload; changing just the description makes the second comparison fail, and the
    // scope is written.
    if (scope.value(OV_ScopeDefinition::FieldName) == m_scope.value(OV_ScopeDefinition::FieldName)
        && scope.value(OV_ScopeDefinition::FieldDescription) == m_scope.value(OV_ScopeDefinition::FieldDescription))
        return;
    const OV_Result<> saved = OV_UserAdmin::saveScope(scope);
    if (saved) {
        // The written state becomes the new basis for comparison; otherwise the next loss of focus
        // would write the same values again.
        m_scope = scope;
    } else {
        m_name->setText(m_scope.value(OV_ScopeDefinition::FieldName).toString());
        QMessageBox::critical(this, tr("Error updating Scope"), saved.errorMessage());
    }
    loadScopes();
}

void OV_ScopeDialog::on_name_tb_editingFinished()
{
    saveScope();
}

void OV_ScopeDialog::on_pushButton_Add_clicked()
{
    OV_ScopeAddDeleteDialog dialog(this);
    dialog.setWindowTitle(tr("Add scope"));
    dialog.exec();
    // The result of exec() is not needed: several scopes may have been added before the dialog was
    // cancelled, so the list is read again in any case.
    refresh();
}

void OV_ScopeDialog::on_pushButton_Delete_clicked()
{
    const QUuid scopeId = scopeIdOf(m_scope);
    if (scopeId.isNull())
        return;
    // A scope that may not go is refused before the question.
    const OV_Result<> allowed = OV_UserAdmin::checkScopeDelete(scopeId);
    if (!allowed) {
        QMessageBox::information(this, tr("Deleting Scope"), allowed.errorMessage());
        return;
    }
    // tr() replaces %n with the count and arg() then fills %1. With 3 holders and the name "Edit"
    // the text reads: Delete the scope "Edit"? Its assignments to 3 user group(s) go with it.
    const QString question = tr("Delete the scope \"%1\"? Its assignments to %n user group(s) go with it.", nullptr,
                                OV_UserAdmin::scopeHolderCount(scopeId))
                                 .arg(m_scope.value(OV_ScopeDefinition::FieldName).toString());
    if (QMessageBox::question(this, tr("Deleting Scope"), question) != QMessageBox::Yes)
        return;
    const OV_Result<bool> deleted = OV_UserAdmin::deleteScope(scopeId);
    // Two different answers: a failed result carries an error and keeps the selection, while a
    // successful one holds a bool. If that is false, no success is announced, but the list is
    // still reloaded.
    if (!deleted) {
        QMessageBox::critical(this, tr("error"), tr("delete scope entry failed , error : %1").arg(deleted.errorMessage()));
        return;
    }
    if (*deleted)
        QMessageBox::information(this, tr("Deleting Scope"), tr("Scope succesfull deleted"));
    refresh();
}

void OV_ScopeDialog::on_pushButton_Exit_clicked()
{
    close();
}

// Builds the form in code; connectSlotsByName() comes last because it finds just the children that
// exist by then.
OV_ScopeAddDeleteDialog::OV_ScopeAddDeleteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OV_ScopeAddDeleteDialog"));
    resize(458, 255);
    setWindowTitle(tr("Orvelo® Itemvault - Add/Delete Scope"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineE_Name"));
    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("descriptioni_tb"));
    m_description->setAcceptRichText(false);
    auto *form = new QGridLayout;
    form->setObjectName(QStringLiteral("gridLayout"));
    form->addWidget(OV_UsersForm::label(this, "label_Name", tr("Name:")), 0, 0);
    form->addWidget(m_name, 0, 2);
    form->addWidget(OV_UsersForm::label(this, "label_Description", tr("Description:")), 1, 0);
    form->addWidget(m_description, 1, 2);
    QPushButton *save = textButton(this, "pb_Ok", tr("Save"), QStringLiteral(":/images/Icons/other_rightspacer/save.png"));
    save->setDefault(true);
    QPushButton *cancel =
        textButton(this, "cancel_btn", tr("Cancel"), QStringLiteral(":/images/Icons/other_rightspacer/cancel.png"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout_2"));
    layout->addLayout(form, 0, 0);
    layout->setRowStretch(1, 1);
    layout->addLayout(buttons, 2, 0);
    QMetaObject::connectSlotsByName(this);
}

// Neither outcome closes the dialog or empties the fields, so a refused entry can be corrected and
// saved again.
void OV_ScopeAddDeleteDialog::on_pb_Ok_clicked()
{
    OV_ScopeDefinition scope;
    scope.setValue(OV_ScopeDefinition::FieldName, m_name->text());
    scope.setValue(OV_ScopeDefinition::FieldDescription, m_description->toPlainText());
    const OV_Result<> added = OV_UserAdmin::addScope(scope);
    if (added)
        QMessageBox::information(this, tr("Add Scope"), tr("Scope succesfull added"));
    else
        QMessageBox::critical(this, tr("Error adding Scope"), added.errorMessage());
}

// Scopes already saved stay saved; this just ends the dialog.
void OV_ScopeAddDeleteDialog::on_cancel_btn_clicked()
{
    reject();
}
