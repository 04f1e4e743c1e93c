// Descriptive texts of a partner item as MedienTextGroup entries (headings,
// short, long, catalogue, marketing and web texts), and its keywords and
// key-value texts (features, marketing messages, label descriptions).
#include "import/partner/CorvanaXMLImport.h"

#include "core/OV_TextLength.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDomElement>
#include <QRegularExpression>

#include <exception>
#include <memory>

namespace {
namespace corvanatexts {

// Separates the single statements in LANGTEXTGETRENNT, where LANGTEXT has periods.
const QChar middleDot(0x00B7);
// Highest feature number looked for. Reading, joining and the key values all run from 1 to this
// number, so a further feature element needs only this value changed here.
constexpr int featureCount = 10;

// Upper case makes the result usable as a map key and comparable with the language lists, so "de"
// and "DE" count as one language. Without the attribute the result is empty.
QString locale(const QDomElement &element)
{
    return element.attribute(QStringLiteral("locale")).toUpper();
}

// Gives the element name, such as "ItemzFeature3"; the callers add an "s" for the enclosing list
// element.
QString featureName(int number)
{
    return QStringLiteral("ItemzFeature") + QString::number(number);
}

// Every period followed by a blank; a final ". " loses its blank.
QString spacedPeriods(const QString &text)
{
    // Does not look at what follows a period: "A.B." becomes "A. B.", and a blank that is already
    // there stays beside the new one. completeSentences differs in that it adds a blank only where
    // none follows.
    QString spaced = text;
    spaced.replace(QLatin1Char('.'), QStringLiteral(". "));
    if (spaced.endsWith(QStringLiteral(". ")))
        spaced.chop(1);
    return spaced;
}

// The caller owns the row. Passing get() to addToListSequenced does not give up that ownership, so
// the row is destroyed at the end of the caller's scope.
std::unique_ptr<OrveloItem> newRow(const char *dataDefId)
{
    return std::unique_ptr<OrveloItem>(OV_DataObjectManager::instance()->createItem(QLatin1String(dataDefId)));
}

} // namespace corvanatexts
} // namespace

// ---- media texts ----

bool CorvanaXMLImport::readMediaTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                      QList<OV_ImportError> &errors)
{
    // The readers called below use articles.first() without a test of their own, so the empty list
    // has to be refused here.
    if (articles.isEmpty())
        return false;
    try {
        // Cleared before anything can throw, so that features of the previous item cannot end up
        // in the texts of this one.
        m_featureTexts.clear();
        readHeadingsOrShortTexts(articles.first(), item, QStringLiteral("UEBERSCHRIFT"), errors);
        readHeadingsOrShortTexts(articles.first(), item, QStringLiteral("KURZTEXT"), errors);
        // Must come before readLongTexts and readWebTexts, which take the features from this
        // member and not from the document.
        m_featureTexts = readFeatureTexts(item, errors);
        readLongTexts(item, articles, errors);
        readCatalogTexts(item, articles, errors);
        readMarketingTexts(item, articles, errors);
        readWebTexts(item, articles, errors);
        // The readers called above catch standard exceptions themselves and append them to the
        // errors, so true means that the sequence ran through, not that every text was filed.
        return true;
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("MedienTexte"), articles.first().ean()));
        return false;
    }
}

// Gives a package article its headings and short texts only; the remaining text kinds are written
// to the first article by readMediaTexts.
bool CorvanaXMLImport::readPackageMediaTexts(int index, const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                             QList<OV_ImportError> &errors)
{
    // Index 0 is refused because it is the base article, which readMediaTexts fills. With three
    // articles the valid indexes are 1 and 2.
    if (index < 1 || index >= articles.size())
        return false;
    try {
        readHeadingsOrShortTexts(articles[index], item, QStringLiteral("UEBERSCHRIFT"), errors);
        readHeadingsOrShortTexts(articles[index], item, QStringLiteral("KURZTEXT"), errors);
        return true;
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("MedienTexte"), articles.at(index).ean()));
        return false;
    }
}

// Headings and short texts come from the same ItemzName elements. The field argument decides which
// column is filled and which element names an error report mentions, not what is read.
void CorvanaXMLImport::readHeadingsOrShortTexts(Orvelo_Artikel &target, const QDomElement &item, const QString &field,
                                                QList<OV_ImportError> &errors)
{
    const QString reportField = field == QLatin1String("UEBERSCHRIFT") ? QStringLiteral("ItemText1Orvs/ItemText2Orvs")
                                                                        : QStringLiteral("ItemShortTextOrvs");
    try {
        // The language is handed on without a test here, unlike in the readers that call
        // isAcceptedLanguage before they file a text.
        for (const QDomElement &name : textElements(item, QStringLiteral("ItemzNames"), QStringLiteral("ItemzName")))
            fileTextEntry(target, "MedienTextGroup", field, cleanText(partnerText(name)), corvanatexts::locale(name),
                          m_itemEan, true, errors);
    } catch (const std::exception &e) {
        errors.append(caughtError(e, reportField, target.ean()));
    }
}

// Builds a map from language to feature number to text. The number is kept as the key, so a gap in
// the delivered features stays visible: features 1 and 3 are stored under 1 and 3. If reading
// fails part of the way, the features collected so far are still returned.
CorvanaXMLImport::FeatureTexts CorvanaXMLImport::readFeatureTexts(const QDomElement &item,
                                                                  QList<OV_ImportError> &errors) const
{
    FeatureTexts texts;
    try {
        for (int n = 1; n <= corvanatexts::featureCount; ++n) {
            const QString name = corvanatexts::featureName(n);
            for (const QDomElement &element : textElements(item, name + QLatin1Char('s'), name)) {
                const QString language = corvanatexts::locale(element);
                // A second element with the same number and language replaces the first. Texts
                // that are empty after cleaning are stored too, so readers of the map have to
                // expect empty values.
                if (isAcceptedLanguage(language))
                    texts[language].insert(n, cleanText(partnerText(element)));
            }
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemzFeature"), QString()));
    }
    return texts;
}

// Builds LANGTEXT and LANGTEXTGETRENNT from the features, or from the item descriptions when there
// are no features. The choice holds for the whole item: with features in DE alone, an EN
// description is not used for these two fields.
void CorvanaXMLImport::readLongTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                     QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    try {
        if (m_featureTexts.isEmpty()) {
            readDescriptionLongTexts(item, articles, errors);
            return;
        }
        for (auto it = m_featureTexts.cbegin(); it != m_featureTexts.cend(); ++it) {
            if (it.key().isEmpty() || it.value().isEmpty())
                continue;
            QString longText;
            QString separated;
            // Counting through the numbers gives the texts in feature order and passes over
            // missing and empty ones.
            for (int n = 1; n <= corvanatexts::featureCount; ++n) {
                const QString feature = it.value().value(n);
                if (feature.isEmpty())
                    continue;
                // Both forms are built side by side, whether or not the partner ended the feature
                // with a period. "Rot." and "Blau" give "Rot.Blau." for the long text and
                // "Rot·Blau·" for the separated one.
                const bool period = feature.endsWith(QLatin1Char('.'));
                longText += period ? feature : feature + QLatin1Char('.');
                separated += (period ? feature.chopped(1) : feature) + corvanatexts::middleDot;
            }
            longText = cleanText(longText);
            separated = cleanText(separated);
            // The loop leaves a separator after the last feature. Taking it off turns "Rot·Blau·"
            // into "Rot·Blau".
            if (separated.endsWith(corvanatexts::middleDot))
                separated.chop(1);
            // The sentences were joined without blanks, so they are spaced only now: "Rot.Blau."
            // becomes "Rot. Blau."
            if (!longText.isEmpty() && !separated.isEmpty())
                longText = corvanatexts::spacedPeriods(longText);
            fileTextEntry(base, "MedienTextGroup", QStringLiteral("LANGTEXT"), longText, it.key(), base.ean(), false,
                          errors);
            fileTextEntry(base, "MedienTextGroup", QStringLiteral("LANGTEXTGETRENNT"), separated, it.key(), base.ean(),
                          false, errors);
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemzFeature"), base.ean()));
    }
}

// Has no try block of its own; an exception goes up to the handler in readLongTexts. Every
// accepted, non-empty description files its own pair of texts, so two descriptions in one language
// are not merged here, while readCatalogTexts does merge them.
void CorvanaXMLImport::readDescriptionLongTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                                QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    for (const QDomElement &element :
         textElements(item, QStringLiteral("ItemDescriptions"), QStringLiteral("ItemDescription"))) {
        const QString language = corvanatexts::locale(element);
        if (!isAcceptedLanguage(language))
            continue;
        const QString text = cleanText(partnerText(element));
        if (text.isEmpty())
            continue;
        // Both forms start from the same cleaned text. "A.B." gives "A. B." as the long text and,
        // with the final separator removed, "A·B" as the separated one.
        const QString longText = corvanatexts::spacedPeriods(text);
        QString separated = text;
        separated.replace(QLatin1Char('.'), corvanatexts::middleDot);
        if (separated.endsWith(corvanatexts::middleDot))
            separated.chop(1);
        if (longText.isEmpty() && separated.isEmpty())
            continue;
        fileTextEntry(base, "MedienTextGroup", QStringLiteral("LANGTEXT"), longText, language, base.ean(), false,
                      errors);
        fileTextEntry(base, "MedienTextGroup", QStringLiteral("LANGTEXTGETRENNT"), separated, language, base.ean(),
                      false, errors);
    }
}

// Ends the text with a period and puts a blank after each period that lacks one, then adds a
// closing blank. "Rot.Blau" becomes "Rot. Blau. ". readCatalogTexts relies on the closing blank,
// because it appends the item description directly behind this text. Empty input stays empty and
// gets neither period nor blank.
QString CorvanaXMLImport::completeSentences(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString complete = text;
    if (!complete.endsWith(QLatin1Char('.')))
        complete += QLatin1Char('.');
    QString spaced;
    spaced.reserve(complete.size() + 8);
    for (qsizetype i = 0; i < complete.size(); ++i) {
        spaced += complete.at(i);
        // The bound check comes before the access to the next character. The last period gets no
        // blank here, as the return statement adds it.
        if (complete.at(i) == QLatin1Char('.') && i + 1 < complete.size() && complete.at(i + 1) != QLatin1Char(' '))
            spaced += QLatin1Char(' ');
    }
    return spaced + QLatin1Char(' ');
}

// Collects the text per language from two sources before anything is filed: first the description
// of the assortment range, then the item descriptions behind it. The order of the two blocks is
// the order within the finished text.
void CorvanaXMLImport::readCatalogTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                        QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    try {
        QMap<QString, QString> catalog;
        for (QDomElement assortments = item.firstChildElement(QStringLiteral("Assortments")); !assortments.isNull();
             assortments = assortments.nextSiblingElement(QStringLiteral("Assortments"))) {
            QDomElement assortment = assortments.firstChildElement(QStringLiteral("Assortment"));
            // Goes down one level at a time through the first nested Assortment until a name of
            // four characters turns up. Sibling Assortment elements on a level are not visited.
            while (!assortment.isNull()) {
                const QString name = childElementText(assortment, {QStringLiteral("AssortmentName")});
                if (name.size() == 4) {
                    for (const QDomElement &range : textElements(assortment, QStringLiteral("AssortmentRangeDescriptions"),
                                                                 QStringLiteral("AssortmentRangeDescription"))) {
                        const QString text = completeSentences(cleanText(partnerText(range)));
                        const QString language = corvanatexts::locale(range);
                        // Replaces instead of appending: if several Assortments elements supply
                        // the same language, the last one read stays.
                        if (isAcceptedLanguage(language))
                            catalog.insert(language, text);
                    }
                    // The search ends at the first four-character name, even if that level had no
                    // description in an accepted language.
                    break;
                }
                // firstChildElement on a null element returns a null element again, so a missing
                // level simply ends the loop.
                assortment = assortment.firstChildElement(QStringLiteral("Assortments"))
                                 .firstChildElement(QStringLiteral("Assortment"));
            }
        }
        for (const QDomElement &element :
             textElements(item, QStringLiteral("ItemDescriptions"), QStringLiteral("ItemDescription"))) {
            const QString language = corvanatexts::locale(element);
            // The index operator creates an empty entry when the language had no range text, so a
            // language with nothing but a description gets a catalogue text as well.
            if (isAcceptedLanguage(language))
                catalog[language] += cleanText(partnerText(element));
        }
        // Filing waits until both sources are read, which gives one entry per language.
        for (auto it = catalog.cbegin(); it != catalog.cend(); ++it)
            fileTextEntry(base, "MedienTextGroup", QStringLiteral("KATALOGTEXT"), it.value(), it.key(), base.ean(),
                          true, errors);
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemDescription"), base.ean()));
    }
}

// Replaces line feeds so that the text becomes a single line. "a\nb" and "a \nb" both give "a b",
// because a blank before the line feed is reused. Each pass removes one line feed, so the loop
// comes to an end.
QString CorvanaXMLImport::joinLines(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString joined = text;
    for (qsizetype at = joined.indexOf(QLatin1Char('\n')); at >= 0; at = joined.indexOf(QLatin1Char('\n'))) {
        // A line feed at position 0 has no character before it. The null QChar then leads to the
        // last branch, which puts a blank there.
        const QChar before = at > 0 ? joined.at(at - 1) : QChar();
        if (before == QLatin1Char(' '))
            joined.remove(at, 1);
        else if (before == QLatin1Char('\r'))
            joined.remove(at - 1, 2);
        else
            joined[at] = QLatin1Char(' ');
    }
    return joined;
}

// Checks each text first and files it afterwards. The conversion check sees the text with its
// lines joined, while the length check and the stored value use the text as delivered, line breaks
// included.
void CorvanaXMLImport::readMarketingTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                          QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    try {
        for (const QDomElement &element : textElements(item, QStringLiteral("ItemDetailedDescriptions"),
                                                       QStringLiteral("ItemDetailedDescription"))) {
            const QString text = partnerText(element);
            // A scratch row that serves the two checks and is never added to the article. If it
            // cannot be created, the whole method ends.
            std::unique_ptr<OrveloItem> check = corvanatexts::newRow("MedienTextGroup");
            if (!check)
                return;
            // Only the success of the conversion matters here; the converted value and the field
            // number are not used afterwards.
            QVariant value;
            int fieldId = 0;
            // A text the store does not take is left out: as delivered it
            // would fail the run's whole write on a strict server.
            const bool fits = convertFieldValue(joinLines(text), value, fieldId, *check,
                                                QStringLiteral("MARKETINGTEXT"), base.ean(), errors)
                              && fitsTextStore(*check, QStringLiteral("MARKETINGTEXT"), text, base.ean(), errors);
            // The language is tested after the text, so a text in a language that is not accepted
            // still passes through both checks.
            const QString language = corvanatexts::locale(element);
            if (!fits || !isAcceptedLanguage(language))
                continue;
            std::unique_ptr<OrveloItem> entry = corvanatexts::newRow("MedienTextGroup");
            // As delivered: the shop preview sanitises what it shows.
            entry->setValue(QStringLiteral("MARKETINGTEXT"), text);
            // The entry joins the article only once its language is set; otherwise it is dropped
            // at the end of this iteration.
            if (setEntryLanguage(*entry, QStringLiteral("SPRACHE"), language, base.ean(), errors))
                base.addToListSequenced(entry->dataDefNo(), entry.get());
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemDetailedDescription"), base.ean()));
    }
}

// Builds a small HTML fragment per language from the item name and the features. It reads
// m_featureTexts, so readFeatureTexts must have run for the same item.
void CorvanaXMLImport::readWebTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                    QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    try {
        QMap<QString, QString> names;
        for (const QDomElement &name : textElements(item, QStringLiteral("ItemzNames"), QStringLiteral("ItemzName"))) {
            const QString language = corvanatexts::locale(name);
            // The first name of a language is kept, while readFeatureTexts keeps the last text. An
            // empty first name also holds its place.
            if (isAcceptedLanguage(language) && !names.contains(language))
                names.insert(language, cleanText(partnerText(name)));
        }
        if (names.isEmpty() && m_featureTexts.isEmpty())
            return;
        // The source with more languages decides which ones are filed; on a tie it is the names.
        // With names in DE and EN and features in DE, EN and FR, three texts are filed, the FR one
        // without a heading. With a name in DE only and features in EN only, just DE is filed.
        const bool featuresDrive = m_featureTexts.size() > names.size();
        const QStringList languages = featuresDrive ? m_featureTexts.keys() : names.keys();
        for (const QString &language : languages) {
            // The partner's texts are escaped before they join the markup.
            const QString name = names.value(language).toHtmlEscaped();
            QString html;
            // When the names decide, the heading is written even for an empty name. When the
            // features decide, it is left out for a language without a name, which avoids an empty
            // paragraph above the list.
            if (!featuresDrive || !name.isEmpty())
                html += QStringLiteral("<p><i><strong>") + name + QStringLiteral("</strong></i></p>");
            // A language without features yields an empty map, and the list markup is then left
            // out altogether.
            const QMap<int, QString> features = m_featureTexts.value(language);
            if (!features.isEmpty()) {
                html += QStringLiteral("<ul>");
                const int count = qMin(int(features.size()), corvanatexts::featureCount);
                for (int n = 1; n <= count; ++n)
                    html += QStringLiteral("<li><i><em>") + cleanText(features.value(n)).toHtmlEscaped()
                            + QStringLiteral("</em></i></li>");
                html += QStringLiteral("</ul>");
            }
            fileTextEntry(base, "MedienTextGroup", QStringLiteral("WEBTEXT"), html, language, base.ean(), true, errors);
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("SeoText"), base.ean()));
    }
}

// ---- keywords and key values ----

bool CorvanaXMLImport::readKeywords(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                    QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return false;
    try {
        readKeywordList(item, QStringLiteral("ItemKeywords"), QStringLiteral("ItemKeyword"), articles, errors);
        // readKeywordList catches standard exceptions itself, so true can be returned although
        // errors were added.
        return true;
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemKeywords"), articles.first().ean()));
        return false;
    }
}

// Files each element either as one keyword or split at a separator, which is worked out per
// element from the text itself.
void CorvanaXMLImport::readKeywordList(const QDomElement &item, const QString &listName, const QString &textName,
                                       QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    // A separator counts only between letters, blanks or pipes, so the comma in "1,5" is not taken
    // for one. Inside the brackets the pipe is an ordinary character, not an alternative.
    static const QRegularExpression semicolons(QStringLiteral("[a-zA-Z| ];[ |a-zA-Z]"));
    static const QRegularExpression commas(QStringLiteral("[a-zA-Z| ],[ |a-zA-Z]"));
    // Captures by reference, so problems found here go straight into the caller's error list. A
    // row whose language is not accepted or cannot be set is dropped.
    const auto fileKeyword = [&](const QString &keyword, const QString &language) {
        std::unique_ptr<OrveloItem> row = corvanatexts::newRow("KeyWord");
        if (!row)
            return;
        QVariant value;
        int fieldId = 0;
        if (convertFieldValue(keyword, value, fieldId, *row, QStringLiteral("KeyWord"), base.ean(), errors))
            row->setValue(fieldId, value);
        if (isAcceptedLanguage(language)
            && setEntryLanguage(*row, QStringLiteral("LanguageId"), language, base.ean(), errors))
            base.addToListSequenced(row->dataDefNo(), row.get());
    };
    try {
        for (const QDomElement &element : textElements(item, listName, textName)) {
            const QString text = partnerText(element);
            if (text.isEmpty())
                continue;
            const QString language = corvanatexts::locale(element);
            // Overlapping matches count, as QString::count does.
            const qsizetype semicolonCount = text.count(semicolons);
            const qsizetype commaCount = text.count(commas);
            // Semicolons win as soon as they outnumber the commas, so "A;B" is split. Commas need
            // at least three matches, since they also occur in ordinary sentences: "Rot, Blau,
            // Gelb" has two and stays whole. On a tie the separator stays null and the text is not
            // split.
            QChar separator;
            if (semicolonCount > commaCount)
                separator = QLatin1Char(';');
            else if (semicolonCount < commaCount && commaCount >= 3)
                separator = QLatin1Char(',');
            // An unsplit text is filed as a single keyword with a limit of 35, against 100 for the
            // parts of a split one.
            if (separator.isNull()) {
                fileKeyword(OV_TextLength::leftCharacters(text, 35), language);
                continue;
            }
            // Starts anew for each element, so duplicates are removed within one text but not
            // across elements or languages.
            QStringList seen;
            for (const QString &part : text.split(separator, Qt::KeepEmptyParts)) {
                QString keyword = cleanText(part);
                // Tested after cleaning, so that parts holding nothing usable are dropped along
                // with the empty ones the split keeps.
                if (keyword.isEmpty())
                    continue;
                // Shortened before the duplicate test, so two keywords that differ only after the
                // cut count as one.
                keyword = OV_TextLength::leftCharacters(keyword, 100);
                if (seen.contains(keyword))
                    continue;
                fileKeyword(keyword, language);
                seen.append(keyword);
            }
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, textName, base.ean()));
    }
}

// Files the features a second time, as KeyValues rows. It reads them from the document again and
// so does not depend on readMediaTexts or m_featureTexts.
bool CorvanaXMLImport::readUspKeyValues(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                        QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return false;
    try {
        for (int n = 1; n <= corvanatexts::featureCount; ++n) {
            const QString name = corvanatexts::featureName(n);
            readFeatureKeyValues(item, name + QLatin1Char('s'), name, QStringLiteral("Value1"), n, articles, errors);
        }
        return true;
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemzFeatures"), articles.first().ean()));
        return false;
    }
}

// Returns true on every path, even after a caught exception; failures show up only in the error
// list.
bool CorvanaXMLImport::readFeatureKeyValues(const QDomElement &item, const QString &listName, const QString &textName,
                                            const QString &valueField, int number, QList<Orvelo_Artikel> &articles,
                                            QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    try {
        for (const QDomElement &element : textElements(item, listName, textName)) {
            std::unique_ptr<OrveloItem> row = corvanatexts::newRow("KeyValues");
            if (!row)
                return true;
            QVariant value;
            int fieldId = 0;
            if (convertFieldValue(cleanText(partnerText(element)), value, fieldId, *row, valueField, base.ean(), errors))
                row->setValue(fieldId, value);
            const QString language = corvanatexts::locale(element);
            // The row is filled before this test, but it reaches the article only at the end of
            // the loop body, so leaving here discards it.
            if (!isAcceptedLanguage(language))
                continue;
            // The key joins language and number: the third feature in DE gets "USP_DE_3".
            row->setValue(QStringLiteral("Key"),
                          QString(QStringLiteral("USP_") + language + QLatin1Char('_') + QString::number(number)));
            // The same constant for every row; the language of the text is found in the key alone.
            row->setValue(QStringLiteral("LanguageId"), 1);
            base.addToListSequenced(row->dataDefNo(), row.get());
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, textName, base.ean()));
    }
    return true;
}

// Shared by the marketing messages and the label descriptions, which differ in the elements read
// and in the key prefix. Like readFeatureKeyValues it returns true on every path.
bool CorvanaXMLImport::readGs1Descriptions(const QDomElement &item, const QString &listName, const QString &textName,
                                           const QString &prefix, QList<Orvelo_Artikel> &articles,
                                           QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return true;
    Orvelo_Artikel &base = articles.first();
    try {
        // The settings are looked up by the name of the text element. Without languages for that
        // name nothing is filed, and this is not an error.
        const QStringList languages = m_mapping->gs1DefaultData.value(textName);
        if (languages.isEmpty())
            return true;
        for (const QDomElement &element : textElements(item, listName, textName)) {
            QString text = cleanText(partnerText(element));
            // The limit applies to the cleaned text, so characters removed by the cleaning do not
            // use it up.
            text = OV_TextLength::leftCharacters(text, 4000);
            const QString language = corvanatexts::locale(element);
            // A language must be both configured for this element and accepted by the import. The
            // locale is in upper case at this point, so the configured languages have to be as
            // well.
            if (!languages.contains(language) || !isAcceptedLanguage(language))
                continue;
            std::unique_ptr<OrveloItem> row = corvanatexts::newRow("KeyValues");
            if (!row)
                return true;
            row->setValue(QStringLiteral("Value1"), text);
            row->setValue(QStringLiteral("Key"), QString(prefix + language));
            row->setValue(QStringLiteral("LanguageId"), 1);
            base.addToListSequenced(row->dataDefNo(), row.get());
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, listName, base.ean()));
    }
    return true;
}

// Reads the same ItemDescription elements that also feed the catalogue texts. A DE text is filed
// under "tradeItemMarketingMessage_DE".
bool CorvanaXMLImport::readMarketingMessages(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                             QList<OV_ImportError> &errors)
{
    return readGs1Descriptions(item, QStringLiteral("ItemDescriptions"), QStringLiteral("ItemDescription"),
                               QStringLiteral("tradeItemMarketingMessage_"), articles, errors);
}

// A DE text is filed under "labelDescription_DE", provided the settings list DE for
// ItemGS1LabelDescription.
bool CorvanaXMLImport::readLabelDescriptions(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                             QList<OV_ImportError> &errors)
{
    return readGs1Descriptions(item, QStringLiteral("ItemGS1LabelDescriptions"),
                               QStringLiteral("ItemGS1LabelDescription"), QStringLiteral("labelDescription_"),
                               articles, errors);
}
