#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// One message of a cast channel and its framing on the wire: a 4-byte big-endian length, then
// the message encoded as the channel's protocol buffer.
namespace castframe {

// Neither side sends more than this in one frame; a longer length is a broken or hostile peer.
constexpr qsizetype kMaxBody = 64 * 1024;
constexpr qsizetype kHeaderSize = 4;

struct Message {
    QString sourceId;
    QString destinationId;
    QString nameSpace;
    bool binary = false;
    QString text; // the payload when !binary
    QByteArray data; // the payload when binary

    friend bool operator==(const Message&, const Message&) = default;
};

// The message with its length prefix; nothing when it would exceed kMaxBody.
[[nodiscard]] std::optional<QByteArray> encode(const Message& message);
// A frame's body (without the prefix) read back; nothing when it is not a complete, consistent
// message (required fields missing, the payload its type names absent, not UTF-8...).
[[nodiscard]] std::optional<Message> decode(QByteArrayView body);

// Cuts a byte stream into frame bodies.
class Reader {
public:
    enum class Result { NeedMore, Frame, TooLarge };
    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    // The next complete body into `body`. After TooLarge the stream cannot be trusted any more.
    Result next(QByteArray* body);

private:
    QByteArray m_buffer;
};

} // namespace castframe
