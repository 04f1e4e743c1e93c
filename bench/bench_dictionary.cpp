// Dictionary import speed: a generated release of N leaf classes (argument
// or BENCH_N, default 30000: about 33,000 classes, 450,000 class-property
// rows, 680,000 rows in all; DictionaryGenerator.h) imported from its XML
// file into the class-system tables, against a baseline of the same rows
// written by prepared multi-row INSERTs in one transaction: timed once for
// the statements alone (the row values made outside the timing) and once
// with making the values (ids, texts, bound forms) as well. On SQLite and (with IV_MARIADB_HOST) MariaDB;
// target ratio >= 0.5. The import's peak resident memory is reported at
// N/10 and N leaves: it should not grow with the file.
//
// bench_dictionary --write <file> [N] writes the generated file and stops.
#include "ArticleGenerator.h"
#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "DictionaryGenerator.h"
#include "db/OV_SqlValue.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include "import/eclass/OV_EClassDictionaryImport.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

namespace G = DictionaryGenerator;

using Fill = std::function<void(int row, QVariantList &values)>;

// One table of the baseline. The columns, the types and the values that fill appends must agree in
// number and order, because rawInsert pairs them by position: column c takes row.at(c) and
// types.at(c). A column added to one of the three has to be added to the other two.
struct RawTable
{
    QString name;
    QStringList columns;
    QList<int> types;
    int rows = 0;
    // Appends the values of one row to the list it is given. It does not clear the list; rawInsert
    // does that before each call. The functions set in rawTables capture by value, so they stay
    // usable after that function has returned.
    Fill fill;
};

// One-letter names for the column types, so that a type list can be read against the column list
// above it. They are handed to OV_SqlValue::toSql, which makes the bound form of a value.
constexpr int U = QMetaType::QUuid;
constexpr int S = QMetaType::QString;
constexpr int B = QMetaType::Bool;
constexpr int I = QMetaType::Int;

// Class row r: 0 the root, then the levels in order.
std::pair<int, int> classAt(int row, int leaves)
{
    if (row == 0)
        return {0, 0};
    // Takes the root off, then walks down the levels, subtracting the size of each level passed.
    // If level 1 had 3 classes, row 4 would start as r = 3, not fit there, become 0 and give {2,
    // 0}.
    int r = row - 1;
    for (int level = 1; level <= 4; ++level) {
        const int n = G::classesAt(level, leaves);
        if (r < n)
            return {level, r};
        r -= n;
    }
    // Reached only for a row beyond the last class; rows below classRows(leaves) return inside the
    // loop.
    return {0, 0};
}

// Counts the root and the same four levels that classAt walks. The two must change together, or
// rows would be left out or fall through to the root.
int classRows(int leaves)
{
    int n = 1;
    for (int level = 1; level <= 4; ++level)
        n += G::classesAt(level, leaves);
    return n;
}

// The rows the import writes for the generated release, table by table.
QList<RawTable> rawTables(const QUuid &system, int leaves)
{
    // Ids come from the import's own function, so the baseline pays for the same kind of keys. A
    // table that refers to a row of another table repeats the same kind and element text to arrive
    // at the same id, so nothing has to be looked up.
    const auto id = [system](const char *kind, const QString &element) {
        return OV_EClassDictionaryImport::elementId(system, QLatin1String(kind), element);
    };
    // Maps a class row to its identifier. The root has no generated one and uses the fixed text
    // that the parent column of the level 1 classes also uses.
    const auto classIrdi = [leaves](int row) {
        const auto [level, i] = classAt(row, leaves);
        return level == 0 ? QStringLiteral("00000000") : G::classIrdi(level, i);
    };
    const int classes = classRows(leaves);
    // (leaf, value number) of each allowed value of a class.
    QList<std::pair<int, int>> allowedRows;
    // Listed in advance because the number of rows per leaf varies: a leaf without an enumerated
    // property (firstEnum below 0) adds none. A row number therefore can't be turned into a leaf
    // by division, as the class-property table does it.
    for (int i = 0; i < leaves; ++i) {
        for (int k = 0; G::firstEnum(i) >= 0 && k < G::allowedPerLeaf; ++k)
            allowedRows.append({i, k});
    }
    const int allowed = int(allowedRows.size());
    // One text for each class, property, value and keyword, there being one keyword per leaf. The
    // fill function of the translations table splits its row number by these same four counts in
    // this order.
    const int texts = classes + G::propertyCount + G::valueCount + leaves;
    QList<RawTable> t;
    // The release row goes in first, since the tables after it carry its id. Units, data types and
    // values likewise come before the properties, and properties and classes before the tables
    // that link them. Keep this order when adding a table, as rawInsert writes the list from front
    // to back.
    t.append({QStringLiteral("sys_class_system"),
              {"Id", "Name", "System", "Version", "Url", "LicenseRequired", "PropertiesPresent"},
              {U, S, S, S, S, B, B},
              1,
              [=](int, QVariantList &v) {
                  v << system << QStringLiteral("eClass raw") << QStringLiteral("eClass") << QStringLiteral("raw")
                    << QStringLiteral("https://dictionary.invalid/bench") << false << true;
              }});
    // Shares its id with the release row. The name lacks the sys_class prefix, so isClassTable
    // sends it down the path without a schema name.
    t.append({QStringLiteral("EClassDefVersion"), {"Id", "Version"}, {U, S}, 1,
              [=](int, QVariantList &v) { v << system << QStringLiteral("raw"); }});
    t.append({QStringLiteral("sys_class_system_units"),
              {"Id", "SystemId", "StructuredName", "ShortName", "Definition", "UnitId", "NameOfDedicatedQuantity"},
              {U, U, S, S, S, S, S},
              G::unitCount,
              [=](int u, QVariantList &v) {
                  // The unit code is padded to four digits: u = 7 gives ZZU0007.
                  v << id("un", G::unitIrdi(u)) << system << QStringLiteral("u%1").arg(u) << QStringLiteral("u%1").arg(u)
                    << QStringLiteral("generated unit %1").arg(u)
                    << QStringLiteral("ZZU%1").arg(u, 4, 10, QLatin1Char('0')) << QStringLiteral("unit %1").arg(u);
              }});
    t.append({QStringLiteral("sys_class_system_datatypes"),
              {"Id", "SystemId", "DataTypeCode", "DataType"},
              {U, U, S, S},
              int(G::dataTypes().size()),
              [=](int d, QVariantList &v) {
                  v << id("dt", G::dataTypes().at(d)) << system << G::dataTypes().at(d) << QStringLiteral("QString");
              }});
    t.append({QStringLiteral("sys_class_system_values"),
              {"Id", "SystemId", "ValueId", "ValueCode", "TextId", "Name"},
              {U, U, S, S, U, S},
              G::valueCount,
              [=](int x, QVariantList &v) {
                  // The row id is also stored as TextId, and the translations table below builds
                  // the same id again for its text. Properties, classes and keywords do likewise.
                  const QUuid rowId = id("va", G::valueIrdi(x));
                  v << rowId << system << G::valueIrdi(x) << QStringLiteral("V%1").arg(x) << rowId
                    << QStringLiteral("Generated value %1").arg(x);
              }});
    t.append({QStringLiteral("sys_class_system_properties"),
              {"Id", "SystemId", "PropertyId", "PropertyCode", "TextId", "Name", "SourceDef", "UnitId",
               "EnumeratedContent", "Multivalent", "DataTypeId", "IEC61360Type", "Length", "Version"},
              {U, U, S, S, U, S, S, U, B, B, U, S, I, S},
              G::propertyCount,
              [=](int p, QVariantList &v) {
                  const QUuid rowId = id("pr", G::propertyIrdi(p));
                  // A property without a unit (unitOf below 0) gets an empty QVariant instead of
                  // an id. Data types are dealt out in turn by the remainder of p, so the index
                  // stays inside the list however many properties there are.
                  v << rowId << system << G::propertyIrdi(p) << G::propertyCode(p) << rowId
                    << QStringLiteral("Generated property %1").arg(p) << QStringLiteral("generated property %1").arg(p)
                    << (G::unitOf(p) >= 0 ? QVariant(id("un", G::unitIrdi(G::unitOf(p))))
                                          : QVariant())
                    << G::isEnum(p) << false << id("dt", G::dataTypes().at(p % G::dataTypes().size()))
                    << QStringLiteral("M..35") << 35 << QStringLiteral("1");
              }});
    t.append({QStringLiteral("sys_class_property_x_value"),
              {"Id", "SystemId", "PropertyId", "ValueId"},
              {U, U, U, U},
              G::propertyValueRows(),
              [=](int r, QVariantList &v) {
                  // Rows come in blocks of valuesPerEnum, and block b belongs to property 4 * b +
                  // 1, so the blocks go to properties 1, 5, 9 and so on. The remainder of r then
                  // picks the value within the block.
                  const int p = (r / G::valuesPerEnum) * 4 + 1;
                  const QString va = G::valueIrdi(G::enumValue(p, r % G::valuesPerEnum));
                  v << id("pr-va", G::propertyIrdi(p) + QLatin1Char('|') + va) << system << id("pr", G::propertyIrdi(p))
                    << id("va", va);
              }});
    t.append({QStringLiteral("sys_class_system_classes"),
              {"Id", "SystemId", "ClassId", "ParentId", "ClassCode", "TextId", "Name"},
              {U, U, S, U, S, U, S},
              classes,
              [=](int r, QVariantList &v) {
                  const auto [level, i] = classAt(r, leaves);
                  const QUuid rowId = id("cc", classIrdi(r));
                  // Ten neighbouring classes share a parent one level up: class 37 of level 4
                  // belongs to class 3 of level 3. Level 1 hangs on the root. For the root itself
                  // this text goes unused, as its ParentId is left empty. Because classAt counts
                  // level by level, a parent's row comes before those of its children.
                  const QString parent = level <= 1 ? QStringLiteral("00000000") : G::classIrdi(level - 1, i / 10);
                  v << rowId << system << classIrdi(r)
                    << (level == 0 ? QVariant() : QVariant(id("cc", parent)))
                    << (level == 0 ? QStringLiteral("00000000") : G::classCode(level, i)) << rowId
                    << (level == 0 ? QStringLiteral("root") : QStringLiteral("Generated class %1-%2").arg(level).arg(i));
              }});
    t.append({QStringLiteral("sys_class_class_x_property"),
              {"Id", "SystemId", "ClassId", "PropertyId", "Mandatory", "Group", "Sequence"},
              {U, U, U, U, B, S, I},
              leaves * G::propertiesPerLeaf,
              [=](int r, QVariantList &v) {
                  // The row number is leaf * propertiesPerLeaf + k, so quotient and remainder give
                  // back the leaf and the position of the property within it.
                  const int leaf = r / G::propertiesPerLeaf;
                  const int k = r % G::propertiesPerLeaf;
                  const QString cc = G::classIrdi(4, leaf);
                  const QString pr = G::propertyIrdi(G::leafProperty(leaf, k));
                  // The position decides the rest: the first two properties are mandatory, the
                  // first five are in group 1 and later ones in group 2, and the sequence runs in
                  // tens. For k = 5 that is not mandatory, group 2, sequence 60.
                  v << id("cc-pr", cc + QLatin1Char('|') + pr) << system << id("cc", cc) << id("pr", pr) << (k < 2)
                    << QString::number(k < 5 ? 1 : 2) << (k + 1) * 10;
              }});
    t.append({QStringLiteral("sys_class_class_x_property_x_value"),
              {"Id", "SystemId", "ClassId", "PropertyId", "ValueId", "Constraint"},
              {U, U, U, U, U, B},
              allowed,
              [=](int r, QVariantList &v) {
                  const int leaf = allowedRows.at(r).first;
                  const int k = allowedRows.at(r).second;
                  // Can't be negative here, because allowedRows holds only leaves that have an
                  // enumerated property.
                  const int p = G::firstEnum(leaf);
                  const QString cc = G::classIrdi(4, leaf);
                  const QString pr = G::propertyIrdi(p);
                  const QString va = G::valueIrdi(G::enumValue(p, k));
                  // The id of a link row is made from the identifiers of all the rows it joins,
                  // separated by a bar, which gives each combination a key text of its own.
                  v << id("cc-pr-va", cc + QLatin1Char('|') + pr + QLatin1Char('|') + va) << system << id("cc", cc)
                    << id("pr", pr) << id("va", va) << false;
              }});
    t.append({QStringLiteral("sys_class_system_keywords"),
              {"Id", "SystemId", "Identifier", "TextId", "Name", "KeywordCode"},
              {U, U, S, U, S, S},
              leaves,
              [=](int k, QVariantList &v) {
                  const QUuid rowId = id("kw", G::keywordIrdi(k));
                  v << rowId << system << G::keywordIrdi(k) << rowId << QStringLiteral("keyword %1").arg(k)
                    << QStringLiteral("K%1").arg(k);
              }});
    t.append({QStringLiteral("sys_class_class_x_keyword"),
              {"Id", "SystemId", "ClassId", "KeywordId"},
              {U, U, U, U},
              leaves,
              [=](int k, QVariantList &v) {
                  // Keyword k belongs to leaf k, one to one, so both tables have as many rows as
                  // there are leaves.
                  const QString cc = G::classIrdi(4, k);
                  v << id("cc-kw", cc + QLatin1Char('|') + G::keywordIrdi(k)) << system << id("cc", cc)
                    << id("kw", G::keywordIrdi(k));
              }});
    t.append({QStringLiteral("sys_class_system_translations"),
              {"Id", "SystemId", "ISOLanguageCode", "Translation"},
              {U, U, S, S},
              texts,
              [=](int r, QVariantList &v) {
                  QUuid rowId;
                  QString text;
                  // The rows are classes, then properties, values and keywords. Each failed test
                  // has already subtracted the size of its range, so in every branch r counts from
                  // 0 within its own kind: row classes + 3 is property 3. Reordering the branches
                  // means changing the subtractions too. The texts repeat the Name column of the
                  // row they belong to.
                  if (r < classes) {
                      const auto [level, i] = classAt(r, leaves);
                      rowId = id("cc", classIrdi(r));
                      text = level == 0 ? QStringLiteral("root") : QStringLiteral("Generated class %1-%2").arg(level).arg(i);
                  } else if ((r -= classes) < G::propertyCount) {
                      rowId = id("pr", G::propertyIrdi(r));
                      text = QStringLiteral("Generated property %1").arg(r);
                  } else if ((r -= G::propertyCount) < G::valueCount) {
                      rowId = id("va", G::valueIrdi(r));
                      text = QStringLiteral("Generated value %1").arg(r);
                  } else {
                      r -= G::valueCount;
                      rowId = id("kw", G::keywordIrdi(r));
                      text = QStringLiteral("keyword %1").arg(r);
                  }
                  v << rowId << system << QStringLiteral("EN") << text;
              }});
    t.append({QStringLiteral("sys_class_system_tbr_group"),
              {"GroupId", "GroupLang", "SystemId", "GroupName", "GroupTemplate"},
              {I, S, S, S, S},
              1,
              [=](int, QVariantList &v) {
                  // SystemId holds the release's name here, not its id. dropRelease is therefore
                  // given the name as well, and the text must stay equal to the one rawSide passes
                  // to it.
                  v << 1 << QStringLiteral("EN") << QStringLiteral("eClass raw") << QStringLiteral("Main data")
                    << QStringLiteral("%ZZA00001% %ZZA00002%");
              }});
    return t;
}

// Used as the row count of all sides in runSize, and compared there with the number of rows the
// import reports.
qint64 rowTotal(const QList<RawTable> &tables)
{
    qint64 n = 0;
    for (const RawTable &t : tables)
        n += t.rows;
    return n;
}

// Decides by prefix whether rawInsert writes the table name with the schema or only quoted.
bool isClassTable(const QString &name)
{
    return name.startsWith(QLatin1String("sys_class"));
}

// The baseline: every table's rows by prepared multi-row INSERTs in one
// transaction; only the statements are timed.
bool rawInsert(Orvelo_DB_Connection &connection, const QList<RawTable> &tables, Bench::Laps &laps)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    QSqlDatabase &db = connection.database();
    // The clock runs in pieces: opening the transaction, each statement, and the commit. The
    // stretches between them, where row values are made, are left out.
    laps.start();
    OV_TransactionScope scope(connection);
    laps.stop();
    for (const RawTable &t : tables) {
        const QString table = isClassTable(t.name) ? d.qualified(connection.schemaName(), t.name) : d.quote(t.name);
        const int k = int(t.columns.size());
        // Depends on the column count because each row binds k values, so a wider table puts more
        // values into a statement of the same number of rows.
        const int perStatement = OV_StatementBuilder::rowsPerStatement(d, driver, k);
        const QString tuple = QLatin1Char('(') + QStringList(k, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList quoted;
        for (const QString &c : t.columns)
            quoted << d.quote(c);
        // Builds the statement for a given number of rows; two rows of three columns end in VALUES
        // (?,?,?),(?,?,?). All three texts go into one arg call, so a percent sign in a name is
        // not taken for a placeholder.
        const auto sql = [&](int rows) {
            return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table, quoted.join(QLatin1Char(',')), QStringList(rows, tuple).join(QLatin1Char(',')));
        };
        // Kept for the whole table, so that the statement for a full batch is prepared once and
        // then only bound and executed again.
        QSqlQuery full(db);
        bool prepared = false;
        QVariantList row;
        QVariantList values;
        for (int from = 0; from < t.rows; from += perStatement) {
            // The last batch may be shorter: 250 rows at 100 per statement go in as 100, 100 and
            // 50.
            const int n = qMin(perStatement, t.rows - from);
            values.clear();
            // Lays the rows of the batch end to end in one flat list, column c of the batch's row
            // j at index j * k + c. That is the order of the question marks. The conversion to the
            // bound form is done here as well, before the clock starts.
            for (int r = from; r < from + n; ++r) {
                row.clear();
                t.fill(r, row);
                for (int c = 0; c < k; ++c)
                    values.append(OV_SqlValue::toSql(row.at(c), t.types.at(c), d, driver));
            }
            laps.start();
            QSqlQuery partial(db);
            QSqlQuery &q = n == perStatement ? full : partial;
            bool ok = true;
            // A short batch has a different number of placeholders and needs its own statement.
            // Only a full batch sets the flag, so a table smaller than one batch never prepares
            // the reusable query.
            if (n != perStatement || !prepared) {
                ok = q.prepare(sql(n));
                prepared = prepared || n == perStatement;
            }
            // Binds by position from 0, which replaces the values of the batch before when the
            // query is reused. After a failed prepare, both the binding and the execution are
            // skipped.
            for (qsizetype i = 0; ok && i < values.size(); ++i)
                q.bindValue(int(i), values.at(i));
            ok = ok && q.exec();
            laps.stop();
            if (!ok) {
                std::fprintf(stderr, "raw %s rows %d-%d: %s\n", qPrintable(t.name), from, from + n - 1,
                             qPrintable(q.lastError().text()));
                // The transaction is marked as failed and the function leaves without reaching
                // scope.end(), so a partly written release is not reported as done.
                scope.fail();
                return false;
            }
        }
    }
    // The commit counts as part of the baseline's time, since writing the rows is not complete
    // without it.
    laps.start();
    const bool committed = scope.end();
    laps.stop();
    return committed;
}

// Removes a release's rows table by table with the key checks off (a
// cascade from the release row looks up the children of every class).
bool dropRelease(Orvelo_DB_Connection &connection, const QUuid &system, const QString &systemName)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    const bool sqlite = connection.dialectKind() == OV_SqlDialect::Sqlite;
    const QString schema = connection.schemaName();
    const QVariant id = OV_SqlValue::toSql(system, U, d, driver);
    // Each statement with the value for its single placeholder; an invalid QVariant means that it
    // has none.
    QList<std::pair<QString, QVariant>> statements;
    statements.append({sqlite ? QStringLiteral("PRAGMA foreign_keys = OFF") : QStringLiteral("SET foreign_key_checks = 0"), QVariant()});
    // The reverse of the order in rawTables, links before the rows they join. A table added there
    // has to be added here too: otherwise its rows stay behind and the next pass writes the same
    // ids again.
    for (const char *table : {"sys_class_system_translations", "sys_class_class_x_keyword", "sys_class_system_keywords",
                              "sys_class_class_x_property_x_value", "sys_class_class_x_property", "sys_class_system_classes",
                              "sys_class_property_x_value", "sys_class_system_properties", "sys_class_system_values",
                              "sys_class_system_datatypes", "sys_class_system_units"})
        statements.append({QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(d.qualified(schema, QLatin1String(table)), d.quote(QStringLiteral("SystemId"))),
                           id});
    // The last three tables don't fit the loop: the release and its version row are found by Id,
    // and the group row by the release's name.
    statements.append({QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.qualified(schema, QStringLiteral("sys_class_system")), d.quote(QStringLiteral("Id"))), id});
    statements.append({QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.quote(QStringLiteral("EClassDefVersion")), d.quote(QStringLiteral("Id"))), id});
    statements.append({QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.qualified(schema, QStringLiteral("sys_class_system_tbr_group")), d.quote(QStringLiteral("SystemId"))), systemName});
    statements.append({sqlite ? QStringLiteral("PRAGMA foreign_keys = ON") : QStringLiteral("SET foreign_key_checks = 1"), QVariant()});
    for (const auto &[sql, value] : statements) {
        QSqlQuery q(connection.database());
        q.prepare(sql);
        if (value.isValid())
            q.addBindValue(value);
        if (!q.exec()) {
            std::fprintf(stderr, "drop: %s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// Measures one size: writes the file, runs the passes with each side removing its own rows, then
// prints the figures. With timed off only the import runs and the baseline is left out, which is
// enough for the memory figure. Returns false at the first failure, without printing results.
bool runSize(const QString &label, Orvelo_DB_Connection &connection, const QString &dir, int leaves, bool timed)
{
    const QString file = dir + QStringLiteral("/dictionary-%1.xml").arg(leaves);
    QString error;
    // The version text given here becomes part of the release name under which ownSide later
    // removes the import's group row.
    if (!G::write(file, leaves, QStringLiteral("own"), &error)) {
        std::fprintf(stderr, "%s: generator: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    // A name-based UUID, so the baseline has the same release id, and with it the same row ids, in
    // each pass and each run.
    const QUuid rawSystem = QUuid::createUuidV5(QUuid(), QStringLiteral("bench raw release"));
    const QList<RawTable> tables = rawTables(rawSystem, leaves);
    Bench::Side own, raw, rawWithValues;
    Bench::MemorySide memory;
    own.rowsPerPass = raw.rowsPerPass = rawWithValues.rowsPerPass = rowTotal(tables);
    bool ok = true;
    for (int pass = 0; ok && pass < Bench::passes(); ++pass) {
        const auto ownSide = [&] {
            // Memory freed by earlier work is given back before the sampler starts, so that it
            // does not count towards the peak of this import.
            Bench::releaseFreedHeap();
            Bench::PeakSampler sampler;
            Bench::Stopwatch watch;
            OV_EClassDictionaryImport import(connection);
            OV_EClassDictionaryImportResult result;
            const bool imported = import.importFile(file, result);
            // Time and memory are taken before the rows are removed, so the cleanup is in neither
            // figure.
            own.add(watch);
            memory.add(sampler);
            if (!imported) {
                std::fprintf(stderr, "%s import: %s\n", qPrintable(label), qPrintable(result.error));
                return false;
            }
            // A different row count is reported but does not end the run. The rates are still
            // worked out with the baseline's count, so after this message they should be read with
            // care.
            if (result.total() != own.rowsPerPass)
                std::fprintf(stderr, "%s import wrote %d rows, the baseline %lld\n", qPrintable(label), result.total(),
                             static_cast<long long>(own.rowsPerPass));
            // Clears the import's rows, so that whichever side comes next does not start on fuller
            // tables.
            return dropRelease(connection, result.systemId, QStringLiteral("eClass own"));
        };
        const auto rawSide = [&] {
            // Two clocks over one insert: laps covers the statements alone, whole also the making
            // and converting of the values between them.
            Bench::Laps laps;
            Bench::Stopwatch whole;
            const bool inserted = rawInsert(connection, tables, laps);
            rawWithValues.add(whole);
            raw.add(laps);
            return inserted && dropRelease(connection, rawSystem, QStringLiteral("eClass raw"));
        };
        // The pass number decides which side goes first, so that neither always gains from a
        // warmed-up database or file cache.
        ok = timed ? Bench::alternate(pass, ownSide, rawSide) : ownSide();
    }
    if (!ok)
        return false;
    std::printf("%s file N=%d: %.1f MiB, %lld rows\n", qPrintable(label), leaves,
                QFileInfo(file).size() / 1048576.0, static_cast<long long>(own.rowsPerPass));
    Bench::printSide(label + QStringLiteral(" import"), "rows", own);
    Bench::printMemory(label + QStringLiteral(" import"), leaves, memory);
    if (timed) {
        Bench::printSide(label + QStringLiteral(" raw insert"), "rows", raw);
        Bench::printRatio(label + QStringLiteral(" import over raw insert"), own, raw);
        Bench::printSide(label + QStringLiteral(" raw insert with making the values"), "rows", rawWithValues);
        Bench::printRatio(label + QStringLiteral(" import over raw insert with making the values"), own, rawWithValues);
    }
    // Deleted at once instead of with the folder, so the small file takes no room while the larger
    // size runs.
    QFile::remove(file);
    return true;
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int leaves)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    // Has to come before runSize, so that table objects made during the import find this
    // connection.
    OV_TableObjectFactory::setConnection(connection);
    QTemporaryDir dir;
    // The tenth comes first, so its memory peak is taken before the large import has run on this
    // backend; if it fails, the full size is skipped. It has at least 10 leaves: 30000 gives 3000,
    // and 50 gives 10.
    return runSize(label, connection, dir.path(), qMax(10, leaves / 10), false)
        && runSize(label, connection, dir.path(), leaves, true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Handled before the program's start-up and the database, so writing a file needs neither.
    // Without a file name after the option, the benchmark runs as usual.
    if (args.size() > 2 && args.at(1) == QLatin1String("--write")) {
        QString error;
        const int leaves = args.size() > 3 ? args.at(3).toInt() : 30000;
        if (!G::write(args.at(2), leaves, QStringLiteral("99.0"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    Itemvault::initialize();
    // Returns the text of an error; an empty string means that the model is loaded.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const int leaves = benchRowCount(args, 30000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_dictionary"),
                                       [leaves](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, leaves);
                                       });
    // The exit code is 0 only if benchOnEachBackend reports success, so a script can rely on it.
    return ok ? 0 : 1;
}
