#pragma once
// What the option strategy views ask of the frame manager: the one store of
// the strategies the user entered, and the list of tracking views that read
// it again after a change.
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices) and is null whenever that is.
#include "common/frame/framemgrservices.h"

class CStrategyHistory;
class CViewStrategyTrack;

class IStrategyServices {
public:
    // The strategies' store (made with the frame manager, saved and gone
    // with its window); null after that.
    virtual CStrategyHistory* GetStrategyHistory() const = 0;
    // Each tracking view joins when it is made and leaves when it goes; after
    // a change of the history every one of them reloads its tree.
    virtual void AddStrategyTrackView(CViewStrategyTrack* pView) = 0;
    virtual void RemoveStrategyTrackView(CViewStrategyTrack* pView) = 0;
    virtual void NotifyStrategyTrackViews() = 0;

protected:
    ~IStrategyServices() = default;
};

inline IStrategyServices* GetStrategyServices() { return dynamic_cast<IStrategyServices*>(GetFrameMgrServices()); }
