#pragma once

#include <QCoreApplication>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QLabel;
class QPushButton;
class QWidget;

// The unsaved changes of the record a code-list editor shows. Save and the
// state label follow them; choosing another row of the view writes them
// first, and when that fails the shown row is chosen again, its changes
// kept. While the editor fills its fields (a Quiet scope) nothing counts as
// a change.
class PendingEdits
{
    Q_DECLARE_TR_FUNCTIONS(PendingEdits)

public:
    struct Page
    {
        QWidget *owner = nullptr;
        QAbstractItemView *view = nullptr;
        QPushButton *saveButton = nullptr;
        QLabel *stateLabel = nullptr;
        // Whether a record is shown (changes count only then).
        std::function<bool()> hasRecord;
        // Writes the pending changes; false after its message.
        std::function<bool()> write;
        std::function<void(const QModelIndex &)> show;
        std::function<void()> clear;
    };

    // Marks the editor as filling its fields while it lives.
    class Quiet
    {
    public:
        explicit Quiet(PendingEdits &edits) : m_edits(edits), m_was(edits.m_quiet) { m_edits.m_quiet = true; }
        ~Quiet() { m_edits.m_quiet = m_was; }
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        PendingEdits &m_edits;
        bool m_was;
    };

    explicit PendingEdits(Page page);

    bool isModified() const { return m_modified; }
    bool isQuiet() const { return m_quiet; }
    void setModified(bool modified);
    // A change by the user: counts unless the editor is filling its fields
    // or shows no record.
    void markModified();
    // Writes the pending changes (with the data-model right); true when
    // there were none.
    bool save();
    // The view's current row changed.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    Page m_page;
    bool m_modified = false;
    bool m_quiet = false;
    bool m_reverting = false;
};

// The files the user picks in the program's own file dialog; empty when
// cancelled.
QStringList chooseCodeListFiles(QWidget *parent, const QString &caption, const QString &filter, bool many,
                                bool forSaving);
