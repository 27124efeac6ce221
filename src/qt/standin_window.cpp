#include "qt/standin_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "automation/window_operations.h"
#include "qt/text.h"
#include "standin/client_rules.h"
#include "standin/windows1252.h"

namespace quarnel::qt {

namespace {

// Text of the model's windows is in Windows-1252 and the transcript's fields are in UTF-8, so each
// needs its own converter. An é is the single byte E9 in the first and the pair C3 A9 in the
// second.
QString FromAnsi(const std::string& text) {
    return qt::ToQString(standin::FromWindows1252(text));
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text);
}

}  // namespace

StandinWindow::StandinWindow(standin::StandinClient& client, QWidget* parent)
    : QWidget(parent), client_(client) {
    setObjectName(QStringLiteral("StandinWindow"));
    setWindowTitle(QStringLiteral("Stand-in chat client"));
    resize(420, 520);

    auto* layout = new QVBoxLayout(this);
    roomTitle_ = new QLabel(this);
    roomTitle_->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(roomTitle_);
    room_ = new ChatView(this);
    room_->setObjectName(QStringLiteral("room"));
    // Stretch 3 here against 2 for the message group shares spare height between them in that
    // ratio.
    layout->addWidget(room_, 3);
    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("roomInput"));
    input_->setPlaceholderText(QStringLiteral("Type into the room and press Enter"));
    layout->addWidget(input_);
    connect(input_, &QLineEdit::returnPressed, this, &StandinWindow::sendTypedLine);

    auto* ims = new QGroupBox(QStringLiteral("Instant Messages"), this);
    auto* imLayout = new QVBoxLayout(ims);
    openIms_ = new QListWidget(ims);
    openIms_->setObjectName(QStringLiteral("openIms"));
    openIms_->setMaximumHeight(64);
    imLayout->addWidget(new QLabel(QStringLiteral("Open Send Instant Message windows:"), ims));
    imLayout->addWidget(openIms_);
    imLayout->addWidget(new QLabel(QStringLiteral("Delivered:"), ims));
    delivered_ = new ChatView(ims);
    delivered_->setObjectName(QStringLiteral("deliveredIms"));
    imLayout->addWidget(delivered_);
    layout->addWidget(ims, 2);

    auto* offlineRow = new QHBoxLayout;
    offlineRow->addWidget(new QLabel(QStringLiteral("Offline screen names:"), this));
    offline_ = new QLineEdit(this);
    offline_->setObjectName(QStringLiteral("offlineNames"));
    offline_->setPlaceholderText(QStringLiteral("name1, name2"));
    QStringList names;
    // The field has to start with the client's present names, because applyOffline later replaces
    // the whole set with what the field holds.
    for (const auto& name : client_.settings().offline) {
        names << QString::fromStdString(name);
    }
    offline_->setText(names.join(QStringLiteral(", ")));
    // Applies when Enter is pressed or the field loses focus, not at every keystroke.
    connect(offline_, &QLineEdit::editingFinished, this, &StandinWindow::applyOffline);
    offlineRow->addWidget(offline_);
    layout->addLayout(offlineRow);

    // The notice dialog "America Online", shown inside this window while the model has it.
    notice_ = new QGroupBox(QString::fromLatin1(standin::kNoticeCaption), this);
    notice_->setObjectName(QStringLiteral("notice"));
    auto* noticeLayout = new QHBoxLayout(notice_);
    noticeLayout->addWidget(
        new QLabel(QStringLiteral("The screen name is not signed on."), notice_));
    auto* ok = new QPushButton(QStringLiteral("OK"), notice_);
    ok->setObjectName(QStringLiteral("noticeButton"));
    connect(ok, &QPushButton::clicked, this, &StandinWindow::dismissNotice);
    noticeLayout->addWidget(ok);
    layout->addWidget(notice_);

    // Set only after the widgets exist, since refresh uses them all. The direct call then shows
    // what the model already holds.
    client_.setChangeListener([this] { scheduleRefresh(); });
    refresh();
}

StandinWindow::~StandinWindow() {
    // The listener captures this window, so the client must let go of it before the window is
    // gone.
    client_.setChangeListener({});
}

void StandinWindow::scheduleRefresh() {
    // Changes arrive from inside the model's own handling; the window catches up
    // afterwards, from the event loop.
    if (!refreshPending_) {
        // Later changes find the flag set, so ten changes in one step cost a single refresh. The
        // timer has this window as its context and is dropped if the window is destroyed first.
        refreshPending_ = true;
        QTimer::singleShot(0, this, &StandinWindow::refresh);
    }
}

void StandinWindow::refresh() {
    // Cleared before the model is read, so a change reported during the refresh can queue another.
    refreshPending_ = false;
    const std::vector<automation::HostWindow> rooms = client_.rooms();
    if (rooms.empty()) {
        roomTitle_->setText(QStringLiteral("No chat room open"));
        room_->setLines({});
    } else {
        // Only the first room is shown, and sendTypedLine types into that same one.
        const auto& room = client_.window(rooms.front());
        roomTitle_->setText(FromAnsi(room.caption));
        std::vector<ChatView::Line> lines;
        for (const auto& line : room.lines) {
            lines.push_back({QStringLiteral("You"), FromAnsi(line)});
        }
        if (lines.size() != room_->lines().size()) {
            room_->setLines(std::move(lines));
        }
    }
    input_->setEnabled(!rooms.empty());

    openIms_->clear();
    for (const automation::HostWindow im : client_.imWindows()) {
        const auto& w = client_.window(im);
        QString text;
        // The message text belongs to a child window with the role ImText. Without such a child
        // the text stays empty; with several, the last one counts.
        for (const automation::HostWindow child : w.children) {
            if (client_.window(child).role == standin::StandinClient::Role::ImText) {
                text = FromAnsi(client_.window(child).text);
            }
        }
        // Both values go into one arg call, so a screen name that contains %2 is not itself filled
        // in. Only the first 60 characters of the text are listed.
        openIms_->addItem(QStringLiteral("To %1: %2").arg(FromAnsi(w.screenName), text.left(60)));
    }
    std::vector<ChatView::Line> delivered;
    for (const auto& entry : client_.transcript().entries()) {
        // An "im" entry has the screen name in field 0 and the text in field 1, the order
        // DeliveryLine builds. Entries of other kinds, such as notices, are passed over.
        if (entry.kind == "im") {
            delivered.push_back({QStringLiteral("To ") + FromUtf8(entry.fields.at(0)),
                                 FromUtf8(entry.fields.at(1))});
        }
    }
    // The list is gathered in full at each refresh, but the view receives it only when the number
    // of messages differs.
    if (delivered.size() != delivered_->lines().size()) {
        delivered_->setLines(std::move(delivered));
    }
    // A notice value of 0 means that none is open.
    notice_->setVisible(client_.notice() != 0);
}

void StandinWindow::sendTypedLine() {
    const std::vector<automation::HostWindow> rooms = client_.rooms();
    if (rooms.empty()) {
        return;
    }
    // The typed text is converted to the client's own character set before it is sent. With no
    // room open the method has already returned, leaving the text in the field.
    client_.typeLine(rooms.front(), client_.toAnsi(qt::View(input_->text())));
    input_->clear();
}

void StandinWindow::dismissNotice() {
    client_.dismissNotice();
}

void StandinWindow::applyOffline() {
    // Walks a copy, because setOffline may change the set during the loop. Clearing every old name
    // first makes the field the complete list: with a and b set, typing "b, c" leaves b and c.
    for (const auto& name : std::set<std::string>(client_.settings().offline)) {
        client_.setOffline(name, false);
    }
    for (const QString& name : offline_->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A part made only of spaces, as in "a, ,b", names no one and is skipped.
        if (!name.trimmed().isEmpty()) {
            client_.setOffline(name.trimmed().toStdString(), true);
        }
    }
}

}  // namespace quarnel::qt
