#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tt {

// A sound held in memory: mono float samples in [-1, 1].
struct AudioClip {
    std::string m_sName;
    int m_nSampleRate = 44100;
    std::vector<float> m_vSamples;

    float Length() const {
        return m_nSampleRate > 0 ? static_cast<float>(m_vSamples.size()) / static_cast<float>(m_nSampleRate)
                                 : 0.0f;
    }
};
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace tt
