#pragma once
// Declarations the class-system link tables share: the cascading foreign
// keys to the class-system tables and the joins of values and translations.

#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableJoin.h"

#include <QString>
#include <QStringList>

namespace OV_ClassSystemJoins {

// A cascading foreign key per column, in the given order: "SystemId",
// "ClassId", "PropertyId" and "ValueId" each point at their own table.
void addCascadeKeys(OV_TableDef &def, const QStringList &columns);
// LEFT JOIN of "sys_class_system_values" on "ValueId".
OV_TableJoin valueJoin();
// LEFT JOIN of "sys_class_system_translations" on the source table's "TextId";
// its "SystemId" column read as systemIdType.
OV_TableJoin translationJoin(const QString &sourceTable, int systemIdType);

} // namespace OV_ClassSystemJoins
