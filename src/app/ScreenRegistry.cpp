#include "app/ScreenRegistry.h"

#include "ui/Navigation.h"
#include "ui/ScreenFactory.h"

#include "account/LoginViewController.h"
#include "account/PicturePickerViewController.h"
#include "account/SignupViewController.h"
#include "catalogue/AnimeListTableViewController.h"
#include "catalogue/OptionsDetailsTableViewController.h"
#include "catalogue/OptionsTableViewController.h"
#include "catalogue/ViewController.h"
#include "catalogue/genresTableViewController.h"
#include "details/AnimeDetailsTableViewController.h"
#include "details/NewAnimwDetailsVC.h"
#include "details/RelatedAnimeListTableViewController.h"
#include "episode/EPDetailsTableViewController.h"
#include "lists/FavoriteTableViewController.h"
#include "lists/LastSeenTableViewController.h"
#include "lists/NewDetailsViewController.h"
#include "lists/NewsTableViewController.h"
#include "lists/calenderTableViewController.h"
#include "settings/SettingsTableViewController.h"

// The one list of screens: every identifier a route, a menu entry or a push can name.

void registerScreens(ScreenFactory& factory)
{
    namespace screen = navigation::screen;
    // Front screens (the side menu's destinations).
    factory.add<ViewController>(screen::HomeFeed);
    factory.add<AnimeListTableViewController>(screen::AnimeList);
    factory.add<calenderTableViewController>(screen::ReleaseCalendar);
    factory.add<NewsTableViewController>(screen::News);
    factory.add<FavoriteTableViewController>(screen::Favourites);
    factory.add<LastSeenTableViewController>(screen::LastSeen);
    factory.add<SettingsTableViewController>(screen::Settings);

    // Pushed and presented screens.
    factory.add<AnimeDetailsTableViewController>(screen::TitleDetails);
    factory.add<NewAnimwDetailsVC>(screen::CommentedDetails);
    factory.add<relatedAnimeListTableViewController>(screen::RelatedTitles);
    factory.add<EPDetailsTableViewController>(screen::Episode);
    factory.add<NewDetailsViewController>(screen::NewsItem);
    factory.add<OptionsTableViewController>(screen::FilterMenu);
    factory.add<OptionsDetailsTableViewController>(screen::FilterValues);
    factory.add<genresTableViewController>(screen::GenrePicker);
    factory.add<LoginViewController>(screen::SignIn);
    factory.add<SignupViewController>(screen::SignUp);
    factory.add<PicturePickerViewController>(screen::PicturePicker);
}
