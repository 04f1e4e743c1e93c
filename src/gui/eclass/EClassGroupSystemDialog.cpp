/*
 * Fills a release box and a language box from the database, derives a name from the two choices
 * and passes all of it to OV_EClassGroupSystem, which makes the group system. The constructor runs
 * build() and then load(), since load() fills the widgets that build() creates. The rows of both
 * boxes run parallel to m_releases and m_languages, so a box's current index is also the index
 * into its list. The name field follows the boxes until m_nameEdited is set. createGroupSystem()
 * closes the dialog itself, and only after a successful create.
 */
#include "gui/eclass/EClassGroupSystemDialog.h"

#include "core/items/KQ_LaguageListModel.h"
#include "db/ORV_Db_Controller.h"
#include "eclass/OV_EClassGroupSystem.h"
#include "eclass/OV_EClassReleases.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

EClassGroupSystemDialog::EClassGroupSystemDialog(QUuid assortmentId, QWidget *parent)
    : EClassGroupSystemDialog(assortmentId, ORV_Db_Controller::instance()->connection(), parent)
{
}

EClassGroupSystemDialog::EClassGroupSystemDialog(QUuid assortmentId, const Orvelo_DB_Connection &connection,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_assortmentId(assortmentId)
    , m_connection(connection)
{
    build();
    load();
}

void EClassGroupSystemDialog::build()
{
    setWindowTitle(tr("Create group system from eCLASS"));
    auto *form = new QFormLayout;
    m_release = new QComboBox(this);
    m_release->setObjectName(QStringLiteral("cbRelease"));
    form->addRow(tr("eCLASS release:"), m_release);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("cbLanguage"));
    form->addRow(tr("Language:"), m_language);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName"));
    m_name->setMaxLength(120);
    form->addRow(tr("Name of the group system:"), m_name);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lbInfo"));
    m_info->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // The button box's accepted signal is left unconnected. The click runs createGroupSystem(), so
    // the dialog stays open with the user's choices when the create fails.
    m_create = buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
    m_create->setObjectName(QStringLiteral("pbCreate"));
    connect(m_create, &QPushButton::clicked, this, [this] { createGroupSystem(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before load() fills the boxes, which is why load() blocks their signals while it
    // adds rows.
    connect(m_release, &QComboBox::currentTextChanged, this, [this] { proposeName(); });
    connect(m_language, &QComboBox::currentTextChanged, this, [this] { proposeName(); });
    // textEdited fires for typing but not for setText(), so a name set by proposeName() does not
    // count as an edit.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_nameEdited = true; });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_info);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
}

// Also chooses the hint shown under the form: a read error or an empty release list first, then a
// null assortment, whose text replaces either of them.
void EClassGroupSystemDialog::load()
{
    // A failed read becomes an empty list through value_or, so the code below needs no error
    // branch: the box stays empty and Create is disabled.
    const OV_Result<QList<OV_ClassSystem>> listed = OV_EClassReleases::list(m_connection);
    const QList<OV_ClassSystem> releases = listed.value_or(QList<OV_ClassSystem>());
    if (!listed)
        m_info->setText(tr("The releases cannot be read: %1").arg(listed.errorMessage()));
    else if (releases.isEmpty())
        m_info->setText(tr("No eCLASS release is stored."));
    if (m_assortmentId.isNull())
        m_info->setText(tr("No assortment is chosen."));
    {
        // Without the blockers the first row added would call proposeName() while the boxes are
        // still being filled. One call after the block does the job instead.
        const QSignalBlocker blockReleases(m_release);
        const QSignalBlocker blockLanguages(m_language);
        for (const OV_ClassSystem &release : std::as_const(releases)) {
            m_releases.append({release.id(), release.name(), release.version()});
            m_release->addItem(release.name());
        }
        // Preselects the last release listed. With no releases this is -1, which means no
        // selection.
        m_release->setCurrentIndex(int(m_releases.size()) - 1);
        QList<KQ_Language> languages = KQ_LaguageListModel::languageList();
        if (languages.isEmpty())
            languages = KQ_LaguageListModel::loadLanguages();
        for (const KQ_Language &language : std::as_const(languages)) {
            // A skipped language is left out of both the list and the box. Adding to just one of
            // them would shift the rows and pair a shown language with another one's id.
            if (!language.isActive() || language.iso().isEmpty())
                continue;
            m_languages.append({language.id(), language.iso()});
            m_language->addItem(language.displayText());
        }
    }
    m_create->setEnabled(!m_releases.isEmpty() && !m_languages.isEmpty() && !m_assortmentId.isNull());
    proposeName();
}

void EClassGroupSystemDialog::proposeName()
{
    if (m_nameEdited)
        return;
    const int release = m_release->currentIndex();
    const int language = m_language->currentIndex();
    if (release < 0 || language < 0)
        return;
    // A release named "Demo 5" with ISO code "de" gives "Demo 5 DE". The two-string arg() fills
    // both places in one pass, so a "%2" within a release name stays as it is.
    m_name->setText(QStringLiteral("%1 %2").arg(m_releases.at(release).name, m_languages.at(language).second.toUpper()));
}

bool EClassGroupSystemDialog::createGroupSystem()
{
    const int release = m_release->currentIndex();
    const int language = m_language->currentIndex();
    // Returns without a message. Create is disabled while either list is empty, so this matters
    // mainly to direct callers.
    if (release < 0 || language < 0)
        return false;
    OV_EClassGroupSystem::Request request;
    request.assortmentId = m_assortmentId;
    request.classSystemId = m_releases.at(release).id;
    request.classSystemName = m_releases.at(release).name;
    request.languageId = m_languages.at(language).first;
    request.languageCode = m_languages.at(language).second;
    request.name = m_name->text();
    OV_EClassGroupSystem builder(m_connection);
    // create() runs on the calling thread and blocks the window meanwhile. The cursor is restored
    // before the result is tested, so both message boxes appear with the normal one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OV_Result<QUuid> created = builder.create(request);
    QApplication::restoreOverrideCursor();
    if (!created) {
        QMessageBox::critical(this, windowTitle(), tr("The group system was not created.\n%1").arg(created.errorMessage()));
        return false;
    }
    // Stored before accept(), so a caller can read createdGroupSystemId() as soon as the dialog
    // has closed.
    m_created = *created;
    QMessageBox::information(this, windowTitle(),
                             tr("The group system \"%1\" was created with %2 groups.").arg(request.name.trimmed()).arg(builder.entryCount()));
    accept();
    return true;
}
