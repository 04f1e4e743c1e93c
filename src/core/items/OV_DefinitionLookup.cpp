/*
 * Forwards each lookup to the single object manager instance and keeps no state, so results follow
 * the manager's current registrations.
 */
#include "core/items/OV_DefinitionLookup.h"

#include "core/datadef/OV_DataObjectManager.h"

OV_DataDef OV_DefinitionLookup::byName(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->dataDef(dataDefId);
}

OV_DataDef OV_DefinitionLookup::byNumber(int dataDefNo)
{
    return OV_DataObjectManager::instance()->dataDefByIdOr(dataDefNo, OV_DataDef::sharedEmpty());
}

int OV_DefinitionLookup::numberOf(const QString &dataDefId, int unknown)
{
    return OV_DataObjectManager::instance()->dataDefNo(dataDefId, unknown);
}

QString OV_DefinitionLookup::nameOf(int dataDefNo)
{
    // The reverse name table is rebuilt after each document load; a
    // definition registered later is still known by its number.
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const QString name = manager->dataDefName(dataDefNo);
    // An empty name is final only for a number the manager does not know; a registered number
    // missing from the name table takes its name from the definition itself.
    if (!name.isEmpty() || !manager->hasDataDefNo(dataDefNo))
        return name;
    return manager->dataDefById(dataDefNo).dataDefId();
}

OrveloItem *OV_DefinitionLookup::createItem(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->createItem(dataDefId);
}
