/*
 * Drives a tree model over a small form document, covering role edits, inserting, removing and
 * drag and drop, and then checks which actions a provider offers for a data definition. Each tree
 * test gets a new model and document from init(), with a model tester attached that checks the
 * model's signals and indexes along the way. In a drag, mimeData() packs entries with their
 * children into bytes, dropMimeData() unpacks them at the target, and removing the source is a
 * separate call. The provider tests instead share process-wide state, the action table and the
 * registered data definitions, which are set up once.
 */
#include "TestMain.h"

#include "articletools/OV_ActionModel.h"
#include "articletools/OV_Actions.h"
#include "articletools/OV_IVActionProvider.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "editor/OV_UiTreeModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Root
//   Tab "Seite"            (row 0)
//     GroupBox "Gruppe"    (row 0)
//       LineEdit "Name"
//       NewRow
//     Label "Hinweis"      (row 1)
//   Tab "Zweite"           (row 1)
OV_UiEntry uiTreeTestDocument()
{
    // Just the group box and its line edit carry fixed ids, which lets dragGroupOntoTab()
    // recognise them after the move. The outer object is the invisible root, so the first page is
    // found at the top level of the model.
    const char *json = R"({"uicontrol": "Tab", "childs": [
        {"uicontrol": "Tab", "description": "Seite", "childs": [
            {"uicontrol": "GroupBox", "description": "Gruppe", "id": "{11111111-fab5-11e6-8b57-a761008888b9}", "childs": [
                {"uicontrol": "LineEdit", "description": "Name", "id": "{22222222-fab5-11e6-8b57-a761008888b9}"},
                {"uicontrol": "NewRow"}]},
            {"uicontrol": "Label", "description": "Hinweis"}]},
        {"uicontrol": "Tab", "description": "Zweite"}]})";
    OV_UiEntry root = OV_UiEntry::create();
    OV_UiEntry::fromJson(QJsonDocument::fromJson(json).object(), root);
    return root;
}

// Lists the direct children in order. An entry without a description shows up as an empty string,
// so new and unnamed rows are counted as well.
QStringList uiTreeTestDescriptions(const OV_UiEntry &parent)
{
    QStringList list;
    for (const OV_UiEntry &c : parent.children())
        list << c.description();
    return list;
}

} // namespace

class TestUiTreeModel : public QObject
{
    Q_OBJECT
private:
    // The tester watches the model, so it is declared after it: members are destroyed in reverse
    // order, and the tester goes first.
    std::unique_ptr<OV_UiTreeModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // Looked up anew on each call, because a plain QModelIndex must not be kept across changes
    // that move or remove its row.
    QModelIndex page() const { return model->index(0, 0); }
    QModelIndex group() const { return model->index(0, 0, page()); }

private Q_SLOTS:
    void init()
    {
        model = std::make_unique<OV_UiTreeModel>();
        // Attached before the root is set, so that replacing the root is checked as well. In
        // QtTest mode a broken model rule counts as a test failure.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setRootItem(uiTreeTestDocument());
    }
    void cleanup()
    {
        // The tester has to go before the model it watches.
        tester.reset();
        model.reset();
    }

    // A model without a document still has a root entry. That root is not shown as a row, hence 0
    // rows but 2 columns.
    void newModelHasEmptyRoot()
    {
        OV_UiTreeModel fresh;
        QVERIFY(!fresh.rootEntry().isNull());
        QCOMPARE(fresh.rowCount(), 0);
        QCOMPARE(fresh.columnCount(), 2);
    }

    void columnsAndRoles()
    {
        const QModelIndex name = model->index(0, 0, group());
        QCOMPARE(name.data().toString(), QStringLiteral("LineEdit"));
        QCOMPARE(name.siblingAtColumn(1).data().toString(), QStringLiteral("Name"));
        QCOMPARE(name.data(OV_UiEntry::UiControlTypeRole).toInt(), int(OV_UiEntry::LineEdit));
        QCOMPARE(model->rowCount(group()), 2);
        QCOMPARE(model->parent(name), group());
        QVERIFY(!model->headerData(0, Qt::Horizontal).isValid());
    }

    void setDataByRole()
    {
        // Column 1 shows the description, so the plain data() call below reads back what was set
        // through the description role.
        const QModelIndex name = model->index(0, 1, group());
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(model->setData(name, QStringLiteral("Artikelname ✓"), OV_UiEntry::UiDescriptionRole));
        QCOMPARE(name.data().toString(), QStringLiteral("Artikelname ✓"));
        QCOMPARE(changed.count(), 1);
        // The column does not matter; read-only roles and the invalid index refuse.
        QVERIFY(model->setData(name.siblingAtColumn(0), 35, OV_UiEntry::UiMaxLengthRole));
        QCOMPARE(model->entry(name).maxLength(), 35);
        QVERIFY(!model->setData(name, QStringLiteral("x"), OV_UiEntry::UiControlNameRole));
        QVERIFY(!model->setData(QModelIndex(), QStringLiteral("x"), OV_UiEntry::UiDescriptionRole));
        // The invalid index stands for the root when rows are inserted, but setData() does not
        // edit the root through it.
        QCOMPARE(model->rootEntry().description(), QString());
    }

    void flagsByControl()
    {
        // The invalid index is the empty area of a view. It accepts drops, which land at the top
        // level, but cannot be selected or dragged.
        QCOMPARE(model->flags(QModelIndex()), Qt::ItemFlags(Qt::ItemIsDropEnabled));
        QVERIFY(model->flags(page()) & Qt::ItemIsDropEnabled);
        QVERIFY(model->flags(group()) & Qt::ItemIsDropEnabled);
        // Tabs and group boxes take drops because they hold children; a line edit can be dragged
        // but takes none.
        const Qt::ItemFlags edit = model->flags(model->index(0, 0, group()));
        QVERIFY(!(edit & Qt::ItemIsDropEnabled));
        QVERIFY(edit & Qt::ItemIsDragEnabled);
        QVERIFY(edit & Qt::ItemIsSelectable);
        QCOMPARE(model->supportedDropActions(), Qt::DropActions(Qt::MoveAction));
        QCOMPARE(model->mimeTypes(), QStringList{QStringLiteral("uiElement")});
    }

    void insertAndRemove()
    {
        QVERIFY(model->insertRows(1, 1, group()));
        QCOMPARE(model->rowCount(group()), 3);
        const OV_UiEntry inserted = model->entry(model->index(1, 0, group()));
        // Inserted rows get the defaults of create() and not those of reading JSON: maxLength is
        // -1, where an empty object would give 0.
        QCOMPARE(inserted.controlType(), int(OV_UiEntry::Tab));
        QCOMPARE(inserted.maxLength(), -1);
        QCOMPARE(inserted.parent(), model->entry(group()));
        // A range past the last child removes what is there.
        QVERIFY(model->removeRows(0, 5, group()));
        QCOMPARE(model->rowCount(group()), 0);
        QVERIFY(model->entry(group()).children().isEmpty());
        // The handle keeps the removed entry alive, but its link to the group is cut.
        QVERIFY(inserted.parent().isNull());
    }

    void insertSeveral()
    {
        QVERIFY(model->insertRows(0, 2, QModelIndex()));
        QCOMPARE(model->rowCount(), 4);
        // Two rows must be two separate entries. The same handle inserted twice would make an edit
        // in one row appear in the other.
        QVERIFY(model->entry(model->index(0, 0)) != model->entry(model->index(1, 0)));
        QCOMPARE(uiTreeTestDescriptions(model->rootEntry()), (QStringList{QString(), QString(), QStringLiteral("Seite"), QStringLiteral("Zweite")}));
        // A count of 0 is refused and not treated as a successful change, and the row count stays
        // at 4.
        QVERIFY(!model->insertRows(0, 0, QModelIndex()));
        QVERIFY(!model->removeRows(0, 0, QModelIndex()));
        QCOMPARE(model->rowCount(), 4);
    }

    void removeDropsSubtree()
    {
        // Both handles are taken before the removal, because afterwards the model no longer leads
        // to these entries.
        const OV_UiEntry groupEntry = model->entry(group());
        const OV_UiEntry lineEdit = groupEntry.child(0);
        QVERIFY(model->removeRows(0, 1, page()));
        QCOMPARE(uiTreeTestDescriptions(model->entry(page())), QStringList{QStringLiteral("Hinweis")});
        // The subtree stays whole for whoever still holds it.
        QCOMPARE(lineEdit.parent(), groupEntry);
        // Only the link between the removed entry and its old parent is cut; the links inside the
        // subtree stay.
        QVERIFY(groupEntry.parent().isNull());
    }

    void mimeDataOncePerRow()
    {
        const QModelIndex g0 = group();
        // A view hands over one index per selected cell, so a row with two columns arrives twice
        // and must still be packed once. The caller owns the returned object, hence the
        // unique_ptr.
        std::unique_ptr<QMimeData> data(model->mimeData({g0, g0.siblingAtColumn(1)}));
        QVERIFY(data->hasFormat(QStringLiteral("uiElement")));
        const QList<OV_UiEntry> decoded = OV_UiTreeModel::decodeEntries(data->data(QStringLiteral("uiElement")));
        QCOMPARE(decoded.size(), 1);
        QCOMPARE(decoded.at(0).description(), QStringLiteral("Gruppe"));
        QCOMPARE(decoded.at(0).childCount(), 2);
        // Binary JSON, not text.
        QVERIFY(!data->data(QStringLiteral("uiElement")).startsWith('['));
    }

    // Dragging the group box onto the second tab: it becomes the tab's first
    // child with its children and the same ids; the view removes the source.
    void dragGroupOntoTab()
    {
        std::unique_ptr<QMimeData> data(model->mimeData({group()}));
        const QModelIndex second = model->index(1, 0);
        QVERIFY(model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, second));
        // After the drop the group exists twice, with the same ids in both places, until the
        // removal below takes the source away.
        QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, second));
        // The source is still row 0 of the first page, since the drop added a row under the other
        // tab. Neither change moves the top-level rows, so the index of the second tab stays
        // usable.
        QVERIFY(model->removeRows(0, 1, page()));
        const OV_UiEntry moved = model->entry(model->index(0, 0, second));
        QCOMPARE(moved.description(), QStringLiteral("Gruppe"));
        QCOMPARE(moved.id(), QUuid(QStringLiteral("{11111111-fab5-11e6-8b57-a761008888b9}")));
        QCOMPARE(moved.child(0).id(), QUuid(QStringLiteral("{22222222-fab5-11e6-8b57-a761008888b9}")));
        QCOMPARE(moved.child(0).parent(), moved);
        QCOMPARE(model->rowCount(page()), 1);
        QCOMPARE(model->rowCount(model->index(0, 0, second)), 2);
    }

    void dropPositions_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("children");
        const QString a = QStringLiteral("Gruppe"), b = QStringLiteral("Hinweis"), n = QStringLiteral("neu");
        // Row -1 means dropped onto the entry itself. The new entries then go in front of the
        // existing children, not behind them.
        QTest::newRow("onto entry") << -1 << -1 << true << QStringList{n, QStringLiteral("m"), a, b};
        QTest::newRow("between rows, column 0") << 1 << 0 << true << QStringList{a, n, QStringLiteral("m"), b};
        // Drops between rows count in column 0 only; in column 1 they are refused and the children
        // stay as they were.
        QTest::newRow("between rows, column 1") << 1 << 1 << false << QStringList{a, b};
        // Row 9 with just two children is taken as the end.
        QTest::newRow("past the end") << 9 << 0 << true << QStringList{a, b, n, QStringLiteral("m")};
    }
    void dropPositions()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, accepted);
        QFETCH(QStringList, children);
        OV_UiEntry first = OV_UiEntry::create();
        first.setDescription(QStringLiteral("neu"));
        OV_UiEntry second = OV_UiEntry::create();
        second.setDescription(QStringLiteral("m"));
        QMimeData data;
        // Two entries show that a drop keeps their order. For row 1 the children a, b become a,
        // neu, m, b, so the second one goes to row 2 and not back to row 1.
        data.setData(QStringLiteral("uiElement"), OV_UiTreeModel::encodeEntries({first, second}));
        QCOMPARE(model->dropMimeData(&data, Qt::MoveAction, row, column, page()), accepted);
        QCOMPARE(uiTreeTestDescriptions(model->entry(page())), children);
    }

    void dropRefusals()
    {
        QMimeData other;
        other.setText(QStringLiteral("x"));
        QVERIFY(!model->dropMimeData(&other, Qt::MoveAction, 0, 0, page()));
        QVERIFY(!model->canDropMimeData(&other, Qt::MoveAction, 0, 0, page()));
        QMimeData ours;
        ours.setData(QStringLiteral("uiElement"), OV_UiTreeModel::encodeEntries({OV_UiEntry::create()}));
        QVERIFY(!model->canDropMimeData(&ours, Qt::CopyAction, 0, 0, page()));
        // An ignored drop reports success but inserts nothing, so the page still has its two
        // children.
        QVERIFY(model->dropMimeData(&ours, Qt::IgnoreAction, 0, 0, page()));
        QCOMPARE(model->rowCount(page()), 2);
    }

    // Setting a new root swaps the whole tree at once. The old one is not taken apart, so a handle
    // taken beforehand still shows its two children.
    void newRootReplacesTree()
    {
        OV_UiEntry old = model->rootEntry();
        OV_UiEntry fresh = OV_UiEntry::create();
        model->setRootItem(fresh);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->rootEntry(), fresh);
        // The invalid index gives a null handle, not the root. Use rootEntry() for the root.
        QVERIFY(model->entry(QModelIndex()).isNull());
        QCOMPARE(old.childCount(), 2);
    }
};

// Checks the choice of actions for a data definition, the registration of one provider for the
// process, and the table model that lists actions.
class TestActionProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The getters for the insert and delete ids give -1 until the table is filled.
        OV_Actions::initActionTable();
        const auto add = [](const QString &id, const QString &master) {
            OV_DataDef def;
            def.setDataDefId(id);
            def.setMasterDataDefId(master);
            // The manager is a single shared instance, so these definitions remain for all the
            // tests that follow.
            OV_DataObjectManager::instance()->addDataDef(def);
        };
        add(QStringLiteral("zubehoer"), QStringLiteral("article"));
        add(QStringLiteral("Flags"), QStringLiteral("article"));
        add(QStringLiteral("MedienSprache"), QStringLiteral("Medien"));
        // Differs from the entry above in the case of its master, "medien" against "Medien". This
        // is enough to get the general list 19, 20, 22 instead of 19, 20.
        add(QStringLiteral("MedienX"), QStringLiteral("medien"));
        add(QStringLiteral("Preise"), QStringLiteral("article"));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QList<int>>("ids");
        // Unknown and empty ids are no error; they get the same general list as "Preise".
        QTest::newRow("unknown") << "NoSuchList" << QList<int>{19, 20, 22};
        QTest::newRow("empty") << "" << QList<int>{19, 20, 22};
        QTest::newRow("reference, small letters") << "zubehoer" << QList<int>{21};
        QTest::newRow("flags") << "Flags" << QList<int>{22};
        QTest::newRow("media child") << "MedienSprache" << QList<int>{19, 20};
        QTest::newRow("media master other case") << "MedienX" << QList<int>{19, 20, 22};
        QTest::newRow("general") << "Preise" << QList<int>{19, 20, 22};
    }
    void lists()
    {
        QFETCH(QString, dataDefId);
        QFETCH(QList<int>, ids);
        const OV_IVActionProvider provider;
        QList<int> got;
        for (const OV_UiAction &a : provider.actions(dataDefId)) {
            // The provider fills in ids only; the title stays empty.
            QCOMPARE(a.title, QString());
            got << a.id;
        }
        QCOMPARE(got, ids);
        QCOMPARE(provider.actionsFor(dataDefId).size(), ids.size());
    }

    void processProvider()
    {
        // Relies on no earlier test having left a provider registered.
        QVERIFY(!OV_ActionProvider::instance());
        {
            OV_IVActionProvider provider;
            OV_ActionProvider::setInstance(&provider);
            QCOMPARE(OV_ActionProvider::instance(), &provider);
            // The base class offers nothing, even for "Preise", for which the derived provider
            // gives three actions.
            QVERIFY(OV_ActionProvider().actions(QStringLiteral("Preise")).isEmpty());
        }
        // The provider was destroyed at the end of the block and must have removed itself;
        // otherwise instance() would point to a dead object.
        QVERIFY(!OV_ActionProvider::instance());
    }

    void actionModel()
    {
        OV_ActionModel model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);
        // Rows keep the order given and are not sorted by id: 25 stays in row 0 and 10 in row 1.
        // Column 0 shows the title, column 1 the id.
        model.resetRows({OV_Actions(QStringLiteral("no action"), 25), OV_Actions(QStringLiteral("add image"), 10)});
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("add image"));
        QCOMPARE(model.index(1, 1).data().toInt(), 10);
    }
};

IV_TEST_CLASS(TestUiTreeModel)
IV_TEST_CLASS(TestActionProvider)
#include "tst_ui_tree_model.moc"
