/*
 * Turns short column lists into registered tables and definitions and links the two. A table must
 * be registered before define runs for it, because define reads the columns from the registry.
 * Definitions made by define carry provisional field ids until linkDefinitions ties them to the
 * table's column ids, so ids looked up earlier must not be kept.
 */
#include "ModelBuilder.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"

void ModelBuilder::addTable(const QString &table, int firstId, const QList<Column> &columns)
{
    OV_TableDef def;
    def.setTableName(table);
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        if (i == 0)
            def.addPrimaryKeyField(c.name, firstId + i, c.type);
        else
            def.addField(c.name, firstId + i, c.type);
        if (!c.refTable.isEmpty())
            def.addForeignKey(OV_ForeignKeyDef(c.name, c.refTable, c.refColumn,
                                               OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade));
    }
    OV_TableDefRegistry::insert(table, def);
}

void ModelBuilder::define(const QString &name, const QString &table, const QStringList &extraFields,
                          const Configure &configure)
{
    OV_DataDef def;
    def.setDataDefId(name);
    def.setTableName(table);
    QStringList fields = OV_TableDefRegistry::value(table).fieldIdsByName().keys();
    fields.append(extraFields);
    def.setFields(fields);
    // Every definition starts at 357 again, so ids repeat across definitions until linking.
    // IvTextGroup, with six columns and five extra fields, takes 357 to 367.
    for (int k = 0; k < def.fields().size(); ++k)
        def.setFieldId(def.fields().at(k), 357 + k);
    configure(def);
    OV_DataObjectManager::instance()->addDataDef(def);
}

void ModelBuilder::defineFixed(const QString &name, const QHash<QString, int> &ids, const Configure &configure)
{
    OV_DataDef def;
    def.setDataDefId(name);
    QHash<int, QString> names;
    // Ids must be unique: two names with one id would leave only the name visited last in the
    // reverse table.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        names.insert(it.value(), it.key());
    def.setFields(ids.keys());
    def.setFieldIdsByName(ids);
    def.setFieldNamesById(names);
    configure(def);
    OV_DataObjectManager::instance()->addDataDef(def);
}

void ModelBuilder::linkDefinitions()
{
    const QList<OV_DataDef> defs = OV_DataObjectManager::instance()->dataDefsById().values();
    // The loop variable is a copy; linking it reaches the registered definition because copies of
    // a definition share their state.
    for (OV_DataDef def : defs) {
        if (!def.tableName().isEmpty())
            def.linkToTable(OV_TableDefRegistry::value(def.tableName()).fieldIdsByName());
    }
    // A loop of its own, because a definition's key info also takes ids from its master or
    // details, which may come later in the list.
    for (OV_DataDef def : defs) {
        def.updateKeysUsedByDetailsAsForeignKey();
        def.updateDetailsForeignKeyInfo();
        def.resolveGroupEntryField();
        def.resolveGroupEntryType();
    }
}

OV_DataDef ModelBuilder::def(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->dataDef(dataDefId);
}

int ModelBuilder::no(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->dataDefNo(dataDefId, -1);
}

int ModelBuilder::id(const QString &dataDefId, const QString &field)
{
    return def(dataDefId).fieldIdsByName().value(field, -1);
}
