#pragma once

#include "classsystem/OV_ClassificationAttributeValue.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The allowed values of one classification attribute: columns code (shown as
// "<code> - <translation>", edited as the bare code), display text
// ("<code> - <name>") and translation. The class-system manager fills it once.
class OV_ClassificationAttributeValueModel : public OV_ItemModel<OV_ClassificationAttributeValue>
{
    Q_OBJECT
public:
    explicit OV_ClassificationAttributeValueModel(QObject *parent = nullptr);
    ~OV_ClassificationAttributeValueModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The display text "<code> - <name>" of a listed code; any other code as it is.
    QString valueText(const QString &code) const;
    // The part of a chosen text before its first "-", trimmed; a text
    // without "-" unchanged.
    static QString codeFromText(const QVariant &text);

    // Rows and the code table in one go (a model reset).
    void setValues(const QList<OV_ClassificationAttributeValue> &rows,
                   const QHash<QString, OV_ClassificationAttributeValue> &byCode);
    int valueCount() const { return int(rows.size()); }
    QStringList codes() const { return valuesByCode.keys(); }
    bool hasCode(const QString &code) const { return valuesByCode.contains(code); }

    QHash<QString, OV_ClassificationAttributeValue> valuesByCode;
};
