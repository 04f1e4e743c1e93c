#pragma once

#include "core/items/OrveloItem.h"

#include <QUuid>

// One row of the article list: the selected article columns by their article
// field ids and the joined columns by the ids the list definition gives them.
class OV_ArticleListItem : public OrveloItem
{
public:
    static constexpr int idFieldId = 10306;

    QUuid id() const;
};
