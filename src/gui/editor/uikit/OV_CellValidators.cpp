#include "gui/editor/uikit/OV_CellValidators.h"

#include <QLocale>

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

OV_DecimalInputValidator::OV_DecimalInputValidator(QObject *parent)
    : QDoubleValidator(parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(c);
    setNotation(QDoubleValidator::StandardNotation);
}

QValidator::State OV_DecimalInputValidator::validate(QString &input, int &pos) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(input, pos);
}
