#pragma once
// The attribute value wizard: per article and ECLASS language the values
// the attribute migration could not carry over (incompatible with the
// target attribute). For each value the user types a new one or chooses
// "Set no value" (a value code chosen from a value list only once per
// property and article); "Set new values" writes the article's decisions in one
// transaction and moves on; "Continue" ends the page. The article list is
// searched by EAN, Text1 and GroupId; the language button changes the
// languages listed, keeping the decisions made so far.

#include "eclassmigration/OV_eClassMigration_Items.h"
#include "gui/eclassmigration/OV_AttributeWizard_Models.h"
#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>

class KQ_LaguageListFilterProxyModel;
class OV_eClassMigration_Invalid_Delegate;
class QIdentityProxyModel;
class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;

class OV_AttributeValueWizard : public OV_Migration_Base_Widget_Class
{
    Q_OBJECT
public:
    enum ValueColumn { ColumnAttributeId, ColumnDescription, ColumnUnit, ColumnOldValue, ColumnNewValue };
    // The attribute columns follow these: one per attribute label, those
    // with values to decide (red until the row is saved) first.
    enum ArticleColumn { ArticleEan, ArticleText1, ArticleGroupId, ArticleLanguage, ArticleFirstAttribute };

    // What the language button offers and where its choice goes (set by
    // the application): the checkable language list, whether translations
    // show in columns, and what stores the chosen languages.
    struct LanguageSettings
    {
        KQ_LaguageListFilterProxyModel *model = nullptr;
        bool asColumns = true;
        std::function<void(const QStringList &)> store;
    };
    static LanguageSettings &languageSettings();

    explicit OV_AttributeValueWizard(QWidget *parent = nullptr);
    ~OV_AttributeValueWizard() override;

    // The ECLASS languages whose values the wizard lists (process-wide,
    // set by the application from its settings).
    static QStringList &selectedLanguages();

    void init(int fromVersion, const QList<OV_ClassMigration_Item> &rows);
    void cancel() override;

    QTableView *articleView() const { return m_articles; }
    QTableView *valueView() const { return m_values; }
    // Decides the value of the row as "no value".
    void setNoValue(int valueRow);
    // Whether the target release has a list of allowed values for the
    // first property code in the class; fills the shared value-list cache.
    bool loadValueModel(const QString &groupId, const QStringList &propertyCodes);

public Q_SLOTS:
    void on_pbSelectLanguage_clicked();
    void on_leSearch_textChanged(const QString &text);
    void on_pbSetNewValues_clicked();
    void on_pbContinue_clicked();

Q_SIGNALS:
    void wizardFinished();

private:
    // Article id and language: the key of decisions.
    using ArticleKey = QPair<QUuid, QString>;

    // The article list for the selected languages; decisions kept.
    void reloadArticles();
    // The values of the row's attributes to decide in the language, each
    // with its target class and property; none when it has no such value.
    QList<OV_AttributeWizard_Incompatible_Model_Entry> entriesOf(const OV_ClassMigration_Item &row,
                                                                 const QString &language);
    ArticleKey keyOf(int articleRow) const;
    OV_AttributeWizard_Incompatible_Model *currentValues() const;
    void showDoneArticles();
    void showDoneValues();
    void currentArticleChanged();

    QLabel *m_fromSystem = nullptr;
    QLabel *m_toSystem = nullptr;
    QLabel *m_doneArticles = nullptr;
    QLabel *m_selectedArticle = nullptr;
    QLabel *m_selectedLanguage = nullptr;
    QLabel *m_doneValues = nullptr;
    QTableView *m_articles = nullptr;
    QTableView *m_values = nullptr;
    QTextEdit *m_reasons = nullptr;
    QPushButton *m_selectLanguage = nullptr;
    OV_AttributeWizard_Article_Model *m_articleModel = nullptr;
    OV_AttributeWizard_Article_Model_Proxy *m_articleProxy = nullptr;
    // The value view shows the current article's values through this.
    QIdentityProxyModel *m_valueView = nullptr;
    OV_AttributeWizard_Incompatible_Model *m_noValues = nullptr;
    QString m_targetSystemName;
    QList<OV_ClassMigration_Item> m_rows;
    // One model per article and language, kept with its inputs.
    QHash<ArticleKey, OV_AttributeWizard_Incompatible_Model *> m_valueModels;
    QSet<ArticleKey> m_done;
    OV_eClassMigration_Invalid_Delegate *m_articlePainter = nullptr;
    ArticleKey m_current;
};
