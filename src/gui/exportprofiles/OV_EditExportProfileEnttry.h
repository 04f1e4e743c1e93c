#pragma once

#include "core/items/OrveloItem.h"
#include "profiles/OV_ExportProfileEntry.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <memory>

namespace Ui {
class OV_EditExportProfileEnttry;
}
class OV_AssortmentModel;
class QAbstractItemModel;
template<typename T>
class Orvelo_DB_Object;

// The form of one export profile entry: assortment, publishing channel,
// header data, the product and media options. It writes nothing to the
// database; writeEntry puts the form into an entry, with the output file
// name, folder and reference number derived from the chosen assortment and
// the path settings.
class OV_EditExportProfileEnttry : public QWidget
{
    Q_OBJECT
public:
    explicit OV_EditExportProfileEnttry(QWidget *parent = nullptr);
    ~OV_EditExportProfileEnttry() override;

    // The assortments to choose from (column 1 shown, the field ids as data
    // roles); until set, the current client's assortments read here.
    void setAssortmentModel(QAbstractItemModel *model);

    void setEntry(const OV_ExportProfileEntry &entry);
    // The kept entry with the form written into it; true when a field was
    // set (always: the format is written every time).
    bool writeEntry(OV_ExportProfileEntry &entry);
    // The form differs from what setEntry (or the construction) showed.
    bool isChanged();

    QUuid currentAssortmentId() const { return m_assortmentId; }
    // DATENAUSTAUSCHREFERENZ of the chosen assortment, -1 when its row was
    // not found.
    int referenceNumber() const { return m_referenceNumber; }

public Q_SLOTS:
    void on_edProfileName_editingFinished();
    void on_edCatalogName_editingFinished();
    void on_cbAssortment_currentIndexChanged(int index);
    void on_cbChannels_currentIndexChanged(int index);
    void on_publish_Media_cb_clicked(bool on);
    void on_publish_Products_cb_clicked(bool on);
    void on_inheriPacks_cb_clicked();
    void on_packExport_cb_clicked();
    void on_products_delta_rb_clicked();
    void on_products_complete_rb_clicked();
    void on_checkmedia_cb_clicked();

private:
    void loadChannels();
    int channelIndex(const QUuid &id) const;
    // DATENAUSTAUSCHREFERENZ of the assortment, -1 for a null id or no row.
    static int assortmentReferenceNumber(const QUuid &id);
    static QString defaultOutputFileName(const QUuid &id);
    QUuid assortmentIdAt(int index) const;
    void applyMediaDownloadRule();
    void applyDeletedProductsRule();
    void applyPackageRule(const OV_ExportProfileEntry &entry);
    void takeBaseline();

    Ui::OV_EditExportProfileEnttry *ui;
    OV_ExportProfileEntry m_entry;
    OV_ExportProfileEntry m_baseline;
    QUuid m_assortmentId;
    QUuid m_channelId;
    QList<OrveloItem> m_channels;
    int m_referenceNumber = -1;
    bool m_loadedDeletedProducts = false;
    std::unique_ptr<OV_AssortmentModel> m_ownAssortments;
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> m_channelsTable;
};
