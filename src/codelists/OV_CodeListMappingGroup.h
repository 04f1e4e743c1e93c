#pragma once
// A group of code-list mappings (a row of "CodeListMappingGroups") with
// the mappings it holds. Copies share one payload until one of them
// writes; a default-constructed group shares the process-wide empty
// payload.
//
// Field numbers: 356 GroupId (also 357), 358 Name, 359 Description, 360
// GroupTypeId (-1 until set), 361 Version, 362 the mappings as a
// QList<OV_CodeListMapping> variant.

#include "codelists/OV_CodeListMapping.h"
#include "core/items/OrveloItem.h"

#include <QHash>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_CodeListMappingGroupData;

class OV_CodeListMappingGroup : public OrveloItem
{
public:
    enum Field {
        FieldGroupId = 356,
        FieldGroupIdUuid = 357,
        FieldName = 358,
        FieldDescription = 359,
        FieldGroupTypeId = 360,
        FieldVersion = 361,
        FieldMappings = 362
    };
    // The group types.
    enum GroupType { SystemGroup = 359, UserGroup = 360 };

    OV_CodeListMappingGroup();
    OV_CodeListMappingGroup(const OV_CodeListMappingGroup &other);
    OV_CodeListMappingGroup &operator=(const OV_CodeListMappingGroup &other);
    ~OV_CodeListMappingGroup() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // Always true; a number not listed above changes nothing.
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    // "GroupId", "Name", "Description", "GroupTypeId", "Version".
    QStringList fieldNames() const override;

    QUuid groupId() const;
    QString name() const;
    QString description() const;
    int groupTypeId() const;
    QString version() const;
    QList<OV_CodeListMapping> mappings() const;

    void setGroupId(const QUuid &id);
    void setName(const QString &name);
    void setDescription(const QString &description);
    void setGroupTypeId(int type);
    void setVersion(const QString &version);

    // The group types: number -> name and name -> number.
    static const QHash<int, QString> &groupTypeNames();
    static const QHash<QString, int> &groupTypeNumbers();
    // The group's field names -> field numbers.
    static const QHash<QString, int> &groupFieldIds();
    // The variant's own list, else its conversion, else an empty list.
    static QList<OV_CodeListMapping> mappingListFromVariant(const QVariant &value);

private:
    QSharedDataPointer<OV_CodeListMappingGroupData> d;
};

Q_DECLARE_METATYPE(OV_CodeListMappingGroup)
