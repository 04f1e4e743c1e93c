#include "gui/editor/uikit/OV_CellValidators.h"

QValidator::State OV_IntValidator::validate(QString &input, int &pos) const
{
    if (input.isEmpty()) {
        pos = -1;
        return Acceptable;
    }
    return QIntValidator::validate(input, pos);
}

QValidator::State OV_DoubleValidator::validate(QString &input, int &pos) const
{
    if (input.isEmpty()) {
        pos = -1;
        return Acceptable;
    }
    return QDoubleValidator::validate(input, pos);
}
