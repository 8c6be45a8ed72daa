#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "play/GameSceneController.h"
#include "progress/Singleton.h"
#include "scenes/GameScene.h"

// A headless game scene: a memory store, a seeded random source, a fixed date, and an
// engine that runs only the game scene. Frames are stepped with a fixed time.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        ResetAllSingletons();
        AdvertWait::Reset();
    }
    void TearDown() override {
        m_pEngine.reset();
        ResetAllSingletons();
    }

    // Opens the game scene in a mode (and Classic level) and runs its first frame, which
    // sets the game up and builds the board.
    GameSceneController& StartGame(int32_t p_nMode, int32_t p_nLevel = 1, uint64_t p_nSeed = 1) {
        m_oStore.SetInt(Config::GAME_MODE, p_nMode);
        m_oStore.SetInt(Config::CLASSIC_LEVEL, p_nLevel);
        m_oRandom.Reseed(p_nSeed);
        m_pEngine = std::make_unique<tt::Engine>();
        RegisterGameScene(*m_pEngine);
        m_pEngine->LoadScene(SceneName::GAME_SCENE);
        Step();
        GameSceneController* pGame = GameSceneController::Instance();
        EXPECT_NE(pGame, nullptr);
        return *pGame;
    }

    void Step(int p_nFrames = 1, float p_fDelta = DT) {
        for (int i = 0; i < p_nFrames; ++i)
            m_pEngine->Step(p_fDelta);
    }
    // Frames of the given length until p_fSeconds of frame time have passed.
    void Wait(float p_fSeconds, float p_fDelta = DT) {
        const int n = static_cast<int>(p_fSeconds / p_fDelta + 0.5f);
        Step(n, p_fDelta);
    }

    GameSceneController& Game() { return *GameSceneController::Instance(); }

    // A board from a list of (x, y, kind) tiles, everything else empty.
    struct Cell {
        int x, y, v;
    };
    static tt::Grid Board(const std::vector<Cell>& p_vCells) {
        tt::Grid arMap{};
        for (const Cell& c : p_vCells)
            arMap[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = c.v;
        return arMap;
    }
    // Replaces the board and returns to play, as a fresh position.
    void SetBoard(const std::vector<Cell>& p_vCells, int32_t p_nMoveType = Constants::TYPE_NORMAL) {
        Game().SetBoard(Board(p_vCells));
        Game().SetMoveType(p_nMoveType);
        Game().SetState(GameSceneController::PLAYING);
    }

    // A player's tap on the tile of a cell (through the hit test). False when no tile is
    // there or the tap does not reach it.
    bool Tap(int x, int y) {
        TileController* pTile = Game().TileAt(x, y);
        return pTile != nullptr && m_pEngine->Press(pTile->GetNode());
    }
    bool Press(const std::string& p_sName) { return m_pEngine->Press(m_pEngine->FindNode(p_sName)); }

    // Every live tile stands on a cell holding its kind, and every occupied playable cell
    // has exactly one live tile; the border is empty.
    ::testing::AssertionResult BoardIsConsistent() {
        const tt::Grid& arMap = Game().BoardState().m_arMap;
        int nOccupied = 0;
        for (int x = 0; x < tt::GRID_WIDTH; ++x) {
            for (int y = 0; y < tt::GRID_HEIGHT; ++y) {
                const int v = arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
                const bool bBorder = x == 0 || y == 0 || x == tt::GRID_WIDTH - 1 || y == tt::GRID_HEIGHT - 1;
                if (bBorder && v != 0)
                    return ::testing::AssertionFailure() << "border cell " << x << "," << y;
                if (v != 0) ++nOccupied;
            }
        }
        const auto vTiles = Game().LiveTiles();
        if (static_cast<int>(vTiles.size()) != nOccupied) {
            return ::testing::AssertionFailure()
                   << vTiles.size() << " tiles for " << nOccupied << " occupied cells";
        }
        for (const TileController* pTile : vTiles) {
            const int v =
                arMap[static_cast<size_t>(pTile->g_nPositionX)][static_cast<size_t>(pTile->g_nPositionY)];
            if (v != pTile->g_nValue) {
                return ::testing::AssertionFailure()
                       << "tile at " << pTile->g_nPositionX << "," << pTile->g_nPositionY << " shows "
                       << pTile->g_nValue << " but the cell holds " << v;
            }
            if (Game().TileAt(pTile->g_nPositionX, pTile->g_nPositionY) != pTile) {
                return ::testing::AssertionFailure()
                       << "two tiles on " << pTile->g_nPositionX << "," << pTile->g_nPositionY;
            }
        }
        return ::testing::AssertionSuccess();
    }

    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{1};
    tt::FixedDateSource m_oDate{tt::LocalDate{2026, 12, 23}};
    tt::ServicesScope m_oServices{&m_oStore, &m_oRandom, &m_oDate};
    std::unique_ptr<tt::Engine> m_pEngine;
};
