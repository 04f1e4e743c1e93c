/*
 * Compiles the schema from the Qt resource, parses the document and validates it, freeing each
 * libxml2 object on the way. Messages from all three steps reach the caller's list through
 * collectError, so errors must not be null.
 */
#include "XsdValidation.h"

#include <QFile>
#include <QString>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

namespace {

void collectError(void *userData, const xmlError *error)
{
    static_cast<QStringList *>(userData)->append(
        QStringLiteral("line %1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed()));
}

// The callback's parameter type differs between libxml2 2.9 and 2.12.
xmlStructuredErrorFunc errorCollector()
{
    return reinterpret_cast<xmlStructuredErrorFunc>(&collectError);
}

} // namespace

bool validateAgainstExchangeSchema(const QByteArray &document, QStringList *errors)
{
    QFile file(QStringLiteral(":/files/OrveloSchema.xsd"));
    if (!file.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("schema resource missing"));
        return false;
    }
    const QByteArray xsd = file.readAll();
    xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size()));
    xmlSchemaSetParserStructuredErrors(pctxt, errorCollector(), errors);
    xmlSchemaPtr schema = xmlSchemaParse(pctxt);
    xmlSchemaFreeParserCtxt(pctxt);
    if (!schema)
        return false;
    // xmlReadMemory takes no handler, so libxml2's global one is set for this call and cleared
    // afterwards; otherwise it would keep pointing at the caller's list.
    xmlSetStructuredErrorFunc(errors, errorCollector());
    xmlDocPtr doc = xmlReadMemory(document.constData(), int(document.size()), "document.xml", "UTF-8",
                                  XML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    bool valid = false;
    if (doc) {
        xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vctxt, errorCollector(), errors);
        // Zero means valid; a positive result is a validation error and -1 an internal one, so
        // both give false.
        valid = xmlSchemaValidateDoc(vctxt, doc) == 0;
        xmlSchemaFreeValidCtxt(vctxt);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    return valid;
}
