/*
 * Joins an attribute item and one of its values under one field id space and routes reads and
 * writes by id range. setAttribute() spreads an attribute's value list over a subtree: the first
 * entry stays in the node, and every further one gets a child that reads attribute fields through
 * its parent. The state sits in an explicitly shared record that does not copy on write by itself,
 * so the setters detach first. Language dependence has to be set before setAttribute(), because
 * the children copy it only there.
 */
#include "core/items/OV_ClassificationAttribute.h"

#include "core/datadef/OV_DataObjectManager.h"

#include <QSharedData>

#include <atomic>

class OV_ClassificationAttributeData : public QSharedData
{
public:
    OrveloItem attribute;
    OrveloItem values;
    bool attributeNode = false;
    bool mandatory = false;
    bool flag258 = true;
    bool flag259 = false;
    bool languageDependent = false;
    QString firstText;
    QString secondText;
};

namespace {
const QString kValuesList = QStringLiteral("ClassAttribValues");
const QString kNotLanguageDependent = QStringLiteral("--");
std::atomic<int> s_languageFieldId{-1};
}

OV_ClassificationAttribute::OV_ClassificationAttribute()
    : r(new OV_ClassificationAttributeData)
{
}

OV_ClassificationAttribute::~OV_ClassificationAttribute() = default;

// Caches the id for the whole process once it resolves. A failed lookup stores -1, which equals
// the start value, so the next call asks the manager again.
int OV_ClassificationAttribute::languageFieldId()
{
    int fieldId = s_languageFieldId.load();
    if (fieldId == -1) {
        fieldId = OV_DataObjectManager::instance()->detailFieldId(kValuesList, QStringLiteral("Language"));
        s_languageFieldId.store(fieldId);
    }
    return fieldId;
}

QVariant OV_ClassificationAttribute::value(int fieldId) const
{
    // The flags must be picked out first: 257 to 260 also lie below 20000 and would otherwise be
    // read from the attribute item.
    switch (fieldId) {
    case FieldMandatory: return r->mandatory;
    case FieldFlag258: return r->flag258;
    case FieldFlag259: return r->flag259;
    case FieldLanguageDependent: return r->languageDependent;
    default: break;
    }
    if (fieldId < ValuesFieldOffset) {
        // A value node without a parent falls back to its own attribute item.
        if (!r->attributeNode && parentItem())
            return parentItem()->value(fieldId);
        return r->attribute.value(fieldId);
    }
    // Id 20005, for example, reads field 5 of the values item. The language field is the
    // exception: without language dependence it answers "--" whatever the values item holds.
    const int valuesField = fieldId - ValuesFieldOffset;
    if (!r->languageDependent && valuesField == languageFieldId())
        return kNotLanguageDependent;
    return r->values.value(valuesField);
}

bool OV_ClassificationAttribute::setValue(int fieldId, const QVariant &value)
{
    // The flag cases below change this node only, unlike setMandatory() and setFlag258(), which
    // also reach the descendants.
    r.detach();
    switch (fieldId) {
    case FieldMandatory: r->mandatory = value.toBool(); return true;
    case FieldFlag258: r->flag258 = value.toBool(); return true;
    case FieldFlag259: r->flag259 = value.toBool(); return true;
    case FieldLanguageDependent: r->languageDependent = value.toBool(); return true;
    default: break;
    }
    if (fieldId < ValuesFieldOffset)
        return r->attribute.setValue(fieldId, value);
    // The first value written into an empty values item marks that item as new; the test has to
    // run before the write, which fills the item.
    if (r->values.values().isEmpty())
        r->values.setState(StateNew, false);
    return r->values.setValue(fieldId - ValuesFieldOffset, value);
}

int OV_ClassificationAttribute::dataDefNo() const
{
    return -1;
}

// With three list entries, entry 0 stays here and entries 1 and 2 become two children. An empty
// list leaves the values item as it was, and children already present are not removed here.
void OV_ClassificationAttribute::setAttribute(const OrveloItem &attribute)
{
    r.detach();
    r->attributeNode = true;
    r->attribute = attribute;
    const QList<OrveloItem> values = r->attribute.list(kValuesList);
    if (!values.isEmpty())
        r->values = values.first();
    for (qsizetype i = 1; i < values.size(); ++i) {
        OV_TreeItemPtr node(new OV_ClassificationAttribute);
        auto *valueNode = static_cast<OV_ClassificationAttribute *>(node.data());
        valueNode->setValuesItem(values.at(i));
        valueNode->setLanguageDependent(r->languageDependent);
        appendChild(node);
    }
    // Setting the flags to their own current values looks idle, but it hands them to the children
    // just appended, so it must follow the loop.
    setMandatory(r->mandatory);
    setFlag258(r->flag258);
}

void OV_ClassificationAttribute::setValuesItem(const OrveloItem &values)
{
    r.detach();
    r->attributeNode = false;
    r->values = values;
}

// Detaches before handing out a writable reference, so writes through it stay out of records
// shared with others. Do not keep the reference across a later detach, which may move this node to
// another record.
OrveloItem &OV_ClassificationAttribute::attributeItem()
{
    r.detach();
    return r->attribute;
}

const OrveloItem &OV_ClassificationAttribute::valuesItem() const
{
    return r->values;
}

void OV_ClassificationAttribute::resetValuesItem()
{
    r.detach();
    r->values = OrveloItem();
}

bool OV_ClassificationAttribute::isEmpty() const
{
    return childCount() == 0 && r->values.values().isEmpty();
}

bool OV_ClassificationAttribute::isAttributeNode() const { return r->attributeNode; }
bool OV_ClassificationAttribute::isLanguageDependent() const { return r->languageDependent; }
bool OV_ClassificationAttribute::isMandatory() const { return r->mandatory; }
bool OV_ClassificationAttribute::flag258() const { return r->flag258; }
bool OV_ClassificationAttribute::flag259() const { return r->flag259; }
void OV_ClassificationAttribute::setLanguageDependent(bool on) { r.detach(); r->languageDependent = on; }
void OV_ClassificationAttribute::setFlag259(bool on) { r.detach(); r->flag259 = on; }
void OV_ClassificationAttribute::setOwnMandatory(bool on) { r.detach(); r->mandatory = on; }
void OV_ClassificationAttribute::setOwnFlag258(bool on) { r.detach(); r->flag258 = on; }

void OV_ClassificationAttribute::setMandatory(bool on)
{
    setFlagDown(&OV_ClassificationAttribute::setOwnMandatory, on);
}

void OV_ClassificationAttribute::setFlag258(bool on)
{
    setFlagDown(&OV_ClassificationAttribute::setOwnFlag258, on);
}

// Applies one of the setOwn setters to this node, then depth first to its children. A child of
// another class is skipped together with everything below it.
void OV_ClassificationAttribute::setFlagDown(FlagSetter setter, bool on)
{
    (this->*setter)(on);
    for (int row = 0; row < childCount(); ++row) {
        if (auto *node = dynamic_cast<OV_ClassificationAttribute *>(childAt(row)))
            node->setFlagDown(setter, on);
    }
}

QString OV_ClassificationAttribute::firstText() const { return r->firstText; }
QString OV_ClassificationAttribute::secondText() const { return r->secondText; }
void OV_ClassificationAttribute::setFirstText(const QString &text) { r.detach(); r->firstText = text; }
void OV_ClassificationAttribute::setSecondText(const QString &text) { r.detach(); r->secondText = text; }
