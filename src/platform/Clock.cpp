/*
 * Turns the system's local time into a day count, the day coming from the Julian day number.
 */
#include "Clock.h"

namespace kalvero {

namespace {

// The Julian day of 30 December 1899, day 0.
constexpr qint64 kJulianDayZero = 2415019;

} // namespace

TDateTime DateTimeFromLocal(const QDateTime& local) {
    const QTime t = local.time();
    const TDateTime day = TDateTime(local.date().toJulianDay() - kJulianDayZero);
    // Before day 0 the time has to be subtracted, so a plain sum would be wrong here.
    return ComposeDateTime(day, EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
}

TDateTime SystemClock::now() const {
    return DateTimeFromLocal(source_());
}

} // namespace kalvero
