#pragma once
// The 25 data definitions the program declares in code: class-system tables,
// flags, texts and text groups, dimensions, media and their sub-records, the
// article and the prices. Their field ids are fixed numbers shared with the
// item classes and records that address fields by id.

#include <QStringList>

class OV_DataObjectManager;

class OV_BuiltinDataDefs
{
public:
    // The names in building order.
    static QStringList names();

    // Builds and registers, in order, every definition whose name the
    // manager does not hold yet (a document entry of that name stands in
    // its place).
    static void createAll(OV_DataObjectManager *manager);
};
