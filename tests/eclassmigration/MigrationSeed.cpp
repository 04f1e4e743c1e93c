/*
 * Builds and reads small migration data on a test back end. setUp opens the schema, hands the
 * connection to the global database controller and creates the table objects over it; rows can be
 * written or read only after that, and tearDown undoes it. The add functions turn their arguments
 * into column and value pairs for insertRow, which looks up field ids by column name and inserts
 * one row. Rows refer to one another through id(), so the same name yields the same UUID as key
 * and as foreign key until clear() forgets it. Failures come back as text, empty meaning success.
 */
#include "MigrationSeed.h"

#include "ArticleGenerator.h"
#include "TableTestSupport.h"
#include "core/items/OrveloItem.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

MigrationSeed::MigrationSeed() = default;
// Defined here because m_tables is a unique_ptr to a type the header only forward-declares;
// deleting it needs the complete type.
MigrationSeed::~MigrationSeed() = default;

// On a problem it returns before m_tables exists, so tables() and the add functions must not be
// called then.
QString MigrationSeed::setUp(const QString &prefix)
{
    const QString problem = fixture.openWithSchema(prefix, &connection, &schemaTables);
    if (!problem.isEmpty())
        return problem;
    // Code that takes its connection from the controller singleton works on the test database from
    // here on.
    ORV_Db_Controller::instance()->connection() = connection;
    m_tables = std::make_unique<OV_eClassMigration_Tables>(connection, false);
    return QString();
}

void MigrationSeed::tearDown()
{
    // The table objects were built over the connection, so they go first. Then the controller's
    // copy and the own one are replaced by default ones before the fixture tears down.
    m_tables.reset();
    ORV_Db_Controller::instance()->connection() = Orvelo_DB_Connection();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

// Dereferences m_tables without a check: valid between a successful setUp and tearDown.
OV_eClassMigration_Tables &MigrationSeed::tables()
{
    return *m_tables;
}

QUuid MigrationSeed::id(const QString &name)
{
    // An unknown name is not an error: it gets a new UUID, so a row can point to one that is added
    // later, and a misspelt name points to nothing. Names are shared by all tables.
    auto it = m_ids.find(name);
    if (it == m_ids.end())
        it = m_ids.insert(name, QUuid::createUuid());
    return it.value();
}

QString MigrationSeed::sqlTable(const QString &table) const
{
    // Class tables get their name from the fixture, the others are just quoted for the dialect.
    // The result goes into SQL text as it is.
    return TableTestSupport::isClassTable(table) ? fixture.classTable(table) : fixture.dialect().quote(table);
}

QVariant MigrationSeed::sqlValue(const QVariant &value) const
{
    // The target type is given as unknown because callers here have a value but no column
    // description.
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, fixture.dialect(), OV_SqlDriver(connection.driverName()));
}

void MigrationSeed::clear()
{
    m_ids.clear();
    // Rows that refer to others go first: values before attributes before classifications, and
    // rules and classes before the releases they belong to.
    for (const char *name :
         {"MigrationJobs", "MigrationJobTickets", "AttributesValues", "ClassificationAttributes", "Classification",
          "sys_class_system_tu_cc", "sys_class_system_tu_pr", "sys_class_system_classes", "sys_class_system"}) {
        const QString error = BackendFixture::exec(connection.database(),
                                                   QStringLiteral("DELETE FROM ") + sqlTable(QLatin1String(name)));
        // A failed delete is a warning and the loop goes on with the next table.
        if (!error.isEmpty())
            qWarning("clear %s: %s", name, qPrintable(error));
    }
}

int MigrationSeed::count(const QString &table, const QString &where, const QVariantList &values)
{
    QVariantList bound;
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return TableTestSupport::countRows(connection.database(), sqlTable(table), TableTestSupport::whereClause(where),
                                       bound);
}

// The statement is run as given, so the caller quotes names with sqlTable(); just the bound values
// are converted here.
QVariant MigrationSeed::scalar(const QString &sql, const QVariantList &values)
{
    QVariantList bound;
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return BackendFixture::scalar(connection.database(), sql, bound);
}

int MigrationSeed::columnFieldId(const Orvelo_DB_BaseObject &table, const QString &column)
{
    const QList<OV_SqlField> fields = table.selectFields(-1);
    const QList<int> ids = table.selectFieldIds(-1);
    // The two lists run in parallel, so the position of a column gives its id. Names are compared
    // case-sensitively, and 0 means not found.
    for (qsizetype i = 0; i < fields.size() && i < ids.size(); ++i) {
        if (fields.at(i).name() == column)
            return ids.at(i);
    }
    return 0;
}

QString MigrationSeed::insertRow(Orvelo_DB_BaseObject *table, const QList<std::pair<QString, QVariant>> &columns)
{
    if (!table)
        return QStringLiteral("no table object");
    OrveloItem item;
    for (const auto &[name, value] : columns) {
        // An unknown column ends the call before anything is written, since the insert comes after
        // the loop.
        const int fieldId = columnFieldId(*table, name);
        if (fieldId == 0)
            return table->tableName() + QStringLiteral(": no column ") + name;
        item.setValue(fieldId, value);
    }
    // The list holds a pointer to the local item, which lives until the insert has returned.
    QList<const OrveloItem *> rows{&item};
    if (!table->insertListRows(rows, -1, {}))
        return table->tableName() + QStringLiteral(": ") + table->lastError();
    return QString();
}

QString MigrationSeed::addRelease(const QString &name, const QString &system, const QString &version)
{
    // The release name serves as row key and as Name, so id("eClass 10.1") is what classes and
    // rules store as their system id.
    return insertRow(tables().classSystems(), {{QStringLiteral("Id"), id(name)},
                                               {QStringLiteral("Name"), name},
                                               {QStringLiteral("System"), system},
                                               {QStringLiteral("Version"), version}});
}

QString MigrationSeed::addClass(const QString &release, const QString &code, const QString &className)
{
    // The key joins release and code, as in "eClass 10.1/27010101", so one code can exist in two
    // releases. ClassId becomes "9999-1#01-27010101", the form addClassRule writes too.
    return insertRow(tables().classes(), {{QStringLiteral("Id"), id(QString(release + QLatin1Char('/') + code))},
                                          {QStringLiteral("SystemId"), id(release)},
                                          {QStringLiteral("ClassId"), QString(QStringLiteral("9999-1#01-") + code)},
                                          {QStringLiteral("ClassCode"), code},
                                          {QStringLiteral("Name"), className}});
}

QString MigrationSeed::addClassRule(const QString &release, const QString &command, const QString &sourceCode,
                                    const QString &targetCode)
{
    // Rules get a random id, not a named one, so equal rules can be added several times as
    // separate rows.
    return insertRow(tables().classRules(),
                     {{QStringLiteral("Id"), QUuid::createUuid()},
                      {QStringLiteral("FromSystemId"), id(release)},
                      {QStringLiteral("Command"), command},
                      {QStringLiteral("IrdiSourceRelease"), QString(QStringLiteral("9999-1#01-") + sourceCode)},
                      {QStringLiteral("CodedNameSourceRelease"), sourceCode},
                      {QStringLiteral("IrdiTargetRelease"), QString(QStringLiteral("9999-1#01-") + targetCode)},
                      {QStringLiteral("CodedNameTargetRelease"), targetCode}});
}

QString MigrationSeed::addPropertyRule(const QString &release, const QStringList &columns)
{
    static const QStringList names{QStringLiteral("Command"),
                                   QStringLiteral("IrdiCCSourceRelease"),
                                   QStringLiteral("CodedNameSourceRelease"),
                                   QStringLiteral("IrdiPRSourceRelease"),
                                   QStringLiteral("IrdiCCTargetRelease"),
                                   QStringLiteral("CodedNameTargetRelease"),
                                   QStringLiteral("IrdiPRTargetRelease")};
    QList<std::pair<QString, QVariant>> row{{QStringLiteral("Id"), QUuid::createUuid()},
                                            {QStringLiteral("FromSystemId"), id(release)}};
    // Columns are matched by position. A null entry leaves its column out, an empty but non-null
    // one is written, and a short list leaves out the rest: {"MOVE", QString(), "27010101"} sets
    // Command and CodedNameSourceRelease.
    for (qsizetype i = 0; i < names.size() && i < columns.size(); ++i) {
        if (!columns.at(i).isNull())
            row.append({names.at(i), columns.at(i)});
    }
    return insertRow(tables().propertyRules(), row);
}

QString MigrationSeed::addArticles(int count, QList<Article> *articles)
{
    // One pool id is made on the first call and kept for all later ones.
    if (m_pool.isNull())
        m_pool = QUuid::createUuid();
    ArticleGenerator::Profile profile;
    profile.poolArticles = count;
    // The seed is the running article number: after a first call for 2 articles (seed 1) the next
    // call uses seed 3. clear() does not reset the number, so later tests go on from it.
    profile.seed = quint32(m_nextArticle);
    profile.packagePercent = 0;
    profile.variantPercent = 0;
    profile.sparePartPercent = 0;
    profile.assortmentPercent = 0;
    profile.details = false;
    profile.poolAssortmentId = m_pool;
    const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    const QString error = ArticleGenerator::write(connection, data);
    if (!error.isEmpty())
        return error;
    // Counted on after a successful write only. The new articles are appended, so what the
    // caller's list already holds stays.
    m_nextArticle += count;
    for (const ArticleGenerator::Article &article : data.pool)
        articles->append({article.id, article.ean});
    return QString();
}

QString MigrationSeed::addClassification(const QString &name, const QUuid &articleId, const QString &system,
                                         const QString &code, const QString &status)
{
    QList<std::pair<QString, QVariant>> row{{QStringLiteral("Id"), id(name)},
                                            {QStringLiteral("ArticleId"), articleId},
                                            {QStringLiteral("System"), system},
                                            {QStringLiteral("GroupId"), code},
                                            {QStringLiteral("GroupDescription"), QString(QStringLiteral("Class ") + code)}};
    // The default status is a null string and leaves the column out; an empty non-null string
    // would be written.
    if (!status.isNull())
        row.append({QStringLiteral("MigrationStatus"), status});
    return insertRow(tables().classifications(), row);
}

QString MigrationSeed::addAttribute(const QString &name, const QString &classification, const QString &code,
                                    const QString &status)
{
    // The classification is given by its row name, not its code; id() turns it into the key stored
    // in InternalClassId.
    QList<std::pair<QString, QVariant>> row{{QStringLiteral("Id"), id(name)},
                                            {QStringLiteral("InternalClassId"), id(classification)},
                                            {QStringLiteral("AttributeId"), code},
                                            {QStringLiteral("Description"), QString(QStringLiteral("Attribute ") + code)}};
    if (!status.isNull())
        row.append({QStringLiteral("MigrationStatus"), status});
    return insertRow(tables().attributes(), row);
}

QString MigrationSeed::addValue(const QString &name, const QString &attribute, const QString &language,
                                const QString &value, const QString &status)
{
    // Sequence is fixed at 1, so several values of one attribute differ by language or text, not
    // by position.
    QList<std::pair<QString, QVariant>> row{{QStringLiteral("Id"), id(name)},
                                            {QStringLiteral("InternalAttrId"), id(attribute)},
                                            {QStringLiteral("Language"), language},
                                            {QStringLiteral("Sequence"), 1},
                                            {QStringLiteral("Value"), value}};
    if (!status.isNull())
        row.append({QStringLiteral("MigrationStatus"), status});
    return insertRow(tables().values(), row);
}
