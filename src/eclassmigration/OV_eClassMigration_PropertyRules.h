#pragma once
// The property rules of one release step, sorted into look-up tables keyed
// by the rule key [source property code, target class code, source class
// code] (OV_eClassMigration_Identifiers::ruleKey).

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

struct OV_eClassMigration_PropertyRules
{
    using Key = QStringList;

    // "REPLACED_PROP_INCOMPATIBLE": the target codes, in row order.
    QHash<Key, QStringList> replacedTargetCodes;
    QHash<Key, QString> replacedSourceIrdis;
    QHash<Key, QString> replacedTargetIrdis;
    // Every row.
    QHash<Key, QString> sourceIrdis;
    QHash<Key, QString> targetIrdis;
    // "CLOSED": the target code.
    QHash<Key, QString> closedTargetCodes;
    // Every other command ("REST" among them): the target code.
    QHash<Key, QString> restTargetCodes;
    // "NEW": target class code followed by the target code.
    QStringList newPropertyCodes;

    bool isEmpty() const;
    void clear();

    // Rule rows as read: column number -> column name, row number -> column
    // number -> text.
    using Columns = QHash<int, QString>;
    using Rows = QHash<int, QHash<int, QString>>;
    // Hooks of a sort: progress (rows done in hundredths) and Debug lines.
    struct Hooks
    {
        std::function<void(int)> itemsToProcess;
        std::function<void(int)> itemsProcessed;
        std::function<void(const QString &)> debugLine;
    };

    // Adds the rows to the tables, in row-number order. nineXClasses: the
    // source classes of the step whose class rule leads into a 9X class;
    // nineXTargetCodes: per such class its property codes in the target
    // release (a rule into one of them copies the source property).
    void sort(const Columns &columns, const Rows &rows, const QStringList &nineXClasses,
              const QHash<QString, QStringList> &nineXTargetCodes, const Hooks &hooks = Hooks());
};
