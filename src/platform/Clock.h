#pragma once

#include "DateTime.h"

#include <QDateTime>

#include <functional>

namespace kalvero {

// Where "now" comes from; tests put a fixed clock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time, in whatever year the system's clock stands.
    virtual TDateTime now() const = 0;
    // now() held to the days the calendar has, 1 January 1 to 31 December
    // 9999: the "now" of the grid, the date box and the day view.
    TDateTime calendarNow() const { return ClampToCalendar(now()); }
    TDateTime today() const { return DateOf(calendarNow()); }
};

// The system's clock. It is read through `source`, the local time, which
// tests replace to put the program at any moment.
class SystemClock final : public Clock {
public:
    using Source = std::function<QDateTime()>;
    explicit SystemClock(Source source = &QDateTime::currentDateTime)
        : source_(std::move(source)) {}
    TDateTime now() const override;

private:
    Source source_;
};

// A local date and time as a day count, in any year QDateTime holds.
TDateTime DateTimeFromLocal(const QDateTime& local);

} // namespace kalvero
