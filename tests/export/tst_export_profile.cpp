// An export profile with two entries run by the export worker: the files
// "<HerstellerKuerzel>_<N>.xml" validate against the schema and read back,
// the reference number rises by one per export, publish states, actions,
// history rows, group-map marks and the cookie are written; a failure on
// the way leaves no file, no cookie and no row. An entry with media export
// copies the media and records their publication with the rest.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "core/shell/OV_PathSettings.h"
#include "db/dialect/OV_SqlDialect.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"
#include "profiles/OV_ExportProfileEntry.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QTest>

#include <algorithm>

#include <unistd.h>

namespace {

// %1 takes the reference number. The seeded short code is "Ö/K✓"; a slash cannot be part of a file
// name, so an underscore is expected in its place, while the XML header and the cookie still carry
// the slash.
const QString AssortmentFile = QStringLiteral("Ö_K✓_%1.xml");
// The pool counts on its own: after a fresh seed its first export is number 1 while the
// assortment's is 42.
const QString PoolFile = QStringLiteral("PO🛠L_%1.xml");

// Argument 1 of each recorded jobError call holds the OV_Error. The result is empty without any
// call, but also when a single error has an empty message, which is why callers check the error
// count as well as the text.
QString profileErrorsOf(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &call : spy)
        lines.append(call.at(1).value<OV_Error>().message());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The tests compare absolute values, such as reference 41 before a run or 2 publishing actions
// after one. These hold only because init() renews the folders and the seed ahead of each test
// function and each data row.
class TestExportProfile : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Written once by initTestCase() and looked at again by init() before it touches the database.
    QString m_problem;

    // Begins with a space so that it can follow a table name directly, and holds exactly one
    // placeholder. A caller that appends " AND column = ?" must also bind one more value, in the
    // same order.
    QString where(const QString &column) const { return QStringLiteral(" WHERE ") + m_db.quote(column) + QStringLiteral(" = ?"); }

    // Runs the profile on a worker of the test thread (given the built-in
    // schema unless told not to); the errors it sent.
    QString runProfile(const QUuid &profileId, int *errorCount, bool giveSchema = true)
    {
        // A new worker for each run, so no state is carried over from an earlier one. The spies
        // are read straight after exportProfile() returns, without an event loop in between, so
        // this helper relies on the whole job being done within that call.
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        if (giveSchema)
            worker.setXsdInfo(Xsd_Info::current());
        // Both spies have to exist before exportProfile() is called, as a spy records only what is
        // emitted after its construction.
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QSignalSpy infos(&worker, &OV_ExportProfileWorker::progressInfo);
        worker.exportProfile(profileId, QUuid::createUuid());
        *errorCount = int(errors.count());
        // The job always ends with its finished info.
        if (infos.isEmpty() || infos.last().at(1).value<OV_WorkerInfo>().type() != OV_WorkerInfo::JobFinished)
            return QStringLiteral("no finished info");
        // Reached only when the last info was the finished one. An empty text together with a
        // count of 0 therefore means that the job ran to its end and reported nothing.
        return profileErrorsOf(errors);
    }

    // The number of articles the assortment's export is expected to write. Publish states and
    // Published flags are compared with it, since deleted articles get neither.
    int activeAssortmentArticles() const
    {
        int n = 0;
        for (const ArticleGenerator::Article &a : m_db.data.assortment)
            n += a.deleted ? 0 : 1;
        return n;
    }

    // Reads the number last used by the assortment: 41 after the seed or a failed run, 42 after
    // the first export. A run's file name and header carry the same number that is stored here
    // afterwards.
    int reference()
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("DATENAUSTAUSCHREFERENZ")),
                                                                   m_db.quote(QStringLiteral("Assortments")))
                               + where(QStringLiteral("Id")),
                           {m_db.data.assortmentId})
            .toInt();
    }

    // The Deleted value of the seeded map entry with this index. Entry 1 is the one to watch: it
    // still reads 1 after a failed run and reads 2 once its deletion has been published.
    int mapEntryState(int seeded)
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("Deleted")),
                                                                   m_db.quote(QStringLiteral("GroupMapEntry")))
                               + where(QStringLiteral("Id")),
                           {m_db.mapEntries.value(seeded)})
            .toInt();
    }

    // The client's partner short name and a media folder with a file for
    // every media row. Into files and articles: the names the assortment's
    // media publication copies (its articles' and their base articles'
    // media, those of deleted articles left out) and the articles they
    // belong to.
    QString prepareMedia(QSet<QString> *files, QSet<QUuid> *articles)
    {
        // Has no WHERE clause, so every client row gets the short name.
        QString error = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(m_db.quote(QStringLiteral("Clients")),
                                                                            m_db.quote(QStringLiteral("PartnerShortname"))),
                                  {QStringLiteral("TN ✓")});
        if (!error.isEmpty())
            return error;
        const QString root = mediaRoot();
        // The path settings are reached through a shared instance and not handed to the worker, so
        // the folder must be set before the profile runs.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, root);
        QSqlQuery query(m_db.connection.database());
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("QUELLE")), m_db.quote(QStringLiteral("Medien")))))
            return query.lastError().text();
        // QUELLE holds a path relative to the media root, including a subfolder, so the folder is
        // made first. With a QUELLE of "media/123.jpg" the file becomes root + "/media/123.jpg".
        while (query.next()) {
            const QString path = root + QLatin1Char('/') + query.value(0).toString();
            QFile file(path);
            // Each file contains its own full path. A copy can then be traced to its source by
            // reading it, and an empty write counts as a failure because a copy of it would prove
            // nothing.
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) || file.write(path.toUtf8()) <= 0)
                return QStringLiteral("cannot write ") + path;
        }
        // Assortment articles know their base article only by id, so the pool is indexed by id for
        // the lookup below.
        QHash<QUuid, ArticleGenerator::Article> pool;
        for (const ArticleGenerator::Article &a : m_db.data.pool)
            pool.insert(a.id, a);
        // A deleted article's base article still has its media published.
        for (const ArticleGenerator::Article &a : m_db.data.assortment) {
            // Names and ids are collected in sets of different size. An active article and its
            // base article with the same EAN add one file name but two article ids, so the two
            // counts must not be taken for each other.
            if (!a.deleted) {
                files->insert(a.ean + QStringLiteral(".jpg"));
                articles->insert(a.id);
            }
            const auto base = pool.constFind(a.baseArticleId);
            // A null base id means there is no base article. The end check must come before the
            // dereference; a base that is deleted or not in the pool adds nothing.
            if (!a.baseArticleId.isNull() && base != pool.constEnd() && !base->deleted) {
                files->insert(base->ean + QStringLiteral(".jpg"));
                articles->insert(base->id);
            }
        }
        return QString();
    }

    // The copied files are compared with this string plus "/media/" and the name, so it has to
    // stay the same root that prepareMedia() wrote into them.
    QString mediaRoot() const { return m_db.dir->path() + QStringLiteral("/medienablage"); }

    // The articles whose media publication the channel records.
    QSet<QUuid> mediaPublishedArticles()
    {
        QSqlQuery query(m_db.connection.database());
        // Limited to the fixture's channel and to action 20, the value the triggers of
        // refuseMediaStates() look for too. A state written for the article alone, without its
        // media, is not returned.
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 20")
                          .arg(m_db.quote(QStringLiteral("ArticleId")), m_db.quote(QStringLiteral("ArticlePublishState")),
                               m_db.quote(QStringLiteral("ChannelId")), m_db.quote(QStringLiteral("MediaPublishAction"))));
        query.addBindValue(m_db.sqlValue(m_db.channelId));
        QSet<QUuid> ids;
        // A failed query puts a null id into the result. It then differs from every expected set,
        // where an empty set could pass for "nothing published". The loop below ends at once,
        // because next() returns false on a query that did not execute.
        if (!query.exec())
            ids.insert(QUuid());
        while (query.next())
            ids.insert(OV_UuidValue::read(query.value(0)));
        return ids;
    }

    // Makes a folder read-only for this process (for root through the
    // immutable attribute) or writable again; false when a file can still
    // be made in it.
    static bool setReadOnly(const QString &folder, bool on)
    {
        // Permission bits do not keep root from writing, hence the other way for that user. The
        // owner keeps the execute bit in both states, since without it nothing inside the folder
        // could be reached.
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder});
        else
            QFile::setPermissions(folder, on ? QFile::ReadOwner | QFile::ExeOwner
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Switching back is not probed: this branch returns true whatever the command or the
        // permission call achieved.
        if (!on)
            return true;
        // The effect is tested rather than the result of chattr, which can be absent or not
        // supported by the file system. A probe that could be made is removed again, so the folder
        // stays empty.
        QFile probe(folder + QStringLiteral("/probe"));
        const bool writable = probe.open(QIODevice::WriteOnly);
        if (writable)
            probe.remove();
        return !writable;
    }

    // Triggers refusing publish states that record a media publication.
    QString refuseMediaStates(bool on)
    {
        // SQLite stops the statement with RAISE(ABORT) behind a WHEN clause; the other branch uses
        // the MySQL form with SIGNAL. Both carry the text "media state refused", which
        // mediaExportPublishes() looks for in the reported error.
        const bool sqlite = m_db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        const QString table = m_db.quote(QStringLiteral("ArticlePublishState"));
        const QString column = m_db.quote(QStringLiteral("MediaPublishAction"));
        // Both statements need a trigger. The media action may arrive with a new state row or as
        // an update of a row that the article publication wrote earlier in the same transaction.
        for (const QString &kind : {QStringLiteral("INSERT"), QStringLiteral("UPDATE")}) {
            // Gives "iv_refuse_media_insert" and "iv_refuse_media_update". Dropping builds the
            // same names, so a change here applies to both directions.
            const QString name = QStringLiteral("iv_refuse_media_") + kind.toLower();
            const QString sql = !on ? QStringLiteral("DROP TRIGGER ") + name
                                : sqlite ? QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN NEW.%4 = 20 "
                                                          "BEGIN SELECT RAISE(ABORT, 'media state refused'); END")
                                               .arg(name, kind, table, column)
                                         : QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW IF NEW.%4 = 20 THEN "
                                                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'media state refused'; END IF")
                                               .arg(name, kind, table, column);
            // The first error ends the loop, so the insert trigger can be left in place when the
            // second one fails. The caller sets its flag before calling, which makes its guard
            // drop the triggers in that case too.
            const QString error = m_db.exec(sql);
            if (!error.isEmpty())
                return error;
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("export"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    // Qt Test calls this before every test function and again for every data row, so no case sees
    // rows or files of the one before it.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
        // 40 is enough for the ordinary cases; manyArticlesKeepTheirOwnDetails() seeds again with
        // 1700.
        const QString error = m_db.seed(40);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void twoEntriesPublishAndReadBack()
    {
        QString error;
        // One profile with two entries of different numbering, so a reference number or file name
        // mixed up between the entries shows: 42 belongs to the first, 1 to the second.
        const QUuid profileId = m_db.addProfile(QStringLiteral("Profil Ä ✓"), {m_db.data.assortmentId, m_db.data.poolAssortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        int errorCount = 0;
        error = runProfile(profileId, &errorCount);
        QVERIFY2(errorCount == 0 && error.isEmpty(), qPrintable(error));

        // The short code goes into the name through the path helper.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), ExportDb::sorted({AssortmentFile.arg(42), PoolFile.arg(1)}));
        const QString assortmentFile = m_db.exportFolder() + QLatin1Char('/') + AssortmentFile.arg(42);
        for (const QString &name : ExportDb::filesIn(m_db.exportFolder())) {
            const QString problems = xmllintProblems(m_db.exportFolder() + QLatin1Char('/') + name);
            QVERIFY2(problems.isEmpty(), qPrintable(name + QStringLiteral(": ") + problems));
        }

        // Read back: the header, the active articles with their names, the
        // group system and the group map.
        QFile file(assortmentFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray document = file.readAll();
        // The file is parsed again with the built-in schema, so the checks below rest on what a
        // reader gets out of it and not only on its being valid.
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(document), qPrintable(reader.errorText()));
        QCOMPARE(reader.header().datenaustauschReferenz(), 42);
        QCOMPARE(reader.header().sortiment().herstellerKuerzel(), QStringLiteral("Ö/K✓"));
        QCOMPARE(reader.header().absender(), QStringLiteral("Händler Süd 🛠"));
        // Keyed by EAN and compared as a whole: a missing article, an extra one and a wrong name
        // all make the hashes differ, while the order in the file does not matter.
        QHash<QString, QString> expected;
        for (const ArticleGenerator::Article &a : m_db.data.assortment) {
            if (!a.deleted)
                expected.insert(a.ean, a.name);
        }
        QHash<QString, QString> read;
        for (const Orvelo_Artikel &a : reader.articleList)
            read.insert(a.ean(), a.value(QStringLiteral("ARTIKELNAME")).toString());
        QCOMPARE(read, expected);
        QCOMPARE(reader.groupSystemEntries.size(), 2);
        // Complete export: never deleted as new, both deletion states as delete.
        QCOMPARE(reader.groupMapEntries.size(), 3);
        // Counted in the raw bytes, so the check depends on mode being the first attribute after
        // the element name, with a single space between them. Two of the three map entries read
        // above are deletions, and one of the two group system entries.
        QCOMPARE(document.count("<ARTIKELGRUPPENMAP mode=\"delete\""), 2);
        QCOMPARE(document.count("<GRUPPENSYSTEM mode=\"delete\""), 1);

        // The database side of the publication.
        const int active = activeAssortmentArticles();
        QCOMPARE(reference(), 42);
        // Compared twice with the same number: first all states of the assortment, then only those
        // with action 20. Equal results mean that there is one state per active article and none
        // with another action.
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState"), where(QStringLiteral("AssortmentId")), {m_db.data.assortmentId}),
                 active);
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState"),
                            where(QStringLiteral("AssortmentId")) + QStringLiteral(" AND ") + m_db.quote(QStringLiteral("PublishAction"))
                                + QStringLiteral(" = 20"),
                            {m_db.data.assortmentId}),
                 active);
        // One row per profile entry, told apart by the counter: 42 for the assortment and 1 for
        // the pool.
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 2);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions"), where(QStringLiteral("PublishCounter")), {42}), 1);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions"), where(QStringLiteral("PublishCounter")), {1}), 1);
        // Covers both assortments, unlike the count of active articles above. It serves as the
        // base for the history: one row per state now, and twice as many after the second run.
        const int published = m_db.count(QStringLiteral("ArticlePublishState"));
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), published);
        // The same 3 and 2 as read from the assortment's file, so deletions leave a history row as
        // well.
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryGroupMapEntries")), 3);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryGroupSystemEntries")), 2);
        QCOMPARE(m_db.count(QStringLiteral("Article"), where(QStringLiteral("AssortmentId")) + QStringLiteral(" AND ")
                                                           + m_db.quote(QStringLiteral("Published")) + QStringLiteral(" = ?"),
                            {m_db.data.assortmentId, true}),
                 active);
        // Entry 0 is not deleted and stays at 0. Entry 1 moves to 2 because its deletion has now
        // been exported.
        QCOMPARE(mapEntryState(0), 0);
        QCOMPARE(mapEntryState(1), 2);
        QCOMPARE(mapEntryState(2), 2);

        // One cookie per entry, naming its file.
        const QStringList cookies = ExportDb::filesIn(m_db.cookieFolder());
        QCOMPARE(cookies.size(), 2);
        // Set only by the cookie that carries number 42; the pool's cookie leaves it alone. If no
        // cookie has that number it stays false, so the check after the loop also catches a
        // missing one.
        bool named = false;
        for (const QString &name : cookies) {
            QVERIFY(name.endsWith(QStringLiteral(".ivuploadcookie")));
            QFile cookie(m_db.cookieFolder() + QLatin1Char('/') + name);
            QVERIFY(cookie.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(cookie.readAll());
            if (text.contains(QStringLiteral("<Referenznummer>42</Referenznummer>"))) {
                // The file name has the underscore and the short code element the slash, so the
                // two must not be derived from each other in the cookie.
                named = text.contains(QStringLiteral("<XMLExportFile>") + AssortmentFile.arg(42) + QStringLiteral("</XMLExportFile>"))
                        && text.contains(QStringLiteral("<Herstellerkuerzel>Ö/K✓</Herstellerkuerzel>"));
            }
        }
        QVERIFY(named);

        // A second run: the next numbers, states updated in place; its
        // history rows sort above the first run's (their key index grows at
        // its end).
        const QString history = m_db.quote(QStringLiteral("PublishHistoryArticles"));
        const QString historyId = m_db.quote(QStringLiteral("Id"));
        // The highest key after the first run. If exactly as many rows as one run writes lie above
        // it after the second, all new keys sort behind all old ones. The database does the
        // comparing, on the keys as they are stored.
        const QVariant lastId = m_db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(historyId, history));
        error = runProfile(profileId, &errorCount);
        QVERIFY2(errorCount == 0 && error.isEmpty(), qPrintable(error));
        // Nothing is cleared between the runs, so the files of both stand side by side, and the
        // cookies below add up to 4.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()),
                 ExportDb::sorted({AssortmentFile.arg(42), AssortmentFile.arg(43), PoolFile.arg(1), PoolFile.arg(2)}));
        QCOMPARE(reference(), 43);
        // Unchanged, because the second run updates the state rows; actions and history only ever
        // gain rows here.
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), published);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 4);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), 2 * published);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles"), QStringLiteral(" WHERE %1 > ?").arg(historyId), {lastId}),
                 published);
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()).size(), 4);
    }

    // A worker given no schema writes the articles' prices, texts and media
    // as one given the built-in schema does.
    void workerWithoutSchemaWritesTheDetails()
    {
        QString error;
        const QUuid profileId = m_db.addProfile(QStringLiteral("Pool ✓"), {m_db.data.poolAssortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Index 0 holds the counts of the run with the schema, index 1 those of the run without
        // it.
        QHash<QString, int> counts[2];
        // The order matters: the run with the schema comes first and writes number 1, the other
        // writes number 2, and the file name below is chosen by that.
        for (const bool giveSchema : {true, false}) {
            int errorCount = 0;
            error = runProfile(profileId, &errorCount, giveSchema);
            QVERIFY2(errorCount == 0 && error.isEmpty(), qPrintable(error));
            const QString name = PoolFile.arg(giveSchema ? 1 : 2);
            QFile file(m_db.exportFolder() + QLatin1Char('/') + name);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray document = file.readAll();
            // The space in "<ARTIKEL " keeps longer names such as "<ARTIKELTEXTE>" out of the
            // article count.
            for (const char *element : {"<ARTIKEL ", "<VK_PREIS>", "<ARTIKELTEXTE>", "<MEDIEN>"})
                counts[giveSchema ? 0 : 1].insert(QLatin1String(element), int(document.count(element)));
        }
        // Equal counts would also result if neither run wrote any details, so the run with the
        // schema must have written some of each kind first.
        for (const QString &element : {QStringLiteral("<VK_PREIS>"), QStringLiteral("<ARTIKELTEXTE>"), QStringLiteral("<MEDIEN>")})
            QVERIFY2(counts[0].value(element) > 0, qPrintable(element));
        QCOMPARE(counts[1], counts[0]);
    }

    // A file of the same name already in the export folder is kept; the
    // export goes under the next free name and the cookie names that one.
    void existingFileIsKept()
    {
        QString error;
        const QUuid profileId = m_db.addProfile(QStringLiteral("Profil ✓"), {m_db.data.assortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // 41 is stored, so the next export wants number 42 and meets this file.
        const QString existing = m_db.exportFolder() + QLatin1Char('/') + AssortmentFile.arg(42);
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write("noch nicht hochgeladen ✓") > 0);
        // Closing flushes the text to disk before the worker looks at the folder, and allows the
        // same object to be opened again for reading afterwards.
        old.close();
        int errorCount = 0;
        error = runProfile(profileId, &errorCount);
        QVERIFY2(errorCount == 0 && error.isEmpty(), qPrintable(error));
        // The suffix goes before the extension and leaves the number alone: the reference checked
        // at the end is 42, not 43.
        const QString placed = QStringLiteral("Ö_K✓_42-2.xml");
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), ExportDb::sorted({AssortmentFile.arg(42), placed}));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(old.readAll()), QStringLiteral("noch nicht hochgeladen ✓"));
        QVERIFY(xmllintProblems(m_db.exportFolder() + QLatin1Char('/') + placed).isEmpty());
        const QStringList cookies = ExportDb::filesIn(m_db.cookieFolder());
        QCOMPARE(cookies.size(), 1);
        QFile cookie(m_db.cookieFolder() + QLatin1Char('/') + cookies.first());
        QVERIFY(cookie.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(cookie.readAll()).contains(QStringLiteral("<XMLExportFile>") + placed + QStringLiteral("</XMLExportFile>")));
        QCOMPARE(reference(), 42);
    }

    // More articles than one detail load takes: every article is written
    // with its own details once (one sales price and one medium each).
    void manyArticlesKeepTheirOwnDetails()
    {
        // Replaces the 40 articles from init() for this test only.
        const QString error = m_db.seed(1700);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_PublishSettings job = m_db.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        // Uses the publisher directly, without worker or profile. publish() is tried only if run()
        // succeeded, and the same job object goes through both; its article count and output file
        // are read afterwards.
        QVERIFY2(publisher.run(job) && publisher.publish(job), qPrintable(outcome.text()));
        QCOMPARE(job.articleCount, 1700);
        QFile file(job.outputFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(&file), qPrintable(reader.errorText()));
        QCOMPARE(reader.articleList.size(), 1700);
        // The number of the list definition is looked up by name. Sales prices are required to
        // have one, whereas the media checks are left out when no number above 0 is found for
        // them.
        const int salesPrices = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("VK_PREIS"), 0);
        const int media = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"), 0);
        QVERIFY(salesPrices > 0);
        QHash<QString, int> pricesByEan;
        int mediaCount = 0;
        for (const Orvelo_Artikel &a : reader.articleList) {
            // The index operator creates the entry even when 0 is added, so an article without a
            // price fails the check below instead of going unnoticed. One whose details were
            // loaded twice comes to 2.
            pricesByEan[a.ean()] += int(a.list(salesPrices, nullptr).size());
            if (media > 0)
                mediaCount += int(a.list(media, nullptr).size());
        }
        for (auto it = pricesByEan.cbegin(); it != pricesByEan.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(": %1 sales prices").arg(it.value())));
        if (media > 0)
            QCOMPARE(mediaCount, 1700);
    }

    void failureLeavesNothing_data()
    {
        // The fault word drives the test body: the first two rows put a plain file where a folder
        // is needed, the last two drop a table.
        QTest::addColumn<QString>("fault");
        QTest::newRow("export folder is a file") << QStringLiteral("exportFile");
        QTest::newRow("cookie folder is a file") << QStringLiteral("cookieFile");
        QTest::newRow("history insert fails after the file is written") << QStringLiteral("history");
        QTest::newRow("publish state table missing") << QStringLiteral("states");
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, fault);
        QString error;
        const QUuid profileId = m_db.addProfile(QStringLiteral("Profil ✗"), {m_db.data.assortmentId, m_db.data.poolAssortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QString exportFolder = m_db.exportFolder();
        QString cookieFolder = m_db.cookieFolder();
        QString dropped;
        if (fault == QStringLiteral("exportFile") || fault == QStringLiteral("cookieFile")) {
            // A plain file at the path stops a folder from being used or made there for any user,
            // root included, which permission bits would not.
            const QString blocker = m_db.dir->path() + QStringLiteral("/blocker");
            QFile block(blocker);
            QVERIFY(block.open(QIODevice::WriteOnly));
            block.close();
            if (fault == QStringLiteral("exportFile"))
                exportFolder = blocker;
            else
                cookieFolder = blocker;
            m_db.setFolders(exportFolder, cookieFolder);
        } else {
            // Only one table is taken away, so the run gets as far as the step that needs it and
            // fails there.
            dropped = fault == QStringLiteral("history") ? QStringLiteral("PublishHistoryArticles") : QStringLiteral("ArticlePublishState");
            QCOMPARE(m_db.exec(QStringLiteral("DROP TABLE ") + m_db.quote(dropped)), QString());
        }

        int errorCount = 0;
        error = runProfile(profileId, &errorCount);
        // The table must be back before the first check that can leave the test, as the cases
        // after this one need it and the counts below query it.
        if (!dropped.isEmpty())
            QCOMPARE(m_db.createTable(dropped), QString());
        QVERIFY2(errorCount > 0, "the failure was not reported");
        QVERIFY(!error.isEmpty());

        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
        // The stored number has gone back as well, so the next successful export gets 42 without a
        // gap.
        QCOMPARE(reference(), 41);
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryGroupMapEntries")), 0);
        QCOMPARE(m_db.count(QStringLiteral("Article"), QStringLiteral(" WHERE ") + m_db.quote(QStringLiteral("Published")) + QStringLiteral(" = ?"),
                            {true}),
                 0);
        // The deletion is still waiting to be exported. Had the mark moved to 2, the database
        // would claim an export that never left a file.
        QCOMPARE(mapEntryState(1), 1);
    }

    // An entry with media export: the files of the assortment's media go
    // into the dated folder's "media" folder and the publish states record
    // the media publication, in the publication's transaction. A file that
    // cannot be copied is reported and records nothing for its article; a
    // refused media state takes the whole publication back.
    void mediaExportPublishes_data()
    {
        QTest::addColumn<QString>("fault");
        // The empty fault is the undisturbed case, the one that goes on to a second run.
        QTest::newRow("every file there") << QString();
        QTest::newRow("one source file missing") << QStringLiteral("missing");
        QTest::newRow("media alone into a read-only export folder") << QStringLiteral("readOnly");
        QTest::newRow("media state refused") << QStringLiteral("refused");
    }
    void mediaExportPublishes()
    {
        QFETCH(QString, fault);
        QSet<QString> files;
        QSet<QUuid> articles;
        QString error = prepareMedia(&files, &articles);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // With no expected files, the comparisons of names and counts further down would pass
        // without a single copy.
        QVERIFY(!files.isEmpty());
        // Unlike the other tests, this one passes the export mode explicitly, to bring the media
        // in.
        const QUuid profileId = m_db.addProfile(QStringLiteral("Profil Medien ✓"), {m_db.data.assortmentId}, &error,
                                                OV_ExportProfileEntry::ModeComplete);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QString missing;
        bool refusing = false;
        bool readOnly = false;
        // Undone whatever the outcome: the next cases and the clean-up need
        // the triggers gone and the folder writable.
        const auto undo = qScopeGuard([&] {
            // Runs on every way out, including a failed check or a skip, since those return from
            // the function. The flags are captured by reference, so it sees the values they have
            // at that moment.
            if (refusing)
                refuseMediaStates(false);
            if (readOnly)
                setReadOnly(m_db.exportFolder(), false);
        });
        if (fault == QStringLiteral("missing")) {
            // Takes the first active article; the dereference relies on the seed containing at
            // least one.
            const ArticleGenerator::Article &gone = *std::find_if(m_db.data.assortment.cbegin(), m_db.data.assortment.cend(),
                                                                  [](const ArticleGenerator::Article &a) { return !a.deleted; });
            missing = gone.ean + QStringLiteral(".jpg");
            QVERIFY(QFile::remove(mediaRoot() + QStringLiteral("/media/") + missing));
            // The article shares the file with its base article.
            files.remove(missing);
            // One file less, but up to two articles less, since neither the article nor its base
            // may be recorded without the copy. Removing a null or absent base id changes nothing.
            articles.remove(gone.id);
            articles.remove(gone.baseArticleId);
        } else if (fault == QStringLiteral("refused")) {
            // Set before the triggers are made, so that a half-finished attempt is undone too.
            refusing = true;
            error = refuseMediaStates(true);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else if (fault == QStringLiteral("readOnly")) {
            // Mode 0 leaves only the media to export. The error expected below is then that of the
            // copy, not one from writing the XML file into the same folder.
            QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(m_db.quote(QStringLiteral("ExportProfileEntries")),
                                                                         m_db.quote(QStringLiteral("ExportMode")))),
                     QString());
            readOnly = true;
            if (!setReadOnly(m_db.exportFolder(), true))
                QSKIP("the export folder cannot be made read-only here");
        }

        int errorCount = 0;
        error = runProfile(profileId, &errorCount);

        if (fault == QStringLiteral("readOnly")) {
            QVERIFY2(errorCount > 0 && error.startsWith(QStringLiteral("can not copy file from: ")), qPrintable(error));
            // Lists folders and hidden entries too, so a dated folder or a temporary file left
            // behind would be noticed.
            QCOMPARE(QDir(m_db.exportFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        }
        // Both faults must end in the state before the run: no file, no cookie, reference still 41
        // and no rows. The checks after this block assume a publication, hence the return.
        if (fault == QStringLiteral("refused") || fault == QStringLiteral("readOnly")) {
            if (fault == QStringLiteral("refused"))
                QVERIFY2(error.contains(QStringLiteral("media state refused")), qPrintable(error));
            QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
            QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
            QCOMPARE(reference(), 41);
            QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
            QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
            QCOMPARE(m_db.count(QStringLiteral("PublishHistoryMedia")), 0);
            return;
        }
        if (missing.isEmpty()) {
            QVERIFY2(errorCount == 0 && error.isEmpty(), qPrintable(error));
        } else {
            // The file belongs to two articles but is reported once. The publication itself still
            // goes through, so the file, the reference and the cookie are checked as in the
            // undisturbed case.
            QCOMPARE(errorCount, 1);
            QVERIFY2(error.startsWith(QStringLiteral("can not copy file from: ")) && error.contains(missing), qPrintable(error));
        }
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList{AssortmentFile.arg(42)});
        QCOMPARE(reference(), 42);
        // The folder name is taken from the listing, which keeps the test independent of the day
        // it runs on. There must be exactly one.
        const QStringList dated = QDir(m_db.exportFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(dated.size(), 1);
        const QString mediaFolder = m_db.exportFolder() + QLatin1Char('/') + dated.first() + QStringLiteral("/media");
        const QStringList copied = ExportDb::filesIn(mediaFolder);
        QCOMPARE(QSet<QString>(copied.cbegin(), copied.cend()), files);
        for (const QString &name : copied) {
            QFile file(mediaFolder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The content is the path of the source, so this shows that each name was filled from
            // its own file.
            QCOMPARE(QString::fromUtf8(file.readAll()), mediaRoot() + QStringLiteral("/media/") + name);
        }
        QCOMPARE(mediaPublishedArticles(), articles);
        // The media history has one row per file, not per article, so a file shared by an article
        // and its base counts once. MediaCount below follows the same rule.
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryMedia")), int(files.size()));
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions"),
                            where(QStringLiteral("MediaCount")) + QStringLiteral(" AND ") + m_db.quote(QStringLiteral("MediaUpload"))
                                + QStringLiteral(" = ?"),
                            {int(files.size()), true}),
                 1);
        const QStringList cookies = ExportDb::filesIn(m_db.cookieFolder());
        QCOMPARE(cookies.size(), 1);
        QFile cookie(m_db.cookieFolder() + QLatin1Char('/') + cookies.first());
        QVERIFY(cookie.open(QIODevice::ReadOnly));
        // The cookie names the dated folder itself, without the "media" folder inside it.
        const QString folder = m_db.exportFolder() + QLatin1Char('/') + dated.first();
        QVERIFY2(QString::fromUtf8(cookie.readAll()).contains(QStringLiteral("<MedienExportPfad>") + folder + QStringLiteral("</MedienExportPfad>")),
                 qPrintable(folder));
        // The second run below expects no error, which it cannot give while a source file is
        // missing.
        if (!missing.isEmpty())
            return;

        // Again: the stored states are updated by the products and then by
        // the media in one transaction.
        const int states = m_db.count(QStringLiteral("ArticlePublishState"));
        error = runProfile(profileId, &errorCount);
        QVERIFY2(errorCount == 0 && error.isEmpty(), qPrintable(error));
        QCOMPARE(reference(), 43);
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), states);
        QCOMPARE(mediaPublishedArticles(), articles);
        // Both runs copied the full set, so both action rows carry the same count.
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions"), where(QStringLiteral("MediaCount")), {int(files.size())}), 2);
    }

    void unknownAssortmentAndMissingChannel_data()
    {
        QTest::addColumn<bool>("inactiveChannel");
        // Only a part of the error text, which is searched for within the whole message.
        QTest::addColumn<QString>("message");
        QTest::newRow("inactive channel") << true << QStringLiteral("not active!");
        QTest::newRow("assortment not found") << false << QStringLiteral("not found!");
    }
    void unknownAssortmentAndMissingChannel()
    {
        QFETCH(bool, inactiveChannel);
        QFETCH(QString, message);
        QString error;
        // A random id belongs to no seeded assortment. The profile can still be stored with it,
        // and the error appears only when the profile is run.
        const QUuid profileId =
            m_db.addProfile(QStringLiteral("Profil ?"), {inactiveChannel ? m_db.data.assortmentId : QUuid::createUuid()}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The assortment is valid in this case, so the inactive channel is the only thing that can
        // stop the export.
        if (inactiveChannel)
            QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(m_db.quote(QStringLiteral("PublishingChannels")),
                                                                          m_db.quote(QStringLiteral("Active"))),
                               {false}),
                     QString());
        int errorCount = 0;
        error = runProfile(profileId, &errorCount);
        QVERIFY2(error.contains(message), qPrintable(error));
        // Both errors must come before anything is written: no file and no action row.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
    }
};

// The class has Q_OBJECT but is defined in a source file, so the generated moc code is included
// below, after the definition it needs. Without that include the meta-object would be missing at
// link time.
IV_TEST_CLASS(TestExportProfile)
#include "tst_export_profile.moc"
