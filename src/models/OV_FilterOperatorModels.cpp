/*
 * Holds three process-wide lists, each a function-local static built on first access, and fills
 * them together. The comparison list is a subset picked from the full operator list by
 * isComparison.
 */
#include "models/OV_FilterOperatorModels.h"

#include "db/OV_ConstraintOperator.h"
#include "models/OV_StringVariantModel.h"

#include <QCoreApplication>

OV_StringVariantModel &allFilterOperatorsModel()
{
    static OV_StringVariantModel model;
    return model;
}

OV_StringVariantModel &comparisonFilterOperatorsModel()
{
    static OV_StringVariantModel model;
    return model;
}

OV_StringVariantModel &patternSyntaxModel()
{
    static OV_StringVariantModel model;
    return model;
}

namespace {

bool isComparison(int code)
{
    using Op = OV_ConstraintOperator;
    switch (code) {
    case Op::equal:
    case Op::notEqual:
    case Op::less:
    case Op::greater:
    case Op::NotEmpty:
    case Op::Empty:
        return true;
    default:
        return false;
    }
}

} // namespace

void fillFilterOperatorModels()
{
    // The full list stands for all three: once it has rows, a repeated call returns before it
    // could append duplicates.
    if (allFilterOperatorsModel().rowCount() > 0)
        return;
    for (const auto &[text, code] : OV_ConstraintOperator::modelEntries()) {
        // Both lists are filled in the same pass, so the subset keeps the relative order of the
        // full list.
        allFilterOperatorsModel().append(text, code);
        if (isComparison(code))
            comparisonFilterOperatorsModel().append(text, code);
    }
    patternSyntaxModel().append(QCoreApplication::translate("OV_FilterOperatorModels", "RegExp"), 0);
    patternSyntaxModel().append(QCoreApplication::translate("OV_FilterOperatorModels", "Wildcard"), 1);
}
