// The classification readers of the partner import: the ECLASS class of an
// item with its attributes checked against the class system held in the
// database (class and property look-ups cached for the run), and the GPC
// class.
#include "import/partner/CorvanaXMLImport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OrveloItem.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include <QCoreApplication>
#include <QDomNode>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
namespace corvanaclass {

// Serves as the stored System value, as the name looked up in the database and as part of the
// class cache key, so all three change together.
const QString eclassSystem = QStringLiteral("eClass 10.1");

// Compared with the fieldType of a mapping entry, so the numbers must agree with the mapping data.
// Types without a case of their own in readClassification take its default branch as plain text.
enum FieldType { TypeString = 0, TypeLocal = 1, TypeCvl = 2, TypeCvlLocal = 3, TypeBoolean = 4, TypeInteger = 5, TypeDouble = 6 };
// Numbering starts at 1 because addAttribute converts only when both units of an entry are greater
// than 0; a 0 therefore means no conversion.
enum Unit { Cm = 1, M = 2, G = 3, Kg = 4 };
// Field ids of the class-system rows.
enum ClassSystemField { IdField = 10306, ClassNameField = 10312 };

QString tr(const char *text)
{
    // The context must match the one used in the translation files, otherwise translate returns
    // the source text unchanged.
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

int defNo(const char *name)
{
    return OV_DataObjectManager::instance()->dataDefNo(QLatin1String(name));
}

// The result can be null, so every caller tests it before filling the record.
std::unique_ptr<OrveloItem> newRecord(const char *name)
{
    return std::unique_ptr<OrveloItem>(OV_DataObjectManager::instance()->createItem(QLatin1String(name)));
}

// The content of the element's first child when it is a CDATA section.
QString cdataText(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    // Plain text, or an element without children, gives a null string, which the callers treat as
    // empty.
    return first.isCDATASection() ? first.toCDATASection().data() : QString();
}

// Every child element of the name, in document order.
template<typename Visit>
void eachChild(const QDomElement &parent, const QString &name, Visit visit)
{
    // Only direct children are visited, and a null parent gives no visit. The next sibling is
    // taken after the visit, so the visitor must not remove the child from the tree.
    for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
        visit(child);
}

// Whether the text reads as a value of the numeric field type.
bool readsAsNumber(const QString &text, int fieldType)
{
    // The whole text must parse: "12" passes as an integer, while "12.0" or a number too large for
    // 64 bits does not. Doubles are read in the C locale, so "1.5" passes and "1,5" fails.
    bool ok = false;
    if (fieldType == TypeInteger)
        text.toLongLong(&ok);
    else
        text.toDouble(&ok);
    return ok;
}

} // namespace corvanaclass
} // namespace

// Converts the text for the named field and stores it. convertFieldValue supplies both the typed
// value and the field id; when it returns false the record is left as it was. Most callers ignore
// the result and go on with the next field.
bool CorvanaXMLImport::setRecordField(OrveloItem &record, const QString &fieldName, const QString &text,
                                      const QString &ean, QList<OV_ImportError> &errors)
{
    QVariant value;
    int fieldId = 0;
    if (!convertFieldValue(text, value, fieldId, record, fieldName, ean, errors))
        return false;
    record.setValue(fieldId, value);
    return true;
}

// Builds one Classification record from the item and attaches it to the first article. The article
// list must not be empty, because its first entry is read before the try block. Returns false
// without a class code, without a record or after an exception; a class that ends up with no
// attributes still returns true.
bool CorvanaXMLImport::readClassification(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                          QList<OV_ImportError> &errors)
{
    const QString ean = articles.first().ean();
    try {
        // Cleared before the early returns, so that an item without a class code does not leave
        // the properties of the preceding item behind.
        m_classProperties.clear();
        m_propertyNames.clear();
        const QString classCode = codeKey(item.firstChildElement(QStringLiteral("ItemEclassORV")));
        if (classCode.isEmpty())
            return false;
        std::unique_ptr<OrveloItem> classification = corvanaclass::newRecord("Classification");
        if (!classification)
            return false;
        setRecordField(*classification, QStringLiteral("System"), corvanaclass::eclassSystem, ean, errors);
        setRecordField(*classification, QStringLiteral("GroupId"), classCode, ean, errors);
        // Must run before the description is set: it fills m_className and m_propertyNames as side
        // effects, besides returning the properties that decide which attributes are accepted.
        m_classProperties = loadClassProperties(corvanaclass::eclassSystem, classCode);
        setRecordField(*classification, QStringLiteral("GroupDescription"), m_className, ean, errors);
        const QString outerName = QStringLiteral("ORVeclass");
        corvanaclass::eachChild(item, outerName, [&](const QDomElement &outer) {
            corvanaclass::eachChild(outer, outerName, [&](const QDomElement &inner) {
                // Counts every child node of the inner element, including those skipped below, so
                // the stored attribute sequence is the position in the source and may have gaps.
                // If the first and third nodes are accepted, they get 1 and 3. Counting restarts
                // for each inner element.
                int sequence = 0;
                for (QDomNode node = inner.firstChild(); !node.isNull(); node = node.nextSibling()) {
                    ++sequence;
                    m_attributeDescription.clear();
                    // The node serves only as the key into the mapping; the value itself is read
                    // afterwards through the field name of the entry.
                    const QList<CorvanaEClassMapEntry> entries = m_tables.eClassMapping.value(node.nodeName());
                    if (entries.isEmpty())
                        continue;
                    CorvanaEClassMapEntry entry = entries.first();
                    if (entries.size() > 1) {
                        // One node name can map to several attributes. The first entry whose
                        // attribute belongs to the loaded class is taken; if none does, a
                        // default-constructed entry goes on to the membership test below.
                        const auto found = std::find_if(entries.cbegin(), entries.cend(), [&](const auto &e) {
                            return m_classProperties.contains(e.attributeId);
                        });
                        entry = found == entries.cend() ? CorvanaEClassMapEntry() : *found;
                    }
                    if (!m_classProperties.contains(entry.attributeId))
                        continue;
                    // Handed to attributeRecord through the member rather than as a parameter, so
                    // it has to be set before any of the add calls below.
                    m_attributeDescription = m_propertyNames.value(entry.attributeId);
                    const QString field = entry.fieldNames.value(0);
                    switch (entry.fieldType) {
                    case corvanaclass::TypeLocal: {
                        const auto values = readLocalValues(inner, field + QLatin1Char('s'), field);
                        if (!values.isEmpty())
                            addLocalizedAttribute(entry, sequence, values, *classification, ean, errors);
                        break;
                    }
                    case corvanaclass::TypeCvl: {
                        const QString value = readCvlValue(item, field);
                        if (!value.isEmpty())
                            addAttribute(entry, QStringLiteral("DE"), cleanText(value), sequence, 1, *classification,
                                         ean, errors);
                        break;
                    }
                    case corvanaclass::TypeCvlLocal: {
                        const auto values = readCvlLocalValues(inner, field);
                        if (!values.isEmpty())
                            addLocalizedAttribute(entry, sequence, values, *classification, ean, errors);
                        break;
                    }
                    default: {
                        QString value = childElementText(inner, {field});
                        if (value.isEmpty())
                            break;
                        value = cleanText(value);
                        if (entry.fieldType == corvanaclass::TypeBoolean) {
                            // The lookup key is upper case, so the spelling in the source does not
                            // matter. A text without a code is kept as it is.
                            const QString code = m_tables.booleanCodes.value(value.toUpper());
                            if (!code.isEmpty())
                                value = code;
                        }
                        addAttribute(entry, QStringLiteral("DE"), value, sequence, 1, *classification, ean, errors);
                    }
                    }
                }
            });
        });
        // Attached last, once all attributes are in place. An exception before this point leaves
        // the article without a partly filled classification.
        articles.first().addToListSequenced(corvanaclass::defNo("Classification"), classification.get());
        return true;
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("Classification"), ean));
        return false;
    }
}

// Resolves system name to system id, then class code to class id, then reads the properties linked
// to both. Each step needs the id from the one before, and a miss returns what has been found so
// far, which may be an empty entry.
CorvanaXMLImport::ClassEntry CorvanaXMLImport::lookUpClass(const QString &systemName, const QString &classCode)
{
    ClassEntry found;
    if (!m_connection.isOpen())
        return found;
    auto system = m_systemIds.constFind(systemName);
    if (system == m_systemIds.cend()) {
        OV_ClassSystem_Db_Object systems;
        systems.setUseEclassDatabase(true);
        systems.setConnection(m_connection);
        const auto rows = systems.select({systemName}, OV_ClassSystem_Db_Object::ByName);
        // A system that is not found is remembered as an empty QVariant, so it is not queried
        // again for every class. The iterator is reassigned from insert because the old one
        // pointed at the end.
        system = m_systemIds.insert(systemName, rows.isEmpty() ? QVariant() : rows.first().value(corvanaclass::IdField));
    }
    const QUuid systemId = OV_SqlDialect::variantToUuid(system.value());
    if (systemId.isNull())
        return found;
    OV_ClassSystemClasses_Db_Object classes;
    classes.setUseEclassDatabase(true);
    classes.setConnection(m_connection);
    const QList<OrveloItem> classRows = classes.select({QVariant(systemId), classCode}, 3);
    if (classRows.isEmpty())
        return found;
    const QUuid classId = OV_SqlDialect::variantToUuid(classRows.first().value(corvanaclass::IdField));
    // The name is taken before the id is tested, so a class row without a usable id still supplies
    // its description, only without properties.
    found.name = classRows.first().value(corvanaclass::ClassNameField).toString();
    if (classId.isNull())
        return found;
    OV_ClassSystemClassesXProperties links;
    links.setUseEclassDatabase(true);
    links.setConnection(m_connection);
    for (const OrveloItem &row : links.select({QVariant(systemId), QVariant(classId)}, 4)) {
        const QString code = row.value(OV_ClassSystemClassesXProperties::propertyCodeFieldId).toString();
        // Both hashes get the same code as key, so a code accepted through properties also has an
        // entry in propertyNames. If a code occurs twice, the later row replaces the earlier one.
        found.properties.insert(code, row);
        found.propertyNames.insert(code, row.value(OV_ClassSystemClassesXProperties::propertyNameFieldId).toString());
    }
    return found;
}

// Returns the properties and also sets m_className and m_propertyNames for the current class. Both
// are cleared first, so an empty system or code leaves no names from an earlier class.
QHash<QString, OrveloItem> CorvanaXMLImport::loadClassProperties(const QString &systemName, const QString &classCode)
{
    m_className.clear();
    m_propertyNames.clear();
    if (systemName.isEmpty() || classCode.isEmpty())
        return {};
    // The line break keeps the two parts apart; without a separator, "A1" with "23" and "A12" with
    // "3" would share the key "A123".
    const QString key = systemName + QLatin1Char('\n') + classCode;
    auto cached = m_classCache.constFind(key);
    // Empty results are cached too, so a class unknown to the database is searched for once. If
    // lookUpClass throws, nothing is inserted.
    if (cached == m_classCache.cend())
        cached = m_classCache.insert(key, lookUpClass(systemName, classCode));
    m_className = cached->name;
    m_propertyNames = cached->propertyNames;
    return cached->properties;
}

QHash<QString, QString> CorvanaXMLImport::readLocalValues(const QDomElement &element, const QString &containerName,
                                                          const QString &fieldName)
{
    QHash<QString, QString> values;
    for (QDomElement container = element.firstChildElement(fieldName); !container.isNull();
         container = container.nextSiblingElement(containerName)) {
        corvanaclass::eachChild(container, fieldName, [&](const QDomElement &value) {
            const QString language = value.attribute(QStringLiteral("locale"));
            // The first value of a language wins, even if its text is empty; later ones are
            // ignored.
            if (!values.contains(language))
                values.insert(language, cleanText(corvanaclass::cdataText(value)));
        });
    }
    return values;
}

// Walks field, CVLValue and Value elements and overwrites the result each time, so the last Value
// in document order is returned. Without a match the result is a null string.
QString CorvanaXMLImport::readCvlValue(const QDomElement &element, const QString &fieldName)
{
    QString result;
    corvanaclass::eachChild(element, fieldName, [&](const QDomElement &field) {
        corvanaclass::eachChild(field, QStringLiteral("CVLValue"), [&](const QDomElement &cvl) {
            corvanaclass::eachChild(cvl, QStringLiteral("Value"), [&](const QDomElement &value) {
                result = corvanaclass::cdataText(value);
            });
        });
    });
    return result;
}

// Collects the texts per language through five nested element levels. Repeated values of one
// language are joined with '+', which addLocalizedAttribute splits again into separate value
// records.
QHash<QString, QString> CorvanaXMLImport::readCvlLocalValues(const QDomElement &element, const QString &fieldName) const
{
    QHash<QString, QString> values;
    corvanaclass::eachChild(element, fieldName, [&](const QDomElement &field) {
        corvanaclass::eachChild(field, QStringLiteral("CVLValue"), [&](const QDomElement &cvl) {
            corvanaclass::eachChild(cvl, QStringLiteral("Value"), [&](const QDomElement &valueList) {
                corvanaclass::eachChild(valueList, QStringLiteral("string"), [&](const QDomElement &strings) {
                    corvanaclass::eachChild(strings, QStringLiteral("value"), [&](const QDomElement &value) {
                        const QString language = value.attribute(QStringLiteral("language"));
                        // The test ignores case, but the hash key keeps the spelling of the
                        // source; valueRecord turns it into upper case later.
                        if (!m_tables.languageCodes.contains(language.toUpper()))
                            return;
                        const QString text = cleanText(corvanaclass::cdataText(value));
                        auto it = values.find(language);
                        if (it == values.end())
                            values.insert(language, text);
                        else
                            it.value() += QLatin1Char('+') + text;
                    });
                });
            });
        });
    });
    return values;
}

// Creates the attribute without its values; the caller adds those. The description comes from
// m_attributeDescription, which must already belong to this entry. Null when the record cannot be
// created.
std::unique_ptr<OrveloItem> CorvanaXMLImport::attributeRecord(const CorvanaEClassMapEntry &entry,
                                                              int attributeSequence, const QString &ean,
                                                              QList<OV_ImportError> &errors)
{
    std::unique_ptr<OrveloItem> attribute = corvanaclass::newRecord("ClassifiAttribs");
    if (!attribute)
        return attribute;
    setRecordField(*attribute, QStringLiteral("AttributeId"), entry.attributeId, ean, errors);
    setRecordField(*attribute, QStringLiteral("Sequence"), QString::number(attributeSequence), ean, errors);
    setRecordField(*attribute, QStringLiteral("Description"), m_attributeDescription, ean, errors);
    return attribute;
}

std::unique_ptr<OrveloItem> CorvanaXMLImport::valueRecord(const QString &value, int sequence,
                                                          const QString &language, const QString &ean,
                                                          QList<OV_ImportError> &errors)
{
    std::unique_ptr<OrveloItem> record = corvanaclass::newRecord("ClassAttribValues");
    if (!record)
        return record;
    setRecordField(*record, QStringLiteral("Value"), value, ean, errors);
    setRecordField(*record, QStringLiteral("Sequence"), QString::number(sequence), ean, errors);
    // Set directly by name, without convertFieldValue, so no conversion error can arise for the
    // language.
    record->setValue(QStringLiteral("Language"), language.toUpper());
    return record;
}

// Adds an attribute with a single value. Language codes longer than two characters and empty
// values are dropped silently, whereas a malformed number is reported in errors.
void CorvanaXMLImport::addAttribute(const CorvanaEClassMapEntry &entry, const QString &language, const QString &value,
                                    int attributeSequence, int valueSequence, OrveloItem &classification,
                                    const QString &ean, QList<OV_ImportError> &errors)
{
    if (language.size() > 2 || value.isEmpty())
        return;
    const bool numeric = entry.fieldType == corvanaclass::TypeInteger || entry.fieldType == corvanaclass::TypeDouble;
    if (numeric && !corvanaclass::readsAsNumber(value, entry.fieldType)) {
        // A number that does not read as its type is not stored as 0.
        errors.append(itemError(17,
                                (entry.fieldType == corvanaclass::TypeInteger
                                     ? corvanaclass::tr("Value \"%1\" of attribute %2 is not an integer.")
                                     : corvanaclass::tr("Value \"%1\" of attribute %2 is not a number."))
                                    .arg(value, entry.attributeId),
                                entry.fieldNames.value(0), ean, value, true));
        return;
    }
    QString stored = value;
    // Needs both units to be set and different. The value arrives in corvanaUnit and is stored in
    // orvUnit; convertMeasure leaves non-numeric field types unchanged.
    if (entry.orvUnit > 0 && entry.corvanaUnit > 0 && entry.orvUnit != entry.corvanaUnit)
        stored = convertMeasure(value, entry.corvanaUnit, entry.orvUnit, entry.fieldType, entry.integerMeasure);
    std::unique_ptr<OrveloItem> attribute = attributeRecord(entry, attributeSequence, ean, errors);
    // Both records are created before either is attached, so a failure of one leaves the
    // classification untouched.
    std::unique_ptr<OrveloItem> record = valueRecord(stored, valueSequence, language, ean, errors);
    if (!attribute || !record)
        return;
    // The value goes into the attribute first and the attribute into the classification
    // afterwards, so each record is complete when it is attached.
    attribute->addToListSequenced(corvanaclass::defNo("ClassAttribValues"), record.get());
    classification.addToListSequenced(corvanaclass::defNo("ClassifiAttribs"), attribute.get());
}

// Adds one attribute holding the values of all languages, where addAttribute would create an
// attribute per call.
void CorvanaXMLImport::addLocalizedAttribute(const CorvanaEClassMapEntry &entry, int attributeSequence,
                                             const QHash<QString, QString> &values, OrveloItem &classification,
                                             const QString &ean, QList<OV_ImportError> &errors)
{
    std::unique_ptr<OrveloItem> attribute = attributeRecord(entry, attributeSequence, ean, errors);
    if (!attribute)
        return;
    const int valueDefNo = corvanaclass::defNo("ClassAttribValues");
    // A QHash has no fixed order; sorting the keys makes the order of the value records the same
    // on every run.
    QStringList languages = values.keys();
    languages.sort();
    for (const QString &language : std::as_const(languages)) {
        const QString text = values.value(language);
        // Drops codes such as "de-DE", which readLocalValues passes on unfiltered from the locale
        // attribute.
        if (language.size() > 2 || text.isEmpty())
            continue;
        // The configured position of the language is the sequence of its first value; languages
        // without a position get 999.
        int sequence = m_tables.languageOrder.value(language.toUpper(), 999);
        if (!text.contains(QLatin1Char('+'))) {
            std::unique_ptr<OrveloItem> record = valueRecord(text, sequence, language, ean, errors);
            if (record)
                attribute->addToListSequenced(valueDefNo, record.get());
            continue;
        }
        QList<OrveloItem> parts;
        // With a starting sequence of 1, "rot+blau" gives "rot" with 1 and "blau" with 2. Empty
        // parts are kept and use up a number: in "rot++blau" the empty part gets 2 and "blau" gets
        // 3.
        for (const QString &part : text.split(QLatin1Char('+'), Qt::KeepEmptyParts)) {
            std::unique_ptr<OrveloItem> record = valueRecord(part, sequence++, language, ean, errors);
            if (record)
                parts.append(*record);
        }
        attribute->appendList(valueDefNo, parts);
    }
    classification.addToListSequenced(corvanaclass::defNo("ClassifiAttribs"), attribute.get());
}

// Converts between cm and m and between g and kg. Other unit pairs and non-numeric types return
// the text unchanged. The value must already have passed readsAsNumber, as addAttribute ensures,
// because an unreadable text would be converted as 0.
QString CorvanaXMLImport::convertMeasure(const QString &value, int givenUnit, int storedUnit, int fieldType,
                                         bool integerMeasure)
{
    using namespace corvanaclass;
    if (fieldType != TypeInteger && fieldType != TypeDouble)
        return value;
    qlonglong factor = 0;
    bool divide = false;
    int decimals = 0;
    // The factor is kept as a whole number with a direction flag, so that dividing by 100 avoids
    // the inexact double 0.01.
    if (givenUnit == Cm && storedUnit == M)
        factor = 100, divide = true, decimals = 2;
    else if (givenUnit == M && storedUnit == Cm)
        factor = 100, decimals = 2;
    else if (givenUnit == G && storedUnit == Kg)
        factor = 1000, divide = true, decimals = 3;
    else if (givenUnit == Kg && storedUnit == G)
        factor = 1000, decimals = 3;
    else
        return value;
    if (fieldType == TypeInteger) {
        const qlonglong n = value.toLongLong();
        // Stays in whole numbers, and the division drops the remainder: 250 cm become "2" m.
        if (integerMeasure)
            return QString::number(divide ? n / factor : n * factor);
        // Without integerMeasure the fraction is kept even for an integer field: 250 cm become
        // "2.50" m and 1500 g become "1.500" kg.
        return QString::number(divide ? double(n) / double(factor) : double(n) * double(factor), 'f', decimals);
    }
    const double x = value.toDouble();
    const double result = divide ? x / double(factor) : x * double(factor);
    // Cuts off towards zero like the integer branch instead of rounding: 1999.0 g become "1" kg,
    // not "2".
    if (integerMeasure)
        return QString::number(qlonglong(std::trunc(result)));
    // The fixed number of decimals also applies when multiplying, so 1.5 kg become "1500.000" g.
    return QString::number(result, 'f', decimals);
}

// Attaches a GPC classification to the first article, which must exist. It returns true in every
// case shown here, even without a code or after a caught exception, so problems can be seen only
// in errors.
bool CorvanaXMLImport::readGpcClassification(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                             QList<OV_ImportError> &errors)
{
    const QString ean = articles.first().ean();
    const QString key = QStringLiteral("gpcCategoryCode");
    try {
        const QString code = codeKey(item.firstChildElement(key));
        if (code.isEmpty())
            return true;
        std::unique_ptr<OrveloItem> classification = corvanaclass::newRecord("Classification");
        if (!classification)
            return true;
        const auto entries = m_mapping->gdsnMapping.constFind(key);
        bool set = false;
        // Without mapping entries for the key, the system name and the code go to fixed fields.
        if (entries == m_mapping->gdsnMapping.cend() || entries->isEmpty()) {
            setRecordField(*classification, QStringLiteral("System"), QStringLiteral("GPC"), ean, errors);
            setRecordField(*classification, QStringLiteral("GroupId"), code, ean, errors);
            set = true;
        } else {
            for (const CorvanaGdsnEntry &entry : *entries) {
                if (!entry.isSourceDest())
                    continue;
                const CorvanaGdsnSourceDestEntry part = entry.sourceDestEntry();
                const QStringList destination = part.destination.split(QLatin1Char('.'));
                // The destination must have exactly two parts separated by a dot, and the second
                // names the field: "Classification.GroupId" sets GroupId. Anything else is
                // skipped.
                if (destination.size() != 2)
                    continue;
                // Only the group id receives the code from the item. Other fields get the constant
                // of their entry, or an empty text if there is none; a constant also replaces the
                // code.
                QString value = destination.at(1).toLower() == QLatin1String("groupid") ? code : QString();
                if (!part.constant.isEmpty())
                    value = part.constant;
                // The call stands before the || on purpose: with set first, short-circuiting would
                // skip all fields after the first successful one.
                set = setRecordField(*classification, destination.at(1), value, ean, errors) || set;
            }
        }
        // A record is attached only if at least one field was set, so a mapping without usable
        // entries adds no empty classification.
        if (set)
            articles.first().addToListSequenced(corvanaclass::defNo("Classification"), classification.get());
    } catch (const std::exception &e) {
        errors.append(caughtError(e, key, ean));
    }
    return true;
}
