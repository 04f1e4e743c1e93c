#pragma once

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QByteArray;
class QTextCodec;

// Turns an import source file into rows of text fields. Short-lived: create
// one per job, connect its signals, call one read operation.
class OV_ImportManager : public QObject
{
    Q_OBJECT

public:
    explicit OV_ImportManager(QObject *parent = nullptr);

    // Plain CSV without quote handling: every separator splits, every CR or
    // LF ends a row. Each row (the header included) is inserted under the
    // text of its key column; rows with an empty key are left out and their
    // numbers (from 0) go to emptyKeyRows. Rows below firstRow and those in
    // rowsToIgnore are skipped. A null *codec is detected from the
    // byte-order mark (ISO 8859-1 without one) and stored back.
    // "\t" and "\\t" stand for TAB, "\\|" for "|".
    bool readCsvFile(const QString &fileName, const QString &separator,
                     QMultiHash<QString, QStringList> &rows, int keyColumn,
                     QTextCodec **codec, QList<int> *emptyKeyRows = nullptr,
                     int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>());

    void setError(const QString &text, int id);
    QString errorText() const;
    int errorId() const;

Q_SIGNALS:
    void s_error(const QString &error, int iErrorID);
    void kbytesToRead(int bytes);
    void kbytesRead(int bytesRead);

private:
    struct CsvTarget
    {
        QMultiHash<QString, QStringList> *rows;
        QList<int> *emptyKeyRows;
        int keyColumn;
        int firstRow;
        const QSet<int> *rowsToIgnore;
    };

    static QString separatorText(const QString &separator);
    bool readSource(const QString &fileName, QByteArray &bytes);
    void scanCsv(const QString &text, qsizetype byteCount, const QString &separator,
                 const CsvTarget &target);
    void finishCsvRow(QStringList &row, int rowNumber, const CsvTarget &target);

    QString m_errorText;
    int m_errorId = 0;
};
