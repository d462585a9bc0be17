/*
 * Pins down the clock, sleep, stopwatch and calendar functions of g_time. The calendar tests share
 * one convention: g_nb_jours turns a date into a running day number, g_datecomplete turns it back,
 * and the number modulo 7 is the weekday with Monday as 0. Week numbers and day names are checked
 * from those same day numbers, so a shift in the numbering would break several tests at once.
 * Timing tests use lower bounds or tolerances, since a busy machine can delay them.
 */
#include "util/g_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "util/platform.h"

namespace {

TEST(g_time, time_of_day) {
  // Starts at -1 so that a field left unwritten fails the range checks below.
  zel::time_of_day tv{-1, -1};
  EXPECT_EQ(zel::gettimeofday(&tv), 0);
  EXPECT_GT(tv.tv_sec, 1577836800);  // after 2020-01-01
  EXPECT_GE(tv.tv_usec, 0);
  EXPECT_LE(tv.tv_usec, 999999);
  EXPECT_NEAR(static_cast<double>(tv.tv_sec), static_cast<double>(std::time(nullptr)), 2.0);
  EXPECT_EQ(zel::gettimeofday(nullptr), -1);
}

// The sleep lasts at least u / 1000 + 1 milliseconds (only the lower bound is
// a property: the machine may always add more).
TEST(g_time, usleep_rounds_down_and_adds_a_millisecond) {
  struct Case {
    int u;
    // With u / 1000 + 1, 5500 gives 5 + 1 = 6 ms. For -3000 the result is -2, so no minimum sleep
    // is expected.
    int at_least_ms;
  } cases[] = {{0, 1}, {999, 1}, {1000, 2}, {5500, 6}, {-3000, 0}};
  for (const Case& c : cases) {
    auto start = std::chrono::steady_clock::now();
    zel::usleep(c.u);
    auto slept = std::chrono::steady_clock::now() - start;
    EXPECT_GE(slept, std::chrono::milliseconds(c.at_least_ms)) << c.u;
  }
}

// Spins until the process has used at least ms more milliseconds of user time.
void burn_user_time(long ms) {
  long long until = zel::platform::process_user_time_ms() + ms;
  // volatile makes each addition an observable access, so the loop cannot be optimized away and
  // really uses processor time.
  volatile unsigned sink = 0;
  while (zel::platform::process_user_time_ms() < until)
    for (int i = 0; i < 100000; ++i) sink = sink + static_cast<unsigned>(i);
}

TEST(g_time, chrono_measures_and_cumulates_user_time) {
  zel::g_chrono chrono;
  EXPECT_EQ(chrono.CumulGet(), 0);
  EXPECT_EQ(zel::g_chrono::resolution(), 1000);
  chrono.Go();
  burn_user_time(30);
  long first = chrono.Stop();
  EXPECT_GE(first, 30);
  EXPECT_LT(first, 60000);
  EXPECT_GE(chrono.Get(), 20);  // processor time also counts what the system spent
  // No new Go() since the Stop() above: the total must still cover at least the interval already
  // measured.
  long cumul = chrono.StopAndAdd();
  EXPECT_GE(cumul, first);
  EXPECT_EQ(chrono.CumulGet(), cumul);
  chrono.Go();
  burn_user_time(20);
  long second = chrono.StopAndAdd();
  // Go() starts a new interval without clearing the total, so the second result includes the
  // first.
  EXPECT_GE(second, cumul + 20);
  EXPECT_EQ(chrono.CumulGet(), second);
}

TEST(g_time, leap_years) {
  struct Case {
    int year;
    bool leap;
  } cases[] = {{2000, true}, {2024, true}, {1900, false}, {2023, false}, {2100, false}, {4, true}};
  for (const Case& c : cases) EXPECT_EQ(zel::g_annee_bissextile(c.year), c.leap) << c.year;
}

TEST(g_time, day_numbers) {
  // The value is 365 * 1970 = 719050, plus 477 leap days in the years 1 to 1969, minus 1. The same
  // sum gives 364 for the first day of year 1.
  EXPECT_EQ(zel::g_nb_jours(1, 1, 1970), 719526);
  EXPECT_EQ(zel::g_nb_jours(1, 1, 1), 364);
  EXPECT_EQ(zel::g_nb_jours(1, 3, 2024) - zel::g_nb_jours(28, 2, 2024), 2);
  EXPECT_EQ(zel::g_nb_jours(1, 3, 2023) - zel::g_nb_jours(28, 2, 2023), 1);
  EXPECT_EQ(zel::g_nb_jours_annee_courante(1, 1, 2023), 0);
  EXPECT_EQ(zel::g_nb_jours_annee_courante(31, 12, 2023), 364);
  EXPECT_EQ(zel::g_nb_jours_annee_courante(31, 12, 2024), 365);
  // Days within the year count from 0, so 1 August is the sum of the seven months before it:
  // 31+28+31+30+31+30+31 = 212.
  EXPECT_EQ(zel::g_nb_jours_annee_courante(1, 8, 2023), 212);
  struct Bad {
    int day, month, year;
  } bad[] = {{0, 1, 2000}, {32, 1, 2000}, {1, 0, 2000}, {1, 13, 2000}, {1, 1, 0}, {1, 1, -5}};
  // -1 cannot be confused with a real date, as the lowest valid day number is 364.
  for (const Bad& b : bad) EXPECT_EQ(zel::g_nb_jours(b.day, b.month, b.year), -1);
  // 1970-01-01 was a Thursday.
  EXPECT_EQ(zel::g_nb_jours(1, 1, 1970) % 7, 3);
}

// Every day from 0001-01-01 to 9999-12-31: consecutive day numbers, and the
// date read back from each (the mean-year estimate is off by one in both
// directions at places, for instance on 0001-01-01 and 5284-12-31).
TEST(g_time, datecomplete_reads_back_every_date) {
  static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long expected = zel::g_nb_jours(1, 1, 1);
  int failures = 0;
  // The failure limit is tested once a year, so a year with errors is still reported day by day
  // before the loop ends.
  for (int year = 1; year <= 9999 && failures < 5; ++year) {
    for (int month = 1; month <= 12; ++month) {
      int length = kLengths[month - 1] + (month == 2 && zel::g_annee_bissextile(year) ? 1 : 0);
      for (int day = 1; day <= length; ++day, ++expected) {
        long n = zel::g_nb_jours(day, month, year);
        int d = 0, m = 0, y = 0;
        // The date comes back through the three references, and the return value repeats the
        // month.
        int returned = zel::g_datecomplete(n, d, m, y);
        if (n != expected || d != day || m != month || y != year || returned != month) {
          ADD_FAILURE() << day << "/" << month << "/" << year << ": n=" << n << " gives " << d
                        << "/" << m << "/" << y;
          ++failures;
        }
      }
    }
  }
}

TEST(g_time, datecomplete_edges) {
  int d = -1, m = -1, y = -1;
  EXPECT_EQ(zel::g_datecomplete(719526, d, m, y), 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, 1970);
  zel::g_datecomplete(zel::g_nb_jours(31, 12, 2024), d, m, y);
  EXPECT_EQ(d, 31);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(y, 2024);
  // The largest int year gives a day number near 784 billion, so day numbers need a 64-bit long.
  zel::g_datecomplete(zel::g_nb_jours(31, 12, 2147483647), d, m, y);
  EXPECT_EQ(y, 2147483647);
  // 363 is the day before the first valid one, -1 is what g_nb_jours returns for a bad date, and
  // 1000000000000 falls in a year near 2.7 billion, too large for an int.
  for (long n : {363L, -1L, 1000000000000L}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(zel::g_datecomplete(n, d, m, y), 0) << n;
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // On the first pass the variables still hold 31/12/2147483647, so a zero sum shows that a
    // refused number overwrites them.
    EXPECT_EQ(d + m + y, 0);
  }
}

// Weeks start on Monday, and week 1 is the one holding the year's first Thursday; earlier days are
// week 0. Unlike ISO 8601, which puts 30 December 2019 in week 1 of 2020, the count never passes
// into the next year.
TEST(g_time, week_numbers) {
  struct Case {
    int day, month, year, week;
  } cases[] = {
      {1, 1, 2024, 1},  // a Monday
      {7, 1, 2024, 1},    {8, 1, 2024, 2},
      {1, 1, 2021, 0},  // a Friday: the first Thursday is on the 7th
      {3, 1, 2021, 0},    {4, 1, 2021, 1},
      {1, 1, 2019, 1},                      // a Tuesday
      {30, 12, 2019, 53},                   // late December keeps counting in its own year
      {31, 12, 2020, 53}, {1, 1, 2026, 1},  // a Thursday
      {1, 1, 2027, 0},                      // a Friday
  };
  for (const Case& c : cases)
    EXPECT_EQ(zel::g_numero_semaine(zel::g_nb_jours(c.day, c.month, c.year)), c.week)
        << c.day << "/" << c.month << "/" << c.year;
}

TEST(g_time, today_at_utc_plus_one) {
  // Retried when the second changes between the two readings.
  for (int attempt = 0; attempt < 5; ++attempt) {
    zel::time_of_day before{};
    zel::gettimeofday(&before);
    int s, mi, h, d, mo, y;
    zel::g_date_aujourdhui(s, mi, h, d, mo, y);
    zel::time_of_day after{};
    zel::gettimeofday(&after);
    // Equal seconds on both sides mean the call between them saw that same second, so an exact
    // comparison is possible.
    if (before.tv_sec != after.tv_sec) continue;
    // Adding 3600 and converting with gmtime_r gives UTC+1 whatever the machine's time zone, with
    // no summer time.
    std::time_t shifted = static_cast<std::time_t>(before.tv_sec + 3600);
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    EXPECT_EQ(s, utc.tm_sec);
    EXPECT_EQ(mi, utc.tm_min);
    EXPECT_EQ(h, utc.tm_hour);
    EXPECT_EQ(d, utc.tm_mday);
    EXPECT_EQ(mo, utc.tm_mon + 1);
    EXPECT_EQ(y, utc.tm_year + 1900);
    return;
  }
  FAIL() << "the clock kept changing seconds";
}

// Both indexes start at 0, so a month from g_datecomplete, which runs from 1 to 12, must be
// lowered by one first. The names are expected without accents.
TEST(g_time, day_and_month_names) {
  const char* days[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
  const char* months[] = {"Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
                          "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(zel::g_time_jour(i), days[i]);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(zel::g_time_mois(i), months[i]);
  EXPECT_EQ(zel::g_time_jour(7), "");
  EXPECT_EQ(zel::g_time_jour(-1), "");
  EXPECT_EQ(zel::g_time_mois(12), "");
  EXPECT_EQ(zel::g_time_mois(-1), "");
  // Day numbers and names agree: 2024-01-01 was a Monday.
  EXPECT_EQ(zel::g_time_jour(zel::g_nb_jours(1, 1, 2024) % 7), "Lundi");
}

}  // namespace
