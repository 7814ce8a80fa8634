#pragma once

#include "platform/DateTime.h"

namespace kalvero {

enum class MonthStep { PreviousYear, PreviousMonth, NextMonth, NextYear };

// The 1st of the month one step from the month of `current`. Raises
// EConvertError "Invalid argument to date encode" outside years 1..9999.
TDateTime steppedMonth(TDateTime current, MonthStep step);

} // namespace kalvero
