/*
 * Maps each glyph to a theme icon with a bundled PNG as fallback; a value outside the enum gives a
 * null icon.
 */
#include "gui/widgets/OV_Icons.h"

#include <QString>

namespace OV_Icons {

QIcon icon(Glyph glyph)
{
    switch (glyph) {
    case Duplicate:
        return QIcon::fromTheme(QStringLiteral("edit-copy"), QIcon(QStringLiteral(":/images/Icons/other/copy.png")));
    case Delete:
        return QIcon::fromTheme(QStringLiteral("edit-delete"),
                                QIcon(QStringLiteral(":/images/Icons/other/delete.png")));
    }
    return QIcon();
}

} // namespace OV_Icons
