#include "gui/editor/uikit/OV_CellValidators.h"

namespace {

// The position is left as it is: a position of -1 for the empty text put
// the line edit's cursor outside the text, so that nothing typed after
// emptying the cell appeared.
QValidator::State ovCellValidate(const QString &, int &)
{
    return QValidator::Acceptable;
}

} // namespace

QValidator::State OV_IntValidator::validate(QString &input, int &pos) const
{
    return ovCellValidate(input, pos);
}

QValidator::State OV_DoubleValidator::validate(QString &input, int &pos) const
{
    return ovCellValidate(input, pos);
}
