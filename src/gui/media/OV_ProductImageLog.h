#pragma once

#include <QFile>
#include <QString>
#include <QTextStream>

#include <memory>

// The log file of a product-format image run: a folder of its own under the
// internal logs, one file per run named by the start time.
class OV_ProductImageLog
{
public:
    // The folder (made when missing) of the area under the internal logs.
    static QString folder(const QString &area);
    // Opens folder/<name><start time>.txt; false when it cannot.
    bool open(const QString &folder, const QString &name);
    void write(const QString &line);
    void close();
    bool isOpen() const { return m_file && m_file->isOpen(); }
    QString fileName() const { return m_file ? m_file->fileName() : QString(); }

private:
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
};
