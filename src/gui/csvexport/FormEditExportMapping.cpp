/*
 * Builds a form in code for editing one export mapping and turns its widgets back into a
 * definition on request. The field tree on the left is a registry tree seen through a model and a
 * filter proxy; its rows are dragged into the entry model on the right, which tells the proxy when
 * the mapped data changes. setMapping() spreads a definition over the widgets, and mapping() lays
 * their contents over the stored copy. Slots are connected by object name, so the names given in
 * buildForm() are part of the wiring.
 */
#include "gui/csvexport/FormEditExportMapping.h"

#include "gui/users/OV_RightsGuard.h"
#include "datadefadmin/ORVMapEntryModel.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "datadefadmin/OV_MapExportDataProxyModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. The name matters beyond lookup: connectSlotsByName() matches it against the
// on_<name>_<signal> slots.
template <class W> W *exportEditorNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *exportEditorIconButton(const char *name, const QString &text, const char *icon, QWidget *parent)
{
    auto *button = exportEditorNamed(new QPushButton(text, parent), name);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 16));
    return button;
}

// Names of a code table, ordered by code.
QStringList exportEditorNamesByCode(const QHash<int, QString> &table)
{
    // A QHash has no defined key order, so the keys are sorted first: codes stored as 2, 0, 1 give
    // the names of 0, 1 and 2, in the same order on each run.
    QList<int> codes = table.keys();
    std::sort(codes.begin(), codes.end());
    QStringList names;
    for (int code : codes)
        names << table.value(code);
    return names;
}

} // namespace

FormEditExportMapping::FormEditExportMapping(QWidget *parent)
    : QWidget(parent)
    , m_source(new OV_DataDefinitionItemModel(this))
    , m_proxy(new OV_MapExportDataProxyModel(this))
    , m_entries(new ORVMapEntryModel(this))
    , m_menu(new QMenu(this))
{
    // Comes first because the rest of the constructor uses the views and the error label it
    // creates.
    buildForm();
    connect(m_entries, &ORVMapEntryModel::mappedDataChanged, m_proxy, &OV_MapExportDataProxyModel::mappedDatachanged);
    // The proxy reports a complex field and the form shows the refusal; a row arriving in the
    // entry model clears it again. The message therefore stays until a column has been added.
    connect(m_proxy, &OV_MapExportDataProxyModel::complexTypeElement, this, [this] { complexTypeElement(true); });
    connect(m_entries, &QAbstractItemModel::rowsInserted, this, [this] { complexTypeElement(false); });

    // The root comes from the shared registry, so the destructor takes it off the model again.
    m_source->setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
    m_proxy->setSourceModel(m_source);
    m_dataItems->setModel(m_proxy);
    m_proxy->sort(0, Qt::AscendingOrder);
    // Opens the top-level items and leaves the levels below closed.
    m_dataItems->expandToDepth(0);
    m_dataItems->header()->setDefaultSectionSize(98);
    m_dataItems->header()->resizeSection(0, 210);
    m_entryView->setModel(m_entries);
    const int widths[] = {70, 210, 210};
    for (int column = 0; column < 3; ++column)
        m_entryView->header()->resizeSection(column, widths[column]);

    // The menu entry and the minus button share one slot, so both delete in the same way.
    m_menu->addAction(tr("Delete Mapping Entry"), this, &FormEditExportMapping::on_btDeleteMappingEntry_clicked);
    // Finds the widgets by name among this form's children, so it has to follow buildForm(). A
    // renamed widget or slot still compiles but is no longer connected.
    QMetaObject::connectSlotsByName(this);
}

FormEditExportMapping::~FormEditExportMapping()
{
    // The proxy lets go of the source first, so it does not have to follow the source losing its
    // tree. The source then gives up the root it got from the registry before it is destroyed as a
    // child of this form.
    m_proxy->setSourceModel(nullptr);
    m_source->setRootItem(nullptr);
}

// Creates the widgets under a vertical splitter: the mapping's own fields on top, the two lists
// below. It sets no models on the views and connects nothing; the constructor does both
// afterwards.
void FormEditExportMapping::buildForm()
{
    setWindowTitle(tr("Orvelo® Itemvault - Edit Export Mapping"));
    resize(1261, 678);
    auto *splitter = exportEditorNamed(new QSplitter(Qt::Vertical, this), "splitter_2");

    auto *top = new QWidget(splitter);
    auto *fields = new QFormLayout(top);
    m_name = exportEditorNamed(new QLineEdit(top), "edName");
    fields->addRow(exportEditorNamed(new QLabel(tr("Mapping name:"), top), "label_3"), m_name);
    m_encoding = exportEditorNamed(new QComboBox(top), "encoding_cb");
    // These fixed entries hold the first places of the box, and setMapping() relies on that to
    // recognise an entry it added itself.
    m_encoding->addItems(encodings());
    fields->addRow(exportEditorNamed(new QLabel(tr("Encoding: "), top), "label_5"), m_encoding);
    m_articleType = exportEditorNamed(new QComboBox(top), "articleType_cb");
    // The box holds names and no codes; mapping() translates the chosen name back through the same
    // class.
    m_articleType->addItems(exportEditorNamesByCode(OV_MappingDefinition::articleTypeNames()));
    fields->addRow(exportEditorNamed(new QLabel(tr("Article Type"), top), "label_6"), m_articleType);
    m_packagingType = exportEditorNamed(new QComboBox(top), "articlePackType_cb");
    m_packagingType->addItems(exportEditorNamesByCode(OV_MappingDefinition::articlePackagingTypeNames()));
    fields->addRow(exportEditorNamed(new QLabel(tr("Article packaging type"), top), "ArticlePackagingtype_lb"), m_packagingType);
    m_description = exportEditorNamed(new QTextEdit(top), "teDescription");
    m_description->setMaximumHeight(100);
    auto *descriptionLabel = exportEditorNamed(new QLabel(tr("Description:"), top), "label_4");
    descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fields->addRow(descriptionLabel, m_description);

    auto *lists = new QWidget(splitter);
    auto *listsLayout = new QHBoxLayout(lists);
    auto *left = new QVBoxLayout;
    left->addWidget(exportEditorNamed(new QLabel(tr("Fields to export:"), lists), "label"));
    auto *search = exportEditorNamed(new QLineEdit(lists), "le_search");
    search->setPlaceholderText(tr("Search..."));
    left->addWidget(search);
    m_dataItems = exportEditorNamed(new QTreeView(lists), "tvDataItems");
    m_dataItems->setDragEnabled(true);
    // Fields can be dragged out of this tree, but nothing can be dropped into it.
    m_dataItems->setDragDropMode(QAbstractItemView::DragOnly);
    m_dataItems->setUniformRowHeights(true);
    left->addWidget(m_dataItems);
    listsLayout->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    head->addWidget(exportEditorNamed(new QLabel(tr("Columns in export table:"), lists), "label_2"));
    m_error = exportEditorNamed(new QLabel(lists), "error_lb");
    head->addWidget(m_error, 1);
    auto *remove = exportEditorNamed(new QPushButton(lists), "btDeleteMappingEntry");
    remove->setIcon(QIcon(QStringLiteral(":/images/Icons/other/minus_1.png")));
    remove->setToolTip(tr("Delete column"));
    remove->setMaximumWidth(50);
    head->addWidget(remove);
    right->addLayout(head);
    m_entryView = exportEditorNamed(new QTreeView(lists), "tvMappingEntyView");
    m_entryView->setDragEnabled(true);
    m_entryView->setAcceptDrops(true);
    m_entryView->viewport()->setAcceptDrops(true);
    m_entryView->setDropIndicatorShown(true);
    // The list takes drops from the field tree as well as its own rows, which InternalMove would
    // not allow. With the move action below as default, dragging a row within the list reorders it
    // instead of doubling it.
    m_entryView->setDragDropMode(QAbstractItemView::DragDrop);
    m_entryView->setDefaultDropAction(Qt::MoveAction);
    m_entryView->setAutoScroll(true);
    // Without this policy the view would not emit the signal that opens the delete menu.
    m_entryView->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(m_entryView);
    right->addWidget(exportEditorNamed(new QLabel(lists), "error_lb1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = exportEditorIconButton("btSave", tr("Save"), ":/images/Icons/other_rightspacer/save.png", lists);
    // Save is tied to the export setup right. Delete and Cancel are not, as they change no more
    // than the form.
    OV_RightsGuard::guardWidget(save, OV_AccessRights::Scope::ExportSetup);
    buttons->addWidget(save);
    buttons->addWidget(exportEditorIconButton("btCancel", tr("Cancel"), ":/images/Icons/other_rightspacer/cancel.png", lists));
    right->addLayout(buttons);
    listsLayout->addLayout(right);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
}

QStringList FormEditExportMapping::encodings()
{
    return {QStringLiteral("UTF8"), QStringLiteral("ANSI(CP1252)"), QStringLiteral("ISO8859-1")};
}

void FormEditExportMapping::selectText(QComboBox *box, const QString &text)
{
    // Ignores case, so a stored "utf8" selects "UTF8". Text that is not in the box leaves the
    // selection alone, so setMapping() sees to it that a usable text is passed.
    const int at = box->findText(text, Qt::MatchFixedString);
    if (at >= 0)
        box->setCurrentIndex(at);
}

// Shows a definition and keeps it as the base for mapping(). The encoding box is first cut back to
// its fixed entries: with three of them, one added for the mapping shown before sits at index 3
// and is removed. Counting down keeps the remaining indexes right during the removal.
void FormEditExportMapping::setMapping(const OV_MappingDefinition &mapping)
{
    m_definition = mapping;
    m_entries->setEntries(mapping.mappingEntries());
    m_description->setPlainText(mapping.description());
    m_name->setText(mapping.name());

    // An encoding the list lacks stays as stored (an earlier editor
    // replaced it by the previous choice); the list matches in any case.
    for (int i = m_encoding->count() - 1; i >= encodings().size(); --i)
        m_encoding->removeItem(i);
    const QString encoding = mapping.encoding();
    // Adds an unknown encoding as an extra choice, so that mapping() returns it unchanged. A known
    // one in other case adds nothing and comes back in the spelling of the list.
    if (!encoding.isEmpty() && m_encoding->findText(encoding, Qt::MatchFixedString) < 0)
        m_encoding->addItem(encoding);
    selectText(m_encoding, encoding);

    // A code without a name falls back to OnlyActive. Since mapping() reads the box, saving then
    // stores the fallback code and not the unknown one.
    QString type = OV_MappingDefinition::articleTypeName(mapping.articleType());
    if (type.isEmpty())
        type = OV_MappingDefinition::articleTypeName(OV_MappingDefinition::OnlyActive);
    selectText(m_articleType, type);
    // Works like the article type, with code 1000 as the fallback.
    QString packaging = OV_MappingDefinition::articlePackagingTypeName(mapping.articlePackagingType());
    if (packaging.isEmpty())
        packaging = OV_MappingDefinition::articlePackagingTypeName(1000);
    selectText(m_packagingType, packaging);
}

OV_MappingDefinition FormEditExportMapping::mapping() const
{
    // Starting from the stored copy carries over what has no widget here, such as the id.
    // m_definition itself stays as loaded, so the method can be called repeatedly.
    OV_MappingDefinition result = m_definition;
    result.setName(m_name->text());
    result.setDescription(m_description->toPlainText());
    result.setEncoding(m_encoding->currentText());
    // The code is recovered from the displayed name, so the names in the box must be those
    // articleTypeCode() knows.
    result.setArticleType(OV_MappingDefinition::articleTypeCode(m_articleType->currentText()));
    result.setArticlePackagingType(OV_MappingDefinition::articlePackagingTypeCode(m_packagingType->currentText()));
    result.setMappingEntries(m_entries->entries());
    return result;
}

void FormEditExportMapping::complexTypeElement(bool cte)
{
    m_error->setText(cte ? tr("Complex elements can't be added") : QString());
}

void FormEditExportMapping::on_btCancel_clicked()
{
    // True means canceled. The form keeps its contents and leaves closing to the receiver.
    Q_EMIT editingFinished(true);
}

void FormEditExportMapping::on_btSave_clicked()
{
    Q_EMIT editingFinished(false);
}

void FormEditExportMapping::on_btDeleteMappingEntry_clicked()
{
    const QModelIndex current = m_entryView->currentIndex();
    // Takes the column out of the form's model; the stored mapping changes when the owner saves.
    // Without a current row nothing happens.
    if (current.isValid())
        m_entries->removeRows(current.row(), 1, current.parent());
}

void FormEditExportMapping::on_le_search_textChanged(const QString &text)
{
    m_proxy->setFilterText(text);
}

void FormEditExportMapping::on_tvMappingEntyView_customContextMenuRequested(const QPoint &pos)
{
    // The position is in viewport coordinates. It decides where the menu opens, not what is
    // deleted: the action works on the current row.
    m_menu->exec(m_entryView->viewport()->mapToGlobal(pos));
}
