/*
 * Carries a list clean-up from the choice of a kind to the report of what was deleted. A derived
 * dialog first registers its widgets with setControls and then forwards its signals to chooseKind,
 * moveOne, moveAll and execute. m_selection mirrors the chosen list while texts move between the
 * two list widgets, and choosing a kind empties it. execute reduces the selection to codes, asks
 * for confirmation, checks the user's rights and lets OV_CleanUpProducts delete.
 */
#include "gui/datastate/CleanUpListsDialogBase.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "core/items/Orvelo_Text.h"
#include "datastate/OV_CleanUpProducts.h"
#include "gui/users/OV_RightsGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

#include <algorithm>

namespace {

const char *const questionTitle = "Orvelo Itemvault - clean up product lists";
constexpr int languageIdRole = 362;

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Takes the texts by value, so sorting leaves the caller's list alone. The widget is rebuilt from
// scratch, which also drops its current item.
void setSortedTexts(QListWidget *list, QStringList texts)
{
    std::sort(texts.begin(), texts.end());
    list->clear();
    list->addItems(texts);
}

} // namespace

CleanUpListsDialogBase::CleanUpListsDialogBase(QWidget *parent)
    : QDialog(parent)
{
}

// The row in the kind box is used directly as Kind, so the order here must match the enum's
// values.
QStringList CleanUpListsDialogBase::kindCaptions()
{
    return {QStringLiteral("Löschen aller HEKs"), QStringLiteral("Löschen sämtlicher VKss"),
            QStringLiteral("Löschen sämtlicher VKmUST"),
            QStringLiteral("Löschen sämtlicher Mediendateieinträge nach DokArt"),
            QStringLiteral("Löschen Texte der nachfolgenden Sprache und des Texttyps")};
}

// List index and price type differ: row 0 gives type 2, row 1 gives type 1 and row 2 gives type 3.
int CleanUpListsDialogBase::priceTypeOf(int kind)
{
    switch (kind) {
    case PurchasePrices:
        return 2;
    case ScaledSalesPrices:
        return 1;
    case SalesPricesWithVat:
        return 3;
    default:
        return -1;
    }
}

QStringList CleanUpListsDialogBase::codesOf(const QStringList &selection)
{
    QStringList codes;
    for (const QString &text : selection) {
        const qsizetype dash = text.indexOf(QLatin1Char('-'));
        // "KMZ - Hauptbild" gives "KMZ": the stored code has no blank.
        const QString code = (dash >= 0 ? text.left(dash) : text).trimmed();
        // Different texts may share a code: "KMZ - Hauptbild" and "KMZ-Detail" together give a
        // single "KMZ". A text without a dash is its own code.
        if (!codes.contains(code))
            codes.append(code);
    }
    return codes;
}

// With a kindCount of 5 the Texts kind is on offer and both language widgets are required; with 4
// they may stay null.
void CleanUpListsDialogBase::setControls(const Controls &controls, int kindCount)
{
    // Stored before the kind box is filled: its first entry becomes current at once, and the
    // resulting signal leads to chooseKind, which uses these pointers.
    m_controls = controls;
    m_controls.panel->hide();
    resize(700, 200);
    if (m_controls.languageLabel)
        m_controls.languageLabel->hide();
    if (m_controls.languages)
        m_controls.languages->hide();
    m_controls.kinds->addItems(kindCaptions().mid(0, kindCount));
}

void CleanUpListsDialogBase::chooseKind(int kind)
{
    m_kind = kind;
    // Texts chosen for the previous kind must not survive, or execute would read them as codes of
    // the new one.
    m_selection.clear();
    m_controls.offered->clear();
    m_controls.chosen->clear();
    if (m_controls.languageLabel)
        m_controls.languageLabel->hide();
    if (m_controls.languages)
        m_controls.languages->hide();
    if (kind == MediaEntries) {
        m_controls.panel->show();
        resize(700, 500);
        QStringList values = OV_ClassSystemManager::instance()->codeListValues(QStringLiteral("Medien"),
                                                                              QStringLiteral("DOKUMENTART"));
        std::sort(values.begin(), values.end());
        m_controls.offered->addItems(values);
    } else if (kind == Texts && m_controls.languages) {
        resize(700, 500);
        m_controls.panel->show();
        m_controls.languageLabel->show();
        m_controls.languages->show();
        QStringList names = Orvelo_Text::articleTextTypes().keys();
        std::sort(names.begin(), names.end());
        QStringList media = Orvelo_Text::mediaTextTypes().keys();
        std::sort(media.begin(), media.end());
        // Article text types come first and media text types after them, each group sorted by
        // itself. The first move back into this list sorts both groups together.
        m_controls.offered->addItems(names + media);
    } else {
        // Price kinds need no further choice, so the panel with the two lists stays hidden. A row
        // of -1 ends up here too.
        m_controls.panel->hide();
        resize(700, 200);
    }
}

void CleanUpListsDialogBase::moveOne(bool toChosen)
{
    QListWidget *from = toChosen ? m_controls.offered : m_controls.chosen;
    QListWidget *to = toChosen ? m_controls.chosen : m_controls.offered;
    QListWidgetItem *current = from->currentItem();
    if (!current || current->text().isEmpty())
        return;
    // Copied first, because the item is destroyed on the next line. takeItem only detaches it and
    // leaves the deletion to the caller.
    const QString text = current->text();
    delete from->takeItem(from->row(current));
    setSortedTexts(to, itemTexts(to) << text);
    if (toChosen) {
        if (!m_selection.contains(text))
            m_selection.append(text);
    } else {
        m_selection.removeOne(text);
    }
}

// Moves the whole list after a question; answering No leaves both lists and the selection
// untouched.
void CleanUpListsDialogBase::moveAll(bool toChosen)
{
    const QString question = toChosen ? tr("Do you really want to select all document arts?")
                                      : tr("Do you really want to deselect all document arts?");
    if (QMessageBox::question(this, tr(questionTitle), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::NoButton)
        == QMessageBox::No)
        return;
    QListWidget *from = toChosen ? m_controls.offered : m_controls.chosen;
    QListWidget *to = toChosen ? m_controls.chosen : m_controls.offered;
    QStringList moved = itemTexts(from);
    moved.removeDuplicates();
    from->clear();
    QStringList target = itemTexts(to);
    for (const QString &text : std::as_const(moved)) {
        // A text already in the target is not added a second time.
        if (!target.contains(text))
            target.append(text);
    }
    setSortedTexts(to, target);
    if (toChosen) {
        // Keeps the order in which texts were chosen, so the codes in the later question can be
        // ordered differently from the sorted list on screen.
        m_selection.append(moved);
        m_selection.removeDuplicates();
    } else {
        for (const QString &text : std::as_const(moved))
            m_selection.removeAll(text);
    }
}

int CleanUpListsDialogBase::languageId() const
{
    if (!m_controls.languages || m_controls.languages->currentIndex() < 0 || !m_controls.languages->model())
        return 0;
    // Reads the id from column 0 whatever column the box displays; a value that is no number also
    // gives 0.
    return m_controls.languages->model()
        ->index(m_controls.languages->currentIndex(), 0)
        .data(languageIdRole)
        .toInt();
}

// Runs in a fixed order: input checks, confirmation, rights check, deletion, report. Leaving at
// one of the first three steps deletes nothing and shows no report.
void CleanUpListsDialogBase::execute(const QList<QUuid> &articleIds)
{
    if (m_kind < 0 || articleIds.isEmpty())
        return;
    const QStringList codes = codesOf(m_selection);
    // Only these two kinds delete by code; the price kinds go on with an empty selection.
    if ((m_kind == MediaEntries || m_kind == Texts) && codes.isEmpty())
        return;
    const int products = int(articleIds.size());
    QString question;
    QString table;
    if (m_kind == MediaEntries) {
        question = tr("Delete the media entries of the document types %1 of %2 product(s)?")
                       .arg(codes.join(QStringLiteral(", ")))
                       .arg(products);
        // This name appears only in the final report; the deletion itself is picked by m_kind
        // further down.
        table = QStringLiteral("Medien");
    } else if (m_kind == Texts) {
        question = tr("Delete the texts of the text types %1 in the language %2 of %3 product(s)?")
                       .arg(codes.join(QStringLiteral(", ")), m_controls.languages->currentText())
                       .arg(products);
        table = QStringLiteral("Texts");
    } else {
        question = tr("Delete all prices of price type %1 of %2 product(s)?").arg(priceTypeOf(m_kind)).arg(products);
        table = QStringLiteral("Prices");
    }
    question += QLatin1Char('\n') + tr("This cannot be undone.");
    // Cancel is the default button, so pressing Enter without reading deletes nothing.
    if (QMessageBox::question(this, tr(questionTitle), question, QMessageBox::Yes | QMessageBox::Cancel,
                              QMessageBox::Cancel)
        != QMessageBox::Yes)
        return;
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    OV_CleanUpProducts cleanup;
    QString error;
    int deleted = 0;
    bool ok = false;
    if (m_kind == MediaEntries)
        ok = cleanup.cleanupMedien(codes, articleIds, error, &deleted);
    else if (m_kind == Texts)
        ok = cleanup.cleanupTexts(codes, languageId(), articleIds, error, &deleted);
    else
        ok = cleanup.cleanupPrices(priceTypeOf(m_kind), articleIds, error, &deleted);
    // The number of deleted entries is reported only on success; a failure shows the error text
    // instead.
    const QString text = ok ? tr("Delete from %1 successfully finished.").arg(table) + QLatin1Char('\n')
                                  + tr("%1 entries deleted.").arg(deleted)
                            : tr("Error: %1").arg(error);
    QMessageBox::information(this, tr("Done"), text, QMessageBox::Ok);
}
