/*
 * Turns picked files into document rows that the user can edit in a table before taking them over.
 * The constructor loads the code lists, prepares a row for the files it can and names the left-out
 * ones in a label above the table. Add copies the edited rows into m_documents, where the caller
 * reads them through documents() after the dialog has closed. Cancel leaves that list empty.
 */
#include "gui/groupsystem/addImagesGroupSystemDialog.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "groupsystem/GroupSystemEntryDocument_Model.h"
#include "groupsystem/OV_GroupSystemDocuments.h"
#include "gui/groupsystem/GroupSystemDocumentDelegates.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

// Both delegates must exist, as they are used without a check. Without a class system manager they
// get empty choices. The code table is built from the same sorted values as the choices, so the
// two always match.
void fillDocumentCodeChoices(DocArt_Delegate *kinds, DocType_Delegate *types)
{
    using namespace OV_GroupSystemDocuments;
    OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
    const auto fill = [manager](OV_CodeChoiceDelegate *delegate, const char *field) {
        const QStringList values
            = sortedValues(manager ? manager->codeListValues(QStringLiteral("Medien"), QLatin1String(field)) : QStringList());
        delegate->setChoices(values, codeTable(values));
    };
    fill(kinds, "DOKUMENTART");
    fill(types, "DOKUMENTTYP");
}

addImagesGroupSystemDialog::addImagesGroupSystemDialog(const QUuid &entryId, const QStringList &files, int lastSequence,
                                                       QWidget *parent)
    : QDialog(parent)
    , m_entryId(entryId)
    , m_model(new GroupSystemEntryDocument_Model(this))
    , m_proxy(new GroupSystemEntryDocument_ProxyModel(this))
    , m_kinds(new DocArt_Delegate(this))
    , m_types(new DocType_Delegate(this))
    , m_numbers(new OnlyNumbersColumn_Delegate(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("addImagesGroupSystemDialog"));
    resize(454, 386);
    setWindowTitle(tr("Orvelo® Itemvault  - Add images"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_skipped = new QLabel(this);
    m_skipped->setObjectName(QStringLiteral("lbSkipped"));
    m_skipped->setWordWrap(true);
    layout->addWidget(m_skipped);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("Medien_tv"));
    layout->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *cancel = new QPushButton(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_btn"));
    auto *add = new QPushButton(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/plus.png")), tr("Add"), this);
    add->setObjectName(QStringLiteral("add_btn"));
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    layout->addLayout(buttons);

    // Must come before the rows are prepared: prepareDocuments and skippedText both use the codes
    // this puts into m_types.
    fillDocumentCodeChoices(m_kinds, m_types);
    m_proxy->setSourceModel(m_model);
    m_view->setModel(m_proxy);
    // A view doesn't take ownership of its delegates, so they are children of the dialog. Column 2
    // keeps the default delegate.
    m_view->setItemDelegateForColumn(0, m_numbers);
    m_view->setItemDelegateForColumn(1, m_kinds);
    m_view->setItemDelegateForColumn(3, m_types);
    const QList<OrveloItem> rows = OV_GroupSystemDocuments::prepareDocuments(entryId, files, lastSequence, m_types->codes());
    if (!rows.isEmpty())
        m_model->setItems(rows);
    const QString skipped = skippedText(files, m_types->codes());
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
    // Connects on_add_btn_clicked and on_cancel_btn_clicked through the object names "add_btn" and
    // "cancel_btn", so it has to run after both are set; renaming a button would leave its slot
    // unconnected.
    QMetaObject::connectSlotsByName(this);
}

addImagesGroupSystemDialog::~addImagesGroupSystemDialog() = default;

// A file counts as left out when it has no extension or its type is not among the codes. If only
// b.xyz of two files is unknown, the text names b.xyz alone, without its folder.
QString addImagesGroupSystemDialog::skippedText(const QStringList &files, const QHash<QString, int> &typeCodes)
{
    QStringList left;
    for (const QString &file : files) {
        const QString type = OV_GroupSystemDocuments::extension(file);
        if (type.isEmpty() || !typeCodes.contains(type))
            left.append(QFileInfo(file).fileName());
    }
    if (left.isEmpty())
        return QString();
    // With no codes at all every file is left out, so the message points to the empty code list
    // instead of to the file types.
    if (typeCodes.isEmpty())
        return tr("Not added: %1. The code list DOKUMENTTYP has no entries, so no file type can be given; "
                  "fill the code lists (Update Codelists) first.")
            .arg(left.join(QStringLiteral(", ")));
    return tr("Not added: %1. Their types are not in the code list DOKUMENTTYP.").arg(left.join(QStringLiteral(", ")));
}

// The rows are taken from the model rather than the proxy, and before accept(), so they are in
// place when the caller's exec() returns.
void addImagesGroupSystemDialog::on_add_btn_clicked()
{
    m_documents = m_model->items();
    accept();
}

// Closing the window another way skips this slot, but m_documents is still empty then, since only
// Add fills it.
void addImagesGroupSystemDialog::on_cancel_btn_clicked()
{
    m_documents.clear();
    reject();
}
