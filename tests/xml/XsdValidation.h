#pragma once

#include <QByteArray>
#include <QStringList>

// Validates a document against the built-in exchange schema with libxml2.
// True when the document is well-formed and valid; the reasons otherwise.
bool validateAgainstExchangeSchema(const QByteArray &document, QStringList *errors);
