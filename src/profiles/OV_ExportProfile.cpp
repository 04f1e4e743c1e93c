/*
 * Reads the item's stored values as typed ones; a null value gives a null id or an empty name.
 */
#include "profiles/OV_ExportProfile.h"

OV_ExportProfile::~OV_ExportProfile() = default;

QUuid OV_ExportProfile::id() const { return value(FieldId).toUuid(); }
QUuid OV_ExportProfile::clientId() const { return value(FieldClientId).toUuid(); }
QString OV_ExportProfile::name() const { return value(FieldName).toString(); }
