#pragma once

#include "articlelist/OV_ArticleOpResult.h"
#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

class OV_ArticleCache;
class OV_ArticleListTreeModel;
class Orvelo_Artikel_Db_Object;

// Deleting and restoring articles: the delete flag, permanent deletion and
// recovery. Each operation runs in one transaction on the article table
// object's connection: it either writes everything (articles, the articles
// based on them, their group-map entries, history rows) or nothing.
class OV_ArticleDeletion
{
public:
    // The state a flagged article gets, and the state of a restored one.
    static constexpr int deletedState = 20;
    static constexpr int restoredState = 15;
    // Flagged articles up to this state can be restored (up to
    // publishedDeletedState when the assortment is a wholesale catalogue).
    static constexpr int recoverableState = 39;
    static constexpr int publishedDeletedState = 40;

    // Works on the process-wide article table object when none is given.
    explicit OV_ArticleDeletion(Orvelo_Artikel_Db_Object *articles = nullptr);

    // The articles based on one of the given ones (their BaseArticleId),
    // which a delete flag or a permanent deletion hits as well, appended to
    // out; the table's failure when the read failed.
    OV_Result<> selectDependants(const QList<QUuid> &ids, QList<Orvelo_Artikel> &out);

    // The articles and the articles based on them get Deleted, state 20 and
    // LastChanged (now when null), with history rows; their group-map
    // entries are marked deleted. ids: every article flagged.
    OV_ArticleOpResult setDeleteFlag(const QList<QUuid> &ids, const QDateTime &now = QDateTime());

    // Removes the articles and the articles based on them. A base article
    // one of whose articles is published stays, with every article based on
    // it (counted in blockedBaseArticles); when nothing is left to delete
    // the result is a refusal. ids: the articles removed.
    OV_ArticleOpResult deletePermanently(const QList<QUuid> &ids);

    // Restores the flagged articles among ids (isRecoverable): their
    // group-map entries are undeleted, the articles get state 15, Deleted
    // false and LastChanged, their publish state is updated, the articles
    // packed in them follow and their deleted base articles are restored.
    // A refusal ("There are no products to restore.") when none qualifies.
    OV_ArticleOpResult recover(const QList<QUuid> &ids, bool wholesaleCatalogue,
                               const QDateTime &now = QDateTime());
    static bool isRecoverable(const Orvelo_Artikel &article, bool wholesaleCatalogue);

    // After a deletion, brings a list and the article cache in line with
    // the database (ids: the result's). Removed articles leave the list;
    // flagged ones take their stored state columns, and with liftDeleted
    // their rows move to the top level. The cache (when given) forgets the
    // articles, and the next list load re-reads the base-article hierarchy.
    // The table's failure when the flagged rows cannot be read back.
    OV_Result<> applyToList(const QList<QUuid> &ids, bool permanently, OV_ArticleListTreeModel &model,
                            OV_ArticleCache *cache, bool liftDeleted);

    // The texts of the refusals.
    static QString blockedMessage(int blockedBaseArticles);
    static QString nothingToRestoreMessage();

private:
    // The articles with the given ids (each once, in the order given),
    // then those based on them.
    OV_Result<> selectWithDependants(const QList<QUuid> &ids, QList<Orvelo_Artikel> &out);
    // The stored articles with the given ids, appended to out.
    OV_Result<> readRows(const QList<QUuid> &keys, QList<Orvelo_Artikel> &out);
    static OV_ArticleOpResult failed(const OV_Error &error);
    // The article table's last failure.
    OV_ArticleOpResult failed() const;

    Orvelo_Artikel_Db_Object *m_articles;
};
