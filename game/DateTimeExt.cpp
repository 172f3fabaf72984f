/*
 * Turns dates into stamps and back by calendar arithmetic on the clock values, without asking for
 * a time zone. ToTimeStamp subtracts the base offset and ToDateTime adds it, so each undoes the
 * other, and the day and "now" helpers are built on that pair.
 */
#include "game/DateTimeExt.h"

#include "game/SUtility.h"

#include <charconv>

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 May, (153 * 2 + 2) / 5 is 61, the 31 days of March plus the 30 of
    // April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
    // 135080 - 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Seconds from 1970-01-01 00:00:00 of the clock values of a date and time, with no zone applied.
constexpr int64_t ClockSeconds(const std::tm& t) {
    const int64_t days =
        DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday));
    return days * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

constexpr int64_t BASE_OFFSET = ClockSeconds(DateTimeExt::BaseDataTime);
static_assert(BASE_OFFSET == 8 * 3600);
} // namespace

int64_t DateTimeExt::ToTimeStamp(const std::tm& t) { return ClockSeconds(t) - BASE_OFFSET; }

std::tm DateTimeExt::ToDateTime(int64_t stamp) {
    const std::time_t t = static_cast<std::time_t>(stamp + BASE_OFFSET);
    std::tm out{};
    gmtime_r(&t, &out); // clock values, no zone applied
    return out;
}

int64_t DateTimeExt::GetDayStart(int64_t stamp) {
    std::tm day = ToDateTime(stamp);
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    return ToTimeStamp(day);
}

int64_t DateTimeExt::Now() { return ToTimeStamp(SUtility::Stamp_StampToTime(SUtility::Stamp_NowDateTime())); }

int64_t DateTimeExt::GetTimeSpan(int64_t stamp) { return Now() - stamp; }

int DateTimeExt::GetDayOfWeek(const std::tm& date) {
    const int64_t days =
        DaysFromCivil(date.tm_year + 1900, static_cast<unsigned>(date.tm_mon + 1), static_cast<unsigned>(date.tm_mday));
    // 1970-01-01 was a Thursday (4).
    const int64_t weekday = ((days % 7) + 7 + 3) % 7; // 0 Monday ... 6 Sunday
    return static_cast<int>(weekday) + 1;
}

std::optional<int64_t> DateTimeExt::GetTimestampFromString(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    int hours = 0, minutes = 0;
    const char* begin = text.data();
    auto [p1, e1] = std::from_chars(begin, begin + colon, hours);
    auto [p2, e2] = std::from_chars(begin + colon + 1, begin + text.size(), minutes);
    // Both numbers must fill their side of the colon completely, so "7x:30" and "7:30:15" are
    // refused.
    if (e1 != std::errc() || e2 != std::errc() || p1 != begin + colon || p2 != begin + text.size() || colon == 0)
        return std::nullopt;
    return GetDayStart(Now()) + hours * 3600 + minutes * 60;
}
