/*
 * Edits and checks the new value of a cell in one of two ways, depending on whether the cell's
 * class and property have a value list. With a list, a combo box is filled from the shared model
 * and only a listed text is written back. Without one, the base class supplies the editor, and
 * text from a line edit has to pass the length limit and the data type check. Refused line edit
 * input is reported through wrongInput and the cell keeps its value.
 */
#include "gui/eclassmigration/OV_eClassMigration_Invalid_Delegate.h"

#include "models/OV_ValueCompleter_Model.h"

#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPainter>
#include <QTime>
#include <QUrl>

namespace {

// ECLASS value codes of a yes/no value.
const QStringList booleanCodes{QStringLiteral("CAA016"), QStringLiteral("CAA017")};

// Looks the list up by the class and property stored in the cell's roles. Null means there is no
// list, and callers then treat the cell as free input.
OV_ValueCompleter_Model *valueListOf(const QModelIndex &index)
{
    return OV_ValueCompleterCache::shared().model(
        {index.data(OV_eClassMigration_Invalid_Delegate::RoleGroupId).toString(),
         index.data(OV_eClassMigration_Invalid_Delegate::RolePropertyCode).toString()});
}

} // namespace

OV_eClassMigration_Invalid_Delegate::OV_eClassMigration_Invalid_Delegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Matches the plain and translatable string types and BOOLEAN exactly and the others by substring,
// so a longer name such as REAL_MEASURE is checked as REAL. The refusal is prepared along with
// each check and discarded if the text passes.
bool OV_eClassMigration_Invalid_Delegate::checkValue(const QString &text, const QString &dataType, QString *message)
{
    bool ok = false;
    QString refusal;
    if (dataType == QLatin1String("STRING") || dataType == QLatin1String("STRING_TRANSLATABLE")) {
        ok = true;
    } else if (dataType == QLatin1String("BOOLEAN")) {
        ok = booleanCodes.contains(text);
        refusal = tr("No valid BOOLEAN!\nValues: %1").arg(booleanCodes.join(QStringLiteral(", ")));
    } else if (dataType.contains(QLatin1String("INTEGER"))) {
        // The whole text has to be a decimal whole number within 64 bits: "12" passes, "12.0" does
        // not.
        text.toLongLong(&ok, 10);
        refusal = tr("No valid INTEGER!");
    } else if (dataType.contains(QLatin1String("REAL")) || dataType.contains(QLatin1String("RATIONAL"))) {
        // The conversion uses the C locale whatever the user's settings: "1.5" passes, "1,5" is
        // refused.
        text.toFloat(&ok);
        refusal = tr("No valid REAL / RATIONAL!");
    } else if (dataType.contains(QLatin1String("URL"))) {
        ok = QUrl(text, QUrl::TolerantMode).isValid();
        refusal = tr("No valid URL!");
    } else if (dataType.contains(QLatin1String("DATE"))) {
        ok = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
        refusal = tr("No valid DATE!\nFormat: %1").arg(QStringLiteral("yyyy-MM-dd"));
    } else if (dataType.contains(QLatin1String("TIMESTAMP"))) {
        ok = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm")).isValid();
        refusal = tr("No valid TIMESTAMP!\nFormat: %1").arg(QStringLiteral("yyyy-MM-dd hh:mm"));
    } else if (dataType.contains(QLatin1String("TIME"))) {
        ok = QTime::fromString(text, QStringLiteral("hh:mm")).isValid();
        refusal = tr("No valid TIME!\nFormat: %1").arg(QStringLiteral("hh:mm"));
    } else {
        // An unknown data type is refused and message is left untouched.
        return false;
    }
    if (message)
        *message = ok ? QString() : refusal;
    return ok;
}

void OV_eClassMigration_Invalid_Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    // The colour is painted first and the base class draws the text over it. Save and restore keep
    // the brush from leaking into that drawing and into the next cells.
    painter->save();
    painter->setBrush(index.data(RoleOpen).toBool() ? QColor(229, 0, 0) : QColor(0, 229, 0));
    painter->drawRect(option.rect);
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget *OV_eClassMigration_Invalid_Delegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                           const QModelIndex &index) const
{
    OV_ValueCompleter_Model *values = valueListOf(index);
    if (!values)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    // The line edit comes into being here, and setCompleter below needs it, so this has to stay
    // ahead of it.
    combo->setEditable(true);
    combo->setModel(values);
    combo->setModelColumn(0);
    auto *completer = new QCompleter(values, combo);
    completer->setMaxVisibleItems(20);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // Nothing is assumed about the order of the values, so the completer searches all of them.
    // Together with MatchContains, typing "eel" finds "Steel".
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setCompletionRole(RoleValueText);
    completer->setCompletionColumn(0);
    completer->setFilterMode(Qt::MatchContains);
    combo->setCompleter(completer);
    // A combo box selects its first entry when it gets a model. Without this reset, opening and
    // leaving the editor could write a value nobody chose.
    combo->setCurrentIndex(-1);
    return combo;
}

void OV_eClassMigration_Invalid_Delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A value missing from the list falls through to the base class, which puts it into the
        // edit field as plain text.
        const int found = combo->findData(index.data(RoleValueText).toString(), RoleValueText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0) {
            combo->setCurrentIndex(found);
            return;
        }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void OV_eClassMigration_Invalid_Delegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                       const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Only an allowed text reaches the model; others are dropped.
        const QString text = combo->currentText();
        const OV_ValueCompleter_Model *values = valueListOf(index);
        if (!text.isEmpty() && values && values->allowedTexts.contains(text))
            model->setData(index, text, Qt::EditRole);
        // List values skip the length and type checks below, since membership in the list has
        // already decided.
        return;
    }
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Editors the base class makes for other value types, such as spin boxes, are written back
    // unchecked.
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = line->text();
    if (text.isEmpty())
        return;
    const int maxLength = index.data(RoleMaxLength).toInt();
    // A limit of 0, also the result when the role is not set, means no limit. With a limit of 5, a
    // text of 6 characters is refused before its type is looked at.
    if (maxLength > 0 && text.size() > maxLength) {
        // The delegate interface makes this method const while the signal is not, hence the cast.
        emit const_cast<OV_eClassMigration_Invalid_Delegate *>(this)->wrongInput(
            tr("Input was too long.\nMax length: %1").arg(maxLength));
        return;
    }
    QString message;
    if (checkValue(text, index.data(RoleDataType).toString(), &message))
        QStyledItemDelegate::setModelData(editor, model, index);
    else
        emit const_cast<OV_eClassMigration_Invalid_Delegate *>(this)->wrongInput(message);
}
