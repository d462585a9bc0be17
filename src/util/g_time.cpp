/*
 * Gives the time of day, CPU time spans and calendar arithmetic, the last built on a running day
 * number. g_nb_jours turns a date into that number, and g_datecomplete inverts it by calling
 * g_nb_jours for 1 January of candidate years, so a change to the numbering affects both. The
 * number modulo 7 is the weekday with Monday as 0, which g_numero_semaine relies on.
 */
#include "util/g_time.h"

#include <climits>
#include <ctime>
#include <iostream>

#include "util/platform.h"

namespace zel {

namespace {

const char* const kDays[] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                             "Vendredi", "Samedi", "Dimanche"};
const char* const kMonths[] = {"Janvier",   "Fevrier", "Mars",     "Avril",
                               "Mai",       "Juin",    "Juillet",  "Aout",
                               "Septembre", "Octobre", "Novembre", "Decembre"};

constexpr long kSecondsPerDay = 86400;

// Division and remainder rounded towards minus infinity.
long long floor_div(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// month must be 1 to 12: it indexes the table unchecked.
int month_length(int month, int year) {
  static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && g_annee_bissextile(year)) return 29;
  return kLengths[month - 1];
}

}  // namespace

int gettimeofday(time_of_day* tv, void* /*time_zone*/) {
  if (tv == nullptr) return -1;
  const platform::wall_clock clock = platform::now();
  tv->tv_sec = clock.seconds;
  tv->tv_usec = clock.microseconds;
  return 0;
}

// Goes to the next whole millisecond, so the request is never shorter than u: 1500 asks for 2 ms,
// 0 for 1 ms.
void usleep(int u) { platform::sleep_ms(u / 1000 + 1); }

// ---------------------------------------------------------------- stopwatch

void g_chrono::Go() { start_ = static_cast<long>(platform::process_user_time_ms()); }

long g_chrono::Stop() { return static_cast<long>(platform::process_user_time_ms()) - start_; }

// Stop() leaves start_ alone, so Go() must come before each new span; otherwise the earlier span
// is added again.
long g_chrono::StopAndAdd() {
  cumul_ += Stop();
  return cumul_;
}

long g_chrono::Get() const {
  return static_cast<long>(static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC) - start_;
}

// ---------------------------------------------------------------- calendar

bool g_annee_bissextile(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

long g_nb_jours_annee_courante(int day, int month, int year) {
  // Months as if they alternated 31 and 30 days from January and from August,
  // corrected below for February.
  long m = month;
  // March gives 93 - 1 - 31 = 61, as if February had 30 days; 1 March of a common year is then 61
  // + 1 - 3 = 59, counting 1 January as 0.
  long k = m <= 7 ? 31 * m - (m - 1) / 2 - 31 : 31 * m - (m - 8) / 2 - 34;
  if (month <= 2) return k + day - 1;
  return k + day - 3 + (g_annee_bissextile(year) ? 1 : 0);
}

long g_nb_jours(int day, int month, int year) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || year <= 0) return -1;
  long y = year;
  // The quotients already count the leap day of a leap year on its 1 January; the 1 added to
  // common years evens that out. 31 December 1999 gives 730482 and 1 January 2000 gives 730483.
  return 365 * y + y / 4 - y / 100 + y / 400 + (g_annee_bissextile(year) ? 0 : 1) +
         g_nb_jours_annee_courante(day, month, year) - 2;
}

int g_datecomplete(long n, int& day, int& month, int& year) {
  if (n < g_nb_jours(1, 1, 1) || n > g_nb_jours(31, 12, INT_MAX)) {
    std::cerr << "ERROR in g_datecomplete: day number " << n << " out of range" << std::endl;
    day = month = year = 0;
    return 0;
  }
  // The mean year length gives the year or one next to it: step to the year
  // whose 1 January is the last one not after n.
  long estimate = static_cast<long>(static_cast<double>(n) / 365.242191);
  // Kept within 1 to INT_MAX, the years g_nb_jours accepts. For n = 719526 the estimate is 1969,
  // and the second loop steps to 1970, whose 1 January is exactly n.
  int y = estimate < 1 ? 1 : estimate > INT_MAX ? INT_MAX : static_cast<int>(estimate);
  while (y > 1 && n < g_nb_jours(1, 1, y)) --y;
  while (y < INT_MAX && n >= g_nb_jours(1, 1, y + 1)) ++y;
  // Day of the year counted from 1; the loop below takes off whole months, so 60 in a common year
  // becomes 29, then 1 March.
  long d = n - g_nb_jours(1, 1, y) + 1;
  int m = 1;
  while (m < 12 && d > month_length(m, y)) d -= month_length(m++, y);
  day = static_cast<int>(d);
  month = m;
  year = y;
  return m;
}

int g_numero_semaine(long n) {
  int day = 0, month = 0, year = 0;
  if (g_datecomplete(n, day, month, year) == 0) return 0;
  long first = g_nb_jours(1, 1, year);
  long weekday = first % 7;  // of 1 January
  if (weekday == 0) return static_cast<int>((n - first + 7) / 7);
  // A year starting Tuesday to Thursday opens with week 1, one starting Friday to Sunday with week
  // 0 until its first Monday. In 1970 (Thursday, 3), 5 January gives (4 + 3) / 7 + 1 = 2.
  return static_cast<int>((n - first + weekday) / 7 + (weekday < 4 ? 1 : 0));
}

void g_date_aujourdhui(int& seconds, int& minutes, int& hours, int& day, int& month, int& year) {
  time_of_day now{};
  gettimeofday(&now);
  // UTC+1: one hour later, that is 82800 s before the next UTC midnight.
  long long shifted = now.tv_sec - 82800;
  // Rounding down keeps second_of_day within 0 to 86399 when shifted is negative: clock second 0
  // gives day -1 and second 3600, that is 01:00.
  long long days = floor_div(shifted, kSecondsPerDay);
  long long second_of_day = shifted - days * kSecondsPerDay;
  seconds = static_cast<int>(second_of_day % 60);
  minutes = static_cast<int>(second_of_day / 60 % 60);
  hours = static_cast<int>(second_of_day / 3600);
  // 719527 is the number of 2 January 1970, the day that begins where shifted is 0.
  g_datecomplete(static_cast<long>(days + 719527), day, month, year);
}

String g_time_jour(int i) { return i >= 0 && i < 7 ? kDays[i] : ""; }

// Counts from 0, while g_datecomplete gives months from 1: pass month - 1.
String g_time_mois(int i) { return i >= 0 && i < 12 ? kMonths[i] : ""; }

}  // namespace zel
