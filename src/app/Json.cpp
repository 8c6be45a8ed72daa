/*
 * Builds JSON text piece by piece and reads one JSON shape, a grid of integers. The writer's state
 * is the output, one flag per open container and a flag for a key just written; a value first
 * passes through Separate, which decides on the comma. Begin and End calls must pair up, since End
 * pops the flag that Begin pushed. The reader walks a cursor over the text and stops at the first
 * mismatch.
 */
#include "app/Json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/ui/Widgets.h"

// For {"a":1,"b":2} the first key finds the container's flag true, writes no comma and clears it;
// the 1 follows a key and takes the early return; the second key finds the flag false and writes
// the comma. At the top level there is no container, so nothing is written.
void JsonWriter::Separate() {
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (!m_vFirst.empty()) {
        if (!m_vFirst.back()) m_sOut += ',';
        m_vFirst.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    m_sOut += '{';
    m_vFirst.push_back(true);
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    m_sOut += '}';
    m_vFirst.pop_back();
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Separate();
    m_sOut += '[';
    m_vFirst.push_back(true);
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    m_sOut += ']';
    m_vFirst.pop_back();
    return *this;
}
JsonWriter& JsonWriter::Key(const std::string& p_sKey) {
    // The key goes through String and so through Separate, which must run before m_bAfterKey is
    // set.
    String(p_sKey);
    m_sOut += ':';
    m_bAfterKey = true;
    return *this;
}
JsonWriter& JsonWriter::String(const std::string& p_sValue) {
    Separate();
    m_sOut += '"';
    for (size_t i = 0; i < p_sValue.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(p_sValue[i]);
        if (c >= 0x80) {
            // A stored text may hold anything: bytes that are no UTF-8 become U+FFFD, so that
            // the line stays JSON.
            char32_t nCode = 0;
            const size_t nLength = tt::DecodeUtf8At(p_sValue, i, nCode);
            if (nLength == 0) {
                m_sOut += "\\ufffd";
            } else {
                m_sOut.append(p_sValue, i, nLength);
                // The loop's own ++i covers the last byte of the character.
                i += nLength - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                m_sOut += "\\\"";
                break;
            case '\\':
                m_sOut += "\\\\";
                break;
            case '\n':
                m_sOut += "\\n";
                break;
            case '\r':
                m_sOut += "\\r";
                break;
            case '\t':
                m_sOut += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char sBuffer[8];
                    std::snprintf(sBuffer, sizeof(sBuffer), "\\u%04x", c);
                    m_sOut += sBuffer;
                } else {
                    m_sOut += static_cast<char>(c);
                }
        }
    }
    m_sOut += '"';
    return *this;
}
JsonWriter& JsonWriter::Int(int64_t p_nValue) {
    Separate();
    m_sOut += std::to_string(p_nValue);
    return *this;
}
JsonWriter& JsonWriter::Number(double p_dValue) {
    // JSON has no infinity or NaN. Null calls Separate itself, so this return has to come before
    // the call below or a second comma would be written.
    if (!std::isfinite(p_dValue)) return Null();
    Separate();
    char sBuffer[32];
    // Enough digits to tell frame-time steps apart, without float noise.
    std::snprintf(sBuffer, sizeof(sBuffer), "%.7g", p_dValue);
    m_sOut += sBuffer;
    return *this;
}
JsonWriter& JsonWriter::Bool(bool p_bValue) {
    Separate();
    m_sOut += p_bValue ? "true" : "false";
    return *this;
}
JsonWriter& JsonWriter::Null() {
    Separate();
    m_sOut += "null";
    return *this;
}

namespace {
struct Cursor {
    const std::string& s;
    size_t i = 0;
    void Skip() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    }
    bool Eat(char c) {
        Skip();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};
}  // namespace

bool ParseIntMatrix(const std::string& p_sText, std::vector<std::vector<int64_t>>& p_vOut,
                    std::string& p_sError) {
    Cursor c{p_sText};
    p_vOut.clear();
    if (!c.Eat('[')) {
        p_sError = "expected '[' at the start of the grid";
        return false;
    }
    // The empty grid is handled apart because the loop below demands a column on every pass; for
    // the same reason "[[1],]" is refused after its last comma.
    if (c.Eat(']')) {
        c.Skip();
        if (c.i != p_sText.size()) {
            p_sError = "unexpected text after the grid";
            return false;
        }
        return true;
    }
    do {
        if (!c.Eat('[')) {
            p_sError = "expected '[' to start column " + std::to_string(p_vOut.size());
            return false;
        }
        std::vector<int64_t> vRow;
        if (!c.Eat(']')) {
            do {
                c.Skip();
                size_t nStart = c.i;
                if (c.i < p_sText.size() && p_sText[c.i] == '-') ++c.i;
                while (c.i < p_sText.size() && std::isdigit(static_cast<unsigned char>(p_sText[c.i])))
                    ++c.i;
                const std::string sNumber = p_sText.substr(nStart, c.i - nStart);
                // The length includes the minus sign. The limit keeps the value far inside
                // int64_t, which is why the result of from_chars needs no check.
                if (sNumber.empty() || sNumber == "-" || sNumber.size() > 12) {
                    p_sError = "expected an integer in column " + std::to_string(p_vOut.size());
                    return false;
                }
                int64_t nValue = 0;
                std::from_chars(sNumber.data(), sNumber.data() + sNumber.size(), nValue);  // 12 digits fit
                vRow.push_back(nValue);
            } while (c.Eat(','));
            if (!c.Eat(']')) {
                p_sError = "expected ',' or ']' in column " + std::to_string(p_vOut.size());
                return false;
            }
        }
        p_vOut.push_back(std::move(vRow));
    } while (c.Eat(','));
    if (!c.Eat(']')) {
        // The column just read is already in p_vOut, hence the minus one.
        p_sError = "expected ',' or ']' after column " + std::to_string(p_vOut.size() - 1);
        return false;
    }
    c.Skip();
    if (c.i != p_sText.size()) {
        p_sError = "unexpected text after the grid";
        return false;
    }
    return true;
}
