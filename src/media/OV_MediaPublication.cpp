/*
 * Records a media run in the publish states of one channel and assortment with a single read and
 * at most two writes. The states read are indexed by article id, the run's article ids are split
 * by that index into rows to insert and rows to change, and each group goes to the table in one
 * call. The first call that fails ends the work with a table failure, so undoing an insert already
 * made is left to the caller's transaction.
 */
#include "media/OV_MediaPublication.h"

#include "core/items/OV_UuidValue.h"
#include "core/items/OrveloItem.h"
#include "db/OV_TableFailure.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"

#include <QHash>
#include <QList>

namespace {

// Fields of "ArticlePublishState".
enum PublicationField {
    PublicationArticleId = 10306,
    PublicationChannelId = 10307,
    PublicationAssortmentId = 10308,
    PublicationMediaAction = 10311,
    PublicationMediaDate = 10312
};

// The where definition of a channel's and assortment's states.
constexpr int StatesOfChannelAndAssortment = 3;

} // namespace

OV_Result<> OV_MediaPublication::record(OV_ArticlePublishState_Db_Object &table) const
{
    if (isEmpty())
        return {};
    QList<OrveloItem> states;
    if (!table.select(states, {channelId, assortmentId}, StatesOfChannelAndAssortment))
        return OV_TableFailure(table, QStringLiteral("The publish states could not be read"));
    QHash<QUuid, OrveloItem> published;
    // The hash keeps one state per article: where several rows share an article id, the later one
    // read replaces the earlier.
    for (const OrveloItem &state : std::as_const(states))
        published.insert(OV_UuidValue::read(state.value(PublicationArticleId)), state);
    QList<OrveloItem> newRows;
    QList<OrveloItem> changedRows;
    for (const QUuid &article : articleIds) {
        const auto found = published.constFind(article);
        if (found == published.constEnd()) {
            OrveloItem state;
            state.setValue(PublicationArticleId, article);
            state.setValue(PublicationChannelId, channelId);
            state.setValue(PublicationAssortmentId, assortmentId);
            state.setValue(PublicationMediaAction, MediaPublishedAction);
            state.setValue(PublicationMediaDate, time);
            newRows.append(state);
        } else {
            // Starts from the state as read, not from an empty item, so its other fields go along
            // to the update.
            OrveloItem state = *found;
            state.changeValue(PublicationMediaAction, MediaPublishedAction, true);
            state.changeValue(PublicationMediaDate, time, true);
            changedRows.append(state);
        }
    }
    // A lambda, so that the failure is built from the table after the write that failed and not
    // before it.
    const auto failed = [&table] {
        return OV_TableFailure(table, QStringLiteral("The media publication could not be recorded"));
    };
    // Of 5 articles with 2 found among the states, 3 are inserted here and 2 updated below; an
    // empty group makes no call.
    if (!newRows.isEmpty() && !table.insertMulti(newRows, -1, {}))
        return failed();
    // One id is created for the whole list, not one per row.
    if (!changedRows.isEmpty() && !table.updateWithHistory(changedRows, QUuid::createUuid()))
        return failed();
    return {};
}
