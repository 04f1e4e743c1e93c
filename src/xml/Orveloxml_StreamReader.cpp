#include "xml/Orveloxml_StreamReader.h"

#include <QIODevice>

namespace {

constexpr int EntityExpansionLimit = 4096;

bool flagValue(const QString &text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

} // namespace

Orveloxml_StreamReader::Orveloxml_StreamReader(QObject *parent)
    : QObject(parent)
    , schema(Xsd_Info::current())
{
}

Orveloxml_StreamReader::~Orveloxml_StreamReader() = default;

bool Orveloxml_StreamReader::read(QIODevice *device)
{
    xml.setDevice(device);
    if (device)
        emit bytesAvailable(int(device->bytesAvailable() / 1024));
    return readDocument();
}

bool Orveloxml_StreamReader::read(const QByteArray &data)
{
    xml.clear();
    xml.addData(data);
    return readDocument();
}

bool Orveloxml_StreamReader::readDocument()
{
    xml.setEntityExpansionLimit(EntityExpansionLimit);
    errorList.clear();
    path.clear();
    error.clear();
    if (!xml.readNextStartElement()) {
        if (!xml.hasError())
            xml.raiseError(tr("The document has no root element"));
        failWithParserError();
        return false;
    }
    if (xml.name() != QLatin1String("ORVELOXML")) {
        error = tr("The root element is %1, not ORVELOXML").arg(xml.name().toString());
        addError(error, xml.name().toString());
        return false;
    }
    const QString version = xml.attributes().value(QLatin1String("version")).toString();
    if (version != QLatin1String("2.0l")) {
        addError(version.isEmpty() ? tr("The document has no version")
                                   : tr("Unknown document version %1").arg(version),
                 QStringLiteral("ORVELOXML"), true);
    }
    readRoot();
    if (xml.hasError()) {
        failWithParserError();
        return false;
    }
    return true;
}

void Orveloxml_StreamReader::readRoot()
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("KOPF"))
            readKopf();
        else
            xml.skipCurrentElement();
        emit bytesRead(int(xml.characterOffset() / 1024));
    }
}

void Orveloxml_StreamReader::readKopf()
{
    path.append(QStringLiteral("KOPF"));
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("SORTIMENT")) {
            Orvelo_Sortiment sortiment = head.sortiment();
            readSortiment(sortiment);
            head.setSortiment(sortiment);
        } else if (Orvelo_Header::nameTable().contains(name)) {
            head.setElementValue(Orvelo_Header::nameTable().value(name), xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    path.removeLast();
}

void Orveloxml_StreamReader::readSortiment(Orvelo_Sortiment &sortiment)
{
    path.append(QStringLiteral("SORTIMENT"));
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("LIEFERANT")) {
            Orvelo_Lieferant lieferant = sortiment.lieferant();
            readLieferant(lieferant);
            sortiment.setLieferant(lieferant);
        } else if (name == QLatin1String("ZIELSYSTEME")) {
            readZielsysteme(sortiment);
        } else if (name == QLatin1String("ATTRIBUTSGRUPPEN")) {
            readFlagGroup(sortiment, Orvelo_Sortiment::AttributeGroups);
        } else if (Orvelo_Sortiment::nameTable().contains(name)) {
            sortiment.setElementValue(Orvelo_Sortiment::nameTable().value(name), xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    path.removeLast();
}

void Orveloxml_StreamReader::readLieferant(Orvelo_Lieferant &lieferant)
{
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("ADRESSE")) {
            Orvelo_Adresse adresse = lieferant.adresse();
            readAdresse(adresse);
            lieferant.setAdresse(adresse);
        } else {
            lieferant.setValue(name, xml.readElementText(QXmlStreamReader::SkipChildElements));
        }
    }
}

void Orveloxml_StreamReader::readAdresse(Orvelo_Adresse &adresse)
{
    while (xml.readNextStartElement())
        adresse.setValue(xml.name().toString(), xml.readElementText(QXmlStreamReader::SkipChildElements));
}

void Orveloxml_StreamReader::readZielsysteme(Orvelo_Sortiment &sortiment)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("DOWNLOAD"))
            readFlagGroup(sortiment, Orvelo_Sortiment::Download);
        else if (xml.name() == QLatin1String("ABO"))
            readFlagGroup(sortiment, Orvelo_Sortiment::Abo);
        else {
            const QString name = xml.name().toString();
            sortiment.setFlag(Orvelo_Sortiment::TargetSystems, name,
                              flagValue(xml.readElementText(QXmlStreamReader::SkipChildElements)));
            sortiment.setNumberedText(Orvelo_Sortiment::TargetSystems, name);
        }
    }
}

void Orveloxml_StreamReader::readFlagGroup(Orvelo_Sortiment &sortiment, int group)
{
    // Every flag keeps its value; the numbered text names the last element of
    // the group, which the import looks up among the stored target systems.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        sortiment.setFlag(group, name, flagValue(xml.readElementText(QXmlStreamReader::SkipChildElements)));
        sortiment.setNumberedText(group, name);
    }
}

void Orveloxml_StreamReader::addError(const QString &message, const QString &fieldName, bool warning)
{
    Orveloxml_ReadError e;
    e.message = message;
    e.objectText = path.join(QLatin1Char('/'));
    e.fieldName = fieldName;
    e.characterOffset = xml.characterOffset();
    e.lineNumber = xml.lineNumber();
    e.columnNumber = xml.columnNumber();
    e.warning = warning;
    errorList.append(e);
}

void Orveloxml_StreamReader::failWithParserError()
{
    error = tr("Line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
    addError(error, QString());
}
