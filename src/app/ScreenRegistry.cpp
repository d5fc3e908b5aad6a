/*
 * Fills the given factory with pairs of a navigation identifier and the screen class that answers
 * it. Navigation code then asks for a screen by identifier, while callers that need the concrete
 * type cast the result, so changing the class behind an identifier also affects those casts.
 */
#include "app/ScreenRegistry.h"

#include "ui/Navigation.h"
#include "ui/ScreenFactory.h"

#include "account/PicturePickerScreen.h"
#include "account/SignInScreen.h"
#include "account/SignUpScreen.h"
#include "catalogue/AnimeListScreen.h"
#include "catalogue/FilterMenuScreen.h"
#include "catalogue/FilterValuesScreen.h"
#include "catalogue/GenrePickerScreen.h"
#include "catalogue/HomeFeedScreen.h"
#include "details/AnimeDetailsScreen.h"
#include "details/CommentedDetailsScreen.h"
#include "details/RelatedAnimeListScreen.h"
#include "episode/EpisodeScreen.h"
#include "lists/FavoritesListScreen.h"
#include "lists/LastSeenListScreen.h"
#include "lists/NewsItemScreen.h"
#include "lists/NewsListScreen.h"
#include "lists/ReleaseCalendarScreen.h"
#include "settings/SettingsScreen.h"

// The one list of screens: every identifier a route, a menu entry or a push can name.

void registerScreens(ScreenFactory& factory)
{
    namespace screen = navigation::screen;
    // Front screens (the side menu's destinations).
    factory.add<HomeFeedScreen>(screen::HomeFeed); // ViewController
    // The tour casts the screen installed under this identifier to AnimeListScreen before waiting
    // for its list; with an unrelated class its steps would do nothing.
    factory.add<AnimeListScreen>(screen::AnimeList); // AnimeListTableViewController
    factory.add<ReleaseCalendarScreen>(screen::ReleaseCalendar); // calenderTableViewController
    factory.add<NewsListScreen>(screen::News); // NewsTableViewController
    factory.add<FavoritesListScreen>(screen::Favourites); // FavoriteTableViewController
    factory.add<LastSeenListScreen>(screen::LastSeen); // LastSeenTableViewController
    factory.add<SettingsScreen>(screen::Settings); // SettingsTableViewController

    // Pushed and presented screens.
    factory.add<AnimeDetailsScreen>(screen::TitleDetails); // AnimeDetailsTableViewController
    // A separate identifier from TitleDetails, so both details layouts stay registered side by
    // side and the choice between them is made when navigating.
    factory.add<CommentedDetailsScreen>(screen::CommentedDetails); // NewAnimwDetailsVC
    factory.add<RelatedAnimeListScreen>(screen::RelatedTitles); // relatedAnimeListTableViewController
    factory.add<EpisodeScreen>(screen::Episode); // EPDetailsTableViewController
    factory.add<NewsItemScreen>(screen::NewsItem); // NewDetailsViewController
    factory.add<FilterMenuScreen>(screen::FilterMenu); // OptionsTableViewController
    factory.add<FilterValuesScreen>(screen::FilterValues); // OptionsDetailsTableViewController
    // Reached from the filter menu in the tour, which toggles genres only if the cast to
    // GenrePickerScreen succeeds.
    factory.add<GenrePickerScreen>(screen::GenrePicker); // genresTableViewController
    // The tour presents this over the settings screen and needs a SignInScreen back to press its
    // login and sign-up actions.
    factory.add<SignInScreen>(screen::SignIn); // LoginViewController
    factory.add<SignUpScreen>(screen::SignUp); // SignupViewController
    factory.add<PicturePickerScreen>(screen::PicturePicker); // PicturePickerViewController
}
