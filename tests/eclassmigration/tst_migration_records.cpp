// The migration's rows: what the item models read of a class row and an
// attribute row, copies that stay apart, and the status codes; the journal's
// block texts and its folder.

#include "ArticleGenerator.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "eclassmigration/OV_eClassMigration_Log.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Checks how the migration's row types answer the numbered fields an item model asks for, and what
// the shared journal holds after it is written to or reopened. The static helpers build source
// rows from definition names, so initTestCase has to load the model before a test builds one.
// Tests make their own rows, but the journal and the path settings are singletons shared by the
// whole process. The journal tests therefore count from the lines already there, or put back the
// setting they changed.
class TestMigrationRecords : public QObject
{
    Q_OBJECT

    static OrveloItem classification(const QUuid &articleId, const QString &code)
    {
        OrveloItem row(OV_eClassMigration::classificationDefName());
        // The id is stored as a QUuid inside the variant, so value<QUuid>() in the tests gets the
        // same id back without a round trip through text.
        row.setValue(QStringLiteral("ArticleId"), QVariant::fromValue(articleId));
        row.setValue(QStringLiteral("GroupId"), code);
        return row;
    }
    static OrveloItem attribute(const QString &code, const QString &description)
    {
        OrveloItem row(OV_eClassMigration::attributeDefName());
        row.setValue(QStringLiteral("AttributeId"), code);
        row.setValue(QStringLiteral("Description"), description);
        return row;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The loader reports failure as text and success as an empty string. When initTestCase
        // fails, Qt Test runs none of the test functions, so no row is built on a model that did
        // not load.
        const QString error = ArticleGenerator::loadModel();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void emptyClassRow()
    {
        const OV_ClassMigration_Item row;
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldArticleId).value<QUuid>(), QUuid());
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldArticleIdToo).value<QUuid>(), QUuid());
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldGroupId).toString(), QString());
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldNeedsValueWizard).toBool(), false);
        // For field number 361 the row must return an invalid QVariant. The comparisons above
        // could not show this, because an invalid variant also converts to a null id, an empty
        // text and false.
        QVERIFY(!row.value(361).isValid());
        // The default constructor already fills both definitions, so the name-to-field lookup
        // works on a row that has no source yet.
        QVERIFY(!row.classificationDef.fieldIdsByName().isEmpty());
        QVERIFY(!row.valuesDef.fieldIdsByName().isEmpty());
    }

    void classRowAnswersFromItsSource()
    {
        const QUuid article = QUuid::createUuid();
        OV_ClassMigration_Item row;
        row.sourceItem = classification(article, QStringLiteral("27010101"));
        row.language = QStringLiteral("de");
        row.needsValueWizard = true;
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldArticleId).value<QUuid>(), article);
        // Two field numbers read the same ArticleId column of the source row, so both must give
        // the one id set above.
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldArticleIdToo).value<QUuid>(), article);
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldGroupId).toString(), QStringLiteral("27010101"));
        // Language and needsValueWizard are members of the row, not columns of sourceItem; value()
        // has to answer from both places.
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldLanguage).toString(), QStringLiteral("de"));
        QCOMPARE(row.value(OV_ClassMigration_Item::FieldNeedsValueWizard).toBool(), true);
    }

    void attributeRowShowsTheRowOfItsKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        // Kind 0 must read incompatibleSource and kind 2 sourceItem. The test fills both with
        // different codes, so reading the wrong one fails: kind 0 would give ZZA001 where ZZB001
        // is expected.
        QTest::newRow("user values: the incompatible source") << 0 << "9999-1#02-ZZB001#001" << "Incompatible";
        QTest::newRow("copied: the source") << 2 << "9999-1#02-ZZA001#001" << "Source";
    }
    void attributeRowShowsTheRowOfItsKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, description);
        OV_AttributeMigration_Item row;
        row.sourceItem = attribute(QStringLiteral("9999-1#02-ZZA001#001"), QStringLiteral("Source"));
        row.incompatibleSource = attribute(QStringLiteral("9999-1#02-ZZB001#001"), QStringLiteral("Incompatible"));
        row.kind = kind;
        row.sourceUnit = QStringLiteral("mm");
        // The two units differ on purpose. With the same text in both places the last comparison
        // would pass whichever one was read.
        row.sourceItem.setValue(QStringLiteral("Unit"), QStringLiteral("cm"));
        QCOMPARE(row.value(OV_AttributeMigration_Item::FieldAttributeId).toString(), code);
        QCOMPARE(row.value(OV_AttributeMigration_Item::FieldDescription).toString(), description);
        // The unit of the source property, not the source row's column.
        QCOMPARE(row.value(OV_AttributeMigration_Item::FieldSourceUnit).toString(), QStringLiteral("mm"));
    }

    void defaultAttributeRow()
    {
        const OV_AttributeMigration_Item row;
        // The member is a plain int, and QCOMPARE wants the same type on both sides, hence the
        // cast of the enum value.
        QCOMPARE(row.kind, int(OV_AttributeMigration_Item::KindCopied));
        // A length of -1 means that there is none. The compatibility check reports a missing
        // target length with the same number.
        QCOMPARE(row.targetLength, -1);
        QVERIFY(!row.attributeDef.fieldIdsByName().isEmpty());
    }

    void copiesStayApart()
    {
        OV_ClassMigration_Item first;
        first.attributes.append(OV_AttributeMigration_Item());
        // The copy may share its data with the original until one side is written to. The writes
        // below must then touch the copy alone: second grows to two attributes while first keeps
        // one, and REST must not show up in first.
        OV_ClassMigration_Item second = first;
        second.attributes.append(OV_AttributeMigration_Item());
        second.attributes.first().status = QStringLiteral("REST");
        QCOMPARE(first.attributes.size(), 1);
        QCOMPARE(first.attributes.first().status, QString());
        // The nested source row has to be separate too; if it were shared, first would now answer
        // GroupId with x.
        second.sourceItem.setValue(QStringLiteral("GroupId"), QStringLiteral("x"));
        QCOMPARE(first.value(OV_ClassMigration_Item::FieldGroupId).toString(), QString());
    }

    void onlyOneMarksMigrated_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("migrated");
        QTest::newRow("created") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("migrated") << QVariant(QStringLiteral("1")) << true;
        // An empty text and an invalid variant, which is how a missing value arrives, must both
        // count as not migrated rather than as an error.
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("absent") << QVariant() << false;
    }
    void onlyOneMarksMigrated()
    {
        QFETCH(QVariant, status);
        QFETCH(bool, migrated);
        QCOMPARE(OV_eClassMigration::isMigrated(status), migrated);
    }

    void journalBlocks()
    {
        const QString rule(35, QLatin1Char('-'));
        const QString f = QStringLiteral("bool OV_eClassMigration_Classes::insertIntoDB()");
        // The block is compared character for character, with CRLF line ends and rules of 35
        // dashes. An error block ends in an empty line that sets it off from the next one, while
        // the closing block has no line break after its last rule.
        QCOMPARE(OV_eClassMigration_Log::errorBlock(f, QStringLiteral("m")),
                 rule + "\r\nERROR on function:\r\n" + f + "\r\n\r\nERROR message:\r\nm\r\n" + rule + "\r\n\r\n");
        QCOMPARE(OV_eClassMigration_Log::closingBlock(), rule + "\r\nMigration finished\r\n" + rule);
        OV_eClassMigration_Log *log = OV_eClassMigration_Log::instance();
        QCOMPARE(OV_eClassMigration_Log::instance(), log);
        // Lines from an earlier test may still be in the journal, so the checks below are relative
        // to this count. Writing an empty list must leave it unchanged, and mid(before) picks out
        // just the three new lines.
        const qsizetype before = log->lines().size();
        log->writeLines({});
        QCOMPARE(log->lines().size(), before);
        log->writeLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(log->lines().mid(before), QStringList({"a", "b", "c"}));
    }

    void journalFolder()
    {
        QTemporaryDir dir;
        OV_PathSettings *paths = OV_PathSettings::instance();
        // The system path belongs to the whole process, so the old value is kept here and set
        // again in the last step.
        const QVariant old = paths->value(OV_PathSettings::SystemPath);
        OV_eClassMigration_Log *log = OV_eClassMigration_Log::instance();
        paths->setValue(OV_PathSettings::SystemPath, dir.path());
        QVERIFY(log->createLogFile());
        QVERIFY(QDir(dir.path() + QStringLiteral("/eClass_Migration")).exists());
        log->writeLine(QStringLiteral("kept"));
        const QStringList lines = log->lines();
        // Calling it again while the folder exists must succeed and leave the lines alone, so a
        // second call within a run does not lose what was written.
        QVERIFY(log->createLogFile());
        QCOMPARE(log->lines(), lines);
        // A system folder that does not exist: no folder, journal emptied.
        paths->setValue(OV_PathSettings::SystemPath, QString(dir.path() + QStringLiteral("/missing")));
        // The parent folder is not created on the way: createLogFile gives false, and the line
        // kept by the two successful calls is gone.
        QVERIFY(!log->createLogFile());
        QVERIFY(log->lines().isEmpty());
        paths->setValue(OV_PathSettings::SystemPath, old);
    }
};

IV_TEST_CLASS(TestMigrationRecords)
#include "tst_migration_records.moc"
