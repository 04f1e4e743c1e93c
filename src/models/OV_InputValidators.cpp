/*
 * Reads the whole input as one base-10 number and tests it against inclusive bounds. The int
 * validator takes every int until setRange is called, while the 64-bit one has its bounds from
 * construction on.
 */
#include "models/OV_InputValidators.h"

OV_IntValidatorObject::OV_IntValidatorObject(QObject *parent)
    : QValidator(parent)
{
}

OV_IntValidatorObject::~OV_IntValidatorObject() = default;

void OV_IntValidatorObject::setRange(int bottom, int top)
{
    m_unbounded = false;
    m_bottom = bottom;
    m_top = top;
}

QValidator::State OV_IntValidatorObject::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    const int value = input.toInt(&ok, 10);
    // A number too large for int fails here too: 2147483648 is refused even while the validator is
    // unbounded.
    if (!ok)
        return Invalid;
    if (m_unbounded)
        return Acceptable;
    return m_bottom <= value && value <= m_top ? Acceptable : Invalid;
}

OV_LongLongValidatorObject::OV_LongLongValidatorObject(qint64 bottom, qint64 top, QObject *parent)
    : QValidator(parent)
    , m_bottom(bottom)
    , m_top(top)
{
}

OV_LongLongValidatorObject::~OV_LongLongValidatorObject() = default;

QValidator::State OV_LongLongValidatorObject::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    const qint64 value = input.toLongLong(&ok, 10);
    if (!ok || value < m_bottom || value > m_top)
        return Invalid;
    return Acceptable;
}
