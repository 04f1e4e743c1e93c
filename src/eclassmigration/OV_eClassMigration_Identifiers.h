#pragma once
// Identifiers the attribute migration matches rules and properties by: the
// rule key of a property in a pair of classes, the property code inside an
// IRDI and the IRDI without its version.

#include <QString>
#include <QStringList>

namespace OV_eClassMigration_Identifiers {

// [source property code, target class code, source class code].
QStringList ruleKey(const QString &sourcePropertyCode, const QString &targetClassCode,
                    const QString &sourceClassCode);

// The first three capitals followed by three digits ("AAA123" in
// "0173-1#02-AAA123#005"); empty when the IRDI holds none.
QString propertyCode(const QString &irdi);

// The property code an attribute row's AttributeId names: the text itself,
// or the code inside it when it is an IRDI (stored attributes hold either).
QString attributeCode(const QString &attributeId);

// The IRDI without its last three characters (its version):
// "0173-1#02-AAA005#005" gives "0173-1#02-AAA005#". Shorter texts give "".
QString versionStripped(const QString &irdi);

} // namespace OV_eClassMigration_Identifiers
