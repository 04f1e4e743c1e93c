/*
 * Pins down the exact SQL text that the three dialects produce, from quoted names and column types
 * up to whole CREATE, ALTER and UPDATE statements, without running any of it. Small fixtures
 * describe a table, index or column, a dialect turns them into text, and the result is compared
 * character by character, so blanks and commas count. The smaller pieces tested first, such as
 * types, defaults and action words, turn up again inside the larger statements; when one changes,
 * its own rows and the statement rows change together.
 */
#include "TestMain.h"

#include "DialectFixture.h"
#include "db/OV_StatementBuilder.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlError>
#include <QTest>

using namespace DialectFixture;

#include "DialectKindMetaType.h"

namespace {

const OV_SqlDialect &dialectOf(OV_SqlDialect::Kind kind)
{
    return OV_SqlDialect::dialect(kind);
}

// Rows name their table by a word, so the data columns hold plain strings and the table is built
// only when the test runs. A word that matches no branch returns a default-built table, and a
// misspelt row therefore shows up as a difference in the SQL text.
OV_SqlDialect::Table tableFor(const QString &which)
{
    if (which == QLatin1String("texts"))
        return textsTable();
    if (which == QLatin1String("class"))
        return classTable(QStringLiteral("itemvlt_ECLASS_Schema"));
    if (which == QLatin1String("history"))
        return historyTable(QStringLiteral("Texts"));
    OV_SqlDialect::Table t;
    if (which == QLatin1String("composite auto key")) {
        t = historyTable(QStringLiteral("Texts"));
        // The history table has a key of two columns, Id and ChangeId. Marking the first as an
        // auto value gives the case in which SQLite and MySQL have to part ways.
        t.keyColumns[0].setAutoValue(true);
    } else if (which == QLatin1String("odd keys")) {
        // an unnamed key column, a key column repeated among the columns
        t.name = QStringLiteral("Odd");
        // The unnamed key column is expected to vanish from both the column list and the primary
        // key, and Id, given twice, to be written once, in its role as key column.
        t.keyColumns = {column(QString(), QMetaType::Int), column(QStringLiteral("Id"), QMetaType::Int)};
        t.columns = {column(QStringLiteral("Id"), QMetaType::Int),
                     column(QStringLiteral("Name"), QMetaType::QString, 10)};
    } else if (which == QLatin1String("no key")) {
        t.name = QStringLiteral("NoKey");
        t.columns = {column(QStringLiteral("Name"), QMetaType::QString, 10)};
    } else if (which == QLatin1String("unknown action")) {
        t = languageTable();
        OV_SqlDialect::ForeignKey key;
        key.columns = {QStringLiteral("Code")};
        key.referenceTable = QStringLiteral("Codes");
        key.referenceColumns = {QStringLiteral("Code")};
        // 7 lies outside the actions 0 to 3 that have a word, while onUpdate is valid. The pair
        // shows that one unusable action drops its own clause and leaves the other standing.
        key.onDelete = 7;
        key.onUpdate = OV_SqlDialect::SetNull;
        t.foreignKeys = {key};
    }
    return t;
}

} // namespace

// Qt Test ties a test to its rows by name alone: createTable() reads what createTable_data()
// added. Renaming one slot of a pair without the other leaves QFETCH with nothing to read.
class TestSqlDialectText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quoting_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mysql plain") << OV_SqlDialect::MySql << "" << "Texts" << "`Texts`";
        // A quote character inside a name is doubled, so we`ird becomes `we``ird`. Only the
        // server's own quote is treated so; the next row keeps a double quote as it is under
        // MySQL.
        QTest::newRow("mysql embedded quote") << OV_SqlDialect::MySql << "" << "we`ird" << "`we``ird`";
        QTest::newRow("mysql double quote kept") << OV_SqlDialect::MySql << "" << "a\"b" << "`a\"b`";
        QTest::newRow("mysql schema") << OV_SqlDialect::MySql << "itemvlt_ECLASS_Schema" << "sys_class"
                                      << "`itemvlt_ECLASS_Schema`.`sys_class`";
        // Schema and table are quoted one by one and joined by a dot outside the quotes. The dot
        // inside t.y` belongs to the name, and its final backquote is doubled before the closing
        // one, which makes three in a row.
        QTest::newRow("mysql quotes in both parts") << OV_SqlDialect::MySql << "s`x" << "t.y`"
                                                    << "`s``x`.`t.y```";
        QTest::newRow("sqlite embedded quote") << OV_SqlDialect::Sqlite << "" << "a\"b" << "\"a\"\"b\"";
        QTest::newRow("sqlite backquote kept") << OV_SqlDialect::Sqlite << "" << "a`b" << "\"a`b\"";
        QTest::newRow("sqlite schema") << OV_SqlDialect::Sqlite << "S" << "T" << "\"S\".\"T\"";
        QTest::newRow("sqlserver embedded quote") << OV_SqlDialect::SqlServer << "sch\"ema" << "x"
                                                  << "\"sch\"\"ema\".\"x\"";
        // Both double quotes in the name are doubled, so the semicolon and the words after it stay
        // inside one quoted identifier and start no second statement.
        QTest::newRow("sqlserver injection attempt")
            << OV_SqlDialect::SqlServer << "" << "T\"; DROP TABLE \"X" << "\"T\"\"; DROP TABLE \"\"X\"";
    }
    void quoting()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, schema);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // An empty schema leaves out the prefix together with its dot, which is why most rows
        // expect a single quoted name.
        QCOMPARE(dialectOf(kind).qualified(schema, name), expected);
    }

    // The type travels as an int and is cast back to QMetaType::Type in the test. Length -1 stands
    // for no length given, and the SQLite text row shows that 0 is read the same way.
    void columnType_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        const auto M = OV_SqlDialect::MySql;
        const auto L = OV_SqlDialect::Sqlite;
        const auto S = OV_SqlDialect::SqlServer;
        QTest::newRow("mysql varchar") << M << int(QMetaType::QString) << 50 << "varchar(50)";
        QTest::newRow("mysql text without length") << M << int(QMetaType::QString) << -1 << "longtext";
        // 64 and 65 sit on either side of the step from BLOB to MEDIUMBLOB. With no length the
        // smaller type is chosen, unlike text, where a missing length gives the largest one.
        QTest::newRow("mysql blob 64") << M << int(QMetaType::QByteArray) << 64 << "BLOB";
        QTest::newRow("mysql blob 65") << M << int(QMetaType::QByteArray) << 65 << "MEDIUMBLOB";
        QTest::newRow("mysql blob unsized") << M << int(QMetaType::QByteArray) << -1 << "BLOB";
        QTest::newRow("mysql uuid") << M << int(QMetaType::QUuid) << -1 << "BINARY(16)";
        // A plain MySQL datetime keeps whole seconds only, so the precision of 3 has to be written
        // for milliseconds to survive.
        QTest::newRow("mysql datetime keeps ms") << M << int(QMetaType::QDateTime) << -1 << "datetime(3)";
        QTest::newRow("mysql bool") << M << int(QMetaType::Bool) << -1 << "bool";
        QTest::newRow("mysql double") << M << int(QMetaType::Double) << -1 << "DOUBLE";
        QTest::newRow("mysql longlong") << M << int(QMetaType::LongLong) << -1 << "bigint";
        // A type the dialect has no column for gives empty text, not a substitute type.
        QTest::newRow("mysql unused type") << M << int(QMetaType::QVariantMap) << -1 << "";
        QTest::newRow("sqlite varchar") << L << int(QMetaType::QString) << 50 << "varchar(50)";
        QTest::newRow("sqlite text without length") << L << int(QMetaType::QString) << 0 << "text";
        QTest::newRow("sqlite blob 65") << L << int(QMetaType::QByteArray) << 65 << "BLOB";
        // SQLite allows AUTOINCREMENT only on a column declared as integer, so a 64-bit key
        // written as bigint could not count up by itself. Its integers hold 64 bits anyway.
        QTest::newRow("sqlite longlong is integer") << L << int(QMetaType::LongLong) << -1 << "integer";
        QTest::newRow("sqlite datetime") << L << int(QMetaType::QDateTime) << -1 << "datetime";
        QTest::newRow("sqlserver nvarchar") << S << int(QMetaType::QString) << 4000 << "nvarchar(4000)";
        // nvarchar(n) takes at most 4000 as its length, so 4000 is the last length written as a
        // number and 4001 switches to max.
        QTest::newRow("sqlserver nvarchar max") << S << int(QMetaType::QString) << 4001 << "nvarchar(max)";
        QTest::newRow("sqlserver unsized text") << S << int(QMetaType::QString) << -1 << "nvarchar(max)";
        QTest::newRow("sqlserver bool") << S << int(QMetaType::Bool) << -1 << "bit";
        // A double becomes a fixed-point column here: 18 digits in all, 6 of them after the point,
        // which leaves 12 before it. Finer fractions are not kept.
        QTest::newRow("sqlserver double") << S << int(QMetaType::Double) << -1 << "decimal(18,6)";
        QTest::newRow("sqlserver blob") << S << int(QMetaType::QByteArray) << 10 << "VARBINARY(MAX)";
        QTest::newRow("sqlserver uuid") << S << int(QMetaType::QUuid) << -1 << "uniqueidentifier";
        QTest::newRow("sqlserver datetime") << S << int(QMetaType::QDateTime) << -1 << "datetime2(3)";
    }
    void columnType()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(int, type);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).columnType(static_cast<QMetaType::Type>(type), length), expected);
    }

    // The clause brings its own leading blank, so it can be put straight after the column type; an
    // empty result then leaves no stray blank behind.
    void defaultClause_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mysql true") << OV_SqlDialect::MySql << QVariant(true) << " DEFAULT true";
        QTest::newRow("mysql false") << OV_SqlDialect::MySql << QVariant(false) << " DEFAULT false";
        QTest::newRow("sqlite true") << OV_SqlDialect::Sqlite << QVariant(true) << " DEFAULT true";
        // SQL Server has no true or false literal, so the default of a bit column is written as 1
        // or 0.
        QTest::newRow("sqlserver true") << OV_SqlDialect::SqlServer << QVariant(true) << " DEFAULT 1";
        QTest::newRow("sqlserver false") << OV_SqlDialect::SqlServer << QVariant(false) << " DEFAULT 0";
        QTest::newRow("int") << OV_SqlDialect::MySql << QVariant(5) << " DEFAULT 5";
        QTest::newRow("negative longlong") << OV_SqlDialect::Sqlite << QVariant(qlonglong(-3)) << " DEFAULT -3";
        // Only booleans and whole numbers are written as defaults in these rows. Text yields
        // nothing, so its quote and the words after it do not reach the statement.
        QTest::newRow("text writes nothing") << OV_SqlDialect::MySql << QVariant(QStringLiteral("x'); DROP"))
                                             << "";
        QTest::newRow("double writes nothing") << OV_SqlDialect::MySql << QVariant(1.5) << "";
        QTest::newRow("invalid") << OV_SqlDialect::MySql << QVariant() << "";
        // This variant is valid but null. A check with isValid() alone would let it through, and
        // its toInt() of 0 would end up as DEFAULT 0.
        QTest::newRow("typed null") << OV_SqlDialect::MySql << QVariant(QMetaType(QMetaType::Int)) << "";
    }
    void defaultClause()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).defaultClause(value), expected);
    }

    void foreignKeyActionWord_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("expected");
        for (const auto kind : {OV_SqlDialect::MySql, OV_SqlDialect::Sqlite, OV_SqlDialect::SqlServer}) {
            // The bytes are held in a local because addRow() gets a bare pointer into them. The
            // server's name in front keeps the row names distinct across the three rounds.
            const QByteArray k = dialectOf(kind).name().toUtf8();
            QTest::addRow("%s no action", k.constData()) << kind << 0 << "NO ACTION";
            QTest::addRow("%s cascade", k.constData()) << kind << 1 << "CASCADE";
            QTest::addRow("%s set null", k.constData()) << kind << 3 << "SET NULL";
            // 4 and -1 are the nearest values outside the range 0 to 3, and both give an empty
            // word so that the caller can leave the clause out.
            QTest::addRow("%s unknown", k.constData()) << kind << 4 << "";
            QTest::addRow("%s negative", k.constData()) << kind << -1 << "";
        }
        // Action 2 stands outside the loop because the servers differ in it.
        QTest::newRow("mysql restrict") << OV_SqlDialect::MySql << 2 << "RESTRICT";
        QTest::newRow("sqlite restrict") << OV_SqlDialect::Sqlite << 2 << "RESTRICT";
        // SQL Server knows no RESTRICT. NO ACTION is the nearest match, since it also refuses to
        // delete a row that is still referred to.
        QTest::newRow("sqlserver has no restrict") << OV_SqlDialect::SqlServer << 2 << "NO ACTION";
    }
    void foreignKeyActionWord()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(int, action);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).foreignKeyActionWord(action), expected);
    }

    void createTable_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // MySQL is the one server here whose foreign keys get names, made of the table name and a
        // running number from 1: ArticleId comes first and gets Texts_fk_1, LanguageCode gets
        // Texts_fk_2.
        QTest::newRow("mysql texts") << OV_SqlDialect::MySql << "texts"
            << "CREATE TABLE `Texts` (`Id` integer not null AUTO_INCREMENT,`ArticleId` BINARY(16) not null,"
               "`Text` varchar(255) not null,`LanguageCode` varchar(3),`Active` bool DEFAULT true,"
               "`Deleted` bool DEFAULT false,`Position` integer DEFAULT 0,`Changed` datetime(3), "
               "PRIMARY KEY (`Id`), CONSTRAINT `Texts_fk_1` FOREIGN KEY (`ArticleId`) REFERENCES "
               "`Article` (`Id`) ON DELETE CASCADE ON UPDATE NO ACTION, CONSTRAINT `Texts_fk_2` "
               "FOREIGN KEY (`LanguageCode`) REFERENCES `Languages` (`Code`) ON DELETE RESTRICT "
               "ON UPDATE CASCADE)";
        // In SQLite AUTOINCREMENT has to follow PRIMARY KEY in the column's own definition. The
        // key is therefore declared there, and the separate PRIMARY KEY clause of the other
        // servers is absent; with both, the table would have two primary keys and be refused.
        QTest::newRow("sqlite texts") << OV_SqlDialect::Sqlite << "texts"
            << "CREATE TABLE \"Texts\" (\"Id\" integer not null PRIMARY KEY AUTOINCREMENT,"
               "\"ArticleId\" BINARY(16) not null,\"Text\" varchar(255) not null,\"LanguageCode\" varchar(3),"
               "\"Active\" bool DEFAULT true,\"Deleted\" bool DEFAULT false,\"Position\" integer DEFAULT 0,"
               "\"Changed\" datetime, FOREIGN KEY (\"ArticleId\") REFERENCES \"Article\" (\"Id\") "
               "ON DELETE CASCADE ON UPDATE NO ACTION, FOREIGN KEY (\"LanguageCode\") REFERENCES "
               "\"Languages\" (\"Code\") ON DELETE RESTRICT ON UPDATE CASCADE)";
        // The same table shows the smaller rules at work: IDENTITY(1,1) for the auto value, 1 and
        // 0 as defaults, and the RESTRICT of the LanguageCode key turned into NO ACTION.
        QTest::newRow("sqlserver texts") << OV_SqlDialect::SqlServer << "texts"
            << "CREATE TABLE \"Texts\" (\"Id\" integer not null IDENTITY(1,1),\"ArticleId\" uniqueidentifier "
               "not null,\"Text\" nvarchar(255) not null,\"LanguageCode\" nvarchar(3),\"Active\" bit DEFAULT 1,"
               "\"Deleted\" bit DEFAULT 0,\"Position\" integer DEFAULT 0,\"Changed\" datetime2(3), PRIMARY KEY "
               "(\"Id\"), FOREIGN KEY (\"ArticleId\") REFERENCES \"Article\" (\"Id\") ON DELETE CASCADE "
               "ON UPDATE NO ACTION, FOREIGN KEY (\"LanguageCode\") REFERENCES \"Languages\" (\"Code\") "
               "ON DELETE NO ACTION ON UPDATE CASCADE)";
        QTest::newRow("mysql class schema") << OV_SqlDialect::MySql << "class"
            << "CREATE TABLE IF NOT EXISTS `itemvlt_ECLASS_Schema`.`sys_class_units` (`Id` BINARY(16) not null,"
               "`Name` varchar(80), PRIMARY KEY (`Id`))";
        QTest::newRow("sqlite class schema") << OV_SqlDialect::Sqlite << "class"
            << "CREATE TABLE IF NOT EXISTS \"itemvlt_ECLASS_Schema\".\"sys_class_units\" (\"Id\" BINARY(16) "
               "not null,\"Name\" varchar(80), PRIMARY KEY (\"Id\"))";
        // SQL Server has no CREATE TABLE IF NOT EXISTS, so a lookup in INFORMATION_SCHEMA guards
        // the statement. The names appear in two forms: as N'...' string literals in the lookup
        // and as quoted identifiers in the CREATE.
        QTest::newRow("sqlserver class schema") << OV_SqlDialect::SqlServer << "class"
            << "IF NOT EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA=N'itemvlt_ECLASS_Schema' "
               "AND TABLE_NAME=N'sys_class_units') CREATE TABLE \"itemvlt_ECLASS_Schema\".\"sys_class_units\" "
               "(\"Id\" uniqueidentifier not null,\"Name\" nvarchar(80), PRIMARY KEY (\"Id\"))";
        QTest::newRow("sqlite history") << OV_SqlDialect::Sqlite << "history"
            << "CREATE TABLE \"Textshistory\" (\"Id\" integer not null,\"ChangeId\" varchar(36) not null,"
               "\"Text\" varchar(255),\"Active\" bool, PRIMARY KEY (\"Id\",\"ChangeId\"))";
        // AUTOINCREMENT is possible only where a single column is the primary key. With two key
        // columns the auto value leaves no trace, and the text equals that of the plain history
        // table.
        QTest::newRow("sqlite auto value in composite key") << OV_SqlDialect::Sqlite << "composite auto key"
            << "CREATE TABLE \"Textshistory\" (\"Id\" integer not null,\"ChangeId\" varchar(36) not null,"
               "\"Text\" varchar(255),\"Active\" bool, PRIMARY KEY (\"Id\",\"ChangeId\"))";
        // MySQL keeps AUTO_INCREMENT in the same case, which it accepts because Id is the first
        // column of the key.
        QTest::newRow("mysql auto value in composite key") << OV_SqlDialect::MySql << "composite auto key"
            << "CREATE TABLE `Textshistory` (`Id` integer not null AUTO_INCREMENT,`ChangeId` varchar(36) not null,"
               "`Text` varchar(255),`Active` bool, PRIMARY KEY (`Id`,`ChangeId`))";
        // Id was declared without asking for not null, yet gets it as a key column, while Name
        // stays nullable. The unnamed column leaves neither an empty name nor a spare comma in the
        // key.
        QTest::newRow("odd keys") << OV_SqlDialect::MySql << "odd keys"
            << "CREATE TABLE `Odd` (`Id` integer not null,`Name` varchar(10), PRIMARY KEY (`Id`))";
        // Without key columns the PRIMARY KEY clause goes entirely, including the comma before it.
        QTest::newRow("no key") << OV_SqlDialect::SqlServer << "no key"
            << "CREATE TABLE \"NoKey\" (\"Name\" nvarchar(10))";
        QTest::newRow("unknown action leaves its clause out") << OV_SqlDialect::Sqlite << "unknown action"
            << "CREATE TABLE \"Languages\" (\"Code\" varchar(3) not null, PRIMARY KEY (\"Code\"), FOREIGN KEY "
               "(\"Code\") REFERENCES \"Codes\" (\"Code\") ON UPDATE SET NULL)";
    }
    void createTable()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, table);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).createTableSql(tableFor(table)), expected);
    }

    // The index itself is the same in every row: ArticleId ascending, then Position descending.
    // Only the server, the schema and uniqueness vary.
    void createIndex_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mysql") << OV_SqlDialect::MySql << "" << false
                               << "CREATE INDEX `Texts_idx` ON `Texts` (`ArticleId` ASC,`Position` DESC)";
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite << "" << false
                                << "CREATE INDEX \"Texts_idx\" ON \"Texts\" (\"ArticleId\" ASC,\"Position\" DESC)";
        QTest::newRow("sqlserver unique") << OV_SqlDialect::SqlServer << "" << true
            << "CREATE UNIQUE INDEX \"Texts_idx\" ON \"Texts\" (\"ArticleId\" ASC,\"Position\" DESC)";
        QTest::newRow("mysql schema") << OV_SqlDialect::MySql << "S" << true
            << "CREATE UNIQUE INDEX `Texts_idx` ON `S`.`Texts` (`ArticleId` ASC,`Position` DESC)";
        // SQLite wants the schema on the index name and the table name bare, because an index
        // always lives in the database of its table. The other two put the schema on the table.
        QTest::newRow("sqlite schema on the index") << OV_SqlDialect::Sqlite << "S" << false
            << "CREATE INDEX \"S\".\"Texts_idx\" ON \"Texts\" (\"ArticleId\" ASC,\"Position\" DESC)";
        QTest::newRow("sqlserver schema") << OV_SqlDialect::SqlServer << "S" << false
            << "CREATE INDEX \"Texts_idx\" ON \"S\".\"Texts\" (\"ArticleId\" ASC,\"Position\" DESC)";
    }
    void createIndex()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, schema);
        QFETCH(bool, unique);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).createIndexSql(schema, QStringLiteral("Texts"), textsIndex(), unique),
                 expected);
    }

    // An offset of -1 switches paging off even if a limit is given, and a limit of -1 means no
    // limit. Offset 0 with no limit asks for every row, so it also yields no text.
    void paging_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("expected");
        const auto M = OV_SqlDialect::MySql;
        const auto L = OV_SqlDialect::Sqlite;
        const auto S = OV_SqlDialect::SqlServer;
        QTest::newRow("mysql page") << M << 20 << 10 << false << " LIMIT 10 OFFSET 20";
        QTest::newRow("mysql no offset") << M << -1 << 10 << false << "";
        QTest::newRow("mysql limit -1 writes no limit") << M << 0 << -1 << true << "";
        // MySQL has no OFFSET without LIMIT, so the largest unsigned 64-bit number, 2^64 - 1,
        // takes the place of no limit. SQLite uses LIMIT -1 for the same purpose.
        QTest::newRow("mysql offset without limit") << M << 5 << -1 << false
                                                    << " LIMIT 18446744073709551615 OFFSET 5";
        // A limit of 0 is a real limit that returns no rows; treating it like -1 would return the
        // whole result.
        QTest::newRow("mysql zero rows") << M << 0 << 0 << false << " LIMIT 0 OFFSET 0";
        QTest::newRow("sqlite page") << L << 0 << 50 << true << " LIMIT 50 OFFSET 0";
        QTest::newRow("sqlite limit -1 writes no limit") << L << 0 << -1 << false << "";
        QTest::newRow("sqlite offset without limit") << L << 5 << -1 << false << " LIMIT -1 OFFSET 5";
        QTest::newRow("sqlserver ordered") << S << 20 << 10 << true << " OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY";
        // OFFSET is part of ORDER BY in SQL Server, so a query without an order gets a neutral
        // one. It promises no particular sequence, and adding it to an ordered query would give a
        // second ORDER BY.
        QTest::newRow("sqlserver unordered") << S << 0 << 10 << false
                                             << " ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH NEXT 10 ROWS ONLY";
        QTest::newRow("sqlserver offset without limit") << S << 5 << -1 << true << " OFFSET 5 ROWS";
        // The neutral ORDER BY appears only together with an OFFSET, so here it is left out as
        // well.
        QTest::newRow("sqlserver limit -1 writes nothing") << S << 0 << -1 << false << "";
        QTest::newRow("sqlserver no offset") << S << -1 << 10 << false << "";
    }
    void paging()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(int, offset);
        QFETCH(int, limit);
        QFETCH(bool, ordered);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).pagingClause(offset, limit, ordered), expected);
    }

    // Rows per multi-row statement: the limit of server and driver (or the
    // values the server's INSERTs aim at) per row, less one row, within the
    // server's row cap, at least one.
    void rowsPerStatement_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("valuesPerRow");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        const auto M = OV_SqlDialect::MySql;
        const auto L = OV_SqlDialect::Sqlite;
        const auto S = OV_SqlDialect::SqlServer;
        // MySQL aims at 4000 values per INSERT, far below its limit of 60000: 4000 / 20 is 200
        // rows, less one gives 199. With 7 values, 4000 / 7 rounds down to 571, which gives 570.
        QTest::newRow("mysql 20 values") << M << "QMYSQL" << 20 << 199 << 60000;
        QTest::newRow("mysql 7 values") << M << "QMYSQL" << 7 << 570 << 60000;
        // One row of 4500 values already exceeds the aim, and the division gives 0. The result is
        // raised to 1, since a statement without rows could not make progress.
        QTest::newRow("mysql row wider than its aim") << M << "QMYSQL" << 4500 << 1 << 60000;
        // ODBC lowers the limit to 32767, but the row count stays at 199 because the aim of 4000
        // is still the smaller number.
        QTest::newRow("mysql through odbc") << M << "QODBC" << 20 << 199 << 32767;
        QTest::newRow("mysql through odbc, one value") << M << "QODBC" << 1 << 3999 << 32767;
        // SQLite aims at 999 values: 999 / 20 rounds down to 49, less one gives 48, though the
        // limit of 32766 would allow far more.
        QTest::newRow("sqlite 20 values") << L << "QSQLITE" << 20 << 48 << 32766;
        QTest::newRow("sqlite 3 values") << L << "QSQLITE" << 3 << 332 << 32766;
        QTest::newRow("sqlite one value") << L << "QSQLITE" << 1 << 998 << 32766;
        // For SQL Server the limit of 2100 is itself the measure: 2100 / 20 is 105, less one gives
        // 104.
        QTest::newRow("sqlserver 20 values") << S << "QODBC" << 20 << 104 << 2100;
        QTest::newRow("sqlserver 3 values") << S << "QODBC" << 3 << 699 << 2100;
        // 2100 / 2 less one would be 1049, so here the cap of 1000 rows decides and not the number
        // of values.
        QTest::newRow("sqlserver row cap") << S << "QODBC" << 2 << 1000 << 2100;
        QTest::newRow("sqlserver one value") << S << "QODBC" << 1 << 1000 << 2100;
        QTest::newRow("more values than the limit") << S << "QODBC" << 2101 << 1 << 2100;
        // A row without values is counted as having one, which avoids a division by zero and gives
        // the same 998 as the row with one value.
        QTest::newRow("zero values counts as one") << L << "QSQLITE" << 0 << 998 << 32766;
    }
    void rowsPerStatement()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, driver);
        QFETCH(int, valuesPerRow);
        QFETCH(int, rows);
        QFETCH(int, limit);
        const OV_SqlDialect &d = dialectOf(kind);
        // The limit depends on the server and the driver together, so the driver's traits are
        // built from the plugin name in the row.
        const OV_SqlDriver traits(driver);
        QCOMPARE(d.boundValueLimit(traits), limit);
        QCOMPARE(OV_StatementBuilder::rowsPerStatement(d, traits, valuesPerRow), rows);
        // Tests the bound apart from the listed numbers. Rows wider than the limit are left out:
        // 2101 values still give one row, and 1 * 2101 is more than 2100.
        if (valuesPerRow > 0 && valuesPerRow <= limit)
            QVERIFY(rows * valuesPerRow <= limit);
        // A cap that is not above zero is taken as none, so the comparison applies only to servers
        // that have one.
        if (d.maxRowsPerInsert() > 0)
            QVERIFY(rows <= d.maxRowsPerInsert());
    }

    // Copies columns back from the history table. Rows are paired by the match column Id, and the
    // marker picks one ChangeId.
    void updateFromHistory_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("expected");
        // MySQL lists both tables before SET and has no FROM here. Id and Text exist in both
        // tables, so each column carries its table's name, also on the left of the equals sign.
        QTest::newRow("mysql") << OV_SqlDialect::MySql << ""
            << "UPDATE `Texts`,`Textshistory` SET `Texts`.`Id`=`Textshistory`.`Id`,`Texts`.`Text`="
               "`Textshistory`.`Text` WHERE `Texts`.`Id`=`Textshistory`.`Id` AND `Textshistory`.`ChangeId`=?";
        // SQLite takes only a bare column name on the left of SET and names the target once, so
        // FROM holds the history table alone. SQL Server repeats the target in FROM.
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite << ""
            << "UPDATE \"Texts\" SET \"Id\"=\"Textshistory\".\"Id\",\"Text\"=\"Textshistory\".\"Text\" FROM "
               "\"Textshistory\" WHERE \"Texts\".\"Id\"=\"Textshistory\".\"Id\" AND "
               "\"Textshistory\".\"ChangeId\"=?";
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer << ""
            << "UPDATE \"Texts\" SET \"Id\"=\"Textshistory\".\"Id\",\"Text\"=\"Textshistory\".\"Text\" FROM "
               "\"Texts\",\"Textshistory\" WHERE \"Texts\".\"Id\"=\"Textshistory\".\"Id\" AND "
               "\"Textshistory\".\"ChangeId\"=?";
        // The schema goes in front of both tables wherever they are named, but the columns being
        // set remain bare.
        QTest::newRow("sqlite schema target") << OV_SqlDialect::Sqlite << "S"
            << "UPDATE \"S\".\"Texts\" SET \"Id\"=\"S\".\"Textshistory\".\"Id\",\"Text\"="
               "\"S\".\"Textshistory\".\"Text\" FROM \"S\".\"Textshistory\" WHERE \"S\".\"Texts\".\"Id\"="
               "\"S\".\"Textshistory\".\"Id\" AND \"S\".\"Textshistory\".\"ChangeId\"=?";
    }
    void updateFromHistory()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, schema);
        QFETCH(QString, expected);
        // The three lists are, in this order, the columns to set, the columns that pair the rows
        // and the columns compared with a bound value. Id is in the first two, so it is both set
        // and matched.
        QCOMPARE(dialectOf(kind).updateFromTableSql(schema, QStringLiteral("Texts"), schema,
                                                    QStringLiteral("Textshistory"),
                                                    {QStringLiteral("Id"), QStringLiteral("Text")},
                                                    {QStringLiteral("Id")}, {QStringLiteral("ChangeId")}),
                 expected);
    }

    // UPDATE from a select: target columns unqualified where the server
    // wants them so, and the select's markers before the condition's in
    // every form.
    void updateFromSelect_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("expected");
        // The first marker belongs to the select and the second to the condition. As this order
        // holds for all three servers, a caller can bind its values in one sequence whatever form
        // the statement takes.
        QTest::newRow("mysql") << OV_SqlDialect::MySql
                               << "UPDATE `T`,(SELECT k, ? AS v FROM S) `s` SET `T`.`a`=s.v,`T`.`b`=COALESCE(s.v, T.b) "
                                  "WHERE T.k = s.k AND T.g = ?";
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite
                                << "UPDATE \"T\" SET \"a\"=s.v,\"b\"=COALESCE(s.v, T.b) FROM (SELECT k, ? AS v FROM S) "
                                   "\"s\" WHERE T.k = s.k AND T.g = ?";
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer
                                   << "UPDATE \"T\" SET \"a\"=s.v,\"b\"=COALESCE(s.v, T.b) FROM \"T\",(SELECT k, ? AS v "
                                      "FROM S) \"s\" WHERE T.k = s.k AND T.g = ?";
    }
    void updateFromSelect()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, expected);
        // The target, the alias and the column names are quoted by the dialect, while the select,
        // the right-hand expressions and the condition are inserted as written. That is why s.v
        // stays unquoted next to a quoted `s`.
        QCOMPARE(dialectOf(kind).updateFromSelectSql(QStringLiteral("T"), QStringLiteral("SELECT k, ? AS v FROM S"),
                                                     QStringLiteral("s"),
                                                     {{QStringLiteral("a"), QStringLiteral("s.v")},
                                                      {QStringLiteral("b"), QStringLiteral("COALESCE(s.v, T.b)")}},
                                                     QStringLiteral("T.k = s.k AND T.g = ?")),
                 expected);
    }

    // Servers without a column list on the left of SET give no text: the
    // caller takes its other form.
    void updateFromRow_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("expected");
        // This text has to stay the same as the select passed in updateFromRow(), since the
        // expected statements are put together from it.
        const QString select = QStringLiteral("SELECT MAX(v), ? FROM S WHERE S.k = T.k");
        QTest::newRow("mysql") << OV_SqlDialect::MySql << "T.g = ?" << QString();
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer << "T.g = ?" << QString();
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite << "T.g = ?"
                                << "UPDATE \"T\" SET (\"a\",\"b\")=(" + select + ") WHERE T.g = ?";
        // A null condition leaves out the word WHERE too, so the statement touches every row of
        // the target.
        QTest::newRow("sqlite, every row") << OV_SqlDialect::Sqlite << QString()
                                           << "UPDATE \"T\" SET (\"a\",\"b\")=(" + select + ")";
    }
    void updateFromRow()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, condition);
        QFETCH(QString, expected);
        QCOMPARE(dialectOf(kind).updateFromRowSql(QStringLiteral("T"), {QStringLiteral("a"), QStringLiteral("b")},
                                                  QStringLiteral("SELECT MAX(v), ? FROM S WHERE S.k = T.k"),
                                                  condition),
                 expected);
    }

    // Without a match column nothing would pair the two tables, and each target row would meet
    // every history row of the change. The dialects answer with empty text, so there is no
    // statement to run by mistake.
    void updateFromWithoutMatchIsRefused()
    {
        for (const auto kind : {OV_SqlDialect::MySql, OV_SqlDialect::Sqlite, OV_SqlDialect::SqlServer}) {
            QVERIFY(dialectOf(kind)
                        .updateFromTableSql(QString(), QStringLiteral("T"), QString(), QStringLiteral("H"),
                                            {QStringLiteral("a")}, {}, {QStringLiteral("ChangeId")})
                        .isEmpty());
        }
    }

    void schemaChanges_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QStringList>("addColumns");
        QTest::addColumn<QString>("modifyColumn");
        QTest::newRow("mysql") << OV_SqlDialect::MySql
            << QStringList{"ALTER TABLE `S`.`T` ADD (`A` varchar(20) not null,`B` bool DEFAULT true)"}
            << "ALTER TABLE `S`.`T` MODIFY COLUMN `A` varchar(20) not null";
        // SQLite adds one column per ALTER TABLE, so two columns become two statements, where the
        // other servers need one. It cannot change the type of an existing column, hence the empty
        // text for modifying.
        QTest::newRow("sqlite one per column") << OV_SqlDialect::Sqlite
            << QStringList{"ALTER TABLE \"S\".\"T\" ADD COLUMN \"A\" varchar(20) not null",
                           "ALTER TABLE \"S\".\"T\" ADD COLUMN \"B\" bool DEFAULT true"}
            << "";
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer
            << QStringList{"ALTER TABLE \"S\".\"T\" ADD \"A\" nvarchar(20) not null,\"B\" bit DEFAULT 1"}
            << "ALTER TABLE \"S\".\"T\" ALTER COLUMN \"A\" nvarchar(20) not null";
    }
    void schemaChanges()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QStringList, addColumns);
        QFETCH(QString, modifyColumn);
        const OV_SqlDialect &d = dialectOf(kind);
        const QSqlField a = column(QStringLiteral("A"), QMetaType::QString, 20, true);
        // B has no length, may be null and defaults to true, so it tests the default clause within
        // ALTER, while A tests length and not null.
        const QSqlField b = column(QStringLiteral("B"), QMetaType::Bool, -1, false, true);
        QCOMPARE(d.addColumnsSql(QStringLiteral("S"), QStringLiteral("T"), {a, b}), addColumns);
        // An empty list of columns gives an empty list of statements, not an ALTER TABLE with
        // nothing after ADD.
        QVERIFY(d.addColumnsSql(QStringLiteral("S"), QStringLiteral("T"), {}).isEmpty());
        QCOMPARE(d.modifyColumnSql(QStringLiteral("S"), QStringLiteral("T"), a), modifyColumn);
    }

    // The catalogue reads: per table (table, schema bound) and for a whole
    // schema (schema bound, the table named first in each row).
    void catalogueQueries_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("schemaColumns");
        QTest::addColumn<QString>("schemaIndexes");
        // An empty schema stands for the session's own: NULLIF turns '' into NULL, and COALESCE
        // then falls back to SCHEMA_NAME(). The filter on i.name is needed because sys.indexes
        // also has a nameless row for a table without a clustered index.
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer
            << "SELECT TABLE_NAME,COLUMN_NAME,DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
               "WHERE TABLE_SCHEMA=COALESCE(NULLIF(?,''),SCHEMA_NAME()) ORDER BY TABLE_NAME,ORDINAL_POSITION"
            << "SELECT t.name,i.name FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id "
               "WHERE SCHEMA_NAME(t.schema_id)=COALESCE(NULLIF(?,''),SCHEMA_NAME()) AND i.name IS NOT NULL";
        // Run on their servers by their own tests.
        QTest::newRow("mysql") << OV_SqlDialect::MySql << "" << "";
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite << "" << "";
    }
    void catalogueQueries()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, schemaColumns);
        QFETCH(QString, schemaIndexes);
        const OV_SqlDialect &d = dialectOf(kind);
        // Reads of one table bind two values and reads of a whole schema bind one. The count is
        // checked for all three servers, also where the text is not.
        QCOMPARE(d.columnsQuery().count(QLatin1Char('?')), 2);
        QCOMPARE(d.indexNamesQuery().count(QLatin1Char('?')), 2);
        QCOMPARE(d.schemaColumnsQuery().count(QLatin1Char('?')), 1);
        QCOMPARE(d.schemaIndexNamesQuery().count(QLatin1Char('?')), 1);
        // Empty expected text means not compared here; it does not mean that the query should be
        // empty, as the marker counts above already demand one.
        if (!schemaColumns.isEmpty()) {
            QCOMPARE(d.schemaColumnsQuery(), schemaColumns);
            QCOMPARE(d.schemaIndexNamesQuery(), schemaIndexes);
        }
    }

    void schemaStatements_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("createDatabase");
        QTest::addColumn<QString>("createSchema");
        // In MySQL a schema is a database, so both calls give the same text.
        QTest::newRow("mysql") << OV_SqlDialect::MySql << "it`s"
            << "CREATE DATABASE IF NOT EXISTS `it``s` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"
            << "CREATE DATABASE IF NOT EXISTS `it``s` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin";
        // CREATE SCHEMA has to be the first statement of its batch in SQL Server and cannot follow
        // an IF directly. EXEC runs it as a batch of its own.
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer << "Schema1"
            << "IF DB_ID(N'Schema1') IS NULL CREATE DATABASE \"Schema1\" COLLATE Latin1_General_100_BIN2"
            << "IF SCHEMA_ID(N'Schema1') IS NULL EXEC(N'CREATE SCHEMA \"Schema1\"')";
        // Each level of quoting has its own rule. In a string literal a'b"c becomes a''b"c, as an
        // identifier it becomes "a'b""c". Inside EXEC both apply: the quoted identifier sits in a
        // literal, so its single quote is doubled as well.
        QTest::newRow("sqlserver quotes in name") << OV_SqlDialect::SqlServer << "a'b\"c"
            << "IF DB_ID(N'a''b\"c') IS NULL CREATE DATABASE \"a'b\"\"c\" COLLATE Latin1_General_100_BIN2"
            << "IF SCHEMA_ID(N'a''b\"c') IS NULL EXEC(N'CREATE SCHEMA \"a''b\"\"c\"')";
        QTest::newRow("sqlite: a file, attached per session") << OV_SqlDialect::Sqlite << "S" << "" << "";
    }
    void schemaStatements()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, createDatabase);
        QFETCH(QString, createSchema);
        const OV_SqlDialect &d = dialectOf(kind);
        QCOMPARE(d.createDatabaseSql(name), createDatabase);
        const QList<OV_SqlDialect::Statement> statements = d.createSchemaStatements(name);
        // Comparing emptiness first covers SQLite, which has nothing to create, and lets the block
        // below read first() only when there is one.
        QCOMPARE(statements.isEmpty(), createSchema.isEmpty());
        if (!statements.isEmpty()) {
            QCOMPARE(statements.size(), 1);
            QCOMPARE(statements.first().sql, createSchema);
            // The name is already part of the text, so there must be no values left to bind.
            QVERIFY(statements.first().values.isEmpty());
        }
    }

    // Blanks at either end dropped in each server's words (SQL Server before
    // 2017 has no TRIM); tested on SQLite and MariaDB against their rows.
    void withoutBlanks_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("sql");
        // TRIM removes spaces only, so tabs, character 9, are turned into spaces first; tabs in
        // the middle of the text become spaces as well. MySQL's CHAR() returns a binary string
        // unless USING names a character set.
        QTest::newRow("mysql") << OV_SqlDialect::MySql << "TRIM(REPLACE(x, CHAR(9 USING utf8mb4), ' '))";
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite << "TRIM(REPLACE(x, CHAR(9), ' '))";
        QTest::newRow("sqlserver") << OV_SqlDialect::SqlServer << "LTRIM(RTRIM(REPLACE(x, CHAR(9), ' ')))";
    }
    void withoutBlanks()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, sql);
        QCOMPARE(dialectOf(kind).withoutBlanks(QStringLiteral("x")), sql);
    }

    // The operators bring a blank on both sides, so they can be put directly between two operands.
    void regexp_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("positive");
        QTest::addColumn<QString>("negated");
        QTest::newRow("mysql") << OV_SqlDialect::MySql << " REGEXP " << " NOT REGEXP ";
        QTest::newRow("sqlite") << OV_SqlDialect::Sqlite << " REGEXP " << " NOT REGEXP ";
        QTest::newRow("sqlserver has none") << OV_SqlDialect::SqlServer << "" << "";
    }
    void regexp()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, positive);
        QFETCH(QString, negated);
        const OV_SqlDialect &d = dialectOf(kind);
        // Support is derived from the expected operator, so a dialect cannot claim regular
        // expressions while giving empty text, nor the reverse.
        QCOMPARE(d.supportsRegexp(), !positive.isEmpty());
        QCOMPARE(d.regexpOperator(false), positive);
        QCOMPARE(d.regexpOperator(true), negated);
    }
};

IV_TEST_CLASS(TestSqlDialectText)
#include "tst_sqldialect_text.moc"
