/*
 * Lists both row fields as its own and as UUIDs.
 */
#include "core/items/OV_RefArticle.h"

QList<int> OV_RefArticle::ownFieldIds() const
{
    return {FieldArticleId, FieldBaseArticleId};
}

QList<int> OV_RefArticle::uuidFieldIds() const
{
    return {FieldArticleId, FieldBaseArticleId};
}
