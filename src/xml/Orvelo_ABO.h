#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_ABOData;

// The format flags of the header's DOWNLOAD and ABO elements. Copies share
// the record until one of them writes; setValue replaces a flag.
class Orvelo_ABO : public OrveloItem
{
public:
    enum Field { FPricat = 0, FMail = 1, FSinfos = 2, FCepfm = 3, FOrveloXml = 4, EndId = 5 };

    Orvelo_ABO();
    Orvelo_ABO(const Orvelo_ABO &other);
    Orvelo_ABO &operator=(const Orvelo_ABO &other);
    ~Orvelo_ABO() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    bool fPricat() const;
    void setFPricat(bool on);
    bool fMail() const;
    void setFMail(bool on);
    bool fSinfos() const;
    void setFSinfos(bool on);
    bool fCepfm() const;
    void setFCepfm(bool on);
    bool fOrveloXml() const;
    void setFOrveloXml(bool on);

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    bool flag(int id) const;
    void setFlag(int id, bool on);

    QExplicitlySharedDataPointer<Orvelo_ABOData> r;
};
