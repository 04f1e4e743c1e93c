/*
 * Checks the node trees built from registered definitions, the behaviour of single nodes, and the
 * mapping entries attached to them. TestRegistry goes through the registry singleton, which builds
 * trees from the fixture's model. TestDataDefinitionItem mostly works on nodes made by hand and
 * looks at numbering, copying, field access and mapping. TestMapEntry uses the entries alone,
 * including their JSON form. Definitions and the switch for internal fields are shared between
 * tests, so init() restores what its class relies on.
 */
#include "RegistryFixture.h"
#include "TestMain.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"

#include <QAbstractItemModel>
#include <QTest>

#include <memory>

namespace {

using Node = OV_DataDefinitionItem;

// Lists the direct children in row order, without going deeper, so one comparison covers selection
// and order.
QStringList childNames(const Node *node)
{
    QStringList names;
    for (const Node *child : node->children())
        names.append(child->name());
    return names;
}

QStringList dataDefItemNames(const OV_DataDefItem *node)
{
    QStringList names;
    for (const OV_DataDefItem *child : node->childItems())
        names.append(child->dataDefId());
    return names;
}

// The caller owns the node until a parent or smart pointer takes it. Tests go on using the raw
// pointer after appendChildCopy(), because that call stores this very node and not a duplicate.
Node *named(const QString &name)
{
    auto *node = new Node;
    node->setName(name);
    return node;
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so definitions added by one
    // test do not reach the next. The switch is static and needs its own line, since resetting the
    // manager is a separate step.
    void init()
    {
        RegistryFixture::articleModel();
        OV_DataDefinitionRegistry::setShowInternalFields(false);
    }

    void articleTreeFieldsBeforeDetails()
    {
        // Without a parent the new tree belongs to the caller, hence the unique_ptr.
        std::unique_ptr<Node> root(OV_DataDefinitionRegistry::instance()->createDefinitionItem("article", nullptr));
        // Internal fields and the internal detail are left out; "Medien" is
        // named in both detail lists and appears once.
        QCOMPARE(childNames(root.get()),
                 QStringList({"EAN", "TEXT1", "HERSTELLER", "STATUS", "Medien", "Texts"}));
        QCOMPARE(root->id(), OV_DataObjectManager::instance()->dataDefNo("article"));
        // The four visible fields take rows 0 to 3, so the first detail stands at row 4.
        const Node *medien = root->child(4);
        QVERIFY(medien->isDetail());
        QVERIFY(!root->isDetail());
        QCOMPARE(medien->fieldData(Node::FieldPath).toString(), QStringLiteral("Medien"));
        const Node *quelle = medien->child(0);
        QCOMPARE(quelle->name(), QStringLiteral("QUELLE"));
        QCOMPARE(quelle->ownerName(), QStringLiteral("Medien"));
        // The path joins owner name and field name without a separator, and it does not contain
        // "article". The full way from the root is what namePath() gives.
        QCOMPARE(quelle->path(), QStringLiteral("MedienQUELLE"));
        QCOMPARE(quelle->namePath(), QStringList({"article", "Medien", "QUELLE"}));
        QCOMPARE(quelle->id(), 10);
        // Field nodes carry their owner's id as path; the walk ends at the field.
        QCOMPARE(quelle->pathIds(), QList<int>{medien->id()});
        // Depth 0 answers the owning definition and depth 1 the field itself, so the walk goes one
        // step further than pathIds(), which holds the owner only.
        QCOMPARE(quelle->dataDefNoAt(0), medien->id());
        QCOMPARE(quelle->dataDefNoAt(1), 10);
        QCOMPARE(quelle->fieldId(), 10);
        // The node asked is the field "Text", not "Language" itself: each field of a definition
        // reports the language field of that definition. "article" declares none, so its fields
        // answer an empty string.
        QCOMPARE(root->child("Texts", 0)->child(1)->languageField(), QStringLiteral("Language"));
        QCOMPARE(root->child(0)->languageField(), QString());
    }

    // With the switch off both definitions show only "Titel", the one field that is not internal.
    // With it on, "Other" shows all seven fields, while "MedienSprache" still leaves out MediaId
    // and so shows six.
    void internalFieldRule_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("off, media language") << "MedienSprache" << false << QStringList{"Titel"};
        QTest::newRow("on, media language")
            << "MedienSprache" << true
            << QStringList{"CreateDate", "LastChanged", "LastPublished", "CountryId", "Sprache", "Titel"};
        QTest::newRow("off, other") << "Other" << false << QStringList{"Titel"};
        QTest::newRow("on, other") << "Other" << true
                                   << QStringList{"CreateDate", "LastChanged", "LastPublished", "CountryId",
                                                  "Sprache",    "MediaId",     "Titel"};
    }
    void internalFieldRule()
    {
        QFETCH(QString, definition);
        QFETCH(bool, show);
        QFETCH(QStringList, expected);
        const QList<QPair<int, QString>> fields{{40, "CreateDate"}, {41, "LastChanged"}, {42, "LastPublished"},
                                                {43, "CountryId"},  {44, "Sprache"},     {45, "MediaId"},
                                                {46, "Titel"}};
        const QStringList internal{"CreateDate", "LastChanged", "LastPublished", "CountryId", "Sprache", "MediaId"};
        RegistryFixture::add({definition, fields, internal});
        OV_DataDefinitionRegistry::setShowInternalFields(show);
        std::unique_ptr<Node> root(OV_DataDefinitionRegistry::instance()->createDefinitionItem(definition, nullptr));
        // Switched back before the comparison, because a failing QCOMPARE returns at once and
        // would skip a line placed after it.
        OV_DataDefinitionRegistry::setShowInternalFields(false);
        QCOMPARE(childNames(root.get()), expected);
    }

    // A names B, B names A and C, and C names B again. A detail that already lies on the way down
    // from the root is left out, so the tree ends as A, B, C. C names B in the declared list and
    // the others use the computed one, so the rule is checked for both lists.
    void detailCycleEnds()
    {
        RegistryFixture::add({"A", {{1, "a"}}, {}, {"B"}});
        RegistryFixture::add({"B", {{2, "b"}}, {}, {"A", "C"}});
        RegistryFixture::add({"C", {{3, "c"}}, {}, {}, {"B"}});
        std::unique_ptr<Node> root(OV_DataDefinitionRegistry::instance()->createDefinitionItem("A", nullptr));
        QCOMPARE(childNames(root.get()), QStringList({"a", "B"}));
        const Node *b = root->child(1);
        QCOMPARE(childNames(b), QStringList({"b", "C"}));
        QCOMPARE(childNames(b->child(1)), QStringList({"c"}));
    }

    // An unknown name still gives a node, not null. It carries the requested name, has no
    // children, and can be recognised by its id of -1.
    void unknownDefinitionGivesEmptyNode()
    {
        std::unique_ptr<Node> root(OV_DataDefinitionRegistry::instance()->createDefinitionItem("nope", nullptr));
        QCOMPARE(root->childCount(), 0);
        QCOMPARE(root->id(), -1);
        QCOMPARE(root->name(), QStringLiteral("nope"));
    }

    // Unlike the result of createDefinitionItem(), this tree stays with the registry, so the test
    // must not delete it. The comparisons are by pointer: the index hands out the nodes of the
    // shared tree itself, not copies.
    void sharedTreeAndIndex()
    {
        OV_DataDefinitionRegistry *registry = OV_DataDefinitionRegistry::instance();
        Node *tree = registry->articleDefinitionItem();
        QVERIFY(tree);
        QCOMPARE(registry->articleDefinitionItem(), tree);
        Node *ean = registry->definitionItem(QStringLiteral("article") + QStringLiteral("EAN"));
        QVERIFY(ean);
        QCOMPARE(ean, tree->child(0));
        // Fields are indexed by owner and name together, here "articleEAN", so the bare field name
        // finds nothing. The root and the details are found under their own name.
        QVERIFY(!registry->definitionItem("EAN"));
        QCOMPARE(registry->definitionItem("article"), tree);
        QCOMPARE(registry->definitionItem("Medien"), tree->child("Medien", 0));
        QCOMPARE(registry->definitionItem("MedienQUELLE")->name(), QStringLiteral("QUELLE"));
        QVERIFY(!registry->definitionItem("nothing"));
        // Later definition changes do not rebuild the shared tree.
        RegistryFixture::add({"article", {{99, "NEU"}}});
        // The same pointer comes back although "article" was registered anew, so nodes held
        // elsewhere keep their place, and the index does not learn the new field either.
        QCOMPARE(registry->articleDefinitionItem(), tree);
        QVERIFY(!registry->definitionItem("articleNEU"));
    }

    void keyAndValidListFields_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("validList");
        QTest::newRow("article EAN") << "article" << "EAN" << true << false;
        QTest::newRow("article TEXT1") << "article" << "TEXT1" << false << false;
        QTest::newRow("Medien QUELLE") << "Medien" << "QUELLE" << true << false;
        QTest::newRow("Medien DOKUMENTART") << "Medien" << "DOKUMENTART" << false << true;
        // Names may carry a prefix: the part behind the double underscore counts, so this row asks
        // for DOKUMENTART in "Medien" and expects the same answer as the row before.
        QTest::newRow("path name") << "article__Medien" << "x__DOKUMENTART" << false << true;
        QTest::newRow("unknown owner") << "Nope" << "EAN" << false << false;
    }
    void keyAndValidListFields()
    {
        QFETCH(QString, owner);
        QFETCH(QString, field);
        // Both nodes have nothing but a name. The answer comes from looking up the parent's name
        // among the registered definitions and the child's name in the lists found there, so no
        // built tree is needed.
        std::unique_ptr<Node> parent(named(owner));
        Node *child = named(field);
        parent->appendChildCopy(child);
        QTEST(child->isKeyField(), "key");
        QTEST(child->isValidListField(), "validList");
        // Without a parent neither holds.
        QVERIFY(!parent->isKeyField());
        QVERIFY(!parent->isValidListField());
    }

    void dataDefItemTree()
    {
        // This tree applies its own rule for internal names: AssortmentId stays, while Checksum
        // and the detail "Intern" are dropped as usual.
        OV_DataDefItemPtr tree = OV_DataDefinitionRegistry::instance()->createDataDefItemTree("article");
        QCOMPARE(tree->dataDefId(), QStringLiteral("article"));
        // The fixture sets no description, and the id is expected in its place.
        QCOMPARE(tree->description(), QStringLiteral("article"));
        // AssortmentId stays although internal; "Medien" once (computed list only).
        QCOMPARE(dataDefItemNames(tree.data()),
                 QStringList({"EAN", "TEXT1", "HERSTELLER", "AssortmentId", "STATUS", "Medien", "Texts"}));
        // ArticleId is missing here, so an internal field of a detail is dropped like Checksum
        // above.
        QCOMPARE(dataDefItemNames(tree->childByDataDefId("Medien")), QStringList({"QUELLE", "DOKUMENTART"}));
    }

    void massChangeTree()
    {
        OV_DataDefItemPtr tree = OV_DataDefinitionRegistry::instance()->createMassChangeItemTree("article");
        // Neither EAN, internal nor read-only fields; details as leaves.
        QCOMPARE(dataDefItemNames(tree.data()), QStringList({"TEXT1", "HERSTELLER", "Medien", "Texts"}));
        QCOMPARE(tree->childByDataDefId("Medien")->childCount(), 0);
        // QUELLE is the key of "Medien" and ArticleId is internal, but DOKUMENTART is not offered
        // either, so this tree has no children at all.
        QCOMPARE(OV_DataDefinitionRegistry::instance()->createMassChangeItemTree("Medien")->childCount(), 0);
    }

    void dataTypeModel()
    {
        // The second call must return the same model, so the caller neither owns it nor may change
        // it for its own use.
        QAbstractItemModel *model = OV_DataDefinitionRegistry::instance()->dataTypeModel();
        QCOMPARE(OV_DataDefinitionRegistry::instance()->dataTypeModel(), model);
        QCOMPARE(model->rowCount(), 9);
        const QList<QPair<QString, int>> expected{{"Unkown", 0}, {"Bool", 1},  {"Integer", 2},
                                                  {"float", 6},  {"String", 10}, {"Date", 14},
                                                  {"Time", 15},  {"DateTime", 16}, {"Uuid", 30}};
        for (int row = 0; row < expected.size(); ++row) {
            // Column 2 shows the name and column 3 the type id. Role 358 on the name column gives
            // that id as well, so a control that shows only names can read it without changing
            // columns: row 4 answers "String", 10 and 10.
            QCOMPARE(model->index(row, 2).data().toString(), expected.at(row).first);
            QCOMPARE(model->index(row, 3).data().toInt(), expected.at(row).second);
            QCOMPARE(model->index(row, 2).data(358).toInt(), expected.at(row).second);
        }
    }
};

class TestDataDefinitionItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { RegistryFixture::articleModel(); }

    // Nodes of one name are numbered from the newest, which has 0, and each name has a count of
    // its own. Here the later "Texts" gets 0, the earlier one moves up to 1, and "Medien" between
    // them keeps 0.
    void sequencesOfRepeatedNames()
    {
        Node root;
        Node *older = named("Texts");
        Node *newer = named("Texts");
        Node *other = named("Medien");
        root.appendChildCopy(older);
        root.appendChildCopy(other);
        root.appendChildCopy(newer);
        QCOMPARE(newer->sequence(), 0);
        QCOMPARE(newer->sequenceName(), QStringLiteral("Texts0"));
        QCOMPARE(older->sequence(), 1);
        QCOMPARE(older->fieldData(Node::FieldSequenceName).toString(), QStringLiteral("Texts1"));
        QCOMPARE(other->sequence(), 0);
        QCOMPARE(root.childCount("Texts"), 2);
        // The second argument is the sequence, not a position: 1 finds the older node, although it
        // stands before the newer one in the list.
        QCOMPARE(root.child("Texts", 1), older);
        QCOMPARE(older->parent(), &root);

        // A sequence given by the caller is kept as it is. The others stay at 0 and 1, and the gap
        // at 2 remains.
        Node *added = root.addChildItem("Texts", 3);
        QCOMPARE(added->sequence(), 3);
        QCOMPARE(added->parent(), &root);
        QCOMPARE(newer->sequence(), 0);
        QCOMPARE(older->sequence(), 1);
        QCOMPARE(root.childCount("Texts"), 3);
        // The new node comes with the fields of its definition, which addChildItem() finds by
        // name, whereas a node from named() starts empty.
        QCOMPARE(childNames(added), QStringList({"Language", "Text"}));

        // Taking one out renumbers the rest of that name.
        std::unique_ptr<Node> taken(root.takeChild(root.children().indexOf(newer)));
        QCOMPARE(taken.get(), newer);
        QVERIFY(!taken->parent());
        QCOMPARE(root.childCount("Texts"), 2);
        // Renumbering also closes the gap: the node added with 3 drops to 0 as the newest one
        // left, and the older one keeps 1.
        QCOMPARE(added->sequence(), 0);
        QCOMPARE(older->sequence(), 1);
        // Three children are left, so 7 and -1 lie outside; both give null and leave the list
        // alone.
        QVERIFY(!root.takeChild(7));
        QVERIFY(!root.takeChild(-1));
        QCOMPARE(root.childCount(), 3);

        Node *inserted = named("Texts");
        root.insertChild(0, inserted);
        QCOMPARE(root.child(0), inserted);
        // The new node gets 0 although it stands in row 0, before the others. The sequence follows
        // the order in which nodes were added, not their rows, so the node added before it goes
        // from 0 to 1.
        QCOMPARE(inserted->sequence(), 0);
        QCOMPARE(added->sequence(), 1);
        QCOMPARE(inserted->row(), 0);
        QCOMPARE(older->row(), 1);
    }

    // A copied node shares its values with the source, so a name set through the copy shows up in
    // both. Children and parent are not taken over, which keeps a child from hanging in two trees.
    void copySharesValuesNotChildren()
    {
        Node source(7);
        source.setName("Medien");
        source.appendChildCopy(named("QUELLE"));
        Node copy(source);
        QCOMPARE(copy.childCount(), 0);
        QVERIFY(!copy.parent());
        QCOMPARE(copy.id(), 7);
        copy.setDisplayName("Médias 📷");
        QCOMPARE(source.displayName(), QStringLiteral("Médias 📷"));
    }

    // The root has no parent and answers the flag set on itself. The other two answer whether
    // their parent is a detail: true for the field below "Medien", although its own flag is false,
    // and false for "Medien" below the root. The parent is marked as a detail only after the field
    // was appended, so the flag has to be read at the time of asking.
    void ownerIsDetailFlag()
    {
        Node root;
        root.setOwnerIsDetail(true);
        QCOMPARE(root.fieldData(Node::FieldOwnerIsDetail).toBool(), true);
        Node *detail = named("Medien");
        root.appendChildCopy(detail);
        Node *field = named("QUELLE");
        field->setOwnerIsDetail(false);
        detail->appendChildCopy(field);
        detail->setIsDetail(true);
        // A node with a parent answers its parent's flag, not its own.
        QCOMPARE(field->fieldData(Node::FieldOwnerIsDetail).toBool(), true);
        QCOMPARE(detail->fieldData(Node::FieldOwnerIsDetail).toBool(), false);
    }

    void setFieldDataStoresWritableValues_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        QTest::newRow("name") << 356 << QVariant("ÄRTIKEL_名") << QVariant("ÄRTIKEL_名");
        QTest::newRow("owner") << 357 << QVariant("Medien") << QVariant("Medien");
        QTest::newRow("detail") << 360 << QVariant(true) << QVariant(true);
        QTest::newRow("language") << 362 << QVariant("Language") << QVariant("Language");
        QTest::newRow("display") << 363 << QVariant("Texte 🇩🇪") << QVariant("Texte 🇩🇪");
        // The column is converted on the way in: the text "4" is expected back as the number 4.
        QTest::newRow("column") << 364 << QVariant("4") << QVariant(4);
        QTest::newRow("constant") << 365 << QVariant("St\tück") << QVariant("St\tück");
        QTest::newRow("note") << 370 << QVariant("frei") << QVariant("frei");
        QTest::newRow("separator") << 371 << QVariant(";") << QVariant(";");
    }
    void setFieldDataStoresWritableValues()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        Node node;
        QVERIFY(node.setFieldData(fieldId, value));
        QCOMPARE(node.fieldData(fieldId), readBack);
    }

    void unknownAndReadOnlyIdsChangeNothing_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::newRow("path") << 359;
        QTest::newRow("sequence") << 366;
        QTest::newRow("sequence name") << 367;
        QTest::newRow("import column") << 368;
        QTest::newRow("unknown") << 999;
        QTest::newRow("below") << 12;
    }
    void unknownAndReadOnlyIdsChangeNothing()
    {
        QFETCH(int, fieldId);
        Node node(5);
        node.setName("EAN");
        node.setOwnerName("article");
        // The call answers true even for an id it does not store, so the result does not tell
        // whether a value was taken.
        QVERIFY(node.setFieldData(fieldId, QVariant(42)));
        QCOMPARE(node.name(), QStringLiteral("EAN"));
        // Path and sequence name are computed from other values, here "article" + "EAN" and "EAN"
        // + 0, which is why they cannot be written.
        QCOMPARE(node.path(), QStringLiteral("articleEAN"));
        QCOMPARE(node.sequence(), 0);
        QCOMPARE(node.sequenceName(), QStringLiteral("EAN0"));
        QCOMPARE(node.mapEntry().column(), -1);
        QCOMPARE(node.id(), 5);
        QVERIFY(!node.fieldData(999).isValid());
    }

    // For the display role, column 0 gives the display name, column 1 the name and column 2
    // nothing. A field id used as role reaches its field from whatever column is asked, as column
    // 2 shows.
    void dataByColumnAndRole()
    {
        Node node;
        node.setName("TEXT1");
        node.setDisplayName("Text 1");
        QCOMPARE(node.columnCount(), 3);
        QCOMPARE(node.data(0, Qt::DisplayRole).toString(), QStringLiteral("Text 1"));
        QCOMPARE(node.data(1, Qt::DisplayRole).toString(), QStringLiteral("TEXT1"));
        QVERIFY(!node.data(2, Qt::DisplayRole).isValid());
        QCOMPARE(node.data(2, Node::FieldName).toString(), QStringLiteral("TEXT1"));
        // setData() answers true but does not keep the note, while setFieldData() in the test
        // above stores it. The display name does go through.
        QVERIFY(node.setData(0, "note", Node::FieldNote));
        QVERIFY(node.fieldData(Node::FieldNote).toString().isEmpty());
        QVERIFY(node.setData(0, "Neu", Node::FieldDisplayName));
        QCOMPARE(node.displayName(), QStringLiteral("Neu"));
    }

    void mappingEntriesFollowTheTree()
    {
        std::unique_ptr<Node> root(OV_DataDefinitionRegistry::instance()->createDefinitionItem("article", nullptr));
        Node *medien = root->child("Medien", 0);
        Node *quelle = medien->child(0);
        Node *ean = root->child(0);
        QVERIFY(!root->isMapped());

        const QUuid columnA = QUuid::createUuid();
        const QUuid columnB = QUuid::createUuid();
        ORVMapEntry a;
        a.setColumn(3);
        a.setImportColumnId(columnA);
        quelle->setMapEntry(a);
        ORVMapEntry b;
        // Columns count from 0, so 0 is a real column, and -1 stands for none.
        b.setColumn(0);
        b.setImportColumnId(columnB);
        ean->setMapEntry(b);
        // The entry was given neither name nor path; both come from the node it was set on.
        QCOMPARE(quelle->mapEntry().dataDefinition(), QStringLiteral("QUELLE"));
        QCOMPARE(quelle->mapEntry().dataDefPath(), QStringList({"article", "Medien", "QUELLE"}));
        // A node counts as mapped as soon as something below it is, so the column on QUELLE also
        // marks "Medien" and the root.
        QVERIFY(root->isMapped());
        QVERIFY(medien->isMapped());
        QCOMPARE(quelle->fieldData(Node::FieldColumn).toInt(), 3);
        QCOMPARE(quelle->fieldData(Node::FieldImportColumnId).toUuid(), columnA);

        // The result is one entry for the root itself, sharing its record with the node and not a
        // copy. Below it are two children, EAN and the group "Medien"; the unmapped "Texts" does
        // not appear.
        const QList<ORVMapEntry> top = root->collectMapEntries();
        QCOMPARE(top.size(), 1);
        QVERIFY(top.first().sharesRecordWith(root->mapEntry()));
        const QList<ORVMapEntry> children = root->mapEntry().childList();
        QCOMPARE(children.size(), 2);
        QCOMPARE(root->mapEntry().children().value("Medien").size(), 1);
        QCOMPARE(root->mapEntry().children().value("Medien").first().childList().first().column(), 3);

        // A column that feeds nothing changes nothing.
        QList<Node *> changed;
        QVERIFY(!root->clearColumnMapping(QUuid::createUuid(), changed));
        QVERIFY(changed.isEmpty());
        QVERIFY(quelle->isMapped());

        QVERIFY(root->clearColumnMapping(columnA, changed));
        // Only the node that held the column is reported. "Medien" loses its mapped state as well,
        // and its group disappears from the root's entry, but it is not in the list.
        QCOMPARE(changed, QList<Node *>{quelle});
        QVERIFY(!quelle->isMapped());
        QVERIFY(!medien->isMapped());
        QVERIFY(medien->mapEntry().isUnmapped());
        QVERIFY(!root->mapEntry().children().contains("Medien"));
        QVERIFY(ean->isMapped());
        // Collecting a second time adds nothing twice: EAN remains as the single child.
        root->collectMapEntries();
        QCOMPARE(root->mapEntry().childList().size(), 1);
        QCOMPARE(root->mapEntry().childList().first().dataDefinition(), QStringLiteral("EAN"));
    }

    // A fixed value takes the place of a column, so the node is mapped while its column is still
    // -1.
    void constantCountsAsMapped()
    {
        Node node;
        ORVMapEntry entry;
        entry.setConstValue("Stück");
        node.setMapEntry(entry);
        QCOMPARE(node.mapEntry().column(), -1);
        QVERIFY(node.isMapped());
    }
};

class TestMapEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newEntry()
    {
        ORVMapEntry entry;
        QCOMPARE(entry.column(), -1);
        QCOMPARE(entry.occurrence(), 1);
        QCOMPARE(entry.sequence(), 0);
        QCOMPARE(entry.exportType(), 0);
        QVERIFY(entry.isUnmapped());
        // The JSON carries defaults too: the null import column id is written as text, whereas the
        // constraint id is left out.
        const QJsonObject json = ORVMapEntry::writeJson(entry);
        QCOMPARE(json.value("column").toInt(), -1);
        QCOMPARE(json.value("occurrence").toInt(), 1);
        QCOMPARE(json.value("importColumnId").toString(), QUuid().toString());
        QVERIFY(!json.contains("constraintId"));
    }

    // Reading does not keep the defaults of a new entry: missing numbers become 0. Column 0 is a
    // real column, so the entry then counts as mapped, unlike a newly made one with -1.
    void emptyJsonObject()
    {
        ORVMapEntry entry;
        ORVMapEntry::readJson(QJsonObject(), entry);
        QCOMPARE(entry.column(), 0);
        QCOMPARE(entry.occurrence(), 0);
        QVERIFY(entry.dataDefinition().isEmpty());
        QVERIFY(!entry.isUnmapped());
    }

    void childrenGroupedByName()
    {
        QJsonArray children;
        for (const char *name : {"Medien", "Texts", "Medien"}) {
            children.append(QJsonObject{{"dataDefinition", QString::fromLatin1(name)}, {"column", -1}});
        }
        // Gives the second "Medien" a column of its own, so the order inside its group can be
        // checked: at(1) has to be the one with 7.
        children[2] = QJsonObject{{"dataDefinition", "Medien"}, {"column", 7}};
        ORVMapEntry entry;
        ORVMapEntry::readJson(QJsonObject{{"dataDefinition", "article"}, {"children", children}}, entry);
        const auto groups = entry.children();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.value("Medien").size(), 2);
        QCOMPARE(groups.value("Medien").at(1).column(), 7);
        // The JSON holds only the plain names; the path is put together from the parents while
        // reading.
        QCOMPARE(groups.value("Medien").at(1).dataDefPath(), QStringList({"article", "Medien"}));
        QVERIFY(!entry.isUnmapped());
        // Written back, the tree reads the same.
        ORVMapEntry again;
        ORVMapEntry::readJson(ORVMapEntry::writeJson(entry), again);
        QCOMPARE(again.children().value("Medien").size(), 2);
        QCOMPARE(again.children().value("Texts").size(), 1);
        entry.removeChildren("Medien");
        QCOMPARE(entry.children().size(), 1);
        // Removing a name that is not there changes nothing.
        entry.removeChildren("none");
        QCOMPARE(entry.children().size(), 1);
    }

    // Assigning an entry copies the handle, not the record, so column 5 set through the copy also
    // appears in the first. After detach() the copy has its own record: it takes 9, and the first
    // stays at 5.
    void copiesShareUntilDetached()
    {
        ORVMapEntry first;
        ORVMapEntry copy = first;
        copy.setColumn(5);
        QCOMPARE(first.column(), 5);
        copy.detach();
        copy.setColumn(9);
        QCOMPARE(first.column(), 5);
        QCOMPARE(copy.column(), 9);
    }

    void childColumnMakesParentMapped()
    {
        ORVMapEntry parent;
        ORVMapEntry child;
        child.setColumn(4);
        parent.addChild(child);
        QVERIFY(!parent.isUnmapped());
        // The mapped state comes from the child; the parent's own column is not touched.
        QVERIFY(parent.column() == -1);
    }

    void exportTypeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written");
        QTest::newRow("rows") << "ExportRows" << 3 << "ExportRows";
        QTest::newRow("columns") << "ExportColumns" << 1 << "ExportColumns";
        QTest::newRow("separated") << "ExportSeparatedString" << 2 << "ExportSeparatedString";
        // Names must match exactly, including case. Others read as 0, and 0 is written as empty
        // text, so an unknown name is lost once the entry is saved again.
        QTest::newRow("unknown") << "Rows" << 0 << "";
        QTest::newRow("case") << "exportrows" << 0 << "";
    }
    void exportTypeNames()
    {
        QFETCH(QString, name);
        ORVMapEntry entry;
        ORVMapEntry::readJson(QJsonObject{{"exportType", name}}, entry);
        QTEST(entry.exportType(), "code");
        QTEST(ORVMapEntry::writeJson(entry).value("exportType").toString(), "written");
    }
};

// The Q_OBJECT classes are defined in this source file, so the moc output has to be included
// below, after their definitions.
IV_TEST_CLASS(TestRegistry)
IV_TEST_CLASS(TestDataDefinitionItem)
IV_TEST_CLASS(TestMapEntry)
#include "tst_registry.moc"
