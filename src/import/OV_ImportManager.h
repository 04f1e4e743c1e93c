#pragma once

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTextCodec;

// Turns an import source file into rows of text fields. Short-lived: create
// one per job, connect its signals, call one read operation.
class OV_ImportManager : public QObject
{
    Q_OBJECT

public:
    explicit OV_ImportManager(QObject *parent = nullptr);

    // OV_CsvReader::readCsvFile with its errors and progress as signals.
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
    QString m_errorText;
    int m_errorId = 0;
};
