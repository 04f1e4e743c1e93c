#pragma once

#include "core/items/OrveloItem.h"

#include <QString>
#include <QUuid>

// One error a validation rule reported for an article. The fields of the
// error itself are members, typed; 358 and 359 (the article's manufacturer
// number and TEXT1) and any other field are plain item fields.
class OV_ValidationError : public OrveloItem
{
public:
    enum Field {
        FieldEan = 356,
        FieldArticleId = 357,
        FieldManufacturerNumber = 358,
        FieldText1 = 359,
        FieldEntryId = 360,
        FieldEntryName = 361,
        FieldError = 362,
        FieldCustomerError = 363,
        FieldErrorId = 364
    };

    using OrveloItem::setValue;
    using OrveloItem::value;

    // The error's own fields are read and written as members only (not in
    // the item part).
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;

    // The finding as a plain item: its item part with the error's own
    // fields written in (a copy as OrveloItem alone would lose them).
    OrveloItem toPlainItem() const;

    QUuid articleId() const { return m_articleId; }
    QString ean() const { return m_ean; }
    QString entryName() const { return m_entryName; }
    QUuid entryId() const { return m_entryId; }
    QString error() const { return m_error; }
    QString customerError() const { return m_customerError; }
    int errorId() const { return m_errorId; }

private:
    QUuid m_articleId;
    QString m_ean;
    QString m_entryName;
    QUuid m_entryId;
    QString m_error;
    QString m_customerError;
    int m_errorId = 0;
};
