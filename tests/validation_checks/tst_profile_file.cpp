// Validation profile files: what the export writes reads back as the same
// profile, and carries the text version the loader requires.

#include "TestMain.h"

#include "validation/OV_ValidationProfileFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One check of the fixture per (group, check) text.
OV_ValidationDefEntry fixtureCheck(const QUuid &groupId, const QString &name, const QString &script)
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(groupId);
    check.setName(name);
    check.setDescription(name + QStringLiteral(" – Beschreibung"));
    check.setExpression(script);
    // For "return true;" this gives "(function(){ return true;})". The tests only compare it as
    // text and do not run it.
    check.setFinalScript(QStringLiteral("(function(){ ") + script + QStringLiteral("})"));
    check.setErrorMessage(QStringLiteral("Fehler: ") + name);
    // Set only so that the round trip can show it is left out of the file and comes back empty.
    check.setCustomErrorMessage(QStringLiteral("nur in der Datenbank"));
    check.setVariables({QStringLiteral("EAN"), QStringLiteral("TEXT1")});
    return check;
}

// Each call makes new ids, so two profiles from this function differ even with equal arguments. A
// test has to keep the one it wrote in order to compare with it.
OV_ValidationProfileEntry fixtureProfile(int version, const QString &name)
{
    OV_ValidationProfileEntry profile;
    profile.setId(QUuid::createUuid());
    profile.setName(name);
    // Holds a character outside the 16-bit range and right-to-left text, so a loss in either the
    // UTF-8 writing or the reading shows up.
    profile.setDescription(QStringLiteral("Beschreibung 😀 \u0627\u0644\u0639\u0631\u0628\u064a\u0629"));
    profile.setEmail(QStringLiteral("qs@example.org"));
    profile.setDomain(QStringLiteral("Baumarkt"));
    profile.setLogFilePath(QStringLiteral("/var/log/prüfung"));
    // The two flags get opposite values, so a reader that mixed them up would be noticed.
    profile.setWithoutDeletedArticles(true);
    profile.setMergePoolAndAssortmentData(false);
    profile.setVersion(version);
    for (const QString &groupName : {QStringLiteral("Gruppe Ä"), QStringLiteral("グループ")}) {
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(groupName);
        group.setDescription(groupName + QStringLiteral(" beschrieben"));
        group.setEntries({fixtureCheck(group.id(), groupName + QStringLiteral(" 1"), QStringLiteral("return true;")),
                          fixtureCheck(group.id(), groupName + QStringLiteral(" 2"),
                                       QStringLiteral("var t = \"a\\tb\\u0001\";\nreturn t.length === 4;"))});
        profile.addGroup(group);
    }
    return profile;
}

// Everything a file carries, as comparable text lines.
QStringList fileContent(const OV_ValidationProfileEntry &p)
{
    // The version is left out because the file may hold another one than the profile, as 0 becomes
    // 1; roundTrip compares it separately. The custom message is left out because the file does
    // not carry it. The flags appear as "1" or "0".
    QStringList lines{p.id().toString(), p.name(), p.description(), p.email(), p.domain(), p.logFilePath(),
                      QString::number(p.withoutDeletedArticles()), QString::number(p.mergePoolAndAssortmentData())};
    // Groups and checks are added in their stored order, so a file that brings them back in
    // another order does not compare equal.
    for (const OV_ValidationGroup &g : p.groups()) {
        lines << g.id().toString() << g.name() << g.description();
        for (const OV_ValidationDefEntry &c : g.entries())
            lines << c.id().toString() << c.groupId().toString() << c.name() << c.description() << c.expression()
                  << c.finalScript() << c.errorMessage() << c.variables().join(QLatin1Char(','));
    }
    return lines;
}

} // namespace

class ValidationProfileFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        // Versions below one are written as "1", so both 0 and -4 give "1", while 1 and 15 are
        // kept as they are.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("fileVersion");
        QTest::newRow("profile made in the editor (version 0)") << 0 << "1";
        QTest::newRow("negative version") << -4 << "1";
        QTest::newRow("first version") << 1 << "1";
        QTest::newRow("built-in version") << 15 << "15";
    }
    void roundTrip()
    {
        QFETCH(int, version);
        QFETCH(QString, fileVersion);
        const OV_ValidationProfileEntry profile = fixtureProfile(version, QStringLiteral("Eigenes Profil 🧪"));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The space and the umlaut make the path itself part of the test, for writing as well as
        // for reading.
        const QString path = dir.filePath(QStringLiteral("Profil ä.json"));
        const OV_Result<> written = OV_ValidationProfileFile::write(path, profile);
        QVERIFY2(written.ok(), qPrintable(written.errorMessage()));

        QFile file(path);
        // The raw file is looked at as well, since a profile read back cannot show whether the
        // version was stored as a text or how the file is laid out.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // If the bytes were no JSON object, this would be an empty object and the version check
        // below would fail.
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        // The loader refuses a number or a missing member: a text it is.
        QVERIFY(root.value(QStringLiteral("version")).isString());
        QCOMPARE(root.value(QStringLiteral("version")).toString(), fileVersion);
        // Indented, UTF-8 as it stands, no custom messages.
        QVERIFY(bytes.contains("\n    \"groups\": ["));
        QVERIFY(bytes.contains(QStringLiteral("🧪").toUtf8()));
        QVERIFY(!bytes.contains("nur in der Datenbank"));

        const OV_Result<OV_ValidationProfileEntry> read = OV_ValidationProfileFile::read(path);
        QVERIFY2(read.ok(), qPrintable(read.errorMessage()));
        const OV_ValidationProfileEntry &back = *read;
        QCOMPARE(fileContent(back), fileContent(profile));
        // Compared with the version of the file and not that of the profile: a profile of version
        // 0 comes back as 1.
        QCOMPARE(back.version(), fileVersion.toInt());
        for (const OV_ValidationGroup &g : back.groups()) {
            // QString treats null and empty as equal, so either one passes.
            for (const OV_ValidationDefEntry &c : g.entries())
                QCOMPARE(c.customErrorMessage(), QString());
        }
        // The profile written from is left as it was.
        QCOMPARE(profile.version(), version);
    }

    void refusedInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // For broken JSON only the start of the message is fixed, as the parser's own text may
        // follow it. The array is valid JSON but no object and so gets a different message. Empty
        // input counts as a parse error, not as an empty profile.
        QTest::newRow("malformed") << QByteArray("{\"version\": \"3\", ") << "Error while parsing JSON: ";
        QTest::newRow("array") << QByteArray("[1, 2]") << "The file holds no validation profile.";
        QTest::newRow("empty") << QByteArray() << "Error while parsing JSON: ";
    }
    void refusedInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // Takes the bytes directly, so no file is involved and a failure can only come from the
        // content.
        const OV_Result<OV_ValidationProfileEntry> read = OV_ValidationProfileFile::fromJson(bytes);
        QVERIFY(!read.ok());
        QVERIFY2(read.errorMessage().startsWith(error), qPrintable(read.errorMessage()));
    }

    void unwritablePathIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder where the file should go cannot be replaced by it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.json")));
        const OV_Result<> taken = OV_ValidationProfileFile::write(dir.filePath(QStringLiteral("taken.json")),
                                                                  fixtureProfile(2, QStringLiteral("x")));
        QVERIFY(!taken.ok());
        // The message has to name the file, so that the user can tell which path was refused.
        QVERIFY(taken.errorMessage().contains(QStringLiteral("taken.json")));
        // Neither folder exists, and the write has to fail instead of creating them.
        const OV_Result<> missing = OV_ValidationProfileFile::write(dir.filePath(QStringLiteral("missing/folder/p.json")),
                                                                    fixtureProfile(2, QStringLiteral("x")));
        QVERIFY(!missing.ok());
    }
};

IV_TEST_CLASS(ValidationProfileFileTest)
#include "tst_profile_file.moc"
