#include "publishing/OV_CredentialScrambler.h"

#include "core/shell/OV_TextCipher.h"

#include <QCryptographicHash>
#include <QDebug>

namespace {

constexpr qsizetype checksumSize = 2;
constexpr qsizetype hashSize = 20;

} // namespace

void OV_CredentialScrambler::setKey(quint64 key)
{
    m_key = key;
    m_keyParts.resize(8);
    for (int i = 0; i < 8; ++i)
        m_keyParts[i] = char((key >> (8 * i)) & 0xff);
}

bool OV_CredentialScrambler::setKey(const QString &hexKey)
{
    if (!OV_TextCipher::isWellFormedKey(hexKey)) {
        m_key = 0;
        m_keyParts.clear();
        return false;
    }
    setKey(hexKey.toULongLong(nullptr, 16));
    return true;
}

QByteArray OV_CredentialScrambler::decryptToByteArray(const QByteArray &cipherBytes)
{
    if (m_keyParts.isEmpty()) {
        qWarning() << "No key set.";
        m_lastError = NoKeySet;
        return QByteArray();
    }
    if (cipherBytes.size() < 3)
        return QByteArray();
    if (cipherBytes.at(0) != formatVersion) {
        qWarning() << "Invalid version or not a cyphertext.";
        m_lastError = UnknownVersion;
        return QByteArray();
    }
    const auto flags = quint8(cipherBytes.at(1));
    const QByteArray data = cipherBytes.mid(2);
    QByteArray plain(data.size(), Qt::Uninitialized);
    char previous = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        plain[i] = char(data.at(i) ^ previous ^ m_keyParts.at(i % 8));
        previous = data.at(i);
    }
    plain.remove(0, 1);

    QByteArray payload;
    bool accepted = true;
    if (flags & Checksum) {
        if (plain.size() < checksumSize) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
        const quint16 stored = quint16((quint8(plain.at(0)) << 8) | quint8(plain.at(1)));
        payload = plain.mid(checksumSize);
        accepted = qChecksum(payload, Qt::ChecksumIso3309) == stored;
    } else if (flags & Hash) {
        if (plain.size() < hashSize) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
        payload = plain.mid(hashSize);
        accepted = QCryptographicHash::hash(payload, QCryptographicHash::Sha1) == plain.left(hashSize);
    } else {
        payload = plain;
    }
    if (!accepted) {
        m_lastError = IntegrityFailed;
        return QByteArray();
    }
    if (flags & Compressed)
        payload = qUncompress(payload);
    m_lastError = NoError;
    return payload;
}

QString OV_CredentialScrambler::decryptToString(const QString &cipherText)
{
    return QString::fromUtf8(decryptToByteArray(QByteArray::fromBase64(cipherText.toLatin1())));
}
