/*
 * Pins how profiles become connection texts and settings entries, and how they come back. The
 * tests go in through OV_ProfileStore or write raw keys, then check the outcome through the
 * class's own reading and, where the stored form matters, through QSettings or the file's bytes.
 * Connection texts make a round trip: connectionString builds one and OV_ConnectionText::parse
 * takes it apart. All tests share the one settings store that store() opens, so init() empties it
 * first and no test may count on what another left.
 */
#include "core/shell/OV_TextCipher.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/profiles/OV_OdbcDriverName.h"
#include "db/profiles/OV_ProfileStore.h"

#include <QFile>
#include <QSettings>
#include <QTest>

// The profile store: connection texts, save checks, the legacy password.
class TestProfileStore : public QObject
{
    Q_OBJECT

    static QSettings store() { return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")); }

private Q_SLOTS:
    // QtTest calls this before each test function and before each data row. It empties the whole
    // store, so stored driver names and the last profile go as well as the profiles.
    void init()
    {
        QSettings s = store();
        s.clear();
        s.sync();
    }

    // A null text column skips the comparison of the built text, while an empty one demands an
    // empty text. The rows with special characters use null: they pin that the values survive the
    // round trip, not how they are escaped.
    void connectionTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("port");
        // Held as int because the form column is declared int, and QtTest wants a streamed value
        // to have exactly the column's type.
        const int my = OV_ConnectionText::MySql;
        const int odbc = OV_ConnectionText::Odbc;
        QTest::newRow("mysql plain") << "MySQL" << "u" << "p" << "qmysql://u:p@db.example:3307/shop" << my
                                     << "QMYSQL" << 3307;
        QTest::newRow("mysql specials")
            << "MySQL" << "a@b:c/d" << "p@:/;{}x" << QString() << my << "QMYSQL" << 3307;
        // A password that looks like another type does not re-route the text.
        QTest::newRow("mysql password naming ODBC")
            << "MySQL" << "u" << "DRIVER={SQL Server};SQL Server" << QString() << my << "QMYSQL" << 3307;
        // In the ODBC form the password stands in braces and the user does not.
        QTest::newRow("sql server") << "SQL Server" << "u" << "p"
                                    << "DRIVER={SQL Server};SERVER=db.example;PORT=3307;DATABASE=shop;UID=u;PWD={p}"
                                    << odbc << "SQL Server" << 3307;
        QTest::newRow("native client")
            << "SQL Server Native Client 11.0" << "u" << "p"
            << "DRIVER={SQL Server Native Client 11.0};SERVER=db.example;PORT=3307;DATABASE=shop;UID=u;PWD={p}" << odbc
            << "SQL Server Native Client 11.0" << 3307;
        // Here ";" and the braces are the dangerous characters, since they delimit the parts of an
        // ODBC text.
        QTest::newRow("sql server specials")
            << "SQL Server" << "a@b:c/d;{x}" << "p@:/;{}" << QString() << odbc << "SQL Server" << 3307;
        // For SQLite the text is the bare word: host, port, user, password and database are
        // dropped, so the parsed port is 0.
        QTest::newRow("sqlite") << "SQLITE" << "u" << "p" << "sqlite" << int(OV_ConnectionText::Sqlite) << "QSQLITE"
                                << 0;
        QTest::newRow("unknown type") << "Oracle" << "u" << "p" << "" << int(OV_ConnectionText::Invalid) << ""
                                      << 0;
        // Type names match by case: "mysql" is no known type, gives an empty text, and that parses
        // as Invalid.
        QTest::newRow("type by exact name") << "mysql" << "u" << "p" << "" << int(OV_ConnectionText::Invalid)
                                            << "" << 0;
    }
    void connectionTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(int, form);
        QFETCH(QString, driver);
        QFETCH(int, port);
        const QString built =
            OV_ProfileStore::connectionString(type, QStringLiteral("db.example"), QStringLiteral("3307"), user,
                                              password, QStringLiteral("shop"));
        if (!text.isNull())
            QCOMPARE(built, text);
        const OV_ConnectionText parsed = OV_ConnectionText::parse(built);
        QCOMPARE(int(parsed.form()), form);
        // An invalid text has no parts to compare, so the driver and port columns of those rows
        // are fillers.
        if (form == OV_ConnectionText::Invalid)
            return;
        QCOMPARE(parsed.driver(), driver);
        QCOMPARE(parsed.port(), port);
        if (form == OV_ConnectionText::Sqlite)
            return;
        QCOMPARE(parsed.user(), user);
        QCOMPARE(parsed.password(), password);
        QCOMPARE(parsed.host(), QStringLiteral("db.example"));
        QCOMPARE(parsed.database(), QStringLiteral("shop"));
    }

    // The driver of a type defaults to the type's own name and can be replaced by a setting under
    // "OdbcDrivers/". The raw key and setForType must act alike, as the first step writes the key
    // directly and the second goes through the setter.
    void odbcDriverSetting()
    {
        QCOMPARE(OV_OdbcDriverName::forType(QStringLiteral("SQL Server")), QStringLiteral("SQL Server"));
        {
            QSettings s = store();
            s.setValue(QStringLiteral("OdbcDrivers/SQL Server"), QStringLiteral("ODBC Driver 18 for SQL Server"));
        }
        // The type stays "SQL Server" but the built text names the replaced driver, and parse must
        // still read a text whose driver is not a type name.
        QCOMPARE(OV_ConnectionText::parse(OV_ProfileStore::connectionString(QStringLiteral("SQL Server"), "h", "1", "u",
                                                                            "p", "d"))
                     .driver(),
                 QStringLiteral("ODBC Driver 18 for SQL Server"));
        OV_OdbcDriverName::setForType(QStringLiteral("SQL Server"), QStringLiteral("MariaDB Unicode"));
        QCOMPARE(OV_OdbcDriverName::forType(QStringLiteral("SQL Server")), QStringLiteral("MariaDB Unicode"));
        // The replacement for one type leaves the other type on its default.
        QCOMPARE(OV_OdbcDriverName::forType(QStringLiteral("SQL Server Native Client 11.0")),
                 QStringLiteral("SQL Server Native Client 11.0"));
        OV_OdbcDriverName::setForType(QStringLiteral("SQL Server"), QString());
    }

    // An empty problem column means that the save must succeed; otherwise it holds the exact
    // message.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("ok mysql") << "p" << "MySQL" << "h" << "3306" << "pw" << "";
        QTest::newRow("ok sqlite without host") << "p" << "SQLITE" << "" << "" << "pw" << "";
        QTest::newRow("no name") << "" << "MySQL" << "h" << "1" << "" << "No profile selected.";
        // QSettings takes "/" as the separator of groups, so "a/b" would become a group "b" inside
        // a group "a".
        QTest::newRow("slash") << "a/b" << "SQLITE" << "" << "" << "" << "A profile name must not contain \"/\" or \"\\\".";
        QTest::newRow("backslash") << "a\\b" << "SQLITE" << "" << "" << "" << "A profile name must not contain \"/\" or \"\\\".";
        QTest::newRow("reserved name") << "LastProfile" << "SQLITE" << "" << "" << "" << "\"LastProfile\" cannot be used as a profile name.";
        QTest::newRow("no host mysql") << "p" << "MySQL" << "" << "1" << "" << "No given Host for Database connection.";
        QTest::newRow("no port odbc") << "p" << "SQL Server" << "h" << "" << "" << "No given Port for Database connection.";
        QTest::newRow("port not a number") << "p" << "MySQL" << "h" << "33o6" << "" << "The Port must be a number from 1 to 65535.";
        // One above the highest port, 65535.
        QTest::newRow("port too big") << "p" << "SQL Server Native Client 11.0" << "h" << "65536" << "" << "The Port must be a number from 1 to 65535.";
        // The euro sign is U+20AC, above Latin-1's last character U+00FF; the umlaut row passes
        // because "ü" is U+00FC and "ß" is U+00DF.
        QTest::newRow("euro password") << "p" << "MySQL" << "h" << "1" << "5€" << "The password may only hold Latin-1 characters.";
        QTest::newRow("emoji password") << "p" << "SQLITE" << "" << "" << "😀" << "The password may only hold Latin-1 characters.";
        QTest::newRow("umlaut password ok") << "p" << "SQLITE" << "" << "" << "Grüß" << "";
    }
    void saveChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, password);
        QFETCH(QString, problem);
        const OV_DbProfile p{name, type, QStringLiteral("s"), host, port, QStringLiteral("u"), password};
        const OV_Result<> saved = OV_ProfileStore::save(p);
        QCOMPARE(saved.ok(), problem.isEmpty());
        QCOMPARE(saved.errorMessage(), problem);
        // The store was empty before, so a name in the list means that something was written: a
        // refused save must leave no partial profile.
        QCOMPARE(OV_ProfileStore::profileNames().isEmpty(), !problem.isEmpty());
        if (problem.isEmpty()) {
            OV_DbProfile back;
            QVERIFY(OV_ProfileStore::load(name, &back));
            QCOMPARE(back.password, password);
            QCOMPARE(back.type, type);
            QCOMPARE(back.port, port);
        }
    }

    void storedEnciphered()
    {
        const OV_DbProfile p{QStringLiteral("Prod 🏭"), QStringLiteral("MySQL"), QStringLiteral("shop"),
                             QStringLiteral("h"), QStringLiteral("3306"), QStringLiteral("ü"), QStringLiteral("S3cr#t")};
        QVERIFY(OV_ProfileStore::save(p));
        QSettings s = store();
        s.beginGroup(QStringLiteral("Profiles/Prod 🏭"));
        QCOMPARE(s.value(QStringLiteral("PwdE")).toString(), QStringLiteral("1"));
        QVERIFY(s.value(QStringLiteral("Pwd")).toString() != QStringLiteral("S3cr#t"));
        // The stored text must decipher with the shared cipher instance, so it is not merely
        // different from the password.
        QCOMPARE(OV_TextCipher::instance()->decrypt(s.value(QStringLiteral("Pwd")).toString()), QStringLiteral("S3cr#t"));
        QFile raw(s.fileName());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // Reads the file's bytes, past QSettings, so a plain copy under some other key would be
        // found too.
        QVERIFY(!raw.readAll().contains("S3cr#t"));
        // Masks the bits of group and others and expects none: 0600 passes, 0640 leaves ReadGroup
        // and fails.
        QCOMPARE(raw.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                      | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // Other writers of the same store (path settings, window state) keep it private.
        s.endGroup();
        s.setValue(QStringLiteral("Settings/ExportCSV"), QStringLiteral("/tmp/x"));
        // Forces the file to be written now, so the check below sees the permissions after this
        // write.
        s.sync();
        QCOMPARE(QFile(s.fileName()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // An empty password is stored as empty text but still marked "1", so it does not look like a
    // legacy entry.
    void emptyPassword()
    {
        QVERIFY(OV_ProfileStore::save({QStringLiteral("e"), QStringLiteral("SQLITE"), {}, {}, {}, {}, {}}));
        QCOMPARE(store().value(QStringLiteral("Profiles/e/Pwd")).toString(), QString());
        QCOMPARE(store().value(QStringLiteral("Profiles/e/PwdE")).toString(), QStringLiteral("1"));
        OV_DbProfile back;
        QVERIFY(OV_ProfileStore::load(QStringLiteral("e"), &back));
        QCOMPARE(back.password, QString());
    }

    // An invalid variant stands for a key that is not written at all. Anything but "1" counts as
    // plain, "true" included.
    void legacyPlainPassword_data()
    {
        QTest::addColumn<QVariant>("pwdE");
        QTest::newRow("PwdE missing") << QVariant();
        QTest::newRow("PwdE 0") << QVariant(QStringLiteral("0"));
        QTest::newRow("PwdE true") << QVariant(QStringLiteral("true"));
    }
    // Loading a profile with a plain password returns it and rewrites the entry enciphered and
    // marked.
    void legacyPlainPassword()
    {
        QFETCH(QVariant, pwdE);
        {
            QSettings s = store();
            s.setValue(QStringLiteral("Profiles/old/Database"), QStringLiteral("MySQL"));
            s.setValue(QStringLiteral("Profiles/old/Pwd"), QStringLiteral("plain;pw"));
            if (pwdE.isValid())
                s.setValue(QStringLiteral("Profiles/old/PwdE"), pwdE);
        }
        OV_DbProfile p;
        QVERIFY(OV_ProfileStore::load(QStringLiteral("old"), &p));
        QCOMPARE(p.password, QStringLiteral("plain;pw"));
        const QString stored = store().value(QStringLiteral("Profiles/old/Pwd")).toString();
        QVERIFY(stored != QStringLiteral("plain;pw"));
        QCOMPARE(store().value(QStringLiteral("Profiles/old/PwdE")).toString(), QStringLiteral("1"));
        // A second load keeps it as it is.
        QVERIFY(OV_ProfileStore::load(QStringLiteral("old"), &p));
        QCOMPARE(p.password, QStringLiteral("plain;pw"));
        // Comparing with the first stored text shows that the second load did not encipher the
        // already enciphered text again.
        QCOMPARE(store().value(QStringLiteral("Profiles/old/Pwd")).toString(), stored);
    }

    void removeAndLast()
    {
        QVERIFY(OV_ProfileStore::save({QStringLiteral("a"), QStringLiteral("SQLITE"), {}, {}, {}, {}, {}}));
        QVERIFY(OV_ProfileStore::save({QStringLiteral("b"), QStringLiteral("SQLITE"), {}, {}, {}, {}, {}}));
        OV_ProfileStore::setLastProfile(QStringLiteral("b"));
        QCOMPARE(OV_ProfileStore::profileNames(), (QStringList{"a", "b"}));
        QVERIFY(OV_ProfileStore::remove(QStringLiteral("b")));
        QCOMPARE(OV_ProfileStore::profileNames(), QStringList{"a"});
        // Removing a profile does not reset the last profile, so lastProfile can name one that no
        // longer loads.
        QCOMPARE(OV_ProfileStore::lastProfile(), QStringLiteral("b"));
        QVERIFY(!OV_ProfileStore::remove(QString()));
        // The reserved name is refused here as in save, and the stored last profile survives the
        // attempt.
        QVERIFY(!OV_ProfileStore::remove(QStringLiteral("LastProfile")));
        QCOMPARE(OV_ProfileStore::lastProfile(), QStringLiteral("b"));
        OV_DbProfile p;
        QVERIFY(!OV_ProfileStore::load(QStringLiteral("b"), &p));
        QVERIFY(!OV_ProfileStore::load(QString(), &p));
    }
};

// Returns a new object without a parent, so the caller owns it. The class has no header, which
// makes this function the way to reach it from outside.
QObject *newProfileStoreTest()
{
    return new TestProfileStore;
}

#include "tst_profile_store.moc"
