#pragma once

#include <cstdint>
#include <string>

// Times as the community answers show them, already formatted for the client.
namespace arabic_time {

// A span of time in words with Arabic number agreement: "لحظات", "دقيقة", "دقيقتين",
// "5 دقائق", "11 دقيقة", ... up to days.
[[nodiscard]] std::string duration(std::int64_t seconds);

// A comment's `time`: "الآن", "منذ ..." within 30 days, else the date (YYYY-MM-DD).
[[nodiscard]] std::string commentTime(std::int64_t writtenAt, std::int64_t now);

} // namespace arabic_time
