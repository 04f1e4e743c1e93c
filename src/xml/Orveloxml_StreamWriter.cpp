#include "xml/Orveloxml_StreamWriter.h"

#include <QIODevice>

namespace {
constexpr int BufferReserve = 2621440;
}

Orveloxml_StreamWriter::Orveloxml_StreamWriter(QObject *parent)
    : QObject(parent)
    , schema(Xsd_Info::current())
{
    xml.setAutoFormattingIndent(-1);
}

Orveloxml_StreamWriter::~Orveloxml_StreamWriter() = default;

void Orveloxml_StreamWriter::setDevice(QIODevice *device)
{
    bufferedDevice = nullptr;
    directDevice = device;
    xml.setDevice(device);
}

void Orveloxml_StreamWriter::setBufferedDevice(QIODevice *device)
{
    bufferedDevice = device;
    directDevice = nullptr;
    bufferDevice.close();
    buffer.clear();
    buffer.reserve(BufferReserve);
    bufferDevice.setBuffer(&buffer);
    bufferDevice.open(QIODevice::WriteOnly);
    xml.setDevice(&bufferDevice);
}

void Orveloxml_StreamWriter::writeStart(const Orvelo_Header &header)
{
    writeDocumentStart();
    writeKopf(header);
    started = true;
    checkError();
}

void Orveloxml_StreamWriter::writeEnd()
{
    xml.writeEndElement();
    xml.writeEndDocument();
    flush();
    checkError();
}

void Orveloxml_StreamWriter::flush()
{
    if (!bufferedDevice || buffer.isEmpty())
        return;
    const qint64 written = bufferedDevice->write(buffer);
    if (written != buffer.size() && error.isEmpty()) {
        error = tr("Write error: %1").arg(bufferedDevice->errorString());
    }
    buffer.clear();
    bufferDevice.seek(0);
}

void Orveloxml_StreamWriter::checkError()
{
    if (!error.isEmpty())
        return;
    if (xml.hasError()) {
        QIODevice *target = directDevice ? directDevice : &bufferDevice;
        error = tr("Write error: %1").arg(target->errorString());
    }
}

void Orveloxml_StreamWriter::writeDocumentStart()
{
    xml.setAutoFormatting(formatting);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeDTD(QStringLiteral("<!DOCTYPE ORVELOXML SYSTEM \"OrveloXML.dtd\">"));
    xml.writeComment(QStringLiteral("Itemvault 4.0"));
    xml.writeStartElement(QStringLiteral("ORVELOXML"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0l"));
}

void Orveloxml_StreamWriter::writeKopf(const Orvelo_Header &header)
{
    xml.writeStartElement(QStringLiteral("KOPF"));
    xml.writeTextElement(QStringLiteral("GENERATORINFO"), header.generatorInfo());
    xml.writeTextElement(QStringLiteral("KATALOG_NAME"), header.katalogName());
    xml.writeTextElement(QStringLiteral("ABSENDER"), header.absender());
    xml.writeTextElement(QStringLiteral("EMPFAENGER"), header.empfaenger());
    const QDateTime created = header.erstellungsZeitpunkt();
    xml.writeTextElement(QStringLiteral("DATUM_ERSTELLUNG"), created.toString(Orvelo_Header::dateFormat()));
    xml.writeTextElement(QStringLiteral("UHRZEIT_ERSTELLUNG"), created.toString(Orvelo_Header::timeFormat()));
    xml.writeTextElement(QStringLiteral("DATENAUSTAUSCHREFERENZ"),
                         QString::number(header.datenaustauschReferenz()));
    xml.writeTextElement(QStringLiteral("ABGABEWAEHRUNG"), header.abgabewaehrung());
    writeSortiment(header.sortiment());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeSortiment(const Orvelo_Sortiment &sortiment)
{
    xml.writeStartElement(QStringLiteral("SORTIMENT"));
    xml.writeTextElement(QStringLiteral("SORTIMENTSID"), sortiment.sortimentsId());
    xml.writeTextElement(QStringLiteral("HERSTELLERKUERZEL"), sortiment.herstellerKuerzel());
    xml.writeTextElement(QStringLiteral("SORTIMENTSKURZNAME"), sortiment.sortimentsKurzname());
    xml.writeTextElement(QStringLiteral("LAND"), sortiment.land());
    xml.writeTextElement(QStringLiteral("SORTIMENTSILN"), sortiment.sortimentsIln());
    xml.writeTextElement(QStringLiteral("EXPORTILN"), sortiment.exportIln());
    if (!sortiment.supplierKey().isEmpty())
        writeLieferant(sortiment.lieferant());
    writeZielsysteme(sortiment);
    writeAttributsgruppen(sortiment);
    writeFlag(QStringLiteral("GHSORTIMENT"), sortiment.ghSortiment());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeLieferant(const Orvelo_Lieferant &lieferant)
{
    xml.writeStartElement(QStringLiteral("LIEFERANT"));
    writeOptional(QStringLiteral("ANSPRECHPARTNER"), lieferant.ansprechpartner());
    writeOptional(QStringLiteral("TELEFON"), lieferant.telefon());
    writeOptional(QStringLiteral("EMAIL"), lieferant.email());
    writeAdresse(lieferant.adresse());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeAdresse(const Orvelo_Adresse &adresse)
{
    if (adresse.isEmpty()) {
        xml.writeEmptyElement(QStringLiteral("ADRESSE"));
        return;
    }
    xml.writeStartElement(QStringLiteral("ADRESSE"));
    writeOptional(QStringLiteral("NAME_1"), adresse.name1());
    writeOptional(QStringLiteral("NAME_2"), adresse.name2());
    writeOptional(QStringLiteral("STRASSE"), adresse.strasse());
    writeOptional(QStringLiteral("PLZ"), adresse.plz());
    writeOptional(QStringLiteral("ORT"), adresse.ort());
    writeOptional(QStringLiteral("LAND"), adresse.land());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeZielsysteme(const Orvelo_Sortiment &sortiment)
{
    xml.writeStartElement(QStringLiteral("ZIELSYSTEME"));
    writeFlags(sortiment, Orvelo_Sortiment::TargetSystems);
    writeAbo(QStringLiteral("DOWNLOAD"), sortiment, Orvelo_Sortiment::Download);
    writeAbo(QStringLiteral("ABO"), sortiment, Orvelo_Sortiment::Abo);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeAbo(const QString &element, const Orvelo_Sortiment &sortiment, int group)
{
    xml.writeStartElement(element);
    writeFlags(sortiment, group);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeAttributsgruppen(const Orvelo_Sortiment &sortiment)
{
    xml.writeStartElement(QStringLiteral("ATTRIBUTSGRUPPEN"));
    writeFlags(sortiment, Orvelo_Sortiment::AttributeGroups);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeFlags(const Orvelo_Sortiment &sortiment, int group)
{
    for (const QString &element : Orvelo_Sortiment::flagElements(group))
        writeFlag(element, sortiment.flag(group, element));
}

void Orveloxml_StreamWriter::writeOptional(const QString &element, const QString &text)
{
    if (!text.isEmpty())
        xml.writeTextElement(element, text);
}

void Orveloxml_StreamWriter::writeFlag(const QString &element, bool on)
{
    xml.writeTextElement(element, on ? QStringLiteral("true") : QStringLiteral("false"));
}
