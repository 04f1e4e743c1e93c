#pragma once
// A name/value row (field 357 the name, 358 the value). Copies share the
// record until one of them writes.

#include "core/items/OrveloItem.h"

#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

class OV_VariableData;

class OV_Variable : public OrveloItem
{
public:
    enum Field { FieldName = 357, FieldValue = 358 };

    OV_Variable();
    OV_Variable(const OV_Variable &other);
    OV_Variable &operator=(const OV_Variable &other);
    ~OV_Variable() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // 357 stores the text of the value, 358 the value as it is; any other
    // id changes nothing. Always true.
    bool setValue(int fieldId, const QVariant &value) override;
    // 357 the name (a text), 358 the value, others an invalid value.
    QVariant value(int fieldId) const override;

    QString name() const;
    QVariant variableValue() const;

private:
    QSharedDataPointer<OV_VariableData> r;
};
