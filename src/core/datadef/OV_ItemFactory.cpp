/*
 * Makes an item in two steps: createForClassId picks the class by its id, and create then binds
 * the new object to the definition. How it is bound depends on the class. A further item class
 * needs a branch in createForClassId and, if it has value writes of its own, a place in the
 * condition in create.
 */
#include "core/datadef/OV_ItemFactory.h"

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_ClassificationAttribute.h"
#include "core/items/OV_DebugItem.h"
#include "core/items/OV_DynamicDataObject.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_Price.h"
#include "core/items/OV_TreeItem.h"

OrveloItem *OV_ItemFactory::createForClassId(const QString &classId)
{
    // Exact comparison; "Dynmaic" is the spelling stored definitions carry.
    if (classId.isEmpty() || classId == QLatin1String("Dynmaic"))
        return new OV_DynamicDataObject;
    if (classId == QLatin1String("DebugItem"))
        return new OV_DebugItem;
    if (classId == QLatin1String("OV_GroupItem"))
        return new OV_GroupItem;
    if (classId == QLatin1String("ClassificationAttribute"))
        return new OV_ClassificationAttribute;
    if (classId == QLatin1String("TreeItem"))
        return new OV_TreeItem;
    if (classId == QLatin1String("Price"))
        return new OV_Price;
    return nullptr;
}

OrveloItem *OV_ItemFactory::create(const OV_DataDef &dataDef, qsizetype valueRoom)
{
    const QString classId = dataDef.classId();
    OrveloItem *item = createForClassId(classId);
    // An id that matches no class, such as "price" in lower case, ends here before anything is
    // bound.
    if (!item)
        return nullptr;
    // Classes with value writes of their own take the defaults through them.
    if (classId == QLatin1String("OV_GroupItem") || classId == QLatin1String("ClassificationAttribute")) {
        // Room has to be made before setDataDef writes the defaults; the other branch passes it
        // along with the definition.
        if (valueRoom > 0)
            item->reserveValues(valueRoom);
        item->setDataDef(dataDef);
    } else {
        item->setDataDefOnNewItem(dataDef, valueRoom);
    }
    return item;
}
