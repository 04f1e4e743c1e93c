#pragma once

#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>

// One validation check: a script with its messages. Copies share one payload
// on purpose: a change through one copy is seen through every copy. Only the
// default constructor makes a new payload.
class OV_ValidationDefEntry : public OrveloItem
{
public:
    enum Field {
        FieldId = 357,
        FieldGroupId = 358,
        FieldName = 359,
        FieldDescription = 361,
        FieldExpression = 362,
        FieldFinalScript = 363,
        FieldConfigData = 364,
        FieldErrorMessage = 365,
        FieldCustomErrorMessage = 366
    };

    OV_ValidationDefEntry();
    OV_ValidationDefEntry(const OV_ValidationDefEntry &other);
    OV_ValidationDefEntry &operator=(const OV_ValidationDefEntry &other);
    ~OV_ValidationDefEntry() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;

    QUuid id() const;
    void setId(const QUuid &id);
    QUuid groupId() const;
    void setGroupId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);
    QString description() const;
    void setDescription(const QString &text);
    QString expression() const;
    void setExpression(const QString &text);
    QString errorMessage() const;
    void setErrorMessage(const QString &text);
    QString customErrorMessage() const;
    void setCustomErrorMessage(const QString &text);
    QString finalScript() const;
    void setFinalScript(const QString &text);
    QStringList variables() const;
    void setVariables(const QStringList &names);

    // The config object {"version": 1, "expresion", "errorMessage",
    // "finalScript", "variables"}; setConfigJson changes nothing and is
    // false when "version" is missing.
    virtual bool setConfigJson(const QJsonDocument &document);
    virtual void configJson(QJsonDocument &document) const;
    // The config object as binary JSON (the ConfigData column).
    virtual void setConfigData(const QByteArray &bytes);
    virtual QByteArray configData() const;

    // Profile-file form of one check and of a list (each element a record
    // of its own).
    void readJson(const QJsonObject &object);
    void writeJson(QJsonObject &object) const;
    static QList<OV_ValidationDefEntry> readJsonList(const QJsonArray &array);
    static QJsonArray writeJsonList(const QList<OV_ValidationDefEntry> &entries);

    // Both refer to the same payload.
    bool sharesPayloadWith(const OV_ValidationDefEntry &other) const { return p == other.p; }

private:
    struct Payload;
    QExplicitlySharedDataPointer<Payload> p;
};

Q_DECLARE_METATYPE(OV_ValidationDefEntry)
