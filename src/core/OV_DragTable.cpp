/*
 * Holds the random UUID that marks drags as this process's own.
 */
#include "core/OV_DragTable.h"

const QUuid &OV_DragKeys::processKey()
{
    static const QUuid key = QUuid::createUuid();
    return key;
}
