/*
 * Drives the two item models behind the mapping editor through the Qt model interface and compares
 * the results with the column definitions they hold. The column model has two layouts,
 * fixed-length and delimited, in which the same section number can mean a different field, so
 * tests choose the layout before they build indexes. Imported columns are top-level rows, with
 * their sample entries as child rows. Both models hand out dragged rows as column definitions,
 * which a shared helper reads back from the mime data.
 */
#include "TestMain.h"

#include "profiles/OV_DefinedConstValuesModel.h"
#include "profiles/OV_ImportColumnDrag.h"
#include "profiles/OV_ImportColumnModel.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The column and constant models of the import-mapping editor.
class TestImportColumnModel : public QObject
{
    Q_OBJECT

    static OV_ImportColumnDef column(const QString &name, int position, const QStringList &samples = {})
    {
        OV_ImportColumnDef c;
        c.setName(name);
        c.setPosition(position);
        c.setSampleEntries(samples);
        return c;
    }

    // The rows a drop takes from the drag, which must be of that format.
    static QList<OV_ImportColumnDef> dropped(const QMimeData *mime, const QString &type)
    {
        // QVERIFY and QCOMPARE cannot be used here, since they return without a value on failure.
        // An empty list signals the failure, so callers check the size before they access an
        // element.
        QList<OV_ImportColumnDef> rows;
        QString format;
        if (!OV_ImportColumnDrag::read(mime, &rows, &format) || format != type)
            return {};
        return rows;
    }

private slots:
    void layouts_data()
    {
        // The fixed-length layout inserts "Field length" at section 3 and moves later fields up by
        // one: the format string goes from 3 to 4 and the codelist box from 9 to 10.
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("editable");
        QTest::newRow("delimited position") << false << 0 << "Column" << false;
        QTest::newRow("delimited name") << false << 1 << "Column Name" << false;
        QTest::newRow("delimited format") << false << 3 << "Format String" << true;
        QTest::newRow("delimited mapping") << false << 4 << "Mapping" << true;
        QTest::newRow("delimited samples") << false << 6 << "Sample entries" << false;
        QTest::newRow("delimited codelists") << false << 9 << "Ignore codelists" << true;
        // Both layouts report 11 sections, so the delimited one has a last section with no header
        // that cannot be edited.
        QTest::newRow("delimited id") << false << 10 << "" << false;
        // The name can be edited only in the fixed-length layout; the delimited row for section 1
        // expects it to be read-only.
        QTest::newRow("fixed name") << true << 1 << "Column Name" << true;
        QTest::newRow("fixed length") << true << 3 << "Field length" << true;
        QTest::newRow("fixed format") << true << 4 << "Format String" << true;
        QTest::newRow("fixed constraints") << true << 6 << "Constraints" << true;
        QTest::newRow("fixed codelists") << true << 10 << "Ignore codelists" << true;
    }
    void layouts()
    {
        QFETCH(bool, fixed);
        QFETCH(int, section);
        QFETCH(QString, header);
        QFETCH(bool, editable);
        OV_ImportColumnModel model;
        model.setColumns({column(QStringLiteral("EAN"), 0)});
        model.setFixedLength(fixed);
        QCOMPARE(model.columnCount(), 11);
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), header);
        QCOMPARE(bool(model.flags(model.index(0, section)) & Qt::ItemIsEditable), editable);
        // Dragging must work from cells that cannot be edited too, such as the position cell.
        QVERIFY(model.flags(model.index(0, section)) & Qt::ItemIsDragEnabled);
    }

    void editByLayout_data()
    {
        // The last three columns hold the expected state of the whole definition after one edit,
        // so a value that lands in the wrong field shows up as well.
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("section");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("name");
        QTest::newRow("delimited format") << false << 3 << QVariant(QStringLiteral("dd.MM.yy")) << "dd.MM.yy" << -1
                                          << "Preis \u20ac";
        // The edit is accepted and signalled like the others, yet the name must keep its old text
        // in this layout.
        QTest::newRow("delimited name stays") << false << 1 << QVariant(QStringLiteral("neu")) << "" << -1
                                              << "Preis \u20ac";
        QTest::newRow("fixed name") << true << 1 << QVariant(QStringLiteral("\u54c1\u756a")) << "" << -1
                                    << "\u54c1\u756a";
        QTest::newRow("fixed length") << true << 3 << QVariant(13) << "" << 13 << "Preis \u20ac";
        QTest::newRow("fixed format") << true << 4 << QVariant(QStringLiteral(",")) << "," << -1 << "Preis \u20ac";
    }
    void editByLayout()
    {
        QFETCH(bool, fixed);
        QFETCH(int, section);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(int, length);
        QFETCH(QString, name);
        OV_ImportColumnModel model;
        OV_ImportColumnDef c = column(QStringLiteral("Preis \u20ac"), 0);
        // Sets a known starting length, so -1 in the rows means that the edit did not touch it.
        c.setFixedLength(-1);
        model.setColumns({c});
        model.setFixedLength(fixed);
        // Attached after the columns and layout are set, so only signals from the edit are
        // counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(0, section), value));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.columnAt(0).format(), format);
        QCOMPARE(model.columnAt(0).fixedLength(), length);
        QCOMPARE(model.columnAt(0).name(), name);
        QVERIFY(!model.setData(QModelIndex(), value));
    }

    void checkBoxes()
    {
        OV_ImportColumnModel model;
        model.setColumns({column(QStringLiteral("a"), 0)});
        // Section 8 is the ignore-row box in the delimited layout, which is the one in force until
        // setFixedLength(true) is called.
        const QModelIndex ignoreRow = model.index(0, 8);
        QCOMPARE(model.data(ignoreRow, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.setData(ignoreRow, int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(model.columnAt(0).ignoreRowIfEmpty());
        QVERIFY(!model.columnAt(0).ignoreEmptyFields());
        QCOMPARE(model.data(ignoreRow, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(model.flags(ignoreRow) & Qt::ItemIsUserCheckable);
        // The same column in the fixed-length layout is the empty-content box.
        model.setFixedLength(true);
        QCOMPARE(model.data(model.index(0, 8), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The stored flag has not changed, only its section: the box checked at 8 now shows at 9,
        // and 8 shows the ignore-empty-fields flag, which is still off.
        QCOMPARE(model.data(model.index(0, 9), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void sampleRows()
    {
        OV_ImportColumnModel model;
        model.setColumns({column(QStringLiteral("Name"), 0, {QStringLiteral("M\u00fcller"), QStringLiteral("\U0001F98A"),
                                                             QStringLiteral("\u6771\u4eac")})});
        const QModelIndex top = model.index(0, 0);
        QCOMPARE(model.rowCount(top), 3);
        // Sample text sits in section 6 of the child row, so child row 1 gives the second sample;
        // section 1 of the same row has no data.
        const QModelIndex child = model.index(1, 6, top);
        QVERIFY(child.isValid());
        QCOMPARE(model.data(child).toString(), QStringLiteral("\U0001F98A"));
        QVERIFY(!model.data(model.index(1, 1, top)).isValid());
        QCOMPARE(model.parent(child), top);
        // The tree is two levels deep, and a sample row must report no children of its own.
        QCOMPARE(model.rowCount(child), 0);
        // Three samples fill child rows 0 to 2, so row 3 is the first one out of range.
        QVERIFY(!model.index(3, 6, top).isValid());
        // Keyed values above the user role: 359 is the column name.
        QCOMPARE(model.data(top, 359).toString(), QStringLiteral("Name"));
    }

    void removeRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("left");
        // Both models start with two rows, so row 2 is the first index past the end.
        QTest::newRow("past the end") << 2 << 1 << false << 2;
        QTest::newRow("negative") << -1 << 1 << false << 2;
        QTest::newRow("one") << 1 << 1 << true << 1;
        QTest::newRow("both") << 0 << 2 << true << 0;
        // A range that runs over the end is refused as a whole, not cut down to the rows that
        // exist: removing 3 from row 0 leaves both.
        QTest::newRow("too many") << 0 << 3 << false << 2;
    }
    void removeRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(int, left);
        OV_ImportColumnModel columns;
        columns.setColumns({column(QStringLiteral("a"), 0), column(QStringLiteral("b"), 1)});
        QCOMPARE(columns.removeRows(row, count), ok);
        QCOMPARE(columns.rowCount(), left);
        // The constants model has to follow the same range rules, so it is filled with two entries
        // and given the same call.
        OV_DefinedConstValuesModel constants;
        constants.addConstValue(QStringLiteral("x"), 0, QStringLiteral("1"));
        constants.addConstValue(QStringLiteral("y"), 1, QStringLiteral("2"));
        QCOMPARE(constants.removeRows(row, count), ok);
        QCOMPARE(constants.rowCount(), left);
    }

    void updateKeepsMappings()
    {
        OV_ImportColumnModel model;
        QList<OV_ImportColumnDef> mapped;
        for (int i = 0; i < 3; ++i) {
            OV_ImportColumnDef c = column(QStringLiteral("alt %1").arg(i), i);
            // Target field and format stand for the user's mapping, which the update must carry
            // over to the new columns.
            c.setTargetField(QStringLiteral("FELD%1").arg(i));
            c.setFormat(QStringLiteral(","));
            mapped.append(c);
        }
        model.setColumns(mapped);
        // Two new columns meet three mapped ones. Rows 0 and 1 take the new names and samples but
        // keep their mapping.
        model.updateColumns({column(QStringLiteral("neu \u00e4"), 0, {QStringLiteral("1")}),
                             column(QStringLiteral("neu \u00f6"), 1)});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnAt(0).name(), QStringLiteral("neu \u00e4"));
        QCOMPARE(model.columnAt(0).sampleEntries(), QStringList{QStringLiteral("1")});
        QCOMPARE(model.columnAt(0).targetField(), QStringLiteral("FELD0"));
        QCOMPARE(model.columnAt(1).format(), QStringLiteral(","));
        // A mapped column with no new counterpart stays as it was, so the row count remains 3.
        QCOMPARE(model.columnAt(2).name(), QStringLiteral("alt 2"));
        // The id survives the update too, so anything that refers to the column by id still finds
        // it.
        QCOMPARE(model.columnAt(0).id(), mapped.at(0).id());
    }

    void duplicateAndTarget()
    {
        OV_ImportColumnModel model;
        model.setColumns({column(QStringLiteral("a"), 0), column(QStringLiteral("b"), 1)});
        // Row 5 does not exist, and the call must leave the two columns alone.
        model.duplicateColumn(5);
        QCOMPARE(model.rowCount(), 2);
        model.duplicateColumn(0);
        QCOMPARE(model.rowCount(), 3);
        // The copy goes directly after its source, which moves "b" from row 1 to row 2. It gets an
        // id of its own, so the two can be told apart despite the equal name.
        QCOMPARE(model.columnAt(1).name(), QStringLiteral("a"));
        QVERIFY(model.columnAt(1).id() != model.columnAt(0).id());
        QCOMPARE(model.columnAt(2).name(), QStringLiteral("b"));

        const QUuid firstId = model.columnAt(0).id();
        // Both calls pass 0 first and differ in the id, so it is the id that decides: an unknown
        // one changes nothing.
        model.setTargetFields(0, QUuid::createUuid(), QStringLiteral("nope"));
        QCOMPARE(model.columnAt(0).targetField(), QString());
        model.setTargetFields(0, firstId, QStringLiteral("EAN, ARTIKELNAME"));
        QCOMPARE(model.columnAt(0).targetField(), QStringLiteral("EAN, ARTIKELNAME"));
        // The duplicate shares the name "a" but not the id, so it must stay unmapped.
        QCOMPARE(model.columnAt(1).targetField(), QString());
    }

    void dragColumns()
    {
        OV_ImportColumnModel model;
        model.setColumns({column(QStringLiteral("a"), 0), column(QStringLiteral("\u00df"), 1, {QStringLiteral("s")})});
        // Two cells of one row and a sample row of the other.
        const std::unique_ptr<QMimeData> mime(model.mimeData(
            {model.index(1, 0), model.index(1, 3), model.index(0, 6, model.index(1, 0)), model.index(0, 2)}));
        QVERIFY(mime->hasFormat(QStringLiteral("ovColumnDef")));
        const QList<OV_ImportColumnDef> defs = dropped(mime.get(), QStringLiteral("ovColumnDef"));
        // Four indexes shrink to two definitions, one per column. They keep the order in which the
        // rows first appear in the index list, so row 1 comes before row 0.
        QCOMPARE(defs.size(), 2);
        QCOMPARE(defs.at(0).name(), QStringLiteral("\u00df"));
        QCOMPARE(defs.at(0).id(), model.columnAt(1).id());
        QCOMPARE(defs.at(1).name(), QStringLiteral("a"));
    }

    void constants()
    {
        OV_DefinedConstValuesModel model;
        model.addConstValue(QStringLiteral("erste"), 0, QStringLiteral("1"));
        model.addConstValue(QStringLiteral("zweite"), 1, QStringLiteral("2"));
        // A position beyond the end appends, so 99999 puts this entry in row 2.
        model.addConstValue(QStringLiteral("new entry"), 99999, QStringLiteral("value"));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("new entry"));
        // A negative position inserts at the front. The order is now "vorne", "erste", "zweite",
        // "new entry", so row 1 below is "erste".
        model.addConstValue(QStringLiteral("vorne \U0001F600"), -4, QStringLiteral("0"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("vorne \U0001F600"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Const Value"));
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Gr\u00f6\u00dfe")));
        const QUuid constraint = QUuid::createUuid();
        // Section 2 is not flagged as editable, yet setData still takes the constraint id, so it
        // can be set from code but not by typing in a view.
        QVERIFY(model.setData(model.index(1, 2), QVariant::fromValue(constraint)));
        // Unlike the column model, this one is expected to store both edits without emitting
        // dataChanged, so code that needs to react cannot rely on that signal.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(model.constValues().at(1).constValue(), QStringLiteral("Gr\u00f6\u00dfe"));
        QCOMPARE(model.constValues().at(1).constraintId(), constraint);

        const std::unique_ptr<QMimeData> mime(model.mimeData({model.index(1, 0), model.index(1, 1)}));
        const QList<OV_ImportColumnDef> defs = dropped(mime.get(), QStringLiteral("ovConstDef"));
        // Two cells of one row give a single definition. It carries the edited value, with the
        // entry's name as its description.
        QCOMPARE(defs.size(), 1);
        QCOMPARE(defs.first().constValue(), QStringLiteral("Gr\u00f6\u00dfe"));
        QCOMPARE(defs.first().constValueDesc(), QStringLiteral("erste"));
    }
};

IV_TEST_CLASS(TestImportColumnModel)
#include "tst_importcolumnmodel.moc"
