// The stored form of a user's password: a salted PBKDF2 hash that a check
// accepts for the right password only.

#include "TestMain.h"

#include "core/items/OV_UserDefinition.h"

#include <QTest>

// Drives OV_UserDefinition's password functions without a database: a password is hashed, the
// stored text is read out of its field, and attempts are checked against it. The stored form is
// four parts joined by '$': scheme, iteration count, salt and hash. Tests with a _data() function
// run once per row, and their QFETCH names and types must match the columns declared there.
class TestUserPassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << QStringLiteral("s3cret!") << QStringLiteral("s3cret!") << true;
        QTest::newRow("wrong") << QStringLiteral("s3cret!") << QStringLiteral("s3cret?") << false;
        QTest::newRow("case differs") << QStringLiteral("Secret") << QStringLiteral("secret") << false;
        QTest::newRow("prefix only") << QStringLiteral("secret") << QStringLiteral("secre") << false;
        QTest::newRow("non-Latin") << QStringLiteral("Grüße€") << QStringLiteral("Grüße€") << true;
        // QString() is a null string, so setPassword() must succeed for a password without
        // characters, and the same null attempt must match it.
        QTest::newRow("empty password") << QString() << QString() << true;
        QTest::newRow("empty attempt") << QStringLiteral("x") << QString() << false;
    }
    void roundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, attempt);
        QFETCH(bool, accepted);
        OV_UserDefinition user;
        QVERIFY(user.setPassword(password));
        const QString stored = user.value(OV_UserDefinition::FieldPassword).toString();
        QVERIFY(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
        QVERIFY(stored != password);
        QCOMPARE(user.passwordMatches(attempt), accepted);
        // The stored form read back from a table checks the same way.
        OV_UserDefinition read;
        // setValue() puts the finished text into the field; setPassword() here would hash the
        // hash, and the attempt would no longer match.
        read.setValue(OV_UserDefinition::FieldPassword, stored);
        QCOMPARE(read.value(OV_UserDefinition::FieldPassword).toString(), stored);
        QCOMPARE(read.passwordMatches(attempt), accepted);
    }

    void samePasswordTwiceGivesDifferentForms()
    {
        OV_UserDefinition first;
        OV_UserDefinition second;
        QVERIFY(first.setPassword(QStringLiteral("same")));
        QVERIFY(second.setPassword(QStringLiteral("same")));
        const QString a = first.value(OV_UserDefinition::FieldPassword).toString();
        const QString b = second.value(OV_UserDefinition::FieldPassword).toString();
        // Each hash gets its own salt, so two stored forms can't be compared to find equal
        // passwords; a check has to take the salt from the form it is given.
        QVERIFY(a != b);
        QVERIFY(first.passwordMatches(QStringLiteral("same")));
        QVERIFY(second.passwordMatches(QStringLiteral("same")));
        // The form fits the Password column.
        QVERIFY(a.size() <= 255);
    }

    void unreadableStoredFormsAreRefused_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = OV_UserDefinition::hashPassword(QStringLiteral("pw"), 1000);
        // The rows below rebuild this valid form with one part changed, so a refusal can be traced
        // to that part. Indexing up to parts[3] relies on all four parts being present.
        QStringList parts = good.split(QLatin1Char('$'));
        QTest::newRow("empty") << QString();
        QTest::newRow("plain text password") << QStringLiteral("pw");
        QTest::newRow("other scheme")
            << QString(good).replace(QLatin1String("sha256"), QLatin1String("sha1"));
        QTest::newRow("iterations not a number")
            << QStringList {parts[0], QStringLiteral("x"), parts[2], parts[3]}.join(QLatin1Char('$'));
        QTest::newRow("zero iterations")
            << QStringList {parts[0], QStringLiteral("0"), parts[2], parts[3]}.join(QLatin1Char('$'));
        // 2000000000 still fits a signed 32-bit int, so parsing it as a number does not rule it
        // out, and really running that many rounds would stall the test.
        QTest::newRow("huge iterations")
            << QStringList {parts[0], QStringLiteral("2000000000"), parts[2], parts[3]}.join(
                   QLatin1Char('$'));
        // Four characters cannot hold the 32 bytes of a SHA-256 digest.
        QTest::newRow("short hash")
            << QStringList {parts[0], parts[1], parts[2], QStringLiteral("AAAA")}.join(QLatin1Char('$'));
        QTest::newRow("missing part") << QStringList {parts[0], parts[1], parts[2]}.join(QLatin1Char('$'));
        // All four parts are present here; the check fails because another salt derives another
        // hash.
        QTest::newRow("other salt")
            << QStringList {parts[0], parts[1], QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA=="), parts[3]}.join(
                   QLatin1Char('$'));
    }
    void unreadableStoredFormsAreRefused()
    {
        QFETCH(QString, stored);
        QVERIFY(!OV_UserDefinition::verifyPassword(QStringLiteral("pw"), stored));
    }

    void iterationsAreKeptInTheStoredForm()
    {
        const QString stored = OV_UserDefinition::hashPassword(QStringLiteral("pw"), 1000);
        // verifyPassword() takes no count, so it has to come from part 1 of the form. Hashes made
        // with different counts can thus stand side by side.
        QCOMPARE(stored.split(QLatin1Char('$')).value(1), QStringLiteral("1000"));
        QVERIFY(OV_UserDefinition::verifyPassword(QStringLiteral("pw"), stored));
    }
};

IV_TEST_CLASS(TestUserPassword)
#include "tst_user_password.moc"
