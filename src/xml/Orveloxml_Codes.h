#pragma once

#include <QString>
#include <QVariant>

class OrveloItem;

// Lookups between stored ids and the codes the exchange format carries:
// language ids and ISO locales, country ids and country codes.
class Orveloxml_Codes
{
public:
    // ISO code (de-DE) of a language id; empty when unknown.
    static QString languageIso(const QVariant &id);
    // Id of the language with that ISO code; -1 when unknown.
    static int languageId(const QString &iso);
    // Language list number of a locale text plus one; 0 when unknown. A
    // text the list lacks is looked up in its canonical form, then as its
    // language ("de-DE" as "de").
    static int localeNumber(const QString &locale);
    // Country code of a country id; empty when unknown.
    static QString countryCode(const QVariant &id);
    // Country id of a code; false when the country list does not hold it.
    static bool countryId(const QString &code, int *id);
    // The system code of an ISO language ("de" -> "DE", "sv" -> "SE"); the
    // text itself when the table has none.
    static QString languageCode(const QString &iso);
    // A locale in the form the language list and the format use: language
    // lower-cased, a two-letter region upper-cased ("EN-gb" -> "en-GB").
    static QString canonicalLocale(const QString &locale);
    // A value as text: empty for an unset value.
    static QString fieldText(const OrveloItem &item, const QString &name);
    static QString fieldText(const OrveloItem &item, int fieldId);
    static QString textOf(const QVariant &value);
};
