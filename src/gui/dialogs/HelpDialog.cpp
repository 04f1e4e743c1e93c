/*
 * Displays a fixed HTML page that describes the script objects and gives two sample scripts. The
 * page is one constant in the program; documentation() converts it to a QString and the
 * constructor hands that to the text widget. Nothing links the text to the objects it describes,
 * so a change to a script method has to be repeated here by hand.
 */
#include "gui/dialogs/HelpDialog.h"

#include "ui_HelpDialog.h"

namespace {

// The html delimiter lets the text hold quotes, parentheses and line breaks unescaped. Less-than
// and greater-than signs in the samples must stay entities, or the text widget would read them as
// tags. The volume sample compares neighbours: three packages give the pairs 0-1 and 1-2, one
// package gives none. Its factors bring sizes to a common unit, so 12 CMT becomes 120 and is
// larger than 95 MMT; equal sizes also add an error.
const char kDocumentation[] = R"html(<html><body>
<h2>Orvelo&reg; Itemvault - Validation Script Engine Documentation</h2>
<h3>Objects:</h3>
<p><b>Base Object:</b><br/>
Every object derives from this base object and has these methods:<br/>
getData(id) =&gt; returns the value of the given id, e.g. getData("EAN") of the article<br/>
getList(id) =&gt; returns a list<br/>
getGroup(id) =&gt; returns a list of group items<br/>
getHash(listID, dataDef) =&gt; returns a hash built from the list listID keyed by the field dataDef, e.g. getHash("Dimension", "MASSANGABE")<br/>
childInfo() =&gt; returns the list of available list ids</p>
<p><b>Article:</b><br/>
The Article object holds the current article's data:<br/>
getArticle(ean) =&gt; returns the article with that EAN<br/>
getArticle(ean, assortment) =&gt; returns the article with that EAN in that assortment<br/>
packageCount() =&gt; returns the number of package articles of this article<br/>
getPackage(index) =&gt; returns the package at the index<br/>
addError(message, errorID) =&gt; adds an error message</p>
<p><b>Hash:</b><br/>
This object has the following methods:<br/>
value(key, dataID) =&gt; finds the element with the key and returns its value for the given id, e.g. value("HT", "MASSWERT")<br/>
item(key) =&gt; returns the item for the key</p>
<p><b>List:</b><br/>
The List object has the following methods:<br/>
count() =&gt; returns the number of elements<br/>
at(index) =&gt; returns the element at the index</p>
<p><b>orvconsole:</b><br/>
The orvconsole object logs messages to the console:<br/>
log(message) =&gt; logs a message, e.g. orvconsole.log("Hello, World!")</p>
<h3>Examples:</h3>
<p><b>MedienTextGroup Sample:</b></p>
<pre>function main() {
    var group = Article.getGroup("MedienTextGroup");
    orvconsole.log("entries: " + group.count());
    if (group.count() &gt; 0) {
        var entry = group.at(0);
        orvconsole.log(entry.getData("KURZTEXT"));
        orvconsole.log(entry.getData("LANGTEXT"));
        orvconsole.log(entry.getData("SPRACHE"));
    }
    return false;
}</pre>
<p><b>Sample to check Package Volume:</b></p>
<pre>var factors = { "MMT": 1, "CMT": 10 };

function size(hash, key) {
    return hash.value(key, "MASSWERT") * factors[hash.value(key, "MASSEINHEIT")];
}

function main() {
    var dims = ["HT", "LN", "WD"];
    for (var i = 0; i + 1 &lt; Article.packageCount(); i++) {
        var smaller = Article.getPackage(i).getHash("Dimension", "MASSANGABE");
        var larger = Article.getPackage(i + 1).getHash("Dimension", "MASSANGABE");
        for (var d = 0; d &lt; dims.length; d++) {
            var key = dims[d];
            if (size(larger, key) &lt;= size(smaller, key)) {
                Article.addError("Value of package with more members is smaller or equal than value with less members "
                    + key + ": " + larger.value(key, "MASSWERT") + " " + larger.value(key, "MASSEINHEIT")
                    + " / " + smaller.value(key, "MASSWERT") + " " + smaller.value(key, "MASSEINHEIT"), -1);
            }
        }
    }
    return true;
}</pre>
</body></html>)html";

} // namespace

HelpDialog::HelpDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::HelpDialog)
{
    ui->setupUi(this);
    // setHtml parses the entities and tags; setPlainText would show them literally.
    ui->textEdit->setHtml(documentation());
}

HelpDialog::~HelpDialog()
{
    delete ui;
}

// Static, so the text can be had without creating a dialog. Each call decodes the constant into a
// new string.
QString HelpDialog::documentation()
{
    return QString::fromUtf8(kDocumentation);
}

void HelpDialog::on_btclose_clicked()
{
    close();
}
