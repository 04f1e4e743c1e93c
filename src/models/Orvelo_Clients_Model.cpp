/*
 * Sets which client fields show as columns and supplies their header texts, leaving row handling
 * to the base model.
 */
#include "models/Orvelo_Clients_Model.h"

#include <QObject>

Orvelo_Clients_Model::Orvelo_Clients_Model(QObject *parent)
    : OV_ItemModel<Orvelo_Client>(parent)
{
    columns = {Orvelo_Client::FieldFlag, Orvelo_Client::FieldName, Orvelo_Client::FieldDescription};
    hiddenColumns = {Orvelo_Client::FieldId, Orvelo_Client::FieldClientId, Orvelo_Client::FieldLogoId};
    checkColumn = 0;
    // The base member needs its full name, since the static method of the same name hides it in
    // this class.
    OV_ItemModel<Orvelo_Client>::headerTexts = headerTexts();
}

QHash<int, QString> Orvelo_Clients_Model::headerTexts()
{
    static const QHash<int, QString> texts = {
        {Orvelo_Client::FieldId, QObject::tr("ID")},
        {Orvelo_Client::FieldName, QObject::tr("Name")},
        {Orvelo_Client::FieldDescription, QObject::tr("Description")},
    };
    return texts;
}
