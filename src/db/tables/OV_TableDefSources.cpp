#include "db/tables/OV_TableDefSources.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"
#include "db/tables/OV_TableObjects.h"

namespace OV_TableDefSources {

void install()
{
    for (const QString &name : OV_TableObjects::names()) {
        OV_BuiltinTables::setTableDefSource(name, [name] {
            return OV_TableObjects::instance(name)->tableDef();
        });
    }
    OV_BuiltinTables::setTableDefCompleter(QStringLiteral("AttributesValues"), [](OV_TableDef definition) {
        OV_ClassificationAttributesValues_Db_Object::instance()->configure(definition);
    });
    // Rows without an order came back in index or key order on a server, so
    // an article's attributes changed places between reads.
    OV_BuiltinTables::setTableDefCompleter(QStringLiteral("ClassificationAttributes"), [](OV_TableDef definition) {
        definition.orderBy() = {OV_OrderEntry(QStringLiteral("Sequence")), OV_OrderEntry(QStringLiteral("AttributeId")),
                                OV_OrderEntry(QStringLiteral("Id"))};
    });
}

} // namespace OV_TableDefSources
