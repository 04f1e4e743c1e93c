/*
 * Declares a token-loop reader that works on a stream reader and an article item owned by its
 * caller and takes a callback for errors. Its private records are held by unique pointers, and the
 * state structs for regulation and sustainability are passed by reference between the helpers.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class OrveloItem;
class QXmlStreamReader;

// Reads the article sections whose shape the schema does not describe
// (tradeItem, regulation, productModules, sustainability) with token loops,
// from their start element (just read) to their end element.
class Orveloxml_SectionReader
{
public:
    // message, object text, field name
    using ErrorSink = std::function<void(const QString &, const QString &, const QString &)>;

    Orveloxml_SectionReader(QXmlStreamReader &reader, const QStringList &path, ErrorSink errors);

    bool readTradeItemContactInformation(OrveloItem &article);
    bool readRegulationList(OrveloItem &article);
    bool readProductModules(OrveloItem &article);
    bool readSustainabilityList(OrveloItem &article);

    static QString capitalizeWords(const QString &text);

private:
    using Record = std::unique_ptr<OrveloItem>;

    // Only declared here, so their layout stays out of the header; code that creates one needs the
    // full definition.
    struct RegulationState;
    struct SustainabilityState;

    bool nextToken();
    QString text();
    QString firstAttribute() const;
    int attributeCount() const;
    void error(const QString &message, const QString &objectText, const QString &field);
    void errorHere(const QString &message, const QString &field);

    static Record create(const QString &dataDefId);
    // The record comes in as a non-const reference, so this call can change the caller's pointer.
    static void addTo(OrveloItem &parent, const QString &listName, Record &record);
    Record valueRecord(const QString &dataDefId, bool withLocale, bool trimLocale);

    void readContactAddress(OrveloItem &contact);
    void readRegulationStart(RegulationState &state);
    void readBatteryDetail(OrveloItem &regulation);
    void readSustainabilityStart(SustainabilityState &state);
    bool readSustainabilityRecord(SustainabilityState &state, const QString &name);
    OrveloItem *sustainabilityOwner(SustainabilityState &state) const;

    // A reference, not a copy: the stream reader must outlive this object, and tokens consumed
    // here are gone for the caller too.
    QXmlStreamReader &xml;
    QStringList basePath;
    QStringList open;
    ErrorSink sink;
};
