#include "details/NewAnimwDetailsVC.h"

#include "comments/CommentThread.h"

NewAnimwDetailsVC::NewAnimwDetailsVC(const ScreenContext& context, QObject* parent)
    : AnimeDetailsScreen(context, parent)
    , m_thread(new CommentThread(*this, CommentThread::Kind::Anime, this))
{
    // No routes: a notification tapped while this screen is on display opens nothing from here.
}

NewAnimwDetailsVC::~NewAnimwDetailsVC() = default;

void NewAnimwDetailsVC::onLoad()
{
    // The details first (the favourite state, then the header's request), then the comments.
    AnimeDetailsScreen::onLoad();
    m_thread->setTarget({ animeID(), animeName(), QString() });
    m_thread->getComments();
}

void NewAnimwDetailsVC::onWillAppear()
{
    m_thread->showBar();
}

void NewAnimwDetailsVC::onWillDisappear()
{
    m_thread->removeBar();
}
