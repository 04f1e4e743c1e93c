/*
 * Builds a page with just Save and Cancel, which both end in editingFinished: false for Save, true
 * for Cancel. No control here changes the mapping, so it is handed back as it was set.
 */
#include "gui/profileeditors/ImportMappingEditorSeam.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

ImportMappingEditorPage::ImportMappingEditorPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editImportMapping"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    // Save has the accept role and Cancel the reject role, which picks the signal.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("editorButtons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Q_EMIT editingFinished(false); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { Q_EMIT editingFinished(true); });
}

void ImportMappingEditorPage::loadCsvFile(const QString &) {}

ImportMappingEditorPage *createImportMappingEditor(QWidget *parent)
{
    return new ImportMappingEditorPage(parent);
}
