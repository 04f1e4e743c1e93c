#pragma once

#include "core/items/OV_TreeItem.h"

#include <QString>

class OV_DataDef;

// One node of a group-system tree (a row of "GroupSystemEntry"); its values
// are held by the field ids of the table's definition.
class OV_GroupSystemEntry : public OV_TreeItem
{
public:
    OV_GroupSystemEntry() = default;
    explicit OV_GroupSystemEntry(const QString &groupId);

    // Takes the field ids of the definition "GroupSystemEntry"; called
    // whenever the definitions have been applied.
    static void initFieldIds(const OV_DataDef &definition);

    // The field ids (0 before initFieldIds).
    static int idField();
    static int groupSystemIdField();
    static int groupIdField();
    static int groupNameField();
    static int groupTypeField();
    static int parentField();
    static int descriptionField();
    static int sequenceField();
    static int deletedField();

    QString groupId() const { return value(groupIdField()).toString(); }
    QString parentGroupId() const { return value(parentField()).toString(); }
    QString groupType() const { return value(groupTypeField()).toString(); }
    bool isDeletedEntry() const { return value(deletedField()).toInt() == 1; }
};
