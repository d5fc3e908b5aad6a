#pragma once

#include "ui/Screen.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QTemporaryDir>

// The picture picker of the account picture change, presented over the settings screen: a file
// chosen in the file dialog (or a photo from the camera), then the crop step; "تم" closes it and
// sends the cropped picture, scaled, as the account's new picture.
class PicturePickerScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PicturePickerScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    // The view's texts.
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT FINAL)
    Q_PROPERTY(QString dialogTitle READ dialogTitle CONSTANT FINAL)
    Q_PROPERTY(QStringList fileFilters READ fileFilters CONSTANT FINAL)

    // "library" (a picture file) or "camera".
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged REQUIRED FINAL)
    // "choosing", "loading" or "cropping".
    Q_PROPERTY(QString stage READ stage NOTIFY stageChanged FINAL)
    // The picture being cropped, as a local file, and its size in pixels.
    Q_PROPERTY(QUrl preview READ preview NOTIFY stageChanged FINAL)
    Q_PROPERTY(QSize previewSize READ previewSize NOTIFY stageChanged FINAL)

public:
    explicit PicturePickerScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] static QString doneTitle();
    [[nodiscard]] static QString dialogTitle();
    [[nodiscard]] static QStringList fileFilters();

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("account/PicturePicker.qml"));
    }

    [[nodiscard]] QString source() const { return m_source; }
    void setSource(const QString& source)
    {
        m_source = source;
        emit sourceChanged();
    }
    [[nodiscard]] QString stage() const { return m_stage; }
    [[nodiscard]] QUrl preview() const { return m_previewUrl; }
    [[nodiscard]] QSize previewSize() const { return m_preview.size(); }

    // The file the dialog or the camera gave; read off the main thread, then the crop step.
    Q_INVOKABLE void openFile(const QUrl& file);
    // The crop, in preview pixels: closes the picker, then scales and sends.
    Q_INVOKABLE void crop(const QRectF& area);
    // The dialog or the picker cancelled: closes it, nothing is sent.
    Q_INVOKABLE void cancel();

    // "الملف المختار ليس صورة يمكن قراءتها."
    static const QString kNotAPicture;

signals:
    void sourceChanged();
    void stageChanged();

private:
    void setStage(const QString& stage);

    QString m_source;
    QString m_stage = QStringLiteral("choosing");
    QImage m_preview;
    QUrl m_previewUrl;
    QTemporaryDir m_folder;
};
