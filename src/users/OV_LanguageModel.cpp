/*
 * Fills the column settings of the base model in the constructor and leaves the rest to
 * OV_ItemModel.
 */
#include "users/OV_LanguageModel.h"

OV_LanguageModel::OV_LanguageModel(QObject *parent)
    : OV_ItemModel<KQ_Language>(parent)
{
    columns = {KQ_Language::FieldActive,  KQ_Language::FieldName,          KQ_Language::FieldIso,
               KQ_Language::FieldNativeLanguageName, KQ_Language::FieldCountry, KQ_Language::FieldNativeCountry,
               KQ_Language::FieldId};
    headerTexts = KQ_Language::columnTitles();
    // An index into columns, where 0 is FieldActive; it must follow if the order changes.
    checkColumn = 0;
    editable = false;
}
