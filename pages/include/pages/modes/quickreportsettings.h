#pragma once
// What the page view asks of a quick report pane's settings (mode 15) when it
// looks for the pane of kind 8: the kind the pane shows. The quick report's
// settings record implements it (CQuickReportModeData, trade/reports); the
// page view finds it in a pane record by dynamic_cast.
class IQuickReportSettings {
public:
    virtual ~IQuickReportSettings() = default;
    // The report kind the pane shows.
    virtual int GetLayout() const = 0;
};
