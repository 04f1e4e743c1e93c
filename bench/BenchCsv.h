#pragma once

// What the CSV benchmarks' raw writers share: a field written by the
// export's CSV convention, and the check that the export wrote the raw
// writer's bytes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>

// A field by the export's CSV convention: white space runs as one blank, a
// field with ";" or a double quote in double quotes, its quotes doubled.
inline void benchWriteCsvField(QTextStream &out, const QString &value)
{
    QString text = value.simplified();
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"'))) {
        out << text;
        return;
    }
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    out << '"' << text << '"';
}

inline QByteArray benchFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when both files hold the same bytes (anyOrder: the same lines in
// any order), else the first line where they differ.
inline QString benchFileDifference(const QString &path, const QString &rawPath, bool anyOrder = false)
{
    QList<QByteArray> lines = benchFileBytes(path).split('\n');
    QList<QByteArray> raw = benchFileBytes(rawPath).split('\n');
    if (anyOrder) {
        std::sort(lines.begin(), lines.end());
        std::sort(raw.begin(), raw.end());
    }
    for (qsizetype i = 0; i < std::max(lines.size(), raw.size()); ++i) {
        const QByteArray line = lines.value(i);
        if (line != raw.value(i))
            return QStringLiteral("line %1: \"%2\", raw \"%3\"")
                .arg(i + 1)
                .arg(QString::fromUtf8(line.trimmed()), QString::fromUtf8(raw.value(i).trimmed()));
    }
    return QString();
}
