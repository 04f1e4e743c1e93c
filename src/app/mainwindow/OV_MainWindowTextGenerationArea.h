#pragma once
// Texts from the classification for the editor: auto text for the current
// article (editor action 12) and bulk text for the marked articles (action
// 13), refused while the client has no ECLASS main version.

#include "app/mainwindow/OV_MainWindowArea.h"
#include "core/items/OV_Result.h"
#include "core/items/OV_UiParameterSet.h"

#include <QString>
#include <QStringList>
#include <QUuid>

class QWidget;

class OV_MainWindowTextGenerationArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowTextGenerationArea(MainWindow *window);

    void autoCreateText(const QString &dataDefId, OV_DataDefinitionParameterList *pParamList, QWidget *pWidget);
    // The chosen text types of one article into the editor's controls.
    void applyGeneratedTexts(QStringList types, const QString &dataDefId, const QString &mainVersion,
                             const QUuid &articleId, int languageId, QString heading, const QString &parameterId,
                             QWidget *pWidget);
    void bulkCreateTexts(const QString &dataDefId);

private:
    // True (after a message) when the version could not be read or is
    // empty.
    bool refuseWithoutMainVersion(const OV_Result<QString> &mainVersion);
};
