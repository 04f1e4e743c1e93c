/*
 * Builds reproducible article test data in memory and writes it to a database. The same profile
 * and seed give the same articles, because ids come from a seeded generator and everything else is
 * computed from the index. generate() touches no database; loadModel() initialises the data
 * definitions, createTables() creates the tables with those they refer to, and write() then
 * inserts a dataset inside one transaction scope. Errors travel back as strings, where an empty
 * string means success, and the first error ends the work.
 */
#include "ArticleGenerator.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/KQ_Language.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/OV_TableObjects.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// Names in the scripts an article list meets.
const QStringList kNames{
    QStringLiteral("Sechskantschraube M8×20 verzinkt"),
    QStringLiteral("Flügelmutter M6 – Edelstahl A2"),
    QStringLiteral("Dübel Ø 8 mm 🔩 Nylon"),
    QStringLiteral("六角ボルト M10 ステンレス"),
    QStringLiteral("Żarówka LED 9 W ciepła"),
    QStringLiteral("Kabelbinder \"Profi\" 200×4,8 'schwarz'"),
    QStringLiteral("Rohrschelle ½\" mit Gummieinlage"),
    QStringLiteral("Schraube M8/20 Senkkopf"),
};
// Codes of the exchange schema's list of units (piece, carton, pallet).
const QStringList kUnits{QStringLiteral("PCE"), QStringLiteral("CT"), QStringLiteral("PL")};

// Takes 128 bits from the caller's generator, so the ids repeat for the same seed and depend on
// how many values were drawn before. Adding or reordering calls changes every later id.
QUuid generatorUuid(QRandomGenerator &random)
{
    quint32 parts[4];
    random.fillRange(parts, 4);
    // The masks set the version nibble to 4 and the top two variant bits to binary 10, as a random
    // UUID requires; the other 122 bits stay as drawn.
    QUuid id(parts[0], quint16(parts[1] >> 16), quint16((parts[1] & 0x0fff) | 0x4000),
             uchar(((parts[2] >> 24) & 0x3f) | 0x80), uchar(parts[2] >> 16), uchar(parts[2] >> 8), uchar(parts[2]),
             uchar(parts[3] >> 24), uchar(parts[3] >> 16), uchar(parts[3] >> 8), uchar(parts[3]));
    return id;
}

// Every n-th index from offset within a percentage (0: none).
bool generatorPicked(int index, int percent, int offset)
{
    if (percent <= 0)
        return false;
    // Integer division makes the share approximate: 10 percent gives period 10, 30 percent gives
    // period 3 (a third of the indexes), and anything above 50 gives period 1, which picks every
    // index. qMax keeps the period from becoming 0 above 100 percent.
    const int period = qMax(1, 100 / percent);
    // The offset is reduced by the period too, so an offset larger than the period still matches:
    // period 2 with offset 3 picks 1, 3, 5.
    return index % period == offset % period;
}

// Pairs a table object bound to one connection with its column definition, so that rows can be
// filled by column name and inserted in one call. It owns the object, which stays null when the
// name yields none; insert() reports that case.
struct GeneratorTable
{
    std::unique_ptr<Orvelo_DB_BaseObject> object;
    OV_TableDef def;

    explicit GeneratorTable(const QString &name, Orvelo_DB_Connection &connection)
    {
        // A registered table object is cloned, so the connection is set on this struct's own copy
        // instead of on the registered instance.
        if (Orvelo_DB_BaseObject *known = OV_TableObjects::instance(name))
            object.reset(known->clone());
        else
            object.reset(OV_DataObjectManager::instance()->createDbObject(name));
        if (object) {
            object->setConnection(connection);
            def = object->tableDef();
        }
    }
    // Stores the value under the column's field id. A column that the table definition doesn't
    // know is skipped without an error, so a misspelled name shows up only as a missing value.
    void set(OrveloItem &row, const QString &column, const QVariant &value) const
    {
        const int id = def.fieldId(column);
        if (id <= 0)
            return;
        // Texts within the column's declared length, no pair of a
        // character cut in half.
        const int length = def.fieldsByName().value(column).length();
        // Lengths count UTF-16 units. A symbol such as 🔩 takes two of them, so a cut between the
        // two leaves a lone high surrogate at the end, which is dropped; the stored text is then
        // one unit shorter than the limit.
        if (value.metaType().id() == QMetaType::QString && length > 0 && value.toString().size() > length) {
            QString text = value.toString().left(length);
            if (text.back().isHighSurrogate())
                text.chop(1);
            row.setValue(id, text);
            return;
        }
        row.setValue(id, value);
    }
    // Returns an empty string on success, and also for an empty list, so callers needn't check
    // whether an optional detail list has any rows.
    QString insert(const QList<OrveloItem> &rows) const
    {
        if (!object)
            return QStringLiteral("no table object");
        if (rows.isEmpty())
            return QString();
        // The list holds pointers into rows, not copies, so rows must stay unchanged until the
        // insert returns.
        Orvelo_DB_BaseObject::RowList list;
        list.reserve(rows.size());
        for (const OrveloItem &row : rows)
            list.append(&row);
        if (!object->insertMultiRows(list, -1, {}))
            return object->tableName() + QStringLiteral(": ") + object->lastError().left(600);
        return QString();
    }
};

} // namespace

// Appends the check digit to a number of up to twelve digits, padded with leading zeros; larger
// numbers lose their upper digits through the modulo. Weights alternate 1 and 3 from the left:
// 400700000000 sums to 4 + 7 × 3 = 25, so the check digit is 5 and the result 4007000000005.
QString ArticleGenerator::gtin13(qint64 number)
{
    const QString digits = QStringLiteral("%1").arg(number % 1000000000000LL, 12, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer modulo turns a result of 10 into 0 when the sum is already a multiple of ten.
    return digits + QString::number((10 - sum % 10) % 10);
}

// Computes an article from index and seed alone, without random draws, so a caller can work out
// the expected EAN or name of an article without generating a dataset. Ids, states and links stay
// unset here.
ArticleGenerator::Article ArticleGenerator::sample(qint64 index, quint32 seed)
{
    // Each seed gets a block of 100,000,000 numbers; an index beyond that would run into the next
    // seed's block. Seeds that differ by a multiple of 1000 share the same EANs.
    const qint64 eanBase = 400000000000LL + qint64(seed % 1000) * 100000000LL;
    Article a;
    a.ean = gtin13(eanBase + index);
    a.name = kNames.at(int(index % kNames.size())) + QStringLiteral(" #%1").arg(index);
    a.number = QStringLiteral("M8/%1-%2").arg(20 + index % 80).arg(index);
    a.text = QStringLiteral("Zeile 1\tZeile 2 – %1").arg(a.name);
    return a;
}

// Fills the pool first, then marks packages, variants and spare parts in it, and finally copies
// part of it into the assortment. The order matters, as the copies take over what the pool
// articles hold by then. The packages, variants and spareParts lists hold pool indexes, not ids.
ArticleGenerator::Dataset ArticleGenerator::generate(const Profile &profile)
{
    QRandomGenerator random(profile.seed);
    Dataset data;
    data.profile = profile;
    // An id given in the profile replaces the drawn one and lets several datasets share an
    // assortment. It also saves a draw, so the article ids differ from those of a run without it.
    data.poolAssortmentId = profile.poolAssortmentId.isNull() ? generatorUuid(random) : profile.poolAssortmentId;
    data.assortmentId = profile.assortmentId.isNull() ? generatorUuid(random) : profile.assortmentId;
    const int n = qMax(0, profile.poolArticles);
    data.pool.reserve(n);
    for (int i = 0; i < n; ++i) {
        // With a tiedGroup of 3, articles 0, 1 and 2 all use sample 0 and share its EAN, name and
        // text. The number is rebuilt from i below, so it stays distinct within the group.
        const int eanIndex = profile.tiedGroup > 1 ? i / profile.tiedGroup : i;
        Article a = sample(eanIndex, profile.seed);
        a.number = QStringLiteral("M8/%1-%2").arg(20 + i % 80).arg(i);
        a.state = i % 5 == 0 ? 2 : 0;
        a.id = generatorUuid(random);
        a.assortmentId = data.poolAssortmentId;
        data.pool.append(a);
    }
    // Packages and variants point at the article before them, which is
    // neither (their periods differ in their offsets).
    for (int i = 1; i < n; ++i) {
        Article &a = data.pool[i];
        // The package test comes first, so an index that matches both patterns becomes a package
        // and not a variant. Index 0 has no predecessor and is left out by the loop.
        if (generatorPicked(i, profile.packagePercent, 3)) {
            a.outerEan = data.pool.at(i - 1).ean;
            // Gives 6, 12 or 24 pieces: index 3 yields 6, index 13 yields 12.
            a.outerCount = 6 << (i % 3);
            a.outerUnit = kUnits.at(i % kUnits.size());
            data.packages.append(i);
        } else if (generatorPicked(i, profile.variantPercent, 6)) {
            a.baseArticleId = data.pool.at(i - 1).id;
            data.variants.append(i);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (generatorPicked(i, profile.sparePartPercent, 5)) {
            data.pool[i].sparePart = true;
            data.spareParts.append(i);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!generatorPicked(i, profile.assortmentPercent, 0))
            continue;
        // The copy gets its own id and points back to its pool article through baseArticleId,
        // which replaces the link a variant had. Package data and the spare part mark stay with
        // the pool article.
        const Article &p = data.pool.at(i);
        Article a = p;
        a.id = generatorUuid(random);
        a.assortmentId = data.assortmentId;
        a.baseArticleId = p.id;
        a.outerEan.clear();
        a.outerCount = 0;
        a.outerUnit.clear();
        a.sparePart = false;
        // Counts by pool index, not by position in the assortment. Index 0 is picked at any
        // percentage above 0, so a non-empty assortment starts with a deleted article.
        a.deleted = i % 17 == 0;
        a.state = a.deleted ? 20 : 1;
        data.assortment.append(a);
    }
    return data;
}

// Initialises the definitions once per process and remembers the outcome: later calls return the
// first call's message, and a failed load isn't tried again.
QString ArticleGenerator::loadModel()
{
    static bool loaded = false;
    static QString problem;
    if (!loaded) {
        loaded = true;
        if (!Orvelo_Artikel::initDataDefinitions())
            problem = QStringLiteral("the built-in data model did not load");
    }
    return problem;
}


// Creates the table when missing, after the tables its foreign keys refer
// to; created collects the names handled. Error or empty.
static QString articleGenCreateWithReferences(Orvelo_Db_Creator &creator, const QString &name, QSet<QString> &created)
{
    if (created.contains(name))
        return QString();
    // The name is entered before the references are followed, so a table that refers to itself, or
    // two that refer to each other, end the recursion instead of repeating it.
    created.insert(name);
    Orvelo_DB_BaseObject *table = OV_TableObjects::instance(name);
    // Keeps a table object made just for this call alive until the function returns; a registered
    // instance is used directly and isn't owned here.
    std::unique_ptr<Orvelo_DB_BaseObject> dynamic;
    if (!table) {
        dynamic.reset(OV_DataObjectManager::instance()->createDbObject(name));
        table = dynamic.get();
    }
    if (!table)
        return QStringLiteral("no table object for ") + name;
    for (const OV_ForeignKeyDef &key : table->foreignKeys()) {
        const QString error = articleGenCreateWithReferences(creator, key.referenceTable(), created);
        if (!error.isEmpty())
            return error;
    }
    if (!creator.createTableIfMissing(table))
        return name + QStringLiteral(": ") + creator.lastError();
    // Saves of an article write the history rows of such tables too.
    if (table->tableDef().createHistory() && !creator.createTableIfMissing(table->historyObject()))
        return name + QStringLiteral(" history: ") + creator.lastError();
    return QString();
}

QString ArticleGenerator::createTables(Orvelo_DB_Connection &connection)
{
    Orvelo_Db_Creator creator(connection);
    // The lookup tables the texts refer to, with their built-in rows.
    for (const QString &name : {QStringLiteral("TextGroups"), QStringLiteral("TextTypes")}) {
        OV_KeyValue_Db_Object *table = OV_KeyValue_Db_Object::forName(name);
        table->setConnection(connection);
        if (!creator.createLookupTableIfMissing(table, OV_KeyValue_Db_Object::builtinRows(name)))
            return name + QStringLiteral(": ") + creator.lastError();
    }
    // Shared by both loops below, so a table reached by several paths is handled once.
    QSet<QString> created;
    for (const QString &name : {QStringLiteral("LanguageList"), QStringLiteral("Clients"), QStringLiteral("Assortments"),
                                QStringLiteral("Article"),
                                QStringLiteral("ArticleXAssortment"), QStringLiteral("ArticleAttributes"),
                                QStringLiteral("Texts"), QStringLiteral("Prices"), QStringLiteral("Medien")}) {
        const QString error = articleGenCreateWithReferences(creator, name, created);
        if (!error.isEmpty())
            return error;
    }
    // Every detail table of the article definition, level by level, so that
    // articles load with their detail lists; the tables their foreign keys
    // refer to first.
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // Works as a queue: definitions are taken from the front and their details added at the back.
    // seenDefs stops definitions that refer back to an earlier one from looping forever.
    QList<int> pending = manager->dataDef(QStringLiteral("article")).detailDataDefNos();
    QSet<int> seenDefs;
    while (!pending.isEmpty()) {
        const int number = pending.takeFirst();
        if (seenDefs.contains(number))
            continue;
        seenDefs.insert(number);
        const OV_DataDef def = manager->dataDefById(number);
        // Details are queued before the table name is checked, so a definition without a table of
        // its own still leads to the tables below it.
        pending += def.detailDataDefNos();
        if (def.tableName().isEmpty())
            continue;
        const QString error = articleGenCreateWithReferences(creator, def.tableName(), created);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// Returns the ids of German and English in that order, whatever the row order. One missing
// language merely shortens the list; an error is set only when both are missing or the seeding
// fails. The error pointer may be null.
QList<int> ArticleGenerator::textLanguages(Orvelo_DB_Connection &connection, QString *error)
{
    // The program's built-in language list, seeded as the program seeds it
    // when the table is empty.
    OV_Language_Db_Object table;
    table.setConnection(connection);
    QList<KQ_Language> rows = table.select({});
    if (rows.isEmpty()) {
        KQ_LaguageListModel model;
        model.setLanguages(KQ_LaguageListModel::loadLanguages());
        rows = KQ_LaguageListModel::languageList();
        QSqlQuery query(connection.database());
        if (!table.insertOrUpdate(query, rows, -1, {})) {
            if (error)
                *error = QStringLiteral("LanguageList: ") + table.lastError().left(400);
            return {};
        }
    }
    QList<int> ids;
    for (const QString &iso : {QStringLiteral("de"), QStringLiteral("en")}) {
        for (const KQ_Language &language : std::as_const(rows)) {
            if (language.iso().compare(iso, Qt::CaseInsensitive) == 0) {
                ids.append(language.id());
                break;
            }
        }
    }
    if (ids.isEmpty() && error)
        *error = QStringLiteral("LanguageList: neither German nor English");
    return ids;
}

// Collects the rows of all tables in memory first and inserts them table by table afterwards.
// Assortments that already exist are kept, so datasets sharing a pool can be written one after the
// other.
QString ArticleGenerator::write(Orvelo_DB_Connection &connection, const Dataset &data)
{
    const GeneratorTable assortments(QStringLiteral("Assortments"), connection);
    const GeneratorTable articles(QStringLiteral("Article"), connection);
    const GeneratorTable attributes(QStringLiteral("ArticleAttributes"), connection);
    const GeneratorTable texts(QStringLiteral("Texts"), connection);
    const GeneratorTable prices(QStringLiteral("Prices"), connection);
    const GeneratorTable media(QStringLiteral("Medien"), connection);
    // The changed seed gives a sequence apart from that of generate(); with the plain seed the
    // attribute ids would repeat ids already given to assortments and articles.
    QRandomGenerator random(data.profile.seed ^ 0x5eedu);

    QString error;
    // Runs before the transaction scope opens, so language rows seeded here don't belong to it.
    const QList<int> languageIds = data.profile.details ? textLanguages(connection, &error) : QList<int>();
    if (!error.isEmpty())
        return error;

    OV_TransactionScope scope(connection);
    QList<OrveloItem> rows;
    const struct
    {
        QUuid id;
        QString code;
        QString name;
    } ownAssortments[] = {{data.poolAssortmentId, QStringLiteral("POOL"), QStringLiteral("Artikelpool")},
                          {data.assortmentId, gtin13(401234500000LL + data.profile.seed % 100000),
                           QStringLiteral("Baumarkt Süd – Sortiment 🛠 %1").arg(data.profile.seed)}};
    for (const auto &a : ownAssortments) {
        QList<OrveloItem> existing;
        // Supplies a fresh item for each row found. Only whether one arrived matters; the contents
        // aren't read.
        const auto sink = [&existing]() -> OrveloItem * {
            existing.append(OrveloItem());
            return &existing.last();
        };
        assortments.object->selectRows({QVariant::fromValue(a.id)}, 7, -1, -1, {}, false, {}, sink);
        if (!existing.isEmpty())
            continue;
        OrveloItem row;
        assortments.set(row, QStringLiteral("Id"), a.id);
        assortments.set(row, QStringLiteral("AssortmentID"), a.code);
        assortments.set(row, QStringLiteral("ClientId"), data.profile.clientId);
        assortments.set(row, QStringLiteral("AssortmentName"), a.name);
        assortments.set(row, QStringLiteral("HerstellerKuerzel"), QStringLiteral("BMS"));
        rows.append(row);
    }
    error = assortments.insert(rows);

    const QList<Article> all = data.all();
    QList<OrveloItem> articleRows;
    QList<OrveloItem> attributeRows;
    QList<OrveloItem> textRows;
    QList<OrveloItem> priceRows;
    QList<OrveloItem> mediaRows;
    const QDateTime created(QDate(2024, 3, 1), QTime(8, 30));
    // A failed assortment insert leaves error set, so no rows are built and control goes straight
    // to the failure branch at the end.
    for (qsizetype i = 0; i < all.size() && error.isEmpty(); ++i) {
        const Article &a = all.at(i);
        OrveloItem row;
        articles.set(row, QStringLiteral("Id"), a.id);
        articles.set(row, QStringLiteral("AssortmentId"), a.assortmentId);
        // A null base id isn't written, which leaves the column unset instead of storing an
        // all-zero reference.
        if (!a.baseArticleId.isNull())
            articles.set(row, QStringLiteral("BaseArticleId"), a.baseArticleId);
        articles.set(row, QStringLiteral("EAN"), a.ean);
        articles.set(row, QStringLiteral("ArticleState"), a.state);
        articles.set(row, QStringLiteral("Deleted"), a.deleted);
        articles.set(row, QStringLiteral("Published"), false);
        articles.set(row, QStringLiteral("CreateDate"), created);
        // Each article is one second later than the one before, so sorting by this column gives a
        // definite order: row 90 gets 08:31:30.
        articles.set(row, QStringLiteral("LastChanged"), created.addSecs(i));
        articles.set(row, QStringLiteral("ARTIKELNAME"), a.name);
        articles.set(row, QStringLiteral("ARTIKELNUMMERHST"), a.number);
        articles.set(row, QStringLiteral("TEXT1"), a.text);
        articles.set(row, QStringLiteral("MARKENNAME"), QStringLiteral("Würth-Ähnlich"));
        articles.set(row, QStringLiteral("STATUS"), i % 7 == 0 ? QStringLiteral("91E") : QStringLiteral("10"));
        articles.set(row, QStringLiteral("PFLEGESTATUS"), int(i % 3));
        if (!a.outerEan.isEmpty()) {
            articles.set(row, QStringLiteral("UMVERPACKUNGEAN"), a.outerEan);
            articles.set(row, QStringLiteral("UMVERPACKUNGANZAHL"), a.outerCount);
            articles.set(row, QStringLiteral("UMVERPACKUNGEINHEIT"), a.outerUnit);
        }
        articleRows.append(row);
        if (a.sparePart) {
            OrveloItem attribute;
            attributes.set(attribute, QStringLiteral("Id"), generatorUuid(random));
            attributes.set(attribute, QStringLiteral("ArticleId"), a.id);
            attributes.set(attribute, QStringLiteral("Type"), 70);
            attributes.set(attribute, QStringLiteral("String1"), QStringLiteral("SPAREPART"));
            attributes.set(attribute, QStringLiteral("String2"), QStringLiteral("JA"));
            attributeRows.append(attribute);
        }
        // The details switch covers texts, prices and media only; the spare part attribute above
        // is written either way.
        if (!data.profile.details)
            continue;
        for (int language : languageIds) {
            OrveloItem text;
            texts.set(text, QStringLiteral("ArticleId"), a.id);
            texts.set(text, QStringLiteral("LanguageId"), language);
            texts.set(text, QStringLiteral("TextGroupId"), 10); // ARTIKELTEXTE
            texts.set(text, QStringLiteral("TextTypeId"), 377); // TEXT1
            // The first language found carries the article's own text, which is English when
            // German is missing. Any further language gets a text built from the article number.
            texts.set(text, QStringLiteral("Text"), language == languageIds.first() ? a.text : QStringLiteral("Item %1 ✓").arg(a.number));
            textRows.append(text);
        }
        OrveloItem price;
        prices.set(price, QStringLiteral("ArticleId"), a.id);
        prices.set(price, QStringLiteral("Sequence"), 1);
        prices.set(price, QStringLiteral("PriceType"), 1);
        prices.set(price, QStringLiteral("LAND"), QStringLiteral("DE"));
        prices.set(price, QStringLiteral("GUELTIGKEITSBEGINN"), QDate(2024, 1, 1));
        prices.set(price, QStringLiteral("WAEHRUNG"), QStringLiteral("EUR"));
        // Runs from 0.99 at row 0 to 125.74 at row 499 and then starts again.
        prices.set(price, QStringLiteral("PREIS"), 0.99 + (i % 500) * 0.25);
        prices.set(price, QStringLiteral("PREISBASIS"), 1);
        priceRows.append(price);
        OrveloItem medium;
        media.set(medium, QStringLiteral("ArticleId"), a.id);
        media.set(medium, QStringLiteral("Sequence"), 1);
        media.set(medium, QStringLiteral("DOKUMENTART"), QStringLiteral("B_00"));
        // Built from the EAN, so tied articles and assortment copies name the same file.
        media.set(medium, QStringLiteral("QUELLE"), QStringLiteral("media/%1.jpg").arg(a.ean));
        media.set(medium, QStringLiteral("Filename"), QStringLiteral("%1.jpg").arg(a.ean));
        mediaRows.append(medium);
    }
    // Articles go in before the detail rows that carry their ids. Each step runs only if all
    // earlier ones succeeded, so error keeps the first message.
    if (error.isEmpty())
        error = articles.insert(articleRows);
    if (error.isEmpty())
        error = attributes.insert(attributeRows);
    if (error.isEmpty())
        error = texts.insert(textRows);
    if (error.isEmpty())
        error = prices.insert(priceRows);
    if (error.isEmpty())
        error = media.insert(mediaRows);
    if (!error.isEmpty()) {
        // The scope is marked as failed before it is ended, and the insert's message is returned
        // rather than the result of end().
        scope.fail();
        scope.end();
        return error;
    }
    // Success is reported only after end() confirms it, since the inserts alone don't show that
    // the transaction was committed.
    return scope.end() ? QString() : QStringLiteral("the transaction was not committed");
}
