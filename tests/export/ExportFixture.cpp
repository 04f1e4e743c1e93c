/*
 * Fills a database of the run's back end with a small known set of export data and gives the tests
 * ways to query it. setUp opens the database and creates the tables. seed then empties them,
 * writes the rows and keeps the ids it draws in the struct, where addProfile, poolPublishJob and
 * preparePublisher pick them up, so it has to run before these. Statements pass through exec or
 * scalar, which convert the bound values for the driver in use. Functions that write rows return
 * an error text, or fill one in, and empty means success. PublisherOutcome and xmllintProblems
 * stand apart from the database and judge what a publisher reported or an export wrote.
 */
#include "ExportFixture.h"
#include "TestTimeouts.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_TableObjects.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"
#include "xml/Xsd_Info.h"

#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// setUp creates these one by one after ArticleGenerator::createTables. Clients, Assortments and
// Article are filled by seed too but are not listed, so they have to come from that call. History
// tables are not listed either: createTable adds them where the table definition asks for one.
const QStringList kTables{
    QStringLiteral("Supplier"), QStringLiteral("TargetSystem"), QStringLiteral("AssortmentXTargetSystem"),
    QStringLiteral("ArticlePublishState"), QStringLiteral("PublishingChannels"), QStringLiteral("PublishingActions"),
    QStringLiteral("PublishHistoryArticles"), QStringLiteral("PublishHistoryMedia"),
    QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("PublishHistoryGroupMapEntries"),
    QStringLiteral("Groups"), QStringLiteral("GroupsEntry"), QStringLiteral("GroupSystem"),
    QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupSystemEntryText"), QStringLiteral("GroupSystemEntryDocument"),
    QStringLiteral("GroupMap"), QStringLiteral("GroupMapEntry"),
    QStringLiteral("AssortmentXGroupMap"), QStringLiteral("ExportProfiles"), QStringLiteral("ExportProfileEntries")};

// Children first, so that foreign keys let the rows go.
const QStringList kClearOrder{
    QStringLiteral("PublishHistoryArticles"), QStringLiteral("PublishHistoryMedia"),
    QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("PublishHistoryGroupMapEntries"),
    QStringLiteral("PublishingActions"), QStringLiteral("PublishingChannels"), QStringLiteral("ArticlePublishState"),
    QStringLiteral("ArticlePublishStatehistory"), QStringLiteral("ExportProfileEntries"),
    QStringLiteral("ExportProfiles"), QStringLiteral("AssortmentXGroupMap"), QStringLiteral("GroupMapEntry"),
    QStringLiteral("GroupMapEntryhistory"), QStringLiteral("GroupMap"), QStringLiteral("GroupSystemEntryText"),
    QStringLiteral("GroupSystemEntryDocument"), QStringLiteral("GroupSystemEntry"),
    QStringLiteral("GroupSystemEntryhistory"), QStringLiteral("GroupSystem"), QStringLiteral("GroupsEntry"),
    QStringLiteral("Groups"), QStringLiteral("Texts"), QStringLiteral("Prices"), QStringLiteral("Medien"),
    QStringLiteral("ArticleAttributes"), QStringLiteral("Articlehistory"), QStringLiteral("Article"),
    QStringLiteral("AssortmentXTargetSystem"), QStringLiteral("Assortments"), QStringLiteral("Supplier"),
    QStringLiteral("Clients")};

} // namespace

QString ExportDb::setUp(const QString &prefix)
{
    // The data model comes first, because createTable may have to build its table objects from the
    // data definitions.
    QString problem = ArticleGenerator::loadModel();
    if (!problem.isEmpty())
        return problem;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("cannot open the test database: ") + connection.lastError();
    problem = ArticleGenerator::createTables(connection);
    // The check at the top of the loop also catches an error of createTables, so after a failure
    // no further table is tried and the first error is the one returned.
    for (const QString &name : kTables) {
        if (!problem.isEmpty())
            break;
        problem = createTable(name);
    }
    return problem;
}

// The connection is closed before the fixture it was opened from is torn down.
void ExportDb::tearDown()
{
    connection.close();
    fixture.tearDown();
}

// Prefers the registered table object of that name and builds one from the data definitions only
// when there is none. A name known to neither gives an error text instead of a null pointer passed
// on to the creator.
QString ExportDb::createTable(const QString &name)
{
    Orvelo_Db_Creator creator(connection);
    Orvelo_DB_BaseObject *table = OV_TableObjects::instance(name);
    // Owns an object built here until the function returns. It is declared outside the block
    // because table only borrows the pointer and is still read further down; a registered instance
    // is never put in here and so is not deleted.
    std::unique_ptr<Orvelo_DB_BaseObject> dynamic;
    if (!table) {
        dynamic.reset(OV_DataObjectManager::instance()->createDbObject(name));
        table = dynamic.get();
    }
    if (!table)
        return QStringLiteral("no table object for ") + name;
    if (!creator.createTableIfMissing(table))
        return name + QStringLiteral(": ") + creator.lastError();
    // The main table is made first. Its history table follows only if the definition wants one,
    // and its failure is worded differently so that the two can be told apart.
    if (table->tableDef().createHistory() && !creator.createTableIfMissing(table->historyObject()))
        return name + QStringLiteral(" history: ") + creator.lastError();
    return QString();
}

QString ExportDb::quote(const QString &name) const
{
    return fixture.dialect().quote(name);
}

// No column type is given (UnknownType), so the conversion knows the value, the dialect and the
// driver but not the column the value is meant for.
QVariant ExportDb::sqlValue(const QVariant &value) const
{
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, fixture.dialect(), OV_SqlDriver(connection.driverName()));
}

// Takes plain values such as QUuid or bool and converts them here. Callers pass them unconverted,
// otherwise they would go through sqlValue twice.
QString ExportDb::exec(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return BackendFixture::exec(connection.database(), sql, bound);
}

QVariant ExportDb::scalar(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return BackendFixture::scalar(connection.database(), sql, bound);
}

// The where text is put directly behind the table name, so it has to start with a space and the
// word WHERE; left empty, all rows are counted. A result that is not a number reads as 0.
int ExportDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quote(table) + where, values).toInt();
}

// One pass over the hash fills names, marks and values together, so the third mark belongs to the
// third column although a hash has no fixed order. Two values, Id and Name, give two quoted
// columns and "?,?". Columns not named are left to the table's defaults.
QString ExportDb::insertRow(const QString &table, const QVariantHash &values)
{
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(quote(it.key()));
        marks.append(QStringLiteral("?"));
        bound.append(it.value());
    }
    // All three texts go in with a single arg call, so a percent sign with a digit inside a name
    // is not taken for a place marker.
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quote(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                bound);
}

QString ExportDb::seed(int poolArticles)
{
    // The results are not looked at, so a name in the list that has no table on this back end does
    // not end the seed.
    for (const QString &table : kClearOrder)
        exec(QStringLiteral("DELETE FROM ") + quote(table));
    // New ids on each call: ids a test copied before a second seed no longer match any row.
    clientId = QUuid::createUuid();
    supplierId = QUuid::createUuid();
    channelId = QUuid::createUuid();
    QString error = insertRow(QStringLiteral("Clients"), {{QStringLiteral("Id"), clientId},
                                                          {QStringLiteral("Name"), QStringLiteral("Händler Süd 🛠")}});
    // From here on each step runs only while error is empty, so the first failure is kept and
    // returned.
    if (error.isEmpty())
        error = insertRow(QStringLiteral("Supplier"), {{QStringLiteral("Id"), supplierId},
                                                       {QStringLiteral("Firstname"), QStringLiteral("Jürgen")},
                                                       {QStringLiteral("Lastname"), QStringLiteral("Groß 工具")},
                                                       {QStringLiteral("City"), QStringLiteral("Köln")}});
    if (error.isEmpty())
        error = insertRow(QStringLiteral("PublishingChannels"), {{QStringLiteral("Id"), channelId},
                                                                 {QStringLiteral("Name"), QStringLiteral("Kanal Ü")},
                                                                 {QStringLiteral("Active"), true}});
    if (!error.isEmpty())
        return error;
    // Both assortment ids are drawn here and handed to the generator together with the client,
    // which ties the articles to the client row written above. The updates below find the
    // assortments again by the ids in data.
    ArticleGenerator::Profile profile;
    profile.poolArticles = poolArticles;
    profile.clientId = clientId;
    profile.poolAssortmentId = QUuid::createUuid();
    profile.assortmentId = QUuid::createUuid();
    data = ArticleGenerator::generate(profile);
    error = ArticleGenerator::write(connection, data);
    if (!error.isEmpty())
        return error;
    // A short code with a path separator and an emoji, a reference number
    // and the supplier; the pool gets a short code of its own.
    error = exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                     .arg(quote(QStringLiteral("Assortments")), quote(QStringLiteral("HerstellerKuerzel")),
                          quote(QStringLiteral("DATENAUSTAUSCHREFERENZ")), quote(QStringLiteral("InternalSupplierId")),
                          quote(QStringLiteral("Id"))),
                 {QStringLiteral("Ö/K✓"), 41, supplierId, data.assortmentId});
    if (error.isEmpty())
        error = exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                         .arg(quote(QStringLiteral("Assortments")), quote(QStringLiteral("HerstellerKuerzel")),
                              quote(QStringLiteral("InternalSupplierId")), quote(QStringLiteral("Id"))),
                     {QStringLiteral("PO🛠L"), supplierId, data.poolAssortmentId});
    if (!error.isEmpty())
        return error;

    // A group system with a live and a deleted entry, its group map with
    // entries never deleted (0), deleted and not yet published (1) and
    // published as deleted (2), linked to the assortment.
    groupSystemId = QUuid::createUuid();
    groupMapId = QUuid::createUuid();
    error = insertRow(QStringLiteral("GroupSystem"), {{QStringLiteral("Id"), groupSystemId},
                                                      {QStringLiteral("Name"), QStringLiteral("Warengruppen Ä")}});
    // The flag is the value of the Deleted column. The name is made from the group id, so "G-ÄÖ 1"
    // is stored with the name "G-ÄÖ 1 ✓".
    const QList<std::pair<QString, bool>> entries = {{QStringLiteral("G-ÄÖ 1"), false}, {QStringLiteral("G-工具 2"), true}};
    for (const auto &[group, deleted] : entries) {
        if (error.isEmpty())
            error = insertRow(QStringLiteral("GroupSystemEntry"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                                   {QStringLiteral("GroupSystemId"), groupSystemId},
                                                                   {QStringLiteral("GroupId"), group},
                                                                   {QStringLiteral("GroupName"), QString(group + QStringLiteral(" ✓"))},
                                                                   {QStringLiteral("Deleted"), deleted}});
    }
    if (error.isEmpty())
        error = insertRow(QStringLiteral("GroupMap"), {{QStringLiteral("Id"), groupMapId},
                                                       {QStringLiteral("GroupSystemId"), groupSystemId},
                                                       {QStringLiteral("Name"), QStringLiteral("Zuordnung")}});
    // Ids of an earlier seed would point at deleted rows.
    mapEntries.clear();
    for (int state = 0; state < 3 && error.isEmpty(); ++state) {
        // Takes the first three articles of the assortment, one for each state, so poolArticles
        // has to be large enough for the generator to put at least three into it.
        const ArticleGenerator::Article &a = data.assortment.at(state);
        const QUuid id = QUuid::createUuid();
        mapEntries.insert(state, id);
        QVariantHash row{{QStringLiteral("Id"), id},
                         {QStringLiteral("GroupMapId"), groupMapId},
                         {QStringLiteral("EAN"), a.ean},
                         {QStringLiteral("Group"), QStringLiteral("G-ÄÖ 1")},
                         {QStringLiteral("ArticleId"), a.id}};
        // State 0 leaves the column out, so that row has whatever the table gives an entry that
        // was never deleted; 1 and 2 are written as they are.
        if (state > 0)
            row.insert(QStringLiteral("Deleted"), state);
        error = insertRow(QStringLiteral("GroupMapEntry"), row);
    }
    if (error.isEmpty())
        error = insertRow(QStringLiteral("AssortmentXGroupMap"), {{QStringLiteral("AssortmentId"), data.assortmentId},
                                                                  {QStringLiteral("GroupMapId"), groupMapId}});
    return error;
}

// The error pointer is written without a check and must not be null. The id is returned after a
// failure as well, so callers look at the error before using it. The client and channel are those
// of the last seed.
QUuid ExportDb::addProfile(const QString &name, const QList<QUuid> &assortmentIds, QString *error, int mediaExportMode)
{
    const QUuid profileId = QUuid::createUuid();
    *error = insertRow(QStringLiteral("ExportProfiles"), {{QStringLiteral("Id"), profileId},
                                                          {QStringLiteral("ClientId"), clientId},
                                                          {QStringLiteral("Name"), name}});
    int n = 0;
    // An empty list gives a profile without entries. Two assortments give "Eintrag 1 ✓" and
    // "Eintrag 2 ✓"; the same assortment listed twice gets two entries, as each has an id of its
    // own.
    for (const QUuid &assortmentId : assortmentIds) {
        if (!error->isEmpty())
            break;
        *error = insertRow(QStringLiteral("ExportProfileEntries"),
                           {{QStringLiteral("Id"), QUuid::createUuid()},
                            {QStringLiteral("ProfileId"), profileId},
                            {QStringLiteral("Name"), QStringLiteral("Eintrag %1 ✓").arg(++n)},
                            {QStringLiteral("AssortmentId"), assortmentId},
                            {QStringLiteral("ChannelId"), channelId},
                            {QStringLiteral("ExportMode"), 20},
                            {QStringLiteral("MediaExportMode"), mediaExportMode}});
    }
    return profileId;
}

// With the publish states left alone, a test can export the same seeded rows again and start from
// the same states.
void ExportDb::prepareMemoryExport(OV_ExportProfileWorker &worker) const
{
    worker.setDbConnection(connection);
    worker.setXsdInfo(Xsd_Info::current());
    worker.setMode(2);
    worker.setUpdatePublishState(false);
}

// Const only for this struct: the paths go into the shared settings instance and stay there for
// later code in the process until they are set again.
void ExportDb::setFolders(const QString &exportFolder, const QString &cookieFolder) const
{
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, exportFolder);
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, cookieFolder);
}

bool ExportDb::freshFolders()
{
    // Replacing the pointer deletes the previous temporary folder with its contents, so files of
    // an earlier export have to be read before this call.
    dir = std::make_unique<QTemporaryDir>();
    // isValid is asked first because both folder names are built from the path of dir. When a step
    // fails, the settings are not touched and still name the earlier folders.
    if (!dir->isValid() || !QDir().mkpath(exportFolder()) || !QDir().mkpath(cookieFolder()))
        return false;
    setFolders(exportFolder(), cookieFolder());
    return true;
}

QByteArray ExportDb::maskRunTime(const QByteArray &xml)
{
    // The back reference makes the closing tag match the opening one, and the text between may not
    // contain another tag. A DATUM_ERSTELLUNG element holding 2025-01-31 keeps its tags and then
    // holds the word masked, so exports of different runs can be compared byte by byte. An element
    // with attributes would not match.
    static const QRegularExpression stamps(QStringLiteral("<(DATUM_ERSTELLUNG|UHRZEIT_ERSTELLUNG)>[^<]*</\\1>"));
    QString text = QString::fromUtf8(xml);
    text.replace(stamps, QStringLiteral("<\\1>masked</\\1>"));
    return text.toUtf8();
}

// Settings not assigned here keep the defaults of OV_PublishSettings.
OV_PublishSettings ExportDb::poolPublishJob() const
{
    OV_PublishSettings job;
    job.channelId = channelId;
    job.assortmentId = data.poolAssortmentId;
    job.articleExport = true;
    job.exportDeletedArticles = true;
    return job;
}

void ExportDb::preparePublisher(OV_AssortmentPublisher &publisher) const
{
    publisher.setConnection(connection);
    publisher.setXsdInfo(Xsd_Info::current());
    publisher.setClientId(clientId);
}

// The lambda is connected without a context object, so it runs directly when the signal is
// emitted, and Qt does not drop it when this object goes. The success flag is ignored. Each signal
// overwrites the text, so an empty one from a later step replaces an earlier failure.
PublisherOutcome::PublisherOutcome(OV_AssortmentPublisher &publisher)
{
    const auto keep = [this](bool, const QString &text) { m_text = text; };
    m_prepared = QObject::connect(&publisher, &OV_AssortmentPublisher::prepFinished, keep);
    m_published = QObject::connect(&publisher, &OV_AssortmentPublisher::publishFinished, keep);
}

// Without this a later signal would write into a destroyed object. The publisher may also be
// destroyed first: its connections are gone then, and disconnect just returns false.
PublisherOutcome::~PublisherOutcome()
{
    QObject::disconnect(m_prepared);
    QObject::disconnect(m_published);
}

QStringList ExportDb::filesIn(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Sorted again by plain string comparison, so that the order does not depend on how QDir
    // sorts: "B.xml" comes before "a.xml". A folder that does not exist gives an empty list.
    files.sort();
    return files;
}

QString xmllintProblems(const QString &file)
{
    QTemporaryDir dir;
    // xmllint is a program of its own and cannot read Qt resource paths, so the schema is copied
    // to a real file. The folder has to live until the process has ended, which it does as a local
    // of this function.
    const QString schemaFile = dir.path() + QStringLiteral("/OrveloSchema.xsd");
    QFile resource(QStringLiteral(":/files/OrveloSchema.xsd"));
    if (!resource.open(QIODevice::ReadOnly))
        return QStringLiteral("schema resource missing");
    QFile out(schemaFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(resource.readAll()) < 0)
        return QStringLiteral("cannot write the schema");
    // Closing flushes the buffer; otherwise xmllint could read a schema cut short.
    out.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                           QStringLiteral("--schema"), schemaFile, file});
    // Also false when the program could not be started, for instance because it is not installed;
    // errorString tells this from a timeout.
    if (!lint.waitForFinished(IvTest::scaledTimeout(IvTest::programWaitMs)))
        return QStringLiteral("xmllint did not finish: ") + lint.errorString();
    // The exit code decides and not the output, because xmllint writes a line to standard error
    // for a valid file too. The code means something only after a normal exit, so the status is
    // checked first. The text is cut to 4000 characters to keep test logs readable.
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return QString::fromUtf8(lint.readAllStandardError()).left(4000);
    return QString();
}
