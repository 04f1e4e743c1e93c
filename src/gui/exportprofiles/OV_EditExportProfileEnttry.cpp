/*
 * Edits one export profile entry in a form. setEntry copies the entry into m_entry and fills the
 * controls; writeEntry goes the other way, laying the controls over a copy of m_entry. The
 * assortment and channel choices are also held as ids, kept current by the combo box slots, and
 * boxes that exclude or depend on each other are adjusted by the apply... rules. Setting a box
 * from code does not emit clicked, so setEntry has to run those rules itself. After loading, a
 * baseline is taken through writeEntry, and isChanged compares a new writeEntry result with it.
 */
#include "gui/exportprofiles/OV_EditExportProfileEnttry.h"

#include "core/QtCompat.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableObjectFactory.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "models/OV_AssortmentModel.h"
#include "ui_OV_EditExportProfileEnttry.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QSignalBlocker>

namespace {

using Entry = OV_ExportProfileEntry;

// Finds the field by its column name; a name the row's definition does not have is asked for as
// field -1.
QVariant channelValue(const OrveloItem &row, const QString &name)
{
    return row.value(row.dataDef().fieldIdsByName().value(name, -1));
}

// Clears or ticks the box whether or not it is enabled. This emits no clicked signal, so the
// on_..._clicked slots do not run and the rules cannot call each other in a loop.
void setBox(QAbstractButton *box, bool checked, bool enabled)
{
    box->setChecked(checked);
    box->setEnabled(enabled);
}

// Sets the field when the value differs; true when it did.
bool setChanged(OrveloItem &entry, int field, const QVariant &value)
{
    if (Qt5Compat::equals(entry.value(field), value))
        return false;
    entry.setValue(field, value);
    return true;
}

// A value that holds no valid date gives an empty text.
QString dateText(const QVariant &value)
{
    return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

OV_EditExportProfileEnttry::OV_EditExportProfileEnttry(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::OV_EditExportProfileEnttry)
{
    ui->setupUi(this);
    m_channelsTable =
        OV_TableObjectFactory::itemTable(QStringLiteral("PublishingChannels"), ORV_Db_Controller::instance()->connection());
    m_ownAssortments = std::make_unique<OV_AssortmentModel>();
    // These rows serve until a caller supplies a model of its own through setAssortmentModel.
    m_ownAssortments->resetRows(Orvelo_Assortment_Db_Object::instance()->select(
        QVariantList{QVariant(ORV_Db_Controller::instance()->clientId())}));
    setAssortmentModel(m_ownAssortments.get());
    loadChannels();
    setBox(ui->deletedProducts_cb, false, false);
    ui->packExport_cb->setChecked(false);
    // Taken last, when the default selections are in place, so that an untouched form does not
    // count as changed.
    takeBaseline();
}

OV_EditExportProfileEnttry::~OV_EditExportProfileEnttry()
{
    delete ui;
}

// Null keeps the model in use. The combo box does not take ownership, so a caller's model must
// outlive its use here.
void OV_EditExportProfileEnttry::setAssortmentModel(QAbstractItemModel *model)
{
    if (!model)
        return;
    ui->cbAssortment->setModel(model);
    // The list shows column 1, while assortmentIdAt reads the id from column 0 of the same row.
    ui->cbAssortment->setModelColumn(1);
    // An empty model reports no index change.
    on_cbAssortment_currentIndexChanged(ui->cbAssortment->currentIndex());
    // Released only after the combo box has switched to the new model. The test spares the own
    // model when the constructor passes it in.
    if (model != m_ownAssortments.get())
        m_ownAssortments.reset();
}

// Combo box rows and m_channels share one order, so an index into one is valid for the other.
// Items are added without clearing the box, so this order holds for a single call, the
// constructor's.
void OV_EditExportProfileEnttry::loadChannels()
{
    m_channels.clear();
    // Filled before the first item is added: that item becomes current, and the index slot then
    // looks up its id in m_channels.
    if (m_channelsTable)
        m_channelsTable->select(m_channels, QVariantList());
    for (const OrveloItem &row : std::as_const(m_channels))
        ui->cbChannels->addItem(QIcon(), channelValue(row, QStringLiteral("Name")).toString());
}

int OV_EditExportProfileEnttry::channelIndex(const QUuid &id) const
{
    for (int i = 0; i < m_channels.size(); ++i) {
        if (OV_UuidValue::read(channelValue(m_channels.at(i), QStringLiteral("Id"))) == id)
            return i;
    }
    return -1;
}

// Gives a null id for index -1, which is what a combo box without a selection reports.
QUuid OV_EditExportProfileEnttry::assortmentIdAt(int index) const
{
    const QAbstractItemModel *model = ui->cbAssortment->model();
    if (!model || index < 0)
        return QUuid();
    return OV_UuidValue::read(model->index(index, 0).data(int(Orvelo_Assortment::FieldIdUuid)));
}

// Returns -1 for a null id or when no row is found. A row whose number is empty gives 0, so it
// still counts as found.
int OV_EditExportProfileEnttry::assortmentReferenceNumber(const QUuid &id)
{
    if (id.isNull())
        return -1;
    const QList<Orvelo_Assortment> rows =
        Orvelo_Assortment_Db_Object::instance()->select({QVariant(id)}, Orvelo_Assortment_Db_Object::ByIdAll);
    if (rows.isEmpty())
        return -1;
    return rows.first().value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt();
}

// Empty for a null id or a missing row; otherwise the name is built from the row's short code and
// reference number.
QString OV_EditExportProfileEnttry::defaultOutputFileName(const QUuid &id)
{
    if (id.isNull())
        return QString();
    const QList<Orvelo_Assortment> rows =
        Orvelo_Assortment_Db_Object::instance()->select({QVariant(id)}, Orvelo_Assortment_Db_Object::ByIdAll);
    if (rows.isEmpty())
        return QString();
    const Orvelo_Assortment &row = rows.first();
    // The short code comes from data: the path helper keeps it a plain name.
    return OV_AssortmentPublisher::productFileName(row.value(int(Orvelo_Assortment::FieldHerstellerKuerzel)).toString(),
                                                   row.value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt());
}

void OV_EditExportProfileEnttry::on_edProfileName_editingFinished()
{
    m_entry.setValue(int(Entry::FieldName), ui->edProfileName->text());
}

void OV_EditExportProfileEnttry::on_edCatalogName_editingFinished()
{
    m_entry.setValue(int(Entry::FieldCatalogName), ui->edCatalogName->text());
}

// Id, entry field and reference number are renewed together. Index -1 gives a null id and the
// number -1.
void OV_EditExportProfileEnttry::on_cbAssortment_currentIndexChanged(int index)
{
    m_assortmentId = assortmentIdAt(index);
    m_entry.setValue(int(Entry::FieldAssortmentId), m_assortmentId);
    m_referenceNumber = assortmentReferenceNumber(m_assortmentId);
    // A missing row leaves the old number in the spin box; m_referenceNumber is the value that
    // tells of the miss.
    if (m_referenceNumber != -1)
        ui->spDataExchangeReferenceNr->setValue(m_referenceNumber);
}

void OV_EditExportProfileEnttry::on_cbChannels_currentIndexChanged(int index)
{
    // With no valid index the last channel id stays in force.
    if (index >= 0 && index < m_channels.size())
        m_channelId = OV_UuidValue::read(channelValue(m_channels.at(index), QStringLiteral("Id")));
}

void OV_EditExportProfileEnttry::setEntry(const OV_ExportProfileEntry &entry)
{
    m_entry = entry;
    // Detached at once, because the slots triggered further down write into m_entry.
    m_entry.detach();
    ui->edProfileName->setText(entry.name());
    int assortment = -1;
    // Stops at the first row with the entry's id. A null id, or one the model does not hold,
    // leaves -1; selecting that clears the assortment in m_entry too, and the dialog's Save then
    // refuses the entry.
    for (int i = 0; !entry.assortmentId().isNull() && i < ui->cbAssortment->count() && assortment < 0; ++i) {
        if (assortmentIdAt(i) == entry.assortmentId())
            assortment = i;
    }
    // setCurrentIndex signals only a real change. When the row is already current, the slot is
    // called directly so that the id and reference number are read again for the new entry.
    if (ui->cbAssortment->currentIndex() == assortment)
        on_cbAssortment_currentIndexChanged(assortment);
    else
        ui->cbAssortment->setCurrentIndex(assortment);
    const int channel = channelIndex(entry.channelId());
    // An unknown channel leaves the selection and m_channelId as they were.
    if (channel >= 0)
        ui->cbChannels->setCurrentIndex(channel);
    ui->edCatalogName->setText(entry.value(int(Entry::FieldCatalogName)).toString());
    const QDateTime validFrom = entry.value(int(Entry::FieldValidFrom)).toDateTime();
    if (validFrom.isValid())
        ui->deValidFrom->setDateTime(validFrom);
    // A missing row, reported as -1, is displayed as 0.
    ui->spDataExchangeReferenceNr->setValue(qMax(0, assortmentReferenceNumber(m_assortmentId)));
    ui->edLastExportDate->setText(dateText(entry.value(int(Entry::FieldLastExportDate))));
    ui->edLastExportDate_2->setText(dateText(entry.value(int(Entry::FieldLastMediaExportDate))));
    ui->cbTestMarker->setChecked(entry.value(int(Entry::FieldTestMarker)).toInt() != 0);
    ui->publish_Media_cb->setChecked(entry.mediaExportMode() != Entry::ModeNone);
    ui->publish_Products_cb->setChecked(entry.exportMode() != Entry::ModeNone);
    if (entry.exportMode() == Entry::ModeDelta)
        ui->products_delta_rb->setChecked(true);
    else if (entry.exportMode() == Entry::ModeComplete)
        ui->products_complete_rb->setChecked(true);
    ui->calculatePacksPrices_cb->setChecked(entry.calcPackagePrice());
    ui->cb_TaxesFromAssortment->setChecked(entry.taxesFromAssortment());
    // Remembered apart from the box, because choosing delta clears the box and choosing complete
    // brings this value back.
    m_loadedDeletedProducts = entry.exportDeletedArticles();
    ui->deletedProducts_cb->setChecked(m_loadedDeletedProducts);
    ui->deletedProductsMedia_cb->setChecked(entry.value(int(Entry::FieldExportDeletedArticlesMedia)).toBool());
    ui->inheritBaseProdData_cb->setChecked(entry.inheritDataBaseProduct());
    if (ui->publish_Products_cb->isChecked())
        applyPackageRule(entry);
    // Without a resolved assortment the products box is ticked. As this emits no clicked, neither
    // radio button is chosen by it.
    if (m_assortmentId.isNull())
        ui->publish_Products_cb->setChecked(true);
    ui->checkmedia_cb->setChecked(entry.value(int(Entry::FieldCheckChangedMedia)).toBool());
    ui->downloadUrl_cb->setChecked(entry.value(int(Entry::FieldDownloadUrl)).toBool());
    ui->DownloadNotUrl_cb->setChecked(entry.value(int(Entry::FieldDownloadNotUrl)).toBool());
    ui->trimmTxts_cb->setChecked(entry.value(int(Entry::FieldTrimmText)).toBool());
    // Needs the three media boxes already set: with the check off it clears both download boxes,
    // whatever the entry held.
    applyMediaDownloadRule();
    applyDeletedProductsRule();
    takeBaseline();
}

// Exporting and inheriting packages exclude each other. If an entry has both set, exporting wins;
// with neither set, both boxes are free to choose.
void OV_EditExportProfileEnttry::applyPackageRule(const OV_ExportProfileEntry &entry)
{
    if (entry.value(int(Entry::FieldExportPackages)).toBool()) {
        setBox(ui->packExport_cb, true, true);
        setBox(ui->inheriPacks_cb, false, false);
    } else if (entry.inheritPackages()) {
        setBox(ui->packExport_cb, false, false);
        setBox(ui->inheriPacks_cb, true, true);
        ui->inheritBaseProdData_cb->setEnabled(false);
    } else {
        setBox(ui->packExport_cb, false, true);
        setBox(ui->inheriPacks_cb, false, true);
        ui->inheritBaseProdData_cb->setEnabled(true);
    }
}

void OV_EditExportProfileEnttry::applyMediaDownloadRule()
{
    const bool on = ui->checkmedia_cb->isChecked();
    // The casts give the list one element type, which the loop needs to deduce it.
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(ui->downloadUrl_cb), static_cast<QAbstractButton *>(ui->DownloadNotUrl_cb)}) {
        if (on)
            box->setEnabled(true);
        else
            setBox(box, false, false);
    }
}

// Deleted products can be chosen for a complete export only. Loaded as ticked, the box is cleared
// and locked on delta and ticked again on complete; a tick made by hand in between is not
// remembered. With neither radio button chosen the box stays as it is.
void OV_EditExportProfileEnttry::applyDeletedProductsRule()
{
    if (ui->products_complete_rb->isChecked())
        setBox(ui->deletedProducts_cb, m_loadedDeletedProducts, true);
    else if (ui->products_delta_rb->isChecked())
        setBox(ui->deletedProducts_cb, false, false);
}

void OV_EditExportProfileEnttry::on_publish_Media_cb_clicked(bool on)
{
    // Ticking only unlocks the box and does not tick it; unticking clears it as well.
    if (on)
        ui->deletedProductsMedia_cb->setEnabled(true);
    else
        setBox(ui->deletedProductsMedia_cb, false, false);
}

void OV_EditExportProfileEnttry::on_publish_Products_cb_clicked(bool on)
{
    if (on) {
        // Preselects delta so that ticked products do not end up as ModeNone. The radio button
        // emits no clicked here, hence the direct call of the rule.
        ui->products_delta_rb->setChecked(true);
        applyDeletedProductsRule();
    }
}

// Ticking clears and locks the package export and base product boxes. Unticking unlocks them but
// does not bring their former ticks back.
void OV_EditExportProfileEnttry::on_inheriPacks_cb_clicked()
{
    const bool on = ui->inheriPacks_cb->isChecked();
    setBox(ui->packExport_cb, false, !on);
    setBox(ui->inheritBaseProdData_cb, false, !on);
}

void OV_EditExportProfileEnttry::on_packExport_cb_clicked()
{
    setBox(ui->inheriPacks_cb, false, !ui->packExport_cb->isChecked());
    // The price box goes back to the value held in m_entry on each click, dropping a tick made by
    // hand.
    setBox(ui->calculatePacksPrices_cb, m_entry.calcPackagePrice(), true);
}

void OV_EditExportProfileEnttry::on_products_delta_rb_clicked()
{
    applyDeletedProductsRule();
}

void OV_EditExportProfileEnttry::on_products_complete_rb_clicked()
{
    applyDeletedProductsRule();
}

void OV_EditExportProfileEnttry::on_checkmedia_cb_clicked()
{
    applyMediaDownloadRule();
}

// Starts from m_entry so that fields without a control keep their values. The result is true on
// each call because the format is always written, so it cannot tell whether the user edited
// something; isChanged does that.
bool OV_EditExportProfileEnttry::writeEntry(OV_ExportProfileEntry &entry)
{
    OV_ExportProfileEntry written = m_entry;
    written.detach();
    bool changed = setChanged(written, int(Entry::FieldName), ui->edProfileName->text());
    changed |= setChanged(written, int(Entry::FieldCatalogName), ui->edCatalogName->text());
    changed |= setChanged(written, int(Entry::FieldValidFrom), ui->deValidFrom->dateTime());
    // Read from the combo box, not from m_assortmentId, so it matches the row selected now.
    const QUuid assortmentId = assortmentIdAt(ui->cbAssortment->currentIndex());
    changed |= setChanged(written, int(Entry::FieldAssortmentId), assortmentId);
    changed |= setChanged(written, int(Entry::FieldChannelId), m_channelId);
    // Derived again from the database on each write, so a changed short code or reference number
    // reaches the entry.
    changed |= setChanged(written, int(Entry::FieldOutputFileName), defaultOutputFileName(assortmentId));
    changed |= setChanged(written, int(Entry::FieldOutputDirectory),
                          OV_PathSettings::instance()->value(OV_PathSettings::IvuExport).toString());
    changed |= setChanged(written, int(Entry::FieldMediaExportMode),
                          ui->publish_Media_cb->isChecked() ? Entry::ModeDelta : Entry::ModeNone);
    int mode = Entry::ModeNone;
    // The radio buttons count only while products are ticked. Ticked with neither of them chosen
    // still gives ModeNone.
    if (ui->publish_Products_cb->isChecked())
        mode = ui->products_delta_rb->isChecked() ? Entry::ModeDelta
               : ui->products_complete_rb->isChecked() ? Entry::ModeComplete
                                                       : Entry::ModeNone;
    changed |= setChanged(written, int(Entry::FieldExportMode), mode);
    // The exchange XML format, written every time.
    written.setValue(int(Entry::FieldExportFormat), 0);
    changed = true;
    // Takes the number read from the database, not the spin box, so a missing assortment row is
    // written as -1.
    setChanged(written, int(Entry::FieldDataExchangeReferenceNr), m_referenceNumber);
    setChanged(written, int(Entry::FieldExportState), int(Entry::StatePending));
    const QList<std::pair<int, const QAbstractButton *>> boxes = {
        {int(Entry::FieldTestMarker), ui->cbTestMarker},
        {int(Entry::FieldCalcPackagePrice), ui->calculatePacksPrices_cb},
        {int(Entry::FieldExportDeletedArticles), ui->deletedProducts_cb},
        {int(Entry::FieldExportPackages), ui->packExport_cb},
        {int(Entry::FieldInheritPackages), ui->inheriPacks_cb},
        {int(Entry::FieldInheritDataBaseProduct), ui->inheritBaseProdData_cb},
        {int(Entry::FieldCheckChangedMedia), ui->checkmedia_cb},
        {int(Entry::FieldDownloadUrl), ui->downloadUrl_cb},
        {int(Entry::FieldDownloadNotUrl), ui->DownloadNotUrl_cb},
        {int(Entry::FieldTaxesFromAssortment), ui->cb_TaxesFromAssortment},
        {int(Entry::FieldTrimmText), ui->trimmTxts_cb},
        {int(Entry::FieldExportDeletedArticlesMedia), ui->deletedProductsMedia_cb},
    };
    for (const auto &[field, box] : boxes)
        setChanged(written, field, box->isChecked());
    // Assigned at the end, so the caller's entry changes in one step.
    entry = written;
    return changed;
}

// The baseline is the form's own output, not the loaded entry. Fields that writeEntry sets by
// itself, such as the pending state, are then equal on both sides and do not count as edits.
void OV_EditExportProfileEnttry::takeBaseline()
{
    writeEntry(m_baseline);
}

// Writes the form into a temporary entry and leaves m_entry and the baseline alone. Each call
// queries the database through writeEntry.
bool OV_EditExportProfileEnttry::isChanged()
{
    OV_ExportProfileEntry now;
    writeEntry(now);
    // Relies on the field numbers running without gaps between these two; a field numbered outside
    // them would not be compared.
    for (int field = int(Entry::FieldId); field <= int(Entry::FieldTaxesFromAssortment); ++field) {
        if (!Qt5Compat::equals(now.value(field), m_baseline.value(field)))
            return true;
    }
    return false;
}
