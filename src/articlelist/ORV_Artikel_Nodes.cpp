/*
 * Builds a tree of articles: a root, one node per article and six kinds of labelled children below
 * it. The root owns the article copies, indexed by EAN, and the nodes hold plain pointers to them.
 * A request for an article or an EAN is passed from a node to its parent. Children of an article
 * node are created on first access and freed with it.
 */
#include "articlelist/ORV_Artikel_Nodes.h"

#include "core/items/Orvelo_Artikel.h"

#include <QCoreApplication>

// ---- base ----

Orvelo_Artikel *ORV_Artikel_Base_Node::article() const
{
    return m_pParent ? m_pParent->article() : emptyArticle();
}

Orvelo_Artikel *ORV_Artikel_Base_Node::articleByEan(const QString &ean) const
{
    return m_pParent ? m_pParent->articleByEan(ean) : nullptr;
}

Orvelo_Artikel *ORV_Artikel_Base_Node::emptyArticle()
{
    // One shared object, kept for the life of the program, so callers get a valid pointer without
    // owning it; a write through it would be seen by each later caller.
    static Orvelo_Artikel *const article = new Orvelo_Artikel;
    return article;
}

// ---- root ----

ORV_Artikel_Root_Node::~ORV_Artikel_Root_Node()
{
    clear();
}

QVariant ORV_Artikel_Root_Node::data(int, int) const
{
    return QVariant();
}

ORV_Artikel_Base_Node *ORV_Artikel_Root_Node::child(int row, int)
{
    return m_nodes.value(row, nullptr);
}

Orvelo_Artikel *ORV_Artikel_Root_Node::articleByEan(const QString &ean) const
{
    return m_articlesByEan.value(ean, nullptr);
}

bool ORV_Artikel_Root_Node::addArticle(int row, const Orvelo_Artikel &article)
{
    // A row equal to the number of nodes is allowed and appends.
    if (row < 0 || row > m_nodes.size())
        return false;
    const QString ean = article.ean();
    // The EAN is the key, so a duplicate is refused before anything is allocated; a second article
    // with an empty EAN is refused as well.
    if (m_articlesByEan.contains(ean))
        return false;
    auto *copy = new Orvelo_Artikel(article);
    m_articlesByEan.insert(ean, copy);
    auto *node = new ORV_Artikel_Node(row, this);
    node->setArticle(copy);
    m_nodes.insert(row, node);
    return true;
}

void ORV_Artikel_Root_Node::clear()
{
    // Nodes go first because they point to the articles; the copies are freed through the EAN
    // index.
    qDeleteAll(m_nodes);
    m_nodes.clear();
    qDeleteAll(m_articlesByEan);
    m_articlesByEan.clear();
}

// ---- article node ----

ORV_Artikel_Node::~ORV_Artikel_Node()
{
    // Children not yet asked for are null, which delete accepts.
    for (ORV_Artikel_Base_Node *child : m_children)
        delete child;
}

QVariant ORV_Artikel_Node::data(int, int column) const
{
    if (column != 0)
        return QVariant();
    // Needs setArticle to have run, as addArticle does before it lists the node.
    return QCoreApplication::translate("ORV_Artikel_Node", " EAN : %1").arg(m_pArticle->ean());
}

ORV_Artikel_Base_Node *ORV_Artikel_Node::child(int row, int)
{
    if (row < 0 || row >= ChildCount)
        return nullptr;
    if (!m_children[row])
        m_children[row] = makeChild(row);
    return m_children[row];
}

ORV_Artikel_Base_Node *ORV_Artikel_Node::makeChild(int row)
{
    // Each row below ChildCount needs a case here; with a null from the default, child would call
    // this again at each access.
    switch (row) {
    case DetailsRow:
        return new ORV_Artikel_Details_Node(row, this);
    case HauptartikelRow:
        return new ORV_Artikel_Hauptartikel_List_Node(row, this);
    case ZusatzEanRow:
        return new ORV_Artikel_ZusatzEan_List_Node(row, this);
    case ReferenzRow:
        return new ORV_Artikel_Node_Referenz_List(row, this);
    case KomponentenRow:
        return new ORV_Artikel_Node_Komponenten_List(row, this);
    case CrossSellingRow:
        return new ORV_Artikel_Node_Cross_Selling_List(row, this);
    default:
        return nullptr;
    }
}

// ---- labelled children ----

QVariant ORV_Artikel_Label_Node::data(int, int column) const
{
    return column == 0 ? QVariant(label()) : QVariant();
}

// Takes the article from the parent once, at construction, so the parent must have its article by
// then.
ORV_Artikel_Details_Node::ORV_Artikel_Details_Node(int row, ORV_Artikel_Base_Node *parent)
    : ORV_Artikel_Label_Node(row, parent)
    , m_pArticle(parent ? parent->article() : emptyArticle())
{
}

QString ORV_Artikel_Details_Node::label() const
{
    return QCoreApplication::translate("ORV_Artikel_Details_Node", "Article Attributes - ");
}

QString ORV_Artikel_Hauptartikel_List_Node::label() const
{
    return QCoreApplication::translate("ORV_Artikel_Hauptartikel_List_Node", "Hauptartikel");
}

QString ORV_Artikel_ZusatzEan_List_Node::label() const
{
    return QCoreApplication::translate("ORV_Artikel_ZusatzEan_List_Node", "Zusatzean");
}

QString ORV_Artikel_Node_Referenz_List::label() const
{
    return QCoreApplication::translate("ORV_Artikel_Node_Referenz_List", "Referenz");
}

QString ORV_Artikel_Node_Komponenten_List::label() const
{
    return QCoreApplication::translate("ORV_Artikel_Node_Komponenten_List", "Komponenten");
}

QString ORV_Artikel_Node_Cross_Selling_List::label() const
{
    // The text is also the translation key: it is shown as it is when no translation is found, and
    // changing it detaches an existing translation.
    return QCoreApplication::translate("ORV_Artikel_Node_Cross_Selling_List", "Cross_Selling");
}
