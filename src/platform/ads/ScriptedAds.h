#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdServices.h"

namespace tt {

// Both advertising services, driven entirely by a test or a scenario: what is loaded,
// supported or ready is set from outside, and a showing lasts until it is finished from
// outside. Nothing is available until it is set. Events go through PostAdEvent like a
// real service's.
class ScriptedAds {
public:
    enum class Service { Primary, Fallback };
    // How the showing in progress ends.
    enum class Outcome {
        Rewarded,  // a rewarded video watched to the end, then closed
        Closed,    // an interstitial closed, or a rewarded video closed before its end
        Failed,    // fallback placements only: the three results of a showing
        Skipped,
        Finished,
    };
    struct Showing {
        Service m_eService;
        std::string m_sWhat;  // "interstitial", "reward" or the placement's name
    };

    ScriptedAds();
    ~ScriptedAds();
    ScriptedAds(const ScriptedAds&) = delete;
    ScriptedAds& operator=(const ScriptedAds&) = delete;

    IPrimaryAdService& Primary();
    IFallbackAdService& Fallback();

    // An interstitial or the rewarded video reports loaded while this is set and a load
    // was asked for since it was last shown.
    void SetInterstitialLoaded(bool p_bLoaded);
    void SetRewardLoaded(bool p_bLoaded);
    void SetFallbackSupported(bool p_bSupported);
    // A placement stays ready (the service reloads it at once) until it is set unready.
    void SetPlacementReady(const std::string& p_sPlacement, bool p_bReady);

    std::optional<Showing> CurrentShowing() const;
    // Ends the showing in progress as told: false (and nothing reported) when nothing is
    // showing or the outcome does not fit what is showing (rewarded and closed fit the
    // rewarded video, closed the interstitial, failed, skipped and finished a placement).
    bool Finish(Outcome p_eOutcome);

    // Events the services send unasked, whatever is showing: a stray closed event or a
    // second one for a showing that already ended.
    void EmitInterstitialClosed();
    void EmitRewarded();
    void EmitRewardClosed();

    // What the game asked of the services.
    struct Record {
        int m_nPrimaryInits = 0;
        int m_nFallbackInits = 0;
        std::string m_sAppId;
        std::string m_sGameId;
        bool m_bTestMode = true;
        int m_nInterstitialsCreated = 0;
        std::string m_sInterstitialUnit;
        int m_nInterstitialLoads = 0;
        int m_nRewardLoads = 0;
        std::string m_sRewardUnit;
        int m_nShows = 0;
    };
    const Record& Requests() const;

    static bool ParseOutcome(const std::string& p_sText, Outcome& p_eOut);

    struct State;

private:
    std::shared_ptr<State> m_pState;
    std::unique_ptr<IPrimaryAdService> m_pPrimary;
    std::unique_ptr<IFallbackAdService> m_pFallback;
};

}  // namespace tt
