/*
 * Serves the allowed values of an attribute to views and translates between a code and the text
 * shown for it. The rows drive what views list, while the table by code answers valueText, so
 * setValues replaces both together.
 */
#include "classsystem/OV_ClassificationAttributeValueModel.h"

OV_ClassificationAttributeValueModel::OV_ClassificationAttributeValueModel(QObject *parent)
    : OV_ItemModel<OV_ClassificationAttributeValue>(parent)
{
    columns = {OV_ClassificationAttributeValue::FieldCode, OV_ClassificationAttributeValue::FieldDisplayText,
               OV_ClassificationAttributeValue::FieldTranslation};
}

OV_ClassificationAttributeValueModel::~OV_ClassificationAttributeValueModel() = default;

QVariant OV_ClassificationAttributeValueModel::data(const QModelIndex &index, int role) const
{
    // Guards the row access below, which has no check of its own.
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    // A role other than display is taken as a field id, so asking with FieldCode yields the
    // combined text in whichever column.
    int field = role;
    if (role == Qt::DisplayRole)
        field = index.column() < columns.size() ? columns.at(index.column()) : -1;
    if (field == OV_ClassificationAttributeValue::FieldCode) {
        const OV_ClassificationAttributeValue &row = rows.at(index.row());
        return QString(row.value(OV_ClassificationAttributeValue::FieldCode).toString() + QStringLiteral(" - ")
                       + row.value(OV_ClassificationAttributeValue::FieldTranslation).toString());
    }
    if (role == Qt::DisplayRole)
        return field == -1 ? QVariant() : rows.at(index.row()).value(field);
    return OV_ItemModel<OV_ClassificationAttributeValue>::data(index, role);
}

QString OV_ClassificationAttributeValueModel::valueText(const QString &code) const
{
    // A code missing from the table is still shown, as itself.
    const auto it = valuesByCode.constFind(code);
    if (it == valuesByCode.constEnd())
        return code;
    return it->value(OV_ClassificationAttributeValue::FieldDisplayText).toString();
}

QString OV_ClassificationAttributeValueModel::codeFromText(const QVariant &text)
{
    const QString value = text.toString();
    // "A1 - Red" has its first dash at 3; the three characters before it trim to "A1".
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    return dash < 0 ? value : value.left(dash).trimmed();
}

void OV_ClassificationAttributeValueModel::setValues(const QList<OV_ClassificationAttributeValue> &values,
                                                     const QHash<QString, OV_ClassificationAttributeValue> &byCode)
{
    // The table is replaced before the rows, so whoever reacts to the reset already looks codes up
    // in the new one.
    valuesByCode = byCode;
    resetRows(values);
}
