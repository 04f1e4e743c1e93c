#pragma once
// Creates the item object of a data definition: the class is chosen by the
// definition's class id, then the item is bound to the definition.

#include <QString>

class OV_DataDef;
class OrveloItem;

class OV_ItemFactory
{
public:
    // A new item bound to the definition, or none for a class id that names
    // no item class. The caller owns the item. valueRoom: room for that
    // many values, made before the first value is written.
    static OrveloItem *create(const OV_DataDef &dataDef, qsizetype valueRoom = 0);

    // A new, unbound item of the class a class id names, or none.
    static OrveloItem *createForClassId(const QString &classId);
};
