#include "publishing/OV_CredentialScrambler.h"

#include "core/shell/OV_TextCipher.h"

#include <QDebug>

OV_CredentialScrambler::OV_CredentialScrambler() = default;
OV_CredentialScrambler::~OV_CredentialScrambler() = default;
OV_CredentialScrambler::OV_CredentialScrambler(const OV_CredentialScrambler &other) = default;
OV_CredentialScrambler &OV_CredentialScrambler::operator=(const OV_CredentialScrambler &other) = default;

QString OV_CredentialScrambler::keyText(quint64 key)
{
    return QStringLiteral("%1").arg(key, 16, 16, QLatin1Char('0'));
}

void OV_CredentialScrambler::setKey(quint64 key)
{
    m_key = key;
    m_keySet = true;
}

bool OV_CredentialScrambler::setKey(const QString &hexKey)
{
    if (!OV_TextCipher::isWellFormedKey(hexKey)) {
        m_keySet = false;
        return false;
    }
    setKey(hexKey.toULongLong(nullptr, 16));
    return true;
}

QString OV_CredentialScrambler::encryptToString(const QString &plain)
{
    if (!m_keySet) {
        m_lastError = NoKeySet;
        return QString();
    }
    m_lastError = NoError;
    // The cipher works on Latin-1 bytes: the UTF-8 bytes keep every character.
    return OV_TextCipher(keyText(m_key)).encrypt(QString::fromLatin1(plain.toUtf8()));
}

QByteArray OV_CredentialScrambler::decryptToByteArray(const QByteArray &cipherBytes)
{
    if (!m_keySet) {
        qWarning() << "No key set.";
        m_lastError = NoKeySet;
        return QByteArray();
    }
    if (cipherBytes.isEmpty() || cipherBytes.size() % 16 != 0) {
        qWarning() << "Invalid version or not a cyphertext.";
        m_lastError = NotCipherText;
        return QByteArray();
    }
    const QString plain = OV_TextCipher(keyText(m_key)).decrypt(QString::fromLatin1(cipherBytes.toBase64()));
    const QByteArray bytes = plain.toLatin1();
    // A wrong key yields bytes that are no UTF-8 text (or nothing at all).
    if (bytes.isEmpty() || QString::fromUtf8(bytes).toUtf8() != bytes) {
        m_lastError = IntegrityFailed;
        return QByteArray();
    }
    m_lastError = NoError;
    return bytes;
}

QString OV_CredentialScrambler::decryptToString(const QString &cipherText)
{
    return QString::fromUtf8(decryptToByteArray(QByteArray::fromBase64(cipherText.toLatin1())));
}
