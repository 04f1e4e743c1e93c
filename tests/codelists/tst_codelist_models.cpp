// Drag and drop of the code-list models: entries of a list reordered by a
// move within the list (rows out, entries in at the drop row, sequences
// renumbered), and data-definition fields dragged from the field tree onto
// the mapping tree, where they become mappings of the current group under
// the code list they were dropped on.

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "classsystem/Orvelo_Codelist_Model.h"
#include "codelists/OV_CodeListDataDefModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "datadefadmin/OV_MapExportDataProxyModel.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"

#include <QBinaryJson>
#include <QDataStream>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using M = OV_CodeListMapping_Db_Object;

// Codes a..e with descriptions from several scripts.
QList<OV_CodeListEntry> fiveEntries()
{
    // The texts hold umlauts, an emoji beyond 16 bits, Japanese and a tab. They are compared again
    // after the trip through the drag data, so a loss in encoding or escaping shows up.
    const QStringList descriptions = {QStringLiteral("Ärmel"), QStringLiteral("Blau 🟦"), QStringLiteral("青い"),
                                      QStringLiteral("Dach\tkante"), QStringLiteral("Ende ✓")};
    QList<OV_CodeListEntry> entries;
    // Sequences run 10, 20 to 50 rather than 1 to 5, so a renumbering can be told from an
    // untouched list: "d" (i = 3) starts with 40 and has 4 only after a reorder.
    for (int i = 0; i < descriptions.size(); ++i)
        entries.append(OV_CodeListEntry(QString(QLatin1Char('a' + i)), descriptions.at(i), 10 * (i + 1)));
    return entries;
}

// Codes in row order, so that one comparison covers order, losses and duplicates at once.
QStringList codes(const Orvelo_Codelist_Model &model)
{
    QStringList out;
    for (const OV_CodeListEntry &e : model.entries())
        out << e.code();
    return out;
}

// Builds the drag data by hand: a streamed hash whose keys are comma-separated field paths. A hash
// keeps no order and folds equal paths into one, so tests must not expect the fields to arrive in
// the order of the list.
QByteArray fieldPayload(const QStringList &paths)
{
    QHash<QString, bool> fields;
    for (const QString &p : paths)
        fields.insert(p, false);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << fields;
    return bytes;
}

// Gives "definition.field", the same form as the expected lists in the test table, so a stored
// mapping can be looked up there directly.
QString describe(const OrveloItem &mapping)
{
    return mapping.value(M::FieldDataDefId).toString() + QLatin1Char('.') + mapping.value(M::FieldFieldName).toString();
}

} // namespace

// Each test builds its own models, so no model state passes from one to the next. What they share
// are the data definitions loaded once in initTestCase, which the drop and field tree tests need,
// and the constant keys below.
class TestCodeListModels : public QObject
{
    Q_OBJECT

    const QUuid m_colours = QUuid::createUuid();
    // The keys are random and differ from run to run, so expectations must use the members and
    // never a literal key.
    const QUuid m_sizes = QUuid::createUuid();
    const QUuid m_group = QUuid::createUuid();

    // Two code lists, the first with one mapping.
    std::unique_ptr<OV_CodeListDataDefModel> mappingTree()
    {
        // The tree is built in a fixed order: list nodes first, then the group, then the mappings.
        // A mapping whose list has no node would get a node labelled with its key, as
        // mappingTreeRows shows.
        auto model = std::make_unique<OV_CodeListDataDefModel>();
        auto *root = new OV_CodeListTreeItem;
        root->ensureCodeListNode(QStringLiteral("Farben 🎨"), m_colours);
        root->ensureCodeListNode(QStringLiteral("Größen"), m_sizes);
        // The key of the first list again under another label. The existing node is kept along
        // with its first label, so the tree has two top rows and not three.
        root->ensureCodeListNode(QStringLiteral("doppelt"), m_colours);
        model->setRootItem(root);
        // Dropped fields take their group from here, so it must be set before a drop.
        model->setCurrentGroup(m_group);
        OV_CodeListMapping stored;
        // The stored mapping needs a key too: the drop test counts distinct keys over old and new
        // mappings together.
        stored.setValue(M::FieldId, QUuid::createUuid());
        stored.setValue(M::FieldGroupId, m_group);
        stored.setValue(M::FieldCodeListId, m_colours);
        stored.setValue(M::FieldDataDefId, QStringLiteral("article"));
        stored.setValue(M::FieldFieldName, QStringLiteral("FARBE"));
        model->setMappings({stored});
        return model;
    }

private Q_SLOTS:
    // The data definitions of the built-in model, as the program loads them.
    void initTestCase() { IV_REQUIRE_NO_PROBLEM(ArticleGenerator::loadModel()); }

    // ---- entries ----

    // Rows a..e: the dragged rows leave, the entries go in at the drop row
    // as it was before; below the last row appends.
    void entriesReorder_data()
    {
        // The dragged rows are numbered as they stand before the drop. A parentRow of 0 or more
        // with row -1 is a drop onto that row, a row of 0 or more with parentRow -1 is a drop
        // between rows, and -1 for both is the empty area.
        QTest::addColumn<QList<int>>("dragged");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("parentRow");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("d onto b") << QList<int>{3} << -1 << 1 << QStringList{"a", "d", "b", "c", "e"} << false;
        // The drop row is not corrected for rows that leave above it. Taking out b leaves a, c, d,
        // e, and inserting at 3 puts b behind d, although it was dropped onto d. Moving upwards,
        // as in the case before, the entry lands in front of its target.
        QTest::newRow("b onto d") << QList<int>{1} << -1 << 3 << QStringList{"a", "c", "d", "b", "e"} << false;
        QTest::newRow("a below the rows") << QList<int>{0} << -1 << -1 << QStringList{"b", "c", "d", "e", "a"} << false;
        QTest::newRow("b and d onto a") << QList<int>{1, 3} << -1 << 0 << QStringList{"b", "d", "a", "c", "e"} << false;
        QTest::newRow("e between rows, at the top") << QList<int>{4} << 0 << -1 << QStringList{"e", "a", "b", "c", "d"}
                                                    << false;
        // Row 2 leaves and comes back at 2, so the order stays, yet the sequences are still
        // renumbered from 30 to 3 and so on.
        QTest::newRow("c onto itself") << QList<int>{2} << -1 << 2 << QStringList{"a", "b", "c", "d", "e"} << false;
        // A read-only (system) list is reordered all the same.
        QTest::newRow("read-only: d onto b") << QList<int>{3} << -1 << 1 << QStringList{"a", "d", "b", "c", "e"} << true;
    }
    void entriesReorder()
    {
        QFETCH(QList<int>, dragged);
        QFETCH(int, row);
        QFETCH(int, parentRow);
        QFETCH(QStringList, expected);
        QFETCH(bool, readOnly);
        Orvelo_Codelist_Model model;
        model.setEntriesIndexed(fiveEntries());
        model.setReadOnly(readOnly);
        // Keyed by code, because row numbers no longer identify an entry once the drop has moved
        // it.
        QHash<QString, QString> descriptions;
        QSet<QString> draggedCodes;
        // Entries share their payload: the model's rows get the value.
        for (OV_CodeListEntry e : model.entries()) {
            descriptions.insert(e.code(), e.description());
            // 9 differs from the -1 of a fresh entry, so the check at the end can tell a row that
            // stayed from one rebuilt out of the drag data.
            e.setValue(9);
        }
        for (int r : std::as_const(dragged))
            draggedCodes.insert(model.entries().at(r).code());

        // A selected row arrives once per column.
        QModelIndexList indexes;
        for (int r : std::as_const(dragged)) {
            // Two dragged rows give ten indexes here but must give two entries in the data.
            // Without folding the columns, each entry would be inserted five times.
            for (int c = 0; c < model.columnCount(); ++c)
                indexes << model.index(r, c);
        }
        // The caller owns what mimeData returns, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(model.mimeData(indexes));
        QVERIFY(data);
        QCOMPARE(model.mimeTypes(), (QStringList{QStringLiteral("OV_CodeListEntry"), QStringLiteral("ovIndexRows")}));
        QVERIFY(data->hasFormat(QStringLiteral("ovIndexRows")));
        // The entries travel as a binary JSON array, not as JSON text; entriesDropRefused shows
        // that the text form is turned down.
        QCOMPARE(QBinaryJson::fromBinaryData(data->data(QStringLiteral("OV_CodeListEntry"))).array().size(),
                 dragged.size());

        const QModelIndex parent = parentRow < 0 ? QModelIndex() : model.index(parentRow, 1);
        QVERIFY(model.flags(parent).testFlag(Qt::ItemIsDropEnabled));
        // The test never calls removeRows, which a Qt view would do after a move. The model has to
        // take the old rows out itself during the drop, or the dragged codes would appear twice.
        QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, row, -1, parent));
        QCOMPARE(codes(model), expected);
        for (int r = 0; r < model.rowCount(); ++r) {
            const OV_CodeListEntry entry = model.entries().at(r);
            // Sequences start at 1 and have no gaps, whatever they were before, and this holds for
            // rows that were not dragged as well.
            QCOMPARE(entry.sequence(), r + 1);
            QCOMPARE(entry.description(), descriptions.value(entry.code()));
            QCOMPARE(model.index(r, 4).data().toString(), entry.code() + QStringLiteral(" - ") + entry.description());
            QCOMPARE(model.index(r, 0).data().toInt(), r + 1);
            // Only sequence, code, iso2 and description travel.
            QCOMPARE(model.index(r, 3).data().toInt(), draggedCodes.contains(entry.code()) ? -1 : 9);
        }
        // A reorder by drag leaves the mark clear, although insertRows, insertEntry and removeRows
        // set it. The mark therefore can't be used to detect a changed order.
        QVERIFY(!model.isModified());
    }

    // Refused drops change nothing.
    void entriesDropRefused_data()
    {
        // The text picks the branch in the test body that spoils the drop; "copy" leaves the data
        // intact and changes just the action.
        QTest::addColumn<QString>("fault");
        QTest::newRow("copy action") << QStringLiteral("copy");
        QTest::newRow("no entries") << QStringLiteral("rows only");
        QTest::newRow("empty entry list") << QStringLiteral("empty");
        QTest::newRow("not JSON") << QStringLiteral("garbage");
        QTest::newRow("text JSON") << QStringLiteral("text");
    }
    void entriesDropRefused()
    {
        QFETCH(QString, fault);
        Orvelo_Codelist_Model model;
        model.setEntriesIndexed(fiveEntries());
        // Starts from valid data for entry b, so that each case differs from an accepted drop in
        // one respect.
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(1, 0)}));
        if (fault == QStringLiteral("rows only")) {
            data = std::make_unique<QMimeData>();
            data->setData(QStringLiteral("ovIndexRows"), QByteArray(8, '\0'));
        } else if (fault == QStringLiteral("empty")) {
            // Well-formed, but with no entries, while the row numbers of b are still in the data.
            // A model that removed rows before checking the entries would lose b here.
            data->setData(QStringLiteral("OV_CodeListEntry"), QBinaryJson::toBinaryData(QJsonDocument(QJsonArray())));
        } else if (fault == QStringLiteral("garbage")) {
            data->setData(QStringLiteral("OV_CodeListEntry"), "\x01\xff{nicht json");
        } else if (fault == QStringLiteral("text")) {
            // Valid JSON with a plausible entry, refused because it is text and not the binary
            // form.
            data->setData(QStringLiteral("OV_CodeListEntry"), R"([{"code": "x", "description": "y"}])");
        }
        // The spies catch what the final order would hide: rows taken out and put back in the same
        // place. They are attached before the drop so that no signal is missed.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const Qt::DropAction action = fault == QStringLiteral("copy") ? Qt::CopyAction : Qt::MoveAction;
        QVERIFY(!model.dropMimeData(data.get(), action, -1, -1, model.index(3, 0)));
        QCOMPARE(codes(model), (QStringList{"a", "b", "c", "d", "e"}));
        // Still 40 and not 4: a refused drop must not renumber either.
        QCOMPARE(model.entries().at(3).sequence(), 40);
        QCOMPARE(model.index(3, 0).data().toInt(), 40);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
    }

    // Without readable row numbers the entries come as copies.
    void entriesDropWithoutRowsAddsCopies()
    {
        Orvelo_Codelist_Model model;
        model.setEntriesIndexed(fiveEntries());
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(4, 2)}));
        // The length is given explicitly because the text constructor would stop at the zero byte
        // and leave the array empty.
        data->setData(QStringLiteral("ovIndexRows"), QByteArray("\x00", 1));
        // Even a move takes nothing out here, as the model can't tell which rows were dragged.
        // Entry e is added at the top and the old one stays, so a list may hold the same code
        // twice.
        QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, 0, -1, QModelIndex()));
        QCOMPARE(codes(model), (QStringList{"e", "a", "b", "c", "d", "e"}));
    }

    // Columns, headers and field roles; a new model is empty and read-only,
    // its root accepts drops.
    void entriesModelFields()
    {
        Orvelo_Codelist_Model model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5);
        // An exact comparison: the root has the drop flag and nothing else.
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags(Qt::ItemIsDropEnabled));
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << model.headerData(c, Qt::Horizontal).toString();
        // The trailing space in the first header is part of the text. "Code" appears twice: column
        // 1 holds the code, column 3 the numeric value.
        QCOMPARE(headers, (QStringList{"Sequence ", "Code", "Description", "Code", "Complete Description"}));
        QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());

        // All fields differ from each other, so two swapped columns or roles can't go unnoticed.
        OV_CodeListEntry gold(QStringLiteral("GLD"), QStringLiteral("Gold ✓"), 7);
        gold.setValue(42);
        model.setEntries({gold});
        const QVariantList byColumn = {7, QStringLiteral("GLD"), QStringLiteral("Gold ✓"), 42, QStringLiteral("GLD - Gold ✓")};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(model.index(0, c).data(), byColumn.at(c));
            QCOMPARE(model.index(0, c).data(Qt::EditRole), byColumn.at(c));
        }
        // The roles 356 to 360 follow another order than the columns: 358 is the numeric value and
        // 359 the description, while column 2 is the description and column 3 the value.
        const QVariantList byRole = {7, QStringLiteral("GLD"), 42, QStringLiteral("Gold ✓"), QStringLiteral("GLD - Gold ✓")};
        // Read through column 2 throughout: a field role gives its field whatever the column of
        // the index.
        for (int role = 356; role <= 360; ++role)
            QCOMPARE(model.index(0, 2).data(role), byRole.at(role - 356));
        QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(0, 1).data(361).isValid());
        QVERIFY(!model.index(0, 5).isValid());
        QVERIFY(!model.parent(model.index(0, 1)).isValid());
        QCOMPARE(model.flags(model.index(0, 1)),
                 Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        // Read-only takes away just the editable flag; dragging and dropping were allowed before
        // this call too.
        model.setReadOnly(false);
        QVERIFY(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    }

    // setData by column and by field role, on a read-only model too; the
    // complete description follows and cannot be set.
    void entriesModelSetData_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("complete");
        // The number of dataChanged signals expected, which does not simply follow from the
        // result: a call may return true without sending one.
        QTest::addColumn<int>("notified");
        const QString unchanged = QStringLiteral("GLD - Gold");
        QTest::newRow("sequence, column 0") << 0 << int(Qt::EditRole) << QVariant(3) << true << unchanged << 1;
        QTest::newRow("code, column 1") << 1 << int(Qt::EditRole) << QVariant(QStringLiteral("AU")) << true
                                        << QStringLiteral("AU - Gold") << 1;
        QTest::newRow("description, column 2") << 2 << int(Qt::DisplayRole) << QVariant(QStringLiteral("Or ✨")) << true
                                               << QStringLiteral("GLD - Or ✨") << 1;
        QTest::newRow("numeric value, column 3") << 3 << int(Qt::EditRole) << QVariant(12) << true << unchanged << 1;
        // The index is in the sequence column, but the role decides which field is written: the
        // description changes.
        QTest::newRow("description, role 359") << 0 << 359 << QVariant(QStringLiteral("Gelb")) << true
                                               << QStringLiteral("GLD - Gelb") << 1;
        QTest::newRow("numeric value, role 358") << 1 << 358 << QVariant(5) << true << unchanged << 1;
        QTest::newRow("column 4 refused") << 4 << int(Qt::EditRole) << QVariant(QStringLiteral("x - y")) << false
                                          << unchanged << 0;
        QTest::newRow("role 360 refused") << 1 << 360 << QVariant(QStringLiteral("x - y")) << false << unchanged << 0;
        // Roles the model doesn't know are accepted and change no text. Up to 256, which is
        // Qt::UserRole, nothing is signalled; above it a signal is sent all the same.
        QTest::newRow("other role up to 256") << 1 << int(Qt::ToolTipRole) << QVariant(QStringLiteral("x")) << true
                                              << unchanged << 0;
        QTest::newRow("other role above 256") << 1 << 400 << QVariant(QStringLiteral("x")) << true << unchanged << 1;
    }
    void entriesModelSetData()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(bool, result);
        QFETCH(QString, complete);
        QFETCH(int, notified);
        Orvelo_Codelist_Model model;
        model.setEntries({OV_CodeListEntry(QStringLiteral("GLD"), QStringLiteral("Gold"), 1)});
        QVERIFY(model.isReadOnly());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex index = model.index(0, column);
        QCOMPARE(model.setData(index, value, role), result);
        QCOMPARE(model.index(0, 4).data().toString(), complete);
        QCOMPARE(changed.count(), notified);
        // The signal covers only the cell written to, even when the text in column 4 changes with
        // it. A view that shows the complete description gets no notice for that cell.
        if (notified == 1) {
            QCOMPARE(changed.first().at(0).toModelIndex(), index);
            QCOMPARE(changed.first().at(1).toModelIndex(), index);
        }
        // Reads back only roles that name a stored field, since an unknown role is accepted but
        // has no value to return. A field role is read through itself, display and edit through
        // the edit role.
        if (result && (role <= 359 && (role >= 356 || role == Qt::EditRole || role == Qt::DisplayRole)))
            QCOMPARE(index.data(role == Qt::DisplayRole || role == Qt::EditRole ? int(Qt::EditRole) : role), value);
        QVERIFY(!model.isModified());
    }

    // Inserted and removed rows mark the model modified, setEntries clears
    // the mark and keeps the code index; entries change in place.
    void entriesModelRowsAndIndex()
    {
        Orvelo_Codelist_Model model;
        QVERIFY(!model.isModified());
        // A negative row is accepted, and the new row holds an empty code with -1 for sequence and
        // value.
        QVERIFY(model.insertRows(-1, 1));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data().toInt(), -1);
        QCOMPARE(model.index(0, 3).data().toInt(), -1);
        QVERIFY(model.index(0, 1).data().toString().isEmpty());
        QVERIFY(model.isModified());

        const OV_CodeListEntry first(QStringLiteral("A"), QStringLiteral("erste"), 1);
        const OV_CodeListEntry second(QStringLiteral("A"), QStringLiteral("zweite"), 2);
        // Both entries have the code "A"; the index keeps the later one, row 1. Unlike setEntries,
        // this call leaves the modified mark from the insertion above in place.
        model.setEntriesIndexed({first, second});
        QVERIFY(model.isModified());
        QCOMPARE(model.entryByCode(QStringLiteral("A")).description(), QStringLiteral("zweite"));
        // An unknown code gives an empty entry instead of an error, so callers have to test for an
        // empty code.
        const OV_CodeListEntry unknown = model.entryByCode(QStringLiteral("B"));
        QVERIFY(unknown.code().isEmpty() && unknown.description().isEmpty());
        QCOMPARE(unknown.sequence(), -1);
        QCOMPARE(unknown.value(), -1);

        model.setEntries({OV_CodeListEntry(QStringLiteral("X"), QStringLiteral("x"), 1),
                          OV_CodeListEntry(QStringLiteral("Y"), QStringLiteral("y"), 2)});
        QVERIFY(!model.isModified());
        // The index still names row 1 for "A": now "Y".
        QCOMPARE(model.entryByCode(QStringLiteral("A")).code(), QStringLiteral("Y"));
        // "X" is in the list but not in the index, because setEntries doesn't rebuild it. Lookups
        // by code need setEntriesIndexed.
        QVERIFY(model.entryByCode(QStringLiteral("X")).code().isEmpty());

        // The change reaches the model's own row, but bypasses setData and leaves the modified
        // mark clear.
        model.entryAt(0).setDescription(QStringLiteral("geändert"));
        QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("X - geändert"));
        // Rows 1 and 2 are asked for, but only 0 and 1 exist. The call is refused as a whole; row
        // 1 is not removed on its own.
        QVERIFY(!model.removeRows(1, 2));
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!model.isModified());
        // A row beyond the end appends: 99 becomes row 2.
        QVERIFY(model.insertEntry(99, OV_CodeListEntry(QStringLiteral("Z"), QStringLiteral("z"), 3)));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("Z"));
        QVERIFY(model.isModified());
        // Setting the same entries again clears the mark, so the check below proves that the
        // removal sets it.
        model.setEntries(model.entries());
        QVERIFY(model.removeRows(1, 1));
        QCOMPARE(codes(model), (QStringList{"X", "Z"}));
        QVERIFY(model.isModified());
    }

    // ---- mapping tree ----

    // Dropped fields become mappings of the current group under the code
    // list dropped on; refused drops and unknown names add nothing.
    void fieldsDroppedOnCodeList_data()
    {
        // In a path the last part is the field and the part before it the definition:
        // "article,Medien,QUELLE" becomes Medien.QUELLE. The target lists the rows from the root
        // down: {1} is the second code list, {0, 0} the first mapping of the first list, and {}
        // the root.
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("target");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QStringList>("sizes");
        const QString kept = QStringLiteral("article.FARBE");
        QTest::newRow("onto a list node") << QStringList{"article,Medien,QUELLE"} << -1 << QList<int>{1} << true
                                          << QStringList{kept} << QStringList{"Medien.QUELLE"};
        QTest::newRow("two fields") << QStringList{"article,EAN", "article,HERSTELLER"} << -1 << QList<int>{1} << true
                                    << QStringList{kept} << QStringList{"article.EAN", "article.HERSTELLER"};
        QTest::newRow("between rows refused") << QStringList{"article,EAN"} << 0 << QList<int>{1} << false
                                              << QStringList{kept} << QStringList{};
        // The drop counts as accepted although nothing is added, so the result doesn't tell
        // whether a mapping was created.
        QTest::newRow("unknown definition adds nothing") << QStringList{"article,Unbekannt ☃,FELD"} << -1 << QList<int>{1}
                                                         << true << QStringList{kept} << QStringList{};
        // Each field is judged by itself: the unknown one is skipped and the other still added.
        QTest::newRow("unknown field adds nothing") << QStringList{"article,KEIN_FELD ✗", "article,EAN"} << -1 << QList<int>{1}
                                                    << true << QStringList{kept} << QStringList{"article.EAN"};
        QTest::newRow("a single part adds nothing") << QStringList{"EAN"} << -1 << QList<int>{0} << true << QStringList{kept}
                                                    << QStringList{};
        QTest::newRow("onto a mapping row: its list") << QStringList{"article,TEXT1"} << -1 << QList<int>{0, 0} << true
                                                      << QStringList{kept, "article.TEXT1"} << QStringList{};
        QTest::newRow("onto the empty area adds nothing") << QStringList{"article,EAN"} << -1 << QList<int>{} << true
                                                          << QStringList{kept} << QStringList{};
    }
    void fieldsDroppedOnCodeList()
    {
        QFETCH(QStringList, paths);
        QFETCH(int, row);
        QFETCH(QList<int>, target);
        QFETCH(bool, accepted);
        QFETCH(QStringList, colours);
        QFETCH(QStringList, sizes);
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        // These checks secure the table: if "article" were not loaded, the rows that expect
        // nothing to be added would pass for the wrong reason.
        QVERIFY(manager->hasDataDef(QStringLiteral("article")));
        QVERIFY(manager->hasDataDef(QStringLiteral("Medien")));
        QVERIFY(!manager->hasDataDef(QStringLiteral("Unbekannt ☃")));

        auto model = mappingTree();
        QCOMPARE(model->rowCount(), 2);
        QModelIndex parent;
        for (int r : std::as_const(target))
            parent = model->index(r, 0, parent);
        QCOMPARE(model->mimeTypes(), QStringList{QStringLiteral("ovDataType")});
        QMimeData data;
        data.setData(QStringLiteral("ovDataType"), fieldPayload(paths));
        QCOMPARE(model->dropMimeData(&data, Qt::CopyAction, row, 0, parent), accepted);

        // Reads the mappings through the view's columns, definition in 1 and field in 2, and sorts
        // them because the dragged hash has no fixed order.
        const auto under = [&model](int listRow) {
            QStringList out;
            const QModelIndex list = model->index(listRow, 0);
            for (int r = 0; r < model->rowCount(list); ++r)
                out << model->index(r, 1, list).data().toString() + QLatin1Char('.') + model->index(r, 2, list).data().toString();
            out.sort();
            return out;
        };
        QCOMPARE(under(0), colours);
        QCOMPARE(under(1), sizes);
        // What the owner stores: every new mapping with a key of its own,
        // the group and the list it sits under.
        QSet<QUuid> keys;
        for (const OrveloItem &m : model->mappings()) {
            keys.insert(m.value(M::FieldId).toUuid());
            QCOMPARE(m.value(M::FieldGroupId).toUuid(), m_group);
            const QUuid list = m.value(M::FieldCodeListId).toUuid();
            // The expected list is found by name alone, which works as long as no table row
            // expects the same field under both lists.
            QVERIFY2(list == (colours.contains(describe(m)) ? m_colours : m_sizes), qPrintable(describe(m)));
        }
        // Equal keys would fold together in the set: the kept mapping plus two dropped fields must
        // give 3. A mapping without a key would add the null key, which the next line rules out.
        QCOMPARE(keys.size(), colours.size() + sizes.size());
        QVERIFY(!keys.contains(QUuid()));
    }

    // The field tree's drag data dropped on the mapping tree: a leaf field
    // travels with its definition; a row with children is left out.
    void fieldTreeDragRoundTrip()
    {
        OV_DataDefinitionItemModel source;
        source.setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        OV_MapExportDataProxyModel proxy;
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.mimeTypes(), QStringList{QStringLiteral("ovDataType")});
        const QModelIndex top = proxy.index(0, 0);
        QVERIFY(top.isValid());
        // A leaf field of the top definition and the first detail definition.
        QModelIndex leaf;
        QModelIndex detail;
        for (int r = 0; r < proxy.rowCount(top); ++r) {
            const QModelIndex i = proxy.index(r, 0, top);
            // Takes the first row of each kind; the definition must offer both, or the checks
            // after the loop fail.
            if (proxy.hasChildren(i) && !detail.isValid())
                detail = i;
            else if (!proxy.hasChildren(i) && !leaf.isValid())
                leaf = i;
        }
        QVERIFY(leaf.isValid());
        QVERIFY(detail.isValid());
        QVERIFY(proxy.flags(leaf).testFlag(Qt::ItemIsDragEnabled));
        // Attached before mimeData, because the signal for a row with children is sent while the
        // drag data is built.
        QSignalSpy complex(&proxy, &OV_MapExportDataProxyModel::complexTypeElement);
        // The leaf is passed with two columns, as a selected row would be, and must still give one
        // mapping. The detail row is announced by the signal instead of travelling, so the target
        // list ends up with a single row.
        std::unique_ptr<QMimeData> data(proxy.mimeData({leaf, proxy.index(leaf.row(), 1, top), detail}));
        QCOMPARE(complex.count(), 1);
        // Two parts, definition and field, as the leaf sits directly under the top definition.
        // They are what the mapping must show in columns 1 and 2.
        const QStringList leafPath = leaf.data(OV_DataDefinitionItem::FieldNamePath).toStringList();
        QCOMPARE(leafPath.size(), 2);

        auto model = mappingTree();
        QVERIFY(model->dropMimeData(data.get(), Qt::CopyAction, -1, 0, model->index(1, 0)));
        QCOMPARE(model->rowCount(model->index(1, 0)), 1);
        QCOMPARE(model->index(0, 1, model->index(1, 0)).data().toString(), leafPath.at(0));
        QCOMPARE(model->index(0, 2, model->index(1, 0)).data().toString(), leafPath.at(1));

        // The filter: a wildcard text, any case, keeps matching rows with
        // their ancestors.
        const QString name = leaf.data().toString();
        // Two letters from inside the name, in lower case: a field "FARBE" would give "*ar*". This
        // tests the wildcards and the case rule without relying on a certain field name.
        proxy.setFilterText(QLatin1Char('*') + name.mid(1, 2).toLower() + QLatin1Char('*'));
        QVERIFY(proxy.rowCount() == 1 && proxy.rowCount(proxy.index(0, 0)) >= 1);
        proxy.setFilterText(QStringLiteral("*kein Feld ✗*"));
        // Without a match even the top definition goes, since ancestors stay only for the sake of
        // a matching row.
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setFilterText(QString());
        QCOMPARE(proxy.rowCount(proxy.index(0, 0)), source.rowCount(source.index(0, 0)));
    }

    // Rows of the tree: headers, code-list rows kept on removal, mappings
    // of an unknown list under a node labelled with the key, mappings in
    // node order.
    void mappingTreeRows()
    {
        auto model = mappingTree();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code List"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CodeList Id"));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Farben 🎨"));
        QCOMPARE(model->index(0, 1).data(), QVariant());
        // Unlike the entry list, the root offers no drop; a drop sent there directly is accepted
        // but adds nothing.
        QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
        QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsDropEnabled));
        QVERIFY(!model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));

        const QUuid unknown = QUuid::createUuid();
        OV_CodeListMapping a;
        a.setValue(M::FieldCodeListId, m_sizes);
        a.setValue(M::FieldFieldName, QStringLiteral("GROESSE"));
        OV_CodeListMapping b;
        b.setValue(M::FieldCodeListId, unknown);
        b.setValue(M::FieldFieldName, QStringLiteral("ÖKO"));
        OV_CodeListMapping c;
        c.setValue(M::FieldCodeListId, m_colours);
        c.setValue(M::FieldFieldName, QStringLiteral("FARBE"));
        // Replaces the stored mapping from the fixture. The order is sizes, unknown, colours on
        // purpose, so that the order read back can't be the order set.
        model->setMappings({a, b, c});
        QCOMPARE(model->rowCount(), 3);
        // The node for the unknown list comes after the existing ones and has only the key as its
        // label.
        QCOMPARE(model->index(2, 0).data().toString(), unknown.toString());
        QStringList order;
        for (const OrveloItem &m : model->mappings())
            order << m.value(M::FieldFieldName).toString();
        QCOMPARE(order, (QStringList{"FARBE", "GROESSE", "ÖKO"}));

        // Removing the top rows removes none of the code lists.
        QVERIFY(!model->removeRows(0, 3));
        QCOMPARE(model->rowCount(), 3);
        // With a code list as parent the rows are mappings, and these can be removed. The emptied
        // list stays, and two of the three mappings are left.
        QVERIFY(model->removeRows(0, 1, model->index(1, 0)));
        QCOMPARE(model->rowCount(model->index(1, 0)), 0);
        QCOMPARE(model->mappings().size(), 2);
    }
};

IV_TEST_CLASS(TestCodeListModels)
#include "tst_codelist_models.moc"
