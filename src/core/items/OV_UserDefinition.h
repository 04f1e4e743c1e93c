#pragma once

#include "core/items/OV_FixedFieldItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

// One row of "Users". The password field holds only the stored form of a
// password: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in
// Base64). Writing field 362 directly stores the text unchanged (that is how
// a stored form read from the table comes back).
class OV_UserDefinition : public OV_FixedFieldItem
{
public:
    enum Field {
        FieldId = 357,
        FieldIdAlias = 358,
        FieldClientId = 359,
        FieldUserGroupId = 360,
        FieldUserName = 361,
        FieldPassword = 362,
        FieldName = 363,
        FieldFamilyName = 364,
        FieldNickname = 365
    };
    // PBKDF2-SHA256 rounds of a new stored form.
    static constexpr int hashIterations = 210000;

    QUuid id() const;
    QString userName() const;
    QString name() const;
    QString familyName() const;
    QString nickname() const;
    void setId(const QUuid &id);
    void setUserName(const QString &userName);
    void setName(const QString &name);
    void setFamilyName(const QString &familyName);
    void setNickname(const QString &nickname);

    // Stores the stored form of the typed password (a fresh random salt on
    // every call); false when no random salt could be made.
    bool setPassword(const QString &password);
    // The typed password hashed with the stored form's parameters and salt
    // equals its hash; false for an empty or unreadable stored form.
    bool passwordMatches(const QString &password) const;

    // The stored form of a password with a fresh salt; empty on failure.
    static QString hashPassword(const QString &password, int iterations = hashIterations);
    static bool verifyPassword(const QString &password, const QString &storedForm);

    // The fields by name (exact case); other names read as invalid values.
    QHash<QString, int> fieldIdsByName() const override;

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
    int storedFieldId(int fieldId) const override;
};
