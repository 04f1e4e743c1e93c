/*
 * Holds the values of one usage record in a payload that copies share, with three texts in a hash
 * by field id and the rest as plain members. Access by name translates the name through
 * nameTable() and continues with the access by id. Setters detach first so that copies keep their
 * values; setSequenceShared() is the exception and changes the copies too.
 */
#include "core/items/Orvelo_Medienverwendung.h"

#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

#include <QSharedData>

class Orvelo_MedienverwendungData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QUuid articleId;
    int medienSeq = 0;
    int seq = 0;
    int languageId = 0;
    // Kept outside the hash, so an unwritten transcript reads as an empty string, while an
    // unwritten entry of texts reads as an invalid QVariant.
    QString audioTranscript = QStringLiteral("");
};

namespace {
Orvelo_MedienverwendungData *emptyUsageData()
{
    static const QExplicitlySharedDataPointer<Orvelo_MedienverwendungData> record(new Orvelo_MedienverwendungData);
    return record.data();
}

// Relies on Sprache, Freitext and Verwendungszweck having consecutive ids, 360 to 362.
// Audiotranscript, 363, lies outside and has its own case in the switches.
bool isText(int id)
{
    return id >= Orvelo_Medienverwendung::Sprache && id <= Orvelo_Medienverwendung::Verwendungszweck;
}
}

Orvelo_Medienverwendung::Orvelo_Medienverwendung() : r(emptyUsageData()) {}
Orvelo_Medienverwendung::Orvelo_Medienverwendung(const Orvelo_Medienverwendung &other) = default;

Orvelo_Medienverwendung &Orvelo_Medienverwendung::operator=(const Orvelo_Medienverwendung &other)
{
    r = other.r;
    return *this;
}

Orvelo_Medienverwendung::~Orvelo_Medienverwendung() = default;

bool Orvelo_Medienverwendung::setValue(int fieldId, const QVariant &value)
{
    // Runs before the id is checked, so a refused write also leaves the record with a payload of
    // its own.
    r.detach();
    switch (fieldId) {
    case ArticleId: r->articleId = Orvelo_RecordValues::uuidFrom(value); return true;
    case MedienSeq: r->medienSeq = value.toInt(); return true;
    case Seq: r->seq = value.toInt(); return true;
    case LanguageId: r->languageId = value.toInt(); return true;
    case Audiotranscript: r->audioTranscript = value.toString(); return true;
    default: break;
    }
    if (!isText(fieldId))
        return false;
    const QString text = value.toString();
    r->texts.insert(fieldId, text);
    // The last write decides the language id: LanguageId 7 followed by Sprache replaces the 7,
    // whereas Sprache followed by LanguageId 7 leaves 7 beside the code written before.
    if (fieldId == Sprache)
        r->languageId = KQ_LaguageListModel::instance()->idForIso(text);
    return true;
}

bool Orvelo_Medienverwendung::setValue(const QString &name, const QVariant &value)
{
    // An unknown name becomes EndId, 364, which has no case and lies outside the text range, so
    // the write returns false.
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Medienverwendung::value(int fieldId) const
{
    switch (fieldId) {
    case ArticleId: return r->articleId;
    case MedienSeq: return r->medienSeq;
    case Seq: return r->seq;
    case LanguageId: return r->languageId;
    case Audiotranscript: return r->audioTranscript;
    default: break;
    }
    if (isText(fieldId))
        return Orvelo_RecordValues::stored(r->texts, fieldId);
    return false;
}

QVariant Orvelo_Medienverwendung::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

int Orvelo_Medienverwendung::sequence() const
{
    return r->seq;
}

void Orvelo_Medienverwendung::setSequence(int sequence)
{
    r.detach();
    r->seq = sequence;
}

void Orvelo_Medienverwendung::setSequenceShared(int sequence)
{
    // If a written record has been copied, setSequenceShared(3) on either makes both read 3. Two
    // new records share only the empty payload, so there the call separates the one it is made on
    // and the other still reads 0.
    if (r.data() == emptyUsageData())
        r.detach();
    r->seq = sequence;
}

QStringList Orvelo_Medienverwendung::fieldNames() const
{
    return nameTable().keys();
}

QHash<QString, int> Orvelo_Medienverwendung::fieldIdsByName() const
{
    return nameTable();
}

QString Orvelo_Medienverwendung::freitext() const
{
    // An absent entry gives a null QString here, where value(Freitext) gives an invalid QVariant.
    return r->texts.value(Freitext);
}

void Orvelo_Medienverwendung::setFreitext(const QString &text)
{
    r.detach();
    r->texts.insert(Freitext, text);
}

QString Orvelo_Medienverwendung::verwendungszweck() const
{
    return r->texts.value(Verwendungszweck);
}

void Orvelo_Medienverwendung::setVerwendungszweck(const QString &text)
{
    r.detach();
    r->texts.insert(Verwendungszweck, text);
}

void Orvelo_Medienverwendung::setLanguageId(int id)
{
    r.detach();
    r->languageId = id;
}

void Orvelo_Medienverwendung::setMedienSeq(int sequence)
{
    r.detach();
    r->medienSeq = sequence;
}

void Orvelo_Medienverwendung::setArticleId(const QUuid &id)
{
    r.detach();
    r->articleId = id;
}

const QHash<QString, int> &Orvelo_Medienverwendung::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("SPRACHE"), Sprache},
                                           {QStringLiteral("FREITEXT"), Freitext},
                                           {QStringLiteral("VERWENDUNGSZWECK"), Verwendungszweck},
                                           {QStringLiteral("AUDIOTRANSCRIPT"), Audiotranscript}};
    return table;
}

const QHash<int, QString> &Orvelo_Medienverwendung::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
