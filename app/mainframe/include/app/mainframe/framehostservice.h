#pragma once
// CFrameHostService: the small service object each main frame keeps for what
// is hosted in it. Made empty by the frame (CMainFrame::CreateHostService),
// then given the frame; released with the frame (DestroyHostService).
class CMainFrame;

class CFrameHostService {
public:
    CFrameHostService() = default;
    CFrameHostService(const CFrameHostService&) = delete;
    CFrameHostService& operator=(const CFrameHostService&) = delete;

    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    CMainFrame* GetFrame() const { return m_frame; }

private:
    CMainFrame* m_frame = nullptr;
};
