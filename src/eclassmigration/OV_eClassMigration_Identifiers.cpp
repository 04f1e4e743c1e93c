#include "eclassmigration/OV_eClassMigration_Identifiers.h"

#include <QRegularExpression>

namespace OV_eClassMigration_Identifiers {

QStringList ruleKey(const QString &sourcePropertyCode, const QString &targetClassCode,
                    const QString &sourceClassCode)
{
    return QStringList{sourcePropertyCode, targetClassCode, sourceClassCode};
}

QString propertyCode(const QString &irdi)
{
    static const QRegularExpression pattern(QStringLiteral("[A-Z]{3}[0-9]{3}"));
    if (irdi.isEmpty())
        return QString();
    const QRegularExpressionMatch match = pattern.match(irdi);
    return match.hasMatch() ? match.captured(0) : QString();
}

QString attributeCode(const QString &attributeId)
{
    if (!attributeId.contains(QLatin1Char('#')))
        return attributeId;
    const QString code = propertyCode(attributeId);
    return code.isEmpty() ? attributeId : code;
}

QString versionStripped(const QString &irdi)
{
    constexpr qsizetype versionLength = 3;
    return irdi.size() < versionLength ? QString() : irdi.left(irdi.size() - versionLength);
}

} // namespace OV_eClassMigration_Identifiers
