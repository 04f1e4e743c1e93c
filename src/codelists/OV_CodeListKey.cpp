/*
 * Converts UUIDs to key texts and back; read() ignores the two characters text() appends, so a
 * written key reads back unchanged.
 */
#include "codelists/OV_CodeListKey.h"

#include "core/Uuid.h"

namespace OV_CodeListKey {

QString text(const QUuid &key)
{
    return uuidToString(key) + QString(2, QChar(u'\0'));
}

QUuid read(const QString &text)
{
    QStringView view(text);
    if (view.startsWith(QLatin1Char('{')))
        view = view.mid(1);
    if (view.size() < 36)
        return QUuid();
    return QUuid::fromString(view.left(36));
}

} // namespace OV_CodeListKey
