#pragma once
// The attribute stage of the classification migration: carries the
// attributes and values of every migrated classification of a release step
// to its new classification, deciding per attribute from the step's
// property rules and a compatibility check, and writes the new rows and the
// migration statuses of the source rows in one transaction. Also the path
// for classes the user split (migrateSplitAttributes). Runs on the run's
// thread (OV_eClassMigration_Attributes_Async).

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_ClassSystemProperty.h"
#include "core/items/OrveloItem.h"
#include "eclassmigration/OV_eClassMigration_Base.h"
#include "eclassmigration/OV_eClassMigration_Compatibility.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "eclassmigration/OV_eClassMigration_PropertyRules.h"
#include "eclassmigration/OV_eClassMigration_Values.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class OV_DynamicDbObject;
class OV_eClassMigration_ManagerData;
class OV_ClassSystemClassesXProperties;
class OV_ClassSystemPropertiesXValues;

class OV_eClassMigration_Attributes : public OV_eClassMigration_Base
{
    Q_OBJECT
public:
    // Class code -> property code -> property.
    using PropertiesByClass = QHash<QString, QHash<QString, OV_ClassSystemProperty>>;
    using SplitTable = QHash<OrveloItem, QList<OrveloItem>>;

    OV_eClassMigration_Attributes();
    ~OV_eClassMigration_Attributes() override;

    // The steps fromStep .. toStep - 1; a failed step ends the run (no
    // report signal).
    void migrate(int fromStep, int toStep);
    // The attributes of the split classifications to their new ones.
    void migrateSplitAttributes(const SplitTable &splitClassifications);

    // ---- rules ----
    // The step's rules: the manager's copy when it holds one, else read,
    // sorted and cached. False when the read failed or found no rule (then
    // nothing is cached and sendError has told why).
    bool loadStepRules(int step);
    void sortAndCacheRules(int step);
    void sortRules();

    // ---- the release model of the current step ----
    void loadTargetPropertyIds();
    void loadPropertyValueIds();
    void loadConstrainedValues();
    void loadTargetProperties();
    void loadTargetPropertiesByIrdi();
    void loadSourcePropertiesByIrdi();
    QHash<QUuid, QList<OrveloItem>> loadClassificationAttributes(const QList<OrveloItem> &classifications);
    PropertiesByClass propertiesByClass(const QList<OrveloItem> &classes);
    PropertiesByClass constrainedPropertiesByClass(const QList<OrveloItem> &classes);

    // ---- rows ----
    OrveloItem newAttributeRow(const QUuid &classificationId, const QString &attributeId,
                               const QString &description, const QString &unit) const;
    bool moveAttribute(OrveloItem &attribute, const QUuid &classificationId, const QString &idAndDescription,
                       OV_BaseMigration_Item &record);

    // ---- deciding ----
    // Reads, decides and writes the step's classifications batch by batch
    // (articlesPerBatch records each); false when a read or write failed.
    bool migrateClassAttributes();
    bool isCompatible(const OV_ClassSystemProperty &source, const OV_ClassSystemProperty &target,
                      QStringList &messages);

    // ---- writing ----
    bool insertToDB();
    bool updateDB();
    // migrateClassAttributes, with all its batches' writes, in one
    // transaction: all of it or nothing.
    bool writeStep();
    void connectTableProgress();

    QList<OV_ClassMigration_Item> migrationRecords;
    bool showInfo = false;
    OrveloItem sourceSystem;
    QUuid sourceSystemId;
    QUuid targetSystemId;
    int step = 0;
    QList<QVariant> propertyIds;
    QHash<QString, OV_ClassSystemProperty> targetPropertiesByCode;
    OV_DataDef attributeDef;
    OV_DataDef classificationDef;
    OV_DataDef valueDef;
    QStringList migratedInfos;
    QHash<QString, OV_ClassSystemProperty> sourcePropertiesByIrdi;
    QHash<QString, OV_ClassSystemProperty> targetPropertiesByIrdi;
    QList<OrveloItem> newAttributes;
    QList<OrveloItem> replacedAttributes;
    QList<OrveloItem> newValues;
    QList<OV_ClassMigration_Item> stepClasses;
    QHash<QUuid, OrveloItem> rowsById;
    QHash<QString, QHash<QString, QString>> newClassInfos;
    std::unique_ptr<OV_eClassMigration_Values> valueMigration;
    bool cancelled = false;
    QString sourceName;
    QString targetName;
    OV_eClassMigration_PropertyRules rules;
    QHash<QString, QStringList> dataTypeFamilies;
    std::unique_ptr<OV_AttributeMigration_Item> currentRecord;
    // Records read and written at a time (tests set it small).
    int articlesPerBatch = 1000;

public Q_SLOTS:
    void cancel();

private:
    bool migrateStep(int stepNumber);
    void decideAttribute(OV_ClassMigration_Item &record, OrveloItem attribute, const QString &sourceClass,
                         const QString &targetClass, const QUuid &newClassificationId,
                         QHash<QString, QString> &attributeCache, int &copied, bool &incompatible);
    OrveloItem newRowForCode(const QUuid &classificationId, const QString &code, QString *description = nullptr) const;
    QString unitNotation(const OV_ClassSystemProperty &property) const;
    OV_eClassMigration_Compatibility::Property compatibilityTexts(const OV_ClassSystemProperty &property) const;
    void migrateSplitProperty(const PropertiesByClass &targetProperties, const OV_ClassSystemProperty &sourceProperty,
                              const QString &sourceClassCode, const OrveloItem &newClassification,
                              const QString &targetClassCode, const QHash<QString, OrveloItem> &attributesByCode,
                              const QHash<QUuid, QList<OrveloItem>> &values, QStringList &reportLines);
    QList<OrveloItem> classesOfSystemByCodes(const QString &systemName, const QStringList &codes);
    PropertiesByClass propertiesOfClasses(const QList<OrveloItem> &classes, bool constrainedOnly);
    QHash<QString, OV_ClassSystemProperty> propertiesByStrippedIrdi(const QList<QUuid> &classIds);
    QList<OrveloItem> classPropertyLinks(const QVariantList &classIds, const QUuid &systemId);
    QList<OV_ClassSystemProperty> propertiesById(const QVariantList &ids);
    OV_ClassSystemClassesXProperties *classPropertyTable();
    OV_ClassSystemPropertiesXValues *propertyValueTable();
    bool failWrite(const QString &function, const QString &text, const QString &error);
    int field(const OV_DataDef &def, const char *name) const;
    void clearStep();
    // Records from firstRecord on that need no value wizard let go of the
    // rows of their carried-over attributes (written, read by nobody).
    void releaseWrittenRows(qsizetype firstRecord);
    // Source classification ids of the records [from, to) that are not split.
    QVariantList sourceIds(int from, int to) const;

    std::unique_ptr<OV_ClassSystemClassesXProperties> m_classProperties;
    std::unique_ptr<OV_ClassSystemPropertiesXValues> m_propertyValues;
};

class OV_eClassMigration_Attributes_Async : public OV_eClassMigration_Base_Async
{
    Q_OBJECT
public:
    OV_eClassMigration_Attributes_Async(int fromStep, int toStep);
    explicit OV_eClassMigration_Attributes_Async(const QHash<OrveloItem, QList<OrveloItem>> &splitClassifications);

    void run() override;

    int fromStep = 0;
    int toStep = 0;
    QHash<OrveloItem, QList<OrveloItem>> splitClassifications;

};
