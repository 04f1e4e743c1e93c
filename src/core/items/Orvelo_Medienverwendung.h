#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>
#include <QUuid>

class Orvelo_MedienverwendungData;

// How a medium is used in one language (element MEDIENVERWENDUNG). Ids 356
// to 359 (article, media sequence, own sequence, language id) are reached by
// id only; the texts by element name too. A new value replaces the old one.
class Orvelo_Medienverwendung : public OrveloItem
{
public:
    enum Field {
        ArticleId = 356,
        MedienSeq = 357,
        Seq = 358,
        LanguageId = 359,
        Sprache = 360,
        Freitext = 361,
        Verwendungszweck = 362,
        Audiotranscript = 363,
        EndId = 364
    };

    Orvelo_Medienverwendung();
    Orvelo_Medienverwendung(const Orvelo_Medienverwendung &other);
    Orvelo_Medienverwendung &operator=(const Orvelo_Medienverwendung &other);
    ~Orvelo_Medienverwendung() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // Writing SPRACHE also sets the language id from the language list (an
    // unknown code is added to the list).
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    int sequence() const override;
    void setSequence(int sequence) override;
    // Writes into the payload that copies share; a record that still uses
    // the empty payload of all new records gets one of its own first.
    void setSequenceShared(int sequence) override;
    QStringList fieldNames() const override;
    QHash<QString, int> fieldIdsByName() const override;

    QString freitext() const;
    void setFreitext(const QString &text);
    QString verwendungszweck() const;
    void setVerwendungszweck(const QString &text);
    // Sets the language id only; SPRACHE stays as it is.
    void setLanguageId(int id);
    void setMedienSeq(int sequence);
    void setArticleId(const QUuid &id);

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    QExplicitlySharedDataPointer<Orvelo_MedienverwendungData> r;
};
