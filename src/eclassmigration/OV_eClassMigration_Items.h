#pragma once
// The rows the ECLASS migration passes between its stages and pages: one
// classification carried into the next release (OV_ClassMigration_Item) and
// one of its attributes (OV_AttributeMigration_Item), both on the common
// part OV_BaseMigration_Item. They are values (implicitly shared members)
// and are never stored as such; what is stored are the classification rows
// they point to. Also the names and codes every migration stage shares.

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_ClassSystemProperty.h"
#include "core/items/OrveloItem.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace OV_eClassMigration {

// MigrationStatus of Classification, ClassificationAttributes and
// AttributesValues: a row made by a migration step, and a row migrated.
inline QString createdStatus() { return QStringLiteral("0"); }
inline QString migratedStatus() { return QStringLiteral("1"); }
// Only "1" marks a row as migrated; "0" and empty do not.
bool isMigrated(const QVariant &migrationStatus);

// Status of MigrationJobTickets.
enum TicketStatus {
    TicketStarted = 1,
    TicketFinished = 2,
    TicketInProgress = 3,
    TicketClassWizard = 4,
    TicketAttributeWizard = 5
};

// Tables and data definitions.
inline QString classificationTable() { return QStringLiteral("Classification"); }
inline QString attributeTable() { return QStringLiteral("ClassificationAttributes"); }
inline QString valueTable() { return QStringLiteral("AttributesValues"); }
inline QString ticketTable() { return QStringLiteral("MigrationJobTickets"); }
inline QString jobTable() { return QStringLiteral("MigrationJobs"); }
inline QString classRuleTable() { return QStringLiteral("sys_class_system_tu_cc"); }
inline QString propertyRuleTable() { return QStringLiteral("sys_class_system_tu_pr"); }
inline QString classificationDefName() { return QStringLiteral("Classification"); }
inline QString attributeDefName() { return QStringLiteral("ClassifiAttribs"); }
inline QString valueDefName() { return QStringLiteral("ClassAttribValues"); }
inline QString ticketDefName() { return QStringLiteral("MigrationJobTickets"); }
inline QString jobDefName() { return QStringLiteral("MigrationJobs"); }

// The registered data definition of that name; an empty one when none is.
OV_DataDef dataDef(const QString &name);
// The field id of a name in the definition; 0 when it lacks the name.
int fieldId(const OV_DataDef &def, const QString &name);

} // namespace OV_eClassMigration

class OV_BaseMigration_Item : public OrveloItem
{
public:
    OV_BaseMigration_Item() = default;
    OV_BaseMigration_Item(const OV_BaseMigration_Item &other) = default;
    OV_BaseMigration_Item &operator=(const OV_BaseMigration_Item &other) = default;
    ~OV_BaseMigration_Item() override;

    QString status;
    OrveloItem sourceItem;
    OrveloItem targetItem;
    QList<OrveloItem> targetItems;
};

class OV_AttributeMigration_Item : public OV_BaseMigration_Item
{
public:
    // Field ids the item models show.
    enum Field { FieldAttributeId = 1361, FieldDescription = 1362, FieldSourceUnit = 1363 };
    // Values of kind.
    enum Kind { KindUserValues = 0, KindCopied = 2 };

    OV_AttributeMigration_Item();
    OV_AttributeMigration_Item(const OV_AttributeMigration_Item &other) = default;
    OV_AttributeMigration_Item &operator=(const OV_AttributeMigration_Item &other) = default;
    ~OV_AttributeMigration_Item() override;

    using OrveloItem::value;
    // 1361 AttributeId and 1362 Description of the shown row (incompatibleSource
    // for kind 0, else sourceItem), 1363 sourceUnit; else the item's own value.
    QVariant value(int fieldId) const override;
    // The row the attribute shows: incompatibleSource for kind 0, else sourceItem.
    const OrveloItem &shownRow() const;

    QHash<QString, QList<OrveloItem>> valuesByLanguage;
    QStringList reasons;
    QString sourceDataType;
    QString targetDataType;
    QString sourceUnit;
    QString targetUnit;
    int targetLength = -1;
    OrveloItem incompatibleSource;
    OV_ClassSystemProperty targetProperty;
    int kind = KindCopied;
    OV_DataDef attributeDef;
};

class OV_ClassMigration_Item : public OV_BaseMigration_Item
{
public:
    // Field ids the item models show.
    enum Field {
        FieldArticleId = 357,
        FieldArticleIdToo = 358,
        FieldGroupId = 359,
        FieldLanguage = 360,
        FieldNeedsValueWizard = 363
    };

    OV_ClassMigration_Item();
    OV_ClassMigration_Item(const OV_ClassMigration_Item &other) = default;
    OV_ClassMigration_Item &operator=(const OV_ClassMigration_Item &other) = default;
    ~OV_ClassMigration_Item() override;

    using OrveloItem::value;
    // 357 and 358 the source row's ArticleId (QUuid), 359 its GroupId (text),
    // 360 language, 363 needsValueWizard; any other id an invalid value.
    QVariant value(int fieldId) const override;

    QList<OV_AttributeMigration_Item> attributes;
    QStringList languages;
    QString language;
    QString ean;
    bool needsValueWizard = false;
    OV_DataDef classificationDef;
    OV_DataDef valuesDef;
};

Q_DECLARE_METATYPE(OV_ClassMigration_Item)
Q_DECLARE_METATYPE(OV_AttributeMigration_Item)
