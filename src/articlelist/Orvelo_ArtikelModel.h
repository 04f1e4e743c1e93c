#pragma once
// The articles of one exchange document as models: a flat table with one
// column per article field (Orvelo_ArtikelModel), a tree of one node per
// article with its fixed children (Orvelo_ArtikelTreeModel) and the proxy
// placed over either. Their owners fill them on the main thread.

#include "articlelist/OV_RecordTableModel.h"
#include "core/items/Orvelo_Artikel.h"

#include <QAbstractItemModel>
#include <QList>
#include <QSortFilterProxyModel>

class ORV_Artikel_Root_Node;

// Columns over the article field table: every article field once, in
// ascending id order of the table (which grows when a connect adds document
// fields). An article holds its values under the ids of its data
// definition, so cells are read and written by the field's name; a field
// the definition lacks reads as an invalid value and is not written.
struct OV_ArticleFieldColumns
{
    static int count();
    static int idForColumn(int column);
    static QString name(int fieldId);
    static QVariant value(const Orvelo_Artikel &article, int column);
    // A text for a number field is stored as the number it reads as by the
    // UI locale; false, nothing written, when it does not read.
    static bool setValue(Orvelo_Artikel &article, int column, const QVariant &value);
};

class Orvelo_ArtikelModel : public OV_RecordListModel<Orvelo_Artikel, OV_ArticleFieldColumns>
{
    Q_OBJECT
public:
    explicit Orvelo_ArtikelModel(QObject *parent = nullptr);

    // Display role only: stores the value as the column's field.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The article held in the row; none for a row outside the list. Valid
    // until rows are inserted, removed or replaced.
    Orvelo_Artikel *article(int row);
    // Replaces the rows (a model reset); clears the modified mark.
    void setArticles(const QList<Orvelo_Artikel> &articles);
};

class Orvelo_ArtikelTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit Orvelo_ArtikelTreeModel(QObject *parent = nullptr);
    ~Orvelo_ArtikelTreeModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The tree changes only through setArticles and clear: both refuse.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Empties the tree (a model reset).
    void clear();
    // Replaces the tree: one node per article, in list order; an article
    // whose EAN an earlier one has is left out. Clears the modified mark.
    void setArticles(const QList<Orvelo_Artikel> &articles);
    bool isModified() const { return m_modified; }
    // The root's copy of the article with that EAN; none when absent.
    Orvelo_Artikel *articleByEan(const QString &ean) const;

private:
    ORV_Artikel_Root_Node *m_pRoot;
    bool m_modified = false;
};

// Accepts every row; sorting and mapping are the base class's.
class ORVArtikelSortFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit ORVArtikelSortFilterProxyModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
