#pragma once

#include <QLatin1String>

#include <array>

// The names of every preference the client reads or writes. The names are the store's own and
// must not change: an installed store keeps working across updates only if they stay as they are.
namespace PreferenceKeys {

// Account session: written together at sign-in, removed together at sign-out.
inline constexpr QLatin1String Login { "Login" }; // the string "YES" while signed in
inline constexpr QLatin1String userid { "userid" };
inline constexpr QLatin1String uniqid { "uniqid" };
inline constexpr QLatin1String username { "username" };
inline constexpr QLatin1String password { "password" };
inline constexpr QLatin1String email { "email" };
inline constexpr QLatin1String profilePicture { "profilePicture" };
inline constexpr QLatin1String lastBackupTime { "lastBackupTime" };

// What sign-out removes, in this order.
inline constexpr std::array<QLatin1String, 8> accountKeys { Login, userid, uniqid, username, password, email,
    profilePicture, lastBackupTime };

// Presence flags of the settings screen. Several say the opposite of what their presence means;
// Preferences offers a named test for each so no reader has to remember which.
inline constexpr QLatin1String enableDarkMode { "enableDarkMode" }; // present: light palette
inline constexpr QLatin1String enableSlide { "enableSlide" }; // present: no drawer pan gesture
inline constexpr QLatin1String hideImage { "hideImage" }; // present: episode pictures hidden
inline constexpr QLatin1String enableChildrenMode { "enableChildrenMode" }; // present: cmode "1"
inline constexpr QLatin1String hiddenMode { "hiddenMode" }; // present: hiddenMode "1"; never removed
inline constexpr QLatin1String enableSeen { "enableSeen" }; // present: episodes not recorded as seen
inline constexpr QLatin1String enableComments { "enableComments" }; // present: comments load; written true
inline constexpr QLatin1String showRuls { "showRuls" }; // the string "1": comment rules already shown

// The children-mode code typed twice when children mode is first turned on; never removed.
inline constexpr QLatin1String ChildrenPassword { "ChildrenPassword" };

// Push notifications and the device token.
inline constexpr QLatin1String userToken { "userToken" };
inline constexpr QLatin1String notificationToken { "notificationToken" };
inline constexpr QLatin1String timeStamp { "timeStamp" }; // seconds since 1970, with fraction
inline constexpr QLatin1String userINFO { "userINFO" }; // the payload the client was launched with

// Server settings and messages.
inline constexpr QLatin1String settingsDic { "settingsDic" }; // replaced whole, never removed
inline constexpr QLatin1String messageid { "messageid" };

// The one-shot hand-off from the filter pickers to the anime list.
inline constexpr QLatin1String command { "command" };
inline constexpr QLatin1String name { "name" };

// Written false at every launch; nothing reads it.
inline constexpr QLatin1String layoutLogUnsatisfiable { "_UIConstraintBasedLayoutLogUnsatisfiable" };

} // namespace PreferenceKeys

// The keys of the server settings dictionary stored under `settingsDic`.
namespace ServerSettingKeys {
inline constexpr QLatin1String version { "version" };
inline constexpr QLatin1String message { "message" };
inline constexpr QLatin1String EnableDownload { "EnableDownload" };
inline constexpr QLatin1String HidePlayButton { "HidePlayButton" };
inline constexpr QLatin1String showPurchaseButtonForRigserUserOnly { "showPurchaseButtonForRigserUserOnly" };
} // namespace ServerSettingKeys
