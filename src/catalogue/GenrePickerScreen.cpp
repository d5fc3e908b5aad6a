/*
 * Lets several genres be ticked and hands them over as one list choice. onLoad fills the model,
 * toggleRow keeps the selected names and mirrors them into the marks of m_rows, and the confirm
 * step joins them into a single name.
 */
#include "catalogue/GenrePickerScreen.h"

#include "protocol/AnswerReader.h"
#include "protocol/Commands.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/RowSubsetModel.h"
#include "ui/WaitedRequest.h"

const QString GenrePickerScreen::kNoGenreChosen = QStringLiteral("يجب اختيار تصنيف واحد على الاقل.");

// "name" is the model's only key, so its role is KeyRole itself, and marks are matched by genre
// name.
GenrePickerScreen::GenrePickerScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel({ QStringLiteral("name") }, this))
    , m_rows(new RowSubsetModel(m_jsonData, JsonListModel::KeyRole, this))
{
    setTitle(QStringLiteral("التصنيف"));
}

void GenrePickerScreen::onLoad()
{
    // Loaded as the value list loads its values; a failure leaves the list empty.
    waited::send(*this, requests::getGenres(), [this](const QJsonObject& answer) {
        m_jsonData->replace(answer::records(answer, QStringLiteral("result")));
    });
}

void GenrePickerScreen::toggleRow(int row)
{
    if (row < 0 || row >= m_jsonData->count())
        return;
    const QString name = answer::text(m_jsonData->record(row), QStringLiteral("name")).value_or(QString());
    // Selection goes by name, not by row, so rows sharing a name are ticked together. Tapping A,
    // B, A, A leaves B, A: a genre chosen again moves to the end.
    if (m_selectedItems.contains(name))
        m_selectedItems.removeAll(name);
    else
        m_selectedItems.append(name);
    // The whole set is passed each time, so a deselected genre loses its mark.
    m_rows->setMarked(QSet<QString>(m_selectedItems.begin(), m_selectedItems.end()));
    emit selectedItemsChanged();
}

void GenrePickerScreen::handelOkButton()
{
    if (m_selectedItems.isEmpty()) {
        showAlert(QString(), kNoGenreChosen);
        return;
    }
    // Names are joined by a space in order of selection: "Action" then "Comedy" gives "Action
    // Comedy".
    navigation::chooseList(
        *this, QString::fromLatin1(commands::getByGenres), m_selectedItems.join(QLatin1Char(' ')));
}
