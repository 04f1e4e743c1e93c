#pragma once

#include <QString>

// The program's version and the database version it works with.
namespace OV_Version {
inline const QString program = QStringLiteral("5.21.0.373");
inline constexpr int database = 1;
} // namespace OV_Version
