#include "ui/IntroSkip.h"

#include "platform/MpvPlayer.h"

#include <algorithm>

IntroSkip::IntroSkip(QObject* parent)
    : QObject(parent)
{
}

IntroSkip::~IntroSkip() = default;

void IntroSkip::setTitle(std::optional<Title> title)
{
    m_title = std::move(title);
    update();
}

void IntroSkip::setPlayer(MpvPlayer* player)
{
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player) {
        connect(player, &MpvPlayer::positionChanged, this, &IntroSkip::update);
        connect(player, &MpvPlayer::durationChanged, this, &IntroSkip::update);
        connect(player, &MpvPlayer::chaptersChanged, this, &IntroSkip::update);
        // The player goes with its view; nothing of it may be read from then on.
        connect(player, &QObject::destroyed, this, [this] {
            m_player = nullptr;
            update();
        });
    }
    emit playerChanged();
    update();
}

QString IntroSkip::skipText() const
{
    return m_skip && m_skip->kind == introchapters::Kind::Ending ? QStringLiteral("تخطي الخاتمة")
                                                                 : QStringLiteral("تخطي المقدمة");
}

QString IntroSkip::markTitle()
{
    return QStringLiteral("هنا تنتهي المقدمة");
}

void IntroSkip::update()
{
    std::optional<introchapters::Skip> skip;
    bool mark = false;
    if (m_player && !m_player->source().isEmpty()) {
        const QList<introchapters::Chapter> chapters = introchapters::fromPlayer(m_player->chapters());
        const double position = m_player->position();
        skip = introchapters::skipAt(
            chapters, position, m_player->duration(), m_title ? m_title->introLength : 0);
        mark = m_title && m_title->remember && introchapters::marksNoOpening(chapters) && position > 0
            && position <= kLongestIntro;
    }
    const bool same = skip.has_value() == m_skip.has_value()
        && (!skip || (skip->kind == m_skip->kind && skip->to == m_skip->to));
    if (same && mark == m_markShown)
        return;
    m_skip = skip;
    m_markShown = mark;
    emit stateChanged();
}

void IntroSkip::skip()
{
    if (m_player && m_skip)
        m_player->seek(m_skip->to);
}

void IntroSkip::markIntroEnd()
{
    if (!m_player || !m_title || !m_title->remember)
        return;
    const double length = std::min(m_player->position(), kLongestIntro);
    if (length <= 0)
        return;
    m_title->introLength = length;
    m_title->remember(length);
    update();
}
