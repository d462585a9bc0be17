// Time of day with microseconds, the millisecond sleep of the window polling
// loops, the process-time stopwatch and the calendar helpers with French day
// and month names. Built on the thin POSIX layer (platform.h); the C library's
// gettimeofday and usleep are not touched: ours live in namespace zel.
#pragma once

#include "util/lists.h"

namespace zel {

struct time_of_day {
  long long tv_sec;  // seconds since 1970-01-01 00:00 UTC
  long tv_usec;      // microseconds within that second
};

// Fills tv from the wall clock; the time zone argument is not used. Returns 0
// (-1 for a null tv).
int gettimeofday(time_of_day* tv, void* time_zone = nullptr);

// Sleeps u / 1000 + 1 milliseconds.
void usleep(int u);

// A stopwatch of the process's user time, in milliseconds.
class g_chrono {
 public:
  g_chrono() = default;

  // Records the start stamp.
  void Go();
  // User time since Go; the stopwatch keeps running from the same stamp.
  long Stop();
  // Adds the user time since Go to the cumulated time and returns the latter.
  long StopAndAdd();
  // Processor time of the standard clock (std::clock) minus the start stamp.
  long Get() const;
  long CumulGet() const { return cumul_; }
  // Ticks per second of the values above.
  static int resolution() { return 1000; }

 private:
  long start_ = 0;
  long cumul_ = 0;
};

// ---------------------------------------------------------------- calendar
// Day numbers count the days of the proleptic Gregorian calendar so that
// 1970-01-01 is day 719526 and 0001-01-01 day 364; n mod 7 is the weekday,
// 0 for Monday to 6 for Sunday.

bool g_annee_bissextile(int year);
// 0-based day of the year (1 January is 0); day and month are not checked.
long g_nb_jours_annee_courante(int day, int month, int year);
// The day number of a date; -1 when the month is not 1 to 12, the day not 1 to
// 31 or the year not positive.
long g_nb_jours(int day, int month, int year);
// The date of day number n; returns the month. A day number before 0001-01-01
// or after the last day of year 2147483647 writes an error line, sets the three
// outputs to 0 and returns 0.
int g_datecomplete(long n, int& day, int& month, int& year);
// Week of the year of day n: weeks start on Monday, week 1 holds the year's
// first Thursday, the days before it are in week 0 and late December days keep
// counting (up to 53).
int g_numero_semaine(long n);
// The current date and time of day at UTC+1.
void g_date_aujourdhui(int& seconds, int& minutes, int& hours, int& day, int& month, int& year);
// "Lundi" to "Dimanche" for 0 to 6, else the empty text.
String g_time_jour(int i);
// "Janvier" to "Decembre" for 0 to 11, else the empty text.
String g_time_mois(int i);

}  // namespace zel
