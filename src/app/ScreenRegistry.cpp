#include "app/ScreenRegistry.h"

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
    // Front screens (the side menu's destinations).
    factory.add<ViewController>(QStringLiteral("mainV"));
    factory.add<AnimeListTableViewController>(QStringLiteral("animeListView"));
    factory.add<calenderTableViewController>(QStringLiteral("calendarView"));
    factory.add<NewsTableViewController>(QStringLiteral("newsView"));
    factory.add<FavoriteTableViewController>(QStringLiteral("favoritesView"));
    factory.add<LastSeenTableViewController>(QStringLiteral("lastSeenView"));
    factory.add<SettingsTableViewController>(QStringLiteral("settingsView"));

    // Pushed and presented screens.
    factory.add<AnimeDetailsTableViewController>(QStringLiteral("AnimeDetails"));
    factory.add<NewAnimwDetailsVC>(QStringLiteral("NewAnimeDetails"));
    factory.add<relatedAnimeListTableViewController>(QStringLiteral("RelatedAnimeList"));
    factory.add<EPDetailsTableViewController>(QStringLiteral("EPDetails"));
    factory.add<NewDetailsViewController>(QStringLiteral("newsDetails"));
    factory.add<OptionsTableViewController>(QStringLiteral("options"));
    factory.add<OptionsDetailsTableViewController>(QStringLiteral("optionsDetails"));
    factory.add<genresTableViewController>(QStringLiteral("genresTable"));
    factory.add<LoginViewController>(QStringLiteral("LoginView"));
    factory.add<SignupViewController>(QStringLiteral("SignupView"));
    factory.add<PicturePickerViewController>(QStringLiteral("PicturePicker"));
}
