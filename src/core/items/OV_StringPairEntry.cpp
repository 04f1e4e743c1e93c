/*
 * Reads and writes both texts through the base item's values by field id; a stored value of
 * another type is read through its text conversion.
 */
#include "core/items/OV_StringPairEntry.h"

OV_StringPairEntry::OV_StringPairEntry() = default;
OV_StringPairEntry::~OV_StringPairEntry() = default;

QString OV_StringPairEntry::string1() const { return value(FieldString1).toString(); }
QString OV_StringPairEntry::string2() const { return value(FieldString2).toString(); }
void OV_StringPairEntry::setString1(const QString &text) { setValue(FieldString1, text); }
void OV_StringPairEntry::setString2(const QString &text) { setValue(FieldString2, text); }
