/*
 * Turns one compiled-in list of rows with key, German and English text into two hash tables and
 * looks keys up in them.
 */
#include "shoppreview/OV_ShopPreviewLabels.h"

#include <iterator>

namespace OV_ShopPreviewLabels {

namespace {

struct LabelRow
{
    const char *key;
    const char *german;
    const char *english;
};

// Both included files supply rows for this one array, so their keys share one table; for a
// repeated key the later row wins.
const LabelRow labelRows[] = {
#include "shoppreview/OV_ShopPreviewLabelRows.inc"
#include "shoppreview/OV_ShopPreviewCountries.inc"
};

QHash<QString, QString> initLabels(bool german)
{
    QHash<QString, QString> table;
    table.reserve(int(std::size(labelRows)));
    for (const LabelRow &row : labelRows)
        table.insert(QString::fromLatin1(row.key), QString::fromUtf8(german ? row.german : row.english));
    return table;
}

// Building both languages together lets labelTable() keep a single static object and hand out
// lasting references.
struct LabelTables
{
    QHash<QString, QString> german = initLabels(true);
    QHash<QString, QString> english = initLabels(false);
};

} // namespace

const QHash<QString, QString> &labelTable(bool german)
{
    static const LabelTables tables;
    return german ? tables.german : tables.english;
}

QString label(const QString &languageCode, const QString &key)
{
    const QHash<QString, QString> &table = labelTable(languageCode.startsWith(QLatin1String("de")));
    const auto it = table.constFind(key);
    return it == table.constEnd() ? key : *it;
}

} // namespace OV_ShopPreviewLabels
