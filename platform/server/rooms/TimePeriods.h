#pragma once
// The periods of the time dimensions. Each type has one written form, read without regard
// to case and written in upper case:
//   DAY      01JAN26   day of the month, month, two digits of the year
//   WEEK     W0126     week of the ISO week-year (01 to 52 or 53), two digits of that year
//   MONTH    JAN26     month, two digits of the year
//   QUARTER  Q126      quarter (1 to 4), two digits of the year
//   YEAR     2026      the year, four digits
// Two digits of a year stand for 2000 to 2099; a YEAR is 1000 to 9999. A period has an
// index; the next period's index is one more, so periods before and after a period are
// found by counting, and a period outside the years its form can write has no text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace divoze {

enum class PeriodType { Day, Week, Month, Quarter, Year };

// The period type of a dimension's data type (DAY, WEEK, MONTH, QUARTER, YEAR in any
// case); nothing for any other type.
std::optional<PeriodType> PeriodTypeOf(std::string_view dataType);
// How a period of the type is written, for messages: "JAN26 (a month and two digits of
// the year, 2000 to 2099)".
std::string PeriodForm(PeriodType type);

std::optional<std::int64_t> PeriodIndex(PeriodType type, std::string_view text);
std::optional<std::string> PeriodText(PeriodType type, std::int64_t index);

}  // namespace divoze
