#pragma once

#include "articlelist/OV_ArticleOpResult.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

class Orvelo_Artikel_Db_Object;
class OV_ArticleXFlags_DB_Object;

// Copying entries of the current article's lists, and its flags, to the
// marked articles; each copy runs in one transaction.
class OV_ArticleCopier
{
public:
    // Work on the process-wide table objects when none are given.
    explicit OV_ArticleCopier(Orvelo_Artikel_Db_Object *articles = nullptr,
                              OV_ArticleXFlags_DB_Object *flags = nullptr);

    // The entries (selected in a list of the edited item) copied into every
    // marked article at the place where they stand in the edited item; an
    // existing entry with the same key values receives them through the
    // merge. ids: the articles changed.
    OV_ArticleOpResult copyItems(const QList<QUuid> &markedIds, const QList<OrveloItem> &items,
                                 const OrveloItem *edited, const QDateTime &now = QDateTime());
    // The template of copyItems.
    static void buildCopyTemplate(const OrveloItem *edited, const QList<OrveloItem> &items,
                                  Orvelo_Artikel &templateArticle);

    // Each selected flag the current article has is added to every marked
    // article that lacks it; each selected flag it lacks is removed from
    // every marked article that has it. ids: the articles changed.
    OV_ArticleOpResult copyFlags(const QList<QUuid> &markedIds, const QList<QUuid> &flagIds,
                                 const QUuid &currentArticleId);

    // Texts of the confirmation and of the refusals.
    static QString questionText(int itemCount, int articleCount);
    static QString noItemsTitle();
    static QString noItemsMessage();

private:
    // The flags of the articles, article id -> flag ids; false on a failed read.
    bool selectFlags(const QList<QUuid> &articleIds, QHash<QUuid, QSet<QUuid>> &flags);

    Orvelo_Artikel_Db_Object *m_articles;
    OV_ArticleXFlags_DB_Object *m_flags;
};
