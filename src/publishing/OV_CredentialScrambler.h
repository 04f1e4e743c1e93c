#pragma once
// Turns the stored, enciphered user name of the web service's Basic
// authentication back into plain text. The cipher is the project's text
// cipher (OV_TextCipher); the 64-bit key, written as 16 lower-case
// hexadecimal digits, is its key.
//
// Last-error codes: 0 none, 1 no key set, 2 not a cipher text, 3 the text
// does not decipher with this key (nothing readable came out).

#include <QByteArray>
#include <QString>

#include <optional>

class OV_TextCipher;

class OV_CredentialScrambler
{
public:
    enum Error { NoError = 0, NoKeySet = 1, NotCipherText = 2, IntegrityFailed = 3 };

    OV_CredentialScrambler();
    ~OV_CredentialScrambler();
    OV_CredentialScrambler(const OV_CredentialScrambler &other);
    OV_CredentialScrambler &operator=(const OV_CredentialScrambler &other);

    void setKey(quint64 key);
    // The key as the text cipher takes it; false (key unset) for a text of
    // another form.
    bool setKey(const QString &hexKey);
    quint64 key() const { return m_key; }
    int lastError() const { return m_lastError; }

    QString encryptToString(const QString &plain);
    QString decryptToString(const QString &cipherText);
    QByteArray decryptToByteArray(const QByteArray &cipherBytes);

    static QString keyText(quint64 key);

private:
    quint64 m_key = 0;
    bool m_keySet = false;
    int m_lastError = NoError;
};
