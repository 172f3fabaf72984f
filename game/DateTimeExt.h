// DateTimeExt: a second set of stamp helpers on a fixed base of 1970-01-01 08:00:00 taken on the
// clock values alone (so "now" gives the Unix time only on a device eight hours east of UTC).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class DateTimeExt {
public:
    // The base of the stamps: 1970-01-01 08:00:00 (a Thursday), taken as clock values.
    static constexpr std::tm BaseDataTime = [] {
        std::tm base{};
        base.tm_year = 70;
        base.tm_mday = 1;
        base.tm_hour = 8;
        base.tm_wday = 4;
        return base;
    }();

    // Seconds between the date and time (its clock values) and the base.
    static int64_t ToTimeStamp(const std::tm& time);
    // The base plus the seconds, as clock values.
    static std::tm ToDateTime(int64_t stamp);
    // The stamp of 00:00 of the stamp's date.
    static int64_t GetDayStart(int64_t stamp);
    // The stamp of now minus the stamp.
    static int64_t GetTimeSpan(int64_t stamp);
    // 1 for Monday ... 6 for Saturday, 7 for Sunday.
    static int GetDayOfWeek(const std::tm& date);
    // "hh:mm" as today's start plus those hours and minutes; nothing for another text.
    static std::optional<int64_t> GetTimestampFromString(const std::string& text);
    // The stamp of the local time now.
    static int64_t Now();
};
