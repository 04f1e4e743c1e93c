/*
 * Puts typed accessors for a pair of texts on a general item. It adds no data members, so the
 * defaulted copies behave as the base item's copies do.
 */
#pragma once

#include "core/items/OrveloItem.h"

#include <QString>

// One row of two texts: field 356 and field 357.
class OV_StringPairEntry : public OrveloItem
{
public:
    enum Field { FieldString1 = 356, FieldString2 = 357 };

    OV_StringPairEntry();
    OV_StringPairEntry(const OV_StringPairEntry &other) = default;
    OV_StringPairEntry &operator=(const OV_StringPairEntry &other) = default;
    ~OV_StringPairEntry() override;

    QString string1() const;
    QString string2() const;
    void setString1(const QString &text);
    void setString2(const QString &text);
};
