#include "catalogue/FilterMenuScreen.h"

#include "ui/Shell.h"
#include "protocol/Commands.h"
#include "ui/Navigation.h"

#include <array>

namespace {

// What a row does: choose a list, open a value list with its query, or open the genre picker.
struct Row {
    const char* label;
    const char* command; // a list chosen at once
    const char* query; // a value list
};

// In the order shown.
constexpr std::array<Row, 10> kRows { {
    { "الاعلى مشاهدة", commands::getMost, nullptr },
    { "السنة", nullptr, commands::getYears },
    { "الموسم", nullptr, commands::getSeason },
    { "التصنيف", nullptr, nullptr },
    { "التقييم العالمي", commands::getByRank, nullptr },
    { "مستمر", commands::getByContinue, nullptr },
    { "مكتمل", commands::getByFinished, nullptr },
    { "الترتيب الابجدي", commands::getAllAnime, nullptr },
    { "التصنيف العمري", nullptr, commands::getAges },
    { "افلام الانمي", commands::getAllMovies, nullptr },
} };

} // namespace

FilterMenuScreen::FilterMenuScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
    setTitle(QStringLiteral("التصفية"));
}

QStringList FilterMenuScreen::labels() const
{
    QStringList labels;
    for (const Row& row : kRows)
        labels.append(QString::fromUtf8(row.label));
    return labels;
}

void FilterMenuScreen::selectRow(int row)
{
    if (row < 0 || row >= int(kRows.size()))
        return;
    const Row& chosen = kRows[size_t(row)];
    if (chosen.command) {
        navigation::chooseList(*this, QString::fromLatin1(chosen.command));
    } else if (chosen.query) {
        navigation::openFilterValues(*this, QString::fromLatin1(chosen.query));
    } else {
        navigation::openGenrePicker(*this);
    }
}

void FilterMenuScreen::back()
{
    shell().dismissModal(this, true);
}
