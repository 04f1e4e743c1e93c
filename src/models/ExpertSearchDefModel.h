#pragma once

#include "core/items/ExpertSearchDef.h"
#include "models/OV_ItemModel.h"

// The saved expert searches by name.
class ExpertSearchDefModel : public OV_ItemModel<ExpertSearchDef>
{
public:
    explicit ExpertSearchDefModel(QObject *parent = nullptr);

    // Replaces the rows by the searches of the file (none when it cannot be
    // read), inside one reset.
    void load(const QString &path);
    bool save(const QString &path) const;
};
