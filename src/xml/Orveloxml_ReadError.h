#pragma once

#include <QString>

// One problem found while reading an exchange document: where it was found
// (stream offset, line, column, the open elements joined with "/"), the
// element concerned and, inside an article, the article's EAN.
class Orveloxml_ReadError
{
public:
    QString message;
    QString objectText;
    QString fieldName;
    QString ean;
    qint64 characterOffset = 0;
    qint64 lineNumber = 0;
    qint64 columnNumber = 0;
    // Error type -1: an error; a warning leaves the reading successful.
    int errorType = -1;
    bool warning = false;
};
