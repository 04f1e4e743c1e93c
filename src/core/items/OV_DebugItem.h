#pragma once

#include "core/items/OrveloItem.h"

// The item the item factory creates for the class id "DebugItem"; it behaves
// exactly as the base item (the list operations are overridden only to give
// a place for a breakpoint).
class OV_DebugItem : public OrveloItem
{
public:
    OV_DebugItem();
    OV_DebugItem(const OV_DebugItem &other) = default;
    OV_DebugItem &operator=(const OV_DebugItem &other) = default;
    ~OV_DebugItem() override;

    void appendList(int dataDefNo, const QList<OrveloItem> &entries) override;
    OrveloItem *addToList(int dataDefNo, OrveloItem *entry) override;
    OrveloItem *addToListSequenced(int dataDefNo, OrveloItem *entry) override;
    void updateDetailForeignKeys() override;
};
