#include "articlelist/LoadRequest.h"

#include <QUuid>

LoadRequest::LoadRequest(int pageLimit, const QString &sortField, int sortOrder, QObject *parent)
    : QObject(parent)
    , m_pageLimit(pageLimit)
    , m_sortField(sortField)
    , m_sortOrder(sortOrder)
{
}

LoadRequest::~LoadRequest() = default;

void LoadRequest::registerMetaTypes()
{
    qRegisterMetaType<LoadRequest *>("LoadRequest*");
    qRegisterMetaType<QList<QUuid>>("QList<QUuid>");
    qRegisterMetaType<OV_ArticleListItem>("OV_ArticleListItem");
    qRegisterMetaType<QList<OV_ArticleListItem>>("QList<OV_ArticleListItem>");
}
