// The class-system manager on a small dictionary: the version rule, the
// allowed values per attribute and release, the caches, classes and their
// proxy, data types and units, and the same answers from worker threads.

#include "ClassSystemDb.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassifiationClassesModel.h"
#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "core/OV_VersionRule.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"

#include <QAbstractProxyModel>
#include <QFuture>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QStringList sortedCodes(const OV_ClassificationAttributeValueModel *model)
{
    if (!model)
        return {QStringLiteral("<none>")};
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes.append(model->data(model->index(row, 0), Qt::EditRole).toString());
    codes.sort();
    return codes;
}

} // namespace

// init() empties the tables before each test function and data row, and a test that needs data
// then calls seed(). The manager is one shared instance that outlives the tests, so seed() also
// binds it again; otherwise it could answer from caches filled by an earlier test. Attribute
// values depend on the current class, so tests that read them call enterClassK() after seed(), not
// before.
class TestClassSystemManager : public QObject
{
    Q_OBJECT
    ClassSystemDb db;
    // Error text of the set-up, empty when the database can be used. init() hands it to its guard
    // before touching any table, and cleanupTestCase() tears down only when it is empty.
    QString problem;

    OV_ClassSystemManager *manager() { return OV_ClassSystemManager::instance(); }
    // Seeds the dictionary and binds the manager to it (fresh caches).
    void seed(const QString &version = QStringLiteral("10.1"))
    {
        // The version decides which value rule the tests see: "10.1" counts as a new release,
        // "6.2" and "5.1" as old ones.
        const QString error = db.seedDictionary(version);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Comes after the rows are written, because binding drops the caches and makes the first
        // class system current.
        manager()->setConnection(db.connection);
    }
    void enterClassK()
    {
        // Binding leaves no class current, so this has to be repeated after every setConnection()
        // whose test goes on to use the class.
        manager()->setCurrentClass(db.id("S1"), db.id("K"));
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("classsys")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    void versionRule_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << "6.2" << "6.2" << false;
        QTest::newRow("minor up") << "6.3" << "6.2" << true;
        QTest::newRow("major up") << "7.0" << "6.2" << true;
        // Parts compare as numbers: 10 is greater than 6, although "10.1" sorts before "6.2" as
        // text.
        QTest::newRow("two digits") << "10.1" << "6.2" << true;
        QTest::newRow("older") << "5.1" << "6.2" << false;
        QTest::newRow("older, longer") << "5.1.4" << "6.2" << false;
        // Part by part from the left: a greater later part does not outweigh
        // a smaller earlier one.
        QTest::newRow("older major, greater minor") << "5.3" << "6.2" << false;
        QTest::newRow("lower minor of newer major") << "2.0" << "1.5" << true;
        QTest::newRow("1.5 over 2.0") << "1.5" << "2.0" << false;
        // A missing part counts as zero: "6.2" reads like 6.2.0, so neither is newer. In the next
        // row the third part is 1 against that zero, which makes 6.2.1 newer.
        QTest::newRow("trailing zero equal") << "6.2.0" << "6.2" << false;
        QTest::newRow("third part up") << "6.2.1" << "6.2" << true;
        QTest::newRow("blanks around") << " 15 " << "14" << true;
        QTest::newRow("empty version") << "" << "6.2" << false;
        QTest::newRow("empty reference") << "6.2" << "" << true;
        QTest::newRow("both empty") << "" << "" << true;
        QTest::newRow("text") << "abc" << "6.2" << false;
        // The leading 7 would beat 6, but one part that is not a plain number makes the whole
        // version unreadable, and an unreadable version is not newer.
        QTest::newRow("number with text") << "7.0beta" << "6.2" << false;
    }
    void versionRule()
    {
        QFETCH(QString, version);
        QFETCH(QString, reference);
        QFETCH(bool, newer);
        QCOMPARE(OV_ClassSystemManager::isNewerVersion(version, reference), newer);
    }

    // A valid version is made of numbers separated by single dots. A letter, a sign or a dot
    // without a number after it refuses the whole text instead of cutting it down to its readable
    // beginning.
    void versionRuleRefusesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one part") << "15" << true;
        QTest::newRow("three parts") << "1.2.3" << true;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("suffix") << "1.2a" << false;
        QTest::newRow("double dot") << "1..2" << false;
        QTest::newRow("trailing dot") << "1.2." << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("empty") << "" << false;
        // The emoji takes two UTF-16 units in a QString; the error message still has to quote it
        // whole.
        QTest::newRow("emoji") << "1.😀" << false;
    }
    void versionRuleRefusesText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(OV_VersionRule::isVersion(text), valid);
        // The reference "1.0" is valid, so whether a result comes back depends on the tested text
        // alone. isVersion() and compare() must agree on each row.
        const OV_Result<int> result = OV_VersionRule::compare(text, QStringLiteral("1.0"));
        QCOMPARE(result.has_value(), valid);
        const QString error = result.errorMessage();
        // A refusal has to quote the trimmed text right after an opening quotation mark. An empty
        // text is let off, since there is nothing to quote.
        if (!valid)
            QVERIFY2(error.contains(QLatin1Char('"') + text.trimmed()) || text.isEmpty(), qPrintable(error));
    }

    void valuesPerAttribute_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("codes");
        // Class K narrows COL to one value while the property itself has two. This difference
        // shows which source the manager used: a new release gives WAA001 only, an old one gives
        // both.
        const QStringList colourInClass {QStringLiteral("0173-1#07-WAA001")};
        const QStringList colourAll {QStringLiteral("0173-1#07-WAA001"), QStringLiteral("0173-1#07-WAA002")};
        const QStringList yesNo {QStringLiteral("CAA016"), QStringLiteral("CAA017")};
        const QStringList none {QStringLiteral("<none>")};
        QTest::newRow("new release: values of the class") << "10.1" << "COL" << colourInClass;
        // YN has no values listed for class K, so a new release falls back to the values of the
        // property and gives the same two codes as an old one.
        QTest::newRow("new release: property values when the class has none") << "10.1" << "YN" << yesNo;
        QTest::newRow("new release: no values") << "10.1" << "MAT" << none;
        QTest::newRow("old release: values of the property") << "6.2" << "COL" << colourAll;
        QTest::newRow("old release: yes/no") << "5.1" << "YN" << yesNo;
        QTest::newRow("old release: no values") << "6.2" << "MAT" << none;
        // An attribute that class K does not have gives no model, just like an attribute without
        // values; the caller cannot tell the two apart by the result.
        QTest::newRow("not in the class") << "10.1" << "NOPE" << none;
    }
    void valuesPerAttribute()
    {
        QFETCH(QString, version);
        QFETCH(QString, property);
        QFETCH(QStringList, codes);
        seed(version);
        // Has to follow seed(): binding the manager resets the current class, and the values of a
        // new release are looked up for that class.
        enterClassK();
        QCOMPARE(sortedCodes(manager()->valueModelForAttribute(ClassSystemDb::code(qPrintable(property)))), codes);
    }

    void valueModelTexts()
    {
        seed();
        enterClassK();
        OV_ClassificationAttributeValueModel *model = manager()->valueModelForAttribute(ClassSystemDb::code("COL"));
        QVERIFY(model);
        // One row, because the default release is a new one and class K allows only WAA001 of the
        // two colours.
        QCOMPARE(model->rowCount(), 1);
        // Column 0: code and translation; 1: code and name; 2: translation.
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("0173-1#07-WAA001 - rot"));
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("0173-1#07-WAA001 - red"));
        QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("rot"));
        QCOMPARE(model->valueText(QStringLiteral("0173-1#07-WAA001")), QStringLiteral("0173-1#07-WAA001 - red"));
        // WAA002 is a value of the property but not one of class K, so this model has no name for
        // it and returns the bare code.
        QCOMPARE(model->valueText(QStringLiteral("0173-1#07-WAA002")), QStringLiteral("0173-1#07-WAA002"));
        // The same model on the next call.
        QCOMPARE(manager()->valueModelForAttribute(ClassSystemDb::code("COL")), model);
    }

    // Shows that "no values" is remembered like any other answer. A row added behind the manager's
    // back stays unseen until the next setConnection(), so code that changes the dictionary has to
    // bind the manager again.
    void missingValuesStayCached()
    {
        // An old release is used because it takes its values straight from the property, which is
        // where the row inserted below goes.
        seed(QStringLiteral("6.2"));
        enterClassK();
        QVERIFY(!manager()->valueModelForAttribute(ClassSystemDb::code("MAT")));
        // Ties V2, whose code is 0173-1#07-WAA002, to MAT. After that the database does hold a
        // value for the attribute that was just answered with null.
        const QString error = db.insert(OV_ClassSystemPropertiesXValues::instance(),
                                        {{10306, QUuid::createUuid()},
                                         {10307, db.id("S1")},
                                         {10308, db.id("MAT")},
                                         {10309, db.id("V2")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!manager()->valueModelForAttribute(ClassSystemDb::code("MAT")));
        // A new binding reads again.
        manager()->setConnection(db.connection);
        // The new binding has also dropped the current class, so K is entered again before asking.
        enterClassK();
        QCOMPARE(sortedCodes(manager()->valueModelForAttribute(ClassSystemDb::code("MAT"))),
                 QStringList {QStringLiteral("0173-1#07-WAA002")});
    }

    void releaseWithoutRowIsOld()
    {
        seed(QStringLiteral("10.1"));
        QVERIFY(manager()->isNewerRelease(db.id("S1")));
        // A random id has no release row to compare, and the answer then is "old", not an error.
        QVERIFY(!manager()->isNewerRelease(QUuid::createUuid()));
    }

    void classesAndProxy()
    {
        seed();
        // The first class system is current after binding, without a class.
        QCOMPARE(manager()->currentClassSystemId(), db.id("S1"));
        QVERIFY(manager()->currentClassId().isNull());
        QVERIFY(manager()->classProperties().isEmpty());
        // The result is keyed by class code; field 10306 of an entry holds the id of the class.
        const QHash<QString, OrveloItem> classes = manager()->classesOfSystem(db.id("S1"));
        QCOMPARE(classes.size(), 2);
        QCOMPARE(classes.value(QStringLiteral("21010000")).value(10306).toUuid(), db.id("K"));
        QVERIFY(manager()->classesOfSystem(QUuid::createUuid()).isEmpty());

        QAbstractProxyModel *proxy = manager()->classProxyModel(QStringLiteral("UiClassSystemClassClass"));
        QVERIFY(proxy);
        QCOMPARE(proxy->rowCount(), 2);
        auto *source = qobject_cast<OV_ClassifiationClassesModel *>(proxy->sourceModel());
        QVERIFY(source);
        // Without sorting, the row numbers used below would depend on the order in which the
        // source model got its rows.
        proxy->sort(0);
        QCOMPARE(proxy->index(0, 0).data().toString(), QStringLiteral("21000000"));
        // Translation first, else the name.
        QCOMPARE(proxy->index(0, 1).data().toString(), QStringLiteral("Werkzeug"));
        QCOMPARE(proxy->index(1, 1).data().toString(), QStringLiteral("Drills"));
        // A role equal to a field number reads that field of the class row, here the code that
        // column 0 shows as well.
        QCOMPARE(proxy->index(1, 0).data(10310).toString(), QStringLiteral("21010000"));

        // Entering a class of the same system builds no second model.
        enterClassK();
        // Compares pointers: both field names lead to the same proxy, and entering a class of the
        // same system does not replace it. Views that already hold the proxy stay valid.
        QCOMPARE(manager()->classProxyModel(QStringLiteral("ClassificationGroupId")), proxy);
        QCOMPARE(manager()->currentClassId(), db.id("K"));
        // Loading properties alone leaves the current class as it is.
        manager()->loadClassProperties(db.id("S1"), db.id("P"));
        QCOMPARE(manager()->currentClassId(), db.id("K"));
        // classProperties() follows the last load and not currentClassId(). P has no properties,
        // so the list is empty although K, which has four, is still the current class.
        QVERIFY(manager()->classProperties().isEmpty());
    }

    // The cache's model: checking a class keeps its code; the proxy's
    // pattern matches a column's whole text.
    void classesChecked()
    {
        seed();
        auto *proxy = qobject_cast<OV_ClassifiationClassesModel_Proxy *>(
            manager()->classProxyModel(QStringLiteral("ClassificationGroupId")));
        QVERIFY(proxy);
        auto *model = qobject_cast<OV_ClassifiationClassesModel *>(proxy->sourceModel());
        QVERIFY(model);
        // Searches the source model by code, because its row order is not fixed by a sort here.
        int drills = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == QLatin1String("21010000"))
                drills = r;
        }
        QVERIFY(drills >= 0);
        const QModelIndex code = model->index(drills, 0);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QVERIFY(model->setData(code, int(Qt::Checked), Qt::CheckStateRole));
        // The checked classes are keyed by class id, so the entry does not hang on a row number.
        QCOMPARE(model->checkedClasses().keys(), QList<QUuid> {db.id("K")});
        QCOMPARE(code.data().toString(), QStringLiteral("21010000"));
        // The check is stored already but not shown: a column offers a check state only once it is
        // listed in checkColumns. Until then the role gives an invalid QVariant, and a view draws
        // no box.
        QCOMPARE(code.data(Qt::CheckStateRole), QVariant());
        model->checkColumns = {0};
        QCOMPARE(code.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The one signal comes from setData(). Changing checkColumns sends none, so a view that is
        // already showing the model is not told about it.
        QCOMPARE(changed.count(), 1);
        // Another column holds no check state.
        QVERIFY(!model->setData(model->index(drills, 1), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(model->checkedClasses().size(), 1);
        QVERIFY(model->setData(code, int(Qt::Unchecked), Qt::CheckStateRole));
        QVERIFY(model->checkedClasses().isEmpty());
        QCOMPARE(code.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(code.data().toString(), QStringLiteral("21010000"));
    }

    void classesPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("none") << "" << QStringList {"21000000", "21010000"};
        // The star stands for any rest, so "2101*" takes 21010000 and leaves 21000000 out.
        QTest::newRow("prefix") << "2101*" << QStringList {"21010000"};
        // The question mark stands for exactly one character: 210, then 0 or 1, then 0000 fits
        // both codes.
        QTest::newRow("one character") << "210?0000" << QStringList {"21000000", "21010000"};
        // Without a wildcard the pattern has to equal the whole text, so the beginning of a code
        // finds nothing.
        QTest::newRow("whole text only") << "2101" << QStringList();
        QTest::newRow("exact") << "21000000" << QStringList {"21000000"};
        // The shown name is no field of a class row.
        QTest::newRow("name") << "werkzeug" << QStringList();
    }
    void classesPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, codes);
        seed();
        auto *proxy = qobject_cast<OV_ClassifiationClassesModel_Proxy *>(
            manager()->classProxyModel(QStringLiteral("ClassificationGroupId")));
        QVERIFY(proxy);
        proxy->setWildcardPattern(pattern);
        QStringList shown;
        for (int r = 0; r < proxy->rowCount(); ++r)
            shown.append(proxy->index(r, 0).data().toString());
        shown.sort();
        // The proxy belongs to the manager and keeps its pattern after this test. It is reset
        // before the comparison, because a failing QCOMPARE leaves the function at once. The row
        // count at the end shows that both classes are back.
        proxy->setWildcardPattern(QString());
        QCOMPARE(shown, codes);
        QCOMPARE(proxy->rowCount(), 2);
    }

    void proxyByFieldName_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("found");
        QTest::newRow("group id") << "ClassificationGroupId" << true;
        QTest::newRow("class code") << "UiClassSystemClassClasscode" << true;
        QTest::newRow("class") << "UiClassSystemClassClass" << true;
        // Field names are compared with their case; a name that is not known gives a null proxy.
        QTest::newRow("other case") << "uiclasssystemclassclass" << false;
        QTest::newRow("other") << "GroupId" << false;
        QTest::newRow("empty") << "" << false;
    }
    void proxyByFieldName()
    {
        QFETCH(QString, field);
        QFETCH(bool, found);
        seed();
        QCOMPARE(manager()->classProxyModel(field) != nullptr, found);
    }

    void propertiesOfTheCurrentClass()
    {
        seed();
        enterClassK();
        // The keys are sorted first, so the check does not rest on the order of the container.
        QStringList codes = manager()->classProperties().keys();
        codes.sort();
        QCOMPARE(codes, (QStringList {ClassSystemDb::code("COL"), ClassSystemDb::code("LEN"), ClassSystemDb::code("MAT"),
                                      ClassSystemDb::code("YN")}));
        QCOMPARE(manager()->propertyLength(ClassSystemDb::code("LEN")), QStringLiteral("10"));
        QCOMPARE(manager()->propertyLength(QStringLiteral("0173-1#02-NONE")), QString());
        // Asking for another pair leaves the current class alone.
        QVERIFY(manager()->propertiesOfClass(db.id("S1"), db.id("P")).isEmpty());
        // propertiesOfClass() only answers, whereas loadClassProperties() replaces what
        // classProperties() returns. The four properties of K are therefore still there after
        // asking for P.
        QCOMPARE(manager()->classProperties().size(), 4);
    }

    void dataTypesAndUnits_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("variantType");
        QTest::newRow("double") << "REAL" << "Double" << int(QMetaType::Double);
        QTest::newRow("string") << "STR" << "String" << int(QMetaType::QString);
        QTest::newRow("bool") << "BOOL" << "Bool" << int(QMetaType::Bool);
        // The type row exists, but its code names no type the manager can map. The code itself
        // serves as the name, and the variant type is 0, which is QMetaType::UnknownType.
        QTest::newRow("invalid shows its code") << "BAD" << "NO_TYPE" << 0;
        QTest::newRow("unknown id") << "NONE" << "" << 0;
    }
    void dataTypesAndUnits()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(int, variantType);
        seed();
        const QUuid typeId = db.id(qPrintable(type));
        QCOMPARE(manager()->dataTypeName(typeId), name);
        QCOMPARE(manager()->dataTypeOf(typeId), variantType);
        QCOMPARE(manager()->unitName(db.id("U1")), QStringLiteral("mm"));
        // The id of a data type is not found among the units: the two kinds are looked up
        // separately, and an unknown id gives an empty text.
        QCOMPARE(manager()->unitName(typeId), QString());
    }

    void workersReadOnConnectionsOfTheirOwn()
    {
        seed();
        // A class written in a transaction not committed yet: a connection of
        // its own does not see it, the bound connection would.
        OV_TransactionScope scope(db.connection.eclassDatabase());
        OV_TransactionScope mainScope(db.connection.database());
        const QString error = db.insert(OV_ClassSystemClasses_Db_Object::instance(),
                                        {{10306, QUuid::createUuid()},
                                         {10307, db.id("S1")},
                                         {10308, QStringLiteral("AAA102")},
                                         {10310, QStringLiteral("21020000")},
                                         {10312, QStringLiteral("Saws")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QUuid system = db.id("S1");
        // Nothing on the main thread has asked for the classes since seed() dropped the caches, so
        // the worker has to read them itself. A call made here beforehand could answer from memory
        // and prove nothing about the connection.
        QFuture<int> worker = QtConcurrent::run([system]() {
            return int(OV_ClassSystemManager::instance()->classesOfSystem(system).size());
        });
        // Waits for the worker while both transactions are still open. Once they are ended the
        // extra class is gone, and the count would be 2 whichever connection was used.
        const int seen = worker.result();
        mainScope.fail();
        mainScope.end();
        scope.fail();
        scope.end();
        // Compared only after both scopes are ended, since a failing check returns at once. The
        // seed has two classes; 3 would mean that the worker saw "Saws".
        QCOMPARE(seen, 2);
    }

    void sameAnswersFromWorkerThreads()
    {
        seed();
        enterClassK();
        // Worker threads fill the caches first, on connections of their own.
        struct Answers
        {
            // The lists are sorted before they are stored, so operator== compares contents and not
            // the order in which a thread got its keys.
            QStringList classes;
            QStringList properties;
            QStringList colour;
            QString typeName;
            QString unit;
            bool operator==(const Answers &o) const
            {
                return classes == o.classes && properties == o.properties && colour == o.colour
                    && typeName == o.typeName && unit == o.unit;
            }
        };
        // The ids are fetched on the main thread and copied into the lambdas, so no worker reads
        // the fixture object while others run.
        const QUuid system = db.id("S1");
        const QUuid drills = db.id("K");
        const QUuid real = db.id("REAL");
        const QUuid unit = db.id("U1");
        const auto ask = [=]() {
            OV_ClassSystemManager *m = OV_ClassSystemManager::instance();
            Answers a;
            a.classes = m->classesOfSystem(system).keys();
            a.classes.sort();
            a.properties = m->propertiesOfClass(system, drills).keys();
            a.properties.sort();
            // Depends on the current class, which is shared by all threads; enterClassK() above
            // has set it before the first worker starts.
            a.colour = sortedCodes(m->valueModelForAttribute(ClassSystemDb::code("COL")));
            a.typeName = m->dataTypeName(real);
            a.unit = m->unitName(unit);
            return a;
        };
        QList<QFuture<Answers>> futures;
        // Eight workers start before the main thread asks the same questions, so reading and
        // filling the caches can overlap.
        for (int i = 0; i < 8; ++i)
            futures.append(QtConcurrent::run(ask));
        const Answers here = ask();
        QCOMPARE(here.classes, (QStringList {QStringLiteral("21000000"), QStringLiteral("21010000")}));
        QCOMPARE(here.properties.size(), 4);
        QCOMPARE(here.colour, QStringList {QStringLiteral("0173-1#07-WAA001")});
        QCOMPARE(here.typeName, QStringLiteral("Double"));
        QCOMPARE(here.unit, QStringLiteral("mm"));
        // result() blocks until its worker is done, so no worker is still reading when the manager
        // is bound again below.
        for (QFuture<Answers> &future : futures)
            QVERIFY(future.result() == here);

        // A fresh binding: the first answers come from the worker threads.
        manager()->setConnection(db.connection);
        futures.clear();
        for (int i = 0; i < 4; ++i)
            futures.append(QtConcurrent::run([=]() {
                OV_ClassSystemManager *m = OV_ClassSystemManager::instance();
                Answers a;
                a.classes = m->classesOfSystem(system).keys();
                a.classes.sort();
                a.properties = m->propertiesOfClass(system, drills).keys();
                a.properties.sort();
                a.typeName = m->dataTypeName(real);
                a.unit = m->unitName(unit);
                // After the new binding no class is current, so the colour values cannot be asked
                // for here. The earlier answer is copied to keep the comparison with "here" whole.
                a.colour = here.colour;
                return a;
            }));
        for (QFuture<Answers> &future : futures)
            QVERIFY(future.result() == here);
    }
};

IV_TEST_CLASS(TestClassSystemManager)
#include "tst_class_system_manager.moc"
