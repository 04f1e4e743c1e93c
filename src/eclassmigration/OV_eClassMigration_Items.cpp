/*
 * Answers field ids for the migration rows by reading the stored rows they wrap, and holds the
 * lookups the stages share. Each item fetches its data definitions in its constructor and value()
 * resolves field names through them, so the definitions must be registered before an item is
 * built.
 */
#include "eclassmigration/OV_eClassMigration_Items.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QUuid>

bool OV_eClassMigration::isMigrated(const QVariant &migrationStatus)
{
    // Compares as text, so a null status reads as empty and counts as not migrated, while a
    // numeric 1 matches.
    return migrationStatus.toString() == migratedStatus();
}

OV_DataDef OV_eClassMigration::dataDef(const QString &name)
{
    return OV_DataObjectManager::instance()->dataDef(name);
}

int OV_eClassMigration::fieldId(const OV_DataDef &def, const QString &name)
{
    return def.fieldIdsByName().value(name, 0);
}

OV_BaseMigration_Item::~OV_BaseMigration_Item() = default;

OV_AttributeMigration_Item::OV_AttributeMigration_Item()
    : attributeDef(OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName()))
{
}

OV_AttributeMigration_Item::~OV_AttributeMigration_Item() = default;

const OrveloItem &OV_AttributeMigration_Item::shownRow() const
{
    // Any kind other than KindUserValues falls to sourceItem, so a new kind shows that row unless
    // it is handled here.
    return kind == KindUserValues ? incompatibleSource : sourceItem;
}

QVariant OV_AttributeMigration_Item::value(int fieldId) const
{
    switch (fieldId) {
    case FieldAttributeId:
        return shownRow().value(OV_eClassMigration::fieldId(attributeDef, QStringLiteral("AttributeId")));
    case FieldDescription:
        return shownRow().value(OV_eClassMigration::fieldId(attributeDef, QStringLiteral("Description")));
    case FieldSourceUnit:
        return sourceUnit;
    default:
        return OrveloItem::value(fieldId);
    }
}

OV_ClassMigration_Item::OV_ClassMigration_Item()
    : classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
    , valuesDef(OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName()))
{
}

OV_ClassMigration_Item::~OV_ClassMigration_Item() = default;

QVariant OV_ClassMigration_Item::value(int fieldId) const
{
    switch (fieldId) {
    case FieldArticleId:
    case FieldArticleIdToo:
        // Both ids give the same article id, converted to QUuid whatever form the row holds it in.
        return QVariant::fromValue(OV_SqlDialect::variantToUuid(
            sourceItem.value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("ArticleId")))));
    case FieldGroupId:
        return sourceItem.value(OV_eClassMigration::fieldId(classificationDef, QStringLiteral("GroupId"))).toString();
    case FieldLanguage:
        return language;
    case FieldNeedsValueWizard:
        return needsValueWizard;
    default:
        // Unlike the attribute item, this does not fall back to OrveloItem::value().
        return QVariant();
    }
}
