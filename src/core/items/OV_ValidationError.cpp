/*
 * Routes the error's own field ids to typed members and passes other ids on to the item's value
 * map.
 */
#include "core/items/OV_ValidationError.h"

QVariant OV_ValidationError::value(int fieldId) const
{
    switch (fieldId) {
    case FieldEan: return m_ean;
    case FieldArticleId: return m_articleId;
    case FieldEntryName: return m_entryName;
    case FieldEntryId: return m_entryId;
    case FieldError: return m_error;
    case FieldCustomerError: return m_customerError;
    case FieldErrorId: return m_errorId;
    // Ids without a member, 358 and 359 among them, are read from the item part.
    default: return OrveloItem::value(fieldId);
    }
}

bool OV_ValidationError::setValue(int fieldId, const QVariant &value)
{
    // The error's own fields live in the members only: copies of one base
    // finding then keep sharing its item part (the article's fields).
    switch (fieldId) {
    case FieldEan: m_ean = value.toString(); break;
    case FieldArticleId: m_articleId = value.toUuid(); break;
    case FieldEntryName: m_entryName = value.toString(); break;
    case FieldEntryId: m_entryId = value.toUuid(); break;
    case FieldError: m_error = value.toString(); break;
    case FieldCustomerError: m_customerError = value.toString(); break;
    case FieldErrorId: m_errorId = value.toInt(); break;
    default: return OrveloItem::setValue(fieldId, value);
    }
    return true;
}

OrveloItem OV_ValidationError::toPlainItem() const
{
    // The copy drops the members and keeps the item part. In the loop value() is this class's
    // override and reads the members, while item.setValue() is the plain item's and detaches
    // first, so this error's item part stays unchanged.
    OrveloItem item = *this;
    for (const int field : {FieldEan, FieldArticleId, FieldEntryName, FieldEntryId, FieldError, FieldCustomerError,
                            FieldErrorId})
        item.setValue(field, value(field));
    return item;
}
