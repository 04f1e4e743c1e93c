/*
 * Turns article items into XML for the regulation, sustainability, tradeItem and productModules
 * sections. Four public list methods are the entry points; they walk their entries and pass them
 * down to section methods, which build the output from a small set of helpers for optional text,
 * coded elements, descriptions and documents. Everything goes to the one shared stream writer, so
 * the order of the calls is the order of the elements in the output. Each method closes the
 * elements it opens, which lets them nest freely. Optional parts are left out by testing the item
 * before the start tag is written, because a tag cannot be taken back from the stream.
 */
#include "xml/Orveloxml_SectionWriter.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"
#include "xml/Orveloxml_Codes.h"
#include "xml/Orveloxml_XmlWriter.h"

#include <QDate>
#include <QDateTime>

namespace {

QString text(const OrveloItem &item, const QString &name)
{
    return Orveloxml_Codes::fieldText(item, name);
}

// Tests for null only. An empty string or a zero counts as set here, unlike the emptiness tests
// made on text().
bool isSet(const OrveloItem &item, const QString &name)
{
    return !Qt5Compat::isNull(item.value(name));
}

// Gives dates as day, month and year without separators: 5 March 2024 becomes 05032024, whether
// the variant holds a date-time, a date or the ISO string 2024-03-05. A string that does not parse
// as an ISO date is passed through unchanged.
QString dateText(const QVariant &value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("ddMMyyyy"));
    if (value.userType() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("ddMMyyyy"));
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : value.toString();
}

// Names for writeCodedElements, in output order. Each one is also a prefix for item fields:
// pfasProduct stands for pfasProductCode, pfasProductDesc and pfasProductDoc, so a changed name
// here changes both the XML and the lookup.
const QStringList &codedFirst()
{
    static const QStringList names{
        "productDatasheet", "safetyDataSheet", "repairableProduct", "sparepartsAvailable", "refillable",
        "performanceClaims", "reachAnnexXIVrelevant", "reachAnnexXIVlargerpoint1", "reachAnnexXVIIrelevant",
        "popRelevant", "productIsVegan", "pvcFreeProduct", "pfasProduct", "plasticfreeProduct",
        "plasticfreePackaging", "hasRecycledPreOrPostContent", "recyclableProduct", "upcycledProduct"};
    return names;
}

} // namespace

// Decides whether a wrapper element is opened. A name may refer to a list or to a single value, so
// both are tried. A value counts once its string form is not empty, so a boolean false ("false")
// or a number 0 ("0") is content too.
bool Orveloxml_SectionWriter::hasAnyContent(const OrveloItem &item, const QStringList &names)
{
    for (const QString &name : names) {
        if (!item.list(name).isEmpty())
            return true;
        const QVariant v = item.value(name);
        if (!Qt5Compat::isNull(v) && !v.toString().isEmpty())
            return true;
    }
    return false;
}

// An empty value suppresses the whole element, attribute included, and returns false. An empty
// attribute value does not: the attribute is then written with empty content. Only an empty
// attribute name leaves the attribute out.
bool Orveloxml_SectionWriter::writeOptionalTextElement(const QString &element, const QString &value,
                                                       const QString &attribute, const QString &attributeValue)
{
    if (value.isEmpty())
        return false;
    xml.writeStartElement(element);
    // Attributes have to come before the characters, since writing text closes the start tag.
    if (!attribute.isEmpty())
        xml.writeAttribute(attribute, attributeValue);
    xml.writeCharacters(value);
    xml.writeEndElement();
    return true;
}

// Takes a flat list of pairs, element name first and item field second, and writes them in that
// order, skipping empty fields. The names often differ only in the case of the first letter, so
// keep the pairs aligned when adding one.
void Orveloxml_SectionWriter::writeFieldElements(const OrveloItem &item, const QStringList &elementsAndFields)
{
    // The bound i + 1 ignores a last name without a partner: three names give one pair, and the
    // third is never read.
    for (int i = 0; i + 1 < elementsAndFields.size(); i += 2)
        writeOptionalTextElement(elementsAndFields.at(i), text(item, elementsAndFields.at(i + 1)));
}

// Writes one element per list entry with its language in the locale attribute. Entries with an
// empty Value are skipped, so a non-empty list can still produce no output.
void Orveloxml_SectionWriter::writeDescriptions(const OrveloItem &item, const QString &listName,
                                                const QString &element)
{
    for (const OrveloItem &entry : item.list(listName))
        writeOptionalTextElement(element, text(entry, QStringLiteral("Value")), QStringLiteral("locale"),
                                 Orveloxml_Codes::languageIso(entry.value(QStringLiteral("LocaleId"))));
}

// The element name serves as prefix for two lists of the item: label reads labelDesc and then
// labelDoc. The caller must already have opened the enclosing element, as the descriptions and
// documents are written straight into it.
void Orveloxml_SectionWriter::writeDescriptionsAndDocuments(const OrveloItem &item, const QString &element)
{
    writeDescriptions(item, element + QLatin1String("Desc"), QStringLiteral("description"));
    for (const OrveloItem &doc : item.list(element + QLatin1String("Doc"))) {
        const QString value = text(doc, QStringLiteral("Value"));
        // The content decides: a document with Type and Name but no Value is skipped. With a
        // Value, both attributes are written even if their texts are empty.
        if (value.isEmpty())
            continue;
        xml.writeStartElement(QStringLiteral("document"));
        xml.writeAttribute(QStringLiteral("type"), text(doc, QStringLiteral("Type")));
        xml.writeAttribute(QStringLiteral("name"), text(doc, QStringLiteral("Name")));
        xml.writeCharacters(value);
        xml.writeEndElement();
    }
}

// The field with the suffix Code controls the element. If it is empty, nothing is written, and
// descriptions or documents stored under the same prefix do not open the element by themselves.
void Orveloxml_SectionWriter::writeCodedElement(const OrveloItem &item, const QString &element,
                                                const QString &attribute)
{
    const QString code = text(item, element + QLatin1String("Code"));
    if (code.isEmpty())
        return;
    xml.writeStartElement(element);
    xml.writeAttribute(attribute, code);
    writeDescriptionsAndDocuments(item, element);
    xml.writeEndElement();
}

void Orveloxml_SectionWriter::writeCodedElements(const OrveloItem &item, const QStringList &elements)
{
    for (const QString &element : elements)
        writeCodedElement(item, element, QStringLiteral("code"));
}

// Unlike writeCodedElement, this writes an element for each entry, even if its code is empty. The
// descriptions are taken from a list inside the entry, not from the outer item. The code field is
// a parameter because the lists spell it differently, "Code" in one and "code" in others.
void Orveloxml_SectionWriter::writeCodedList(const OrveloItem &item, const QString &listName,
                                             const QString &element, const QString &codeField,
                                             const QString &descList)
{
    for (const OrveloItem &entry : item.list(listName)) {
        xml.writeStartElement(element);
        xml.writeAttribute(QStringLiteral("code"), text(entry, codeField));
        writeDescriptions(entry, descList, QStringLiteral("description"));
        xml.writeEndElement();
    }
}

// The default type only fills the attribute of an entry that has a Value but no Type. With default
// DE, the Value 123 without a Type is written with type DE, while an entry without a Value is
// dropped.
void Orveloxml_SectionWriter::writeTypedValues(const OrveloItem &item, const QString &listName,
                                               const QString &element, const QString &defaultType)
{
    for (const OrveloItem &entry : item.list(listName)) {
        const QString type = text(entry, QStringLiteral("Type"));
        writeOptionalTextElement(element, text(entry, QStringLiteral("Value")), QStringLiteral("type"),
                                 type.isEmpty() ? defaultType : type);
    }
}

// ---------------------------------------------------------------- regulation

bool Orveloxml_SectionWriter::writeRegulationList(const QList<OrveloItem> &entries)
{
    // There is no common wrapper: each entry becomes a regulation element of its own, and an empty
    // list writes nothing. The result is true in either case.
    for (const OrveloItem &entry : entries)
        writeRegulation(entry);
    return true;
}

// The element with its country is written even if none of the blocks below has content. Each block
// is guarded by a list of the names its method writes, so a field added to such a method must be
// added to the guard too, or it is lost when it is the only one set.
void Orveloxml_SectionWriter::writeRegulation(const OrveloItem &entry)
{
    xml.writeStartElement(QStringLiteral("regulation"));
    xml.writeAttribute(QStringLiteral("country"), Orveloxml_Codes::countryCode(entry.value(QStringLiteral("CountryId"))));
    if (hasAnyContent(entry, {"AreBatteriesIncluded", "AreBatteriesRequired", "BatteryDetailList"}))
        writeBatteryInformation(entry);
    // TreatedGoods and ProhibitionSelfService alone also open the element, so
    // that they are not lost.
    if (hasAnyContent(entry, {"RegulationTypeCodeList", "BiocideCasNumberList", "ProductisNotEudrReasonList",
                              "RegulationLevelCodeReferenceList", "IsBiocide", "BiocideRegistrationNumber",
                              "BiocideProductType", "BiocideEndDate", "TreatedGoods", "ProhibitionSelfService"}))
        writeRegulatory(entry);
    // The signal word's description list is not part of this guard, because those descriptions are
    // written only inside the signal word element.
    if (hasAnyContent(entry, {"DangerousGoodsInformation", "GhsSignalWordCode", "GhssymboldescriptionCodelist",
                              "HazardstatementCodelist", "PrecautionarystatementCodelist"}))
        writeGhs(entry);
    // The list alone opens the wrapper. Its entries are then filtered by writeDescriptions, which
    // skips those with an empty Value.
    if (!entry.list(QStringLiteral("CompulsoryAdditiveLabelInformationList")).isEmpty()) {
        xml.writeStartElement(QStringLiteral("healthRelatedInformation"));
        writeDescriptions(entry, QStringLiteral("CompulsoryAdditiveLabelInformationList"),
                          QStringLiteral("compulsoryAdditiveLabelInformation"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void Orveloxml_SectionWriter::writeBatteryInformation(const OrveloItem &entry)
{
    xml.writeStartElement(QStringLiteral("batteryInformation"));
    writeFieldElements(entry, {"areBatteriesIncluded", "AreBatteriesIncluded", "areBatteriesRequired",
                               "AreBatteriesRequired"});
    for (const OrveloItem &battery : entry.list(QStringLiteral("BatteryDetailList")))
        writeBatteryDetail(battery);
    xml.writeEndElement();
}

// Single fields and lists alternate here, so the field pairs are split over several calls to keep
// the elements in their output order.
void Orveloxml_SectionWriter::writeBatteryDetail(const OrveloItem &battery)
{
    xml.writeStartElement(QStringLiteral("batteryDetail"));
    writeFieldElements(battery, {"areBatteriesBuiltIn", "AreBatteriesBuiltIn"});
    for (const OrveloItem &code : battery.list(QStringLiteral("BatteryDetailListBatteryTechnologyTypeCode")))
        writeOptionalTextElement(QStringLiteral("batteryTechnologyTypeCode"), text(code, QStringLiteral("Value")));
    writeFieldElements(battery, {"batteryTypeCode", "BatteryTypeCode", "batterySupplier", "BatterySupplier",
                                 "batteryBrand", "BatteryBrand"});
    writeTypedValues(battery, QStringLiteral("BatteryDetailListBatteryCategory"), QStringLiteral("batteryCategory"),
                     QStringLiteral("DE"));
    writeTypedValues(battery, QStringLiteral("BatteryDetailListBatteryRegistrationNo"),
                     QStringLiteral("batteryRegistrationNo"), QStringLiteral("DE"));
    // The unit falls back to GRM, but only the weight decides whether the element appears: 25
    // without a unit gives batteryWeight 25 with GRM, and a unit without a weight gives nothing.
    const QString unit = text(battery, QStringLiteral("BatteryWeightUom"));
    writeOptionalTextElement(QStringLiteral("batteryWeight"), text(battery, QStringLiteral("BatteryWeight")),
                             QStringLiteral("measurementUnitCode"), unit.isEmpty() ? QStringLiteral("GRM") : unit);
    for (const char *field : {"QuantityOfBatteriesBuiltIn", "QuantityOfBatteriesRequired"}) {
        // A null or non-numeric value converts to 0, so the test below drops missing, zero and
        // negative quantities alike.
        const int n = battery.value(QLatin1String(field)).toInt();
        if (n > 0) {
            QString element = QLatin1String(field);
            // The element name is the field name with a small first letter:
            // QuantityOfBatteriesBuiltIn becomes quantityOfBatteriesBuiltIn. A field added to this
            // loop has to follow the same pattern.
            element[0] = element[0].toLower();
            xml.writeTextElement(element, QString::number(n));
        }
    }
    writeFieldElements(battery, {"isBatteryRechargeable", "IsBatteryRechargeable"});
    xml.writeEndElement();
}

void Orveloxml_SectionWriter::writeRegulatory(const OrveloItem &entry)
{
    xml.writeStartElement(QStringLiteral("regulatory"));
    writeCodedList(entry, QStringLiteral("RegulationLevelCodeReferenceList"),
                   QStringLiteral("regulationLevelCodeReference"), QStringLiteral("Code"),
                   QStringLiteral("RegulationLevelCodeReferenceListDesc"));
    writeCodedList(entry, QStringLiteral("RegulationTypeCodeList"), QStringLiteral("regulationTypeCode"),
                   QStringLiteral("code"), QStringLiteral("RegulationTypeCodeListDesc"));
    writeFieldElements(entry, {"isBiocide", "IsBiocide", "treatedGoods", "TreatedGoods", "biocideProductType",
                               "BiocideProductType"});
    // The emptiness test uses the text, but the conversion gets the raw value, because dateText
    // chooses its branch by the variant's type. The test is needed as writeTextElement would also
    // write an empty element.
    if (!text(entry, QStringLiteral("BiocideEndDate")).isEmpty())
        xml.writeTextElement(QStringLiteral("biocideEndDate"), dateText(entry.value(QStringLiteral("BiocideEndDate"))));
    writeFieldElements(entry, {"biocideRegistrationNumber", "BiocideRegistrationNumber"});
    // Written without an emptiness test, so each list entry gives one element, even one with an
    // empty Value.
    for (const OrveloItem &cas : entry.list(QStringLiteral("BiocideCasNumberList")))
        xml.writeTextElement(QStringLiteral("biocideCasNumber"), text(cas, QStringLiteral("Value")));
    writeDescriptions(entry, QStringLiteral("ProductisNotEudrReasonList"), QStringLiteral("productisNotEudrReason"));
    writeFieldElements(entry, {"prohibitionSelfService", "ProhibitionSelfService"});
    xml.writeEndElement();
}

void Orveloxml_SectionWriter::writeGhs(const OrveloItem &entry)
{
    xml.writeStartElement(QStringLiteral("ghs"));
    // The element name and the field name are unrelated here: DangerousGoodsInformation is written
    // as regulatoryPermitIdentification.
    writeFieldElements(entry, {"regulatoryPermitIdentification", "DangerousGoodsInformation"});
    // Repeats the caller's guard without DangerousGoodsInformation. An entry that has only that
    // field gets a ghs element with the permit identification and no empty
    // safetyDataSheetInformation inside.
    if (hasAnyContent(entry, {"GhsSignalWordCode", "GhssymboldescriptionCodelist", "HazardstatementCodelist",
                              "PrecautionarystatementCodelist"})) {
        xml.writeStartElement(QStringLiteral("safetyDataSheetInformation"));
        xml.writeStartElement(QStringLiteral("ghsDetail"));
        const QString signalWord = text(entry, QStringLiteral("GhsSignalWordCode"));
        // The signal word is a single field with a separate description list on the entry, so it
        // cannot go through writeCodedList, which expects the descriptions inside list entries.
        if (!signalWord.isEmpty()) {
            xml.writeStartElement(QStringLiteral("ghsSignalWord"));
            xml.writeAttribute(QStringLiteral("code"), signalWord);
            writeDescriptions(entry, QStringLiteral("GhsSignalWordDescriptionList"), QStringLiteral("description"));
            xml.writeEndElement();
        }
        writeCodedList(entry, QStringLiteral("GhssymboldescriptionCodelist"), QStringLiteral("ghsSymbolDescription"),
                       QStringLiteral("code"), QStringLiteral("GhssymboldescriptionDescriptionlist"));
        writeCodedList(entry, QStringLiteral("HazardstatementCodelist"), QStringLiteral("hazardStatement"),
                       QStringLiteral("code"), QStringLiteral("HazardstatementDescriptionlist"));
        writeCodedList(entry, QStringLiteral("PrecautionarystatementCodelist"),
                       QStringLiteral("precautionaryStatement"), QStringLiteral("code"),
                       QStringLiteral("PrecautionarystatementDescriptionlist"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// ---------------------------------------------------------------- sustainability

bool Orveloxml_SectionWriter::writeSustainabilityList(const QList<OrveloItem> &entries)
{
    for (const OrveloItem &entry : entries)
        writeSustainability(entry);
    return true;
}

// The coded elements are written in several groups because percentages and other plain fields
// stand between them. Moving a name from one group to another moves its element in the output.
void Orveloxml_SectionWriter::writeSustainability(const OrveloItem &entry)
{
    xml.writeStartElement(QStringLiteral("sustainability"));
    xml.writeAttribute(QStringLiteral("country"), Orveloxml_Codes::countryCode(entry.value(QStringLiteral("CountryId"))));
    writeFieldElements(entry, {"sustainabilityDeclaration", "sustainabilityDeclaration"});
    writeCodedElements(entry, codedFirst());
    // This element has no code, so writeCodedElement cannot write it; descriptions or documents
    // are what open it.
    if (hasAnyContent(entry, {"recyclablePackagingsDesc", "recyclablePackagingsDoc"})) {
        xml.writeStartElement(QStringLiteral("recyclablePackagings"));
        writeDescriptionsAndDocuments(entry, QStringLiteral("recyclablePackagings"));
        xml.writeEndElement();
    }
    writeFieldElements(entry, {"recyclabilityPercentage", "recyclabilityPercentage"});
    writeCodedElements(entry, {"reusableProduct", "secondhandProduct", "expansionModulesAvailable",
                               "packagingMadeOfMonomaterial", "wasteAndRecyclableMaterials", "dismantlableProduct",
                               "productionWithReducedEnergyConsumption"});
    writeFieldElements(entry, {"percentagePostRecycledContent", "percentagePostRecycledContent",
                               "percentagePreRecycledContent", "percentagePreRecycledContent"});
    writeCodedElements(entry, {"compostableProduct", "organicCultivationProduct"});
    writeFieldElements(entry, {"UPCnumberManufacturer", "UPCnumberManufacturer"});
    // The field holds a country id, which is translated to a code for the nested LAND element. The
    // outer element depends on the id being set, the inner one on the translated code not being
    // empty.
    if (isSet(entry, QStringLiteral("majorCostOrigin"))) {
        xml.writeStartElement(QStringLiteral("majorCostOrigin"));
        writeOptionalTextElement(QStringLiteral("LAND"),
                                 Orveloxml_Codes::countryCode(entry.value(QStringLiteral("majorCostOrigin"))));
        xml.writeEndElement();
    }
    // Each site carries its own lists, certificateOfProductionSiteDesc and
    // certificateOfProductionSiteDoc, so the site and not the entry is passed on. The element is
    // written for each site, even with an empty code.
    for (const OrveloItem &site : entry.list(QStringLiteral("certificateOfProductionSiteList"))) {
        xml.writeStartElement(QStringLiteral("certificateOfProductionSite"));
        xml.writeAttribute(QStringLiteral("code"), text(site, QStringLiteral("Code")));
        writeDescriptionsAndDocuments(site, QStringLiteral("certificateOfProductionSite"));
        xml.writeEndElement();
    }
    writeCodedElement(entry, QStringLiteral("ecodesignProduct"), QStringLiteral("code"));
    for (const OrveloItem &label : entry.list(QStringLiteral("labelList"))) {
        xml.writeStartElement(QStringLiteral("label"));
        xml.writeAttribute(QStringLiteral("code"), text(label, QStringLiteral("Code")));
        xml.writeAttribute(QStringLiteral("classID"), text(label, QStringLiteral("ClassID")));
        xml.writeAttribute(QStringLiteral("certificateID"), text(label, QStringLiteral("CertificateID")));
        writeDescriptionsAndDocuments(label, QStringLiteral("label"));
        xml.writeEndElement();
    }
    writeDescriptions(entry, QStringLiteral("productisSustainableReasonList"),
                      QStringLiteral("productisSustainableReason"));
    writePcf(entry);
    xml.writeEndElement();
}

// Builds both field names from the element name: calculationReference reads
// calculationReferenceUnit and calculationReferenceValue. A measure needs both; if either is null,
// the other is not written. A numeric 0 is not null and so passes the test.
void Orveloxml_SectionWriter::writeMeasure(const OrveloItem &entry, const QString &element)
{
    const QString unitField = element + QLatin1String("Unit");
    const QString valueField = element + QLatin1String("Value");
    if (!isSet(entry, unitField) || !isSet(entry, valueField))
        return;
    xml.writeStartElement(element);
    writeOptionalTextElement(QStringLiteral("UNIT"), text(entry, unitField));
    writeOptionalTextElement(QStringLiteral("VALUE"), text(entry, valueField));
    xml.writeEndElement();
}

void Orveloxml_SectionWriter::writePcf(const OrveloItem &entry)
{
    // Opened without a guard, so each sustainability element contains a pcf element, even when no
    // field inside it is set.
    xml.writeStartElement(QStringLiteral("pcf"));
    writeMeasure(entry, QStringLiteral("impactInkgCO2eq"));
    writeMeasure(entry, QStringLiteral("calculationReference"));
    // The field is lifeCyclecode with a small c, whereas writeCodedElement would look for
    // lifeCycleCode. That and the extra percentage attributes are why this element is written by
    // hand.
    if (isSet(entry, QStringLiteral("lifeCyclecode"))) {
        xml.writeStartElement(QStringLiteral("lifeCycle"));
        // Each attribute name is appended to lifeCycle to get its field, so percentageOfUse reads
        // lifeCyclepercentageOfUse. Once the code is set, all four attributes are written,
        // including empty ones.
        for (const char *attribute : {"code", "percentageOfProduction", "percentageOfUse", "percentageOfEOL"})
            xml.writeAttribute(QLatin1String(attribute), text(entry, QLatin1String("lifeCycle") + QLatin1String(attribute)));
        writeDescriptionsAndDocuments(entry, QStringLiteral("lifeCycle"));
        xml.writeEndElement();
    }
    writeCodedElements(entry, {"calculationMethod", "dataSource", "nameOfVerifyingOrganization",
                               "verifiedByThirdParties"});
    writeDescriptions(entry, QStringLiteral("nameOfReferenceProductList"), QStringLiteral("nameOfReferenceProduct"));
    writeCodedElement(entry, QStringLiteral("typeReferenceProduct"), QStringLiteral("code"));
    writeFieldElements(entry, {"calculationDate", "calculationDate"});
    xml.writeEndElement();
}

// ---------------------------------------------------------------- tradeItem

bool Orveloxml_SectionWriter::writeTradeItemContactInformationList(const QList<OrveloItem> &contacts)
{
    // Having no contacts counts as success; returning here avoids an empty tradeItem element.
    if (contacts.isEmpty())
        return true;
    xml.writeStartElement(QStringLiteral("tradeItem"));
    for (const OrveloItem &contact : contacts)
        writeContact(contact);
    xml.writeEndElement();
    return true;
}

void Orveloxml_SectionWriter::writeContact(const OrveloItem &contact)
{
    xml.writeStartElement(QStringLiteral("tradeItemContactInformation"));
    // The writer still accepts attributes right after writeEmptyElement, so the code attribute
    // belongs to contactTypeCode. It must stay the very next call, and the element needs no
    // matching writeEndElement.
    xml.writeEmptyElement(QStringLiteral("contactTypeCode"));
    xml.writeAttribute(QStringLiteral("code"), text(contact, QStringLiteral("ORVType")));
    writeDescriptions(contact, QStringLiteral("ContactDescriptionList"), QStringLiteral("contactDescription"));
    writeFieldElements(contact, {"contactName", "Name"});
    for (const OrveloItem &address : contact.list(QStringLiteral("ContactAddressList")))
        writeContactAddress(address);
    const QList<OrveloItem> channels = contact.list(QStringLiteral("CommunicationChannelList"));
    // The wrapper appears only if there are channels. Each channel then gets its own element, and
    // empty fields are left out inside it.
    if (!channels.isEmpty()) {
        xml.writeStartElement(QStringLiteral("targetMarketCommunicationChannel"));
        for (const OrveloItem &channel : channels) {
            xml.writeStartElement(QStringLiteral("communicationChannel"));
            writeFieldElements(channel, {"communicationChannelCode", "communicationChannelCode",
                                         "communicationValue", "communicationValue"});
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void Orveloxml_SectionWriter::writeContactAddress(const OrveloItem &address)
{
    xml.writeStartElement(QStringLiteral("contactAddress"));
    writeFieldElements(address, {"streetAddressLine1", "streetAddressLine1", "streetAddressLine2",
                                 "streetAddressLine2", "postalCode", "postalCode", "city", "city"});
    // The address stores a country id, not a code, so this element cannot be part of the pair
    // lists. It splits them in two to keep its place between city and poBox.
    writeOptionalTextElement(QStringLiteral("countryCode"),
                             Orveloxml_Codes::countryCode(address.value(QStringLiteral("countryCodeId"))));
    writeFieldElements(address, {"poBox", "poBox", "combinedAddressLine", "combinedAddressLine"});
    xml.writeEndElement();
}

// ---------------------------------------------------------------- productModules

bool Orveloxml_SectionWriter::writeProductModulesList(const QList<OrveloItem> &modules)
{
    // Only an empty list suppresses the wrapper. Modules with an empty Value are skipped one by
    // one, and their ID is dropped with them.
    if (modules.isEmpty())
        return true;
    xml.writeStartElement(QStringLiteral("productModules"));
    for (const OrveloItem &module : modules)
        writeOptionalTextElement(QStringLiteral("productModule"), text(module, QStringLiteral("Value")),
                                 QStringLiteral("ID"), text(module, QStringLiteral("AttID")));
    xml.writeEndElement();
    return true;
}
