// Pages side by side that the player turns with a swipe.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

// Every page takes the view's size. A release after a drag of more than a quarter page, or a
// quick flick, turns to the neighbouring page in that direction; anything less springs back.
// TURNING fires once the scroll to a different page has ended (a swipe or scrollToPage), with
// getCurrentPageIndex() already the new page; setCurrentPageIndex() moves quietly.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageViewCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float TURN_DISTANCE_RATIO = 0.25f;  // of the page width
    static constexpr float TURN_SPEED = 300.0f;          // points/s of a flick that turns anyway
    static constexpr float SCROLL_TIME = 0.3f;           // seconds of a page turn

    static PageView* create();
    bool init() override;

    // --- pages
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);  // out of range: at the end
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return _pages; }
    int getPageCount() const { return static_cast<int>(_pages.size()); }
    Widget* getPage(int index) const;  // null outside the range

    // --- turning; indices are 0-based and clamped to the pages there are
    void scrollToPage(int index);  // animated, SCROLL_TIME
    void scrollToPage(int index, float seconds);
    void setCurrentPageIndex(int index);                           // at once, no event
    int getCurrentPageIndex() const { return _currentPageIndex; }  // -1 without pages

    void addEventListener(PageViewCallback callback) { _pageCallback = std::move(callback); }

    // --- children are pages
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    ~PageView() override;

protected:
    void doLayout() override;
    void onSizeChanged() override;
    void onReleased(bool dragged, const Vec2& velocity) override;
    void onAutoScrollEnded() override;

private:
    void erasePage(Widget* page);
    float pageOffset(int index) const;  // inner container x showing that page

    std::vector<Widget*> _pages;  // retained, in order
    int _currentPageIndex = -1;
    int _turnFromIndex = -1;  // the page shown when the running scroll began
    PageViewCallback _pageCallback;
};

}  // namespace ui
}  // namespace engine
