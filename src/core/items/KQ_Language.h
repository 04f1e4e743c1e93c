#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class KQ_LanguageData;

// One language of the system (a row of "LanguageList"). Its values live in a
// small record that copies share until one of them writes; it answers the
// fixed field ids 356 to 364 only.
class KQ_Language : public OrveloItem
{
public:
    enum Field {
        FieldId = 356,
        FieldActive = 357,
        FieldIso = 358,
        FieldCode = 359,
        FieldName = 360,
        FieldNativeLanguageName = 361,
        FieldCountry = 362,
        FieldNativeCountry = 363,
        FieldNativeNameAndIso = 364
    };

    KQ_Language();
    KQ_Language(const KQ_Language &other);
    KQ_Language &operator=(const KQ_Language &other);
    ~KQ_Language() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    int id() const;
    void setId(int id);
    bool isActive() const;
    void setActive(bool active);
    QString iso() const;
    void setIso(const QString &iso);
    QString code() const;
    void setCode(const QString &code);
    QString name() const;
    void setName(const QString &name);
    QString nativeLanguageName() const;
    void setNativeLanguageName(const QString &name);
    QString country() const;
    void setCountry(const QString &country);
    QString nativeCountry() const;
    void setNativeCountry(const QString &country);

    // ISO code, one blank, native language name.
    QString displayText() const;

    // Column titles of the language table by field id (translated).
    static QHash<int, QString> columnTitles();

    bool sharesRecordWith(const KQ_Language &other) const { return r == other.r; }

private:
    QExplicitlySharedDataPointer<KQ_LanguageData> r;
};

Q_DECLARE_METATYPE(KQ_Language)
