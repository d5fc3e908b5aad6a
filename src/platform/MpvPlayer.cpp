/*
 * Drives the libmpv engine through the looked-up function table and mirrors its state in fields
 * that signal their changes. Setters only send a request; the matching field changes when the
 * engine reports the new value. Reports start on engine threads, where scheduleDrain() queues one
 * drainEvents() call to this object's thread, and go from there through onEvent() and
 * propertyChanged() to update() or setBusy(). If no engine could be made, m_handle stays empty and
 * requests do nothing, except that load() reports a failure.
 */
#include "platform/MpvPlayer.h"

#include "core/LogCategories.h"
#include "platform/FreedMemory.h"
#include "platform/MpvLibrary.h"

#include <QVariantMap>

#include <algorithm>
#include <clocale>
#include <vector>

namespace {
// The reply ids of the properties the player follows.
enum Observed : uint64_t {
    // The order must match the table in the constructor, which numbers its entries by counting up
    // from TimePos.
    TimePos = 1,
    Duration,
    Pause,
    Volume,
    Mute,
    Speed,
    PausedForCache,
    Seeking,
    EofReached,
    TrackList,
    AudioId,
    SubtitleId,
    ChapterList,
};

// The configured request time-out; the engine's own default until the app sets it.
std::atomic<int> g_networkTimeoutSeconds { 60 };

// Gives an empty handle when the library is missing, or when the engine cannot be created or
// initialised; the constructor treats all these cases alike.
MpvHandle makeEngine(const MpvLibrary* mpv, MpvPlayer::Output output)
{
    if (!mpv)
        return {};
    // The engine reads and writes numbers in the C locale; QGuiApplication set the user's.
    std::setlocale(LC_NUMERIC, "C");
    // The deleter runs on whichever thread lets go last. A shared_ptr built from a null pointer
    // still calls its deleter, hence the null check inside.
    MpvHandle handle(mpv->create(), [mpv](mpv_handle* h) {
        if (!h)
            return;
        // Returns once the engine's threads have ended and its memory is freed.
        mpv->terminate_destroy(h);
        returnFreedMemory();
    });
    if (!handle)
        return handle;
    const bool surface = output == MpvPlayer::Output::Surface;
    // Read once per engine, and kept in a local because the options table below points into it.
    const QByteArray networkTimeout = QByteArray::number(g_networkTimeoutSeconds.load());
    const std::pair<const char*, const char*> options[] {
        { "vo", surface ? "libmpv" : "null" },
        { "ao", surface ? "" : "null" },
        { "hwdec", surface ? "auto-safe" : "no" },
        // Stays alive between streams and keeps the last frame at the end, paused.
        { "idle", "yes" },
        { "keep-open", "yes" },
        // Nothing of the user's own configuration, scripts or key bindings, and no outside
        // program is run for a web address: the app draws its own controls.
        { "config", "no" },
        { "load-scripts", "no" },
        { "ytdl", "no" },
        { "input-default-bindings", "no" },
        { "input-vo-keyboard", "no" },
        { "osc", "no" },
        { "network-timeout", networkTimeout.constData() },
    };
    for (const auto& [name, value] : options) {
        // An empty value leaves the engine's default in place: with Surface, "ao" is skipped and
        // the engine picks the audio output itself.
        if (*value == '\0')
            continue;
        if (const int error = mpv->set_option_string(handle.get(), name, value); error < 0)
            qCWarning(lcPlayer) << "option" << name << "refused:" << mpv->error_string(error);
    }
    // Options such as "config" and "load-scripts" must be set before this call, because it acts on
    // them. On failure the handle goes out of scope and its deleter ends the engine.
    if (const int error = mpv->initialize(handle.get()); error < 0) {
        qCWarning(lcPlayer) << "the engine did not start:" << mpv->error_string(error);
        return {};
    }
    mpv->request_log_messages(handle.get(), "warn");
    return handle;
}

// Title "Commentary" with language "en" gives "Commentary (en)"; either one alone is shown as it
// is; with neither, track 3 becomes "#3".
QString trackLabel(const QVariantMap& track)
{
    const QString title = track.value(QStringLiteral("title")).toString();
    const QString lang = track.value(QStringLiteral("lang")).toString();
    if (!title.isEmpty() && !lang.isEmpty())
        return QStringLiteral("%1 (%2)").arg(title, lang);
    if (!title.isEmpty())
        return title;
    if (!lang.isEmpty())
        return lang;
    return QStringLiteral("#%1").arg(track.value(QStringLiteral("id")).toInt());
}

// Copies the value out, because the engine's node is valid only until the next wait_event().
QVariant fromNode(const mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return qint64(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    default:
        return {};
    }
}
// A map node's plain values by key (nested lists and maps read as nothing).
QVariantMap fromNodeMap(const mpv_node& map)
{
    QVariantMap values;
    // The caller must have checked for MPV_FORMAT_NODE_MAP: the union is read as a list, and only
    // maps have keys.
    for (int k = 0; k < map.u.list->num; ++k)
        values.insert(QString::fromUtf8(map.u.list->keys[k]), fromNode(map.u.list->values[k]));
    return values;
}
} // namespace

void MpvPlayer::setNetworkTimeout(int seconds)
{
    // Zero and negative values become 1. Engines that already exist keep their time-out, since
    // makeEngine() reads it only at creation.
    g_networkTimeoutSeconds = std::max(1, seconds);
}

// The initialiser of m_handle uses m_mpv, so m_mpv has to be declared first in the class.
MpvPlayer::MpvPlayer(Output output, QObject* parent)
    : QObject(parent)
    , m_mpv(MpvLibrary::get())
    , m_handle(makeEngine(m_mpv, output))
{
    if (!m_handle)
        return;
    mpv_handle* h = m_handle.get();
    const std::pair<const char*, mpv_format> observed[] {
        { "time-pos", MPV_FORMAT_DOUBLE },
        { "duration", MPV_FORMAT_DOUBLE },
        { "pause", MPV_FORMAT_FLAG },
        { "volume", MPV_FORMAT_DOUBLE },
        { "mute", MPV_FORMAT_FLAG },
        { "speed", MPV_FORMAT_DOUBLE },
        { "paused-for-cache", MPV_FORMAT_FLAG },
        { "seeking", MPV_FORMAT_FLAG },
        { "eof-reached", MPV_FORMAT_FLAG },
        { "track-list", MPV_FORMAT_NODE },
        { "aid", MPV_FORMAT_INT64 },
        { "sid", MPV_FORMAT_INT64 },
        { "chapter-list", MPV_FORMAT_NODE },
    };
    // Ids run from 1 in table order: "aid" is the eleventh entry and gets 11, which is AudioId. An
    // entry added in only one of the two places would send later reports to the wrong field.
    uint64_t id = TimePos;
    for (const auto& [name, format] : observed)
        m_mpv->observe_property(h, id++, name, format);
    // The callback runs on engine threads and must not call back into the engine, so it only
    // queues a drain. The raw pointer stays valid because the destructor clears the callback
    // first.
    m_mpv->set_wakeup_callback(
        h, [](void* self) { static_cast<MpvPlayer*>(self)->scheduleDrain(); }, this);
}

MpvPlayer::~MpvPlayer()
{
    if (!m_handle)
        return;
    // No report may reach this object once it is gone; the renderer may still hold the engine
    // for a moment, so it is stopped now rather than when the last holder lets go.
    m_mpv->set_wakeup_callback(m_handle.get(), nullptr, nullptr);
    // Only queues the command and does not wait for playback to end. A drain still queued for this
    // object is discarded by Qt along with it.
    stop();
}

// Engine threads: at most one drain waits in the queue at a time.
void MpvPlayer::scheduleDrain()
{
    // The first caller gets false and queues the drain; later callers get true and leave until
    // drainEvents() clears the mark.
    if (m_drainQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(this, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents()
{
    // Cleared before reading, so an event that arrives during the loop queues another drain.
    // Clearing it afterwards could lose a wakeup that came just after the last read.
    m_drainQueued = false;
    while (m_handle) {
        // A timeout of 0 never blocks and gives MPV_EVENT_NONE once the queue is empty. The event
        // belongs to the engine and is overwritten by the next call, so onEvent() must not keep
        // pointers to it.
        const mpv_event* event = m_mpv->wait_event(m_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        onEvent(*event);
    }
}

void MpvPlayer::onEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        propertyChanged(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        setBusy(m_opening, true);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // The engine sends this event both after a file starts and after a seek. The first one
        // after load() finds m_opening set and means started; later ones mean a seek has landed.
        if (m_opening) {
            setBusy(m_opening, false);
            emit started();
        } else {
            emit seekLanded();
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Cleared for every reason, so a file that fails before its first frame does not stay
        // marked as opening. When one file replaces another, the old file's end clears the mark
        // and the START_FILE that follows sets it again.
        setBusy(m_opening, false);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            // The engine logs the details; the code names the kind of failure.
            fail(QString::fromUtf8(m_mpv->error_string(end->error)));
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
            update(m_ended, true, &MpvPlayer::endedChanged);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        qCInfo(lcPlayer).noquote() << QString::fromUtf8(message->prefix) + QStringLiteral(": ")
                + QString::fromUtf8(message->text).trimmed();
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::propertyChanged(uint64_t which, const mpv_event_property& property)
{
    // A property without a value, such as the duration when nothing is loaded, arrives as
    // MPV_FORMAT_NONE. The helpers below check the format before casting and otherwise give 0.0,
    // false or 0.
    const bool has = property.format != MPV_FORMAT_NONE && property.data;
    const auto number = [&] { return has && property.format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(property.data) : 0.0; };
    const auto flag = [&] { return has && property.format == MPV_FORMAT_FLAG && *static_cast<int*>(property.data) != 0; };
    const auto id = [&] { return has && property.format == MPV_FORMAT_INT64 ? int(*static_cast<int64_t*>(property.data)) : 0; };
    switch (which) {
    case TimePos:
        update(m_position, number(), &MpvPlayer::positionChanged);
        break;
    case Duration:
        update(m_duration, number(), &MpvPlayer::durationChanged);
        break;
    case Pause:
        update(m_paused, flag(), &MpvPlayer::pausedChanged);
        break;
    case Volume:
        // A missing value keeps the last known volume instead of showing 0; speed is treated the
        // same way.
        if (has)
            update(m_volume, number(), &MpvPlayer::volumeChanged);
        break;
    case Mute:
        update(m_muted, flag(), &MpvPlayer::mutedChanged);
        break;
    case Speed:
        if (has)
            update(m_speed, number(), &MpvPlayer::speedChanged);
        break;
    case PausedForCache:
        setBusy(m_waitingForCache, flag());
        break;
    case Seeking:
        setBusy(m_seeking, flag());
        break;
    case EofReached:
        // With "keep-open" the file stays loaded at its end, so the end shows up here rather than
        // as END_FILE. Seeking back turns it false again.
        update(m_ended, flag(), &MpvPlayer::endedChanged);
        break;
    case TrackList:
        if (has && property.format == MPV_FORMAT_NODE)
            readTracks(*static_cast<mpv_node*>(property.data));
        break;
    case AudioId:
        // When no track is selected there is no integer to report and id() gives 0, which
        // setAudioTrack() in turn sends as "no".
        update(m_audioTrack, id(), &MpvPlayer::audioTrackChanged);
        break;
    case SubtitleId:
        update(m_subtitleTrack, id(), &MpvPlayer::subtitleTrackChanged);
        break;
    case ChapterList:
        // Without a list, an empty node is passed on purpose: its format is not an array, so the
        // old chapters are cleared.
        readChapters(has && property.format == MPV_FORMAT_NODE ? *static_cast<mpv_node*>(property.data) : mpv_node {});
        break;
    default:
        break;
    }
}

void MpvPlayer::readTracks(const mpv_node& list)
{
    QVariantList audio;
    QVariantList subtitles;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node& entry = list.u.list->values[i];
            if (entry.format != MPV_FORMAT_NODE_MAP)
                continue;
            const QVariantMap track = fromNodeMap(entry);
            const QString type = track.value(QStringLiteral("type")).toString();
            const QVariantMap shown { { QStringLiteral("value"), track.value(QStringLiteral("id")).toInt() },
                { QStringLiteral("label"), trackLabel(track) },
                // What a remembered choice is matched against in the next episode.
                { QStringLiteral("lang"), track.value(QStringLiteral("lang")).toString() },
                { QStringLiteral("title"), track.value(QStringLiteral("title")).toString() } };
            // Other types, such as video, go into neither list.
            if (type == QLatin1String("audio"))
                audio.append(shown);
            else if (type == QLatin1String("sub"))
                subtitles.append(shown);
        }
    }
    // Compared by content, so a repeated report with the same tracks sends no signal. Both lists
    // are stored before the signal, so a slot sees them change together.
    if (audio == m_audioTracks && subtitles == m_subtitleTracks)
        return;
    m_audioTracks = audio;
    m_subtitleTracks = subtitles;
    emit tracksChanged();
}

void MpvPlayer::readChapters(const mpv_node& list)
{
    QVariantList chapters;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node& entry = list.u.list->values[i];
            if (entry.format != MPV_FORMAT_NODE_MAP)
                continue;
            const QVariantMap chapter = fromNodeMap(entry);
            // The engine's "time" is handed on as "start", in seconds; a chapter without a title
            // gets an empty one.
            chapters.append(QVariantMap { { QStringLiteral("title"), chapter.value(QStringLiteral("title")).toString() },
                { QStringLiteral("start"), chapter.value(QStringLiteral("time")).toDouble() } });
        }
    }
    if (chapters == m_chapters)
        return;
    m_chapters = chapters;
    emit chaptersChanged();
}

void MpvPlayer::fail(const QString& text)
{
    // The query is left out of the log because it may carry access data.
    qCWarning(lcPlayer).noquote() << "cannot play" << m_source.toDisplayString(QUrl::RemoveQuery) << "-" << text;
    // Stored before failed() is emitted, so a slot on that signal can already read the text.
    m_errorText = text;
    emit errorTextChanged();
    emit failed();
}

// Stores before signalling, so a slot reads the new value. T is deduced from both field and value,
// so their types must match exactly: a double field takes 0.0, not 0.
template <typename T, typename Signal>
void MpvPlayer::update(T& field, T value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
}

void MpvPlayer::setBusy(bool& flag, bool value)
{
    // Compares the combined state before and after, so bufferingChanged() follows the overall
    // answer and not each single flag.
    const bool before = buffering();
    flag = value;
    if (buffering() != before)
        emit bufferingChanged();
}

void MpvPlayer::command(std::initializer_list<const char*> args)
{
    if (!m_handle)
        return;
    std::vector<const char*> list(args);
    // The engine finds the end of the arguments by this null pointer.
    list.push_back(nullptr);
    if (const int error = m_mpv->command_async(m_handle.get(), 0, list.data()); error < 0)
        qCWarning(lcPlayer) << "command" << list.front() << "refused:" << m_mpv->error_string(error);
}

void MpvPlayer::setProperty(const char* name, double value)
{
    // The engine copies the value during the call, so the address of a parameter is enough.
    if (m_handle)
        m_mpv->set_property_async(m_handle.get(), 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::setFlag(const char* name, bool value)
{
    // MPV_FORMAT_FLAG is read as an int, so the address of a bool would not do.
    int flag = value ? 1 : 0;
    if (m_handle)
        m_mpv->set_property_async(m_handle.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::load(const QUrl& url)
{
    m_source = url;
    emit sourceChanged();
    if (!m_errorText.isEmpty()) {
        m_errorText.clear();
        emit errorTextChanged();
    }
    // Reset here rather than on the engine's reports, so the previous file's end and position do
    // not show while the new one opens.
    update(m_ended, false, &MpvPlayer::endedChanged);
    update(m_position, 0.0, &MpvPlayer::positionChanged);
    if (!m_handle) {
        fail(QStringLiteral("the playback engine is not available"));
        return;
    }
    // Shows the spinner at once; the engine's own report of the start follows.
    setBusy(m_opening, true);
    const QByteArray address = url.isLocalFile() ? url.toLocalFile().toUtf8() : url.toEncoded();
    command({ "loadfile", address.constData(), "replace" });
    // The pause state carries over from one file to the next, and a file that ran to its end
    // leaves the engine paused.
    setPaused(false);
}

void MpvPlayer::setPaused(bool paused)
{
    setFlag("pause", paused);
}

void MpvPlayer::setVolume(double volume)
{
    // 150 becomes 100 and -5 becomes 0.
    setProperty("volume", std::clamp(volume, 0.0, 100.0));
}

void MpvPlayer::setMuted(bool muted)
{
    setFlag("mute", muted);
}

void MpvPlayer::setSpeed(double speed)
{
    setProperty("speed", std::clamp(speed, kMinimumSpeed, kMaximumSpeed));
}

void MpvPlayer::setAudioTrack(int id)
{
    if (!m_handle)
        return;
    // Sent as a string because the property takes either a number or the word "no"; 2 selects
    // track 2, while 0 or less turns audio off.
    const QByteArray value = id > 0 ? QByteArray::number(id) : QByteArrayLiteral("no");
    m_mpv->set_property_string(m_handle.get(), "aid", value.constData());
}

void MpvPlayer::setSubtitleTrack(int id)
{
    if (!m_handle)
        return;
    const QByteArray value = id > 0 ? QByteArray::number(id) : QByteArrayLiteral("no");
    m_mpv->set_property_string(m_handle.get(), "sid", value.constData());
}

void MpvPlayer::seek(double seconds)
{
    // Fixed notation with milliseconds: 83.5 becomes "83.500". Negative targets become "0.000",
    // since the engine would count a negative absolute time from the end of the file.
    const QByteArray to = QByteArray::number(std::max(0.0, seconds), 'f', 3);
    command({ "seek", to.constData(), "absolute" });
}

void MpvPlayer::seekBy(double seconds)
{
    // The sign is kept, so -10 becomes "-10.000" and goes back ten seconds.
    const QByteArray by = QByteArray::number(seconds, 'f', 3);
    command({ "seek", by.constData(), "relative" });
}

void MpvPlayer::stop()
{
    // The engine itself stays alive because of "idle", so load() can be called again afterwards.
    command({ "stop" });
}
