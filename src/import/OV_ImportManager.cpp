#include "import/OV_ImportManager.h"

#include "core/OV_CsvReader.h"

OV_ImportManager::OV_ImportManager(QObject *parent)
    : QObject(parent)
{
}

void OV_ImportManager::setError(const QString &text, int id)
{
    m_errorText = text;
    m_errorId = id;
    emit s_error(text, id);
}

QString OV_ImportManager::errorText() const
{
    return m_errorText;
}

int OV_ImportManager::errorId() const
{
    return m_errorId;
}

bool OV_ImportManager::readCsvFile(const QString &fileName, const QString &separator,
                                   QMultiHash<QString, QStringList> &rows, int keyColumn,
                                   QTextCodec **codec, QList<int> *emptyKeyRows,
                                   int firstRow, const QSet<int> &rowsToIgnore)
{
    OV_CsvReader reader;
    reader.setErrorHandler([this](const QString &text, int id) { setError(text, id); });
    reader.setProgressHandlers([this](int bytes) { emit kbytesToRead(bytes); },
                               [this](int bytes) { emit kbytesRead(bytes); });
    return reader.readCsvFile(fileName, separator, rows, keyColumn, codec, emptyKeyRows, firstRow,
                              rowsToIgnore);
}
