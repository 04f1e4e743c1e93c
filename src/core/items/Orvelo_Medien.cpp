#include "core/items/Orvelo_Medien.h"

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_UuidValue.h"

#include <QDateTime>

namespace {
const QString kMediaDataDef = QStringLiteral("Medien");
// One more than the largest id of the element names: no field has it.
constexpr int kNoField = 388;
}

Orvelo_Medien::Orvelo_Medien()
{
    OrveloItem::setDataDef(kMediaDataDef);
}

Orvelo_Medien::Orvelo_Medien(const OrveloItem &other)
    : OrveloItem(other)
{
    OrveloItem::setDataDef(kMediaDataDef);
}

Orvelo_Medien::Orvelo_Medien(const OrveloItem &source, const QSet<int> &leftOut)
{
    OrveloItem::setDataDef(kMediaDataDef);
    const QHash<QString, int> &sourceIds = source.dataDef().fieldIdsByName();
    for (int fieldId : sourceIds) {
        if (!leftOut.contains(fieldId))
            setValue(fieldId, source.value(fieldId));
    }
}

Orvelo_Medien::~Orvelo_Medien() = default;

bool Orvelo_Medien::setValue(const QString &name, const QVariant &value)
{
    return setValue(idForName(name), value);
}

bool Orvelo_Medien::changeValue(int fieldId, const QVariant &value, bool force)
{
    if (fieldId == FieldQuelle)
        changeValue(FieldChanged, QDateTime::currentDateTime(), false);
    return OrveloItem::changeValue(fieldId, value, force);
}

QVariant Orvelo_Medien::value(const QString &name) const
{
    return value(idForName(name));
}

int Orvelo_Medien::sequence() const
{
    return value(FieldSequence).toInt();
}

void Orvelo_Medien::setSequence(int sequence)
{
    setValue(FieldSequence, sequence);
}

void Orvelo_Medien::setSequenceShared(int sequence)
{
    setValueShared(FieldSequence, sequence);
}

QStringList Orvelo_Medien::fieldNames() const
{
    return fieldIds().keys();
}

QHash<QString, int> Orvelo_Medien::fieldIdsByName() const
{
    return fieldIds();
}

QUuid Orvelo_Medien::articleId() const { return OV_UuidValue::read(value(FieldArticleId)); }
QString Orvelo_Medien::dokumentArt() const { return value(FieldDokumentArt).toString(); }
QUrl Orvelo_Medien::quelle() const { return value(FieldQuelle).toUrl(); }
QString Orvelo_Medien::fileName() const { return value(FieldFileName).toString(); }
QString Orvelo_Medien::dokumentTyp() const { return value(FieldDokumentTyp).toString(); }
QUrl Orvelo_Medien::gs1FileUrl() const { return value(FieldGs1FileName).toUrl(); }
int Orvelo_Medien::gs1Sequence() const { return value(FieldGs1Sequence).toInt(); }
void Orvelo_Medien::setDokumentArt(const QString &text) { setValue(FieldDokumentArt, text); }
void Orvelo_Medien::setQuelle(const QUrl &url) { setValue(FieldQuelle, url); }
void Orvelo_Medien::setDokumentTyp(const QString &text) { setValue(FieldDokumentTyp, text); }
void Orvelo_Medien::setDownloaded(bool downloaded) { setValue(FieldDownloaded, downloaded); }

const QHash<QString, int> &Orvelo_Medien::fieldIds()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("ArticleId"), FieldArticleId},
        {QStringLiteral("Sequence"), FieldSequence},
        {QStringLiteral("DOKUMENTART"), FieldDokumentArt},
        {QStringLiteral("QUELLE"), FieldQuelle},
        {QStringLiteral("Filename"), FieldFileName},
        {QStringLiteral("CHECKSUM"), 362},
        {QStringLiteral("CHECKSUM_API"), 363},
        {QStringLiteral("FileSize"), 366},
        {QStringLiteral("DOKUMENTTYP"), FieldDokumentTyp},
        {QStringLiteral("STELLVERTRETER"), 370},
        {QStringLiteral("REIHENFOLGE"), 371},
        {QStringLiteral("MEDIENVERWENDUNG"), 372},
        {QStringLiteral("MEDIENGUELTIGKEIT"), 373},
        {QStringLiteral("KMZMainImage"), 380},
        {QStringLiteral("DownloadedFileName"), 381},
        {QStringLiteral("Resolution"), 382},
        {QStringLiteral("GS1FileName"), FieldGs1FileName},
        {QStringLiteral("GS1Sequence"), FieldGs1Sequence},
        {QStringLiteral("Downloaded"), FieldDownloaded},
        {QStringLiteral("MEDIENSPRACHE"), 387},
    };
    return table;
}

void Orvelo_Medien::initFieldTable()
{
    fieldIds();
}

int Orvelo_Medien::idForName(const QString &name)
{
    return fieldIds().value(name, kNoField);
}
