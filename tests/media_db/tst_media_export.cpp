// An assortment's media copied into a folder per back end: deleted articles,
// web links and filtered sources left out, product-format images one folder
// up, base articles' media, a target of other content replaced, missing
// files counted, and the publication per channel recorded and read back by
// the export of changes.

#include "DataStateDb.h"
#include "MediaTestFiles.h"
#include "TestMain.h"

#include "media/OV_ImportMediaController.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Lies before any publication a test records, so a medium with this date counts as unchanged once
// its article is published.
const QDateTime longAgo(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

// Returns a marker for a file that cannot be opened, so it differs from an empty file in a
// comparison.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

// The database stays open for the whole class, while init rebuilds rows and files for each test.
// Tests take a new controller for each export, so its counts, errors and sources start empty, and
// only the database and the target folder carry over from one export to the next.
class TestMediaExport : public QObject
{
    Q_OBJECT
    DataStateDb db;
    // Result of the database set-up; empty when it worked. It is checked in init.
    QString problem;
    QTemporaryDir dir;
    QString media;
    QString target;
    QUuid assortment;
    QUuid channel;
    QUuid a1;
    QUuid deleted;
    QUuid base;

    // The check sits in a helper, so a failed insert marks the test as failed but returns only
    // from here; the caller goes on.
    void addMedium(const QUuid &article, int sequence, const QString &source, const QString &kind = QStringLiteral("KMZ"),
                   const QString &type = QStringLiteral("JPG"), const QDateTime &changed = longAgo)
    {
        QCOMPARE(db.insert(QStringLiteral("Medien"), {{QStringLiteral("ArticleId"), article},
                                                      {QStringLiteral("Sequence"), sequence},
                                                      {QStringLiteral("DOKUMENTART"), kind},
                                                      {QStringLiteral("DOKUMENTTYP"), type},
                                                      {QStringLiteral("QUELLE"), source},
                                                      {QStringLiteral("Changed"), changed}}),
                 QString());
    }
    // Names are relative to the media folder and may contain a sub-folder, as in "sub/b.png".
    void file(const QString &name, const QByteArray &content)
    {
        QVERIFY(MediaTestFiles::writeFile(media + QLatin1Char('/') + name, content));
    }
    std::unique_ptr<OV_ImportMediaController> controller()
    {
        auto c = std::make_unique<OV_ImportMediaController>();
        c->setDbConnection(db.connection);
        c->setMediaPath(db.clientId, media);
        c->setCurrentClient(db.clientId);
        return c;
    }
    // Counts the recorded publications of one article in the current channel; the tests expect 0
    // or 1.
    int publications(const QUuid &article)
    {
        return db.count(QStringLiteral("ArticlePublishState"), QStringLiteral("ArticleId = ? AND ChannelId = ? AND MediaPublishAction = 20"),
                        {article, channel});
    }
    // Lists files directly in the folder, without sub-folders, and sorts them so that they can be
    // compared with a fixed list.
    QStringList targetFiles(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.sort();
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("media_export"));
        QVERIFY(dir.isValid());
        media = dir.filePath(QStringLiteral("medien"));
        // Two levels below "export", so that the folder above the target, where product-format
        // images go, still lies inside the temporary folder.
        target = dir.filePath(QStringLiteral("export/20240501/media"));
    }
    // Assortment S1: A1 with a picture, one in a sub-folder, a web link, a
    // product-format image and a missing file; a deleted article with a
    // picture; a variant of base article B (in S2) with B's picture.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // A publication left from an earlier test would spoil the counts over the whole table in
        // wholeAssortment.
        for (const char *table : {"ArticlePublishStatehistory", "ArticlePublishState"})
            BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(table)));
        db.clear();
        // This also removes the target folder of the previous test, and the media folder, which is
        // therefore created again next.
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(media));
        channel = QUuid::createUuid();
        assortment = db.addAssortment(db.clientId, QStringLiteral("S1"));
        const QUuid other = db.addAssortment(db.clientId, QStringLiteral("S2"));
        a1 = db.addArticle(assortment, QStringLiteral("4000000000011"));
        deleted = db.addArticle(assortment, QStringLiteral("4000000000012"));
        db.markDeleted(deleted);
        base = db.addArticle(other, QStringLiteral("4000000000013"));
        // The variant gets no medium of its own, so basis.jpg can reach the export of S1 only
        // through the base article.
        db.addArticle(assortment, QStringLiteral("4000000000014"), base);
        QCOMPARE(db.errors, QStringList());
        addMedium(a1, 1, QStringLiteral("a.jpg"));
        // The source holds an encoded backslash: the file lies at sub/b.png and is later reported
        // as sub\b.png.
        addMedium(a1, 2, QStringLiteral("sub%5Cb.png"), QStringLiteral("KMZ"), QStringLiteral("PNG"));
        // The file u.jpg is written below all the same, so its absence in the target comes from
        // the row and not from a missing file. The same goes for c.jpg of the deleted article.
        addMedium(a1, 3, QStringLiteral("u.jpg"), QStringLiteral("LINK"), QStringLiteral("url"));
        addMedium(a1, 4, QStringLiteral("orv00001b.jpg"), QStringLiteral("ORV"));
        addMedium(a1, 5, QStringLiteral("fehlt.jpg"));
        addMedium(deleted, 1, QStringLiteral("c.jpg"));
        addMedium(base, 1, QStringLiteral("basis.jpg"));
        // Each file contains its own name, so a check of the content also shows which source was
        // copied. No file is written for fehlt.jpg.
        for (const char *name : {"a.jpg", "sub/b.png", "u.jpg", "orv00001b.jpg", "c.jpg", "basis.jpg"})
            file(QLatin1String(name), QByteArray("inhalt ") + name);
    }
    void cleanupTestCase() { db.tearDown(); }

    void wholeAssortment()
    {
        auto c = controller();
        // The export returns true although one file is missing; failures are reported through the
        // counts and errors.
        QVERIFY2(c->importMedia(assortment, target, false, channel), qPrintable(c->errors().join(QLatin1Char('\n'))));
        // The sub-folder is dropped on the way: sub/b.png arrives as b.png directly in the target.
        QCOMPARE(targetFiles(target), (QStringList {"a.jpg", "b.png", "basis.jpg"}));
        QCOMPARE(targetFiles(QFileInfo(target).absolutePath()), QStringList {"orv00001b.jpg"});
        QCOMPARE(contentOf(target + QStringLiteral("/b.png")), QByteArray("inhalt sub/b.png"));
        QStringList sources = c->exportedSources();
        sources.sort();
        // Five sources: the four copied ones and the missing one, which is listed too.
        QCOMPARE(sources, (QStringList {"a.jpg", "basis.jpg", "fehlt.jpg", "orv00001b.jpg", "sub\\b.png"}));
        QCOMPARE(c->copiedCount(), 4);
        QCOMPARE(c->failedCount(), 1);
        QCOMPARE(c->copiedMedia().size(), 4);
        QCOMPARE(c->errors().size(), 1);
        QVERIFY2(c->errors().first().contains(QStringLiteral("fehlt.jpg")), qPrintable(c->errors().first()));
        // A1's missing file keeps A1 unpublished; B's file arrived.
        QCOMPARE(publications(a1), 0);
        // The publication is recorded for the base article that owns the medium, although only its
        // variant is in the assortment.
        QCOMPARE(publications(base), 1);
        QCOMPARE(publications(deleted), 0);

        // Again into the same folder: nothing copied, the publication kept.
        auto again = controller();
        QVERIFY(again->importMedia(assortment, target, false, channel));
        QCOMPARE(again->copiedCount(), 0);
        QCOMPARE(again->failedCount(), 1);
        // Files that are already in the target still count as exported sources, so there are five
        // although nothing was copied.
        QCOMPARE(again->exportedSources().size(), 5);
        QCOMPARE(publications(base), 1);
        // Counted over the whole table: the second run neither doubled B's row nor added one for
        // A1.
        QCOMPARE(db.count(QStringLiteral("ArticlePublishState")), 1);

        // Once the file is there, A1 is published.
        file(QStringLiteral("fehlt.jpg"), "nachgeliefert");
        auto complete = controller();
        QVERIFY(complete->importMedia(assortment, target, false, channel));
        QCOMPARE(complete->failedCount(), 0);
        QCOMPARE(publications(a1), 1);
        QCOMPARE(db.count(QStringLiteral("ArticlePublishState")), 2);
    }

    void targetOfOtherContentIsReplaced()
    {
        QVERIFY(MediaTestFiles::writeFile(target + QStringLiteral("/a.jpg"), "älter"));
        // This file already has the content of its source, while a.jpg above differs.
        QVERIFY(MediaTestFiles::writeFile(target + QStringLiteral("/basis.jpg"), "inhalt basis.jpg"));
        auto c = controller();
        QVERIFY(c->importMedia(assortment, target, false, channel));
        QCOMPARE(contentOf(target + QStringLiteral("/a.jpg")), QByteArray("inhalt a.jpg"));
        // The same content counts as there, not as copied.
        QCOMPARE(c->copiedCount(), 3);
        QCOMPARE(targetFiles(target), (QStringList {"a.jpg", "b.png", "basis.jpg"}));
    }

    // A base article's medium comes once per variant and counts once.
    void baseMediumOfTwoVariantsCountsOnce()
    {
        db.addArticle(assortment, QStringLiteral("4000000000015"), base);
        // Missing files are fehlt.jpg and now basis.jpg, so 2 failures are expected; counting per
        // variant would give 3.
        QVERIFY(QFile::remove(media + QStringLiteral("/basis.jpg")));
        auto c = controller();
        QVERIFY(c->importMedia(assortment, target, false, channel));
        QCOMPARE(c->failedCount(), 2);
        QCOMPARE(c->exportedSources().count(QStringLiteral("basis.jpg")), 1);
        QCOMPARE(c->errors().size(), 2);
    }

    void sourceFilter()
    {
        auto c = controller();
        // c.jpg belongs to the deleted article: the filter narrows the selection and does not
        // bring a deleted article's medium back.
        c->setSourceFilter({QStringLiteral("a.jpg"), QStringLiteral("c.jpg")});
        QVERIFY(c->importMedia(assortment, target, false, channel));
        QCOMPARE(c->exportedSources(), QStringList {QStringLiteral("a.jpg")});
        QCOMPARE(targetFiles(target), QStringList {QStringLiteral("a.jpg")});
        // B's medium was filtered out, so nothing of B was exported and no publication is
        // recorded.
        QCOMPARE(publications(base), 0);
    }

    void onlyChangedSinceThePublication()
    {
        // With this file in place no medium of A1 fails, so the first run can publish A1 as well.
        file(QStringLiteral("fehlt.jpg"), "nachgeliefert");
        auto first = controller();
        QVERIFY(first->importMedia(assortment, target, true, channel));
        // Nothing is published yet, so a run of changes takes all five media.
        QCOMPARE(first->copiedCount(), 5);
        // Emptied so that the files found after the second run are only those it copied itself.
        QDir(target).removeRecursively();
        // Published after their last change: not selected again, except the
        // row changed since.
        BackendFixture::exec(db.connection.database(),
                             QStringLiteral("UPDATE %1 SET Changed = ? WHERE ArticleId = ? AND Sequence = 1").arg(db.sqlTable(QStringLiteral("Medien"))),
                             {db.sqlValue(QDateTime::currentDateTimeUtc().addDays(1)), db.sqlValue(a1)});
        // The change date was set a day ahead, so it is later than the publication however close
        // together the two runs are.
        auto second = controller();
        QVERIFY(second->importMedia(assortment, target, true, channel));
        QCOMPARE(second->exportedSources(), QStringList {QStringLiteral("a.jpg")});
        QCOMPARE(targetFiles(target), QStringList {QStringLiteral("a.jpg")});
        // Another channel has no publication yet.
        auto other = controller();
        // The new channel id has no publication, so all five media are selected again; the state
        // of one channel does not affect another.
        QVERIFY(other->importMedia(assortment, target, true, QUuid::createUuid()));
        QCOMPARE(other->exportedSources().size(), 5);
    }

    // A run of changes offers an article again whose file did not arrive.
    void failedArticleIsOfferedAgain()
    {
        auto first = controller();
        QVERIFY(first->importMedia(assortment, target, true, channel));
        QCOMPARE(first->failedCount(), 1);
        auto second = controller();
        QVERIFY(second->importMedia(assortment, target, true, channel));
        QStringList sources = second->exportedSources();
        sources.sort();
        // All four media of A1 come again, not only the missing one, because the publication is
        // kept per article. basis.jpg is absent since B was published in the first run.
        QCOMPARE(sources, (QStringList {"a.jpg", "fehlt.jpg", "orv00001b.jpg", "sub\\b.png"}));
    }
};

IV_TEST_CLASS(TestMediaExport)
#include "tst_media_export.moc"
