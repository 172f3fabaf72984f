// SUtility: local-time stamps for day boundaries and saved times, and two text formatters.
// Stamps are whole seconds since the Unix epoch; for the current time that is the Unix time.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace engine {
class Transform;
}

class SUtility {
public:
    static constexpr int64_t ONE_DAY_SECONDS = 86400;

    // Where "now" comes from; tests set a clock of their own (null: the system clock).
    static inline std::function<int64_t()> Clock;

    // The stamp of a local date and time.
    static int64_t Stamp_TimeToStamp(const std::tm& local);
    static int64_t Stamp_NowDateTime();
    static int64_t Stamp_Today_00_00_00();
    static int64_t Stamp_Today_23_59_59();
    static int64_t Stamp_Date_00_00_00(const std::tm& local);
    static int64_t Stamp_Date_23_59_59(const std::tm& local);
    // The local date and time of a stamp.
    static std::tm Stamp_StampToTime(int64_t stamp);

    // "" for 0; "mm:ss" below an hour, "hh:mm:ss" from an hour on.
    static std::string Kit_NumToTime(float seconds);
    // Below 1000 the whole number; above it the number in the largest unit reached ("K", "M", ...)
    // with up to `decimals` decimals, halves rounded to even.
    static std::string Kit_FormatBigNum(double number, int decimals);

    // A dialog's drop-in: from the top of the screen down past its place and back up to it, on the
    // unscaled clock so that it plays while the game is stopped; then the callback.
    static void UI_DialogAnimation_1(engine::Transform* content, std::function<void()> callback);
};
