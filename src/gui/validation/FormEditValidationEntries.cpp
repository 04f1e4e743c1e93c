/*
 * Tests a check's expression in a JavaScript engine while it is being edited. A text change
 * restarts a timer, and when that runs out the expression goes through a throwaway trial engine,
 * which finds syntax errors, endless scripts and the article fields it uses as bare names. Only a
 * script that passes there is evaluated in the editor's own engine and kept, both as a compiled
 * function and as final script text. Choosing another article runs just that kept function again.
 * Results, log entries and line marks go to the widgets, and listeners hear of a result through a
 * signal. The sources have to be set before articles can be picked.
 */
#include "gui/validation/FormEditValidationEntries.h"

#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "gui/dialogs/HelpDialog.h"
#include "gui/editor/SelectVariableDialog.h"
#include "ui_FormEditValidationEntries.h"
#include "validation/OV_JSObjects.h"
#include "validation/OV_ValidationDefEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QTimer>

namespace {
namespace checkeditor {

// Role under which column 0 of a row in the article view yields the article's id.
constexpr int articleIdRole = 10306;

void setBase(QWidget *widget, const QColor &colour)
{
    // palette() is a copy here, so the changed colour takes effect only once it is set back.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::Base, colour);
    widget->setPalette(palette);
}

// Wrapping the text in a function is the cure for a top-level return.
bool isTopLevelReturn(const QJSValue &result, const QString &expression)
{
    // Both the engine's message and the expression must mention return; other syntax errors stay
    // errors and are not retried in a function.
    return result.isError() && result.errorType() == QJSValue::SyntaxError
        && result.toString().contains(QLatin1String("return"), Qt::CaseInsensitive)
        && expression.contains(QLatin1String("return"));
}

// Makes a callable of the expression. "1 < 2" becomes "(function(){ return 1 < 2})", while a text
// that has its own return is enclosed as it stands. Nothing adds a line break, so line numbers
// stay the same.
QString wrapped(const QString &expression)
{
    return expression.contains(QLatin1String("return"))
        ? QStringLiteral("(function(){ ") + expression + QStringLiteral("})")
        : QStringLiteral("(function(){ return ") + expression + QStringLiteral("})");
}

} // namespace checkeditor
} // namespace

using namespace checkeditor;

FormEditValidationEntries::FormEditValidationEntries(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FormEditValidationEntries>())
    , m_log(new QStringListModel(this))
    , m_typingPause(new QTimer(this))
{
    ui->setupUi(this);
    ui->lvLogoutput->setModel(m_log);
    // The two scroll bars drive each other. This comes to rest because a scroll bar emits
    // valueChanged only when its value really changes.
    connect(ui->teLineNumbers->verticalScrollBar(), &QScrollBar::valueChanged,
            ui->teExpression->verticalScrollBar(), &QScrollBar::setValue);
    connect(ui->teExpression->verticalScrollBar(), &QScrollBar::valueChanged,
            ui->teLineNumbers->verticalScrollBar(), &QScrollBar::setValue);

    // Only the objects of this lasting engine are connected to the log list. runLiveTest connects
    // nothing from its trial engine, so a script's output is not logged twice.
    const OV_ValidationScript::Globals globals = OV_ValidationScript::install(m_engine, true);
    m_article = globals.article;
    m_console = globals.console;
    connect(m_console, &OV_JSLogger::entryAdded, this, &FormEditValidationEntries::addLogEntry);
    connect(m_article, &OV_JSArticle::errorAdded, this, &FormEditValidationEntries::addLogEntry);

    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(typingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &FormEditValidationEntries::runLiveTest);
    NumberOfFoundArticles();
}

// The script's article object holds a pointer to m_testArticle, which dies with this editor, so
// the pointer is cleared before the members go.
FormEditValidationEntries::~FormEditValidationEntries()
{
    m_typingPause->stop();
    if (m_article)
        m_article->setArticle(nullptr, nullptr);
}

void FormEditValidationEntries::setSources(QAbstractItemModel *assortments, OV_ArticleListTreeModel *articleList,
                                           OV_ArticleListTreeProxyModel *articleProxy, OV_ArticleCache *cache)
{
    m_articleList = articleList;
    m_articleProxy = articleProxy;
    m_cache = cache;
    m_article->setArticleCache(cache);
    if (articleProxy) {
        ui->tvArticles->setModel(articleProxy);
        // setModel gives the view a new selection model, so the connection has to follow it. The
        // unique connection keeps a repeated call with the same selection model from doubling the
        // slot.
        connect(ui->tvArticles->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &FormEditValidationEntries::currentArticleChanged, Qt::UniqueConnection);
    }
    m_assortments = assortments;
    if (assortments) {
        ui->cbAssortment->setModel(assortments);
        ui->cbAssortment->setModelColumn(1);
        // Called directly so that the current assortment loads even if setting the model did not
        // change the index. m_assortments must be set by then, as the slot returns without it.
        on_cbAssortment_currentIndexChanged(ui->cbAssortment->currentIndex());
    }
    NumberOfFoundArticles();
}

void FormEditValidationEntries::setEntry(const OV_ValidationDefEntry &entry)
{
    m_article->addVariables(entry.variables());
    ui->edErrorMessage->setPlainText(entry.errorMessage());
    ui->edValidationEntryName->setText(entry.name());
    ui->edDescription->setPlainText(entry.description());
    ui->edCustomerErrorMessage->setText(entry.customErrorMessage());
    // Setting the text can start the typing pause. The runLiveTest call below stops it again, so
    // the entry is tested once and without delay.
    ui->teExpression->setPlainText(entry.expression());
    runLiveTest();
}

void FormEditValidationEntries::getEntry(OV_ValidationDefEntry &entry) const
{
    entry.setExpression(ui->teExpression->toPlainText());
    // m_finalScript is written only at the end of runLiveTest, after a trial without error or
    // timeout.
    entry.setFinalScript(m_finalScript);
    entry.setErrorMessage(ui->edErrorMessage->toPlainText());
    entry.setName(ui->edValidationEntryName->text());
    entry.setDescription(ui->edDescription->toPlainText());
    entry.setCustomErrorMessage(ui->edCustomerErrorMessage->text());
}

QString FormEditValidationEntries::resultText() const
{
    return ui->edResult->text();
}

QStringList FormEditValidationEntries::logEntries() const
{
    return m_log->stringList();
}

void FormEditValidationEntries::addLogEntry(const QString &entry)
{
    const int row = m_log->rowCount();
    m_log->insertRows(row, 1);
    m_log->setData(m_log->index(row), entry);
}

// Picks the colour by the exact text: white for empty, green for "true", red for "false" and light
// blue for the rest, such as "undefined" or an error message. The live test and a change of
// article both end here, so both emit liveTestDone.
void FormEditValidationEntries::showResult(const QString &text)
{
    ui->edResult->setText(text);
    QColor colour(173, 216, 230);
    if (text.isEmpty())
        colour = Qt::white;
    else if (text == QLatin1String("true"))
        colour = QColor(144, 238, 144);
    else if (text == QLatin1String("false"))
        colour = QColor(240, 128, 128);
    setBase(ui->edResult, colour);
    Q_EMIT liveTestDone(text);
}

void FormEditValidationEntries::showLineNumbers(bool failed, int errorLine, const QString &errorText)
{
    const int lines = ui->teExpression->document()->blockCount();
    // Rebuilding is skipped when the count is unchanged and there is no error to mark. An earlier
    // mark shows up as a span in the HTML and forces one more rebuild, which removes it.
    if (lines == ui->teLineNumbers->document()->blockCount() && !failed
        && !ui->teLineNumbers->toHtml().contains(QLatin1String("<span")))
        return;
    QStringList numbers;
    for (int line = 1; line <= lines; ++line) {
        // Lines count from 1. A result without a lineNumber property gives 0, so no line is
        // marked.
        if (failed && line == errorLine)
            numbers << QStringLiteral("<span style=\"background-color: red; color: white; font-weight: bold; "
                                      "cursor: help;\" title=\"%1\">%2</span>")
                           .arg(errorText.toHtmlEscaped())
                           .arg(line);
        else
            numbers << QString::number(line);
    }
    ui->teLineNumbers->setHtml(numbers.join(QStringLiteral("<br>")));
    // New content does not keep the scroll position, so the numbers are lined up with the
    // expression again.
    ui->teLineNumbers->verticalScrollBar()->setValue(ui->teExpression->verticalScrollBar()->value());
}

void FormEditValidationEntries::on_teExpression_textChanged()
{
    // Starting a running timer begins the 350 ms anew: changes at 0, 200 and 400 ms lead to one
    // test at 750 ms.
    m_typingPause->start();
}

// Works in two stages: the trial engine settles the script text and the variables it needs, then
// the editor's engine compiles that text. The text is evaluated again there because a QJSValue
// belongs to the engine that made it.
void FormEditValidationEntries::runLiveTest()
{
    m_typingPause->stop();
    m_log->setStringList({});
    const QString expression = ui->teExpression->toPlainText();
    QString script = expression;

    QJSEngine trial;
    const OV_ValidationScript::Globals globals = OV_ValidationScript::install(trial, true);
    OV_JSArticle *trialArticle = globals.article;
    // The trial article gets the same cache, packages, test article and assortment as the editor's
    // own, so that both engines see the same data.
    trialArticle->setArticleCache(m_article->articleCache());
    trialArticle->setPackages(m_article->packages());
    trialArticle->setArticle(m_hasTestArticle ? &m_testArticle : nullptr, nullptr);
    trialArticle->setAssortmentId(m_article->assortmentId());

    bool timedOut = false;
    QJSValue result = trialArticle->evaluate(script, &timedOut);
    // "return 5 > 3;" fails as a plain script. Enclosed in a function it evaluates to a callable,
    // which is called further down.
    if (isTopLevelReturn(result, expression)) {
        script = QStringLiteral("(function(){ ") + expression + QStringLiteral("})");
        result = trialArticle->evaluate(script, &timedOut);
    }
    // Marked after the wrapping (same line numbers): a top-level return is
    // no error of the expression.
    const bool failed = result.isError();
    showLineNumbers(failed, result.property(QStringLiteral("lineNumber")).toInt(), result.toString());
    setBase(ui->teExpression, failed ? QColor(255, 215, 215) : QColor(255, 255, 255));
    if (!timedOut && result.isCallable())
        result = trialArticle->call(result, &timedOut);

    // Bare field names of the test article become variables.
    QSet<QString> defined;
    // "ReferenceError: Width is not defined" splits at the blanks, so part 1 is the missing name,
    // Width. If the article knows it, its value becomes a global and the script starts over, since
    // one run reports only the first missing name.
    while (!timedOut && result.isError() && result.toString().endsWith(QLatin1String("is not defined"))) {
        const QStringList parts = result.toString().split(QLatin1Char(' '));
        if (parts.size() < 2)
            break;
        const QString name = parts.at(1);
        // Stops at a name that is no article variable or was already defined. Each further pass
        // therefore adds a new name, and the loop cannot go on forever.
        if (!trialArticle->isVariable(name) || defined.contains(name))
            break;
        defined.insert(name);
        trialArticle->addVariable(name);
        trial.globalObject().setProperty(name, trial.toScriptValue(trialArticle->getData(name)));
        result = trialArticle->evaluate(script, &timedOut);
        if (!timedOut && result.isCallable())
            result = trialArticle->call(result, &timedOut);
    }
    if (timedOut) {
        showResult(OV_JSArticle::timedOutMessage());
        trialArticle->setArticle(nullptr, nullptr);
        return;
    }
    if (result.isError()) {
        showResult(tr("Uncaught exception at line %1: ").arg(result.property(QStringLiteral("lineNumber")).toInt())
                   + result.toString());
        trialArticle->setArticle(nullptr, nullptr);
        return;
    }
    // A script that yields a plain value is wrapped, so that the compiled check can be called
    // again for another article.
    if (!trialArticle->evaluate(script).isCallable())
        script = wrapped(expression);
    const QSet<QString> variables = trialArticle->variables();
    trialArticle->setArticle(nullptr, nullptr);

    // The names found in the trial have to be known to the editor's article before the script is
    // compiled and called.
    m_article->addVariables(QStringList(variables.cbegin(), variables.cend()));
    m_article->setArticle(m_hasTestArticle ? &m_testArticle : nullptr, &m_engine);
    m_compiled = m_article->evaluate(script);
    m_finalScript = script;
    runCompiledCheck();
}

void FormEditValidationEntries::runCompiledCheck()
{
    // Without a function there is nothing to call; the value itself, possibly an error, is shown
    // as text.
    if (!m_compiled.isCallable()) {
        showResult(m_compiled.toString());
        return;
    }
    bool timedOut = false;
    m_article->clearFindings();
    const QJSValue result = m_article->call(m_compiled, &timedOut);
    showResult(timedOut ? OV_JSArticle::timedOutMessage() : result.toString());
}

void FormEditValidationEntries::setTestArticle(const Orvelo_Artikel &article)
{
    m_log->setStringList({});
    m_testArticle = article;
    m_hasTestArticle = true;
    // Takes the address of the member, not of the argument, so the caller's article need not
    // outlive this call.
    m_article->setArticle(&m_testArticle, &m_engine);
    m_article->setAssortmentId(article.assortmentId());
    // No script has been compiled yet, so there is nothing to run for the new article.
    if (m_compiled.isUndefined() && m_finalScript.isEmpty()) {
        showResult(QStringLiteral("undefined"));
        return;
    }
    runCompiledCheck();
}

void FormEditValidationEntries::currentArticleChanged(const QModelIndex &current, const QModelIndex &)
{
    // Any column can be current, but the id is read from column 0. Without a row, an id or a cache
    // hit the former test article stays.
    const QUuid id = current.sibling(current.row(), 0).data(articleIdRole).toUuid();
    Orvelo_Artikel *article = (m_cache && !id.isNull()) ? m_cache->article(id) : nullptr;
    if (!article) {
        qDebug() << "article is Null";
        return;
    }
    setTestArticle(*article);
}

void FormEditValidationEntries::on_cbAssortment_currentIndexChanged(int index)
{
    if (!m_assortments)
        return;
    m_assortmentId = m_assortments->index(index, 0).data(357).toUuid();
    // With a null id neither call is made and the article list stays as it is.
    if (m_articleList && !m_assortmentId.isNull()) {
        m_articleList->dropCachedTree(m_assortmentId);
        m_articleList->loadAssortment(m_assortmentId);
    }
    NumberOfFoundArticles();
}

void FormEditValidationEntries::on_edSearchArticle_textChanged(const QString &text)
{
    // "bolt" is searched as "*bolt*", a match anywhere. An empty field passes an empty string
    // instead of "**".
    if (m_articleProxy)
        m_articleProxy->setSearchText(text.isEmpty() ? QString() : QLatin1Char('*') + text + QLatin1Char('*'));
    NumberOfFoundArticles();
}

void FormEditValidationEntries::NumberOfFoundArticles()
{
    if (!m_articleProxy)
        return;
    // rowCount() without a parent counts the top-level rows the proxy lets through.
    ui->LbNbrArticlesFound->setText(tr("%1 found products.").arg(m_articleProxy->rowCount()));
}

void FormEditValidationEntries::on_btAddVariable_clicked()
{
    SelectVariableDialog dialog(this);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Window);
    if (dialog.exec() != QDialog::Accepted || dialog.pickedName().isEmpty())
        return;
    // The name travels over the clipboard, replacing its content. Pasting puts it at the cursor or
    // over the selection and, as a text change, starts the typing pause.
    QApplication::clipboard()->setText(dialog.pickedName());
    ui->teExpression->paste();
}

void FormEditValidationEntries::on_btHelp_clicked()
{
    if (!m_help) {
        auto *help = new HelpDialog(this);
        // The dialog deletes itself when closed, which clears the guarded pointer m_help, so the
        // next click builds a new one. While it is open, it is only raised.
        help->setAttribute(Qt::WA_DeleteOnClose);
        m_help = help;
    }
    m_help->show();
    m_help->raise();
}
