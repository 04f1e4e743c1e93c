#pragma once

#include "validation/OV_ValidationGroup.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUuid>

// A validation profile: a named set of groups with its run options. Copies
// are independent (copy on write). The groups are filled only for profile
// files; in the database the membership lives in the link rows.
class OV_ValidationProfileEntry : public OrveloItem
{
public:
    enum Field {
        FieldId = 357,
        FieldName = 358,
        FieldDescription = 359,
        FieldEmail = 360,
        FieldDomain = 361,
        FieldLogFilePath = 362,
        FieldMergePoolAndAssortmentData = 363,
        FieldWithoutDeletedArticles = 364,
        FieldVersion = 365
    };

    OV_ValidationProfileEntry();
    OV_ValidationProfileEntry(const OV_ValidationProfileEntry &other);
    OV_ValidationProfileEntry &operator=(const OV_ValidationProfileEntry &other);
    ~OV_ValidationProfileEntry() override;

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
    QString email() const;
    void setEmail(const QString &text);
    QString domain() const;
    void setDomain(const QString &text);
    QString logFilePath() const;
    void setLogFilePath(const QString &text);
    bool withoutDeletedArticles() const;
    void setWithoutDeletedArticles(bool on);
    bool mergePoolAndAssortmentData() const;
    void setMergePoolAndAssortmentData(bool on);
    int version() const;
    void setVersion(int version);
    QList<OV_ValidationGroup> groups() const;
    void addGroup(const OV_ValidationGroup &group);

    // A profile file: readJson appends the file's groups; writeJson writes
    // the version as the decimal text the loader requires.
    void readJson(const QJsonObject &object);
    void writeJson(QJsonObject &object) const;

private:
    struct Payload;
    QSharedDataPointer<Payload> p;
};

// One group in one profile.
class OV_ValidationProfileToGroup : public OrveloItem
{
public:
    enum Field { FieldProfileId = 10306, FieldGroupId = 10307 };

    OV_ValidationProfileToGroup();
    OV_ValidationProfileToGroup(const QUuid &profileId, const QUuid &groupId);
    OV_ValidationProfileToGroup(const OV_ValidationProfileToGroup &other);
    OV_ValidationProfileToGroup &operator=(const OV_ValidationProfileToGroup &other);
    ~OV_ValidationProfileToGroup() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;

    QUuid profileId() const;
    void setProfileId(const QUuid &id);
    QUuid groupId() const;
    void setGroupId(const QUuid &id);

private:
    struct Payload;
    QSharedDataPointer<Payload> p;
};

Q_DECLARE_METATYPE(OV_ValidationProfileEntry)
