#pragma once

namespace tt {

// When the frame loop steps the next frame, and with what frame time.
//   While anything moves on screen: a frame every period of the target frame rate, stepped
// with the real time since the one before, at most MAX_FRAME_SECONDS (a stalled machine
// does not throw the game forward).
//   Once QUIET_FRAMES frames in a row have changed nothing on screen (no pixel, no
// animation, nothing waiting), the loop rests: it waits for input or for the engine's next
// scheduled thing, at most MAX_REST_SECONDS, and the frame after the rest is stepped with
// the time the rest took (up to its planned length), so game time keeps up with the clock
// and a delayed action still comes on time. A running clock tells when it next changes
// what is seen (its bar's next pixel, its next second): that counts as the next scheduled
// thing, and its bar moving as foretold counts as no change. While the game changes
// something that does not show yet and did not say when it will, the rest is at most
// COUNTING_REST_SECONDS, so it is seen soon after it shows.
//   Something moves when the screen changes in MOVING_FRAMES frames in a row. A lone change
// (a label changed, or a pixel moved that nobody foretold) does not wake the loop: the
// next frame comes one period later to see whether more follows, and if not, the loop goes
// on resting (or counting toward its rest). An animation changes the screen every frame,
// so it runs at the display rate from its first frame on.
class FramePacer {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr double MAX_REST_SECONDS = 0.25;
    static constexpr double COUNTING_REST_SECONDS = 0.2;
    static constexpr int QUIET_FRAMES = 30;
    static constexpr int MOVING_FRAMES = 3;

    // After each frame: did it change anything on screen (other than as foretold), and did
    // the game's state change in a way that is not (yet) seen?
    void FrameDone(bool p_bChanged, bool p_bCounting = false) {
        m_bCounting = p_bCounting;
        if (p_bChanged) {
            if (++m_nChangedInRow >= MOVING_FRAMES) m_nQuietFrames = 0;
        } else {
            m_nChangedInRow = 0;
            if (m_nQuietFrames < QUIET_FRAMES) ++m_nQuietFrames;
        }
    }
    bool Resting() const { return m_nQuietFrames >= QUIET_FRAMES && m_nChangedInRow == 0; }

    // Plans the wait from this frame to the next: the period while awake; at rest until the
    // next scheduled thing (p_fToScheduled seconds away), between one period and the
    // longest rest. Returns it in seconds.
    double PlanWait(double p_fPeriod, double p_fToScheduled) {
        m_fPlanned = p_fPeriod;
        const double fLongest = m_bCounting ? COUNTING_REST_SECONDS : MAX_REST_SECONDS;
        if (Resting() && p_fToScheduled > p_fPeriod)
            m_fPlanned = p_fToScheduled < fLongest ? p_fToScheduled : fLongest;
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
    int m_nChangedInRow = 0;   // frames in a row, up to the last, that changed the screen
    bool m_bCounting = false;  // the last frame changed the game but not the screen
    double m_fPlanned = 0.0;
};

}  // namespace tt
