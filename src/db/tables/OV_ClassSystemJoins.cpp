#include "db/tables/OV_ClassSystemJoins.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

namespace OV_ClassSystemJoins {

namespace {

struct KeyTarget
{
    const char *column;
    const char *table;
    const char *suffix;
};

const KeyTarget keyTargets[] = {
    {"SystemId", "sys_class_system", "_ClassSystem_fk_a1"},
    {"ClassId", "sys_class_system_classes", "_ClassClasses_fk_a1"},
    {"PropertyId", "sys_class_system_properties", "_ClassProperties_fk_a1"},
    {"ValueId", "sys_class_system_values", "_ClassValues_fk_a1"},
};

} // namespace

void addCascadeKeys(OV_TableDef &def, const QStringList &columns)
{
    for (const QString &column : columns) {
        for (const KeyTarget &target : keyTargets) {
            if (column == QLatin1String(target.column))
                OV_TableDeclaration::addCascadeKey(def, column, QString::fromLatin1(target.table),
                                                   QString::fromLatin1(target.suffix));
        }
    }
}

OV_TableJoin valueJoin()
{
    return OV_TableDeclaration::leftJoin(QStringLiteral("sys_class_system_values"), QStringLiteral("ValueId"),
                                         QStringLiteral("Id"),
                                         {{QStringLiteral("ValueCode"), QMetaType::QString},
                                          {QStringLiteral("Name"), QMetaType::QString},
                                          {QStringLiteral("TextId"), QMetaType::QString},
                                          {QStringLiteral("ValueId"), QMetaType::QString}});
}

OV_TableJoin translationJoin(const QString &sourceTable, int systemIdType)
{
    return OV_TableDeclaration::leftJoin(QStringLiteral("sys_class_system_translations"), QStringLiteral("TextId"),
                                         QStringLiteral("Id"),
                                         {{QStringLiteral("SystemId"), systemIdType},
                                          {QStringLiteral("Translation"), QMetaType::QString},
                                          {QStringLiteral("ISOLanguageCode"), QMetaType::QString}},
                                         sourceTable);
}

} // namespace OV_ClassSystemJoins
