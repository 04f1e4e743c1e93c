#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class OrveloItem;
class Orveloxml_XmlWriter;

// Writes the article sections whose shape the schema does not drive:
// regulation, sustainability, tradeItem and productModules, from the
// article's sub-record lists.
class Orveloxml_SectionWriter
{
public:
    explicit Orveloxml_SectionWriter(Orveloxml_XmlWriter &writer) : xml(writer) {}

    // Each from the entries of the article's list of that name
    // (RegulationList, SustainabilityList, TradeItemContactInformationList,
    // ProductModulesList).
    bool writeRegulationList(const QList<OrveloItem> &entries);
    bool writeSustainabilityList(const QList<OrveloItem> &entries);
    bool writeTradeItemContactInformationList(const QList<OrveloItem> &contacts);
    bool writeProductModulesList(const QList<OrveloItem> &modules);

    // True when one of the names holds a non-empty list or a non-empty value.
    static bool hasAnyContent(const OrveloItem &item, const QStringList &names);

private:
    void writeRegulation(const OrveloItem &entry);
    void writeBatteryInformation(const OrveloItem &entry);
    void writeBatteryDetail(const OrveloItem &battery);
    void writeRegulatory(const OrveloItem &entry);
    void writeGhs(const OrveloItem &entry);
    void writeSustainability(const OrveloItem &entry);
    void writePcf(const OrveloItem &entry);
    void writeMeasure(const OrveloItem &entry, const QString &element);
    void writeContact(const OrveloItem &contact);
    void writeContactAddress(const OrveloItem &address);

    void writeCodedElement(const OrveloItem &item, const QString &element, const QString &attribute);
    void writeCodedElements(const OrveloItem &item, const QStringList &elements);
    void writeCodedList(const OrveloItem &item, const QString &listName, const QString &element,
                        const QString &codeField, const QString &descList);
    void writeDescriptionsAndDocuments(const OrveloItem &item, const QString &element);
    // One element per entry: attribute locale from "LocaleId", text "Value".
    void writeDescriptions(const OrveloItem &item, const QString &listName, const QString &element);
    void writeTypedValues(const OrveloItem &item, const QString &listName, const QString &element,
                          const QString &defaultType);
    void writeFieldElements(const OrveloItem &item, const QStringList &elementsAndFields);
    bool writeOptionalTextElement(const QString &element, const QString &text,
                                  const QString &attribute = QString(), const QString &attributeValue = QString());

    Orveloxml_XmlWriter &xml;
};
