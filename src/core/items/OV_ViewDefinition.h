#pragma once

#include "core/items/OrveloItem.h"

#include <QMetaType>
#include <QString>

// One saved view of the article list (a row of "UserDefinedViews").
class OV_ViewDefinition : public OrveloItem
{
public:
    enum Field { FieldId = 10306, FieldName = 10307, FieldDescription = 10308 };

    OV_ViewDefinition() = default;
    OV_ViewDefinition(const OV_ViewDefinition &other) = default;
    OV_ViewDefinition &operator=(const OV_ViewDefinition &other) = default;
    ~OV_ViewDefinition() override;

    QString name() const { return value(FieldName).toString(); }
    void setName(const QString &name) { setValue(FieldName, name); }
};

Q_DECLARE_METATYPE(OV_ViewDefinition)
