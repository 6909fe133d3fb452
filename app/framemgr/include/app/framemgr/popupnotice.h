#pragma once
// The frame manager's pop-up notices: the pop-up window that owns the text
// box in its body and deletes it when the window goes, and where a new one
// is placed. The request record a caller fills before a notice is shown, and
// the notices' item commands, are in app/managers/popuprequest.h.
#include "app/managers/popuprequest.h"
#include "kit/xtppopupcontrol.h"
#include "win32/cstring.h"

#include <memory>
#include <vector>

class CPopupEdit;

// Places a pop-up of size w x h among the pop-ups open: (x, y), when either
// is not -1, becomes its anchor (bottom-right corner), else it keeps its own.
// It goes above the first open pop-up it would overlap, or into the column
// left of it when there is no room above; without room at all it keeps the
// anchor.
void PlacePopup(int w, int h, int x, int y, CXTPPopupControl* popup, const std::vector<CXTPPopupControl*>& open);

// A kit pop-up whose read-only text box lives and dies with its window.
class CNoticePopup : public CXTPPopupControl {
public:
    CNoticePopup();
    ~CNoticePopup() override;
    // Makes the text box at `rc` (in the pop-up) once the pop-up is shown: a
    // multi-line read-only box with a vertical scroll bar, the colour and
    // font given, holding `text`. FALSE without a window.
    BOOL CreateTextBox(const CRect& rc, const CString& text, COLORREF background, const LOGFONT& font);
    CPopupEdit* GetTextBox() const { return m_pTextBox.get(); }
    // The text box goes; the pop-up stays.
    void DeleteTextBox();

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CPopupEdit> m_pTextBox;
};
