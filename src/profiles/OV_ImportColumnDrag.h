#pragma once
// Drags of import column rows ("ovColumnDef") and constant rows
// ("ovConstDef"): the payload carries only this process's drag keys; the
// dragged rows stay in the drag table (core/OV_DragTable). A drop reads
// them back while the dragging model lives.

#include "import/OV_ImportColumnDef.h"

#include <QList>
#include <QString>

class QMimeData;
class QObject;

namespace OV_ImportColumnDrag {

QString columnMimeType();
QString constMimeType();

// A drag of the rows under the format, from the source model.
QMimeData *mimeData(const QString &format, const QObject *source, const QList<OV_ImportColumnDef> &rows);
// The rows of a known drag of this process; "ovConstDef" wins when the data
// holds both formats. False (and no rows) for anything else.
bool read(const QMimeData *data, QList<OV_ImportColumnDef> *rows, QString *format = nullptr);

} // namespace OV_ImportColumnDrag
