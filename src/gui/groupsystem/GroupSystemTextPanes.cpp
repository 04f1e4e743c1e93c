/*
 * Shows and edits the texts of one entry in two panes, each set to its own language. loadEntry
 * reads the entry's texts from the tree model into m_loaded, and showPane and showText fill the
 * edits from there. When an edit loses the focus, eventFilter calls store, which brings m_loaded
 * and the model up to date and writes the one changed row to the database. Both panes draw on the
 * same m_loaded, so store also refreshes the other pane when it shows the same language.
 */
#include "gui/groupsystem/GroupSystemTextPanes.h"

#include "core/OV_TextLength.h"
#include "core/items/KQ_LaguageListModel.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/OV_GroupSystemEditing.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kTextTable = QStringLiteral("GroupSystemEntryText");

// Gives for example "12 of 165" for a name and "12 of 220" for a description.
QString counterText(int length, int textType)
{
    return GroupSystemTextPanes::tr("%1 of %2").arg(length).arg(GroupSystemTextPanes::limit(textType));
}

} // namespace

GroupSystemTextPanes::GroupSystemTextPanes(OV_GroupSystemTreeModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildPane(0, QString()));
    // The suffix keeps the object names of the two panes apart, as in "cbLanguage" and
    // "cbLanguage_2".
    splitter->addWidget(buildPane(1, QStringLiteral("_2")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

QWidget *GroupSystemTextPanes::buildPane(int index, const QString &suffix)
{
    auto *widget = new QWidget(this);
    auto *column = new QVBoxLayout(widget);
    Pane &pane = m_panes[index];
    // Returns a plain QWidget, so each caller casts back to the type it has just created.
    const auto named = [&suffix](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name) + suffix);
        return w;
    };
    pane.language = static_cast<QComboBox *>(named(new QComboBox(widget), "cbLanguage"));
    // The languages arrive after construction.
    pane.language->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pane.name = static_cast<QTextEdit *>(named(new QTextEdit(widget), "teGroupName"));
    pane.nameCount = static_cast<QLabel *>(named(new QLabel(counterText(0, nameType), widget), "labelGruppennameAnzahlZeichen"));
    pane.description = static_cast<QTextEdit *>(named(new QTextEdit(widget), "teGroupdescription"));
    pane.descriptionCount = static_cast<QLabel *>(
        named(new QLabel(counterText(0, descriptionType), widget), "labelGruppenbeschreibungAnzahlZeichen"));

    // The widget at the right end is a counter in two rows and the language box in the first.
    const auto row = [&](const QString &label, QWidget *counter) {
        auto *line = new QHBoxLayout;
        // Wrapped, a long label leaves the tree beside the panes its room.
        auto *caption = new QLabel(label, widget);
        caption->setWordWrap(true);
        line->addWidget(caption, 1);
        if (counter)
            line->addWidget(counter);
        column->addLayout(line);
    };
    row(tr("Language:"), pane.language);
    row(tr("Gruppenname (sprachabhängig):"), pane.nameCount);
    column->addWidget(pane.name);
    row(tr("Gruppenbeschreibung (sprachabhängig):"), pane.descriptionCount);
    column->addWidget(pane.description, 1);

    // Only plain text is stored, so pasted formatting is refused from the start. The event filter
    // is what makes store run; an edit without it would never be saved.
    for (QTextEdit *edit : {pane.name, pane.description}) {
        edit->setAcceptRichText(false);
        edit->installEventFilter(this);
    }
    // textChanged also fires on setPlainText, so the counter follows loaded texts as well as typed
    // ones.
    connect(pane.name, &QTextEdit::textChanged, this, [this, index] {
        count(m_panes[index].name, m_panes[index].nameCount, nameType);
    });
    connect(pane.description, &QTextEdit::textChanged, this, [this, index] {
        count(m_panes[index].description, m_panes[index].descriptionCount, descriptionType);
    });
    // Connected before the box has items, so filling or clearing it later also sets the pane's
    // language.
    connect(pane.language, &QComboBox::currentIndexChanged, this,
            [this, index](int item) { showPane(index, m_panes[index].language->itemText(item)); });
    return widget;
}

// Clearing a box sends index -1, whose empty text sets the pane's language id to 0; the first item
// added then becomes current and sets a real id. A refill therefore puts both panes on the first
// active language.
void GroupSystemTextPanes::fillLanguages()
{
    for (const Pane &pane : m_panes)
        pane.language->clear();
    m_codes.clear();
    for (const KQ_Language &language : KQ_LaguageListModel::languageList()) {
        if (!language.isActive())
            continue;
        m_codes.append(language.iso());
        // showPane reads the id back out of this text, so the number has to come first, followed
        // by " - ".
        const QString item = QString::number(language.id()) + QStringLiteral(" - ") + language.nativeLanguageName();
        for (const Pane &pane : m_panes)
            pane.language->addItem(item);
    }
}

void GroupSystemTextPanes::count(QTextEdit *edit, QLabel *counter, int textType)
{
    counter->setText(counterText(int(OV_TextLength::characterCount(edit->toPlainText())), textType));
}

// A text is filed under language id and text type, so the name in language 3 has the key {3, 361}.
// Deleted rows are left out and appear as empty edits.
void GroupSystemTextPanes::loadEntry(const QUuid &entryId)
{
    m_entryId = entryId;
    m_loaded.clear();
    if (!entryId.isNull()) {
        for (const OrveloItem &text : m_model->entryTexts(entryId)) {
            if (!text.isDeleted())
                m_loaded.insert(
                    {text.value(QStringLiteral("LanguageId")).toInt(), text.value(QStringLiteral("TextTypeId")).toInt()},
                    text);
        }
    }
    // Passes the bare number, without a language name, so that each pane keeps its language from
    // one entry to the next.
    for (int pane = 0; pane < 2; ++pane)
        showPane(pane, QString::number(m_panes[pane].languageId));
}

// "3 - Deutsch" and "3" both give language 3; text that holds no number gives 0. Only the first "
// - " counts, so a name may contain another one.
void GroupSystemTextPanes::showPane(int index, const QString &languageText)
{
    const int separator = languageText.indexOf(QStringLiteral(" - "));
    const QString number = separator < 0 ? languageText : languageText.left(separator).trimmed();
    Pane &pane = m_panes[index];
    pane.languageId = number.toInt();
    showText(pane, nameType);
    showText(pane, descriptionType);
}

// A text missing for this language shows as empty, which also wipes what the previous entry or
// language left in the edit.
void GroupSystemTextPanes::showText(const Pane &pane, int textType)
{
    QTextEdit *edit = textType == nameType ? pane.name : pane.description;
    const auto found = m_loaded.constFind({pane.languageId, textType});
    const QString text = found == m_loaded.cend() ? QString() : found->value(QStringLiteral("Text")).toString();
    edit->setPlainText(OV_TextLength::leftCharacters(text, limit(textType)));
}

// The event is passed on after storing, so the edit still does its own focus handling.
bool GroupSystemTextPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int pane = 0; pane < 2; ++pane) {
            if (watched == m_panes[pane].name)
                store(pane, nameType, m_panes[pane].name);
            else if (watched == m_panes[pane].description)
                store(pane, descriptionType, m_panes[pane].description);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With no entry loaded there is nothing to attach a text to, so whatever was typed is cleared.
void GroupSystemTextPanes::store(int pane, int textType, QTextEdit *edit)
{
    if (m_entryId.isNull()) {
        edit->clear();
        return;
    }
    // Cut before the comparison: 170 characters typed as a name count as their first 165.
    const QString text = OV_TextLength::leftCharacters(edit->toPlainText(), limit(textType));
    const Key key{m_panes[pane].languageId, textType};
    const auto found = m_loaded.find(key);
    // Each branch leaves in row the one record to write, marked as removed, modified or new; the
    // single write further down serves all three.
    OrveloItem row;
    if (found != m_loaded.end()) {
        if (found->value(QStringLiteral("Text")).toString() == text)
            return;
        // Copied first, because erasing from m_loaded invalidates the iterator while the deleted
        // row still has to be written.
        row = *found;
        if (text.isEmpty()) {
            row.setDeleted(true);
            row.setState(OrveloItem::StateRemove);
            m_loaded.erase(found);
        } else {
            // Shared writes: the tree model's copy of the text follows.
            row.setValueShared(QStringLiteral("Text"), text);
            row.setState(OrveloItem::StateModified);
        }
    } else {
        // Leaving an empty edit that has no stored text creates no row.
        if (text.isEmpty())
            return;
        row = OrveloItem(kTextTable);
        row.setValue(QStringLiteral("GroupSystemEntryId"), QVariant::fromValue(m_entryId));
        row.setValue(QStringLiteral("LanguageId"), key.first);
        row.setValue(QStringLiteral("TextTypeId"), textType);
        row.setValue(QStringLiteral("Text"), text);
        row.setState(OrveloItem::StateNew);
        // loadEntry reads from the tree model, so the new row goes there too and is found when the
        // entry is shown again.
        m_model->addEntryText(m_entryId, row);
        m_loaded.insert(key, row);
    }
    const OV_Result<> written = OV_GroupSystemEditing::writeEntryText(OV_TableObjectFactory::connection(), row);
    if (!written)
        QMessageBox::critical(this, tr("DB error"), tr("Fatal DB error:\n%1").arg(written.errorMessage()));
    // The other pane on this language shows the text as it stands now.
    const Pane &other = m_panes[1 - pane];
    // 1 - pane turns 0 into 1 and 1 into 0. Only the edit of this text type is refreshed; the
    // other pane's second edit keeps its content.
    if (other.languageId == key.first)
        showText(other, textType);
}
