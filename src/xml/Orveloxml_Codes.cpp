/*
 * Translates between stored ids and exchange codes by asking the language list, the country
 * mapping list and the ISO code table, and turns item values into text. The functions keep no
 * state of their own; lookups that fail answer with an empty text, -1, 0, false or the input
 * itself, depending on the function.
 */
#include "xml/Orveloxml_Codes.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_MappingList.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OrveloItem.h"

QString Orveloxml_Codes::languageIso(const QVariant &id)
{
    bool ok = false;
    const int n = id.toInt(&ok);
    // A value that does not convert to an integer gives an empty text instead of being looked up
    // as id 0.
    return ok ? KQ_LaguageListModel::isoForId(n) : QString();
}

int Orveloxml_Codes::languageId(const QString &iso)
{
    const int row = KQ_LaguageListModel::rowForIso(iso);
    return row < 0 ? -1 : KQ_LaguageListModel::languageList().value(row).id();
}

int Orveloxml_Codes::localeNumber(const QString &locale)
{
    int row = KQ_LaguageListModel::rowForIso(locale);
    // The stored number is the list row plus one, so row 4 gives 5 and 0 is left for "not found".
    // Blank text stops here, as there is nothing to canonicalise.
    if (row >= 0 || locale.trimmed().isEmpty())
        return row + 1;
    // en-gb as en-GB, DE as de; a region the list lacks as its language
    // (de-DE as de), so that what is written reads back the same.
    const QString canonical = canonicalLocale(locale);
    row = KQ_LaguageListModel::rowForIso(canonical);
    // "FR-ca" is tried as "fr-CA" and, if that is not listed, as "fr".
    if (row < 0 && canonical.contains(QLatin1Char('-')))
        row = KQ_LaguageListModel::rowForIso(canonical.section(QLatin1Char('-'), 0, 0));
    return row + 1;
}

QString Orveloxml_Codes::countryCode(const QVariant &id)
{
    bool ok = false;
    const int n = id.toInt(&ok);
    return ok ? OV_MappingList::forName(QStringLiteral("country")).textForId(n) : QString();
}

bool Orveloxml_Codes::countryId(const QString &code, int *id)
{
    bool found = false;
    const int n = OV_MappingList::forName(QStringLiteral("country")).idOf(code, &found);
    // The caller's variable is written only on success and otherwise keeps its value.
    if (found)
        *id = n;
    return found;
}

QString Orveloxml_Codes::languageCode(const QString &iso)
{
    return KQ_LaguageListModel::isoCodeTable().value(iso, iso);
}

QString Orveloxml_Codes::canonicalLocale(const QString &locale)
{
    const QString t = locale.trimmed();
    // Only the first dash splits the text, and only a two-letter rest is upper-cased: "EN-gb"
    // becomes "en-GB", but "ZH-hans-cn" becomes "zh-hans-cn".
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return t.toLower();
    QString region = t.mid(dash + 1);
    if (region.size() == 2)
        region = region.toUpper();
    return t.left(dash).toLower() + QLatin1Char('-') + region;
}

QString Orveloxml_Codes::fieldText(const OrveloItem &item, const QString &name)
{
    return textOf(item.value(name));
}

QString Orveloxml_Codes::fieldText(const OrveloItem &item, int fieldId)
{
    return textOf(item.value(fieldId));
}

QString Orveloxml_Codes::textOf(const QVariant &value)
{
    return Qt5Compat::isNull(value) ? QString() : value.toString();
}
