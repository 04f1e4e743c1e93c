/*
 * Keeps a view's layout in two forms, a tree of definition items and JSON text in the stored
 * description, and holds them in step. The tree sits in a counted record beside the item's values.
 * resolvedLayout() compares the text that record was made from with the stored text and parses
 * again when they differ. setLayout() and setValue() go through attachLayout(), which replaces
 * record and text together.
 */
#include "core/items/OV_ViewDefinition.h"

#include "core/items/OV_UuidValue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSharedData>

class OV_ViewLayoutData : public QSharedData
{
public:
    OV_DataDefItemPtr layout;
    // The stored text the layout belongs to; a different stored text (an
    // item assigned from a row) is parsed again.
    QByteArray source;
    bool resolved = false;
};

OV_ViewDefinition::OV_ViewDefinition() : m_layout(new OV_ViewLayoutData)
{
    // A new view has neither text nor tree, so its empty record already counts as resolved and
    // nothing is parsed on first access.
    m_layout->resolved = true;
    OrveloItem::setValue(FieldId, QUuid::createUuid());
}

OV_ViewDefinition::OV_ViewDefinition(const OV_ViewDefinition &other) = default;
OV_ViewDefinition &OV_ViewDefinition::operator=(const OV_ViewDefinition &other) = default;
OV_ViewDefinition::~OV_ViewDefinition() = default;

QUuid OV_ViewDefinition::id() const
{
    return OV_UuidValue::read(OrveloItem::value(FieldId));
}

OV_ViewLayoutData *OV_ViewDefinition::resolvedLayout() const
{
    const QByteArray stored = OrveloItem::value(FieldDescription).toByteArray();
    if (!m_layout->resolved || m_layout->source != stored) {
        // The result goes into a new record instead of the current one, because other copies may
        // share that and still match its text. The member is mutable so that a const read can do
        // this.
        QExplicitlySharedDataPointer<OV_ViewLayoutData> parsed(new OV_ViewLayoutData);
        parsed->layout = layoutFromJson(stored);
        parsed->source = stored;
        parsed->resolved = true;
        m_layout = parsed;
    }
    return m_layout.data();
}

OV_DataDefItem *OV_ViewDefinition::layout() const
{
    // The returned pointer is owned by the record, so it must not be kept across a change of the
    // layout or the stored text.
    return resolvedLayout()->layout.data();
}

void OV_ViewDefinition::attachLayout(const OV_DataDefItemPtr &layout, const QByteArray &source)
{
    QExplicitlySharedDataPointer<OV_ViewLayoutData> fresh(new OV_ViewLayoutData);
    fresh->layout = layout;
    // The source must equal the text stored below; otherwise the next resolvedLayout() would take
    // the text as changed and replace this tree by a parsed one.
    fresh->source = source;
    fresh->resolved = true;
    m_layout = fresh;
    OrveloItem::setValue(FieldDescription, source.isNull() ? QVariant() : QVariant(source));
}

void OV_ViewDefinition::setLayout(const OV_DataDefItemPtr &layout)
{
    // Setting the tree already attached does nothing and leaves the stored text alone.
    if (layout.data() == this->layout())
        return;
    attachLayout(layout, layout ? layoutToJson(layout.data()) : QByteArray());
}

QStringList OV_ViewDefinition::columnNames() const
{
    QStringList names;
    if (const OV_DataDefItem *root = layout()) {
        for (const OV_DataDefItem *column : root->childItems())
            names.append(column->dataDefId());
    }
    return names;
}

QVariant OV_ViewDefinition::value(int fieldId) const
{
    switch (fieldId) {
    case FieldLayout:
        return QVariant::fromValue(layout());
    case FieldDescription:
        // Serialises the live tree instead of returning the stored text, so edits made inside the
        // tree appear in the result.
        if (const OV_DataDefItem *root = layout())
            return layoutToJson(root);
        return QVariant();
    default:
        return OrveloItem::value(fieldId);
    }
}

bool OV_ViewDefinition::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldLayout: {
        // A variant that holds no layout pointer ends up as null and removes the layout.
        OV_DataDefItem *node = value.canConvert<OV_DataDefItem *>() ? value.value<OV_DataDefItem *>() : nullptr;
        setLayout(OV_DataDefItemPtr(node));
        return true;
    }
    case FieldId:
        // Raw bytes are converted first, so the id is held as a QUuid.
        return OrveloItem::setValue(FieldId, OV_UuidValue::read(value));
    case FieldDescription: {
        const QByteArray text = value.toByteArray();
        attachLayout(layoutFromJson(text), value.isNull() ? QByteArray() : text);
        return true;
    }
    default:
        OrveloItem::setValue(fieldId, value);
        return true;
    }
}

bool OV_ViewDefinition::changeValue(int fieldId, const QVariant &value, bool force)
{
    // Other fields use the usual change tracking; for the layout neither force nor a comparison
    // with the current value is considered.
    if (fieldId != FieldLayout)
        return OrveloItem::changeValue(fieldId, value, force);
    setValue(FieldLayout, value);
    // The layout lives in the stored text: with no tracked changes the view
    // model writes the whole row, the layout's text included.
    clearOriginalValues();
    return true;
}

QByteArray OV_ViewDefinition::layoutToJson(const OV_DataDefItem *layout)
{
    if (!layout)
        return QByteArray();
    QJsonObject object;
    OV_DataDefItem::toJson(object, layout);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

OV_DataDefItemPtr OV_ViewDefinition::layoutFromJson(const QByteArray &text)
{
    if (text.isEmpty())
        return OV_DataDefItemPtr();
    OV_DataDefItemPtr root(new OV_DataDefItem);
    OV_DataDefItem::fromJson(QJsonDocument::fromJson(text).object(), root.data());
    return root;
}
