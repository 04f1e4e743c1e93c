#pragma once

#include "core/items/OrveloItem.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

// One medium of an article (a row of "Medien"): a picture, document or other
// file referenced by its source. Bound to the definition "Medien"; its values
// live in the item payload. Access by name goes through its own table of
// element names, and a tracked change of the source stamps the change time.
class Orvelo_Medien : public OrveloItem
{
public:
    enum Field {
        FieldArticleId = 356,
        FieldSequence = 358,
        FieldDokumentArt = 359,
        FieldQuelle = 360,
        FieldFileName = 361,
        FieldChanged = 367,
        FieldDokumentTyp = 369,
        FieldGs1FileName = 383,
        FieldGs1Sequence = 384,
        FieldDownloaded = 386
    };

    Orvelo_Medien();
    // Shares the other item's payload, then binds it to "Medien".
    explicit Orvelo_Medien(const OrveloItem &other);
    // A new medium with every value of the source whose id is not left out.
    Orvelo_Medien(const OrveloItem &source, const QSet<int> &leftOut);
    Orvelo_Medien(const Orvelo_Medien &other) = default;
    Orvelo_Medien &operator=(const Orvelo_Medien &other) = default;
    ~Orvelo_Medien() override;

    using OrveloItem::changeValue;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(const QString &name, const QVariant &value) override;
    bool changeValue(int fieldId, const QVariant &value, bool force = false) override;
    QVariant value(const QString &name) const override;
    int sequence() const override;
    void setSequence(int sequence) override;
    void setSequenceShared(int sequence) override;
    QStringList fieldNames() const override;
    QHash<QString, int> fieldIdsByName() const override;

    QUuid articleId() const;
    QString dokumentArt() const;
    QUrl quelle() const;
    QString fileName() const;
    QString dokumentTyp() const;
    QUrl gs1FileUrl() const;
    int gs1Sequence() const;
    void setDokumentArt(const QString &text);
    void setQuelle(const QUrl &url);
    void setDokumentTyp(const QString &text);
    void setDownloaded(bool downloaded);

    // Element name -> field id.
    static const QHash<QString, int> &fieldIds();
    static void initFieldTable();

private:
    static int idForName(const QString &name);
};

// Media items as hash keys and set members: equal by their named fields,
// hashed alike.
inline bool operator==(const Orvelo_Medien &a, const Orvelo_Medien &b)
{
    return a.isEqual(b);
}
inline size_t qHash(const Orvelo_Medien &item, size_t seed = 0)
{
    return size_t(item.keyHash()) ^ seed;
}
