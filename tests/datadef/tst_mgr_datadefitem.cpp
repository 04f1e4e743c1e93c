/*
 * Checks that a definition node keeps its values, tree position and identity through direct
 * writes, copying, JSON and the binary stream. The helpers build named nodes, join them into trees
 * and push node lists through an in-memory stream. The slots ending in _data supply rows to the
 * slot of the same name, which Qt Test runs once per row. The two stored forms differ in reach:
 * JSON carries a whole tree, the stream a flat list of nodes. Tests share no state, since each
 * builds its own nodes.
 */
#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataDefItem.h"

#include <QBuffer>
#include <QDataStream>
#include <QJsonArray>
#include <QTest>
#include <QUuid>

namespace {

OV_DataDefItemPtr node(const QString &dataDefId, const QString &description = QString())
{
    // The handle takes the new node at once, so later steps cannot leak it. The id is the random
    // one from the constructor, which is why tests compare against id() and not a constant.
    OV_DataDefItemPtr item(new OV_DataDefItem);
    item->setValue(OV_DataDefItem::FieldDataDefId, dataDefId);
    item->setDescription(description);
    return item;
}

void append(const OV_DataDefItemPtr &parent, const OV_DataDefItemPtr &child)
{
    // The tree handle is made from the raw address and not from the caller's handle. Both can own
    // the node only if the reference count lives inside the node itself.
    parent->appendChild(OV_TreeItemPtr(child.data()));
}

QByteArray streamed(const QList<OV_DataDefItemPtr> &nodes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << nodes;
    return bytes;
}

QList<OV_DataDefItemPtr> readStream(const QByteArray &bytes)
{
    QList<OV_DataDefItemPtr> nodes;
    // Writer and reader both use the default stream version, so the two sides agree on the
    // encoding. The stream status is not looked at; damage shows in the number of nodes returned.
    QDataStream in(bytes);
    in >> nodes;
    return nodes;
}

} // namespace

class TestMgrDataDefItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshNodes()
    {
        OV_DataDefItem a;
        OV_DataDefItem b;
        // Construction alone assigns an id, and two nodes never share it by default, while the
        // name stays empty and the definition number stays 0.
        QVERIFY(!a.id().isNull());
        QVERIFY(a.id() != b.id());
        QVERIFY(a.dataDefId().isEmpty());
        QCOMPARE(a.childCount(), 0);
        QCOMPARE(a.dataDefNo(), 0);
    }

    void fieldValues_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        const QUuid uuid = QUuid::createUuid();
        // The three id rows write the same UUID in different forms. Reading field 356 gives a
        // QUuid in all of them, so callers need not know which form was written.
        QTest::newRow("id as UUID") << 356 << QVariant(uuid) << QVariant(uuid);
        QTest::newRow("id as text") << 356 << QVariant(uuid.toString()) << QVariant(uuid);
        QTest::newRow("id as RFC 4122 bytes") << 356 << QVariant(uuid.toRfc4122()) << QVariant(uuid);
        QTest::newRow("dataDefId") << 357 << QVariant("article") << QVariant("article");
        QTest::newRow("description") << 358 << QVariant("Article") << QVariant("Article");
        // The write is accepted, yet the read gives "own", because the path is worked out from the
        // node's name and parent and not from a stored value.
        QTest::newRow("path is not writable") << 359 << QVariant("other") << QVariant("own");
        // An id outside the node's own fields, here 400, falls through to the general item storage
        // and reads back unchanged.
        QTest::newRow("other id goes to the item") << 400 << QVariant(12) << QVariant(12);
    }
    void fieldValues()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        OV_DataDefItem item;
        // Gives the parentless node a known name, which is also its path. The path row relies on
        // this value.
        item.setDataDef("own");
        // setValue returns true in all rows, also for the path, so the result does not tell
        // whether a later read will give the written value.
        QVERIFY(item.setValue(fieldId, written));
        QCOMPARE(item.value(fieldId), read);
        // The item part stores every written value as well.
        QCOMPARE(item.values().value(fieldId), written);
    }

    void path_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("childPath");
        QTest::newRow("article flags") << "article" << "FLAGS" << "article_FLAGS";
        // The separator is set whenever there is a parent, even one with an empty name: "" + "_" +
        // "EAN" gives "_EAN".
        QTest::newRow("empty parent id") << "" << "EAN" << "_EAN";
    }
    void path()
    {
        QFETCH(QString, parent);
        QFETCH(QString, child);
        QFETCH(QString, childPath);
        OV_DataDefItemPtr root = node(parent);
        OV_DataDefItemPtr leaf = node(child);
        append(root, leaf);
        // The path is computed on reading, so appending the node is enough to change it and no
        // refresh call is needed.
        QCOMPARE(leaf->value(359).toString(), childPath);
        QCOMPARE(root->value(359).toString(), parent);
        // Taken out of its parent, the node is its own path again.
        root->takeChild(0);
        // The test's own handle keeps the leaf alive after the parent lets go of it, so it can
        // still be asked for its path.
        QCOMPARE(leaf->value(359).toString(), child);
    }

    void setDataDefChangesOnlyTheName()
    {
        OV_DataDefItem item;
        item.setDescription("kept");
        const QUuid id = item.id();
        item.setDataDef("Medien");
        QCOMPARE(item.value(357).toString(), QStringLiteral("Medien"));
        QCOMPARE(item.value(358).toString(), QStringLiteral("kept"));
        QCOMPARE(item.id(), id);
        QCOMPARE(item.dataDefNo(), 0);
        // Setting a name does not look up or attach a definition of that name; the linked
        // definition stays the empty one.
        QVERIFY(item.dataDef().dataDefId().isEmpty());
    }

    void childrenByDataDefId_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::newRow("appended") << false;
        QTest::newRow("inserted") << true;
    }
    void childrenByDataDefId()
    {
        QFETCH(bool, insert);
        OV_DataDefItemPtr root = node("article");
        OV_DataDefItemPtr first = node("FLAGS", "first");
        OV_DataDefItemPtr second = node("FLAGS", "second");
        OV_DataDefItemPtr other = node("EAN");
        // Appending gives the order first, other, second; inserting at 0 gives second, other,
        // first. The lookup must find "second" both times, so the node added last takes the name,
        // wherever it stands in the list.
        for (const OV_DataDefItemPtr &child : {first, other, second}) {
            if (insert)
                root->insertChild(0, OV_TreeItemPtr(child.data()));
            else
                append(root, child);
        }
        QCOMPARE(root->childByDataDefId("FLAGS"), second.data());
        QCOMPARE(root->childByDataDefId("EAN"), other.data());
        // An unknown name gives a null pointer, which callers have to check.
        QVERIFY(!root->childByDataDefId("none"));
        QCOMPARE(root->childItems().size(), 3);
        // The node that lost its name to a later one is still a child; it can be reached through
        // the list but not by name.
        QCOMPARE(root->childItems().contains(first.data()), true);
    }

    void copiesDoNotShareWrites()
    {
        OV_DataDefItem original;
        original.setDescription("original");
        OV_DataDefItem copy(original);
        copy.setDescription("copy");
        copy.setDataDef("changed");
        QCOMPARE(original.description(), QStringLiteral("original"));
        QVERIFY(original.dataDefId().isEmpty());
        // A copy keeps the id of its source. Code that needs a distinct node has to assign a new
        // id itself.
        QCOMPARE(copy.id(), original.id());
    }

    // ---- JSON form ----

    void jsonOfALeaf()
    {
        OV_DataDefItemPtr leaf = node("EAN", "European article number");
        QJsonObject object;
        OV_DataDefItem::toJson(object, leaf.data());
        QCOMPARE(object.value("id").toString(), leaf->id().toString(QUuid::WithoutBraces));
        // Without braces a UUID has 32 hex digits and 4 hyphens, which makes 36 characters; with
        // braces it would have 38.
        QCOMPARE(object.value("id").toString().size(), 36);
        QCOMPARE(object.value("dataDefId").toString(), QStringLiteral("EAN"));
        QCOMPARE(object.value("description").toString(), QStringLiteral("European article number"));
        // The key is written for a leaf too, so a reader finds an array and not a missing value.
        QVERIFY(object.value("childs").isArray());
        QVERIFY(object.value("childs").toArray().isEmpty());
    }

    void jsonRoundTrip()
    {
        OV_DataDefItemPtr root = node("article", "Article");
        OV_DataDefItemPtr flags = node("FLAGS", "Flags");
        OV_DataDefItemPtr ean = node("EAN");
        OV_DataDefItemPtr active = node("Active");
        append(root, flags);
        append(root, ean);
        append(flags, active);
        QJsonObject object;
        OV_DataDefItem::toJson(object, root.data());

        // The target starts with a random id of its own, so the equal ids below prove that
        // fromJson replaced it.
        OV_DataDefItemPtr read(new OV_DataDefItem);
        OV_DataDefItem::fromJson(object, read.data());
        QCOMPARE(read->id(), root->id());
        QCOMPARE(read->description(), QStringLiteral("Article"));
        QCOMPARE(read->childCount(), 2);
        OV_DataDefItem *readFlags = read->childByDataDefId("FLAGS");
        QVERIFY(readFlags);
        QCOMPARE(readFlags->id(), flags->id());
        QCOMPARE(read->childItems().at(1)->dataDefId(), QStringLiteral("EAN"));
        QCOMPARE(readFlags->childItems().size(), 1);
        // A path holds the direct parent and the node, not the whole chain: below article and
        // FLAGS, the node Active reads "FLAGS_Active" and not "article_FLAGS_Active".
        QCOMPARE(readFlags->childItems().first()->value(359).toString(), QStringLiteral("FLAGS_Active"));
        QCOMPARE(readFlags->value(359).toString(), QStringLiteral("article_FLAGS"));
    }

    void jsonReading_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QUuid>("id");
        QTest::addColumn<QString>("dataDefId");
        const QUuid uuid = QUuid::createUuid();
        QTest::newRow("id without braces")
            << QJsonObject{{"id", uuid.toString(QUuid::WithoutBraces)}, {"dataDefId", "a"}} << uuid << "a";
        QTest::newRow("id with braces") << QJsonObject{{"id", uuid.toString()}, {"dataDefId", "b"}} << uuid << "b";
        // Missing keys also overwrite: the id becomes null and does not keep the value made by the
        // constructor. A text that is no UUID ends the same way.
        QTest::newRow("no keys") << QJsonObject{} << QUuid() << "";
        QTest::newRow("id not a UUID") << QJsonObject{{"id", "nonsense"}} << QUuid() << "";
    }
    void jsonReading()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QUuid, id);
        QFETCH(QString, dataDefId);
        OV_DataDefItem item;
        OV_DataDefItem::fromJson(object, &item);
        QCOMPARE(item.id(), id);
        QCOMPARE(item.dataDefId(), dataDefId);
        QVERIFY(item.description().isEmpty());
        QCOMPARE(item.childCount(), 0);
    }

    // ---- stream form ----

    void streamRoundTrip()
    {
        OV_DataDefItemPtr first = node("article", "Article");
        OV_DataDefItemPtr second = node("EAN", "");
        // This child is there to be lost: the stream writes no children, so the node read back has
        // a child count of 0.
        append(first, node("FLAGS"));
        const QList<OV_DataDefItemPtr> read = readStream(streamed({first, second}));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0)->id(), first->id());
        QCOMPARE(read.at(0)->description(), QStringLiteral("Article"));
        QCOMPARE(read.at(0)->dataDefId(), QStringLiteral("article"));
        QCOMPARE(read.at(0)->childCount(), 0);
        QCOMPARE(read.at(1)->id(), second->id());
        QCOMPARE(read.at(1)->value(357).toString(), QStringLiteral("EAN"));
    }

    void streamOfAnEmptyList()
    {
        const QByteArray bytes = streamed({});
        // An empty list consists of its 4-byte element count and nothing else.
        QCOMPARE(bytes.size(), 4);
        QVERIFY(readStream(bytes).isEmpty());
    }

    // A payload that ends early or claims more records than it holds gives
    // the records it holds.
    void damagedStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("nodes");
        const QByteArray two = streamed({node("a", "x"), node("b", "y")});
        // Three bytes are missing from the end, so the second record is incomplete. It is dropped
        // whole and not returned half filled.
        QTest::newRow("cut in the second record") << two.left(two.size() - 3) << 1;
        QTest::newRow("cut in the count") << two.left(2) << 0;
        QByteArray inflated = two;
        // The count is big-endian, so byte 3 is its lowest byte: 00 00 00 02 becomes 00 00 00 64,
        // which claims 100 records where 2 follow. Reading has to stop at the end of the data.
        inflated[3] = char(100);
        QTest::newRow("count larger than the records") << inflated << 2;
    }
    void damagedStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, nodes);
        QCOMPARE(readStream(bytes).size(), nodes);
    }
};

IV_TEST_CLASS(TestMgrDataDefItem)
#include "tst_mgr_datadefitem.moc"
