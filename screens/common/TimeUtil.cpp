/*
 * Reads the system clock as Unix seconds and writes a stamp as text without using the device's
 * time zone. FormatTime splits the stamp into calendar and clock fields once, then walks the
 * format from left to right, where a run of one repeated letter counts as a single field and the
 * run's length picks its form. Stamp 0 in the default format reads "1970-01-01 00:00:00".
 */
#include "screens/common/TimeUtil.h"

#include <chrono>

namespace {

const char* const MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};
// Sunday must stay first, because the index is the weekday's C encoding, where Sunday is 0.
const char* const DAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// value in at least `width` digits (more when it needs them).
void AppendPadded(std::string& out, long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // The sign is not counted in the width: -5 at width 4 gives "-0005".
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

} // namespace

std::int64_t TimeUtil::Timestamp() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string TimeUtil::FormatTime(std::int64_t timestamp, const std::optional<std::string>& format) {
    using namespace std::chrono;
    const sys_seconds moment{seconds{timestamp}};
    // Rounds down, not toward zero, so times before 1970 work: stamp -1 falls on 1969-12-31 with
    // the clock at 23:59:59.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    const long long yearNumber = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
    const int dayOfWeek = static_cast<int>(std::chrono::weekday{day}.c_encoding());
    const int hour = static_cast<int>(clock.hours().count());
    const int minute = static_cast<int>(clock.minutes().count());
    const int second = static_cast<int>(clock.seconds().count());

    const std::string& f = format ? *format : std::string(DEFAULT_FORMAT);
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = f.find(c, i + 1);
            // The quotes themselves are dropped; without a closing quote the rest of the format is
            // copied.
            out += f.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? f.size() : end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < f.size()) out += f[i + 1];
            // A backslash at the very end adds nothing, and this step then ends the loop.
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
        // For the year 2005, y gives "5", yy "05", yyyy "2005" and yyyyy "02005".
        case 'y': AppendPadded(out, n <= 2 ? yearNumber % 100 : yearNumber, n == 1 ? 1 : n); break;
        case 'M':
            if (n >= 4)
                out += MONTHS[month - 1];
            else if (n == 3)
                out += std::string(MONTHS[month - 1]).substr(0, 3);
            else
                AppendPadded(out, month, n);
            break;
        case 'd':
            if (n >= 4)
                out += DAYS[dayOfWeek];
            else if (n == 3)
                out += std::string(DAYS[dayOfWeek]).substr(0, 3);
            else
                AppendPadded(out, dayOfMonth, n);
            break;
        case 'H': AppendPadded(out, hour, n >= 2 ? 2 : 1); break;
        // Hours 0 and 12 both read 12, and 13 reads 1.
        case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1); break;
        case 'm': AppendPadded(out, minute, n >= 2 ? 2 : 1); break;
        case 's': AppendPadded(out, second, n >= 2 ? 2 : 1); break;
        case 'f':
        case 'F':
            // Whole seconds: no fraction to show.
            if (c == 'f') out.append(run, '0');
            break;
        case 't': out += n >= 2 ? (hour < 12 ? "AM" : "PM") : (hour < 12 ? "A" : "P"); break;
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}
