#pragma once

#include "models/OV_ItemModel.h"
#include "validation/OV_ValidationProfileEntry.h"

#include <QRegularExpression>

class OV_ValidationStore;

// The validation profiles as an editable table: name, description, e-mail and
// the two flags as check boxes. An e-mail text that is no address is refused
// (the field becomes empty and noValidMail tells the text). Edits are written
// at once through the store when one is set.
class OV_ValidationProfileEntryModel : public OV_ItemModel<OV_ValidationProfileEntry>
{
    Q_OBJECT
public:
    explicit OV_ValidationProfileEntryModel(QObject *parent = nullptr);

    void setStore(OV_ValidationStore *store) { m_store = store; }
    OV_ValidationStore *store() const { return m_store; }
    // Every stored profile; false (with error()) when the read failed.
    bool load();

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    static bool isMailAddress(const QString &text);

Q_SIGNALS:
    void noValidMail(const QString &message);

protected:
    bool submitRow(int row) override;
    bool deleteRow(int row) override;
    bool writesBack() const override { return m_store != nullptr; }

private:
    OV_ValidationStore *m_store = nullptr;
};
