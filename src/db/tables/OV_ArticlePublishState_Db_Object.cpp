/*
 * Declares the table "ArticlePublishState" on the table definition inherited from the base class.
 * The constructor gives only the table's name; defineTable() adds the columns, the numbered
 * filters, the index and the foreign key. A row is identified by article, channel and assortment
 * together, and keeps the publishing of the article apart from that of its media, each with an
 * action, a response, their dates and a message.
 */
#include "db/tables/OV_ArticlePublishState_Db_Object.h"

#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ArticlePublishState_Db_Object::OV_ArticlePublishState_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ArticlePublishState"));
}

OV_ArticlePublishState_Db_Object *OV_ArticlePublishState_Db_Object::instance()
{
    // The first call creates the object and later calls return the same one; nothing here deletes
    // it.
    static OV_ArticlePublishState_Db_Object *object = new OV_ArticlePublishState_Db_Object;
    return object;
}

void OV_ArticlePublishState_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // Field ids have a meaning only together with their table: 10308 is AssortmentId here but
    // ArticleType in "ArticleXAssortment".
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("ChannelId"), 10307, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("AssortmentId"), 10308, QMetaType::QUuid);
    def.addField(QStringLiteral("PublishAction"), 10309, QMetaType::Int);
    def.addField(QStringLiteral("PublishDate"), 10310, QMetaType::QDateTime);
    def.addField(QStringLiteral("MediaPublishAction"), 10311, QMetaType::Int);
    def.addField(QStringLiteral("MediaPublishDate"), 10312, QMetaType::QDateTime);
    def.addField(QStringLiteral("Response"), 10313, QMetaType::Int);
    def.addField(QStringLiteral("ResponseDate"), 10314, QMetaType::QDateTime);
    def.addField(QStringLiteral("ResponseMessage"), 10315, QMetaType::QString, 200);
    def.addField(QStringLiteral("MediaResponse"), 10316, QMetaType::Int);
    def.addField(QStringLiteral("MediaResponseDate"), 10317, QMetaType::QDateTime);
    def.addField(QStringLiteral("MediaResponseMessage"), 10318, QMetaType::QString, 200);
    def.addUpdateWhere(QStringLiteral("ArticleId"), -1);
    def.addUpdateWhere(QStringLiteral("ChannelId"), -1);
    addEqualWhere(def, 0, {QStringLiteral("AssortmentId")});
    addEqualWhere(def, 1, {QStringLiteral("ArticleId")});
    addEqualWhere(def, 2, {QStringLiteral("ChannelId")});
    addEqualWhere(def, 3, {QStringLiteral("ChannelId"), QStringLiteral("AssortmentId")});
    addEqualWhere(def, 4, {QStringLiteral("ChannelId"), QStringLiteral("ArticleId")});
    // AssortmentId comes last among the key columns, so a search by assortment alone (definition
    // 0) needs an index of its own.
    def.addIndex(OV_IndexDef(QStringLiteral("AssortmentId_idx"), {QStringLiteral("AssortmentId")}, false));
    // Deleting an article takes its publish states with it. ChannelId and AssortmentId get no
    // foreign key in this definition.
    addCascadeKey(def, QStringLiteral("ArticleId"), QStringLiteral("Article"),
                  QStringLiteral("_ArticleId_fk_a1"));
}
