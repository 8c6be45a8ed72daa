#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tt {

// A stored value: a 32-bit integer or a text.
using StoreValue = std::variant<int32_t, std::string>;

// The persistent key-value settings store. A key holds either an integer or a text;
// reading an absent key, or a key of the other type, yields the caller's default.
// Every write is durable when the call returns.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    virtual int32_t GetInt(const std::string& p_sKey, int32_t p_nDefault = 0) const = 0;
    virtual std::string GetText(const std::string& p_sKey, const std::string& p_sDefault = "") const = 0;
    virtual void SetInt(const std::string& p_sKey, int32_t p_nValue) = 0;
    virtual void SetText(const std::string& p_sKey, const std::string& p_sValue) = 0;
    virtual bool HasKey(const std::string& p_sKey) const = 0;
    virtual void DeleteKey(const std::string& p_sKey) = 0;
    // Runs p_fnWrites so that a store file keeps all of their writes or none of them, should
    // the game be killed half-way (a result and its record, a prize and the stock it adds
    // to). Each write is durable only when this returns. A store without a file runs them.
    virtual void WriteTogether(const std::function<void()>& p_fnWrites) { p_fnWrites(); }

    // Every entry, sorted by key (for `dump store` and diagnostics).
    virtual std::map<std::string, StoreValue> Entries() const = 0;
};

// Kept in memory only: tests and scenarios without a store file.
class MemoryStore final : public ISettingsStore {
public:
    MemoryStore() = default;
    // Starts with the given entries (a copy of a store file that cannot be written).
    explicit MemoryStore(std::map<std::string, StoreValue> p_mValues) : m_mValues(std::move(p_mValues)) {}

    int32_t GetInt(const std::string& p_sKey, int32_t p_nDefault = 0) const override;
    std::string GetText(const std::string& p_sKey, const std::string& p_sDefault = "") const override;
    void SetInt(const std::string& p_sKey, int32_t p_nValue) override;
    void SetText(const std::string& p_sKey, const std::string& p_sValue) override;
    bool HasKey(const std::string& p_sKey) const override;
    void DeleteKey(const std::string& p_sKey) override;
    std::map<std::string, StoreValue> Entries() const override { return m_mValues; }

private:
    std::map<std::string, StoreValue> m_mValues;
};

}  // namespace tt
