#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small JSON writer for the scenario runner's one-line dumps.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const std::string& p_sKey);
    // A JSON string; bytes that are not UTF-8 are written as U+FFFD.
    JsonWriter& String(const std::string& p_sValue);
    JsonWriter& Int(int64_t p_nValue);
    JsonWriter& Number(double p_dValue);
    JsonWriter& Bool(bool p_bValue);
    JsonWriter& Null();
    const std::string& Text() const { return m_sOut; }

private:
    void Separate();
    std::string m_sOut;
    std::vector<bool> m_vFirst;  // per open container: nothing written in it yet
    bool m_bAfterKey = false;
};

// Reads a JSON array of arrays of integers ("[[0,1],[2,3]]"); false with a reason when
// the text is anything else.
bool ParseIntMatrix(const std::string& p_sText, std::vector<std::vector<int64_t>>& p_vOut,
                    std::string& p_sError);
