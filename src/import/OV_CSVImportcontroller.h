#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTextCodec;

// Reads a delimited text file (dictionary releases and similar lists) into
// rows of fields. Rows whose field count differs from the first row's are
// left out and counted.
class OV_CSVImportcontroller : public QObject
{
    Q_OBJECT

public:
    explicit OV_CSVImportcontroller(QObject *parent = nullptr);

    // The first non-empty line (usually the header) is the first row and
    // sets the field count. Lines empty after trimming are passed over.
    // Without a codec a byte-order mark decides, else the local 8-bit codec.
    // The separator is text ("\t" and "\\t" stand for TAB), never a pattern.
    bool readCsvFile(const QString &path, const QString &separator, QList<QStringList> &rows,
                     QTextCodec *codec = nullptr);

    void setError(const QString &text, int id);
    QString errorText() const { return m_errorText; }
    int errorId() const { return m_errorId; }
    // Lines of the last read left out for their field count.
    int droppedRows() const { return m_droppedRows; }

Q_SIGNALS:
    void s_error(const QString &error, int iErrorID);

private:
    QString m_errorText;
    int m_errorId = -1;
    int m_droppedRows = 0;
};
