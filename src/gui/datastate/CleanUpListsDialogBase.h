#pragma once
// What the two list clean-up dialogs share: the list kinds, moving offered
// values (document types, text types) to the chosen list, and executing a
// clean-up after the user has confirmed it, with a report of what was
// deleted.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class QComboBox;
class QLabel;
class QListWidget;

class CleanUpListsDialogBase : public QDialog
{
    Q_OBJECT
public:
    enum Kind { PurchasePrices = 0, ScaledSalesPrices = 1, SalesPricesWithVat = 2, MediaEntries = 3, Texts = 4 };

    int listKind() const { return m_kind; }
    // The texts of the chosen list, each once.
    QStringList selection() const { return m_selection; }
    // The captions of the kinds, in index order.
    static QStringList kindCaptions();
    // The codes of chosen texts: the part before the first "-" without
    // surrounding blanks, each once, in order.
    static QStringList codesOf(const QStringList &selection);
    // The price type of kinds 0 to 2, -1 for the others.
    static int priceTypeOf(int kind);

protected:
    struct Controls
    {
        QComboBox *kinds = nullptr;
        QWidget *panel = nullptr;
        QListWidget *offered = nullptr;
        QListWidget *chosen = nullptr;
        QLabel *languageLabel = nullptr;
        QComboBox *languages = nullptr;
    };

    explicit CleanUpListsDialogBase(QWidget *parent);
    // Fills the kind box with the first kindCount kinds (choosing kind 0).
    void setControls(const Controls &controls, int kindCount);

    void chooseKind(int kind);
    void moveOne(bool toChosen);
    void moveAll(bool toChosen);
    // Asks, deletes and reports; does nothing without ids or, for media and
    // texts, without a selection.
    void execute(const QList<QUuid> &articleIds);
    // The numeric id of the chosen language (0 when none).
    int languageId() const;

private:
    Controls m_controls;
    int m_kind = -1;
    QStringList m_selection;
};
