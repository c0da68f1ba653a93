// Page view: page placement, swipes and page turns.
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace ui {

// Lays out widgets as equal pages in a row inside the scroll view's inner container and keeps one
// of them as the current page. _pages holds its own reference to each page and sets the order,
// while the container holds the same widgets as children, so adding or removing a page changes
// both and then lays out again. A drag's release or scrollToPage() picks the target and starts an
// automatic scroll, and onAutoScrollEnded() reports the turn on arrival.
PageView* PageView::create() { return createAutoreleased<PageView>(); }

bool PageView::init() {
    if (!ScrollView::init()) return false;
    // The base init() sets the vertical direction, so this has to come after it.
    setDirection(Direction::HORIZONTAL);
    setInertiaScrollEnabled(false);
    setScrollBarEnabled(false);
    return true;
}

PageView::~PageView() {
    for (Widget* page : _pages) page->release();
}

// --- pages

void PageView::addPage(Widget* page) { insertPage(page, getPageCount()); }

void PageView::insertPage(Widget* page, int index) {
    LQ_ASSERT(page && "insertPage() needs a widget");
    if (!page || page->getParent()) return;
    if (index < 0 || index > getPageCount()) index = getPageCount();
    page->retain();
    _pages.insert(_pages.begin() + index, page);
    ScrollView::addChild(page, page->getLocalZOrder());
    if (_currentPageIndex < 0) {
        _currentPageIndex = 0;
    } else if (index <= _currentPageIndex && getPageCount() > 1) {
        ++_currentPageIndex;  // the page shown stays the page shown
    }
    forceDoLayout();
}

// A widget without a parent becomes the last page; anything else is handed to the base and stays
// outside the page layout.
void PageView::addChild(Node* child, int localZOrder) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (!widget || widget->getParent()) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    widget->setLocalZOrder(localZOrder);
    addPage(widget);
}

void PageView::erasePage(Widget* page) {
    auto it = std::find(_pages.begin(), _pages.end(), page);
    if (it == _pages.end()) return;
    const int index = static_cast<int>(it - _pages.begin());
    _pages.erase(it);
    page->release();
    // With three pages and page 2 current, removing page 0 makes the current index 1, and so does
    // removing page 2, as index 2 is then gone. Removing a current page that has a successor keeps
    // the index, so the next page takes its place.
    if (index < _currentPageIndex || _currentPageIndex >= getPageCount()) --_currentPageIndex;
    if (_pages.empty()) _currentPageIndex = -1;
}

void PageView::removePage(Widget* page) {
    if (!page || std::find(_pages.begin(), _pages.end(), page) == _pages.end()) return;
    // erasePage() drops the list's reference, so this one keeps the page alive until it is out of
    // the container.
    RefPtr<Widget> keep(page);
    erasePage(page);
    ScrollView::removeChild(page, true);
    forceDoLayout();
}

void PageView::removePageAtIndex(int index) { removePage(getPage(index)); }

void PageView::removeAllPages() {
    std::vector<Widget*> pages;
    pages.swap(_pages);
    _currentPageIndex = -1;
    for (Widget* page : pages) {
        ScrollView::removeChild(page, true);
        page->release();
    }
    ScrollView::removeAllChildren();
    forceDoLayout();
}

void PageView::removeChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    if (auto* widget = dynamic_cast<Widget*>(child)) erasePage(widget);
    ScrollView::removeChild(child, cleanup);
    forceDoLayout();
}

void PageView::removeAllChildren() { removeAllPages(); }

Widget* PageView::getPage(int index) const {
    if (index < 0 || index >= getPageCount()) return nullptr;
    return _pages[static_cast<std::size_t>(index)];
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    forceDoLayout();
}

void PageView::doLayout() {
    if (!getInnerContainer()) return;
    const Size view = getContentSize();
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Widget* page = _pages[i];
        page->setContentSize(view);
        const Vec2 anchor = page->getAnchorPoint();
        page->setPosition(view.width * static_cast<float>(i) + anchor.x * view.width, anchor.y * view.height);
    }
    setInnerContainerSize(Size(view.width * static_cast<float>(_pages.size()), view.height));
    // A running drag or scroll is not interrupted; otherwise the view snaps to the current page,
    // so a resize leaves the same page showing.
    if (!isAutoScrolling() && !isDragging()) {
        setInnerContainerPosition(Vec2(pageOffset(_currentPageIndex), 0));
    }
}

float PageView::pageOffset(int index) const { return -getContentSize().width * static_cast<float>(std::max(0, index)); }

// --- turning

void PageView::setCurrentPageIndex(int index) {
    if (_pages.empty()) return;
    stopAutoScroll();
    _currentPageIndex = std::clamp(index, 0, getPageCount() - 1);
    _turnFromIndex = -1;
    setInnerContainerPosition(Vec2(pageOffset(_currentPageIndex), 0));
}

void PageView::scrollToPage(int index) { scrollToPage(index, SCROLL_TIME); }

void PageView::scrollToPage(int index, float seconds) {
    if (_pages.empty()) return;
    // A scroll that replaces an unfinished one keeps the first start page, so going from 0 to 1
    // and back to 0 before arrival fires no event.
    if (_turnFromIndex < 0) _turnFromIndex = _currentPageIndex;
    _currentPageIndex = std::clamp(index, 0, getPageCount() - 1);
    startAutoScrollTo(Vec2(pageOffset(_currentPageIndex), 0), seconds, true);
}

void PageView::onReleased(bool dragged, const Vec2& velocity) {
    if (!dragged || _pages.empty()) return;
    const float width = getContentSize().width;
    // How far the content was pulled from the page shown: positive pulls towards the next page.
    const float pulled = pageOffset(_currentPageIndex) - getInnerContainerPosition().x;
    int target = _currentPageIndex;
    // On pages 320 wide the limit is 80: with page 1 current and the container at -420, pulled is
    // -320 + 420 = 100, so page 2 is the target.
    if (pulled > width * TURN_DISTANCE_RATIO || (pulled > 0 && -velocity.x > TURN_SPEED)) {
        ++target;
    } else if (pulled < -width * TURN_DISTANCE_RATIO || (pulled < 0 && velocity.x > TURN_SPEED)) {
        --target;
    }
    // scrollToPage() clamps the target, so the first and last page need no check here.
    scrollToPage(target);
}

void PageView::onAutoScrollEnded() {
    const int from = _turnFromIndex;
    // Reset before the call-back, so a turn started from it records its own start page.
    _turnFromIndex = -1;
    if (from == _currentPageIndex || from < 0 || !_pageCallback) return;
    PageViewCallback callback = _pageCallback;
    callback(this, EventType::TURNING);
}

}  // namespace ui
}  // namespace engine
