#pragma once
// Runs one dictionary import (OV_EClassDictionaryImport) on a thread of its
// own with a connection cloned from the given one. Progress and the end
// arrive as signals (queued to the job's thread); cancel() asks the import
// to stop, which then writes nothing.

#include "db/Orvelo_DB_Connection.h"
#include "import/eclass/OV_EClassDictionaryImport.h"

#include <QString>
#include <QThread>

#include <atomic>

class OV_EClassDictionaryImportJob : public QThread
{
    Q_OBJECT
public:
    OV_EClassDictionaryImportJob(const Orvelo_DB_Connection &connection, const QString &fileName,
                                 QObject *parent = nullptr);
    ~OV_EClassDictionaryImportJob() override;

    void cancel() { m_cancelled = true; }
    // Valid once the thread has finished.
    const OV_EClassDictionaryImportResult &result() const { return m_result; }
    bool succeeded() const { return m_ok; }

Q_SIGNALS:
    void progressTextChanged(QString text);
    void progressMaximum(int maximum);
    void progressValueChanged(int value);

protected:
    void run() override;

private:
    Orvelo_DB_Connection m_connection;
    QString m_fileName;
    std::atomic_bool m_cancelled{false};
    OV_EClassDictionaryImportResult m_result;
    bool m_ok = false;
};
