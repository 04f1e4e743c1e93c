/*
 * Gives typed access to one export entry, whose values stay in the item under field ids. The
 * readers convert on each call and hold no copies; the yes/no options go through flag(), which
 * also settles what an unset value means. The mode and state tables translate codes to names and
 * back for the static helpers. withDefaults() uses the same flag() rule, so a new entry and an
 * unset one read alike.
 */
#include "profiles/OV_ExportProfileEntry.h"

#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "profiles/OV_CodeTable.h"
#include "profiles/OV_ExportProfile.h"

// The items are read and written by these table objects by field id.
static_assert(int(OV_ExportProfile::FieldName) == int(OV_ExportProfiles_DB_Object::FieldName));

namespace {

const OV_CodeTable &exportModes()
{
    // The codes repeat ExportMode in the header, so a new mode has to be added in both places.
    static const OV_CodeTable table{{0, "None"}, {10, "Delta"}, {20, "Complete"}};
    return table;
}

const OV_CodeTable &exportStates()
{
    static const OV_CodeTable table{{0, "None"}, {10, "Pending"}, {20, "Processed"}, {30, "Refused"}};
    return table;
}

} // namespace

OV_ExportProfileEntry::~OV_ExportProfileEntry() = default;

QUuid OV_ExportProfileEntry::id() const { return value(FieldId).toUuid(); }
QUuid OV_ExportProfileEntry::profileId() const { return value(FieldProfileId).toUuid(); }
QString OV_ExportProfileEntry::name() const { return value(FieldName).toString(); }
QUuid OV_ExportProfileEntry::assortmentId() const { return value(FieldAssortmentId).toUuid(); }
QUuid OV_ExportProfileEntry::channelId() const { return value(FieldChannelId).toUuid(); }
QString OV_ExportProfileEntry::outputFileName() const { return value(FieldOutputFileName).toString(); }
QString OV_ExportProfileEntry::outputDirectory() const { return value(FieldOutputDirectory).toString(); }
// An unset mode or state converts to 0, which is the code of "None".
int OV_ExportProfileEntry::exportMode() const { return value(FieldExportMode).toInt(); }
int OV_ExportProfileEntry::mediaExportMode() const { return value(FieldMediaExportMode).toInt(); }
int OV_ExportProfileEntry::exportState() const { return value(FieldExportState).toInt(); }
int OV_ExportProfileEntry::mediaExportState() const { return value(FieldMediaExportState).toInt(); }
QDateTime OV_ExportProfileEntry::lastExportDate() const { return value(FieldLastExportDate).toDateTime(); }

bool OV_ExportProfileEntry::flag(int fieldId, bool unset) const
{
    const QVariant v = value(fieldId);
    // Null is tested first because toBool() on a null value gives false, which would turn an unset
    // exportPackages into false. A stored false stays false.
    return v.isNull() ? unset : v.toBool();
}

bool OV_ExportProfileEntry::calcPackagePrice() const { return flag(FieldCalcPackagePrice, false); }
bool OV_ExportProfileEntry::exportDeletedArticles() const { return flag(FieldExportDeletedArticles, false); }
bool OV_ExportProfileEntry::exportPackages() const { return flag(FieldExportPackages, true); }
bool OV_ExportProfileEntry::inheritPackages() const { return flag(FieldInheritPackages, false); }
bool OV_ExportProfileEntry::inheritDataBaseProduct() const { return flag(FieldInheritDataBaseProduct, false); }
bool OV_ExportProfileEntry::taxesFromAssortment() const { return flag(FieldTaxesFromAssortment, false); }

QString OV_ExportProfileEntry::exportModeName(int code) { return exportModes().name(code); }
QString OV_ExportProfileEntry::exportStateName(int code) { return exportStates().name(code); }
// 0 is a real code, so -1 marks an unknown name. The match is exact: "Delta" gives 10, "delta"
// gives -1.
int OV_ExportProfileEntry::exportModeCode(const QString &name) { return exportModes().code(name, -1); }
int OV_ExportProfileEntry::exportStateCode(const QString &name) { return exportStates().code(name, -1); }
QHash<int, QString> OV_ExportProfileEntry::exportModeNames() { return exportModes().names(); }
QHash<int, QString> OV_ExportProfileEntry::exportStateNames() { return exportStates().names(); }

OV_ExportProfileEntry OV_ExportProfileEntry::withDefaults()
{
    OV_ExportProfileEntry entry;
    // The entry is still empty, so flag() returns its second argument: true for
    // FieldExportPackages, false for the other five. A new option reader needs its field in this
    // list too.
    for (int field : {FieldCalcPackagePrice, FieldExportDeletedArticles, FieldExportPackages, FieldInheritPackages,
                      FieldInheritDataBaseProduct, FieldTaxesFromAssortment})
        entry.setValue(field, entry.flag(field, field == FieldExportPackages));
    return entry;
}

void OV_ExportProfileEntry::registerMetaTypes()
{
    // Registers the type by name, so it can be found by that name at run time.
    qRegisterMetaType<OV_ExportProfileEntry>("OV_ExportProfileEntry");
}
