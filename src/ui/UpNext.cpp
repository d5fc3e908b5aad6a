/*
 * Keeps one owner's offer and counts down to it. The end of a video starts the timer, each tick
 * lowers the seconds, and the last tick plays the offer. Seconds above zero are what makes the
 * card visible.
 */
#include "ui/UpNext.h"

UpNext::UpNext(QObject* parent)
    : QObject(parent)
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &UpNext::tick);
}

UpNext::~UpNext() = default;

QString UpNext::cardText() const
{
    return QStringLiteral("الحلقة التالية خلال %1").arg(m_secondsLeft);
}

QString UpNext::playNowTitle()
{
    return QStringLiteral("تشغيل الآن");
}

QString UpNext::cancelTitle()
{
    return QStringLiteral("إلغاء");
}

void UpNext::offer(QObject* owner, std::optional<Offer> offer)
{
    clear();
    if (!owner)
        return;
    m_owner = owner;
    // A screen that goes takes its offer with it.
    m_ownerGone = connect(owner, &QObject::destroyed, this, &UpNext::clear);
    if (!offer || !offer->play)
        return;
    m_offer = std::move(offer);
    emit availableChanged();
}

void UpNext::clear()
{
    setSecondsLeft(0);
    // Otherwise the previous owner's destruction would later withdraw a newer owner's offer.
    disconnect(m_ownerGone);
    m_owner.clear();
    if (m_offer) {
        m_offer.reset();
        emit availableChanged();
    }
}

void UpNext::videoEnded()
{
    if (!m_offer || cardShown())
        return;
    if (m_offer->countsDown && !m_offer->countsDown())
        return;
    setSecondsLeft(kCountdownSeconds);
    m_tick.start();
}

void UpNext::tick()
{
    // From 10, nine ticks lead to 1 and the tenth plays, so the card never shows 0.
    if (m_secondsLeft <= 1) {
        playNext();
        return;
    }
    setSecondsLeft(m_secondsLeft - 1);
}

void UpNext::playNext()
{
    if (!m_offer)
        return;
    // Taken before anything runs: the player closing or the screen going clears the offer.
    const std::function<void()> play = std::move(m_offer->play);
    clear();
    emit starting();
    play();
}

void UpNext::cancel()
{
    setSecondsLeft(0);
}

void UpNext::setSecondsLeft(int seconds)
{
    // Stopping precedes the equality check, so zero always halts the timer, even when the count is
    // already zero.
    if (seconds <= 0)
        m_tick.stop();
    if (seconds == m_secondsLeft)
        return;
    m_secondsLeft = seconds;
    emit cardChanged();
}
