#pragma once
// A store whose file "dies" after a number of writes, as a killed game's does. The game
// goes on reading and writing the live values, while KeptFile() holds only what a store
// file would hold after the kill: the first p_nKeep writes. Writes made inside one
// WriteTogether count as one write, kept whole or not at all, as the file store keeps them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace storetest {

class DyingStore final : public tt::ISettingsStore {
public:
    DyingStore(const tt::MemoryStore& p_oStart, int p_nKeep)
        : m_oLive(p_oStart), m_oKept(p_oStart), m_nKeep(p_nKeep) {}

    int32_t GetInt(const std::string& k, int32_t d) const override { return m_oLive.GetInt(k, d); }
    std::string GetText(const std::string& k, const std::string& d) const override {
        return m_oLive.GetText(k, d);
    }
    bool HasKey(const std::string& k) const override { return m_oLive.HasKey(k); }
    std::map<std::string, tt::StoreValue> Entries() const override { return m_oLive.Entries(); }

    void SetInt(const std::string& k, int32_t v) override {
        m_oLive.SetInt(k, v);
        Write([=](tt::MemoryStore& s) { s.SetInt(k, v); });
    }
    void SetText(const std::string& k, const std::string& v) override {
        m_oLive.SetText(k, v);
        Write([=](tt::MemoryStore& s) { s.SetText(k, v); });
    }
    void DeleteKey(const std::string& k) override {
        m_oLive.DeleteKey(k);
        Write([=](tt::MemoryStore& s) { s.DeleteKey(k); });
    }
    void WriteTogether(const std::function<void()>& p_fnWrites) override {
        if (m_bTogether) {
            p_fnWrites();
            return;
        }
        m_bTogether = true;
        p_fnWrites();
        m_bTogether = false;
        std::vector<std::function<void(tt::MemoryStore&)>> vGroup;
        vGroup.swap(m_vGroup);
        if (vGroup.empty()) return;
        if (m_nWrites++ >= m_nKeep) return;
        for (const auto& fnWrite : vGroup)
            fnWrite(m_oKept);
    }

    // What the store file holds after the kill.
    const tt::MemoryStore& KeptFile() const { return m_oKept; }
    // The writes made so far, a WriteTogether counting as one.
    int Writes() const { return m_nWrites; }

private:
    void Write(std::function<void(tt::MemoryStore&)> p_fnWrite) {
        if (m_bTogether) {
            m_vGroup.push_back(std::move(p_fnWrite));
            return;
        }
        if (m_nWrites++ < m_nKeep) p_fnWrite(m_oKept);
    }

    tt::MemoryStore m_oLive, m_oKept;
    int m_nKeep;
    int m_nWrites = 0;
    bool m_bTogether = false;
    std::vector<std::function<void(tt::MemoryStore&)>> m_vGroup;
};

}  // namespace storetest
