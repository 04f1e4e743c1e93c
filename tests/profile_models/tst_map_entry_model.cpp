/*
 * Checks the table model behind the export mapping: its columns and editing, and the two kinds of
 * drop it accepts. A field drop under ovDataType creates a new entry from a field path, while an
 * entry drop under ovMapEntry copies or moves existing rows with the help of a row list under
 * ovIndexRows. After a drop the column number of each entry must again equal its row, and the
 * names helper makes a wrong number visible in the compared list. Most tests start from entries
 * named by single letters, so an expected order can be read directly.
 */
#include "TestMain.h"

#include "datadefadmin/ORVMapEntryModel.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The entry table of the export-mapping editor.
class TestMapEntryModel : public QObject
{
    Q_OBJECT

    static QList<ORVMapEntry> entries(const QStringList &names)
    {
        // Gives each entry its list position as column, so a fresh list already satisfies the rule
        // that column equals row.
        QList<ORVMapEntry> list;
        for (int i = 0; i < names.size(); ++i) {
            ORVMapEntry entry;
            entry.setDataDefinition(names.at(i));
            entry.setColumnName(names.at(i));
            entry.setColumn(i);
            list.append(entry);
        }
        return list;
    }
    static QStringList names(const ORVMapEntryModel &model)
    {
        // Puts an extra marker behind a name whose column differs from its row: an entry B in row
        // 1 with column 3 gives "B", "<column 3>". Comparing with plain names therefore checks the
        // renumbering as well as the order.
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row) {
            result.append(model.index(row, 1).data().toString());
            if (model.index(row, 0).data().toInt() != row)
                result.append(QStringLiteral("<column %1>").arg(model.index(row, 0).data().toInt()));
        }
        return result;
    }
    static QByteArray rowList(const QList<qint32> &rows)
    {
        // Writes the count first and then each row as a 32-bit number, so {3, 1} becomes 2, 3, 1.
        // The model reads the same layout from ovIndexRows.
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(rows.size());
        for (qint32 r : rows)
            out << r;
        return bytes;
    }

private slots:
    void columnsAndHeaders()
    {
        ORVMapEntryModel model;
        // Watches the model's signals and indexes during the whole test and reports broken model
        // rules as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 4);
        const QStringList headers{"Column", "DataType", "Column Name", "ExportType"};
        for (int s = 0; s < headers.size(); ++s)
            QCOMPARE(model.headerData(s, Qt::Horizontal).toString(), headers.at(s));
        QList<ORVMapEntry> list = entries({"EAN", "Preis"});
        // Only the second entry gets an export type. The first keeps its default, for which the
        // type column must stay empty.
        list[1].setExportType(ORVMapEntry::ExportSeparatedString);
        model.setEntries(list);
        // Loading entries is not an edit, so the model must still count as unchanged afterwards.
        QVERIFY(!model.isModified());
        QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("ExportSeparatedString"));
        QCOMPARE(model.index(0, 3).data().toString(), QString());
        QCOMPARE(model.index(1, 0).data(356).toString(), QStringLiteral("Preis"));
        QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));

        // Another role stores nothing but marks the model changed.
        QVERIFY(model.setData(model.index(0, 2), QStringLiteral("x"), Qt::ToolTipRole));
        QVERIFY(model.isModified());
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("EAN"));
        QVERIFY(model.setData(model.index(0, 2), QStringLiteral("GTIN")));
        QCOMPARE(model.entries().first().columnName(), QStringLiteral("GTIN"));

        // With two rows, removing two from row 1 on would reach past the end. The whole request is
        // refused; row 1 is not removed either.
        QVERIFY(!model.removeRows(1, 2));
        QCOMPARE(model.rowCount(), 2);
    }

    void fieldDropOnEmptyMapping()
    {
        ORVMapEntryModel model;
        QSignalSpy mapped(&model, &ORVMapEntryModel::mappedDataChanged);
        // The key is the comma-separated path of the field and the value its list flag. The last
        // part becomes the data definition, the whole path the column name, and the flag ends up
        // in sourceIsListEntry.
        QHash<QString, bool> fields{{QStringLiteral("article,Texte,LANGTEXT"), true}};
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << fields;
        QMimeData mime;
        mime.setData(QStringLiteral("ovDataType"), bytes);
        // Row -1 is what a view passes for a drop that is not between rows. On the empty table the
        // entry becomes row 0 and so gets column 0.
        QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, 0, QModelIndex()));
        QCOMPARE(model.rowCount(), 1);
        const ORVMapEntry entry = model.entries().first();
        QCOMPARE(entry.column(), 0);
        QCOMPARE(entry.dataDefinition(), QStringLiteral("LANGTEXT"));
        QCOMPARE(entry.columnName(), QStringLiteral("article,Texte,LANGTEXT"));
        QCOMPARE(entry.exportType(), int(ORVMapEntry::ExportColumns));
        QVERIFY(entry.sourceIsListEntry());
        QVERIFY(model.isModified());
        QCOMPARE(mapped.size(), 1);
        using Filed = QMultiHash<QString, ORVMapEntry>;
        // The signal carries the entries filed under their data definition, the same type the
        // export proxy takes in mappedDatachanged.
        const Filed filed = mapped.first().first().value<Filed>();
        QCOMPARE(filed.values(QStringLiteral("LANGTEXT")).size(), 1);
    }

    // Drops of dragged entries: copies land in reverse order; a move takes
    // the listed rows out from the highest down, whatever order the list
    // has, and rows the model does not have are ignored.
    void entryDrops_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<int>>("dragged");
        QTest::addColumn<QList<qint32>>("listedRows");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        // Each copy goes in at the same row 4: first A, then B in front of it, which gives B, A at
        // the end.
        QTest::newRow("copy two") << int(Qt::CopyAction) << QList<int>{0, 1} << QList<qint32>{0, 1} << 4
                                  << QStringList{"A", "B", "C", "D", "B", "A"};
        // B and D land in front as D, B. If B at row 1 were taken out first, the old D would slip
        // from row 3 to 2 and the listed 3 would miss it; removal from the highest row down avoids
        // that.
        QTest::newRow("move 3 and 1 to the front") << int(Qt::MoveAction) << QList<int>{3, 1} << QList<qint32>{3, 1}
                                                   << 0 << QStringList{"D", "B", "A", "C"};
        // Of the listed rows only 2 exists; 99 and -4 must neither remove anything nor stop the
        // move of C.
        QTest::newRow("move with rows out of range") << int(Qt::MoveAction) << QList<int>{2} << QList<qint32>{2, 99, -4}
                                                     << 0 << QStringList{"C", "A", "B", "D"};
    }
    void entryDrops()
    {
        QFETCH(int, action);
        QFETCH(QList<int>, dragged);
        QFETCH(QList<qint32>, listedRows);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        ORVMapEntryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEntries(entries({"A", "B", "C", "D"}));
        QModelIndexList indexes;
        // Two cells of each row are passed, as a view with a row selection does. Each row must
        // still be dragged only once.
        for (int r : dragged)
            indexes << model.index(r, 0) << model.index(r, 2);
        std::unique_ptr<QMimeData> mime(model.mimeData(indexes));
        // The list is set by hand so that a test can name rows in odd order or outside the table,
        // whatever the dragged indexes say.
        mime->setData(QStringLiteral("ovIndexRows"), rowList(listedRows));
        const bool result = model.dropMimeData(mime.get(), Qt::DropAction(action), row, 0, QModelIndex());
        // A move answers false so that the view does not remove rows itself.
        QCOMPARE(result, action != int(Qt::MoveAction));
        // The names also prove the new column numbers, since a mismatch would add a marker to the
        // list.
        QCOMPARE(names(model), expected);
    }

    void refusedDrops()
    {
        ORVMapEntryModel model;
        model.setEntries(entries({"A"}));
        QVERIFY(!model.dropMimeData(nullptr, Qt::CopyAction, 0, 0, QModelIndex()));
        QMimeData empty;
        // The format is known but the bytes are no streamed entries, so the drop must fail while
        // reading and insert nothing.
        empty.setData(QStringLiteral("ovMapEntry"), QByteArray("kaputt"));
        QVERIFY(!model.dropMimeData(&empty, Qt::CopyAction, 0, 0, QModelIndex()));
        QMimeData other;
        other.setData(QStringLiteral("text/plain"), "A");
        QVERIFY(!model.dropMimeData(&other, Qt::CopyAction, 0, 0, QModelIndex()));
        QCOMPARE(names(model), QStringList{"A"});
    }
};

IV_TEST_CLASS(TestMapEntryModel)
#include "tst_map_entry_model.moc"
