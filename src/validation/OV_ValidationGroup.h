/*
 * Declares a check group whose values can be reached by accessor, by field id or through JSON. The
 * payload type is completed only in the source file, which is why the copy operations and the
 * destructor are declared here and defined there.
 */
#pragma once

#include "validation/OV_ValidationDefEntry.h"

#include <QExplicitlySharedDataPointer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

// A group of validation checks. Copies share one payload on purpose, as for
// the checks.
class OV_ValidationGroup : public OrveloItem
{
public:
    // The ids lie above Qt::UserRole (256), so a model can take a role as a field id: role 358
    // asks for the name.
    enum Field { FieldId = 357, FieldName = 358, FieldDescription = 359, FieldEntries = 361 };

    OV_ValidationGroup();
    OV_ValidationGroup(const OV_ValidationGroup &other);
    OV_ValidationGroup &operator=(const OV_ValidationGroup &other);
    ~OV_ValidationGroup() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;

    QUuid id() const;
    void setId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);
    QString description() const;
    void setDescription(const QString &text);
    QList<OV_ValidationDefEntry> entries() const;
    void setEntries(const QList<OV_ValidationDefEntry> &entries);

    void readJson(const QJsonObject &object);
    void writeJson(QJsonObject &object) const;
    static QList<OV_ValidationGroup> readJsonList(const QJsonArray &array);
    static QJsonArray writeJsonList(const QList<OV_ValidationGroup> &groups);

    // Compares the pointers, not the contents: two groups with equal fields but separate payloads
    // give false.
    bool sharesPayloadWith(const OV_ValidationGroup &other) const { return p == other.p; }

private:
    struct Payload;
    QExplicitlySharedDataPointer<Payload> p;
};

Q_DECLARE_METATYPE(OV_ValidationGroup)
Q_DECLARE_METATYPE(QList<OV_ValidationDefEntry>)
