// Shop preview of one rich article (3 text languages, 40 media with files,
// 60 prices with tiers, 3 classifications of 40 attributes with coded
// values, 4 outer packages) in a pool of N articles (argument or BENCH_N,
// default 100,000), with a class-system dictionary naming the three systems'
// classes, properties and coded values in the text languages, on SQLite and
// (with IV_MARIADB_HOST) MariaDB: open (the
// article through a fresh article cache, the page, QTextDocument::setHtml and
// layout), then 20 language switches; a pass fails unless the page shows the
// coded values' texts. Raw baseline in alternated passes: the same reads as
// forward-only queries, then setHtml and layout of the page.
// Targets: ratio >= 0.5, open < 300 ms, switch < 200 ms.
#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "articlelist/OV_ArticleCache.h"
#include "db/ORV_Db_Controller.h"
#include "core/items/OrveloItem.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_TableObjects.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "shoppreview/OV_ShopPreview.h"
#include "startup/Initialize.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// All switches of a pass run under one stopwatch, so the time of a single switch is the pass's
// time divided by this number.
constexpr int kSwitches = 20;
constexpr int kMedia = 40;
constexpr int kPrices = 60;
// Must not exceed the number of names in classificationSystems(), which is read by this index.
constexpr int kClassifications = 3;
// Up to 100 attributes keep the property codes of the classifications apart: propertyId(0, 100)
// would equal propertyId(1, 0).
constexpr int kAttributes = 40;
constexpr int kOuterPackages = 4;

const QStringList &classificationSystems()
{
    // The position in this list is the classification number used throughout. The same string goes
    // into the dictionary's system row and into the article's Classification row, so the two sides
    // match by name.
    static const QStringList systems{QStringLiteral("eClass 11.1"), QStringLiteral("eClass 10.1"),
                                     QStringLiteral("UNSPSC")};
    return systems;
}

QString groupId(int classification)
{
    return QStringLiteral("27-01-01-0%1").arg(classification);
}

// Reserves a block of a hundred numbers per classification and pads to three digits:
// classification 1, attribute 7 gives 107 and "AAA107"; classification 0, attribute 7 gives
// "AAA007".
QString propertyId(int classification, int attribute)
{
    return QStringLiteral("AAA%1").arg(classification * 100 + attribute, 3, 10, QLatin1Char('0'));
}

// Attribute 7 gives "AAB007" in every classification system. The codes repeat across systems, so a
// dictionary lookup has to narrow by system id as well as by code.
QString valueCode(int attribute)
{
    return QStringLiteral("AAB%1").arg(attribute, 3, 10, QLatin1Char('0'));
}

// The text of a coded value in a language ("de", "en", "fr").
QString valueText(const QString &language, int attribute)
{
    return QStringLiteral("%1-Wert %2").arg(language).arg(attribute);
}

// The dictionary rows of the classifications, for the raw reads.
struct Dictionary
{
    // Indexed by classification number. The ids are random per run, so the raw reads can't derive
    // them and take them from here.
    QList<QUuid> systemIds;
    // In attribute order for each classification, as seeded.
    QStringList propertyIds[kClassifications];
};

using Row = QList<std::pair<int, QVariant>>;

// Rows of one table through its table object; error or empty.
QString insertRows(Orvelo_DB_BaseObject *table, const QList<Row> &rows)
{
    // Sized up front because pointers into the list are collected below; growing it in the loop
    // could move the items and leave those pointers dangling.
    QList<OrveloItem> items(rows.size());
    QList<const OrveloItem *> pointers;
    for (int i = 0; i < rows.size(); ++i) {
        for (const auto &[fieldId, value] : rows.at(i))
            items[i].setValue(fieldId, value);
        pointers << &items.at(i);
    }
    if (!table->insertListRows(pointers, -1, {}))
        return table->tableName() + QStringLiteral(": ") + table->lastError();
    return QString();
}

// Per classification system its class, properties and coded values, each
// named in the languages.
QString seedDictionary(const QStringList &languages, Dictionary *dictionary)
{
    // Field numbers shared by the class, property, value and translation rows. Numbers are per
    // table: in the systems' own rows below, 10307 takes a text instead of a system id.
    enum Common { Id = 10306, System = 10307 };
    QList<Row> systems, classes, properties, values, texts;
    // Queues one translation row per language, all under one new text id, and returns that id for
    // the row being named. With three languages each system has 81 names (1 class, 40 properties,
    // 40 values), thus 243 rows, and the three systems 729.
    const auto named = [&](const QUuid &systemId, const std::function<QString(const QString &)> &text) {
        const QUuid textId = QUuid::createUuid();
        for (const QString &language : languages)
            texts.append(Row{{Id, textId}, {System, systemId}, {10308, language}, {10309, text(language)}});
        return textId;
    };
    for (int c = 0; c < kClassifications; ++c) {
        const QUuid systemId = QUuid::createUuid();
        dictionary->systemIds << systemId;
        systems.append(Row{{Id, systemId}, {10308, classificationSystems().at(c)}, {10307, QStringLiteral("ECLASS")},
                        {10309, QStringLiteral("shop-%1").arg(c)}});
        // groupId(c) is also what the article's Classification row stores as GroupId and what the
        // raw side looks up as ClassCode; the three must stay equal for the class to be found.
        classes.append(Row{{Id, QUuid::createUuid()}, {System, systemId}, {10308, QStringLiteral("AAC%1").arg(c)},
                        {10310, groupId(c)},
                        {10311, named(systemId, [c](const QString &l) { return QStringLiteral("%1-Klasse %2").arg(l).arg(c); })},
                        {10312, QStringLiteral("Klasse %1").arg(c)}});
        for (int i = 0; i < kAttributes; ++i) {
            const QString property = propertyId(c, i);
            // Kept for the IN list of the raw property select.
            dictionary->propertyIds[c] << property;
            properties.append(Row{{Id, QUuid::createUuid()}, {System, systemId}, {10308, property},
                               {10309, QString(QStringLiteral("0173-1#02-") + property)},
                               {10310, named(systemId, [i](const QString &l) { return QStringLiteral("%1-Merkmal %2").arg(l).arg(i); })},
                               {10311, QStringLiteral("Merkmal %1").arg(i)}});
            // The article stores just valueCode(i), and the translated text is what
            // codedValuesShown() expects. The last field holds the "en" text whatever the
            // language, so a German or French view that showed it instead of the translation would
            // fail that check.
            values.append(Row{{Id, QUuid::createUuid()}, {System, systemId}, {10308, valueCode(i)},
                           {10309, QString(QStringLiteral("0173-1#07-") + valueCode(i))},
                           {10310, named(systemId, [i](const QString &l) { return valueText(l, i); })},
                           {10311, valueText(QStringLiteral("en"), i)}});
        }
    }
    // Systems and translations go in ahead of the rows that carry their ids. Each step runs only
    // while no error has occurred, so the first failure is the one returned.
    QString error = insertRows(OV_ClassSystem_Db_Object::instance(), systems);
    if (error.isEmpty())
        error = insertRows(OV_ClassSystemTranslations_Db_Object::instance(), texts);
    if (error.isEmpty())
        error = insertRows(OV_ClassSystemClasses_Db_Object::instance(), classes);
    if (error.isEmpty())
        error = insertRows(OV_ClassSystemProperty_Db_Object::instance(), properties);
    if (error.isEmpty())
        error = insertRows(OV_ClassSystemValue_Db_Object::instance(), values);
    return error;
}

// Whether every classification shows each attribute's coded value as its
// text in the language, and the page shows the selected one's.
bool codedValuesShown(const OV_ShopPreview &preview, const QString &page, const QString &language)
{
    const QList<OV_ShopPreview::ClassificationEntry> &entries = preview.data().classifications;
    for (const OV_ShopPreview::ClassificationEntry &entry : entries) {
        // The number of attributes is checked first, which also keeps the at(i) below in range.
        // The number of classifications is left to the caller.
        if (entry.attributes.size() != kAttributes)
            return false;
        // Compares by position, so the entries must come in the order of the seeded Sequence, 0 to
        // 39. Each must show exactly one value: for attribute 5 in "de" that is "de-Wert 5", and
        // the bare code "AAB005" fails.
        for (int i = 0; i < kAttributes; ++i)
            if (entry.attributes.at(i).values != QStringList{valueText(language, i)}) {
                // Prints the first mismatch and stops there.
                std::fprintf(stderr, "%s attribute %d in %s shows \"%s\"\n", qPrintable(entry.systemName), i,
                             qPrintable(language), qPrintable(entry.attributes.at(i).values.join(QLatin1Char('|'))));
                return false;
            }
    }
    // Without the isEmpty() test, a preview with no classifications would get through the loop
    // unchecked. In the page, the texts of the first and last attribute stand for the whole list,
    // such as "de-Wert 0" and "de-Wert 39"; neither is part of another value's text.
    return !entries.isEmpty() && page.contains(valueText(language, 0))
           && page.contains(valueText(language, kAttributes - 1));
}

// The rich article's rows beyond the generator's; media files into folder.
QString seedRichArticle(BenchSql &sql, const QUuid &article, const QList<int> &languages, const QString &folder)
{
    QString error;
    // One long text per language, so each language has content of its own to switch to. Umlauts,
    // an emoji and markup go through storage and rendering with it.
    for (int i = 0; i < languages.size() && error.isEmpty(); ++i)
        error = sql.exec(QStringLiteral("INSERT INTO Texts (ArticleId, LanguageId, TextGroupId, TextTypeId, %1) "
                                        "VALUES (?, ?, 10, 378, ?)")
                             .arg(sql.quote(QStringLiteral("Text"))),
                         {article, languages.at(i), QStringLiteral("Langtext %1 – Größe 🙂 <b>fett</b>").arg(i)});
    QImage image(64, 48, QImage::Format_RGB32);
    // Sequence numbers run from 2 to 41. Every row gets a real image file, so the page's media
    // paths lead to something that can be loaded.
    for (int i = 2; i < 2 + kMedia && error.isEmpty(); ++i) {
        const QString file = QStringLiteral("rich_%1.png").arg(i);
        // The remainder keeps the hue within 0 to 359: row 2 gets 18, row 40 gets 0 and row 41
        // gets 9. No two of the 40 images share a hue.
        image.fill(QColor::fromHsv(i * 9 % 360, 200, 200));
        if (!image.save(folder + QLatin1Char('/') + file))
            return QStringLiteral("media file not written");
        // Rows 4, 8 and so on to 40 become documents: 10 of the 40, leaving 30 pictures. The
        // preview thus has more than one kind of media to group.
        const bool picture = i % 4 != 0;
        error = sql.exec(QStringLiteral("INSERT INTO Medien (ArticleId, %1, DOKUMENTART, DOKUMENTTYP, QUELLE, Filename) "
                                        "VALUES (?, ?, ?, ?, ?, ?)")
                             .arg(sql.quote(QStringLiteral("Sequence"))),
                         {article, i, picture ? QStringLiteral("B_00") : QStringLiteral("D_01"),
                          picture ? QStringLiteral("PNG") : QStringLiteral("PDF"), QString(QStringLiteral("media/") + file),
                          file});
    }
    for (int i = 2; i < 2 + kPrices && error.isEmpty(); ++i) {
        // Cycles through the types 1 to 3: row 2 gets 3, row 3 gets 1, row 4 gets 2. The tiers
        // below repeat both the row number and this type to refer to their price.
        const int type = 1 + i % 3;
        error = sql.exec(QStringLiteral("INSERT INTO Prices (ArticleId, %1, PriceType, LAND, GUELTIGKEITSBEGINN, "
                                        "WAEHRUNG, PREIS, PREISBASIS) VALUES (?, ?, ?, 'DE', ?, 'EUR', ?, 1)")
                             .arg(sql.quote(QStringLiteral("Sequence"))),
                         {article, i, type, QDate(2024, 1, 1).addDays(i * 7), 1.5 + i});
        // Lower bounds are 10, 20 and 30, with the amount falling by 0.1 per tier: for row 2 that
        // is 2.9, 2.8 and 2.7. The 60 prices bring 180 tier rows.
        for (int tier = 1; tier <= 3 && error.isEmpty(); ++tier)
            error = sql.exec(QStringLiteral("INSERT INTO PriceStaffel (ArticleId, PriceSeq, PriceType, Seq, KENNZEICHEN, "
                                            "UNTERGRENZE, MONETAER) VALUES (?, ?, ?, ?, 'A', ?, ?)"),
                             {article, i, type, tier, tier * 10.0, 1.0 + i - tier * 0.1});
    }
    const QStringList &systems = classificationSystems();
    for (int c = 0; c < kClassifications && error.isEmpty(); ++c) {
        // Created here and not in the database, because the attribute rows below need it as
        // InternalClassId; the attribute's own id serves its value row in the same way.
        const QUuid classId = QUuid::createUuid();
        error = sql.exec(QStringLiteral("INSERT INTO Classification (Id, ArticleId, %1, GroupId, GroupDescription) "
                                        "VALUES (?, ?, ?, ?, ?)")
                             .arg(sql.quote(QStringLiteral("System"))),
                         {classId, article, systems.at(c), groupId(c),
                          QStringLiteral("Klasse %1").arg(c)});
        // The loop index is stored as the attribute's Sequence, which codedValuesShown() relies
        // on. The value row exists in 'de' alone, so the texts of the other languages have to come
        // from the dictionary.
        for (int i = 0; i < kAttributes && error.isEmpty(); ++i) {
            const QUuid attribute = QUuid::createUuid();
            error = sql.exec(QStringLiteral("INSERT INTO ClassificationAttributes (Id, InternalClassId, AttributeId, "
                                            "Description, %1) VALUES (?, ?, ?, ?, ?)")
                                 .arg(sql.quote(QStringLiteral("Sequence"))),
                             {attribute, classId, propertyId(c, i),
                              QStringLiteral("Merkmal %1").arg(i), i});
            // A coded value: the code of a value as the dictionaries give them.
            if (error.isEmpty())
                error = sql.exec(QStringLiteral("INSERT INTO AttributesValues (Id, InternalAttrId, %1, %2, %3) "
                                                "VALUES (?, ?, 'de', 1, ?)")
                                     .arg(sql.quote(QStringLiteral("Language")), sql.quote(QStringLiteral("Sequence")),
                                          sql.quote(QStringLiteral("Value"))),
                                 {QUuid::createUuid(), attribute, valueCode(i)});
        }
    }
    return error;
}

// The rows the preview reads, as plain forward-only queries; the row count.
qint64 rawReads(Orvelo_DB_Connection &connection, const QUuid &article, const QUuid &assortment, const QString &ean,
                const OV_SqlDialect &dialect, const Dictionary &dictionary, bool allDetails)
{
    // Ids are bound in the form the dialect gives them, since SQLite and MariaDB may store them
    // differently.
    const QVariant id = dialect.uuidValue(article);
    qint64 rows = 0;
    // Runs one select and adds its rows to the total. A failed select is printed and adds nothing,
    // so the total drops and the row check in rawSide() can notice it.
    const auto read = [&](const QString &sql, const QVariantList &values) {
        QSqlQuery query(connection.database());
        // Has to come before prepare() and exec(). Forward-only lets the driver skip caching rows
        // for moving backwards, which keeps the baseline lean.
        query.setForwardOnly(true);
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            std::fprintf(stderr, "raw read: %s\n", qPrintable(query.lastError().text()));
            return;
        }
        const int columns = query.record().count();
        while (query.next()) {
            // The values are fetched and dropped, so that the baseline also pays for converting
            // every column and not just for stepping through rows.
            for (int c = 0; c < columns; ++c)
                query.value(c);
            ++rows;
        }
    };
    const QString byArticle = QStringLiteral(" WHERE ArticleId = ?");
    read(QStringLiteral("SELECT * FROM Texts") + byArticle, {id});
    // The dictionary: the systems, then per classification its class, its
    // properties and its coded values with their translations, one select each.
    const auto classTable = [&](const char *table) {
        // The class tables may live in a schema other than the article tables, so their names are
        // qualified while the article tables' names are not.
        return dialect.qualified(connection.schemaName(), QLatin1String(table));
    };
    read(QStringLiteral("SELECT * FROM ") + classTable("sys_class_system"), {});
    // The join has no language filter, so a row comes back once per translation: 40 properties in
    // three languages give 120 rows. The left join would still return a row that has no
    // translation.
    const QString translated = QStringLiteral("SELECT r.*, t.Translation, t.ISOLanguageCode FROM %1 r"
                                              " LEFT JOIN %4 t ON t.Id = r.TextId"
                                              " WHERE r.SystemId = ? AND r.%2 IN (%3)");
    // Built once, since the value codes are the same for all systems.
    QStringList codes;
    for (int i = 0; i < kAttributes; ++i)
        codes << valueCode(i);
    for (int c = 0; c < kClassifications; ++c) {
        const QVariant systemId = dialect.uuidValue(dictionary.systemIds.at(c));
        read(translated.arg(classTable("sys_class_system_classes"), QStringLiteral("ClassCode"), QStringLiteral("?"),
                            classTable("sys_class_system_translations")),
             {systemId, groupId(c)});
        // The system id is bound first because its placeholder precedes the IN list. There must be
        // as many question marks as keys: 40 keys make 41 bound values.
        const auto readIn = [&](const char *table, const char *key, const QStringList &keys) {
            QVariantList values{systemId};
            for (const QString &k : keys)
                values << k;
            QStringList marks(keys.size(), QStringLiteral("?"));
            read(translated.arg(classTable(table), QLatin1String(key), marks.join(QLatin1Char(',')),
                                classTable("sys_class_system_translations")),
                 values);
        };
        readIn("sys_class_system_properties", "PropertyId", dictionary.propertyIds[c]);
        readIn("sys_class_system_values", "ValueId", codes);
    }
    // A language switch is measured against the texts and the dictionary alone; the article's
    // other rows count for the open only.
    if (!allDetails)
        return rows;
    read(QStringLiteral("SELECT * FROM Article WHERE Id = ?"), {id});
    for (const char *table : {"Medien", "Prices", "PriceStaffel", "Classification", "ArticleAttributes"})
        read(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + byArticle, {id});
    // Attributes and values carry no article id, so they are reached through their classification.
    read(QStringLiteral("SELECT a.* FROM ClassificationAttributes a JOIN Classification c ON c.Id = a.InternalClassId"
                        " WHERE c.ArticleId = ?"),
         {id});
    read(QStringLiteral("SELECT v.* FROM AttributesValues v JOIN ClassificationAttributes a ON a.Id = v.InternalAttrId"
                        " JOIN Classification c ON c.Id = a.InternalClassId WHERE c.ArticleId = ?"),
         {id});
    // The outer packages: articles of the same assortment whose outer EAN is the rich article's
    // own.
    read(QStringLiteral("SELECT * FROM Article WHERE AssortmentId = ? AND UMVERPACKUNGEAN = ?"),
         {dialect.uuidValue(assortment), ean});
    return rows;
}

// Builds a new document each time, so no earlier layout is reused, and with a fixed width, so both
// sides wrap lines alike. The documentSize() call matters although its result is dropped: layout
// may be done lazily, and asking for the full size forces it to finish.
void layoutPage(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(1000);
    document.documentLayout()->documentSize();
}

// Seeds one database, then times the preview against the raw reads. It returns false when opening,
// seeding or a pass's content check fails; a missed time target is printed but does not fail the
// run.
bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    // On a server the class tables live in a schema of their own; the run's
    // keeps the dictionary apart from other runs' systems.
    const bool server = label == QLatin1String("mariadb");
    const QString classSchemaPrefix = QStringLiteral("itemvlt_shopclass");
    // Set ahead of opening the database. The process id makes the name unique among running
    // processes: process 4711 uses "itemvlt_shopclass_4711".
    if (server)
        controller.setSchemaName(classSchemaPrefix + QStringLiteral("_%1").arg(QCoreApplication::applicationPid()));
    // Used as a scope guard: the deleter runs on every return below, including the failing ones.
    // For SQLite the pointer is null, and unique_ptr does not call its deleter for null. It must
    // be declared after the controller, so that it is destroyed first and can still close the
    // connection.
    const std::unique_ptr<void, std::function<void(void *)>> dropClassSchema(server ? &controller : nullptr, [&](void *) {
        controller.closeConnection();
        benchMariaDbDatabase(classSchemaPrefix, qEnvironmentVariable("IV_MARIADB_HOST"),
                             qEnvironmentVariableIntValue("IV_MARIADB_PORT"), qEnvironmentVariable("IV_MARIADB_USER"),
                             qEnvironmentVariable("IV_MARIADB_PASSWORD"), false);
    });
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    // The content check expects exactly kOuterPackages outer packages, so those linked by hand
    // below should be the only ones pointing at the rich article.
    profile.packagePercent = 0;
    profile.variantPercent = 0;
    profile.assortmentPercent = 0;
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);
    ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    // The rich article takes index 0 and its outer packages 1 to 4, so at least five articles are
    // needed.
    if (data.pool.size() <= kOuterPackages) {
        std::fprintf(stderr, "%s: a pool of more than %d articles is needed\n", qPrintable(label), kOuterPackages);
        return false;
    }
    // A copy, because the pool is modified right below and the article's id and EAN are needed
    // until the end of the run.
    const ArticleGenerator::Article rich = data.pool.first();
    for (int i = 1; i <= kOuterPackages; ++i) {
        // Links the package to the rich article by EAN, with counts of 6, 12, 18 and 24. This has
        // to happen before write() stores the pool.
        data.pool[i].outerEan = rich.ean;
        data.pool[i].outerCount = i * 6;
        data.pool[i].outerUnit = QStringLiteral("KAR");
    }
    QString error = ArticleGenerator::write(connection, data);
    QList<int> languages = ArticleGenerator::textLanguages(connection, &error);
    BenchSql sql(connection);
    {
        QSqlQuery query(connection.database());
        // Adds French to the generator's languages. If it isn't found the list stays short, and
        // the size check below turns that into an error.
        if (query.exec(QStringLiteral("SELECT Id FROM LanguageList WHERE ISO = 'fr'")) && query.next())
            languages.append(query.value(0).toInt());
    }
    // Deletes the folder and its files when it goes out of scope, so it must live as long as the
    // preview may load images from it.
    QTemporaryDir media;
    if (error.isEmpty() && languages.size() < 3)
        error = QStringLiteral("no third text language");
    if (error.isEmpty())
        error = seedRichArticle(sql, rich.id, languages, media.path());
    QHash<QString, int> languageIds;
    {
        QSqlQuery query(connection.database());
        // Codes are lowered so that they agree with those used in valueText(), such as "de".
        if (query.exec(QStringLiteral("SELECT Id, ISO FROM LanguageList")))
            while (query.next())
                languageIds.insert(query.value(1).toString().toLower(), query.value(0).toInt());
    }
    QStringList isoCodes;
    // Looks up the code by its id, in reverse. These codes become the dictionary's language codes
    // and the start of each seeded text.
    for (const int language : std::as_const(languages))
        isoCodes << languageIds.key(language);
    Dictionary dictionary;
    if (error.isEmpty())
        error = seedDictionary(isoCodes, &dictionary);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: seeding: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }

    Orvelo_DB_BaseObject *prototype = OV_TableObjects::instance(QStringLiteral("Article"));
    // Works on a clone, so setting the connection leaves the shared table object untouched. A
    // missing prototype or one of another type ends as null and is reported below.
    std::unique_ptr<Orvelo_Artikel_Db_Object> articles(
        prototype ? dynamic_cast<Orvelo_Artikel_Db_Object *>(prototype->clone()) : nullptr);
    if (!articles) {
        std::fprintf(stderr, "%s: no article table object\n", qPrintable(label));
        return false;
    }
    articles->setConnection(connection);
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const QString folder = media.path();
    // Maps a stored source to the temporary folder by file name alone: "media/rich_2.png" becomes
    // "rich_2.png" in that folder.
    const OV_ShopPreview::MediaPath mediaPath = [folder](const QString &source) {
        return QString(folder + QLatin1Char('/') + QFileInfo(source).fileName());
    };

    Bench::Side ownOpen, ownSwitch, rawOpen, rawSwitch;
    // Written by ownSide() and laid out by rawSide(), so both sides lay out the same HTML and an
    // own pass has to come first.
    QString page;
    qint64 mediaShown = 0;
    const auto ownSide = [&] {
        // Started before the cache is created. The cache is new in every pass, so the article's
        // reads belong to the measured open.
        Bench::Stopwatch open;
        OV_ArticleCache cache;
        cache.setTableObjects(articles.get(), &assortments);
        const Orvelo_Artikel *article = cache.article(rich.id);
        if (!article || article->id() != rich.id)
            return false;
        OV_ShopPreview preview;
        preview.setArticle(*article, nullptr);
        preview.setLanguageIds(languageIds);
        preview.setMediaPath(mediaPath);
        // Uses the same condition as the raw side's last select: the assortment id and the outer
        // EAN.
        preview.setOuterPackageArticles([&articles](const QUuid &assortmentId, const QString &ean) {
            return articles->select({assortmentId, ean}, Orvelo_Artikel_Db_Object::WhereAssortmentOuterEan);
        });
        const QList<int> shown = preview.fillLanguages();
        preview.loadArticle();
        page = preview.renderPage();
        layoutPage(page);
        // The time is taken before the content checks, which therefore don't count towards the
        // open.
        ownOpen.add(open);
        bool coded = codedValuesShown(preview, page, preview.languageCode());
        mediaShown = 0;
        for (const QList<OV_ShopPreview::MediaEntry> &kind : preview.data().mediaByKind)
            mediaShown += kind.size();
        Bench::Stopwatch switches;
        QString shownPage;
        for (int i = 0; i < kSwitches; ++i) {
            // Starts at the second language and wraps around: with three languages the indices run
            // 1, 2, 0, 1 and so on, and the twentieth switch ends on index 2.
            preview.chooseLanguage(shown.at((i + 1) % shown.size()));
            preview.loadArticle();
            shownPage = preview.renderPage();
            layoutPage(shownPage);
        }
        ownSwitch.add(switches);
        // The page of the last switch is checked as well, after the stopwatch has been read; the
        // pages in between are not.
        coded = coded && codedValuesShown(preview, shownPage, preview.languageCode());
        // Media need only reach kMedia, as the generator may have given the article some of its
        // own. Outer packages and classifications must match exactly.
        const bool complete = shown.size() >= 3 && mediaShown >= kMedia && preview.data().outerPackages.size() == kOuterPackages
                              && preview.data().classifications.size() == kClassifications && coded;
        if (!complete)
            std::fprintf(stderr, "shown: %lld languages, %lld media, %lld outer packages, %lld classifications, coded values %s\n",
                         static_cast<long long>(shown.size()), static_cast<long long>(mediaShown), static_cast<long long>(preview.data().outerPackages.size()),
                         static_cast<long long>(preview.data().classifications.size()), coded ? "as texts" : "not as texts");
        return complete;
    };
    const auto rawSide = [&] {
        Bench::Stopwatch open;
        // This count decides whether the pass holds: it must exceed 40 media, 60 prices and 2 * 3
        // * 40 * 3 = 720 dictionary rows, that is 820.
        const qint64 rows = rawReads(connection, rich.id, data.poolAssortmentId, rich.ean, dialect, dictionary, true);
        layoutPage(page);
        rawOpen.add(open);
        Bench::Stopwatch switches;
        for (int i = 0; i < kSwitches; ++i) {
            // The row count is not used here.
            rawReads(connection, rich.id, data.poolAssortmentId, rich.ean, dialect, dictionary, false);
            layoutPage(page);
        }
        rawSwitch.add(switches);
        // Each property and coded value comes once per text language.
        return rows > kMedia + kPrices + 2 * kClassifications * kAttributes * 3;
    };
    // A first open gives the raw side its page; it is not counted.
    if (!ownSide()) {
        std::fprintf(stderr, "%s: the preview did not show the article's rows\n", qPrintable(label));
        return false;
    }
    // Discards the times of the first open but keeps its page. The pass sizes are set afterwards,
    // since the assignment resets the own sides completely.
    ownOpen = ownSwitch = Bench::Side();
    ownOpen.rowsPerPass = rawOpen.rowsPerPass = 1;
    // A pass counts as 20 switches, so the printed rates are per switch and not per pass.
    ownSwitch.rowsPerPass = rawSwitch.rowsPerPass = kSwitches;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, ownSide, rawSide)) {
            std::fprintf(stderr, "%s: the preview did not show the article's rows\n", qPrintable(label));
            return false;
        }
    }
    Bench::printSide(label + QStringLiteral(" preview open"), "opens", ownOpen);
    Bench::printSide(label + QStringLiteral(" raw open"), "opens", rawOpen);
    Bench::printRatio(label + QStringLiteral(" open"), ownOpen, rawOpen);
    Bench::printSide(label + QStringLiteral(" preview 20 switches"), "switches", ownSwitch);
    Bench::printSide(label + QStringLiteral(" raw 20 switches"), "switches", rawSwitch);
    Bench::printRatio(label + QStringLiteral(" switch"), ownSwitch, rawSwitch);
    const double openMs = ownOpen.ms().median;
    // The median is that of a whole pass: 3000 ms for 20 switches gives 150 ms each, which meets
    // the target.
    const double switchMs = ownSwitch.ms().median / kSwitches;
    std::printf("%s: pool %d, %lld media shown; open %.1f ms (target < 300 %s), switch %.1f ms (target < 200 %s)\n",
                qPrintable(label), n, static_cast<long long>(mediaShown), openMs, openMs < 300 ? "met" : "missed",
                switchMs, switchMs < 200 ? "met" : "missed");
    controller.closeConnection();
    return true;
}

} // namespace

// Returns 1 if the model can't be loaded or a backend run fails, otherwise 0.
int main(int argc, char **argv)
{
    // Qt reads this variable when the application object is created, so it must be set before
    // that. It lets the benchmark run without a display; a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application is needed although no window opens, because text layout depends on Qt's
    // font support.
    QGuiApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    // Returns an error text; empty means the model was loaded.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const bool ok = benchOnEachBackend(QStringLiteral("bench_shoppreview"), [n](const QString &label, const OV_ConnectionText &text) {
        return runBackend(label, text, n);
    });
    return ok ? 0 : 1;
}
