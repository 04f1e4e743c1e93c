#pragma once
// A small article list for the filter proxies: a tree model over list rows
// with the columns EAN, TEXT1 and STATUS, and a list-row lookup for the
// values rows inherit from their base article.

#include "core/items/OV_ArticleListItem.h"
#include "articlelist/OV_ArticleListTreeModel.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace FilterTree {

enum Field { Ean = 10316, Text1 = 10345, Status = 10384, OuterEan = 10396 };

// The real tree model with these columns, showing the tree under root.
class Model : public OV_ArticleListTreeModel
{
public:
    explicit Model(const OV_ArticleListItemPtr &root,
                   const QStringList &columns = {QStringLiteral("EAN"), QStringLiteral("TEXT1"), QStringLiteral("STATUS")});
    // Puts the rows at the top level in one insertion, after the others or
    // in front of them (as a loading list adds a page).
    void insertTopRows(const QList<OV_ArticleListItemPtr> &rows, bool inFront);
    // Puts the rows at the top level in one insertion, the first at first.
    void insertTopRowsAt(int first, const QList<OV_ArticleListItemPtr> &rows);
    // Puts the row below the top-level row at that position, after its rows.
    void insertChildRow(int topRow, const OV_ArticleListItemPtr &child);
};

class Lookup : public OV_ArticleListRowLookup
{
public:
    QHash<QUuid, OV_ArticleListItemPtr> rows;
    OV_ArticleListItem *rowById(const QUuid &id) override { return rows.value(id).data(); }
};

// A not deleted, active row with the values (field id -> value).
OV_ArticleListItemPtr row(const QString &ean, const QHash<int, QVariant> &values = {}, int flags = 0);
OV_ArticleListItemPtr addChild(const OV_ArticleListItemPtr &parent, const OV_ArticleListItemPtr &child);

// The EAN of every row the proxy shows, depth first.
QStringList visibleEans(const QAbstractItemModel &proxy, const QModelIndex &parent = QModelIndex());
// The proxy index of the first row with that EAN, depth first.
QModelIndex indexOfEan(const QAbstractItemModel &proxy, const QString &ean, const QModelIndex &parent = QModelIndex());

// Forgets the matched EANs every filter proxy shares (after a test, so the
// next one starts from none).
void forgetSharedMatches();

} // namespace FilterTree
