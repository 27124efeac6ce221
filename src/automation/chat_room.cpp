#include "automation/chat_room.h"

namespace quarnel::automation {

HostWindow ChatRoom::find() {
    const HostWindow area = client_.areaOf(client_.frontClient());
    HostWindow candidate = windows_.findChild(area, 0, ClientWindows::kChildClass, std::nullopt);
    while (candidate != 0) {
        const HostWindow rich = client_.textBox(candidate);
        const HostWindow list = windows_.findChild(candidate, 0, "_AOL_Listbox", std::nullopt);
        const HostWindow icon =
            windows_.findChild(candidate, 0, ClientWindows::kIcon, std::nullopt);
        const HostWindow label = windows_.findChild(candidate, 0, "_AOL_Static", std::nullopt);
        if (rich != 0 && list != 0 && icon != 0 && label != 0) {
            return candidate;
        }
        candidate = windows_.findChild(area, candidate, ClientWindows::kChildClass, std::nullopt);
    }
    return 0;
}

void ChatRoom::sendLine(std::u16string_view text) {
    const HostWindow room = find();
    if (room == 0) {
        return;
    }
    const HostWindow first = client_.textBox(room);
    const HostWindow input =
        windows_.findChild(room, first, ClientWindows::kRichText, std::nullopt);
    if (input == 0) {
        return;
    }
    // A client that does not take the text within the bound gets no Enter.
    if (calls_.askText(input, message::kSetText, 0, windows_.toAnsi(text))) {
        calls_.ask(input, message::kChar, ClientWindows::kEnter, 0);
    }
}

}  // namespace quarnel::automation
