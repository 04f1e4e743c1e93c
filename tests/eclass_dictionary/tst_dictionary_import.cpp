// The classification XML dictionary import on the database: the rows each
// committed release writes per table, the root class, a second language,
// a repeated import, broken files and a cancel (the tables stay as before).

#include "BackendFixture.h"
#include "SkipGuard.h"
#include "TableTestSupport.h"
#include "TestMain.h"
#include "core/OV_TextLength.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "classsystem/OV_EClassDefVersionModel.h"
#include "eclass/OV_EClassDefController.h"
#include "import/eclass/OV_EClassDictionaryImport.h"

#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>

namespace {

using Counts = QMap<QString, int>;

// The tables that counts(), snapshot() and zero() go through. Count maps are compared as a whole,
// keys included, so a table added here also needs its entry in releaseRows().
const QStringList kTables{QStringLiteral("sys_class_system"),
                          QStringLiteral("sys_class_system_units"),
                          QStringLiteral("sys_class_system_datatypes"),
                          QStringLiteral("sys_class_system_values"),
                          QStringLiteral("sys_class_system_properties"),
                          QStringLiteral("sys_class_property_x_value"),
                          QStringLiteral("sys_class_system_classes"),
                          QStringLiteral("sys_class_class_x_property"),
                          QStringLiteral("sys_class_class_x_property_x_value"),
                          QStringLiteral("sys_class_system_keywords"),
                          QStringLiteral("sys_class_class_x_keyword"),
                          QStringLiteral("sys_class_system_translations"),
                          QStringLiteral("sys_class_system_tbr_group"),
                          QStringLiteral("EClassDefVersion")};

// Builds the path of one release in one language, for example version 9.1 and language en give
// eClass-9.1_en.xml in the fixture folder of the source tree.
QString fixtureFile(const QString &version, const QString &language)
{
    return QStringLiteral(IV_SOURCE_DIR "/tests/data/eclass/eClass-%1_%2.xml").arg(version, language);
}

// Rows per table of one release's file, counted in the fixture by hand:
// classes with the root, properties, values, keywords and their texts.
Counts releaseRows(int classes, int classProperties, int classValues, int properties, int propertyValues,
                   int values, int keywords)
{
    // The keyword count serves both the keywords and their links to classes, since each keyword of
    // the fixtures hangs on one class. Every class, property, value and keyword has one text per
    // language, so release 9.1 gets 11 + 16 + 7 + 6 = 40 translations. Units, data types and the
    // last two tables have the same count in each release.
    return {{QStringLiteral("sys_class_system"), 1},
            {QStringLiteral("sys_class_system_units"), 5},
            {QStringLiteral("sys_class_system_datatypes"), 13},
            {QStringLiteral("sys_class_system_values"), values},
            {QStringLiteral("sys_class_system_properties"), properties},
            {QStringLiteral("sys_class_property_x_value"), propertyValues},
            {QStringLiteral("sys_class_system_classes"), classes},
            {QStringLiteral("sys_class_class_x_property"), classProperties},
            {QStringLiteral("sys_class_class_x_property_x_value"), classValues},
            {QStringLiteral("sys_class_system_keywords"), keywords},
            {QStringLiteral("sys_class_class_x_keyword"), keywords},
            {QStringLiteral("sys_class_system_translations"), classes + properties + values + keywords},
            {QStringLiteral("sys_class_system_tbr_group"), 2},
            {QStringLiteral("EClassDefVersion"), 1}};
}

} // namespace

// Each test starts from empty tables, imports fixture files or altered copies of them through
// run(), and then compares the tables with expected counts or with an earlier snapshot. The
// connection is shared by all tests and by each importer, so what an import leaves behind is read
// back over the same connection. Altered copies go to the temporary folder, which is removed with
// the object.
class TestDictionaryImport : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Opened by initTestCase() through the fixture, and used by the importer and by the checks
    // alike.
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    QTemporaryDir dir;

    // Class-system tables get their name from the fixture, the others are only quoted. Statements
    // should take table names from here, so that they fit the backend in use.
    QString sqlTable(const QString &table) const
    {
        return TableTestSupport::isClassTable(table) ? fixture.classTable(table) : fixture.dialect().quote(table);
    }
    // Brings a value into the form the driver stores, so that a bound parameter compares equal to
    // what is in the column.
    QVariant sqlValue(const QVariant &value) const
    {
        return OV_SqlValue::toSql(value, QMetaType::UnknownType, fixture.dialect(),
                                  OV_SqlDriver(connection.driverName()));
    }
    // Counts the rows of a table, all of them without a condition. The values fill the question
    // marks of the condition from left to right.
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {})
    {
        QVariantList bound;
        for (const QVariant &v : values)
            bound.append(sqlValue(v));
        return TableTestSupport::countRows(connection.database(), sqlTable(table),
                                           TableTestSupport::whereClause(where), bound);
    }
    Counts counts()
    {
        Counts result;
        for (const QString &t : kTables)
            result.insert(t, count(t));
        return result;
    }
    // Every row of every table as text, sorted: equal snapshots, equal tables.
    QStringList snapshot()
    {
        // The table name leads each line, so equal rows of two tables stay apart. Sorting the
        // lines removes the influence of the order in which rows were written or read.
        QStringList rows;
        for (const QString &t : kTables) {
            QSqlQuery query(connection.database());
            if (!query.exec(QStringLiteral("SELECT * FROM ") + sqlTable(t))) {
                // A table that cannot be read leaves a line of its own, so it differs from an
                // empty table, which adds nothing.
                rows.append(t + QStringLiteral(" unreadable"));
                continue;
            }
            while (query.next()) {
                QStringList values{t};
                for (int i = 0; i < query.record().count(); ++i)
                    values.append(query.value(i).toString());
                rows.append(values.join(QLatin1Char('|')));
            }
        }
        rows.sort();
        return rows;
    }
    QVariant scalar(const QString &sql, const QVariantList &values)
    {
        QVariantList bound;
        for (const QVariant &v : values)
            bound.append(sqlValue(v));
        return BackendFixture::scalar(connection.database(), sql, bound);
    }
    // Deletes from three tables only; the other class-system tables must empty themselves through
    // their foreign keys. The count over all tables at the end checks that, so a missing cascade
    // shows up here and not as a wrong number in a later test.
    void clear()
    {
        for (const char *t : {"sys_class_system", "sys_class_system_tbr_group", "EClassDefVersion"})
            QCOMPARE(BackendFixture::exec(connection.database(),
                                          QStringLiteral("DELETE FROM ") + sqlTable(QLatin1String(t))),
                     QString());
        QCOMPARE(counts(), zero());
    }
    // The expected counts of an empty database, with an entry of 0 for each table. An empty map
    // would not compare equal to counts().
    static Counts zero()
    {
        Counts c;
        for (const QString &t : kTables)
            c.insert(t, 0);
        return c;
    }
    // Runs one import with an importer of its own, so no setting carries over from one run to the
    // next. A batch size of 0 keeps the importer's default, and a null cancel flag means the run
    // is not cancelled. Returns whether the import succeeded; the details are in the result.
    bool run(const QString &file, OV_EClassDictionaryImportResult &result, int batchRows = 0,
             const std::atomic_bool *cancel = nullptr)
    {
        OV_EClassDictionaryImport import(connection);
        if (batchRows > 0)
            import.setBatchRows(batchRows);
        import.setCancelFlag(cancel);
        return import.importFile(file, result);
    }
    // The fixture with line `line` (1-based) replaced.
    QString brokenCopy(const QString &source, int line, const QByteArray &text)
    {
        // The replacement holds no line break, so all other lines keep their number and a reported
        // error line can be compared with the replaced one. An empty name is returned if the
        // source cannot be read, the line is out of range or the copy cannot be written.
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return QString();
        QList<QByteArray> lines = in.readAll().split('\n');
        if (line < 1 || line > lines.size())
            return QString();
        lines[line - 1] = text;
        const QString name = dir.filePath(QStringLiteral("broken-%1.xml").arg(line));
        QFile out(name);
        if (!out.open(QIODevice::WriteOnly) || out.write(lines.join('\n')) < 0)
            return QString();
        // The output file closes when the function returns, so the copy is complete before anyone
        // opens it by name.
        return name;
    }
    // The 1-based number of the first line of file holding text.
    static int lineOf(const QString &file, const QByteArray &text)
    {
        // Finds the place to break by its content, so the tests need no fixed line numbers. Gives
        // -1 if the file cannot be read or no line holds the text; callers must check for that
        // before they use the number.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> lines = in.readAll().split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(text))
                return int(i + 1);
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.openWithSchema(QStringLiteral("eclassdict"), &connection, &tables));
        QVERIFY(dir.isValid());
    }
    // The order matters: the connection is closed and replaced by an empty one before the fixture
    // takes down the database beneath it.
    void cleanupTestCase()
    {
        connection.close();
        connection = Orvelo_DB_Connection();
        fixture.tearDown();
    }
    // Runs before each data row too, so a row does not see the release the one before it stored.
    void init() { clear(); }

    void rowsPerTable_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("batchRows");
        QTest::addColumn<Counts>("expected");
        // The arguments are classes, class properties, class values, properties, property values,
        // values and keywords. For 9.1 that is 11 classes with the root, 69 and 33 links, 16
        // properties, 7 links, 7 values and 6 keywords.
        const Counts r9 = releaseRows(11, 69, 33, 16, 7, 7, 6);
        const Counts r10 = releaseRows(11, 78, 36, 17, 8, 8, 6);
        const Counts r11 = releaseRows(12, 87, 42, 17, 8, 8, 7);
        QTest::newRow("9.1") << "9.1" << 0 << r9;
        QTest::newRow("10.1") << "10.1" << 0 << r10;
        QTest::newRow("11.1") << "11.1" << 0 << r11;
        // Many small writes: references always written before their rows.
        QTest::newRow("11.1, batches of 3") << "11.1" << 3 << r11;
    }
    // Compares the tables with the hand-counted numbers, and the importer's own tally with the
    // same numbers. On empty tables the two must agree, whatever the batch size.
    void rowsPerTable()
    {
        QFETCH(QString, version);
        QFETCH(int, batchRows);
        QFETCH(Counts, expected);
        OV_EClassDictionaryImportResult result;
        QVERIFY2(run(fixtureFile(version, QStringLiteral("en")), result, batchRows), qPrintable(result.error));
        QCOMPARE(counts(), expected);
        QCOMPARE(result.written, expected);
        QCOMPARE(result.system, QStringLiteral("eClass"));
        QCOMPARE(result.version, version);
        QCOMPARE(result.language, QStringLiteral("EN"));
        QVERIFY(result.newRelease);
        // The table was empty before the import, so the query without a condition can only meet
        // the row of this release.
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM %2")
                            .arg(fixture.dialect().quote(QStringLiteral("Version")),
                                 sqlTable(QStringLiteral("EClassDefVersion"))),
                        {})
                     .toString(),
                 version);
    }

    // The lists in any order give the same tables (references written first).
    void listOrder_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::newRow("classes first") << QStringList{"ccList", "prList", "vaList", "unList"};
        QTest::newRow("properties before units") << QStringList{"vaList", "prList", "unList", "ccList"};
        QTest::newRow("references first") << QStringList{"unList", "vaList", "prList", "ccList"};
    }
    // Cuts the four lists out of the file, puts them back in the order of the data row and
    // compares the tables of both imports. The snapshots hold the ids as well, so these must come
    // out the same in a second import, whatever the order of the lists.
    void listOrder()
    {
        QFETCH(QStringList, order);
        const QString source = fixtureFile(QStringLiteral("10.1"), QStringLiteral("en"));
        QFile in(source);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        QByteArray lists;
        for (const QString &list : std::as_const(order)) {
            // The two leading spaces and the line break at the end belong to the piece, so whole
            // lines move and the rest of the file stays well-formed.
            const QByteArray open = "  <" + list.toUtf8() + ">";
            const QByteArray close = "</" + list.toUtf8() + ">\n";
            const qsizetype from = text.indexOf(open);
            const qsizetype to = text.indexOf(close, from);
            // A list that is not found gives -1 and ends the test here, before a wrong range is
            // cut out.
            QVERIFY(from > 0 && to > from);
            // The piece must be copied before it is removed, since both calls use the same
            // positions. These are looked up anew for each list because the removal shifts all
            // text behind it.
            lists += text.mid(from, to + close.size() - from);
            text.remove(from, to + close.size() - from);
        }
        // Looked up only after the lists are gone, as each removal moves the end tag forward.
        const qsizetype end = text.indexOf("</class-system>");
        QVERIFY(end > 0);
        text.insert(end, lists);
        const QString reordered = dir.filePath(QStringLiteral("reordered.xml"));
        QFile out(reordered);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        // Closed before the import, which opens the file by its name and must find all of it
        // written.
        out.close();

        OV_EClassDictionaryImportResult result;
        QVERIFY2(run(source, result), qPrintable(result.error));
        const QStringList expected = snapshot();
        // Without this the second import would meet a stored release and add nothing, and the
        // comparison would pass without testing the new order.
        clear();
        // The small batch makes the rows of one table go out in several writes, which puts more
        // strain on the order between tables than a single write does.
        QVERIFY2(run(reordered, result, 5), qPrintable(result.error));
        QCOMPARE(snapshot(), expected);
    }

    // A keyword under two classes (with another name the second time): one
    // keyword row with the first name, a link for each class.
    void sharedKeyword_data()
    {
        QTest::addColumn<int>("batchRows");
        QTest::newRow("one write per table") << 0;
        QTest::newRow("batches of 2") << 2;
    }
    void sharedKeyword()
    {
        QFETCH(int, batchRows);
        QFile in(fixtureFile(QStringLiteral("9.1"), QStringLiteral("en")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        // If the fixture lost this keyword, the replacement would do nothing and the counts below
        // would fail for no visible reason.
        QVERIFY(text.contains("9999-1#09-ZZK005#001"));
        // The fifth keyword takes the id of the fourth but keeps its own name and class. Of 6
        // keywords 5 ids remain, while the 6 links to classes stay.
        text.replace("9999-1#09-ZZK005#001", "9999-1#09-ZZK004#001");
        const QString shared = dir.filePath(QStringLiteral("shared-keyword.xml"));
        QFile out(shared);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        OV_EClassDictionaryImportResult result;
        QVERIFY2(run(shared, result, batchRows), qPrintable(result.error));
        QCOMPARE(count(QStringLiteral("sys_class_system_keywords")), 5);
        QCOMPARE(count(QStringLiteral("sys_class_class_x_keyword")), 6);
        // Classes, properties, values and the 5 remaining keywords: 11 + 16 + 7 + 5 = 39 texts,
        // one fewer than the unchanged file gives.
        QCOMPARE(count(QStringLiteral("sys_class_system_translations")), 11 + 16 + 7 + 5);
        QCOMPARE(count(QStringLiteral("sys_class_system_translations"), QStringLiteral("Translation = ?"),
                       {QStringLiteral("keyword sample motor a")}),
                 1);
        const QStringList before = snapshot();
        // The same file again must find the shared keyword stored under its first name and neither
        // add a row nor change the name to the second one.
        QVERIFY2(run(shared, result, batchRows), qPrintable(result.error));
        QCOMPARE(snapshot(), before);
        QCOMPARE(result.total(), 0);
    }

    // A text longer than its column is cut by characters: an emoji is
    // kept or cut off whole, never split into a lone surrogate.
    void longTextsCutByCharacters()
    {
        QFile in(fixtureFile(QStringLiteral("9.1"), QStringLiteral("en")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray text = in.readAll();
        QVERIFY(text.contains("name=\"keyword sample motor a\""));
        QStringList cut;
        // Puts a name into the first keyword, imports the file into empty tables and gives back
        // the text as stored. A failure comes back as text too, so it shows in the comparison that
        // follows. Each successful call replaces the list of cut texts, so that list has to be
        // checked before the next call.
        const auto storedKeyword = [&](const QString &name) {
            QByteArray changed = text;
            const QByteArray attribute = QByteArray("name=\"") + name.toUtf8() + '"';
            changed.replace(QByteArray("name=\"keyword sample motor a\""), attribute);
            const QString file = dir.filePath(QStringLiteral("long-keyword.xml"));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(changed) < 0)
                return QStringLiteral("unwritten");
            out.close();
            // The earlier name must go first: the release would count as stored otherwise, and the
            // query could find the old text.
            clear();
            OV_EClassDictionaryImportResult result;
            if (!run(file, result))
                return result.error;
            cut = result.cutTexts;
            return scalar(QStringLiteral("SELECT Translation FROM %1 WHERE Translation LIKE ?")
                              .arg(sqlTable(QStringLiteral("sys_class_system_translations"))),
                          QVariantList{QStringLiteral("Zq%")})
                .toString();
        };
        // Names start with "Zq", which no other keyword of the file does.
        const qsizetype limit = storedKeyword(QStringLiteral("Zq") + QString(6000, QLatin1Char('k'))).size();
        // The upper bound shows that the text really was cut; the lower one rules out an empty
        // result or a few stray characters.
        QVERIFY(limit > 10 && limit < 6000);
        // The cut is named: table, column, length and the text's start.
        const QString named = QStringLiteral("sys_class_system_translations.Translation: a text of 6002 characters was cut "
                                             "to %1: \"Zq%2…\"")
                                  .arg(limit)
                                  .arg(QString(38, QLatin1Char('k')));
        QVERIFY2(cut.contains(named), qPrintable(cut.join(QLatin1Char('\n'))));
        // Each emoji takes two UTF-16 units, so this text has 6002 characters but 12002 units. A
        // cut that counted units would store about half as many characters as the limit allows.
        QString emojis = QStringLiteral("Zq");
        for (int i = 0; i < 6000; ++i)
            emojis += QStringLiteral("😀");
        const QString stored = storedKeyword(emojis);
        QVERIFY(stored.isValidUtf16());
        QCOMPARE(stored, OV_TextLength::leftCharacters(emojis, limit));
        // Counting code points proves that the full limit was used: Zq and limit - 2 whole emojis.
        QCOMPARE(stored.toUcs4().size(), limit);
    }

    // Deleting a release cascades through every class-system table: each
    // foreign key's columns lead an index or the primary key, so a deleted
    // row finds the rows it reaches without scanning their table (without
    // them a full-size release took minutes). Read from the created schema;
    // MariaDB's InnoDB makes such indexes itself.
    void foreignKeysLeadAnIndex()
    {
        if (fixture.backend() != BackendFixture::Sqlite)
            QSKIP("InnoDB indexes foreign keys itself");
        QSqlDatabase db = connection.database();
        // Runs a query and returns its rows as text. A failed query gives an empty list, the same
        // as one without rows, which is why the keys found are counted and checked at the end.
        const auto rows = [&](const QString &sql) {
            QList<QStringList> result;
            QSqlQuery query(db);
            if (!query.exec(sql))
                return result;
            while (query.next()) {
                QStringList row;
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i).toString();
                result << row;
            }
            return result;
        };
        int keys = 0;
        // The tables are spread over the main database and the attached schema, and SQLite keeps a
        // list of tables for each.
        for (const QString &schema : {QStringLiteral("main"), fixture.schemaName()}) {
            const QString s = fixture.dialect().quote(schema);
            for (const QStringList &table : rows(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(s))) {
                const QString t = fixture.dialect().quote(table.at(0));
                // The column lists a foreign key may lead: first the primary key, then each index
                // of the table.
                QList<QStringList> leading;
                QStringList primary;
                // table_info: cid, name, type, notnull, default, pk position
                QList<QStringList> info = rows(QStringLiteral("PRAGMA %1.table_info(%2)").arg(s, t));
                // Sorts by position in the primary key, which can differ from the order of the
                // columns in the table. Columns outside the key have position 0, come first and
                // are left out below.
                std::sort(info.begin(), info.end(), [](const QStringList &a, const QStringList &b) {
                    return a.at(5).toInt() < b.at(5).toInt();
                });
                for (const QStringList &column : info) {
                    if (column.at(5).toInt() > 0)
                        primary << column.at(1);
                }
                // Added by hand because SQLite lists no index for a primary key that is the row id
                // itself. A table without a primary key adds an empty list, which covers no
                // foreign key.
                leading << primary;
                for (const QStringList &index : rows(QStringLiteral("PRAGMA %1.index_list(%2)").arg(s, t))) {
                    QStringList names;
                    for (const QStringList &column : rows(QStringLiteral("PRAGMA %1.index_info(%2)").arg(s, fixture.dialect().quote(index.at(1)))))
                        names << column.at(2);
                    leading << names;
                }
                // foreign_key_list: id, seq, table, from, to, ...
                QMap<int, QStringList> keyColumns;
                // A key over several columns comes as one row per column with the same id, so the
                // columns are gathered by id.
                for (const QStringList &key : rows(QStringLiteral("PRAGMA %1.foreign_key_list(%2)").arg(s, t)))
                    keyColumns[key.at(0).toInt()] << key.at(3);
                for (const QStringList &columns : std::as_const(keyColumns)) {
                    ++keys;
                    const bool covered = std::any_of(leading.cbegin(), leading.cend(), [&](const QStringList &names) {
                        // The key's columns must be the first ones of the index, in the same
                        // order. A key over A and B is covered by an index over A, B and C, but
                        // not by one over B and A or over A alone.
                        return names.mid(0, columns.size()) == columns;
                    });
                    QVERIFY2(covered, qPrintable(schema + QLatin1Char('.') + table.at(0) + QLatin1Char(' ') + columns.join(QLatin1Char(','))));
                }
            }
        }
        // Guards against a test that passes because it found nothing to check, for example after a
        // failed query.
        QVERIFY(keys > 20);
    }

    // Rows of one release must not replace or be taken for those of another, although much of
    // their content is alike. The class count is the plain sum, 11 + 11 + 12 = 34, so a class
    // found in several releases has a row in each.
    void threeReleasesSideBySide()
    {
        OV_EClassDictionaryImportResult result;
        for (const char *v : {"9.1", "10.1", "11.1"})
            QVERIFY2(run(fixtureFile(QLatin1String(v), QStringLiteral("en")), result), qPrintable(result.error));
        QCOMPARE(count(QStringLiteral("sys_class_system")), 3);
        QCOMPARE(count(QStringLiteral("EClassDefVersion")), 3);
        QCOMPARE(count(QStringLiteral("sys_class_system_classes")), 11 + 11 + 12);
        // Each release has a root class of its own.
        QCOMPARE(count(QStringLiteral("sys_class_system_classes"), QStringLiteral("ClassCode = ?"),
                       {QStringLiteral("00000000")}),
                 3);
    }

    // Checks the top of the class tree: there is one root, the other classes hang below a parent,
    // and the root has a text in the file's language like any other class.
    void rootClass()
    {
        OV_EClassDictionaryImportResult result;
        QVERIFY2(run(fixtureFile(QStringLiteral("9.1"), QStringLiteral("en")), result), qPrintable(result.error));
        const QString classes = sqlTable(QStringLiteral("sys_class_system_classes"));
        QCOMPARE(count(QStringLiteral("sys_class_system_classes"),
                       QStringLiteral("ClassCode = ? AND Name = ? AND ParentId IS NULL"),
                       {QStringLiteral("00000000"), QStringLiteral("root")}),
                 1);
        // Asked again without code and name: no other class may lack a parent, or it would stand
        // beside the root as a second tree.
        QCOMPARE(count(QStringLiteral("sys_class_system_classes"), QStringLiteral("ParentId IS NULL")), 1);
        // The level-1 class hangs below the root, a leaf below its level-3 class.
        const auto parentCode = [&](const QString &code) {
            return scalar(QStringLiteral("SELECT p.ClassCode FROM %1 c INNER JOIN %1 p ON p.Id = c.ParentId "
                                         "WHERE c.ClassCode = ?")
                              .arg(classes),
                          {code})
                .toString();
        };
        QCOMPARE(parentCode(QStringLiteral("27000000")), QStringLiteral("00000000"));
        QCOMPARE(parentCode(QStringLiteral("27010190")), QStringLiteral("27010100"));
        QCOMPARE(scalar(QStringLiteral("SELECT t.Translation FROM %1 c INNER JOIN %2 t ON t.Id = c.TextId "
                                       "WHERE c.ClassCode = ? AND t.ISOLanguageCode = ?")
                            .arg(classes, sqlTable(QStringLiteral("sys_class_system_translations"))),
                        {QStringLiteral("00000000"), QStringLiteral("EN")})
                     .toString(),
                 QStringLiteral("root"));
    }

    // Imports the same release first in English, then in German. The second run may add the German
    // texts and two rows in sys_class_system_tbr_group; everything else must keep its count.
    void secondLanguageAddsTranslationsOnly()
    {
        OV_EClassDictionaryImportResult result;
        QVERIFY2(run(fixtureFile(QStringLiteral("10.1"), QStringLiteral("en")), result), qPrintable(result.error));
        const Counts english = counts();
        // The result of the English run is passed in again, so the checks below also need the
        // importer to start it afresh.
        QVERIFY2(run(fixtureFile(QStringLiteral("10.1"), QStringLiteral("de")), result), qPrintable(result.error));
        QVERIFY(!result.newRelease);
        const int texts = english.value(QStringLiteral("sys_class_system_translations"));
        Counts expected = english;
        // The English file gave 11 + 17 + 8 + 6 = 42 texts. The German one adds as many, which
        // makes 84.
        expected[QStringLiteral("sys_class_system_translations")] = 2 * texts;
        expected[QStringLiteral("sys_class_system_tbr_group")] = 4;
        QCOMPARE(counts(), expected);
        Counts written = zero();
        written[QStringLiteral("sys_class_system_translations")] = texts;
        written[QStringLiteral("sys_class_system_tbr_group")] = 2;
        // Looks up each table by name with 0 as the fallback, so it does not matter whether the
        // importer lists a table it wrote nothing to.
        for (auto it = written.begin(); it != written.end(); ++it)
            QCOMPARE(result.written.value(it.key()), it.value());
        // The rows keep their first language's name; the German text is beside it.
        const QString sql = QStringLiteral("SELECT t.Translation FROM %1 c INNER JOIN %2 t ON t.Id = c.TextId "
                                           "WHERE c.ClassCode = ? AND t.ISOLanguageCode = ?")
                                .arg(sqlTable(QStringLiteral("sys_class_system_classes")),
                                     sqlTable(QStringLiteral("sys_class_system_translations")));
        QCOMPARE(scalar(sql, {QStringLiteral("27000000"), QStringLiteral("DE")}).toString(),
                 QString::fromUtf8("Mustergeräte"));
        QCOMPARE(scalar(sql, {QStringLiteral("27000000"), QStringLiteral("EN")}).toString(),
                 QStringLiteral("Sample devices"));
        // The class row itself still carries the English name, so the second import has not
        // overwritten it.
        QCOMPARE(count(QStringLiteral("sys_class_system_classes"), QStringLiteral("Name = ?"),
                       {QStringLiteral("Sample devices")}),
                 1);
    }

    void reimportChangesNothing_data()
    {
        QTest::addColumn<int>("batchRows");
        QTest::newRow("one write per table") << 0;
        QTest::newRow("batches of 4") << 4;
    }
    // Stores a release in both languages and imports both files again. The snapshot also catches
    // what counts cannot show, such as a class name changed to the other language.
    void reimportChangesNothing()
    {
        QFETCH(int, batchRows);
        OV_EClassDictionaryImportResult result;
        QVERIFY2(run(fixtureFile(QStringLiteral("11.1"), QStringLiteral("en")), result), qPrintable(result.error));
        QVERIFY2(run(fixtureFile(QStringLiteral("11.1"), QStringLiteral("de")), result), qPrintable(result.error));
        const QStringList before = snapshot();
        for (const char *language : {"en", "de"}) {
            QVERIFY2(run(fixtureFile(QStringLiteral("11.1"), QLatin1String(language)), result, batchRows),
                     qPrintable(result.error));
            // The total covers the last run only; 0 means that no row was written, not even one
            // with unchanged content.
            QCOMPARE(result.total(), 0);
            QCOMPARE(snapshot(), before);
        }
    }

    void brokenFileLeavesTables_data()
    {
        QTest::addColumn<QByteArray>("lineText");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<bool>("storedBefore");
        // Late in the file: the lists before it were read and written.
        QTest::newRow("bad tag in the classes") << QByteArray("<cc id=\"9999-1#01-ZZC010#001\"")
                                                << QByteArray("    <cc id=\"x\" <broken") << false;
        QTest::newRow("bad tag in the classes, release stored before")
            << QByteArray("<cc id=\"9999-1#01-ZZC010#001\"") << QByteArray("    <cc id=\"x\" <broken") << true;
        QTest::newRow("unclosed list in the properties") << QByteArray("</prList>") << QByteArray("  </vaList>")
                                                         << false;
        QTest::newRow("class without id") << QByteArray("<cc id=\"9999-1#01-ZZC007#001\"")
                                          << QByteArray("    <cc code=\"27010200\" name=\"no id\">") << true;
    }
    // Breaks one line of the 11.1 file and expects the import to fail at that line with the tables
    // as they were. Where a release is stored before, it is 10.1, which has to survive the failure
    // of the other.
    void brokenFileLeavesTables()
    {
        QFETCH(QByteArray, lineText);
        QFETCH(QByteArray, replacement);
        QFETCH(bool, storedBefore);
        OV_EClassDictionaryImportResult result;
        if (storedBefore)
            QVERIFY2(run(fixtureFile(QStringLiteral("10.1"), QStringLiteral("en")), result), qPrintable(result.error));
        const QStringList before = snapshot();
        const QString source = fixtureFile(QStringLiteral("11.1"), QStringLiteral("en"));
        const int line = lineOf(source, lineText);
        // Also ends the test if the text is no longer in the fixture, since lineOf() then gives
        // -1.
        QVERIFY(line > 1);
        const QString broken = brokenCopy(source, line, replacement);
        QVERIFY(!broken.isEmpty());
        // With batches of 3 rows, the lists ahead of the broken line have already been written
        // when the error is met. Leaving the tables unchanged therefore means taking those writes
        // back.
        QVERIFY(!run(broken, result, 3));
        QCOMPARE(result.errorLine, qint64(line));
        QVERIFY2(result.error.startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(result.error));
        // Nothing was kept, so the tally must be empty as well, even if the same result object
        // held the numbers of the earlier import.
        QVERIFY(result.written.isEmpty());
        QCOMPARE(snapshot(), before);
    }

    void notADictionary_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?>\n<catalog/>\n")
                                    << QStringLiteral("Line 2: The file holds no classification dictionary");
        QTest::newRow("no version") << QByteArray("<class-system system=\"eClass\" lang=\"en\"/>")
                                    << QStringLiteral("Line 1: \"class-system\" names no system or version");
        QTest::newRow("no language") << QByteArray("<class-system system=\"eClass\" version=\"1.0\"/>")
                                     << QStringLiteral("Line 1: \"class-system\" names no language");
    }
    // Well-formed XML that is no usable dictionary must be refused with the line and the reason,
    // and without a row in any table. Only the start of the message is compared, so more text may
    // follow.
    void notADictionary()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const QString name = dir.filePath(QStringLiteral("other.xml"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        OV_EClassDictionaryImportResult result;
        QVERIFY(!run(name, result));
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
        QCOMPARE(counts(), zero());
    }

    // One version row per release; the model lists them and writes edits back.
    void versionModel()
    {
        OV_EClassDictionaryImportResult result;
        for (const char *file : {"9.1", "10.1"}) {
            for (const char *language : {"en", "de"})
                QVERIFY2(run(fixtureFile(QLatin1String(file), QLatin1String(language)), result),
                         qPrintable(result.error));
        }
        QCOMPARE(count(QStringLiteral("EClassDefVersion")), 2);
        OV_EClassDefController controller;
        OV_EClassDefVersionModel *model = controller.versionModel();
        // Asking again must give the same model, so that views using it share their rows and
        // edits.
        QCOMPARE(controller.versionModel(), model);
        QCOMPARE(model->rowCount(), 2);
        QStringList versions;
        // The model's row order is not assumed. The row of 10.1 is searched for, and if it is
        // missing, -1 leads to an invalid index and the checks below fail.
        int row10 = -1;
        for (int row = 0; row < model->rowCount(); ++row) {
            versions << model->index(row, 0).data().toString();
            if (versions.last() == QLatin1String("10.1"))
                row10 = row;
        }
        // Sorted as text, where 10.1 comes before 9.1 because the first characters decide.
        versions.sort();
        QCOMPARE(versions, (QStringList{QStringLiteral("10.1"), QStringLiteral("9.1")}));
        // The result still holds the last import, which was the German file of 10.1, so its system
        // id must be the one in that row.
        QCOMPARE(model->index(row10, 1).data().toUuid(), result.systemId);
        QVERIFY(model->setData(model->index(row10, 0), QStringLiteral("10.1 checked")));
        // Read through SQL and not from the model: the edit has to be in the database right after
        // setData(), without a separate save.
        QCOMPARE(count(QStringLiteral("EClassDefVersion"), QStringLiteral("Version = ?"),
                       {QStringLiteral("10.1 checked")}),
                 1);
    }

    void cancelWritesNothing()
    {
        // Declared before the importer, which is given its address, so the flag lives longer than
        // the importer.
        std::atomic_bool cancel{false};
        // Set up here and not through run(), because the test has to connect to the importer's
        // signal before the import starts.
        OV_EClassDictionaryImport import(connection);
        import.setBatchRows(3);
        import.setCancelFlag(&cancel);
        // Cancelled once the classes are being read: earlier lists were written.
        connect(&import, &OV_EClassDictionaryImport::progressTextChanged, this, [&](const QString &text) {
            if (text.contains(QLatin1String("classes")))
                cancel = true;
        });
        OV_EClassDictionaryImportResult result;
        QVERIFY(!import.importFile(fixtureFile(QStringLiteral("9.1"), QStringLiteral("en")), result));
        QVERIFY(result.cancelled);
        // A cancelled import counts as failed: it returns false and gives a message, and the
        // cancelled mark tells it apart from a broken file.
        QVERIFY(!result.error.isEmpty());
        // The small batches written before the cancel must be gone too, down to the row of the
        // release itself.
        QCOMPARE(counts(), zero());
    }
};

IV_TEST_CLASS(TestDictionaryImport)
#include "tst_dictionary_import.moc"
