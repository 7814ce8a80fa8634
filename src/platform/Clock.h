#pragma once

#include "DateTime.h"

namespace kalvero {

// Where "now" comes from; tests put a fixed clock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time.
    virtual TDateTime now() const = 0;
    TDateTime today() const { return DateOf(now()); }
};

class SystemClock final : public Clock {
public:
    TDateTime now() const override;
};

} // namespace kalvero
