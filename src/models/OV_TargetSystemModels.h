#pragma once
// Target systems and the models that tick links to them: the validation
// profiles of one target system, and the target systems of one assortment.
// Rows are plain items of "TargetSystem" (356 Id, 357 Type, 358 Name) and
// "ValidationProfileEntry" (357 Id, 358 Name, 359 Description, ...).

#include "models/OV_ItemModel.h"

#include <QSet>
#include <QUuid>

class Orvelo_DB_BaseObject;
class OV_AssortmentXTargetSystem_DB_Object;
class OV_TargetSystemToValidationProfile_Db_Object;

// The target systems: a readable type (column 0) and the name.
class OV_TargetSystemModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldType = 357, FieldName = 358, FieldTypeText = 359 };

    OV_TargetSystemModel();

    // "Target System ", "Abo ", "Download ", "Group " for the types 10 to 40;
    // empty for any other.
    static QString typeText(int type);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// The rows are the candidates; column 0's check box is membership in the
// links of the current owner. Ticking writes or deletes the link row at once;
// a link that could not be written or deleted leaves the check mark as it
// was, returns false and emits error.
class OV_LinkSelectionModel : public OV_ItemModel<OrveloItem>
{
public:
    QSet<QUuid> selection() const { return m_selection; }
    QUuid currentOwner() const { return m_owner; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    explicit OV_LinkSelectionModel(QObject *parent);

    // The link table as its base, null when none is set.
    virtual Orvelo_DB_BaseObject *linkTable() const = 0;
    virtual bool loadLinks(const QUuid &owner, QSet<QUuid> &ids) = 0;
    virtual bool writeLink(const QUuid &owner, const QUuid &id) = 0;
    virtual bool removeLink(const QUuid &owner, const QUuid &id) = 0;
    // The record id a check box of the row stands for.
    virtual QUuid recordId(int row, int column) const = 0;

    // Makes the owner current and reloads its links, inside a model reset.
    void setOwner(const QUuid &owner);

private:
    bool setChecked(const QModelIndex &index, bool checked);
    void reportLinkError();

    QSet<QUuid> m_selection;
    QUuid m_owner;
};

// All validation profiles; the check box ticks them for the current target
// system (table "TargetSystemToValidationProfile").
class OV_SelectValidationProfileEntryModel : public OV_LinkSelectionModel
{
public:
    enum Field { FieldId = 357, FieldName = 358, FieldDescription = 359 };

    explicit OV_SelectValidationProfileEntryModel(QObject *parent = nullptr);
    ~OV_SelectValidationProfileEntryModel() override;

    // Header text per validation-profile field id.
    static QHash<int, QString> headerTexts();

    void setLinkTable(OV_TargetSystemToValidationProfile_Db_Object *table) { m_links = table; }
    void setTargetSystem(const QUuid &targetSystemId) { setOwner(targetSystemId); }

protected:
    Orvelo_DB_BaseObject *linkTable() const override;
    bool loadLinks(const QUuid &owner, QSet<QUuid> &ids) override;
    bool writeLink(const QUuid &owner, const QUuid &id) override;
    bool removeLink(const QUuid &owner, const QUuid &id) override;
    QUuid recordId(int row, int column) const override;

private:
    OV_TargetSystemToValidationProfile_Db_Object *m_links = nullptr;
};

// Target systems; the check box ticks them for the current assortment
// (table "AssortmentXTargetSystem"). Column 0 holds the target system's id.
class OV_SelectTargetSystemModel : public OV_LinkSelectionModel
{
public:
    explicit OV_SelectTargetSystemModel(QObject *parent = nullptr);
    ~OV_SelectTargetSystemModel() override;

    void setLinkTable(OV_AssortmentXTargetSystem_DB_Object *table) { m_links = table; }
    void setAssortment(const QUuid &assortmentId) { setOwner(assortmentId); }

protected:
    Orvelo_DB_BaseObject *linkTable() const override;
    bool loadLinks(const QUuid &owner, QSet<QUuid> &ids) override;
    bool writeLink(const QUuid &owner, const QUuid &id) override;
    bool removeLink(const QUuid &owner, const QUuid &id) override;
    QUuid recordId(int row, int column) const override;

private:
    OV_AssortmentXTargetSystem_DB_Object *m_links = nullptr;
};
