/*
 * Edits the assortments of a shared model through a sorted tree and a set of field widgets. The
 * constructor loads the pick lists and connects the tree; a change of the current row then runs
 * currentAssortmentChanged, which fills the widgets, remembers the id and loads the group system.
 * In the other direction the field slots pass their value to writeField, which addresses the
 * tree's current row. The group system goes another way: it is stored as a link through
 * OV_AssortmentGroupMap, keyed by m_currentAssortmentId.
 */
#include "gui/articlelist/FormEditAssortments.h"

#include "gui/widgets/OV_TextInput.h"
#include "ui_FormEditAssortments.h"

#include "articlelist/OV_AssortmentGroupMap.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "core/OV_EanCheck.h"
#include "core/Uuid.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "gui/delegates/OV_TextDelegates.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_Country_Model.h"
#include "models/OV_InputValidators.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

namespace {

// loadTargetSystems offers only the target systems whose type field has this value.
constexpr int kFormEditAssortmentsTargetType = 10;
// insertRow clamps the row: the new assortment goes to the end.
constexpr int kFormEditAssortmentsAppendRow = 999;

// The catalogue switches are stored from the texts "1" and "0".
QString assortmentSwitchText(bool checked)
{
    // currentAssortmentChanged reads these switches back with toInt() == 1, so "1" must stay the
    // text for checked.
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

FormEditAssortments::FormEditAssortments(const OV_AssortmentEditorModels &models, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormEditAssortments)
    , m_models(models)
    , m_assortmentProxy(new QSortFilterProxyModel(this))
    , m_countryProxy(new QSortFilterProxyModel(this))
    , m_supplierDelegate(new OV_Supplier_Delegate(this))
    , m_sortimentsIdValidator(new OV_LongLongValidatorObject(0, 999999999, this))
{
    ui->setupUi(this);
    OV_NewEntryRow::attachWithButton(ui->tvAssortments, ui->btAddAssortment, tr("+ New assortment"));

    m_supplierModel.resetRows(OV_Supplier_DB_Object::instance()->select(QVariantList()));
    ui->cbSupplier->setModel(&m_supplierModel);
    // The closed combo shows model column 3, while the rows of its pop-up are drawn by the
    // delegate set on its view.
    ui->cbSupplier->setModelColumn(3);
    ui->cbSupplier->view()->setItemDelegate(m_supplierDelegate);

    if (m_models.groupSystems) {
        m_models.groupSystems->reload(true);
        ui->cbGroupSystem->setModel(m_models.groupSystems);
    }

    m_assortmentProxy->setSourceModel(m_models.assortments);
    ui->tvAssortments->setModel(m_assortmentProxy);
    ui->tvAssortments->setSortingEnabled(true);
    ui->tvAssortments->sortByColumn(0, Qt::AscendingOrder);
    // setModel gives the tree a new selection model, so this connection must follow it; a later
    // setModel on the tree would need the connection made again.
    connect(ui->tvAssortments->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditAssortments::currentAssortmentChanged);
    // A reset drops the tree's current row without telling: no assortment then.
    connect(m_assortmentProxy, &QAbstractItemModel::modelReset, this,
            [this] { currentAssortmentChanged(QModelIndex(), QModelIndex()); });
    if (m_models.assortments)
        connect(m_models.assortments, &OV_ItemModelBase::error, this,
                [this](const QString &text, const QString &, int id) { error(text, id); });

    loadTargetSystems();
    connect(&m_targetSystemModel, &OV_ItemModelBase::error, this,
            [this](const QString &text, const QString &, int) { showDbError(text); });

    // The countries by their ISO2 code, which the combo shows.
    m_countryProxy->setSourceModel(m_models.countries);
    const int isoColumn =
        m_models.countries ? int(m_models.countries->columns.indexOf(OV_CountryObject::FieldIso2)) : 0;
    m_countryProxy->sort(isoColumn, Qt::AscendingOrder);
    ui->cbCountry->setModel(m_countryProxy);
    ui->cbCountry->setModelColumn(isoColumn);

    ui->le_sortimentsId->setValidator(m_sortimentsIdValidator);
}

FormEditAssortments::~FormEditAssortments()
{
    delete ui;
}

void FormEditAssortments::loadTargetSystems()
{
    // A failed read is reported, and whatever rows came back are still shown.
    OV_TargetSystem_DB_Object *targets = OV_TargetSystem_DB_Object::instance();
    const QList<OrveloItem> rows = targets->select(QVariantList());
    if (!targets->lastError().isEmpty())
        showDbError(targets->lastError());
    // No link table yet: inserting writes nothing.
    for (const OrveloItem &row : rows) {
        if (row.value(OV_TargetSystemModel::FieldType).toInt() == kFormEditAssortmentsTargetType)
            m_targetSystemModel.insertRow(m_targetSystemModel.rowCount(), row, true);
    }
    ui->tvTargteSystem->setModel(&m_targetSystemModel);
    m_targetSystemModel.setLinkTable(OV_AssortmentXTargetSystem_DB_Object::instance());
    ui->tvTargteSystem->resizeColumnsToContents();
}

void FormEditAssortments::currentAssortmentChanged(const QModelIndex &current, const QModelIndex &)
{
    // The tree hands over an index of the sorted proxy; rows is in source order, so it may only be
    // accessed with the mapped row.
    const QModelIndex source = m_assortmentProxy->mapToSource(current);
    if (!source.isValid() || !m_models.assortments) {
        // The null id marks that no assortment is current; on_cbGroupSystem_activated tests it
        // before it links.
        m_currentAssortmentId = QUuid();
        m_targetSystemModel.setAssortment(QUuid());
        return;
    }
    // A local copy, as filling the widgets below can fire slots that write to this same row of the
    // model.
    const Orvelo_Assortment assortment = m_models.assortments->rows.at(source.row());

    ui->edHerstellerKuerzel->setText(assortment.herstellerKuerzel());
    ui->edKatalogKurzname->setText(assortment.value(Orvelo_Assortment::FieldKurzName).toString());
    const QUuid supplierId = assortment.value(Orvelo_Assortment::FieldInternalSupplierId).toUuid();
    int supplierRow = -1;
    // A null supplier id ends the loop before its first pass. As with an id missing from the list,
    // supplierRow stays -1 and the combo shows no supplier.
    for (int row = 0; row < m_supplierModel.rowCount() && !supplierId.isNull(); ++row) {
        if (m_supplierModel.rows.at(row).value(OV_SupplierModel::FieldId).toUuid() == supplierId) {
            supplierRow = row;
            break;
        }
    }
    // The supplier slot listens to activated, which only a user's choice emits, so showing the
    // supplier writes nothing.
    ui->cbSupplier->setCurrentIndex(supplierRow);
    const QString land = assortment.land();
    // A new index fires on_cbCountry_currentIndexChanged, which writes the code again. The tree's
    // current index is already the new row at that point, so the value goes back to the row it
    // came from. An empty or unknown code gives -1, for which that slot writes nothing.
    ui->cbCountry->setCurrentIndex(
        land.isEmpty() ? -1 : ui->cbCountry->findText(land, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->le_umsatzsteuer->setText(assortment.value(Orvelo_Assortment::FieldUmsatzsteuer).toString());
    ui->ExportIln__tb->setText(assortment.exportIln());
    ui->CatalogILN_tb->setText(assortment.sortimentsIln());
    ui->Description_tb->setText(assortment.value(Orvelo_Assortment::FieldDescription).toString());
    ui->SourceCatalog_cb->setChecked(assortment.value(Orvelo_Assortment::FieldUrsprungskatalog).toInt() == 1);
    // For the pool assortment the switch is shown unchecked and locked, whatever value is stored.
    const bool pool = assortment.id() == m_models.poolAssortmentId;
    ui->GHCatalog_cb->setChecked(!pool && assortment.value(Orvelo_Assortment::FieldGhKatalog).toInt() == 1);
    ui->GHCatalog_cb->setEnabled(!pool);
    ui->le_sortimentsId->setText(assortment.sortimentsId());
    ui->le_AssortmentId->setText(assortment.gln());
    ui->le_Label->setText(assortment.label());

    // Must be set before loadGroupSystem, which looks up the link by this id.
    m_currentAssortmentId = assortment.id();
    m_targetSystemModel.setAssortment(m_currentAssortmentId);
    // Unlike clicked, stateChanged also fires when code changes the box: going from an assortment
    // with true to one with false writes false to the new current row.
    ui->cbValidateDelProducts->setChecked(assortment.value(Orvelo_Assortment::FieldDoNotValidateDelProducts).toBool());
    loadGroupSystem();
}

void FormEditAssortments::loadGroupSystem()
{
    // Three outcomes apart from an error: without a table the combo stays as it is, without a link
    // it shows row 0, and with a link it shows the linked system.
    const OV_Result<OV_AssortmentGroupMap::Link> link = OV_AssortmentGroupMap::readGroupSystem(m_currentAssortmentId);
    if (!link) {
        showDbError(link.errorMessage());
        return;
    }
    const OV_AssortmentGroupMap::Outcome outcome = link->outcome;
    if (outcome == OV_AssortmentGroupMap::Outcome::NoTable)
        return;
    OV_GroupSystemModel *systems = m_models.groupSystems;
    if (!systems)
        return;
    // Silences the combo's own signals until the method returns; the model's signals still reach
    // the combo, so its list follows the reload.
    const QSignalBlocker blocker(ui->cbGroupSystem);
    systems->reload(true);
    ui->cbGroupSystem->setModel(systems);
    if (outcome == OV_AssortmentGroupMap::Outcome::NoLink) {
        ui->cbGroupSystem->setCurrentIndex(0);
        return;
    }
    // The placeholder must go before rowOf is asked, because removing row 0 moves the others up: a
    // system in row 3 ends up in row 2.
    if (systems->hasPlaceholder())
        systems->removeRow(0);
    ui->cbGroupSystem->setCurrentIndex(systems->rowOf(link->groupSystemId));
}

void FormEditAssortments::on_btAddAssortment_clicked()
{
    bool ok = false;
    const QString name = OV_TextInput::getText(this, tr("Assortment"), tr("Assortment name:"), QLineEdit::Normal,
                                               QString(), &ok);
    // Cancelling the input or leaving the name empty adds nothing.
    if (!ok || name.isEmpty() || !m_models.assortments)
        return;
    Orvelo_Assortment assortment;
    assortment.setName(name);
    assortment.setId(createUuid(1));
    assortment.setClientId(m_models.clientId);
    m_models.assortments->insertRow(kFormEditAssortmentsAppendRow, assortment, true);
}

void FormEditAssortments::error(const QString &error, int)
{
    QMessageBox::critical(this, tr("Error"), tr("General error: %1").arg(error));
}

void FormEditAssortments::showDbError(const QString &text)
{
    QMessageBox::critical(this, tr("DB Error"), text);
}

void FormEditAssortments::writeField(int fieldId, const QVariant &value)
{
    // The field id travels as the role, so the column of the current index does not select the
    // field. The proxy maps the index to the source row, which keeps the write independent of the
    // sort order.
    m_assortmentProxy->setData(ui->tvAssortments->currentIndex(), value, fieldId);
}

void FormEditAssortments::writeGtin(QLineEdit *edit, int fieldId)
{
    const QString text = edit->text();
    QList<OV_ImportError> findings;
    // A rejected text is not written and stays in the field for correction; of the findings only
    // the last one is shown.
    if (checkEan(findings, text)) {
        writeField(fieldId, text);
        return;
    }
    QMessageBox::critical(this, QStringLiteral("Orvelo Itemvault - Error"),
                          findings.isEmpty() ? QString() : findings.last().message());
}

void FormEditAssortments::on_le_AssortmentId_editingFinished()
{
    writeGtin(ui->le_AssortmentId, Orvelo_Assortment::FieldGln);
}

// QLineEdit emits editingFinished only for text its validator accepts, so an entry outside 0 to
// 999999999 does not get here.
void FormEditAssortments::on_le_sortimentsId_editingFinished()
{
    writeField(Orvelo_Assortment::FieldSortimentsId, ui->le_sortimentsId->text());
}

void FormEditAssortments::on_le_Label_editingFinished()
{
    writeField(Orvelo_Assortment::FieldLabel, ui->le_Label->text());
}

void FormEditAssortments::on_edHerstellerKuerzel_editingFinished()
{
    writeField(Orvelo_Assortment::FieldHerstellerKuerzel, ui->edHerstellerKuerzel->text());
}

void FormEditAssortments::on_edKatalogKurzname_editingFinished()
{
    writeField(Orvelo_Assortment::FieldKurzName, ui->edKatalogKurzname->text());
}

void FormEditAssortments::on_cbCountry_currentIndexChanged(int index)
{
    // The combo lists the sorted proxy, so its index is mapped to find the country's row; column 0
    // will do, as only the row is used. Index -1 maps to an invalid index, so clearing the combo
    // leaves the stored country alone.
    const QModelIndex source = m_countryProxy->mapToSource(m_countryProxy->index(index, 0));
    if (!source.isValid())
        return;
    const QVariant iso2 = m_models.countries->rows.at(source.row()).value(OV_CountryObject::FieldIso2);
    writeField(Orvelo_Assortment::FieldLand, iso2);
}

void FormEditAssortments::on_CatalogILN_tb_editingFinished()
{
    writeGtin(ui->CatalogILN_tb, Orvelo_Assortment::FieldSortimentsIln);
}

void FormEditAssortments::on_ExportIln__tb_editingFinished()
{
    writeGtin(ui->ExportIln__tb, Orvelo_Assortment::FieldExportIln);
}

void FormEditAssortments::on_Description_tb_editingFinished()
{
    writeField(Orvelo_Assortment::FieldDescription, ui->Description_tb->text());
}

void FormEditAssortments::on_cbGroupSystem_activated(int index)
{
    OV_GroupSystemModel *systems = m_models.groupSystems;
    if (!systems)
        return;
    // Choosing the placeholder itself does nothing. Any other choice removes it, which shifts the
    // rows: index 3 becomes 2, and idAt needs the shifted value.
    if (systems->hasPlaceholder()) {
        if (index == 0)
            return;
        systems->removeRow(0);
        --index;
    }
    if (m_currentAssortmentId.isNull()) {
        QMessageBox::information(this, tr("Select a assortment"), tr("Please select a assortment!"));
        return;
    }
    const OV_Result<> linked = OV_AssortmentGroupMap::linkGroupSystem(m_currentAssortmentId, systems->idAt(index));
    if (!linked)
        showDbError(linked.errorMessage());
}

void FormEditAssortments::on_cbSupplier_activated(int index)
{
    // The combo shows m_supplierModel without a proxy, so its index is the model row; the range
    // check guards the at() below.
    if (index < 0 || index >= m_supplierModel.rowCount())
        return;
    const QUuid supplierId = m_supplierModel.rows.at(index).value(OV_SupplierModel::FieldId).toUuid();
    writeField(Orvelo_Assortment::FieldInternalSupplierId, supplierId);
}

void FormEditAssortments::on_le_umsatzsteuer_editingFinished()
{
    writeField(Orvelo_Assortment::FieldUmsatzsteuer, ui->le_umsatzsteuer->text());
}

void FormEditAssortments::on_SourceCatalog_cb_clicked()
{
    // clicked comes only from the user and not from setChecked, so filling the form does not write
    // this switch.
    writeField(Orvelo_Assortment::FieldUrsprungskatalog, assortmentSwitchText(ui->SourceCatalog_cb->isChecked()));
}

void FormEditAssortments::on_GHCatalog_cb_clicked()
{
    writeField(Orvelo_Assortment::FieldGhKatalog, assortmentSwitchText(ui->GHCatalog_cb->isChecked()));
}

void FormEditAssortments::on_cbValidateDelProducts_stateChanged(int arg1)
{
    // Stored as a bool, unlike the "1" and "0" of the catalogue switches; a partially checked
    // state would count as false.
    writeField(Orvelo_Assortment::FieldDoNotValidateDelProducts, arg1 == Qt::Checked);
}
