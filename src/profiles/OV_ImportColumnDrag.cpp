/*
 * Carries dragged definitions between models without serialising them. mimeData() stores the rows
 * in a process-wide table and puts the bytes that the table writes to the stream into the mime
 * data; read() uses those bytes to find the entry again. An entry counts only while its source
 * object exists and when its format matches the one read.
 */
#include "profiles/OV_ImportColumnDrag.h"

#include "core/OV_DragTable.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QObject>
#include <QPointer>

namespace {

struct ImportColumnDrag
{
    // Becomes null when the source model is destroyed, which is how read() tells that a drag is
    // stale.
    QPointer<const QObject> source;
    QString format;
    QList<OV_ImportColumnDef> rows;
};

OV_DragTable<ImportColumnDrag> &importColumnDrags()
{
    static OV_DragTable<ImportColumnDrag> drags;
    return drags;
}

} // namespace

QString OV_ImportColumnDrag::columnMimeType() { return QStringLiteral("ovColumnDef"); }
QString OV_ImportColumnDrag::constMimeType() { return QStringLiteral("ovConstDef"); }

QMimeData *OV_ImportColumnDrag::mimeData(const QString &format, const QObject *source,
                                         const QList<OV_ImportColumnDef> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    importColumnDrags().remember(ImportColumnDrag{source, format, rows}, out);
    auto *mime = new QMimeData;
    mime->setData(format, bytes);
    return mime;
}

bool OV_ImportColumnDrag::read(const QMimeData *data, QList<OV_ImportColumnDef> *rows, QString *format)
{
    // Cleared first, so each failing return leaves the caller with no rows; rows must not be null.
    rows->clear();
    if (!data)
        return false;
    const QString chosen = data->hasFormat(constMimeType())    ? constMimeType()
                           : data->hasFormat(columnMimeType()) ? columnMimeType()
                                                               : QString();
    if (chosen.isEmpty())
        return false;
    QDataStream in(data->data(chosen));
    const ImportColumnDrag *drag = importColumnDrags().find(in);
    // The key must have been given out for this format by a model still there.
    if (!drag || !drag->source || drag->format != chosen)
        return false;
    *rows = drag->rows;
    if (format)
        *format = chosen;
    // A drag remembered with no rows reads as false, although format has been set by then.
    return !rows->isEmpty();
}
