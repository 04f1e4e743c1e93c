/*
 * Gives the group-system form its search row and CSV buttons and does the work behind them. Each
 * change of the search text rebuilds m_hits by walking the tree as it is shown, and the two arrow
 * buttons move m_current through that list and make the hit the tree's current row. The CSV
 * buttons write template files, or open the export or import dialog for the group system the form
 * currently holds. The form is asked for its id, name and language codes at the moment of use, so
 * nothing here has to be updated when another group system is chosen.
 */
#include "gui/groupsystem/GroupSystemFormTools.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "core/FileHelpers.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/OV_GroupSystemCsvReader.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"
#include "gui/groupsystem/GroupSystemCSVImport.h"
#include "gui/groupsystem/GroupSystemExportDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"
#include "gui/groupsystem/GroupSystemTextPanes.h"

#include <QAbstractProxyModel>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTreeView>

#include <functional>

namespace {

// An empty icon path turns the tooltip into the caption as well, as for the CSV buttons; the
// search arrows pass an icon and an empty tooltip instead.
QPushButton *toolButton(QWidget *parent, const char *name, const QString &toolTip, const QString &icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    if (icon.isEmpty())
        b->setText(toolTip);
    else
        b->setIcon(QIcon(icon));
    return b;
}

} // namespace

// The form is the QObject parent and so deletes this object. No widget is made here: m_search and
// m_import stay null until searchRow and addButtons have run, which is why refreshSearch and
// setCodecNames test them.
GroupSystemFormTools::GroupSystemFormTools(GroupSystemForm *form, QTreeView *tree, OV_GroupSystemTreeModel *model,
                                           OV_GroupSystemModel *groupSystems)
    : QObject(form)
    , m_form(form)
    , m_tree(tree)
    , m_model(model)
    , m_groupSystems(groupSystems)
{
}

// The returned layout has no parent yet, so the caller has to put it into one; the widgets already
// belong to the form. The signals are connected by hand because the slots sit on this object while
// the buttons are children of the form.
QLayout *GroupSystemFormTools::searchRow()
{
    auto *row = new QHBoxLayout;
    m_search = new QLineEdit(m_form);
    m_search->setObjectName(QStringLiteral("edSearchText"));
    m_search->setPlaceholderText(tr("Search..."));
    const QString icons = QStringLiteral(":/images/Icons/other/");
    QPushButton *prev = toolButton(m_form, "btFindPrev", QString(), icons + QStringLiteral("arrow_double_left.png"));
    QPushButton *next = toolButton(m_form, "btFindNext", QString(), icons + QStringLiteral("arrow_double_right.png"));
    row->addWidget(m_search, 1);
    row->addWidget(prev);
    row->addWidget(next);
    connect(m_search, &QLineEdit::textChanged, this, &GroupSystemFormTools::on_edSearchText_textChanged);
    connect(prev, &QPushButton::clicked, this, &GroupSystemFormTools::on_btFindPrev_clicked);
    connect(next, &QPushButton::clicked, this, &GroupSystemFormTools::on_btFindNext_clicked);
    return row;
}

void GroupSystemFormTools::addButtons(QBoxLayout *column)
{
    QPushButton *csvTemplate = toolButton(m_form, "pbCSV_Template", tr("Get csv template"), QString());
    QPushButton *exportCsv = toolButton(m_form, "pbExportCSV", tr("Export CSV"), QString());
    QPushButton *importCsv = m_import = toolButton(m_form, "pbImportCSV", tr("Import CSV"), QString());
    // The codec names may be given before or after the buttons are built: this line covers the
    // first case, setCodecNames the second.
    importCsv->setEnabled(m_codecNames != nullptr);
    column->addWidget(csvTemplate);
    column->addWidget(exportCsv);
    column->addWidget(importCsv);
    connect(csvTemplate, &QPushButton::clicked, this, &GroupSystemFormTools::on_pbCSV_Template_clicked);
    connect(exportCsv, &QPushButton::clicked, this, &GroupSystemFormTools::on_pbExportCSV_clicked);
    connect(importCsv, &QPushButton::clicked, this, &GroupSystemFormTools::on_pbImportCSV_clicked);
}

void GroupSystemFormTools::setCodecNames(QAbstractItemModel *codecNames)
{
    m_codecNames = codecNames;
    if (m_import)
        m_import->setEnabled(codecNames != nullptr);
}

// Old hits are dropped before the empty-text check, so clearing the field also ends the search.
// The tree's current row stays where it is; only the arrow buttons move it.
void GroupSystemFormTools::on_edSearchText_textChanged(const QString &text)
{
    m_hits.clear();
    m_current = -1;
    if (text.isEmpty())
        return;
    // Escaping makes typed characters literal: "a.b" finds "a.b" but not "axb". With ".*" on both
    // sides the pattern covers a whole value that contains the text, line breaks included, so it
    // holds for a full match as well as a partial one.
    const QRegularExpression pattern(QStringLiteral(".*") + QRegularExpression::escape(text) + QStringLiteral(".*"),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QSet<const OV_TreeItem *> found;
    for (const OV_GroupSystemEntry *entry : m_model->findEntries(pattern))
        found.insert(entry);
    // The hits in the order shown: each entry before its children.
    auto *proxy = qobject_cast<QAbstractProxyModel *>(m_tree->model());
    // Recursion needs a named std::function, as a lambda can't name itself. The walk uses proxy
    // indexes because take() hands them to the tree's own selection model, and rows the proxy
    // doesn't show never become hits. Children are visited even when their parent is no hit.
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < proxy->rowCount(parent); ++row) {
            const QModelIndex index = proxy->index(row, 0, parent);
            if (found.contains(m_model->itemFor(proxy->mapToSource(index))))
                m_hits.append(index);
            walk(index);
        }
    };
    if (proxy)
        walk(QModelIndex());
}

// Running the search again resets m_current to -1, so the next arrow press starts from an end of
// the list.
void GroupSystemFormTools::refreshSearch()
{
    if (m_search && !m_search->text().isEmpty())
        on_edSearchText_textChanged(m_search->text());
}

// Steps forward without wrapping round: with three hits m_current goes from -1 to 0, 1, 2 and then
// stays at 2.
void GroupSystemFormTools::on_btFindNext_clicked()
{
    if (m_hits.isEmpty())
        return;
    if (m_current < 0 || m_current >= m_hits.size())
        m_current = 0;
    else if (m_current < m_hits.size() - 1)
        ++m_current;
    // Also called when the position didn't change, which brings the tree back to the hit after
    // another row was clicked.
    take(m_current);
}

// The mirror of the forward step: a fresh search starts at the last hit, so three hits give 2, 1,
// 0 and then stay at 0.
void GroupSystemFormTools::on_btFindPrev_clicked()
{
    if (m_hits.isEmpty())
        return;
    if (m_current < 0 || m_current >= m_hits.size())
        m_current = int(m_hits.size()) - 1;
    else if (m_current > 0)
        --m_current;
    take(m_current);
}

// The hit must be a position within m_hits; both callers return early on an empty list. A
// persistent index becomes invalid when its row is removed, and the tree's selection is then left
// alone.
void GroupSystemFormTools::take(int hit)
{
    const QModelIndex index = m_hits.at(hit);
    if (index.isValid())
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// For the codes "de", "en" and "pt-BR" the base header is followed by
// ";GroupName-DE;GroupDescription-DE;GroupName-EN;GroupDescription-EN"; the code with a hyphen
// adds no columns.
QString GroupSystemFormTools::entriesTemplate(const QStringList &languageCodes)
{
    QString line = OV_GroupSystemCsvReader::GroupSystemCsvHeader;
    for (const QString &code : languageCodes) {
        if (code.isEmpty() || code.contains(QLatin1Char('-')))
            continue;
        line += QStringLiteral(";GroupName-") + code.toUpper() + QStringLiteral(";GroupDescription-") + code.toUpper();
    }
    return line;
}

void GroupSystemFormTools::on_pbCSV_Template_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(m_form, tr("Open Directory"), QStringLiteral("/home"),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled folder dialog returns an empty string.
    if (!folder.isEmpty())
        writeTemplates(folder);
}

void GroupSystemFormTools::writeTemplates(const QString &folder)
{
    if (!QFileInfo(folder).isDir()) {
        QMessageBox::information(m_form, tr("Dir does not exists"), tr("The dir does not exist.\nPlease select a dir that exists."));
        return;
    }
    const QString entries = folder + QLatin1Char('/') + tr("GroupSystemTemplate") + QStringLiteral(".csv");
    const QString documents = folder + QLatin1Char('/') + tr("GroupSystemDokuments") + QStringLiteral(".csv");
    // One question covers both files, and any answer but Yes leaves both unwritten.
    if ((QFileInfo::exists(entries) || QFileInfo::exists(documents))
        && QMessageBox::question(m_form, tr("Exists"), tr("One of the files already exists.\nOverwrite it?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const QList<QPair<QString, QString>> files{
        {entries, entriesTemplate(m_form->textPanes()->languageCodes())},
        {documents, OV_GroupSystemCsvReader::GroupSystemDocumentsCsvHeader}};
    // The first failure ends the loop, so an entries file already written stays even if the
    // documents file fails. The closing message appears only after both were saved.
    for (const auto &[path, line] : files) {
        const OV_Result<> saved = saveFileContent(path, line.toUtf8());
        if (!saved) {
            QMessageBox::critical(m_form, tr("Error"),
                                  tr("Could not open file \"%1\"!\nError:%2").arg(path, saved.errorMessage()));
            return;
        }
    }
    QMessageBox::information(m_form, tr("Created"), tr("Temp file created at:\n%1").arg(folder));
}

void GroupSystemFormTools::on_pbExportCSV_clicked()
{
    // The id is null as long as no group system is chosen.
    if (m_form->groupSystemId().isNull()) {
        QMessageBox::information(m_form, tr("Select group"), tr("Please select a groupsystem!"));
        return;
    }
    GroupSystemExportDialog dialog(m_groupSystems, OV_TableObjectFactory::connection(), m_form->groupSystemName(), m_form);
    dialog.exec();
}

void GroupSystemFormTools::on_pbImportCSV_clicked()
{
    if (m_form->groupSystemId().isNull()) {
        QMessageBox::information(m_form, tr("Select group"), tr("Please select a groupsystem!"));
        return;
    }
    GroupSystemCSVImport dialog(m_form->groupSystemId(), m_codecNames, m_form);
    // Has to come before exec(), which returns only once the dialog is closed.
    dialog.selectGroupSystem(m_form->groupSystemName());
    dialog.exec();
}
