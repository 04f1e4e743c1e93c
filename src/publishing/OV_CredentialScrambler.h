#pragma once
// Turns the Basic-authentication user that the web service hands out in
// its scrambled form back into plain text. The format (a peer writes it):
//   byte 0   version, 3
//   byte 1   flags: 0x01 compressed (qCompress form), 0x02 CRC-16
//            checksum, 0x04 SHA-1 hash (only without the checksum flag)
//   byte 2.. chained data: plain[i] = data[i] ^ data[i-1] ^ key part
//            (i mod 8), data[-1] taken as 0; key part i is byte i of the
//            64-bit key counted from the least significant byte. The
//            first plain byte is random; then the 2-byte big-endian
//            checksum or the 20-byte digest of the payload; then the
//            payload.
//
// Last-error codes: 0 none, 1 no key set, 2 unknown version, 3 integrity
// check failed.

#include <QByteArray>
#include <QString>

class OV_CredentialScrambler
{
public:
    enum Error { NoError = 0, NoKeySet = 1, UnknownVersion = 2, IntegrityFailed = 3 };
    enum Flag { Compressed = 0x01, Checksum = 0x02, Hash = 0x04 };
    static constexpr char formatVersion = 3;

    void setKey(quint64 key);
    // The key written as 16 lower-case hexadecimal digits (the settings'
    // form); false, and no key set, for a text of another form.
    bool setKey(const QString &hexKey);
    quint64 key() const { return m_key; }
    int lastError() const { return m_lastError; }

    // Base64 of the scrambled bytes in, the UTF-8 text out.
    QString decryptToString(const QString &cipherText);
    QByteArray decryptToByteArray(const QByteArray &cipherBytes);

private:
    quint64 m_key = 0;
    QByteArray m_keyParts;
    int m_lastError = NoError;
};
