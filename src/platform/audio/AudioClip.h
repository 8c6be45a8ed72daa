#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tt {

// Makes the samples of a long clip a piece at a time, as it plays, so that the clip is never
// held whole. Each voice playing the clip has a maker of its own.
class ISampleMaker {
public:
    virtual ~ISampleMaker() = default;
    // Writes the p_nCount samples from p_nFrom on. A looping clip goes on from its start after
    // its end (p_nFrom may lie past the end). A read that starts where the last one ended is
    // the cheap one; any other moves there first.
    virtual void Make(size_t p_nFrom, float* p_pOut, size_t p_nCount) = 0;
};

// A sound: mono float samples in [-1, 1], either held whole (m_vSamples) or made as it
// plays (m_fnMaker, then m_vSamples is empty and m_nMadeSize says how long it is).
struct AudioClip {
    std::string m_sName;
    int m_nSampleRate = 44100;
    std::vector<float> m_vSamples;
    size_t m_nMadeSize = 0;
    std::function<std::unique_ptr<ISampleMaker>()> m_fnMaker;

    bool IsMade() const { return static_cast<bool>(m_fnMaker); }
    // Samples in the clip.
    size_t Size() const { return IsMade() ? m_nMadeSize : m_vSamples.size(); }
    float Length() const {
        return m_nSampleRate > 0 ? static_cast<float>(Size()) / static_cast<float>(m_nSampleRate) : 0.0f;
    }
};
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace tt
