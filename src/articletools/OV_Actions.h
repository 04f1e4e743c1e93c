#pragma once

#include "core/items/OrveloItem.h"

#include <QHash>
#include <QString>

// One row of the action chooser: field 356 the title, field 357 the action id.
// The class also keeps the process-wide action table: titles, the keys under
// which the UI description stores actions, and the ids the editor's lists
// handle themselves.
class OV_Actions : public OrveloItem
{
public:
    enum Field { FieldTitle = 356, FieldActionId = 357 };
    enum ActionId {
        AddImages = 10,
        SelectEclassLanguage = 11,
        AutoCreateText = 12,
        BulkAutoCreateText = 13,
        CopyEClassValues = 14,
        RemoveClassValue = 15,
        CopyEClassClass = 16,
        CopyEClassClassWithValues = 17,
        InsertMultivalentValues = 18,
        InsertEntryInList = 19,
        DeleteEntryFromList = 20,
        InsertDeleteEntry = 21,
        CopyListItems = 22,
        GenerateOrveloImage = 23,
        SelectEclass = 24,
        NoAction = 25
    };

    OV_Actions();
    OV_Actions(const QString &title, int actionId);
    OV_Actions(const OV_Actions &other) = default;
    OV_Actions &operator=(const OV_Actions &other) = default;
    ~OV_Actions() override;

    QString title() const;
    void setTitle(const QString &title);
    int actionId() const;
    void setActionId(int id);

    // Sets the three list ids, (re)translates every title and, on the first
    // call only, fills the key table and its reverse.
    static void initActionTable();
    // Id -> title; empty for an id without one.
    static QString actionTitle(int id);
    // Id -> key; empty for an id without one (0, 24) or before the table is filled.
    static QString actionKey(int id);
    // Key -> id; 0 for an unknown key or before the table is filled.
    static int actionIdForKey(const QString &key);
    static QHash<int, QString> actionTitles();
    static QHash<int, QString> actionKeys();
    static QHash<QString, int> actionIdsByKey();
    // The ids the editor's lists carry out themselves; -1 before the table is filled.
    static int insertEntryActionId();
    static int deleteEntryActionId();
    static int insertDeleteEntryActionId();
};
