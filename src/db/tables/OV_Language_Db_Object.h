#pragma once

#include "core/items/KQ_Language.h"
#include "db/Orvelo_DB_Object.h"

#include <QHash>
#include <QList>
#include <QString>

// The table "LanguageList" and the process-wide lookup of language codes.
class OV_Language_Db_Object : public Orvelo_DB_Object<KQ_Language>
{
public:
    // Id and ISO of every row.
    enum Where { WhereIdAndIso = 0 };

    explicit OV_Language_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_Language_Db_Object *instance();

    void defineTable() override;

    // Every row with all its columns, ordered by Id.
    QList<KQ_Language> allLanguages();

    // The Id of the language whose ISO code equals code ignoring case; -1
    // when there is none. The first lookup reads the table through
    // instance(), seeding an empty table with the built-in language list.
    static int languageIdForCode(const QString &code);
    // Every lower-case ISO code with its Id, from the same cache.
    static QHash<QString, int> languageIds();

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Language_Db_Object; }

private:
    // The rows the cache is built from: the stored ones, or the seeded
    // built-in list when the table is empty.
    QList<KQ_Language> languagesOrSeed();
};
