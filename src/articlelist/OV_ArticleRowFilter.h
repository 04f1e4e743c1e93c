#pragma once
// The switches of the article list filter and whether a row passes them:
// a list of shown ids and the expert search's EANs (tried before the free
// text), end of life, state (active; deleted or recoverable within the
// shown assortment) and product kind (tried after it). Plain values read
// from the row; the free text and the marks are the proxy's.

#include "core/items/OV_ArticleListItem.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

class OV_ArticleRowFilter
{
public:
    // STATUS of an article at the end of its life.
    static QString endOfLifeStatus() { return QStringLiteral("91E"); }
    // The row's own value of the field read in place (no copy, and a
    // string's characters are not touched); null when the row stores none.
    static const QVariant *storedValue(const OV_ArticleListItem &row, int fieldId);

    // Each returns whether the value changed.
    bool setShowBaseArticles(bool on) { return change(m_showBaseArticles, on); }
    bool setShowPackagingArticles(bool on) { return change(m_showPackagingArticles, on); }
    bool setShowSpareParts(bool on) { return change(m_showSpareParts, on); }
    bool setShowActive(bool on) { return change(m_showActive, on); }
    bool setShowDeleted(bool on) { return change(m_showDeleted, on); }
    bool setShowRestorable(bool on) { return change(m_showRestorable, on); }
    bool setHideEndOfLife(bool on) { return change(m_hideEndOfLife, on); }
    // Decides which deleted rows count as deleted or recoverable.
    bool setAssortmentId(const QUuid &assortmentId);
    QUuid assortmentId() const { return m_assortmentId; }
    // Only the rows with those article ids pass (on), or any id does.
    void setShownArticleIds(const QSet<QUuid> &ids, bool on);
    // Only the rows whose EAN is one of eans pass (active), or any EAN does.
    void setExpertSearch(bool active, const QSet<QString> &eans);
    QSet<QString> expertSearchEans() const { return m_expertSearchEans; }

    // One of the kind or state switches is on (else only a text shows rows).
    bool anySwitch() const;
    // The tests before and after the free text.
    bool passesBeforeText(const OV_ArticleListItem &row) const;
    bool passesAfterText(const OV_ArticleListItem &row) const;

private:
    static bool change(bool &member, bool on);
    bool passesState(const OV_ArticleListItem &row) const;
    bool passesKind(const OV_ArticleListItem &row) const;

    bool m_showOnlyListed = false;
    QSet<QUuid> m_listedIds;
    bool m_expertSearchActive = false;
    QSet<QString> m_expertSearchEans;
    QUuid m_assortmentId;
    bool m_showBaseArticles = false;
    bool m_showPackagingArticles = false;
    bool m_showSpareParts = false;
    bool m_showActive = false;
    bool m_showDeleted = false;
    bool m_showRestorable = false;
    bool m_hideEndOfLife = false;
};
