// libFuzzer target: feeds arbitrary bytes as an import profile exchange file
// to the fast reader that cuts the replace lists' pairs out for Qt's parser
// and to the import's check of the parts' shapes, and checks what the import
// relies on.

#include "FuzzCheck.h"

#include "core/items/OV_ImportProfile.h"
#include "import/OV_ImportReplaceList.h"
#include "profiles/OV_ProfileExchange.h"
#include "profiles/OV_ProfileExchangeText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

namespace {

bool parses(const QByteArray &text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const OV_ProfileExchangeText text = OV_ProfileExchangeText::split(content);
    // Nothing cut: the text stays whole.
    if (text.ruleJson.isEmpty())
        require(text.rest == content);
    else
        require(text.rest.size() < content.size());
    // What is cut is rule text as a replace list writes it for its pairs.
    for (auto it = text.ruleJson.cbegin(); it != text.ruleJson.cend(); ++it) {
        require(it.key() >= 0);
        OV_ImportReplaceList list;
        require(list.setRuleJson(it.value()));
        require(list.mapAction() == OV_ImportReplaceList::ReplaceStrings);
        require(list.ruleJson() == it.value());
    }
    // Pairs in Qt's own form cut out leave a text Qt reads as well.
    if (!text.ruleJson.isEmpty() && parses(content))
        require(parses(text.rest));
    // The parts' shapes: a document that passes has a profile the import
    // reads a name from, and cutting the pairs out changes no verdict.
    const QJsonDocument whole = QJsonDocument::fromJson(content);
    if (whole.isObject()) {
        const QString problem = OV_ProfileExchange::checkShape(whole.object()).errorMessage();
        if (problem.isEmpty()) {
            OV_ImportProfile profile;
            profile.readJson(whole.object().value(QLatin1String("profile")).toObject());
            require(!profile.name().trimmed().isEmpty());
        }
        const QJsonDocument rest = QJsonDocument::fromJson(text.rest);
        if (rest.isObject())
            require(OV_ProfileExchange::checkShape(rest.object()).errorMessage() == problem);
    }
    return 0;
}
