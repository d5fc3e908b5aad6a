#include "account/ProfilePicture.h"

#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "ui/Screen.h"
#include "platform/ImageLoader.h"
#include "protocol/AnswerReader.h"
#include "protocol/CommunityRequests.h"
#include "ui/Navigation.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>

#include <cmath>
#include <memory>
#include <optional>

namespace profilePicture {

std::optional<int> cameraCount()
{
    // Asked in QML, so that Qt Multimedia and its media back end are loaded, through the system's
    // QML module, when the sheet is about to open rather than at start. An engine of its own: the
    // question needs no view, and the controllers have no engine to lend.
    QQmlEngine engine;
    // A binding that fails leaves the count at 0 with a warning: that is no answer either.
    QList<QQmlError> errors;
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(
        &engine, &QQmlEngine::warnings, [&errors](const QList<QQmlError>& more) { errors += more; });
    QQmlComponent component(&engine);
    component.setData("import QtMultimedia\n"
                      "MediaDevices { readonly property int cameras: videoInputs.length }\n",
        QUrl());
    const std::unique_ptr<QObject> devices(component.isReady() ? component.create() : nullptr);
    errors += component.errors();
    if (!devices || !errors.isEmpty()) {
        for (const QQmlError& error : errors)
            qCInfo(lcScreen).noquote() << "cameras not listed:" << error.toString();
        return std::nullopt;
    }
    return devices->property("cameras").toInt();
}

bool cameraAvailable()
{
    return cameraCount().value_or(0) > 0;
}

void chooseImageSource(Screen& from, const Shell::Anchor& anchor)
{
    QPointer<Screen> screen(&from);
    Shell::Sheet sheet;
    sheet.anchor = anchor;
    sheet.actions.append(Shell::Action { Screen::kCancel, Shell::Action::Style::Cancel, false, {} });
    // Offered only where a camera exists: without one the action could do nothing.
    if (cameraAvailable()) {
        sheet.actions.append(Shell::Action { QStringLiteral("التقاط صورة"), Shell::Action::Style::Default, false,
            [screen](const QStringList&) {
                if (screen)
                    navigation::presentPicturePicker(*screen, QStringLiteral("camera"));
            } });
    }
    sheet.actions.append(Shell::Action { QStringLiteral("اختيار من البوم الصور"), Shell::Action::Style::Default,
        false, [screen](const QStringList&) {
            if (screen)
                navigation::presentPicturePicker(*screen, QStringLiteral("library"));
        } });
    from.context().shell->actionSheet(&from, sheet);
}

QImage scaledToWidth(const QImage& image, int width)
{
    if (image.isNull() || image.width() <= 0)
        return {};
    const float factor = float(width) / float(image.width());
    const int height = std::max(1, int(std::lround(float(image.height()) * factor)));
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Loaded load(const QString& path)
{
    Loaded loaded;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
        loaded.error = QStringLiteral("الملف المختار ليس صورة يمكن قراءتها.");
        return loaded;
    }
    loaded.original = size;
    // Large pictures are decoded straight to the preview size where the format allows it
    // (JPEG), so a camera picture of any size costs no more than its preview.
    if (std::max(size.width(), size.height()) > kPreviewSide)
        reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
    if (!reader.read(&loaded.preview)) {
        qCInfo(lcScreen) << "picture not readable:" << reader.errorString();
        loaded.error = QStringLiteral("الملف المختار ليس صورة يمكن قراءتها.");
        loaded.preview = {};
    }
    return loaded;
}

QByteArray prepare(const QImage& preview, const QRect& crop)
{
    const QRect area = crop.intersected(preview.rect());
    const QImage picture = scaledToWidth(area.isEmpty() ? preview : preview.copy(area), kWidth);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        return {};
    return png;
}

void upload(const ScreenContext& context, const requests::Account& account, const QByteArray& png)
{
    Preferences* preferences = context.preferences;
    const QPointer<ImageLoader> images = context.images;
    // Tied to the preferences, which live as long as the app: the answer counts even when the
    // settings screen has gone.
    context.api->upload(
        requests::uploadProfilePicture(account, png), preferences,
        [preferences, images](const QByteArray& body) {
            const QJsonObject answer = answer::parseObject(body).value_or(QJsonObject {});
            const std::optional<QJsonObject> first
                = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0);
            if (!first || answer::string(*first, QStringLiteral("status")) != QStringLiteral("Done"))
                return;
            const QJsonValue url = first->value(QStringLiteral("imageUrl"));
            preferences->write(PreferenceKeys::profilePicture, url);
            // A server may keep the new picture at the old address, which then stores nothing new:
            // the cached copy of that address is asked about again, so every view shows the new one.
            if (images && url.isString())
                images->revalidate(QUrl(url.toString()));
        },
        [](const QString& reason) { qCInfo(lcScreen) << "picture upload failed:" << reason; });
}

} // namespace profilePicture
