// The scenario runner: a headless script of commands, one per line, printing one JSON
// object per "dump". See docs/scenarios.md for the commands and fields.
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "ads/AdsController.h"
#include "ads/AdvertWait.h"
#include "app/App.h"
#include "app/Json.h"
#include "app/ScenarioText.h"
#include "app/Screenshot.h"
#include "levels/Constants.h"
#include "menu/MenuSceneController.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"
#include "play/Autoplay.h"
#include "play/GameSceneController.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRecords.h"
#include "progress/PlayerRole.h"
#include "scenes/Scenes.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"
#include "texts/Texts.h"

namespace {

// Writes the pieces to stderr byte for byte (a script's words may hold any bytes).
void Warn(std::initializer_list<std::string_view> p_vParts) {
    // Each piece goes out with its own length, so a zero byte inside it does not cut it short. The
    // views may point into temporaries such as std::to_string(n), since these live until the whole
    // call to Warn is over; do not keep the list beyond the call.
    for (const std::string_view s : p_vParts)
        std::fwrite(s.data(), 1, s.size(), stderr);
}

// The scene part of the stand-in listener of "ads request reward": there is none.
class ScenarioListener final : public tt::Component {
public:
    // Does nothing with the outcome. It exists because SceneListener needs a member function to
    // point to, and DoAds's "request reward" passes it together with an empty handle.
    void OnVideoFinished(VIDEO_TYPE) {}
};

// Shared by the "dump" command and DumpLine. Arity only checks for one or two words after "dump";
// DumpText then checks the exact count for each kind, so a new kind needs a word here and a branch
// there.
const char* const DUMP_USAGE = "dump store|game|scene|ads|missions|records|focus|language|node NAME|ui PATH";

// Thrown when a line cannot be run as written: an unknown command, a bad value, or a command that
// needs a running application or scene. Run ends with status 2 on it.
struct LineError {
    std::string m_sMessage;
};
// Thrown when a well-formed line did not get its result: a state not reached, the frame budget
// spent, a named node not found, a screenshot not saved. Run ends with status 1 on it, which lets
// a caller tell a failed check from a mistake in the script.
struct WaitFailed {
    std::string m_sMessage;
};

// Runs script lines against one App. Run cleans each line, Execute picks the handler by the first
// word, and the handler checks its words before acting, throwing LineError or WaitFailed to end
// the script. Commands that advance time do so through Frame, which guards the frame budget. What
// carries over from line to line is the started flag, the frame time and the remaining budget.
class ScenarioRunner {
public:
    // p_nMaxFrames: the frames the whole run may step (negative: no bound). p_bStarted: the
    // application is already running (in a window), without a "start" line.
    ScenarioRunner(App& p_oApp, int64_t p_nMaxFrames, bool p_bStarted = false)
        : m_oApp(p_oApp), m_nFramesLeft(p_nMaxFrames), m_bStarted(p_bStarted) {}

    // The JSON line of "dump WHAT"; the line's error as {"error":MESSAGE}.
    std::string DumpLine(const std::string& p_sWhat) {
        // Putting "dump " in front gives the words the same positions as a script line: "node
        // NAME" becomes dump, node, NAME, and DumpText finds the kind at index 1. An empty p_sWhat
        // leaves one word, which Arity turns into the usage error.
        std::vector<std::string> v = Words("dump " + p_sWhat);
        try {
            // Has to come before DumpText, which reads v[1] without checking that it is there.
            Arity(v, 1, 2, DUMP_USAGE);
            return DumpText(v);
        } catch (const LineError& e) {
            return ErrorJson(e.m_sMessage);
        } catch (const WaitFailed& e) {
            // Both kinds of error take the same form here, so the caller gets the message but not
            // which of the two it was.
            return ErrorJson(e.m_sMessage);
        }
    }

    // Returns 0 when the script ran through or the game quit, 1 for a WaitFailed and 2 for a
    // LineError or an overlong line. The first failing line ends the run; what earlier lines did
    // to the application, the store or stdout stays done.
    int Run(std::string_view p_sScript) {
        scenario::ScriptLines oLines(p_sScript);
        std::string_view sLine;
        while (oLines.Next(sLine)) {
            const int nLine = oLines.Number();
            // Measured on the line as written, before the comment is taken off, so a short command
            // with a very long comment is refused too.
            if (sLine.size() > scenario::MAX_LINE_BYTES) {
                Warn({"line ", std::to_string(nLine), ": the line is longer than ",
                      std::to_string(scenario::MAX_LINE_BYTES), " bytes\n"});
                return 2;
            }
            // The comment goes first and the white space second, so the blanks between a command
            // and its comment go as well. A line holding nothing but a comment ends up empty and
            // is skipped.
            const std::string sTrimmed = Trim(StripComment(std::string(sLine)));
            if (sTrimmed.empty()) continue;
            // Kept for DoType, which needs the text before stripping and trimming. It must be set
            // before Execute, or "type" would read the previous line.
            m_sRawLine = sLine;
            try {
                Execute(sTrimmed);
                if (m_bStarted && m_oApp.Engine().QuitRequested()) {
                    // The player quit (Ctrl+Q): the game ends here, as the window would.
                    Warn({"line ", std::to_string(nLine), ": the game quit; the lines after it are not run\n"});
                    // Quitting counts as a normal end, so the status is 0 even though lines
                    // remain.
                    return 0;
                }
                // Between two lines no frame is running: what the advert services
                // reported meanwhile reaches the game now, as it would before a frame.
                if (m_bStarted) m_oApp.Engine().RunPosted();
            } catch (const LineError& e) {
                Warn({"line ", std::to_string(nLine), ": ", e.m_sMessage, "\n"});
                return 2;
            } catch (const WaitFailed& e) {
                Warn({"line ", std::to_string(nLine), ": ", e.m_sMessage, "\n"});
                return 1;
            }
        }
        return 0;
    }

private:
    // The words and numbers of a line (ScenarioText.h): white space is the same everywhere.
    static std::string StripComment(const std::string& p_sLine) {
        // Returns a string of its own: Run passes a temporary, and a view into it would be
        // dangling by the next statement.
        return std::string(scenario::StripComment(p_sLine));
    }
    static std::string Trim(const std::string& p_s) { return std::string(scenario::Trim(p_s)); }
    static std::vector<std::string> Words(const std::string& p_s) { return scenario::Words(p_s); }
    // Hands back all 64 bits so that callers can check their own range before narrowing, as
    // DoStoreInt does. p_sWhat opens the error message, as in "the seed must be an integer, got
    // 'x'".
    static int64_t ToInt(const std::string& p_s, const std::string& p_sWhat) {
        int64_t n = 0;
        if (!scenario::ParseInteger(p_s, n))
            throw LineError{p_sWhat + " must be an integer, got '" + p_s + "'"};
        return n;
    }
    static double ToNumber(const std::string& p_s, const std::string& p_sWhat) {
        double d = 0.0;
        if (!scenario::ParseNumber(p_s, d)) throw LineError{p_sWhat + " must be a number, got '" + p_s + "'"};
        return d;
    }
    // The frames p_dSeconds of frame time take now; a line error when out of range.
    int64_t FramesFor(double p_dSeconds, const std::string& p_sWhat) const {
        // Counts with the frame time in force at this line, so a "dt" line changes how many frames
        // later "wait", "until-state" and "autoplay" lines get, not those already run.
        int64_t nFrames = 0;
        std::string sError;
        if (!scenario::FramesFor(p_dSeconds, m_fDelta, p_sWhat, nFrames, sError)) throw LineError{sError};
        return nFrames;
    }
    // Bounds the number of arguments, leaving out the command word: "wait 2" is two words and
    // counts as 1.
    static void Arity(const std::vector<std::string>& p_v, size_t p_nMin, size_t p_nMax,
                      const char* p_sUsage) {
        // p_v must hold at least the command word, since size() is unsigned and 0 - 1 would wrap
        // to a huge count. Execute returns early on an empty list and DumpLine puts "dump" in
        // front, so both callers' lists meet this.
        if (p_v.size() - 1 < p_nMin || p_v.size() - 1 > p_nMax)
            throw LineError{std::string("usage: ") + p_sUsage};
    }

    // The flag is set by "start", or by the constructor for an application that is already
    // running. Handlers call this before they reach for scene objects.
    void RequireRun() const {
        if (!m_bStarted) throw LineError{"no application is running: use 'start' first"};
    }
    // Fails with its own message for each case: nothing started, or a scene other than the game
    // running. The reference is meant for the current line; code that steps frames asks Instance()
    // again, as DoUntilState does.
    GameSceneController& RequireGame() const {
        RequireRun();
        GameSceneController* pGame = GameSceneController::Instance();
        if (pGame == nullptr) throw LineError{"the game scene is not running"};
        return *pGame;
    }

    void Frame() {
        // Checked before stepping, so a budget of 2 allows two steps and the third call throws. A
        // negative budget matches neither test and never runs out. The count belongs to the
        // runner, so all commands of the script draw on the same budget.
        if (m_nFramesLeft == 0) throw WaitFailed{"the run's frame budget is spent"};
        if (m_nFramesLeft > 0) --m_nFramesLeft;
        m_oApp.Engine().Step(m_fDelta);
    }

    // A command's handler gets the line (trimmed, comment stripped) and its words.
    using Handler = void (ScenarioRunner::*)(const std::string&, const std::vector<std::string>&);
    // One entry of the table: the word that opens the line and the member function that runs it.
    struct Command {
        std::string_view m_sName;
        Handler m_fnHandler;
    };
    // Every command a script may use, by name (docs/scenarios.md).
    static const std::vector<Command>& Commands() {
        // Built on the first call and reused after that. The names are views of string literals,
        // which last as long as the program. A command missing here is unknown to scripts even if
        // its handler exists.
        static const std::vector<Command> s_vCommands = {
            {"seed", &ScenarioRunner::DoSeed},
            {"date", &ScenarioRunner::DoDate},
            {"store-int", &ScenarioRunner::DoStoreInt},
            {"store-text", &ScenarioRunner::DoStoreText},
            {"store-delete", &ScenarioRunner::DoStoreDelete},
            {"start", &ScenarioRunner::DoStart},
            {"dt", &ScenarioRunner::DoDt},
            {"frames", &ScenarioRunner::DoFrames},
            {"wait", &ScenarioRunner::DoWait},
            {"until-state", &ScenarioRunner::DoUntilState},
            {"ads", &ScenarioRunner::DoAds},
            {"dump", &ScenarioRunner::DoDump},
            {"tap-cell", &ScenarioRunner::DoTapCell},
            {"key", &ScenarioRunner::DoKey},
            {"confirm", &ScenarioRunner::DoConfirm},
            {"press", &ScenarioRunner::DoPress},
            {"set-board", &ScenarioRunner::DoSetBoard},
            {"move-type", &ScenarioRunner::DoMoveType},
            {"play-hint", &ScenarioRunner::DoPlayHint},
            {"autoplay", &ScenarioRunner::DoAutoplay},
            {"tap-ui", &ScenarioRunner::DoTapUi},
            {"type", &ScenarioRunner::DoType},
            {"screenshot", &ScenarioRunner::DoScreenshot},
            {"language", &ScenarioRunner::DoLanguage},
        };
        return s_vCommands;
    }

    // Looks the first word up in the table, matching it exactly and with case. Handlers get the
    // whole line besides its words because some, such as DoStoreText and DoSetBoard, need the text
    // with its spacing.
    void Execute(const std::string& p_sLine) {
        const std::vector<std::string> v = Words(p_sLine);
        // Guards the v[0] below.
        if (v.empty()) return;
        for (const Command& oCommand : Commands()) {
            if (oCommand.m_sName == v[0]) {
                (this->*oCommand.m_fnHandler)(p_sLine, v);
                return;
            }
        }
        throw LineError{"unknown command '" + v[0] + "'"};
    }

    void DoSeed(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "seed N");
        // A negative seed is accepted and wraps to the unsigned value: -1 becomes
        // 18446744073709551615. No running application is asked for, so the seed can be set before
        // "start".
        m_oApp.Random().Reseed(static_cast<uint64_t>(ToInt(v[1], "the seed")));
    }

    void DoDate(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "date YYYY-MM-DD");
        tt::LocalDate oDate;
        // The date is handed to the application only after it has parsed, so a bad one leaves the
        // current date as it was.
        if (!tt::ParseIsoDate(v[1].c_str(), oDate))
            throw LineError{"not a date (YYYY-MM-DD): '" + v[1] + "'"};
        m_oApp.SetDate(oDate);
    }

    void DoStoreInt(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 2, 2, "store-int KEY VALUE");
        const int64_t n = ToInt(v[2], "the value");
        // Must come before the cast, which would otherwise store a different number: 2147483647
        // passes, 2147483648 is an error.
        if (n < INT32_MIN || n > INT32_MAX) throw LineError{"the value does not fit a 32-bit integer"};
        m_oApp.Store().SetInt(v[1], static_cast<int32_t>(n));
    }

    void DoLanguage(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "language N");
        const int64_t n = ToInt(v[1], "the language");
        // Languages are numbered from 0, so the count itself is already out of range.
        if (n < 0 || n >= Texts::LanguageCount())
            throw LineError{"the language must be 0 to " + std::to_string(Texts::LanguageCount() - 1)};
        Texts::Choose(static_cast<int32_t>(n));
    }

    // Stores the rest of the line as one text, so it takes no upper bound on words. The line is
    // already trimmed and without its comment: blanks at the end are not stored, and a key with
    // nothing after it stores an empty text.
    void DoStoreText(const std::string& p_sLine, const std::vector<std::string>& v) {
        if (v.size() < 2) throw LineError{"usage: store-text KEY REST-OF-LINE"};
        // The search starts behind the command word so that a key that also occurs inside it is
        // not found there. In "store-text text hello" the key "text" is found at 11, not at 6, and
        // the rest is " hello".
        const size_t nKey = p_sLine.find(v[1], v[0].size());
        std::string sRest = p_sLine.substr(nKey + v[1].size());
        // Takes off the one separator only; further blanks belong to the value, so two spaces
        // after the key store a text that begins with one.
        if (!sRest.empty() && (sRest[0] == ' ' || sRest[0] == '\t')) sRest.erase(0, 1);
        m_oApp.Store().SetText(v[1], sRest);
    }

    void DoStoreDelete(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "store-delete KEY");
        m_oApp.Store().DeleteKey(v[1]);
    }

    void DoStart(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 0, 1, "start [SCENE]");
        const std::string sScene = v.size() > 1 ? v[1] : "IntroScene";
        // Checked before NewRun, so a misspelt scene does not disturb an application that is
        // already running.
        if (!IsSceneName(sScene)) throw LineError{"unknown scene '" + sScene + "'"};
        // A script may start more than once. The frame time and the remaining frame budget belong
        // to the runner and are not reset by it.
        m_oApp.NewRun(sScene);
        m_bStarted = true;
    }

    void DoDt(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "dt SECONDS");
        const double d = ToNumber(v[1], "the frame time");
        std::string sError;
        // Checked as a double, before it is narrowed to the float that the engine steps with. A
        // refused value leaves the earlier frame time in force.
        if (!scenario::CheckFrameTime(d, sError)) throw LineError{sError};
        m_fDelta = static_cast<float>(d);
    }

    void DoFrames(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "frames N");
        RequireRun();
        const int64_t n = ToInt(v[1], "the frame count");
        // 0 is allowed and steps nothing. The upper bound holds for one line; the run's own budget
        // may end the loop sooner with a WaitFailed.
        if (n < 0 || n > 10000000) throw LineError{"the frame count must be between 0 and 10000000"};
        for (int64_t i = 0; i < n; ++i)
            Frame();
    }

    void DoWait(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "wait SECONDS");
        RequireRun();
        const int64_t nFrames = FramesFor(ToNumber(v[1], "the time"), "the time");
        // The condition is never met, so all the frames run, and the false that Advance returns is
        // no failure here.
        Advance(nFrames, []() { return false; });
    }

    void DoUntilState(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 2, "until-state NAME [MAXSECONDS]");
        RequireRun();
        // The default of 30 is written out again in the failure message below; change both
        // together.
        const double dMax = v.size() > 2 ? ToNumber(v[2], "the time limit") : 30.0;
        const int64_t nFrames = FramesFor(dMax, "the time limit");
        // Without this check a misspelt state would step frames up to the time limit and then fail
        // with status 1 as if the game were at fault; this way it fails at once with status 2.
        if (!IsStateName(v[1])) throw LineError{"unknown state '" + v[1] + "'"};
        const std::string sWanted = v[1];
        // Asks for the game scene anew at each test, because the frames in between may change the
        // scene. While no game scene exists the state counts as not reached, so the wait can begin
        // in another scene and go on into the game.
        auto fnReached = [&]() {
            GameSceneController* p = GameSceneController::Instance();
            return p != nullptr && sWanted == GameSceneController::StateName(p->State());
        };
        if (!fnReached() && !Advance(nFrames, fnReached)) {
            GameSceneController* p = GameSceneController::Instance();
            // Looked up again after the last frame, so the message tells where the game stands
            // now.
            const std::string sNow =
                p != nullptr ? GameSceneController::StateName(p->State()) : "no game scene";
            throw WaitFailed{"state " + sWanted + " not reached within " + (v.size() > 2 ? v[2] : "30") +
                             " s (state is " + sNow + ")"};
        }
    }

    void DoAds(const std::string&, const std::vector<std::string>& v) { Ads(v); }

    void DoDump(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 2, DUMP_USAGE);
        Dump(v);
    }

    void DoTapCell(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 2, 2, "tap-cell X Y");
        GameSceneController& oGame = RequireGame();
        const int64_t x = ToInt(v[1], "X");
        const int64_t y = ToInt(v[2], "Y");
        TileController* pTile = oGame.TileAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
        // A cell without a tile and a tile that does not take the tap are only warnings: the
        // script goes on, and the exit status does not show them. "dump game" lists the tiles that
        // can be named here.
        if (pTile == nullptr) {
            Warn({"warning: no tile at (", std::to_string(x), ", ", std::to_string(y), ")\n"});
        } else if (!m_oApp.Engine().Press(pTile->GetNode())) {
            Warn({"warning: the tile at (", std::to_string(x), ", ", std::to_string(y), ") is covered\n"});
        }
    }

    // Sends one key to the engine, except for the two that edit text, which go straight to the
    // focused text field. With no such field those two are a line error, while an engine key that
    // nothing takes is only a warning.
    void DoKey(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1,
              "key up|down|left|right|confirm|escape|hint|shuffle|pause|tab|backtab|pageup|pagedown|quit|"
              "backspace|enter");
        RequireRun();
        // Backspace and Enter belong to the field being typed into.
        if (v[1] == "backspace") {
            FocusedField().Backspace();
            return;
        }
        if (v[1] == "enter") {
            tt::TextInput& oField = FocusedField();
            // A field whose Submit returns false gives up the focus instead, so later "type" lines
            // need another field to be tapped first.
            if (!oField.Submit()) oField.SetFocused(false);
            return;
        }
        tt::Key eKey;
        // eKey has no value until ParseKey succeeds, so nothing may read it before this test.
        if (!tt::ParseKey(v[1], eKey)) {
            throw LineError{
                "unknown key '" + v[1] +
                "' (up, down, left, right, confirm, escape, hint, shuffle, pause, tab, backtab, pageup, "
                "pagedown, quit, backspace, enter)"};
        }
        if (!m_oApp.Engine().KeyDown(eKey)) Warn({"warning: nothing took the key ", v[1], "\n"});
    }

    void DoConfirm(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 0, 0, "confirm");
        RequireRun();
        tt::KeyboardFocus* pFocus = tt::KeyboardFocus::Instance();
        // A missing focus object and a focus that presses nothing give the same warning, and the
        // script goes on.
        if (pFocus == nullptr || !pFocus->Press()) Warn({"warning: no button has the keyboard focus\n"});
    }

    void DoPress(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "press NAME");
        RequireRun();
        tt::Node* pNode = m_oApp.Engine().FindNode(v[1]);
        // Only a warning here, whereas "dump node" with an unknown name ends the run.
        if (pNode == nullptr) {
            Warn({"warning: no node named ", v[1], "\n"});
        } else if (!m_oApp.Engine().Press(pNode)) {
            Warn({"warning: ", v[1], " did not take the tap (inactive or covered)\n"});
        }
    }

    // Takes no word count, since the whole rest of the line is the board and ParseBoard judges it.
    void DoSetBoard(const std::string& p_sLine, const std::vector<std::string>& v) {
        GameSceneController& oGame = RequireGame();
        tt::Grid arMap{};
        std::string sError;
        // The trimmed line begins with the command word, so cutting v[0].size() characters leaves
        // the board text. The game's board is replaced only after the whole text has parsed; an
        // error leaves it untouched.
        if (!scenario::ParseBoard(Trim(p_sLine.substr(v[0].size())), arMap, sError)) {
            throw LineError{"set-board: " + sError};
        }
        oGame.SetBoard(arMap);
    }

    void DoMoveType(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "move-type N");
        GameSceneController& oGame = RequireGame();
        const int64_t n = ToInt(v[1], "the move type");
        // Checked while the number still has 64 bits, so the cast below cannot turn a large number
        // into a valid type.
        if (n < 1 || n > 6) throw LineError{"the move type must be 1 to 6"};
        oGame.SetMoveType(static_cast<int32_t>(n));
    }

    void DoPlayHint(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 0, 0, "play-hint");
        // RequireGame runs first, so without a game scene the line fails before any pair is looked
        // for.
        PlayHintPair(RequireGame());
    }

    void DoAutoplay(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 2, "autoplay MAXSECONDS [THINK]");
        // Called for its check alone: without a running game scene the line fails here rather than
        // stepping frames to the time limit.
        RequireGame();
        const int64_t nFrames = FramesFor(ToNumber(v[1], "the time limit"), "the time limit");
        const double dThink = v.size() > 2 ? ToNumber(v[2], "the thinking time") : 0.0;
        if (dThink < 0.0 || dThink > 60.0) throw LineError{"the thinking time must be 0 to 60 seconds"};
        Autoplayer oPlayer(dThink);
        // Before each frame Advance asks Finished, then lets the player act, then steps. The
        // result is dropped on purpose: a game still going at the limit is no error, so a script
        // that must know the end has to follow with "until-state" or "dump game".
        Advance(nFrames, &Autoplayer::Finished, [&]() { oPlayer.BeforeFrame(m_fDelta); });
    }

    void DoTapUi(const std::string&, const std::vector<std::string>& v) {
        Arity(v, 1, 1, "tap-ui PATH");
        RequireRun();
        // UiNode throws for a bad path and never returns null, so the node's name can be used in
        // the warning.
        tt::Node* pNode = UiNode(v[1]);
        if (!m_oApp.Engine().Press(pNode)) {
            Warn({"warning: ui node ", v[1], " (", pNode->Name(), ") did not take the tap (inactive or covered)\n"});
        }
    }

    void DoType(const std::string&, const std::vector<std::string>&) {
        RequireRun();
        // The rest of the line after "type" and one space, exactly: spaces count.
        const size_t nAt = m_sRawLine.find("type");
        // The first word of the line is "type", so the first match is the command itself, with
        // only white space before it; 4 is its length. From "  type a b " the match is at 2, the
        // cut leaves " a b ", and the text typed is "a b " with its last space.
        std::string sText = m_sRawLine.substr(nAt + 4);
        // Removes the one separator and no more. Since the raw line is used, what would pass for a
        // comment elsewhere is typed as text.
        if (!sText.empty() && (sText[0] == ' ' || sText[0] == '\t')) sText.erase(0, 1);
        FocusedField().Type(sText);
    }

    void DoScreenshot(const std::string&, const std::vector<std::string>& v) {
        static constexpr const char* USAGE = "screenshot FILE [WIDTH HEIGHT]";
        Arity(v, 1, 3, USAGE);
        // Arity lets 1 to 3 arguments through, but two of them (three words) would be a width
        // without a height.
        if (v.size() == 3) throw LineError{std::string("usage: ") + USAGE};
        int nWidth = SCREENSHOT_WIDTH, nHeight = SCREENSHOT_HEIGHT;
        if (v.size() == 4) {
            const int64_t w = ToInt(v[2], "the width"), h = ToInt(v[3], "the height");
            // Tested before the casts to int, so an oversized number is refused instead of being
            // cut down to a plausible size.
            if (w < 1 || w > SCREENSHOT_MAX_SIDE || h < 1 || h > SCREENSHOT_MAX_SIDE) {
                throw LineError{"the width and height must be 1 to " + std::to_string(SCREENSHOT_MAX_SIDE) +
                                " pixels"};
            }
            nWidth = static_cast<int>(w);
            nHeight = static_cast<int>(h);
        }
        RequireRun();
        std::string sError;
        if (!SaveScreenshot(m_oApp.Engine(), v[1], nWidth, nHeight, sError)) {
            // The line itself was valid, so a picture that cannot be made or written gives status
            // 1, not 2.
            throw WaitFailed{"screenshot failed: " + sError};
        }
    }

    // "ads KEY VALUE": what the scripted advertising services have, and how the showing in
    // progress ends; "ads random N" forces the advert controller's next draw.
    void Ads(const std::vector<std::string>& v) {
        // Asked here because v[1] is read next; the exact word count depends on the key and is
        // checked in each branch.
        if (v.size() < 2) {
            throw LineError{"usage: ads interstitial|reward|fallback|placement|random|request|finish VALUE"};
        }
        const std::string& sKey = v[1];
        // Turns one of two words into true or false. Any other word is an error, so a typing
        // mistake is not taken for the negative choice.
        auto fnChoice = [&](const std::string& p_sValue, const char* p_sYes, const char* p_sNo,
                            const std::string& p_sUsage) {
            if (p_sValue == p_sYes) return true;
            if (p_sValue == p_sNo) return false;
            throw LineError{"usage: " + p_sUsage};
        };
        // Reached only after a branch has checked its words, so mistakes in the line are reported
        // first. The keys "random" and "request" do not use it: they go to the advert controller
        // and work without the scripted services.
        auto fnScripted = [&]() -> tt::ScriptedAds& {
            tt::ScriptedAds* pAds = m_oApp.ScriptedAds();
            if (pAds == nullptr) {
                throw LineError{"'ads " + sKey +
                                "' drives the scripted adverts: run the scenario without --ads"};
            }
            return *pAds;
        };
        if (sKey == "interstitial") {
            Arity(v, 2, 2, "ads interstitial loaded|unloaded");
            const bool b = fnChoice(v[2], "loaded", "unloaded", "ads interstitial loaded|unloaded");
            fnScripted().SetInterstitialLoaded(b);
        } else if (sKey == "reward") {
            Arity(v, 2, 2, "ads reward loaded|unloaded");
            const bool b = fnChoice(v[2], "loaded", "unloaded", "ads reward loaded|unloaded");
            fnScripted().SetRewardLoaded(b);
        } else if (sKey == "fallback") {
            Arity(v, 2, 2, "ads fallback supported|unsupported");
            const bool b = fnChoice(v[2], "supported", "unsupported", "ads fallback supported|unsupported");
            fnScripted().SetFallbackSupported(b);
        } else if (sKey == "placement") {
            Arity(v, 3, 3, "ads placement NAME ready|unready");
            const bool b = fnChoice(v[3], "ready", "unready", "ads placement NAME ready|unready");
            fnScripted().SetPlacementReady(v[2], b);
        } else if (sKey == "random") {
            Arity(v, 2, 2, "ads random N");
            // Needed by "random" and "request" only, because they use the running advert
            // controller. The other keys set up the scripted services and may stand before
            // "start".
            RequireRun();
            const int64_t n = ToInt(v[2], "the draw");
            // The range is that of the controller's draw as this command offers it; it is checked
            // before the cast to 32 bits.
            if (n < 0 || n > 2) throw LineError{"the draw must be 0, 1 or 2"};
            AdsController::Instance()->ForceNextDraw(static_cast<int32_t>(n));
        } else if (sKey == "request") {
            Arity(v, 2, 2, "ads request ads|reward");
            RequireRun();
            AdsController& oAds = *AdsController::Instance();
            if (v[2] == "ads") {
                oAds.ShowAds();
            } else if (v[2] == "reward") {
                // As a shop's watch button asks, with a listener of no scene: only the
                // advert wait restarts when the outcome comes.
                oAds.OnVideoFinished = AdsController::SceneListener(tt::Handle<ScenarioListener>(),
                                                                    &ScenarioListener::OnVideoFinished);
                oAds.ShowAdsReward();
            } else {
                throw LineError{"usage: ads request ads|reward"};
            }
        } else if (sKey == "finish") {
            Arity(v, 2, 2, "ads finish rewarded|closed|failed|skipped|finished");
            tt::ScriptedAds::Outcome eOutcome{};
            if (!tt::ScriptedAds::ParseOutcome(v[2], eOutcome)) {
                throw LineError{"usage: ads finish rewarded|closed|failed|skipped|finished"};
            }
            tt::ScriptedAds& oAds = fnScripted();
            // Taken before Finish so that the warning can name the showing as it stood. When
            // Finish refuses, an empty value means that no advert was up, and a filled one that
            // this showing cannot end with the given outcome.
            const auto oShowing = oAds.CurrentShowing();
            if (!oAds.Finish(eOutcome)) {
                if (!oShowing) {
                    Warn({"warning: no advert is showing\n"});
                } else {
                    Warn({"warning: the showing of ", oShowing->m_sWhat, " cannot end as ", v[2], "\n"});
                }
            }
        } else {
            throw LineError{"unknown ads setting '" + sKey +
                            "' (interstitial, reward, fallback, placement, random, request, finish)"};
        }
    }

    // Advances at most p_nFrames frames (FramesFor: frames of zero length never reach a
    // time limit, so they go by count) until the condition holds; p_fnBefore runs before
    // each frame. True when the condition was met.
    bool Advance(int64_t p_nFrames, const std::function<bool()>& p_fnDone,
                 const std::function<void()>& p_fnBefore = {}) {
        // The condition is tested before each frame and once more after the last. With a limit of
        // 3, a condition that the third frame makes true still counts as met; with a limit of 0 no
        // frame runs and only the last test decides. p_fnBefore is not called once the condition
        // holds. Frame may throw out of the loop when the budget is spent.
        for (int64_t i = 0; i < p_nFrames; ++i) {
            if (p_fnDone()) return true;
            if (p_fnBefore) p_fnBefore();
            Frame();
        }
        return p_fnDone();
    }

    static bool IsStateName(const std::string& p_sName) {
        // Walks the enum by number, so GENERATE and END_GAME have to stay its first and last
        // values; a state outside them would be refused by "until-state".
        for (int i = GameSceneController::GENERATE; i <= GameSceneController::END_GAME; ++i) {
            if (p_sName == GameSceneController::StateName(static_cast<GameSceneController::STATE>(i)))
                return true;
        }
        return false;
    }

    static std::string ErrorJson(const std::string& p_sMessage) {
        JsonWriter oJson;
        oJson.BeginObject().Key("error").String(p_sMessage).EndObject();
        return oJson.Text();
    }

    void Dump(const std::vector<std::string>& v) {
        // The text is complete before anything is written, so an error thrown by DumpText leaves
        // no half object on stdout.
        const std::string sText = DumpText(v) + "\n";
        std::fwrite(sText.data(), 1, sText.size(), stdout);
        // Flushed after each object so that a program reading the pipe gets it at once, and so
        // that it is not held back behind warnings, which go to stderr.
        std::fflush(stdout);
    }

    // Builds the JSON object for one kind of dump, without a line end. The kinds "store", "ads",
    // "records" and "language" work before "start"; the others ask for a running application or
    // game first. The writer is local, so a throw drops whatever it holds.
    std::string DumpText(const std::vector<std::string>& v) {
        const std::string& sWhat = v[1];
        JsonWriter oJson;
        if (sWhat == "store") {
            if (v.size() != 2) throw LineError{"usage: dump store"};
            oJson.BeginObject().Key("store").BeginObject();
            for (const auto& [sKey, oValue] : m_oApp.Store().Entries()) {
                oJson.Key(sKey);
                // An entry is either a 32-bit integer or a text, and its JSON type shows which. A
                // third type in the variant would make the std::get below throw
                // std::bad_variant_access, which neither Run nor DumpLine catches.
                if (const int32_t* pInt = std::get_if<int32_t>(&oValue)) {
                    oJson.Int(*pInt);
                } else {
                    oJson.String(std::get<std::string>(oValue));
                }
            }
            oJson.EndObject().EndObject();
        } else if (sWhat == "game") {
            if (v.size() != 2) throw LineError{"usage: dump game"};
            DumpGame(RequireGame(), oJson);
        } else if (sWhat == "scene") {
            if (v.size() != 2) throw LineError{"usage: dump scene"};
            RequireRun();
            DumpScene(m_oApp.Engine(), oJson);
        } else if (sWhat == "ads") {
            if (v.size() != 2) throw LineError{"usage: dump ads"};
            DumpAds(oJson);
        } else if (sWhat == "missions") {
            if (v.size() != 2) throw LineError{"usage: dump missions"};
            RequireRun();
            DumpMissions(oJson);
        } else if (sWhat == "records") {
            if (v.size() != 2) throw LineError{"usage: dump records"};
            // Read from the store, not from a running game, so it shows what has been saved so
            // far.
            DumpRecords(PlayerRecords::Load(m_oApp.Store()), oJson);
        } else if (sWhat == "language") {
            if (v.size() != 2) throw LineError{"usage: dump language"};
            const int32_t nLanguage = Texts::Language();
            oJson.BeginObject().Key("language").Int(nLanguage);
            oJson.Key("code").String(Texts::Get(Txt::LANGUAGE_CODE, nLanguage)).EndObject();
        } else if (sWhat == "focus") {
            if (v.size() != 2) throw LineError{"usage: dump focus"};
            RequireRun();
            const tt::KeyboardFocus* pFocus = tt::KeyboardFocus::Instance();
            // Both "no focus object" and "nothing focused" end up as null in the output.
            const tt::Node* pFocused = pFocus != nullptr ? pFocus->Focused() : nullptr;
            oJson.BeginObject().Key("focus");
            if (pFocused != nullptr) {
                oJson.String(pFocused->Name());
            } else {
                oJson.Null();
            }
            oJson.EndObject();
        } else if (sWhat == "ui") {
            if (v.size() != 3) throw LineError{"usage: dump ui PATH"};
            RequireRun();
            DumpNode(*UiNode(v[2]), oJson);
        } else if (sWhat == "node") {
            if (v.size() != 3) throw LineError{"usage: dump node NAME"};
            RequireRun();
            tt::Node* pNode = m_oApp.Engine().FindNode(v[2]);
            // A node can come and go while the game runs, so its absence counts as a failed check
            // with status 1. A "ui" path that leads nowhere is a line error with status 2.
            if (pNode == nullptr) throw WaitFailed{"no node named " + v[2]};
            DumpNode(*pNode, oJson);
        } else {
            throw LineError{
                "dump what? store, game, scene, ads, missions, records, focus, language, node NAME or ui PATH"};
        }
        return oJson.Text();
    }

    // The running scene's root panel: the menu's or the game's.
    tt::Node& RootPanel() const {
        // The menu is asked first. A controller whose panel is empty does not end the search: the
        // game's panel is still tried before the error.
        if (MenuSceneController* pMenu = MenuSceneController::Instance()) {
            if (tt::Node* p = pMenu->g_UIRootPanel.Get()) return *p;
        }
        if (GameSceneController* pGame = GameSceneController::Instance()) {
            if (tt::Node* p = pGame->g_UIRootPanel.Get()) return *p;
        }
        throw LineError{"the running scene (" + m_oApp.Engine().ActiveSceneName() + ") has no root panel"};
    }
    // The node at PATH under the root panel: 0-based child positions joined by "/" ("4/5/1").
    tt::Node* UiNode(const std::string& p_sPath) const {
        // Walks down one path part at a time. For "4/5/1" the parts start at 0, 2 and 4; the last
        // finds no further "/" and returns its node. The result is never null, since a missing
        // child throws.
        tt::Node* pNode = &RootPanel();
        std::string sWalked;
        size_t nStart = 0;
        while (true) {
            const size_t nEnd = p_sPath.find('/', nStart);
            // When no "/" is left, nEnd is npos, and npos as the length means the rest of the
            // string; subtracting nStart from it is avoided.
            const std::string sPart =
                p_sPath.substr(nStart, nEnd == std::string::npos ? nEnd : nEnd - nStart);
            // An empty part covers an empty path, a leading or trailing "/" and "//". Allowing
            // digits only, and at most six, keeps std::stoul from throwing or meeting a sign: the
            // largest position is 999999.
            if (sPart.empty() || sPart.find_first_not_of("0123456789") != std::string::npos ||
                sPart.size() > 6) {
                throw LineError{"not a ui path (child positions joined by '/'): '" + p_sPath + "'"};
            }
            const size_t nChild = static_cast<size_t>(std::stoul(sPart));
            tt::Node* pChild = pNode->Child(nChild);
            if (pChild == nullptr) {
                // Names the last node that was reached, so that the wrong step can be seen: for
                // "4/9", where node 4 has 3 children, the text says that 4 has 3 children.
                throw LineError{"no ui node " + p_sPath + ": " +
                                (sWalked.empty() ? "the root panel" : sWalked) + " (" + pNode->Name() +
                                ") has " + std::to_string(pNode->ChildCount()) + " children"};
            }
            pNode = pChild;
            sWalked += (sWalked.empty() ? "" : "/") + sPart;
            if (nEnd == std::string::npos) return pNode;
            nStart = nEnd + 1;
        }
    }
    // The text field being typed into.
    tt::TextInput& FocusedField() const {
        // The walk goes over all nodes and cannot be left early, so the null test in the callback
        // is what keeps the first match. A field that has the focus but is not active does not
        // count.
        tt::TextInput* pFound = nullptr;
        m_oApp.Engine().ForEachNode([&](tt::Node& n) {
            auto* p = n.GetComponent<tt::TextInput>();
            if (pFound == nullptr && p != nullptr && p->Focused() && n.ActiveInHierarchy()) pFound = p;
        });
        if (pFound == nullptr) throw LineError{"no text field is being typed into (tap one first)"};
        return *pFound;
    }

    // Writes a tile as [x, y]. A missing tile becomes null, which keeps its place in a pair.
    static void DumpCell(JsonWriter& p_oJson, const TileController* p_pTile) {
        if (p_pTile == nullptr) {
            p_oJson.Null();
            return;
        }
        p_oJson.BeginArray().Int(p_pTile->g_nPositionX).Int(p_pTile->g_nPositionY).EndArray();
    }

    // Writes the state of the running game as one object. Parts that do not apply are written as
    // null instead of being left out, so that a reader finds the same keys each time.
    static void DumpGame(GameSceneController& g, JsonWriter& j) {
        const int32_t nKinds = g.KindsInPlay();
        PlayerRole& oPlayer = *PlayerRole::Instance();
        j.BeginObject();
        j.Key("state").String(GameSceneController::StateName(g.State()));
        j.Key("mode").Int(g.BoardState().m_GameMode);
        j.Key("level").Int(g.BoardState().m_CurrentLevel);
        j.Key("quest").Int(g.BoardState().m_CurrentQuest);
        j.Key("moveType").Int(g.BoardState().moveType);
        j.Key("kinds").Int(nKinds);
        j.Key("score").Int(g.Combo().m_nScore);
        j.Key("combo").Int(g.Combo().m_nCombo);
        j.Key("maxCombo").Int(g.Combo().m_nMaxCombo);
        j.Key("timeLeft").Number(g.Clock().m_fTimeLeft);
        j.Key("timeOfTheGame").Number(g.Clock().m_fTimeOfTheGame);
        j.Key("timerClock").Number(g.Clock().m_fTimeTimerMode);
        j.Key("hints").Int(oPlayer.GetHint());
        j.Key("shuffles").Int(oPlayer.GetShuffle());
        j.Key("map").BeginArray();
        // The outer array follows the first index of m_arMap, the inner one the second.
        for (const auto& arColumn : g.BoardState().m_arMap) {
            j.BeginArray();
            for (int32_t n : arColumn)
                j.Int(n);
            j.EndArray();
        }
        j.EndArray();
        j.Key("tiles").BeginArray();
        // Each tile is [x, y, value]. This list comes from the tile objects and "map" from the
        // stored board, so comparing them shows whether the two agree.
        for (const TileController* pTile : g.LiveTiles()) {
            j.BeginArray().Int(pTile->g_nPositionX).Int(pTile->g_nPositionY).Int(pTile->g_nValue).EndArray();
        }
        j.EndArray();
        j.Key("hint");
        // A pair whose tiles are going (shrinking away after a match) is no hint any more.
        const TileController* pFirstHint = g.FirstHintTile();
        const TileController* pSecondHint = g.SecondHintTile();
        if (pFirstHint != nullptr && pSecondHint != nullptr && !pFirstHint->IsRemoved() &&
            !pSecondHint->IsRemoved()) {
            j.BeginArray();
            DumpCell(j, g.FirstHintTile());
            DumpCell(j, g.SecondHintTile());
            j.EndArray();
        } else {
            j.Null();
        }
        j.Key("selected");
        // One tile is enough to write the pair: with only the first one selected the result is
        // [[x,y],null].
        if (g.FirstTile() != nullptr || g.SecondTile() != nullptr) {
            j.BeginArray();
            DumpCell(j, g.FirstTile());
            DumpCell(j, g.SecondTile());
            j.EndArray();
        } else {
            j.Null();
        }
        j.Key("line").BeginArray();
        // The three segments keep their places; one that is not there is null, so index 2 is the
        // third segment in any case.
        for (int i = 0; i < 3; ++i) {
            const tt::Node* pSegment = g.LineSegment(i);
            if (pSegment == nullptr) {
                j.Null();
                continue;
            }
            j.BeginObject();
            j.Key("position")
                .BeginArray()
                .Number(pSegment->Position().x)
                .Number(pSegment->Position().y)
                .EndArray();
            j.Key("size").BeginArray().Number(pSegment->Size().x).Number(pSegment->Size().y).EndArray();
            j.Key("rotation").Number(pSegment->Rotation());
            j.EndObject();
        }
        j.EndArray();
        j.Key("ableToShuffle").Bool(g.BoardState().ableToShuffle);
        j.Key("endless");
        // These values are written in Endless mode only; in the other modes the key holds null.
        if (g.BoardState().m_GameMode == Constants::ENDLESS_MODE) {
            DumpEndless(g, j);
        } else {
            j.Null();
        }
        j.Key("overlays").BeginArray();
        for (const std::string& sName : g.OpenCovers())
            j.String(sName);
        j.EndArray();
        j.Key("transitions").BeginArray();
        for (const std::string& sChange : g.Transitions())
            j.String(sChange);
        j.EndArray();
        j.Key("boardHidden").Bool(g.BoardHidden());
        j.EndObject();
    }

    static void DumpEndless(const GameSceneController& g, JsonWriter& j) {
        j.BeginObject();
        j.Key("factor").Int(g.Clock().m_Factor);
        j.Key("totalTime").Number(g.Clock().m_TotalTime);
        j.Key("kindsInPlay").Int(g.KindsInPlay());
        j.Key("waitAddItem").Number(g.EndlessState().m_TimeWaitAddItem);
        j.Key("timeAddItem").Number(g.EndlessState().m_TimeAddItem);
        j.Key("acceleration").Int(g.EndlessState().acceleration);
        j.Key("markers").BeginArray();
        // Each marker is [x, y, value, time], with the time as a fraction-bearing number and the
        // rest as integers.
        for (const AddTileController* pMarker : g.ActiveMarkers()) {
            j.BeginArray()
                .Int(pMarker->g_PosX)
                .Int(pMarker->g_PosY)
                .Int(pMarker->g_nValue)
                .Number(pMarker->m_fTime);
            j.EndArray();
        }
        j.EndArray();
        j.Key("challenge");
        // No challenge gives null, so a reader must test for it before asking for its fields.
        if (const NewElementController* pChallenge = g.Challenge()) {
            j.BeginObject();
            j.Key("status").Int(pChallenge->status);
            j.Key("value").Int(pChallenge->g_nValue);
            j.Key("made").Int(pChallenge->m_ValueMission);
            j.Key("needed").Int(pChallenge->m_MaxValueMission);
            j.Key("timeLeft").Number(pChallenge->m_fTime);
            j.Key("wait").Number(pChallenge->m_fTimeWait);
            j.EndObject();
        } else {
            j.Null();
        }
        j.EndObject();
    }

    static void DumpMissions(JsonWriter& j) {
        // Takes for granted that the manager exists; DumpText calls RequireRun before coming here.
        const MissionManager& oMissions = *MissionManager::Instance();
        j.BeginObject();
        j.Key("missions").BeginArray();
        for (const MissionItem& oItem : oMissions.GetListDailyMissions()) {
            // Each mission is [id, current value, maximum value, status].
            j.BeginArray().Int(oItem.g_Id).Int(oItem.g_CurValue).Int(oItem.g_MaxValue).Int(oItem.g_Status);
            j.EndArray();
        }
        j.EndArray();
        j.Key("prizes").Int(oMissions.GetNumberRecievedPrize());
        j.Key("day").String(oMissions.GetDay());
        j.EndObject();
    }

    static void DumpRecords(const PlayerRecords& p_oRecords, JsonWriter& j) {
        j.BeginObject().Key("records").BeginObject();
        // Each mode from FIRST_MODE to LAST_MODE gets its key, with an empty array when it has no
        // records.
        for (int32_t nMode = PlayerRecords::FIRST_MODE; nMode <= PlayerRecords::LAST_MODE; ++nMode) {
            j.Key(PlayerRecords::ModeName(nMode)).BeginArray();
            for (const GameRecord& o : p_oRecords.Of(nMode)) {
                char sDate[16];
                // The date is one number whose last two digits are the day and the two before them
                // the month: 12345678 splits into 1234, 56 and 78 and is written "1234-56-78".
                // That is 10 characters and the closing zero, within the 16 of the buffer.
                std::snprintf(sDate, sizeof sDate, "%04d-%02d-%02d", o.m_nDate / 10000, o.m_nDate / 100 % 100,
                              o.m_nDate % 100);
                j.BeginObject();
                j.Key("score").Int(o.m_nScore);
                j.Key("timeMs").Int(o.m_nTimeMs);
                j.Key("level").Int(o.m_nLevel);
                j.Key("helps").Int(o.m_nHelps);
                j.Key("date").String(sDate);
                j.EndObject();
            }
            j.EndArray();
        }
        j.EndObject().EndObject();
    }

    static void DumpScene(const tt::Engine& p_oEngine, JsonWriter& j) {
        j.BeginObject();
        j.Key("scene").String(p_oEngine.ActiveSceneName());
        const SceneController* pScenes = SceneController::Instance();
        // Without a scene controller the fade is reported as 0.
        j.Key("fadeAlpha").Number(pScenes != nullptr ? pScenes->FadeAlpha() : 0.0);
        j.Key("frame").Int(static_cast<int64_t>(p_oEngine.FrameCount()));
        j.Key("music").BeginObject();
        if (const SettingManager* pSound = SettingManager::Instance()) {
            j.Key("clip").String(pSound->MusicClipName());
            j.Key("volume").Number(pSound->MusicVolume());
            j.Key("muted").Bool(pSound->MusicMuted());
        } else {
            // With no sound manager the object keeps its three keys and reads as silence: no clip,
            // volume 0, muted.
            j.Key("clip").String("");
            j.Key("volume").Number(0);
            j.Key("muted").Bool(true);
        }
        j.EndObject();
        j.EndObject();
    }

    static void DumpAds(JsonWriter& j) {
        // Exists is asked before Instance, because this dump is allowed before "start", when there
        // may be no controller. The null pointer then gives no showing, 0 requests and an empty
        // list.
        const AdsController* pAds = AdsController::Exists() ? AdsController::Instance() : nullptr;
        j.BeginObject();
        j.Key("showing");
        if (pAds != nullptr && pAds->CurrentShowing()) {
            j.BeginObject();
            j.Key("service").String(pAds->CurrentShowing()->m_sService);
            j.Key("what").String(pAds->CurrentShowing()->m_sWhat);
            j.EndObject();
        } else {
            j.Null();
        }
        j.Key("requests").Int(pAds != nullptr ? pAds->Requests() : 0);
        j.Key("delivered").BeginArray();
        if (pAds != nullptr) {
            for (VIDEO_TYPE eType : pAds->Delivered())
                j.String(VideoTypeName(eType));
        }
        j.EndArray();
        // Comes from AdvertWait and not from the controller, so it is written whether or not there
        // is one.
        j.Key("wait").Number(AdvertWait::Seconds());
        j.EndObject();
    }

    static void DumpNode(const tt::Node& n, JsonWriter& j) {
        j.BeginObject();
        j.Key("name").String(n.Name());
        j.Key("active").Bool(n.ActiveInHierarchy());
        j.Key("activeSelf").Bool(n.ActiveSelf());
        j.Key("position").BeginArray().Number(n.Position().x).Number(n.Position().y).EndArray();
        j.Key("size").BeginArray().Number(n.Size().x).Number(n.Size().y).EndArray();
        j.Key("rotation").Number(n.Rotation());
        j.Key("scale").BeginArray().Number(n.Scale().x).Number(n.Scale().y).Number(n.Scale().z).EndArray();
        // The keys "text", "sprite" and "fill" depend on the node's components and are left out
        // when the component is missing, so a reader must not count on them. The other keys are
        // written for any node.
        if (const auto* pLabel = n.GetComponent<tt::Label>()) j.Key("text").String(pLabel->Text());
        if (const auto* pSprite = n.GetComponent<tt::Sprite>()) j.Key("sprite").String(pSprite->SpriteName());
        if (const auto* pFill = n.GetComponent<tt::FilledImage>()) {
            j.Key("sprite").String(pFill->SpriteName());
            j.Key("fill").Number(pFill->Fill());
        }
        j.Key("alpha").Number(n.Alpha());
        j.EndObject();
    }

    // Not owned: the application must outlive the runner, and changes made by a script stay in it
    // afterwards.
    App& m_oApp;
    // Set by Run for each line that is not empty, and read by DoType.
    std::string m_sRawLine;  // the line being run, as written
    // Counted down by Frame; negative means no bound and is left as it is.
    int64_t m_nFramesLeft;
    bool m_bStarted;
    // Seconds per frame, 1/60 until a "dt" line changes it. Frame steps with it and FramesFor
    // divides time by it, so both go by the same value.
    float m_fDelta = 1.0f / 60.0f;
};

}  // namespace

// Reads the whole file before running anything. A file that cannot be read gives status 2, the
// same as a faulty line, and the application is left untouched.
int RunScenario(const std::string& p_sPath, App& p_oApp) {
    std::string sScript;
    std::string sError;
    if (!scenario::ReadScriptFile(p_sPath, sScript, sError)) {
        Warn({"twoturn: cannot read scenario file '", p_sPath, "': ", sError, "\n"});
        return 2;
    }
    return RunScenarioText(sScript, p_oApp);
}

// Each call makes its own runner, so the frame time and the started flag begin afresh: the script
// needs a "start" line even if an earlier script used the same application.
int RunScenarioText(std::string_view p_sScript, App& p_oApp, int64_t p_nMaxFrames) {
    ScenarioRunner oRunner(p_oApp, p_nMaxFrames);
    return oRunner.Run(p_sScript);
}

std::string DumpRunning(App& p_oApp, const std::string& p_sWhat) {
    // -1 leaves the frames unbounded and true marks the application as running, so the dumps that
    // call RequireRun work without a "start" line. A dump steps no frame, and the text comes back
    // without the line end that the script command adds.
    ScenarioRunner oRunner(p_oApp, -1, true);
    return oRunner.DumpLine(p_sWhat);
}
