#pragma once

// The wait before the reward shop may ask for another rewarded video. It restarts at its
// full length whenever an advert outcome reaches a scene, runs down with the frames of the
// scene on display, and carries over from one scene to the next, so there is one per
// process. This class is its one owner: nothing else keeps or writes it.
class AdvertWait {
public:
    AdvertWait() = delete;

    static constexpr float MAX_SECONDS = 10.0f;

    // The seconds still to wait; at or below 0 there is no wait.
    static float Seconds() { return s_fSeconds; }
    static bool Waiting() { return s_fSeconds > 0.0f; }
    // An advert outcome reached a scene: the whole wait again.
    static void Restart() { s_fSeconds = MAX_SECONDS; }
    // One frame of the scene on display: lowered while above 0 (a negative frame time
    // counts as none).
    static void Step(float p_fDeltaTime) {
        if (s_fSeconds > 0.0f) s_fSeconds -= p_fDeltaTime > 0.0f ? p_fDeltaTime : 0.0f;
    }
    // A new session starts with no wait (or, in a test, the wait given).
    static void Reset(float p_fSeconds = 0.0f) { s_fSeconds = p_fSeconds; }

private:
    static inline float s_fSeconds = 0.0f;
};
