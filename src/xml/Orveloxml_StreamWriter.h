#pragma once

#include "xml/Orvelo_Header.h"
#include "xml/Xsd_Info.h"

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QXmlStreamWriter>

class QIODevice;

// Writes exchange XML documents: the prologue, the root ORVELOXML with its
// header KOPF, and the closing root tag. Either straight into a device or
// into a buffer that is flushed into a device.
class Orveloxml_StreamWriter : public QObject
{
    Q_OBJECT
public:
    explicit Orveloxml_StreamWriter(QObject *parent = nullptr);
    ~Orveloxml_StreamWriter() override;

    Xsd_Info schema;

    void setDevice(QIODevice *device);
    void setBufferedDevice(QIODevice *device);
    void setAutoFormatting(bool on) { formatting = on; }
    void setArticleMode(int mode) { articleMode = mode; }
    void setStarted(bool on) { started = on; }
    bool isStarted() const { return started; }

    void writeStart(const Orvelo_Header &header);
    void writeEnd();
    void flush();

    // A write error of the output device, kept from the first failure.
    bool hasError() const { return !error.isEmpty(); }
    QString errorText() const { return error; }

signals:
    void bytesAvailable(int bytes);
    void bytesWritten(int bytes);

private:
    void writeDocumentStart();
    void writeKopf(const Orvelo_Header &header);
    void writeSortiment(const Orvelo_Sortiment &sortiment);
    void writeLieferant(const Orvelo_Lieferant &lieferant);
    void writeAdresse(const Orvelo_Adresse &adresse);
    void writeZielsysteme(const Orvelo_Sortiment &sortiment);
    void writeAbo(const QString &element, const Orvelo_Sortiment &sortiment, int group);
    void writeAttributsgruppen(const Orvelo_Sortiment &sortiment);
    void writeFlags(const Orvelo_Sortiment &sortiment, int group);
    void writeOptional(const QString &element, const QString &text);
    void writeFlag(const QString &element, bool on);
    void checkError();

    QXmlStreamWriter xml;
    QByteArray buffer;
    QBuffer bufferDevice;
    QIODevice *bufferedDevice = nullptr;
    QIODevice *directDevice = nullptr;
    bool formatting = true;
    int articleMode = 0;
    bool started = false;
    QString error;
};
