/*
 * Carries the attributes and values of classified articles from one release of a class system to
 * the next. migrate() walks the steps; each loads its rules and the target release's properties
 * into members, then decides every batch of articles attribute by attribute and writes the queued
 * rows inside one transaction. The members are emptied after a step, and the loads depend on their
 * order. Articles whose class splits take a second path that uses the same rules but only inserts
 * rows. The runnable at the end owns a worker for one run and passes its signals on.
 */
#include "eclassmigration/OV_eClassMigration_Attributes.h"

#include "core/items/OV_ClassSystem.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TableObjectOn.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_Batches.h"
#include "eclassmigration/OV_eClassMigration_Identifiers.h"
#include "eclassmigration/OV_eClassMigration_Log.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QSet>

#include <algorithm>

namespace {

// Field ids of the class-system rows (fixed by their table objects).
enum AttributeStageField {
    // A number names a column only within its own table: 10310 is the class code in a class row
    // but the value id in a link row. A constant used on a row of another table would silently
    // read a different column.
    ClassSystemRowId = 10306,
    ClassRowClassCode = 10310,
    LinkClassId = 10308,
    LinkPropertyId = 10309,
    LinkConstraint = 10311,
    LinkValueId = 10310,
    PropertyIrdi = 10308,
    PropertyCodeField = 10309,
    PropertyName = 10311,
    PropertyUnitId = 10313,
    PropertyDataTypeId = 10316,
    PropertyLength = 10318,
    ValueLinkValueId = 10309,
    UnitSINotation = 10313,
    UnitECEName = 10316,
    DataTypeCode = 10308,
};
// Where definitions of the class-system tables used here.
enum AttributeStageWhere {
    // These ids count per table as well: 2 selects by system and class on the class-property-value
    // table, but by property on the property-value table. The id has to fit the columns that
    // attributeStageSelect() puts into its condition.
    WhereById = 0,
    WhereLinkSystemAndClass = 4,
    WhereLinkClass = 5,
    WhereConstraintSystemAndClass = 2,
    WhereValueLinkProperty = 2,
    WhereClassSystemAndCode = 3,
};

// Brings an id read from a row into QUuid form, so that ids from different tables compare and hash
// alike when they serve as keys.
QUuid attributeStageUuid(const QVariant &value)
{
    return OV_SqlDialect::variantToUuid(value);
}

// Hands out a reference into the manager, so what is stored through it, such as the sorted rules
// of a step, stays there after this object is gone.
OV_eClassMigration_ManagerData &attributeStageState()
{
    return OV_eClassMigration_Manager::instance()->state();
}

// Rows of the table whose column is one of values, in batches the
// connection allows beside the fixed columns' values.
template <class Row>
bool attributeStageSelect(Orvelo_DB_Object<Row> &table, const QHash<QString, QVariantList> &fixed,
                          const QString &column, const QVariantList &values, int whereDefId, QList<Row> &out)
{
    // The fixed values take up room in the same statement as the batch. A lookup by system and
    // class fixes one system id, so otherValues is 1; a lookup by class alone gives 0.
    int otherValues = 0;
    for (const QVariantList &list : fixed)
        otherValues += int(list.size());
    for (const QVariantList &batch : OV_eClassMigration::batches(values, OV_eClassMigration::keysPerBatch(table, otherValues))) {
        QHash<QString, QVariantList> condition = fixed;
        condition.insert(column, batch);
        // The same out list is passed for each batch, while the condition is built afresh from
        // fixed. The first batch that fails ends the loop, and the later ones are not tried.
        if (!table.selectByValues(out, condition, int(batch.size()), whereDefId))
            return false;
    }
    return true;
}

// Keeps the first of each id in input order: A, B, A gives A, B. One property is linked to many
// classes, and without this its row could be read again by another batch.
QVariantList attributeStageDistinct(const QList<QVariant> &values)
{
    QVariantList out;
    QSet<QUuid> seen;
    for (const QVariant &value : values) {
        const QUuid id = attributeStageUuid(value);
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(QVariant(id));
        }
    }
    return out;
}

QVariantList attributeStageIds(const QList<QUuid> &ids)
{
    QVariantList out;
    out.reserve(ids.size());
    for (const QUuid &id : ids)
        out.append(QVariant(id));
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// construction

OV_eClassMigration_Attributes::OV_eClassMigration_Attributes()
    : attributeDef(OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName()))
    , classificationDef(OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName()))
    , valueDef(OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName()))
    , dataTypeFamilies(OV_eClassMigration_Compatibility::dataTypeFamilies())
{
}

OV_eClassMigration_Attributes::~OV_eClassMigration_Attributes() = default;

// Only raises a flag. migrate() looks at it before each step, so a step already under way runs to
// its end, its transaction included.
void OV_eClassMigration_Attributes::cancel()
{
    cancelled = true;
}

int OV_eClassMigration_Attributes::field(const OV_DataDef &def, const char *name) const
{
    return OV_eClassMigration::fieldId(def, QLatin1String(name));
}

// Made on first use over the connection the tables have at that moment and kept from then on, so
// the tables must be set before the first lookup. propertyValueTable() works the same way.
OV_ClassSystemClassesXProperties *OV_eClassMigration_Attributes::classPropertyTable()
{
    if (!m_classProperties) {
        m_classProperties = tableObjectOn<OV_ClassSystemClassesXProperties>(tables().connection());
        m_classProperties->setUseEclassDatabase(true);
    }
    return m_classProperties.get();
}

OV_ClassSystemPropertiesXValues *OV_eClassMigration_Attributes::propertyValueTable()
{
    if (!m_propertyValues) {
        m_propertyValues = tableObjectOn<OV_ClassSystemPropertiesXValues>(tables().connection());
        m_propertyValues->setUseEclassDatabase(true);
    }
    return m_propertyValues.get();
}

// ---------------------------------------------------------------------------
// rules

bool OV_eClassMigration_Attributes::loadStepRules(int stepNumber)
{
    // Set before the rules are read because sortRules() takes the release and its class list from
    // step. The split path does not pass through migrateStep(), so it gets its step number here.
    step = stepNumber;
    OV_eClassMigration_ManagerData &state = attributeStageState();
    // Rules sorted before for this step come from the manager's state. The eight tables copied
    // here must match those stored by sortAndCacheRules(): one left out would be empty on a cached
    // run and change the decisions without any error.
    if (state.cachedRuleSteps.contains(stepNumber)) {
        rules.replacedTargetCodes = state.replacedTargetCodes.value(stepNumber);
        rules.replacedSourceIrdis = state.replacedSourceIrdis.value(stepNumber);
        rules.replacedTargetIrdis = state.replacedTargetIrdis.value(stepNumber);
        rules.sourceIrdis = state.sourceIrdis.value(stepNumber);
        rules.targetIrdis = state.targetIrdis.value(stepNumber);
        rules.closedTargetCodes = state.closedTargetCodes.value(stepNumber);
        rules.restTargetCodes = state.restTargetCodes.value(stepNumber);
        rules.newPropertyCodes = state.newPropertyCodes.value(stepNumber);
        return true;
    }
    emit sendLabelMessage(tr("Loading eClass rules from the file..."));
    const QUuid fromSystem = state.systemIds.value(stepNumber);
    if (!loadRules(fromSystem, QStringLiteral("PR")))
        return false;
    // A step without rules has to fail. decideAttribute() reads a missing rule as "same code in
    // the new release", so going on would copy each attribute that has values under its old code.
    // The step is not marked as cached either, so a later try reads the rules again.
    if (ruleRows.isEmpty()) {
        const QString name = state.versionNames.value(stepNumber);
        emit sendError(tr("No property rules are stored for %1: the step was not migrated.")
                           .arg(name.isEmpty() ? QString::number(stepNumber) : name));
        return false;
    }
    sortAndCacheRules(stepNumber);
    return true;
}

void OV_eClassMigration_Attributes::sortAndCacheRules(int stepNumber)
{
    emit sendLabelMessage(tr("Sorting eClass rules from the file..."));
    sortRules();
    OV_eClassMigration_ManagerData &state = attributeStageState();
    // The step number is kept in a set of its own because an empty table is a valid outcome, for
    // instance when nothing was closed. The tables alone could not tell that from a step not yet
    // sorted.
    state.cachedRuleSteps.insert(stepNumber);
    state.replacedTargetCodes.insert(stepNumber, rules.replacedTargetCodes);
    state.replacedSourceIrdis.insert(stepNumber, rules.replacedSourceIrdis);
    state.replacedTargetIrdis.insert(stepNumber, rules.replacedTargetIrdis);
    state.sourceIrdis.insert(stepNumber, rules.sourceIrdis);
    state.targetIrdis.insert(stepNumber, rules.targetIrdis);
    state.closedTargetCodes.insert(stepNumber, rules.closedTargetCodes);
    state.restTargetCodes.insert(stepNumber, rules.restTargetCodes);
    state.newPropertyCodes.insert(stepNumber, rules.newPropertyCodes);
}

void OV_eClassMigration_Attributes::sortRules()
{
    OV_eClassMigration_ManagerData &state = attributeStageState();
    const QStringList nineX = state.nineXSourceClasses.value(step);
    // targetName is filled by migrateStep(). On the split path it is empty, and the name comes
    // from the release after the step: step 7 takes the version name stored under 8.
    const QString release = targetName.isEmpty() ? state.versionNames.value(step + 1) : targetName;
    QHash<QString, QStringList> nineXCodes;
    for (const QString &classCode : nineX) {
        QStringList codes;
        for (const OV_ClassSystemProperty &property :
             OV_eClassMigration_Manager::instance()->propertiesOfClass(release, classCode, tables()))
            codes.append(property.value(PropertyCodeField).toString());
        if (!codes.isEmpty())
            nineXCodes.insert(classCode, codes);
    }
    // The hooks let the sort report its progress through this object's signals. They capture this,
    // so they may not be called after the object is gone.
    OV_eClassMigration_PropertyRules::Hooks hooks;
    hooks.itemsToProcess = [this](int n) { emit itemsToProcess(n); };
    hooks.itemsProcessed = [this](int n) { emit itemsProcessed(n); };
    hooks.debugLine = [](const QString &line) { OV_eClassMigration_Log::debug(line); };
    rules.sort(ruleColumns, ruleRows, nineX, nineXCodes, hooks);
}

// ---------------------------------------------------------------------------
// the release model

QList<OrveloItem> OV_eClassMigration_Attributes::classPropertyLinks(const QVariantList &classIds, const QUuid &systemId)
{
    QList<OrveloItem> links;
    if (classIds.isEmpty())
        return links;
    // A null system asks by class id alone. propertiesByStrippedIrdi() and propertiesOfClasses()
    // use that form, as they hold class ids without the system; the target loads narrow the links
    // to their system.
    if (systemId.isNull())
        attributeStageSelect(*classPropertyTable(), {}, QStringLiteral("ClassId"), classIds, WhereLinkClass, links);
    else
        attributeStageSelect(*classPropertyTable(), {{QStringLiteral("SystemId"), {QVariant(systemId)}}},
                             QStringLiteral("ClassId"), classIds, WhereLinkSystemAndClass, links);
    return links;
}

// The ids may repeat, and nothing ties the order of the result to theirs. Callers therefore find a
// property again by its own id, code or IRDI and not by position.
QList<OV_ClassSystemProperty> OV_eClassMigration_Attributes::propertiesById(const QVariantList &ids)
{
    QList<OV_ClassSystemProperty> properties;
    if (!ids.isEmpty())
        attributeStageSelect(*tables().properties(), {}, QStringLiteral("Id"), attributeStageDistinct(ids), WhereById,
                             properties);
    return properties;
}

// Collects one id per link, so a property shared by three target classes stands in propertyIds
// three times. Its later users remove the duplicates before they query.
void OV_eClassMigration_Attributes::loadTargetPropertyIds()
{
    const QVariantList classIds = attributeStageIds(attributeStageState().targetClassIds.value(targetSystemId));
    OV_eClassMigration_Log::info(QStringLiteral("Loading ccXpr's from DB for %1 classes").arg(classIds.size()));
    for (const OrveloItem &link : classPropertyLinks(classIds, targetSystemId))
        propertyIds.append(QVariant(attributeStageUuid(link.value(LinkPropertyId))));
}

// Writes into the value migration, which therefore has to exist before the step's loads run;
// migrate() makes it ahead of its first step.
void OV_eClassMigration_Attributes::loadPropertyValueIds()
{
    OV_eClassMigration_Log::info(QStringLiteral("Loading prXva from DB for %1 properties").arg(propertyIds.size()));
    QList<OrveloItem> links;
    if (!propertyIds.isEmpty())
        attributeStageSelect(*propertyValueTable(), {}, QStringLiteral("PropertyId"), attributeStageDistinct(propertyIds),
                             WhereValueLinkProperty, links);
    for (const OrveloItem &link : std::as_const(links))
        valueMigration->admissibleValueIds.append(link.value(ValueLinkValueId));
}

void OV_eClassMigration_Attributes::loadConstrainedValues()
{
    const QVariantList classIds = attributeStageIds(attributeStageState().targetClassIds.value(targetSystemId));
    OV_eClassMigration_Log::info(QStringLiteral("Loading ccXprXva from DB for %1 classes").arg(classIds.size()));
    QList<OV_ClassSystemCCxPRxVA> links;
    if (!classIds.isEmpty())
        attributeStageSelect(*tables().classPropertyValues(), {{QStringLiteral("SystemId"), {QVariant(targetSystemId)}}},
                             QStringLiteral("ClassId"), classIds, WhereConstraintSystemAndClass, links);
    for (const OV_ClassSystemCCxPRxVA &link : std::as_const(links)) {
        // Only links whose constraint is 1 count. The values are grouped by property and not by
        // class: if class X constrains P to v1 and class Y constrains P to v2, the entry of P
        // holds both.
        if (link.value(LinkConstraint).toInt() == 1)
            valueMigration->constrainedValues[attributeStageUuid(link.value(LinkPropertyId))].append(
                link.value(LinkValueId));
    }
}

void OV_eClassMigration_Attributes::loadTargetProperties()
{
    OV_eClassMigration_Log::info(
        QStringLiteral("Loading sysclass attributes from DB for %1 classes").arg(propertyIds.size()));
    for (const OV_ClassSystemProperty &property : propertiesById(propertyIds))
        targetPropertiesByCode.insert(property.value(PropertyCodeField).toString(), property);
    // The manager keeps these rows as plain OrveloItem, so they are copied into a hash of that
    // type. The assignment below replaces the table of the step before instead of adding to it.
    QHash<QString, OrveloItem> shared;
    for (auto it = targetPropertiesByCode.cbegin(); it != targetPropertiesByCode.cend(); ++it)
        shared.insert(it.key(), it.value());
    attributeStageState().propertiesByCode = shared;
}

// Keyed by the IRDI without its version, so a rule finds the property even when the two carry
// different versions. Lookups must strip their key in the same way. If two versions of one
// property are read, the later row takes the entry.
QHash<QString, OV_ClassSystemProperty> OV_eClassMigration_Attributes::propertiesByStrippedIrdi(const QList<QUuid> &classIds)
{
    QVariantList propertyIdList;
    for (const OrveloItem &link : classPropertyLinks(attributeStageIds(classIds), QUuid()))
        propertyIdList.append(link.value(LinkPropertyId));
    QHash<QString, OV_ClassSystemProperty> table;
    for (const OV_ClassSystemProperty &property : propertiesById(propertyIdList))
        table.insert(OV_eClassMigration_Identifiers::versionStripped(property.value(PropertyIrdi).toString()), property);
    return table;
}

void OV_eClassMigration_Attributes::loadTargetPropertiesByIrdi()
{
    const QHash<QString, OV_ClassSystemProperty> found =
        propertiesByStrippedIrdi(attributeStageState().targetClassIds.value(targetSystemId));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        targetPropertiesByIrdi.insert(it.key(), it.value());
}

// Gives the source side of the comparison in decideAttribute(), as targetPropertiesByIrdi gives
// the target side. A lookup that misses either table yields an empty property, not an error.
void OV_eClassMigration_Attributes::loadSourcePropertiesByIrdi()
{
    const QHash<QString, OV_ClassSystemProperty> found =
        propertiesByStrippedIrdi(attributeStageState().sourceClassIds.value(sourceSystemId));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        sourcePropertiesByIrdi.insert(it.key(), it.value());
}

// Serves the split path, which reads the attributes of all its sources at once. A classification
// without attributes gets no key, and without the table the result is empty, so callers look up
// with value().
QHash<QUuid, QList<OrveloItem>> OV_eClassMigration_Attributes::loadClassificationAttributes(
    const QList<OrveloItem> &classifications)
{
    QVariantList ids;
    const int idField = field(classificationDef, "Id");
    for (const OrveloItem &row : classifications)
        ids.append(QVariant(attributeStageUuid(row.value(idField))));
    QList<OrveloItem> rows;
    if (OV_DynamicDbObject *table = tables().attributes())
        OV_eClassMigration_Manager::selectInBatches(*table, QStringLiteral("InternalClassId"), ids, rows);
    QHash<QUuid, QList<OrveloItem>> byClassification;
    const int masterField = field(attributeDef, "InternalClassId");
    for (const OrveloItem &row : std::as_const(rows))
        byClassification[attributeStageUuid(row.value(masterField))].append(row);
    return byClassification;
}

// Turns the links round: it notes the classes of each property, reads each property once and then
// enters it under every class code. A property linked to classes X and Y ends up in result[X] and
// result[Y] from a single row.
OV_eClassMigration_Attributes::PropertiesByClass
OV_eClassMigration_Attributes::propertiesOfClasses(const QList<OrveloItem> &classes, bool constrainedOnly)
{
    QHash<QUuid, QString> codeById;
    QVariantList classIds;
    for (const OrveloItem &row : classes) {
        const QUuid id = attributeStageUuid(row.value(ClassSystemRowId));
        codeById.insert(id, row.value(ClassRowClassCode).toString());
        classIds.append(QVariant(id));
    }
    QHash<QUuid, QList<QUuid>> classesOfProperty;
    QVariantList propertyIdList;
    const auto addLink = [&](const OrveloItem &link) {
        const QUuid propertyId = attributeStageUuid(link.value(LinkPropertyId));
        classesOfProperty[propertyId].append(attributeStageUuid(link.value(LinkClassId)));
        propertyIdList.append(QVariant(propertyId));
    };
    // The constraint table has one link per value, so a property with three constrained values
    // names its class three times. That does no harm, as inserting the same code again leaves one
    // entry for the class.
    if (constrainedOnly) {
        QList<OV_ClassSystemCCxPRxVA> links;
        if (!classIds.isEmpty())
            attributeStageSelect(*tables().classPropertyValues(), {}, QStringLiteral("ClassId"), classIds, WhereLinkClass,
                                 links);
        for (const OV_ClassSystemCCxPRxVA &link : std::as_const(links)) {
            if (link.value(LinkConstraint).toInt() == 1)
                addLink(link);
        }
    } else {
        for (const OrveloItem &link : classPropertyLinks(classIds, QUuid()))
            addLink(link);
    }
    PropertiesByClass result;
    for (const OV_ClassSystemProperty &property : propertiesById(propertyIdList)) {
        const QString code = property.value(PropertyCodeField).toString();
        for (const QUuid &classId : classesOfProperty.value(attributeStageUuid(property.value(ClassSystemRowId))))
            result[codeById.value(classId)].insert(code, property);
    }
    return result;
}

OV_eClassMigration_Attributes::PropertiesByClass OV_eClassMigration_Attributes::propertiesByClass(const QList<OrveloItem> &classes)
{
    return propertiesOfClasses(classes, false);
}

OV_eClassMigration_Attributes::PropertiesByClass
OV_eClassMigration_Attributes::constrainedPropertiesByClass(const QList<OrveloItem> &classes)
{
    return propertiesOfClasses(classes, true);
}

// Codes may repeat, since the split path adds one per article. Without codes, or when the system
// has a null id, the list comes back empty without a query on the classes.
QList<OrveloItem> OV_eClassMigration_Attributes::classesOfSystemByCodes(const QString &systemName, const QStringList &codes)
{
    QList<OrveloItem> classes;
    const OV_ClassSystem system = OV_eClassMigration_Manager::instance()->classSystem(systemName, tables());
    const QUuid systemId = attributeStageUuid(system.value(OV_ClassSystem::FieldId));
    QVariantList codeList;
    for (const QString &code : codes)
        codeList.append(code);
    if (!systemId.isNull() && !codeList.isEmpty())
        attributeStageSelect(*tables().classes(), {{QStringLiteral("SystemId"), {QVariant(systemId)}}},
                             QStringLiteral("ClassCode"), codeList, WhereClassSystemAndCode, classes);
    return classes;
}

// ---------------------------------------------------------------------------
// rows

OrveloItem OV_eClassMigration_Attributes::newAttributeRow(const QUuid &classificationId, const QString &attributeId,
                                                          const QString &description, const QString &unit) const
{
    OrveloItem row(OV_eClassMigration::attributeDefName());
    OrveloItem::assignNewIds(row);
    row.setState(OrveloItem::StateNew, false);
    // The id is made here and not left to the database, because copyValueRows() needs it as the
    // parent of the copied values before either row is inserted.
    row.setValue(field(attributeDef, "Id"), QVariant(QUuid::createUuid()));
    row.setValue(field(attributeDef, "InternalClassId"), QVariant(classificationId));
    row.setValue(field(attributeDef, "AttributeId"), attributeId);
    row.setValue(field(attributeDef, "Description"), description);
    row.setValue(field(attributeDef, "MigrationStatus"), OV_eClassMigration::createdStatus());
    // Without a unit the column stays unset instead of holding an empty text.
    if (!unit.isEmpty())
        row.setValue(field(attributeDef, "Unit"), unit);
    return row;
}

// Resolves the unit id through the manager's units. An unknown unit gives an empty text, which
// newAttributeRow() then leaves out. Rows carry the SI notation, whereas compatibilityTexts()
// compares by the ECE name.
QString OV_eClassMigration_Attributes::unitNotation(const OV_ClassSystemProperty &property) const
{
    return attributeStageState().units.value(attributeStageUuid(property.value(PropertyUnitId))).value(UnitSINotation).toString();
}

// A code the target release does not know still gives a row with that code, but with an empty
// description and no unit. description may be null; copyTo in decideAttribute() passes one because
// the name goes into its cache.
OrveloItem OV_eClassMigration_Attributes::newRowForCode(const QUuid &classificationId, const QString &code,
                                                        QString *description) const
{
    const OV_ClassSystemProperty property = targetPropertiesByCode.value(code);
    const QString name = property.value(PropertyName).toString();
    if (description)
        *description = name;
    return newAttributeRow(classificationId, code, name, unitNotation(property));
}

bool OV_eClassMigration_Attributes::moveAttribute(OrveloItem &attribute, const QUuid &classificationId,
                                                  const QString &idAndDescription, OV_BaseMigration_Item &record)
{
    // The text is a cache entry made by copyTo. An empty one stands for a closed attribute, which
    // has no row to move to, so it is refused before anything is changed.
    if (idAndDescription.isEmpty())
        return false;
    const QUuid newId = QUuid::createUuid();
    // The old row, its id and its values are taken before attribute is rewritten into the new row
    // below. Read afterwards, the id would be newId, under which no values are loaded.
    record.sourceItem = attribute;
    const QUuid oldId = attributeStageUuid(attribute.value(field(attributeDef, "Id")));
    const QString unit = attribute.value(field(attributeDef, "Unit")).toString();
    const QList<OrveloItem> values = attributeStageState().valuesByAttribute.value(oldId);
    // An entry such as "A1;Width;" splits into A1, Width and an empty third part. Only the first
    // two are used, so the trailing semicolon that some entries carry makes no difference.
    const QStringList parts = idAndDescription.split(QLatin1Char(';'));
    // The update list needs the row with its old id and its migrated status, so it is queued
    // before attribute takes on the new id and the created status.
    replacedAttributes.append(attribute);

    OrveloItem::assignNewIds(attribute);
    attribute.setValue(field(attributeDef, "Id"), QVariant(newId));
    attribute.setValue(field(attributeDef, "InternalClassId"), QVariant(classificationId));
    attribute.setValue(field(attributeDef, "AttributeId"), parts.at(0));
    // The moved row is made by the migration.
    attribute.setValue(field(attributeDef, "MigrationStatus"), OV_eClassMigration::createdStatus());
    if (!unit.isEmpty())
        attribute.setValue(field(attributeDef, "Unit"), unit);
    if (parts.size() >= 2)
        attribute.setValue(field(attributeDef, "Description"), parts.at(1));
    attribute.setState(OrveloItem::StateNew, false);

    const int masterField = field(valueDef, "InternalAttrId");
    // Each value is changed as a copy, so the loaded rows in the manager's state stay as read. The
    // copy hangs under newId and is marked new, so that it is inserted beside the old value and
    // does not replace it.
    for (OrveloItem value : values) {
        OrveloItem::assignNewIds(value);
        value.setValue(masterField, QVariant(newId));
        value.setValue(field(valueDef, "MigrationStatus"), OV_eClassMigration::createdStatus());
        value.setState(OrveloItem::StateNew, false);
        newValues.append(value);
    }
    record.targetItem = attribute;
    newAttributes.append(attribute);
    return true;
}

// ---------------------------------------------------------------------------
// the step driver

void OV_eClassMigration_Attributes::migrate(int fromStep, int toStep)
{
    // Made here and not in the constructor because it needs the values table, and the tables are
    // set only after construction.
    if (!valueMigration)
        valueMigration = std::make_unique<OV_eClassMigration_Values>(tables().values());
    // Step i leads from release i to release i + 1, so a run from 5 to 8 makes steps 5, 6 and 7.
    // With fromStep equal to toStep nothing is migrated, yet the closing signal is still sent.
    for (int i = fromStep; i < toStep; ++i) {
        // A cancelled or failed run leaves without migratedSystemsAndItems, so a receiver gets
        // that signal only when the loop has come to its end.
        if (cancelled)
            return;
        if (!migrateStep(i))
            return;
    }
    emit migratedSystemsAndItems(migratedInfos, showInfo);
}

bool OV_eClassMigration_Attributes::migrateStep(int stepNumber)
{
    OV_eClassMigration_ManagerData &state = attributeStageState();
    stepClasses = state.classRows.value(stepNumber);
    // No classes is a success and not a failure: the run goes on with the next step, and no rules
    // are loaded and no heading is written for this one.
    if (stepClasses.isEmpty())
        return true;
    step = stepNumber;
    sourceSystem = state.systemsByVersion.value(stepNumber);
    const OrveloItem targetSystem = state.systemsByVersion.value(stepNumber + 1);
    sourceSystemId = attributeStageUuid(sourceSystem.value(OV_ClassSystem::FieldId));
    targetSystemId = attributeStageUuid(targetSystem.value(OV_ClassSystem::FieldId));
    sourceName = sourceSystem.value(OV_ClassSystem::FieldName).toString();
    targetName = targetSystem.value(OV_ClassSystem::FieldName).toString();

    const QStringList head{sourceName + QStringLiteral("---->") + targetName, QString(27, QLatin1Char('-'))};
    migratedInfos.append(head);
    OV_eClassMigration_Log::instance()->writeLines(head);

    if (!loadStepRules(stepNumber)) {
        clearStep();
        return false;
    }

    emit sendLabelMessage(tr("Loading attributes from the eClass-model..."));
    emit itemsToProcess(6);
    emit itemsProcessed(0);
    int loaded = 0;
    // The order counts: loadPropertyValueIds() and loadTargetProperties() work from the
    // propertyIds that the first load collects. The 6 announced above is the number of entries
    // here, so an added load needs that number raised too.
    for (void (OV_eClassMigration_Attributes::*load)() :
         {&OV_eClassMigration_Attributes::loadTargetPropertyIds, &OV_eClassMigration_Attributes::loadPropertyValueIds,
          &OV_eClassMigration_Attributes::loadConstrainedValues, &OV_eClassMigration_Attributes::loadTargetProperties,
          &OV_eClassMigration_Attributes::loadTargetPropertiesByIrdi,
          &OV_eClassMigration_Attributes::loadSourcePropertiesByIrdi}) {
        (this->*load)();
        emit itemsProcessed(++loaded);
    }

    connectTableProgress();
    if (!writeStep()) {
        clearStep();
        return false;
    }
    // The tables have driven the same progress signals with counts of their own during the
    // writing; one of one leaves the display full at the end of the step.
    emit itemsToProcess(1);
    emit itemsProcessed(1);
    // The records the wizards work on, once their rows stand.
    state.classRows.insert(stepNumber, migrationRecords);

    OV_eClassMigration_Log *journal = OV_eClassMigration_Log::instance();
    // A QHash gives its keys in no fixed order. They are sorted here, and the codes within each
    // class below, so that the report and the journal list the same result in the same order.
    QStringList classCodes = newClassInfos.keys();
    std::sort(classCodes.begin(), classCodes.end());
    for (const QString &classCode : std::as_const(classCodes)) {
        const QString line = tr("New Class: ") + classCode;
        migratedInfos.append(line);
        journal->writeLine(line);
        const QHash<QString, QString> &entries = newClassInfos[classCode];
        QStringList codes = entries.keys();
        std::sort(codes.begin(), codes.end());
        for (const QString &code : std::as_const(codes)) {
            const QString entry = QStringLiteral("    - ") + code + QStringLiteral(" ----->  ") + entries.value(code);
            migratedInfos.append(entry);
            journal->writeLine(entry);
        }
        migratedInfos.append(QStringLiteral("\n"));
        journal->writeLine(QStringLiteral("\n"));
    }
    migratedInfos.append(QStringLiteral("\n"));
    journal->writeLine(QStringLiteral("\n"));
    clearStep();
    return true;
}

// Runs after a failed step as well as after a good one. The loads add to propertyIds and the
// property tables instead of replacing them, so leftovers would mix two releases, and queued rows
// could be written with the next step. The rules cached in the manager's state stay.
void OV_eClassMigration_Attributes::clearStep()
{
    newAttributes.clear();
    replacedAttributes.clear();
    newValues.clear();
    if (valueMigration)
        valueMigration->clear();
    newClassInfos.clear();
    rowsById.clear();
    rules.clear();
    propertyIds.clear();
    targetPropertiesByCode.clear();
    sourcePropertiesByIrdi.clear();
    targetPropertiesByIrdi.clear();
    migrationRecords.clear();
    stepClasses.clear();
}

// Frees the row data of copied attributes once their batch is written, so memory does not grow
// with each article. A record that waits for the value wizard keeps its rows, and so does an
// attribute without a target row, such as a closed one. firstRecord spares a second pass over
// earlier batches.
void OV_eClassMigration_Attributes::releaseWrittenRows(qsizetype firstRecord)
{
    // Released rows share one empty payload instead of holding one each.
    static const OrveloItem released;
    const int idField = field(attributeDef, "Id");
    for (qsizetype i = firstRecord; i < migrationRecords.size(); ++i) {
        OV_ClassMigration_Item &record = migrationRecords[i];
        if (record.needsValueWizard)
            continue;
        for (OV_AttributeMigration_Item &attribute : record.attributes) {
            if (attribute.kind == OV_AttributeMigration_Item::KindCopied && !attribute.targetItem.value(idField).isNull()) {
                // The record and its targetProperty are OrveloItem themselves. The casts assign
                // that base part only, so the record's own members, such as status and reasons,
                // survive the release.
                static_cast<OrveloItem &>(attribute) = released;
                static_cast<OrveloItem &>(attribute.targetProperty) = released;
                attribute.sourceItem = released;
                attribute.targetItem = released;
                attribute.incompatibleSource = released;
            }
        }
    }
}

// Takes the records from "from" up to but not including "to". Records with targetItems are left
// out because migrateClassAttributes() passes over them too, and a source that several records
// share is asked for once.
QVariantList OV_eClassMigration_Attributes::sourceIds(int from, int to) const
{
    const int idField = field(classificationDef, "Id");
    QVariantList ids;
    QSet<QUuid> seen;
    for (int position = from; position < to; ++position) {
        const OV_ClassMigration_Item &record = stepClasses.at(position);
        const QUuid id = attributeStageUuid(record.sourceItem.value(idField));
        if (record.targetItems.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids.append(QVariant(id));
        }
    }
    return ids;
}

bool OV_eClassMigration_Attributes::migrateClassAttributes()
{
    OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
    if (!manager->loadClassificationData(tables())) {
        emit sendError(tr("Error while loading the classifications: the step was not migrated."));
        return false;
    }
    OV_eClassMigration_ManagerData &state = manager->state();

    const int total = int(stepClasses.size());
    emit sendLabelMessage(tr("Migrating attributes for\n0 of %1 new classes").arg(total));
    emit itemsToProcess(100);
    // Progress is given in hundredths: with 1000 classes the stride is 10, so each tenth class
    // moves the display on by one.
    const int stride = total / 100;
    int counter = 0;
    int progress = 0;
    migrationRecords.clear();
    // Kept for the whole step and not per batch, so the decision made for the first article of a
    // pair of classes also holds for articles in later batches.
    QHash<QString, QString> attributeCache;
    int copied = 0;

    const int groupField = field(classificationDef, "GroupId");
    const int idField = field(classificationDef, "Id");
    const int statusField = field(classificationDef, "MigrationStatus");
    // At least 1, since a batch of 0 would never move from on and the loop would not end.
    const int batch = std::max(1, articlesPerBatch);
    for (int from = 0; from < total; from += batch) {
        const int to = std::min(total, from + batch);
        // Not the same as from: records passed over below are not appended, so migrationRecords
        // can be shorter than the part of stepClasses already handled.
        const qsizetype firstRecord = migrationRecords.size();
        // The attribute and value rows of this batch's classifications only.
        if (!manager->loadAttributesOf(sourceIds(from, to), tables())) {
            emit sendError(tr("Error while loading the classifications: the step was not migrated."));
            return false;
        }
        for (int position = from; position < to; ++position) {
            OV_ClassMigration_Item record = stepClasses.at(position);
            if (++counter == stride) {
                ++progress;
                emit sendLabelMessage(tr("Migrating attributes for\n%1 of %2 new classes").arg(position + 1).arg(total));
                emit itemsProcessed(progress);
                counter = 0;
            }
            // A record with several targets is not migrated here. It does not enter
            // migrationRecords either, and that list replaces the step's class rows once
            // everything is written.
            if (!record.targetItems.isEmpty())
                continue;
            const QString sourceClass = record.sourceItem.value(groupField).toString();
            const QUuid newClassificationId = attributeStageUuid(record.targetItem.value(idField));
            const QString targetClass = record.targetItem.value(groupField).toString();
            record.sourceItem.setValue(statusField, OV_eClassMigration::migratedStatus());
            record.sourceItem.setState(OrveloItem::StateModified, false);
            // The loaded attributes are grouped by the id of the source classification, so this is
            // the key for them and not newClassificationId, which only the new rows refer to.
            const QUuid sourceId = attributeStageUuid(record.sourceItem.value(idField));
            bool incompatible = false;
            const QList<OrveloItem> attributes = state.attributesByClassification.value(sourceId);
            record.attributes.reserve(record.attributes.size() + attributes.size());
            for (const OrveloItem &attribute : attributes)
                decideAttribute(record, attribute, sourceClass, targetClass, newClassificationId, attributeCache, copied,
                                incompatible);
            migrationRecords.append(record);
            // An article with an incompatible attribute still needs values from the user. It stays
            // out of rowsById, so updateDB() does not store the migrated status for its
            // classification.
            if (!incompatible)
                rowsById.insert(sourceId, record.sourceItem);
        }
        // The batch's loaded rows go; its new and changed rows once written.
        state.attributesByClassification.clear();
        state.valuesByAttribute.clear();
        emit sendLabelMessage(tr("Insert into DB..."));
        // Inserts come first, and a failed one skips the updates. Either failure ends the step,
        // and writeStep() then marks the whole transaction as failed, earlier batches included.
        if (!insertToDB() || !updateDB())
            return false;
        newAttributes.clear();
        newValues.clear();
        replacedAttributes.clear();
        rowsById.clear();
        releaseWrittenRows(firstRecord);
    }
    migratedInfos.append(tr("%1 attributes copied").arg(copied));
    return true;
}

// Decides what becomes of one attribute. An earlier decision for the same code and classes is
// taken from attributeCache; otherwise the rules are asked in a fixed order and the first match
// wins, so moving a branch changes results. The attribute comes by value, because its status is
// changed here while the loaded row stays as it was.
void OV_eClassMigration_Attributes::decideAttribute(OV_ClassMigration_Item &record, OrveloItem attribute,
                                                    const QString &sourceClass, const QString &targetClass,
                                                    const QUuid &newClassificationId,
                                                    QHash<QString, QString> &attributeCache, int &copied,
                                                    bool &incompatible)
{
    using namespace OV_eClassMigration_Identifiers;
    // A member and not a local, because isCompatible() writes the data types, units and reasons it
    // finds into the current record.
    currentRecord = std::make_unique<OV_AttributeMigration_Item>();
    OV_AttributeMigration_Item &current = *currentRecord;
    const OV_eClassMigration_ManagerData &state = attributeStageState();
    const QList<OrveloItem> values =
        state.valuesByAttribute.value(attributeStageUuid(attribute.value(field(attributeDef, "Id"))));
    const int languageField = field(valueDef, "Language");
    for (const OrveloItem &value : values) {
        const QString language = value.value(languageField).toString();
        current.valuesByLanguage[language].append(value);
        if (!record.languages.contains(language))
            record.languages.append(language);
    }
    // An attribute without values leaves no trace: no new row, no entry in the record, and its
    // stored status does not change.
    if (values.isEmpty())
        return;

    attribute.setValue(field(attributeDef, "MigrationStatus"), OV_eClassMigration::migratedStatus());
    attribute.setState(OrveloItem::StateModified, false);
    const QString code = attributeCode(attribute.value(field(attributeDef, "AttributeId")).toString());
    // Asked once, so that with the log off neither the article id is looked up nor the texts are
    // put together for each attribute.
    const bool logged = OV_eClassMigration_Log::infoOn();
    const QString articleId = logged ? record.sourceItem.value(field(classificationDef, "ArticleId")).toString() : QString();
    // All four texts go in with one call of arg(), which fills the places in a single pass. A
    // percent sign within a code or article id is therefore not taken for a place of its own.
    const auto info = [&](const QString &text) {
        if (logged)
            OV_eClassMigration_Log::info(text.arg(code, targetClass, articleId, record.ean));
    };
    if (logged)
        OV_eClassMigration_Log::info(QStringLiteral("%1 has %2 values for classid %3 (ArticleId %4 and EAN %5)")
                                         .arg(code)
                                         .arg(values.size())
                                         .arg(targetClass, articleId, record.ean));

    // Made of the same three parts as the rule key, so one entry stands for one decision. An empty
    // entry means closed; any other holds the code and description for moveAttribute(). New and
    // incompatible attributes are never cached: they are decided again for each article.
    const QString cacheKey = code + targetClass + sourceClass;
    const auto cached = attributeCache.constFind(cacheKey);
    if (cached != attributeCache.constEnd()) {
        if (logged)
            OV_eClassMigration_Log::info(QStringLiteral("%1 has already been migrated for class %2").arg(code, targetClass));
        if (cached.value().isEmpty()) {
            // Closed like the first article of the pair of classes.
            replacedAttributes.append(attribute);
            current.sourceItem = attribute;
            current.status = QStringLiteral("CLOSE");
        } else {
            moveAttribute(attribute, newClassificationId, cached.value(), current);
            ++copied;
        }
        // The values by language are kept only in records of incompatible attributes, whose values
        // the user has to set. All other outcomes drop them.
        current.valuesByLanguage.clear();
        record.attributes.append(current);
        return;
    }

    const QStringList key = ruleKey(code, targetClass, sourceClass);
    const QString targetIrdi = rules.targetIrdis.value(key);
    const QString sourceIrdi = rules.sourceIrdis.value(key);
    // Shared by the three outcomes that copy: rest, default and compatible replacement. The new
    // row is made first because the copied values need its id. The old row is queued too, for its
    // status. Code A1 with the description Width caches "A1;Width", with a suffix "A1;Width;".
    const auto copyTo = [&](const QString &targetCode, const QString &status, const QString &cacheSuffix) {
        QString description;
        const OrveloItem row = newRowForCode(newClassificationId, targetCode, &description);
        attributeCache.insert(cacheKey, targetCode + QLatin1Char(';') + description + cacheSuffix);
        newValues.append(valueMigration->copyValueRows(attributeStageUuid(row.value(field(attributeDef, "Id"))), values));
        replacedAttributes.append(attribute);
        newAttributes.append(row);
        current.sourceItem = attribute;
        current.targetItem = row;
        current.status = status;
        current.valuesByLanguage.clear();
        record.attributes.append(current);
        ++copied;
    };

    // Class and code are joined without a separator, as in migrateSplitProperty(), and the set is
    // searched for exactly that text. Nothing is queued for writing here: the attribute keeps its
    // stored status and is only reported.
    if (rules.newPropertyCodes.contains(targetClass + propertyCode(targetIrdi))) {
        newClassInfos[targetClass][propertyCode(sourceIrdi)] = tr("New");
        current.sourceItem = attribute;
        current.status = QStringLiteral("NEW");
        showInfo = true;
        current.valuesByLanguage.clear();
        record.attributes.append(current);
        return;
    }
    // A rest rule may name no target code; the attribute then keeps its own.
    if (rules.restTargetCodes.contains(key)) {
        const QString target = rules.restTargetCodes.value(key);
        copyTo(target.isEmpty() ? code : target, QStringLiteral("REST"), QString());
        info(QStringLiteral("%1 is COPY for classid %2 (ArticleId %3 and EAN %4). Values will be copied"));
        return;
    }
    const bool replaced = rules.replacedTargetCodes.contains(key);
    // No rule at all means the property goes on under the same code. A key that is both closed and
    // replaced passes this test and the next one, and is treated as replaced.
    if (!replaced && !rules.closedTargetCodes.contains(key)) {
        copyTo(code, QStringLiteral("DEFAULT"), QString());
        info(QStringLiteral("%1 is DEFAULT for classid %2 (ArticleId %3 and EAN %4). Values will be copied"));
        return;
    }
    if (!replaced) {
        newClassInfos[targetClass][propertyCode(sourceIrdi)] = tr("Closed");
        replacedAttributes.append(attribute);
        current.sourceItem = attribute;
        current.status = QStringLiteral("CLOSE");
        current.valuesByLanguage.clear();
        record.attributes.append(current);
        info(QStringLiteral("%1 is CLOSED for classid %2 (ArticleId %3 and EAN %4). Values for this attribute will not "
                            "be migrated"));
        showInfo = true;
        attributeCache.insert(cacheKey, QString());
        return;
    }

    // From here on the key has a replacement. The property it came from and the one it goes to are
    // found by IRDI without version, since a rule and the loaded release may name different
    // versions.
    const QString replacedTargetIrdi = rules.replacedTargetIrdis.value(key);
    const QString replacedSourceIrdi = rules.replacedSourceIrdis.value(key);
    const OV_ClassSystemProperty sourceProperty = sourcePropertiesByIrdi.value(versionStripped(replacedSourceIrdi));
    const OV_ClassSystemProperty targetProperty = targetPropertiesByIrdi.value(versionStripped(replacedTargetIrdi));
    QStringList scratch;
    // The findings are kept in the current record, so the text list is thrown away here; the split
    // path passes its report instead.
    if (isCompatible(sourceProperty, targetProperty, scratch)) {
        // A compatible replacement goes to the one property of the replaced target IRDI, however
        // many target codes the rule lists.
        copyTo(propertyCode(replacedTargetIrdi), QStringLiteral("INCOMP_BUT_OK"), QStringLiteral(";"));
        info(QStringLiteral("%1 is INCOMP_BUT_OK for classid %2 (ArticleId %3 and EAN %4). Values will be copied"));
        return;
    }
    incompatible = true;
    showInfo = true;
    record.needsValueWizard = true;
    // One record per target code, each with its own row and property.
    for (const QString &targetCode : rules.replacedTargetCodes.value(key)) {
        // A rule with two target codes gives two entries, each starting from the values and
        // findings of current. Their rows are not added to newAttributes and the old attribute is
        // not queued for its status, so nothing about it is written until the user has set the
        // values.
        OV_AttributeMigration_Item item = current;
        item.incompatibleSource = attribute;
        item.targetItem = newRowForCode(newClassificationId, targetCode);
        item.kind = OV_AttributeMigration_Item::KindUserValues;
        item.status = QStringLiteral("INCOMP_NOT_OK");
        item.targetProperty = targetPropertiesByCode.value(targetCode);
        record.attributes.append(item);
    }
    info(QStringLiteral("%1 is INCOMP_NOT_OK for classid %2 (ArticleId %3 and EAN %4). Values will need to be set "
                        "manualy -> \"AttributeValue-Wizard\""));
    newClassInfos[targetClass][propertyCode(replacedSourceIrdi)] = tr("Incompatible");
}

// Reduces a property to the texts that check() compares, with type and unit resolved from ids
// through the manager's tables. A missing length, an unknown type or an unknown unit becomes an
// empty text.
OV_eClassMigration_Compatibility::Property
OV_eClassMigration_Attributes::compatibilityTexts(const OV_ClassSystemProperty &property) const
{
    const OV_eClassMigration_ManagerData &state = attributeStageState();
    OV_eClassMigration_Compatibility::Property texts;
    texts.code = property.value(PropertyCodeField).toString();
    const QVariant length = property.value(PropertyLength);
    texts.length = length.isNull() ? QString() : length.toString();
    texts.dataType =
        state.dataTypes.value(attributeStageUuid(property.value(PropertyDataTypeId))).value(DataTypeCode).toString();
    texts.unit = state.units.value(attributeStageUuid(property.value(PropertyUnitId))).value(UnitECEName).toString();
    return texts;
}

bool OV_eClassMigration_Attributes::isCompatible(const OV_ClassSystemProperty &source,
                                                 const OV_ClassSystemProperty &target, QStringList &messages)
{
    // Both migration paths set a fresh record beforehand; this covers a call that comes without
    // one.
    if (!currentRecord)
        currentRecord = std::make_unique<OV_AttributeMigration_Item>();
    const OV_eClassMigration_Compatibility::Result result =
        OV_eClassMigration_Compatibility::check(compatibilityTexts(source), compatibilityTexts(target), dataTypeFamilies);
    OV_AttributeMigration_Item &record = *currentRecord;
    // A negative length means that the check settled none, and the record then keeps what it had.
    if (result.targetLength >= 0)
        record.targetLength = result.targetLength;
    record.sourceDataType = result.sourceDataType;
    record.targetDataType = result.targetDataType;
    record.sourceUnit = result.sourceUnit;
    record.targetUnit = result.targetUnit;
    // Reasons are added and not replaced. decideAttribute() starts a new record for each
    // attribute, which keeps the reasons of one attribute from showing up under the next.
    record.reasons.append(result.reasons);
    OV_eClassMigration_Log *journal = OV_eClassMigration_Log::instance();
    journal->writeLines(result.reasons);
    messages.append(result.reasons);
    journal->writeLines(result.lines);
    messages.append(result.lines);
    return result.compatible;
}

// ---------------------------------------------------------------------------
// writing

bool OV_eClassMigration_Attributes::failWrite(const QString &function, const QString &text, const QString &error)
{
    // The result is always false, so a caller can report and leave in one return statement. text
    // needs a %1 for the error; when the table itself is missing, the error put there is empty.
    OV_eClassMigration_Log::instance()->writeError(function, error);
    emit sendError(text.arg(error));
    return false;
}

// Attributes go in before their values, as each value names its attribute through InternalAttrId.
// Empty lists are skipped without touching the tables. The lists are not emptied here: the caller
// does that, or the next call would insert the same rows again.
bool OV_eClassMigration_Attributes::insertToDB()
{
    emit sendLabelMessage(tr("Insert new attributes..."));
    const QString function = QStringLiteral("OV_eClassMigration_Attributes::insertToDB");
    if (!newAttributes.isEmpty()) {
        OV_eClassMigration_Log::info(QStringLiteral("Insert %1 new attributes into DB").arg(newAttributes.size()));
        OV_DynamicDbObject *table = tables().attributes();
        if (!table || !table->insertMulti(newAttributes))
            return failWrite(function, tr("Error while insert into db:\n%1"), table ? table->lastError() : QString());
    }
    emit sendLabelMessage(tr("Insert new values..."));
    if (!newValues.isEmpty()) {
        OV_eClassMigration_Log::info(QStringLiteral("Insert %1 new values into DB").arg(newValues.size()));
        OV_DynamicDbObject *table = tables().values();
        if (!table || !table->insertMulti(newValues))
            return failWrite(function, tr("Error while insert into db:\n%1"), table ? table->lastError() : QString());
    }
    return true;
}

bool OV_eClassMigration_Attributes::updateDB()
{
    emit sendLabelMessage(tr("Updating attributes..."));
    const QString function = QStringLiteral("OV_eClassMigration_Attributes::updateDB");
    if (!replacedAttributes.isEmpty()) {
        OV_eClassMigration_Log::info(QStringLiteral("Updating %1 attributes into DB").arg(replacedAttributes.size()));
        OV_DynamicDbObject *table = tables().attributes();
        // The rows differ from the stored ones in their status only: the
        // update sets that column and leaves the others' indexes alone.
        Orvelo_DB_BaseObject::RowList rows;
        // The list holds pointers into replacedAttributes, so that list must not be changed before
        // the update has returned.
        rows.reserve(replacedAttributes.size());
        for (const OrveloItem &row : std::as_const(replacedAttributes))
            rows.append(&row);
        if (!table
            || !table->updateWithHistoryRows(rows, QUuid::createUuid(), {}, -1, {field(attributeDef, "MigrationStatus")}))
            return failWrite(function, tr("Error while insert into db:\n%1"), table ? table->lastError() : QString());
    }
    emit sendLabelMessage(tr("Updating classifications..."));
    // An empty table is no error: it is what remains when every article of the batch still waits
    // for values from the user.
    if (rowsById.isEmpty())
        return true;
    OV_eClassMigration_Log::info(QStringLiteral("Updating %1 classifications into DB").arg(rowsById.size()));
    OV_DynamicDbObject *table = tables().classifications();
    if (!table || !table->updateColumns(rowsById.values(), {field(classificationDef, "MigrationStatus")}, -1))
        return failWrite(function, tr("Error while updating db:\n%1"), table ? table->lastError() : QString());
    return true;
}

// Puts all batches of a step into one transaction, so a failure in a late batch also takes back
// the ones written before it, and the step can be run again from its start.
bool OV_eClassMigration_Attributes::writeStep()
{
    OV_TransactionScope scope(tables().connection());
    const bool written = migrateClassAttributes();
    if (!written)
        scope.fail();
    // The scope is ended after success and failure alike. Its own error is reported only if the
    // rows were written, because migrateClassAttributes() has already sent a message for each of
    // its failures.
    if (!scope.end()) {
        if (written)
            failWrite(QStringLiteral("OV_eClassMigration_Attributes::writeStep"), tr("Error while insert into db:\n%1"),
                      scope.lastError());
        return false;
    }
    return true;
}

// Runs once per step, on table objects that may be the same each time. The unique connection keeps
// a second step from connecting them again, which would report each progress count twice.
void OV_eClassMigration_Attributes::connectTableProgress()
{
    for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(tables().attributes()),
                                        static_cast<Orvelo_DB_BaseObject *>(tables().values()),
                                        static_cast<Orvelo_DB_BaseObject *>(tables().properties())}) {
        if (!table)
            continue;
        connect(table, &Orvelo_DB_BaseObject::itemsToProcess, this, &OV_eClassMigration_Attributes::itemsToProcess,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        connect(table, &Orvelo_DB_BaseObject::itemsProcessed, this, &OV_eClassMigration_Attributes::itemsProcessed,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    }
}

// ---------------------------------------------------------------------------
// split classes

void OV_eClassMigration_Attributes::migrateSplitAttributes(const SplitTable &splitClassifications)
{
    // This path does not go through migrate(), so it sets up the value migration itself, and the
    // rules further down.
    if (!valueMigration)
        valueMigration = std::make_unique<OV_eClassMigration_Values>(tables().values());
    const int groupField = field(classificationDef, "GroupId");
    const int idField = field(classificationDef, "Id");
    const int articleField = field(classificationDef, "ArticleId");
    const int systemField = field(classificationDef, "System");
    // Source classifications by class code, then article: a fixed order.
    QList<OrveloItem> sources = splitClassifications.keys();
    std::sort(sources.begin(), sources.end(), [&](const OrveloItem &a, const OrveloItem &b) {
        const QString classA = a.value(groupField).toString();
        const QString classB = b.value(groupField).toString();
        if (classA != classB)
            return classA < classB;
        return attributeStageUuid(a.value(articleField)) < attributeStageUuid(b.value(articleField));
    });
    // The first source is read below to find the system, so an empty table has to leave here.
    if (sources.isEmpty())
        return;
    const QHash<QUuid, QList<OrveloItem>> attributesByClassification = loadClassificationAttributes(sources);
    // The first source speaks for all: the sources must come from the same release, because one
    // step's rules and one system name are used for the whole table.
    const QString sourceSystemName = sources.first().value(systemField).toString();
    if (!loadStepRules(attributeStageState().versionNumbers.value(sourceSystemName)))
        return;

    QStringList sourceCodes;
    QStringList targetCodes;
    QString targetSystemName;
    for (const OrveloItem &source : std::as_const(sources)) {
        sourceCodes.append(source.value(groupField).toString());
        for (const OrveloItem &target : splitClassifications.value(source)) {
            targetCodes.append(target.value(groupField).toString());
            // In the same way the first target that names a system sets the target release for all
            // of them.
            if (targetSystemName.isEmpty())
                targetSystemName = target.value(systemField).toString();
        }
    }
    const QList<OrveloItem> sourceClasses = classesOfSystemByCodes(sourceSystemName, sourceCodes);
    const QList<OrveloItem> targetClasses = classesOfSystemByCodes(targetSystemName, targetCodes);
    // The properties of all classes involved are read once, ahead of the loop. For each source
    // article only its values are still to be read.
    const PropertiesByClass sourceProperties = propertiesByClass(sourceClasses);
    const PropertiesByClass constrainedSourceProperties = constrainedPropertiesByClass(sourceClasses);
    const PropertiesByClass targetProperties = propertiesByClass(targetClasses);
    // Both lists are written as a whole at the end, so rows left from earlier work must not be in
    // them.
    newAttributes.clear();
    newValues.clear();

    emit sendLabelMessage(tr("Migrating attributes..."));
    QStringList report{tr("Attributes and Values for split classes"), QString(20, QLatin1Char('-'))};
    OV_eClassMigration_Log::instance()->writeLines(report);
    const int codeField = field(attributeDef, "AttributeId");
    for (const OrveloItem &source : std::as_const(sources)) {
        const QList<OrveloItem> attributes = attributesByClassification.value(attributeStageUuid(source.value(idField)));
        const OV_Result<QHash<QUuid, QList<OrveloItem>>> read = valueMigration->readValuesByAttribute(attributes);
        // Nothing has been written at this point, as the transaction opens only after the loop. A
        // read error can therefore leave at once, and the rows gathered so far are dropped.
        if (!read) {
            emit sendError(tr("Error while reading values:\n%1").arg(read.errorMessage()));
            return;
        }
        const QHash<QUuid, QList<OrveloItem>> &values = *read;
        if (values.isEmpty())
            continue;
        // Keyed by the code in the form attributeCode() gives it, since migrateSplitProperty()
        // looks up by the plain property code. Of two attributes with the same code the later one
        // is used.
        QHash<QString, OrveloItem> attributesByCode;
        for (const OrveloItem &attribute : attributes)
            attributesByCode.insert(OV_eClassMigration_Identifiers::attributeCode(attribute.value(codeField).toString()),
                                    attribute);
        const QString sourceClassCode = source.value(groupField).toString();
        // A code the class and its constraints both list is handled once.
        QList<OV_ClassSystemProperty> classProperties;
        QSet<QString> seen;
        // The class's own properties come first, then the constrained ones not yet seen, each
        // group sorted. Own codes A and C with constrained codes B and C give the order A, C, B.
        for (const PropertiesByClass *table : {&sourceProperties, &constrainedSourceProperties}) {
            const QHash<QString, OV_ClassSystemProperty> byCode = table->value(sourceClassCode);
            QStringList codes = byCode.keys();
            std::sort(codes.begin(), codes.end());
            for (const QString &code : std::as_const(codes)) {
                if (!seen.contains(code)) {
                    seen.insert(code);
                    classProperties.append(byCode.value(code));
                }
            }
        }
        // Each target gets copies of its own: an attribute of an article split into two classes
        // can become two new rows, each with its own set of values.
        for (const OrveloItem &target : splitClassifications.value(source)) {
            currentRecord = std::make_unique<OV_AttributeMigration_Item>();
            const QString targetClassCode = target.value(groupField).toString();
            report.append(QStringLiteral("%1 -----> %2\n").arg(sourceClassCode, targetClassCode));
            OV_eClassMigration_Log::info(QStringLiteral("SPLIT: From classId %1 to classId %2 for articleId %3")
                                             .arg(sourceClassCode, targetClassCode,
                                                  source.value(articleField).toString()));
            for (const OV_ClassSystemProperty &property : std::as_const(classProperties))
                migrateSplitProperty(targetProperties, property, sourceClassCode, target, targetClassCode,
                                     attributesByCode, values, report);
        }
    }
    // All articles are inserted in one transaction, so a failure leaves none of them half
    // migrated. updateDB() is not called: this path leaves the source rows and their status as
    // they are.
    OV_TransactionScope scope(tables().connection());
    if (!insertToDB())
        scope.fail();
    // A failed insert has already sent its error, so only the closing signals are held back here.
    if (!scope.end())
        return;
    emit finished();
    emit migratedSystemsAndItems(report, showInfo);
}

// Decides one property of the source class for one target class. Unlike decideAttribute() it asks
// for a replacement before a rest rule, and it never hands an attribute to the user: an
// incompatible replacement leaves only its reasons in the report.
void OV_eClassMigration_Attributes::migrateSplitProperty(const PropertiesByClass &targetProperties,
                                                         const OV_ClassSystemProperty &sourceProperty,
                                                         const QString &sourceClassCode,
                                                         const OrveloItem &newClassification,
                                                         const QString &targetClassCode,
                                                         const QHash<QString, OrveloItem> &attributesByCode,
                                                         const QHash<QUuid, QList<OrveloItem>> &values,
                                                         QStringList &reportLines)
{
    const QString code = sourceProperty.value(PropertyCodeField).toString();
    const QStringList key = OV_eClassMigration_Identifiers::ruleKey(code, targetClassCode, sourceClassCode);
    const QHash<QString, OV_ClassSystemProperty> targets = targetProperties.value(targetClassCode);
    const auto logMigrated = [&](const char *kind, const QString &targetCode) {
        OV_eClassMigration_Log::info(QStringLiteral("SPLIT: %1 was %2 to %3 for target groupId %4. %5 vales migrated")
                                         .arg(code, QLatin1String(kind), targetCode, targetClassCode)
                                         .arg(values.size()));
    };
    // Used only after attributesByCode is known to hold the code; otherwise the source would be an
    // empty item with no values to find. A row is made even when the attribute has no values, and
    // then stands without any.
    const auto migrateAttribute = [&](const QString &targetCode, const OV_ClassSystemProperty &target) {
        const OrveloItem source = attributesByCode.value(code);
        const OrveloItem row = newAttributeRow(
            attributeStageUuid(newClassification.value(field(classificationDef, "Id"))), targetCode,
            target.value(PropertyName).toString(), unitNotation(target));
        newAttributes.append(row);
        const QList<OrveloItem> sourceValues =
            values.value(attributeStageUuid(source.value(field(attributeDef, "Id"))));
        newValues.append(
            valueMigration->copyValueRows(attributeStageUuid(row.value(field(attributeDef, "Id"))), sourceValues));
    };

    // A property marked as new for the target class takes no values from the source, so it is
    // passed over without a line in the report.
    if (rules.newPropertyCodes.contains(targetClassCode + code))
        return;
    if (rules.replacedTargetCodes.contains(key)) {
        // Only the first target code counts here: a rule that lists A1 and A2 leads to A1. An
        // empty list gives an empty code instead of an access outside the list.
        const QString targetCode = rules.replacedTargetCodes.value(key).value(0);
        const OV_ClassSystemProperty target = targets.value(targetCode);
        // The check stands first because it also writes its findings to the report, which must
        // happen even if this article does not have the attribute. Swapping the two conditions
        // would lose those lines.
        if (isCompatible(sourceProperty, target, reportLines) && attributesByCode.contains(code)) {
            const QString writtenCode = target.value(PropertyCodeField).toString();
            migrateAttribute(writtenCode, target);
            logMigrated("INCOMP_BUT_OK", writtenCode);
        }
        return;
    }
    if (rules.restTargetCodes.contains(key)) {
        const QString targetCode = rules.restTargetCodes.value(key);
        if (attributesByCode.contains(code)) {
            migrateAttribute(targetCode, targets.value(targetCode));
            reportLines.append(tr("     - %1 -----> %2").arg(code, targetCode));
            logMigrated("COPY", targetCode);
        }
        return;
    }
    if (rules.closedTargetCodes.contains(key)) {
        // Reported whether or not the article has the attribute, as the test for it comes only in
        // the branch below.
        reportLines.append(tr("     - %1 was closed. Needs new value in class %2").arg(code, targetClassCode));
        OV_eClassMigration_Log::info(QStringLiteral("%1 was CLOSED. Needs a new value in class %2").arg(code, targetClassCode));
        return;
    }
    // No rule applies, so the code stays the same and the name and unit come from the target
    // class's property. If that class does not list the code, the row gets an empty description
    // and no unit.
    if (attributesByCode.contains(code)) {
        migrateAttribute(code, targets.value(code));
        reportLines.append(QStringLiteral("     - %1 -----> %2").arg(code, code));
        logMigrated("DEFAULT", code);
    }
}

// ---------------------------------------------------------------------------
// the runnable

OV_eClassMigration_Attributes_Async::OV_eClassMigration_Attributes_Async(int from, int to)
    : fromStep(from)
    , toStep(to)
{
}

OV_eClassMigration_Attributes_Async::OV_eClassMigration_Attributes_Async(
    const QHash<OrveloItem, QList<OrveloItem>> &split)
    : splitClassifications(split)
{
}

// The worker is a local object, so it is made, used and destroyed on the thread that executes
// run(), and no connection to it outlasts the run.
void OV_eClassMigration_Attributes_Async::run()
{
    OV_eClassMigration_Attributes migration;
    // The tables have to be set before the migration starts, because the worker makes further
    // table objects on their connection at first use.
    if (OV_eClassMigration_Run *run = migrationRun())
        migration.setTables(&run->tables());
    using M = OV_eClassMigration_Attributes;
    using A = OV_eClassMigration_Attributes_Async;
    // Direct, because the worker handles no events while it migrates: a queued cancel would arrive
    // only after migrate() had returned. The signals coming back are passed on in the same way, on
    // the thread that emits them.
    connect(this, &A::canceled, &migration, &M::cancel, Qt::DirectConnection);
    connect(&migration, &M::itemsProcessed, this, &A::itemsProcessed, Qt::DirectConnection);
    connect(&migration, &M::itemsToProcess, this, &A::itemsToProcess, Qt::DirectConnection);
    connect(&migration, &M::sendLabelMessage, this, &A::sendLabelMessage, Qt::DirectConnection);
    connect(&migration, &M::migratedSystemsAndItems, this, &A::migratedSystemsAndItems, Qt::DirectConnection);
    connect(&migration, &M::sendError, this, &A::sendError, Qt::DirectConnection);
    connect(&migration, &OV_eClassMigration_Base::sendErrorFromBase, this, &A::sendError, Qt::DirectConnection);
    // The contents of the table choose the path, not the constructor used: an empty split table
    // leads to migrate().
    if (!splitClassifications.isEmpty())
        migration.migrateSplitAttributes(splitClassifications);
    else
        migration.migrate(fromStep, toStep);
    // Sent once on each way out, whether the migration succeeded, failed or was cancelled. The
    // worker's own finished() is not connected above, so the split path does not announce its end
    // twice.
    emit finished();
}
