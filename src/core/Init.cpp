#include "core/Init.h"

#include <QMetaType>
#include <QVector>

namespace Itemvault {

void initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

} // namespace Itemvault
