/*
 * Keeps the schema's name beside the shared node data, so a copy made as a plain Xsd_Object handle
 * does not carry it.
 */
#include "xml/Xsd_Schema.h"

// Starts on real node data, because a null handle would ignore appended children.
Xsd_Schema::Xsd_Schema()
    : Xsd_Object(create())
{
}

QVariant Xsd_Schema::value(int role) const
{
    if (role == RoleKindName)
        return QStringLiteral("schema");
    if (role == RoleName)
        return ownName;
    return QVariant();
}

QVariant Xsd_Schema::data(int column, int role) const
{
    if (role == RoleKindName || role == RoleName)
        return value(role);
    return column == 0 ? QVariant(ownName) : QVariant();
}

void Xsd_Schema::setText(int role, const QString &text)
{
    if (role == RoleName)
        ownName = text;
}
