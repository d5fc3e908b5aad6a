/*
 * Takes a chosen picture from file to upload: openFile decodes it into a preview, the view lets
 * the user crop that preview, and crop prepares the PNG and sends it. Decoding and encoding run on
 * pool threads with copies of their input, while the members change only on the screen's own
 * thread. The stage tells the view which step to show.
 */
#include "account/PicturePickerScreen.h"

#include "account/OffThread.h"
#include "account/ProfilePicture.h"
#include "core/Preferences.h"
#include "ui/Shell.h"

#include <QDir>

const QString PicturePickerScreen::kNotAPicture = QStringLiteral("الملف المختار ليس صورة يمكن قراءتها.");

PicturePickerScreen::PicturePickerScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
    setTitle(QStringLiteral("اختيار الصورة"));
}

// stageChanged also announces preview and previewSize, so both must be assigned before the stage
// is set.
void PicturePickerScreen::setStage(const QString& stage)
{
    m_stage = stage;
    emit stageChanged();
}

void PicturePickerScreen::openFile(const QUrl& file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    // The path is empty when the temporary folder could not be created, and the copy is then not
    // written.
    const QString previewPath = m_folder.isValid() ? m_folder.filePath(QStringLiteral("preview.png")) : QString();
    setStage(QStringLiteral("loading"));
    runOffThread(
        this,
        [path, previewPath] {
            profilePicture::Loaded loaded = profilePicture::load(path);
            // The view shows the copy from disk; written here, off the main thread too.
            if (loaded.error.isEmpty() && !previewPath.isEmpty())
                loaded.preview.save(previewPath, "PNG");
            return loaded;
        },
        [this, previewPath](const profilePicture::Loaded& loaded) {
            if (!loaded.error.isEmpty()) {
                // Nothing is sent; the user learns why and may pick again.
                showAlert(QString(), loaded.error);
                setStage(QStringLiteral("choosing"));
                shell().dismissModal(this);
                return;
            }
            m_preview = loaded.preview;
            m_previewUrl = QUrl::fromLocalFile(previewPath);
            setStage(QStringLiteral("cropping"));
        });
}

void PicturePickerScreen::crop(const QRectF& area)
{
    // With no picture loaded the call is ignored and the picker stays open.
    if (m_preview.isNull())
        return;
    const QImage preview = m_preview;
    // Rounds outwards to whole pixels: a left edge of 10.4 and a width of 9.8 end at 20.2, giving
    // pixels 10 to 20, a width of 11. prepare cuts off what sticks out of the preview.
    const QRect pixels = area.toAlignedRect();
    // The work outlives the picker, which closes first; the answer is the session's business.
    const ScreenContext services = context();
    const requests::Account account = this->account();
    runOffThread(
        services.preferences, [preview, pixels] { return profilePicture::prepare(preview, pixels); },
        [services, account](const QByteArray& png) {
            // An empty array means the picture could not be encoded; nothing is sent.
            if (!png.isEmpty())
                profilePicture::upload(services, account, png);
        });
    shell().dismissModal(this);
}

void PicturePickerScreen::cancel()
{
    shell().dismissModal(this);
}

QString PicturePickerScreen::doneTitle()
{
    return QStringLiteral("تم");
}

QString PicturePickerScreen::dialogTitle()
{
    return QStringLiteral("اختيار من البوم الصور");
}

QStringList PicturePickerScreen::fileFilters()
{
    // The endings only narrow the dialog's list; whether a file is usable is decided when load
    // reads it.
    return { QStringLiteral("الصور (*.png *.jpg *.jpeg *.bmp *.gif *.webp)") };
}
