/*
 * Builds a where condition, tells whether it needs a bound value, and compares two conditions
 * member by member.
 */
#include "core/datadef/OV_WhereElement.h"

#include "core/QtCompat.h"

OV_WhereElement::OV_WhereElement(const QString &fieldName, int filterOperator, const QVariant &value)
    : filterOperator(filterOperator)
    , fieldName(fieldName)
    , value(value)
{
}

bool OV_WhereElement::hasPlaceholder() const
{
    // Equal (1) with an empty compareField gives true; with a compareField set, or with IsNull
    // (11), the result is false.
    return filterOperator != IsNull && filterOperator != IsNotNull && compareField.isEmpty();
}

bool OV_WhereElement::operator==(const OV_WhereElement &other) const
{
    // Validity is compared separately, so an unset value differs from a set one.
    return literal == other.literal && bindFieldIds == other.bindFieldIds
        && filterOperator == other.filterOperator && fieldName == other.fieldName
        && compareField == other.compareField && compareTable == other.compareTable
        && value.isValid() == other.value.isValid() && Qt5Compat::equals(value, other.value)
        && openBrackets == other.openBrackets && closeBrackets == other.closeBrackets
        && orConnected == other.orConnected;
}
