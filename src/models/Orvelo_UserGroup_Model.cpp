/*
 * Picks the columns of the user-group list and hands their titles to the base model.
 */
#include "models/Orvelo_UserGroup_Model.h"

#include <QObject>

Orvelo_UserGroup_Model::Orvelo_UserGroup_Model(QObject *parent)
    : OV_ItemModel<Orvelo_UserGroup>(parent)
{
    columns = {Orvelo_UserGroup::FieldFlag, Orvelo_UserGroup::FieldName};
    hiddenColumns = {Orvelo_UserGroup::FieldDescription, Orvelo_UserGroup::FieldId};
    checkColumn = 0;
    OV_ItemModel<Orvelo_UserGroup>::headerTexts = headerTexts();
}

QHash<int, QString> Orvelo_UserGroup_Model::headerTexts()
{
    // Translated once, on the first call, so a translator installed later doesn't change these
    // texts.
    static const QHash<int, QString> texts = {
        {Orvelo_UserGroup::FieldId, QObject::tr("ID")},
        {Orvelo_UserGroup::FieldName, QObject::tr("Usergroup Name")},
        {Orvelo_UserGroup::FieldDescription, QObject::tr("Usergroup Description")},
    };
    return texts;
}
