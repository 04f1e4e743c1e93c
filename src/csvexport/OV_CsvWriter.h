#pragma once

#include "csvexport/OV_CsvRow.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class QTextCodec;

// The CSV convention of the article exports: ";" between fields, CR LF after
// the last; a field holding ";" or a double quote is put in double quotes
// with its own quotes doubled; white space runs become one blank. Encodings
// "UTF8" (no byte-order mark), "ANSI(CP1252)" and "ISO8859-1", names matched
// without regard to case and with the usual spellings ("utf-8",
// "windows-1252", "iso-8859-1", "latin1"); an empty name is UTF-8.
namespace OV_CsvWriter {

enum class Encoding { Unknown, Utf8, Cp1252, Latin1 };

// The encoding of a name (see above); Unknown when the name is unknown.
Encoding encodingOf(const QString &name);

// The canonical name ("UTF8", "ANSI(CP1252)", "ISO8859-1") of an encoding
// name; empty when the name is unknown.
QString canonicalEncoding(const QString &name);

// One line's bytes; false (and nothing in out) for an unknown encoding.
bool encodeCsvLine(const QStringList &values, const QString &encoding, QByteArray &out);
bool encodeCsvLine(const QStringList &values, Encoding encoding, QByteArray &out);
// One field's bytes, without separator; nothing for an empty value. The
// encoding must be known.
void appendCsvField(QByteArray &out, const QString &value, Encoding encoding);

// A field as it is, unless it holds ";", a double quote, a line feed or a
// carriage return: then in double quotes with its own quotes doubled.
QString exactCsvField(const QString &value);
// One UTF-8 line of exactCsvField()s, ";" between them, CR LF after the last.
void appendExactCsvLine(const QStringList &values, QByteArray &out);

} // namespace OV_CsvWriter

// Writes one line. False, writing nothing, when the encoding is unknown.
bool writeCsvLine(QIODevice *device, const QStringList &values, const QString &encoding);
// The lines of one article of the main file: one line per leaf of the row
// tree, each carrying the cells of every record above it.
bool writeCsvRows(const OV_CsvRow &row, QIODevice *device, int columnCount, const QString &encoding);
// The lines of one article of a detail file: the leaf lines merged by
// position into as many lines as the list entered last has records, each
// field keeping its first non-empty value.
bool writeCsvRowsMerged(const OV_CsvRow &row, QIODevice *device, int columnCount,
                        const QString &encoding);

// The partial lines of a row tree (depth first, sub-row lists in filing
// order) and the size of the sub-row list entered last (0 without one).
QList<QStringList> flattenCsvRow(const OV_CsvRow &row, int columnCount, int *mergeCount = nullptr);
