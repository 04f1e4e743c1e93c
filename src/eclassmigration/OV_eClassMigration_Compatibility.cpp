/*
 * Compares the length, data type and unit of two properties one after another and collects a
 * message for each mismatch, so a single check can report up to three reasons. No state is kept
 * between calls; the table of compatible types comes in as an argument. Empty texts are compared
 * as the word EMPTY, which fits anything as a target but not as a source.
 */
#include "eclassmigration/OV_eClassMigration_Compatibility.h"

#include <QCoreApplication>

namespace OV_eClassMigration_Compatibility {

namespace {

QString tr(const char *text)
{
    // The context and the text together form the translation key, so changing either without the
    // translation files makes the lookup miss and shows the untranslated text.
    return QCoreApplication::translate("OV_eClassMigration_Attributes", text);
}

QString compatOrEmptyWord(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("EMPTY") : text;
}

bool compatTakesAnyType(const QString &targetType)
{
    return targetType == QLatin1String("STRING") || targetType == QLatin1String("STRING_TRANSLATABLE")
           || targetType == QLatin1String("EMPTY");
}

} // namespace

// The table is one-way: INTEGER lists REAL, but REAL does not list INTEGER.
QHash<QString, QStringList> dataTypeFamilies()
{
    QHash<QString, QStringList> families;
    families.insert(QStringLiteral("INTEGER"),
                    {QStringLiteral("INTEGER_COUNT"), QStringLiteral("INTEGER_MEASURE"), QStringLiteral("INTEGER_CURRENCY"),
                     QStringLiteral("REAL"), QStringLiteral("REAL_MEASURE"), QStringLiteral("REAL_CURRENCY"),
                     QStringLiteral("REAL_COUNT"), QStringLiteral("RATIONAL"), QStringLiteral("RATIONAL_MEASURE")});
    families.insert(QStringLiteral("REAL"), {QStringLiteral("REAL_MEASURE"), QStringLiteral("REAL_CURRENCY")});
    families.insert(QStringLiteral("RATIONAL"), {QStringLiteral("RATIONAL_MEASURE")});
    families.insert(QStringLiteral("REAL_COUNT"), {QStringLiteral("REAL_MEASURE"), QStringLiteral("REAL_CURRENCY")});
    // A type whose name holds a family's name also takes that family and the
    // family's own type ("REAL_MEASURE" takes "REAL").
    const QHash<QString, QStringList> first = families;
    // Walks the copy because inserting into the hash being iterated can invalidate the iterator.
    // From the REAL entry, REAL_MEASURE receives REAL_MEASURE, REAL_CURRENCY and REAL.
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        for (const QString &member : it.value()) {
            if (member.contains(it.key()))
                families.insert(member, it.value() + QStringList{it.key()});
        }
    }
    return families;
}

Result check(const Property &source, const Property &target, const QHash<QString, QStringList> &families)
{
    Result result;
    const auto raise = [&result](const QString &message) { result.reasons.append(message); };

    const QString sourceLength = compatOrEmptyWord(source.length);
    const QString targetLength = compatOrEmptyWord(target.length);
    if (targetLength != QLatin1String("EMPTY")) {
        bool isNumber = false;
        // A text such as "-5" fails toUInt(), so targetLength stays -1.
        const uint length = targetLength.toUInt(&isNumber);
        if (isNumber)
            result.targetLength = int(length);
    }
    // toInt() gives 0 for text that is no number, so an EMPTY source counts as length 0. A source
    // of 40 against a target of 30 raises, 30 against 40 passes.
    if (sourceLength != targetLength && targetLength != QLatin1String("EMPTY")
        && targetLength.toInt() < sourceLength.toInt())
        raise(tr("- Available LENGTH %1 is not compatible with %2").arg(sourceLength, targetLength));

    result.sourceDataType = compatOrEmptyWord(source.dataType);
    result.targetDataType = compatOrEmptyWord(target.dataType);
    // An EMPTY source type has no entry in the table from dataTypeFamilies(), so it fits only the
    // types that take anything.
    if (result.sourceDataType != result.targetDataType && !compatTakesAnyType(result.targetDataType)
        && !families.value(result.sourceDataType).contains(result.targetDataType))
        raise(tr("- DATATYPE %1 is not compatible with %2").arg(result.sourceDataType, result.targetDataType));

    result.sourceUnit = compatOrEmptyWord(source.unit);
    result.targetUnit = compatOrEmptyWord(target.unit);
    // Only the target may lack a unit: "mm" to EMPTY passes, EMPTY to "mm" raises.
    if (result.sourceUnit != result.targetUnit && result.targetUnit != QLatin1String("EMPTY"))
        raise(tr("- No automatic UNIT conversion from %1 to %2").arg(result.sourceUnit, result.targetUnit));

    result.compatible = result.reasons.isEmpty();
    if (result.compatible) {
        result.lines.append(tr("     - %1 -----> %2: because there are no majore differences").arg(source.code, target.code));
    } else {
        result.lines.append(tr("     - %1 not compatible with %2: ").arg(source.code, target.code));
        result.lines.append(result.reasons);
    }
    return result;
}

} // namespace OV_eClassMigration_Compatibility
