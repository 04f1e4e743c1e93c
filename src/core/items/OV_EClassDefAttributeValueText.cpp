/*
 * Stores the text of a value in one language, leaving layout and conversion to the
 * OV_EClassTextRecord template and handling the sharing itself.
 */
#include "core/items/OV_EClassDefAttributeValueText.h"

#include "core/items/OV_EClassTextRecord.h"

// With four texts the last id is 360 + 4 = 364, which lands in texts[3].
class OV_EClassDefAttributeValueTextData : public OV_EClassTextRecord<4>
{
};

OV_EClassDefAttributeValueText::OV_EClassDefAttributeValueText()
    : r(new OV_EClassDefAttributeValueTextData)
{
}

OV_EClassDefAttributeValueText::OV_EClassDefAttributeValueText(const OV_EClassDefAttributeValueText &other)
    : OrveloItem()
    , r(other.r)
{
}

OV_EClassDefAttributeValueText &OV_EClassDefAttributeValueText::operator=(const OV_EClassDefAttributeValueText &other)
{
    r = other.r;
    return *this;
}

OV_EClassDefAttributeValueText::~OV_EClassDefAttributeValueText() = default;

bool OV_EClassDefAttributeValueText::setValue(int fieldId, const QVariant &value)
{
    if (!OV_EClassDefAttributeValueTextData::hasField(fieldId))
        return false;
    // Comes after the id check and before the write: a refused id costs no copy, and an accepted
    // one does not reach the other copies.
    r.detach();
    r->write(fieldId, value);
    return true;
}

QVariant OV_EClassDefAttributeValueText::value(int fieldId) const
{
    return r->read(fieldId);
}
