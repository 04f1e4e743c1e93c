#pragma once
// Opens the group-system editor on the shared list and chooses one group
// system as a user does (the combo box's activation).

#include "articlelist/OV_GroupSystemModel.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"

#include <QComboBox>
#include <QUuid>

#include <memory>

inline std::unique_ptr<GroupSystemDialog> openGroupSystemEditor(OV_GroupSystemModel *systems, const QUuid &chosen)
{
    auto dialog = std::make_unique<GroupSystemDialog>(systems);
    dialog->show();
    if (!chosen.isNull()) {
        auto *combo = dialog->form()->findChild<QComboBox *>(QStringLiteral("cbGroupSystem"));
        const int index = systems->rowOf(chosen);
        combo->setCurrentIndex(index);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
    }
    return dialog;
}
