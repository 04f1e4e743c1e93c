// The article list's context menu and the deletion and recovery of the
// selected articles.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleDeletion.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "gui/articlelist/DeleteArticlesDlg.h"
#include "gui/articlelist/OV_AssortmentDelegate.h"
#include "gui/articlelist/addArticleDialog.h"
#include "gui/articlelist/selectAssortmentAddArticleDialog.h"
#include "gui/shoppreview/ShopPreviewDialog.h"

#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

// One entry of the context menu, kept as data. The builder walks the table from top to bottom, so
// the order of the rows is the order in the menu.
struct ArticleMenuItem
{
    // Source text, not a translation: QT_TRANSLATE_NOOP only marks the literal, and tr() looks it
    // up when a menu is built.
    const char *text;
    // Stored in the action's data and handed to runArticleMenuEntry, so it ties the visible text
    // to its handler.
    int entry;
    bool separatorBefore;
    // When false, the text goes into the menu as it stands through fromLatin1 and so has to be
    // Latin-1.
    bool translated;
};

// A new entry needs a row here and a case in runArticleMenuEntry. Without the case the choice
// falls through to the default branch and merely repaints the list.
const ArticleMenuItem articleMenuItems[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Add Products To Assortment"), MainWindow::MenuAddToAssortment, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Delete Products"), MainWindow::MenuDelete, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Recover Products"), MainWindow::MenuRecover, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable edit product"), MainWindow::MenuEnableEdit, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "eClass Migration"), MainWindow::MenuEClassMigration, false, true},
    {"Clean up lists", MainWindow::MenuCleanUpLists, false, false},
    {QT_TRANSLATE_NOOP("MainWindow", "Export selected rows as csv"), MainWindow::MenuExportSelectedCsv, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Shop preview"), MainWindow::MenuShopPreview, true, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Update Data Status"), MainWindow::MenuUpdateDataStatus, true, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Mark Selected Products"), MainWindow::MenuMarkSelected, true, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Mark Shown Products"), MainWindow::MenuMarkShown, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Unmark All Products"), MainWindow::MenuUnmarkAll, false, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Expand All"), MainWindow::MenuExpandAll, true, true},
    {QT_TRANSLATE_NOOP("MainWindow", "Collpase All"), MainWindow::MenuCollapseAll, false, true}};

// A function rather than a constant, so that tr() runs when a box opens and uses the translator
// installed by then.
QString deleteTitle()
{
    return MainWindow::tr("Orvelo Itemvault - delete products");
}

QString restoreTitle()
{
    return MainWindow::tr("Orvelo Itemvault - restore products");
}

} // namespace

// ---- selection ----

QModelIndexList MainWindow::selectedListRows() const
{
    // The view's selection speaks in proxy indexes. They are mapped here, so callers get indexes
    // of the list model and must not pass them to the view unmapped.
    QModelIndexList rows;
    for (const QModelIndex &index : ui->tvArticles->selectionModel()->selectedRows(0))
        rows << listProxy()->mapToSource(index);
    return rows;
}

// Gives the distinct, non-null ids in the order of the selection: rows with the ids A, B, A and
// null yield A, B. The result can therefore be shorter than the number of selected rows.
QList<QUuid> MainWindow::selectedArticleIds() const
{
    QList<QUuid> ids;
    for (const QModelIndex &row : selectedListRows()) {
        const QUuid id = row.data(OV_ArticleListItem::FieldId).toUuid();
        if (!id.isNull() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// ---- context menu ----

QMenu *MainWindow::buildArticleContextMenu()
{
    // Created without a parent, so the caller owns the menu and has to delete it.
    auto *menu = new QMenu;
    for (const ArticleMenuItem &item : articleMenuItems) {
        if (item.separatorBefore)
            menu->addSeparator();
        QAction *action = menu->addAction(item.translated ? tr(item.text) : QString::fromLatin1(item.text));
        action->setData(item.entry);
    }
    const QList<QAction *> actions = menu->actions();
    // Finds an action by its entry number. Separators are skipped because they carry no entry. The
    // result is null for a number that has no row in the table, and the calls below use it
    // directly, so the entries named there must stay in the table.
    const auto entryAction = [&actions](int number) {
        for (QAction *a : actions) {
            if (!a->isSeparator() && a->data().toInt() == number)
                return a;
        }
        return static_cast<QAction *>(nullptr);
    };
    entryAction(MenuShopPreview)->setEnabled(ui->tvArticles->selectionModel()->selectedRows(0).size() == 1);
    // A deleted current article disables its editor: adding and deleting
    // wait until editing is enabled again.
    const bool editable = ui->ArtikelTab->isEnabled();
    entryAction(MenuAddToAssortment)->setEnabled(editable);
    entryAction(MenuDelete)->setEnabled(editable);
    entryAction(MenuCleanUpLists)->setEnabled(editable);
    entryAction(MenuEClassMigration)->setEnabled(editable);
    // Offered exactly when the four entries above are not. Choosing it enables the tab again, and
    // the next menu then offers those four.
    entryAction(MenuEnableEdit)->setEnabled(!editable);
    // One selected row of a view with the status column, calculated here.
    QAction *dataStatus = entryAction(MenuUpdateDataStatus);
    // All three conditions must hold: the current view shows the column, dataStatusAvailable()
    // agrees, and exactly one row is selected. Two selected rows turn the entry off even in a
    // suitable view.
    const bool dataStatusOffered = m_viewHasDataStatusColumn && dataStatusAvailable()
        && ui->tvArticles->selectionModel()->selectedRows(0).size() == 1;
    dataStatus->setEnabled(dataStatusOffered);
    dataStatus->setToolTip(dataStatusOffered ? tr("Update data status of the product")
                                             : tr("Your view has to have the pflegestatus column to see the result!"));
    return menu;
}

void MainWindow::ShowAddDeleteProductContextMenu(const QPoint &pos)
{
    // The menu has to outlive exec(), because the chosen action belongs to it and its data is read
    // afterwards.
    std::unique_ptr<QMenu> menu(buildArticleContextMenu());
    // exec() blocks until the menu closes and returns null when nothing was chosen. In that case
    // just the counter below is refreshed.
    if (QAction *chosen = menu->exec(ui->tvArticles->mapToGlobal(pos))) {
        const int entry = chosen->data().toInt();
        // The list clean-up without a selected row and the preview without
        // one row with an id do nothing at all.
        if (entry == MenuCleanUpLists && selectedArticleIds().isEmpty())
            return;
        if (entry == MenuShopPreview && !singleSelectedArticle())
            return;
        runArticleMenuEntry(entry);
    }
    // During a load the counter is left alone, since loadArticleFinished sets it once the rows are
    // in.
    if (!listModel()->isLoading())
        showArticleCount();
}

void MainWindow::runArticleMenuEntry(int entry)
{
    switch (entry) {
    case MenuAddToAssortment:
        addSelectedToAssortment();
        break;
    case MenuDelete:
        deleteArticles();
        break;
    case MenuRecover:
        restoreSelectedProducts();
        break;
    case MenuEnableEdit:
        ui->ArtikelTab->setEnabled(true);
        break;
    case MenuCleanUpLists:
        cleanUpSelectedProductsLists();
        break;
    case MenuEClassMigration:
        startMigrationForMarked();
        break;
    case MenuExportSelectedCsv:
        exportSelectedRowsCsv();
        break;
    case MenuUpdateDataStatus:
        updateSelectedDataStatus();
        break;
    case MenuShopPreview:
        showShopPreview();
        break;
    case MenuMarkSelected:
        // selectedIndexes() holds an index for every selected cell, not one per row, so the proxy
        // gets several indexes of the same row when several columns are shown.
        listProxy()->checkIndexes(ui->tvArticles->selectionModel()->selectedIndexes());
        break;
    case MenuMarkShown:
        // The selection serves as the carrier here: everything is selected, marked and deselected
        // again. What the user had selected before is lost.
        ui->tvArticles->selectAll();
        listProxy()->checkIndexes(ui->tvArticles->selectionModel()->selectedIndexes());
        ui->tvArticles->clearSelection();
        break;
    case MenuUnmarkAll:
        listProxy()->clearChecked();
        break;
    case MenuExpandAll:
        ui->tvArticles->expandAll();
        break;
    case MenuCollapseAll:
        ui->tvArticles->collapseAll();
        break;
    default:
        break;
    }
    // Reached after every case, the default included, so a changed mark is painted without waiting
    // for the next event in the list.
    ui->tvArticles->viewport()->update();
}

// Shared by the context menu and showShopPreview. One selected row is not enough: a row whose id
// is null is refused too.
bool MainWindow::singleSelectedArticle() const
{
    const QModelIndexList rows = selectedListRows();
    return rows.size() == 1 && !rows.first().data(OV_ArticleListItem::FieldId).toUuid().isNull();
}

void MainWindow::showShopPreview()
{
    // After this check the selection holds exactly one row, which makes first() below valid.
    if (!singleSelectedArticle())
        return;
    const QUuid id = selectedListRows().first().data(OV_ArticleListItem::FieldId).toUuid();
    ShopPreviewDialog dialog(this);
    dialog.setWindowFlag(Qt::Window);
    // The cache and the media controller are passed as pointers to the controller's own objects.
    // Both are set before showArticle() names the article to display.
    dialog.setArticleCache(&MainController::instance()->articleCache());
    dialog.setMediaController(&MainController::instance()->importMediaController());
    dialog.showArticle(id);
    dialog.exec();
}

void MainWindow::addSelectedToAssortment()
{
    // Works on rows instead of ids because the base article id and the EAN have to be read from
    // each row.
    const QModelIndexList rows = selectedListRows();
    if (QMessageBox::question(this, tr("Orvelo Itemvault - add product(s) to assortment"),
                              tr("Do you really want to add the %1 selected product(s) to an assortment?")
                                  .arg(rows.size()))
        != QMessageBox::Yes)
        return;
    // Pool article id -> EAN; a row of another assortment names its pool article.
    QHash<QUuid, QString> articles;
    for (const QModelIndex &row : rows) {
        QUuid key = row.data(OV_ArticleListItem::FieldBaseArticleId).toUuid();
        if (key.isNull())
            key = row.data(OV_ArticleListItem::FieldId).toUuid();
        // Rows that lead to the same pool article share one entry, and the later row's EAN wins.
        // If pool article P and a row based on P are both selected, the question above says 2
        // while the hash holds one entry.
        articles.insert(key, row.data(OV_ArticleListItem::FieldEan).toString());
    }
    if (articles.isEmpty())
        return;
    selectAssortmentAddArticleDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.setAssortmentModel(&MainController::instance()->assortmentProxyModel());
    dialog.setArticles(articles);
    // Just the tree of the receiving assortment is dropped from the cache; trees of other
    // assortments stay. The connection ends with the dialog, which lives on the stack.
    connect(&dialog, &selectAssortmentAddArticleDialog::articlesAdded, this,
            [this](QUuid assortmentId) { listModel()->dropCachedTree(assortmentId); });
    dialog.exec();
}

// ---- new article ----

void MainWindow::on_addArticle_btn_clicked()
{
    addArticleDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.setAssortmentId(m_currentAssortmentId);
    // Every cached tree may hold the pool article's old state.
    connect(&dialog, &addArticleDialog::articleAdded, this, [this](QUuid assortmentId) {
        // The cache is emptied before the load, so that the load cannot be served from a tree that
        // lacks the new article.
        listModel()->clearTreeCache();
        listModel()->loadAssortment(assortmentId);
    });
    dialog.exec();
    // The slot above may have started a load that is still running. Its end sets the counter then.
    if (!listModel()->isLoading())
        showArticleCount();
}

// ---- deletion ----

void MainWindow::on_deleteArticle_btn_clicked()
{
    deleteArticles();
}

void MainWindow::deleteArticles()
{
    const QList<QUuid> ids = selectedArticleIds();
    // Also true when rows are selected but none of them has an id.
    if (ids.isEmpty()) {
        QMessageBox::critical(this, tr("Orvelo Itemvault - Delete product(s)"),
                              tr("Please choose product(s) to delete."));
        return;
    }
    QMessageBox box(QMessageBox::Question, deleteTitle(),
                    tr("Do you really want to delete the %1 selected product(s)?")
                        .arg(ui->tvArticles->selectionModel()->selectedRows(0).size()),
                    QMessageBox::NoButton, this);
    QPushButton *flag = box.addButton(tr("Set delete flag"), QMessageBox::ActionRole);
    QPushButton *remove = box.addButton(tr("Permanently delete"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::NoRole);
    // Cancel is the default button, so pressing Enter by mistake deletes nothing.
    box.setDefaultButton(cancel);
    box.exec();
    // Buttons are compared by pointer. Cancel and closing the box match neither branch, so both
    // end without a change. The second question appears just for permanent deletion, because &&
    // evaluates it last.
    if (box.clickedButton() == flag) {
        setDeleteFlagOn(ids);
    } else if (box.clickedButton() == remove
               && QMessageBox::question(this, tr("Delete"), tr("Are you sure?\nThis cannot be undone!"))
                      == QMessageBox::Yes) {
        deletePermanently(ids);
    }
}

// Lists the articles found by loadByBaseArticleIds for the given ids and lets the user decide. It
// uses a model of its own, so the main list keeps its rows while the dialog is open.
bool MainWindow::confirmDependants(const QList<QUuid> &ids)
{
    DeleteArticlesDlg dialog;
    // Columns and delegate are set to match the main list's view before the rows are loaded.
    m_articleListModel.setFieldList(m_viewFields);
    dialog.setModel(&m_articleListModel);
    dialog.setAssortmentColumn(m_assortmentDelegateColumn, m_pAssortmentDelegate);
    m_articleListModel.loadByBaseArticleIds(ids);
    // Rejecting or closing the dialog counts as a no, and setDeleteFlagOn then stops before
    // anything is written.
    return dialog.exec() == QDialog::Accepted;
}

void MainWindow::setDeleteFlagOn(const QList<QUuid> &ids)
{
    if (!confirmDependants(ids))
        return;
    OV_ArticleDeletion deletion;
    const OV_ArticleOpResult result = deletion.setDeleteFlag(ids);
    if (!result.ok) {
        QMessageBox::critical(this, deleteTitle(), tr("Nothing was deleted: %1").arg(result.error));
        return;
    }
    // The list follows the ids the operation reports back, not the ids that were requested. The
    // count in the message comes from the same result.
    followDeletion(result.ids, false);
    QMessageBox::information(this, deleteTitle(),
                             tr("%1 product(s) flagged as deleted.").arg(result.ids.size()));
}

void MainWindow::deletePermanently(const QList<QUuid> &ids)
{
    OV_ArticleDeletion deletion;
    const OV_ArticleOpResult result = deletion.deletePermanently(ids);
    // Blocked articles are reported whether or not the rest succeeded. With 2 blocked and ok
    // false, the user sees this box alone; with 0 blocked and ok false, the error box below
    // appears instead.
    if (result.blockedBaseArticles > 0)
        QMessageBox::information(this, tr("Not deleted"),
                                 OV_ArticleDeletion::blockedMessage(result.blockedBaseArticles));
    if (!result.ok) {
        if (result.blockedBaseArticles == 0)
            QMessageBox::critical(this, deleteTitle(), tr("Nothing was deleted: %1").arg(result.error));
        return;
    }
    followDeletion(result.ids, true);
    QMessageBox::information(this, deleteTitle(), tr("%1 product(s) deleted.").arg(result.ids.size()));
}

void MainWindow::followDeletion(const QList<QUuid> &ids, bool permanently)
{
    OV_ArticleDeletion deletion;
    // True when at least one of the two filters for deleted or restorable articles is on, as such
    // rows may then be on display.
    const bool lift = ui->deletedArticle_rb->isChecked() || ui->rbRestorableArticle->isChecked();
    // A failure is reported but does not end the method: the editor and the counter still have to
    // follow the deletion.
    if (!deletion.applyToList(ids, permanently, *listModel(), &MainController::instance()->articleCache(), lift))
        modelError(deletion.lastError(), QString(), -1);
    if (ids.contains(m_currentArticleId))
        setEditorArticle(nullptr);
    showArticleCount();
}

// ---- recovery ----

void MainWindow::restoreSelectedProducts()
{
    const QList<QUuid> ids = selectedArticleIds();
    OV_ArticleCache &cache = MainController::instance()->articleCache();
    // Counts what can be recovered before asking, so the question names that number and not the
    // size of the selection. Ids without a cached article, or with an empty one, are left out.
    int recoverable = 0;
    for (const QUuid &id : ids) {
        const Orvelo_Artikel *article = cache.article(id);
        if (article && !article->id().isNull()
            && OV_ArticleDeletion::isRecoverable(*article, m_currentAssortmentGhKatalog))
            ++recoverable;
    }
    if (recoverable == 0) {
        QMessageBox::critical(this, restoreTitle(), OV_ArticleDeletion::nothingToRestoreMessage());
        return;
    }
    if (QMessageBox::question(this, restoreTitle(), tr("Restore %1 selected products?").arg(recoverable))
        != QMessageBox::Yes)
        return;
    OV_ArticleDeletion deletion;
    // Gets every selected id, not just the counted ones; recover() returns the ids it restored,
    // and the closing message counts those.
    const OV_ArticleOpResult result = deletion.recover(ids, m_currentAssortmentGhKatalog);
    if (!result.ok) {
        // nothingToDo separates a recovery that found nothing to restore from one that failed with
        // an error text.
        QMessageBox::critical(this, restoreTitle(),
                              result.nothingToDo ? OV_ArticleDeletion::nothingToRestoreMessage()
                                                 : tr("Error while executing the SQL: %1").arg(result.error));
        return;
    }
    // The cached copies date from before the recovery. They are dropped first, so that the reload
    // does not show them again.
    cache.removeArticles(result.ids);
    reloadArticleList();
    QMessageBox::information(this, restoreTitle(), tr("%1 product(s) restored.").arg(result.ids.size()));
}
