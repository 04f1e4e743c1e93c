/*
 * Defers to the base tree model and replaces only an empty display text in column 0, looking up
 * the node's kind for it.
 */
#include "xml/XsdModel.h"

XsdModel::XsdModel(QObject *parent)
    : TreeModel<Xsd_Object>(parent)
{
    columnRoles = {Xsd_Object::RoleName, Xsd_Object::RoleKindName};
}

QVariant XsdModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = TreeModel<Xsd_Object>::data(index, role);
    // Other roles and columns, invalid indexes and non-empty names pass through unchanged; an
    // unnamed sequence comes out as "(sequence)".
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0 || !value.toString().isEmpty())
        return value;
    const QString kind = node(index).value(Xsd_Object::RoleKindName).toString();
    return kind.isEmpty() ? value : QVariant(QLatin1Char('(') + kind + QLatin1Char(')'));
}

QVariant XsdModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Name");
    if (section == 1)
        return tr("Kind");
    return QVariant();
}
