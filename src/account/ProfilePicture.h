#pragma once

#include "ui/Shell.h"
#include "protocol/Request.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class Screen;
struct ScreenContext;

// The account picture change: the source sheet, the picture prepared for upload, the upload.
namespace profilePicture {

// The sheet "إلغاء", "التقاط صورة" (only where a camera exists), "اختيار من البوم الصور"; each
// source opens the picker screen ("PicturePicker") over `from`.
void chooseImageSource(Screen& from, const Shell::Anchor& anchor);
[[nodiscard]] bool cameraAvailable();
// The cameras Qt Multimedia lists, loaded by the first call (it is not linked); none when it
// cannot be asked.
[[nodiscard]] std::optional<int> cameraCount();

// The picture sent: scaled to kWidth pixels wide keeping its aspect ratio.
inline constexpr int kWidth = 180;
[[nodiscard]] QImage scaledToWidth(const QImage& image, int width);

// A picked file read for the crop step: a copy at most kPreviewSide pixels on its long side.
inline constexpr int kPreviewSide = 1600;
struct Loaded {
    QImage preview;
    QSize original;
    QString error; // why the file cannot be used; empty when it can
};
// Runs on any thread.
[[nodiscard]] Loaded load(const QString& path);
// The crop of `preview` (in its pixels), scaled and PNG-encoded. Runs on any thread.
[[nodiscard]] QByteArray prepare(const QImage& preview, const QRect& crop);

// Sends the PNG for `account` (the session's, as a screen reads it); a "Done" answer stores its
// `imageUrl` (an answer without one removes the stored picture). Anything else, and a failure,
// changes nothing and says nothing. The answer is applied even when the asking screen is gone.
void upload(const ScreenContext& context, const requests::Account& account, const QByteArray& png);

} // namespace profilePicture
