#include "TestMain.h"

#include "datadefadmin/OV_DataDefItemTreeModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QTest>
#include <QUuid>

#include <memory>

// Drags of the view-layout tree: what a drop takes from a payload.
class TestDataDefDrag : public QObject
{
    Q_OBJECT

    static OV_DataDefItemPtr node(const QString &id, const QStringList &children = {})
    {
        OV_DataDefItemPtr item(new OV_DataDefItem);
        item->setDataDef(id);
        item->setDescription(id);
        for (const QString &child : children)
            item->appendChild(OV_TreeItemPtr(node(child).data()));
        return item;
    }
    static QString shape(const OV_TreeItem *item)
    {
        QStringList parts;
        for (int row = 0; row < item->childCount(); ++row)
            parts.append(shape(item->child(row)));
        const QString id = item->value(OV_DataDefItem::FieldDataDefId).toString();
        return parts.isEmpty() ? id : id + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The payload with its first two keys replaced as the case asks.
    static QByteArray rewritten(const QByteArray &payload, bool foreignProcess, bool unknownKey)
    {
        QDataStream in(payload);
        QUuid process;
        QUuid key;
        in >> process >> key;
        const QByteArray rest = payload.mid(int(in.device()->pos()));
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << (foreignProcess ? QUuid::createUuid() : process) << (unknownKey ? QUuid::createUuid() : key);
        return bytes + rest;
    }

private slots:
    // Dragging A to the end moves it; a payload from another process, with
    // a key this process never gave out, or cut short, is refused and
    // changes nothing, within the model and into another one.
    void payloads_data()
    {
        QTest::addColumn<bool>("foreignProcess");
        QTest::addColumn<bool>("unknownKey");
        QTest::addColumn<int>("cutTo");
        QTest::addColumn<bool>("taken");
        QTest::newRow("own key") << false << false << -1 << true;
        QTest::newRow("unknown key") << false << true << -1 << false;
        QTest::newRow("other process") << true << false << -1 << false;
        QTest::newRow("cut inside the keys") << false << false << 20 << false;
    }
    void payloads()
    {
        QFETCH(bool, foreignProcess);
        QFETCH(bool, unknownKey);
        QFETCH(int, cutTo);
        QFETCH(bool, taken);
        OV_DataDefItemTreeModel model;
        model.setRootItem(OV_TreeItemPtr(node("article", {"A", "B", "C"}).data()));
        std::unique_ptr<QMimeData> drag(model.mimeData({model.index(0, 0)}));
        QByteArray payload = rewritten(drag->data(OV_DataDefItemTreeModel::mimeType), foreignProcess, unknownKey);
        if (cutTo >= 0)
            payload.truncate(cutTo);
        QMimeData mime;
        mime.setData(OV_DataDefItemTreeModel::mimeType, payload);

        QCOMPARE(model.dropMimeData(&mime, Qt::MoveAction, 3, 0, QModelIndex()), taken);
        QCOMPARE(shape(model.rootNode()), taken ? QStringLiteral("article(B,C,A)") : QStringLiteral("article(A,B,C)"));

        OV_DataDefItemTreeModel other;
        QCOMPARE(other.dropMimeData(&mime, Qt::CopyAction, -1, -1, QModelIndex()), taken);
        QCOMPARE(shape(other.rootNode()), taken ? QStringLiteral("article(A)") : QStringLiteral("article"));
    }

    // A drag whose row was removed before the drop moves nothing, and a
    // drag of a model that is gone is refused.
    void staleDrags()
    {
        OV_DataDefItemTreeModel model;
        model.setRootItem(OV_TreeItemPtr(node("article", {"A", "B", "C"}).data()));
        std::unique_ptr<QMimeData> drag(model.mimeData({model.index(0, 0)}));
        QVERIFY(model.removeRows(0, 1));
        QVERIFY(model.dropMimeData(drag.get(), Qt::MoveAction, 2, 0, QModelIndex()));
        QCOMPARE(shape(model.rootNode()), QStringLiteral("article(B,C)"));

        auto gone = std::make_unique<OV_DataDefItemTreeModel>();
        gone->setRootItem(OV_TreeItemPtr(node("article", {"X"}).data()));
        drag.reset(gone->mimeData({gone->index(0, 0)}));
        gone.reset();
        QVERIFY(!model.dropMimeData(drag.get(), Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(shape(model.rootNode()), QStringLiteral("article(B,C)"));
    }
};

IV_TEST_CLASS(TestDataDefDrag)
#include "tst_datadef_drag.moc"
