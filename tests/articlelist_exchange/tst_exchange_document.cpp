// A whole exchange document read by the stream reader and handed to the
// exchange-article list and tree models, as the synchronisation does: every
// article a row of the list, every EAN once in the tree.

#include "ExchangeArticles.h"
#include "TestMain.h"

#include "articlelist/Orvelo_ArtikelModel.h"
#include "xml/Orveloxml_StreamReader.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTest>

namespace {

// The path is joined at compile time from adjacent string literals, so IV_SOURCE_DIR has to be a
// string literal itself. A file that cannot be opened gives an empty array, which the isEmpty()
// check in the test turns into a failure.
QByteArray exchangeSample()
{
    QFile file(QStringLiteral(IV_SOURCE_DIR "/tests/xml/data/full.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first article of the document with another EAN and name.
QByteArray articleCopy(const QByteArray &doc, const QByteArray &ean, const QByteArray &name)
{
    const qsizetype start = doc.indexOf("<ARTIKEL mode=\"new\">");
    // indexOf gives the position where the closing tag begins, so its length is added to make the
    // copy a complete element.
    const qsizetype end = doc.indexOf("</ARTIKEL>", start) + qsizetype(qstrlen("</ARTIKEL>"));
    QByteArray copy = doc.mid(start, end - start);
    // Both replacements look for the exact element text of the sample. If the sample is reworded
    // they match nothing, and the copy keeps the old EAN or name. The new text goes in unescaped,
    // so callers pass it ready for XML: "&amp; &lt;5&gt;" is read back as "& <5>".
    copy.replace("<EAN>4006381333931</EAN>", QByteArray("<EAN>" + ean + "</EAN>"));
    copy.replace("<ARTIKELNAME>Schraubendreher Schlitz 5,5 x 100 mm</ARTIKELNAME>",
                 QByteArray("<ARTIKELNAME>" + name + "</ARTIKELNAME>"));
    return copy;
}

int exchangeDocumentColumn(const QAbstractItemModel &model, const QString &name)
{
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.headerData(c, Qt::Horizontal).toString() == name)
            return c;
    }
    return -1;
}

} // namespace

class TestExchangeDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(ExchangeArticles::initFields()); }

    void documentFillsBothModels()
    {
        QByteArray doc = exchangeSample();
        QVERIFY(!doc.isEmpty());
        // Before the document's second article: a repeat of the first EAN and
        // two articles with names in other scripts.
        const QByteArray extra = articleCopy(doc, "4006381333931", "Wiederholung")
            + articleCopy(doc, "4012345678901", "ドライバー 🪛 マイナス")
            + articleCopy(doc, "4012345678918", "مفك براغي &amp; &lt;5&gt;");
        // The copies were cut from the unchanged document and go in as one block, so the original
        // first article stays ahead of its repeat. That order decides which of the two the tree
        // keeps.
        doc.insert(doc.indexOf("<ARTIKEL mode=\"update\">"), extra);
        Orveloxml_StreamReader reader;
        QVERIFY2(reader.read(doc), qPrintable(reader.errorText()));
        QStringList eans;
        for (const Orvelo_Artikel &article : std::as_const(reader.articleList))
            eans.append(article.ean());
        // The reader passes repeated EANs on; dropping them is left to the tree model.
        QCOMPARE(eans, (QStringList {"4006381333931", "4006381333931", "4012345678901", "4012345678918",
                                     "4006381333948"}));

        Orvelo_ArtikelModel list;
        // The testers are attached before setArticles, so they also check the signals and indexes
        // of the filling itself and report a violation as a test failure.
        QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Orvelo_ArtikelTreeModel tree;
        QAbstractItemModelTester treeTester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setArticles(reader.articleList);
        tree.setArticles(reader.articleList);

        QCOMPARE(list.rowCount(), 5);
        const int name = exchangeDocumentColumn(list, QStringLiteral("ARTIKELNAME"));
        const int ean = exchangeDocumentColumn(list, QStringLiteral("EAN"));
        QVERIFY(name >= 0);
        QVERIFY(ean >= 0);
        QCOMPARE(list.index(0, name).data().toString(), QStringLiteral("Schraubendreher Schlitz 5,5 x 100 mm"));
        QCOMPARE(list.index(2, name).data().toString(), QStringLiteral("ドライバー 🪛 マイナス"));
        QCOMPARE(list.index(3, name).data().toString(), QStringLiteral("مفك براغي & <5>"));
        for (int row = 0; row < list.rowCount(); ++row)
            QCOMPARE(list.index(row, ean).data().toString(), eans.at(row));

        QStringList labels;
        for (int row = 0; row < tree.rowCount(); ++row)
            labels.append(tree.index(row, 0).data().toString());
        // Five articles give four nodes: the repeat at position 1 is dropped and the others keep
        // their order.
        QCOMPARE(labels, (QStringList {" EAN : 4006381333931", " EAN : 4012345678901", " EAN : 4012345678918",
                                       " EAN : 4006381333948"}));
        // The tree keeps the first of the repeated EAN.
        const Orvelo_Artikel *first = tree.articleByEan(QStringLiteral("4006381333931"));
        // QVERIFY leaves the function on a null pointer, before the next line dereferences it.
        QVERIFY(first);
        QCOMPARE(first->value(QStringLiteral("ARTIKELNAME")).toString(),
                 QStringLiteral("Schraubendreher Schlitz 5,5 x 100 mm"));

        // A later document replaces both.
        reader.articleList.clear();
        // The list is emptied by setting an empty list, the tree by clear(); both ways have to end
        // at zero rows.
        list.setArticles(reader.articleList);
        tree.clear();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(tree.rowCount(), 0);
    }
};

IV_TEST_CLASS(TestExchangeDocument)
#include "tst_exchange_document.moc"
