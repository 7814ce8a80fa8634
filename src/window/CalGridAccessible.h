#pragma once

namespace kalvero {

// Makes screen readers see each month grid as a table: one cell per day with
// its name and description, the header row as column headers, and the
// current cell as the focused and selected one. Safe to call more than once.
void installCalGridAccessibleFactory();

} // namespace kalvero
