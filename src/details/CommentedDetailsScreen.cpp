#include "details/CommentedDetailsScreen.h"

#include "comments/CommentThread.h"

CommentedDetailsScreen::CommentedDetailsScreen(const ScreenContext& context, QObject* parent)
    : TitleDetailsBase(context, parent)
    , m_thread(new CommentThread(*this, CommentThread::Kind::Anime, this))
{
    // No routes: a notification tapped while this screen is on display opens nothing from here.
}

CommentedDetailsScreen::~CommentedDetailsScreen() = default;

void CommentedDetailsScreen::onLoad()
{
    // The details first (the favourite state, then the header's request), then the comments.
    TitleDetailsBase::onLoad();
    m_thread->setTarget({ animeID(), animeName(), QString() });
    m_thread->getComments();
}

void CommentedDetailsScreen::onWillAppear()
{
    m_thread->showBar();
}

void CommentedDetailsScreen::onWillDisappear()
{
    m_thread->removeBar();
}
