/*
 * Checks the language item, the list model and the filter proxy against fixed expectations. The
 * list behind the model is class-wide: setLanguages on one instance changes what the static
 * lookups and other instances see, and the content stays for the next test. Qt Test runs the slots
 * in declaration order, which the first test relies on, as it needs the list still empty. Most
 * later model tests therefore start by setting smallList(). A slot whose name ends in _data
 * supplies the rows for the slot of the same name.
 */
#include "TestMain.h"

#include "models/KQ_LaguageListFilterProxyModel.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/KQ_Language.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent/QtConcurrentMap>

// The language item, the class-wide language list with its lookups and the
// checkable filter over it.
class TestConcreteLanguage : public QObject
{
    Q_OBJECT

    static KQ_Language language(int id, const QString &iso, bool active = true)
    {
        // Every text is derived from the iso code but differs per field, so a mixed-up field
        // shows: "de" gives the name "de name", the native name "de native" and the code "DE".
        KQ_Language l;
        l.setId(id);
        l.setIso(iso);
        l.setName(iso + QStringLiteral(" name"));
        l.setNativeLanguageName(iso + QStringLiteral(" native"));
        l.setCountry(iso + QStringLiteral(" country"));
        l.setNativeCountry(iso + QStringLiteral(" native country"));
        l.setCode(iso.toUpper());
        l.setActive(active);
        return l;
    }

    // Row 0 is the default row, as in the built-in file.
    static QList<KQ_Language> smallList()
    {
        // The ids are deliberately out of step with the rows: 234 is in row 1, 184 in row 2 and 77
        // in row 4. Rows 0 and 3 are inactive, which leaves three rows for the filter test.
        return {language(1, "C", false), language(234, "de"), language(184, "fr"), language(300, "xx", false),
                language(77, "en")};
    }

private Q_SLOTS:
    // Runs first: the class-wide table starts empty in this process.
    void idForIsoLoadsTheBuiltInFile()
    {
        KQ_LaguageListModel model;
        QVERIFY(KQ_LaguageListModel::languageList().isEmpty());
        // The list is still empty here, so this lookup is what loads the 552 built-in rows.
        QCOMPARE(model.idForIso(QStringLiteral("de")), 234);
        QCOMPARE(model.rowCount(), 552);

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // An unknown iso code is not an error: it is appended as a new language. The new id 553
        // equals the new row count, while its zero-based row is 552.
        QCOMPARE(model.idForIso(QStringLiteral("qq-NEW")), 553);
        QCOMPARE(inserted.count(), 1);
        // Asking again finds the row just added, so the id is the same and the insert count stays
        // at 1.
        QCOMPARE(model.idForIso(QStringLiteral("qq-NEW")), 553);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 553);
        const KQ_Language added = model.getEntry(552);
        QCOMPARE(added.name(), QStringLiteral("qq-NEW"));
        QVERIFY(!added.isActive());
        QCOMPARE(KQ_LaguageListModel::rowForIso(QStringLiteral("qq-NEW")), 552);
    }

    void builtInFile()
    {
        // loadLanguages returns the file's content as a list, so this test does not depend on what
        // the class-wide list holds.
        const QList<KQ_Language> languages = KQ_LaguageListModel::loadLanguages();
        QCOMPARE(languages.size(), 552);
        // Strictly ascending ids also rule out duplicates; on failure the message is the index of
        // the later entry of the pair.
        for (int i = 1; i < languages.size(); ++i)
            QVERIFY2(languages.at(i - 1).id() < languages.at(i).id(), qPrintable(QString::number(i)));
        QCOMPARE(languages.first().iso(), QStringLiteral("C"));
        // The field holds the four letters NULL as text, not a null string.
        QCOMPARE(languages.first().nativeCountry(), QStringLiteral("NULL"));
        QSet<int> active;
        for (const KQ_Language &l : languages) {
            if (l.isActive())
                active.insert(l.id());
        }
        // Comparing whole sets also fails when an additional language is active, not just when one
        // of the three is missing.
        QCOMPARE(active, (QSet<int>{77, 184, 234}));
        const QHash<int, QString> expected{{77, "en"}, {184, "fr"}, {234, "de"}};
        for (const KQ_Language &l : languages) {
            if (expected.contains(l.id())) {
                QCOMPARE(l.iso(), expected.value(l.id()));
                QCOMPARE(l.code(), expected.value(l.id()).toUpper());
                QVERIFY(!l.name().isEmpty());
            }
        }
    }

    void isoCodeTable()
    {
        // The table is keyed by lower-case iso code and covers codes where upper-casing is not
        // enough, such as "sv" to "SE", but also "pt" to "PT".
        const QMap<QString, QString> table = KQ_LaguageListModel::isoCodeTable();
        QCOMPARE(table.size(), 11);
        QCOMPARE(table.value("sv"), QStringLiteral("SE"));
        QCOMPARE(table.value("nb"), QStringLiteral("NO"));
        QCOMPARE(table.value("pt"), QStringLiteral("PT"));
        QVERIFY(!table.contains("DE"));
    }

    void emptyList()
    {
        KQ_LaguageListModel model;
        // An emptied list stays empty for the static lookups: "de" is not found although the
        // built-in file has it, so they do not load the file the way idForIso does.
        model.setLanguages({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(KQ_LaguageListModel::rowForIso("de"), -1);
        QCOMPARE(KQ_LaguageListModel::isoForId(234), QString());
        QCOMPARE(KQ_LaguageListModel::codeForId(234), QString());
        // A row outside the list yields a default language, recognisable by its id -1.
        QCOMPARE(model.getEntry(0).id(), -1);
    }

    void lookups_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("code");
        QTest::newRow("de") << 234 << "de" << "DE";
        QTest::newRow("en, last row") << 77 << "en" << "EN";
        // Searching by id skips row 0, so id 1 gives empty strings although smallList() contains
        // it. Searching by iso code does not skip it: rowForIso("C") is 0.
        QTest::newRow("row 0 is never found") << 1 << "" << "";
        QTest::newRow("unknown id") << 999 << "" << "";
    }
    void lookups()
    {
        QFETCH(int, id);
        QFETCH(QString, iso);
        QFETCH(QString, code);
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        QCOMPARE(KQ_LaguageListModel::isoForId(id), iso);
        QCOMPARE(KQ_LaguageListModel::codeForId(id), code);
        QCOMPARE(KQ_LaguageListModel::rowForIso("C"), 0);
        QCOMPARE(KQ_LaguageListModel::rowForIso("fr"), 2);
        // The iso search is case-sensitive, so "FR" misses the row that "fr" finds.
        QCOMPARE(KQ_LaguageListModel::rowForIso("FR"), -1);
    }

    void data_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        // The display text is the iso code, a space and the native name: "de" and "de native" give
        // "de de native".
        QTest::newRow("display") << 0 << QVariant("de de native");
        QTest::newRow("bcp47") << 356 << QVariant("de");
        QTest::newRow("transenabled") << 357 << QVariant();
        QTest::newRow("language name") << 358 << QVariant("de name");
        QTest::newRow("native language name") << 359 << QVariant("de native");
        QTest::newRow("country") << 360 << QVariant("de country");
        QTest::newRow("native country") << 361 << QVariant("de native country");
        // These numbers are model roles, not the field ids of KQ_Language, though the ranges
        // overlap: 362 is the language id as a role but the country as a field.
        QTest::newRow("language id") << 362 << QVariant(234);
        QTest::newRow("other role") << 363 << QVariant();
    }
    void data()
    {
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        QCOMPARE(model.data(model.index(1, 0), role), expected);
        // The list has rows 0 to 4, so row 5 is the first one past the end.
        QVERIFY(!model.data(model.index(5, 0), role).isValid());
        QVERIFY(!model.data(QModelIndex(), role).isValid());
    }

    void setData_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("bcp47") << 356 << true;
        QTest::newRow("language name") << 358 << true;
        QTest::newRow("native country") << 361 << true;
        QTest::newRow("transenabled") << 357 << false;
        QTest::newRow("language id") << 362 << false;
        QTest::newRow("display") << 0 << false;
    }
    void setData()
    {
        QFETCH(int, role);
        QFETCH(bool, accepted);
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex index = model.index(1, 0);
        QCOMPARE(model.setData(index, QStringLiteral("new"), role), accepted);
        // A refused write must stay silent, so views are told only about real changes.
        QCOMPARE(changed.count(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(model.data(index, role).toString(), QStringLiteral("new"));
            QCOMPARE(changed.first().at(0).toModelIndex(), index);
            // An empty role list tells views that any role may have changed. That matters here
            // because the display text is built from other fields and changes along with them.
            QVERIFY(changed.first().at(2).value<QList<int>>().isEmpty());
        }
        QVERIFY(!model.setData(model.index(5, 0), QStringLiteral("x"), 358));
        QVERIFY(!model.setData(QModelIndex(), QStringLiteral("x"), 358));
    }

    void setQmlDataByRoleName()
    {
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        QCOMPARE(model.roleNames().size(), 7);
        QCOMPARE(model.roleNames().value(356), QByteArray("bcp47"));
        // The role is given by name and translated to its number; an unknown name or a row outside
        // the list makes the call return false.
        QVERIFY(model.setQmlData(2, QStringLiteral("Französisch"), QStringLiteral("languagename")));
        QCOMPARE(model.getEntry(2).name(), QStringLiteral("Französisch"));
        QVERIFY(!model.setQmlData(2, QStringLiteral("x"), QStringLiteral("nosuchrole")));
        QVERIFY(!model.setQmlData(99, QStringLiteral("x"), QStringLiteral("languagename")));

        // The slots are reachable through the meta-object system.
        KQ_Language entry;
        // invokeMethod returns false if the method name or the argument types do not match, so
        // renaming the slot or changing its signature fails here rather than at a caller that uses
        // it by name.
        QVERIFY(QMetaObject::invokeMethod(&model, "getEntry", Q_RETURN_ARG(KQ_Language, entry), Q_ARG(int, 1)));
        QCOMPARE(entry.iso(), QStringLiteral("de"));
    }

    void matchById()
    {
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        // The search covers the whole list even though the start index is invalid. The base class
        // match would take row and column -1 from such an index and find nothing.
        const QModelIndexList found = model.match(QModelIndex(), 362, 184, 5);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().row(), 2);
        QVERIFY(model.match(QModelIndex(), 362, 12345).isEmpty());
    }

    void addLanguageAndInsertRows()
    {
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Duplicates are recognised by iso code, not by id: 400 is a new id, but "de" is already
        // listed, so nothing is inserted.
        model.addLanguage(language(400, "de"));
        QCOMPARE(inserted.count(), 0);
        model.addLanguage(language(401, "it"));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(KQ_LaguageListModel::rowForIso("it"), 5);
        QCOMPARE(KQ_LaguageListModel::isoForId(401), QStringLiteral("it"));

        // Inserted rows are empty languages; the rows behind them move on.
        QVERIFY(model.insertRows(-3, 2));
        QCOMPARE(inserted.count(), 2);
        // Argument 1 of rowsInserted is the first new row; the requested row -3 was pulled up to
        // 0. The two new rows push "it" from row 5 to row 7.
        QCOMPARE(inserted.last().at(1).toInt(), 0);
        QCOMPARE(model.getEntry(0).id(), -1);
        QCOMPARE(model.getEntry(1).id(), -1);
        QCOMPARE(KQ_LaguageListModel::rowForIso("it"), 7);
        // A row past the end is pulled back to it: with 8 rows in the list, the new one becomes
        // row 8.
        QVERIFY(model.insertRows(100, 1));
        QCOMPARE(model.getEntry(model.rowCount() - 1).id(), -1);
        QCOMPARE(model.getEntry(-1).id(), -1);
    }

    void concurrentIdForIso()
    {
        // Filling the list first makes "zz-par" unknown again and leaves the threads to race only
        // for the append.
        KQ_LaguageListModel::instance()->setLanguages(smallList());
        const QList<int> runs(32, 0);
        // All 32 calls ask for the same unknown code. Searching and appending must act as one
        // step, or two threads could both miss the code and add it twice; one distinct id and one
        // row show that they do.
        const QList<int> ids = QtConcurrent::blockingMapped(runs, [](int) {
            return KQ_LaguageListModel::instance()->idForIso(QStringLiteral("zz-par"));
        });
        QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), 1);
        int rows = 0;
        for (const KQ_Language &l : KQ_LaguageListModel::languageList())
            rows += l.iso() == QLatin1String("zz-par") ? 1 : 0;
        QCOMPARE(rows, 1);
    }

    void filterProxy()
    {
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        KQ_LaguageListFilterProxyModel proxy;
        // Without a source model the search has to come back empty instead of reaching for a model
        // that is not there.
        QVERIFY(proxy.match(QModelIndex(), 362, 234).isEmpty());
        proxy.setSourceModel(&model);
        // Inactive rows and the default row "C" are hidden.
        QCOMPARE(proxy.rowCount(), 3);
        QStringList shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
            shown << proxy.index(row, 0).data(356).toString();
        // The source order is kept: proxy rows 0, 1 and 2 are source rows 1, 2 and 4.
        QCOMPARE(shown, (QStringList{"de", "fr", "en"}));

        // Checked languages are held by their code, "DE", not by the iso code "de".
        proxy.setCheckedLanguages({"DE"});
        const QModelIndex de = proxy.index(0, 0);
        QCOMPARE(de.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(proxy.flags(de) & Qt::ItemIsUserCheckable);

        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        // For a check state setData returns false even though the tick is stored, so success is
        // read from the signal and from checkedLanguages().
        QVERIFY(!proxy.setData(proxy.index(1, 0), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        QStringList checked = proxy.checkedLanguages();
        // Sorted because the test does not rely on the order of the returned list.
        checked.sort();
        QCOMPARE(checked, (QStringList{"DE", "FR"}));
        QVERIFY(!proxy.setData(de, int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(proxy.checkedLanguages(), QStringList{"FR"});

        const QModelIndexList found = proxy.match(QModelIndex(), 362, 77);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().data(356).toString(), QStringLiteral("en"));
    }

    // The root is no language: it has no check mark and cannot be ticked,
    // and the proxy keeps the model rules through ticks.
    void filterRootIsNoLanguage()
    {
        KQ_LaguageListModel model;
        model.setLanguages(smallList());
        KQ_LaguageListFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // The tester checks the proxy when created and again on its signals, so it stays alive
        // during the ticks below and reports broken model rules as test failures.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(proxy.flags(QModelIndex()) & Qt::ItemIsUserCheckable, Qt::ItemFlags());
        QVERIFY(!proxy.data(QModelIndex(), Qt::CheckStateRole).isValid());
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        // The return value says nothing here, as it is false for a successful tick too; the signal
        // count and the checked list decide.
        proxy.setData(QModelIndex(), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(changed.count(), 0);
        QVERIFY(proxy.checkedLanguages().isEmpty());
        proxy.setData(proxy.index(0, 0), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(proxy.checkedLanguages(), QStringList{"DE"});
    }

    // ---- the language item ----
    void languageDefaults()
    {
        const KQ_Language l;
        QCOMPARE(l.id(), -1);
        QVERIFY(!l.isActive());
        QCOMPARE(l.iso(), QString());
        // Field 364 joins the native name and the iso code with a space, so two empty parts leave
        // just that space.
        QCOMPARE(l.value(364), QVariant(QStringLiteral(" ")));
    }

    void languageFields_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("expected");
        // Values are converted to the type of the field: the text "42" reads back as the number
        // 42, and 1 as true in the next row.
        QTest::newRow("id") << 356 << QVariant("42") << true << QVariant(42);
        QTest::newRow("active") << 357 << QVariant(1) << true << QVariant(true);
        QTest::newRow("iso") << 358 << QVariant("pt-MO") << true << QVariant("pt-MO");
        QTest::newRow("code") << 359 << QVariant("PT") << true << QVariant("PT");
        QTest::newRow("name") << 360 << QVariant("Portuguese") << true << QVariant("Portuguese");
        QTest::newRow("native name") << 361 << QVariant("português") << true << QVariant("português");
        QTest::newRow("country") << 362 << QVariant("Macao") << true << QVariant("Macao");
        QTest::newRow("native country") << 363 << QVariant("Macau") << true << QVariant("Macau");
        // Field 364 is computed from other fields, so a write is refused and the old value still
        // reads back.
        QTest::newRow("read-only 364") << 364 << QVariant("x") << false << QVariant(" ");
        QTest::newRow("outside") << 365 << QVariant("x") << false << QVariant();
        QTest::newRow("built-in flag field") << 309 << QVariant(true) << false << QVariant();
    }
    void languageFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QVariant, expected);
        KQ_Language l;
        QCOMPARE(l.setValue(fieldId, written), accepted);
        QCOMPARE(l.value(fieldId), expected);
    }

    void languageSharing()
    {
        KQ_Language a = language(234, "de");
        KQ_Language copy = a;
        // Copies share one record until one of them is written; setName then gives the copy its
        // own record and leaves the original's name alone.
        QVERIFY(copy.sharesRecordWith(a));
        copy.setName(QStringLiteral("German"));
        QVERIFY(!copy.sharesRecordWith(a));
        QCOMPARE(a.name(), QStringLiteral("de name"));

        KQ_Language b;
        b = a;
        QCOMPARE(b.iso(), QStringLiteral("de"));
        QCOMPARE(b.displayText(), QStringLiteral("de de native"));
        // The order is the reverse of displayText(): native name first, then the iso code.
        QCOMPARE(b.value(364).toString(), QStringLiteral("de native de"));
        // Here the source of the assignment is written instead of the copy, and b must keep "de"
        // all the same.
        a.setIso(QStringLiteral("at"));
        QCOMPARE(b.iso(), QStringLiteral("de"));

        a.setNew(true);
        QVERIFY(a.isNew());
        // The new state is reachable through isNew() only; field 309 stays invalid even when it is
        // set.
        QVERIFY(!a.value(309).isValid());
        QCOMPARE(KQ_Language::columnTitles().size(), 8);
        QCOMPARE(KQ_Language::columnTitles().value(363), QStringLiteral("Native language Country"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below;
// otherwise its meta-object code would be missing at link time.
IV_TEST_CLASS(TestConcreteLanguage)
#include "tst_concrete_language.moc"
