// The main window as host of the generated article editor: loading the UI
// description into ArtikelTab, binding the current article, rebuilding, and
// the editor's actions that reach beyond the edited field.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleCopier.h"
#include "articlelist/OV_MassDataChange.h"
#include "articletools/OV_Actions.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "gui/editor/UIWidgetsDialog.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TreeView.h"

#include "ui_MainWindow.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QMessageBox>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QTabWidget>
#include <QTreeView>

namespace {

const QString mainWindowEditorClassification = QStringLiteral("Classification");
const QString mainWindowEditorClassAttributes = QStringLiteral("ClassifiAttribs");

ORVUi &mainWindowEditor()
{
    return MainController::instance()->orvUi;
}

// Error boxes of the copy actions name the table object's error text.
QString mainWindowEditorQuotedError(const QString &error)
{
    return MainWindow::tr("Error: \"%1\"").arg(error);
}

} // namespace

void MainWindow::connectEditor()
{
    // The form's placeholder pages leave the tab widget but stay alive: the
    // form's translation still reaches their widgets.
    while (ui->ArtikelTab->count() > 0)
        ui->ArtikelTab->removeTab(0);
    OV_ItemObject *binding = &mainWindowEditor().itemObject();
    binding->setTableObject(Orvelo_Artikel_Db_Object::instance());
    connect(binding, &OV_ItemObject::localActionEvent, this, &MainWindow::localActionEvent);
    connect(binding, &OV_ItemObject::massDataChange, this, &MainWindow::massDataChange);
    connect(binding, &OV_ItemObject::massDataChangeCheckBox, this, &MainWindow::massDataChangeCheckBox);
    connect(binding, &OV_ItemObject::customAction, this, &MainWindow::UICustomAction);
}

UIWidgetsDialog *MainWindow::guiEditor() const
{
    return m_pGuiEditor.data();
}

void MainWindow::openGuiEditor()
{
    if (!m_pGuiEditor) {
        m_pGuiEditor = new UIWidgetsDialog(this);
        m_pGuiEditor->setUiModel(mainWindowEditor().uiModel());
        m_pGuiEditor->setDataTypeModel(OV_DataDefinitionItemSortFilterProxyModel::instance());
        m_pGuiEditor->resize(1024, 768);
        connect(m_pGuiEditor, &UIWidgetsDialog::updateLayout, this, &MainWindow::updateUi);
    }
    m_pGuiEditor->show();
    m_pGuiEditor->raise();
    m_pGuiEditor->activateWindow();
}

void MainWindow::loadUi()
{
    MainController *controller = MainController::instance();
    ORVUi &editor = controller->orvUi;
    // A failed load leaves no editor at all.
    editor.clearEditor(ui->ArtikelTab);
    editor.setLanguageModel(&controller->languageFilterModel);
    editor.setEditorTabWidget(ui->ArtikelTab);
    editor.loadViewStates();
    if (!editor.loadUi(ui->ArtikelTab, ORVUi::defaultUiFileName()))
        return;
    // The tree views are not relayed by the binding: their actions come here
    // directly.
    for (QAbstractItemView *view : editor.treeViews()) {
        if (auto *tree = qobject_cast<OV_TreeView *>(view))
            connect(tree, &OV_TreeView::localActionEvent, this, &MainWindow::localActionEvent, Qt::UniqueConnection);
    }
    setEditorArticle(m_pCurrentArticle);
}

void MainWindow::updateUi()
{
    ORVUi &editor = mainWindowEditor();
    const int page = ui->ArtikelTab->currentIndex();
    const QPersistentModelIndex current(ui->tvArticles->currentIndex());
    editor.clearEditor(ui->ArtikelTab);
    editor.buildTabs(ui->ArtikelTab);
    editor.restoreViewStates();
    for (QAbstractItemView *view : editor.treeViews()) {
        if (auto *tree = qobject_cast<OV_TreeView *>(view))
            connect(tree, &OV_TreeView::localActionEvent, this, &MainWindow::localActionEvent, Qt::UniqueConnection);
    }
    if (current.isValid()) {
        // Queued: runs once the rebuilt editor is in place.
        QMetaObject::invokeMethod(
            this,
            [this, current] {
                if (current.isValid())
                    currentArticleChanged(current, QModelIndex());
            },
            Qt::QueuedConnection);
    } else {
        setEditorArticle(nullptr);
    }
    ui->ArtikelTab->setCurrentIndex(page);
}

void MainWindow::UICustomAction(int actionId)
{
    if (actionId == OV_Actions::SelectEclassLanguage)
        selectEclassLanguages();
}

void MainWindow::selectEclassLanguages()
{
    MainController *controller = MainController::instance();
    KQ_LaguageListFilterProxyModel &languages = controller->languageFilterModel;
    languages.setCheckedLanguages(controller->eclassLanguages);
    OV_SelectLanguagesDlg dialog(this);
    dialog.setModel(&languages);
    dialog.setShowTranslationsInColumns(controller->eclassLanguagesAsColumns);
    // Cancel puts the ticks back and keeps the stored choice.
    if (dialog.exec() != QDialog::Accepted)
        return;
    controller->setEclassLanguages(languages.checkedLanguages());
    controller->eclassLanguagesAsColumns = true;
    controller->saveSettings();
    for (QAbstractItemView *view : mainWindowEditor().treeViews()) {
        if (auto *tree = qobject_cast<QTreeView *>(view))
            tree->expandAll();
    }
}

void MainWindow::setEditorArticle(Orvelo_Artikel *article)
{
    m_pCurrentArticle = article;
    MainController *controller = MainController::instance();
    OV_ItemObject &binding = controller->orvUi.itemObject();
    if (article)
        controller->flagEntriesModel();
    binding.setFlagEntries(controller->flagEntries);
    binding.setArticle(article, Orvelo_Artikel::idFieldId());
}

// ---- local actions ----

void MainWindow::localActionEvent(const QString &dataDefId, const QString &, OV_DataDefinitionParameterList *,
                                  int actionId, QWidget *pWidget)
{
    Q_UNUSED(dataDefId)
    if (!mainWindowEditor().itemObject().article())
        return;
    if (actionId == OV_Actions::CopyEClassClass)
        copyClassification(pWidget, false);
    else if (actionId == OV_Actions::CopyEClassClassWithValues)
        copyClassification(pWidget, true);
    else if (actionId == OV_Actions::CopyListItems) {
        auto *view = qobject_cast<OV_TableView *>(pWidget);
        if (!view)
            return;
        QList<OrveloItem> items;
        for (const OrveloItem *item : view->selectedItems())
            if (item)
                items.append(*item);
        if (view->dataDefId().toUpper() == QLatin1String("FLAGS"))
            copyFlags(items);
        else
            copyItems(items);
    }
}

bool MainWindow::confirmCopy(int itemCount)
{
    if (itemCount == 0) {
        QMessageBox::information(this, OV_ArticleCopier::noItemsTitle(), OV_ArticleCopier::noItemsMessage());
        return false;
    }
    const int marked = listProxy()->checkedCount();
    if (marked == 0) {
        QMessageBox::information(this, OV_MassDataChange::noSelectionTitle(), OV_MassDataChange::noSelectionMessage());
        return false;
    }
    return QMessageBox::question(this, tr("Copy data"), OV_ArticleCopier::questionText(itemCount, marked),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void MainWindow::copyItems(const QList<OrveloItem> &items)
{
    if (!confirmCopy(int(items.size())))
        return;
    OV_ArticleCopier copier;
    const OV_ArticleOpResult result
        = copier.copyItems(listProxy()->checkedArticleIds(), items, mainWindowEditor().itemObject().article());
    if (!result.ok && !result.nothingToDo)
        QMessageBox::critical(this, tr("Error"), tr("Error: %1").arg(result.error));
    reloadArticleList();
}

void MainWindow::copyFlags(const QList<OrveloItem> &items)
{
    if (!confirmCopy(int(items.size())))
        return;
    const int idField = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("Flags"), QStringLiteral("Id"));
    QList<QUuid> flagIds;
    for (const OrveloItem &item : items) {
        const QUuid id = idField < 0 ? QUuid() : item.value(idField).toUuid();
        if (!id.isNull() && !flagIds.contains(id))
            flagIds.append(id);
    }
    OV_ArticleCopier copier;
    const OV_ArticleOpResult result = copier.copyFlags(listProxy()->checkedArticleIds(), flagIds, m_currentArticleId);
    if (!result.ok && !result.nothingToDo)
        QMessageBox::critical(this, tr("Error"), result.error);
}

void MainWindow::copyClassification(QWidget *pWidget, bool withValues)
{
    if (listProxy()->checkedCount() == 0) {
        QMessageBox::information(this, OV_MassDataChange::noSelectionTitle(), OV_MassDataChange::noSelectionMessage());
        return;
    }
    // The classification table of the editor; its rows are the article's
    // classification records.
    auto *view = qobject_cast<OV_TableView *>(pWidget);
    if (!view || view->dataDefId().compare(mainWindowEditorClassification, Qt::CaseInsensitive) != 0)
        return;
    QList<OrveloItem> rows;
    for (const OrveloItem *item : view->selectedItems())
        if (item)
            rows.append(*item);
    if (rows.isEmpty()) {
        QMessageBox::information(this, tr("No classes selected"), tr("There are no classes selected!"));
        return;
    }
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const int classificationNo = manager->dataDefNo(mainWindowEditorClassification);
    const int attributesNo = manager->dataDefNo(mainWindowEditorClassAttributes);
    if (classificationNo < 0)
        return;
    Orvelo_Artikel templateArticle;
    for (OrveloItem row : rows) {
        row.detach();
        if (!withValues && attributesNo >= 0)
            row.setList(attributesNo, {});
        templateArticle.addToListSequenced(classificationNo, &row);
    }
    OV_MassDataChange change;
    const OV_ArticleOpResult result = change.apply(listProxy()->checkedArticleIds(), templateArticle);
    if (!result.ok)
        QMessageBox::critical(this, tr("Error"), mainWindowEditorQuotedError(result.error));
}

// ---- mass data change ----

void MainWindow::massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                                OV_DataDefinitionParameterList *pParameterList, const QString &input_value)
{
    runMassDataChange(dataDefId, parentDataDefId, pParameterList, input_value, false);
}

void MainWindow::massDataChangeCheckBox(const QString &dataDefId, const QString &parentDataDefId,
                                        OV_DataDefinitionParameterList *pParameterList, const QString &input_value)
{
    if (runMassDataChange(dataDefId, parentDataDefId, pParameterList, input_value, true))
        reloadArticleList();
}

bool MainWindow::runMassDataChange(const QString &dataDefId, const QString &parentDataDefId,
                                   OV_DataDefinitionParameterList *pParameterList, const QString &input_value,
                                   bool checkBox)
{
    OV_MassDataChange::Request request;
    request.dataDefId = dataDefId;
    request.parentDataDefId = parentDataDefId;
    request.inputValue = input_value;
    request.checkBox = checkBox;
    if (pParameterList) {
        if (const OV_UiParameter *parameter = pParameterList->parameter(0))
            request.parameterValue = parameter->value();
    }
    const int marked = listProxy()->checkedCount();
    if (marked == 0) {
        QMessageBox::information(this, OV_MassDataChange::noSelectionTitle(), OV_MassDataChange::noSelectionMessage());
        return false;
    }
    if (QMessageBox::question(this, OV_MassDataChange::questionTitle(request),
                              OV_MassDataChange::questionText(request, marked), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    const OV_ItemObject &binding = mainWindowEditor().itemObject();
    if (!binding.article())
        return false;
    OV_MassDataChange change;
    const OV_ArticleOpResult result = change.run(listProxy()->checkedArticleIds(), binding.article(),
                                                 binding.massChangeRowItem(), request);
    if (!result.ok && !result.nothingToDo)
        QMessageBox::critical(this, tr("Error"),
                              checkBox ? mainWindowEditorQuotedError(result.error) : tr("Error: %1").arg(result.error));
    return true;
}
