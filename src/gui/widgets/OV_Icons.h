#pragma once

#include <QIcon>

// Icons of the glyph buttons: the desktop theme's icon when it has one,
// else the drawn one from the resources.
namespace OV_Icons {

enum Glyph { Duplicate, Delete };

QIcon icon(Glyph glyph);

} // namespace OV_Icons
