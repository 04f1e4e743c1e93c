/*
 * Each override hands its arguments and result unchanged to the base item. The class qualifier is
 * essential: an unqualified call would dispatch back to the override and recurse without end.
 */
#include "core/items/OV_DebugItem.h"

OV_DebugItem::OV_DebugItem() = default;

OV_DebugItem::~OV_DebugItem() = default;

void OV_DebugItem::appendList(int dataDefNo, const QList<OrveloItem> &entries)
{
    OrveloItem::appendList(dataDefNo, entries);
}

OrveloItem *OV_DebugItem::addToList(int dataDefNo, OrveloItem *entry)
{
    return OrveloItem::addToList(dataDefNo, entry);
}

OrveloItem *OV_DebugItem::addToListSequenced(int dataDefNo, OrveloItem *entry)
{
    return OrveloItem::addToListSequenced(dataDefNo, entry);
}

void OV_DebugItem::updateDetailForeignKeys()
{
    OrveloItem::updateDetailForeignKeys();
}
