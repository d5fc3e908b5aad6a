#pragma once

// Every operation name the client sends as `command`, spelled exactly as the servers expect
// (including their own spellings such as "Visiter" and "Ruls"). Screens use these constants so
// that a typo cannot silently become a request the server does not know.
namespace commands {

// Content server.
inline constexpr auto saveUsersToken = "saveUsersToken";
inline constexpr auto getNewEpAndAnime = "getNewEpAndAnime";
inline constexpr auto updateAppVisiterCount = "updateAppVisiterCount";
inline constexpr auto getAllAnime = "getAllAnime";
inline constexpr auto getByRank = "getByRank";
inline constexpr auto getMost = "getMost";
inline constexpr auto getByContinue = "getByContinue";
inline constexpr auto getByFinished = "getByFinished";
inline constexpr auto getAllMovies = "getAllMovies";
inline constexpr auto getByYear = "getByYear";
inline constexpr auto getBySeason = "getBySeason";
inline constexpr auto getByGenres = "getByGenres";
inline constexpr auto getByAge = "getByAge";
inline constexpr auto getGenres = "getGenres";
inline constexpr auto getYears = "getYears";
inline constexpr auto getSeason = "getSeason";
inline constexpr auto getAges = "getAges";
inline constexpr auto getAnimeDetails = "getAnimeDetails";
inline constexpr auto getAnimeMoreDetails = "getAnimeMoreDetails";
inline constexpr auto getRelatedAnime = "getRelatedAnime";
inline constexpr auto updateAnimeVisiterCount = "updateAnimeVisiterCount";
inline constexpr auto getVideoURL = "getVideoURL";
inline constexpr auto getFavorite = "getFavorite";
inline constexpr auto getAnimeWithDays = "getAnimeWithDays";
inline constexpr auto getNews = "getNews";
inline constexpr auto getNewsDetails = "getNewsDetails";
inline constexpr auto updateNewsCount = "updateNewsCount";

// Community server.
inline constexpr auto userLogin = "userLogin";
inline constexpr auto activateUserAccount = "activateUserAccount";
inline constexpr auto recoverPassword = "recoverPassword";
inline constexpr auto userSignup = "userSignup";
inline constexpr auto changeUsername = "changeUsername";
inline constexpr auto changeUserPassword = "changeUserPassword";
inline constexpr auto uploadProfilePicture = "uploadProfilePicture";
inline constexpr auto saveBackup = "saveBackup";
inline constexpr auto getComments = "getComments";
inline constexpr auto getAnimeComments = "getAnimeComments";
inline constexpr auto getCommentsRuls = "getCommentsRuls";
inline constexpr auto addComment = "addComment";
inline constexpr auto updateComment = "updateComment";
inline constexpr auto deleteComment = "deleteComment";
inline constexpr auto reportComment = "reportComment";
inline constexpr auto addlike = "addlike";
inline constexpr auto addDisLike = "addDisLike";

} // namespace commands

// The two requests that carry no `command`; both live at the community server's root.
namespace communityPaths {

// The broadcast message, fetched with GET when the home feed cannot load.
inline constexpr auto messageJson = "message.json";
// Library backups, one file per account: usersBackup/<userid>-<uniqid>.sqlite
inline constexpr auto usersBackup = "usersBackup/";

} // namespace communityPaths
