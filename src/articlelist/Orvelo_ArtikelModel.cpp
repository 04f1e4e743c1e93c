/*
 * Presents articles to Qt views in two ways: a flat table with one column per article field, and a
 * one-column tree of nodes. The table side maps a column to a field id of the shared name table,
 * then by name to the id in the article's own definition, and reads or writes the value there. The
 * tree side stores a node pointer in each index and lets the nodes answer for rows, parents and
 * data. Both replace their content in setArticles inside a model reset.
 */
#include "articlelist/Orvelo_ArtikelModel.h"

#include "articlelist/ORV_Artikel_Nodes.h"
#include "core/OV_NumberText.h"
#include "core/datadef/OV_DataDef.h"

#include <QMutex>
#include <QMutexLocker>

// ---- article field columns ----

namespace {

// The article field ids in ascending order, rebuilt when the table has grown.
QList<int> exchangeArticleColumnIds()
{
    static QMutex mutex;
    static QList<int> ids;
    const QHash<int, QString> names = Orvelo_Artikel::articleFieldNames();
    QMutexLocker locker(&mutex);
    // Hash keys come in no fixed order, so they are sorted to give stable columns. A new id can
    // still move later ones: with ids 1 and 5, adding 3 turns column 1 from field 5 into field 3.
    // The mutex guards the shared list, and callers get a copy that a later rebuild does not
    // touch.
    if (ids.size() != names.size()) {
        ids = names.keys();
        std::sort(ids.begin(), ids.end());
    }
    return ids;
}

} // namespace

int OV_ArticleFieldColumns::count()
{
    return int(exchangeArticleColumnIds().size());
}

int OV_ArticleFieldColumns::idForColumn(int column)
{
    // A column outside the list, negative ones included, gives -1.
    return exchangeArticleColumnIds().value(column, -1);
}

QString OV_ArticleFieldColumns::name(int fieldId)
{
    return Orvelo_Artikel::articleFieldNames().value(fieldId);
}

namespace {

// The id the article holds the column's field under; -1 when none.
int exchangeArticleValueId(const Orvelo_Artikel &article, int column)
{
    const int tableId = OV_ArticleFieldColumns::idForColumn(column);
    if (tableId < 0)
        return -1;
    // The name links the two numberings: if the shared table has a field under 7 and the article's
    // definition has the same name under 3, the result is 3. An article whose definition lacks the
    // name gives -1, which reads as an invalid value and refuses a write.
    return article.dataDef().fieldIdsByName().value(OV_ArticleFieldColumns::name(tableId), -1);
}

} // namespace

QVariant OV_ArticleFieldColumns::value(const Orvelo_Artikel &article, int column)
{
    const int id = exchangeArticleValueId(article, column);
    return id < 0 ? QVariant() : article.value(id);
}

bool OV_ArticleFieldColumns::setValue(Orvelo_Artikel &article, int column, const QVariant &value)
{
    const int id = exchangeArticleValueId(article, column);
    if (id < 0)
        return false;
    // A number field takes the number a text reads as by the UI locale; a
    // text that does not read is refused (OV_NumberText::fieldValue).
    const OV_NumberText::Input input = OV_NumberText::fieldValue(value, article.fieldType(id));
    return input.ok() && article.setValue(id, input.value);
}

// ---- list model ----

Orvelo_ArtikelModel::Orvelo_ArtikelModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

bool Orvelo_ArtikelModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::DisplayRole || !hasRecord(index))
        return false;
    if (!OV_ArticleFieldColumns::setValue(m_records[index.row()], index.column(), value))
        return false;
    // Both roles are named because data() answers them with the same value.
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// The pointer leads into m_records and holds only until rows are inserted, removed or replaced.
// Changes made through it send no dataChanged, so views do not learn of them.
Orvelo_Artikel *Orvelo_ArtikelModel::article(int row)
{
    if (row < 0 || row >= m_records.size())
        return nullptr;
    return &m_records[row];
}

void Orvelo_ArtikelModel::setArticles(const QList<Orvelo_Artikel> &articles)
{
    beginResetModel();
    m_records = articles;
    endResetModel();
    setModified(false);
}

// ---- tree model ----

Orvelo_ArtikelTreeModel::Orvelo_ArtikelTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_pRoot(new ORV_Artikel_Root_Node)
{
}

Orvelo_ArtikelTreeModel::~Orvelo_ArtikelTreeModel()
{
    // The root is a raw pointer owned by this model from its constructor on.
    delete m_pRoot;
}

namespace {

// Fits only indexes made by this tree model, whose internal pointer index() sets to the node the
// index stands for.
ORV_Artikel_Base_Node *exchangeTreeNode(const QModelIndex &index)
{
    return static_cast<ORV_Artikel_Base_Node *>(index.internalPointer());
}

} // namespace

int Orvelo_ArtikelTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_pRoot->rowCount();
    // Children hang under column 0 only, as is usual in Qt tree models.
    if (parent.column() != 0)
        return 0;
    const ORV_Artikel_Base_Node *node = exchangeTreeNode(parent);
    return node ? node->rowCount() : 0;
}

int Orvelo_ArtikelTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QModelIndex Orvelo_ArtikelTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ORV_Artikel_Base_Node *node = parent.isValid() ? exchangeTreeNode(parent) : m_pRoot;
    ORV_Artikel_Base_Node *child = node ? node->child(row, column) : nullptr;
    // The index keeps the bare node pointer, so nodes may only be deleted inside a model reset,
    // which makes views drop their indexes.
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex Orvelo_ArtikelTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    const ORV_Artikel_Base_Node *node = exchangeTreeNode(index);
    ORV_Artikel_Base_Node *parentNode = node ? node->parent() : nullptr;
    // The root has no index of its own: its children are the top-level rows and report an invalid
    // parent.
    if (!parentNode || parentNode == m_pRoot)
        return QModelIndex();
    // The row is the parent's position among its own siblings, not that of the given index.
    return createIndex(parentNode->row(), 0, parentNode);
}

QVariant Orvelo_ArtikelTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const ORV_Artikel_Base_Node *node = exchangeTreeNode(index);
    return node ? node->data(index.row(), index.column()) : QVariant();
}

QVariant Orvelo_ArtikelTreeModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags Orvelo_ArtikelTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsEditable;
}

// Item edits, row inserts and row removals are all refused here; the tree's rows change through
// setArticles and clear.
bool Orvelo_ArtikelTreeModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

bool Orvelo_ArtikelTreeModel::insertRows(int, int, const QModelIndex &)
{
    return false;
}

bool Orvelo_ArtikelTreeModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

void Orvelo_ArtikelTreeModel::clear()
{
    beginResetModel();
    m_pRoot->clear();
    endResetModel();
}

// Rebuilds the tree from the list. If the second of three articles repeats the first one's EAN and
// is left out, the third goes in at row 1 instead of 2.
void Orvelo_ArtikelTreeModel::setArticles(const QList<Orvelo_Artikel> &articles)
{
    beginResetModel();
    m_pRoot->clear();
    // Appended at the next free row, so a left-out repeated EAN does not
    // shift the later articles out of the tree.
    for (const Orvelo_Artikel &article : articles)
        m_pRoot->addArticle(m_pRoot->rowCount(), article);
    endResetModel();
    m_modified = false;
}

Orvelo_Artikel *Orvelo_ArtikelTreeModel::articleByEan(const QString &ean) const
{
    return m_pRoot->articleByEan(ean);
}

// ---- proxy ----

ORVArtikelSortFilterProxyModel::ORVArtikelSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

// Accepts every row, so a filter pattern set on this proxy hides nothing and only its sorting has
// an effect.
bool ORVArtikelSortFilterProxyModel::filterAcceptsRow(int, const QModelIndex &) const
{
    return true;
}
