#pragma once
// Input parameters of one data-model field (type, maximum length, input mask,
// regular expression), keyed by the field's text. The values live in a
// record of their own that every copy shares without copy-on-write: a change
// through any copy, by a setter or by setValue, is seen by all. The item's
// field ids (373 to 377) address the record; the class binds no data
// definition.

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

class OV_DataParameterData;

class OV_DataParameter : public OrveloItem
{
public:
    enum Field {
        FieldDataDefId = 373,
        FieldVariantType = 374,
        FieldMaxLength = 375,
        FieldInputMask = 376,
        FieldRegExp = 377
    };

    OV_DataParameter();
    OV_DataParameter(const OV_DataParameter &other);
    OV_DataParameter &operator=(const OV_DataParameter &other);
    ~OV_DataParameter() override;

    using OrveloItem::setDataDef;
    using OrveloItem::setValue;
    using OrveloItem::value;
    // 373, 376, 377 as text; 374 and 375 as int. Other ids: false / invalid.
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    // Sets the key text only.
    void setDataDef(const QString &dataDefId) override;
    QHash<QString, int> fieldIdsByName() const override;

    QString dataDefId() const;
    void setDataDefId(const QString &key);
    // Qt 5 QVariant type number.
    int variantType() const;
    void setVariantType(const int &type);
    int maxLength() const;
    void setMaxLength(int length);
    QString inputMask() const;
    void setInputMask(const QString &mask);
    QString regExp() const;
    void setRegExp(const QString &pattern);

    bool sharesDataWith(const OV_DataParameter &other) const { return d == other.d; }

    // Field name -> field id ("DataDefId", "VariantType", "MaxLength",
    // "InputMask", "RegExp").
    static const QHash<QString, int> &parameterFieldIds();
    static void initFieldTable();

    static QJsonObject fromJson(const QJsonObject &object, OV_DataParameter &parameter);
    static QJsonObject toJson(const OV_DataParameter &parameter);
    static QJsonArray listFromJson(const QJsonArray &array, QList<OV_DataParameter> &list);
    static QJsonArray listToJson(const QList<OV_DataParameter> &list);

private:
    QExplicitlySharedDataPointer<OV_DataParameterData> d;
};
