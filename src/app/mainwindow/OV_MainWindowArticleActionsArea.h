#pragma once
// The article list's context menu and the articles it acts on: a new
// article, the selected ones added to an assortment, deleted (flagged or
// for good, their dependants listed first) and recovered, and the shop
// preview of one.

#include "app/mainwindow/OV_MainWindowArea.h"
#include "articlelist/OV_ArticleListTreeModel.h"

#include <QList>
#include <QUuid>

class QMenu;
class QPoint;

class OV_MainWindowArticleActionsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowArticleActionsArea(MainWindow *window);

    // The menu with its entries enabled for the current state; the caller
    // owns it.
    QMenu *buildContextMenu() const;
    // The menu at pos of the list's viewport; the chosen entry is run.
    void showContextMenu(const QPoint &pos);
    // One entry of MainWindow::ArticleMenuEntry.
    void runMenuEntry(int entry);

    // A new article in the pool and, based on it, in the current assortment.
    void addArticle();
    void deleteArticles();
    void restoreSelectedProducts();

private:
    void addSelectedToAssortment();
    // "Shop preview": the single selected article in its dialog.
    void showShopPreview();
    bool singleSelectedArticle() const;
    // The articles a delete flag hits as well are listed first; false when
    // the user cancelled.
    bool confirmDependants(const QList<QUuid> &ids);
    void setDeleteFlagOn(const QList<QUuid> &ids);
    void deletePermanently(const QList<QUuid> &ids);

    // The articles based on the ones to delete, listed before the flag is set.
    OV_ArticleListTreeModel m_dependants;
};
