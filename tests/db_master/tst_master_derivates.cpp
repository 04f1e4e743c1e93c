// GS1 derivates of master images: copies under the GS1 name in the media
// directory and their media rows with the master's details, sequence
// numbering, the skips and their messages, names refused outside the media
// directory, the clean-up after a failed insert and the run on a worker
// thread with a connection of its own.

#include "MasterFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/tables/OV_Gs1DerivateBuilder.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_MedienDetails_DB_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtConcurrentRun>

#include <memory>

namespace {

using B = OV_Gs1DerivateBuilder;
using M = Orvelo_Medien;

// The builder's messages while it lives.
class MessageCapture
{
public:
    // Qt's handler is a plain function pointer without a user argument, so the live object is
    // reached through the static current(). That slot holds one pointer, so two captures must not
    // overlap in time. Pointer and handler are set under the lock that handle() takes, so a
    // message from another thread waits until both are in place.
    MessageCapture()
    {
        QMutexLocker lock(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    // The former handler goes back first. A call of handle() that another thread has already
    // entered then either appends before the lock is taken here or finds a null pointer
    // afterwards, so it cannot write into a destroyed list.
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        QMutexLocker lock(&mutex());
        current() = nullptr;
    }
    QStringList messages() const
    {
        // The handler may append from another thread, so the list is copied under the lock. has()
        // searches such a copy and does not hold the lock while it compares.
        QMutexLocker lock(&mutex());
        return m_messages;
    }
    bool has(const QString &part) const
    {
        for (const QString &message : messages()) {
            if (message.contains(part))
                return true;
        }
        return false;
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static MessageCapture *&current()
    {
        static MessageCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Runs on whichever thread logs. Messages of other categories are dropped and not handed
        // to the previous handler, so they do not show in the test output while a capture lives.
        QMutexLocker lock(&mutex());
        if (current() && QByteArray(context.category) == "itemvault.media.gs1")
            current()->m_messages.append(text);
    }
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

// A fixed past time that addArticle() stores as LastChanged. A later value after a run shows that
// the builder touched the article, an equal one that it left the article alone.
const QDateTime oldTime(QDate(2020, 1, 2), QTime(3, 4, 5));

} // namespace

class TestMasterDerivates : public QObject
{
    Q_OBJECT
    MasterFixture f;
    // What setUp() returned; init() checks it before each test, so a failed set-up is dealt with
    // there and not in the single tests.
    QString problem;
    // Holds the media directory as a sub folder. A name such as "../x" therefore still lands
    // inside this temporary folder, where a test can look for it and where it is removed with the
    // rest.
    std::unique_ptr<QTemporaryDir> dir;
    QString mediaPath;

    // The cast is unchecked: the name handed to the fixture must belong to exactly this table
    // class.
    Orvelo_Medien_DB_Object &media() { return *static_cast<Orvelo_Medien_DB_Object *>(f.table(QStringLiteral("Medien"))); }

    // Stores an article last changed at oldTime and returns its id, or a null id when the insert
    // fails. The EAN is cut from the id's text: 13 characters are the opening brace, eight hex
    // digits, a hyphen and three more digits, so articles get differing values without a counter.
    QUuid addArticle()
    {
        auto &articles = *static_cast<Orvelo_Artikel_Db_Object *>(f.table(QStringLiteral("Article")));
        const QUuid id = QUuid::createUuid();
        Orvelo_Artikel article;
        article.setValue(int(Orvelo_Artikel_Db_Object::FieldId), id);
        article.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), id.toString().left(13));
        article.setValue(int(Orvelo_Artikel_Db_Object::FieldLastChanged), oldTime);
        return articles.insertItem(article) ? id : QUuid();
    }

    // A media row: its document kind, downloaded name and GS1 name (null: none).
    M mediaRow(const QUuid &articleId, int sequence, const QString &kind, const QString &downloaded,
               const QString &gs1 = QString())
    {
        // Null and empty differ here: a null name leaves its field unset, an empty one would be
        // written. The tests use kind "B" together with a GS1 name for a master image, and
        // B::gs1DocumentType() for a derivate's row.
        M row;
        row.setValue(M::FieldArticleId, articleId);
        row.setValue(M::FieldSequence, sequence);
        row.setValue(M::FieldDokumentArt, kind);
        row.setValue(M::FieldFileName, downloaded);
        row.setValue(M::FieldDokumentTyp, QStringLiteral("JPG"));
        if (!downloaded.isNull())
            row.setValue(B::FieldDownloadedFileName, downloaded);
        if (!gs1.isNull())
            row.setValue(M::FieldGs1FileName, gs1);
        return row;
    }

    bool addMedia(const QList<M> &rows) { return media().insert(rows); }

    // A detail belongs to a media row through the article id and the sequence, not through an id
    // of the media row, so the sequence must match the one given to mediaRow().
    bool addDetail(const QUuid &articleId, int sequence, const QString &key, const QString &value)
    {
        auto &details = *static_cast<Orvelo_MedienDetails_DB_Object *>(f.table(QStringLiteral("MedienDetails")));
        QList<Orvelo_MedienDetails> rows(1);
        rows[0].setValue(B::DetailArticleId, QVariant(articleId));
        rows[0].setValue(B::DetailMedienSeq, QVariant(sequence));
        rows[0].setValue(B::DetailKey, QVariant(key));
        rows[0].setValue(B::DetailValue, QVariant(value));
        return details.insert(rows);
    }

    // filePath() joins without checking: ".." stays in the result and an absolute name comes back
    // unchanged. The tests therefore build paths outside the media directory from dir and not with
    // this helper.
    QString path(const QString &name) const { return QDir(mediaPath).filePath(name); }

    // An existing file is truncated, but a missing folder is not created. The file object closes
    // on return, so the bytes are written out before the builder reads them.
    bool writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // A missing file and an empty one both give an empty array. The comparisons in the tests
    // expect non-empty content, so a file that was not copied fails them.
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<M> derivates()
    {
        return media().select({B::gs1DocumentType()}, Orvelo_Medien_DB_Object::WhereKind);
    }

    // Reads the column with SQL of its own and not through the article table class, so the check
    // does not depend on that class's reading.
    QDateTime lastChanged(const QUuid &articleId)
    {
        return f.scalar(QStringLiteral("SELECT LastChanged FROM ") + f.sqlName(QStringLiteral("Article"))
                            + QStringLiteral(" WHERE Id = ?"),
                        {f.uuid(articleId)})
            .toDateTime();
    }

    // One run on this thread; its created names.
    QHash<QUuid, QStringList> run()
    {
        // The builder reads the media rows when it is constructed, so a test has to store its rows
        // and files before it calls run(). A builder that is not ready gives a warning and no
        // stop; the checks of the calling test then decide.
        B builder(f.connection, mediaPath);
        if (!builder.readiness())
            qWarning("builder not ready: %s", qPrintable(builder.readiness().errorMessage()));
        builder.updateDerivates();
        return builder.createdDerivates();
    }

private Q_SLOTS:
    void initTestCase()
    {
        OV_DataObjectManager::instance()->load();
        problem = f.setUp(QStringLiteral("master_gs1"));
    }
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the tables or files of the one before it.
    void init()
    {
        IV_REQUIRE_SETUP(problem);
        f.clear();
        // Assigning the new folder destroys the old object, which deletes the previous test's
        // files.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        mediaPath = dir->filePath(QStringLiteral("media"));
        QVERIFY(QDir().mkpath(mediaPath));
    }
    void cleanupTestCase() { f.tearDown(); }

    // A name is judged by its path segments. "x/../../a.jpg" goes down into x, back to the media
    // directory and then above it, so it is outside; the two dots in "a..b.jpg" are part of a file
    // name and do no harm. Backslashes count as separators on every platform, and an empty name
    // counts as inside.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain") << QStringLiteral("4000001_A1N1.jpg") << true;
        QTest::newRow("sub folder") << QStringLiteral("gs1/a.jpg") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("dots in a name") << QStringLiteral("a..b.jpg") << true;
        QTest::newRow("parent") << QStringLiteral("../a.jpg") << false;
        QTest::newRow("parent inside") << QStringLiteral("x/../../a.jpg") << false;
        QTest::newRow("parent, backslash") << QStringLiteral("..\\a.jpg") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("root of the drive") << QStringLiteral("\\a.jpg") << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, inside);
        QCOMPARE(B::isInsideMediaDir(name), inside);
    }

    // No master image: nothing is done or logged.
    void noMaster()
    {
        const QUuid article = addArticle();
        // The row has the kind of a master but no GS1 name, and that alone keeps the builder from
        // making a derivate of it.
        QVERIFY(addMedia({mediaRow(article, 1, QStringLiteral("B"), QStringLiteral("a.jpg"))}));
        MessageCapture capture;
        QVERIFY(run().isEmpty());
        QVERIFY2(capture.messages().isEmpty(), qPrintable(capture.messages().join('\n')));
        QCOMPARE(f.count(QStringLiteral("Medien")), 1);
        QCOMPARE(lastChanged(article), oldTime);
    }

    // A master image: the copy, its row after the article's highest
    // sequence, the master's details, and the article's LastChanged.
    void newDerivate()
    {
        const QUuid article = addArticle();
        const QByteArray content("master image bytes");
        QVERIFY(writeFile(QStringLiteral("img.jpg"), content));
        // The sequences 4 and 2 tell apart two ways of numbering: the highest plus one gives the
        // expected 5, while the number of rows plus one would give 3.
        QVERIFY(addMedia({mediaRow(article, 4, QStringLiteral("B"), QStringLiteral("img.jpg"), QStringLiteral("4000001_A1N1.jpg")),
                          mediaRow(article, 2, QStringLiteral("B"), QStringLiteral("other.jpg"))}));
        QVERIFY(addDetail(article, 4, QStringLiteral("width"), QStringLiteral("800")));
        QVERIFY(addDetail(article, 4, QStringLiteral("height"), QStringLiteral("600")));
        // A detail of the other media row with the same key. If details were copied by article
        // alone, the derivate would end up with three of them.
        QVERIFY(addDetail(article, 2, QStringLiteral("width"), QStringLiteral("1")));
        // One second of slack, because a database column may keep less of the fraction than
        // currentDateTime() delivers; a change made right after this line could then read back as
        // slightly earlier than now.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        MessageCapture capture;
        const QHash<QUuid, QStringList> created = run();
        QCOMPARE(created.value(article), QStringList{"4000001_A1N1.jpg"});
        QCOMPARE(readFile(QStringLiteral("4000001_A1N1.jpg")), content);
        QVERIFY(capture.has(QStringLiteral("create a new derivate of Master Image file with GS1 Filename : ")
                            + QDir(mediaPath).path()));

        const QList<M> rows = derivates();
        QCOMPARE(rows.size(), 1);
        const M &d = rows.first();
        QCOMPARE(d.articleId(), article);
        QCOMPARE(d.sequence(), 5);
        // Source, file name and downloaded name of the derivate all carry the GS1 name; nothing in
        // them points back to "img.jpg".
        for (int field : {int(M::FieldQuelle), int(M::FieldFileName), int(B::FieldDownloadedFileName)})
            QCOMPARE(d.value(field).toString(), QStringLiteral("4000001_A1N1.jpg"));
        QCOMPARE(d.value(M::FieldDokumentTyp).toString(), QStringLiteral("JPG"));
        // The checksum is stored as upper-case hex text, 32 characters for the 16 bytes of an MD5.
        // The comparison is case-sensitive, so lower-case digits would fail.
        QCOMPARE(d.value(B::FieldChecksum).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toUpper()));
        QCOMPARE(d.value(B::FieldFileSize).toInt(), content.size());
        QCOMPARE(d.value(B::FieldAssetExists).toBool(), true);
        QCOMPARE(d.value(M::FieldDownloaded).toBool(), true);
        // The derivate must not carry a GS1 name itself: a GS1 row that has one counts as a row to
        // refresh, as gs1RowRefreshed() shows.
        QVERIFY(Qt5Compat::isNull(d.value(M::FieldGs1FileName)));

        // Two rows are the master's width and height under the new sequence. The check for "800"
        // then shows that the width came from sequence 4 and not from sequence 2, whose width is
        // 1.
        QCOMPARE(f.count(QStringLiteral("MedienDetails"), QStringLiteral("MedienSeq = 5")), 2);
        QCOMPARE(f.count(QStringLiteral("MedienDetails"), QStringLiteral("MedienSeq = 5 AND Value = ?"), {QStringLiteral("800")}), 1);
        QVERIFY(lastChanged(article) >= before);
    }

    // Master names written on Windows reach their files: "\\" and "%5C" as
    // "/", and a name that differs from its file only in case.
    void windowsNamesFindTheirFiles_data()
    {
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("file");
        QTest::newRow("backslash") << QStringLiteral("sub\\m1.jpg") << QStringLiteral("sub/m1.jpg");
        QTest::newRow("encoded backslash") << QStringLiteral("sub%5Cm2.jpg") << QStringLiteral("sub/m2.jpg");
        QTest::newRow("other case") << QStringLiteral("M3.JPG") << QStringLiteral("m3.jpg");
    }
    void windowsNamesFindTheirFiles()
    {
        QFETCH(QString, downloaded);
        QFETCH(QString, file);
        const QUuid article = addArticle();
        // The content contains the file's name, so a copy made from a wrong source would not
        // compare equal.
        const QByteArray content = file.toUtf8() + " bytes";
        QVERIFY(QDir().mkpath(QFileInfo(path(file)).absolutePath()));
        QVERIFY(writeFile(file, content));
        // For "sub/m1.jpg" this gives "4000009_m1.jpg": the derivate lies directly in the media
        // directory although its source is in a sub folder.
        const QString gs1 = QStringLiteral("4000009_") + QFileInfo(file).baseName() + QStringLiteral(".jpg");
        QVERIFY(addMedia({mediaRow(article, 1, QStringLiteral("B"), downloaded, gs1)}));
        const QHash<QUuid, QStringList> created = run();
        QCOMPARE(created.value(article), QStringList{gs1});
        QCOMPARE(readFile(gs1), content);
    }

    // Two masters of one article whose highest sequence is 4 get 5 and 6 in
    // the order read; a second master of the same GS1 name in the run is not
    // caught by the names read at the start and gets its own row.
    void sequencesAndRepeatedName()
    {
        const QUuid article = addArticle();
        QVERIFY(writeFile(QStringLiteral("a.jpg"), "a"));
        QVERIFY(writeFile(QStringLiteral("b.jpg"), "bb"));
        // The middle row has no GS1 name and so gets no derivate, but its sequence 4 still sets
        // the start: the masters 1 and 3 receive 5 and 6, not 4 and 5.
        QVERIFY(addMedia({mediaRow(article, 1, QStringLiteral("B"), QStringLiteral("a.jpg"), QStringLiteral("g1.jpg")),
                          mediaRow(article, 4, QStringLiteral("B"), QStringLiteral("x.jpg")),
                          mediaRow(article, 3, QStringLiteral("B"), QStringLiteral("b.jpg"), QStringLiteral("g1.jpg"))}));
        const QHash<QUuid, QStringList> created = run();
        // The name is listed once although two rows were made for it.
        QCOMPARE(created.value(article), QStringList{"g1.jpg"});
        QList<int> sequences;
        for (const M &row : derivates())
            sequences.append(row.sequence());
        // The order in which select() returns the rows is not part of this test, so the sequences
        // are sorted before the comparison.
        std::sort(sequences.begin(), sequences.end());
        QCOMPARE(sequences, (QList<int>{5, 6}));
        // Both copies go to the same file and the later one stays. "bb" comes from the master with
        // sequence 3, so that one was handled after the master with sequence 1.
        QCOMPARE(readFile(QStringLiteral("g1.jpg")), QByteArray("bb"));
    }

    // The skips and their messages.
    void skips_data()
    {
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("gs1RowExists");
        QTest::addColumn<QString>("message");
        // Number of GS1 rows after the run: in the first case it is the row stored beforehand, in
        // the last the newly made one, and the middle case makes none.
        QTest::addColumn<int>("rows");
        QTest::newRow("GS1 row of the name exists")
            << QStringLiteral("img.jpg") << false << true << QStringLiteral("Media entry g.jpg already exists in DB") << 1;
        QTest::newRow("target exists, nothing downloaded")
            << QString() << true << false << QStringLiteral("File g.jpg already exists media directory") << 0;
        QTest::newRow("target exists: rewritten")
            << QStringLiteral("img.jpg") << true << false
            << QStringLiteral("File g.jpg already exists in media directory. the File will be rewritten.") << 1;
    }
    void skips()
    {
        QFETCH(QString, downloaded);
        QFETCH(bool, targetExists);
        QFETCH(bool, gs1RowExists);
        QFETCH(QString, message);
        QFETCH(int, rows);
        const QUuid article = addArticle();
        QVERIFY(writeFile(QStringLiteral("img.jpg"), "fresh"));
        if (targetExists)
            QVERIFY(writeFile(QStringLiteral("g.jpg"), "stale"));
        // This local list hides the member function media() for the rest of the test; addMedia()
        // still reaches the table through the member.
        QList<M> media{mediaRow(article, 1, QStringLiteral("B"), downloaded, QStringLiteral("g.jpg"))};
        if (gs1RowExists)
            media.append(mediaRow(article, 2, B::gs1DocumentType(), QStringLiteral("g.jpg")));
        QVERIFY(addMedia(media));
        MessageCapture capture;
        run();
        QVERIFY2(capture.has(message), qPrintable(capture.messages().join('\n')));
        QCOMPARE(derivates().size(), rows);
        // An existing GS1 row ends the work on a master before anything is copied, so the target
        // must not appear. Otherwise "stale" or "fresh" tells whether the old file was kept or
        // overwritten.
        if (gs1RowExists)
            QVERIFY(!QFile::exists(path(QStringLiteral("g.jpg"))));
        else
            QCOMPARE(readFile(QStringLiteral("g.jpg")), QByteArray(downloaded.isEmpty() ? "stale" : "fresh"));
    }

    // A GS1 row with a GS1 name: its file is copied to that name and the row
    // updated with history; when the file exists it stays as it is.
    void gs1RowRefreshed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("copied and updated") << false;
        QTest::newRow("target exists: unchanged") << true;
    }
    void gs1RowRefreshed()
    {
        QFETCH(bool, targetExists);
        const QUuid article = addArticle();
        QVERIFY(writeFile(QStringLiteral("src.jpg"), "source"));
        if (targetExists)
            QVERIFY(writeFile(QStringLiteral("g.jpg"), "kept"));
        QVERIFY(addMedia({mediaRow(article, 1, B::gs1DocumentType(), QStringLiteral("src.jpg"), QStringLiteral("g.jpg"))}));
        MessageCapture capture;
        // Refreshed rows are not reported as created, so the result is empty in both cases.
        QVERIFY(run().isEmpty());
        const QList<M> rows = derivates();
        QCOMPARE(rows.size(), 1);
        // A refresh moves the downloaded name from "src.jpg" to the GS1 name. When the target
        // already exists the row keeps its old name, writes no history, logs no update and leaves
        // LastChanged at oldTime.
        QCOMPARE(rows.first().value(B::FieldDownloadedFileName).toString(),
                 targetExists ? QStringLiteral("src.jpg") : QStringLiteral("g.jpg"));
        QCOMPARE(readFile(QStringLiteral("g.jpg")), targetExists ? QByteArray("kept") : QByteArray("source"));
        QCOMPARE(f.count(QStringLiteral("Medienhistory")), targetExists ? 0 : 1);
        QCOMPARE(capture.has(QStringLiteral("update a derivate of Master Image file with GS1 Filename : ")), !targetExists);
        QCOMPARE(lastChanged(article) > oldTime, !targetExists);
    }

    // Names that leave the media directory are refused: nothing is copied
    // there or anywhere else, and no row is made.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("gs1");
        QTest::newRow("GS1 name in the parent folder") << QStringLiteral("img.jpg") << QStringLiteral("../evil.jpg");
        QTest::newRow("source in the parent folder") << QStringLiteral("../secret.txt") << QStringLiteral("g.jpg");
        // Made absolute in the test's own folder (none exists yet here).
        QTest::newRow("absolute GS1 name") << QStringLiteral("img.jpg") << QStringLiteral("<absolute>");
    }
    void refusedNames()
    {
        QFETCH(QString, downloaded);
        QFETCH(QString, gs1);
        if (gs1 == QLatin1String("<absolute>"))
            gs1 = dir->filePath(QStringLiteral("abs.jpg"));
        QVERIFY(writeFile(QStringLiteral("img.jpg"), "inside"));
        // The file really exists where "../secret.txt" leads from the media directory, so the
        // source case is turned down because of its name and not because there is nothing to copy.
        QFile secret(dir->filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("outside") == 7);
        secret.close();
        const QUuid article = addArticle();
        QVERIFY(addMedia({mediaRow(article, 1, QStringLiteral("B"), downloaded, gs1)}));
        MessageCapture capture;
        QVERIFY(run().isEmpty());
        QVERIFY2(capture.has(QStringLiteral("File name outside the media directory refused : ")),
                 qPrintable(capture.messages().join('\n')));
        // "../evil.jpg" would end up here, one level above the media directory and still inside
        // the test's folder.
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("evil.jpg"))));
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("abs.jpg"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("g.jpg"))));
        QVERIFY(derivates().isEmpty());
    }

    // A failed insert of the new rows removes their copied files; the rows
    // updated in the same run still touch their articles.
    void failedInsertRemovesCopies()
    {
        const QUuid gone = addArticle();
        const QUuid kept = addArticle();
        QVERIFY(writeFile(QStringLiteral("img.jpg"), "x"));
        QVERIFY(addMedia({mediaRow(gone, 1, QStringLiteral("B"), QStringLiteral("img.jpg"), QStringLiteral("new.jpg")),
                          mediaRow(kept, 1, B::gs1DocumentType(), QStringLiteral("img.jpg"), QStringLiteral("upd.jpg"))}));
        MessageCapture capture;
        // Built by hand and not with run(), because the article has to be deleted between the
        // builder's reading and its writing.
        B builder(f.connection, mediaPath);
        QVERIFY2(builder.readiness().ok(), qPrintable(builder.readiness().errorMessage()));
        // The master's article goes after the rows were read: its derivate
        // row cannot be inserted any more.
        QCOMPARE(f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("Article")) + QStringLiteral(" WHERE Id = ?"),
                        {f.uuid(gone)}),
                 QString());
        builder.updateDerivates();
        QVERIFY2(capture.has(QStringLiteral("Database error occurs! Failed to insert new image derivate.")),
                 qPrintable(capture.messages().join('\n')));
        QVERIFY(capture.has(QStringLiteral("Remove copied file in hard drive if we can not record data into DB :  new.jpg")));
        QVERIFY(!QFile::exists(path(QStringLiteral("new.jpg"))));
        // The name stays listed although its row and file are gone, so createdDerivates() alone
        // does not prove that a derivate was stored.
        QCOMPARE(builder.createdDerivates().value(gone), QStringList{"new.jpg"});
        // The refresh of the GS1 row is independent of the failed insert: its copy stays and its
        // article is touched.
        QVERIFY(QFile::exists(path(QStringLiteral("upd.jpg"))));
        QVERIFY(lastChanged(kept) > oldTime);
    }

    // On a worker thread the builder works on a connection of its own and
    // removes it when it is done.
    void workerThread()
    {
        const QUuid article = addArticle();
        QVERIFY(writeFile(QStringLiteral("img.jpg"), "x"));
        QVERIFY(addMedia({mediaRow(article, 1, QStringLiteral("B"), QStringLiteral("img.jpg"), QStringLiteral("w.jpg"))}));
        const QStringList namesBefore = QSqlDatabase::connectionNames();
        // Connection and folder are copied into locals so that the lambda captures values and the
        // worker thread does not reach into the test object.
        const Orvelo_DB_Connection main = f.connection;
        const QString folder = mediaPath;
        auto future = QtConcurrent::run([main, folder]() {
            B builder(main, folder);
            builder.updateDerivates();
            // -1 keeps a builder that was not ready apart from one that ran and created nothing,
            // which would give 0.
            return builder.readiness() ? builder.createdDerivates().size() : -1;
        });
        future.waitForFinished();
        QCOMPARE(future.result(), 1);
        QCOMPARE(derivates().size(), 1);
        // The builder is a local of the lambda and destroyed before the future finishes, so a
        // connection left behind would raise the count here.
        QCOMPARE(QSqlDatabase::connectionNames().size(), namesBefore.size());
    }

    // More articles than one key list of the article read carries: every
    // article of a new derivate is touched.
    void manyArticlesTouched()
    {
        // Three keys more than one list holds, so the article read needs a second, short list. A
        // builder that handled just the first list would miss the last three articles.
        const int count = Orvelo_Artikel_Db_Object::keyChunk + 3;
        QVERIFY(writeFile(QStringLiteral("img.jpg"), "x"));
        QList<QUuid> articles;
        QList<M> rows;
        for (int i = 0; i < count; ++i) {
            const QUuid article = addArticle();
            QVERIFY(!article.isNull());
            articles.append(article);
            // The masters share one source file but have different GS1 names, so no row is skipped
            // for a name that is already taken.
            rows.append(mediaRow(article, 1, QStringLiteral("B"), QStringLiteral("img.jpg"),
                                 QStringLiteral("g%1.jpg").arg(i)));
        }
        QVERIFY2(media().insertMulti(rows), qPrintable(media().lastError()));
        MessageCapture capture;
        QCOMPARE(run().size(), count);
        QCOMPARE(f.count(QStringLiteral("Article"), QStringLiteral("LastChanged > ?"), {oldTime}), count);
        QVERIFY(capture.has(QStringLiteral("Updating %1 products lastChanged finished successfully").arg(count)));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
IV_TEST_CLASS(TestMasterDerivates)
#include "tst_master_derivates.moc"
