/*
 * Pins the fixed numbers, store keys and scene names, and checks how the loading text follows the
 * stored language. The text tests put an in-memory store behind the global services, write a
 * language number to it and read the text back.
 */
#include "levels/Constants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"

// The mode number is written to the store, and the packing check of the level tests compares with
// bare move types 2 to 6, so renumbering a constant would change what those numbers mean.
TEST(ConstantsValues, ModesMoveTypesAndShopKinds) {
    EXPECT_EQ(Constants::CLASSIC_MODE, 1);
    EXPECT_EQ(Constants::TIME_MODE, 2);
    EXPECT_EQ(Constants::ENDLESS_MODE, 3);
    EXPECT_EQ(Constants::TYPE_NORMAL, 1);
    EXPECT_EQ(Constants::TYPE_SPECIAL_TOP, 2);
    EXPECT_EQ(Constants::TYPE_SPECIAL_DOWN, 3);
    EXPECT_EQ(Constants::TYPE_SPECIAL_LEFT, 4);
    EXPECT_EQ(Constants::TYPE_SPECIAL_RIGHT, 5);
    EXPECT_EQ(Constants::TYPE_SPECIAL_RIGHT_AND_LEFT, 6);
    EXPECT_EQ(Constants::SHOP_HINT, 1);
    EXPECT_EQ(Constants::SHOP_SHUFFLE, 2);
}

TEST(ConstantsValues, StoreKeysAndSceneNames) {
    // Keyed by the expected text, so two entries with the same text would collapse into one and
    // leave a constant unchecked.
    const std::map<std::string, const std::string*> mExpected = {
        {"MUSIC", &Constants::MUSIC},
        {"SOUND", &Constants::SOUND},
        {"LANGUAGE", &Constants::LANGUAGE},
        {"qz_game_mode", &Config::GAME_MODE},
        {"qz_hint", &Config::HINT},
        {"qz_shuffle", &Config::SHUFFLE},
        {"qz_tbt", &Config::TIMER_BEST_TIME},
        {"qz_cl", &Config::CLASSIC_LEVEL},
        {"qz_cts", &Config::CLASSIC_TOTAL_SCORE},
        {"qz_cls", &Config::CLASSIC_LEVEL_SCORE},
        {"qz_ebs", &Config::ENDLESS_BEST_SCORE},
        {"qz_nn", &Config::NICK_NAME},
        {"qz_co_la", &Config::COUNT_LAUNCH},
        {"qz_show_rate", &Config::SHOW_RATE},
        {"qz_show_guide_endless", &Config::SHOW_GUIDE_ENDLESS},
        {"IntroScene", &SceneName::INTRO_SCENE},
        {"MenuScene", &SceneName::MENU_SCENE},
        {"GameScene", &SceneName::GAME_SCENE},
    };
    for (const auto& [sText, pMember] : mExpected) {
        EXPECT_EQ(*pMember, sText);
    }
}

namespace {

class LoadingText : public ::testing::Test {
protected:
    // The services are given a pointer to a member of this fixture, so TearDown clears it before
    // the store is destroyed. GoogleTest makes a new fixture object for each test, so no language
    // carries over from one test to the next.
    void SetUp() override { tt::Services::SetStore(&m_oStore); }
    void TearDown() override { tt::Services::SetStore(nullptr); }

    tt::MemoryStore m_oStore;
};

const std::string ENGLISH = "Loading ...";
const std::string VIETNAMESE = "Đang tải ...";

}  // namespace

TEST_F(LoadingText, EnglishWhenNoLanguageIsStored) { EXPECT_EQ(StringValue::LOADING(), ENGLISH); }

TEST_F(LoadingText, FollowsTheStoredLanguage) {
    struct LanguageCase {
        int32_t nLanguage;
        const std::string& sText;
    };
    // Languages without a text of their own read as English.
    const LanguageCase arCases[] = {
        {0, ENGLISH},  {1, VIETNAMESE},      {2, ENGLISH},
        {-1, ENGLISH}, {INT32_MAX, ENGLISH}, {INT32_MIN, ENGLISH},
    };
    for (const LanguageCase& oCase : arCases) {
        m_oStore.SetInt(Constants::LANGUAGE, oCase.nLanguage);
        EXPECT_EQ(StringValue::LOADING(), oCase.sText) << "language " << oCase.nLanguage;
    }
}

// Switches the language back and forth within one test, so a text cached at the first call would
// fail.
TEST_F(LoadingText, IsLookedUpAfreshAtEachCall) {
    m_oStore.SetInt(Constants::LANGUAGE, 1);
    EXPECT_EQ(StringValue::LOADING(), VIETNAMESE);
    m_oStore.DeleteKey(Constants::LANGUAGE);
    EXPECT_EQ(StringValue::LOADING(), ENGLISH);
    m_oStore.SetInt(Constants::LANGUAGE, 1);
    EXPECT_EQ(StringValue::LOADING(), VIETNAMESE);
}
