/*
 * Checks how connection texts are read, built, changed, masked and applied to a QSqlDatabase. Most
 * tests are table-driven: a _data slot lists inputs with expected results, and the slot of the
 * same name runs once per row. The building tests also parse their own output again, so quoting
 * and unquoting must agree with each other. No connection is opened; the last test only looks at
 * the settings a QSqlDatabase object received.
 */
#include "TestMain.h"

#include "db/dialect/OV_ConnectionText.h"

#include <QSqlDatabase>
#include <QTest>

// QTest columns hold their values in QVariant, so the form must be a known metatype for
// addColumn() and QFETCH.
Q_DECLARE_METATYPE(OV_ConnectionText::Form)

class TestConnectionText : public QObject
{
    Q_OBJECT

    static void addFieldColumns()
    {
        // The order here is the order in which every row of parse_data() streams its values. The
        // function sits outside the private slots, so QTest does not run it as a test.
        QTest::addColumn<QString>("text");
        QTest::addColumn<OV_ConnectionText::Form>("form");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
    }

private Q_SLOTS:
    void parse_data()
    {
        addFieldColumns();
        const auto O = OV_ConnectionText::Odbc;
        const auto M = OV_ConnectionText::MySql;
        const auto I = OV_ConnectionText::Invalid;
        QTest::newRow("odbc plain")
            << "DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=33306;DATABASE=db;UID=user;PWD=pw"
            << O << "MariaDB Unicode" << "127.0.0.1" << 33306 << "db" << "user" << "pw";
        // The text names no port, and 0 stands for that.
        QTest::newRow("odbc trailing semicolon") << "DRIVER={SQL Server};SERVER=h;DATABASE=d;UID=u;PWD=p;"
                                                 << O << "SQL Server" << "h" << 0 << "d" << "u" << "p";
        // Inside braces a semicolon is plain text and }} means one closing brace. So {a;b}}c@d}
        // reads as a;b}c@d, and the single brace at its end lets DATABASE follow as the next key.
        QTest::newRow("odbc braced password with ; } @")
            << "DRIVER={FreeTDS};SERVER=h;UID=u;PWD={a;b}}c@d};DATABASE=x"
            << O << "FreeTDS" << "h" << 0 << "x" << "u" << "a;b}c@d";
        QTest::newRow("odbc keys in any case and order")
            << "driver={FreeTDS};uid=u;Pwd={x};server=h;database=d;Port=1433"
            << O << "FreeTDS" << "h" << 1433 << "d" << "u" << "x";
        // Keys that are missing read as empty texts, and the form is still Odbc.
        QTest::newRow("odbc braced database") << "DRIVER={X};DATABASE={a;b}" << O << "X" << "" << 0 << "a;b"
                                              << "" << "";
        // Blanks around keys, equals signs and values do not count, whether the value is braced or
        // not.
        QTest::newRow("odbc blanks around") << "DRIVER = {X} ; SERVER = h ; PWD = p "
                                            << O << "X" << "h" << 0 << "" << "" << "p";
        // With no closing brace the value runs to the end of the text instead of making the whole
        // text invalid.
        QTest::newRow("odbc unterminated brace") << "DRIVER={X};PWD={abc" << O << "X" << "" << 0 << ""
                                                 << "" << "abc";
        QTest::newRow("odbc empty parts") << "DRIVER={X};;UID=u;;" << O << "X" << "" << 0 << "" << "u" << "";
        QTest::newRow("mysql url") << "qmysql://u:p@h:3306/db" << M << "QMYSQL" << "h" << 3306 << "db" << "u"
                                   << "p";
        // The host begins after the last @, so an earlier one belongs to the password: u:p@ss@h
        // splits into u, p@ss and h.
        QTest::newRow("mysql raw @ in password") << "qmysql://u:p@ss@h:3306/db"
                                                 << M << "QMYSQL" << "h" << 3306 << "db" << "u" << "p@ss";
        // The user ends at the first colon, and later colons belong to the password. A colon in
        // the user name must therefore be encoded, as in the next row.
        QTest::newRow("mysql raw : in password") << "qmysql://u:a:b@h:1/db" << M << "QMYSQL" << "h" << 1
                                                 << "db" << "u" << "a:b";
        // Decoding has to follow splitting. If %3A were decoded first, the user would end after
        // "us".
        QTest::newRow("mysql encoded : in user") << "qmysql://us%3Aer:p%40w%3A%2F%25@h:1/db"
                                                 << M << "QMYSQL" << "h" << 1 << "db" << "us:er" << "p@w:/%";
        // Only the first slash behind the port separates; the rest, slashes included, is the
        // database name.
        QTest::newRow("mysql slash in database") << "qmysql://u:p@h:3306/a/b" << M << "QMYSQL" << "h" << 3306
                                                 << "a/b" << "u" << "p";
        // The brackets keep the colons of the address apart from the one before the port, and they
        // are not part of the host returned.
        QTest::newRow("mysql ipv6 host") << "qmysql://u:p@[::1]:3306/db" << M << "QMYSQL" << "::1" << 3306
                                         << "db" << "u" << "p";
        QTest::newRow("mysql empty password") << "qmysql://u:@h:1/db" << M << "QMYSQL" << "h" << 1 << "db"
                                              << "u" << "";
        // A port is mandatory in this form. An invalid text gives no partial result: all fields
        // stay empty and the port is 0.
        QTest::newRow("url without port") << "qmysql://u:p@h/db" << I << "" << "" << 0 << "" << "" << "";
        QTest::newRow("url port not a number") << "qmysql://u:p@h:33a/db" << I << "" << "" << 0 << "" << ""
                                               << "";
        QTest::newRow("url without user colon") << "qmysql://u@h:1/db" << I << "" << "" << 0 << "" << "" << "";
        // The slash is required but the name behind it may be empty, which means no database is
        // chosen. The next row drops the slash too and is invalid.
        QTest::newRow("url without database") << "qmysql://u:p@h:1/" << M << "QMYSQL" << "h" << 1 << "" << "u"
                                              << "p";
        QTest::newRow("url without slash") << "qmysql://u:p@h:1" << I << "" << "" << 0 << "" << "" << "";
        QTest::newRow("url without at sign") << "qmysql://h:1/db" << I << "" << "" << 0 << "" << "" << "";
        QTest::newRow("plain words") << "hello" << I << "" << "" << 0 << "" << "" << "";
        QTest::newRow("sqlite") << "sqlite" << OV_ConnectionText::Sqlite << "QSQLITE" << "" << 0 << "" << ""
                                << "";
        QTest::newRow("sqlite file") << "sqlite:///tmp/x.db" << OV_ConnectionText::Sqlite << "QSQLITE" << ""
                                     << 0 << "/tmp/x.db" << "" << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(OV_ConnectionText::Form, form);
        QFETCH(QString, driver);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const OV_ConnectionText parsed = OV_ConnectionText::parse(text);
        QCOMPARE(parsed.form(), form);
        QCOMPARE(parsed.driver(), driver);
        QCOMPARE(parsed.host(), host);
        QCOMPARE(parsed.port(), port);
        QCOMPARE(parsed.database(), database);
        QCOMPARE(parsed.user(), user);
        QCOMPARE(parsed.password(), password);
    }

    void otherOdbcAttributesAreKept()
    {
        const OV_ConnectionText parsed =
            OV_ConnectionText::parse(QStringLiteral("DRIVER={FreeTDS};SERVER=h;TDS_Version=7.4;Encrypt=no;PWD=p;"));
        // TDS_Version and Encrypt are the two attributes without a field of their own. Written
        // back, they follow the known keys in their old order, the password gains braces and the
        // trailing semicolon is gone.
        QCOMPARE(parsed.otherAttributes().size(), 2);
        QCOMPARE(parsed.toString(),
                 QStringLiteral("DRIVER={FreeTDS};SERVER=h;PWD={p};TDS_Version=7.4;Encrypt=no"));
    }

    // The class-system connection reuses the profile's text with another
    // database; everything else, other keys included, stays.
    void withDatabase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("expected");
        // The database is replaced in its place, between PORT and UID. The semicolon inside the
        // braced password must not be taken for a separator.
        QTest::newRow("odbc, database replaced")
            << "DRIVER={MariaDB Unicode};SERVER=h;PORT=1;DATABASE=main;UID=u;PWD={p;w};OPTION=3;"
            << "iv_schema"
            << "DRIVER={MariaDB Unicode};SERVER=h;PORT=1;DATABASE=iv_schema;UID=u;PWD={p;w};OPTION=3";
        // A new DATABASE key goes behind SERVER and before UID, not at the end.
        QTest::newRow("odbc, database added") << "DRIVER={X};SERVER=h;UID=u" << "s"
                                              << "DRIVER={X};SERVER=h;DATABASE=s;UID=u";
        // The name gets braces only because it holds a semicolon; iv_schema above stays bare.
        QTest::newRow("odbc, database needing braces") << "DRIVER={X};DATABASE=a" << "b;c"
                                                       << "DRIVER={X};DATABASE={b;c}";
        // User and password are encoded again on output, so %3A and %40 must survive the change of
        // database.
        QTest::newRow("url") << "qmysql://u%3A1:p%40w@h:3306/main" << "other"
                             << "qmysql://u%3A1:p%40w@h:3306/other";
        QTest::newRow("sqlite") << "sqlite:///tmp/a.db" << "/tmp/b.db" << "sqlite:///tmp/b.db";
    }
    void withDatabase()
    {
        QFETCH(QString, text);
        QFETCH(QString, database);
        QFETCH(QString, expected);
        const OV_ConnectionText original = OV_ConnectionText::parse(text);
        const OV_ConnectionText changed = original.withDatabase(database);
        QCOMPARE(changed.toString(), expected);
        QCOMPARE(changed.database(), database);
        QCOMPARE(changed.password(), original.password());
        // Password and other attributes are compared as parsed values too, not just through the
        // text.
        QCOMPARE(changed.otherAttributes(), original.otherAttributes());
    }

    void buildOdbc_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        // The password is braced even when it is a plain word, whereas the other values get braces
        // only when they need them.
        QTest::newRow("plain") << "127.0.0.1" << 33306 << "db" << "u" << "p"
                               << "DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=33306;DATABASE=db;UID=u;PWD={p}";
        // Only the closing brace is doubled. The opening brace, semicolon, @ and colon need
        // nothing more than the surrounding braces.
        QTest::newRow("password with ; } { @ :") << "h" << 0 << "db" << "u" << "a;b}c{d@e:f"
                                                 << "DRIVER={MariaDB Unicode};SERVER=h;DATABASE=db;UID=u;"
                                                    "PWD={a;b}}c{d@e:f}";
        // Without braces around the user, the part after its semicolon would be read as a separate
        // PWD key. The test reads the text back and expects the whole user name and the password
        // p.
        QTest::newRow("user smuggling a key") << "h" << 0 << "db" << "x;PWD=evil" << "p"
                                              << "DRIVER={MariaDB Unicode};SERVER=h;DATABASE=db;UID={x;PWD=evil};"
                                                 "PWD={p}";
        // The final brace is doubled and then the closing one follows, which makes three: pw}
        // becomes {pw}}}. The empty database leaves out its key.
        QTest::newRow("password ending in a brace") << "h" << 0 << "" << "u" << "pw}"
                                                    << "DRIVER={MariaDB Unicode};SERVER=h;UID=u;PWD={pw}}}";
        // Port 0 and an empty password leave out PORT and PWD altogether, in line with what
        // parsing returns for missing keys.
        QTest::newRow("no password, no port") << "h" << 0 << "db" << "u" << ""
                                              << "DRIVER={MariaDB Unicode};SERVER=h;DATABASE=db;UID=u";
    }
    void buildOdbc()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        const OV_ConnectionText built =
            OV_ConnectionText::odbc(QStringLiteral("MariaDB Unicode"), host, port, database, user, password);
        QCOMPARE(built.toString(), expected);
        QVERIFY(!built.toString().endsWith(QLatin1Char(';')));
        QCOMPARE(built.qtDriverName(), QStringLiteral("QODBC"));
        // Reading the text back proves more than the expected string: each value must return
        // exactly as given, and no piece of one may turn up as an extra attribute.
        const OV_ConnectionText back = OV_ConnectionText::parse(built.toString());
        QCOMPARE(back.host(), host);
        QCOMPARE(back.port(), port);
        QCOMPARE(back.database(), database);
        QCOMPARE(back.user(), user);
        QCOMPARE(back.password(), password);
        QVERIFY(back.otherAttributes().isEmpty());
    }

    void buildMySql_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::newRow("plain") << "db.example" << "u" << "p" << "items";
        QTest::newRow("user with colon") << "h" << "iv:test" << "p" << "items";
        QTest::newRow("password with @ : / % ;") << "h" << "u" << "p@ss:w/o%rd;}" << "items";
        // Every value holds characters that separate parts of the URL: colons in the host, user
        // and password, @ in user and password, a slash in the database. Each must come back
        // whole.
        QTest::newRow("everything odd") << "::1" << "a:b@c" << "@:@" << "x/y";
        QTest::newRow("no database") << "h" << "u" << "p" << "";
    }
    void buildMySql()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        // The port is the same for every row, so the rows vary only the parts that may need
        // encoding.
        const OV_ConnectionText built = OV_ConnectionText::mySql(host, 3307, database, user, password);
        QVERIFY(built.toString().startsWith(QLatin1String("qmysql://")));
        const OV_ConnectionText back = OV_ConnectionText::parse(built.toString());
        QCOMPARE(back.form(), OV_ConnectionText::MySql);
        QCOMPARE(back.qtDriverName(), QStringLiteral("QMYSQL"));
        QCOMPARE(back.host(), host);
        QCOMPARE(back.port(), 3307);
        QCOMPARE(back.user(), user);
        QCOMPARE(back.password(), password);
        QCOMPARE(back.database(), database);
    }

    void masked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The doubled brace does not end the value, so everything up to the single closing brace
        // is hidden. The braces stay and hold the asterisks.
        QTest::newRow("odbc") << "DRIVER={X};SERVER=h;UID=u;PWD={s;e}}cret}"
                              << "DRIVER={X};SERVER=h;UID=u;PWD={***}";
        QTest::newRow("url") << "qmysql://u:s%40cret@h:3306/db" << "qmysql://u:***@h:3306/db";
        // The missing port makes this URL invalid, so user and password can't be told apart
        // reliably and everything before the @ is hidden.
        QTest::newRow("url that does not parse") << "qmysql://u:secret@h/db" << "qmysql://***@h/db";
        // Masking also works on text that is no connection text at all: the value after PWD= is
        // replaced up to the semicolon.
        QTest::newRow("password key in other text") << "x PWD=secret;y" << "x PWD=***;y";
        // The longer key password counts as well, and here the braces are replaced together with
        // the value. Stopping at the first semicolon or at the doubled brace would leave part of
        // it readable.
        QTest::newRow("braced password in other text") << "x;password={se;cr}}et};y" << "x;password=***;y";
        QTest::newRow("nothing to hide") << "sqlite" << "sqlite";
    }
    void masked()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Works on the raw text, not on a parsed object, so it can be applied to texts that do not
        // parse.
        QCOMPARE(OV_ConnectionText::maskCredentials(text), expected);
    }

    // Blank texts open a connection's settings as they are; a text that does
    // not parse is not blank and keeps only its masked form.
    void blank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("masked");
        QTest::newRow("empty") << "" << true << "";
        // Whitespace alone counts as blank, and its masked form is empty instead of repeating the
        // whitespace.
        QTest::newRow("spaces and line end") << " \t\n" << true << "";
        QTest::newRow("url without port") << "qmysql://u:s3cret@h/db" << false << "qmysql://***@h/db";
        QTest::newRow("words") << "not a connection" << false << "not a connection";
        QTest::newRow("odbc") << "DRIVER={X};PWD={a;b}" << false << "DRIVER={X};PWD={***}";
    }
    void blank()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QFETCH(QString, masked);
        const OV_ConnectionText parsed = OV_ConnectionText::parse(text);
        QCOMPARE(parsed.isBlank(), blank);
        QCOMPARE(parsed.masked(), masked);
        // A default-constructed object must behave like a parsed empty text.
        QVERIFY(OV_ConnectionText().isBlank());
    }

    void configure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // For ODBC the whole text becomes the database name, so host, user and password stay empty
        // on the QSqlDatabase. INITSTMT and OPTION=2 are appended for the MariaDB driver, after
        // the trailing semicolon has been normalised away.
        QTest::newRow("odbc: all inside the string")
            << "DRIVER={MariaDB Unicode};SERVER=h;UID=u;PWD={p;w};"
            << "DRIVER={MariaDB Unicode};SERVER=h;UID=u;PWD={p;w};INITSTMT=SET character_set_results=binary;OPTION=2"
            << "" << "" << "";
        // An INITSTMT in the text wins and no second one is added; only OPTION is still appended.
        QTest::newRow("odbc: own INITSTMT kept")
            << "DRIVER={MariaDB Unicode};SERVER=h;INITSTMT=SET NAMES utf8mb4"
            << "DRIVER={MariaDB Unicode};SERVER=h;INITSTMT=SET NAMES utf8mb4;OPTION=2" << "" << "" << "";
        // The flag with value 2 is merged into the given number, 8 | 2 = 10, and OPTION keeps its
        // place. Replacing the value would lose the option the text asked for.
        QTest::newRow("odbc: own OPTION gets the found-rows flag")
            << "DRIVER={MariaDB Unicode};SERVER=h;OPTION=8"
            << "DRIVER={MariaDB Unicode};SERVER=h;OPTION=10;INITSTMT=SET character_set_results=binary" << "" << ""
            << "";
        // The additions are meant for the MariaDB driver, so a text naming another driver goes
        // through as it is.
        QTest::newRow("odbc: other driver unchanged")
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=h;UID=u"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=h;UID=u" << "" << "" << "";
        // The QMYSQL driver takes separate settings, which must be the decoded values: u%3A1
        // arrives as u:1 and p%40w as p@w.
        QTest::newRow("mysql: separate settings") << "qmysql://u%3A1:p%40w@h:3306/db" << "db" << "h" << "u:1"
                                                  << "p@w";
    }
    void configure()
    {
        QFETCH(QString, text);
        QFETCH(QString, databaseName);
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const OV_ConnectionText parsed = OV_ConnectionText::parse(text);
        // The row's tag makes the connection name unique, since adding a connection under an
        // existing name would replace the earlier one.
        const QString name = QStringLiteral("configure-") + QString::fromLatin1(QTest::currentDataTag());
        {
            // The block ends the life of db before removeDatabase() runs; Qt warns that a
            // connection is still in use if a QSqlDatabase copy exists at that point.
            QSqlDatabase db = QSqlDatabase::addDatabase(parsed.qtDriverName(), name);
            parsed.configure(db);
            QCOMPARE(db.databaseName(), databaseName);
            QCOMPARE(db.hostName(), host);
            QCOMPARE(db.userName(), user);
            QCOMPARE(db.password(), password);
        }
        QSqlDatabase::removeDatabase(name);
    }
};

IV_TEST_CLASS(TestConnectionText)
#include "tst_connectiontext.moc"
