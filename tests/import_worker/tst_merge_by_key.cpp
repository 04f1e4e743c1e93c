/*
 * Feeds stored and incoming records to the worker's two merges and checks what comes back to be
 * saved. Small builders make records with random ids, marked unchanged, so a match has to come
 * from the key and not from the id. Detail items are matched by Code and Number, articles by EAN;
 * the article test runs its data twice, with the input kept and with it taken, and compares both
 * results as text. The data model is loaded once before the other tests, as items are created by
 * definition name.
 */
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include <QTest>

#include <algorithm>

namespace {

OrveloItem reference(const QString &code, const QString &number)
{
    OrveloItem item(QStringLiteral("Referenz"));
    item.setValue(QStringLiteral("Id"), QUuid::createUuid());
    item.setValue(QStringLiteral("Code"), code);
    item.setValue(QStringLiteral("Number"), number);
    item.setState(OrveloItem::StateUnchanged);
    return item;
}

Orvelo_Artikel article(const QString &ean, const QString &name)
{
    Orvelo_Artikel a;
    a.setId(QUuid::createUuid());
    a.setEan(ean);
    a.setValue(QStringLiteral("ARTIKELNAME"), name);
    a.setState(OrveloItem::StateUnchanged);
    a.squeeze();
    return a;
}

// "field=value" of the item's values but its id and its times (new in each merge).
QStringList valuesOf(const Orvelo_Artikel &a)
{
    QStringList values;
    for (int field : a.values().keys()) {
        const QVariant v = a.values().value(field);
        // Each pass of articleInput builds its articles anew, so ids and times differ between
        // passes and would spoil the comparison. The id is recognised by value, so another field
        // holding the same id is left out too.
        if (v.metaType().id() == QMetaType::QDateTime || v == QVariant(a.id()))
            continue;
        values.append(QString::number(field) + QLatin1Char('=') + v.toString());
    }
    return values;
}

// "state|values" of each article to save.
QStringList savedText(const QList<Orvelo_Artikel> &saved)
{
    QStringList rows;
    for (const Orvelo_Artikel &a : saved)
        rows.append(QString::number(a.state()) + QLatin1Char('|') + valuesOf(a).join(QLatin1Char(',')));
    return rows;
}

} // namespace

// Detail items merged by the key fields of their definition ("Referenz":
// Code and Number); articles merged by EAN with their input kept or taken.
class TestMergeByKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(ArticleGenerator::loadModel(), QString()); }

    void merge_data()
    {
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("storedNumber");
        QTest::addColumn<QString>("inCode");
        QTest::addColumn<QString>("inNumber");
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("state");
        QTest::newRow("same key, same values: nothing to save") << "EAN" << "4006381333931" << "EAN" << "4006381333931" << 0 << 0;
        QTest::newRow("new key") << "EAN" << "1" << "EAN" << "2" << 1 << 1;
        // Both pairs join to "abc", so a key made by plain concatenation would match them; the
        // merge must see a new item.
        QTest::newRow("joined texts equal, parts differ") << "ab" << "c" << "a" << "bc" << 1 << 1;
        QTest::newRow("emoji key") << QStringLiteral("🛠") << "1" << QStringLiteral("🛠") << "1" << 0 << 0;
    }
    void merge()
    {
        QFETCH(QString, storedCode);
        QFETCH(QString, storedNumber);
        QFETCH(QString, inCode);
        QFETCH(QString, inNumber);
        QFETCH(int, results);
        QFETCH(int, state);
        OV_ImportWorker worker;
        OrveloItem incoming = reference(inCode, inNumber);
        // Without an id the incoming item can match by its key alone. Where the values are equal,
        // the missing id must not count as a change either, as nothing is to be saved.
        incoming.setValue(QStringLiteral("Id"), QVariant());
        const QList<OrveloItem> saved =
            worker.mergeItemsByKey({reference(storedCode, storedNumber)}, {incoming}, 30, 0);
        QCOMPARE(int(saved.size()), results);
        // The state column counts only where an item is returned; first() must not be called on an
        // empty list.
        if (results > 0)
            QCOMPARE(saved.first().state(), state);
    }

    void emptyIncoming()
    {
        OV_ImportWorker worker;
        // A stored item without an incoming partner is no result: the merge returns what to save,
        // not what is left over.
        QVERIFY(worker.mergeItemsByKey({reference("a", "b")}, {}, 30, 0).isEmpty());
    }

    void articleInput_data()
    {
        QTest::addColumn<QStringList>("stored");   // "EAN|name" of stored articles
        QTest::addColumn<QStringList>("imported"); // the same, of the imported ones
        QTest::addColumn<int>("saved");
        QTest::newRow("new") << QStringList{} << QStringList{"4006381333931|A"} << 1;
        QTest::newRow("new, EAN twice") << QStringList{} << QStringList{"4006381333931|A", "4006381333931|B"} << 1;
        QTest::newRow("stored, changed") << QStringList{"4006381333931|A"} << QStringList{"4006381333931|B"} << 1;
        QTest::newRow("stored, unchanged") << QStringList{"4006381333931|A"} << QStringList{"4006381333931|A"} << 0;
        // The two entries ending in 948 fold into one new article and B changes the stored A, so
        // two are saved out of three imported.
        QTest::newRow("new and stored") << QStringList{"4006381333931|A"}
                                        << QStringList{"4006381333948|C", "4006381333931|B", "4006381333948|D"} << 2;
    }
    // Kept or taken, the merge saves the same; taken, a new article is
    // saved itself (no copy); each imported article gets its saved id.
    void articleInput()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, imported);
        QFETCH(int, saved);
        const auto make = [](const QStringList &texts) {
            QList<Orvelo_Artikel> list;
            for (const QString &text : texts)
                list.append(article(text.section(QLatin1Char('|'), 0, 0), text.section(QLatin1Char('|'), 1)));
            return list;
        };
        // One assortment serves both passes, so it cannot cause a difference between their
        // results.
        const QUuid assortment = QUuid::createUuid();
        QStringList results;
        for (const auto input : {OV_ImportWorker::MergeInput::Kept, OV_ImportWorker::MergeInput::Taken}) {
            // The merge gets this by pointer and may alter it, so each pass starts with a fresh
            // one, keyed by EAN.
            QHash<QString, Orvelo_Artikel> existing;
            for (const Orvelo_Artikel &a : make(stored))
                existing.insert(a.ean(), a);
            QList<Orvelo_Artikel> articles = make(imported);
            // The copy shares its data with the articles at first. Detaching gives each input
            // article data of its own, so sharing found afterwards stems from the merge, and the
            // copy keeps the values from before it.
            const QList<Orvelo_Artikel> before = articles;
            for (Orvelo_Artikel &a : articles)
                a.detach();
            const QList<Orvelo_Artikel> toSave =
                OV_ImportWorker::mergeArticles(assortment, &existing, articles, 0, nullptr, nullptr, input);
            QCOMPARE(int(toSave.size()), saved);
            results.append(savedText(toSave).join(QLatin1Char(';')));
            QHash<QString, QUuid> idOf;
            for (const Orvelo_Artikel &a : toSave)
                idOf.insert(a.ean(), a.id());
            for (qsizetype i = 0; i < articles.size(); ++i) {
                const Orvelo_Artikel &a = articles.at(i);
                // A saved article lends its id to the imported ones of the same EAN. When none was
                // saved, as for an unchanged article, the id of the stored one is expected.
                const QUuid expected = idOf.value(a.ean(), existing.value(a.ean()).id());
                QCOMPARE(a.id(), expected);
            }
            // A new article of one entry: itself when taken, a copy when kept
            // (one merged with a later entry of its EAN is a copy either way).
            for (const Orvelo_Artikel &s : toSave) {
                if (s.state() != OrveloItem::StateNew)
                    continue;
                const auto sameEan = [&s](const Orvelo_Artikel &a) { return a.ean() == s.ean(); };
                const auto first = std::find_if(articles.cbegin(), articles.cend(), sameEan);
                QVERIFY(first != articles.cend());
                const bool once = std::count_if(articles.cbegin(), articles.cend(), sameEan) == 1;
                // For "new" the EAN occurs once, so the saved article shares its data with the
                // input when taken and not when kept. For "new, EAN twice" the count is 2 and
                // neither pass may share.
                QCOMPARE(first->isSharedWith(s), once && input == OV_ImportWorker::MergeInput::Taken);
                // The offset from cbegin finds the same entry in the earlier copy. Kept input must
                // have its old values, apart from the id and times that valuesOf leaves out.
                if (input == OV_ImportWorker::MergeInput::Kept)
                    QCOMPARE(valuesOf(*first), valuesOf(before.at(first - articles.cbegin())));
            }
        }
        // The list holds one text per pass, Kept first and Taken last.
        QCOMPARE(results.last(), results.first());
    }
};

IV_TEST_CLASS(TestMergeByKey)
#include "tst_merge_by_key.moc"
