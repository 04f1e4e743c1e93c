// Packages of a partner document: the base article's logistics data, one
// package article per further package with its measures, the links of each
// level to the next smaller one and the GS1 packaging type.
#include "import/partner/CorvanaXMLImport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"

#include <QCoreApplication>
#include <QDomElement>

#include <algorithm>
#include <exception>
#include <memory>

namespace {
namespace corvanapack {

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

QString caught(const std::exception &e)
{
    // An exception without a message would give an empty report, so a fixed text takes its place.
    return QString::fromLocal8Bit(e.what()).isEmpty() ? tr("Unknown exception") : tr(e.what());
}

// Describes one measure of a package: code goes into the row's MASSANGABE, value and unit are the
// names of the child elements that readDimension reads.
struct Measure
{
    const char *code;
    const char *value;
    const char *unit;
};

// The names in the value column are also the keys of PackageValues::measures, so the fields in the
// pallet mark conditions must be spelled the same way, for example PackageHeight.
const Measure measures[] = {
    {"LN", "PackageEALength", "PackageUOMLength"},       {"HT", "PackageHeight", "PackageUOMHeight"},
    {"WD", "PackageWidth", "PackageUOMWidth"},           {"AAA", "PackageNetWeight", "PackageUOMNetWeight"},
    {"VOL", "PackageVolume", "PackageUOMVolume"},        {"AAB", "PackageGrossWeight", "PackageUOMGrossWeight"},
};

const QString pieces = QStringLiteral("PCE");

// The GDSN keys applied to every package used, in this order.
const char *const gdsnPackageKeys[] = {
    "PackagequantityOfCompleteLayersContainedInATradeItem", "PackageQuantityOfTradeItemsContainedInACompleteLayer",
    "ARTIKELBASIS", "KONSUMENTENEINHEIT", "LIEFEREINHEIT", "FAKTURIEREINHEIT", "BESTELLEINHEIT",
};

QString textOf(const Orvelo_Artikel &article, const char *field)
{
    return article.value(QLatin1String(field)).toString();
}

// The n-th article (from 1) whose VERPACKUNGSART is type; -1 when none.
qsizetype nthOfType(const QList<Orvelo_Artikel> &articles, const QString &type, int n)
{
    int seen = 0;
    // The counter rises on matching articles alone, thanks to the short circuit. With types NE,
    // CT, PK, CT, the second CT is index 3. An n below 1 finds nothing.
    for (qsizetype i = 0; i < articles.size(); ++i)
        if (textOf(articles.at(i), "VERPACKUNGSART") == type && ++seen == n)
            return i;
    return -1;
}

// The value of a code-list element (its key) or of a plain one (its text).
QString codeOrText(const QDomElement &element)
{
    if (CorvanaXMLImport::hasCodeList(element))
        return CorvanaXMLImport::codeKey(element);
    const QString text = CorvanaXMLImport::childElementText(element, {});
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// A test of an item element: an empty field or an absent element passes.
bool fieldTestPasses(const QDomElement &item, const FieldCondition &condition)
{
    if (condition.field.isEmpty())
        return true;
    // An absent element passes, so a condition restricts only items that carry the field. The
    // values of one condition are alternatives.
    const QDomElement element = item.firstChildElement(condition.field);
    return element.isNull() || condition.values.contains(codeOrText(element));
}

bool allPass(const QDomElement &item, const QList<FieldCondition> &conditions)
{
    // An empty list of conditions passes.
    return std::all_of(conditions.cbegin(), conditions.cend(),
                       [&item](const FieldCondition &c) { return fieldTestPasses(item, c); });
}

} // namespace corvanapack
} // namespace

// Upper case is part of the contract: the result is compared with codes such as STA and looked up
// in the mappings keyed by package type.
QString CorvanaXMLImport::packageTypeOf(const QDomElement &package)
{
    const QDomElement type = package.firstChildElement(QStringLiteral("PackageType"));
    return type.isNull() ? QString() : codeKey(type).toUpper();
}

bool CorvanaXMLImport::clearBasePriceFlag(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    try {
        articles.first().setValue(QStringLiteral("GRUNDPREIS"), false);
        return true;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), QStringLiteral("GRUNDPREIS"), articles.first().ean(),
                                QStringLiteral("false"), true));
        return false;
    }
}

int CorvanaXMLImport::countPackageEan(const QString &ean)
{
    // The first call for an EAN gives 1, as a new entry starts at 0; readPackageData treats a
    // larger number as a duplicate.
    return ++m_packageEanCounter[ean];
}

QString CorvanaXMLImport::readBaseUnitQuantity(const QDomElement &item)
{
    QString quantity = QString(QLatin1String(""));
    for (QDomElement package = item.firstChildElement(QStringLiteral("Package")); !package.isNull();
         package = package.nextSiblingElement(QStringLiteral("Package"))) {
        if (packageTypeOf(package) == QLatin1String("STA"))
            quantity = childElementText(package, {QStringLiteral("PackageNbOfSTA")});
    }
    return quantity;
}

// Translates the partner's type code into the system's own. The lookup is in upper case, so the
// mapping's keys must be as well; a code without a mapping is returned exactly as it was read.
QString CorvanaXMLImport::packageTypeValue(const QDomElement &element, const QString &childName,
                                           QList<OV_ImportError> &errors)
{
    // Declared outside the try block so that the handler can still report the value read so far.
    QString value;
    try {
        value = corvanapack::codeOrText(element.firstChildElement(childName));
        if (!value.isEmpty()) {
            const auto found = m_mapping->packagesTypesMapping.constFind(value.toUpper());
            if (found != m_mapping->packagesTypesMapping.cend())
                value = found.value();
        }
        return value;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), childName, QString(), value, false));
        return QString(QLatin1String(""));
    }
}

// Adds one Dimension row to rows and returns the value as text for the pallet mark check. The two
// are independent: if the row cannot be made or its value is refused, the text is still returned
// and rows stays unchanged.
QString CorvanaXMLImport::readDimension(const QDomElement &package, const QString &valueElement,
                                        const QString &unitElement, const QString &measureCode,
                                        const QString &packageEan, QList<OrveloItem> &rows,
                                        QList<OV_ImportError> &errors)
{
    QString value;
    try {
        const QString text = childElementText(package, {valueElement});
        // A missing measure and a plain "0" count as not given. The test is on the text, so "0.0"
        // goes on as a value.
        if (text.isNull() || text.isEmpty() || text == QLatin1String("0"))
            return QString(QLatin1String(""));
        // A decimal comma becomes a point, "0,8" turning into "0.8", before the conversion and
        // before the pallet mark rules compare the text.
        value = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
        std::unique_ptr<OrveloItem> row(OV_DataObjectManager::instance()->createItem(QStringLiteral("Dimension")));
        if (!row)
            return value;
        // Through the conversion: a value the column cannot hold is an
        // error here, not a failed write of the whole run.
        const auto setField = [&](const QString &field, const QString &text) {
            QVariant converted;
            int fieldId = 0;
            if (!convertFieldValue(text, converted, fieldId, *row, field, packageEan, errors))
                return false;
            row->setValue(fieldId, converted);
            return true;
        };
        // Without a value the row has no use and is dropped. The results for unit and measure code
        // below are not tested, so a refused unit still leaves a row.
        if (!setField(QStringLiteral("MASSWERT"), value))
            return value;
        const QDomElement unit = package.firstChildElement(unitElement);
        if (!unit.isNull()) {
            QString code;
            if (hasCodeList(unit)) {
                code = codeKey(unit);
            } else {
                code = childElementText(unit, {});
                // Units given as plain text are looked up in lower case; an unknown one is kept as
                // written.
                if (!code.isEmpty())
                    code = m_tables.unitCodes.value(code.toLower(), code);
            }
            setField(QStringLiteral("MASSEINHEIT"), code);
        }
        setField(QStringLiteral("MASSANGABE"), measureCode);
        // A row equal to one already collected is not added a second time.
        for (const OrveloItem &existing : std::as_const(rows))
            if (existing.isEqual(*row))
                return value;
        rows.append(*row);
        return value;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), valueElement, packageEan, QString(), false));
        return value;
    }
}

// Sets the fields that follow from the package type. It has to run before applyPackageGdsn,
// because applyGdsnMapping finds the package type through VERPACKUNGSART; the ARTIKELEINHEIT set
// here is what setPackagingConditions compares later.
void CorvanaXMLImport::setTypeValues(Orvelo_Artikel &article, const PackageValues &values,
                                     QList<OV_ImportError> &errors)
{
    const QString ean = article.ean();
    // VERPACKUNGSART gets the mapped system code, while the calls below work with values.type, the
    // partner's own code in upper case.
    setConverted(article, QStringLiteral("VERPACKUNGSART"),
                 packageTypeValue(values.package, QStringLiteral("PackageType"), errors), ean, errors);
    setConverted(article, QStringLiteral("ARTIKELEINHEIT"), productUnit(values.item, values.type, errors), ean, errors);
    readDisplayPackaging(article, values.item, values.type, errors);
    setPalletMark(article, values.type, values.measures, errors);
}

void CorvanaXMLImport::applyPackageGdsn(Orvelo_Artikel &article, const PackageValues &values,
                                        QList<OV_ImportError> &errors)
{
    // The value is read from the package element, the fields of the conditions from the whole
    // item.
    for (const char *key : corvanapack::gdsnPackageKeys)
        applyGdsnMapping(article, values.item, values.package, QLatin1String(key), errors);
}

// Fills a new package article from the base and its package element. The EAN must be set
// beforehand, as it labels the errors, and the base must already have its manufacturer number,
// country and tariff number, which are copied from it.
void CorvanaXMLImport::fillPackageArticle(Orvelo_Artikel &article, const Orvelo_Artikel &base,
                                          const PackageValues &values, QList<OV_ImportError> &errors)
{
    const QString ean = article.ean();
    setConverted(article, QStringLiteral("ARTIKELNUMMERHST"), corvanapack::textOf(base, "ARTIKELNUMMERHST"), ean,
                 errors);
    setConverted(article, QStringLiteral("URSPRUNGSLAND"), corvanapack::textOf(base, "URSPRUNGSLAND"), ean, errors);
    const QString tariff = corvanapack::textOf(base, "ZOLLTARIFNUMMER");
    // The tariff number is copied only if the base has one; number and country above are passed on
    // even when empty.
    if (!tariff.isEmpty())
        setConverted(article, QStringLiteral("ZOLLTARIFNUMMER"), tariff, ean, errors);
    // The number of pieces in the package goes into both quantity fields. setPackagingInfos later
    // divides UMVERPACKUNGANZAHL by the count of the next smaller package, so it must stay in
    // pieces here.
    const QString count = cleanText(childElementText(values.package, {QStringLiteral("PackagesNbOfEa")}));
    if (!count.isEmpty()) {
        setConverted(article, QStringLiteral("FUELLMENGE"), count, ean, errors);
        setConverted(article, QStringLiteral("FUELLMENGENEINHEIT"), corvanapack::pieces, ean, errors);
        setConverted(article, QStringLiteral("UMVERPACKUNGANZAHL"), count, ean, errors);
        setConverted(article, QStringLiteral("UMVERPACKUNGEINHEIT"), corvanapack::pieces, ean, errors);
    }
    setTypeValues(article, values, errors);
    QString minimum = cleanText(childElementText(values.package, {QStringLiteral("PackageOrderQuantityMinimum")}));
    // A package without a minimum order quantity gets one piece.
    if (minimum.isEmpty())
        minimum = QStringLiteral("1");
    setConverted(article, QStringLiteral("BESTELLMENGEMIN"), minimum, ean, errors);
    setConverted(article, QStringLiteral("BESTELLMENGEMINEINHEIT"), corvanapack::pieces, ean, errors);
    applyPackageGdsn(article, values, errors);
    // This link points straight to the base article; the link to the next smaller package is made
    // separately by setPackagingInfos.
    setConverted(article, QStringLiteral("UMVERPACKUNGEAN"), base.ean(), ean, errors);
    article.setAssortmentId(m_assortmentId);
}

void CorvanaXMLImport::fillBaseFromPackage(Orvelo_Artikel &base, const PackageValues &values,
                                           QList<OV_ImportError> &errors)
{
    const QString ean = base.ean();
    // The quantity from readBaseUnitQuantity goes first; the package's own PackagesNbOfEa is asked
    // only if that is empty. With neither, quantity and unit stay untouched.
    QString quantity = cleanText(readBaseUnitQuantity(values.item));
    if (quantity.isEmpty())
        quantity = childElementText(values.package, {QStringLiteral("PackagesNbOfEa")});
    if (!quantity.isEmpty()) {
        setConverted(base, QStringLiteral("FUELLMENGE"), quantity, ean, errors);
        setConverted(base, QStringLiteral("FUELLMENGENEINHEIT"), corvanapack::pieces, ean, errors);
    }
    setTypeValues(base, values, errors);
    applyPackageGdsn(base, values, errors);
}

// Applies the entries listed under one key. The value of the key is read from current, the fields
// of the conditions from item. False means that there were no entries to apply; true does not
// promise that a field was set, since entries may be skipped or report their own error.
bool CorvanaXMLImport::applyGdsnMapping(Orvelo_Artikel &article, const QDomElement &item, const QDomNode &current,
                                        const QString &key, QList<OV_ImportError> &errors)
{
    const QString ean = article.ean();
    const auto fail = [&](const QString &message) {
        errors.append(itemError(8, message, QStringLiteral("Package"), ean, QString(), false));
    };
    const auto &table = m_mapping->gdsnMapping;
    const auto found = table.constFind(key);
    // The four cases share one exit, and the order of the tests decides which message is reported:
    // an empty table hides an empty key.
    if (table.isEmpty() || key.isEmpty() || found == table.cend() || found.value().isEmpty()) {
        fail(table.isEmpty()            ? corvanapack::tr("GDSNMapping is empty")
             : key.isEmpty()            ? corvanapack::tr("Source is empty")
             : found == table.cend()    ? corvanapack::tr("Source %1 not found in GDSNMapping").arg(key)
                                        : corvanapack::tr("Source %1 has no entries").arg(key));
        return false;
    }
    // The partner code of the article's system package type.
    QString type = corvanapack::textOf(article, "VERPACKUNGSART");
    for (auto it = m_mapping->packagesTypesMapping.cbegin(); !type.isEmpty() && it != m_mapping->packagesTypesMapping.cend();
         ++it) {
        if (it.value() == type) {
            type = it.key();
            break;
        }
    }
    QString destination;
    bool lastWasBool = false;
    bool result = false;
    for (const CorvanaGdsnEntry &entry : found.value()) {
        if (entry.isSourceDest()) {
            const CorvanaGdsnSourceDestEntry sd = entry.sourceDestEntry();
            lastWasBool = false;
            destination = sd.destination;
            if (destination.isEmpty()) {
                fail(corvanapack::tr("Source %1 has no Destination").arg(key));
                continue;
            }
            // An entry without package types applies to all of them here, in contrast to the bool
            // entries below. Destinations with a dot are not handled.
            if (destination.contains(QLatin1Char('.')) || (!sd.packageTypes.isEmpty() && !sd.packageTypes.contains(type)))
                continue;
            // A constant goes before the partner's value. If the text is empty after cleaning, the
            // field keeps what it has.
            const QString text = sd.constant.isEmpty() ? cleanText(childElementText(current, {key})) : cleanText(sd.constant);
            if (!text.isEmpty())
                setConverted(article, destination, text, ean, errors);
            continue;
        }
        const CorvanaGdsnBoolEntry flag = entry.boolEntry();
        lastWasBool = true;
        destination = flag.destination;
        if (destination.isEmpty()) {
            fail(corvanapack::tr("Source %1 has no Destination").arg(key));
            continue;
        }
        if (destination.contains(QLatin1Char('.')))
            continue;
        result = false;
        // An empty type list matches nothing for a bool entry. For a listed type without
        // conditions the result is true at once.
        if (flag.packageTypes.contains(type)) {
            result = flag.conditions.isEmpty();
            for (const FieldCondition &condition : flag.conditions) {
                if (condition.field.isEmpty()) {
                    fail(corvanapack::tr("Condition in BoolEntries has no Field set"));
                    result = false;
                    break;
                }
                QString text = childElementText(item, {condition.field});
                // One condition that holds is enough, unlike allPass, where all have to. A missing
                // element is compared as an empty text.
                if (condition.values.contains(text.isNull() ? QString(QLatin1String("")) : text)) {
                    result = true;
                    break;
                }
            }
        }
        // The first entry that holds decides; later entries of the key are not looked at.
        if (result)
            break;
    }
    // Written once after the loop, so that entries can complement each other. Take two bool
    // entries for one field, the first for CT and the second for PK: a PK article fails the first,
    // meets the second and gets 1, whereas a PF article fails both and gets 0.
    if (lastWasBool)
        setConverted(article, destination, result ? QStringLiteral("1") : QStringLiteral("0"), ean, errors);
    return true;
}

// Sets the pallet mark from the package's measures. Conditions compare texts, not numbers: a rule
// value "0.8" matches a partner's "0,8", which readDimension has turned into "0.8", but not
// "0.80".
bool CorvanaXMLImport::setPalletMark(Orvelo_Artikel &article, const QString &packageType,
                                     const QHash<QString, QString> &measures, QList<OV_ImportError> &errors)
{
    const QString field = QStringLiteral("PALETTENKZ");
    if (measures.isEmpty() || m_mapping->palletMarkMapping.isEmpty()) {
        errors.append(itemError(12,
                                measures.isEmpty() ? corvanapack::tr("Dimension Hash in function setPalletMark() is empty")
                                                   : corvanapack::tr("setPalletMark(): pallet mark mapping is empty."),
                                field, article.ean(), QString(), false));
        return false;
    }
    try {
        bool useDefault = true;
        QString destination;
        QString defaultValue;
        for (const PalletMarkRule &rule : m_mapping->palletMarkMapping) {
            destination = rule.destinationField;
            defaultValue = rule.defaultValue;
            if (rule.packageType != packageType) {
                useDefault = false;
                continue;
            }
            useDefault = true;
            for (const PalletMarkValue &mark : rule.values) {
                // All conditions of a mark must hold, and a mark without conditions holds at once.
                // A measure that is missing fails here, unlike the absent element in
                // fieldTestPasses.
                const bool holds = std::all_of(mark.conditions.cbegin(), mark.conditions.cend(),
                                               [&measures](const FieldCondition &condition) {
                                                   const auto found = measures.constFind(condition.field);
                                                   return !condition.field.isEmpty() && found != measures.cend()
                                                          && condition.values.contains(found.value());
                                               });
                // The first mark that holds ends the whole search, including the rules that
                // follow.
                if (holds) {
                    article.setValue(destination, mark.value);
                    return true;
                }
            }
        }
        if (!destination.isEmpty() && useDefault)
            article.setValue(destination, defaultValue);
        return true;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), field, article.ean(), QString(), false));
        return false;
    }
}

// Chooses the unit for a package type. With conditions and a default unit, the conditions decide
// between the two; with neither, the rule's unit applies directly. A missing rule gives a null
// text.
QString CorvanaXMLImport::productUnit(const QDomElement &item, const QString &packageType,
                                      QList<OV_ImportError> &errors)
{
    const auto found = m_mapping->productUnitMapping.constFind(packageType);
    if (packageType.isEmpty() || found == m_mapping->productUnitMapping.cend())
        return QString();
    const ProductUnitRule &rule = found.value();
    try {
        if (rule.conditions.isEmpty() && rule.defaultUnit.isEmpty())
            return rule.productUnit;
        // A rule with just one of the two parts is incomplete and gives no unit.
        if (rule.conditions.isEmpty() || rule.defaultUnit.isEmpty())
            return QString();
        return corvanapack::allPass(item, rule.conditions) ? rule.productUnit : rule.defaultUnit;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), QStringLiteral("ARTIKELEINHEIT"), QString(), QString(), false));
        return QString();
    }
}

// Builds a KeyValues row that the caller owns. Null means that no row could be created; a refused
// value still gives a row, but without Value1, so the callers' null test does not catch that case.
std::unique_ptr<OrveloItem> CorvanaXMLImport::keyValueRow(const QString &name, const QString &value,
                                                        const QString &ean, QList<OV_ImportError> &errors)
{
    std::unique_ptr<OrveloItem> row(OV_DataObjectManager::instance()->createItem(QStringLiteral("KeyValues")));
    if (!row)
        return row;
    row->setValue(QStringLiteral("Key"), name);
    row->setValue(QStringLiteral("LanguageId"), 1);
    QVariant converted;
    int fieldId = 0;
    if (convertFieldValue(value, converted, fieldId, *row, QStringLiteral("Value1"), ean, errors))
        row->setValue(fieldId, converted);
    return row;
}

// Finds the value of one display key for the package type. A name without a rule or an empty type
// gives null and no error, which readDisplayPackaging takes as nothing to add.
std::unique_ptr<OrveloItem> CorvanaXMLImport::readDisplayKeyValue(const QDomElement &item, const QString &packageType,
                                                                const QString &name, const QString &ean,
                                                                QList<OV_ImportError> &errors)
{
    const auto found = m_mapping->displayKeyValuesMapping.constFind(name);
    if (name.isEmpty() || packageType.isEmpty() || found == m_mapping->displayKeyValuesMapping.cend())
        return nullptr;
    try {
        const DisplayKeyValueRule &rule = found.value();
        const QString type = packageType.toUpper();
        for (const DisplayValue &value : rule.values) {
            // The conditions of a value are alternatives, while within one condition the type and
            // all its fields must fit. The first value that fits wins, so the order in the mapping
            // matters.
            for (const PackageCondition &condition : value.conditions) {
                if (condition.packageType.toUpper() == type && corvanapack::allPass(item, condition.fields))
                    return keyValueRow(name, value.value, ean, errors);
            }
        }
        // Reached when no value fits; without a default the article gets no row.
        if (!rule.defaultValue.isEmpty())
            return keyValueRow(name, rule.defaultValue, ean, errors);
        return nullptr;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), name, ean, QString(), false));
        return nullptr;
    }
}

bool CorvanaXMLImport::readDisplayPackaging(Orvelo_Artikel &article, const QDomElement &item,
                                            const QString &packageType, QList<OV_ImportError> &errors)
{
    for (const QString &name : {QStringLiteral("hasDisplayReadyPackaging"), QStringLiteral("DisplayTypeCode")}) {
        std::unique_ptr<OrveloItem> row = readDisplayKeyValue(item, packageType, name, article.ean(), errors);
        if (row)
            article.addToListSequenced(row->dataDefNo(), row.get());
    }
    return true;
}

// Translates package types into the units their articles carry, so that setPackagingConditions can
// compare with ARTIKELEINHEIT. Types without a rule are left out.
QStringList CorvanaXMLImport::productUnitsOfPackageTypes(const QStringList &packageTypes) const
{
    QStringList units;
    for (const QString &given : packageTypes) {
        const QString type = given.toUpper();
        const auto found = m_mapping->productUnitMapping.constFind(type);
        if (found == m_mapping->productUnitMapping.cend())
            continue;
        const ProductUnitRule &rule = found.value();
        // Without the item at hand the rule's conditions cannot be tested, so the default unit
        // stands for the rule. For type CT with unit KRT and default PCE the result is PCE;
        // without a default it is KRT.
        if (rule.productUnit == type)
            units.append(type);
        else
            units.append((rule.defaultUnit.isEmpty() ? rule.productUnit : rule.defaultUnit).toUpper());
    }
    return units;
}

// Adds the packaging condition rows to the articles whose unit fits. It must run after
// readPackageData, which creates the package articles and sets ARTIKELEINHEIT through
// setTypeValues.
void CorvanaXMLImport::setPackagingConditions(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return;
    try {
        for (auto rule = m_mapping->packagingConditionsMapping.cbegin();
             rule != m_mapping->packagingConditionsMapping.cend(); ++rule) {
            for (const PackagingCondition &condition : rule.value().conditions) {
                const QStringList units = productUnitsOfPackageTypes(condition.packageTypes);
                for (Orvelo_Artikel &article : articles) {
                    // The listed units are in upper case and the comparison is exact. An article
                    // that fits several conditions gets a row for each of them.
                    if (!units.contains(corvanapack::textOf(article, "ARTIKELEINHEIT")))
                        continue;
                    std::unique_ptr<OrveloItem> row =
                        keyValueRow(rule.key(), condition.value, articles.first().ean(), errors);
                    if (row)
                        article.addToListSequenced(row->dataDefNo(), row.get());
                }
            }
        }
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), QStringLiteral("packagingTermsAndConditionsCode"),
                                articles.first().ean(), QString(), true));
    }
}

// Turns the packages into articles: the one with the item's EAN completes the base, the others are
// appended as new articles. The list must already hold the base. When it returns false, articles
// appended before the failure remain in the list.
bool CorvanaXMLImport::readPackageData(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                       QList<OV_ImportError> &errors)
{
    const QDomElement packages = item.firstChildElement(QStringLiteral("Packages"));
    if (packages.isNull()) {
        errors.append(itemError(17, corvanapack::tr("No Packages found."), QStringLiteral("Packages"), QString(),
                                QString(), true));
        return false;
    }
    // Kept outside the try block so that the handler can name the package being read.
    QString packageEan;
    try {
        int basePackages = 0;
        for (QDomElement package = packages.firstChildElement(QStringLiteral("Package")); !package.isNull();
             package = package.nextSiblingElement(QStringLiteral("Package"))) {
            const QString type = packageTypeOf(package);
            packageEan = childElementText(package, {QStringLiteral("PackageEAN")});
            if (packageEan.isEmpty())
                continue;
            const bool known = m_mapping->packagesHierarchieMapping.contains(type);
            if (packageEan == m_itemEan) {
                // Counted before the other tests, so a second package with the item's EAN is
                // passed over without an error.
                if (++basePackages > 1)
                    continue;
                // An unknown type ends the import of packages if it belongs to the base, but
                // merely skips a further package.
                if (!known) {
                    errors.append(itemError(17, corvanapack::tr("BasisArticle packageType not found in "),
                                            QStringLiteral("Package"), packageEan, QString(), true));
                    return false;
                }
            } else if (!known) {
                continue;
            }
            // These two types do not become articles. The skip comes before countPackageEan, so
            // such a package does not use up its EAN in the counter.
            if (type == QLatin1String("STA") || type == QLatin1String("LR"))
                continue;
            // The first package with an EAN is used. The counter is a member and outlives this
            // call, and it rises even if the package turns out to have no measures.
            if (countPackageEan(packageEan) > 1)
                continue;
            QList<OrveloItem> rows;
            PackageValues values{item, package, type, {}};
            // All six measures get an entry, an empty text standing for one not given, so
            // setPalletMark does not see an empty hash from here.
            for (const corvanapack::Measure &measure : corvanapack::measures)
                values.measures.insert(QLatin1String(measure.value),
                                       readDimension(package, QLatin1String(measure.value), QLatin1String(measure.unit),
                                                     QLatin1String(measure.code), packageEan, rows, errors));
            // A package without a single measure is ignored. The rows.first() calls below rely on
            // this test.
            if (rows.isEmpty())
                continue;
            // Fetched anew for each package: append() further down may move the list's elements,
            // and a reference kept across it would dangle.
            Orvelo_Artikel &base = articles.first();
            if (packageEan != base.ean()) {
                Orvelo_Artikel article;
                article.setEan(packageEan);
                article.setId(QUuid::createUuid());
                fillPackageArticle(article, base, values, errors);
                article.setList(rows.first().dataDefNo(), rows);
                OrveloItem::assignNewIds(article);
                articles.append(article);
            } else {
                fillBaseFromPackage(base, values, errors);
                base.appendList(rows.first().dataDefNo(), rows);
                OrveloItem::assignNewIds(base);
            }
        }
        return true;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), QStringLiteral("Package"), packageEan, QString(),
                                packageEan == articles.first().ean()));
        return false;
    }
}

// A null text means there is no article of this type; setPackagingInfos then falls back to the
// next smaller level.
QString CorvanaXMLImport::eanOfPackageType(const QList<Orvelo_Artikel> &articles, const QString &type)
{
    const qsizetype i = corvanapack::nthOfType(articles, type, 1);
    return i < 0 ? QString() : articles.at(i).ean();
}

QString CorvanaXMLImport::packageCountOfType(const QList<Orvelo_Artikel> &articles, const QString &type, int n)
{
    const qsizetype i = corvanapack::nthOfType(articles, type, n);
    return i < 0 ? QString() : corvanapack::textOf(articles.at(i), "UMVERPACKUNGANZAHL");
}

// Tells how many smaller packages fit into the n-th package of a type, by dividing its pieces by
// the divisor. A carton of 48 with a divisor of 12 gives 4; the division drops a remainder, so 50
// gives 4 too.
QString CorvanaXMLImport::unitsPerPackage(const QList<Orvelo_Artikel> &articles, const QString &type, int n,
                                          const QString &divisor)
{
    const qsizetype i = corvanapack::nthOfType(articles, type, n);
    if (i < 0)
        return QString();
    bool ok = false;
    const qlonglong by = divisor.toLongLong(&ok, 10);
    // A divisor that is not a whole number, an empty one included, gives a null text, and
    // setPackagingInfos then writes no link.
    if (!ok)
        return QString();
    const QString text = corvanapack::textOf(articles.at(i), type == QLatin1String("NE") ? "FUELLMENGE"
                                                                                          : "UMVERPACKUNGANZAHL");
    qlonglong quantity = 0;
    // An empty quantity counts as 0, whereas one that is not a whole number gives a null text.
    if (!text.isEmpty()) {
        quantity = text.toLongLong(&ok, 10);
        if (!ok)
            return QString();
    }
    // A divisor of 0 leaves the quantity undivided.
    return QString::number(by != 0 ? quantity / by : quantity);
}

// Links each PK, CT and PF article to the next smaller level present and stores how many of those
// it holds. It reads VERPACKUNGSART and UMVERPACKUNGANZAHL, so the package articles must be
// complete, and it must run before readPackages overwrites VERPACKUNGSART.
bool CorvanaXMLImport::setPackagingInfos(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    try {
        for (Orvelo_Artikel &article : articles) {
            const QString type = corvanapack::textOf(article, "VERPACKUNGSART");
            QString lower;
            QString count;
            // The last resort when no smaller package exists: the link goes to the base article,
            // and the count is the article's own number of pieces.
            const auto ownCount = [&] {
                lower = articles.first().ean();
                count = corvanapack::textOf(article, "UMVERPACKUNGANZAHL");
            };
            // A PK is linked to the NE article and its pieces are taken as they are, through the
            // divisor 1. Without an NE article it gets no link, as there is no fallback here.
            if (type == QLatin1String("PK")) {
                lower = eanOfPackageType(articles, QStringLiteral("NE"));
                count = unitsPerPackage(articles, QStringLiteral("PK"), 1, QStringLiteral("1"));
            } else if (type == QLatin1String("CT")) {
                lower = eanOfPackageType(articles, QStringLiteral("PK"));
                if (!lower.isEmpty())
                    count = unitsPerPackage(articles, QStringLiteral("CT"), 1,
                                            packageCountOfType(articles, QStringLiteral("PK"), 1));
                else
                    ownCount();
            } else if (type == QLatin1String("PF")) {
                // The search goes down from CT to PK to the base. A pallet of 480 pieces holds 10
                // cartons of 48; without cartons but with packs of 12 it holds 40.
                lower = eanOfPackageType(articles, QStringLiteral("CT"));
                if (!lower.isEmpty()) {
                    count = unitsPerPackage(articles, QStringLiteral("PF"), 1,
                                            packageCountOfType(articles, QStringLiteral("CT"), 1));
                } else {
                    lower = eanOfPackageType(articles, QStringLiteral("PK"));
                    if (!lower.isEmpty())
                        count = unitsPerPackage(articles, QStringLiteral("PF"), 1,
                                                packageCountOfType(articles, QStringLiteral("PK"), 1));
                    else
                        ownCount();
                }
            } else {
                continue;
            }
            // The three fields are written together or not at all, so no link is left without a
            // count.
            if (lower.isEmpty() || count.isEmpty())
                continue;
            const QString ean = article.ean();
            setConverted(article, QStringLiteral("UMVERPACKUNGEANSINFOS"), lower, ean, errors);
            setConverted(article, QStringLiteral("UMVERPACKUNGANZAHLSINFOS"), count, ean, errors);
            setConverted(article, QStringLiteral("UMVERPACKUNGEINHEITSINFOS"), corvanapack::pieces, ean, errors);
        }
        return true;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), QStringLiteral("Package"), articles.first().ean(),
                                QString(), true));
        return false;
    }
}

// Replaces VERPACKUNGSART with the GS1 packaging type. setPackagingInfos and applyGdsnMapping both
// read that field, so code that depends on the earlier type has to run before this. All Packages
// lists are read, whereas readPackageData takes the first one.
bool CorvanaXMLImport::readPackages(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                    QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return true;
    try {
        QHash<QString, qsizetype> byEan;
        // Filled from the back, so that for articles sharing an EAN the entry with the lowest
        // index is inserted last and wins.
        for (qsizetype i = articles.size() - 1; i >= 0; --i)
            byEan.insert(articles.at(i).ean(), i);
        for (QDomElement packages = item.firstChildElement(QStringLiteral("Packages")); !packages.isNull();
             packages = packages.nextSiblingElement(QStringLiteral("Packages"))) {
            for (QDomElement package = packages.firstChildElement(QStringLiteral("Package")); !package.isNull();
                 package = package.nextSiblingElement(QStringLiteral("Package"))) {
                const QString ean = childElementText(package, {QStringLiteral("PackageEAN")});
                const auto found = byEan.constFind(ean);
                // Packages that did not become articles, such as those skipped by readPackageData,
                // are passed over here without an error.
                if (ean.isEmpty() || found == byEan.cend())
                    continue;
                setConverted(articles[found.value()], QStringLiteral("VERPACKUNGSART"),
                             packageTypeValue(package, QStringLiteral("GS1PackagingTypeCode"), errors), ean, errors);
            }
        }
        return true;
    } catch (const std::exception &e) {
        errors.append(itemError(17, corvanapack::caught(e), QStringLiteral("VERPACKUNGSART"), articles.first().ean(),
                                QString(), false));
        return false;
    }
}
