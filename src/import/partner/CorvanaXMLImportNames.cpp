// Names and short texts of a partner item: ArtikelTextGroup entries per
// language, the article's TEXT1 chosen by language rank, and the language
// rule the text readers share.
#include "import/partner/CorvanaXMLImport.h"

#include "core/OV_TextLength.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"

#include <QCoreApplication>
#include <QDomElement>

#include <exception>
#include <memory>

namespace {
namespace corvananames {

const QString textGroup = QStringLiteral("ArtikelTextGroup");

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// The caller owns the entry and has to test for null.
std::unique_ptr<OrveloItem> newEntry(const QString &dataDefId)
{
    return std::unique_ptr<OrveloItem>(OV_DataObjectManager::instance()->createItem(dataDefId));
}

// The comparison is exact: the ranks must hold upper-case codes, since the callers pass the locale
// attribute in upper case.
bool rankedLanguage(const QMap<int, QString> &ranks, const QString &upperCode)
{
    for (const QString &language : ranks)
        if (language == upperCode)
            return true;
    return false;
}

QList<QDomElement> childrenNamed(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
        children.append(child);
    return children;
}

// The characters first..last (1-based) of text.
QString characters(const QString &text, int first, int last)
{
    // Positions past the end shorten the result: 36 to 70 of a text with 50 characters gives the
    // last 15, and of one with 35 characters an empty text.
    if (first < 1 || last < first || text.size() < first)
        return QString(QLatin1String(""));
    return text.mid(first - 1, last - first + 1);
}

} // namespace corvananames
} // namespace

// Reads nothing but a CDATA section that is the element's first child. Plain text, or CDATA behind
// another node, counts as empty, and the text readers then skip the element.
QString CorvanaXMLImport::partnerText(const QDomElement &textElement)
{
    const QDomNode first = textElement.firstChild();
    return first.isCDATASection() ? first.toCDATASection().data() : QString(QLatin1String(""));
}

// Collects the text elements in document order, from all lists of that name or, with
// firstListOnly, from the first list alone. A missing list gives an empty result.
QList<QDomElement> CorvanaXMLImport::textElements(const QDomElement &item, const QString &list, const QString &text,
                                                  bool firstListOnly)
{
    QList<QDomElement> found;
    // With firstListOnly the step yields a null element, which ends the loop after one list.
    for (QDomElement parent = item.firstChildElement(list); !parent.isNull();
         parent = firstListOnly ? QDomElement() : parent.nextSiblingElement(list)) {
        for (QDomElement child = parent.firstChildElement(text); !child.isNull();
             child = child.nextSiblingElement(text))
            found.append(child);
    }
    return found;
}

// False means the entry has no language and must not be filed; an empty code is refused without an
// error of its own here.
bool CorvanaXMLImport::setEntryLanguage(OrveloItem &entry, const QString &languageField, const QString &upperCode,
                                        const QString &ean, QList<OV_ImportError> &errors)
{
    QVariant value;
    int fieldId = 0;
    if (upperCode.isEmpty() || !convertFieldValue(upperCode, value, fieldId, entry, languageField, ean, errors))
        return false;
    entry.setValue(fieldId, value);
    return true;
}

OV_ImportError CorvanaXMLImport::caughtError(const std::exception &e, const QString &field, const QString &ean) const
{
    return itemError(17, exceptionText(e), field, ean, QString(), true);
}

bool CorvanaXMLImport::fitsTextStore(const OrveloItem &entry, const QString &field, const QString &text,
                                     const QString &ean, QList<OV_ImportError> &errors) const
{
    // A group entry's texts are stored as rows of its "Text" field.
    const int length = entry.dataDef().fieldLength(QStringLiteral("Text"));
    // The text is measured after conversion, as fileTextEntry passes the converted value. A text
    // that is too long is reported and left out, not shortened.
    if (!OV_TextLength::exceeds(text, length))
        return true;
    errors.append(itemError(17,
                            corvananames::tr("Maximum of \"%1\" characters exceeded! String  \"%2\" is too long")
                                .arg(QString::number(length), text),
                            field, ean, QString(), true));
    return false;
}

// Builds one entry with a text and its language and adds it to the target. True means that the
// entry was filed, not that its text was accepted: a text that fails the conversion or the length
// check is left unset while the entry still goes in with its language.
bool CorvanaXMLImport::fileTextEntry(Orvelo_Artikel &target, const char *dataDefId, const QString &field,
                                     const QString &text, const QString &upperCode, const QString &ean,
                                     bool checkLanguage, QList<OV_ImportError> &errors)
{
    std::unique_ptr<OrveloItem> entry = corvananames::newEntry(QLatin1String(dataDefId));
    if (!entry)
        return false;
    QVariant value;
    int fieldId = 0;
    if (convertFieldValue(text, value, fieldId, *entry, field, ean, errors)
        && fitsTextStore(*entry, field, value.toString(), ean, errors))
        entry->setValue(fieldId, value);
    // Checked after the text, so conversion and length errors are reported even for a language
    // that is not accepted and whose entry is dropped.
    if (checkLanguage && !isAcceptedLanguage(upperCode))
        return false;
    if (!setEntryLanguage(*entry, QStringLiteral("SPRACHE"), upperCode, ean, errors))
        return false;
    target.addToListSequenced(entry->dataDefNo(), entry.get());
    return true;
}

// Files the texts of one list for the base article. The result tells whether an entry in a ranked
// language was filed, and readNames uses it to choose between the partner's own texts and the
// short descriptions. A negative maxLength means no cut.
bool CorvanaXMLImport::readArticleTexts(const QDomElement &list, const QString &textName, const QString &field,
                                        Orvelo_Artikel &target, int maxLength, QList<OV_ImportError> &errors)
{
    bool ranked = false;
    try {
        const QList<QDomElement> elements = corvananames::childrenNamed(list, textName);
        for (const QDomElement &element : elements) {
            QString text = partnerText(element);
            // The cut comes before cleanText, so characters that cleanText removes still count
            // towards maxLength.
            if (maxLength >= 0)
                text = OV_TextLength::leftCharacters(text, maxLength);
            text = cleanText(text);
            if (text.isEmpty())
                continue;
            const QString language = element.attribute(QStringLiteral("locale")).toUpper();
            const bool inRanks = corvananames::rankedLanguage(m_mapping->text1LanguagesPriorityMapping, language);
            // fileTextEntry stands first in the condition because entries in unranked languages
            // must be filed too; only the result depends on the rank.
            if (fileTextEntry(target, "ArtikelTextGroup", field, text, language, m_itemEan, true, errors) && inRanks)
                ranked = true;
            // Remembered even if the entry was not filed, as this text is meant for the article's
            // own TEXT1 field, which chooseText1 sets later.
            if (inRanks && field == QLatin1String("TEXT1") && !m_itemEan.isEmpty())
                rememberText1(text, language, m_itemEan, errors);
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, textName, m_itemEan));
    }
    return ranked;
}

// The first ranked TEXT1 of a language, as the article field takes it.
void CorvanaXMLImport::rememberText1(const QString &text, const QString &language, const QString &ean,
                                     QList<OV_ImportError> &errors)
{
    // Converted against the article's TEXT1 field, not the group entry's, because chooseText1
    // writes the text there.
    const std::unique_ptr<OrveloItem> scratch = corvananames::newEntry(QStringLiteral("article"));
    QVariant value;
    int fieldId = 0;
    // The first text that converts wins for its language. The conversion runs before that test, so
    // errors in later texts of the same language are reported as well.
    if (scratch && convertFieldValue(text, value, fieldId, *scratch, QStringLiteral("TEXT1"), ean, errors)
        && !m_text1ByLanguage.contains(language))
        m_text1ByLanguage.insert(language, value.toString());
}

// The package counterpart of readArticleTexts, with a different meaning of the result: true says
// that the list has elements of that name, even if all of them are empty or refused. It does not
// feed m_text1ByLanguage, since chooseText1 serves the base article alone.
bool CorvanaXMLImport::readPackageArticleTexts(const QDomElement &list, const QString &textName, const QString &field,
                                               Orvelo_Artikel &target, int maxLength, const QString &targetEan,
                                               QList<OV_ImportError> &errors)
{
    bool any = false;
    try {
        const QList<QDomElement> elements = corvananames::childrenNamed(list, textName);
        any = !elements.isEmpty();
        for (const QDomElement &element : elements) {
            QString text = partnerText(element);
            if (maxLength >= 0)
                text = OV_TextLength::leftCharacters(text, maxLength);
            text = cleanText(text);
            if (text.isEmpty())
                continue;
            fileTextEntry(target, "ArtikelTextGroup", field, text,
                          element.attribute(QStringLiteral("locale")).toUpper(), m_itemEan, true, errors);
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, textName, targetEan));
    }
    return any;
}

// Files a slice of the short description for the base article. readNames calls it twice, with
// characters 1 to 35 for TEXT1 and 36 to 70 for TEXT2, so one description fills both fields.
void CorvanaXMLImport::readShortMaterialTexts(const QDomElement &list, const QString &textName, const QString &field,
                                              int first, int last, QList<Orvelo_Artikel> &articles, int maxLength,
                                              QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return;
    Orvelo_Artikel &base = articles.first();
    const QString ean = base.ean();
    try {
        const QList<QDomElement> elements = corvananames::childrenNamed(list, textName);
        for (const QDomElement &element : elements) {
            // The slice is taken from the partner's raw text, before capitalizeWords closes up
            // spaces; positions therefore count the original characters. A word cut at the border
            // starts TEXT2 with a capital letter.
            QString text = corvananames::characters(partnerText(element), first, last);
            if (maxLength >= 0)
                text = OV_TextLength::leftCharacters(text, maxLength);
            text = cleanText(capitalizeWords(text));
            if (text.isEmpty())
                continue;
            const QString language = element.attribute(QStringLiteral("locale")).toUpper();
            fileTextEntry(base, "ArtikelTextGroup", field, text, language, ean, true, errors);
            // The TEXT1 slices also compete for the article's own field, by the same language
            // ranks as in readArticleTexts.
            if (field == QLatin1String("TEXT1")
                && corvananames::rankedLanguage(m_mapping->text1LanguagesPriorityMapping, language))
                rememberText1(text, language, ean, errors);
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, textName, ean));
    }
}

// Same slicing for the article at index, without remembering TEXT1. An index outside the list is
// ignored without an error, and it also guards the first() below against an empty list.
void CorvanaXMLImport::readPackageShortMaterialTexts(int index, const QDomElement &list, const QString &textName,
                                                     const QString &field, int first, int last,
                                                     QList<Orvelo_Artikel> &articles, int maxLength,
                                                     QList<OV_ImportError> &errors)
{
    if (index < 0 || index >= articles.size())
        return;
    const QString baseEan = articles.first().ean();
    try {
        const QList<QDomElement> elements = corvananames::childrenNamed(list, textName);
        for (const QDomElement &element : elements) {
            QString text = corvananames::characters(partnerText(element), first, last);
            if (maxLength >= 0)
                text = OV_TextLength::leftCharacters(text, maxLength);
            text = cleanText(capitalizeWords(text));
            if (text.isEmpty())
                continue;
            fileTextEntry(articles[index], "ArtikelTextGroup", field, text,
                          element.attribute(QStringLiteral("locale")).toUpper(), baseEan, true, errors);
        }
    } catch (const std::exception &e) {
        errors.append(caughtError(e, textName, articles.at(index).ean()));
    }
}

QString CorvanaXMLImport::capitalizeWords(const QString &text)
{
    // Skipping empty parts guarantees at least one character per word for the access below. It
    // also folds runs of spaces: "ROTE  ROSE" becomes "Rote Rose".
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        word = word.toLower();
        word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

// Reads names and texts for one article, index 0 being the base. They are first tried on a scratch
// article, and the target gets the scratch entries only if ItemText1Orvs delivers; otherwise the
// short descriptions take over. The callers check the index and catch exceptions.
bool CorvanaXMLImport::readNames(const QDomElement &item, QList<Orvelo_Artikel> &articles, int index,
                                 QList<OV_ImportError> &errors)
{
    // The texts belong to one item, so leftovers from the item before must not reach chooseText1.
    m_text1ByLanguage.clear();
    Orvelo_Artikel &target = articles[index];
    const bool package = index > 0;
    const QString targetEan = target.ean();
    Orvelo_Artikel scratch;
    // Hides the difference between base and package readers. A missing list counts as false, just
    // like a list without usable texts.
    const auto read = [&](const char *listName, const char *textName, const char *field, Orvelo_Artikel &to,
                          int maxLength) {
        const QDomElement list = item.firstChildElement(QLatin1String(listName));
        if (list.isNull())
            return false;
        return package ? readPackageArticleTexts(list, QLatin1String(textName), QLatin1String(field), to, maxLength,
                                                 targetEan, errors)
                       : readArticleTexts(list, QLatin1String(textName), QLatin1String(field), to, maxLength, errors);
    };
    // The name goes to the scratch article, cut to 100 characters, since it is not yet known
    // whether the target takes these entries or the fallback.
    read("ItemzNames", "ItemzName", "ARTIKELNAME", scratch, 100);
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const int groupNo = manager->dataDefNo(corvananames::textGroup);
    // For the base this needs a filed text in a ranked language, for a package just one
    // ItemText1Orv element.
    if (read("ItemText1Orvs", "ItemText1Orv", "TEXT1", scratch, -1)) {
        read("ItemText2Orvs", "ItemText2Orv", "TEXT2", scratch, -1);
        for (OV_GroupItem *entry : scratch.groupList(groupNo))
            target.addToListSequenced(groupNo, entry);
    } else {
        // The scratch entries are not used on this path, so the names are read again, this time
        // into the target.
        read("ItemzNames", "ItemzName", "ARTIKELNAME", target, 100);
        const QDomElement list = item.firstChildElement(QStringLiteral("ItemShortMatDescs"));
        if (!list.isNull()) {
            const QString textName = QStringLiteral("ItemShortMatDesc");
            if (package) {
                readPackageShortMaterialTexts(index, list, textName, QStringLiteral("TEXT1"), 1, 35, articles, -1, errors);
                readPackageShortMaterialTexts(index, list, textName, QStringLiteral("TEXT2"), 36, 70, articles, -1,
                                              errors);
            } else {
                readShortMaterialTexts(list, textName, QStringLiteral("TEXT1"), 1, 35, articles, -1, errors);
                readShortMaterialTexts(list, textName, QStringLiteral("TEXT2"), 36, 70, articles, -1, errors);
            }
        }
    }
    // Only the base article gets its TEXT1 field by rank; for packages the map is emptied.
    if (package)
        m_text1ByLanguage.clear();
    else
        chooseText1(articles.first(), errors);
    // Runs after both paths have filled the group, so that entries from either one get the copy.
    // Entries without TEXT1 keep their value.
    for (OV_GroupItem *entry : articles[index].groupList(groupNo)) {
        const QString text1 = entry->value(QStringLiteral("TEXT1")).toString();
        if (!text1.isEmpty())
            entry->setValue(QStringLiteral("FUNKTIONSBEZEICHNUNG"), text1);
    }
    return true;
}

// Sets the article's TEXT1 from the best ranked language that has a remembered text. With ranks 1
// for DE and 2 for EN and only EN remembered, EN is taken. If nothing fits, the field stays as it
// is.
void CorvanaXMLImport::chooseText1(Orvelo_Artikel &base, QList<OV_ImportError> &errors)
{
    const QMap<int, QString> &ranks = m_mapping->text1LanguagesPriorityMapping;
    if (ranks.isEmpty() || m_text1ByLanguage.isEmpty())
        return;
    const std::unique_ptr<OrveloItem> scratch = corvananames::newEntry(QStringLiteral("article"));
    if (!scratch)
        return;
    // Ascending ranks; integers that are no rank are passed over.
    for (auto it = ranks.cbegin(); it != ranks.cend(); ++it) {
        const QString text = m_text1ByLanguage.value(it.value());
        if (text.isEmpty())
            continue;
        QVariant value;
        int fieldId = 0;
        // A refused text does not end the search; the next rank is tried.
        if (convertFieldValue(text, value, fieldId, *scratch, QStringLiteral("TEXT1"), base.ean(), errors)) {
            base.setValue(QStringLiteral("TEXT1"), value);
            return;
        }
    }
}

bool CorvanaXMLImport::readItemNames(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                     QList<OV_ImportError> &errors)
{
    if (articles.isEmpty())
        return false;
    try {
        return readNames(item, articles, 0, errors);
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemzName"), articles.first().ean()));
        return false;
    }
}

// For package articles only: index 0 is refused, because the base goes through the overload
// without an index.
bool CorvanaXMLImport::readItemNames(const QDomElement &item, QList<Orvelo_Artikel> &articles, int index,
                                     QList<OV_ImportError> &errors)
{
    if (index < 1 || index >= articles.size())
        return false;
    try {
        return readNames(item, articles, index, errors);
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QStringLiteral("ItemzName"), articles.at(index).ean()));
        return false;
    }
}

// Besides the availability fields this fills the packages' names and media texts, so the package
// articles must already be in the list and the base must have its availability values. With the
// base alone there is nothing to do.
bool CorvanaXMLImport::setAvailability(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                       QList<OV_ImportError> &errors)
{
    if (articles.size() < 2)
        return true;
    try {
        const bool outOfPrint = articles.first().value(QStringLiteral("VERGRIFFEN")).toBool();
        const QString from = articles.first().value(QStringLiteral("VERFUEGBARKEITBEGINN")).toString();
        const QString until = articles.first().value(QStringLiteral("VERFUEGBARKEITENDE")).toString();
        for (int i = 1; i < articles.size(); ++i) {
            Orvelo_Artikel &package = articles[i];
            package.setValue(QStringLiteral("VERGRIFFEN"), outOfPrint);
            package.setValue(QStringLiteral("VERFUEGBARKEITBEGINN"), from);
            package.setValue(QStringLiteral("VERFUEGBARKEITENDE"), until);
            // The result is not used: readItemNames turns exceptions into errors itself, and the
            // remaining packages are still handled.
            readItemNames(item, articles, i, errors);
            readPackageMediaTexts(i, item, articles, errors);
        }
        return true;
    } catch (const std::exception &e) {
        errors.append(caughtError(e, QString(), articles.first().ean()));
        return false;
    }
}
