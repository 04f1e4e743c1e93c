#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class OV_ArticleXFlags_DB_Object;
class Orvelo_Artikel_Db_Object;

// The write of a mass data change: a template article merged into each
// target and, when asked, the source's flags given to each target. The
// targets go in batches: per batch the flag rows and the articles are
// written in one transaction, and only one batch of articles is in memory.
// Runs on the thread that constructs it, on the connection it is given.
class OV_MassDataChangeRun
{
public:
    static constexpr int defaultBatchSize = 250;

    struct Plan
    {
        // Merged into every target; nothing is merged without groups.
        Orvelo_Artikel templateArticle;
        bool withTemplate = false;
        // Every target gets exactly these flags (when copyFlags).
        bool copyFlags = false;
        QSet<QUuid> sourceFlags;
        QList<QUuid> targets;
        int batchSize = defaultBatchSize;
    };

    struct Outcome
    {
        // Targets of the committed batches.
        int done = 0;
        // Of those, the ones whose data or flags changed.
        int changed = 0;
        bool cancelled = false;
        QString error;
    };

    // Called after a batch's writes and before its commit with the number
    // of targets done including that batch; false rolls the batch back and
    // ends the run as cancelled.
    using BatchWritten = std::function<bool(int done, int total)>;

    explicit OV_MassDataChangeRun(const Orvelo_DB_Connection &connection);
    ~OV_MassDataChangeRun();

    Outcome run(const Plan &plan, const BatchWritten &batchWritten = {});
    // The flag ids of an article.
    OV_Result<QSet<QUuid>> flagsOf(const QUuid &articleId);

    // The data group (a field or a detail definition of parent) of source
    // copied into the template: a field's value, empty ones included; a
    // grouped list's entries; a non-empty detail list.
    static void copyDataGroup(const OrveloItem &source, const QString &group, const QString &parent,
                              Orvelo_Artikel &templateArticle);
    // The group that stands for the product flags.
    static bool isFlagsGroup(const QString &group);

private:
    // One batch's writes; the ids whose flags changed go into changed.
    OV_Result<> writeFlags(const QList<QUuid> &batch, const QSet<QUuid> &wanted, QSet<QUuid> &changed);

    Orvelo_DB_Connection m_connection;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    std::unique_ptr<OV_ArticleXFlags_DB_Object> m_flags;
};
