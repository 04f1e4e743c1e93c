#pragma once
// One assignment of a code list to a field of a data definition (a row of
// "CodeListMappings"). Copies share one payload until one of them writes; a
// default-constructed mapping shares the process-wide empty payload and is
// null until its first change.
//
// Field numbers: 356 key, 357 GroupId, 358 CodeListId (UUIDs), 359
// DataDefId, 360 FieldName (texts), 361 FreeContent, 362 ShowRadioButtons.

#include "core/items/OrveloItem.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUuid>

class OV_CodeListMappingData;

class OV_CodeListMapping : public OrveloItem
{
public:
    enum Field {
        FieldKey = 356,
        FieldGroupId = 357,
        FieldCodeListId = 358,
        FieldDataDefId = 359,
        FieldFieldName = 360,
        FieldFreeContent = 361,
        FieldShowRadioButtons = 362
    };

    OV_CodeListMapping();
    OV_CodeListMapping(const OV_CodeListMapping &other);
    OV_CodeListMapping &operator=(const OV_CodeListMapping &other);
    ~OV_CodeListMapping() override;

    using OrveloItem::setDataDef;
    using OrveloItem::setValue;
    using OrveloItem::value;
    // False, and nothing changed, for a number not listed above.
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    // Stores the name as the DataDefId.
    void setDataDef(const QString &dataDefId) override;

    // True while the mapping shares the empty payload.
    bool isNull() const;

    QUuid key() const;
    QUuid groupId() const;
    QUuid codeListId() const;
    QString dataDefId() const;
    QString fieldName() const;
    bool freeContent() const;
    bool showRadioButtons() const;

    void setKey(const QUuid &key);
    void setGroupId(const QUuid &id);
    void setCodeListId(const QUuid &id);
    void setFieldName(const QString &name);
    void setFreeContent(bool on);
    void setShowRadioButtons(bool on);

    // The mapping object of a code-list document: "key", "GroupId",
    // "CodelistId" (key texts), "DataDefId", "Fieldname". FreeContent and
    // ShowRadioButtons are not part of it and keep their values.
    void readJson(const QJsonObject &object);
    QJsonObject writeJson() const;

private:
    QSharedDataPointer<OV_CodeListMappingData> d;
};

Q_DECLARE_METATYPE(OV_CodeListMapping)
