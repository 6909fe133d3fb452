#pragma once
// An animated picture (GIF or any format with frames that the image readers
// know), played frame by frame on the window's timer with each frame's own
// delay. Stopped, it shows its first frame. Transparent pixels show the
// background colour.
#include "win32/afxwin.h"

#include <cstdint>
#include <vector>

class CGifAnimation : public CWnd {
    DECLARE_DYNAMIC(CGifAnimation)

public:
    CGifAnimation();
    ~CGifAnimation() override;

    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Reads every frame; FALSE (and the old picture kept) when the file or
    // data is not a picture.
    BOOL Load(LPCSTR path);
    BOOL LoadFromMemory(const void* data, size_t size);
    void SetBkColor(COLORREF colour);

    void Play();
    void Stop();
    BOOL IsPlaying() const { return m_bPlaying; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    // Size of the picture (of its first frame); 0 x 0 when none is loaded.
    CSize GetSize() const {
        return m_frames.empty() ? CSize(0, 0) : CSize(m_frames.front().width, m_frames.front().height);
    }
    int GetCurrentFrame() const { return m_nFrame; }
    // Delay of a frame in milliseconds (at least 20).
    int GetFrameDelay(int frame) const;
    // Shows the next frame (what the timer does).
    void NextFrame();
    // Colour of a pixel of the current frame over the background.
    COLORREF GetFramePixel(int x, int y) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Frame {
        int width = 0, height = 0, delay = 100;
        std::vector<uint32_t> argb;   // premultiplied, top row first
    };
    BOOL Take(std::vector<Frame> frames);
    void Arm();

    std::vector<Frame> m_frames;
    int m_nFrame = 0;
    bool m_bPlaying = false;
    COLORREF m_crBack;
};
