#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

class Orvelo_TextData;

// One text of an article: a text in one language, of one text type within
// one text group, with the state that tells how it came into being. The
// values live in a record that copies share until one of them writes;
// default-constructed texts share one default record.
//
// The unit also owns the text vocabulary: the text field table, the article
// and media text types and the text groups.
class Orvelo_Text : public OrveloItem
{
public:
    enum Field {
        FieldArticleId = 357,
        FieldLanguageId = 358,
        FieldTextGroupId = 359,
        FieldTextTypeId = 360,
        FieldText = 361,
        FieldLocked = 362,
        FieldTextCreationState = 363,
        FieldSprache = 376,
        // Filled by callers for the statements that find the article by EAN.
        FieldEanKey = 400,
        FieldAssortmentKey = 401
    };
    enum CreationState { AutoCreated = 0, UserCreated = 1, AutoTranslated = 2 };
    enum TextGroup { ArticleTexts = 10, MediaTexts = 20 };

    Orvelo_Text();
    Orvelo_Text(const Orvelo_Text &other);
    // Shares the other text's record; this item's payload stays as it was.
    Orvelo_Text &operator=(const Orvelo_Text &other);
    ~Orvelo_Text() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    QUuid articleId() const;
    int languageId() const;
    int textGroupId() const;
    int textTypeId() const;
    QString text() const;
    void setArticleId(const QUuid &id);
    void setLanguageId(int id);
    void setTextGroupId(int id);
    void setTextTypeId(int id);
    void setText(const QString &text);
    void setTextCreationState(int state);

    // "UserCreated" 1, "AutoCreated" 0, "AutoTranslated" 2, anything else 1.
    static int textCreationStateFromString(const QString &state);

    // The vocabulary, built on first use and read-only afterwards.
    static const QHash<QString, int> &fieldIds();
    static const QHash<int, QString> &fieldNameById();
    static const QHash<QString, int> &articleTextTypes();
    static const QHash<int, QString> &articleTextTypeNames();
    static const QHash<QString, int> &mediaTextTypes();
    static const QHash<int, QString> &mediaTextTypeNames();
    static const QHash<int, QString> &textGroups();
    static void initTables();

    bool sharesRecordWith(const Orvelo_Text &other) const { return r == other.r; }

private:
    static QString stateText(int state);
    // A state number, or one of the state texts as it stands.
    static QString stateTextOf(const QVariant &value);
    static int idForName(const QString &name);
    QExplicitlySharedDataPointer<Orvelo_TextData> r;
};
