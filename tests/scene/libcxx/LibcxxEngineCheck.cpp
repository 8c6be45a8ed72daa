// The engine's delayed and posted actions built with libc++, the standard library of the web
// build. There a moved-from std::function may keep its target, so the engine must not count
// on a move emptying one. Built and run by tests/scene/libcxx_check.sh (no GoogleTest: the
// machine's GoogleTest is built for libstdc++). Exit status 0 when every case holds.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "platform/scene/Engine.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

struct Case {
    const char* m_sName;
    int m_nRuns;
    size_t m_nPending;
};

bool Check(const Case& p_oCase, int p_nWantRuns) {
    const bool bOk = p_oCase.m_nRuns == p_nWantRuns && p_oCase.m_nPending == 0;
    std::printf("%s %s: ran %d times (want %d), %zu still pending\n", bOk ? "ok  " : "FAIL", p_oCase.m_sName,
                p_oCase.m_nRuns, p_nWantRuns, p_oCase.m_nPending);
    return bOk;
}

// Runs one action, scheduled (or posted) on a fresh engine, for two seconds of frames.
Case RunOne(const char* p_sName, bool p_bPosted, bool p_bLargeCapture) {
    tt::Engine oEngine;
    oEngine.RegisterScene("S", [](tt::Node&) {});
    oEngine.LoadScene("S");
    tt::Node* pOwner = oEngine.SceneRoot()->CreateChild("Owner");
    int nRuns = 0;
    int* pRuns = &nRuns;
    // A small capture lives inside the std::function itself, a large one on the heap.
    const std::string sPadding(p_bLargeCapture ? 64 : 0, 'x');
    std::function<void()> fnAction = [pRuns]() { ++*pRuns; };
    if (p_bLargeCapture) fnAction = [pRuns, sPadding]() { *pRuns += sPadding.empty() ? 0 : 1; };
    if (p_bPosted)
        oEngine.Post(std::move(fnAction));
    else
        oEngine.Schedule(*pOwner, 0.1f, std::move(fnAction));
    for (int i = 0; i < 120; ++i)
        oEngine.Step(DT);
    return {p_sName, nRuns, oEngine.PendingActions() + oEngine.PendingPosted()};
}

}  // namespace

int main() {
    bool bOk = true;
    bOk = Check(RunOne("a due action with a small capture", false, false), 1) && bOk;
    bOk = Check(RunOne("a due action with a large capture", false, true), 1) && bOk;
    bOk = Check(RunOne("a posted action", true, false), 1) && bOk;
    return bOk ? 0 : 1;
}
