#pragma once
// The frame manager's pop-up notices: the request record that a caller fills
// before a notice is shown, and the pop-up window that owns the text box in
// its body and deletes it when the window goes.
#include "kit/xtppopupcontrol.h"
#include "win32/cstring.h"

#include <memory>
#include <vector>

class CPopupEdit;

// What a notice shows and how long.
struct CPopupRequest {
    int nAnimation = 2;
    int nShowTime = 15000;   // milliseconds; 0 keeps the notice until closed
    int nAnimateTime = 256;
    int nTransparency = 238;
    // General notice: 0 configuration download, 1 program update, 2 system
    // message, 3 session notice.
    int nKind = 0;
    CString strText;
    CString strTitle;        // the second line or the link text
    CString strExtra;        // system messages: tag and address, comma-separated
    int nCommand = 3069;     // command of the title link
    int nTheme = 2;
};

// Item commands of the notices.
enum : int {
    NOTICE_CMD_LOGIN = 6540,        // the session notice's link: log in
    NOTICE_CMD_OPEN_ADDRESS = 6541,
    NOTICE_CMD_CLOSE = 6542,
    NOTICE_CMD_MESSAGE_CENTRE = 6543,
    NOTICE_CMD_LINK_ICON = 6544,
    NOTICE_CMD_RIGHTS_CLOSE = 26055,
    NOTICE_CMD_UPDATE = 6623,           // the update notice's links by download level
    NOTICE_CMD_UPDATE_RESUME = 6624,
    NOTICE_CMD_UPDATE_INSTALL = 6625,
};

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
