#pragma once
#include <string>

#include "platform/scene/Engine.h"

// Shows a long list a page at a time. Carried by a list node that holds g_goGrid, a grid
// of one column: the rows of the current page are shown, the others are made transparent,
// and the grid is moved up so that the page's first row sits at the grid's place. The
// page buttons and the page label are shared by the lists of one panel: the pager of the
// list on display keeps them up to date (a button with nothing to show is dimmed and
// takes no taps).
class ListPager final : public tt::Component {
public:
    int g_nRowsPerPage = 7;
    tt::Handle<tt::Node> g_goGrid;
    tt::Handle<tt::Node> g_goPageUp;
    tt::Handle<tt::Node> g_goPageDown;
    tt::Handle<tt::Node> g_uiPageLabel;

    void Start() override;
    void Update(float p_fDeltaTime) override;

    // Rows of the grid (its active children), and the first one on display (0-based).
    int RowCount() const;
    int FirstRow() const { return m_nFirst; }
    bool CanPageUp() const { return m_nFirst > 0; }
    bool CanPageDown() const { return m_nFirst + g_nRowsPerPage < RowCount(); }
    void PageUp();
    void PageDown();
    // Turns to the page that holds row p_nRow (0-based).
    void ShowRow(int p_nRow);
    // True when row p_nRow is on the page on display.
    bool IsRowShown(int p_nRow) const;
    // Lays the page out now (the frame step does it too).
    void Apply();

private:
    void SetFirst(int p_nFirst);

    int m_nFirst = 0;
    bool m_bBaseKnown = false;
    tt::Vec2 m_v2GridBase;
};
