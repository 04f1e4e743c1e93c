#pragma once
// ECLASS releases and their classes written through the class-system table
// objects (copies bound to the given connection), for the rule and
// group-system tests.

#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <utility>

namespace ReleaseSeed {

// A sys_class_system row; error or empty.
QString addRelease(const Orvelo_DB_Connection &connection, const QUuid &id, const QString &name, const QString &system, const QString &version);
// A class of the release with its name and translations (language, text);
// error or empty.
QString addClass(const Orvelo_DB_Connection &connection, const QUuid &systemId, const QString &code, const QString &name,
                 const QList<std::pair<QString, QString>> &translations = {});

} // namespace ReleaseSeed
