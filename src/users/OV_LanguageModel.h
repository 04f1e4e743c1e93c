#pragma once

#include "core/items/KQ_Language.h"
#include "models/OV_ItemModel.h"

// The rows of "LanguageList" as the languages dialog shows them: the
// "Active" check box first, then name, ISO code, native name, country,
// native country and id. No table object: the dialog writes rows itself.
class OV_LanguageModel : public OV_ItemModel<KQ_Language>
{
public:
    explicit OV_LanguageModel(QObject *parent = nullptr);

    // The field ids of the columns, in column order.
    const QList<int> &columnFields() const { return columns; }
};
