/*
 * Maps a user row onto numbered fields and handles its password as a PBKDF2-SHA256 stored form.
 * Getters and setters go through value() and setValue() with a field id. setPassword() hashes with
 * a fresh salt and stores the resulting text; passwordMatches() reads that text back and repeats
 * the derivation with the salt and iteration count found in it. Both directions share pbkdf2(), so
 * its text encoding and output length must stay as they are for existing stored forms to keep
 * matching.
 */
#include "core/items/OV_UserDefinition.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
// Refuses stored forms that would make a check run for minutes.
constexpr int maxIterations = 10000000;

// Returns hashBytes bytes, or an empty array when OpenSSL reports a failure; callers tell the two
// apart by the size.
QByteArray pbkdf2(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray text = password.toUtf8();
    QByteArray out(hashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(
        text.constData(), int(text.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
        int(salt.size()), iterations, EVP_sha256(), hashBytes, reinterpret_cast<unsigned char *>(out.data()));
    return ok == 1 ? out : QByteArray();
}

} // namespace

QList<int> OV_UserDefinition::ownFieldIds() const
{
    return {FieldId,       FieldClientId, FieldUserGroupId, FieldUserName,
            FieldPassword, FieldName,     FieldFamilyName,  FieldNickname};
}

QList<int> OV_UserDefinition::uuidFieldIds() const
{
    return {FieldId, FieldClientId, FieldUserGroupId};
}

int OV_UserDefinition::storedFieldId(int fieldId) const
{
    // Id 358 is a second number for the id field and is folded onto 357; other ids pass unchanged.
    return fieldId == FieldIdAlias ? int(FieldId) : fieldId;
}

QUuid OV_UserDefinition::id() const
{
    return value(FieldId).toUuid();
}
QString OV_UserDefinition::userName() const
{
    return value(FieldUserName).toString();
}
QString OV_UserDefinition::name() const
{
    return value(FieldName).toString();
}
QString OV_UserDefinition::familyName() const
{
    return value(FieldFamilyName).toString();
}
QString OV_UserDefinition::nickname() const
{
    return value(FieldNickname).toString();
}
void OV_UserDefinition::setId(const QUuid &id)
{
    setValue(FieldId, QVariant(id));
}
void OV_UserDefinition::setUserName(const QString &userName)
{
    setValue(FieldUserName, userName);
}
void OV_UserDefinition::setName(const QString &name)
{
    setValue(FieldName, name);
}
void OV_UserDefinition::setFamilyName(const QString &familyName)
{
    setValue(FieldFamilyName, familyName);
}
void OV_UserDefinition::setNickname(const QString &nickname)
{
    setValue(FieldNickname, nickname);
}

bool OV_UserDefinition::setPassword(const QString &password)
{
    const QString stored = hashPassword(password);
    // When hashing fails the && stops before setValue(), so the former password stays in place.
    return !stored.isEmpty() && setValue(FieldPassword, stored);
}

bool OV_UserDefinition::passwordMatches(const QString &password) const
{
    return verifyPassword(password, value(FieldPassword).toString());
}

QString OV_UserDefinition::hashPassword(const QString &password, int iterations)
{
    QByteArray salt(saltBytes, '\0');
    if (iterations < 1 || RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), saltBytes) != 1)
        return QString();
    const QByteArray hash = pbkdf2(password, salt, iterations);
    if (hash.isEmpty())
        return QString();
    // Neither the scheme, decimal digits nor Base64 contain '$', so verifyPassword() can split the
    // text into exactly four parts again.
    return QStringList {scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                        QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool OV_UserDefinition::verifyPassword(const QString &password, const QString &storedForm)
{
    const QStringList parts = storedForm.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != scheme)
        return false;
    bool numeric = false;
    const int iterations = parts.at(1).toInt(&numeric);
    // The count comes from the stored text and decides how long the check runs. Raising
    // hashIterations above maxIterations would make newly written forms fail here.
    if (!numeric || iterations < 1 || iterations > maxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    // CRYPTO_memcmp below reads hashBytes bytes from both buffers, so an expected hash of another
    // length must be turned away first.
    if (salt.isEmpty() || expected.size() != hashBytes)
        return false;
    const QByteArray actual = pbkdf2(password, salt, iterations);
    // The size test catches a failed derivation; the comparison takes the same time wherever the
    // first difference lies.
    return actual.size() == hashBytes
        && CRYPTO_memcmp(actual.constData(), expected.constData(), hashBytes) == 0;
}

QHash<QString, int> OV_UserDefinition::fieldIdsByName() const
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("Id"), FieldId},
        {QStringLiteral("ClientId"), FieldClientId},
        {QStringLiteral("UserGroupId"), FieldUserGroupId},
        {QStringLiteral("UserName"), FieldUserName},
        {QStringLiteral("Password"), FieldPassword},
        {QStringLiteral("Vorname"), FieldName},
        {QStringLiteral("Nachname"), FieldFamilyName},
        {QStringLiteral("User"), FieldNickname},
    };
    return ids;
}
