#pragma once
// The nodes behind Orvelo_ArtikelTreeModel: an invisible root that owns one
// node per article of an exchange document (and its own copy of each
// article, keyed by EAN), and under each article node six fixed, labelled
// children made on first request. Nothing here is a QObject.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Orvelo_Artikel;

class ORV_Artikel_Base_Node
{
public:
    ORV_Artikel_Base_Node(int row, ORV_Artikel_Base_Node *parent) : m_row(row), m_pParent(parent) {}
    virtual ~ORV_Artikel_Base_Node() = default;
    ORV_Artikel_Base_Node(const ORV_Artikel_Base_Node &) = delete;
    ORV_Artikel_Base_Node &operator=(const ORV_Artikel_Base_Node &) = delete;

    virtual int rowCount() const = 0;
    // The model passes the row and column of the node's own index.
    virtual QVariant data(int row, int column) const = 0;
    virtual ORV_Artikel_Base_Node *child(int row, int column) = 0;
    // The parent's article; without a parent the shared empty article.
    virtual Orvelo_Artikel *article() const;
    // The parent's answer; none without a parent.
    virtual Orvelo_Artikel *articleByEan(const QString &ean) const;

    int row() const { return m_row; }
    ORV_Artikel_Base_Node *parent() const { return m_pParent; }

    // One default-constructed article for every node without one; never destroyed.
    static Orvelo_Artikel *emptyArticle();

private:
    int m_row;
    ORV_Artikel_Base_Node *m_pParent;
};

class ORV_Artikel_Node;

class ORV_Artikel_Root_Node : public ORV_Artikel_Base_Node
{
public:
    ORV_Artikel_Root_Node() : ORV_Artikel_Base_Node(-1, nullptr) {}
    ~ORV_Artikel_Root_Node() override;

    int rowCount() const override { return int(m_nodes.size()); }
    QVariant data(int row, int column) const override;
    ORV_Artikel_Base_Node *child(int row, int column) override;
    Orvelo_Artikel *articleByEan(const QString &ean) const override;

    // Adds a node for a copy of the article at row. Nothing is added for a
    // row outside 0..rowCount() or for an EAN the root already holds (an
    // empty EAN counts as one). True when a node was added.
    bool addArticle(int row, const Orvelo_Artikel &article);
    // Deletes every node and every article copy.
    void clear();

private:
    QList<ORV_Artikel_Node *> m_nodes;
    QHash<QString, Orvelo_Artikel *> m_articlesByEan;
};

class ORV_Artikel_Node : public ORV_Artikel_Base_Node
{
public:
    // Rows of the six children.
    enum ChildRow { DetailsRow, HauptartikelRow, ZusatzEanRow, ReferenzRow, KomponentenRow, CrossSellingRow,
                    ChildCount };

    ORV_Artikel_Node(int row, ORV_Artikel_Base_Node *parent) : ORV_Artikel_Base_Node(row, parent) {}
    ~ORV_Artikel_Node() override;

    int rowCount() const override { return ChildCount; }
    // " EAN : <ean>" in column 0.
    QVariant data(int row, int column) const override;
    // The child of that row, made on first request; none for another row.
    ORV_Artikel_Base_Node *child(int row, int column) override;
    Orvelo_Artikel *article() const override { return m_pArticle; }
    void setArticle(Orvelo_Artikel *article) { m_pArticle = article; }

private:
    ORV_Artikel_Base_Node *makeChild(int row);

    Orvelo_Artikel *m_pArticle = emptyArticle();
    ORV_Artikel_Base_Node *m_children[ChildCount] = {};
};

// A node without rows of its own that shows one label in column 0.
class ORV_Artikel_Label_Node : public ORV_Artikel_Base_Node
{
public:
    using ORV_Artikel_Base_Node::ORV_Artikel_Base_Node;
    int rowCount() const override { return 0; }
    QVariant data(int row, int column) const override;
    ORV_Artikel_Base_Node *child(int, int) override { return nullptr; }

protected:
    virtual QString label() const = 0;
};

// The attribute block of one article; keeps the article it was made for.
class ORV_Artikel_Details_Node : public ORV_Artikel_Label_Node
{
public:
    ORV_Artikel_Details_Node(int row, ORV_Artikel_Base_Node *parent);
    Orvelo_Artikel *article() const override { return m_pArticle; }

protected:
    QString label() const override;

private:
    Orvelo_Artikel *m_pArticle;
};

class ORV_Artikel_Hauptartikel_List_Node : public ORV_Artikel_Label_Node
{
public:
    using ORV_Artikel_Label_Node::ORV_Artikel_Label_Node;

protected:
    QString label() const override;
};

class ORV_Artikel_ZusatzEan_List_Node : public ORV_Artikel_Label_Node
{
public:
    using ORV_Artikel_Label_Node::ORV_Artikel_Label_Node;

protected:
    QString label() const override;
};

class ORV_Artikel_Node_Referenz_List : public ORV_Artikel_Label_Node
{
public:
    using ORV_Artikel_Label_Node::ORV_Artikel_Label_Node;

protected:
    QString label() const override;
};

class ORV_Artikel_Node_Komponenten_List : public ORV_Artikel_Label_Node
{
public:
    using ORV_Artikel_Label_Node::ORV_Artikel_Label_Node;

protected:
    QString label() const override;
};

class ORV_Artikel_Node_Cross_Selling_List : public ORV_Artikel_Label_Node
{
public:
    using ORV_Artikel_Label_Node::ORV_Artikel_Label_Node;

protected:
    QString label() const override;
};
