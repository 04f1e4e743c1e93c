/*
 * Keeps one language's values in a reference-counted record and offers them through typed
 * accessors and through numeric field ids. Reads go straight to the record; writes detach it
 * first, so copies share one record until one of them changes. One further id is computed on
 * reading from two stored values. The column titles belong to the class as a whole and are built
 * on first use.
 */
#include "core/items/KQ_Language.h"

#include <QObject>
#include <QSharedData>

class KQ_LanguageData : public QSharedData
{
public:
    int id = -1;
    QString iso;
    QString code;
    QString name;
    QString nativeLanguageName;
    QString country;
    QString nativeCountry;
    bool active = false;
};

KQ_Language::KQ_Language()
    : r(new KQ_LanguageData)
{
}

KQ_Language::KQ_Language(const KQ_Language &other) = default;

KQ_Language &KQ_Language::operator=(const KQ_Language &other)
{
    r = other.r;
    OrveloItem::operator=(other);
    return *this;
}

// Defaulted here because releasing r may delete the record, which needs the full KQ_LanguageData
// type; the header only declares its name.
KQ_Language::~KQ_Language() = default;

bool KQ_Language::setValue(int fieldId, const QVariant &value)
{
    // An explicitly shared pointer does not copy on write by itself; without this call the new
    // value would also show in the other objects sharing the record.
    r.detach();
    switch (fieldId) {
    // The result tells whether the id is known, not whether the value converted: the text "abc"
    // stores 0 here and still returns true.
    case FieldId: r->id = value.toInt(); return true;
    case FieldActive: r->active = value.toBool(); return true;
    case FieldIso: r->iso = value.toString(); return true;
    case FieldCode: r->code = value.toString(); return true;
    case FieldName: r->name = value.toString(); return true;
    case FieldNativeLanguageName: r->nativeLanguageName = value.toString(); return true;
    case FieldCountry: r->country = value.toString(); return true;
    case FieldNativeCountry: r->nativeCountry = value.toString(); return true;
    default: return false;
    }
}

QVariant KQ_Language::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return r->id;
    case FieldActive: return r->active;
    case FieldIso: return r->iso;
    case FieldCode: return r->code;
    case FieldName: return r->name;
    case FieldNativeLanguageName: return r->nativeLanguageName;
    case FieldCountry: return r->country;
    case FieldNativeCountry: return r->nativeCountry;
    // Computed, so setValue() refuses this id. The order is the reverse of displayText(): "Deutsch
    // de" here, "de Deutsch" there.
    case FieldNativeNameAndIso: return QString(r->nativeLanguageName + QLatin1Char(' ') + r->iso);
    default: return QVariant();
    }
}

int KQ_Language::id() const { return r->id; }
void KQ_Language::setId(int id) { r.detach(); r->id = id; }
bool KQ_Language::isActive() const { return r->active; }
void KQ_Language::setActive(bool active) { r.detach(); r->active = active; }
QString KQ_Language::iso() const { return r->iso; }
void KQ_Language::setIso(const QString &iso) { r.detach(); r->iso = iso; }
QString KQ_Language::code() const { return r->code; }
void KQ_Language::setCode(const QString &code) { r.detach(); r->code = code; }
QString KQ_Language::name() const { return r->name; }
void KQ_Language::setName(const QString &name) { r.detach(); r->name = name; }
QString KQ_Language::nativeLanguageName() const { return r->nativeLanguageName; }
void KQ_Language::setNativeLanguageName(const QString &name) { r.detach(); r->nativeLanguageName = name; }
QString KQ_Language::country() const { return r->country; }
void KQ_Language::setCountry(const QString &country) { r.detach(); r->country = country; }
QString KQ_Language::nativeCountry() const { return r->nativeCountry; }
void KQ_Language::setNativeCountry(const QString &country) { r.detach(); r->nativeCountry = country; }

QString KQ_Language::displayText() const
{
    return r->iso + QLatin1Char(' ') + r->nativeLanguageName;
}

QHash<int, QString> KQ_Language::columnTitles()
{
    // Filled on the first call and then kept, so the titles stay in the language whose translators
    // were installed at that moment.
    static const QHash<int, QString> titles = {
        {FieldId, QObject::tr("ID")},
        {FieldActive, QObject::tr("Active")},
        {FieldIso, QObject::tr("ISO")},
        {FieldCode, QObject::tr("Code")},
        {FieldName, QObject::tr("Name")},
        {FieldNativeLanguageName, QObject::tr("Native language name")},
        {FieldCountry, QObject::tr("Country")},
        {FieldNativeCountry, QObject::tr("Native language Country")},
    };
    return titles;
}
