/*
 * Checks the assortment, country, flag, view and expert search models with rows built in memory.
 * Each slot makes its own model, so no slot depends on another having run. Expert searches are
 * followed along two paths: saved to JSON in a temporary folder and loaded back through the model,
 * and split in memory into a direct and a joined part. The data slots hold the cases, and the slot
 * of the same name runs once for each row.
 */
#include "TestMain.h"

#include "core/items/ExpertSearchDef.h"
#include "models/ExpertSearchDefModel.h"
#include "models/OV_AssortmentItemCache.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_AssortmentPublishProxyModel.h"
#include "models/OV_Country_Model.h"
#include "models/OV_FlagEntriesModel.h"
#include "models/OV_ViewDefinitionModel.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each call draws a new random id, so two assortments with equal texts still count as different
// ones.
Orvelo_Assortment assortment(const QString &gln, const QString &name)
{
    Orvelo_Assortment a;
    a.setId(QUuid::createUuid());
    a.setGln(gln);
    a.setName(name);
    return a;
}

// Without a foreign table the condition belongs to "Article" and its foreign table name stays
// empty. With one, both name fields get it: "Prices" is set as table name and as foreign table
// name.
ExpertSearchDefEntry condition(const QString &field, int op, const QVariant &value,
                               const QString &foreignTable = QString())
{
    ExpertSearchDefEntry e;
    e.setValue(ExpertSearchDefEntry::FieldFieldName, field);
    e.setValue(ExpertSearchDefEntry::FieldTableName, foreignTable.isEmpty() ? QStringLiteral("Article") : foreignTable);
    e.setValue(ExpertSearchDefEntry::FieldOperator, op);
    e.setValue(ExpertSearchDefEntry::FieldValue, value);
    e.setValue(ExpertSearchDefEntry::FieldForeignTableName, foreignTable);
    return e;
}

} // namespace

class ControllerModelsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The comparison is exact: other case or a space at either end makes it a different GLN, and
    // the row stays visible.
    void publishFilterHidesOnlyExactPool_data()
    {
        QTest::addColumn<QString>("gln");
        QTest::addColumn<bool>("shown");
        QTest::newRow("POOL") << "POOL" << false;
        QTest::newRow("pool") << "pool" << true;
        QTest::newRow(" POOL") << " POOL" << true;
        QTest::newRow("POOL ") << "POOL " << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("GLN") << "4012345000009" << true;
    }
    void publishFilterHidesOnlyExactPool()
    {
        QFETCH(QString, gln);
        QFETCH(bool, shown);
        OV_AssortmentModel source;
        // "Zulu" has a GLN that is not filtered, so one row remains even when the tested one is
        // hidden.
        source.resetRows({assortment(QStringLiteral("A-1"), QStringLiteral("Zulu")), assortment(gln, QStringLiteral("Tested"))});
        OV_AssortmentPublishProxyModel proxy;
        // Attached before the source is set, so the tester also watches the change of source.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        // Neither a pattern nor a column changes the filter.
        proxy.setFilterFixedString(QStringLiteral("no such text"));
        QCOMPARE(proxy.rowCount(), shown ? 2 : 1);
        proxy.sort(1, Qt::AscendingOrder);
        // Row 0 checks filter and sorting together. "Tested" was added second but sorts before
        // "Zulu"; if it is filtered out, "Zulu" moves up to row 0.
        QCOMPARE(proxy.index(0, 1).data().toString(), shown ? QStringLiteral("Tested") : QStringLiteral("Zulu"));
    }

    void publishFilterWithoutSourceAcceptsAll()
    {
        // With no source model set, asking for the row count must simply give 0.
        OV_AssortmentPublishProxyModel proxy;
        QCOMPARE(proxy.rowCount(), 0);
    }

    void cacheKeepsHundredMostRecent()
    {
        // Counts the calls of the loader below, which is how the test tells a cache hit from a
        // miss.
        int reads = 0;
        QHash<QUuid, QString> stored;
        // The list keeps the order of creation, which the hash does not; the test needs that order
        // to know which entry is the oldest.
        QList<QUuid> ids;
        for (int i = 0; i < 101; ++i) {
            ids.append(QUuid::createUuid());
            stored.insert(ids.last(), QStringLiteral("Sortiment %1 ✓").arg(i));
        }
        // The loader captures by reference, so it sees the rename made in stored further down. It
        // returns false for an unknown id and leaves out untouched.
        OV_AssortmentItemCache cache([&](const QUuid &id, Orvelo_Assortment *out) {
            ++reads;
            if (!stored.contains(id))
                return false;
            out->setId(id);
            out->setName(stored.value(id));
            return true;
        });

        for (int i = 0; i < 100; ++i)
            QCOMPARE(cache.assortment(ids.at(i))->name(), stored.value(ids.at(i)));
        // One hundred different ids, so one hundred misses, and nothing has been dropped yet.
        QCOMPARE(reads, 100);
        QCOMPARE(cache.size(), 100);
        // Known ids are not read again; the lookup makes ids[0] the newest.
        QVERIFY(cache.assortment(ids.at(0)));
        QCOMPARE(reads, 100);
        // The 101st drops the least recently used: ids[1], not ids[0].
        QVERIFY(cache.assortment(ids.at(100)));
        QCOMPARE(reads, 101);
        QCOMPARE(cache.size(), 100);
        // contains() must not load anything: the count is 101 before these two calls and 102 after
        // the one lookup that follows them.
        QVERIFY(cache.contains(ids.at(0)));
        QVERIFY(!cache.contains(ids.at(1)));
        // ids[1] was dropped, so this lookup reads it again. The cache is full, which pushes out
        // ids[2], by now the oldest.
        QVERIFY(cache.assortment(ids.at(1)));
        QCOMPARE(reads, 102);

        // An unknown id is read each time and never cached.
        const QUuid unknown = QUuid::createUuid();
        QVERIFY(!cache.assortment(unknown));
        QVERIFY(!cache.assortment(unknown));
        // Two failed lookups add two reads to 102. A remembered failure would have left the count
        // at 103.
        QCOMPARE(reads, 104);

        // Emptied: the next lookup reads the (renamed) assortment again.
        stored[ids.at(0)] = QStringLiteral("Umbenannt");
        // ids[0] is still cached at this point, so without clear() the lookup would return the old
        // name.
        cache.clear();
        QCOMPARE(cache.assortment(ids.at(0))->name(), QStringLiteral("Umbenannt"));
    }

    void countryModelColumns()
    {
        OV_Country_Model model;
        OV_CountryObject de;
        de.setValue(OV_CountryObject::FieldId, 49);
        de.setValue(OV_CountryObject::FieldIso2, QStringLiteral("DE"));
        de.setValue(OV_CountryObject::FieldCountryName, QStringLiteral("Deutschland"));
        model.resetRows({de});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Country Code"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Country"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("DE"));
        // Column 2 lies past the two columns that columnCount() reports, yet it still answers with
        // the id. Callers can thus reach the key without a view showing it.
        QCOMPARE(model.data(model.index(0, 2)).toInt(), 49);
        // A field number used as role picks the field by itself: column 0 shows the ISO code but
        // gives the country name here.
        QCOMPARE(model.data(model.index(0, 0), OV_CountryObject::FieldCountryName).toString(),
                 QStringLiteral("Deutschland"));
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void flagModelColumns()
    {
        OV_FlagEntriesModel model;
        OV_FlagEntry flag;
        const QUuid id = QUuid::createUuid();
        flag.setId(id);
        flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("Neu"));
        flag.setDescription(QStringLiteral("Neuheit 🆕"));
        flag.setValue(OV_FlagEntry::FieldActive, true);
        model.insertRow(0, flag, false);
        QCOMPARE(model.columnCount(), 2);
        // 357 and 358 are field numbers; the headers must come from the titles that the entry
        // class keeps under them.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), OV_FlagEntry::fieldTitles().value(357));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), OV_FlagEntry::fieldTitles().value(358));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Neuheit 🆕"));
        // Columns 2 and 3 are beyond the two shown ones and give the id and the active state.
        QCOMPARE(model.data(model.index(0, 2)).toUuid(), id);
        QCOMPARE(model.data(model.index(0, 3)).toBool(), true);
    }

    void viewModelNameEditable()
    {
        OV_ViewDefinitionModel model;
        OV_ViewDefinition view;
        view.setName(QStringLiteral("default"));
        model.resetRows({view});
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        // Unlike the country model, this one allows editing, and the edit has to arrive in the
        // model's own rows.
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("Meine Ansicht")));
        QCOMPARE(model.rows.first().name(), QStringLiteral("Meine Ansicht"));
    }

    void expertSearchFileRoundTrip()
    {
        // The folder and everything in it are removed when dir goes out of scope, so the slot
        // needs no cleanup of its own.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("itemVltSearchDef.json"));
        ExpertSearchDef search;
        search.setName(QStringLiteral("Medien ohne Bild – 日本"));
        // This condition sets a date, a foreign table and the optional fields, while the "EAN" one
        // leaves them unset. The file then shows both forms.
        ExpertSearchDefEntry date = condition(QStringLiteral("GUELTIGKEITSBEGINN"), ExpertSearchDefEntry::OpGreater,
                                              QDate(2025, 2, 28), QStringLiteral("Prices"));
        const QUuid notIn = QUuid::createUuid();
        date.setValue(ExpertSearchDefEntry::FieldNotInAssortment, notIn);
        date.setValue(ExpertSearchDefEntry::FieldOrOperator, true);
        date.setValue(ExpertSearchDefEntry::FieldLevel, 2);
        search.setEntries({condition(QStringLiteral("EAN"), ExpertSearchDefEntry::OpContains, QStringLiteral("%40%")), date});
        search.setFlagEntries({condition(QStringLiteral("Flag"), ExpertSearchDefEntry::OpEqual, QStringLiteral("Neu"))});
        // A search without name or conditions is saved too, and must come back as a row of its own
        // instead of being skipped.
        ExpertSearchDef unnamed;
        QVERIFY(saveExpertSearchDefs(path, {search, unnamed}));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read with plain Qt JSON first. A mistake made alike in saving and loading
        // would cancel out in a pure round trip.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QCOMPARE(root.value("version").toString(), QStringLiteral("1.0"));
        const QJsonArray entries = root.value("entries").toArray();
        QCOMPARE(entries.size(), 2);
        const QJsonArray conditions = entries.at(0).toObject().value("entries").toArray();
        const QJsonObject first = conditions.at(0).toObject();
        QCOMPARE(first.value("dataDefId").toString(), QStringLiteral("ExpertSearchDefEntry"));
        QCOMPARE(first.value("version").toString(), QStringLiteral("1.0"));
        // The operator is stored as a number, 7 for OpContains, so renumbering the enum would
        // change the meaning of files already saved.
        QCOMPARE(first.value("Operator").toInt(), 7);
        // Unset fields are left out of the object altogether and not written as null.
        QVERIFY(!first.contains("InAssortment"));
        QVERIFY(!first.contains("NotInAssortment"));
        const QJsonObject second = conditions.at(1).toObject();
        // Dates are written as ISO text and ids without braces; the loaded search must turn both
        // back into the same date and id.
        QCOMPARE(second.value("Value").toString(), QStringLiteral("2025-02-28"));
        QCOMPARE(second.value("NotInAssortment").toString(), notIn.toString(QUuid::WithoutBraces));
        QCOMPARE(second.value("OrOperator").toBool(), true);

        ExpertSearchDefModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.load(path);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(model.data(model.index(0, 0)).toString(), search.name());
        QCOMPARE(model.data(model.index(1, 0)).toString(), QString());
        // A copy, so it stays usable after the later loads have emptied the model.
        const ExpertSearchDef loaded = model.rows.first();
        QCOMPARE(loaded.entries().size(), 2);
        QCOMPARE(loaded.entries().at(1).value(ExpertSearchDefEntry::FieldValue).toDate(), QDate(2025, 2, 28));
        QCOMPARE(loaded.entries().at(1).value(ExpertSearchDefEntry::FieldNotInAssortment).toUuid(), notIn);
        // Flag conditions of a file are dropped when it is read.
        QVERIFY(loaded.flagEntries().isEmpty());

        // A file that is no JSON, or none at all, leaves the model empty.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
        file.close();
        // The two rows loaded before must be gone after the failed load, not kept.
        model.load(path);
        QCOMPARE(model.rowCount(), 0);
        model.load(dir.filePath(QStringLiteral("missing.json")));
        QCOMPARE(model.rowCount(), 0);
        // Saving does not create missing folders; it returns false.
        QVERIFY(!model.save(dir.filePath(QStringLiteral("no/such/folder/x.json"))));
    }

    void expertSearchSplit_data()
    {
        QTest::addColumn<QList<ExpertSearchDefEntry>>("conditions");
        QTest::addColumn<QList<int>>("directOps");
        QTest::addColumn<QList<int>>("joinedOps");
        using E = ExpertSearchDefEntry;
        // In these rows a negated condition on a foreign table goes to the joined part with its
        // operator turned positive: OpNotEqual becomes OpEqual, OpNotContains becomes OpContains.
        // A negated condition on the article itself and an unnegated one on a foreign table both
        // stay direct.
        QTest::newRow("not equal on media goes joined, turned equal")
            << QList<E>{condition("EAN", E::OpContains, "%"), condition("DOKUMENTART", E::OpNotEqual, "X", "Medien")}
            << QList<int>{E::OpContains} << QList<int>{E::OpEqual};
        QTest::newRow("greater on prices stays direct")
            << QList<E>{condition("PREIS", E::OpGreater, "10", "Prices")} << QList<int>{E::OpGreater} << QList<int>{};
        QTest::newRow("not contains on article column stays direct")
            << QList<E>{condition("EAN", E::OpNotContains, "4")} << QList<int>{E::OpNotContains} << QList<int>{};
        QTest::newRow("all joined: empty direct part")
            << QList<E>{condition("QUELLE", E::OpNotContains, "a", "Medien"), condition("PriceType", E::OpNotEqual, "b", "Prices")}
            << QList<int>{} << QList<int>{E::OpContains, E::OpEqual};
    }
    void expertSearchSplit()
    {
        QFETCH(QList<ExpertSearchDefEntry>, conditions);
        QFETCH(QList<int>, directOps);
        QFETCH(QList<int>, joinedOps);
        using E = ExpertSearchDefEntry;
        ExpertSearchDef search;
        // A split of earlier conditions must not survive new ones.
        search.setEntries({condition("EAN", E::OpEqual, "1"), condition("QUELLE", E::OpNotEqual, "x", "Medien")});
        // Both parts are read before the conditions change, so a split kept from here would be
        // noticed. In the first data row it would show OpEqual as the direct operator where
        // OpContains is expected.
        QCOMPARE(search.directPart().entries().size(), 1);
        QCOMPARE(search.joinedPart().entries().size(), 1);
        search.setEntries(conditions);
        // Reduces a part to its operators in order, so one comparison covers number, order and
        // operator of the conditions.
        const auto ops = [](const ExpertSearchDef &part) {
            QList<int> result;
            for (const ExpertSearchDefEntry &e : part.entries())
                result << e.value(ExpertSearchDefEntry::FieldOperator).toInt();
            return result;
        };
        const ExpertSearchDef direct = search.directPart();
        const ExpertSearchDef joined = search.joinedPart();
        QCOMPARE(ops(direct), directOps);
        QCOMPARE(ops(joined), joinedOps);
        // The mark must be right even when a part is empty, as the direct one is in the last data
        // row.
        QVERIFY(!direct.isJoinedPart());
        QVERIFY(joined.isJoinedPart());
        // The search's own conditions keep their operators.
        QCOMPARE(search.entries().size(), conditions.size());
        for (int i = 0; i < conditions.size(); ++i)
            QCOMPARE(search.entries().at(i).value(ExpertSearchDefEntry::FieldOperator),
                     conditions.at(i).value(ExpertSearchDefEntry::FieldOperator));
    }
};

IV_TEST_CLASS(ControllerModelsTest)
#include "tst_controller_models.moc"
