#pragma once

#include "core/items/OrveloItem.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <QUuid>
#include <QWidget>

class OV_GroupSystemTreeModel;
class QComboBox;
class QLabel;
class QTextEdit;

// The "Text" tab of the group-system editor: the current entry's name (text
// type 361) and description (362) in two languages side by side, each edit
// with a character counter. A text is stored when its edit loses the focus,
// cut to its limit, and only when it differs from the stored one; an emptied
// text is deleted. Both panes show the same stored text of a language.
class GroupSystemTextPanes : public QWidget
{
    Q_OBJECT
public:
    static constexpr int nameType = 361;
    static constexpr int descriptionType = 362;
    static int limit(int textType) { return textType == nameType ? 165 : 220; }

    explicit GroupSystemTextPanes(OV_GroupSystemTreeModel *model, QWidget *parent = nullptr);

    // The active languages of the language list, "<id> - <native name>".
    void fillLanguages();
    // Shows the texts of the entry; a null id leaves no entry loaded.
    void loadEntry(const QUuid &entryId);
    int paneLanguage(int pane) const { return m_panes[pane].languageId; }
    // The ISO codes of the languages offered, in their order.
    QStringList languageCodes() const { return m_codes; }

public Q_SLOTS:
    void on_cbLanguage_currentIndexChanged(const QString &text) { showPane(0, text); }
    void on_cbLanguage_2_currentIndexChanged(const QString &text) { showPane(1, text); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pane
    {
        QComboBox *language = nullptr;
        QTextEdit *name = nullptr;
        QLabel *nameCount = nullptr;
        QTextEdit *description = nullptr;
        QLabel *descriptionCount = nullptr;
        int languageId = 0;
    };
    using Key = QPair<int, int>; // language id, text type

    QWidget *buildPane(int pane, const QString &suffix);
    void showPane(int pane, const QString &languageText);
    void showText(const Pane &pane, int textType);
    static void count(QTextEdit *edit, QLabel *counter, int textType);
    void store(int pane, int textType, QTextEdit *edit);

    OV_GroupSystemTreeModel *m_model = nullptr;
    Pane m_panes[2];
    QUuid m_entryId;
    QMap<Key, OrveloItem> m_loaded;
    QStringList m_codes;
};
