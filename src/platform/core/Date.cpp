/*
 * Checks calendar dates, numbers the days of a year, parses the fixed ten-character form and reads
 * today from the clock. Checking, numbering and parsing share one month-length rule, so they agree
 * on leap years.
 */
#include "platform/core/Date.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace tt {

bool IsLeapYear(int p_nYear) { return (p_nYear % 4 == 0 && p_nYear % 100 != 0) || p_nYear % 400 == 0; }

static int DaysInMonth(int p_nYear, int p_nMonth) {
    static const int s_arDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (p_nMonth == 2 && IsLeapYear(p_nYear)) return 29;
    return s_arDays[p_nMonth - 1];
}

bool LocalDate::IsValid() const {
    return Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month);
}

// Adds the whole months before this one to the day: 1 March 2024 gives 1 + 31 + 29 = 61. Needs a
// valid date, because the month indexes the table.
int LocalDate::DayOfYear() const {
    int nDays = Day;
    for (int nMonth = 1; nMonth < Month; ++nMonth)
        nDays += DaysInMonth(Year, nMonth);
    return nDays;
}

bool ParseIsoDate(const char* p_sText, LocalDate& p_oOut) {
    if (p_sText == nullptr || std::strlen(p_sText) != 10) return false;
    // sscanf alone would also take signs and leading spaces as part of a number.
    for (int i = 0; i < 10; ++i) {
        const char c = p_sText[i];
        if (i == 4 || i == 7) {
            if (c != '-') return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    LocalDate oDate;
    if (std::sscanf(p_sText, "%4d-%2d-%2d", &oDate.Year, &oDate.Month, &oDate.Day) != 3) return false;
    if (oDate.Year < 1 || !oDate.IsValid()) return false;
    // Written only on success, so a refused text leaves the caller's date alone.
    p_oOut = oDate;
    return true;
}

LocalDate SystemDateSource::Today() const {
    const std::time_t nNow = std::time(nullptr);
    std::tm oLocal{};
#if defined(_WIN32)
    localtime_s(&oLocal, &nNow);
#else
    localtime_r(&nNow, &oLocal);
#endif
    return LocalDate{oLocal.tm_year + 1900, oLocal.tm_mon + 1, oLocal.tm_mday};
}

}  // namespace tt
