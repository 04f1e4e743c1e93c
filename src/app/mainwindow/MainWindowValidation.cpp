// The article grid following the findings of a validation run.

#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "ui_MainWindow.h"

void MainWindow::showArticleInGrid(const QSet<QUuid> &articleIds)
{
    listProxy()->setShownArticleIds(articleIds, !articleIds.isEmpty());
    updateArticleRowCount();
}

void MainWindow::currentErrorArticleIdChanged(const QUuid &articleId)
{
    const QModelIndex row = listModel()->indexOfArticle(articleId);
    if (!row.isValid())
        return;
    const QModelIndex shown = viewIndex(row);
    if (!shown.isValid())
        return;
    ui->tvArticles->setCurrentIndex(shown);
    ui->tvArticles->scrollTo(shown);
}
