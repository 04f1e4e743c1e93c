// The main window as host of the generated article editor: loading the UI
// description into ArtikelTab, binding the current article, rebuilding, and
// the editor's actions that reach beyond the edited field (the reference
// lists' insert/delete dialog among them).

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "app/mainwindow/OV_MainWindowTextGenerationArea.h"
#include "articlelist/OV_ArticleCopier.h"
#include "articlelist/OV_MassDataChange.h"
#include "articletools/OV_Actions.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/articletools/OV_MultivalentValuesDialog.h"
#include "gui/articletools/insertDeleteEntriesDialog.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ClassSystemDelegateSource.h"
#include "gui/editor/OV_EClasses.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationAttributeModel_2.h"
#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "classsystem/OV_UiClassSystemClassesModel.h"
#include "db/Orvelo_DB_Object.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "gui/editor/UIWidgetsDialog.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TreeView.h"
#include "gui/users/OV_RightsGuard.h"

#include "ui_MainWindow.h"

#include <QTimer>
#include <QAbstractItemView>
#include <QDateTime>
#include <QMessageBox>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Hosts the generated article editor in ArtikelTab and carries out the actions its widgets raise.
// connectEditor wires the binding's signals to the window; loadUi begins a build that
// buildEditorPage carries on page by page, and setEditorArticle binds the article once no page is
// pending. localActionEvent sends actions on the bound article to the copy, remove and insert
// methods by id. The copy methods ask the list proxy for the marked articles and write through
// OV_ArticleCopier, or put the data into a template article for OV_MassDataChange.
// m_pCurrentArticle and m_classificationEntry carry the current selection between these calls.
const QString mainWindowEditorClassification = QStringLiteral("Classification");
const QString mainWindowEditorClassAttributes = QStringLiteral("ClassifiAttribs");

ORVUi &mainWindowEditor()
{
    return MainController::instance()->ui();
}

// The classification attribute model behind a tree view (directly or behind
// a sort/filter proxy) and the view's selected indexes mapped to it; null
// for any other control or model.
OV_ClassificationAttributeModel_2 *mainWindowEditorAttributes(QWidget *widget, QModelIndexList *selected)
{
    auto *tree = qobject_cast<QTreeView *>(widget);
    // A tree view has no selection model until a model is set, so an unfilled tree ends here like
    // a foreign control.
    if (!tree || !tree->selectionModel())
        return nullptr;
    QModelIndexList indexes = tree->selectionModel()->selectedIndexes();
    QAbstractItemModel *model = tree->model();
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model)) {
        // Only one proxy level is unwrapped. The indexes must be mapped together with the model,
        // because a proxy's index means nothing to its source model.
        model = proxy->sourceModel();
        for (QModelIndex &index : indexes)
            index = proxy->mapToSource(index);
    }
    auto *attributes = qobject_cast<OV_ClassificationAttributeModel_2 *>(model);
    // The output list is written only on success; after a null result the caller's list is as it
    // was.
    if (attributes)
        *selected = indexes;
    return attributes;
}

// The stored values of an attribute record in every language; false when
// they cannot be read.
bool mainWindowEditorStoredValues(const QUuid &attributeId, QList<OrveloItem> *values)
{
    // Cleared before any early return, so a failed read leaves an empty list.
    // insertMultivalentValue relies on this: it ignores the result and tests only for emptiness.
    values->clear();
    auto *table = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(
        OV_DataObjectManager::instance()->getDbObject(QStringLiteral("AttributesValues")));
    if (!table || attributeId.isNull())
        return false;
    return table->selectByValues(*values, {{QStringLiteral("InternalAttrId"), QVariantList{attributeId}}}, 1, -1);
}

// One index per selected row, in selection order.
QModelIndexList mainWindowEditorRows(const QModelIndexList &indexes)
{
    QModelIndexList rows;
    QSet<QPersistentModelIndex> seen;
    for (const QModelIndex &index : indexes) {
        // Moving to column 0 makes all cells of a row equal while keeping the parent, so equal row
        // numbers under different parents stay apart. Selected cells (4,1), (4,2), (2,1) under one
        // parent give rows 4 and 2.
        const QModelIndex first = index.siblingAtColumn(0);
        if (first.isValid() && !seen.contains(first)) {
            seen.insert(first);
            rows.append(first);
        }
    }
    return rows;
}

// Error boxes of the copy actions name the table object's error text.
QString mainWindowEditorQuotedError(const QString &error)
{
    // A free function has no tr() of its own; the qualified call looks the text up in the
    // MainWindow translation context.
    return MainWindow::tr("Error: \"%1\"").arg(error);
}

} // namespace

void MainWindow::connectEditor()
{
    // The form's placeholder pages leave the tab widget but stay alive: the
    // form's translation still reaches their widgets.
    while (ui->ArtikelTab->count() > 0)
        ui->ArtikelTab->removeTab(0);
    // Code lists, attribute values and classes come from the class-system
    // manager.
    OV_ClassSystemDelegateSource::install();
    OV_ItemObject *binding = &mainWindowEditor().itemObject();
    // The binding gets its table object here, before loadUi or setEditorArticle hands it any
    // article.
    binding->setTableObject(Orvelo_Artikel_Db_Object::instance());
    connect(binding, &OV_ItemObject::localActionEvent, this, &MainWindow::localActionEvent);
    connect(binding, &OV_ItemObject::massDataChange, this, &MainWindow::massDataChange);
    connect(binding, &OV_ItemObject::massDataChangeCheckBox, this, &MainWindow::massDataChangeCheckBox);
    connect(binding, &OV_ItemObject::customAction, this, &MainWindow::UICustomAction);
    connect(binding, &OV_ItemObject::mimeDataDroped, this, &MainWindow::UIMimeDataDroped);
    connect(binding, &OV_ItemObject::dropImageData, this, &MainWindow::dropImage);
    connect(binding, &OV_ItemObject::currentClassificationChanged, this, &MainWindow::currentClassificationChanged);
    connect(binding, &OV_ItemObject::treeViewDoubleClickWithWidget, this, &MainWindow::treeViewDoubleClick);
    connect(binding, &OV_ItemObject::tableViewDoubleClicked, this, &MainWindow::tableViewDoubleClicked);
    // Queued: the list may re-sort or re-filter its rows, which must not
    // change the editor's article while the binding is still saving.
    connect(binding, &OV_ItemObject::articleStored, this, &MainWindow::articleStored, Qt::QueuedConnection);
    connect(binding, &OV_ItemObject::articleBAandVPEChanged, this, &MainWindow::articleBAandVPEChanged,
            Qt::QueuedConnection);
}

UIWidgetsDialog *MainWindow::guiEditor() const
{
    return m_pGuiEditor.data();
}

void MainWindow::openGuiEditor()
{
    // The dialog is created at the first opening and reused afterwards. The connection belongs
    // inside this block: made on each opening, it would run updateUi several times for one
    // updateLayout signal.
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

// Starts a fresh build of the editor. The old pages go first, then the language model, tab widget
// and view states are handed over before beginLoadUi reads the UI description. When that returns
// false, the timer is not started and the tabs stay empty.
void MainWindow::loadUi()
{
    MainController *controller = MainController::instance();
    ORVUi &editor = controller->ui();
    // A failed load leaves no editor at all.
    editor.clearEditor(ui->ArtikelTab);
    editor.setLanguageModel(&controller->languageFilterModel());
    editor.setEditorTabWidget(ui->ArtikelTab);
    editor.loadViewStates();
    if (!editor.beginLoadUi(ui->ArtikelTab, ORVUi::defaultUiFileName()))
        return;
    // While the article list is still loading, the first page waits and startEditorBuildAfterList
    // starts the timer instead. Otherwise the timer starts at once.
    m_editorWaitsForList = listModel()->isLoading();
    if (!m_editorWaitsForList)
        m_editorPageTimer.start();
}

void MainWindow::startEditorBuildAfterList()
{
    // The flag lets one waiting build through and is then reset, so further calls do not start the
    // page timer until loadUi sets it again.
    if (!m_editorWaitsForList)
        return;
    m_editorWaitsForList = false;
    m_editorPageTimer.start();
}

bool MainWindow::editorBuildPending() const
{
    return mainWindowEditor().buildPending();
}

// Builds one page per call. As long as buildNextPage returns true the timer is started again,
// which returns control to the event loop between pages. When it returns false, the article that
// became current in the meantime is bound, since setEditorArticle only remembered it during the
// build.
void MainWindow::buildEditorPage()
{
    ORVUi &editor = mainWindowEditor();
    // A rebuild or the window's end stopped this build.
    if (!editor.buildPending())
        return;
    if (editor.buildNextPage())
        m_editorPageTimer.start();
    else
        setEditorArticle(m_pCurrentArticle);
}

// Rebuilds the editor in a single pass with buildTabs, unlike the timed build of loadUi, then puts
// back the view states, the article and the open tab.
void MainWindow::updateUi()
{
    ORVUi &editor = mainWindowEditor();
    const int page = ui->ArtikelTab->currentIndex();
    // Persistent, because the queued call below runs later: the index follows its row if the list
    // is re-sorted and turns invalid if the row is removed.
    const QPersistentModelIndex current(ui->tvArticles->currentIndex());
    editor.clearEditor(ui->ArtikelTab);
    editor.buildTabs(ui->ArtikelTab);
    editor.restoreViewStates();
    if (current.isValid()) {
        // Queued: runs once the rebuilt editor is in place.
        QMetaObject::invokeMethod(
            this,
            [this, current] {
                // Tested a second time because the row may have vanished between queuing and
                // running; then nothing is shown again from here.
                if (current.isValid())
                    currentArticleChanged(current, QModelIndex());
            },
            Qt::QueuedConnection);
    } else {
        // With no current row in the list there is nothing to show again, so the binding is given
        // a null article.
        setEditorArticle(nullptr);
    }
    // The tab is restored by position, not by name. If the new layout has fewer tabs, say index 5
    // of only 4, Qt ignores the call and the current tab stays.
    ui->ArtikelTab->setCurrentIndex(page);
}

void MainWindow::UICustomAction(int actionId)
{
    // An id that matches none of these branches has no effect here.
    if (actionId == OV_Actions::SelectEclassLanguage)
        selectEclassLanguages();
    else if (actionId == OV_Actions::SelectEclass)
        selectEClass();
    else if (actionId == OV_Actions::GenerateOrveloImage)
        generateOrveloImage();
    else if (actionId == OV_Actions::AddImages)
        importImages();
}

void MainWindow::selectEclassLanguages()
{
    MainController *controller = MainController::instance();
    KQ_LaguageListFilterProxyModel &languages = controller->languageFilterModel();
    // The proxy model is the controller's shared one, the same that loadUi gives to the editor.
    // Its ticks are therefore first set to the stored ECLASS languages, so the dialog does not
    // open with ticks left by another use.
    languages.setCheckedLanguages(controller->eclassLanguages());
    OV_SelectLanguagesDlg dialog(this);
    dialog.setModel(&languages);
    dialog.setShowTranslationsInColumns(controller->eclassLanguagesAsColumns());
    // Cancel puts the ticks back and keeps the stored choice.
    if (dialog.exec() != QDialog::Accepted)
        return;
    controller->setEclassLanguages(languages.checkedLanguages());
    // Accepting always switches the column display on, whatever value the dialog was opened with.
    // Both settings are set before saveSettings() so that they are stored together.
    controller->setEclassLanguagesAsColumns(true);
    controller->saveSettings();
    // Only tree views are expanded; other item views in the returned list are skipped by the cast.
    for (QAbstractItemView *view : mainWindowEditor().treeViews()) {
        if (auto *tree = qobject_cast<QTreeView *>(view))
            tree->expandAll();
    }
}

void MainWindow::showCurrentArticleAgain()
{
    setEditorArticle(m_pCurrentArticle);
}

// Makes the article current and shows it. The pointer is kept, not a copy, so the article must
// outlive its time as the current one. Null is allowed and takes the same path, which is how
// updateUi empties the editor.
void MainWindow::setEditorArticle(Orvelo_Artikel *article)
{
    // Stored before the pending check, because the last step of buildEditorPage reads this member
    // to find out what to bind.
    m_pCurrentArticle = article;
    // An editor still being built shows the article once it is complete.
    if (editorBuildPending())
        return;
    MainController *controller = MainController::instance();
    OV_ItemObject &binding = controller->ui().itemObject();
    // The return value is not used. The call comes before flagEntries() is read below and is left
    // out when there is no article to show.
    if (article)
        controller->flagEntriesModel();
    // The flag entries are handed over before the article, so they are in place when setArticle
    // runs.
    binding.setFlagEntries(controller->flagEntries());
    binding.setArticle(article, Orvelo_Artikel::idFieldId());
}

// ---- local actions ----

void MainWindow::localActionEvent(const QString &dataDefId, const QString &, OV_DataDefinitionParameterList *pParamList,
                                  int actionId, QWidget *pWidget)
{
    // The actions below work on or from the bound article, so without one they are dropped
    // silently. During a timed build the binding may lag behind m_pCurrentArticle, and it is the
    // binding that counts here.
    if (!mainWindowEditor().itemObject().article())
        return;
    if (actionId == OV_Actions::AutoCreateText)
        area<OV_MainWindowTextGenerationArea>()->autoCreateText(dataDefId, pParamList, pWidget);
    else if (actionId == OV_Actions::BulkAutoCreateText)
        bulkCreateTexts(dataDefId);
    else if (actionId == OV_Actions::CopyEClassValues)
        copyAttributeValues(pWidget);
    else if (actionId == OV_Actions::RemoveClassValue)
        removeClassificationValues(pWidget);
    else if (actionId == OV_Actions::InsertMultivalentValues)
        insertMultivalentValue(pWidget);
    else if (actionId == OV_Actions::CopyEClassClass)
        copyClassification(pWidget, false);
    else if (actionId == OV_Actions::CopyEClassClassWithValues)
        copyClassification(pWidget, true);
    else if (actionId == OV_Actions::InsertDeleteEntry)
        insertDeleteEntries(dataDefId);
    else if (actionId == OV_Actions::CopyListItems) {
        auto *view = qobject_cast<OV_TableView *>(pWidget);
        if (!view)
            return;
        // The records are copied out of the view, because the confirmation box runs an event loop
        // in which the pointers from selectedItems() need not stay valid.
        QList<OrveloItem> items;
        for (const OrveloItem *item : view->selectedItems())
            if (item)
                items.append(*item);
        // Flags are copied by their ids, other lists as whole records. The comparison ignores
        // case, so "Flags" and "flags" both take the flag path.
        if (view->dataDefId().toUpper() == QLatin1String("FLAGS"))
            copyFlags(items);
        else
            copyItems(items);
    }
}

// Common gate of copyItems and copyFlags: true only when there are items, at least one article is
// marked and the user answers Yes. Each missing part gets its own message, the items first.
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
    // The marked ids are read after the confirmation, so the copy uses the marks as they stand
    // now. The editor's article is passed along with the targets.
    const OV_ArticleOpResult result
        = copier.copyItems(listProxy()->checkedArticleIds(), items, mainWindowEditor().itemObject().article());
    // A result with nothingToDo is not treated as an error and raises no box. The list is reloaded
    // in every case, after a failure as well.
    if (!result.ok && !result.nothingToDo)
        QMessageBox::critical(this, tr("Error"), tr("Error: %1").arg(result.error));
    reloadArticleList();
}

void MainWindow::copyFlags(const QList<OrveloItem> &items)
{
    if (!confirmCopy(int(items.size())))
        return;
    // A negative field number means the Id field is not known. Each id then counts as null and the
    // copier receives an empty list.
    const int idField = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("Flags"), QStringLiteral("Id"));
    QList<QUuid> flagIds;
    for (const OrveloItem &item : items) {
        const QUuid id = idField < 0 ? QUuid() : item.value(idField).toUuid();
        // Null and repeated ids are dropped while the order is kept: A, null, A, B becomes A, B.
        if (!id.isNull() && !flagIds.contains(id))
            flagIds.append(id);
    }
    OV_ArticleCopier copier;
    const OV_ArticleOpResult result = copier.copyFlags(listProxy()->checkedArticleIds(), flagIds, m_currentArticleId);
    if (!result.ok && !result.nothingToDo)
        QMessageBox::critical(this, tr("Error"), result.error);
}

// Applies the selected classification rows to the marked articles, with their attributes or, when
// withValues is false, with the attribute list emptied. The rows travel in a template article, so
// one mass change covers all of them.
void MainWindow::copyClassification(QWidget *pWidget, bool withValues)
{
    if (listProxy()->checkedCount() == 0) {
        QMessageBox::information(this, OV_MassDataChange::noSelectionTitle(), OV_MassDataChange::noSelectionMessage());
        return;
    }
    // The classification table of the editor; its rows carry the article's
    // classification records.
    auto *view = qobject_cast<OV_TableView *>(pWidget);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model))
        model = proxy->sourceModel();
    // This also ends the call for a control that is no table view, since its model is null; from
    // here on view can be used without a further test.
    if (!qobject_cast<OV_UiClassSystemClassesModel *>(model))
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
        // The row is detached before its attribute list may be emptied, because the editor still
        // shows the record it was copied from.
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

// Copies the attributes selected in the tree, with their values, to the marked articles. It finds
// the class and system of the shown classification, collects the attributes that have values,
// keeps the marked articles in the same class, and applies a template holding one classification
// with those attributes.
void MainWindow::copyAttributeValues(QWidget *pWidget)
{
    QModelIndexList selected;
    OV_ClassificationAttributeModel_2 *model = mainWindowEditorAttributes(pWidget, &selected);
    const OrveloItem *article = mainWindowEditor().itemObject().article();
    if (!model || !article)
        return;
    // The classification row whose attributes the tree shows.
    const QUuid classificationId = model->parentValue().toUuid();
    QString groupId;
    QString system;
    for (const OrveloItem &row : article->list(mainWindowEditorClassification)) {
        // A null id must not match a row that has no id either. Without a match groupId stays
        // empty and the action ends below.
        if (!classificationId.isNull() && row.value(QStringLiteral("Id")).toUuid() == classificationId) {
            groupId = row.value(QStringLiteral("GroupId")).toString();
            system = row.value(QStringLiteral("System")).toString();
            break;
        }
    }
    if (groupId.isEmpty())
        return;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const int classificationNo = manager->dataDefNo(mainWindowEditorClassification);
    const int attributesNo = manager->dataDefNo(mainWindowEditorClassAttributes);
    const int valuesNo = manager->dataDefNo(QStringLiteral("ClassAttribValues"));
    if (classificationNo < 0 || attributesNo < 0)
        return;
    QList<OrveloItem> attributes;
    // The loop variable is a copy, so replacing its value list does not touch the tree's own
    // record.
    for (OrveloItem attribute : model->attributeRecords(mainWindowEditorRows(selected))) {
        if (valuesNo < 0)
            break;
        // The tree holds the shown languages only: the values of the
        // others are copied as well.
        QList<OrveloItem> stored;
        // When the stored values cannot be read or there are none, the values already in the
        // record are kept.
        if (mainWindowEditorStoredValues(attribute.value(QStringLiteral("Id")).toUuid(), &stored) && !stored.isEmpty())
            attribute.setList(valuesNo, stored);
        // An attribute without any value is left out, so an empty selection cannot turn into a
        // change on the targets.
        if (!attribute.list(valuesNo).isEmpty())
            attributes.append(attribute);
    }
    if (attributes.isEmpty())
        return;
    // Only the marked articles classified in the same class of the same
    // system take the values.
    QList<Orvelo_Artikel> marked;
    Orvelo_Artikel_Db_Object *table = Orvelo_Artikel_Db_Object::instance();
    const QList<QUuid> markedIds = listProxy()->checkedArticleIds();
    if (markedIds.isEmpty())
        return;
    if (!table->selectByIds(markedIds, marked, true)) {
        QMessageBox::critical(this, tr("Error"), mainWindowEditorQuotedError(table->lastError()));
        return;
    }
    QList<QUuid> targets;
    for (const Orvelo_Artikel &candidate : std::as_const(marked)) {
        for (const OrveloItem &row : candidate.list(classificationNo)) {
            // The first row of the wanted system decides, and the break below ends the search.
            // With system S1 and group G1, the rows (S2,G1), (S1,G7), (S1,G1) are no target: the
            // first is skipped and the second has another group.
            if (row.value(QStringLiteral("System")).toString() != system)
                continue;
            if (row.value(QStringLiteral("GroupId")).toString() == groupId)
                targets.append(candidate.id());
            break;
        }
    }
    if (targets.isEmpty())
        return;
    // GroupId and System name the classification the values belong to; they equal those each
    // target was chosen by.
    OrveloItem classification(mainWindowEditorClassification);
    classification.setValue(QStringLiteral("GroupId"), groupId);
    classification.setValue(QStringLiteral("System"), system);
    classification.setList(attributesNo, attributes);
    Orvelo_Artikel templateArticle;
    templateArticle.addToListSequenced(classificationNo, &classification);
    OV_MassDataChange change;
    const OV_ArticleOpResult result = change.apply(targets, templateArticle);
    if (!result.ok && !result.nothingToDo)
        QMessageBox::critical(this, tr("Error"), mainWindowEditorQuotedError(result.error));
}

void MainWindow::removeClassificationValues(QWidget *widget)
{
    QModelIndexList selected;
    // Reduced to one index per row, so a row selected across several columns is handed to the
    // model once.
    if (OV_ClassificationAttributeModel_2 *model = mainWindowEditorAttributes(widget, &selected))
        model->removeAttributeValues(mainWindowEditorRows(selected));
}

void MainWindow::insertMultivalentValue(QWidget *pWidget)
{
    QModelIndexList selected;
    OV_ClassificationAttributeModel_2 *model = mainWindowEditorAttributes(pWidget, &selected);
    if (!model || selected.isEmpty())
        return;
    // The cell itself is needed, not just its row, because its column determines the language to
    // edit.
    const QModelIndex first = selected.first();
    const QList<OrveloItem> records = model->attributeRecords({first});
    if (records.isEmpty())
        return;
    const OrveloItem &attribute = records.first();
    // The language is asked for the column one to the right of the selected cell: column 2 asks
    // for column 3. An empty answer means no language belongs there and ends the action.
    const QString language = model->languageOfColumn(first.column() + 1);
    if (language.isEmpty())
        return;
    // The attribute's values in every language.
    QList<OrveloItem> values;
    // The result is ignored on purpose of the next test: a failed read leaves the list empty and
    // leads to the same message as an attribute without values.
    mainWindowEditorStoredValues(attribute.value(QStringLiteral("Id")).toUuid(), &values);
    if (values.isEmpty()) {
        QMessageBox::information(this, tr("First single entry"), tr("Please set first a unique entry."));
        return;
    }
    const OV_ClassificationAttributeValueModel *allowed =
        OV_ClassSystemManager::instance()->valueModelForAttribute(attribute.value(QStringLiteral("AttributeId")).toString());
    // Exactly these two codes mark a yes/no attribute. A list with a third code passes, as does an
    // attribute for which no value model is found.
    if (allowed && allowed->valueCount() == 2 && allowed->hasCode(QStringLiteral("CAA017"))
        && allowed->hasCode(QStringLiteral("CAA016"))) {
        QMessageBox::information(this, tr("No yes no field"), tr("Yes/No attributes cannot be multivalent!"));
        return;
    }
    // The dialog edits the values of the column's language and writes them
    // itself; the tree shows the stored state again afterwards.
    QList<OrveloItem> languageValues;
    for (const OrveloItem &value : std::as_const(values))
        if (value.value(QStringLiteral("Language")).toString() == language)
            languageValues.append(value);
    {
        // The surrounding block destroys the dialog before the tree is refreshed. The dialog's
        // result is not looked at, so the refresh follows a cancelled dialog too.
        OV_MultivalentValuesDialog dialog(attribute, attribute.value(QStringLiteral("Id")).toUuid(), language,
                                          languageValues, this);
        dialog.exec();
    }
    model->updateModelData();
}

void MainWindow::treeViewDoubleClick(QWidget *widget)
{
    QModelIndexList selected;
    OV_ClassificationAttributeModel_2 *model = mainWindowEditorAttributes(widget, &selected);
    if (!model || selected.isEmpty())
        return;
    const auto *attribute = static_cast<const OV_ClassificationAttribute_2 *>(model->itemFor(selected.first()));
    // Only an attribute that already has several values opens the dialog on a double click; for
    // any other the InsertMultivalentValues action is the way in.
    if (attribute && attribute->hasSeveralValues())
        insertMultivalentValue(widget);
}

// Remembers the row that selectEClass later reads the system from and writes the chosen class
// into.
void MainWindow::currentClassificationChanged(const QModelIndex &current)
{
    m_classificationEntry = current;
}

void MainWindow::selectEClass()
{
    if (!m_classificationEntry.isValid())
        return;
    const QModelIndex entry = m_classificationEntry;
    const QUuid systemId = entry.data(OV_UiClassSystemClass::FieldSystemId).toUuid();
    if (systemId.isNull()) {
        QMessageBox::information(this, tr("eClasses not imported"), tr("E-class version not imported"));
        return;
    }
    // One dialog is kept and reused. The system can differ from call to call, so loadEClasses runs
    // each time, even right after construction.
    if (!m_pEClasses)
        m_pEClasses = new OV_EClasses(systemId, this);
    m_pEClasses->loadEClasses(systemId);
    m_pEClasses->exec();
    const QString code = m_pEClasses->selectedClassCode();
    // The entry is tested again because exec() runs an event loop in which its row may have
    // disappeared.
    if (code.isEmpty() || !m_classificationEntry.isValid())
        return;
    // An index gives out its model as const; the cast is needed to write the class code into
    // column 2 of the entry's row. The binding is then told directly that the class has changed.
    auto *model = const_cast<QAbstractItemModel *>(m_classificationEntry.model());
    model->setData(m_classificationEntry.sibling(m_classificationEntry.row(), 2), code,
                   OV_UiClassSystemClass::FieldClassCode);
    mainWindowEditor().itemObject().sl_classificationClassChanged(m_classificationEntry);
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

// Shared by both mass-change slots. It returns true once the change has been run, even if it
// reported an error, and false when nothing is marked, the user declines or no article is bound.
// The check box slot reloads the list on true.
bool MainWindow::runMassDataChange(const QString &dataDefId, const QString &parentDataDefId,
                                   OV_DataDefinitionParameterList *pParameterList, const QString &input_value,
                                   bool checkBox)
{
    OV_MassDataChange::Request request;
    request.dataDefId = dataDefId;
    request.parentDataDefId = parentDataDefId;
    request.inputValue = input_value;
    request.checkBox = checkBox;
    // Only the first parameter of the list is passed on; without one the request keeps its initial
    // parameter value.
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

// ---- reference-list entries ----

void MainWindow::insertDeleteEntries(const QString &dataDefId)
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    if (!m_pCurrentArticle) {
        QMessageBox::critical(this, tr("No product selected"), tr("No Product is selected. Please select a product."));
        return;
    }
    MainController *controller = MainController::instance();
    {
        // The dialog works on the current article and the controller's list model, and the block
        // destroys it before the list is reloaded.
        insertDeleteEntriesDialog dialog(dataDefId, m_currentAssortmentId, m_assortmentIdColumn, *m_pCurrentArticle,
                                         &controller->articleListModel(), &controller->assortmentCache());
        dialog.exec();
    }
    // The marks are cleared and the list reloaded however the dialog was closed.
    listProxy()->clearChecked();
    reloadArticleList();
}

void MainWindow::tableViewDoubleClicked(const QString &dataDefId)
{
    // The names are in capitals because the id is converted before the lookup: "Komponenten"
    // matches KOMPONENTEN. Double clicks in other tables do nothing here.
    static const QStringList referenceLists{QStringLiteral("KOMPONENTEN"), QStringLiteral("CROSS_SELLING"),
                                            QStringLiteral("CROSSSELLING"), QStringLiteral("ZUBEHOER"),
                                            QStringLiteral("ZUBEHOEREAN"), QStringLiteral("HAUPTARTIKEL")};
    if (referenceLists.contains(dataDefId.toUpper()))
        insertDeleteEntries(dataDefId);
}
