/*
 * Loads a schema through Xsd_Info, hands its tree to an XsdModel with setRootItem() and checks
 * what the model reports for rows, columns, texts and parents. Two trees are used: the expanded
 * one, whose single top row is the root element, and the plain schema, whose top rows are its
 * declarations. The helpers walk down one level at a time by name or by kind. In several tests a
 * model tester is attached before the tree is set, so it watches the reset and later row changes
 * too.
 */
#include "TestMain.h"

#include "xml/XsdModel.h"
#include "xml/Xsd_Info.h"
#include "xml/Xsd_Schema.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The schema tree in the item model: rows, columns, texts and parents on
// the built-in schema, checked by hand and by Qt's model tester.

namespace {

// The leading colon makes this a Qt resource path, so the schema comes from the program itself and
// not from the working directory.
const char *const BuiltInSchema = ":/files/OrveloSchema.xsd";

// Searches direct children only and returns the first match. An invalid parent stands for the top
// level, so a failed lookup passed on as parent searches the top rows instead of failing; callers
// therefore check the index they end up with.
QModelIndex childNamed(const QAbstractItemModel &model, const QModelIndex &parent, const QString &name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex i = model.index(row, 0, parent);
        if (i.data().toString() == name)
            return i;
    }
    return QModelIndex();
}

QModelIndex childOfKind(const QAbstractItemModel &model, const QModelIndex &parent, const QString &kind)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        // The kind is read from column 1, but the index returned is that of column 0, because
        // children hang below the first column only.
        if (model.index(row, 1, parent).data().toString() == kind)
            return model.index(row, 0, parent);
    }
    return QModelIndex();
}

} // namespace

class TestXsdModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsEmpty()
    {
        XsdModel model;
        QCOMPARE(model.rowCount(), 0);
        // The columns are fixed and don't depend on a tree being set.
        QCOMPARE(model.columnCount(), 2);
        QVERIFY(!model.index(0, 0).isValid());
        QVERIFY(model.root().isNull());
    }

    // The expanded tree as the import mapping form shows it.
    void builtInSchemaExpanded()
    {
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltInSchema)));
        XsdModel model;
        // Created before the tree is set, since a spy records only signals sent after it. One
        // reset is expected, so views rebuild once.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRootItem(info.expandedTree());
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex root = model.index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("ORVELOXML"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("complexType"));
        QCOMPARE(root.data(Xsd_Object::RoleName).toString(), QStringLiteral("ORVELOXML"));
        // The root element is itself a row, so its parent is the invalid index and not a hidden
        // node.
        QVERIFY(!model.parent(root).isValid());
        QVERIFY(!model.index(0, 2).isValid());
        QVERIFY(!model.index(1, 0).isValid());

        // ORVELOXML > complexType > sequence > ARTIKEL (element) > ARTIKELType.
        const QModelIndex complexType = childOfKind(model, root, QStringLiteral("complexType"));
        const QModelIndex sequence = childOfKind(model, complexType, QStringLiteral("sequence"));
        QVERIFY(sequence.isValid());
        QCOMPARE(model.parent(sequence), complexType);
        QCOMPARE(model.parent(complexType), root);
        const QModelIndex artikel = childNamed(model, sequence, QStringLiteral("ARTIKEL"));
        QVERIFY(artikel.isValid());
        QCOMPARE(artikel.siblingAtColumn(1).data().toString(), QStringLiteral("element"));
        QCOMPARE(model.parent(artikel), sequence);
        const QModelIndex type = childNamed(model, artikel, QStringLiteral("ARTIKELType"));
        QVERIFY(type.isValid());
        QCOMPARE(type.siblingAtColumn(1).data().toString(), QStringLiteral("complexType"));
        QCOMPARE(model.parent(type), artikel);
        // Goes down to the first child and back up, and must arrive at the same index.
        QCOMPARE(model.parent(model.index(0, 0, type)), type);
        // Asking for rows below the kind column has to give none, or a view would show the
        // children twice.
        QVERIFY(model.rowCount(type.siblingAtColumn(1)) == 0);
        // Checks identity, not just an equal name: the model hands out the node that the schema
        // info finds for this type.
        QVERIFY(model.node(type).isSameNode(info.findNode(QStringLiteral("ARTIKELType"))));
    }

    // A declaration hangs below the first element of its type; the model's
    // parents follow the positions.
    void declarationBelowItsElement()
    {
        Xsd_Info info;
        // Elements a and b share the type T, which is declared after them at the top level.
        QVERIFY(info.loadData(QByteArrayLiteral(
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
            "<xs:element name=\"root\"><xs:complexType><xs:sequence>"
            "<xs:element name=\"a\" type=\"T\"/><xs:element name=\"b\" type=\"T\"/>"
            "</xs:sequence></xs:complexType></xs:element>"
            "<xs:complexType name=\"T\"><xs:sequence><xs:element name=\"x\" type=\"xs:string\"/>"
            "</xs:sequence></xs:complexType></xs:schema>")));
        XsdModel model;
        // In this mode a broken model rule is reported as a failure of the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootItem(info.expandedTree());
        const QModelIndex sequence
            = childOfKind(model, childOfKind(model, model.index(0, 0), QStringLiteral("complexType")), QStringLiteral("sequence"));
        const QModelIndex a = childNamed(model, sequence, QStringLiteral("a"));
        const QModelIndex b = childNamed(model, sequence, QStringLiteral("b"));
        QVERIFY(a.isValid() && b.isValid());
        const QModelIndex type = childNamed(model, a, QStringLiteral("T"));
        QVERIFY(type.isValid());
        QCOMPARE(model.parent(type), a);
        // b has the same type as a, but the declaration is placed only once, below a, so b stays
        // without children.
        QCOMPARE(model.rowCount(b), 0);
        const QModelIndex x = childNamed(model, childOfKind(model, type, QStringLiteral("sequence")), QStringLiteral("x"));
        QVERIFY(x.isValid());
        // Two steps up from x: first the sequence, then the type T.
        QCOMPARE(model.parent(model.parent(x)), type);
    }

    // The columns have titles; a node without a name reads as its kind in
    // brackets, while its name and edit value stay empty.
    void titlesAndNamelessNodes()
    {
        Xsd_Info info;
        QVERIFY(info.loadData(QByteArrayLiteral(
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
            "<xs:element name=\"root\"><xs:complexType><xs:choice>"
            "<xs:element name=\"a\" type=\"xs:string\"/></xs:choice></xs:complexType></xs:element></xs:schema>")));
        XsdModel model;
        model.setRootItem(info.expandedTree());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kind"));
        // Rows have no titles, so the vertical header returns an invalid value.
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        const QModelIndex type = childOfKind(model, model.index(0, 0), QStringLiteral("complexType"));
        const QModelIndex choice = childOfKind(model, type, QStringLiteral("choice"));
        QVERIFY(choice.isValid());
        QCOMPARE(type.data().toString(), QStringLiteral("(complexType)"));
        QCOMPARE(choice.data().toString(), QStringLiteral("(choice)"));
        // The bracketed text is for display only. Were it returned for editing, the placeholder
        // could end up as a real name.
        QCOMPARE(choice.data(Qt::EditRole).toString(), QString());
        QCOMPARE(choice.data(Xsd_Object::RoleName).toString(), QString());
        QCOMPARE(childNamed(model, choice, QStringLiteral("a")).siblingAtColumn(1).data().toString(),
                 QStringLiteral("element"));
    }

    void modelTesterOnBuiltInSchema_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("schema tree") << false;
        QTest::newRow("expanded tree") << true;
    }
    void modelTesterOnBuiltInSchema()
    {
        QFETCH(bool, expanded);
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltInSchema)));
        XsdModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The explicit Xsd_Object gives both branches of the conditional the same type. The info
        // object is declared before the model and so outlives it.
        model.setRootItem(expanded ? info.expandedTree() : Xsd_Object(*info.schema()));
        QVERIFY(model.rowCount() > 0);
        if (!expanded) {
            // The top-level declarations: the root element and the types.
            QVERIFY(childNamed(model, QModelIndex(), QStringLiteral("ORVELOXML")).isValid());
            QCOMPARE(childNamed(model, QModelIndex(), QStringLiteral("DATUMType")).siblingAtColumn(1).data().toString(),
                     QStringLiteral("simpleType"));
        }
    }

    void removeAndInsertRows()
    {
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltInSchema)));
        XsdModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Xsd_Object root = *info.schema();
        model.setRootItem(root);
        // Taken before any change; the checks below are relative to it, so they don't depend on
        // how many declarations the schema has.
        const int rows = model.rowCount();
        const QString second = model.index(1, 0).data().toString();
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), rows - 1);
        // The former second row must have moved up to the first place.
        QCOMPARE(model.index(0, 0).data().toString(), second);
        // One row is gone, so this start lies beyond the last row. With 10 rows at first, 9 are
        // left with indexes 0 to 8, and row 10 is refused.
        QVERIFY(!model.removeRows(rows, 1));

        Xsd_Object added = Xsd_Object::create();
        added.setText(Xsd_Object::RoleName, QStringLiteral("Added"));
        // A position past the end is accepted and means append. With 9 rows left, the new item
        // lands at index 9, which is the original count minus one.
        QVERIFY(model.insertItem(1000, QModelIndex(), added));
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.index(rows - 1, 0).data().toString(), QStringLiteral("Added"));
        // An object from create() matches no schema tag, so the kind column shows the fallback
        // text.
        QCOMPARE(model.index(rows - 1, 1).data().toString(), QStringLiteral("unkown Tag"));
        // A null object is refused, even at a valid position.
        QVERIFY(!model.insertItem(0, QModelIndex(), Xsd_Object()));
    }
};

IV_TEST_CLASS(TestXsdModel)
#include "tst_xsdmodel.moc"
