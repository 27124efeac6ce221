#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/fader_form.h"

namespace quarnel::testing {

/// Notes what a fader window asked of the program.
struct RecordingActions : core::FormActions {
    std::vector<std::u16string> chat;
    std::vector<std::pair<std::u16string, std::u16string>> ims;
    int imFaders = 0;
    int closes = 0;
    /// What happens while a send drives the client, if anything.
    std::function<void()> duringSend;
    /// The client's code page, if not one that holds every character.
    std::function<std::u16string(std::u16string_view)> codePage;

    void sendChat(std::u16string_view text) override {
        chat.emplace_back(text);
        if (duringSend) {
            duringSend();
        }
    }
    void sendIm(core::FaderForm&, std::u16string_view name, std::u16string_view text) override {
        ims.emplace_back(name, text);
        if (duringSend) {
            duringSend();
        }
    }
    void openImFader() override { ++imFaders; }
    void close(core::FaderForm&) override { ++closes; }
    std::u16string asTheClientGetsIt(std::u16string_view text) override {
        return codePage ? codePage(text) : std::u16string(text);
    }
};

}  // namespace quarnel::testing
