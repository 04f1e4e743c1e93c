/*
 * Merges collected messages into a translation file and reads such files back. addMessage fills
 * one list per context, with a key set beside it that keeps repeats out. saveFile loads an
 * existing file through readContexts, appends the collected messages it lacks and hands the result
 * to writeContexts. A failed read ends saveFile before anything is written, so a file that cannot
 * be parsed is not replaced.
 */
#include "gui/editor/OV_TranslationCreator.h"

#include "core/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

void OV_TranslationCreator::addMessage(const QString &source, const QString &context, const QString &comment)
{
    Message message;
    message.source = source;
    message.context = context;
    message.comment = comment;
    message.translationType = QStringLiteral("unfinished");
    if (m_messages.contains(message.key()))
        return;
    m_messages.insert(message.key());
    m_contexts[context].append(message);
}

// The target is assigned after a complete read, so on failure the caller's map keeps its former
// content.
bool OV_TranslationCreator::readTsFile(const QString &path, Contexts *contexts)
{
    OV_Result<Contexts> read = readContexts(path);
    if (!read)
        return false;
    *contexts = std::move(read).value();
    return true;
}

OV_Result<OV_TranslationCreator::Contexts> OV_TranslationCreator::readContexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(file.errorString());
    Contexts contexts;
    QXmlStreamReader xml(&file);
    bool sawTs = false;
    QString context;
    Message message;
    // Start elements drive the loop, while context and message carry the state from one to the
    // next. A reader error, such as a child element inside a text element, also ends the loop and
    // is reported below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            sawTs = true;
        } else if (name == QLatin1String("context")) {
            context.clear();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
            // The lookup enters the context even if no message follows, so an empty context
            // survives reading and writing.
            contexts[context];
        } else if (name == QLatin1String("message")) {
            // Starts afresh so that locations and comment of the previous message do not carry
            // over.
            message = Message();
            message.context = context;
        } else if (name == QLatin1String("location")) {
            message.locations.append({xml.attributes().value(QLatin1String("filename")).toString(),
                                      xml.attributes().value(QLatin1String("line")).toString()});
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The type has to be read first: readElementText moves the reader on to the end
            // element, which has no attributes.
            message.translationType = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
            // The translation closes a message.
            contexts[context].append(message);
        }
    }
    // Well-formed XML without a TS element gives no reader error, hence the separate flag.
    if (xml.hasError() || !sawTs)
        return OV_ResultError(xml.hasError() ? xml.errorString() : QStringLiteral("no translation file"));
    return contexts;
}

OV_Result<> OV_TranslationCreator::saveFile(const QString &path)
{
    Contexts out;
    // A missing file is no error; the merge then starts from nothing.
    if (QFileInfo::exists(path)) {
        OV_Result<Contexts> read = readContexts(path);
        if (!read)
            return read.error();
        out = std::move(read).value();
    }
    // Keys already in the file win: a message translated there is not joined by its unfinished
    // twin from m_contexts.
    QSet<QString> inFile;
    for (const QList<Message> &messages : std::as_const(out))
        for (const Message &message : messages)
            inFile.insert(message.key());
    for (auto it = m_contexts.constBegin(); it != m_contexts.constEnd(); ++it) {
        for (const Message &message : it.value()) {
            if (!inFile.contains(message.key()))
                out[it.key()].append(message);
        }
    }
    return writeContexts(path, out);
}

OV_Result<> OV_TranslationCreator::writeContexts(const QString &path, const Contexts &out)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("de_DE"));
    for (auto it = out.constBegin(); it != out.constEnd(); ++it) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), it.key());
        for (const Message &message : it.value()) {
            xml.writeStartElement(QStringLiteral("message"));
            for (const auto &[fileName, line] : message.locations) {
                // Attributes written after writeEmptyElement still belong to that element, until
                // the next one is written.
                xml.writeEmptyElement(QStringLiteral("location"));
                xml.writeAttribute(QStringLiteral("filename"), fileName);
                xml.writeAttribute(QStringLiteral("line"), line);
            }
            xml.writeTextElement(QStringLiteral("source"), message.source);
            if (!message.comment.isEmpty())
                xml.writeTextElement(QStringLiteral("comment"), message.comment);
            xml.writeStartElement(QStringLiteral("translation"));
            // A message read without a type, as finished ones are, goes out without the attribute
            // again.
            if (!message.translationType.isEmpty())
                xml.writeAttribute(QStringLiteral("type"), message.translationType);
            xml.writeCharacters(message.translation);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return saveFileContent(path, bytes);
}
