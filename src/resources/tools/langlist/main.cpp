// Writes the built-in language list (Old_LanguageList.csv) from Qt's locale
// data: the default row "C", then one row per locale for which Qt knows both
// the native language name and the native territory name, in Qt's order.
// A few languages keep fixed ids that stored data refers to; the other rows
// take the free ids in order.
//
// Usage: langlist <output file>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// The default row "C" counts too. assignIds ends the run when the locale data yields another
// total, so this number has to follow when Qt supplies more or fewer locales.
constexpr qsizetype rowTotal = 552;
constexpr qsizetype isoMax = 10;   // width of the ISO column of the language table
constexpr qsizetype nameMax = 50;  // width of the name columns

const QString header = QStringLiteral(
    "Id;Active;ISO;ORVCode;CountryName;LanguageName;NativeCountryName;NativeLanguageName");

// One output line before formatting; a name left empty comes out as NULL.
struct Row
{
    int id = 0;
    QString iso;
    QString country;
    QString language;
    QString nativeCountry;
    QString nativeLanguage;
};

// Keys are tags as localeRows writes them. The static hash makes the iterators of separate calls
// belong to one container, which the comparison with constEnd in assignIds needs.
const QHash<QString, int> &fixedIds()
{
    static const QHash<QString, int> ids{
        {QStringLiteral("C"), 1},
        {QStringLiteral("en"), 77},
        {QStringLiteral("fr"), 184},
        {QStringLiteral("de"), 234},
    };
    return ids;
}

bool isActive(const QString &iso)
{
    return iso == QLatin1String("en") || iso == QLatin1String("fr") || iso == QLatin1String("de");
}

// The system's own two-letter code of a language, where it has one.
QString orvCode(const QString &iso)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("da"), QStringLiteral("DA")}, {QStringLiteral("pt"), QStringLiteral("PT")},
        {QStringLiteral("nl"), QStringLiteral("NL")}, {QStringLiteral("en"), QStringLiteral("EN")},
        {QStringLiteral("fi"), QStringLiteral("FI")}, {QStringLiteral("fr"), QStringLiteral("FR")},
        {QStringLiteral("de"), QStringLiteral("DE")}, {QStringLiteral("it"), QStringLiteral("IT")},
        {QStringLiteral("es"), QStringLiteral("ES")}, {QStringLiteral("sv"), QStringLiteral("SE")},
        {QStringLiteral("nb"), QStringLiteral("NO")},
    };
    return codes.value(iso);
}

// Row "C" is added by hand because the loop skips that locale. Its native names stay empty.
QList<Row> localeRows()
{
    QList<Row> rows;
    Row c;
    c.iso = QStringLiteral("C");
    c.language = QLocale::languageToString(QLocale::C);
    c.country = QLocale::territoryToString(QLocale::AnyTerritory);
    rows << c;

    QSet<QString> seen{c.iso};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales) {
        if (locale.language() == QLocale::C)
            continue;
        Row r;
        // The tag is the shortest one that identifies the locale, so German in Germany gives plain
        // "de" and finds its entry in fixedIds.
        r.iso = locale.bcp47Name();
        r.country = QLocale::territoryToString(locale.territory());
        r.language = QLocale::languageToString(locale.language());
        r.nativeCountry = locale.nativeTerritoryName();
        r.nativeLanguage = locale.nativeLanguageName();
        // A tag is taken once, from the first locale with both native names; a second row would
        // receive the same fixed id.
        if (r.nativeCountry.isEmpty() || r.nativeLanguage.isEmpty() || seen.contains(r.iso))
            continue;
        seen.insert(r.iso);
        rows << r;
    }
    return rows;
}

// Returns an empty text on success, otherwise the message for fail.
QString assignIds(QList<Row> &rows)
{
    QSet<int> taken;
    for (int id : fixedIds())
        taken.insert(id);
    int next = 1;
    QSet<QString> fixedSeen;
    for (Row &r : rows) {
        const auto fixed = fixedIds().constFind(r.iso);
        if (fixed != fixedIds().constEnd()) {
            r.id = *fixed;
            fixedSeen.insert(r.iso);
            continue;
        }
        // "C" holds 1, so the first free id is 2. After 76 the counter meets the reserved 77 and
        // goes on with 78.
        while (taken.contains(next))
            ++next;
        r.id = next++;
    }
    // A reserved id without its row would leave stored references pointing at nothing.
    for (auto it = fixedIds().constBegin(); it != fixedIds().constEnd(); ++it) {
        if (!fixedSeen.contains(it.key()))
            return QStringLiteral("Qt has no locale \"%1\"").arg(it.key());
    }
    // Fixed ids stand out of line in Qt's order. Sorting puts the highest id last, and since ids
    // are unique, 552 rows ending at id 552 leave no gap.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
    if (rows.size() != rowTotal || rows.last().id != rowTotal)
        return QStringLiteral("expected %1 rows with ids 1..%1, got %2 rows up to id %3")
            .arg(rowTotal).arg(rows.size()).arg(rows.last().id);
    return {};
}

// Separators and line ends are refused because field() adds quotes for commas and quote marks
// alone. Lengths count UTF-16 units, not bytes.
QString checkRow(const Row &r)
{
    const QStringList values{r.iso, r.country, r.language, r.nativeCountry, r.nativeLanguage};
    for (const QString &v : values) {
        if (v.contains(u';') || v.contains(u'\r') || v.contains(u'\n'))
            return QStringLiteral("row %1: value \"%2\" holds a separator or line end").arg(r.id).arg(v);
        if (v.size() > nameMax)
            return QStringLiteral("row %1: value \"%2\" is too long").arg(r.id).arg(v);
    }
    if (r.iso.size() > isoMax)
        return QStringLiteral("row %1: tag \"%2\" is too long").arg(r.id).arg(r.iso);
    return {};
}

// Missing values are written as NULL; values with a comma are quoted.
QString field(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("NULL");
    // Inner quote marks are doubled: the value a "b", c is written as "a ""b"", c".
    if (value.contains(u',') || value.contains(u'"'))
        return u'"' + QString(value).replace(u'"', QLatin1String("\"\"")) + u'"';
    return value;
}

// The order of the fields must match the columns named in header.
QString line(const Row &r)
{
    const QStringList fields{
        QString::number(r.id),
        isActive(r.iso) ? QStringLiteral("1") : QStringLiteral("0"),
        field(r.iso),
        field(orvCode(r.iso)),
        field(r.country),
        field(r.language),
        field(r.nativeCountry),
        field(r.nativeLanguage),
    };
    return fields.join(u';');
}

int fail(const QString &message)
{
    std::fprintf(stderr, "langlist: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("usage: langlist <output file>"));

    // All rows are numbered and checked before the output file is opened, so a failed check leaves
    // an existing file untouched.
    QList<Row> rows = localeRows();
    QString error = assignIds(rows);
    if (!error.isEmpty())
        return fail(error);

    QString text = header + QLatin1String("\r\n");
    for (const Row &r : rows) {
        error = checkRow(r);
        if (!error.isEmpty())
            return fail(error);
        text += line(r) + QLatin1String("\r\n");
    }

    QFile out(args.at(1));
    // Without the Text flag the line ends go out as built, CR and LF, on every platform.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(out.fileName() + QLatin1String(": ") + out.errorString());
    out.write(text.toUtf8());
    std::printf("%s: %lld languages\n", qPrintable(out.fileName()), static_cast<long long>(rows.size()));
    return 0;
}
