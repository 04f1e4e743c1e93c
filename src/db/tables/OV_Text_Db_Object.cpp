#include "db/tables/OV_Text_Db_Object.h"

#include "core/datadef/OV_WhereElement.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QDebug>
#include <QSqlQuery>

#include <QMetaType>

const QString OV_Text_Db_Object::articleByEanSql =
    QStringLiteral("(SELECT id FROM Article WHERE EAN=? AND AssortmentId= ?)");

OV_Text_Db_Object::OV_Text_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("Texts"));
}

OV_Text_Db_Object *OV_Text_Db_Object::instance()
{
    static OV_Text_Db_Object *object = new OV_Text_Db_Object;
    return object;
}

void OV_Text_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString articleId = QStringLiteral("ArticleId");
    const QString languageId = QStringLiteral("LanguageId");
    const QString groupId = QStringLiteral("TextGroupId");
    const QString typeId = QStringLiteral("TextTypeId");
    def.addPrimaryKeyField(articleId, Orvelo_Text::FieldArticleId, QMetaType::QUuid);
    def.addPrimaryKeyField(languageId, Orvelo_Text::FieldLanguageId, QMetaType::Int);
    def.addPrimaryKeyField(groupId, Orvelo_Text::FieldTextGroupId, QMetaType::Int);
    def.addPrimaryKeyField(typeId, Orvelo_Text::FieldTextTypeId, QMetaType::Int);
    def.addField(QStringLiteral("Text"), Orvelo_Text::FieldText, QMetaType::QString, 8000, false);
    def.addField(QStringLiteral("Locked"), Orvelo_Text::FieldLocked, QMetaType::Bool, 1, false);
    def.addField(QStringLiteral("TextCreationState"), Orvelo_Text::FieldTextCreationState, QMetaType::QString,
                 20, false);

    OV_TableDeclaration::addEqualUpdateWhere(def, -1, {articleId, languageId, groupId, typeId});
    def.addWhere(articleId, -1);
    OV_TableDeclaration::addEqualWhere(def, WhereGroupType, {articleId, groupId, typeId});
    OV_TableDeclaration::addEqualWhere(def, WhereGroupLanguage, {articleId, groupId, languageId});
    OV_TableDeclaration::addEqualWhere(def, WhereGroupLanguageType, {articleId, groupId, languageId, typeId});

    OV_SqlField byEanColumn = def.field(articleId);
    byEanColumn.setValueExpression(articleByEanSql);
    byEanColumn.setValueFieldIds({FieldEan, FieldAssortmentId});
    def.addWhere(QString(), WhereInsertByEan);
    def.setSelectFields(WhereInsertByEan, {byEanColumn, def.field(languageId), def.field(groupId),
                                           def.field(typeId), def.field(QStringLiteral("Text"))});

    OV_WhereElement byEan(articleId, OV_WhereElement::Equal);
    byEan.literal = articleByEanSql;
    byEan.bindFieldIds = {FieldEan, FieldAssortmentId};
    def.addWhereElement(byEan, WhereByEanGroupLanguage);
    OV_TableDeclaration::addEqualWhere(def, WhereByEanGroupLanguage, {groupId, languageId});

    const QString prefix = def.tableName();
    OV_TableDeclaration::addNamedForeignKey(def, prefix + QStringLiteral("_ArticleId_fk_1"), {articleId}, QStringLiteral("Article"),
                                            {QStringLiteral("Id")});
    OV_TableDeclaration::addNamedForeignKey(def, prefix + QStringLiteral("_LanguageId_fk_2"), {languageId},
                                            QStringLiteral("LanguageList"), {QStringLiteral("Id")});
    OV_TableDeclaration::addNamedForeignKey(def, prefix + QStringLiteral("_TextGroupId_fk_3"), {groupId},
                                            QStringLiteral("TextGroups"), {QStringLiteral("Key")});
    OV_TableDeclaration::addNamedForeignKey(def, prefix + QStringLiteral("_TextTypeId_fk_4"), {typeId},
                                            QStringLiteral("TextTypes"), {QStringLiteral("Key")});
}

bool OV_Text_Db_Object::replaceTexts(const QList<Orvelo_Text> &texts, const QUuid &articleId,
                                     int languageId, int textGroupId, int textTypeId)
{
    clearLastError();
    if (languageId == -1) {
        setSqlError(QStringLiteral("Unkown languge code  : %1 ").arg(languageId), QSqlQuery());
        return false;
    }
    const KeyMap key{{Orvelo_Text::FieldArticleId, articleId},
                     {Orvelo_Text::FieldTextGroupId, textGroupId},
                     {Orvelo_Text::FieldLanguageId, languageId},
                     {Orvelo_Text::FieldTextTypeId, textTypeId}};
    OV_TransactionScope scope(connection());
    if (!deleteRecords(WhereGroupLanguageType, key))
        qDebug() << "No records to be deleted";
    const bool inserted = insert(texts, -1, key);
    if (!inserted)
        scope.fail();
    // The scope's result decides: a failed commit leaves the old texts too.
    return scope.end() && inserted;
}
