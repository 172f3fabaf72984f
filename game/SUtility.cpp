/*
 * Converts between stamps and local calendar time, formats durations and large numbers, and plays
 * a dialog's entry animation. The day boundaries are found by splitting a stamp into calendar
 * fields, replacing the time of day and converting back. The "today" versions take their stamp
 * from Stamp_NowDateTime, so a replaced Clock moves them as well. Number text goes through
 * FixedText, which relies on RoundHalfEven.
 */
#include "game/SUtility.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>

int64_t SUtility::Stamp_TimeToStamp(const std::tm& local) {
    std::tm copy = local;
    // Lets mktime work out whether daylight saving applies. The flag copied from another hour of
    // the same day may be wrong for midnight on a changeover day. mktime also normalizes its
    // argument, hence the copy.
    copy.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&copy));
}

int64_t SUtility::Stamp_NowDateTime() {
    if (Clock) return Clock();
    return static_cast<int64_t>(std::time(nullptr));
}

std::tm SUtility::Stamp_StampToTime(int64_t stamp) {
    const std::time_t t = static_cast<std::time_t>(stamp);
    std::tm local{};
    // Fills the caller's own struct instead of the static buffer shared by localtime.
    localtime_r(&t, &local);
    return local;
}

int64_t SUtility::Stamp_Date_00_00_00(const std::tm& local) {
    std::tm day = local;
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    return Stamp_TimeToStamp(day);
}

// Built from calendar fields, not by adding seconds to midnight, because a day with a clock change
// is not 86400 seconds long.
int64_t SUtility::Stamp_Date_23_59_59(const std::tm& local) {
    std::tm day = local;
    day.tm_hour = 23;
    day.tm_min = 59;
    day.tm_sec = 59;
    return Stamp_TimeToStamp(day);
}

int64_t SUtility::Stamp_Today_00_00_00() { return Stamp_Date_00_00_00(Stamp_StampToTime(Stamp_NowDateTime())); }

int64_t SUtility::Stamp_Today_23_59_59() { return Stamp_Date_23_59_59(Stamp_StampToTime(Stamp_NowDateTime())); }

namespace {
std::string TwoDigits(int64_t value) {
    if (value >= 0 && value < 10) return std::string{'0', static_cast<char>('0' + value)};
    return std::to_string(value);
}

// Rounds to the nearest, halves to even, whatever rounding mode the process is in.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
}

// Fixed decimals without the C locale, trailing zeros dropped.
std::string FixedText(double value, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The value is rounded once as a whole number of the smallest decimal, then split, so a carry
    // reaches the whole part: 1.96 with one decimal becomes 20 units and prints "2".
    const double scaled = RoundHalfEven(value * scale);
    const bool negative = scaled < 0;
    const auto units = static_cast<long long>(std::llround(std::fabs(scaled)));
    const long long whole = units / static_cast<long long>(scale);
    long long fraction = units % static_cast<long long>(scale);
    std::string text;
    if (negative && units != 0) text.push_back('-');
    text.append(std::to_string(whole));
    if (decimals > 0 && fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Restores zeros lost in the integer: 1.05 with two decimals leaves fraction 5, padded to
        // "05". Without this it would read "1.5".
        digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        text.push_back('.');
        text.append(digits);
    }
    return text;
}
} // namespace

std::string SUtility::Kit_NumToTime(float seconds) {
    if (seconds == 0.0f) return "";
    // Fractions are cut, not rounded: 59.9 shows "00:59", and 0.4 shows "00:00" because only an
    // exact zero gives the empty text. 3725 shows "01:02:05".
    const auto t = static_cast<int64_t>(seconds);
    if (t < 3600) return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
    return TwoDigits(t / 3600) + ":" + TwoDigits(t % 3600 / 60) + ":" + TwoDigits(t % 60);
}

std::string SUtility::Kit_FormatBigNum(double number, int decimals) {
    struct Unit {
        double value;
        const char* suffix;
    };
    // Must stay sorted from largest to smallest, since the first unit that fits is taken.
    static constexpr std::array<Unit, 9> UNITS{{{1e26, "AE"},
                                                {1e24, "AD"},
                                                {1e21, "AC"},
                                                {1e18, "AB"},
                                                {1e15, "AA"},
                                                {1e12, "T"},
                                                {1e9, "B"},
                                                {1e6, "M"},
                                                {1e3, "K"}}};
    if (decimals < 0) decimals = 0;
    if (decimals > 6) decimals = 6;
    // Negative numbers of any size end here too, so -5000 is printed in full without a unit.
    if (number < 1000) return FixedText(number, 0);
    for (const Unit& unit : UNITS)
        if (number >= unit.value) return FixedText(number / unit.value, decimals) + unit.suffix;
    return FixedText(number, 0);
}

void SUtility::UI_DialogAnimation_1(engine::Transform* content, std::function<void()> callback) {
    if (content == nullptr) {
        // With nothing to animate the callback still runs, at once, so a caller waiting on it can
        // go on.
        if (callback) callback();
        return;
    }
    content->SetLocalPosition({0, static_cast<float>(engine::Screen::height()), 0});
    engine::Ref<engine::Transform> target = content;
    engine::Tween::LocalMoveTo(content, {0, -100, 0}, 0.3f)->SetIgnoreTimeScale()->OnComplete([target, callback] {
        // Checked again because the content may be gone once the first move ends; the chain then
        // stops and the callback is not called.
        if (!target) return;
        engine::Tween::LocalMoveTo(target.Get(), {0, 0, 0}, 0.1f)->SetIgnoreTimeScale()->OnComplete([callback] {
            if (callback) callback();
        });
    });
}
