#pragma once

#include "core/items/Orvelo_Text.h"
#include "db/Orvelo_DB_Object.h"

// The table "Texts": the texts of an article per language, text group and text
// type. Statements 4 and 5 address the article by EAN and assortment (fields
// 400 and 401, the EAN first) through a subselect.
class OV_Text_Db_Object : public Orvelo_DB_Object<Orvelo_Text>
{
public:
    enum Where {
        WhereGroupType = 1,
        WhereGroupLanguage = 2,
        WhereGroupLanguageType = 3,
        WhereInsertByEan = 4,
        WhereByEanGroupLanguage = 5
    };
    enum EanField { FieldEan = 400, FieldAssortmentId = 401 };
    static const QString articleByEanSql;

    // Replaces the texts of one article, language, text group and text type
    // with the given ones (their key fields are overridden) in one
    // transaction: when the insert fails, the old texts stay. False for
    // language -1 (nothing is touched).
    bool replaceTexts(const QList<Orvelo_Text> &texts, const QUuid &articleId, int languageId,
                      int textGroupId, int textTypeId);

    explicit OV_Text_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_Text_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Text_Db_Object; }
};
