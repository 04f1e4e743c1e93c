#pragma once

#include "core/items/ExpertSearchDef.h"
#include "models/OV_ItemModel.h"

#include <QHash>

// The operators an expert search offers: the empty entry, "less", "greater",
// "equal", "not equal", "contains", "not contains", "Null". A row holds the
// code (356) and the text (357); column 0 shows the text.
class SearchOperatorModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field { FieldCode = 356, FieldText = 357 };

    // The one model of the process, made on first use.
    static SearchOperatorModel *instance();

    // The row of the code; 0 (the empty entry) for a code not offered.
    int rowOfCode(ExpertSearchDefEntry::Operator code) const;
    ExpertSearchDefEntry::Operator codeAt(int row) const;

private:
    SearchOperatorModel();
    QHash<int, int> m_rowOfCode;
};
