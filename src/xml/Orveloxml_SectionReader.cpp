/*
 * Reads the contact, regulation, product module and sustainability sections of an article from a
 * stream reader and adds the resulting records to the article. Each public read function expects
 * the reader on the section's start element, walks the tokens up to the closing tag and fills
 * records created by data definition id. A record is built on its start tag and usually attached
 * to its parent on its end tag. Elements read with text() are consumed whole, so their end tags
 * never reach the loops. The open-element list has to follow both ways of moving on, because error
 * paths are made from it.
 */
#include "xml/Orveloxml_SectionReader.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OrveloItem.h"
#include "xml/Orveloxml_Codes.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QXmlStreamReader>

#include <map>

namespace {

QString sectionReaderTr(const char *text)
{
    // The context is part of the translation lookup; texts under another context name would not be
    // found.
    return QCoreApplication::translate("Orveloxml_StreamReader", text);
}

QString dateError(const QString &field)
{
    // Filling the placeholder %1 with the text "%1" keeps it open while %2 gets the field name.
    // The caller then supplies the value: for biocideEndDate and "31022025" a second arg()
    // completes the message.
    return sectionReaderTr("The value \"%1\" for the \"%2\" is not in the format \"ddMMyyyy\"").arg(QStringLiteral("%1"), field);
}

// Names used for an element that carries a code and has descriptions below it: the definition of
// its record, the field taking the code, and the list its descriptions go to.
struct CodedGroup
{
    const char *record;
    const char *codeField;
    const char *description;
};

// Keyed by the XML element name. The spelling of the code field differs between entries ("Code"
// and "code"), so it cannot be derived.
const QHash<QString, CodedGroup> &codedGroups()
{
    static const QHash<QString, CodedGroup> table{
        {"regulationLevelCodeReference",
         {"RegulationLevelCodeReferenceList", "Code", "RegulationLevelCodeReferenceListDesc"}},
        {"regulationTypeCode", {"RegulationTypeCodeList", "code", "RegulationTypeCodeListDesc"}},
        {"ghsSymbolDescription", {"GhssymboldescriptionCodelist", "code", "GhssymboldescriptionDescriptionlist"}},
        {"hazardStatement", {"HazardstatementCodelist", "code", "HazardstatementDescriptionlist"}},
        {"precautionaryStatement", {"PrecautionarystatementCodelist", "code", "PrecautionarystatementDescriptionlist"}},
    };
    return table;
}

// Elements whose text is stored unchanged. Most field names are the element name with a capital
// first letter, but regulatoryPermitIdentification goes to DangerousGoodsInformation.
const QHash<QString, QString> &regulationFields()
{
    static const QHash<QString, QString> table{
        {"isBiocide", "IsBiocide"},
        {"biocideRegistrationNumber", "BiocideRegistrationNumber"},
        {"treatedGoods", "TreatedGoods"},
        {"prohibitionSelfService", "ProhibitionSelfService"},
        {"regulatoryPermitIdentification", "DangerousGoodsInformation"},
        {"biocideProductType", "BiocideProductType"},
        {"areBatteriesIncluded", "AreBatteriesIncluded"},
        {"areBatteriesRequired", "AreBatteriesRequired"},
    };
    return table;
}

} // namespace

// What has been gathered for one regulation: its own record, the open coded groups by element
// name, and the name of the group that a following description belongs to.
struct Orveloxml_SectionReader::RegulationState
{
    Record regulation;
    std::map<QString, Record> groups;
    QString lastGroup;
};

// The context is the last start element that readSustainabilityRecord() did not take itself. End
// tags do not reset it; it decides where documents, descriptions, units and values go.
struct Orveloxml_SectionReader::SustainabilityState
{
    Record sustainability;
    QStringList fields;
    QString context;
    Record certificate;
    Record label;
};

// Works on the caller's reader, not on a copy, so the reader must outlive this object and has
// moved on after each call.
Orveloxml_SectionReader::Orveloxml_SectionReader(QXmlStreamReader &reader, const QStringList &path,
                                                 ErrorSink errors)
    : xml(reader)
    , basePath(path)
    , sink(std::move(errors))
{
}

// ---------------------------------------------------------------- helpers

bool Orveloxml_SectionReader::nextToken()
{
    // Ends the loops at the end of the document as well as on malformed XML, so a missing closing
    // tag cannot keep them running.
    if (xml.atEnd() || xml.hasError())
        return false;
    xml.readNext();
    // Keeps the names of the open elements in step with the tokens, from the section's element
    // downwards.
    if (xml.isStartElement())
        open.append(xml.name().toString());
    else if (xml.isEndElement() && !open.isEmpty())
        open.removeLast();
    return !xml.hasError();
}

QString Orveloxml_SectionReader::text()
{
    // Moves the reader to the element's end tag, leaving out the content of child elements.
    // Attributes must be read before this call, since the reader no longer stands on the start tag
    // afterwards.
    const QString t = xml.readElementText(QXmlStreamReader::SkipChildElements);
    // The end tag was consumed above without nextToken(), so the name has to be taken off here.
    if (!open.isEmpty())
        open.removeLast();
    return t;
}

QString Orveloxml_SectionReader::firstAttribute() const
{
    // Goes by position, whatever the attribute is called; without attributes the text is empty.
    const QXmlStreamAttributes attributes = xml.attributes();
    return attributes.isEmpty() ? QString() : attributes.first().value().toString();
}

int Orveloxml_SectionReader::attributeCount() const
{
    return int(xml.attributes().size());
}

void Orveloxml_SectionReader::error(const QString &message, const QString &objectText, const QString &field)
{
    // The sink is optional; without one, problems pass unreported.
    if (sink)
        sink(message, objectText, field);
}

void Orveloxml_SectionReader::errorHere(const QString &message, const QString &field)
{
    // Joins the caller's path and the elements open now, for example "A/tradeItem/contactTypeCode"
    // for the base path "A" if that element lies directly below tradeItem.
    error(message, (basePath + open).join(QLatin1Char('/')), field);
}

Orveloxml_SectionReader::Record Orveloxml_SectionReader::create(const QString &dataDefId)
{
    // The result can be empty, which is why the callers test a record before setting values in it.
    return Record(OV_DataObjectManager::instance()->createItem(dataDefId));
}

void Orveloxml_SectionReader::addTo(OrveloItem &parent, const QString &listName, Record &record)
{
    if (!record)
        return;
    parent.addToListSequenced(OV_DataObjectManager::instance()->dataDefNo(listName, 0), record.get());
    // Leaves the caller's variable empty, so a further end tag without a new record adds nothing.
    record.reset();
}

// A record of "LocaleId" (from the first attribute) and "Value" (the text).
Orveloxml_SectionReader::Record Orveloxml_SectionReader::valueRecord(const QString &dataDefId, bool withLocale,
                                                                     bool trimLocale)
{
    Record record = create(dataDefId);
    if (withLocale) {
        // The locale has to be taken before text() moves the reader on. An unknown locale is
        // stored as 0.
        const QString locale = trimLocale ? firstAttribute().trimmed().toLower() : firstAttribute();
        if (record)
            record->setValue(QStringLiteral("LocaleId"), Orveloxml_Codes::localeNumber(locale));
    }
    // Read even when no record was created, so that the reader still passes the element.
    const QString value = text();
    if (record)
        record->setValue(QStringLiteral("Value"), value);
    return record;
}

QString Orveloxml_SectionReader::capitalizeWords(const QString &text)
{
    // Skipping empty parts guarantees a first character to change; it also turns several spaces
    // into one.
    QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part[0] = part.at(0).toUpper();
    return parts.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- tradeItem

bool Orveloxml_SectionReader::readTradeItemContactInformation(OrveloItem &article)
{
    // The caller has already read this start tag, so nextToken() never saw it and it is entered by
    // hand.
    open = {xml.name().toString()};
    Record contact;
    Record channel;
    while (nextToken()) {
        const QString name = xml.name().toString();
        if (xml.isEndElement()) {
            // A channel is attached when it closes, with the code and value read in between.
            // addTo() empties it, so the same elements outside a channel are ignored.
            if (name == QLatin1String("communicationChannel") && contact)
                addTo(*contact, QStringLiteral("CommunicationChannelList"), channel);
            else if (name == QLatin1String("tradeItemContactInformation") && contact) {
                // A contact without a type is dropped, together with its addresses, descriptions
                // and channels.
                if (!contact->value(QStringLiteral("ORVType")).toString().isEmpty())
                    addTo(article, QStringLiteral("TradeItemContactInformationList"), contact);
                // Also clears a contact that was not added, so that later elements cannot land in
                // it.
                contact.reset();
            } else if (name == QLatin1String("tradeItem"))
                break;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (name == QLatin1String("tradeItemContactInformation")) {
            contact = create(QStringLiteral("TradeItemContactInformationList"));
        } else if (!contact) {
            // Elements outside an open contact are passed over.
            continue;
        } else if (name == QLatin1String("contactTypeCode")) {
            // Blanks are trimmed only for this test; the attribute is stored as it stands.
            if (!firstAttribute().trimmed().isEmpty())
                contact->setValue(QStringLiteral("ORVType"), firstAttribute());
            else
                errorHere(sectionReaderTr("There was no valid \"contactTypeCode\" value in the XML for the tradeItem."), name);
        } else if (name == QLatin1String("contactDescription")) {
            if (!firstAttribute().trimmed().isEmpty()) {
                Record description = valueRecord(QStringLiteral("ContactDescriptionList"), true, false);
                addTo(*contact, QStringLiteral("ContactDescriptionList"), description);
            } else {
                errorHere(sectionReaderTr("There was no valid \"locale\"-attribute value in the XML for the \"contactDescription\"."),
                          name);
            }
        } else if (name == QLatin1String("contactAddress")) {
            // Reads through the closing contactAddress tag, which this loop therefore does not
            // see.
            readContactAddress(*contact);
        } else if (name == QLatin1String("contactName")) {
            contact->setValue(QStringLiteral("Name"), text());
        } else if (name == QLatin1String("communicationChannel")) {
            channel = create(QStringLiteral("CommunicationChannelList"));
        } else if (channel && (name == QLatin1String("communicationChannelCode")
                               || name == QLatin1String("communicationValue"))) {
            channel->setValue(name, text());
        }
    }
    return true;
}

void Orveloxml_SectionReader::readContactAddress(OrveloItem &contact)
{
    static const QStringList plain{"streetAddressLine1", "streetAddressLine2", "postalCode", "city", "poBox",
                                   "combinedAddressLine"};
    Record address = create(QStringLiteral("ContactAddressList"));
    // Runs to the closing tag even when no address record could be created, otherwise the calling
    // loop would go on in the middle of the address.
    while (nextToken()) {
        const QString name = xml.name().toString();
        if (xml.isEndElement() && name == QLatin1String("contactAddress"))
            break;
        if (!xml.isStartElement() || !address)
            continue;
        if (plain.contains(name)) {
            address->setValue(name, text());
        } else if (name == QLatin1String("countryCode")) {
            int id = 0;
            // A code the country list does not hold leaves the field unset, without an error
            // message.
            if (Orveloxml_Codes::countryId(text(), &id))
                address->setValue(QStringLiteral("countryCodeId"), id);
        }
    }
    addTo(contact, QStringLiteral("ContactAddressList"), address);
}

// ---------------------------------------------------------------- regulation

bool Orveloxml_SectionReader::readRegulationList(OrveloItem &article)
{
    open = {xml.name().toString()};
    RegulationState state;
    state.regulation = create(QStringLiteral("RegulationList"));
    if (!state.regulation)
        return true;
    int country = 0;
    // The country comes from the first attribute of the section's start tag and has to be read
    // before the first nextToken().
    if (Orveloxml_Codes::countryId(firstAttribute(), &country))
        state.regulation->setValue(QStringLiteral("CountryId"), country);
    while (nextToken()) {
        const QString name = xml.name().toString();
        if (xml.isEndElement()) {
            // Closing a coded group attaches its record to the regulation; a group that had no
            // code has none, and addTo() then does nothing.
            const auto group = codedGroups().constFind(name);
            if (group != codedGroups().cend())
                addTo(*state.regulation, QLatin1String(group->record), state.groups[name]);
            else if (name == QLatin1String("regulation"))
                break;
            continue;
        }
        if (xml.isStartElement())
            readRegulationStart(state);
    }
    // A regulation without a known country is discarded with all that was read for it.
    if (state.regulation->value(QStringLiteral("CountryId")).toInt() > 0)
        addTo(article, QStringLiteral("RegulationList"), state.regulation);
    return true;
}

void Orveloxml_SectionReader::readRegulationStart(RegulationState &state)
{
    OrveloItem &r = *state.regulation;
    const QString name = xml.name().toString();
    const auto field = regulationFields().constFind(name);
    const auto group = codedGroups().constFind(name);
    if (field != regulationFields().cend()) {
        r.setValue(*field, text());
    } else if (name == QLatin1String("biocideEndDate")) {
        const QString value = text();
        // "31122025" is accepted and stored as a date; "2025-12-31" is not and is reported. By
        // then text() has taken the element off the open list, so the path is written out here.
        const QDate date = QDate::fromString(value, QStringLiteral("ddMMyyyy"));
        if (date.isValid())
            r.setValue(QStringLiteral("BiocideEndDate"), date);
        else
            error(dateError(name).arg(value), QStringLiteral("ARTIKEL/regulation/regulatory/biocideEndDate"), name);
    } else if (name == QLatin1String("ghsSignalWord")) {
        // The signal word has no record of its own: its code is a field of the regulation, and
        // lastGroup sends the descriptions that follow to the matching list.
        if (attributeCount() > 0) {
            r.setValue(QStringLiteral("GhsSignalWordCode"), firstAttribute());
            state.lastGroup = name;
        }
    } else if (name == QLatin1String("biocideCasNumber")) {
        Record cas = valueRecord(QStringLiteral("BiocideCasNumberList"), false, false);
        addTo(r, QStringLiteral("BiocideCasNumberList"), cas);
    } else if (name == QLatin1String("productisNotEudrReason")
               || name == QLatin1String("compulsoryAdditiveLabelInformation")) {
        // Builds the list name from the element name: productisNotEudrReason gives
        // ProductisNotEudrReasonList, which serves as both the record's definition and the target
        // list.
        QString list = name + QLatin1String("List");
        list[0] = list.at(0).toUpper();
        Record entry = valueRecord(list, true, false);
        addTo(r, list, entry);
    } else if (name == QLatin1String("description")) {
        if (state.lastGroup == QLatin1String("ghsSignalWord")) {
            Record d = valueRecord(QStringLiteral("GhsSignalWordDescriptionList"), true, false);
            addTo(r, QStringLiteral("GhsSignalWordDescriptionList"), d);
        } else if (codedGroups().contains(state.lastGroup) && state.groups[state.lastGroup]) {
            const QString list = QLatin1String(codedGroups().value(state.lastGroup).description);
            Record d = valueRecord(list, true, false);
            addTo(*state.groups[state.lastGroup], list, d);
        }
    } else if (group != codedGroups().cend()) {
        Record &current = state.groups[name];
        // Clears what an earlier element of the same name may have left, so a group without a code
        // cannot attach old data when it closes.
        current.reset();
        if (attributeCount() > 0) {
            current = create(QLatin1String(group->record));
            if (current)
                current->setValue(QLatin1String(group->codeField), firstAttribute());
            state.lastGroup = name;
        }
    } else if (name == QLatin1String("batteryDetail")) {
        readBatteryDetail(r);
    }
}

void Orveloxml_SectionReader::readBatteryDetail(OrveloItem &regulation)
{
    static const QHash<QString, QString> plain{{"batterySupplier", "BatterySupplier"},
                                               {"batteryBrand", "BatteryBrand"},
                                               {"isBatteryRechargeable", "IsBatteryRechargeable"},
                                               {"areBatteriesBuiltIn", "AreBatteriesBuiltIn"},
                                               {"batteryTypeCode", "BatteryTypeCode"}};
    Record battery = create(QStringLiteral("BatteryDetailList"));
    while (nextToken()) {
        const QString name = xml.name().toString();
        if (xml.isEndElement() && name == QLatin1String("batteryDetail"))
            break;
        // Without a battery record the loop still reads on to the closing tag, so the caller
        // continues behind the element.
        if (!xml.isStartElement() || !battery)
            continue;
        if (plain.contains(name)) {
            battery->setValue(plain.value(name), text());
        } else if (name == QLatin1String("batteryRegistrationNo") || name == QLatin1String("batteryCategory")) {
            // batteryCategory becomes BatteryDetailListBatteryCategory; the prefix names the list
            // this one is nested in.
            QString list = QStringLiteral("BatteryDetailList") + name.at(0).toUpper() + name.mid(1);
            // Both attribute reads must stay before valueRecord(), which consumes the element.
            // Presence is kept separately, so an empty type is stored while a missing one leaves
            // the field unset.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const bool hasType = xml.attributes().hasAttribute(QLatin1String("type"));
            Record entry = valueRecord(list, false, false);
            if (entry && hasType)
                entry->setValue(QStringLiteral("Type"), type);
            addTo(*battery, list, entry);
        } else if (name == QLatin1String("quantityOfBatteriesRequired")
                   || name == QLatin1String("quantityOfBatteriesBuiltIn")) {
            QString field = name;
            field[0] = field.at(0).toUpper();
            // Text that is not an integer is stored as 0.
            battery->setValue(field, text().toInt());
        } else if (name == QLatin1String("batteryWeight")) {
            // The unit sits on the start tag and has to be taken before text() reads the weight.
            if (xml.attributes().hasAttribute(QLatin1String("measurementUnitCode")))
                battery->setValue(QStringLiteral("BatteryWeightUom"),
                                  xml.attributes().value(QLatin1String("measurementUnitCode")).toString());
            battery->setValue(QStringLiteral("BatteryWeight"), text());
        } else if (name == QLatin1String("batteryTechnologyTypeCode")) {
            const QString list = QStringLiteral("BatteryDetailListBatteryTechnologyTypeCode");
            Record entry = valueRecord(list, false, false);
            addTo(*battery, list, entry);
        }
    }
    addTo(regulation, QStringLiteral("BatteryDetailList"), battery);
}

// ---------------------------------------------------------------- productModules

bool Orveloxml_SectionReader::readProductModules(OrveloItem &article)
{
    open = {xml.name().toString()};
    while (nextToken()) {
        if (xml.isEndElement() && xml.name() == QLatin1String("productModules"))
            break;
        // Other elements, and modules without an attribute, are passed over without a message.
        if (!xml.isStartElement() || xml.name() != QLatin1String("productModule") || attributeCount() == 0)
            continue;
        Record module = create(QStringLiteral("ProductModulesList"));
        const QString id = firstAttribute();
        // Consumes the element before the record is tested, so a failed create() does not leave
        // the reader inside it.
        const QString value = text();
        if (!module)
            continue;
        module->setValue(QStringLiteral("AttID"), id);
        module->setValue(QStringLiteral("Value"), value);
        addTo(article, QStringLiteral("ProductModulesList"), module);
    }
    return true;
}

// ---------------------------------------------------------------- sustainability

bool Orveloxml_SectionReader::readSustainabilityList(OrveloItem &article)
{
    open = {xml.name().toString()};
    SustainabilityState state;
    state.sustainability = create(QStringLiteral("SustainabilityList"));
    if (!state.sustainability)
        return true;
    // The field names of the definition decide later which elements are stored generically.
    state.fields = state.sustainability->dataDef().fields();
    int country = 0;
    // The country is taken only when it is the sole attribute. Unlike a regulation, this record is
    // added even without a country.
    if (attributeCount() == 1 && Orveloxml_Codes::countryId(firstAttribute(), &country))
        state.sustainability->setValue(QStringLiteral("CountryId"), country);
    // Set only for a certificate with exactly one attribute, its code; without it the closing tag
    // adds nothing.
    bool certificateOpened = false;
    while (nextToken()) {
        const QString name = xml.name().toString();
        if (xml.isEndElement()) {
            if (name == QLatin1String("sustainability"))
                break;
            if (name == QLatin1String("certificateOfProductionSite") && certificateOpened) {
                addTo(*state.sustainability, QStringLiteral("certificateOfProductionSiteList"), state.certificate);
                certificateOpened = false;
            } else if (name == QLatin1String("label")) {
                addTo(*state.sustainability, QStringLiteral("labelList"), state.label);
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (name == QLatin1String("certificateOfProductionSite")) {
            // Done before readSustainabilityStart(), which creates a record only if the code is
            // there; otherwise a certificate left over from before could receive the new one's
            // documents.
            state.certificate.reset();
            certificateOpened = attributeCount() == 1;
        }
        readSustainabilityStart(state);
    }
    addTo(article, QStringLiteral("SustainabilityList"), state.sustainability);
    return true;
}

// Picks the record that nested documents and descriptions belong to. It can return null, for
// example within a certificate that has no code, or after a label has closed while the context
// still names it.
OrveloItem *Orveloxml_SectionReader::sustainabilityOwner(SustainabilityState &state) const
{
    if (state.context == QLatin1String("certificateOfProductionSite"))
        return state.certificate.get();
    if (state.context == QLatin1String("label"))
        return state.label.get();
    return state.sustainability.get();
}

// Rules 6, 7, 10, 11 and 12: they leave the context as it is.
bool Orveloxml_SectionReader::readSustainabilityRecord(SustainabilityState &state, const QString &name)
{
    // Returns true once an element has been dealt with, even if nothing could be stored. Because
    // the context stays, several documents and descriptions in a row go to the same owner: in the
    // context "label" they use labelDoc and labelDesc.
    OrveloItem &s = *state.sustainability;
    if (name == QLatin1String("document") && attributeCount() > 0) {
        const QString list = state.context + QLatin1String("Doc");
        Record doc = create(list);
        // Copied because text() moves the reader off the start tag; the values are needed after
        // that.
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString value = text();
        OrveloItem *owner = sustainabilityOwner(state);
        if (doc && owner) {
            doc->setValue(QStringLiteral("Type"), attributes.first().value().toString());
            // The first attribute is the type; a second one counts as the name only when there are
            // exactly two.
            if (attributes.size() == 2)
                doc->setValue(QStringLiteral("Name"), attributes.at(1).value().toString());
            doc->setValue(QStringLiteral("Value"), value);
            addTo(*owner, list, doc);
        }
        return true;
    }
    if (name == QLatin1String("description") && attributeCount() == 1) {
        // The locale is trimmed and lower-cased for this list, so " DE-de" is looked up as
        // "de-de".
        const QString list = state.context + QLatin1String("Desc");
        Record description = valueRecord(list, true, true);
        if (OrveloItem *owner = sustainabilityOwner(state))
            addTo(*owner, list, description);
        return true;
    }
    if (name == QLatin1String("UNIT") || name == QLatin1String("VALUE")) {
        // Stored in the sustainability record itself, whatever the owner: within an element X,
        // UNIT goes to the field XUnit and VALUE to XValue.
        s.setValue(state.context + (name == QLatin1String("UNIT") ? QLatin1String("Unit") : QLatin1String("Value")),
                   text());
        return true;
    }
    // Here the country is a child element, so its id is stored under the parent's name.
    if (name == QLatin1String("LAND") && state.context == QLatin1String("majorCostOrigin")) {
        int id = 0;
        if (Orveloxml_Codes::countryId(text(), &id))
            s.setValue(QStringLiteral("majorCostOrigin"), id);
        return true;
    }
    return false;
}

void Orveloxml_SectionReader::readSustainabilityStart(SustainabilityState &state)
{
    OrveloItem &s = *state.sustainability;
    const QString name = xml.name().toString();
    // Has to come first: an element taken there must not reach the end of this method, where the
    // context changes.
    if (readSustainabilityRecord(state, name))
        return;
    static const QStringList codedByAttribute{"pfasProduct", "organicCultivationProduct", "upcycledProduct",
                                              "safetyDataSheet"};
    // For upcycledProduct this gives upcycledProductCode, the field that takes the first
    // attribute.
    const QString codeField = name + QLatin1String("Code");
    if (name == QLatin1String("sustainabilityDeclaration")) {
        // Case and surrounding blanks do not matter, but only the word true counts; "1" or an
        // empty text gives false.
        s.setValue(name, text().trimmed().toLower() == QLatin1String("true"));
    } else if (name == QLatin1String("certificateOfProductionSite") && attributeCount() == 1) {
        state.certificate = create(QStringLiteral("certificateOfProductionSiteList"));
        if (state.certificate)
            state.certificate->setValue(QStringLiteral("Code"), firstAttribute());
    } else if (name == QLatin1String("label")) {
        state.label = create(QStringLiteral("labelList"));
        // Each attribute sets the field of its name with a capital first letter, so code goes to
        // Code.
        for (const QXmlStreamAttributes attributes = xml.attributes(); const QXmlStreamAttribute &a : attributes) {
            if (state.label)
                state.label->setValue(capitalizeWords(a.name().toString()), a.value().toString());
        }
    } else if (name == QLatin1String("lifeCycle")) {
        for (const QXmlStreamAttributes attributes = xml.attributes(); const QXmlStreamAttribute &a : attributes)
            s.setValue(QLatin1String("lifeCycle") + a.name().toString(), a.value().toString());
    } else if (codedByAttribute.contains(name) && attributeCount() > 0) {
        s.setValue(codeField, firstAttribute());
    } else if (state.fields.contains(codeField) && attributeCount() > 0) {
        s.setValue(codeField, firstAttribute());
    } else if ((name == QLatin1String("productisSustainableReason") || name == QLatin1String("nameOfReferenceProduct"))
               && attributeCount() == 1) {
        const QString list = name + QLatin1String("List");
        Record entry = valueRecord(list, true, true);
        addTo(s, list, entry);
    } else if (name == QLatin1String("calculationDate")) {
        const QString value = text();
        // The parse only checks the date; unlike biocideEndDate it is stored as ddMMyyyy text, not
        // as a date value.
        const QDate date = QDate::fromString(value, QStringLiteral("ddMMyyyy"));
        if (date.isValid())
            s.setValue(name, date.toString(QStringLiteral("ddMMyyyy")));
        else
            error(dateError(name).arg(value), QStringLiteral("ARTIKEL/sustainability/pcf/calculationDate"), name);
    } else if (state.fields.contains(name) && name != QLatin1String("majorCostOrigin")) {
        s.setValue(name, text());
    }
    // Set last and for each element that gets this far, stored or not. A description below
    // upcycledProduct thus finds the context "upcycledProduct" and goes to the list
    // upcycledProductDesc.
    state.context = name;
}
