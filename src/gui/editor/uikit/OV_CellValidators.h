#pragma once

#include <QDoubleValidator>
#include <QIntValidator>

// Cell validators that also accept the empty text, so that a cell can be
// emptied. Everything else is their base's.
class OV_IntValidator : public QIntValidator
{
    Q_OBJECT
public:
    using QIntValidator::QIntValidator;
    State validate(QString &input, int &pos) const override;
};

class OV_DoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    using QDoubleValidator::QDoubleValidator;
    State validate(QString &input, int &pos) const override;
};
