#pragma once

namespace tt {

// A local calendar date as the device reports it.
struct LocalDate {
    int Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31

    int DayOfYear() const;  // 1..366
    bool IsValid() const;
};

bool IsLeapYear(int p_nYear);

// Parses "YYYY-MM-DD"; returns false on anything else (including impossible dates).
bool ParseIsoDate(const char* p_sText, LocalDate& p_oOut);

class IDateSource {
public:
    virtual ~IDateSource() = default;
    virtual LocalDate Today() const = 0;
};

// The device clock, read in local time.
class SystemDateSource final : public IDateSource {
public:
    LocalDate Today() const override;
};

// A fixed date, for tests and scenarios.
class FixedDateSource final : public IDateSource {
public:
    explicit FixedDateSource(LocalDate p_oDate) : m_oDate(p_oDate) {}
    LocalDate Today() const override { return m_oDate; }
    void Set(LocalDate p_oDate) { m_oDate = p_oDate; }

private:
    LocalDate m_oDate;
};

}  // namespace tt
