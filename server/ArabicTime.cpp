/*
 * Puts ages in seconds into Arabic words, choosing the noun form by count. commentTime builds on
 * duration and switches to a calendar date for older comments.
 */
#include "ArabicTime.h"

#include <ctime>

namespace arabic_time {

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
// A fixed 30 days, used only as the point where commentTime switches to a date.
constexpr std::int64_t kMonth = 30 * kDay;

struct Unit {
    const char* one; // دقيقة
    const char* two; // دقيقتين
    const char* few; // 3-10: دقائق
    const char* many; // 11+: دقيقة
};

constexpr Unit kMinutes { "دقيقة", "دقيقتين", "دقائق", "دقيقة" };
constexpr Unit kHours { "ساعة", "ساعتين", "ساعات", "ساعة" };
constexpr Unit kDays { "يوم", "يومين", "أيام", "يوماً" };

// One and two are expressed by the noun alone; larger counts get a number: 5 gives "5 دقائق", 15
// gives "15 دقيقة".
std::string counted(std::int64_t count, const Unit& unit)
{
    if (count == 1)
        return unit.one;
    if (count == 2)
        return unit.two;
    return std::to_string(count) + " " + (count <= 10 ? unit.few : unit.many);
}

} // namespace

// Division drops the remainder, so 7199 seconds is still "ساعة". Days are the largest unit.
std::string duration(std::int64_t seconds)
{
    if (seconds < kMinute)
        return "لحظات";
    if (seconds < kHour)
        return counted(seconds / kMinute, kMinutes);
    if (seconds < kDay)
        return counted(seconds / kHour, kHours);
    return counted(seconds / kDay, kDays);
}

std::string commentTime(std::int64_t writtenAt, std::int64_t now)
{
    const std::int64_t age = now - writtenAt;
    // A time slightly in the future gives a negative age and also lands here.
    if (age < kMinute)
        return "الآن";
    if (age < kMonth)
        return "منذ " + duration(age);
    const std::time_t when = static_cast<std::time_t>(writtenAt);
    std::tm local {};
    localtime_r(&when, &local);
    // Ten characters and the terminator fit for four-digit years.
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

} // namespace arabic_time
