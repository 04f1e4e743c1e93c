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

// Decimal input of the editor: values are stored with a dot, and a typed
// comma (the German keyboard's decimal key) becomes one instead of being
// dropped, which turned "1,5" into "15".
class OV_DecimalInputValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    explicit OV_DecimalInputValidator(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
};
