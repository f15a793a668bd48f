/*
 * Converts between the written form of a period and a running index, in both directions. Days
 * count from 1970-01-01, weeks from the week that holds that day, months and quarters from year 0,
 * and a year is its own index. PeriodIndex checks the form and the calendar before it computes,
 * and PeriodText undoes the same arithmetic. Both rest on the civil date helpers, and the ISO week
 * helpers build on those. Text that does not fit, or an index outside the writable years, gives
 * nothing.
 */
#include "TimePeriods.h"

#include <array>
#include <cctype>

#include "Lexer.h"

namespace divoze {

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kFirstYear = 2000;  // of the two-digit forms
constexpr int kLastYear = 2099;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // The year is taken to begin in March, which puts the leap day at its end; January and February
  // count with the year before.
  y -= m <= 2;
  // A 400-year era has 146097 days whatever its place. The adjustment for negative years makes the
  // division round down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // Days since 1 March: the formula reproduces the 31 and 30 day pattern. For 1 January the month
  // is 10, and (1530 + 2) / 5 gives 306.
  const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant moves day 0 to 1970-01-01: that date has era 4 and doe 135080, and 584388 +
  // 135080 - 719468 is 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int y, m, d;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The terms take out leap days before dividing by 365. The last one matters on the final day of
  // an era: 146096 - 100 + 4 - 1 is 145999, year 399; without it the result would be 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the following calendar year, undoing the shift in
  // DaysFromCivil.
  return {static_cast<int>(yoe + era * 400) + (m <= 2), m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// 0 Monday ... 6 Sunday (1970-01-01 was a Thursday).
int IsoWeekday(std::int64_t days) { return static_cast<int>(((days + 3) % 7 + 7) % 7); }

// The Monday of week 1 of an ISO week-year: the week that holds 4 January.
std::int64_t FirstIsoMonday(int y) {
  const std::int64_t jan4 = DaysFromCivil(y, 1, 4);
  // In 2026, 4 January is a Sunday, weekday 6, so week 1 starts on 29 December 2025.
  return jan4 - IsoWeekday(jan4);
}

// Two such Mondays lie 364 or 371 days apart, giving 52 or 53 weeks; 2026 has 53.
int IsoWeeks(int y) { return static_cast<int>((FirstIsoMonday(y + 1) - FirstIsoMonday(y)) / 7); }

// Accepts digits alone, no sign or blank. Overflow is not checked, which holds because the callers
// pass at most four characters.
std::optional<int> Digits(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::optional<int> MonthOf(std::string_view s) {
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (SameName(s, kMonths[i])) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// Needs 0 to 99; callers test the year range before they subtract kFirstYear.
std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// Divides rounding down, for indexes below the first year.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::optional<PeriodType> PeriodTypeOf(std::string_view dataType) {
  if (SameName(dataType, "DAY")) return PeriodType::Day;
  if (SameName(dataType, "WEEK")) return PeriodType::Week;
  if (SameName(dataType, "MONTH")) return PeriodType::Month;
  if (SameName(dataType, "QUARTER")) return PeriodType::Quarter;
  if (SameName(dataType, "YEAR")) return PeriodType::Year;
  return std::nullopt;
}

std::string PeriodForm(PeriodType type) {
  switch (type) {
    case PeriodType::Day: return "01JAN26 (the day, the month and two digits of the year, 2000 to 2099)";
    case PeriodType::Week: return "W0126 (the ISO week and two digits of its year, 2000 to 2099)";
    case PeriodType::Month: return "JAN26 (the month and two digits of the year, 2000 to 2099)";
    case PeriodType::Quarter: return "Q126 (the quarter and two digits of the year, 2000 to 2099)";
    case PeriodType::Year: return "2026 (four digits, 1000 to 9999)";
  }
  return {};
}

std::optional<std::int64_t> PeriodIndex(PeriodType type, std::string_view t) {
  switch (type) {
    case PeriodType::Day: {
      // The length is fixed before the text is cut, so every substr below stays inside it.
      if (t.size() != 7) return std::nullopt;
      const auto d = Digits(t.substr(0, 2));
      const auto m = MonthOf(t.substr(2, 3));
      const auto y = Digits(t.substr(5, 2));
      if (!d || !m || !y) return std::nullopt;
      const int year = kFirstYear + *y;
      // The year is needed for February: 29FEB28 is accepted and 29FEB26 is not.
      if (*d < 1 || *d > DaysInMonth(year, *m)) return std::nullopt;
      return DaysFromCivil(year, *m, *d);
    }
    case PeriodType::Week: {
      if (t.size() != 5 || std::toupper(static_cast<unsigned char>(t[0])) != 'W') return std::nullopt;
      const auto w = Digits(t.substr(1, 2));
      const auto y = Digits(t.substr(3, 2));
      if (!w || !y) return std::nullopt;
      const int year = kFirstYear + *y;
      if (*w < 1 || *w > IsoWeeks(year)) return std::nullopt;
      // W0126 starts on day 20451, and (20451 + 3) / 7 is 2922. Whole weeks are counted, so the
      // last week of one year and the first of the next are neighbours.
      return FloorDiv(FirstIsoMonday(year) + 3, 7) + *w - 1;  // Mondays are 3 days short of a multiple of 7
    }
    case PeriodType::Month: {
      if (t.size() != 5) return std::nullopt;
      const auto m = MonthOf(t.substr(0, 3));
      const auto y = Digits(t.substr(3, 2));
      if (!m || !y) return std::nullopt;
      // JAN26 is 2026 * 12 = 24312, and DEC25 is 24311, one less across the year's end.
      return static_cast<std::int64_t>(kFirstYear + *y) * 12 + *m - 1;
    }
    case PeriodType::Quarter: {
      if (t.size() != 4 || std::toupper(static_cast<unsigned char>(t[0])) != 'Q') return std::nullopt;
      const auto q = Digits(t.substr(1, 1));
      const auto y = Digits(t.substr(2, 2));
      if (!q || !y || *q < 1 || *q > 4) return std::nullopt;
      return static_cast<std::int64_t>(kFirstYear + *y) * 4 + *q - 1;
    }
    case PeriodType::Year: {
      if (t.size() != 4) return std::nullopt;
      const auto y = Digits(t);
      // Four digits alone are not enough: "0999" reads as 999 and is refused.
      if (!y || *y < 1000) return std::nullopt;
      return *y;
    }
  }
  return std::nullopt;
}

std::optional<std::string> PeriodText(PeriodType type, std::int64_t index) {
  const auto inYears = [](std::int64_t y) { return y >= kFirstYear && y <= kLastYear; };
  switch (type) {
    case PeriodType::Day: {
      const Civil c = CivilFromDays(index);
      if (!inYears(c.y)) return std::nullopt;
      return TwoDigits(c.d) + kMonths[c.m - 1] + TwoDigits(c.y - kFirstYear);
    }
    case PeriodType::Week: {
      // Reverses the week index: 2922 * 7 - 3 is 20451, the Monday of W0126. That Monday lies in
      // 2025, so its own year would give the wrong label.
      const std::int64_t monday = index * 7 - 3;
      const int year = CivilFromDays(monday + 3).y;  // the week's Thursday is in its year
      if (!inYears(year)) return std::nullopt;
      const int week = static_cast<int>((monday - FirstIsoMonday(year)) / 7) + 1;
      return "W" + TwoDigits(week) + TwoDigits(year - kFirstYear);
    }
    case PeriodType::Month: {
      // Rounding down keeps the remainder within 0 to 11, a valid place in kMonths, for negative
      // indexes too.
      const std::int64_t y = FloorDiv(index, 12);
      if (!inYears(y)) return std::nullopt;
      return std::string(kMonths[index - y * 12]) + TwoDigits(static_cast<int>(y - kFirstYear));
    }
    case PeriodType::Quarter: {
      const std::int64_t y = FloorDiv(index, 4);
      if (!inYears(y)) return std::nullopt;
      return "Q" + std::to_string(index - y * 4 + 1) + TwoDigits(static_cast<int>(y - kFirstYear));
    }
    case PeriodType::Year:
      if (index < 1000 || index > 9999) return std::nullopt;
      return std::to_string(index);
  }
  return std::nullopt;
}

}  // namespace divoze
