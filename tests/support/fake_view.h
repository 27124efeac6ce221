#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/fader_form.h"
#include "core/fader_view.h"
#include "support/recording_surface.h"

namespace quarnel::testing {

/// One of the program's windows, in twips, without a window system.
class FakeOwnWindow : public automation::OwnWindow {
  public:
    FakeOwnWindow(double width, double height) : width_(width), height_(height) {}

    double left() const override { return left_; }
    double top() const override { return top_; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    void move(double left, double top) override {
        left_ = left;
        top_ = top;
    }
    void makeTopmost() override { ++topmost; }
    void startSystemMove() override { ++systemMoves; }

    int topmost = 0;
    int systemMoves = 0;

  private:
    double left_ = 0;
    double top_ = 0;
    double width_;
    double height_;
};

/// A fader window that only notes what the core tells it.
class FakeView : public core::FaderView {
  public:
    explicit FakeView(const core::FormLayout& layout) : own(layout.width, layout.height) {}

    automation::OwnWindow& ownWindow() override { return own; }
    void showWindow() override {
        visible = true;
        minimised = false;
        ++shows;
    }
    void hideWindow() override { visible = false; }
    void minimiseWindow() override { minimised = true; }
    void focusFirstControl() override { ++focused; }
    bool isActive() const override { return active; }
    void reactivate() override {
        active = true;
        ++reactivations;
        if (onReactivate) {
            onReactivate();
        }
    }
    void showSwatch(int group, engine::PackedColor color) override {
        swatches.at(static_cast<std::size_t>(group)) = color;
    }
    void showMarkup(std::u16string_view text) override { markup = text; }
    engine::DrawingSurface& previewSurface() override { return preview; }
    void previewDrawn() override { ++previews; }
    void followMouseUntilRelease(core::MouseButton button) override {
        ++follows;
        followed = button;
    }
    void destroyWindow() override {
        visible = false;
        destroyed = true;
        if (onDestroy) {
            onDestroy();
        }
    }

    FakeOwnWindow own;
    RecordingSurface preview;
    bool visible = false;
    bool minimised = false;
    bool destroyed = false;
    bool active = false;
    int reactivations = 0;
    std::function<void()> onReactivate;
    int shows = 0;
    core::MouseButton followed = core::MouseButton::Left;
    int focused = 0;
    int previews = 0;
    int follows = 0;
    std::array<engine::PackedColor, 3> swatches{};
    std::u16string markup;
    std::function<void()> onDestroy;
};

/// Makes fake views for a lifecycle and keeps every one of them, destroyed or not.
struct FakeViews {
    std::vector<std::unique_ptr<FakeView>> made;

    core::FaderView* make(const std::shared_ptr<core::FaderForm>& form) {
        made.push_back(std::make_unique<FakeView>(form->layout()));
        return made.back().get();
    }
    /// The view of a form, or null.
    static FakeView* of(const core::FaderForm* form) {
        return form == nullptr ? nullptr : static_cast<FakeView*>(form->view());
    }
};

}  // namespace quarnel::testing
