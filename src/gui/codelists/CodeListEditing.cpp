/*
 * Tracks the unsaved edits of one record and decides when they are written, kept or replaced,
 * while the page does the real work through its callbacks. A helper for picking files stands
 * beside it.
 */
#include "gui/codelists/CodeListEditing.h"

#include "gui/users/OV_RightsGuard.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTimer>

PendingEdits::PendingEdits(Page page) : m_page(std::move(page)) {}

void PendingEdits::setModified(bool modified)
{
    m_modified = modified;
    m_page.saveButton->setEnabled(modified);
    m_page.stateLabel->setText(modified ? tr("Changed, not saved") : QString());
}

void PendingEdits::markModified()
{
    if (m_quiet || !m_page.hasRecord())
        return;
    setModified(true);
}

bool PendingEdits::save()
{
    // With nothing to write the result is true, so callers can treat true as leave to go on.
    if (!m_modified || !m_page.hasRecord())
        return true;
    if (!OV_RightsGuard::allowed(m_page.owner, OV_AccessRights::Scope::DataModel))
        return false;
    if (!m_page.write())
        return false;
    setModified(false);
    return true;
}

void PendingEdits::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_quiet || m_reverting)
        return;
    if (m_modified && previous.isValid() && !save()) {
        // The changes stay on screen with the record they belong to.
        const QPersistentModelIndex back(previous);
        const QPointer<QAbstractItemView> view(m_page.view);
        // The row goes back from the event loop, once the view has finished the change it is
        // reporting. The owner as context drops the call if it is destroyed first, and m_reverting
        // keeps the step back from showing the record anew over the user's edits.
        QTimer::singleShot(0, m_page.owner, [this, view, back] {
            m_reverting = true;
            if (view && back.isValid())
                view->setCurrentIndex(back);
            m_reverting = false;
        });
        return;
    }
    if (current.isValid())
        m_page.show(current);
    else
        m_page.clear();
}

QStringList chooseCodeListFiles(QWidget *parent, const QString &caption, const QString &filter, bool many,
                                bool forSaving)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (forSaving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile accepts a name that does not exist yet; many has no effect when saving.
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
