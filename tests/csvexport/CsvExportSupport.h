#pragma once
// Mapping entries, in-memory articles and file reading for the CSV export
// tests.

#include "core/items/ORVMapEntry.h"
#include "core/items/Orvelo_Artikel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CsvExportSupport {

// An export mapping entry for a column path at a column.
ORVMapEntry column(const QString &path, int column);
// Entries numbered 0, 1, 2, ... in list order, as export mappings are.
QList<ORVMapEntry> mapping(const QStringList &paths);

Orvelo_Artikel article(const QString &ean, const QString &name = QString());
// A detail record of a data definition with values by field name.
OrveloItem record(const QString &dataDefId, const QList<std::pair<QString, QVariant>> &values);
void setList(OrveloItem &item, const QString &dataDefId, const QList<OrveloItem> &records);

// One classification of a class system with its attributes, one value each.
struct Classification
{
    QString system;
    QString group;
    QStringList attributes;
    QStringList values;
};
void classify(OrveloItem &article, const QList<Classification> &classifications);

// The lines of a file (CR LF separated), decoded as UTF-8; the trailing
// empty piece dropped.
QStringList fileLines(const QString &path);
QByteArray fileBytes(const QString &path);

// Registers languages for language ids (code per id) once per process;
// the ids of the given codes.
QList<int> languageIds(const QStringList &codes);

} // namespace CsvExportSupport
