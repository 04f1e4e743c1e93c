/*
 * Stores the text of an attribute in one language in a shared record laid out by the
 * OV_EClassTextRecord template, adding the id check and the detach before a write.
 */
#include "core/items/OV_EClassDefAttributeText.h"

#include "core/items/OV_EClassTextRecord.h"

// Seven texts starting at 361 make 367 the last accepted id.
class OV_EClassDefAttributeTextData : public OV_EClassTextRecord<7>
{
};

OV_EClassDefAttributeText::OV_EClassDefAttributeText()
    : r(new OV_EClassDefAttributeTextData)
{
}

OV_EClassDefAttributeText::OV_EClassDefAttributeText(const OV_EClassDefAttributeText &other)
    : OrveloItem()
    , r(other.r)
{
}

OV_EClassDefAttributeText &OV_EClassDefAttributeText::operator=(const OV_EClassDefAttributeText &other)
{
    r = other.r;
    return *this;
}

OV_EClassDefAttributeText::~OV_EClassDefAttributeText() = default;

bool OV_EClassDefAttributeText::setValue(int fieldId, const QVariant &value)
{
    // write() indexes its array with fieldId - 361 unchecked, so this test must come first.
    if (!OV_EClassDefAttributeTextData::hasField(fieldId))
        return false;
    r.detach();
    r->write(fieldId, value);
    return true;
}

QVariant OV_EClassDefAttributeText::value(int fieldId) const
{
    return r->read(fieldId);
}
