#pragma once

namespace kalvero {

class TKalveroF;

// With KALVERO_REPORT_FRAMES set in the environment, the program tells on its
// standard output, one word a line, when its first frame that lists a day is
// out ("frame") and when its events editor holds the whole file ("filled").
// The start-up benchmark launches the program and times these from outside.
void reportFramesIfAsked(TKalveroF& window);

} // namespace kalvero
