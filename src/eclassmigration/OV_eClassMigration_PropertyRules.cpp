/*
 * Sorts the raw rule rows of one release step into hash tables, so that a rule can be found by its
 * key instead of by scanning rows. Sorting first finds the columns by name, then takes the rows by
 * ascending number, corrects the command of special rows and files each row by the command that
 * results. The tables only grow: a second sort adds to the first unless clear is called between
 * them.
 */
#include "eclassmigration/OV_eClassMigration_PropertyRules.h"

#include "eclassmigration/OV_eClassMigration_Identifiers.h"

#include <algorithm>

bool OV_eClassMigration_PropertyRules::isEmpty() const
{
    // Each sorted row enters sourceIrdis and targetIrdis whatever its command, so one row is
    // enough to make this false.
    return replacedTargetCodes.isEmpty() && replacedSourceIrdis.isEmpty() && replacedTargetIrdis.isEmpty()
           && sourceIrdis.isEmpty() && targetIrdis.isEmpty() && closedTargetCodes.isEmpty()
           && restTargetCodes.isEmpty() && newPropertyCodes.isEmpty();
}

void OV_eClassMigration_PropertyRules::clear()
{
    *this = OV_eClassMigration_PropertyRules();
}

void OV_eClassMigration_PropertyRules::sort(const Columns &columns, const Rows &rows,
                                            const QStringList &nineXClasses,
                                            const QHash<QString, QStringList> &nineXTargetCodes, const Hooks &hooks)
{
    using namespace OV_eClassMigration_Identifiers;
    int sourceIrdiColumn = 0;
    int targetIrdiColumn = 0;
    int sourceClassColumn = 0;
    int targetClassColumn = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (it.value() == QLatin1String("IrdiPRSourceRelease"))
            sourceIrdiColumn = it.key();
        else if (it.value() == QLatin1String("IrdiPRTargetRelease"))
            targetIrdiColumn = it.key();
        else if (it.value() == QLatin1String("CodedNameSourceRelease"))
            sourceClassColumn = it.key();
        else if (it.value() == QLatin1String("CodedNameTargetRelease"))
            targetClassColumn = it.key();
    }

    if (hooks.itemsToProcess)
        hooks.itemsToProcess(100);
    // With 1000 rows chunk is 10 and progress runs from 1 to 100. Below 100 rows chunk is 0, which
    // the counter, raised before the comparison, never equals, so no progress is reported.
    const int chunk = int(rows.size() / 100);
    int done = 0;
    int counter = 0;

    // A QHash has no fixed order. Sorting the numbers makes the result repeatable: appended codes
    // keep row order, and where rows with one key overwrite each other the highest row number
    // wins.
    QList<int> order = rows.keys();
    std::sort(order.begin(), order.end());
    const auto debug = [&hooks](const QString &line) {
        if (hooks.debugLine)
            hooks.debugLine(line);
    };
    for (int number : std::as_const(order)) {
        if (++counter == chunk) {
            ++done;
            counter = 0;
            if (hooks.itemsProcessed)
                hooks.itemsProcessed(done);
        }
        const QHash<int, QString> &row = rows[number];
        QString command = row.value(0).toUpper();
        QString sourceIrdi = row.value(sourceIrdiColumn);
        QString targetIrdi = row.value(targetIrdiColumn);
        const QString sourceClass = row.value(sourceClassColumn);
        const QString targetClass = row.value(targetClassColumn);
        const QString sourceCode = propertyCode(sourceIrdi);
        QString targetCode = propertyCode(targetIrdi);

        // Must come before the two checks below: it sets REST, so neither of them can apply to the
        // row. Code and IRDI of the target are replaced together so that both name the source
        // property.
        if (nineXClasses.contains(sourceClass) && nineXTargetCodes.value(sourceClass).contains(targetCode)) {
            debug(QStringLiteral("%1 is a attribute from a 9X class. Attribute will be copied with no option").arg(targetCode));
            targetCode = sourceCode;
            targetIrdi = sourceIrdi;
            command = QStringLiteral("REST");
        }
        if (command == QLatin1String("CLOSED") && sourceClass == targetClass) {
            debug(QStringLiteral("Row %1 has command \"CLOSED\" but ClassFrom(%2) is equal to ClassTo(%3). Attribute will just "
                                 "be copied. PrCodeFrom: %4 ")
                      .arg(number + 1)
                      .arg(sourceClass, targetClass, sourceCode));
            command = QStringLiteral("REST");
        }
        if (command == QLatin1String("NEW") && !sourceClass.isEmpty()) {
            debug(QStringLiteral("Row %1 has command \"NEW\" but ClassFrom(%2) does already exist. Attribute will just be "
                                 "copied. PrCodeFrom: %3")
                      .arg(number + 1)
                      .arg(sourceClass, sourceCode));
            command = QStringLiteral("REST");
        }
        const Key key = ruleKey(sourceCode, targetClass, sourceClass);
        if (command == QLatin1String("CLOSED")) {
            closedTargetCodes.insert(key, targetCode);
        } else if (command == QLatin1String("REPLACED_PROP_INCOMPATIBLE")) {
            replacedSourceIrdis.insert(key, sourceIrdi);
            replacedTargetIrdis.insert(key, targetIrdi);
            // Codes are collected while IRDIs are overwritten: two rows with one key and targets A
            // and B leave [A, B] here but only B's IRDI in replacedTargetIrdis.
            replacedTargetCodes[key].append(targetCode);
        } else if (command == QLatin1String("NEW")) {
            newPropertyCodes.append(targetClass + targetCode);
        } else {
            restTargetCodes.insert(key, targetCode);
        }
        sourceIrdis.insert(key, sourceIrdi);
        targetIrdis.insert(key, targetIrdi);
    }
}
