/*
 * Reads attribute values of articles together with the attribute and the classification they
 * belong to. Unlike a table that declares its own columns, this one receives a definition through
 * configure(), extends it and only then installs it. The path runs from the value to its attribute
 * and from there to the classification, which supplies the article and the group.
 */
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"

#include "core/datadef/OV_TableJoin.h"
#include "core/datadef/OV_WhereElement.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

int OV_ClassificationAttributesValues_Db_Object::articleIdFieldId = -1;
int OV_ClassificationAttributesValues_Db_Object::attributeIdFieldId = -1;
int OV_ClassificationAttributesValues_Db_Object::groupIdFieldId = -1;
int OV_ClassificationAttributesValues_Db_Object::valueFieldId = -1;

namespace {
const QString attributes = QStringLiteral("ClassificationAttributes");
const QString classification = QStringLiteral("Classification");
// The where numbers that get both joins; configure() itself adds a condition for 1 only.
const QList<int> joinedWheres{0, 1};
}

OV_ClassificationAttributesValues_Db_Object::OV_ClassificationAttributesValues_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
}

OV_ClassificationAttributesValues_Db_Object *OV_ClassificationAttributesValues_Db_Object::instance()
{
    static auto *object = new OV_ClassificationAttributesValues_Db_Object;
    return object;
}

// Works on its own copy, so the caller's definition is unchanged. Pass a freshly declared one: an
// already extended definition would get the condition and the joins a second time.
void OV_ClassificationAttributesValues_Db_Object::configure(OV_TableDef definition)
{
    definition.addWhere(QStringLiteral("Language"), 1);
    // A fixed order on every back end: by language, then position.
    definition.orderBy() = {OV_OrderEntry(QStringLiteral("Language")), OV_OrderEntry(QStringLiteral("Sequence")),
                            OV_OrderEntry(QStringLiteral("Id"))};
    OV_TableDeclaration::addJoin(definition, joinedWheres,
                                 OV_TableDeclaration::leftJoin(attributes, QStringLiteral("InternalAttrId"),
                                                               QStringLiteral("Id"),
                                                               {{QStringLiteral("AttributeId"), QMetaType::QString}}));
    // The last argument makes the attributes table the left side of this join, so the attribute
    // join has to be added first.
    OV_TableJoin byClass = OV_TableDeclaration::leftJoin(
        classification, QStringLiteral("InternalClassId"), QStringLiteral("Id"),
        {{QStringLiteral("ArticleId"), QMetaType::QUuid}, {QStringLiteral("GroupId"), QMetaType::QString}},
        attributes);
    byClass.addWhere(QStringLiteral("System"), OV_WhereElement::Equal, QVariant());
    byClass.addWhere(QStringLiteral("ArticleId"), OV_WhereElement::Equal, QVariant());
    OV_TableDeclaration::addJoin(definition, joinedWheres, byClass);

    // Taken after both joins so that the qualified names are included. A missing name gives 0,
    // which stays distinct from the -1 of an object not yet configured.
    const QHash<QString, int> ids = definition.fieldIdsByName();
    articleIdFieldId = ids.value(classification + QStringLiteral(".ArticleId"), 0);
    attributeIdFieldId = ids.value(attributes + QStringLiteral(".AttributeId"), 0);
    groupIdFieldId = ids.value(classification + QStringLiteral(".GroupId"), 0);
    valueFieldId = ids.value(QStringLiteral("Value"), 0);
    definition.setTableName(QStringLiteral("AttributesValues"));
    // Has to come last: changes made to the local copy after this call are not passed on by it.
    setTableDefinition(definition);
}
