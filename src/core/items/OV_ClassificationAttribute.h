#pragma once

#include "core/items/OV_TreeItem.h"

#include <QExplicitlySharedDataPointer>
#include <QString>

class OV_ClassificationAttributeData;

// A node of the classification attribute tree: it carries an attribute item
// (one classification attribute of an article) and a values item (one of its
// "ClassAttribValues" entries). Field ids below 20000 address the attribute
// item, ids from 20000 on the values item (id - 20000), and 257 to 260 four
// flags. A value node (a further value of an attribute) answers attribute
// fields through its parent.
class OV_ClassificationAttribute : public OV_TreeItem
{
public:
    enum Field {
        FieldMandatory = 257,
        FieldFlag258 = 258,
        FieldFlag259 = 259,
        FieldLanguageDependent = 260,
        ValuesFieldOffset = 20000
    };

    OV_ClassificationAttribute();
    ~OV_ClassificationAttribute() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    int dataDefNo() const override;

    // Makes this an attribute node: the attribute, its first value here and
    // one value node per further value.
    void setAttribute(const OrveloItem &attribute);
    // Makes this a value node holding the given value.
    void setValuesItem(const OrveloItem &values);
    OrveloItem &attributeItem();
    const OrveloItem &valuesItem() const;
    void resetValuesItem();
    // No children and no values in the values item.
    bool isEmpty() const;

    bool isAttributeNode() const;
    bool isLanguageDependent() const;
    bool isMandatory() const;
    bool flag258() const;
    bool flag259() const;
    void setLanguageDependent(bool on);
    void setFlag259(bool on);
    // These two pass the flag down to every descendant.
    void setMandatory(bool on);
    void setFlag258(bool on);

    QString firstText() const;
    QString secondText() const;
    void setFirstText(const QString &text);
    void setSecondText(const QString &text);

    // Field id of "Language" in "ClassAttribValues"; -1 until it resolves.
    static int languageFieldId();

private:
    using FlagSetter = void (OV_ClassificationAttribute::*)(bool);
    void setFlagDown(FlagSetter setter, bool on);
    void setOwnMandatory(bool on);
    void setOwnFlag258(bool on);

    QExplicitlySharedDataPointer<OV_ClassificationAttributeData> r;
};
