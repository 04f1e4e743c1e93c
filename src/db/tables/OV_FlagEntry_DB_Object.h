#pragma once

#include "core/items/OV_FlagEntry.h"
#include "db/Orvelo_DB_Object.h"

#include <QString>
#include <QUuid>

// The table "Flags": the flag definitions articles can carry.
class OV_FlagEntry_DB_Object : public Orvelo_DB_Object<OV_FlagEntry>
{
public:
    // Where definitions: by row id, by flag text.
    enum Where { ById = 0, ByFlag = 1 };

    explicit OV_FlagEntry_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_FlagEntry_DB_Object *instance();

    void defineTable() override;

    // Deletes the flag, its article links ("ArticleXFlag") and its id in the
    // "Flags" text of every import-profile entry, in one transaction on this
    // object's connection. False, nothing changed and the failed step in
    // lastError(), when any step failed.
    bool deleteFlag(const OV_FlagEntry &flag);
    // The comma-separated flag ids without every part that reads as id; the
    // other parts keep their text and order. changed tells whether one went.
    static QString flagsWithout(const QString &flags, const QUuid &id, bool *changed = nullptr);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_FlagEntry_DB_Object; }
};
