/*
 * Declares the table "ArticleRef", whose value columns are derived from the columns of the article
 * table. defineTable() reads the article definition from the registry, so that definition has to
 * be available there first. valueColumns() then reduces it to one column per data type.
 */
#include "db/tables/Orvelo_ArticleDataRefTable_Db_Object.h"

#include "core/datadef/OV_TableDefRegistry.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QHash>
#include <QMetaType>

#include <utility>

namespace {
const QString articleTable = QStringLiteral("Article");
}

Orvelo_ArticleDataRefTable_Db_Object::Orvelo_ArticleDataRefTable_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(articleTable + QStringLiteral("Ref"));
}

Orvelo_ArticleDataRefTable_Db_Object *Orvelo_ArticleDataRefTable_Db_Object::instance()
{
    static Orvelo_ArticleDataRefTable_Db_Object *object = new Orvelo_ArticleDataRefTable_Db_Object;
    return object;
}

QList<OV_SqlField> Orvelo_ArticleDataRefTable_Db_Object::valueColumns(const QList<OV_SqlField> &articleColumns)
{
    // byType holds the longest column seen per type, and typeOrder remembers the order in which
    // the types first appeared, since a QHash has no stable order. Columns QString 40, bool 1,
    // QString 255 give QString 255 and then bool 1. On equal length the earlier column stays.
    QHash<int, OV_SqlField> byType;
    QList<int> typeOrder;
    for (const OV_SqlField &column : articleColumns) {
        const auto held = byType.constFind(column.type());
        if (held == byType.constEnd())
            typeOrder.append(column.type());
        else if (column.length() <= held->length())
            continue;
        byType.insert(column.type(), column);
    }
    QList<OV_SqlField> result;
    for (int type : std::as_const(typeOrder)) {
        OV_SqlField copy = byType.value(type);
        // The field id and length stay those of the article column; the name becomes that of its
        // Qt type, such as "QString".
        copy.setName(QString::fromLatin1(QMetaType(copy.metaType()).name()));
        result.append(copy);
    }
    return result;
}

void Orvelo_ArticleDataRefTable_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("Key"), 10307, QMetaType::QString, 5);
    // The article columns as they are now; the key columns stay the key.
    def.setFields(valueColumns(OV_TableDefRegistry::value(articleTable).fields()));
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("ArticleID_fk_1"), {QStringLiteral("ArticleId")},
                                            articleTable, {QStringLiteral("Id")});
}
