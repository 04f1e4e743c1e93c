/*
 * Defines two column layouts over the same user items, one with header texts and further columns,
 * one with plain columns.
 */
#include "models/ov_User_Model.h"

#include <QObject>

ov_User_Model::ov_User_Model()
{
    using U = OV_UserDefinition;
    columns = {U::FieldUserName};
    hiddenColumns = {U::FieldName, U::FieldFamilyName, U::FieldPassword, U::FieldId};
    OV_ItemModel<OV_UserDefinition>::headerTexts = headerTexts();
}

QHash<int, QString> ov_User_Model::headerTexts()
{
    using U = OV_UserDefinition;
    // Covers field ids beyond this model's columns: FieldNickname has a text although no column
    // here shows it.
    static const QHash<int, QString> texts = {
        {U::FieldId, QObject::tr("ID")},
        {U::FieldName, QObject::tr("Name")},
        {U::FieldFamilyName, QObject::tr("Familyname")},
        {U::FieldNickname, QObject::tr("Nickname")},
        {U::FieldUserName, QObject::tr("Username")},
        {U::FieldPassword, QObject::tr("Password")},
    };
    return texts;
}

OV_User_Model::OV_User_Model()
{
    using U = OV_UserDefinition;
    columns = {U::FieldUserName, U::FieldPassword, U::FieldName, U::FieldFamilyName, U::FieldNickname};
}
