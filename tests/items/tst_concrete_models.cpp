/*
 * Runs the item table models in memory and compares cells, flags, signals and row states with
 * fixed expectations. A small row class with a field outside the item payload and a few static
 * helpers supply the test data. Qt Test calls a slot once per row of the function of the same name
 * ending in _data, so the QFETCH names and types must match the columns added there. Each test
 * builds its own model, so no state passes from one test to the next. Columns and roles are mostly
 * given as numeric field ids such as 356 or 357, which the models resolve to item values.
 */
#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_ItemModel.h"
#include "models/OV_StringPairModel.h"
#include "models/Orvelo_Clients_Model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

// A row class with one field in a record of its own.
class RecordRow : public OrveloItem
{
public:
    // The id that setValue and value branch on. Ids other than 7 go on to OrveloItem and end up in
    // its payload.
    static constexpr int NameField = 7;
    // Copying a row copies this pointer, not the string, so copies made by the implicit copy
    // constructor write to the same text. itemsOfARecordClass relies on that when it compares
    // record pointers.
    QSharedPointer<QString> record = QSharedPointer<QString>::create();
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &v) override
    {
        // Only the name is kept outside the payload. Without this fallback a write to 356 would be
        // lost.
        if (fieldId != NameField)
            return OrveloItem::setValue(fieldId, v);
        *record = v.toString();
        return true;
    }
    QVariant value(int fieldId) const override
    {
        return fieldId == NameField ? QVariant(*record) : OrveloItem::value(fieldId);
    }
    QHash<QString, int> fieldIdsByName() const override { return {{QStringLiteral("Name"), NameField}}; }
};

// The table model over items and its assortment, client and string-pair
// models.
class TestConcreteModels : public QObject
{
    Q_OBJECT

    static Orvelo_Assortment assortment(const QUuid &id, const QString &name)
    {
        Orvelo_Assortment a;
        a.setId(id);
        a.setName(name);
        return a;
    }

    // A definition with fields A (357), B (358) and Seq (359); view key A.
    static OV_DataDef rowDefinition(bool withSequence)
    {
        // The sequence field is added only on request, so the same three fields serve both the
        // numbering test and the view key test, where no number should be filled in.
        QJsonObject entry{{"dataDefId", "Rows"}, {"fields", QJsonArray{"A", "B", "Seq"}}, {"viewKey", QJsonArray{"A"}}};
        if (withSequence)
            entry.insert("sequenceField", "Seq");
        OV_DataDef def;
        OV_DataDef::fromJson(entry, def);
        return def;
    }

    // An item bound to the definition with its Seq value preset, so that insertedRowsAreNumbered
    // starts from known numbers.
    static OrveloItem row(const OV_DataDef &def, int sequence)
    {
        OrveloItem item;
        item.setDataDef(def);
        item.setValue(359, sequence);
        return item;
    }

private Q_SLOTS:
    // ---- assortment model ----
    void assortmentHeaders_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("header");
        // Ten headers are checked although the model reports eight columns: sections 8 and 9 lie
        // past columnCount() but must still have a text.
        const QStringList headers{"GLN", "Name", "Label", "Shortname", "Manufacturer shortname",
                                  "Land", "Assortment ID", "Export ILN", "Auto. Sync.", "ID (Uuid)"};
        for (int section = 0; section < headers.size(); ++section)
            QTest::addRow("column %d", section) << section << headers.at(section);
    }
    void assortmentHeaders()
    {
        QFETCH(int, section);
        QFETCH(QString, header);
        const OV_AssortmentModel model;
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), header);
        QCOMPARE(model.columnCount(), 8);
        QCOMPARE(OV_AssortmentModel::headerTexts().size(), 19);
    }

    // Reads cells by column and by field id. Column 9 is past the eight reported columns and still
    // gives the id, while column 10 gives an invalid variant. Role 356 gives the id from column 0
    // too, because a field id used as role overrides the column's own field.
    void assortmentCells()
    {
        OV_AssortmentModel model;
        const QUuid id = QUuid::createUuid();
        Orvelo_Assortment a = assortment(id, QStringLiteral("Sortiment"));
        a.setGln(QStringLiteral("4012345000009"));
        model.resetRows({a});
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("4012345000009"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Sortiment"));
        QCOMPARE(model.data(model.index(0, 9)).toUuid(), id);
        QCOMPARE(model.data(model.index(0, 0), 356).toUuid(), id);
        QVERIFY(!model.data(model.index(0, 10)).isValid());
    }

    // A miss must leave the output argument untouched, both on an empty model and on a filled one.
    // With two rows of the same id the earlier row wins, so the result is "first" and not
    // "second".
    void findAssortment()
    {
        OV_AssortmentModel model;
        Orvelo_Assortment out = assortment(QUuid(), QStringLiteral("unchanged"));
        const QUuid id = QUuid::createUuid();
        QVERIFY(!model.findAssortment(id, &out));
        QCOMPARE(out.name(), QStringLiteral("unchanged"));

        model.resetRows({assortment(QUuid::createUuid(), "other"), assortment(id, "first"), assortment(id, "second")});
        QVERIFY(model.findAssortment(id, &out));
        QCOMPARE(out.name(), QStringLiteral("first"));
        // The output still holds the earlier hit here, so an unchanged "first" shows that a miss
        // does not clear it.
        QVERIFY(!model.findAssortment(QUuid::createUuid(), &out));
        QCOMPARE(out.name(), QStringLiteral("first"));
    }

    // ---- clients model ----
    void clientsModel()
    {
        Orvelo_Clients_Model model;
        QCOMPARE(Orvelo_Clients_Model::headerTexts().size(), 3);
        // Compared as a variant, not as text: an invalid variant would also turn into an empty
        // string, and the check column must return a real empty string.
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("")));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("ID"));

        Orvelo_Client client;
        client.setValue(Orvelo_Client::FieldName, QStringLiteral("ACME"));
        model.resetRows({client});
        const QModelIndex check = model.index(0, 0);
        // A client that was never ticked has to answer Unchecked and not an invalid variant, or a
        // view would draw no check box in column 0.
        QCOMPARE(model.data(check, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.flags(check) & Qt::ItemIsUserCheckable);
        QVERIFY(model.setData(check, int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(model.data(check, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("ACME"));
        // The check role is limited to column 0; an answer in the name column would give it a
        // check box as well.
        QVERIFY(!model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
    }

    // ---- string pair model ----
    void setPairs_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::newRow("sorted") << true;
        QTest::newRow("hash order") << false;
    }
    void setPairs()
    {
        QFETCH(bool, sorted);
        // Upper and lower case are mixed on purpose: the sorted order expected below is A, B, b,
        // c, with the capital B ahead of the small b.
        const QHash<QString, QString> pairs{{"b", "2"}, {"A", "1"}, {"c", "3"}, {"B", "4"}};
        OV_StringPairModel model;
        // The extra row marks the model as modified before the call, so the checks below show that
        // setPairs both replaces old rows and clears the flag.
        model.insertRows(0, 1);
        QVERIFY(model.isModified());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setPairs(pairs, sorted);
        QCOMPARE(reset.count(), 1);
        QVERIFY(!model.isModified());
        // The order of a QHash is arbitrary, so the unsorted expectation is taken from the very
        // hash that is passed in and cannot be written out as a fixed list.
        QStringList expected = pairs.keys();
        if (sorted)
            expected = QStringList{"A", "B", "b", "c"};
        QStringList firsts;
        for (int row = 0; row < model.rowCount(); ++row) {
            firsts << model.data(model.index(row, 0)).toString();
            // The second column is looked up by the key just read, which keeps the check valid for
            // either order.
            QCOMPARE(model.data(model.index(row, 1)).toString(), pairs.value(firsts.last()));
        }
        QCOMPARE(firsts, expected);
        QCOMPARE(model.toHash(), pairs);
    }

    // Setting an empty hash must drop the rows and also the modified flag left by the edit before
    // it. The column headers do not depend on rows being present.
    void setEmptyPairs()
    {
        OV_StringPairModel model;
        model.setPairs({{"a", "1"}}, true);
        model.setData(model.index(0, 1), QStringLiteral("2"));
        QVERIFY(model.isModified());
        model.setPairs({}, false);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.isModified());
        QVERIFY(model.toHash().isEmpty());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("String1"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("String2"));
    }

    // Rows may repeat a first string, but a hash holds one value per key. The rows A=1, B=2, A=3
    // therefore shrink to two entries, and A keeps 3 from the later row.
    void toHashLastRowWins()
    {
        OV_StringPairModel model;
        QList<OV_StringPairEntry> entries;
        for (const auto &[first, second] : {std::pair{"A", "1"}, {"B", "2"}, {"A", "3"}}) {
            OV_StringPairEntry e;
            e.setString1(QLatin1String(first));
            e.setString2(QLatin1String(second));
            entries.append(e);
        }
        model.resetRows(entries);
        QCOMPARE(model.toHash(), (QHash<QString, QString>{{"A", "3"}, {"B", "2"}}));
        OV_StringPairEntry number;
        // A number written to a text field is converted on the way in: 42 reads back as "42".
        number.setValue(OV_StringPairEntry::FieldString1, 42);
        QCOMPARE(number.string1(), QStringLiteral("42"));
    }

    // ---- the table model template ----
    void flags_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("checkColumn");
        QTest::addColumn<int>("expected");
        const int base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        const int edit = Qt::ItemIsEditable;
        // A check column carries the editable flag as well, even when the model itself is not
        // editable; the "unbound check column" row tests exactly that.
        const int check = Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
        // A check column of -1 means that the model has none.
        QTest::newRow("plain") << false << 0 << -1 << base;
        QTest::newRow("editable") << true << 0 << -1 << (base | edit);
        QTest::newRow("unbound column") << true << 1 << -1 << base;
        QTest::newRow("unbound check column") << false << 1 << 1 << (base | check);
        QTest::newRow("read-only column") << true << 2 << -1 << base;
    }
    void flags()
    {
        QFETCH(bool, editable);
        QFETCH(int, column);
        QFETCH(int, checkColumn);
        QFETCH(int, expected);
        OV_ItemModel<OrveloItem> model;
        // Column 1 is bound to no field (-1) and column 2 is bound but listed as read-only. Both
        // lose the editable flag although the model is editable, each for its own reason.
        model.columns = {356, -1, 357};
        model.readOnlyColumns = {2};
        model.editable = editable;
        model.checkColumn = checkColumn;
        model.resetRows({OrveloItem()});
        QCOMPARE(int(model.flags(model.index(0, column))), expected);
    }

    // A role that is a field id reaches that field even if no column shows it: 356 is written and
    // read here while the only column is 357.
    void fieldRolesAndHeaders()
    {
        OV_ItemModel<OrveloItem> model;
        model.columns = {357};
        model.headerTexts = {{357, "Second"}};
        model.submitPolicy = 1;
        model.resetRows({OrveloItem()});
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("x"), 356));
        QCOMPARE(model.data(model.index(0, 0), 356).toString(), QStringLiteral("x"));
        // Writing the value that is already there returns false, so an unchanged cell does not
        // count as an edit.
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x"), 356));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Second"));
        // Field 358 has no entry in headerTexts. The header is then an empty string and not an
        // invalid variant, unlike the vertical header below.
        model.columns = {358};
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("")));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        // Clearing removes the rows but keeps the column setup, so the model can be filled again
        // without binding its columns anew.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columns, QList<int>{358});
    }

    // The position is clamped to the range 0 to rowCount. With three rows, 5 becomes 3 and two new
    // rows land at 3 and 4, while -4 becomes 0.
    void insertRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("newPositions");
        QTest::newRow("past the end") << 5 << 2 << QList<int>{3, 4};
        QTest::newRow("negative") << -4 << 1 << QList<int>{0};
        QTest::newRow("middle") << 1 << 1 << QList<int>{1};
    }
    void insertRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(QList<int>, newPositions);
        OV_ItemModel<OrveloItem> model;
        // New rows get the parent value in field 356 and the defaults in their fields. Both
        // settings have to be in place before insertRows, which is what applies them.
        model.parentField = 356;
        model.parentValue = QStringLiteral("master");
        model.defaultValues = {{357, 7}};
        model.resetRows({OrveloItem(), OrveloItem(), OrveloItem()});
        QVERIFY(model.insertRows(row, count));
        QCOMPARE(model.rowCount(), 3 + count);
        for (int position : newPositions) {
            const OrveloItem &added = model.rows.at(position);
            QCOMPARE(added.state(), int(OrveloItem::StateNew));
            QCOMPARE(added.value(356).toString(), QStringLiteral("master"));
            QCOMPARE(added.value(357), QVariant(7));
        }
    }

    // The next number is the highest one present plus one, wherever that row stands: 1, 4, 3 gives
    // 5, whereas counting on from the last row would give 4. An empty model starts with 2, not 1.
    void insertedRowsAreNumbered_data()
    {
        QTest::addColumn<QList<int>>("sequences");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty model") << QList<int>() << 2;
        QTest::newRow("1, 4, 3") << QList<int>{1, 4, 3} << 5;
    }
    void insertedRowsAreNumbered()
    {
        QFETCH(QList<int>, sequences);
        QFETCH(int, expected);
        const OV_DataDef def = rowDefinition(true);
        OV_ItemModel<OrveloItem> model;
        // The definition names the sequence field, so it must be set before the insert for the new
        // row to be numbered.
        model.dataDef = def;
        QList<OrveloItem> rows;
        for (int sequence : sequences)
            rows.append(row(def, sequence));
        model.resetRows(rows);
        model.insertRows(model.rowCount(), 1);
        QCOMPARE(model.rows.last().value(359), QVariant(expected));
    }

    // Unlike insertRows, a range that does not fit is refused as a whole and not clamped. Row 2
    // with count 2 reaches past three rows, so all three stay, including row 2 itself.
    void removeRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("left");
        QTest::newRow("last two") << 1 << 2 << true << 1;
        QTest::newRow("past the end") << 2 << 2 << false << 3;
        QTest::newRow("negative") << -1 << 1 << false << 3;
    }
    void removeRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, removed);
        QFETCH(int, left);
        OV_StringPairModel model;
        model.setPairs({{"a", "1"}, {"b", "2"}, {"c", "3"}}, true);
        QCOMPARE(model.removeRows(row, count), removed);
        QCOMPARE(model.rowCount(), left);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("a"));
        // setPairs has left the flag cleared, so it shows whether removeRows changed anything: a
        // refused call must not mark the model as modified.
        QCOMPARE(model.isModified(), removed);
    }

    // Field 357 is the view key and is still empty when 358 is edited. Under policy 0 the edit
    // cannot be written yet, so setData returns false without a dataChanged signal; under policy 1
    // it succeeds with one signal.
    void newRowWithIncompleteViewKey_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<bool>("expected");
        QTest::newRow("written at once") << 0 << false;
        QTest::newRow("saved later") << 1 << true;
    }
    void newRowWithIncompleteViewKey()
    {
        QFETCH(int, policy);
        QFETCH(bool, expected);
        OV_ItemModel<OrveloItem> model;
        model.dataDef = rowDefinition(false);
        model.columns = {357, 358};
        model.submitPolicy = policy;
        OrveloItem fresh;
        fresh.setDataDef(model.dataDef);
        // The last argument is false, so the row is only added in memory and its view key is not
        // needed yet.
        model.insertRow(0, fresh, false);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.setData(model.index(0, 0), QStringLiteral("b"), 358), expected);
        QCOMPARE(changed.count(), expected ? 1 : 0);
        // The value stays in the row even when setData returned false, so what was entered is not
        // lost while the key is being completed.
        QCOMPARE(model.rows.first().value(358).toString(), QStringLiteral("b"));
        // With the view key filled the edit goes through.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("a"), 357));
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("c"), 358));
    }

    void updateAndInsertRow()
    {
        OV_ItemModel<OrveloItem> model;
        model.columns = {356, 357};
        OrveloItem item;
        item.setValue(356, QStringLiteral("v"));
        // The negative row is clamped to 0. The model marks its own copy as new, and the caller's
        // item keeps its unchanged state, as the two state checks show.
        QVERIFY(model.insertRow(-3, item, true));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.rows.first().state(), int(OrveloItem::StateNew));
        QCOMPARE(item.state(), int(OrveloItem::StateUnchanged));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        OrveloItem replacement;
        replacement.setValue(356, QStringLiteral("w"));
        // Row 1 does not exist, so this call must fail without a signal; the single dataChanged
        // counted below belongs to the update of row 0.
        QVERIFY(!model.updateRow(1, replacement));
        QVERIFY(model.updateRow(0, replacement));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("w"));
        QCOMPARE(changed.count(), 1);
        // Argument 1 of dataChanged is the bottom right index. Column 1 is the last of the two
        // columns, so the whole row is reported and not just the field that differs.
        QCOMPARE(changed.first().at(1).toModelIndex().column(), 1);
    }

    // Without a table object every write succeeds without doing anything:
    // no signal, the rows stay in memory.
    void writesWithoutTableObjectDoNothing()
    {
        OV_ItemModel<OrveloItem> model;
        model.columns = {356};
        OrveloItem item;
        item.setValue(356, QStringLiteral("v"));
        model.resetRows({item, item});
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QSignalSpy saved(&model, &OV_ItemModelBase::dataSaved);

        QVERIFY(model.submitRow(0));
        // deleteRow concerns the stored record only, so the row count stays at 2. Taking the row
        // out of the model is the work of removeRows.
        QVERIFY(model.deleteRow(1));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(model.rowCount(), 2);

        // Edits, removal and insertion with write-at-once keep to memory.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("w")));
        QVERIFY(model.removeRows(1, 1));
        QVERIFY(model.insertRow(1, item, true));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(saved.count(), 0);
    }

    // A model that writes back calls submitRow and deleteRow itself; a failed
    // first insert takes the row out again.
    void writingModelSubmitsAndDeletes()
    {
        // Stands in for a model with storage: it logs the calls made by the base class and answers
        // them with accept, so one test can cover both success and failure.
        struct WritingModel : OV_ItemModel<OrveloItem>
        {
            bool accept = true;
            QStringList calls;
            bool writesBack() const override { return true; }
            bool submitRow(int row) override
            {
                calls.append(QStringLiteral("submit %1").arg(row));
                return accept;
            }
            bool deleteRow(int row) override
            {
                calls.append(QStringLiteral("delete %1").arg(row));
                return accept;
            }
        } model;
        model.columns = {356};
        model.resetRows({OrveloItem(), OrveloItem()});
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("x")));
        QVERIFY(model.removeRows(0, 1));
        // From here on writes are refused, after the edit and the removal have already succeeded.
        model.accept = false;
        QVERIFY(!model.insertRow(0, OrveloItem(), true));
        // The edit logs "submit 1" and the removal "delete 0", which moves the row with "x" up to
        // 0. The refused insert logs "submit 0" and is undone, so one row is left and "x" is in
        // row 0.
        QCOMPARE(model.calls, (QStringList{"submit 1", "delete 0", "submit 0"}));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("x"));
    }

    void itemsThroughTheBase()
    {
        OV_ItemModel<OrveloItem> typed;
        typed.columns = {356};
        // The calls below go through the untyped base, so they show that plain OrveloItem lists
        // can be exchanged without knowing the row class.
        OV_ItemModelBase &model = typed;
        QList<OrveloItem> items;
        // The texts go beyond Latin-1, and the last one needs a surrogate pair in a QString, so a
        // narrowing conversion on the way would show up.
        for (const QString &text : {QStringLiteral("Ærø"), QStringLiteral("東京"), QStringLiteral("🍺")}) {
            OrveloItem item;
            item.setValue(356, text);
            items.append(item);
        }
        QSignalSpy reset(&typed, &QAbstractItemModel::modelReset);
        model.setItems(items);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("東京"));
        const QList<OrveloItem> back = model.items();
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(2).value(356).toString(), QStringLiteral("🍺"));
        // The list replaces the rows and is not appended: three rows become one.
        model.setItemList({items.first()});
        QCOMPARE(model.rowCount(), 1);

        // Changed rows: new ones and ones with tracked changes.
        QVERIFY(model.changedItems().isEmpty());
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("changed")));
        typed.insertRow(1, OrveloItem(), false);
        // One row counts because of the edit and the other because it is new, although nothing was
        // changed in it after the insert.
        QCOMPARE(model.changedItems().size(), 2);

        model.setDefaultValues({{357, 5}});
        QVERIFY(model.insertRows(0, 1));
        QCOMPARE(model.data(model.index(0, 0), 357), QVariant(5));
    }

    // A record class keeps its values in a record of its own: they come out
    // with items() and go back in with setItems().
    void itemsOfARecordClass()
    {
        OV_ItemModel<RecordRow> model;
        RecordRow row;
        row.setValue(RecordRow::NameField, QStringLiteral("Müller & Söhne"));
        row.setValue(356, QStringLiteral("in the payload"));
        // The name must be missing from the payload, otherwise the test would also pass if items()
        // copied nothing but the payload.
        QVERIFY(!row.values().contains(RecordRow::NameField));
        model.resetRows({row});
        const QList<OrveloItem> items = model.items();
        QCOMPARE(items.size(), 1);
        // items() returns plain OrveloItem objects, which have no record member, so the name must
        // have been carried over into the item itself to be readable here.
        QCOMPARE(items.first().value(RecordRow::NameField).toString(), QStringLiteral("Müller & Söhne"));
        QCOMPARE(items.first().value(356).toString(), QStringLiteral("in the payload"));

        OV_ItemModel<RecordRow> other;
        other.setItems(items);
        QCOMPARE(other.rowCount(), 1);
        QCOMPARE(other.rows.first().value(RecordRow::NameField).toString(), QStringLiteral("Müller & Söhne"));
        QCOMPARE(other.rows.first().value(356).toString(), QStringLiteral("in the payload"));
        // The second model must have built a record of its own. With a shared pointer, an edit in
        // that model would change the name in the original row too.
        QVERIFY(other.rows.first().record != row.record);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here,
// after the declaration it refers to.
IV_TEST_CLASS(TestConcreteModels)
#include "tst_concrete_models.moc"
