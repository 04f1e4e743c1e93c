/*
 * Stores one text with its ids, language code and creation state in a record shared between
 * copies, and supplies the lookup tables for fields, text types and text groups. Reads go straight
 * to the record; setters detach it first. The creation state is held as text whatever form it
 * arrives in, so stateText() and stateTextOf() sit in front of the writes. The EAN and assortment
 * keys are the exception to the shared record and pass through to the base item. The tables are
 * function-local statics, and those from id to name are mostly derived by reversing their
 * counterpart.
 */
#include "core/items/Orvelo_Text.h"

#include "core/items/OV_NameTable.h"
#include "core/items/OV_UuidValue.h"

#include <QSharedData>

class Orvelo_TextData : public QSharedData
{
public:
    QUuid articleId;
    qint32 textGroupId = -1;
    qint32 languageId = -1;
    qint32 textTypeId = -1;
    QString text = QStringLiteral("");
    QString sprache = QStringLiteral("");
    QString textCreationState = QStringLiteral("UserCreated");
};

namespace {

// One more than the largest text type id: names that are no article text
// type map here, where no field is.
constexpr int kNoTextType = 399;

Orvelo_TextData *defaultTextData()
{
    // Without this lasting reference the default record would be deleted with the last text using
    // it, and a sole user would write into it in place.
    static const QExplicitlySharedDataPointer<Orvelo_TextData> record(new Orvelo_TextData);
    return record.data();
}

} // namespace

Orvelo_Text::Orvelo_Text()
    : r(defaultTextData())
{
}

Orvelo_Text::Orvelo_Text(const Orvelo_Text &other) = default;

Orvelo_Text &Orvelo_Text::operator=(const Orvelo_Text &other)
{
    r = other.r;
    return *this;
}

Orvelo_Text::~Orvelo_Text() = default;

bool Orvelo_Text::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    case FieldArticleId: r->articleId = OV_UuidValue::fromUuidOrBytes(value); return true;
    case FieldLanguageId: r->languageId = value.toInt(); return true;
    case FieldTextGroupId: r->textGroupId = value.toInt(); return true;
    case FieldTextTypeId: r->textTypeId = value.toInt(); return true;
    case FieldText: r->text = value.toString(); return true;
    // Stores the code only. The language id stays as it was, so a caller that needs both has to
    // set both.
    case FieldSprache: r->sprache = value.toString(); return true;
    case FieldTextCreationState: r->textCreationState = stateTextOf(value); return true;
    // The article's EAN and assortment for the statements by EAN.
    case FieldEanKey:
    // These live in the base item, not in the record, so operator= does not bring them along from
    // the other text.
    case FieldAssortmentKey: return OrveloItem::setValue(fieldId, value);
    default: return false;
    }
}

bool Orvelo_Text::setValue(const QString &name, const QVariant &value)
{
    // The name is looked up among the article text types, not the field names, so "Text" becomes
    // 399 and the write returns false.
    return setValue(idForName(name), value);
}

QVariant Orvelo_Text::value(int fieldId) const
{
    switch (fieldId) {
    case FieldArticleId: return r->articleId;
    case FieldLanguageId: return r->languageId;
    case FieldTextGroupId: return r->textGroupId;
    case FieldTextTypeId: return r->textTypeId;
    case FieldText: return r->text;
    case FieldTextCreationState: return r->textCreationState;
    case FieldSprache: return r->sprache;
    case FieldEanKey:
    case FieldAssortmentKey: return OrveloItem::value(fieldId);
    // Unlike the validity, usage and price records, an unknown id gives an invalid QVariant here.
    default: return QVariant();
    }
}

QVariant Orvelo_Text::value(const QString &name) const
{
    return value(idForName(name));
}

QStringList Orvelo_Text::fieldNames() const
{
    // Lists the article text type names, not the names from fieldIds(). QHash keeps no order, so
    // callers cannot rely on one.
    return articleTextTypes().keys();
}

QUuid Orvelo_Text::articleId() const { return r->articleId; }
int Orvelo_Text::languageId() const { return r->languageId; }
int Orvelo_Text::textGroupId() const { return r->textGroupId; }
int Orvelo_Text::textTypeId() const { return r->textTypeId; }
QString Orvelo_Text::text() const { return r->text; }
// The typed setters skip the switch and the QVariant conversion but follow the same rule: detach,
// then write, so that copies keep their value.
void Orvelo_Text::setArticleId(const QUuid &id) { r.detach(); r->articleId = id; }
void Orvelo_Text::setLanguageId(int id) { r.detach(); r->languageId = id; }
void Orvelo_Text::setTextGroupId(int id) { r.detach(); r->textGroupId = id; }
void Orvelo_Text::setTextTypeId(int id) { r.detach(); r->textTypeId = id; }
void Orvelo_Text::setText(const QString &text) { r.detach(); r->text = text; }
// Takes a number only; one outside 0 to 2, such as 7, is stored as "NotDefined".
void Orvelo_Text::setTextCreationState(int state) { r.detach(); r->textCreationState = stateText(state); }

// The comparison is exact and case-sensitive. It does not fully mirror stateText(): a state of 7
// is written as "NotDefined", and that text comes back as UserCreated, 1.
int Orvelo_Text::textCreationStateFromString(const QString &state)
{
    if (state == QLatin1String("AutoCreated"))
        return AutoCreated;
    if (state == QLatin1String("AutoTranslated"))
        return AutoTranslated;
    return UserCreated;
}

QString Orvelo_Text::stateText(int state)
{
    switch (state) {
    case AutoCreated: return QStringLiteral("AutoCreated");
    case UserCreated: return QStringLiteral("UserCreated");
    case AutoTranslated: return QStringLiteral("AutoTranslated");
    default: return QStringLiteral("NotDefined");
    }
}

QString Orvelo_Text::stateTextOf(const QVariant &value)
{
    // Rows read back from the texts table carry the state as its text.
    const QString text = value.toString();
    // The known texts are tried before the number, since toInt() fails on "AutoCreated" and the
    // state would end as "NotDefined".
    for (int state : {AutoCreated, UserCreated, AutoTranslated}) {
        if (text == stateText(state))
            return text;
    }
    bool isNumber = false;
    const int state = value.toInt(&isNumber);
    // A number may also come as text: "2" gives "AutoTranslated". Anything unreadable, an empty
    // variant included, becomes -1, which has no case in stateText() and so gives "NotDefined".
    return stateText(isNumber ? state : -1);
}

int Orvelo_Text::idForName(const QString &name)
{
    // For example, "BONTEXT" gives 379 and "LANGTEXT", a media text type, gives 399. The fallback
    // must stay clear of text type ids and field ids; 400 and 401 are already fields.
    return articleTextTypes().value(name, kNoTextType);
}

const QHash<QString, int> &Orvelo_Text::fieldIds()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("ArticleId"), FieldArticleId},
        {QStringLiteral("LanguageId"), FieldLanguageId},
        {QStringLiteral("TextGroupId"), FieldTextGroupId},
        {QStringLiteral("TextTypeId"), FieldTextTypeId},
        {QStringLiteral("Text"), FieldText},
        {QStringLiteral("Locked"), FieldLocked},
        {QStringLiteral("TextCreationState"), FieldTextCreationState},
        {QStringLiteral("SPRACHE"), FieldSprache},
    };
    return table;
}

const QHash<int, QString> &Orvelo_Text::fieldNameById()
{
    // Reversing needs each id to occur once in fieldIds(); two names with one id could not both be
    // kept.
    static const QHash<int, QString> table = OV_NameTable::reversed(fieldIds());
    return table;
}

const QHash<QString, int> &Orvelo_Text::articleTextTypes()
{
    // The ids run from 377 to 385 and from 396 to 398. The gap belongs to the media text types, so
    // a plain range check cannot tell the two kinds apart.
    static const QHash<QString, int> table = {
        {QStringLiteral("TEXT1"), 377},
        {QStringLiteral("TEXT2"), 378},
        {QStringLiteral("BONTEXT"), 379},
        {QStringLiteral("BONKURZTEXT"), 380},
        {QStringLiteral("MARKENNAME"), 381},
        {QStringLiteral("ARTIKELNAME"), 382},
        {QStringLiteral("MARKETINGNAME"), 383},
        {QStringLiteral("HERSTELLER"), 384},
        {QStringLiteral("FUNKTIONSBEZEICHNUNG"), 385},
        {QStringLiteral("VERWENDUNGSHINWEIS"), 396},
        {QStringLiteral("AUFBEWAHRUNGSHINWEIS"), 397},
        {QStringLiteral("DATENNUTZUNG"), 398},
    };
    return table;
}

const QHash<int, QString> &Orvelo_Text::articleTextTypeNames()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(articleTextTypes());
    return table;
}

const QHash<QString, int> &Orvelo_Text::mediaTextTypes()
{
    // Fills the gap from 386 to 395 without overlapping the article types, so a text type id is
    // found in at most one of the two tables.
    static const QHash<QString, int> table = {
        {QStringLiteral("UEBERSCHRIFT"), 386},
        {QStringLiteral("GATTUNG"), 387},
        {QStringLiteral("LANGTEXT"), 388},
        {QStringLiteral("LANGTEXTGETRENNT"), 389},
        {QStringLiteral("KURZTEXT"), 390},
        {QStringLiteral("MARKETINGTEXT"), 391},
        {QStringLiteral("KATALOGTEXT"), 392},
        {QStringLiteral("HINTERGRUNDTEXT"), 393},
        {QStringLiteral("WEBTEXT"), 394},
        {QStringLiteral("KEYWORDS"), 395},
    };
    return table;
}

const QHash<int, QString> &Orvelo_Text::mediaTextTypeNames()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(mediaTextTypes());
    return table;
}

const QHash<int, QString> &Orvelo_Text::textGroups()
{
    // Written directly from id to name, keyed by the TextGroup values 10 and 20; there is no table
    // for the other direction.
    static const QHash<int, QString> table = {
        {ArticleTexts, QStringLiteral("ARTIKELTEXTE")},
        {MediaTexts, QStringLiteral("MEDIENTEXTE")},
    };
    return table;
}

void Orvelo_Text::initTables()
{
    // The first three calls also build the name-to-id tables they are reversed from. textGroups()
    // has no such source and needs its own call, after which all seven tables exist.
    fieldNameById();
    articleTextTypeNames();
    mediaTextTypeNames();
    textGroups();
}
