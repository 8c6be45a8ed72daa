#pragma once

namespace tt {

// When the frame loop steps the next frame, and with what frame time.
//   While anything moves: a frame every period of the target frame rate, stepped with the
// real time since the one before, at most MAX_FRAME_SECONDS (a stalled machine does not
// throw the game forward).
//   Once QUIET_FRAMES frames in a row have changed nothing (no picture, no animation,
// nothing waiting), the loop rests: it waits for input or for the engine's next scheduled
// thing, at most MAX_REST_SECONDS, and the frame after the rest is stepped with the time
// the rest took (up to its planned length), so game time keeps up with the clock and a
// delayed action still comes on time. The first frame that changes anything ends the rest.
class FramePacer {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr double MAX_REST_SECONDS = 0.25;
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

    // Plans the wait from this frame to the next: the period while awake; at rest until the
    // next scheduled thing (p_fToScheduled seconds away), between one period and
    // MAX_REST_SECONDS. Returns it in seconds.
    double PlanWait(double p_fPeriod, double p_fToScheduled) {
        m_fPlanned = p_fPeriod;
        if (Resting() && p_fToScheduled > p_fPeriod)
            m_fPlanned = p_fToScheduled < MAX_REST_SECONDS ? p_fToScheduled : MAX_REST_SECONDS;
        return m_fPlanned;
    }

    // The frame time to step with after p_fElapsed real seconds since the last step.
    float FrameTime(double p_fElapsed) const {
        if (!(p_fElapsed > 0.0)) return 0.0f;
        const double fLongest = m_fPlanned > MAX_FRAME_SECONDS ? m_fPlanned : MAX_FRAME_SECONDS;
        return static_cast<float>(p_fElapsed < fLongest ? p_fElapsed : fLongest);
    }

private:
    int m_nQuietFrames = 0;
    double m_fPlanned = 0.0;
};

}  // namespace tt
