#pragma once

#include "core/items/OV_FixedFieldItem.h"

// One row of "RefArticle": an article and its base article.
class OV_RefArticle : public OV_FixedFieldItem
{
public:
    enum Field { FieldArticleId = 356, FieldBaseArticleId = 357 };

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
