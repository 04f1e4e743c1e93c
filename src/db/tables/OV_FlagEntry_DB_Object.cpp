/*
 * Declares the table "Flags" and deletes a flag together with the places that refer to it. Article
 * links are rows of their own, but import-profile entries hold flag ids as comma-separated text,
 * which no foreign key can follow. deleteFlag() therefore reads the entries of the profiles, lets
 * flagsWithout() cut the id out of each text, and writes back the changed ones before it removes
 * links and flag. All steps share this object's connection and one transaction scope.
 */
#include "db/tables/OV_FlagEntry_DB_Object.h"

#include "core/datadef/OV_IndexDef.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

OV_FlagEntry_DB_Object::OV_FlagEntry_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OV_FlagEntry>(parent)
{
    setTableName(QStringLiteral("Flags"));
}

OV_FlagEntry_DB_Object *OV_FlagEntry_DB_Object::instance()
{
    static OV_FlagEntry_DB_Object *object = new OV_FlagEntry_DB_Object;
    return object;
}

void OV_FlagEntry_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString id = QStringLiteral("Id");
    const QString flag = QStringLiteral("Flag");
    def.addPrimaryKeyField(id, OV_FlagEntry::FieldId, QMetaType::QUuid);
    def.addField(flag, OV_FlagEntry::FieldFlag, QMetaType::QString, 255);
    def.addField(QStringLiteral("Description"), OV_FlagEntry::FieldDescription, QMetaType::QString, 255);
    // Edited rows (the item models write back with the update key) are
    // found by their id.
    def.addUpdateWhere(id, -1);
    def.addWhere(flag, ByFlag);
    def.addWhere(id, ById);
    def.addIndex(OV_IndexDef(QStringLiteral("Flag_idx"), {def.field(flag).name()}, true));
}

QString OV_FlagEntry_DB_Object::flagsWithout(const QString &flags, const QUuid &id, bool *changed)
{
    QStringList kept;
    bool removed = false;
    for (const QString &part : flags.split(QLatin1Char(','))) {
        // Parts are compared as ids, so braces, letter case and surrounding blanks make no
        // difference. Text that is no id parses to the null id; without the isNull() check a null
        // id would match every such part and remove it.
        if (!id.isNull() && QUuid::fromString(part.trimmed()) == id)
            removed = true;
        else
            kept.append(part);
    }
    if (changed)
        *changed = removed;
    // With ids A, B, C, the text "A, B,C" without B becomes "A,C", and a repeated id loses each
    // occurrence. If nothing matched, the caller gets the original text back; if the only part
    // matched, the result is empty.
    return removed ? kept.join(QLatin1Char(',')) : flags;
}

bool OV_FlagEntry_DB_Object::deleteFlag(const OV_FlagEntry &flag)
{
    clearLastError();
    const QUuid id = flag.value(OV_FlagEntry::FieldId).toUuid();
    // The helpers are local objects put on this object's connection; on another one their changes
    // would lie outside the transaction.
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(connection());
    OV_ImportProfileEntry_DB_Object entries;
    entries.setConnection(connection());
    OV_ArticleXFlags_DB_Object links;
    links.setConnection(connection());
    // Copies the other object's error into this one under the name of the step and returns false,
    // so a failing step can report and leave in one statement.
    const auto failedIn = [this](const QString &step, const Orvelo_DB_BaseObject &other) {
        setLastError(step + QStringLiteral(": ") + other.lastError());
        setLastErrorDetail(other.lastErrorDetail());
        return false;
    };

    OV_TransactionScope scope(connection());
    // The steps run in a lambda so that an early return on failure still reaches the fail() and
    // end() calls below.
    const bool done = [&] {
        QList<OV_ImportProfile> profileRows;
        if (!profiles.select(profileRows, QVariantList()))
            return failedIn(QStringLiteral("import profiles"), profiles);
        // Entries are collected over all profiles and written in one update; those whose text does
        // not contain the id are left out.
        QList<OV_ImportProfileEntry> changed;
        for (const OV_ImportProfile &profile : std::as_const(profileRows)) {
            QList<OV_ImportProfileEntry> entryRows;
            if (!entries.select(entryRows, {profile.value(OV_ImportProfile::FieldId)}))
                return failedIn(QStringLiteral("import profile entries"), entries);
            for (OV_ImportProfileEntry &entry : entryRows) {
                bool removed = false;
                const QString rest = flagsWithout(entry.uiFlags(), id, &removed);
                if (!removed)
                    continue;
                entry.setUiFlags(rest);
                changed.append(entry);
            }
        }
        if (!changed.isEmpty() && !entries.update(changed, -1))
            return failedIn(QStringLiteral("import profile entries"), entries);
        OrveloItem link;
        link.setValue(OV_ArticleXFlags_DB_Object::FieldFlagId, id);
        if (!links.deleteRecords(link, OV_ArticleXFlags_DB_Object::ByFlag))
            return failedIn(links.tableName(), links);
        // The flag goes last, after its links and the texts naming it.
        if (!deleteRecords(flag, ById))
            return failedIn(tableName(), *this);
        return true;
    }();
    if (!done)
        scope.fail();
    // end() stands first in the condition so that it is called in the failure case too. Its own
    // error is reported only if the steps succeeded; otherwise the message of the failed step
    // stays in place.
    if (!scope.end() && done) {
        setLastError(QStringLiteral("transaction failed: ") + scope.lastError());
        return false;
    }
    return done;
}
