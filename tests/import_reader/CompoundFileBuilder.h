#pragma once
// Writes small compound files (OLE2) for the tests: streams below 4096 bytes
// in the mini stream, the others in sectors of their own; version 3 (512-byte
// sectors) or 4 (4096); extra allocation table sectors on request, so that
// more than 109 need the DIFAT chain.

#include <QByteArray>
#include <QList>
#include <QString>

namespace CompoundFileBuilder {

struct Stream
{
    QString name;
    QByteArray data;
};

QByteArray build(const QList<Stream> &streams, int sectorShift = 9, int minFatSectors = 0);

// The data of the stream of that name in a file build() wrote, or in one of
// the committed fixtures (their streams are all in sectors of their own).
QByteArray stream(const QByteArray &file, const QString &name);

} // namespace CompoundFileBuilder
