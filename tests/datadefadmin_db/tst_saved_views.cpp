/*
 * Tests how OV_ViewDefinitionModel stores views in a real database table. One connection and one
 * table serve the whole class, and init empties the table before each test. The tests load the
 * model with a built-in view as row 0, which is not in the table, so stored views start at row 1.
 * Results are checked by reading the table directly or by loading a fresh model, so a change that
 * stayed in memory cannot pass as stored.
 */
#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "TestMain.h"

#include "db/tables/OV_UserDefinedViews_Db_Object.h"
#include "models/OV_ViewDefinitionModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The description differs from the id by the added mark, so the round trip can tell whether both
// fields were stored.
OV_DataDefItemPtr savedViewLayout(const QStringList &columns)
{
    OV_DataDefItemPtr root(new OV_DataDefItem);
    root->setDataDef(QStringLiteral("article"));
    for (const QString &column : columns) {
        OV_DataDefItemPtr node(new OV_DataDefItem);
        node->setDataDef(column);
        node->setDescription(column + QStringLiteral(" ✓"));
        // The local pointer ends with each pass of the loop; from here on the tree keeps the node
        // alive.
        root->appendChild(OV_TreeItemPtr(node.data()));
    }
    return root;
}

// Has no layout and is never inserted into the table, which is why a loaded model has one row more
// than the table.
OV_ViewDefinition builtinView()
{
    OV_ViewDefinition view;
    view.setName(QStringLiteral("default"));
    return view;
}

} // namespace

class TestSavedViews : public QObject
{
    Q_OBJECT
private:
    // Members are destroyed in reverse order, so the connection goes before the fixture it was
    // opened from.
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    // Points to the shared instance. It is set in initTestCase and not deleted here.
    OV_UserDefinedViews_Db_Object *table = nullptr;

    // Counts in the table itself, so neither the built-in view nor rows known only to a model are
    // included.
    int storedRows()
    {
        return table->select(QVariantList()).size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty string means no problem; the fixture is asked for its problem only when setUp
        // fails.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("views")) ? QString() : fixture.problem());
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
        table = OV_UserDefinedViews_Db_Object::instance();
        table->setConnection(connection);
        const QString error = TableTestSupport::createTable(*table, connection.database());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase()
    {
        // Closed first, so that this connection is no longer open when the fixture is taken down.
        connection.close();
        fixture.tearDown();
    }
    // Qt Test calls this before every test function and again for every data row, so each starts
    // with no stored views. The check expects exec to return an empty text on success.
    void init()
    {
        QVERIFY(BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ")
                                                                + fixture.dialect().quote(QStringLiteral("UserDefinedViews")))
                    .isEmpty());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("plain") << "Preise" << QStringList{"EAN", "PREIS", "WAEHRUNG"};
        QTest::newRow("emoji and scripts") << "Ansicht 🚀 名称 الاسم"
                                           << QStringList{"Größe 📦", "名称", "الاسم"};
        // Quotes, a semicolon, a tab and a line break have to come back unchanged, which would
        // fail if text were put into a statement without escaping or binding.
        QTest::newRow("quotes and controls") << "O'Brien \"x\" \t;--" << QStringList{"A'B", "C\"D", "E\nF"};
        QTest::newRow("no columns") << "leer" << QStringList{};
    }
    // Uses three models in turn: the first stores a view, the second reads it and changes its
    // layout in place, and the third shows whether that change reached the table.
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, columns);
        OV_ViewDefinitionModel model;
        QVERIFY(model.loadViews(builtinView()));
        QCOMPARE(model.rowCount(), 1);
        OV_ViewDefinition view;
        view.setName(name);
        QVERIFY2(model.insertRow(model.rowCount(), view, true), qPrintable(model.lastError));
        // The row is stored before any layout is given.
        QCOMPARE(storedRows(), 1);
        QVERIFY(!table->select(QVariantList()).first().layout());

        OV_DataDefItemPtr layout = savedViewLayout(columns);
        // There is no separate save step: setData has to write the row at once, because the next
        // model reads it straight from the table. The local pointer keeps the layout alive
        // meanwhile.
        QVERIFY(model.setData(model.index(1, 0), QVariant::fromValue(layout.data()), OV_ViewDefinition::FieldLayout));
        QVERIFY2(model.lastError.isEmpty(), qPrintable(model.lastError));

        OV_ViewDefinitionModel reloaded;
        QVERIFY(reloaded.loadViews(builtinView()));
        QCOMPARE(reloaded.rowCount(), 2);
        const OV_ViewDefinition &read = reloaded.rows.at(1);
        QCOMPARE(read.name(), name);
        QCOMPARE(read.id(), view.id());
        QCOMPARE(read.columnNames(), columns);
        // The row without columns has no first item to ask for.
        if (!columns.isEmpty())
            QCOMPARE(read.layout()->childItems().first()->description(), columns.first() + QStringLiteral(" ✓"));

        // A change made in place to the shown layout is written when the
        // layout is written back.
        OV_DataDefItem *shown = reloaded.index(1, 0).data(OV_ViewDefinition::FieldLayout).value<OV_DataDefItem *>();
        QVERIFY(shown);
        OV_DataDefItemPtr extra(new OV_DataDefItem);
        extra->setDataDef(QStringLiteral("HERSTELLER"));
        shown->appendChild(OV_TreeItemPtr(extra.data()));
        // Hands back the very pointer the model gave out. It still has to be written, although the
        // model sees no new address.
        QVERIFY(reloaded.setData(reloaded.index(1, 0), QVariant::fromValue(shown), OV_ViewDefinition::FieldLayout));
        OV_ViewDefinitionModel third;
        QVERIFY(third.loadViews(builtinView()));
        // EAN, PREIS, WAEHRUNG becomes the same three with HERSTELLER last; the view without
        // columns ends up with HERSTELLER alone.
        QCOMPARE(third.rows.at(1).columnNames(), columns + QStringList{"HERSTELLER"});
    }

    void duplicateNameIsNotStored()
    {
        OV_ViewDefinitionModel model;
        QVERIFY(model.loadViews(builtinView()));
        OV_ViewDefinition first;
        first.setName(QStringLiteral("Doppelt"));
        QVERIFY(model.insertRow(1, first, true));
        // Set up after the first insert, so it counts only the errors of the second.
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        OV_ViewDefinition second;
        second.setName(QStringLiteral("Doppelt"));
        QVERIFY(!model.insertRow(2, second, true));
        // The built-in view and the first "Doppelt"; the refused row must not stay in the model
        // either.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(storedRows(), 1);
    }

    void deletingAViewRemovesItsRow()
    {
        OV_ViewDefinitionModel model;
        QVERIFY(model.loadViews(builtinView()));
        for (const char *name : {"eins", "zwei"}) {
            OV_ViewDefinition view;
            view.setName(QString::fromLatin1(name));
            QVERIFY(model.insertRow(model.rowCount(), view, true));
        }
        QCOMPARE(storedRows(), 2);
        // The row is looked up by name, since the built-in view shifts the model's rows against
        // those of the table.
        QVERIFY(model.removeRows(model.rowOfName("eins"), 1));
        QCOMPARE(storedRows(), 1);
        QCOMPARE(table->select(QVariantList()).first().name(), QStringLiteral("zwei"));
    }

    // A layout set on row 0 shows in the model but adds no row to the table. The result of setData
    // is left open; only these two effects are checked.
    void builtinViewLayoutStaysInMemory()
    {
        OV_ViewDefinitionModel model;
        QVERIFY(model.loadViews(builtinView()));
        OV_DataDefItemPtr layout = savedViewLayout({"EAN"});
        model.setData(model.index(0, 0), QVariant::fromValue(layout.data()), OV_ViewDefinition::FieldLayout);
        QCOMPARE(storedRows(), 0);
        QCOMPARE(model.rows.at(0).columnNames(), QStringList{"EAN"});
    }
};

IV_TEST_CLASS(TestSavedViews)
#include "tst_saved_views.moc"
