#include "app/mainwindow/OV_MainWindowArticleActionsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/OV_MainWindowCleanupArea.h"
#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleDeletion.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "gui/articlelist/DeleteArticlesDlg.h"
#include "gui/articlelist/OV_AssortmentDelegate.h"
#include "gui/articlelist/addArticleDialog.h"
#include "gui/articlelist/selectAssortmentAddArticleDialog.h"
#include "gui/shoppreview/ShopPreviewDialog.h"
#include "ui_MainWindow.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

struct ArticleMenuItem
{
    const char *text;
    int entry;
    bool separatorBefore;
    bool translated;
};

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

QString deleteTitle()
{
    return MainWindow::tr("Orvelo Itemvault - delete products");
}

QString restoreTitle()
{
    return MainWindow::tr("Orvelo Itemvault - restore products");
}

OV_ArticleListTreeModel *listModel()
{
    return &MainController::instance()->articleListModel();
}

OV_ArticleListTreeProxyModel *listProxy()
{
    return &MainController::instance()->articleListProxyModel();
}

} // namespace

OV_MainWindowArticleActionsArea::OV_MainWindowArticleActionsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
}

// ---- context menu ----

QMenu *OV_MainWindowArticleActionsArea::buildContextMenu() const
{
    const Ui::MainWindow *ui = window()->form();
    auto *menu = new QMenu;
    for (const ArticleMenuItem &item : articleMenuItems) {
        if (item.separatorBefore)
            menu->addSeparator();
        QAction *action =
            menu->addAction(item.translated ? MainWindow::tr(item.text) : QString::fromLatin1(item.text));
        action->setData(item.entry);
    }
    const QList<QAction *> actions = menu->actions();
    const auto entryAction = [&actions](int number) {
        for (QAction *a : actions) {
            if (!a->isSeparator() && a->data().toInt() == number)
                return a;
        }
        return static_cast<QAction *>(nullptr);
    };
    entryAction(MainWindow::MenuShopPreview)
        ->setEnabled(ui->tvArticles->selectionModel()->selectedRows(0).size() == 1);
    // A deleted current article disables its editor: adding and deleting
    // wait until editing is enabled again.
    const bool editable = ui->ArtikelTab->isEnabled();
    entryAction(MainWindow::MenuAddToAssortment)->setEnabled(editable);
    entryAction(MainWindow::MenuDelete)->setEnabled(editable);
    entryAction(MainWindow::MenuCleanUpLists)->setEnabled(editable);
    entryAction(MainWindow::MenuEClassMigration)->setEnabled(editable);
    entryAction(MainWindow::MenuEnableEdit)->setEnabled(!editable);
    // One selected row of a view with the status column, calculated here.
    QAction *dataStatus = entryAction(MainWindow::MenuUpdateDataStatus);
    const bool dataStatusOffered = window()->viewHasDataStatusColumn() && window()->dataStatusAvailable()
        && ui->tvArticles->selectionModel()->selectedRows(0).size() == 1;
    dataStatus->setEnabled(dataStatusOffered);
    dataStatus->setToolTip(dataStatusOffered
                               ? MainWindow::tr("Update data status of the product")
                               : MainWindow::tr("Your view has to have the pflegestatus column to see the result!"));
    return menu;
}

void OV_MainWindowArticleActionsArea::showContextMenu(const QPoint &pos)
{
    std::unique_ptr<QMenu> menu(buildContextMenu());
    if (QAction *chosen = menu->exec(window()->form()->tvArticles->mapToGlobal(pos))) {
        const int entry = chosen->data().toInt();
        // The list clean-up without a selected row and the preview without
        // one row with an id do nothing at all.
        if (entry == MainWindow::MenuCleanUpLists && window()->selectedArticleIds().isEmpty())
            return;
        if (entry == MainWindow::MenuShopPreview && !singleSelectedArticle())
            return;
        runMenuEntry(entry);
    }
    if (!listModel()->isLoading())
        window()->showArticleCount();
}

void OV_MainWindowArticleActionsArea::runMenuEntry(int entry)
{
    Ui::MainWindow *ui = window()->form();
    switch (entry) {
    case MainWindow::MenuAddToAssortment:
        addSelectedToAssortment();
        break;
    case MainWindow::MenuDelete:
        deleteArticles();
        break;
    case MainWindow::MenuRecover:
        restoreSelectedProducts();
        break;
    case MainWindow::MenuEnableEdit:
        ui->ArtikelTab->setEnabled(true);
        break;
    case MainWindow::MenuCleanUpLists:
        window()->area<OV_MainWindowCleanupArea>()->cleanUpSelectedLists();
        break;
    case MainWindow::MenuEClassMigration:
        window()->startMigrationForMarked();
        break;
    case MainWindow::MenuExportSelectedCsv:
        window()->exportSelectedRowsCsv();
        break;
    case MainWindow::MenuUpdateDataStatus:
        window()->updateSelectedDataStatus();
        break;
    case MainWindow::MenuShopPreview:
        showShopPreview();
        break;
    case MainWindow::MenuMarkSelected:
        listProxy()->checkIndexes(ui->tvArticles->selectionModel()->selectedIndexes());
        break;
    case MainWindow::MenuMarkShown:
        ui->tvArticles->selectAll();
        listProxy()->checkIndexes(ui->tvArticles->selectionModel()->selectedIndexes());
        ui->tvArticles->clearSelection();
        break;
    case MainWindow::MenuUnmarkAll:
        listProxy()->clearChecked();
        break;
    case MainWindow::MenuExpandAll:
        ui->tvArticles->expandAll();
        break;
    case MainWindow::MenuCollapseAll:
        ui->tvArticles->collapseAll();
        break;
    default:
        break;
    }
    ui->tvArticles->viewport()->update();
}

bool OV_MainWindowArticleActionsArea::singleSelectedArticle() const
{
    const QModelIndexList rows = window()->selectedListRows();
    return rows.size() == 1 && !rows.first().data(OV_ArticleListItem::FieldId).toUuid().isNull();
}

void OV_MainWindowArticleActionsArea::showShopPreview()
{
    if (!singleSelectedArticle())
        return;
    const QUuid id = window()->selectedListRows().first().data(OV_ArticleListItem::FieldId).toUuid();
    ShopPreviewDialog dialog(window());
    dialog.setWindowFlag(Qt::Window);
    dialog.setArticleCache(&MainController::instance()->articleCache());
    dialog.setMediaController(&MainController::instance()->importMediaController());
    dialog.showArticle(id);
    dialog.exec();
}

void OV_MainWindowArticleActionsArea::addSelectedToAssortment()
{
    const QModelIndexList rows = window()->selectedListRows();
    if (QMessageBox::question(window(), MainWindow::tr("Orvelo Itemvault - add product(s) to assortment"),
                              MainWindow::tr("Do you really want to add the %1 selected product(s) to an assortment?")
                                  .arg(rows.size()))
        != QMessageBox::Yes)
        return;
    // Pool article id -> EAN; a row of another assortment names its pool article.
    QHash<QUuid, QString> articles;
    for (const QModelIndex &row : rows) {
        QUuid key = row.data(OV_ArticleListItem::FieldBaseArticleId).toUuid();
        if (key.isNull())
            key = row.data(OV_ArticleListItem::FieldId).toUuid();
        articles.insert(key, row.data(OV_ArticleListItem::FieldEan).toString());
    }
    if (articles.isEmpty())
        return;
    selectAssortmentAddArticleDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.setAssortmentModel(&MainController::instance()->assortmentProxyModel());
    dialog.setArticles(articles);
    connect(&dialog, &selectAssortmentAddArticleDialog::articlesAdded, this,
            [](QUuid assortmentId) { listModel()->dropCachedTree(assortmentId); });
    dialog.exec();
}

// ---- new article ----

void OV_MainWindowArticleActionsArea::addArticle()
{
    addArticleDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.setAssortmentId(window()->currentAssortmentId());
    // Every cached tree may hold the pool article's old state.
    connect(&dialog, &addArticleDialog::articleAdded, this, [](QUuid assortmentId) {
        listModel()->clearTreeCache();
        listModel()->loadAssortment(assortmentId);
    });
    dialog.exec();
    if (!listModel()->isLoading())
        window()->showArticleCount();
}

// ---- deletion ----

void OV_MainWindowArticleActionsArea::deleteArticles()
{
    const QList<QUuid> ids = window()->selectedArticleIds();
    if (ids.isEmpty()) {
        QMessageBox::critical(window(), MainWindow::tr("Orvelo Itemvault - Delete product(s)"),
                              MainWindow::tr("Please choose product(s) to delete."));
        return;
    }
    QMessageBox box(QMessageBox::Question, deleteTitle(),
                    MainWindow::tr("Do you really want to delete the %1 selected product(s)?")
                        .arg(window()->form()->tvArticles->selectionModel()->selectedRows(0).size()),
                    QMessageBox::NoButton, window());
    QPushButton *flag = box.addButton(MainWindow::tr("Set delete flag"), QMessageBox::ActionRole);
    QPushButton *remove = box.addButton(MainWindow::tr("Permanently delete"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(MainWindow::tr("Cancel"), QMessageBox::NoRole);
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == flag) {
        setDeleteFlagOn(ids);
    } else if (box.clickedButton() == remove
               && QMessageBox::question(window(), MainWindow::tr("Delete"),
                                        MainWindow::tr("Are you sure?\nThis cannot be undone!"))
                      == QMessageBox::Yes) {
        deletePermanently(ids);
    }
}

bool OV_MainWindowArticleActionsArea::confirmDependants(const QList<QUuid> &ids)
{
    DeleteArticlesDlg dialog;
    m_dependants.setFieldList(window()->viewFields());
    dialog.setModel(&m_dependants);
    dialog.setAssortmentColumn(window()->assortmentColumn(), window()->assortmentColumnDelegate());
    m_dependants.loadByBaseArticleIds(ids);
    return dialog.exec() == QDialog::Accepted;
}

void OV_MainWindowArticleActionsArea::setDeleteFlagOn(const QList<QUuid> &ids)
{
    if (!confirmDependants(ids))
        return;
    OV_ArticleDeletion deletion;
    const OV_ArticleOpResult result = deletion.setDeleteFlag(ids);
    if (!result.ok) {
        QMessageBox::critical(window(), deleteTitle(), MainWindow::tr("Nothing was deleted: %1").arg(result.error));
        return;
    }
    window()->followDeletion(result.ids, false);
    QMessageBox::information(window(), deleteTitle(),
                             MainWindow::tr("%1 product(s) flagged as deleted.").arg(result.ids.size()));
}

void OV_MainWindowArticleActionsArea::deletePermanently(const QList<QUuid> &ids)
{
    OV_ArticleDeletion deletion;
    const OV_ArticleOpResult result = deletion.deletePermanently(ids);
    if (result.blockedBaseArticles > 0)
        QMessageBox::information(window(), MainWindow::tr("Not deleted"),
                                 OV_ArticleDeletion::blockedMessage(result.blockedBaseArticles));
    if (!result.ok) {
        if (result.blockedBaseArticles == 0)
            QMessageBox::critical(window(), deleteTitle(),
                                  MainWindow::tr("Nothing was deleted: %1").arg(result.error));
        return;
    }
    window()->followDeletion(result.ids, true);
    QMessageBox::information(window(), deleteTitle(), MainWindow::tr("%1 product(s) deleted.").arg(result.ids.size()));
}

// ---- recovery ----

void OV_MainWindowArticleActionsArea::restoreSelectedProducts()
{
    const QList<QUuid> ids = window()->selectedArticleIds();
    OV_ArticleCache &cache = MainController::instance()->articleCache();
    int recoverable = 0;
    for (const QUuid &id : ids) {
        const Orvelo_Artikel *article = cache.article(id);
        if (article && !article->id().isNull()
            && OV_ArticleDeletion::isRecoverable(*article, window()->currentAssortmentGhKatalog()))
            ++recoverable;
    }
    if (recoverable == 0) {
        QMessageBox::critical(window(), restoreTitle(), OV_ArticleDeletion::nothingToRestoreMessage());
        return;
    }
    if (QMessageBox::question(window(), restoreTitle(), MainWindow::tr("Restore %1 selected products?").arg(recoverable))
        != QMessageBox::Yes)
        return;
    OV_ArticleDeletion deletion;
    const OV_ArticleOpResult result = deletion.recover(ids, window()->currentAssortmentGhKatalog());
    if (!result.ok) {
        QMessageBox::critical(window(), restoreTitle(),
                              result.nothingToDo
                                  ? OV_ArticleDeletion::nothingToRestoreMessage()
                                  : MainWindow::tr("Error while executing the SQL: %1").arg(result.error));
        return;
    }
    cache.removeArticles(result.ids);
    window()->reloadArticleList();
    QMessageBox::information(window(), restoreTitle(),
                             MainWindow::tr("%1 product(s) restored.").arg(result.ids.size()));
}
