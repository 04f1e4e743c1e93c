/*
 * Holds the fixed operator choices of the expert search and translates between an operator code
 * and its row. The constructor fills the rows and m_rowOfCode in one pass over kOperatorRows, and
 * rowOfCode() and codeAt() then work as inverses for the codes in that table. The map is not
 * updated later, so the rows have to keep their order.
 */
#include "models/SearchOperatorModel.h"

#include "models/OV_ItemModelBase.h"

namespace {

struct OperatorRow
{
    ExpertSearchDefEntry::Operator code;
    const char *text;
};

const OperatorRow kOperatorRows[] = {
    {ExpertSearchDefEntry::OpNone, QT_TRANSLATE_NOOP("OV_ItemModelBase", "")},
    {ExpertSearchDefEntry::OpLess, QT_TRANSLATE_NOOP("OV_ItemModelBase", "less")},
    {ExpertSearchDefEntry::OpGreater, QT_TRANSLATE_NOOP("OV_ItemModelBase", "greater")},
    {ExpertSearchDefEntry::OpEqual, QT_TRANSLATE_NOOP("OV_ItemModelBase", "equal")},
    {ExpertSearchDefEntry::OpNotEqual, QT_TRANSLATE_NOOP("OV_ItemModelBase", "not equal")},
    {ExpertSearchDefEntry::OpContains, QT_TRANSLATE_NOOP("OV_ItemModelBase", "contains")},
    {ExpertSearchDefEntry::OpNotContains, QT_TRANSLATE_NOOP("OV_ItemModelBase", "not contains")},
    {ExpertSearchDefEntry::OpNull, QT_TRANSLATE_NOOP("OV_ItemModelBase", "Null")},
};

} // namespace

SearchOperatorModel::SearchOperatorModel()
{
    columns = {FieldText, FieldCode};
    QList<OrveloItem> items;
    for (const OperatorRow &op : kOperatorRows) {
        OrveloItem row;
        row.setValue(FieldCode, int(op.code));
        row.setValue(FieldText, OV_ItemModelBase::tr(op.text));
        // Taken before the append, so the size is the index the item is about to get: OpEqual,
        // fourth in the table, is stored as row 3.
        m_rowOfCode.insert(int(op.code), int(items.size()));
        items.append(row);
    }
    resetRows(items);
}

SearchOperatorModel *SearchOperatorModel::instance()
{
    static SearchOperatorModel *const model = new SearchOperatorModel;
    return model;
}

int SearchOperatorModel::rowOfCode(ExpertSearchDefEntry::Operator code) const
{
    return m_rowOfCode.value(int(code), 0);
}

ExpertSearchDefEntry::Operator SearchOperatorModel::codeAt(int row) const
{
    // Row -1, as an invalid index reports it, also gives OpNone.
    if (row < 0 || row >= rows.size())
        return ExpertSearchDefEntry::OpNone;
    return ExpertSearchDefEntry::Operator(rows.at(row).value(FieldCode).toInt());
}
