// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace KorvaneFinderSync {

// How the host link ended a click it was handed, through sendClick() or launchHost(). Every
// such click ends in exactly one outcome, reported on the main thread once nothing more comes of
// it (the alerts it brings have been shown).
enum class ClickOutcome {
    // The request went out and the host application acknowledged it in time.
    acknowledged,
    // The request went out and its wait ended without an answer: the time-out ran out, or an
    // alert or a newer request ended the wait first.
    timedOut,
    // Nothing went out and nothing was started: the host application is not installed or could
    // not be started, and an alert said so.
    refused,
    // The host application was started: as asked, or instead of sending the request, which is
    // then dropped (with an alert when the host application had stopped).
    launched,
    // Nothing went out: the host application runs but no key is stored to sign with, and an
    // alert said so. Nothing was started either, since the host already runs.
    noKey,
    // The request has no message form (a path that is not valid UTF-8): dropped with a log line
    // and an alert.
    nothingToDo,
};

std::string_view rawValue(ClickOutcome outcome);

}  // namespace KorvaneFinderSync
