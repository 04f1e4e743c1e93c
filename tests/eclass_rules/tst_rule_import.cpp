// The ECLASS rule import on the database: which releases it offers, the rows
// a class-rule and a property-rule file store per release and kind, that a
// new import replaces them, that a refused file or a failing write leaves the
// stored rules as they were.

#include "DataStateDb.h"
#include "ReleaseSeed.h"
#include "TestMain.h"
#include "eclass/OV_ECLASSRuleImport.h"
#include "eclass/OV_EClassReleases.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Kind = OV_ECLASSRuleImport::Kind;

QString ruleFixture(const char *name)
{
    // IV_SOURCE_DIR has to be a string literal, because the compiler joins it to the path that
    // follows.
    return QStringLiteral(IV_SOURCE_DIR "/tests/data/eclass/rules/") + QLatin1String(name);
}

// Lines of a file that hold anything, the header not counted.
int ruleLines(const QString &path)
{
    QFile file(path);
    // No table holds -1 rows, so a fixture that cannot be opened fails the comparison instead of
    // passing as empty.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    while (!file.atEnd()) {
        // Counts physical lines, so it fits only files in which no quoted value runs over a line
        // break.
        if (!file.readLine().trimmed().isEmpty())
            ++lines;
    }
    // Three lines with content are a header and two rules, which gives 2.
    return lines - 1;
}

const QByteArray kClassHeader = "Command;IrdiSourceRelease;CodedNameSourceRelease;IrdiTargetRelease;CodedNameTargetRelease\n";

} // namespace

// The database is set up once, and init() empties the rule tables and stores the releases again
// before each test. import() reads files and writes them under a release, rules() counts the
// stored rows and column() reads their values. Tests that check whether stored rules survive begin
// with importFixtures().
class TestEClassRuleImport : public QObject
{
    Q_OBJECT

    DataStateDb db;
    QTemporaryDir dir;
    QUuid release9;
    QUuid release10;
    QUuid release11;
    // Counts on through the whole run, so each test and data row gets a file of its own: Regeln
    // 1.csv, then Regeln 2.csv.
    int fileNumber = 0;

    QString writeFile(const QByteArray &bytes)
    {
        const QString name = dir.filePath(QStringLiteral("Regeln %1.csv").arg(++fileNumber));
        QFile file(name);
        // A short write counts as a failure too. The empty name returned then is the one import()
        // takes for a kind left out.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return name;
    }

    // Rules are filed under the release they start from: those from 9.1 to 10.1 count for
    // release9, not for release10.
    int rules(Kind kind, const QUuid &release)
    {
        return db.count(OV_ECLASSRuleImport::tableName(kind), QStringLiteral("FromSystemId = ?"), {release});
    }

    // Imports the files (an empty name leaves the kind out); error or empty.
    QString import(const QUuid &release, const QString &classFile, const QString &propertyFile)
    {
        // The local importer hides the member function rules() within this method.
        OV_ECLASSRuleImport rules(db.connection);
        // One importer reads both kinds, so that a single write() stores them together. The first
        // refused file returns before anything is written.
        for (const auto &[kind, fileName] : {std::pair {Kind::Classes, classFile}, std::pair {Kind::Properties, propertyFile}}) {
            if (fileName.isEmpty())
                continue;
            const OV_Result<> read = rules.readFile(kind, fileName);
            if (!read)
                return read.errorMessage();
        }
        return rules.write(release).errorMessage();
    }

    // Stores both steps, each under its source release, and stops at the first error. Release 11.1
    // is only a target and gets no rules.
    QString importFixtures()
    {
        const QString first = import(release9, ruleFixture("eClass-9.1_to_10.1_classes.csv"),
                                     ruleFixture("eClass-9.1_to_10.1_properties.csv"));
        if (!first.isEmpty())
            return first;
        return import(release10, ruleFixture("eClass-10.1_to_11.1_classes.csv"),
                      ruleFixture("eClass-10.1_to_11.1_properties.csv"));
    }

    // One column of the rule rows of a release matching a condition, "|"-joined
    // in value order; NULL shows as "<null>".
    QString column(Kind kind, const QUuid &release, const QString &name, const QString &condition,
                   const QVariantList &values)
    {
        const QString quoted = db.fixture.dialect().quote(name);
        QSqlQuery query(db.connection.database());
        // The condition goes into the statement as it stands: its values are passed as question
        // marks, and 1 = 1 selects each rule of the release. Sorting by the selected column makes
        // the result independent of the order in which the rows were inserted.
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 ORDER BY %1")
                          .arg(quoted, db.sqlTable(OV_ECLASSRuleImport::tableName(kind)),
                               db.fixture.dialect().quote(QStringLiteral("FromSystemId")), condition));
        // The release is bound first, because its placeholder stands before those of the
        // condition.
        query.addBindValue(db.sqlValue(release));
        for (const QVariant &value : values)
            query.addBindValue(db.sqlValue(value));
        if (!query.exec())
            return QStringLiteral("error: ") + query.lastError().text();
        QStringList out;
        // toString() turns NULL into an empty string, so NULL is spelled out to tell a missing
        // value from an empty one.
        while (query.next())
            out << (query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
        return out.join(QLatin1Char('|'));
    }

    // Renames a table of the class-system schema (and back).
    QString renameClassTable(const QString &from, const QString &to)
    {
        const OV_SqlDialect &dialect = db.fixture.dialect();
        // SQLite accepts only a bare table name after RENAME TO; the other back ends get the name
        // as db.sqlTable() writes it.
        const QString target = BackendFixture::backend() == BackendFixture::Sqlite ? dialect.quote(to) : db.sqlTable(to);
        return BackendFixture::exec(db.connection.database(),
                                    QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db.sqlTable(from), target));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the directory writeFile() could not create any file, so the run ends here.
        QVERIFY(dir.isValid());
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("eclassrules")));
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // The rule rows refer to a release in FromSystemId, so they are deleted before the
        // releases.
        for (const char *table : {"sys_class_system_tu_cc", "sys_class_system_tu_pr", "sys_class_system"})
            QCOMPARE(BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(table))),
                     QString());
        release9 = QUuid::createUuid();
        release10 = QUuid::createUuid();
        release11 = QUuid::createUuid();
        // Stored out of order, with System in three spellings and a
        // release name that does not start with the system's.
        QCOMPARE(ReleaseSeed::addRelease(db.connection, release11, QStringLiteral("ECLASS 11.1"), QStringLiteral("ECLASS"), QStringLiteral("11.1")), QString());
        QCOMPARE(ReleaseSeed::addRelease(db.connection, release9, QStringLiteral("eClass 9.1"), QStringLiteral("eclass"), QStringLiteral("9.1")), QString());
        QCOMPARE(ReleaseSeed::addRelease(db.connection, release10, QStringLiteral("Katalog 10.1"), QStringLiteral("eClass"), QStringLiteral("10.1")), QString());
        // The counterpart to Katalog 10.1: the name begins with eClass but the system is ETIM, so
        // this row must not be offered. Its id is not kept, as no test needs it.
        QCOMPARE(ReleaseSeed::addRelease(db.connection, QUuid::createUuid(), QStringLiteral("eClass ETIM 8.0"), QStringLiteral("ETIM"), QStringLiteral("8.0")), QString());
    }

    // The releases a rule file's name gives, and whether it fits the
    // chosen source release.
    void releaseOfTheFileName_data()
    {
        // The column named holds the release numbers expected from the file name, and mismatch the
        // whole error text, empty where the file fits.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QString>("mismatch");
        QTest::newRow("fits") << "/r/eClass-9.1_to_10.1_classes.csv" << "9.1" << QStringList {"9.1", "10.1"} << QString();
        // The rules start from 10.1 while 9.1 is the chosen source. With two numbers the message
        // gives both ends of the step, and it shows the file's name without its directory.
        QTest::newRow("next step for the first release")
            << "/r/eClass-10.1_to_11.1_classes.csv" << "9.1" << QStringList {"10.1", "11.1"}
            << "eClass-10.1_to_11.1_classes.csv holds the rules from release 10.1 to 11.1, not those of the source release 9.1.";
        // A single number is taken for the source release, and the message is worded without a
        // target.
        QTest::newRow("one release named") << "ECLASS 10.1 rules.csv" << "11.1" << QStringList {"10.1"}
                                           << "ECLASS 10.1 rules.csv holds the rules of release 10.1, not those of the source release 11.1.";
        // Neither 10.1 nor 1.2 may be picked out of 10.1.2. A name that gives no release cannot
        // contradict the chosen one, so it fits.
        QTest::newRow("version of three parts is none") << "rules-10.1.2.csv" << "9.1" << QStringList() << QString();
        QTest::newRow("no release named") << "classes.csv" << "9.1" << QStringList() << QString();
    }
    void releaseOfTheFileName()
    {
        QFETCH(QString, file);
        QFETCH(QString, source);
        QFETCH(QStringList, named);
        QFETCH(QString, mismatch);
        QCOMPARE(OV_ECLASSRuleImport::releasesNamed(file), named);
        const OV_Result<> fits = OV_ECLASSRuleImport::fitsRelease(file, source);
        // The result and its message have to agree: success comes with an empty message.
        QCOMPARE(fits.ok(), mismatch.isEmpty());
        QCOMPARE(fits.errorMessage(), mismatch);
    }

    // The releases are the rows of the system "eClass" in any case, by
    // release number (9 before 10), not by name; another system is none.
    void releasesAreTheEclassRowsByNumber()
    {
        const OV_Result<QList<OV_ClassSystem>> releases = OV_EClassReleases::list(db.connection);
        QVERIFY2(releases, qPrintable(releases.errorMessage()));
        QStringList names;
        for (const OV_ClassSystem &release : *releases)
            names << release.name();
        // Compared as text, 9.1 would come after 10.1 and 11.1, and the order of storing would put
        // 11.1 first. Only a comparison by number gives this list.
        QCOMPARE(names, (QStringList {QStringLiteral("eClass 9.1"), QStringLiteral("Katalog 10.1"), QStringLiteral("ECLASS 11.1")}));
    }

    // Without an ECLASS release nothing is offered (the menu then refuses
    // the import), on every back end through the table object.
    void noEclassReleaseOffersNone()
    {
        // The releases are deleted by id and the table is not emptied, so that the ETIM row
        // remains and the empty list has to come from the filter on the system.
        for (const QUuid &id : {release9, release10, release11})
            QCOMPARE(BackendFixture::exec(db.connection.database(),
                                          QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                              .arg(db.sqlTable(QStringLiteral("sys_class_system")), db.fixture.dialect().quote(QStringLiteral("Id"))),
                                          {db.sqlValue(id)}),
                     QString());
        QCOMPARE(db.count(QStringLiteral("sys_class_system")), 1);
        const OV_Result<QList<OV_ClassSystem>> releases = OV_EClassReleases::list(db.connection);
        // Finding no release is a success with an empty list, which a caller can tell from a
        // failed query.
        QVERIFY2(releases, qPrintable(releases.errorMessage()));
        QVERIFY(releases->isEmpty());
    }

    // The fixture files: one row per rule line, per release and kind; the
    // columns found by their header names (the 10.1 class file names them in
    // another order), values unquoted, empty ones NULL.
    void fixturesStoreTheirRowsPerReleaseAndKind()
    {
        QCOMPARE(importFixtures(), QString());
        // The expected number is taken from the file itself, so rules can be added to a fixture
        // without a change here.
        QCOMPARE(rules(Kind::Classes, release9), ruleLines(ruleFixture("eClass-9.1_to_10.1_classes.csv")));
        QCOMPARE(rules(Kind::Properties, release9), ruleLines(ruleFixture("eClass-9.1_to_10.1_properties.csv")));
        QCOMPARE(rules(Kind::Classes, release10), ruleLines(ruleFixture("eClass-10.1_to_11.1_classes.csv")));
        QCOMPARE(rules(Kind::Properties, release10), ruleLines(ruleFixture("eClass-10.1_to_11.1_properties.csv")));
        QCOMPARE(rules(Kind::Classes, release11), 0);
        // Two counts of zero would also be equal, so two of the four are checked to be above zero.
        QVERIFY(rules(Kind::Classes, release9) > 0 && rules(Kind::Properties, release10) > 0);

        // A split class has one row per target: 27010101 becomes 27010101 and 27010104.
        const QString split = QStringLiteral("CodedNameSourceRelease = '27010101'");
        QCOMPARE(column(Kind::Classes, release10, QStringLiteral("CodedNameTargetRelease"), split, {}), QStringLiteral("27010101|27010104"));
        // column() sorts each column on its own, so the first IRDI here need not belong to the
        // first code of the check above.
        QCOMPARE(column(Kind::Classes, release10, QStringLiteral("IrdiTargetRelease"), split, {}),
                 QStringLiteral("9999-1#01-ZZC004#002|9999-1#01-ZZC012#001"));
        // The command is stored as the file spells it, not in capitals, so whoever evaluates the
        // rules has to fold the case.
        QCOMPARE(column(Kind::Classes, release10, QStringLiteral("Command"), split, {}), QStringLiteral("Split|Split"));
        QCOMPARE(column(Kind::Classes, release9, QStringLiteral("IrdiSourceRelease"), QStringLiteral("Command = ?"), {QStringLiteral("DEFAULT")}),
                 QStringLiteral("9999-1#01-ZZC010#001"));
        // A NEW rule has no source class or property.
        const QString fresh = QStringLiteral("Command = ? AND CodedNameTargetRelease = ?");
        // The source value is empty in the file and has to arrive as NULL, not as an empty string.
        QCOMPARE(column(Kind::Properties, release9, QStringLiteral("IrdiPRSourceRelease"), fresh, {QStringLiteral("NEW"), QStringLiteral("27010101")}),
                 QStringLiteral("<null>"));
        // The same rule seen from its target side; a single value without a bar means that one row
        // matches.
        QCOMPARE(column(Kind::Properties, release9, QStringLiteral("IrdiPRTargetRelease"), fresh, {QStringLiteral("NEW"), QStringLiteral("27010101")}),
                 QStringLiteral("9999-1#02-ZZA017#001"));
    }

    // The commands of the fixtures, upper-cased: every class command and
    // every property command the migration tells apart, in both steps.
    void fixturesCoverEveryCommand()
    {
        QCOMPARE(importFixtures(), QString());
        for (const QUuid &release : {release9, release10}) {
            QSet<QString> classCommands;
            QSet<QString> propertyCommands;
            bool lowerCase = false;
            // The joined values are taken apart again at the bar. With no rows at all this gives
            // one empty string, which the comparison of the sets below would reject.
            for (const QString &command : column(Kind::Classes, release, QStringLiteral("Command"), QStringLiteral("1 = 1"), {}).split(QLatin1Char('|'))) {
                classCommands.insert(command.toUpper());
                // Stays set once a single command is not all capitals.
                lowerCase = lowerCase || command != command.toUpper();
            }
            for (const QString &command : column(Kind::Properties, release, QStringLiteral("Command"), QStringLiteral("1 = 1"), {}).split(QLatin1Char('|')))
                propertyCommands.insert(command.toUpper());
            // The sets have to be equal, so a command missing from a fixture fails just as an
            // unexpected one does.
            QCOMPARE(classCommands, (QSet<QString> {QStringLiteral("DEFAULT"), QStringLiteral("MOVE"), QStringLiteral("JOIN"), QStringLiteral("SPLIT")}));
            // Requires each step's class file to have a command not written in capitals; without
            // one, the different spellings would go untested.
            QVERIFY(lowerCase);
            QCOMPARE(propertyCommands, (QSet<QString> {QStringLiteral("REST"), QStringLiteral("CLOSED"), QStringLiteral("NEW"),
                                                       QStringLiteral("REPLACED_PROP_INCOMPATIBLE"), QStringLiteral("DEFAULT")}));
            // A 9X target (seventh digit 9) among the class rules.
            QVERIFY(!column(Kind::Classes, release, QStringLiteral("CodedNameTargetRelease"), QStringLiteral("CodedNameTargetRelease LIKE '______9_'"), {}).isEmpty());
        }
    }

    // A new import of one kind replaces that kind's rows of the release; the
    // other kind and the other release keep theirs.
    void reimportReplacesTheReleasesRowsOfThatKind()
    {
        QCOMPARE(importFixtures(), QString());
        // Taken before the new import, because these two counts must come out of it unchanged.
        const int properties9 = rules(Kind::Properties, release9);
        const int classes10 = rules(Kind::Classes, release10);
        // The last value of the first rule has blanks around it and an empty line follows, so both
        // the trimming and the skipping of blank lines are covered. Two rules remain.
        const QString file = writeFile(kClassHeader + "MOVE;9999-1#01-ZZC006#001;27010190;9999-1#01-ZZC011#001;  27010103  \n"
                                                      "\n"
                                                      "SPLIT;9999-1#01-ZZC005#001;27010102;9999-1#01-ZZC011#001;27010103\n");
        // The empty second name leaves the property rules out of the import, so the stored ones
        // must not be touched.
        QCOMPARE(import(release9, file, QString()), QString());
        QCOMPARE(rules(Kind::Classes, release9), 2);
        QCOMPARE(column(Kind::Classes, release9, QStringLiteral("Command"), QStringLiteral("1 = 1"), {}), QStringLiteral("MOVE|SPLIT"));
        QCOMPARE(column(Kind::Classes, release9, QStringLiteral("CodedNameTargetRelease"), QStringLiteral("Command = ?"), {QStringLiteral("MOVE")}),
                 QStringLiteral("27010103"));
        QCOMPARE(rules(Kind::Properties, release9), properties9);
        QCOMPARE(rules(Kind::Classes, release10), classes10);
        // The same file again: the same two rows, not four.
        QCOMPARE(import(release9, file, QString()), QString());
        QCOMPARE(rules(Kind::Classes, release9), 2);
    }

    void refusedFileKeepsTheStoredRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("inError");

        // A refusal for wrong columns shows the full list the kind expects, joined by semicolons
        // like a header line.
        const QString expectedClasses = OV_ECLASSRuleImport::columns(Kind::Classes).join(QLatin1Char(';'));
        // The stored property fixture itself is offered as a class file, so the two kinds have to
        // be told apart by their headers alone.
        QFile properties(ruleFixture("eClass-9.1_to_10.1_properties.csv"));
        QVERIFY(properties.open(QIODevice::ReadOnly));
        QTest::newRow("property file as class rules")
            << int(Kind::Classes) << properties.readAll()
            << QStringList {QStringLiteral("lacks the columns IrdiSourceRelease, IrdiTargetRelease"), expectedClasses};
        QTest::newRow("class file as property rules")
            << int(Kind::Properties) << QByteArray(kClassHeader + "MOVE;a;27010101;b;27010102\n")
            << QStringList {QStringLiteral("IrdiCCSourceRelease"), OV_ECLASSRuleImport::columns(Kind::Properties).join(QLatin1Char(';'))};
        // The full stop after Command is part of the expected text and shows that no further
        // column is reported as missing.
        QTest::newRow("no command column")
            << int(Kind::Classes) << QByteArray("IrdiSourceRelease;CodedNameSourceRelease;IrdiTargetRelease;CodedNameTargetRelease\na;1;b;2\n")
            << QStringList {QStringLiteral("lacks the columns Command."), expectedClasses};
        // Header names are matched without case, so command repeats Command. trimmed() takes the
        // line break off the header so that a sixth name can follow on the same line.
        QTest::newRow("column named twice")
            << int(Kind::Classes) << QByteArray(kClassHeader.trimmed() + ";command\nMOVE;a;1;b;2;MOVE\n")
            << QStringList {QStringLiteral("Command is named twice")};
        QTest::newRow("empty file") << int(Kind::Classes) << QByteArray("\n \n") << QStringList {QStringLiteral("empty"), expectedClasses};
        // Unlike the empty file, this one has valid columns, so it is refused for its missing
        // rules and not for its header.
        QTest::newRow("header only") << int(Kind::Classes) << kClassHeader << QStringList {QStringLiteral("holds no rule")};
        // The byte df opens a two-byte sequence in UTF-8, and the letter e cannot continue one.
        // The literal is split because the hex escape would otherwise take the e as another digit.
        QTest::newRow("not UTF-8")
            << int(Kind::Classes) << QByteArray(kClassHeader + "MOVE;a;27010101;b;Stra\xdf" "e\n") << QStringList {QStringLiteral("not UTF-8")};
        QTest::newRow("open quote")
            << int(Kind::Classes) << QByteArray(kClassHeader + "MOVE;a;1;b;2\nMOVE;\"a;1;b;2\n") << QStringList {QStringLiteral("line 3")};
        // The code has 21 digits, one more than the 20 allowed. The error gives the line, the
        // column and the limit.
        QTest::newRow("code too long")
            << int(Kind::Classes) << QByteArray(kClassHeader + "MOVE;a;270101012701010127010;b;2\n")
            << QStringList {QStringLiteral("line 2"), QStringLiteral("CodedNameSourceRelease"), QStringLiteral("20")};
        // A command made of blanks counts as none.
        QTest::newRow("rule without command")
            << int(Kind::Classes) << QByteArray(kClassHeader + "MOVE;a;1;b;2\n  ;a;1;b;2\n") << QStringList {QStringLiteral("line 3"), QStringLiteral("no command")};
        QTest::newRow("rule without command after a blank line and a two-line value")
            << int(Kind::Classes) << QByteArray(kClassHeader + "\nMOVE;\"a\nb\";1;b;2\n  ;a;1;b;2\n")
            << QStringList {QStringLiteral("line 5"), QStringLiteral("no command")};
    }

    // A refused file names why (and the columns expected); nothing is
    // written, also when an earlier read of the kind had succeeded.
    void refusedFileKeepsTheStoredRules()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, inError);
        QCOMPARE(importFixtures(), QString());
        const int classes = rules(Kind::Classes, release9);
        const int properties = rules(Kind::Properties, release9);

        // The importer hides the member function import() from here on, and it has to be the same
        // object for both reads.
        OV_ECLASSRuleImport import(db.connection);
        const Kind k = Kind(kind);
        // A good file of the same kind is read first, so the importer holds rows that the refused
        // read must discard.
        const OV_Result<> fixture = import.readFile(
            k, ruleFixture(k == Kind::Classes ? "eClass-10.1_to_11.1_classes.csv" : "eClass-10.1_to_11.1_properties.csv"));
        QVERIFY2(fixture, qPrintable(fixture.errorMessage()));
        const QString file = writeFile(bytes);
        const OV_Result<> refused = import.readFile(k, file);
        QVERIFY(!refused);
        const QString error = refused.errorMessage();
        for (const QString &part : std::as_const(inError))
            QVERIFY2(error.contains(part), qPrintable(error));
        QVERIFY2(error.contains(QFileInfo(file).fileName()), qPrintable(error));
        // The rows of the earlier good read are gone as well, so they cannot be stored in place of
        // the refused file.
        QCOMPARE(import.rowCount(k), 0);
        // Writing with nothing read is an error; if it passed, it could replace the stored rules
        // with none.
        QVERIFY(!import.write(release9));
        QCOMPARE(rules(Kind::Classes, release9), classes);
        QCOMPARE(rules(Kind::Properties, release9), properties);
    }

    // Both kinds are one transaction: when the property rules cannot be
    // written, the class rules already replaced come back.
    void failingWriteLeavesEveryRuleAsBefore()
    {
        QCOMPARE(importFixtures(), QString());
        // The values are kept, not just their number, so that the rows coming back have to be the
        // same ones.
        const QString before = column(Kind::Classes, release9, QStringLiteral("CodedNameSourceRelease"), QStringLiteral("1 = 1"), {});
        const int properties = rules(Kind::Properties, release9);

        OV_ECLASSRuleImport import(db.connection);
        // A single class rule from 27010101, where the fixture has stored several. If the
        // replacement stayed, column() would return that one code.
        QVERIFY(import.readFile(Kind::Classes, writeFile(kClassHeader + "MOVE;a;27010101;b;27010102\n")));
        // readFile() is not told the release, so the file of the other step can be read here;
        // comparing file name and release is the task of fitsRelease().
        QVERIFY(import.readFile(Kind::Properties, ruleFixture("eClass-10.1_to_11.1_properties.csv")));
        const QString table = OV_ECLASSRuleImport::tableName(Kind::Properties);
        // Both files have been read by now, so the failure can only arise in write().
        QCOMPARE(renameClassTable(table, QStringLiteral("tu_pr_aside")), QString());
        const OV_Result<> written = import.write(release9);
        // Renamed back before the result is checked, since a failing check leaves the method at
        // once and init() needs the table for the next test.
        QCOMPARE(renameClassTable(QStringLiteral("tu_pr_aside"), table), QString());
        QVERIFY(!written);
        QVERIFY(!written.errorMessage().isEmpty());
        QCOMPARE(column(Kind::Classes, release9, QStringLiteral("CodedNameSourceRelease"), QStringLiteral("1 = 1"), {}), before);
        QCOMPARE(rules(Kind::Properties, release9), properties);
    }
};

IV_TEST_CLASS(TestEClassRuleImport)
#include "tst_rule_import.moc"
