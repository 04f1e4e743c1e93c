/*
 * Binds each new item to its definition by name.
 */
#include "core/items/OV_Supplier.h"

OV_Supplier::OV_Supplier()
    : OrveloItem(QStringLiteral("Supplier"))
{
}

OV_Supplier::~OV_Supplier() = default;
