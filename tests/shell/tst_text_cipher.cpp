/*
 * Checks the stored-text cipher against fixed cipher texts, against the openssl tool and by round
 * trips. padded() and opensslEncrypt() rebuild padding and encryption without the class, so a
 * mistake that encrypt and decrypt share still shows. The key tests go through writeSystemKey()
 * into a temporary system-wide settings file, and cleanup() takes the entry out after each test
 * function and row, so a test that writes no key gets the build default. A key is 16 characters of
 * text whose own bytes, not the number they spell, are the AES key.
 */
#include "TestMain.h"
#include "SkipGuard.h"
#include "TestTimeouts.h"

#include "core/shell/OV_TextCipher.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

// The stored-text cipher: known answers, agreement with the openssl tool,
// the key from the system-wide settings and the refusal of bad keys.
class TestTextCipher : public QObject
{
    Q_OBJECT

    static constexpr const char *TestKey = "0123456789abcdef";
    // Holds the redirected system and user settings, in separate subdirectories.
    QTemporaryDir m_systemDir;

    // The cipher's padding, written out independently of the class.
    static QByteArray padded(const QByteArray &bytes)
    {
        QByteArray out = bytes;
        // Text that fills its last block gets no padding, and neither does empty text. Otherwise
        // one 0x80 byte and zeros follow: 2 bytes become 2 + 1 + 13 = 16, and 40 bytes become 40 +
        // 1 + 7 = 48.
        if (out.size() % 16 != 0) {
            out.append(char(0x80));
            while (out.size() % 16 != 0)
                out.append('\0');
        }
        return out;
    }

    // problem: the tool is missing (a skip); failure: it did not run through.
    static QByteArray opensslEncrypt(const QByteArray &key, const QByteArray &plain, QString *problem,
                                     QString *failure)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (tool.isEmpty()) {
            *problem = QStringLiteral("the openssl tool is missing");
            return QByteArray();
        }
        QProcess p;
        // -K takes the key in hexadecimal, so the 16 key characters are passed as 32 digits.
        // -nopad switches off the tool's own padding, which means the input must already be a
        // multiple of 16 bytes; callers pass it through padded().
        p.start(tool, {QStringLiteral("enc"), QStringLiteral("-aes-128-ecb"), QStringLiteral("-nopad"),
                       QStringLiteral("-K"), QString::fromLatin1(key.toHex())});
        p.write(plain);
        // The tool reads until the end of its input, so without this it would wait for more and
        // the call would run into the timeout.
        p.closeWriteChannel();
        // The exit code is looked at only after the process has ended; a failed start or a timeout
        // is caught by the first condition.
        if (!p.waitForFinished(IvTest::scaledTimeout(IvTest::programWaitMs)) || p.exitCode() != 0) {
            *failure = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return QByteArray();
        }
        return p.readAllStandardOutput();
    }

    static void writeSystemKey(const QVariant &key)
    {
        QSettings system(QSettings::SystemScope, QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        // An invalid QVariant removes the entry. An empty string is still a valid QVariant and
        // gets stored, which the "empty" row of malformedKeyRefused relies on.
        if (key.isValid())
            system.setValue(OV_TextCipher::settingsKey(), key);
        else
            system.remove(OV_TextCipher::settingsKey());
        system.sync();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_systemDir.isValid());
        // Keeps the test away from /etc/xdg.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_systemDir.filePath(QStringLiteral("system")));
        // The user scope is moved as well because userSettingsKeyIgnored writes a key there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_systemDir.filePath(QStringLiteral("user")));
    }

    // Runs after failed tests too, so a key left by one test cannot reach the next.
    void cleanup() { writeSystemKey(QVariant()); }

    void knownAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cipherText");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << QStringLiteral("secret") << QStringLiteral("57/gHRbwReq5tbZmDU7m4a==");
        // Exactly 16 bytes give 24 Base64 characters, that is one block; an added padding block
        // would make it 44.
        QTest::newRow("one whole block, no padding")
            << QStringLiteral("sixteen chars!!!") << QStringLiteral("3wr2K6fSWNq4+ZN6VQdvhg==");
        // Eight characters are eight Latin-1 bytes here; encoding as UTF-8 would give ten bytes
        // and another result.
        QTest::newRow("umlauts") << QStringLiteral("Straße ä") << QStringLiteral("Z7mxUyo0at8ENEdY713dtw==");
    }
    void knownAnswers()
    {
        QFETCH(QString, text);
        QFETCH(QString, cipherText);
        const OV_TextCipher cipher(QString::fromLatin1(TestKey));
        QVERIFY(cipher.isValid());
        // A fixed answer is possible because the result depends on key and text alone, with no
        // random part.
        QCOMPARE(cipher.encrypt(text), cipherText);
        QCOMPARE(cipher.decrypt(cipherText), text);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Length after padding and Base64: 15 and 16 characters give 16 bytes and so 24
        // characters, 17 give 32 bytes and so 44.
        QTest::addColumn<int>("base64Length");
        QTest::newRow("15 chars") << QString(15, u'x') << QString(15, u'x') << 24;
        QTest::newRow("16 chars") << QString(16, u'x') << QString(16, u'x') << 24;
        QTest::newRow("17 chars") << QString(17, u'x') << QString(17, u'x') << 44;
        QTest::newRow("latin-1 top") << QStringLiteral("ÿ¡ßÄ°µ") << QStringLiteral("ÿ¡ßÄ°µ") << 24;
        QTest::newRow("connection specials") << QStringLiteral("p@ss:w/o;r{d}") << QStringLiteral("p@ss:w/o;r{d}") << 24;
        QTest::newRow("control chars") << QStringLiteral("a\tb\nc\x01") << QStringLiteral("a\tb\nc\x01") << 24;
        QTest::newRow("euro outside latin-1") << QStringLiteral("a€b") << QStringLiteral("a?b") << 24;
        // The emoji is a surrogate pair in UTF-16, and each half is replaced by its own question
        // mark.
        QTest::newRow("emoji is two chars") << QStringLiteral("x😀") << QStringLiteral("x??") << 24;
        QTest::newRow("cyrillic") << QStringLiteral("пароль") << QStringLiteral("??????") << 24;
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, base64Length);
        const OV_TextCipher cipher(QString::fromLatin1(TestKey));
        const QString c = cipher.encrypt(text);
        QCOMPARE(c.size(), base64Length);
        QCOMPARE(cipher.decrypt(c), expected);
        // A text fits Latin-1 exactly when nothing was replaced, so the expected column also gives
        // the answer for fitsLatin1.
        QCOMPARE(OV_TextCipher::fitsLatin1(text), text == expected);
    }

    // The bytes are plain AES-128-ECB of the padded Latin-1 text under the
    // key's own Latin-1 bytes, as the openssl tool computes it.
    void matchesOpensslTool_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("test key, short") << QString::fromLatin1(TestKey) << QStringLiteral("pw");
        // 40 characters leave 8 bytes in the third block, so this row covers several blocks and
        // padding together; the 32 characters of the last row need no padding.
        QTest::newRow("build key, 40 chars") << OV_TextCipher::buildDefaultKey() << QString(40, u'k');
        QTest::newRow("build key, umlauts") << OV_TextCipher::buildDefaultKey() << QStringLiteral("Grüße aus Köln");
        QTest::newRow("other key, 32 chars") << QStringLiteral("ffffffffffffffff") << QString(32, u'0');
    }
    void matchesOpensslTool()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QString problem;
        QString failure;
        const QByteArray expected = opensslEncrypt(key.toLatin1(), padded(text.toLatin1()), &problem, &failure);
        // A missing tool ends the test here, before the empty result could be compared. A tool
        // that ran and failed is reported separately on the next line.
        IV_REQUIRE_NO_PROBLEM(problem);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const OV_TextCipher cipher(key);
        QCOMPARE(QByteArray::fromBase64(cipher.encrypt(text).toLatin1()), expected);
    }

    void equalBlocksGiveEqualCipherBlocks()
    {
        const OV_TextCipher cipher(QString::fromLatin1(TestKey));
        const QString block = QStringLiteral("0123456789ABCDEF");
        const QByteArray bytes = QByteArray::fromBase64(cipher.encrypt(block + block).toLatin1());
        // The size comes first: two full blocks must stay two, so that mid(16) is exactly the
        // second one.
        QCOMPARE(bytes.size(), 32);
        QCOMPARE(bytes.left(16), bytes.mid(16));
        QCOMPARE(cipher.encrypt(block), cipher.encrypt(block));
    }

    void decryptSkipsLayoutCharacters()
    {
        const OV_TextCipher cipher(QString::fromLatin1(TestKey));
        // 20 characters are padded to 32 bytes and give 44 Base64 characters, so both insert
        // positions fall inside the text. The later position is filled first, which leaves
        // position 3 where it was.
        const QString c = cipher.encrypt(QString(20, u'z'));
        QString spread = c;
        spread.insert(10, QStringLiteral("\r\n"));
        spread.insert(3, u' ');
        QCOMPARE(cipher.decrypt(spread), QString(20, u'z'));
    }

    void decryptOfNoCipherTextIsEmpty_data()
    {
        QTest::addColumn<QString>("input");
        // Seven Base64 characters decode to 5 bytes, which is no whole block. The next row is
        // proper Base64 but one byte short of a block.
        QTest::newRow("plain password") << QStringLiteral("hunter2");
        QTest::newRow("15 bytes") << QString::fromLatin1(QByteArray(15, 'a').toBase64());
        QTest::newRow("empty") << QString();
    }
    void decryptOfNoCipherTextIsEmpty()
    {
        QFETCH(QString, input);
        QCOMPARE(OV_TextCipher(QString::fromLatin1(TestKey)).decrypt(input), QString());
    }

    void otherKeyDoesNotRead()
    {
        const QString c = OV_TextCipher(QString::fromLatin1(TestKey)).encrypt(QStringLiteral("topsecret"));
        // ECB carries no check value, so a wrong key need not be noticed; the test asks for a
        // different text, not for an empty one.
        QVERIFY(OV_TextCipher(QStringLiteral("fedcba9876543210")).decrypt(c) != QStringLiteral("topsecret"));
    }

    // The shared instance serves several threads at once.
    void instanceFromThreads()
    {
        OV_TextCipher *cipher = OV_TextCipher::instance();
        QVERIFY(cipher->isValid());
        std::atomic<int> wrong{0};
        QList<QThread *> workers;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while the threads run. wrong is
            // captured by reference and has to outlive them, which the wait() calls below ensure.
            workers << QThread::create([cipher, t, &wrong] {
                for (int i = 0; i < 500; ++i) {
                    // The length varies with thread and round, from 16 characters ("thread 0 text
                    // 0 ") to 4 * 18 = 72, so texts with and without padding are mixed.
                    const QString text = QStringLiteral("thread %1 text %2 ").arg(t).arg(i).repeated(t + 1);
                    if (cipher->decrypt(cipher->encrypt(text)) != text)
                        ++wrong;
                }
            });
            workers.last()->start();
        }
        for (QThread *w : workers) {
            QVERIFY(w->wait(20000));
            delete w;
        }
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(OV_TextCipher::instance(), cipher);
    }

    void keyFromSystemSettings()
    {
        const QString key = QStringLiteral("a1b2c3d4e5f60718");
        // Were the two keys equal, the test could not tell the configured key from the fallback.
        QVERIFY(key != OV_TextCipher::buildDefaultKey());
        writeSystemKey(key);
        QCOMPARE(OV_TextCipher::configuredKey(), key);
        // The default constructor takes the configured key, so the setting must be written before
        // this line.
        const OV_TextCipher configured;
        QVERIFY(configured.isValid());
        const QString c = configured.encrypt(QStringLiteral("Pässwort"));
        QCOMPARE(configured.decrypt(c), QStringLiteral("Pässwort"));
        QCOMPARE(c, OV_TextCipher(key).encrypt(QStringLiteral("Pässwort")));
        QVERIFY(c != OV_TextCipher(OV_TextCipher::buildDefaultKey()).encrypt(QStringLiteral("Pässwort")));
    }

    void keyUnsetTakesBuildDefault()
    {
        QVERIFY(OV_TextCipher::isWellFormedKey(OV_TextCipher::buildDefaultKey()));
        QCOMPARE(OV_TextCipher::configuredKey(), OV_TextCipher::buildDefaultKey());
        QVERIFY(OV_TextCipher().isValid());
    }

    // A key in the user's own settings does not count: all users share one.
    void userSettingsKeyIgnored()
    {
        QSettings user(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        // The key is well formed, so it can be passed over only for its scope and not for its
        // form.
        user.setValue(OV_TextCipher::settingsKey(), QStringLiteral("1111111111111111"));
        user.sync();
        QCOMPARE(OV_TextCipher::configuredKey(), OV_TextCipher::buildDefaultKey());
        // cleanup() clears the system scope alone, so this entry is removed here.
        user.remove(OV_TextCipher::settingsKey());
    }

    // Each row breaks the rule of 16 lower-case hexadecimal characters in one way. The rows from
    // "not hex" on, apart from the newline, have the right length, so a length check would not
    // catch them.
    void malformedKeyRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QString();
        QTest::newRow("upper case") << QStringLiteral("0123456789ABCDEF");
        QTest::newRow("15 chars") << QStringLiteral("0123456789abcde");
        QTest::newRow("17 chars") << QStringLiteral("0123456789abcdef0");
        QTest::newRow("not hex") << QStringLiteral("0123456789abcdeg");
        QTest::newRow("blank inside") << QStringLiteral("01234567 9abcdef");
        // A pattern ending in "$" would accept this one, since "$" also matches before a final
        // newline.
        QTest::newRow("trailing newline") << QStringLiteral("0123456789abcdef\n");
        QTest::newRow("non-latin digit") << QStringLiteral("0123456789abcde٣");
    }
    void malformedKeyRefused()
    {
        QFETCH(QString, key);
        // The expectation has to be set before the constructor logs, and the test fails if the
        // message does not come. It is used up by one message, hence the second one below.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Security/CipherKey")));
        const OV_TextCipher direct(key);
        QVERIFY(!direct.isValid());
        QVERIFY(direct.error().contains(QStringLiteral("16 lower-case hexadecimal")));
        QCOMPARE(direct.encrypt(QStringLiteral("x")), QString());
        // The input is real cipher text made with a good key, so the empty result comes from the
        // refused key and not from the input.
        QCOMPARE(direct.decrypt(OV_TextCipher(QString::fromLatin1(TestKey)).encrypt(QStringLiteral("x"))), QString());

        // The same key from the system-wide setting: refused, no fallback.
        writeSystemKey(key);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Security/CipherKey")));
        QVERIFY(!OV_TextCipher().isValid());
    }
};

IV_TEST_CLASS(TestTextCipher)
#include "tst_text_cipher.moc"
