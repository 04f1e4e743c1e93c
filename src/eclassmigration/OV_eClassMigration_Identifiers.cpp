/*
 * Builds rule keys and takes codes out of identifiers, handing the search for property codes to
 * OV_eClassValueFile.
 */
#include "eclassmigration/OV_eClassMigration_Identifiers.h"

#include "import/eclass/OV_eClassValueFile.h"

namespace OV_eClassMigration_Identifiers {

QStringList ruleKey(const QString &sourcePropertyCode, const QString &targetClassCode,
                    const QString &sourceClassCode)
{
    // The position is part of the key: the same codes in another order do not match.
    return QStringList{sourcePropertyCode, targetClassCode, sourceClassCode};
}

QString propertyCode(const QString &irdi)
{
    return OV_eClassValueFile::propertyCode(irdi);
}

QString attributeCode(const QString &attributeId)
{
    return OV_eClassValueFile::attributeCode(attributeId);
}

QString versionStripped(const QString &irdi)
{
    // Cuts by length alone, without checking that the end is a version.
    constexpr qsizetype versionLength = 3;
    return irdi.size() < versionLength ? QString() : irdi.left(irdi.size() - versionLength);
}

} // namespace OV_eClassMigration_Identifiers
