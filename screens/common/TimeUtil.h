// TimeUtil: the current Unix time and the text of a time stamp, always at offset zero (UTC), so
// that a stamp reads the same on every device whatever its time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class TimeUtil {
public:
    static constexpr const char* DEFAULT_FORMAT = "yyyy-MM-dd HH:mm:ss";

    // The current time in whole Unix seconds.
    static std::int64_t Timestamp();
    // The stamp's time in UTC written with format (DEFAULT_FORMAT when none). The format takes the
    // usual custom date letters: yyyy/yy (year), MMMM/MMM/MM/M (month), dddd/ddd/dd/d (day),
    // HH/H and hh/h (24 and 12 hour clock), mm/m, ss/s, f.. (fractions, always 0), tt/t (AM/PM);
    // text in quotes and a character after a backslash are copied as they stand.
    static std::string FormatTime(std::int64_t timestamp, const std::optional<std::string>& format = std::nullopt);
};
