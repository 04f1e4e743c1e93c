#pragma once
// Data definitions with typed columns for the tag map tests, built without a
// database: a table definition is registered under its own name and the
// definition is linked to it.

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Artikel.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace TagMapFixture {

struct Column
{
    QString name;
    int id;
    int type; // Qt 5 QVariant::Type number
    int length;
    QString mapping;
};

inline OV_DataDef makeDef(const QString &dataDefId, const QList<Column> &columns)
{
    const QString table = QStringLiteral("TagMapTest_") + dataDefId;
    OV_TableDef tableDef;
    tableDef.setTableName(table);
    OV_DataDef def;
    def.setDataDefId(dataDefId);
    def.setTableName(table);
    for (const Column &c : columns) {
        tableDef.addField(c.name, c.id, c.type, c.length);
        def.setFieldId(c.name, c.id);
        if (!c.mapping.isEmpty())
            def.setMapping(c.name, c.mapping);
    }
    OV_TableDefRegistry::insert(table, tableDef);
    def.linkToTable(tableDef.fieldIdsByName());
    return def;
}

// Loads the built-in definitions once per process (no program-folder document).
inline bool loadBuiltinDefinitions()
{
    static QTemporaryDir folder;
    static const bool loaded = [] {
        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        m->reset();
        m->setProgramFolder(folder.path());
        Orvelo_Artikel::registerArticleFields();
        return m->load();
    }();
    return loaded;
}

inline int articleFieldId(const QString &name)
{
    return OV_DataObjectManager::instance()->dataDef(QStringLiteral("article")).fieldIdsByName().value(name, -1);
}

} // namespace TagMapFixture
