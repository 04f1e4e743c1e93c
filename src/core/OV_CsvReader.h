#pragma once

#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QTextCodec;

// The system's CSV row reader: built-in lists and the import read files
// through it. Plain CSV without quote handling: every separator splits, every
// CR or LF ends a row.
class OV_CsvReader
{
public:
    // Called with the text and the id of every error as it happens.
    using ErrorHandler = std::function<void(const QString &text, int id)>;
    // Called with the byte count of the source once before the scan
    // (total), then with the position reached a few times during it.
    using ProgressHandler = std::function<void(int bytes)>;

    void setErrorHandler(const ErrorHandler &handler) { m_onError = handler; }
    void setProgressHandlers(const ProgressHandler &total, const ProgressHandler &read);

    // Each row (the header included) is inserted under the text of its key
    // column; rows with an empty key are left out and their numbers (from 0)
    // go to emptyKeyRows. Rows below firstRow and those in rowsToIgnore are
    // skipped. A null *codec is detected from the byte-order mark
    // (ISO 8859-1 without one) and stored back.
    // "\t" and "\\t" stand for TAB, "\\|" for "|".
    bool readCsvFile(const QString &fileName, const QString &separator,
                     QMultiHash<QString, QStringList> &rows, int keyColumn,
                     QTextCodec **codec, QList<int> *emptyKeyRows = nullptr,
                     int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>());

    QString errorText() const { return m_errorText; }
    int errorId() const { return m_errorId; }

    static QString separatorText(const QString &separator);

private:
    struct CsvTarget
    {
        QMultiHash<QString, QStringList> *rows;
        QList<int> *emptyKeyRows;
        int keyColumn;
        int firstRow;
        const QSet<int> *rowsToIgnore;
    };

    void setError(const QString &text, int id);
    void reportRead(qsizetype bytes) const;
    bool readSource(const QString &fileName, QByteArray &bytes);
    void scanCsv(const QString &text, qsizetype byteCount, const QString &separator,
                 const CsvTarget &target);
    void finishCsvRow(QStringList &row, int rowNumber, const CsvTarget &target);

    ErrorHandler m_onError;
    ProgressHandler m_onTotal;
    ProgressHandler m_onRead;
    QString m_errorText;
    int m_errorId = 0;
};
