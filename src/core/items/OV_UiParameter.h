#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

class OV_UiParameterData;

// One parameter of the article editor's controls (for example the language
// a control shows): an id, a value and a type name. Copies share the record
// until one of them writes.
class OV_UiParameter
{
public:
    OV_UiParameter();
    OV_UiParameter(const OV_UiParameter &other);
    OV_UiParameter &operator=(const OV_UiParameter &other);
    ~OV_UiParameter();

    QString id() const;
    void setId(const QString &id);
    QVariant value() const;
    void setValue(const QVariant &value);
    QString type() const;

    // "id", "value" and "type", each read as text (a number or a boolean
    // reads as an empty text).
    void fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    static QList<OV_UiParameter> listFromJson(const QJsonArray &array);
    static QJsonArray listToJson(const QList<OV_UiParameter> &parameters);

private:
    QSharedDataPointer<OV_UiParameterData> d;
};

// The parameter types: "None" 0, "Language" 1.
const QHash<QString, int> &uiParameterTypeByName();
const QHash<int, QString> &uiParameterTypeNames();
