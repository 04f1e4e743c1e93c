#pragma once
// One code list (a row of "CodeList"): key, name, type, description, its
// entries and the version it was imported with. Copies share one payload
// until one of them writes.
//
// Field numbers of value() and setValue(): 356 key, 357 name, 358 type
// (10 system list, 20 user list; any other value stores 10), 359
// description, 361 the entries as the stored document
// {"codeList": [...]}, 362 version, 363 the list itself in a variant.

#include "core/items/OrveloItem.h"
#include "import/OV_CodeListEntry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUuid>

#include <optional>

class Orvelo_CodeListData;

class Orvelo_CodeList : public OrveloItem
{
public:
    enum Field {
        FieldKey = 356,
        FieldName = 357,
        FieldType = 358,
        FieldDescription = 359,
        FieldCodes = 361,
        FieldVersion = 362,
        FieldCodeList = 363
    };
    enum Type { SystemList = 10, UserList = 20 };

    // What a stored entries document that did not parse left behind.
    struct ParseFailure
    {
        QString message;
        int code = 0;
        QByteArray bytes;
    };

    Orvelo_CodeList();
    Orvelo_CodeList(const Orvelo_CodeList &other);
    Orvelo_CodeList &operator=(const Orvelo_CodeList &other);
    ~Orvelo_CodeList() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    QUuid key() const;
    QString name() const;
    QString description() const;
    QString version() const;
    int type() const;
    QList<OV_CodeListEntry> codes() const;
    std::optional<ParseFailure> lastParseFailure() const;

    void setKey(const QUuid &key);
    void setName(const QString &name);
    void setDescription(const QString &description);
    void setVersion(const QString &version);
    // 20 stays 20, any other value becomes 10.
    void setType(int type);
    void setCodes(const QList<OV_CodeListEntry> &codes);

    // The code-list object of a code-list document: "key", "name",
    // "description", "version", "type" ("user" gives 20, anything else 10)
    // and "codes", appended behind the entries already held.
    void readJson(const QJsonObject &object);
    // "key" (the key text with its two U+0000), "name", "description",
    // "type" and "codes"; no "version".
    QJsonObject writeJson() const;

private:
    QSharedDataPointer<Orvelo_CodeListData> d;
};

Q_DECLARE_METATYPE(Orvelo_CodeList)
