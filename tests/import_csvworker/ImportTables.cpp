#include "ImportTables.h"

#include "db/Orvelo_Db_Creator.h"
#include "db/tables/OV_KeyValue_Db_Object.h"

namespace ImportTables {

QString create(ImportWorkerDb &db)
{
    Orvelo_Db_Creator creator(db.connection);
    for (const QString &name : OV_KeyValue_Db_Object::tableNames()) {
        OV_KeyValue_Db_Object codes(name);
        codes.setConnection(db.connection);
        if (!creator.createLookupTableIfMissing(&codes, OV_KeyValue_Db_Object::builtinRows(name)))
            return creator.lastError();
    }
    for (const QString &table : {QStringLiteral("Mappings"), QStringLiteral("ImportProfiles"),
                                 QStringLiteral("ImportProfileEntries"), QStringLiteral("ImportLog"),
                                 QStringLiteral("ImportLogEntries"), QStringLiteral("GroupSystem"), QStringLiteral("GroupMap"),
                                 QStringLiteral("GroupMapEntry"), QStringLiteral("ArticlePublishState"),
                                 QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupSystemEntryText"),
                                 QStringLiteral("GroupSystemEntryDocument"), QStringLiteral("AssortmentXGroupMap")}) {
        const QString problem = db.createTable(table);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace ImportTables
