#pragma once

#include "xml/Orvelo_Header.h"
#include "xml/Orveloxml_ReadError.h"
#include "xml/Xsd_Info.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QXmlStreamReader>

class QIODevice;

// Reads an exchange XML document in one forward pass: the header KOPF with
// its assortment, and a list of reading errors with their positions.
class Orveloxml_StreamReader : public QObject
{
    Q_OBJECT
public:
    explicit Orveloxml_StreamReader(QObject *parent = nullptr);
    ~Orveloxml_StreamReader() override;

    Xsd_Info schema;

    // False for a document that is not well-formed or whose root is not
    // ORVELOXML; what was read before stays in the results.
    bool read(QIODevice *device);
    bool read(const QByteArray &data);

    const Orvelo_Header &header() const { return head; }
    const QList<Orveloxml_ReadError> &errors() const { return errorList; }
    QString errorText() const { return error; }

signals:
    void bytesAvailable(int kilobytes);
    void bytesRead(int kilobytes);

private:
    bool readDocument();
    void readRoot();
    void readKopf();
    void readSortiment(Orvelo_Sortiment &sortiment);
    void readLieferant(Orvelo_Lieferant &lieferant);
    void readAdresse(Orvelo_Adresse &adresse);
    void readZielsysteme(Orvelo_Sortiment &sortiment);
    void readFlagGroup(Orvelo_Sortiment &sortiment, int group);
    void addError(const QString &message, const QString &fieldName, bool warning = false);
    void failWithParserError();

    QXmlStreamReader xml;
    Orvelo_Header head;
    QList<Orveloxml_ReadError> errorList;
    QStringList path;
    QString error;
};
