#include "core/shell/OV_TextCipher.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSettings>

#include <openssl/evp.h>

#include <memory>

#ifndef IV_CIPHER_DEFAULT_KEY
#error "IV_CIPHER_DEFAULT_KEY must be set by the build"
#endif

namespace {

constexpr int BlockSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

OV_TextCipher::OV_TextCipher()
    : OV_TextCipher(configuredKey())
{
}

OV_TextCipher::OV_TextCipher(const QString &key)
{
    if (!isWellFormedKey(key)) {
        m_error = QStringLiteral("The cipher key (%1) must be 16 lower-case hexadecimal characters; "
                                 "stored passwords cannot be read or written.")
                      .arg(settingsKey());
        qCritical().noquote() << m_error;
        return;
    }
    m_key = key.toLatin1();
}

OV_TextCipher *OV_TextCipher::instance()
{
    static OV_TextCipher *cipher = new OV_TextCipher;
    return cipher;
}

QString OV_TextCipher::settingsKey()
{
    return QStringLiteral("Security/CipherKey");
}

QString OV_TextCipher::buildDefaultKey()
{
    return QStringLiteral(IV_CIPHER_DEFAULT_KEY);
}

QString OV_TextCipher::configuredKey()
{
    const QSettings system(QSettings::SystemScope, QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    const QVariant stored = system.value(settingsKey());
    return stored.isValid() ? stored.toString() : buildDefaultKey();
}

bool OV_TextCipher::isWellFormedKey(const QString &key)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{16}")));
    return form.match(key).hasMatch();
}

bool OV_TextCipher::fitsLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray OV_TextCipher::crypt(const QByteArray &data, bool encrypt) const
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx
        || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                             reinterpret_cast<const unsigned char *>(m_key.constData()), nullptr,
                             encrypt ? 1 : 0)
               != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return QByteArray();
    QByteArray out(data.size() + BlockSize, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char *>(data.constData()),
                         int(data.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1)
        return QByteArray();
    out.truncate(written + tail);
    return out;
}

QString OV_TextCipher::encrypt(const QString &text) const
{
    if (!isValid() || text.isEmpty())
        return QString();
    // Characters outside Latin-1 become "?".
    QByteArray bytes = text.toLatin1();
    const int used = int(bytes.size() % BlockSize);
    if (used != 0) {
        bytes.append(char(0x80));
        bytes.append(QByteArray(BlockSize - used - 1, '\0'));
    }
    return QString::fromLatin1(crypt(bytes, true).toBase64());
}

QString OV_TextCipher::decrypt(const QString &cipherText) const
{
    if (!isValid())
        return QString();
    // Characters outside the Base64 alphabet (line breaks, blanks) are skipped.
    const QByteArray blocks = QByteArray::fromBase64(cipherText.toLatin1());
    if (blocks.isEmpty() || blocks.size() % BlockSize != 0)
        return QString();
    QByteArray plain = crypt(blocks, false);
    qsizetype end = plain.size();
    while (end > 0 && plain.at(end - 1) == '\0')
        --end;
    if (end > 0 && quint8(plain.at(end - 1)) == 0x80)
        --end;
    plain.truncate(end);
    return QString::fromLatin1(plain);
}
