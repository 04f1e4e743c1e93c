#include "core/items/OV_ArticleListItem.h"

#include "core/items/OV_UuidValue.h"

QUuid OV_ArticleListItem::id() const
{
    return OV_UuidValue::read(value(idFieldId));
}
