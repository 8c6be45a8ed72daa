// The set-board grid on any text: a grid that is refused says why; one that is taken is a
// board the game can hold; and the integer matrix under it reads back what it wrote.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/Json.h"
#include "app/ScenarioText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    const std::string sText(fuzz::Text(p_pData, p_nSize));

    std::vector<std::vector<int64_t>> vMatrix;
    std::string sError;
    if (ParseIntMatrix(sText, vMatrix, sError)) {
        FUZZ_CHECK(sError.empty(), sError);
        JsonWriter oJson;
        oJson.BeginArray();
        for (const auto& vColumn : vMatrix) {
            oJson.BeginArray();
            for (int64_t n : vColumn)
                oJson.Int(n);
            oJson.EndArray();
        }
        oJson.EndArray();
        std::vector<std::vector<int64_t>> vAgain;
        FUZZ_CHECK(ParseIntMatrix(oJson.Text(), vAgain, sError) && vAgain == vMatrix,
                   oJson.Text().substr(0, 200));
    } else {
        FUZZ_CHECK(!sError.empty(), "refused without a reason");
    }

    tt::Grid arMap{};
    sError.clear();
    const bool bBoard = scenario::ParseBoard(sText, arMap, sError);
    FUZZ_CHECK(bBoard == sError.empty(), sError);
    if (!bBoard) return 0;
    // Taken: exactly the matrix, 14 columns of 9 cells, values 0-32, the border empty.
    FUZZ_CHECK(vMatrix.size() == static_cast<size_t>(tt::GRID_WIDTH), "columns");
    for (size_t x = 0; x < vMatrix.size(); ++x) {
        FUZZ_CHECK(vMatrix[x].size() == static_cast<size_t>(tt::GRID_HEIGHT), "cells");
        for (size_t y = 0; y < vMatrix[x].size(); ++y) {
            const int32_t n = arMap[x][y];
            FUZZ_CHECK(n == vMatrix[x][y], "the board is not the matrix");
            FUZZ_CHECK(n >= 0 && n <= 32, std::to_string(n));
            const bool bBorder = x == 0 || y == 0 || x + 1 == tt::GRID_WIDTH || y + 1 == tt::GRID_HEIGHT;
            FUZZ_CHECK(!bBorder || n == 0, "a tile on the border");
        }
    }
    return 0;
}
