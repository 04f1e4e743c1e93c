#pragma once
// Protects short stored texts (profile passwords, client secrets, refresh
// tokens): AES-128-ECB over the Latin-1 bytes of the text, padded with 0x80
// and zero bytes to whole blocks (nothing added to a text of whole blocks),
// Base64 result. The stored format must stay readable by earlier versions.
//
// The key is 16 lower-case hexadecimal characters whose Latin-1 bytes form
// the AES key. It comes from "Security/CipherKey" in the system-wide
// settings file (every user of one installation shares it), or from the
// build's default when the key is not set. A malformed key is refused: the
// cipher is then invalid, both operations return an empty text and error()
// says why.

#include <QByteArray>
#include <QString>

class OV_TextCipher
{
public:
    // The configured key (system-wide setting or the build's default).
    OV_TextCipher();
    explicit OV_TextCipher(const QString &key);

    // The process-wide cipher, created on first use.
    static OV_TextCipher *instance();

    // The settings key in the system-wide store of "ORVNetwork"/"Itemvault".
    static QString settingsKey();
    static QString buildDefaultKey();
    // The key the system-wide settings hold, or the build default when unset.
    static QString configuredKey();
    static bool isWellFormedKey(const QString &key);
    // True when every character survives the Latin-1 encoding; a text that
    // does not would be stored with "?" in place of those characters.
    static bool fitsLatin1(const QString &text);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString encrypt(const QString &text) const;
    // The empty text for anything that is no ciphertext of whole blocks.
    QString decrypt(const QString &cipherText) const;

private:
    QByteArray crypt(const QByteArray &data, bool encrypt) const;

    QByteArray m_key;
    QString m_error;
};
