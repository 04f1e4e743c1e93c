/*
 * Declares the table Clients from a list of column descriptions instead of one call per column.
 * The loop in defineTable turns each entry into a field and marks the secret ones; the row key,
 * the where definitions and the index are added around it. A client can be found by its row id or
 * by its client code, and updates go by the row id.
 */
#include "db/tables/Orvelo_Client_Db_Object.h"

#include "core/datadef/OV_IndexDef.h"

#include <QMetaType>

Orvelo_Client_Db_Object::Orvelo_Client_Db_Object(QObject *parent)
    : Orvelo_DB_Object<Orvelo_Client>(parent)
{
    setTableName(QStringLiteral("Clients"));
}

Orvelo_Client_Db_Object *Orvelo_Client_Db_Object::instance()
{
    static Orvelo_Client_Db_Object *object = new Orvelo_Client_Db_Object;
    return object;
}

void Orvelo_Client_Db_Object::defineTable()
{
    using C = Orvelo_Client;
    // One entry per column beside the key; the length is -1 for the types that have none here,
    // such as dates, flags and numbers.
    struct Column
    {
        const char *name;
        int fieldId;
        int type;
        int length;
        // Set for ClientSecret and Refresh_Token, whose values must not show up in error texts.
        bool secret;
    };
    static constexpr Column columns[] = {
        {"ClientId", C::FieldClientId, QMetaType::QString, 36, false},
        {"Name", C::FieldName, QMetaType::QString, 40, false},
        {"Logo", C::FieldLogoId, QMetaType::QString, 255, false},
        {"Description", C::FieldDescription, QMetaType::QString, 45, false},
        {"PartnerShortname", C::FieldPartnerShortname, QMetaType::QString, 20, false},
        {"Orvelo_Prefix", C::FieldPrefix, QMetaType::QString, 20, false},
        {"clientSettings", C::FieldClientSettings, QMetaType::QByteArray, 256, false},
        {"GlobalMail", C::FieldGlobalMail, QMetaType::QString, 255, false},
        {"ReceiverTechnicalMails", C::FieldReceiverTechnicalMails, QMetaType::QString, 400, false},
        {"ReceiverNotTechnicalMails", C::FieldReceiverNotTechnicalMails, QMetaType::QString, 400, false},
        {"ReceiverTechnicalMailsCC", C::FieldReceiverTechnicalMailsCC, QMetaType::QString, 400, false},
        {"ReceiverNotTechnicalMailsCC", C::FieldReceiverNotTechnicalMailsCC, QMetaType::QString, 400, false},
        {"ReceiverTechnicalMailsBCC", C::FieldReceiverTechnicalMailsBCC, QMetaType::QString, 400, false},
        {"ReceiverNotTechnicalMailsBCC", C::FieldReceiverNotTechnicalMailsBCC, QMetaType::QString, 400, false},
        {"ClientSecret", C::FieldClientSecret, QMetaType::QString, 255, true},
        {"Environment", C::FieldEnvironment, QMetaType::QString, 16, false},
        {"Refresh_Token", C::FieldRefreshToken, QMetaType::QString, 1024, true},
        {"Refresh_Token_ExpireDate", C::FieldRefreshTokenExpireDate, QMetaType::QDateTime, -1, false},
        {"SMTP_Server", C::FieldSmtpServer, QMetaType::QString, 100, false},
        {"CalcDataStatus", C::FieldCalcDataStatus, QMetaType::Bool, -1, false},
        {"DBVersion", C::FieldDbVersion, QMetaType::Int, -1, false},
    };

    OV_TableDef &def = tableDefinition;
    const QString id = QStringLiteral("Id");
    // The client code is a text column, distinct from the row key Id; the ClientId column of the
    // table Assortments refers to Id, not to this code.
    const QString code = QStringLiteral("ClientId");
    def.addPrimaryKeyField(id, C::FieldId, QMetaType::QUuid);
    for (const Column &column : columns) {
        def.addField(QString::fromLatin1(column.name), column.fieldId, column.type, column.length);
        // The mark goes to the last field of the definition, so it has to follow the addField call
        // directly.
        if (column.secret)
            def.fields().last().setSecret(true);
    }
    def.addUpdateWhere(id, -1);
    def.addWhere(code, ByClientCode);
    def.addWhere(id, ById);
    // Unique, so a client code leads to one row at most.
    def.addIndex(OV_IndexDef(QStringLiteral("ClientId_idx"), {def.field(code).name()}, true));
}
