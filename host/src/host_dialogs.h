// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "host/src/desktop.h"

// The host's own dialogs: libadwaita's message dialog where the host is built with it, GTK's
// otherwise. Every function runs on the main thread, the one that iterates the default main
// context; the dialogs never block it, so clicks are served while they are open.
namespace KorvaneHost::HostDialogs {

// Starts GTK on the display the first time; false when there is no display to show them on.
bool start();

// A question whose confirming button is destructive and whose default, also on Escape or when
// the window is closed, is to cancel. `answered` hears true for the confirming button. Both kinds
// of dialog stand over the question's or notice's window where it has one.
void ask(const Question& question, std::function<void(bool confirmed)> answered);

// A message with one button to close it.
void alert(const Notice& notice);

// How many dialogs are open.
int openCount();

}  // namespace KorvaneHost::HostDialogs
