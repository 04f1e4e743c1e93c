/*
 * Binds an item to the definition "Flags" and lets its fields be reached by title as well as by
 * id. The name overloads look the title up in fieldIds(), the reverse of the translated
 * fieldTitles(), and continue with the id overloads.
 */
#include "core/items/OV_FlagEntry.h"

#include "core/items/OV_NameTable.h"

#include <QObject>

namespace {
const QString kDataDef = QStringLiteral("Flags");
}

OV_FlagEntry::OV_FlagEntry()
{
    OrveloItem::setDataDef(kDataDef);
}

OV_FlagEntry::OV_FlagEntry(const OrveloItem &other)
    : OrveloItem(other)
{
    // The source item may be bound to another definition, so the binding is set after the base
    // copy.
    OrveloItem::setDataDef(kDataDef);
}

OV_FlagEntry::~OV_FlagEntry() = default;

bool OV_FlagEntry::setValue(const QString &name, const QVariant &value)
{
    // An unknown name becomes id 0, which is none of the four fields.
    return setValue(fieldIds().value(name, 0), value);
}

QVariant OV_FlagEntry::value(const QString &name) const
{
    return value(fieldIds().value(name, 0));
}

QString OV_FlagEntry::flag() const
{
    return value(FieldFlag).toString();
}

void OV_FlagEntry::setId(const QUuid &id)
{
    setValue(FieldId, id);
}

void OV_FlagEntry::setDescription(const QString &description)
{
    setValue(FieldDescription, description);
}

const QHash<int, QString> &OV_FlagEntry::fieldTitles()
{
    static const QHash<int, QString> table = {
        {FieldId, QObject::tr("Id")},
        {FieldFlag, QObject::tr("Flag")},
        {FieldDescription, QObject::tr("Description")},
        {FieldActive, QObject::tr("Active")},
    };
    return table;
}

const QHash<QString, int> &OV_FlagEntry::fieldIds()
{
    static const QHash<QString, int> table = OV_NameTable::reversed(fieldTitles());
    return table;
}

void OV_FlagEntry::initFieldTables()
{
    // Builds both tables, with titles in the language active at the first call; translators
    // installed later do not change them, so names must be looked up in that same language.
    fieldIds();
}
