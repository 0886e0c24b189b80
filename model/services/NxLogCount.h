#pragma once

#include <cstdint>

// Row counts of the logs, as the log database's count query or the server's service-log count
// answer gives them, and the pages of 100 rows they make. Counts are 64-bit: a log's count is
// outside input, and every page number and offset made from it stays in range.

// The count a text holds: decimal digits with an optional sign, blanks around them allowed.
// A negative count, a text that is not such a number, or one beyond 64 bits reads as 0.
int64_t nxLogCountOf(const char *text);

// Pages of 100 rows that hold rows (1 for a count of 0 or below, so page 1 always exists).
int64_t nxLogPageCount(int64_t rows);
