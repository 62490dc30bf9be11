// SPDX-License-Identifier: MIT
#include "fronts/dolphin/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <memory>

#include "fronts/common/clipboard_payload.h"

namespace KorvaneFinderSync {

namespace {

// Implements the front's toolkit services with Qt: clipboard, modal alerts, themed icons and the
// Alt key. qtServices() bundles them for the front's start, and texts held as std::string pass
// through qt() as UTF-8 on their way in. The classes hold no state of their own and work on the
// application's clipboard, active window and icon theme.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// As Dolphin's own copy offers files: the URLs (text/uri-list) and the text, and the GTK file
// managers' form beside them so that a paste there pastes the files too.
class QtPasteboard final : public Pasteboard {
  public:
    void clearContents() override { QGuiApplication::clipboard()->clear(); }

    void writeObjects(const std::vector<PasteboardItem>& items) override {
        const ClipboardPayload payload = clipboardPayload(items);
        // Leaving before the clipboard is touched keeps its present contents when there is nothing
        // to offer.
        if (payload.isEmpty())
            return;
        auto* data = new QMimeData;
        if (!payload.uriList.empty()) {
            data->setData(QStringLiteral("text/uri-list"),
                          QByteArray::fromStdString(payload.uriList));
            data->setData(QStringLiteral("x-special/gnome-copied-files"),
                          QByteArray::fromStdString(gnomeCopiedFiles(payload)));
        }
        if (payload.text)
            data->setText(qt(*payload.text));
        // The clipboard takes ownership of the data, so it is not deleted here. One object carries
        // all the formats, because a second setMimeData() would replace the first.
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    }
};

QWidget* activeWindow() {
    return QApplication::activeWindow();
}

class QtAlerts final : public Alerts {
  public:
    void activateIgnoringOtherApps() override {
        if (QWidget* window = activeWindow()) {
            window->raise();
            window->activateWindow();
        }
    }

    void runModal(const AlertSpec& alert) override {
        QMessageBox box(alert.isWarning ? QMessageBox::Warning : QMessageBox::Information,
                        qt(alert.messageText), qt(alert.messageText), QMessageBox::NoButton,
                        activeWindow());
        box.setInformativeText(qt(alert.informativeText));
        if (alert.buttons.empty())
            box.addButton(QMessageBox::Ok);
        QPushButton* first = nullptr;
        // The first title becomes the default button: with "Open" and "Cancel", Enter presses
        // "Open".
        for (const auto& title : alert.buttons) {
            QPushButton* button = box.addButton(qt(title), QMessageBox::AcceptRole);
            if (!first)
                first = button;
        }
        if (first)
            box.setDefaultButton(first);
        // Blocks in a nested event loop until the box is closed; which button closed it is not
        // reported.
        box.exec();
    }
};

class QtThemedImages final : public Images {
  public:
    ImageRef systemSymbolImage(const std::string& name) override {
        // Null means the current icon theme has no such icon. Otherwise just the name is recorded,
        // and no pixels are loaded here.
        if (name.empty() || !QIcon::hasThemeIcon(qt(name)))
            return nullptr;
        auto image = std::make_shared<PlatformImage>();
        image->name = name;
        return image;
    }
    ImageRef emptyImage() override { return std::make_shared<PlatformImage>(); }
};

bool qtAltIsHeld() {
    // Asks the window system for the keys held now; keyboardModifiers() would give the state as of
    // the last event Qt handled.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
}

}  // namespace

ToolkitServices qtServices() {
    ToolkitServices services;
    services.pasteboard = std::make_shared<QtPasteboard>();
    services.alerts = std::make_shared<QtAlerts>();
    services.images = std::make_shared<QtThemedImages>();
    services.altIsHeld = qtAltIsHeld;
    return services;
}

}  // namespace KorvaneFinderSync
