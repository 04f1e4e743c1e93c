/*
 * Turns the parsed JSON mapping file into the typed lookup tables of a CorvanaMapping.
 * fromDocument hands the root object to one loader per section, and each loader empties its own
 * table before refilling it, so the loaders share no state and may run in any order. Small JSON
 * readers below them replace a missing or wrongly typed member with an empty or zero value, and
 * the loaders then drop entries whose required members came out empty. Nothing here reports an
 * error: a malformed section ends as an empty or shorter table, which emptyRequiredSections lets a
 * caller detect for seven of the sections. The static functions at the end translate single texts
 * and numbers into codes.
 */
#include "import/partner/CorvanaMapping.h"

#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
namespace corvanamap {

// A member's text: only a JSON string gives one.
QString textMember(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// A member that is missing or of another type gives an empty array, so the loops of the loaders
// run zero times instead of needing a check of their own.
QJsonArray arrayMember(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

// An element that is not an object reads as an object without members.
QJsonObject asObject(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// A missing section and one that is not an object both read as an empty object. The loader then
// still clears its table and finds nothing to add.
QJsonObject sectionOf(const QJsonObject &root, const char *name)
{
    return asObject(root.value(QLatin1String(name)));
}

// The shortest decimal form: 5 gives "5", 2.5 gives "2.5".
QString numberText(double number)
{
    // Whole numbers go through qint64 so that they print as plain digits without an exponent or a
    // fraction; the bound also keeps the cast within the range of qint64. Negative zero takes this
    // path too and prints as "0".
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9007199254740992.0)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A value-list element as text.
QString itemText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, nested arrays and nested objects have no text form and become an empty text.
    default:
        return QString();
    }
}

// Keeps one text per array element, in document order, including empty ones. [5, true, null] gives
// "5", "true" and an empty text, so a list holding just null still counts as non-empty where a
// loader requires values.
QStringList valueList(const QJsonObject &object, const QString &key)
{
    QStringList texts;
    for (const QJsonValue &item : arrayMember(object, key))
        texts.append(itemText(item));
    return texts;
}

// Elements read as JSON strings only, upper-cased; anything else is empty.
QStringList upperStringItems(const QJsonArray &array)
{
    QStringList texts;
    // Unlike valueList, a number is not converted here: ["de", 5] gives "DE" and an empty text.
    // The empty text keeps the place of the unusable element, so the result is as long as the
    // array.
    for (const QJsonValue &item : array)
        texts.append(item.isString() ? item.toString().toUpper() : QString());
    return texts;
}

// Converts by JSON type and calls itself for the contents of arrays and objects. Numbers come out
// as double even when they are whole, so 5 is stored as 5.0, and a comparison with such a value
// has to allow for that.
QVariant typedFromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(typedFromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), typedFromJson(it.value()));
        return map;
    }
    // Null lands here and becomes a valid QVariant holding an empty text. That keeps it distinct
    // from the invalid QVariant typedMember returns for a missing member, and it keeps the place
    // of a null inside a list.
    default:
        return QString();
    }
}

// Missing: no value; null: the empty text; otherwise the value by its type.
QVariant typedMember(const QJsonObject &object, const QString &key)
{
    // The check must come before the read: value() on a missing key yields an undefined value,
    // which typedFromJson would turn into the same empty text as null.
    if (!object.contains(key))
        return QVariant();
    return typedFromJson(object.value(key));
}

// Gives a value only for a JSON number without a fraction that fits into int: 3.0 gives 3, while
// 3.5, 2147483648 and the text "3" give nothing.
std::optional<int> wholeInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested on the double before the cast, because converting a double outside the
    // range of int is undefined behaviour. Both limits of a 32-bit int are exact as doubles, so
    // the limits themselves are accepted.
    if (!std::isfinite(number) || number != std::trunc(number) || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(number);
}

// Ranks and range bounds: a whole number in 32 bits as it is, null -1,
// missing and anything else 0.
int wholeMember(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // Null has to be caught first, since wholeInt gives nothing for it and it would end as 0. The
    // loaders that read ranks accept only values above 0, so for them -1 and 0 both mean that the
    // entry is dropped.
    if (value.isNull())
        return -1;
    return wholeInt(value).value_or(0);
}

// Reads Field plus a list of values per element and skips elements without a field name. With
// valuesRequired an element without values is skipped as well; without it the condition is kept
// with an empty list, and its reader must be ready for that. The key of the values is a parameter
// because JSON keys are case-sensitive.
QList<FieldCondition> fieldConditions(const QJsonArray &array, const QString &valuesKey, bool valuesRequired)
{
    QList<FieldCondition> conditions;
    for (const QJsonValue &item : array) {
        const QJsonObject object = asObject(item);
        FieldCondition condition{textMember(object, QStringLiteral("Field")), valueList(object, valuesKey)};
        if (condition.field.isEmpty() || (valuesRequired && condition.values.isEmpty()))
            continue;
        conditions.append(condition);
    }
    return conditions;
}

// Inserts value under key unless the key is there: the first entry wins.
template<typename Map, typename Key, typename Value>
void insertFirst(Map &map, const Key &key, const Value &value)
{
    if (!map.contains(key))
        map.insert(key, value);
}

} // namespace corvanamap
} // namespace


// Upper-cases the type before the duplicate check, so spellings that differ only in case are one
// key. "pal" with rank 3 followed by "PAL" with rank 5 leaves PAL with 3.
void CorvanaMapping::loadPackagesHierarchieMapping(const QJsonObject &root)
{
    // Clearing first matters because insertFirst never overwrites: entries left from an earlier
    // load would win over the new ones. The other loaders replace their tables for the same
    // reason.
    packagesHierarchieMapping.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "PackagesHierarchieMapping"), QStringLiteral("PackagesTypes"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString type = corvanamap::textMember(object, QStringLiteral("Key")).toUpper();
        const int rank = corvanamap::wholeMember(object, QStringLiteral("Rank"));
        if (!type.isEmpty() && rank > 0)
            corvanamap::insertFirst(packagesHierarchieMapping, type, rank);
    }
}

// Ranks the sales data ids. The key is kept as written, so unlike the package types above, ids
// that differ in case are separate entries.
void CorvanaMapping::loadSDPriorityList(const QJsonObject &root)
{
    sdPriorityList.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "SDPriorityList"), QStringLiteral("salesDataIds"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString key = corvanamap::textMember(object, QStringLiteral("Key"));
        const int rank = corvanamap::wholeMember(object, QStringLiteral("Rank"));
        if (!key.isEmpty() && rank > 0)
            corvanamap::insertFirst(sdPriorityList, key, rank);
    }
}

// Both texts keep their case, so a lookup has to use the spelling of the mapping file. An entry
// needs both of them; the first one for a source wins.
void CorvanaMapping::loadPackagesTypesMapping(const QJsonObject &root)
{
    packagesTypesMapping.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "PackagesTypesMapping"), QStringLiteral("PackagesTypes"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString source = corvanamap::textMember(object, QStringLiteral("Source"));
        const QString destination = corvanamap::textMember(object, QStringLiteral("Destination"));
        if (!source.isEmpty() && !destination.isEmpty())
            corvanamap::insertFirst(packagesTypesMapping, source, destination);
    }
}

// Only the destination is upper-cased; the source is the lookup key and stays as written.
void CorvanaMapping::loadDocTypesMapping(const QJsonObject &root)
{
    docTypesMapping.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "DocTypesMapping"), QStringLiteral("DocTypes"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString source = corvanamap::textMember(object, QStringLiteral("Source"));
        const QString destination = corvanamap::textMember(object, QStringLiteral("Destination")).toUpper();
        if (!source.isEmpty() && !destination.isEmpty())
            corvanamap::insertFirst(docTypesMapping, source, destination);
    }
}

// Collects the ranges in a map keyed by their lower bound, which both sorts them and drops a
// second range with the same From. Entries 20 to 29 and then 10 to 19 come out as 10 to 19, 20 to
// 29.
void CorvanaMapping::loadDocArtsMapping(const QJsonObject &root)
{
    docArtsMapping.clear();
    QMap<int, CorvanaDocArtRange> byFrom;
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "DocArtsMapping"), QStringLiteral("DocArts"))) {
        const QJsonObject object = corvanamap::asObject(item);
        CorvanaDocArtRange range;
        range.from = corvanamap::wholeMember(object, QStringLiteral("From"));
        range.to = corvanamap::wholeMember(object, QStringLiteral("To"));
        range.docArt = corvanamap::textMember(object, QStringLiteral("DocArt")).toUpper();
        // -1 marks an absent bound; lower bounds are no resource types.
        if (range.docArt.isEmpty() || range.from < 0 || range.to < 0)
            continue;
        corvanamap::insertFirst(byFrom, range.from, range);
    }
    // The list is ascending by from. For ranges that do not overlap this is also ascending by to,
    // the order the binary search in lookupDocArt depends on.
    docArtsMapping = byFrom.values();
}

// Fills one table from two arrays. Entries are appended to a list per key instead of the first one
// winning, so one element name can carry several entries, in document order and with the source
// entries ahead of the boolean ones.
void CorvanaMapping::loadGDSNMapping(const QJsonObject &root)
{
    gdsnMapping.clear();
    const QJsonObject section = corvanamap::sectionOf(root, "GDSNMapping");
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("SourceDestEntries"))) {
        const QJsonObject object = corvanamap::asObject(item);
        CorvanaGdsnSourceDestEntry part;
        part.source = corvanamap::textMember(object, QStringLiteral("Source"));
        part.destination = corvanamap::textMember(object, QStringLiteral("Destination"));
        part.constant = corvanamap::textMember(object, QStringLiteral("Constant"));
        part.packageTypes = corvanamap::valueList(object, QStringLiteral("inPackageType"));
        // Constant and the package types may be empty; only source and destination are required.
        if (part.source.isEmpty() || part.destination.isEmpty())
            continue;
        CorvanaGdsnEntry entry;
        entry.setSourceDestEntry(part);
        // operator[] creates the empty list on the first entry of a source, so no separate check
        // is needed.
        gdsnMapping[part.source].append(entry);
    }
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("BoolEntries"))) {
        const QJsonObject object = corvanamap::asObject(item);
        CorvanaGdsnBoolEntry part;
        part.destination = corvanamap::textMember(object, QStringLiteral("Destination"));
        if (part.destination.isEmpty())
            continue;
        part.packageTypes = corvanamap::valueList(object, QStringLiteral("inPackageType"));
        // Conditions without a field or without values are dropped here, yet the entry itself is
        // kept even if no condition remains.
        part.setConditions(corvanamap::fieldConditions(corvanamap::arrayMember(object, QStringLiteral("Conditions")), QStringLiteral("Values"), true));
        CorvanaGdsnEntry entry;
        entry.setBoolEntry(part);
        // A boolean entry has no source element, so it is filed under its destination. Code that
        // walks this table must look at the kind of the entry before it takes the key for a source
        // name.
        gdsnMapping[part.destination].append(entry);
    }
}

// Fills three independent rule lists. Being lists, they keep repeated names and the document
// order; a rule is dropped only when its name, key or destination field is empty.
void CorvanaMapping::loadDefaultValues(const QJsonObject &root)
{
    // Assigning a fresh table empties the three lists in one step.
    defaultValues = DefaultValuesTable();
    const QJsonObject section = corvanamap::sectionOf(root, "DefaultValues");
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("SimpleValues"))) {
        const QJsonObject object = corvanamap::asObject(item);
        SimpleValueRule rule;
        rule.name = corvanamap::textMember(object, QStringLiteral("Name"));
        if (rule.name.isEmpty())
            continue;
        // A rule without Value is kept with an invalid QVariant, while "Value": null gives a valid
        // empty text, so the two cases stay distinguishable for the code applying the rule.
        rule.value = corvanamap::typedMember(object, QStringLiteral("Value"));
        rule.level = levelFromText(corvanamap::textMember(object, QStringLiteral("Level")));
        defaultValues.simpleValues.append(rule);
    }
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("KeyValues"))) {
        const QJsonObject object = corvanamap::asObject(item);
        KeyValueRule rule;
        rule.key = corvanamap::textMember(object, QStringLiteral("Key"));
        if (rule.key.isEmpty())
            continue;
        rule.value1 = corvanamap::textMember(object, QStringLiteral("Value1"));
        rule.value2 = corvanamap::textMember(object, QStringLiteral("Value2"));
        rule.value3 = corvanamap::textMember(object, QStringLiteral("Value3"));
        rule.level = levelFromText(corvanamap::textMember(object, QStringLiteral("Level")));
        defaultValues.keyValues.append(rule);
    }
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("ReplaceValues"))) {
        const QJsonObject object = corvanamap::asObject(item);
        ReplaceValueRule rule;
        rule.destinationField = corvanamap::textMember(object, QStringLiteral("DestinationField"));
        if (rule.destinationField.isEmpty())
            continue;
        // Both values keep their JSON type, so the number 1 and the text "1" are different source
        // values here.
        rule.sourceValue = corvanamap::typedMember(object, QStringLiteral("SourceValue"));
        rule.destinationValue = corvanamap::typedMember(object, QStringLiteral("DestinationValue"));
        rule.level = levelFromText(corvanamap::textMember(object, QStringLiteral("Level")));
        defaultValues.replaceValues.append(rule);
    }
}

// One rule per package type, with the package type and both units in upper case. The default unit
// may be empty, and conditions without values are left out.
void CorvanaMapping::loadProductUnitMapping(const QJsonObject &root)
{
    productUnitMapping.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "ProductUnitMapping"), QStringLiteral("ProductUnits"))) {
        const QJsonObject object = corvanamap::asObject(item);
        ProductUnitRule rule;
        rule.packageType = corvanamap::textMember(object, QStringLiteral("PackageType")).toUpper();
        rule.productUnit = corvanamap::textMember(object, QStringLiteral("ProductUnit")).toUpper();
        if (rule.packageType.isEmpty() || rule.productUnit.isEmpty())
            continue;
        rule.defaultUnit = corvanamap::textMember(object, QStringLiteral("Default")).toUpper();
        rule.conditions = corvanamap::fieldConditions(corvanamap::arrayMember(object, QStringLiteral("Conditions")), QStringLiteral("Values"), true);
        // The duplicate check comes last, so an incomplete entry, skipped above, does not block a
        // later complete one for the same package type.
        corvanamap::insertFirst(productUnitMapping, rule.packageType, rule);
    }
}

// Builds three nested levels: a rule per name, its candidate values in document order, and for
// each candidate its conditions per package type.
void CorvanaMapping::loadDisplayKeyValuesMapping(const QJsonObject &root)
{
    displayKeyValuesMapping.clear();
    for (const QJsonValue &item :
         corvanamap::arrayMember(corvanamap::sectionOf(root, "DisplayKeyValuesMapping"), QStringLiteral("DisplayKeyValues"))) {
        const QJsonObject object = corvanamap::asObject(item);
        DisplayKeyValueRule rule;
        rule.name = corvanamap::textMember(object, QStringLiteral("Name"));
        if (rule.name.isEmpty())
            continue;
        rule.defaultValue = corvanamap::textMember(object, QStringLiteral("Default"));
        for (const QJsonValue &candidateItem : corvanamap::arrayMember(object, QStringLiteral("Values"))) {
            const QJsonObject candidate = corvanamap::asObject(candidateItem);
            DisplayValue value;
            // A candidate is kept even when its value is empty or it has no conditions; only the
            // rule's name and a condition's package type are required.
            value.value = corvanamap::textMember(candidate, QStringLiteral("Value"));
            for (const QJsonValue &conditionItem : corvanamap::arrayMember(candidate, QStringLiteral("Conditions"))) {
                const QJsonObject conditionObject = corvanamap::asObject(conditionItem);
                PackageCondition condition;
                condition.packageType = corvanamap::textMember(conditionObject, QStringLiteral("PackageType")).toUpper();
                if (condition.packageType.isEmpty())
                    continue;
                // Passing false keeps field conditions that have no values, unlike the product
                // unit and boolean entries, which drop them.
                condition.fields = corvanamap::fieldConditions(corvanamap::arrayMember(conditionObject, QStringLiteral("Fields")),
                                                   QStringLiteral("Values"), false);
                value.conditions.append(condition);
            }
            rule.values.append(value);
        }
        corvanamap::insertFirst(displayKeyValuesMapping, rule.name, rule);
    }
}

// This section describes a single rule by its own members rather than a list of rules, so the
// table ends with at most one entry.
void CorvanaMapping::loadPalletMarkMapping(const QJsonObject &root)
{
    palletMarkMapping.clear();
    const QJsonObject section = corvanamap::sectionOf(root, "PalletMarkMapping");
    PalletMarkRule rule;
    rule.destinationField = corvanamap::textMember(section, QStringLiteral("DestinationField"));
    rule.defaultValue = corvanamap::textMember(section, QStringLiteral("DefaultValue"));
    // The package type keeps its case here, while the marks below are upper-cased.
    rule.packageType = corvanamap::textMember(section, QStringLiteral("PackageType"));
    // Leaves the table empty when the rule has no target field or package type. An empty default
    // value is no reason to reject it.
    if (rule.destinationField.isEmpty() || rule.packageType.isEmpty())
        return;
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("Values"))) {
        const QJsonObject object = corvanamap::asObject(item);
        PalletMarkValue mark;
        mark.value = corvanamap::textMember(object, QStringLiteral("Value")).toUpper();
        if (mark.value.isEmpty())
            continue;
        mark.conditions = corvanamap::fieldConditions(corvanamap::arrayMember(object, QStringLiteral("Conditions")), QStringLiteral("Values"), false);
        rule.values.append(mark);
    }
    palletMarkMapping.insert(rule.destinationField, rule);
}

// The map runs from rank to language, the reverse of the other rank tables. Of two languages with
// the same rank the first is kept, and one language may appear under several ranks.
void CorvanaMapping::loadText1LanguagesPriorityMapping(const QJsonObject &root)
{
    text1LanguagesPriorityMapping.clear();
    for (const QJsonValue &item :
         corvanamap::arrayMember(corvanamap::sectionOf(root, "Text1LanguagesPriorityMapping"), QStringLiteral("LanguagesPrioList"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString language = corvanamap::textMember(object, QStringLiteral("Language")).toUpper();
        const int rank = corvanamap::wholeMember(object, QStringLiteral("Rank"));
        if (!language.isEmpty() && rank > 0)
            corvanamap::insertFirst(text1LanguagesPriorityMapping, rank, language);
    }
}

void CorvanaMapping::loadGS1DefaultData(const QJsonObject &root)
{
    gs1DefaultData.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "GS1DefaultData"), QStringLiteral("FieldsLanguages"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString field = corvanamap::textMember(object, QStringLiteral("Field"));
        const QJsonArray languages = corvanamap::arrayMember(object, QStringLiteral("Languages"));
        // The test looks at the raw array, so a list such as [null] passes and is stored as one
        // empty text.
        if (!field.isEmpty() && !languages.isEmpty())
            corvanamap::insertFirst(gs1DefaultData, field, corvanamap::upperStringItems(languages));
    }
}

// A lookup has to tell two empty states apart: without the section, or with an empty one, the
// table has no "isLeader" key; with a section that has other members but no usable entries, the
// key is there with an empty map.
void CorvanaMapping::loadLeaderMapping(const QJsonObject &root)
{
    leaderMapping.clear();
    const QJsonObject section = corvanamap::sectionOf(root, "LeaderMapping");
    if (section.isEmpty())
        return;
    QMap<QString, QStringList> fields;
    for (const QJsonValue &item : corvanamap::arrayMember(section, QStringLiteral("isLeader"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const QString field = corvanamap::textMember(object, QStringLiteral("Field"));
        const QJsonArray values = corvanamap::arrayMember(object, QStringLiteral("Values"));
        if (!field.isEmpty() && !values.isEmpty())
            corvanamap::insertFirst(fields, field, corvanamap::upperStringItems(values));
    }
    leaderMapping.insert(QStringLiteral("isLeader"), fields);
}

// One rule per field, each with its list of conditions that turn a set of values into a result.
// The member names "values" and "result" are lower case in this section and must match exactly.
void CorvanaMapping::loadSeasonalityMapping(const QJsonObject &root)
{
    seasonalityMapping.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "SeasonalityMapping"), QStringLiteral("Seasonality"))) {
        const QJsonObject object = corvanamap::asObject(item);
        SeasonalityRule rule;
        rule.field = corvanamap::textMember(object, QStringLiteral("Field"));
        rule.keyValueName = corvanamap::textMember(object, QStringLiteral("KeyValueName"));
        const QJsonArray conditions = corvanamap::arrayMember(object, QStringLiteral("Conditions"));
        // Only the presence of conditions is tested here, not whether they are usable.
        if (rule.field.isEmpty() || rule.keyValueName.isEmpty() || conditions.isEmpty())
            continue;
        for (const QJsonValue &conditionItem : conditions) {
            const QJsonObject conditionObject = corvanamap::asObject(conditionItem);
            SeasonalityCondition condition{corvanamap::valueList(conditionObject, QStringLiteral("values")),
                                           corvanamap::textMember(conditionObject, QStringLiteral("result"))};
            if (!condition.result.isEmpty() && !condition.values.isEmpty())
                rule.conditions.append(condition);
        }
        // A rule whose conditions were all dropped above is still stored. It then occupies its
        // field, and a later entry for the same field is ignored.
        corvanamap::insertFirst(seasonalityMapping, rule.field, rule);
    }
}

// Works like the seasonality loader, but each condition goes the other way, from one value to the
// package types it applies to, and the rules are keyed by the key value name.
void CorvanaMapping::loadPackagingConditionsMapping(const QJsonObject &root)
{
    packagingConditionsMapping.clear();
    for (const QJsonValue &item :
         corvanamap::arrayMember(corvanamap::sectionOf(root, "PackagingConditionsMapping"), QStringLiteral("PackagingConditions"))) {
        const QJsonObject object = corvanamap::asObject(item);
        PackagingConditionRule rule;
        rule.keyValueName = corvanamap::textMember(object, QStringLiteral("KeyValueName"));
        const QJsonArray conditions = corvanamap::arrayMember(object, QStringLiteral("Conditions"));
        if (rule.keyValueName.isEmpty() || conditions.isEmpty())
            continue;
        for (const QJsonValue &conditionItem : conditions) {
            const QJsonObject conditionObject = corvanamap::asObject(conditionItem);
            PackagingCondition condition{corvanamap::textMember(conditionObject, QStringLiteral("value")),
                                         corvanamap::valueList(conditionObject, QStringLiteral("PackageType"))};
            if (!condition.value.isEmpty() && !condition.packageTypes.isEmpty())
                rule.conditions.append(condition);
        }
        corvanamap::insertFirst(packagingConditionsMapping, rule.keyValueName, rule);
    }
}

// The field name serves both as the key and inside the stored condition. Entries without values
// are dropped, and the first entry for a field wins.
void CorvanaMapping::loadValidationMapping(const QJsonObject &root)
{
    validationMapping.clear();
    for (const QJsonValue &item :
         corvanamap::arrayMember(corvanamap::sectionOf(root, "ValidationMapping"), QStringLiteral("validationFields"))) {
        const QJsonObject object = corvanamap::asObject(item);
        const FieldCondition condition{corvanamap::textMember(object, QStringLiteral("Field")),
                                       corvanamap::valueList(object, QStringLiteral("values"))};
        if (!condition.field.isEmpty() && !condition.values.isEmpty())
            corvanamap::insertFirst(validationMapping, condition.field, condition);
    }
}

// Keeps order, repetitions and empty texts and only lower-cases the codes. Removing repetitions is
// left to the code that builds the language list.
void CorvanaMapping::loadImportLanguages(const QJsonObject &root)
{
    importLanguages.clear();
    for (const QString &code : corvanamap::valueList(corvanamap::sectionOf(root, "ImportLanguages"), QStringLiteral("Languages")))
        importLanguages.append(code.toLower());
}

// Builds version, then element name, then list of entries. Each level is attached to its parent
// only once it is complete and not empty.
void CorvanaMapping::loadEClassesMapping(const QJsonObject &root)
{
    eClassesMapping.clear();
    for (const QJsonValue &versionItem : corvanamap::arrayMember(corvanamap::sectionOf(root, "eClassesMapping"), QStringLiteral("eClass"))) {
        const QJsonObject versionObject = corvanamap::asObject(versionItem);
        const QString version = corvanamap::textMember(versionObject, QStringLiteral("Version"));
        // An empty version or element name ends the section.
        if (version.isEmpty())
            return;
        QMap<QString, QList<CorvanaEClassMapEntry>> fields;
        for (const QJsonValue &mappingItem : corvanamap::arrayMember(versionObject, QStringLiteral("Mapping"))) {
            const QJsonObject mappingObject = corvanamap::asObject(mappingItem);
            const QString orvField = corvanamap::textMember(mappingObject, QStringLiteral("ORVField"));
            if (orvField.isEmpty())
                return;
            // Leaving the function above discards the elements gathered so far for the current
            // version, since they are attached only after this loop. Versions finished earlier
            // stay in the table.
            QList<CorvanaEClassMapEntry> entries;
            for (const QJsonValue &entryItem : corvanamap::arrayMember(mappingObject, QStringLiteral("MapEntries"))) {
                const QJsonObject object = corvanamap::asObject(entryItem);
                CorvanaEClassMapEntry entry;
                entry.attributeId = corvanamap::textMember(object, QStringLiteral("AttributeId"));
                // The list always has exactly one element, which is an empty text if FieldName is
                // missing, so its size does not tell whether a name was given.
                entry.fieldNames = QStringList{corvanamap::textMember(object, QStringLiteral("FieldName"))};
                entry.mappingId = corvanamap::textMember(object, QStringLiteral("MappingId"));
                entry.fieldType = fieldTypeCode(corvanamap::textMember(object, QStringLiteral("FieldType")));
                entry.corvanaUnit = measureUnitCode(corvanamap::textMember(object, QStringLiteral("CorvanaFieldUnity")));
                entry.orvUnit = measureUnitCode(corvanamap::textMember(object, QStringLiteral("ORVFieldUnity")));
                entry.integerMeasure = corvanamap::textMember(object, QStringLiteral("FieldMeasureType"))
                                           .compare(QLatin1String("IntegerMeasure"), Qt::CaseInsensitive)
                    == 0;
                // Entries are not filtered: one without any usable member is added with empty
                // texts and the code 0 for its type and units.
                entries.append(entry);
            }
            if (!entries.isEmpty())
                fields.insert(orvField, entries);
        }
        if (!fields.isEmpty())
            eClassesMapping.insert(version, fields);
    }
}

// Uses a plain insert, so here the last entry for a key wins, in contrast to the tables filled
// through insertFirst. Keys and values are not checked either; an element without members is
// stored under the empty text.
void CorvanaMapping::loadHerstellerILNMapping(const QJsonObject &root)
{
    herstellerILNMapping.clear();
    for (const QJsonValue &item : corvanamap::arrayMember(corvanamap::sectionOf(root, "HerstellerILNMapping"), QStringLiteral("keyValues"))) {
        const QJsonObject object = corvanamap::asObject(item);
        herstellerILNMapping.insert(corvanamap::textMember(object, QStringLiteral("key")), corvanamap::textMember(object, QStringLiteral("value")));
    }
}

// The one section that is an array directly below the root. It is kept as raw JSON, so whoever
// reads it has to check the types of its elements.
void CorvanaMapping::loadTradeItemMapping(const QJsonObject &root)
{
    tradeItemMapping = corvanamap::arrayMember(root, QStringLiteral("TradeItemMapping"));
}

// Cannot fail: an empty root gives a mapping whose tables are all empty. Call
// emptyRequiredSections on the result to find out whether it is usable.
CorvanaMapping CorvanaMapping::fromDocument(const QJsonObject &root)
{
    CorvanaMapping mapping;
    mapping.loadPackagesHierarchieMapping(root);
    mapping.loadSDPriorityList(root);
    mapping.loadPackagesTypesMapping(root);
    mapping.loadDocTypesMapping(root);
    mapping.loadDocArtsMapping(root);
    mapping.loadGDSNMapping(root);
    mapping.loadDefaultValues(root);
    mapping.loadProductUnitMapping(root);
    mapping.loadDisplayKeyValuesMapping(root);
    mapping.loadPalletMarkMapping(root);
    mapping.loadText1LanguagesPriorityMapping(root);
    mapping.loadGS1DefaultData(root);
    mapping.loadLeaderMapping(root);
    mapping.loadSeasonalityMapping(root);
    mapping.loadPackagingConditionsMapping(root);
    mapping.loadValidationMapping(root);
    mapping.loadImportLanguages(root);
    mapping.loadEClassesMapping(root);
    mapping.loadHerstellerILNMapping(root);
    mapping.loadTradeItemMapping(root);
    return mapping;
}

// The names must match those the loaders read. The flag is true just for TradeItemMapping, the
// section read as an array; the others are read as objects. The list is built on the first call
// and the reference stays valid until the program ends.
const QList<CorvanaMapping::Section> &CorvanaMapping::sections()
{
    static const QList<Section> list{
        {"PackagesHierarchieMapping", false}, {"SDPriorityList", false}, {"PackagesTypesMapping", false},
        {"DocTypesMapping", false}, {"DocArtsMapping", false}, {"GDSNMapping", false}, {"DefaultValues", false},
        {"ProductUnitMapping", false}, {"DisplayKeyValuesMapping", false}, {"PalletMarkMapping", false},
        {"Text1LanguagesPriorityMapping", false}, {"GS1DefaultData", false}, {"LeaderMapping", false},
        {"SeasonalityMapping", false}, {"PackagingConditionsMapping", false}, {"ValidationMapping", false},
        {"ImportLanguages", false}, {"eClassesMapping", false}, {"HerstellerILNMapping", false},
        {"TradeItemMapping", true}};
    return list;
}

// Tests the loaded tables, not the document, so a section that is present but holds only rejected
// entries is listed too. The names follow the fixed order below, and an empty result means that
// each of the seven tables has at least one entry.
QStringList CorvanaMapping::emptyRequiredSections() const
{
    QStringList empty;
    const QList<std::pair<const char *, bool>> required{
        {"PackagesHierarchieMapping", packagesHierarchieMapping.isEmpty()},
        {"SDPriorityList", sdPriorityList.isEmpty()},
        {"Text1LanguagesPriorityMapping", text1LanguagesPriorityMapping.isEmpty()},
        {"PackagesTypesMapping", packagesTypesMapping.isEmpty()},
        {"GDSNMapping", gdsnMapping.isEmpty()},
        {"DocArtsMapping", docArtsMapping.isEmpty()},
        {"DocTypesMapping", docTypesMapping.isEmpty()}};
    for (const auto &[name, isEmpty] : required) {
        if (isEmpty)
            empty.append(QLatin1String(name));
    }
    return empty;
}

// Ignores case, so "base" and "Base" both give LevelBase. A missing, empty or unknown level means
// LevelAll, which makes a rule without a level apply without restriction.
MappingLevel CorvanaMapping::levelFromText(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("BASE"))
        return LevelBase;
    if (upper == QLatin1String("PACK"))
        return LevelPack;
    return LevelAll;
}

// The code is the position in the list: mm 0, cm 1, m 2, g 3, kg 4, so "KG" gives 4. Reordering
// the list or inserting in its middle would change the codes; new units belong at the end.
int CorvanaMapping::measureUnitCode(const QString &unit)
{
    static const QStringList units{QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"),
                                   QStringLiteral("g"), QStringLiteral("kg")};
    const int code = int(units.indexOf(unit.toLower()));
    // indexOf gives -1 for an unknown or empty unit, which becomes 0, the same code as mm.
    return code < 0 ? 0 : code;
}

// Works by position like measureUnitCode: "string" is 0 and "double" is 6. An unknown or missing
// type also gives 0 and so counts as a string.
int CorvanaMapping::fieldTypeCode(const QString &type)
{
    static const QStringList types{QStringLiteral("string"),         QStringLiteral("localstring"),
                                   QStringLiteral("cvlstring"),      QStringLiteral("cvllocalstring"),
                                   QStringLiteral("boolean"),        QStringLiteral("integer"),
                                   QStringLiteral("double")};
    const int code = int(types.indexOf(type.toLower()));
    return code < 0 ? 0 : code;
}

// Finds the range that contains number by binary search; the table must be ascending by to. With
// the ranges 10 to 19 and 30 to 39, 15 finds the first one. On false, docArt keeps its old value,
// so a caller can preset a default.
bool CorvanaMapping::lookupDocArt(const QList<CorvanaDocArtRange> &table, int number, QString &docArt)
{
    const auto it = std::lower_bound(table.cbegin(), table.cend(), number,
                                     [](const CorvanaDocArtRange &range, int value) { return range.to < value; });
    // The search yields the first range ending at or after number, which may still start after it.
    // With the ranges above, 25 lands on 30 to 39 and is rejected by its lower bound, and 40 runs
    // past the end.
    if (it == table.cend() || it->from > number)
        return false;
    docArt = it->docArt;
    return true;
}
