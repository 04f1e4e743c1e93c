#include "db/tables/OV_TableObjects.h"

#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"
#include "db/tables/OV_ConfigItem_Db_Object.h"
// Includes: articles, assortments, clients, flags, import profiles, media derivatives
// Includes: import support, target systems, validation, configuration, code lists, languages
// Includes: flags, article lists, references, media, class-system classes, users, publishing, class-system values
// Includes: class-system keywords and texts, prices, media details, group entries, article sub-records, lookups, ECLASS

#include <QHash>

namespace OV_TableObjects {
namespace {

using Instance = Orvelo_DB_BaseObject *(*)();

template <class Table>
Orvelo_DB_BaseObject *instanceOf()
{
    return Table::instance();
}

const QHash<QString, Instance> &table()
{
    static const QHash<QString, Instance> instances = {
        {QStringLiteral("ConfigGroups"), &instanceOf<OV_ConfigGroup_Db_Object>},
        {QStringLiteral("ConfigItems"), &instanceOf<OV_ConfigItem_Db_Object>},
        // Entries: articles, assortments, clients, flags, import profiles, media derivatives
        // Entries: import support, target systems, validation, configuration, code lists, languages
        // Entries: flags, article lists, references, media, class-system classes, users, publishing, class-system values
        // Entries: class-system keywords and texts, prices, media details, group entries, article sub-records, lookups, ECLASS
    };
    return instances;
}

} // namespace

Orvelo_DB_BaseObject *instance(const QString &tableName)
{
    const Instance make = table().value(tableName);
    return make ? make() : nullptr;
}

QStringList names()
{
    return table().keys();
}

} // namespace OV_TableObjects
