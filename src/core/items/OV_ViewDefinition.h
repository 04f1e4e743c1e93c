#pragma once

#include "core/datadef/OV_DataDefItem.h"
#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QString>
#include <QStringList>

class OV_ViewLayoutData;

// One saved view of the article list (a row of "UserDefinedViews"): an id, a
// name and a layout, a tree of data-definition items whose top-level children
// name the article fields to show, in order. The stored column "Description"
// holds the layout as JSON text.
//
// Id, name and the stored text are item values; the layout is parsed from the
// stored text when first asked for (so an item assigned from a plain row gets
// its layout) and is a counted reference shared by copies until one of them
// sets another layout.
class OV_ViewDefinition : public OrveloItem
{
public:
    enum Field { FieldLayout = 356, FieldId = 10306, FieldName = 10307, FieldDescription = 10308 };

    // A random id, no name, no layout.
    OV_ViewDefinition();
    OV_ViewDefinition(const OV_ViewDefinition &other);
    OV_ViewDefinition &operator=(const OV_ViewDefinition &other);
    ~OV_ViewDefinition() override;

    using OrveloItem::changeValue;
    using OrveloItem::setValue;
    using OrveloItem::value;

    // 356 the layout (an OV_DataDefItem pointer), 10306 the id, 10307 the
    // name, 10308 the layout as JSON text (invalid without a layout).
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;
    // For the layout a change is always reported, so that writing a layout
    // through the view model always writes the row.
    bool changeValue(int fieldId, const QVariant &value, bool force = false) override;

    QString name() const { return value(FieldName).toString(); }
    void setName(const QString &name) { setValue(FieldName, name); }
    QUuid id() const;
    // The layout tree; none when the view has no layout.
    OV_DataDefItem *layout() const;
    void setLayout(const OV_DataDefItemPtr &layout);
    // The field names of the view's columns in order (the top-level children
    // of the layout); empty without a layout.
    QStringList columnNames() const;

    static QByteArray layoutToJson(const OV_DataDefItem *layout);
    // A new tree from JSON text; a text that is not a JSON object gives an
    // empty node, an empty text none.
    static OV_DataDefItemPtr layoutFromJson(const QByteArray &text);

private:
    OV_ViewLayoutData *resolvedLayout() const;
    void attachLayout(const OV_DataDefItemPtr &layout, const QByteArray &source);

    mutable QExplicitlySharedDataPointer<OV_ViewLayoutData> m_layout;
};

Q_DECLARE_METATYPE(OV_ViewDefinition)
