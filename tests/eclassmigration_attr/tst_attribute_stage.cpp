// The attribute stage of a release step on the database: what each rule
// makes of an attribute and its values, that every source value row is
// carried over or reported, and that a failed or refused step writes
// nothing.

#include "AttributeSeed.h"
#include "DataStateDb.h"
#include "TestMain.h"
#include "TestTimeouts.h"
#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "eclassmigration/OV_eClassMigration_Attributes.h"
#include "eclassmigration/OV_eClassMigration_Classes.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"
#include "import/eclass/OV_eClassImport.h"
#include "import/eclass/OV_eClassImportResult.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// These class codes and the release names below are shared by the seeds, the rules, the import
// file and the queries. A release name is also the System value of a classification row, so
// lookups by System and the checks on error and report texts rely on the same spelling.
const QString kSourceClass = QStringLiteral("99-01-01-01");
const QString kTargetClass = QStringLiteral("99-01-02-01");
const QString kSource = QStringLiteral("eClass 10.1");
const QString kTarget = QStringLiteral("eClass 11.1");

// One test article with the ids of its classification rows. target stays null when addArticle() is
// told not to seed it, and source stays null for imported articles; those tests fill the ids in
// from the database later.
struct StageArticle
{
    QUuid id;
    QString ean;
    QUuid source;
    QUuid target;
};

// "COMMAND source-code target-code" (a target class other than the
// step's with a fourth word); "-" for an empty code.
struct RuleText
{
    QString command;
    QString sourceCode;
    QString targetCode;
};

// Turns each text into one rule in the same order. "REST ZZA001 ZZB001" gives the command REST,
// the source code ZZA001 and the target code ZZB001. The split is on single spaces, so a doubled
// space would shift the codes by one word.
QList<RuleText> parseRules(const QStringList &texts)
{
    QList<RuleText> rules;
    for (const QString &text : texts) {
        const QStringList words = text.split(QLatin1Char(' '));
        // value() yields an empty string past the end of the list, so a text with too few words
        // gives empty codes instead of an access out of range. "NEW - ZZB001" becomes command NEW,
        // an empty source code and target ZZB001.
        const auto word = [&words](int i) { return words.value(i) == QLatin1String("-") ? QString() : words.value(i); };
        rules.append({word(0), word(1), word(2)});
    }
    return rules;
}

} // namespace

// Runs the stage against a real database. A test adds rules and articles, calls check() to see
// that the seeding worked, lets prepareStep() fill the manager's shared state, and starts the
// stage through runStep(), the split call or a run thread. Results are then read from two sides:
// the records the stage left in the manager, and the table rows through plain SQL. init() empties
// both sides before each test, so a test depends on nothing an earlier one wrote.
class TestAttributeStage : public QObject
{
    Q_OBJECT

    DataStateDb db;
    // Built on db.connection in initTestCase() and used by the whole test class; prepareStep() and
    // the stages started directly read through this same object.
    std::unique_ptr<OV_eClassMigration_Tables> tables;
    // The ids from here to pool belong to rows that init() deletes and seeds again, so they change
    // with each test and must not be kept across tests.
    QUuid source;
    QUuid target;
    QUuid sourceClass;
    QUuid targetClass;
    QUuid pool;
    // Not reset by init(). Each new article raises it, so EANs stay distinct even where one test
    // seeds several sets of articles side by side, as batchEdges() does.
    int eanNumber = 0;

    // The manager is one shared instance: what a test puts into its state is what the stage finds,
    // and what the stage records there is what the test reads back.
    static OV_eClassMigration_Manager *manager() { return OV_eClassMigration_Manager::instance(); }

    // Reports what the seeding collected in db.errors. A failed QVERIFY2 returns from this helper
    // alone: the test is marked as failed, but its remaining lines still run.
    void check()
    {
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
    }

    // The fixture returns the error text, empty on success. The statement is put in front of it so
    // that a failure shows which SQL was refused.
    void exec(const QString &sql)
    {
        const QString error = BackendFixture::exec(db.connection.database(), sql);
        QVERIFY2(error.isEmpty(), qPrintable(sql + QStringLiteral(": ") + error));
    }

    // The dictionary of both releases: the source class has ZZA001 (REAL,
    // millimetre, length 10) and ZZA002; the target class has the same two
    // and ZZB001 (REAL), ZZB002 (INTEGER), ZZB003 (REAL_MEASURE), ZZB004
    // (INTEGER).
    void seedDictionary()
    {
        AttributeSeed seed(db);
        source = seed.release(kSource, QStringLiteral("10.1"));
        target = seed.release(kTarget, QStringLiteral("11.1"));
        sourceClass = seed.addClass(source, kSourceClass);
        targetClass = seed.addClass(target, kTargetClass);
        // The unit and the data types are seeded once, under the source release, and the
        // properties of both releases point to the same ids. A difference in type between two
        // properties therefore comes from the type chosen for them, not from a second row of the
        // same name.
        const QUuid mm = seed.unit(source, QStringLiteral("millimetre"), QStringLiteral("mm"));
        const QUuid real = seed.dataType(source, QStringLiteral("REAL"));
        const QUuid integer = seed.dataType(source, QStringLiteral("INTEGER"));
        const QUuid measure = seed.dataType(source, QStringLiteral("REAL_MEASURE"));
        // ZZA001 gets an IRDI built with 005 here and with 006 in the target release. The code is
        // the same on both sides while the IRDI is not, and the DEFAULT case in decisions() still
        // expects the attribute to be carried over.
        seed.property(source, sourceClass, AttributeSeed::irdi(QStringLiteral("ZZA001"), QStringLiteral("005")),
                      QStringLiteral("Länge"), real, mm, 10);
        seed.property(source, sourceClass, AttributeSeed::irdi(QStringLiteral("ZZA002")), QStringLiteral("Farbe"));
        seed.property(target, targetClass, AttributeSeed::irdi(QStringLiteral("ZZA001"), QStringLiteral("006")),
                      QStringLiteral("Länge"), real, mm, 10);
        seed.property(target, targetClass, AttributeSeed::irdi(QStringLiteral("ZZA002")), QStringLiteral("Farbe"));
        seed.property(target, targetClass, AttributeSeed::irdi(QStringLiteral("ZZB001")), QStringLiteral("Nennlänge"), real,
                      mm, 10);
        // ZZB002 and ZZB004 are INTEGER while ZZA001 is REAL, which is the pair the INCOMP_NOT_OK
        // tests need. Changing their type would turn those cases into something else.
        seed.property(target, targetClass, AttributeSeed::irdi(QStringLiteral("ZZB002")), QStringLiteral("Stück"), integer,
                      mm, 10);
        // Differs from ZZA001 in type and in length, 12 against 10. The INCOMP_BUT_OK case expects
        // this change to be accepted and the values to be copied.
        seed.property(target, targetClass, AttributeSeed::irdi(QStringLiteral("ZZB003")), QStringLiteral("Maß"), measure,
                      mm, 12);
        seed.property(target, targetClass, AttributeSeed::irdi(QStringLiteral("ZZB004")), QStringLiteral("Anzahl"), integer,
                      mm, 10);
    }

    void addRules(const QStringList &texts)
    {
        AttributeSeed seed(db);
        for (const RuleText &rule : parseRules(texts)) {
            // An empty code stays an empty string; passing it to irdi() would build an identifier
            // around nothing, and the rule would no longer look like one without a source.
            const QString sourceIrdi = rule.sourceCode.isEmpty() ? QString() : AttributeSeed::irdi(rule.sourceCode);
            const QString targetIrdi = rule.targetCode.isEmpty() ? QString() : AttributeSeed::irdi(rule.targetCode);
            // A property that is new in the target release has no source side, so its rule is
            // stored without a source class as well. A NEW rule that does name a source code keeps
            // the source class, like the other commands.
            const bool newProperty = rule.command.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0
                                     && rule.sourceCode.isEmpty();
            // Rules are filed under the id of the source release, also when they describe only the
            // target side.
            seed.rule(source, rule.command, newProperty ? QString() : kSourceClass, sourceIrdi, kTargetClass, targetIrdi);
        }
    }

    // An article classified in the source release with ZZA001 in two
    // languages (three value rows), and its new classification.
    StageArticle addArticle(const QString &code = QStringLiteral("ZZA001"), bool withTarget = true)
    {
        AttributeSeed seed(db);
        StageArticle article;
        // Eight fixed digits and the counter padded to five make 13 digits: the first article gets
        // 4000000000001. The counter is raised before use, so numbering starts at 1.
        article.ean = QStringLiteral("40000000%1").arg(++eanNumber, 5, 10, QLatin1Char('0'));
        article.id = db.addArticle(pool, article.ean);
        article.source = seed.classification(article.id, kSource, kSourceClass);
        // Without this row the article is as it stands before the class stage, which then has to
        // create the new classification itself; afterTheClassStage() relies on that.
        if (withTarget)
            article.target = seed.classification(article.id, kTarget, kTargetClass);
        const QUuid attribute = seed.attribute(article.source, code, QStringLiteral("Länge"));
        // The three rows differ in language, in sequence and in text. A copy that took one row per
        // attribute, per language or per sequence would lose at least one of them, and 12,5
        // against 12.5 shows whether a value ended up under the wrong language.
        seed.value(attribute, QStringLiteral("de"), 1, QStringLiteral("12,5"));
        seed.value(attribute, QStringLiteral("en"), 1, QStringLiteral("12.5"));
        seed.value(attribute, QStringLiteral("de"), 2, QStringLiteral("13"));
        return article;
    }

    // Reads the row through the table object the stage uses, so the record holds an item of the
    // same shape. Ids are compared as QUuid, not as the raw variant. If no row matches, an empty
    // item comes back, which prepareStep() detects by its null Id.
    OrveloItem classificationRow(const StageArticle &article, const QUuid &id)
    {
        for (const OrveloItem &row : tables->classifications()->select({QVariant(article.id)}))
            if (OV_SqlDialect::variantToUuid(row.value(QStringLiteral("Id"))) == id)
                return row;
        return OrveloItem();
    }

    // What the class stage leaves for the attribute stage of step 10.
    void prepareStep(const QList<StageArticle> &articles)
    {
        OV_eClassMigration_ManagerData &state = manager()->state();
        // Must succeed before the step is started: it tells the manager which releases 10 and 11
        // are. The records below are stored under the number 10, the source side of the step.
        QVERIFY(manager()->setRunReleases(manager()->loadReleases(*tables), 10, 11));
        QList<OV_ClassMigration_Item> records;
        for (const StageArticle &article : articles) {
            state.articleIds.append(article.id);
            OV_ClassMigration_Item record;
            record.sourceItem = classificationRow(article, article.source);
            record.targetItem = classificationRow(article, article.target);
            record.ean = article.ean;
            // An empty item from classificationRow() stops the preparation here; otherwise a wrong
            // id in the test would look like a stage that found nothing to do.
            QVERIFY(!record.sourceItem.value(QStringLiteral("Id")).isNull());
            QVERIFY(!record.targetItem.value(QStringLiteral("Id")).isNull());
            records.append(record);
        }
        // The class ids are keyed by the id of the release, unlike classRows below, which is keyed
        // by its number.
        state.sourceClassIds.insert(source, {sourceClass});
        state.targetClassIds.insert(target, {targetClass});
        // insert() replaces earlier records of the step. With an empty article list the releases
        // and class ids are still set, which is the state splitCopiesEveryValue() needs.
        state.classRows.insert(10, records);
    }

    // Runs step 10; the errors it sent.
    QStringList runStep(int articlesPerBatch = 0)
    {
        // Each call makes a new stage object, so whatever carries over from one run to the next,
        // such as cached rules, does so through the manager's state.
        OV_eClassMigration_Attributes migration;
        migration.setTables(tables.get());
        // Zero keeps the stage's own batch size; only batchEdges() passes another.
        if (articlesPerBatch > 0)
            migration.articlesPerBatch = articlesPerBatch;
        QStringList errors;
        // The stage reports errors through its own signal and through one of its base class. Both
        // go into one list, so a test that expects a single error also notices a second one from
        // the other source. The stage lives on this thread, so the lambdas run during migrate()
        // and the list is complete when it returns.
        connect(&migration, &OV_eClassMigration_Attributes::sendError, this, [&errors](const QString &e) { errors << e; });
        connect(&migration, &OV_eClassMigration_Base::sendErrorFromBase, this,
                [&errors](const QString &e) { errors << e; });
        migration.migrate(10, 11);
        return errors;
    }

    // The stage adds its attribute decisions to the class records that prepareStep() stored. The
    // list is a copy, and it is empty if the step has no records.
    QList<OV_ClassMigration_Item> records() { return manager()->state().classRows.value(10); }

    // One entry per attribute record, in the order of the articles and their attributes. An
    // attribute copied through the cache has an empty status, so REST for two articles reads as
    // {"REST", ""}.
    QStringList recordStatuses()
    {
        QStringList out;
        for (const OV_ClassMigration_Item &record : records())
            for (const OV_AttributeMigration_Item &attribute : record.attributes)
                out << attribute.status;
        return out;
    }

    // Rows as "|"-joined texts, sorted; bytes as hex when rawBytes, else
    // as UTF-8 text (MariaDB gives binary-collated texts as bytes).
    QStringList column(const QString &sql, const QVariantList &values = {}, bool rawBytes = false)
    {
        QSqlQuery query(db.connection.database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(db.sqlValue(value));
        // A failed query is returned as a row with the error text. Compared with an expected list
        // it then shows the database's message, where an empty list could pass for a table without
        // rows.
        if (!query.exec())
            return {QStringLiteral("error: ") + query.lastError().text()};
        QStringList out;
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                // NULL turns into an empty text here, so a status that was never set and an empty
                // one look the same in the joined row.
                if (v.typeId() != QMetaType::QByteArray)
                    row << v.toString();
                else
                    row << (rawBytes ? QString::fromLatin1(v.toByteArray().toHex()) : QString::fromUtf8(v.toByteArray()));
            }
            out << row.join(QLatin1Char('|'));
        }
        // The statements have no ORDER BY, so the database may return the rows in any order.
        // Sorting makes two results comparable.
        out.sort();
        return out;
    }

    void renameRuleTable(const QString &from, const QString &to)
    {
        // SQLite takes a bare name after RENAME TO, so the new name is only quoted there. The
        // other statement passes both names through db.sqlTable().
        if (db.fixture.expectedKind() == OV_SqlDialect::Sqlite)
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db.sqlTable(from), db.fixture.dialect().quote(to)));
        else
            exec(QStringLiteral("RENAME TABLE %1 TO %2").arg(db.sqlTable(from), db.sqlTable(to)));
    }

    QString table(const char *name) const { return db.sqlTable(QLatin1String(name)); }

    // Attribute codes and their values ("code|language|sequence|value|status")
    // under a classification.
    QStringList attributeValues(const QUuid &classificationId)
    {
        // A row has six fields, for example "ZZB001|de|1|12,5|0|0": code, language, sequence,
        // value, the status of the value and last the status of the attribute. The inner join
        // leaves out attributes without values; attributeCodes() does list them.
        return column(QStringLiteral("SELECT a.AttributeId, v.Language, v.%1, v.Value, v.MigrationStatus, a.MigrationStatus FROM %2 a "
                                     "INNER JOIN %3 v ON v.InternalAttrId = a.Id WHERE a.InternalClassId = ?")
                          .arg(db.fixture.dialect().quote(QStringLiteral("Sequence")), table("ClassificationAttributes"),
                               table("AttributesValues")),
                      {classificationId});
    }
    QStringList attributeCodes(const QUuid &classificationId)
    {
        // One entry per attribute row, so an attribute written twice shows up as a repeated code.
        return column(QStringLiteral("SELECT AttributeId FROM %1 WHERE InternalClassId = ?").arg(table("ClassificationAttributes")),
                      {classificationId});
    }
    QString rowStatus(const char *tableName, const QUuid &id)
    {
        // A NULL status comes back as an empty text. The tests compare it with QString() to say
        // that the row has not been marked.
        return db.scalar(QStringLiteral("SELECT MigrationStatus FROM %1 WHERE Id = ?").arg(table(tableName)), {id}).toString();
    }
    QString sourceAttributeStatus(const QUuid &classificationId)
    {
        // Takes a single value and does not name the attribute, so it fits classifications with
        // one attribute, which is what addArticle() and the import test create.
        return db.scalar(QStringLiteral("SELECT MigrationStatus FROM %1 WHERE InternalClassId = ?")
                             .arg(table("ClassificationAttributes")),
                         {classificationId})
            .toString();
    }

    // Every row of the tables the stage writes.
    QStringList snapshot()
    {
        // Each table's name is put before its rows, so the list also shows which table a row
        // belongs to. Bytes are kept as hex, which lets ids be compared exactly. The history
        // tables are included because a refused step must not leave a history entry either.
        QStringList rows;
        for (const char *name : {"Classification", "ClassificationAttributes", "AttributesValues",
                                 "ClassificationAttributeshistory", "Classificationhistory"})
            rows << QLatin1String(name) << column(QStringLiteral("SELECT * FROM ") + table(name), {}, true);
        return rows;
    }

    // Each source value row has its copy (status "0") under the target
    // classification and its source attribute is marked "1", or the record
    // of its attribute reports it closed, new or waiting for the wizard.
    void checkNothingLost(const QList<StageArticle> &articles)
    {
        // Collects the classification each such record's shown row belongs to. The lookup below
        // uses the source classification, so a record whose row lies elsewhere excuses no article.
        // REST, DEFAULT and INCOMP_BUT_OK are not in the condition: for them the copies must
        // exist.
        QSet<QUuid> reported;
        for (const OV_ClassMigration_Item &record : records()) {
            for (const OV_AttributeMigration_Item &attribute : record.attributes) {
                if (attribute.status == QLatin1String("CLOSE") || attribute.status == QLatin1String("NEW")
                    || attribute.status == QLatin1String("INCOMP_NOT_OK"))
                    reported.insert(OV_SqlDialect::variantToUuid(attribute.shownRow().value(QStringLiteral("InternalClassId"))));
            }
        }
        for (const StageArticle &article : articles) {
            const QStringList sourceRows = attributeValues(article.source);
            // Counted before the reported articles are skipped: the three seeded rows must still
            // be there even when the attribute was closed or is waiting. Articles with another
            // number of values cannot be passed to this method.
            QCOMPARE(sourceRows.size(), 3);
            if (reported.contains(article.source))
                continue;
            QCOMPARE(sourceAttributeStatus(article.source), QStringLiteral("1"));
            QStringList expected;
            for (const QString &row : sourceRows) {
                // Builds the row the copy should have. A source row for ZZA001, de, 1, 12,5
                // becomes "de|1|12,5|0|0": both statuses are set to 0, and the code is dropped
                // because a rule may have changed it to ZZB001.
                QStringList parts = row.split(QLatin1Char('|'));
                parts[4] = QStringLiteral("0");
                parts[5] = QStringLiteral("0");
                expected << parts.mid(1).join(QLatin1Char('|'));
            }
            QStringList copies;
            for (const QString &row : attributeValues(article.target))
                copies << row.section(QLatin1Char('|'), 1);
            // Both lists were sorted with the code in front. Without it the order may differ, so
            // they are sorted again before the comparison.
            copies.sort();
            expected.sort();
            QCOMPARE(copies, expected);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("eattrstage")));
        tables = std::make_unique<OV_eClassMigration_Tables>(db.connection, false);
    }
    void cleanupTestCase()
    {
        // The table object was built on db.connection, so it is released before tearDown().
        tables.reset();
        db.tearDown();
    }
    void init()
    {
        db.clear();
        // Emptied by name after db.clear(), so that rules, dictionary rows and history of an
        // earlier test cannot reach this one. The dictionary is seeded again below.
        for (const char *name : {"sys_class_system_tu_pr", "sys_class_class_x_property_x_value", "sys_class_system_units",
                                 "sys_class_system_datatypes", "AttributesValueshistory", "Classificationhistory"})
            exec(QStringLiteral("DELETE FROM ") + table(name));
        // Cached rules live in the manager and outlast their table rows, as
        // splitRunCacheKeepsTheRules() shows. Without the reset a test could run on the rules of
        // the one before it.
        manager()->resetState();
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        seedDictionary();
        check();
    }

    void decisions_data()
    {
        QTest::addColumn<QStringList>("rules");
        // The status of the attribute record, which is not always the command of the rule: CLOSED
        // is recorded as CLOSE, and an attribute that no rule names as DEFAULT.
        QTest::addColumn<QString>("status");
        // Codes of the new attribute rows under the target classification.
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<bool>("classificationMigrated");
        QTest::newRow("REST to another code") << QStringList{"REST ZZA001 ZZB001"} << "REST" << QStringList{"ZZB001"} << true;
        QTest::newRow("REST written in lower case")
            << QStringList{"rest ZZA001 ZZB001"} << "REST" << QStringList{"ZZB001"} << true;
        // The rule names other codes but has to be there: a step without rules is refused, as
        // missingRulesWriteNothing() checks, and would never get as far as the default.
        QTest::newRow("DEFAULT when no rule names it")
            << QStringList{"REST ZZA009 ZZB009"} << "DEFAULT" << QStringList{"ZZA001"} << true;
        QTest::newRow("CLOSED") << QStringList{"CLOSED ZZA001 ZZA001"} << "CLOSE" << QStringList{} << true;
        QTest::newRow("closed in lower case") << QStringList{"closed ZZA001 ZZA001"} << "CLOSE" << QStringList{} << true;
        // ZZB001 is the target of a REST rule and at the same time a new property. The expected
        // outcome is one NEW record and no copy; the source attribute stays unmarked while its
        // classification is marked.
        QTest::newRow("NEW in the target class")
            << QStringList{"REST ZZA001 ZZB001", "NEW - ZZB001"} << "NEW" << QStringList{} << true;
        QTest::newRow("INCOMP_BUT_OK: REAL to REAL_MEASURE, longer")
            << QStringList{"REPLACED_PROP_INCOMPATIBLE ZZA001 ZZB003"} << "INCOMP_BUT_OK" << QStringList{"ZZB003"} << true;
        // The only case here in which the source classification stays unmarked: its values still
        // wait for the user, so the article is not finished.
        QTest::newRow("INCOMP_NOT_OK: REAL to INTEGER")
            << QStringList{"REPLACED_PROP_INCOMPATIBLE ZZA001 ZZB002"} << "INCOMP_NOT_OK" << QStringList{} << false;
    }
    void decisions()
    {
        QFETCH(QStringList, rules);
        QFETCH(QString, status);
        QFETCH(QStringList, written);
        QFETCH(bool, classificationMigrated);
        addRules(rules);
        const StageArticle article = addArticle();
        check();
        prepareStep({article});
        const QStringList errors = runStep();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(recordStatuses(), QStringList{status});
        QCOMPARE(attributeCodes(article.target), written);
        QCOMPARE(rowStatus("Classification", article.source),
                 classificationMigrated ? QStringLiteral("1") : QString());
        // A closed attribute counts as written although nothing is copied, since its source row is
        // marked "1". With NEW and INCOMP_NOT_OK the source row keeps its empty status.
        const bool sourceWritten = status != QLatin1String("NEW") && status != QLatin1String("INCOMP_NOT_OK");
        QCOMPARE(sourceAttributeStatus(article.source), sourceWritten ? QStringLiteral("1") : QString());
        checkNothingLost({article});
    }

    // The rule of INCOMP_NOT_OK names two target codes: the wizard gets one
    // record per code, each with its own row and property.
    void incompatibleWithTwoTargets()
    {
        // Two rules with the same source code; both targets are INTEGER, so neither can take the
        // REAL values.
        addRules({"REPLACED_PROP_INCOMPATIBLE ZZA001 ZZB002", "REPLACED_PROP_INCOMPATIBLE ZZA001 ZZB004"});
        const StageArticle article = addArticle();
        check();
        prepareStep({article});
        QCOMPARE(runStep(), QStringList{});
        const QList<OV_ClassMigration_Item> rows = records();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().needsValueWizard);
        QStringList rowCodes;
        QStringList propertyCodes;
        for (const OV_AttributeMigration_Item &attribute : rows.first().attributes) {
            QCOMPARE(attribute.status, QStringLiteral("INCOMP_NOT_OK"));
            QCOMPARE(attribute.kind, int(OV_AttributeMigration_Item::KindUserValues));
            // Both records show the source code in this field; the code of the intended target is
            // found in targetItem.
            QCOMPARE(attribute.value(int(OV_AttributeMigration_Item::FieldAttributeId)).toString(), QStringLiteral("ZZA001"));
            rowCodes << attribute.targetItem.value(QStringLiteral("AttributeId")).toString();
            propertyCodes << attribute.targetProperty.value(10309).toString();
            QCOMPARE(attribute.reasons, QStringList{QStringLiteral("- DATATYPE REAL is not compatible with INTEGER")});
        }
        // The comparison depends on order: the records must follow the order in which the rules
        // were added.
        QCOMPARE(rowCodes, (QStringList{"ZZB002", "ZZB004"}));
        // Checked pair by pair, so a record that joined the row of one target with the property of
        // the other would fail.
        QCOMPARE(propertyCodes, rowCodes);
        QCOMPARE(attributeCodes(article.target), QStringList{});
    }

    // A second article of the same pair of classes takes the first one's
    // decision; a closed attribute is marked migrated on both.
    void cachedCloseMarksEveryArticle()
    {
        addRules({"CLOSED ZZA001 ZZA001"});
        const QList<StageArticle> articles{addArticle(), addArticle(), addArticle()};
        check();
        prepareStep(articles);
        QCOMPARE(runStep(), QStringList{});
        // A close taken from the cache still gets a record with its status, unlike a cached copy,
        // which leaves the status empty.
        QCOMPARE(recordStatuses(), (QStringList{"CLOSE", "CLOSE", "CLOSE"}));
        for (const StageArticle &article : articles) {
            QCOMPARE(sourceAttributeStatus(article.source), QStringLiteral("1"));
            QCOMPARE(attributeCodes(article.target), QStringList{});
        }
    }

    // Later articles of a copied attribute are moved by the cache: each gets
    // its own rows with all its values.
    void cachedCopyCarriesEveryArticle()
    {
        addRules({"REST ZZA001 ZZB001"});
        const QList<StageArticle> articles{addArticle(), addArticle()};
        check();
        prepareStep(articles);
        QCOMPARE(runStep(), QStringList{});
        // The second article has an empty status, so checkNothingLost() does not count it as
        // reported and requires its three copied rows.
        QCOMPARE(recordStatuses(), (QStringList{"REST", QString()}));
        for (const StageArticle &article : articles)
            QCOMPARE(attributeCodes(article.target), QStringList{"ZZB001"});
        checkNothingLost(articles);
    }

    // Values imported from a value file meet the property rules whether the
    // file names the attribute by its code or by its IRDI.
    void importedValuesFollowTheRules_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("attributeIds");
        const QString irdi = AttributeSeed::irdi(QStringLiteral("ZZA001"), QStringLiteral("005"));
        QTest::newRow("IRDI") << "Attribute Id" << QStringList{irdi, irdi};
        QTest::newRow("IRDI under its own heading") << "IRDI" << QStringList{irdi};
        // One article is made per entry. The two spellings must lead to the same decision, so both
        // articles are expected to end with ZZB001.
        QTest::newRow("code, then IRDI of the same property") << "Attribute Id" << QStringList{"ZZA001", irdi};
    }
    void importedValuesFollowTheRules()
    {
        QFETCH(QString, heading);
        QFETCH(QStringList, attributeIds);
        addRules({"REST ZZA001 ZZB001"});
        AttributeSeed seed(db);
        QList<StageArticle> articles;
        QString csv = QStringLiteral("GTIN;System;Group Id;%1;Sprache;Value\n").arg(heading);
        for (const QString &attributeId : std::as_const(attributeIds)) {
            StageArticle article;
            article.ean = QStringLiteral("40000000%1").arg(++eanNumber, 5, 10, QLatin1Char('0'));
            article.id = db.addArticle(pool, article.ean);
            // Only the new classification is seeded. The source classification with its attribute
            // and value has to come from the import, and its id is looked up afterwards.
            article.target = seed.classification(article.id, kTarget, kTargetClass);
            // The fields follow the order of the header line. The semicolon as separator lets the
            // value 12,5 keep its comma without quoting.
            csv += QStringList{article.ean, kSource, kSourceClass, attributeId, QStringLiteral("de"), QStringLiteral("12,5")}.join(
                       QLatin1Char(';'))
                   + QLatin1Char('\n');
            articles.append(article);
        }
        check();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("values.csv"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv.toUtf8());
        // Closing writes out what is still buffered, so the importer, which opens the file by
        // name, finds all lines.
        file.close();
        OV_eClassImport import;
        import.setDbConnection(db.connection);
        import.setAssortmentId(pool);
        OV_eClassImportResult result;
        QVERIFY2(import.importFile(fileName, result), qPrintable(result.errorText));
        for (StageArticle &article : articles) {
            // The importer created this row, so its id is found through the article and the
            // release name. A null id means that the import made no source classification, and
            // prepareStep() could not build a record from it.
            article.source = OV_SqlDialect::variantToUuid(
                db.scalar(QStringLiteral("SELECT Id FROM %1 WHERE ArticleId = ? AND System = ?").arg(table("Classification")),
                          {article.id, kSource}));
            QVERIFY(!article.source.isNull());
        }
        prepareStep(articles);
        QCOMPARE(runStep(), QStringList{});
        // Only the first article's status is checked, because a later one may take its decision
        // from the cache and have none. value(0) gives an empty text if there are no records at
        // all.
        QCOMPARE(recordStatuses().value(0), QStringLiteral("REST"));
        for (const StageArticle &article : std::as_const(articles)) {
            QCOMPARE(attributeCodes(article.target), QStringList{"ZZB001"});
            QCOMPARE(sourceAttributeStatus(article.source), QStringLiteral("1"));
        }
    }

    // Without rules for the step, or when they cannot be read, the step
    // stops before it writes anything.
    void missingRulesWriteNothing()
    {
        const StageArticle article = addArticle();
        check();
        prepareStep({article});
        const QStringList before = snapshot();
        QStringList errors = runStep();
        // init() seeds the dictionary but no rules, so this first run finds none. Exactly one
        // error is expected, and it must name the source release.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(kSource), qPrintable(errors.first()));
        QCOMPARE(snapshot(), before);

        addRules({"REST ZZA001 ZZB001"});
        check();
        // With the table renamed, reading the rules fails in the database, which is a different
        // path from finding no rows. A rule was added first, so an empty table cannot be the
        // cause.
        renameRuleTable(QStringLiteral("sys_class_system_tu_pr"), QStringLiteral("sys_class_system_tu_pr_x"));
        errors = runStep();
        // Renamed back before the checks: a failing QCOMPARE leaves the test function at once, and
        // the following tests would then lack the table.
        renameRuleTable(QStringLiteral("sys_class_system_tu_pr_x"), QStringLiteral("sys_class_system_tu_pr"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Error while preparing sql:\n")), qPrintable(errors.first()));
        QCOMPARE(snapshot(), before);
        // Neither failed run may note the step as cached; a later run would otherwise take the
        // empty result for its rules and go on.
        QVERIFY(manager()->state().cachedRuleSteps.isEmpty());
    }

    // The last write of the step fails: the new rows and the statuses
    // written before it are rolled back.
    void failedWriteLeavesTablesAsBefore()
    {
        addRules({"REST ZZA001 ZZB001"});
        const StageArticle article = addArticle();
        check();
        prepareStep({article});
        const QStringList before = snapshot();
        const bool sqlite = db.fixture.expectedKind() == OV_SqlDialect::Sqlite;
        // The trigger refuses updates on Classification alone, so writes to the attribute and
        // value tables go through until the stage marks the source classification. Each backend
        // has its own way to raise an error in a trigger, but both carry the text "refused".
        exec(sqlite ? QStringLiteral("CREATE TRIGGER iv_refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(table("Classification"))
                    : QStringLiteral("CREATE TRIGGER iv_refuse BEFORE UPDATE ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                     "SET MESSAGE_TEXT = 'refused'")
                          .arg(table("Classification")));
        const QStringList errors = runStep();
        // Dropped before the checks for the same reason as the rename above: a failed check
        // returns at once, and the trigger would block later tests.
        exec(QStringLiteral("DROP TRIGGER iv_refuse"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Error while updating db:\n")), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QStringLiteral("refused")), qPrintable(errors.first()));
        QCOMPARE(snapshot(), before);
    }

    // Rules a split run of the step cached serve the step's ordinary run.
    void splitRunCacheKeepsTheRules()
    {
        addRules({"CLOSED ZZA001 ZZA001"});
        const StageArticle split = addArticle();
        const StageArticle article = addArticle();
        check();
        // Only the second article belongs to the step. The split one is handed to
        // migrateSplitAttributes() directly, so the two runs share the cached rules but no
        // article.
        prepareStep({article});
        {
            OV_eClassMigration_Attributes migration;
            migration.setTables(tables.get());
            migration.migrateSplitAttributes({{classificationRow(split, split.source), {classificationRow(split, split.target)}}});
        }
        QVERIFY(manager()->state().cachedRuleSteps.contains(10));
        // With the rule rows gone, the cache is the only place the rules can come from. A run that
        // read the table again would stop with an error instead of closing the attribute.
        exec(QStringLiteral("DELETE FROM ") + table("sys_class_system_tu_pr"));
        QCOMPARE(runStep(), QStringList{});
        QCOMPARE(recordStatuses(), QStringList{"CLOSE"});
        QCOMPARE(attributeCodes(article.target), QStringList{});
    }

    // A split class: every value row of an attribute follows it, in every
    // language; the source rows keep their statuses.
    void splitCopiesEveryValue()
    {
        addRules({"REST ZZA001 ZZB001"});
        const StageArticle article = addArticle();
        check();
        prepareStep({});
        OV_eClassMigration_Attributes migration;
        migration.setTables(tables.get());
        // The spies are set up before the call because the signals are sent while it runs.
        QSignalSpy finished(&migration, &OV_eClassMigration_Attributes::finished);
        QSignalSpy report(&migration, &OV_eClassMigration_Attributes::migratedSystemsAndItems);
        migration.migrateSplitAttributes({{classificationRow(article, article.source), {classificationRow(article, article.target)}}});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(report.size(), 1);
        QVERIFY(report.first().at(0).toStringList().contains(QStringLiteral("     - ZZA001 -----> ZZB001")));
        QCOMPARE(attributeCodes(article.target), QStringList{"ZZB001"});
        QStringList copies;
        // Keeps language, sequence, value and value status, and drops the code and the attribute's
        // status.
        for (const QString &row : attributeValues(article.target))
            copies << row.section(QLatin1Char('|'), 1, 4);
        QCOMPARE(copies, (QStringList{"de|1|12,5|0", "de|2|13|0", "en|1|12.5|0"}));
        QCOMPARE(sourceAttributeStatus(article.source), QString());
        QCOMPARE(rowStatus("Classification", article.source), QString());
    }

    // The class stage moves the classes, then the attribute stage carries
    // the attributes, both on one run thread.
    void afterTheClassStage()
    {
        addRules({"REST ZZA001 ZZB001", "CLOSED ZZA002 ZZA002"});
        // addRules() fills only the property rules. The class stage needs its own rule, which
        // moves the source class to the target class.
        db.insert(QStringLiteral("sys_class_system_tu_cc"),
                  {{QStringLiteral("Id"), QUuid::createUuid()},
                   {QStringLiteral("FromSystemId"), source},
                   {QStringLiteral("Command"), QStringLiteral("MOVE")},
                   {QStringLiteral("IrdiSourceRelease"), QString(QStringLiteral("9999-1#01-") + kSourceClass)},
                   {QStringLiteral("CodedNameSourceRelease"), kSourceClass},
                   {QStringLiteral("IrdiTargetRelease"), QString(QStringLiteral("9999-1#01-") + kTargetClass)},
                   {QStringLiteral("CodedNameTargetRelease"), kTargetClass}});
        // No article gets a new classification here, so the attribute stage can work only with
        // what the class stage creates.
        QList<StageArticle> articles{addArticle(QStringLiteral("ZZA001"), false), addArticle(QStringLiteral("ZZA002"), false),
                                     addArticle(QStringLiteral("ZZA001"), false)};
        check();
        QList<QUuid> ids;
        for (const StageArticle &article : std::as_const(articles))
            ids << article.id;
        QVERIFY(manager()->setRunReleases(manager()->loadReleases(*tables), 10, 11));
        QVERIFY(manager()->loadArticles(ids, *tables));
        manager()->state().articleIds = ids;
        QVERIFY(manager()->loadData(*tables));

        auto *classes = new OV_eClassMigration_Classes_Async(10, 11);
        auto *attributes = new OV_eClassMigration_Attributes_Async(10, 11);
        QSignalSpy classErrors(classes, &OV_eClassMigration_Classes_Async::sendError);
        QSignalSpy attributeErrors(attributes, &OV_eClassMigration_Attributes_Async::sendError);
        QSignalSpy report(attributes, &OV_eClassMigration_Attributes_Async::migratedSystemsAndItems);
        {
            // The run ends with this block, before the signal counts are read and the stages
            // deleted.
            OV_eClassMigration_Run run(db.connection);
            for (OV_eClassMigration_Base_Async *stage : {static_cast<OV_eClassMigration_Base_Async *>(classes),
                                                         static_cast<OV_eClassMigration_Base_Async *>(attributes)}) {
                // The stages are read and deleted by the test after the run, so the run must not
                // delete them when they finish. Classes are started first because the attribute
                // stage builds on their records.
                stage->setAutoDelete(false);
                stage->setRun(&run);
                run.start(stage);
            }
            QVERIFY(run.waitForDone(IvTest::scaledTimeout(60000)));
        }
        QCOMPARE(classErrors.size(), 0);
        QCOMPARE(attributeErrors.size(), 0);
        QCOMPARE(report.size(), 1);
        delete classes;
        delete attributes;
        for (StageArticle &article : articles) {
            // The class stage created these rows, so their ids are known only now.
            // checkNothingLost() needs them in the article.
            article.target = OV_SqlDialect::variantToUuid(
                db.scalar(QStringLiteral("SELECT Id FROM %1 WHERE ArticleId = ? AND System = ?").arg(table("Classification")),
                          {article.id, kTarget}));
            QVERIFY(!article.target.isNull());
            QCOMPARE(rowStatus("Classification", article.source), QStringLiteral("1"));
        }
        QStringList decided = recordStatuses();
        decided.sort();
        // One of the two ZZA001 articles is taken from the attribute cache.
        QCOMPARE(decided, (QStringList{QString(), "CLOSE", "REST"}));
        QCOMPARE(attributeCodes(articles.at(0).target), QStringList{"ZZB001"});
        QCOMPARE(attributeCodes(articles.at(1).target), QStringList{});
        QCOMPARE(attributeCodes(articles.at(2).target), QStringList{"ZZB001"});
        checkNothingLost(articles);
    }

    // What step 10 made of the articles, without ids: the record statuses,
    // then per article its new and its source attributes with their values,
    // the source attributes' history and the source classification's status.
    QStringList stepResult(const QList<StageArticle> &articles)
    {
        // Articles are named by their position, so two runs over different rows give equal texts
        // when the stage treated them alike. An entry looks like "0 new ZZB001|de|1|12,5|0|0".
        QStringList out = recordStatuses();
        for (int i = 0; i < articles.size(); ++i) {
            const StageArticle &article = articles.at(i);
            const QString head = QString::number(i) + QLatin1Char(' ');
            for (const QString &row : attributeValues(article.target))
                out << head + QStringLiteral("new ") + row;
            for (const QString &row : attributeValues(article.source))
                out << head + QStringLiteral("source ") + row;
            for (const QString &row : column(QStringLiteral("SELECT AttributeId, MigrationStatus FROM %1 WHERE InternalClassId = ?")
                                                 .arg(table("ClassificationAttributeshistory")),
                                             {article.source}))
                out << head + QStringLiteral("history ") + row;
            out << head + QStringLiteral("classification ") + rowStatus("Classification", article.source);
        }
        return out;
    }

    // Batches of two for five articles: the article after each batch edge
    // takes its decision from the attribute cache of an earlier batch, and
    // the last batch has one article. The rows equal those of one batch.
    void batchEdges()
    {
        addRules({"REST ZZA001 ZZB001", "CLOSED ZZA002 ZZA002"});
        const int batch = 2;
        const QStringList codes{"ZZA001", "ZZA002", "ZZA001", "ZZA001", "ZZA002"};
        // Five codes in batches of two give 2, 2 and 1. The check keeps the single last article in
        // place should the list of codes be changed.
        QCOMPARE(codes.size(), batch * 2 + 1);
        QList<QStringList> results;
        for (const int articlesPerBatch : {int(codes.size()), batch}) {
            // The second round must start without the decisions cached by the first, or its
            // batches would not be tested on their own. The first round's articles stay in the
            // database but are no longer in the state.
            manager()->resetState();
            QList<StageArticle> articles;
            for (const QString &code : codes)
                articles << addArticle(code);
            check();
            prepareStep(articles);
            const QStringList errors = runStep(articlesPerBatch);
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
            QCOMPARE(records().size(), codes.size());
            checkNothingLost(articles);
            results << stepResult(articles);
        }
        // Position 3 is the fourth article, a ZZA001. This makes sure the result holds real
        // copies, since two equally empty results would also pass the comparison below.
        QVERIFY(results.first().contains(QStringLiteral("3 new ZZB001|de|1|12,5|0|0")));
        QCOMPARE(results.last(), results.first());
    }

    // The runnable on a run's own thread and cloned connection.
    void runnableOnTheRunThread()
    {
        addRules({"REST ZZA001 ZZB001"});
        const StageArticle article = addArticle();
        check();
        prepareStep({article});
        auto *stage = new OV_eClassMigration_Attributes_Async(10, 11);
        QSignalSpy finished(stage, &OV_eClassMigration_Attributes_Async::finished);
        QSignalSpy report(stage, &OV_eClassMigration_Attributes_Async::migratedSystemsAndItems);
        QSignalSpy errors(stage, &OV_eClassMigration_Attributes_Async::sendError);
        {
            OV_eClassMigration_Run run(db.connection);
            // The test reads the spies and deletes the stage itself after the run has ended.
            stage->setAutoDelete(false);
            stage->setRun(&run);
            run.start(stage);
            QVERIFY(run.waitForDone(IvTest::scaledTimeout(30000)));
        }
        QCOMPARE(errors.size(), 0);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(report.size(), 1);
        const QStringList lines = report.first().at(0).toStringList();
        QCOMPARE(lines.value(0), kSource + QStringLiteral("---->") + kTarget);
        // The report counts attributes and not values: the article has three value rows but one
        // attribute.
        QVERIFY(lines.contains(QStringLiteral("1 attributes copied")));
        delete stage;
        checkNothingLost({article});
    }
};

IV_TEST_CLASS(TestAttributeStage)
#include "tst_attribute_stage.moc"
