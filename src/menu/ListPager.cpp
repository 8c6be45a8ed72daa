/*
 * Shows one page of a grid's rows by moving the whole grid and setting each row's alpha; rows are
 * not switched on or off here. Every page turn goes through SetFirst, which clamps the new first
 * row and calls Apply to lay the page out. Apply also runs at the start and on each frame, so rows
 * added or removed by others are picked up without a call. RowCount and Apply skip the same rows,
 * inactive or about to be destroyed, which keeps row numbers and the count in step.
 */
#include "menu/ListPager.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Widgets.h"
#include "texts/Texts.h"

void ListPager::Start() { Apply(); }
void ListPager::Update(float) { Apply(); }

int ListPager::RowCount() const {
    tt::Node* pGrid = g_goGrid.Get();
    if (pGrid == nullptr) return 0;
    int n = 0;
    for (const auto& pRow : pGrid->Children())
        n += pRow->ActiveSelf() && !pRow->IsDestroyScheduled() ? 1 : 0;
    return n;
}

void ListPager::SetFirst(int p_nFirst) {
    const int nPage = std::max(1, g_nRowsPerPage);
    // The last start that still fills a page: 50 rows at 7 a page give 43. A list shorter than a
    // page gives 0.
    const int nLast = std::max(0, RowCount() - nPage);
    m_nFirst = std::clamp(p_nFirst, 0, nLast);
    Apply();
}

void ListPager::PageUp() { SetFirst(m_nFirst - std::max(1, g_nRowsPerPage)); }
void ListPager::PageDown() { SetFirst(m_nFirst + std::max(1, g_nRowsPerPage)); }

void ListPager::ShowRow(int p_nRow) {
    const int nPage = std::max(1, g_nRowsPerPage);
    // Integer division finds the page's start: row 16 at 7 a page gives 14. Row 49 of 50 gives 49,
    // which SetFirst pulls back to 43, still a page holding the row.
    SetFirst(p_nRow < 0 ? 0 : (p_nRow / nPage) * nPage);
}

bool ListPager::IsRowShown(int p_nRow) const {
    return p_nRow >= m_nFirst && p_nRow < m_nFirst + g_nRowsPerPage;
}

void ListPager::Apply() {
    tt::Node* pGrid = g_goGrid.Get();
    if (pGrid == nullptr) return;
    if (!m_bBaseKnown) {
        // Taken once, before the first move. Reading it again later would add the page offset to
        // itself on every frame.
        m_v2GridBase = pGrid->Position();
        m_bBaseKnown = true;
    }
    // Rows may have gone since the page was chosen (a list built anew).
    const int nPage = std::max(1, g_nRowsPerPage);
    const int nCount = RowCount();
    m_nFirst = std::clamp(m_nFirst, 0, std::max(0, nCount - nPage));
    float fRowHeight = 0.0f;
    if (auto* pLayout = pGrid->GetComponent<tt::GridLayout>()) {
        pLayout->Reposition();
        fRowHeight = pLayout->CellSize().y;
    }
    pGrid->SetPosition({m_v2GridBase.x, m_v2GridBase.y + fRowHeight * static_cast<float>(m_nFirst)});
    int nRow = 0;
    for (const auto& pRow : pGrid->Children()) {
        if (!pRow->ActiveSelf() || pRow->IsDestroyScheduled()) continue;
        const float fAlpha = IsRowShown(nRow) ? 1.0f : 0.0f;
        if (pRow->Alpha() != fAlpha) pRow->SetAlpha(fAlpha);
        ++nRow;
    }

    // The panel's page controls follow the list on display.
    if (GetNode() == nullptr || !GetNode()->ActiveInHierarchy()) return;
    auto fnButton = [](tt::Node* p_pButton, bool p_bEnabled) {
        if (p_pButton == nullptr) return;
        if (auto* pButton = p_pButton->GetComponent<tt::Button>()) pButton->SetInteractable(p_bEnabled);
        const float fAlpha = p_bEnabled ? 1.0f : 0.35f;
        if (p_pButton->Alpha() != fAlpha) p_pButton->SetAlpha(fAlpha);
    };
    fnButton(g_goPageUp.Get(), CanPageUp());
    fnButton(g_goPageDown.Get(), CanPageDown());
    if (tt::Node* pLabelNode = g_uiPageLabel.Get()) {
        if (auto* pLabel = pLabelNode->GetComponent<tt::Label>()) {
            if (nCount == 0) {
                pLabel->SetText("");
            } else {
                // Kept on the label (which follows a change of language), and written again
                // only when the page shown changes.
                const Phrase oText(Txt::PAGE_OF, m_nFirst + 1, std::min(nCount, m_nFirst + nPage), nCount);
                if (!pLabel->HasTextSource() || pLabel->Text() != oText.Text()) ShowPhrase(*pLabel, oText);
            }
        }
    }
}
