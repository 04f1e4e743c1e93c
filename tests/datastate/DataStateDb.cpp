/*
 * Builds and fills the database that the data-state tests run against. setUp opens the schema,
 * picks two language ids and inserts two clients; the add helpers then write linked rows and hand
 * back generated ids, so callers create parents before children. Inserts pass through insertMany,
 * which records failures in a shared error list, because the add helpers themselves report nothing
 * to their caller. Table names and bound values are adapted to the back end in use before they
 * reach SQL. clear empties the working tables between tests but leaves clients and languages, so
 * the ids from setUp stay valid until tearDown.
 */
#include "DataStateDb.h"

#include "ArticleGenerator.h"
#include "TableTestSupport.h"
#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>

// Returns the first problem and stops there, so the ids of the later steps are only set once the
// earlier ones have worked. The fixture has to come first, because the language query and the
// client inserts need the open connection.
QString DataStateDb::setUp(const QString &prefix)
{
    const QString problem = fixture.openWithSchema(prefix, &connection, &tables);
    if (!problem.isEmpty())
        return problem;
    QString error;
    const QList<int> languages = ArticleGenerator::textLanguages(connection, &error);
    if (!error.isEmpty())
        return error;
    // The list is read by position: entry 0 is taken as German and entry 1 as English. With fewer
    // than two entries at(1) would be out of range.
    if (languages.size() < 2)
        return QStringLiteral("no German and English language rows");
    germanId = languages.at(0);
    englishId = languages.at(1);
    clientId = QUuid::createUuid();
    otherClientId = QUuid::createUuid();
    // Two clients let a test show that work for one leaves the other's rows alone. The names hold
    // an umlaut, an ampersand, a macron letter and Japanese characters, so text beyond ASCII
    // passes through the driver from the start.
    for (const auto &[id, name] : {std::pair {clientId, QStringLiteral("Müller & Söhne")},
                                   std::pair {otherClientId, QStringLiteral("Ōkubo 株式会社")}}) {
        const QString inserted = insert(QStringLiteral("Clients"), {{QStringLiteral("Id"), id}, {QStringLiteral("Name"), name}});
        if (!inserted.isEmpty())
            return inserted;
    }
    return QString();
}

void DataStateDb::tearDown()
{
    // The connection is closed and then overwritten with an empty one before the fixture is torn
    // down, so this object no longer holds on to the database at that point.
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

// The result is ready to be put into SQL text and must not be quoted again. Class tables take the
// name the fixture gives them, the others are quoted in the manner of the current dialect.
QString DataStateDb::sqlTable(const QString &table) const
{
    return TableTestSupport::isClassTable(table) ? fixture.classTable(table) : fixture.dialect().quote(table);
}

QVariant DataStateDb::sqlValue(const QVariant &value) const
{
    // Wraps the value in a list of one, so a single value and a list are converted by the same
    // rules.
    return sqlValues({value}).first();
}

QVariantList DataStateDb::sqlValues(const QVariantList &values) const
{
    // The conversion depends on both the dialect and the driver name. count, scalar and
    // markDeleted convert their values here; insertMany does not, it passes the raw rows and the
    // dialect on to insertRows.
    return TableTestSupport::sqlValues(values, fixture.dialect(), connection.driverName());
}

void DataStateDb::clear()
{
    errors.clear();
    // The map row is deleted below, so its id has to be forgotten too. Otherwise addGroupMapEntry
    // would take the map as present and write entries that point at a row that is gone.
    groupMapId = QUuid();
    // Rows that point at others go before the rows they point at: AttributesValues, then
    // ClassificationAttributes, then Classification; GroupMapEntry, then GroupMap, then
    // GroupSystem; Article before Assortments. A new table belongs in front of the tables it
    // refers to. Referenzhistory and EANListhistory are not in the list, so a test that fills them
    // empties them itself.
    for (const char *name :
         {"Referenz", "EANList", "GroupMapEntryhistory", "GroupMapEntry", "GroupMap", "GroupSystem",
          "ClassificationAttributeshistory", "AttributesValues", "ClassificationAttributes", "Classification", "MedienVerwendung", "Medien", "Texts",
          "Prices", "Priceshistory", "Medienhistory", "Textshistory", "Articlehistory", "Article", "Assortments",
          "sys_class_class_x_property", "sys_class_system_properties", "sys_class_system_classes",
          "sys_class_system"}) {
        const QString error
            = BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ") + sqlTable(QLatin1String(name)));
        // A failed delete is only printed, it does not enter the error list, and the loop goes on
        // with the next table.
        if (!error.isEmpty())
            qWarning("clear %s: %s", name, qPrintable(error));
    }
}

QString DataStateDb::insert(const QString &table, const Values &values)
{
    return insertMany(table, {values});
}

QString DataStateDb::insertMany(const QString &table, const QList<Values> &rows)
{
    // The error goes two ways: back to the caller and, with the table name in front, into the
    // list. The add helpers drop the returned text, so a test that uses them checks the list
    // before it relies on its rows.
    const QString error = TableTestSupport::insertRows(connection.database(), fixture.dialect(), sqlTable(table), rows);
    if (!error.isEmpty())
        errors.append(table + QStringLiteral(": ") + error);
    return error;
}

int DataStateDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    // The question marks in the condition are filled from the values in order. Without a condition
    // the count covers the whole table.
    return TableTestSupport::countRows(connection.database(), sqlTable(table), TableTestSupport::whereClause(where),
                                       sqlValues(values));
}

QVariant DataStateDb::scalar(const QString &sql, const QVariantList &values)
{
    // The SQL is used as given, so the caller puts in table names through sqlTable. The value
    // comes back as a variant, which callers turn into a number, date or id themselves.
    return BackendFixture::scalar(connection.database(), sql, sqlValues(values));
}

QUuid DataStateDb::addAssortment(const QUuid &client, const QString &code)
{
    // The id is made here, not by the database, so it can be returned without a query. It is
    // returned even when the insert failed; the error list is what tells the two apart. The other
    // helpers that return an id work the same way.
    const QUuid id = QUuid::createUuid();
    // The code is also part of the name: "LIEF-Ü1" gives "Sortiment LIEF-Ü1", the text that the
    // log tests look for.
    insert(QStringLiteral("Assortments"), {{QStringLiteral("Id"), id},
                                           {QStringLiteral("AssortmentID"), code},
                                           {QStringLiteral("ClientId"), client},
                                           {QStringLiteral("AssortmentName"), QString(QStringLiteral("Sortiment ") + code)}});
    return id;
}

QUuid DataStateDb::addArticle(const QUuid &assortmentId, const QString &ean, const QUuid &baseId,
                              const QString &outerEan)
{
    const QUuid id = QUuid::createUuid();
    insert(QStringLiteral("Article"), articleValues(id, assortmentId, ean, baseId, outerEan));
    return id;
}

DataStateDb::Values DataStateDb::articleValues(const QUuid &id, const QUuid &assortmentId, const QString &ean,
                                               const QUuid &baseId, const QString &outerEan)
{
    // A fixed time, so that the rows do not depend on when the test runs.
    const QDateTime created(QDate(2024, 3, 1), QTime(8, 30));
    // Articles start live and unpublished; markDeleted is the step that changes the flag. The name
    // mixes Latin, Chinese and an emoji, which needs a surrogate pair in a QString and four bytes
    // in UTF-8, so a column with a narrower character set would show up.
    Values values {{QStringLiteral("Id"), id},
                   {QStringLiteral("AssortmentId"), assortmentId},
                   {QStringLiteral("EAN"), ean},
                   {QStringLiteral("ArticleState"), 0},
                   {QStringLiteral("Deleted"), false},
                   {QStringLiteral("Published"), false},
                   {QStringLiteral("CreateDate"), created},
                   {QStringLiteral("LastChanged"), created},
                   {QStringLiteral("ARTIKELNAME"), QStringLiteral("Schraube Ø 4 – 螺丝 🔩")}};
    // A null id or string leaves its column out of the row. An empty but non-null outerEan is
    // still written. Rows with and without these columns differ in shape, so they do not belong in
    // the same insertMany call.
    if (!baseId.isNull())
        values.append({QStringLiteral("BaseArticleId"), baseId});
    if (!outerEan.isNull())
        values.append({QStringLiteral("UMVERPACKUNGEAN"), outerEan});
    return values;
}

QUuid DataStateDb::addClassification(const QUuid &articleId, const QString &system, const QString &groupId)
{
    const QUuid id = QUuid::createUuid();
    insert(QStringLiteral("Classification"), {{QStringLiteral("Id"), id},
                                              {QStringLiteral("ArticleId"), articleId},
                                              {QStringLiteral("System"), system},
                                              {QStringLiteral("GroupId"), groupId},
                                              {QStringLiteral("GroupDescription"), QStringLiteral("Bohrer")}});
    return id;
}

void DataStateDb::addValue(const QUuid &classificationId, const QString &propertyCode, const QString &value)
{
    // Writes two linked rows, the attribute and then its value, joined by attributeId. Every call
    // makes a new attribute, so two calls with the same property code give two attributes with one
    // value each, not one attribute with two values.
    const QUuid attributeId = QUuid::createUuid();
    insert(QStringLiteral("ClassificationAttributes"), {{QStringLiteral("Id"), attributeId},
                                                        {QStringLiteral("InternalClassId"), classificationId},
                                                        {QStringLiteral("AttributeId"), propertyCode}});
    insert(QStringLiteral("AttributesValues"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                {QStringLiteral("InternalAttrId"), attributeId},
                                                {QStringLiteral("Sequence"), 1},
                                                {QStringLiteral("Value"), value}});
}

void DataStateDb::addText(const QUuid &articleId, int languageId, int textGroup, int textType, const QString &text)
{
    insert(QStringLiteral("Texts"), textValues(articleId, languageId, textGroup, textType, text));
}

DataStateDb::Values DataStateDb::textValues(const QUuid &articleId, int languageId, int textGroup, int textType,
                                            const QString &text)
{
    return {{QStringLiteral("ArticleId"), articleId},
            {QStringLiteral("LanguageId"), languageId},
            {QStringLiteral("TextGroupId"), textGroup},
            {QStringLiteral("TextTypeId"), textType},
            {QStringLiteral("Text"), text}};
}

void DataStateDb::addMedium(const QUuid &articleId, int sequence, const QString &kind, const QString &type,
                            const QString &source)
{
    Values values {{QStringLiteral("ArticleId"), articleId},
                   {QStringLiteral("Sequence"), sequence},
                   {QStringLiteral("DOKUMENTART"), kind},
                   {QStringLiteral("DOKUMENTTYP"), type}};
    // A null source leaves QUELLE out, which gives a medium without a source. Leaving the argument
    // away is different: the default then writes "bild.png".
    if (!source.isNull())
        values.append({QStringLiteral("QUELLE"), source});
    insert(QStringLiteral("Medien"), values);
}

void DataStateDb::addUsage(const QUuid &articleId, int mediumSequence, int languageId, const QString &freeText)
{
    // MedienSeq names the medium by the sequence that addMedium was given for the same article.
    // Seq stays 1, so usages of one medium differ only by language and text.
    insert(QStringLiteral("MedienVerwendung"), {{QStringLiteral("ArticleId"), articleId},
                                                {QStringLiteral("MedienSeq"), mediumSequence},
                                                {QStringLiteral("Seq"), 1},
                                                {QStringLiteral("LanguageId"), languageId},
                                                {QStringLiteral("FREITEXT"), freeText}});
}

void DataStateDb::addPrice(const QUuid &articleId, int sequence, int priceType, const QString &country,
                           const QDate &validFrom, double lowerBound, double price)
{
    Values values {{QStringLiteral("ArticleId"), articleId},
                   {QStringLiteral("Sequence"), sequence},
                   {QStringLiteral("PriceType"), priceType},
                   {QStringLiteral("LAND"), country},
                   {QStringLiteral("UNTERGRENZE"), lowerBound},
                   {QStringLiteral("PREIS"), price}};
    // An invalid date, such as QDate(), leaves the start of validity out of the row.
    if (validFrom.isValid())
        values.append({QStringLiteral("GUELTIGKEITSBEGINN"), validFrom});
    insert(QStringLiteral("Prices"), values);
}

void DataStateDb::addClass(const QString &systemName, const QString &classCode,
                           const QList<std::pair<QString, bool>> &properties)
{
    // The system is looked up by name first, so several classes added under one name share one
    // system row. Only a lookup that yields no id leads to a new row.
    QVariant systemId = scalar(QStringLiteral("SELECT Id FROM %1 WHERE Name = ?").arg(sqlTable(QStringLiteral("sys_class_system"))),
                               {systemName});
    QUuid system = OV_SqlDialect::variantToUuid(systemId);
    if (system.isNull()) {
        system = QUuid::createUuid();
        insert(QStringLiteral("sys_class_system"), {{QStringLiteral("Id"), system},
                                                    {QStringLiteral("Name"), systemName},
                                                    {QStringLiteral("System"), QStringLiteral("ECLASS")},
                                                    {QStringLiteral("Version"), QStringLiteral("11.1")}});
    }
    const QUuid classId = QUuid::createUuid();
    insert(QStringLiteral("sys_class_system_classes"), {{QStringLiteral("Id"), classId},
                                                        {QStringLiteral("SystemId"), system},
                                                        {QStringLiteral("ClassId"), QString(QStringLiteral("AAA") + classCode)},
                                                        {QStringLiteral("ClassCode"), classCode},
                                                        {QStringLiteral("Name"), QStringLiteral("Bohrer")}});
    // Properties are numbered from 1 in list order, and the mandatory flag sits on the link
    // between class and property, not on the property. For {{"P1", true}, {"P2", false}} the links
    // get 1 and mandatory, then 2 and optional.
    int sequence = 0;
    for (const auto &[code, mandatory] : properties) {
        const QUuid propertyId = QUuid::createUuid();
        insert(QStringLiteral("sys_class_system_properties"), {{QStringLiteral("Id"), propertyId},
                                                               {QStringLiteral("SystemId"), system},
                                                               {QStringLiteral("PropertyId"), code},
                                                               {QStringLiteral("PropertyCode"), code},
                                                               {QStringLiteral("Name"), code}});
        insert(QStringLiteral("sys_class_class_x_property"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                              {QStringLiteral("SystemId"), system},
                                                              {QStringLiteral("ClassId"), classId},
                                                              {QStringLiteral("PropertyId"), propertyId},
                                                              {QStringLiteral("Mandatory"), mandatory},
                                                              {QStringLiteral("Sequence"), ++sequence}});
    }
}

void DataStateDb::markDeleted(const QUuid &articleId)
{
    // The article row stays and only its flag changes, so rows that refer to it keep their target.
    // An id that matches no article updates nothing and is not reported as an error.
    const QString error = BackendFixture::exec(
        connection.database(),
        QStringLiteral("UPDATE %1 SET Deleted = ? WHERE Id = ?").arg(sqlTable(QStringLiteral("Article"))),
        {sqlValue(true), sqlValue(articleId)});
    if (!error.isEmpty())
        errors.append(QStringLiteral("markDeleted: ") + error);
}

QUuid DataStateDb::addReference(const QUuid &articleId, const QString &code, const QString &number)
{
    const QUuid id = QUuid::createUuid();
    // Number holds the EAN of the other article, not its id, so a reference can name an EAN that
    // several articles carry or none.
    insert(QStringLiteral("Referenz"), {{QStringLiteral("Id"), id},
                                        {QStringLiteral("ArticleId"), articleId},
                                        {QStringLiteral("Code"), code},
                                        {QStringLiteral("Number"), number}});
    return id;
}

void DataStateDb::addEanEntry(const QUuid &articleId, int type, const QString &ean)
{
    insert(QStringLiteral("EANList"), {{QStringLiteral("ArticleId"), articleId},
                                       {QStringLiteral("EANType"), type},
                                       {QStringLiteral("EAN"), ean}});
}

QUuid DataStateDb::addGroupMapEntry(const QUuid &articleId, const QString &ean, const QString &group, int deleted,
                                    const QDateTime &deleteDate)
{
    // The first entry after a clear creates the group system and then the map that carries its id;
    // later entries share that map, whichever client their article belongs to.
    if (groupMapId.isNull()) {
        const QUuid systemId = QUuid::createUuid();
        insert(QStringLiteral("GroupSystem"), {{QStringLiteral("Id"), systemId},
                                               {QStringLiteral("Name"), QStringLiteral("Warengruppen Ä/Ö")}});
        groupMapId = QUuid::createUuid();
        insert(QStringLiteral("GroupMap"), {{QStringLiteral("Id"), groupMapId},
                                            {QStringLiteral("GroupSystemId"), systemId},
                                            {QStringLiteral("Name"), QStringLiteral("Karte")}});
    }
    const QUuid id = QUuid::createUuid();
    Values values {{QStringLiteral("Id"), id},
                   {QStringLiteral("GroupMapId"), groupMapId},
                   {QStringLiteral("EAN"), ean},
                   {QStringLiteral("Group"), group},
                   {QStringLiteral("ArticleId"), articleId},
                   {QStringLiteral("Deleted"), deleted}};
    // Without a valid date the column is left out, which is the state of an entry that was not
    // marked yet.
    if (deleteDate.isValid())
        values.append({QStringLiteral("DeleteDate"), deleteDate});
    insert(QStringLiteral("GroupMapEntry"), values);
    return id;
}
