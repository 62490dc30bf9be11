// SPDX-License-Identifier: MIT
#include "fronts/dolphin/menu_text.h"

namespace KorvaneFinderSync {

// Turns a UTF-8 title into action text, so `R&D` becomes `R&&D`.
QString menuText(const std::string& title) {
    QString text = QString::fromStdString(title);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

}  // namespace KorvaneFinderSync
