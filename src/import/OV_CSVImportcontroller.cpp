/*
 * Reads a whole delimited file, decodes it and appends to the caller's list the rows that are as
 * wide as the first non-empty one. Failures go through setError, which stores text and id before
 * it emits s_error, so a slot can already query them.
 */
#include "import/OV_CSVImportcontroller.h"

#include "core/OV_CsvReader.h"

#include <QFile>
#include <QTextCodec>

OV_CSVImportcontroller::OV_CSVImportcontroller(QObject *parent)
    : QObject(parent)
{
}

void OV_CSVImportcontroller::setError(const QString &text, int id)
{
    m_errorText = text;
    m_errorId = id;
    emit s_error(text, id);
}

bool OV_CSVImportcontroller::readCsvFile(const QString &path, const QString &separator,
                                         QList<QStringList> &rows, QTextCodec *codec)
{
    m_droppedRows = 0;
    if (!QFile::exists(path)) {
        setError(tr("csv file \" %1 \" not found !").arg(path), 1);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(path, 2);
        return false;
    }
    const QString text = OV_CsvReader::decode(file.readAll(), codec, QTextCodec::codecForLocale());

    // -1 means that no row has set the width yet. After a header of 3 fields, a row of 2 or 4 is
    // only counted.
    qsizetype expected = -1;
    OV_CsvReader reader;
    reader.scanImport(text, separator, false, [&](QStringList &row, int) {
        // Tested before the width is set: a blank line at the top would otherwise fix it at 1.
        if (row.size() == 1 && row.constFirst().isEmpty())
            return true;
        if (expected < 0)
            expected = row.size();
        if (row.size() == expected)
            rows.append(row);
        else
            ++m_droppedRows;
        return true;
    });
    return true;
}
