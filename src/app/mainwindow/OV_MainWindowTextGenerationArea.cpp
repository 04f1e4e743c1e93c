/*
 * Creates texts from the classification, either for the article in the editor or for the checked
 * articles of the list. Both paths read the ECLASS main version and stop if it is missing. For one
 * article the user picks text types, and the results go into the editor's controls, found by
 * rewriting the id of the control that asked. The heading comes first because later texts are
 * created with it. The bulk path hands copies of the articles to a dialog and reloads the list
 * afterwards.
 */
#include "app/mainwindow/OV_MainWindowTextGenerationArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "classsystem/OV_ClassificationTextCreator.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_UiParameter.h"
#include "core/items/OV_UiParameterSet.h"
#include "core/items/Orvelo_Artikel.h"
#include "gui/classsystem/OV_Text_Generating_Dialog.h"
#include "gui/classsystem/creatingTextChoiceDialog.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"

#include <QMessageBox>
#include <QTextCursor>

namespace {

const QString headlineType = QStringLiteral("UEBERSCHRIFT");

void putIntoTextEdit(OV_TextEdit *edit, const QString &text);

// The heading control may be a text editor too.
void putIntoLineEdit(QWidget *widget, const QString &text)
{
    if (auto *textEdit = qobject_cast<OV_TextEdit *>(widget)) {
        putIntoTextEdit(textEdit, text);
        return;
    }
    auto *edit = qobject_cast<OV_LineEdit *>(widget);
    if (!edit)
        return;
    // Setting the text of a line edit does not emit editingFinished, so it is emitted by hand. The
    // modified flag is up only during that emission, so directly connected slots see an edited
    // field.
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
    edit->setModified(false);
}

void putIntoTextEdit(OV_TextEdit *edit, const QString &text)
{
    edit->setTextCreationState(0);
    // Replacing the selected document through a cursor keeps the undo history, which setPlainText
    // would clear.
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

// The heading of the language: the last "MedienTextGroup" entry whose
// "SPRACHE" is the language.
QString storedHeading(const OrveloItem &article, int languageId)
{
    const int groupNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("MedienTextGroup"));
    if (groupNo < 0)
        return QString();
    QString heading;
    const QList<OV_GroupItem> groups = article.groupsOf(groupNo); // newest first
    // The list is walked from the back, so a newer match overwrites an older one. With entries H3
    // (language 1), H2 (language 2) and H1 (language 1), a call for language 1 takes H1, then H3,
    // and returns H3. A newer entry with an empty heading therefore hides an older one that has
    // text.
    for (auto it = groups.crbegin(); it != groups.crend(); ++it) {
        if (it->value(QStringLiteral("SPRACHE")).toInt() == languageId)
            heading = it->value(headlineType).toString();
    }
    return heading;
}

// The text type a control's data-definition id names: the editor names its
// text controls by their group and type ("MedienTextGroupKURZTEXT").
QString textTypeOf(const QString &dataDefId)
{
    // The suffix is compared in upper case, so "Kurztext" matches as well; an id with no known
    // suffix is returned unchanged and acts as its own type.
    const QString upper = dataDefId.toUpper();
    for (const char *type : {"LANGTEXTGETRENNT", "UEBERSCHRIFT", "KURZTEXT", "LANGTEXT"})
        if (upper.endsWith(QLatin1String(type)))
            return QLatin1String(type);
    return dataDefId;
}

// The id of the control of another type in the same group.
QString controlIdFor(const QString &dataDefId, const QString &type)
{
    // Cuts the type off the end and appends the other: "MedienTextGroupKURZTEXT" has 23
    // characters, less 8 for KURZTEXT leaves "MedienTextGroup", and the heading type gives
    // "MedienTextGroupUEBERSCHRIFT". For an id without a known type nothing is left, so the result
    // is the type alone.
    return dataDefId.left(dataDefId.size() - textTypeOf(dataDefId).size()) + type;
}

} // namespace

OV_MainWindowTextGenerationArea::OV_MainWindowTextGenerationArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
}

bool OV_MainWindowTextGenerationArea::refuseWithoutMainVersion(const OV_Result<QString> &mainVersion)
{
    if (!mainVersion) {
        QMessageBox::critical(window(), MainWindow::tr("Error"), mainVersion.errorMessage());
        return true;
    }
    if (!mainVersion->isEmpty())
        return false;
    QMessageBox::critical(window(), MainWindow::tr("Error"),
                          MainWindow::tr("Creating text error because of the not set eClass main Version. Please "
                                         "set eClass main Version under Client settings up."));
    return true;
}

void OV_MainWindowTextGenerationArea::autoCreateText(const QString &dataDefId,
                                                     OV_DataDefinitionParameterList *pParamList, QWidget *pWidget)
{
    const OrveloItem *article = MainController::instance()->ui().itemObject().article();
    if (!article)
        return;
    // The first parameter carries the language; without one the language is -1 and the parameter
    // id stays empty.
    const OV_UiParameter *parameter = pParamList ? pParamList->parameter(0) : nullptr;
    const int languageId = parameter ? parameter->value().toInt() : -1;
    const QString parameterId = parameter ? parameter->id() : QString();
    const QString heading = storedHeading(*article, languageId);
    const OV_Result<QString> version = window()->eClassMainVersion();
    if (refuseWithoutMainVersion(version))
        return;
    const QString mainVersion = *version;
    creatingTextChoiceDialog dialog(window());
    dialog.setTextType(textTypeOf(dataDefId));
    dialog.setWindowFlags(Qt::Window);
    // A cancelled dialog gives an empty list, for which applyGeneratedTexts writes nothing.
    const QStringList chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedTextTypes() : QStringList();
    applyGeneratedTexts(chosen, dataDefId, mainVersion, article->value(QStringLiteral("Id")).toUuid(), languageId,
                        heading, parameterId, pWidget);
}

void OV_MainWindowTextGenerationArea::applyGeneratedTexts(QStringList types, const QString &dataDefId,
                                                          const QString &mainVersion, const QUuid &articleId,
                                                          int languageId, QString heading, const QString &parameterId,
                                                          QWidget *pWidget)
{
    OV_ClassificationTextCreator *creator = MainController::instance()->classificationTextCreator();
    const OV_ItemObject &binding = MainController::instance()->ui().itemObject();
    const QString ownType = textTypeOf(dataDefId);
    // Takes the heading by reference: a heading created further down is used for the texts created
    // after it.
    const auto create = [&](const QString &type) {
        return creator->createText(mainVersion, type, articleId, languageId, heading);
    };
    // A single chosen type is written only when it is the type of the asking control; the other
    // controls are left alone.
    if (types.size() == 1) {
        if (types.first() != ownType)
            return;
        const QString text = create(ownType);
        if (text.isEmpty())
            return;
        if (auto *edit = qobject_cast<OV_TextEdit *>(pWidget))
            putIntoTextEdit(edit, text);
        else
            putIntoLineEdit(pWidget, text);
        return;
    }
    // The heading is taken out of the list and handled first. It replaces the stored heading only
    // when it is not empty and a control was found; otherwise the remaining texts use the stored
    // one.
    if (types.removeAll(headlineType) > 0) {
        const QString created = create(headlineType);
        QWidget *target = ownType == headlineType
            ? pWidget
            : binding.widgetForDataDefId(controlIdFor(dataDefId, headlineType), parameterId);
        if (!created.isEmpty() && target) {
            putIntoLineEdit(target, created);
            heading = created;
        }
    }
    for (const QString &type : std::as_const(types)) {
        const QString text = create(type);
        if (text.isEmpty())
            continue;
        // A type whose control is not found or is not an OV_TextEdit is skipped, and its created
        // text is dropped.
        QWidget *target = type == ownType ? pWidget : binding.widgetForDataDefId(controlIdFor(dataDefId, type), parameterId);
        if (auto *edit = qobject_cast<OV_TextEdit *>(target)) {
            edit->setFocus(Qt::OtherFocusReason);
            putIntoTextEdit(edit, text);
        }
    }
}

void OV_MainWindowTextGenerationArea::bulkCreateTexts(const QString &dataDefId)
{
    MainController *controller = MainController::instance();
    const QList<QUuid> ids = controller->articleListProxyModel().checkedArticleIds();
    if (ids.isEmpty()) {
        QMessageBox::information(window(), MainWindow::tr("No product(s) selected"),
                                 MainWindow::tr("No product(s) were selected!"));
        return;
    }
    const OV_Result<QString> version = window()->eClassMainVersion();
    if (refuseWithoutMainVersion(version))
        return;
    const QString mainVersion = *version;
    // Any answer but Yes leaves overwrite false and the run goes on; this question does not cancel
    // it.
    const bool overwrite = QMessageBox::question(window(), MainWindow::tr("Override all manual edited"),
                                                 MainWindow::tr("Do you want to override all manual edited texts?"),
                                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
    QList<Orvelo_Artikel> articles;
    // Ids for which the cache gives an article with a null id are left out; the others are copied
    // into the dialog's list.
    for (const QUuid &id : ids)
        if (const Orvelo_Artikel *article = controller->articleCache().article(id); !article->id().isNull())
            articles.append(*article);
    OV_Text_Generating_Dialog dialog(articles, mainVersion, overwrite, window(), textTypeOf(dataDefId));
    dialog.setLanguageModel(&controller->languageFilterModel());
    dialog.exec();
    window()->reloadArticleList();
}
