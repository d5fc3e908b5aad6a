/*
 * Translates between Message and the framed bytes of a cast channel. On the way out, encode()
 * serializes a message and puts the length in front; on the way in, Reader gathers received bytes
 * and cuts them into bodies, which decode() checks and turns into messages. Both directions hold
 * to kMaxBody, and the only state kept between calls is the Reader's buffer.
 */
#include "platform/cast/CastFrame.h"

#include "platform/cast/CastMessage.pb.h" // generated beside the build's copy of this folder

#include <QtEndian>

#include <string>

namespace castframe {

std::optional<QByteArray> encode(const Message& message)
{
    tavlora::castwire::CastMessage wire;
    wire.set_protocol_version(tavlora::castwire::CastMessage::CASTV2_1_0);
    wire.set_source_id(message.sourceId.toStdString());
    wire.set_destination_id(message.destinationId.toStdString());
    wire.set_namespace_(message.nameSpace.toStdString());
    if (message.binary) {
        wire.set_payload_type(tavlora::castwire::CastMessage::BINARY);
        wire.set_payload_binary(message.data.constData(), static_cast<size_t>(message.data.size()));
    } else {
        wire.set_payload_type(tavlora::castwire::CastMessage::STRING);
        wire.set_payload_utf8(message.text.toStdString());
    }
    // The limit applies to the body alone: a body of 65536 bytes still passes and makes a frame of
    // 65540.
    const size_t size = wire.ByteSizeLong();
    if (size > static_cast<size_t>(kMaxBody))
        return std::nullopt;
    // Left uninitialized because the prefix and the body together overwrite every byte. A body of
    // 300 bytes gets the prefix 00 00 01 2C.
    QByteArray frame(kHeaderSize + static_cast<qsizetype>(size), Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(size), frame.data());
    if (!wire.SerializeToArray(frame.data() + kHeaderSize, static_cast<int>(size)))
        return std::nullopt;
    return frame;
}

std::optional<Message> decode(QByteArrayView body)
{
    tavlora::castwire::CastMessage wire;
    // A message missing a required field is refused; parsed partially and checked here, since
    // the library would write about it to the log.
    if (body.size() > kMaxBody || !wire.ParsePartialFromArray(body.data(), static_cast<int>(body.size()))
        || !wire.IsInitialized())
        return std::nullopt;
    Message message;
    message.sourceId = QString::fromStdString(wire.source_id());
    message.destinationId = QString::fromStdString(wire.destination_id());
    message.nameSpace = QString::fromStdString(wire.namespace_());
    // The payload type decides which field is read; a payload present only in the other field is
    // refused.
    if (wire.payload_type() == tavlora::castwire::CastMessage::BINARY) {
        if (!wire.has_payload_binary())
            return std::nullopt;
        message.binary = true;
        message.data = QByteArray::fromStdString(wire.payload_binary());
        return message;
    }
    if (!wire.has_payload_utf8())
        return std::nullopt;
    // The lite runtime does not check that strings are UTF-8; a payload that is not is broken.
    const std::string& text = wire.payload_utf8();
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (!bytes.isValidUtf8())
        return std::nullopt;
    message.text = QString::fromUtf8(bytes);
    return message;
}

// Takes bytes out of the buffer only for a complete frame, so callers repeat it until it returns
// NeedMore.
Reader::Result Reader::next(QByteArray* body)
{
    if (m_buffer.size() < kHeaderSize)
        return Result::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // Checked before waiting for the body, so an excessive length is never buffered for. The bytes
    // stay in place, and later calls give TooLarge again.
    if (length > static_cast<quint32>(kMaxBody))
        return Result::TooLarge;
    // With a length of 10 the total is 14: a buffer of 20 bytes yields the body and keeps 6 bytes
    // for the next frame. A length of 0 yields an empty body.
    const qsizetype total = kHeaderSize + static_cast<qsizetype>(length);
    if (m_buffer.size() < total)
        return Result::NeedMore;
    *body = m_buffer.mid(kHeaderSize, static_cast<qsizetype>(length));
    m_buffer.remove(0, total);
    return Result::Frame;
}

} // namespace castframe
