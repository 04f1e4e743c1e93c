#include "ArticleGenerator.h"
#include "TestMain.h"

#include "core/datadef/OV_DataDefItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"

#include <QTest>

// The mass data change tree of the shipped data model: a field picked there
// is copied into every ticked article.
class TestShippedMassChangeTree : public QObject
{
    Q_OBJECT

    QString problem;

private Q_SLOTS:
    void initTestCase() { problem = ArticleGenerator::loadModel(); }

    // The change never copies the identity: the tree does not offer it.
    void offersNoKeyField()
    {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        OV_DataDefItemPtr tree = OV_DataDefinitionRegistry::instance()->createMassChangeItemTree("article");
        QStringList names;
        for (const OV_DataDefItem *child : tree->childItems())
            names.append(child->dataDefId());
        QVERIFY(names.contains(QStringLiteral("TEXT1")));
        QVERIFY(!names.contains(QStringLiteral("Id")));
        QVERIFY(!names.contains(QStringLiteral("EAN")));
    }
};

IV_TEST_CLASS(TestShippedMassChangeTree)
#include "tst_masschange_tree.moc"
