#pragma once

namespace tt {

// When the frame loop steps the next frame. While anything moves, a frame every period
// of the target frame rate, each stepped with the real time since the one before (at most
// MAX_FRAME_SECONDS). Once QUIET_FRAMES frames in a row have changed nothing (no picture,
// no animation, nothing waiting), the loop rests: it waits for input or for the engine's
// next scheduled thing, but never longer than MAX_FRAME_SECONDS, so no frame time ever
// gets longer than the loop allowed before. The first frame that changes anything ends
// the rest.
class FramePacer {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr int QUIET_FRAMES = 30;

    // After each frame: did it change anything?
    void FrameDone(bool p_bChanged) {
        if (p_bChanged) {
            m_nQuietFrames = 0;
        } else if (m_nQuietFrames < QUIET_FRAMES) {
            ++m_nQuietFrames;
        }
    }
    bool Resting() const { return m_nQuietFrames >= QUIET_FRAMES; }

    // Seconds from one frame to the next: the period while awake; at rest until the next
    // scheduled thing (p_fToScheduled seconds away), between one period and
    // MAX_FRAME_SECONDS.
    double Wait(double p_fPeriod, double p_fToScheduled) const {
        if (!Resting() || p_fPeriod >= MAX_FRAME_SECONDS) return p_fPeriod;
        double f = p_fToScheduled < MAX_FRAME_SECONDS ? p_fToScheduled : MAX_FRAME_SECONDS;
        return f > p_fPeriod ? f : p_fPeriod;
    }

    // The frame time to step with after p_fElapsed real seconds.
    static float FrameTime(double p_fElapsed) {
        if (!(p_fElapsed > 0.0)) return 0.0f;
        return p_fElapsed < MAX_FRAME_SECONDS ? static_cast<float>(p_fElapsed) : MAX_FRAME_SECONDS;
    }

private:
    int m_nQuietFrames = 0;
};

}  // namespace tt
