/*
 * Loads the profiles into an editable table and writes changed rows back through the store. An
 * edit runs through setData, which checks or converts the value, changes the item and, if the
 * policy asks for it, calls submitRow. A row is marked unchanged only once the store has saved it.
 */
#include "validation/OV_ValidationProfileEntryModel.h"

#include "validation/OV_ValidationStore.h"

namespace {
namespace profilemodel {

const QRegularExpression &mailPattern()
{
    // Built once and kept for the whole run. The anchors make the whole text match, so blanks
    // around an address fail; the last part must have 2 to 4 letters, so "info" passes and
    // "museum" doesn't.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace profilemodel
} // namespace

OV_ValidationProfileEntryModel::OV_ValidationProfileEntryModel(QObject *parent)
    : OV_ItemModel<OV_ValidationProfileEntry>(parent)
{
    using P = OV_ValidationProfileEntry;
    columns = {P::FieldName, P::FieldDescription, P::FieldEmail, P::FieldWithoutDeletedArticles,
               P::FieldMergePoolAndAssortmentData};
    headerTexts = {
        {P::FieldName, tr("Profile Name")},
        {P::FieldDescription, tr("Description")},
        {P::FieldEmail, tr("Email")},
        {P::FieldWithoutDeletedArticles, tr("Without deleted articles")},
        {P::FieldMergePoolAndAssortmentData, tr("Merge Pool and Assortment data (KLVReferenceArticleMode)")},
    };
    editable = true;
    // Positions in columns, not field ids: 3 and 4 are the two flags and have to follow any
    // reordering above.
    checkColumns = {3, 4};
}

bool OV_ValidationProfileEntryModel::isMailAddress(const QString &text)
{
    return profilemodel::mailPattern().match(text).hasMatch();
}

bool OV_ValidationProfileEntryModel::load()
{
    if (!m_store)
        return false;
    const OV_Result<QList<OV_ValidationProfileEntry>> profiles = m_store->profiles();
    resetRows(profiles.value_or(QList<OV_ValidationProfileEntry>()));
    if (!profiles)
        return reportFailure(profiles.errorMessage(), QString());
    return true;
}

bool OV_ValidationProfileEntryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= columns.size())
        return false;
    if (role >= Qt::UserRole)
        return OV_ItemModel<OV_ValidationProfileEntry>::setData(index, value, role);
    const int field = columns.at(index.column());
    QVariant stored = value;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (field == OV_ValidationProfileEntry::FieldEmail && !isMailAddress(value.toString())) {
            // The signal takes the typed text before the empty string replaces it. Empty input
            // fails the pattern as well and is reported too.
            Q_EMIT noValidMail(tr("\"%1\" is no valid mail!").arg(value.toString()));
            stored = QString(QStringLiteral(""));
        }
    } else if (role == Qt::CheckStateRole) {
        // Qt::Checked is 2, so 0 and 1 both store false.
        stored = value.toInt() == Qt::Checked;
    } else {
        return false;
    }
    const bool changed = item(index.row())->changeValue(field, stored, true);
    bool ok = true;
    // With another policy the change waits in the row until submitRow is called.
    if (changed && submitPolicy == 0 && writesBack())
        ok = submitRow(index.row());
    // Sent even without a change, so a view drops a refused text and shows the stored value. The
    // empty role list means all roles.
    Q_EMIT dataChanged(index, index, {});
    return changed && ok;
}

bool OV_ValidationProfileEntryModel::submitRow(int row)
{
    if (!m_store)
        return true;
    OV_ValidationProfileEntry *target = item(row);
    const OV_Result<> saved = m_store->saveProfile(*target);
    if (!saved)
        return reportFailure(saved.errorMessage(), QString());
    target->setState(OrveloItem::StateUnchanged, false);
    target->clearOriginalValues();
    announceSaved(row);
    return true;
}

bool OV_ValidationProfileEntryModel::deleteRow(int row)
{
    if (!m_store || rows.at(row).state() == OrveloItem::StateNew)
        return true;
    const OV_Result<> removed = m_store->removeProfile(rows.at(row).id());
    if (!removed)
        return reportFailure(removed.errorMessage(), QString());
    return true;
}
