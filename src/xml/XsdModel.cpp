#include "xml/XsdModel.h"

XsdModel::XsdModel(QObject *parent)
    : TreeModel<Xsd_Object>(parent)
{
    columnRoles = {Xsd_Object::RoleName, Xsd_Object::RoleKindName};
}
