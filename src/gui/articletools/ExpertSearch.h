#pragma once
// The expert search form: up to six conditions, the OR switch, the scope and
// the assortment to leave out. It emits the search it builds and keeps the
// user's named searches in the shared saved-search model.

#include "core/items/ExpertSearchDef.h"

#include <QButtonGroup>
#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QSortFilterProxyModel>
#include <QUuid>

#include <functional>
#include <memory>

class ExpertSearchDefModel;
class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace Ui {
class ExpertSearch;
}

// What the dialog works on; owned by the caller.
struct ExpertSearchContext
{
    ExpertSearchDefModel *searches = nullptr;
    // Every assortment but the pool and the shown one; every one but the pool.
    QAbstractItemModel *notInAssortments = nullptr;
    QAbstractItemModel *alternativeAssortments = nullptr;
    // Writes the saved searches (reports its own failure).
    std::function<bool()> saveSearches;
    // The hits of the applied search and the number of listed articles.
    std::function<int()> resultCount;
    std::function<int()> totalCount;
};

class ExpertSearch : public QDialog
{
    Q_OBJECT
public:
    // savedSearch: a row of a list over the saved searches whose row number
    // is the search to show; currentAssortmentId: the shown assortment.
    ExpertSearch(const ExpertSearchContext &context, QWidget *parent = nullptr,
                 const QModelIndex &savedSearch = QModelIndex(), const QUuid &currentAssortmentId = QUuid());
    ~ExpertSearch() override;

    // A changed assortment clears the alternative-assortment choice.
    void setCurrentAssortment(const QUuid &id);
    void setCurrentSearchDefinition(const QModelIndex &index);

Q_SIGNALS:
    void search(ExpertSearchDef searchDef);
    void searchReset();

private Q_SLOTS:
    void on_btSearch_clicked();
    void on_btReset_clicked();
    void on_btCancel_clicked();
    void on_btSave_clicked();
    void on_btDelete_clicked();
    void on_btnResetSearch_clicked();
    void on_cbSearchDefinitions_activated(int index);
    void on_cbSearchDefinitions_currentIndexChanged(int index);
    void on_assortments_cb_currentIndexChanged(int index);
    void on_alternAssortment_cb_currentIndexChanged(int index);
    void on_all_rb_clicked();
    void on_alternativ_rb_clicked();
    void on_pool_rb_clicked();
    void on_UseOrOperator_cb_stateChanged(int state);

private:
    struct Row
    {
        QComboBox *field;
        QComboBox *op;
        QLineEdit *value;
        QDateEdit *date;
    };

    void fieldChosen(int row);
    QList<ExpertSearchDefEntry> collectEntries() const;
    QList<ExpertSearchDefEntry> defaultEntries(const QList<ExpertSearchDefEntry> &collected);
    void resetForm();
    void showSearchDefinition(const ExpertSearchDef &def);
    void showSavedRow(int comboRow);
    void updateValueEditor(int row);
    bool isDateField(int row) const;
    void setAlternativeEnabledForPool();
    static QUuid poolAssortmentId();
    static QUuid assortmentIdAt(const QComboBox *combo, int row);
    static int rowOfAssortment(const QComboBox *combo, const QUuid &id);

    std::unique_ptr<Ui::ExpertSearch> ui;
    ExpertSearchContext m_context;
    QSortFilterProxyModel m_definitions;
    QList<Row> m_rows;
    QButtonGroup m_scope;
    QUuid m_notInAssortmentId;
    QUuid m_inAssortmentId;
    QUuid m_currentAssortmentId;
    bool m_useOr = false;
};
