#pragma once
// The media publication of one media export run: the articles whose media
// reached the target folder, recorded in their publish states on a channel
// (MediaPublishAction 20 and the run's time).

#include "core/items/OV_Result.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

class OV_ArticlePublishState_Db_Object;

struct OV_MediaPublication
{
    // What is recorded for an article whose media reached the folder.
    static constexpr int MediaPublishedAction = 20;

    QUuid assortmentId;
    QUuid channelId;
    QDateTime time;
    QSet<QUuid> articleIds;

    bool isEmpty() const { return articleIds.isEmpty(); }
    // Writes the publication through the table, on its connection and
    // inside the caller's transaction: the channel's states of the
    // assortment are read there; an article with one gets it updated (with
    // history, under a new change id), one without gets a new row.
    OV_Result<> record(OV_ArticlePublishState_Db_Object &table) const;
};
