/*
 * Sets up a scope list whose first column, the flag, is drawn as a check box, and supplies heading
 * texts that other scope models can share.
 */
#include "models/OV_ScopeLV_Model.h"

#include <QObject>

OV_ScopeLV_Model::OV_ScopeLV_Model(QObject *parent)
    : OV_ItemModel<OV_ScopeDefinition>(parent)
{
    columns = {OV_ScopeDefinition::FieldFlag, OV_ScopeDefinition::FieldName};
    hiddenColumns = {OV_ScopeDefinition::FieldId, OV_ScopeDefinition::FieldDescription};
    checkColumn = 0;
    // The static function hides the inherited member of the same name, hence the qualification.
    OV_ItemModel<OV_ScopeDefinition>::headerTexts = headerTexts();
}

QHash<int, QString> OV_ScopeLV_Model::headerTexts()
{
    // Translated once, at the first call; a later language change does not reach these texts.
    static const QHash<int, QString> texts = {
        {OV_ScopeDefinition::FieldId, QObject::tr("ID")},
        {OV_ScopeDefinition::FieldName, QObject::tr("Scope Name")},
        {OV_ScopeDefinition::FieldDescription, QObject::tr("Scope Description")},
    };
    return texts;
}
